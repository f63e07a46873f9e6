#include "engine/solvers/CXYPullBack.h"

#include <cmath>

namespace {

// A tangent whose XY part is shorter than this runs along the viewing direction: no XY step.
constexpr double kVerticalTangent = 1e-6;

}  // namespace

CXYPullBack::CXYPullBack(const CCurve* curve, const ZqGePoint3d& target, double squaredTolerance)
    : CPullBack(curve, target, squaredTolerance) {}

GeoStatus CXYPullBack::StepLine() {
  const ZqGeVector3d tangent(model_.tangent.x, model_.tangent.y, 0.0);
  const ZqGeVector3d offset(target_.x - model_.point.x, target_.y - model_.point.y, 0.0);
  const double a = tangent.length();
  if (a <= kVerticalTangent) {
    dt_ = 0.0;
    return kGeoOk;
  }
  dt_ = tangent.dotProduct(offset) / a / (a * model_.speed);
  return kGeoOk;
}

int CXYPullBack::IsConverged() {
  const double dx = model_.point.x - target_.x;
  const double dy = model_.point.y - target_.y;
  lastSquaredDistance_ = dx * dx + dy * dy;
  return lastSquaredDistance_ < squaredTolerance_ ? 1 : 0;
}
