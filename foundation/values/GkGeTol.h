#pragma once

#include <KvGe/ZqGeTol.h>

#include <bit>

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
