#pragma once

#include <KvGe/KvGeExport.h>

/// A pair of tolerances: `equalVector` for directions and lengths, `equalPoint` for positions. No check of the
/// values: a negative tolerance makes every comparison fail.
class KVGE_API ZqGeTol {
 public:
  /// Both tolerances 1e-11.
  constexpr ZqGeTol() noexcept = default;
  constexpr ZqGeTol(double equalVectorTol, double equalPointTol) noexcept
      : equalVector_(equalVectorTol), equalPoint_(equalPointTol) {}

  constexpr double equalVector() const noexcept { return equalVector_; }
  constexpr double equalPoint() const noexcept { return equalPoint_; }
  void setEqualVector(double value) noexcept { equalVector_ = value; }
  void setEqualPoint(double value) noexcept { equalPoint_ = value; }

 private:
  double equalVector_ = 1e-11;
  double equalPoint_ = 1e-11;
};
