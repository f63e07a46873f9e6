#pragma once

// The kernel's and the API's whole turn; a half turn is std::numbers::pi.

#include <numbers>

inline constexpr double kTwoPi = 2 * std::numbers::pi;
