#pragma once

#include <KvGe/ZqGeTol.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

/// The kernel's tolerance pair: `equalVector` for directions and lengths, then `equalPoint` for positions. The same
/// layout as the exported `ZqGeTol`.
class GkGeTol {
 public:
  constexpr GkGeTol() noexcept = default;
  constexpr GkGeTol(double equalVectorTol, double equalPointTol) noexcept
      : equalVector_(equalVectorTol), equalPoint_(equalPointTol) {}
  /// The exported pair, value for value.
  static constexpr GkGeTol from(const ZqGeTol& tol) noexcept { return std::bit_cast<GkGeTol>(tol); }
  constexpr ZqGeTol toExported() const noexcept { return std::bit_cast<ZqGeTol>(*this); }

  constexpr double equalVector() const noexcept { return equalVector_; }
  constexpr double equalPoint() const noexcept { return equalPoint_; }
  void setEqualVector(double value) noexcept { equalVector_ = value; }
  void setEqualPoint(double value) noexcept { equalPoint_ = value; }

 private:
  double equalVector_ = 1e-10;
  double equalPoint_ = 1e-10;
};

static_assert(sizeof(GkGeTol) == sizeof(ZqGeTol) && sizeof(GkGeTol) == 2 * sizeof(double));

/// The pair {0, 0}: a normalisation with it refuses only an exactly zero vector.
inline constexpr GkGeTol kGeZeroTol{0.0, 0.0};

/// Roundings of a coordinate that every comparison of positions allows at least. A point computed on a curve (an
/// evaluation, a foot, a crossing) lies a few roundings of its coordinates off the exact curve, and the test that
/// judges it adds a few more; a tolerance finer than this would reject a curve's own points far from the origin.
inline constexpr double kCoordinateRoundings = 16.0;

/// `tolerance`, raised to kCoordinateRoundings roundings of coordinates as large as `magnitude` (the largest absolute
/// coordinate, or coordinate plus radius, that the compared values were computed from) where it is finer. Near unit
/// size every tolerance above 1e-14 is kept as it is; coordinates that are not finite keep `tolerance`, so that they
/// never compare equal to everything.
inline double atLeastRoundings(double tolerance, double magnitude) {
  if (!(magnitude < std::numeric_limits<double>::infinity())) return tolerance;
  return std::max(tolerance, kCoordinateRoundings * std::numeric_limits<double>::epsilon() * magnitude);
}

/// True when two values of one coordinate, `a` and `b`, differ by at most kCoordinateRoundings roundings of the
/// larger; never for values that are not finite.
inline bool isWithinRoundings(double a, double b) {
  const double larger = std::max(std::abs(a), std::abs(b));
  return larger < std::numeric_limits<double>::infinity() &&
         std::abs(a - b) <= kCoordinateRoundings * std::numeric_limits<double>::epsilon() * larger;
}

/// The point tolerance of `tol` for positions whose coordinates reach `magnitude`.
inline double pointTolAt(const GkGeTol& tol, double magnitude) { return atLeastRoundings(tol.equalPoint(), magnitude); }
