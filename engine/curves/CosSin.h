#pragma once

// The cosine and the sine of one angle together, inline and without a library call, for the evaluations of circles
// that are wanted in loops.

#include <bit>
#include <cstdint>
#include <numbers>

struct CosSin {
  double cos;
  double sin;
};

/// cos t and sin t for |t| <= 2 pi (callers reduce larger angles first; the reduction stays exact to |t| <= 1000).
/// Each is within 1.3e-16 of the true value (absolutely, also near a zero), about a rounding of a value near 1, and
/// so within a rounding or two of what the standard library gives; cos 0 = 1, sin 0 = 0 (its sign aside), and the
/// rounded quarter turns give their unit values exactly.
inline CosSin CosSinOf(double t) {
  // A quarter turn in two parts. The head keeps 29 bits, so that its product with a quadrant count below 2^24 is
  // exact and t less that product loses nothing; the tail is the rest of the rounded quarter turn together with what
  // rounding it lost (the cosine of the rounded quarter turn).
  constexpr double kQuarterTurn = std::numbers::pi / 2;
  constexpr std::uint64_t kHeadMask = ~((std::uint64_t(1) << 24) - 1);
  constexpr double kHead = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kQuarterTurn) & kHeadMask);
  constexpr double kQuarterTurnRoundingLoss = 6.123233995736766e-17;
  constexpr double kTail = (kQuarterTurn - kHead) + kQuarterTurnRoundingLoss;
  // Adding 1.5 * 2^52 rounds to the nearest integer, which the low bits of the sum then hold.
  constexpr double kRoundingShift = 0x1.8p52;
  const double shifted = t * (2 / std::numbers::pi) + kRoundingShift;
  const std::uint64_t quadrant = std::bit_cast<std::uint64_t>(shifted);
  const double n = shifted - kRoundingShift;
  // |r| <= pi / 4, a rounding or so of t's remainder.
  const double r = (t - n * kHead) - n * kTail;

  // Taylor series to the terms in r^17 and r^16, whose remainders at pi / 4 are below 1e-19; the powers of r^2 are
  // grouped in pairs so that the terms are summed side by side instead of one after another.
  const double z = r * r;
  const double z2 = z * z;
  const double z4 = z2 * z2;
  const double sinSeries =
      ((-1.0 / 6 + z * (1.0 / 120)) + z2 * (-1.0 / 5040 + z * (1.0 / 362880))) +
      z4 * ((-1.0 / 39916800 + z * (1.0 / 6227020800)) + z2 * (-1.0 / 1307674368000 + z * (1.0 / 355687428096000)));
  const double cosSeries = ((1.0 / 24 + z * (-1.0 / 720)) + z2 * (1.0 / 40320 + z * (-1.0 / 3628800))) +
                           z4 * ((1.0 / 479001600 + z * (-1.0 / 87178291200)) + z2 * (1.0 / 20922789888000));
  const double sinR = r + r * z * sinSeries;
  // 1 - r^2 / 2 keeps the part that its rounding loses.
  const double halfZ = 0.5 * z;
  const double w = 1.0 - halfZ;
  const double cosR = w + (((1.0 - w) - halfZ) + z2 * cosSeries);

  // Each quarter turn swaps the two and negates one of them: cos(r + q pi/2) and sin(r + q pi/2) for q mod 4. The
  // swap is a look-up and the negation a flip of the sign bit, so that no branch waits for the series.
  const double both[2] = {sinR, cosR};
  const std::uint64_t odd = quadrant & 1;
  const std::uint64_t sinSign = (quadrant & 2) << 62;
  const std::uint64_t cosSign = ((quadrant + 1) & 2) << 62;
  return {std::bit_cast<double>(std::bit_cast<std::uint64_t>(both[odd ^ 1]) ^ cosSign),
          std::bit_cast<double>(std::bit_cast<std::uint64_t>(both[odd]) ^ sinSign)};
}
