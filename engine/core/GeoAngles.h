#pragma once

// The engine's turns; a half turn is std::numbers::pi.

#include <numbers>

inline constexpr double kTwoPi = 2 * std::numbers::pi;
// Half and whole turns to thirteen decimals, which the crossings of circles and elliptical arcs answer with (the
// opposite point of a pair that touches, the span of a one-turn scan), so that the crossings callers already hold
// stay the same to the bit.
inline constexpr double kRoundedPi = 3.1415926535898;
inline constexpr double kRoundedTwoPi = 6.2831853071796;
