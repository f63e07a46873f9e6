#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include "engine/core/GeoStatus.h"

class CCurve;

/// The signed distance of sample points to a straight curve in XY, and the crossings it shows: a sign change between
/// two samples marks a crossing, located on the line by interpolating the two distances. The line is not owned.
class CInterceptor {
 public:
  /// `line` is a line, ray or unbounded line. `status` 0, or kGeoDegenerate when its direction d has d . d < 1e-9.
  CInterceptor(const CCurve& line, GeoStatus& status);
  virtual ~CInterceptor() = default;

  /// Tests the sample `point` against the previous one. True for a crossing between them, with the line parameter
  /// of the interpolated crossing and `weight` the share of the previous sample in it. A sample that lies exactly on
  /// the line does not become the previous one (`kept` false), so that a crossing through it still shows between its
  /// neighbours; a touch without crossing shows nothing.
  bool Crosses(const ZqGePoint3d& point, double& lineParam, double& weight, bool& kept);
  /// Closes the walk of a closed curve: tests the last kept sample against the first one, as if the first came after
  /// it. True for a crossing at the seam, with its line parameter and `weight` the share of the last sample.
  bool CrossesSeam(double& lineParam, double& weight) const;

 protected:
  const CCurve& line_;

 private:
  /// The line parameter of the crossing between samples `from` and `to` with distances `dFrom`, `dTo` of opposite
  /// signs, and the share of `from` in it.
  double Interpolate(const ZqGePoint3d& from, double dFrom, const ZqGePoint3d& to, double dTo, double& weight) const;

  ZqGeVector3d direction_;
  ZqGePoint3d base_;
  ZqGeVector3d normal_;  // Z x direction, not normalised
  double offset_ = 0.0;  // normal . base point
  ZqGePoint3d previous_;
  double previousDistance_ = 0.0;
  double squaredLength_ = 0.0;
  bool first_ = true;
  ZqGePoint3d firstKept_;  // the first sample off the line
  double firstDistance_ = 0.0;
};
