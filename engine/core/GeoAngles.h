#pragma once

// The engine's turns; a half turn is std::numbers::pi.

#include <numbers>

inline constexpr double kTwoPi = 2 * std::numbers::pi;
// Half and whole turns to thirteen decimals, as the crossings of elliptical arcs measure them: the angles they
// compare and reduce were made with these, so that a sweep of exactly a half or a whole turn is recognised.
inline constexpr double kRoundedPi = 3.1415926535898;
inline constexpr double kRoundedTwoPi = 6.2831853071796;
