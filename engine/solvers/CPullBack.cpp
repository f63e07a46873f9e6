#include "engine/solvers/CPullBack.h"

#include <cmath>

namespace {

// Both terms of the angle this close to zero: the target sits at the circle's centre.
constexpr double kNoAngle = 1e-9;

}  // namespace

CPullBack::CPullBack(const CCurve* curve, const ZqGePoint3d& target, double squaredTolerance)
    : C1CurveSolver(curve), target_(target), squaredTolerance_(squaredTolerance) {}

GeoStatus CPullBack::StepLine() {
  dt_ = model_.tangent.dotProduct(target_ - model_.point) / model_.speed;
  return kGeoOk;
}

GeoStatus CPullBack::StepCircle() {
  const ZqGeVector3d a = model_.point - model_.centre;
  const ZqGeVector3d b = target_ - model_.centre;
  const double cross = a.x * b.y - a.y * b.x;
  const double dot = a.dotProduct(b);
  if (std::abs(cross) <= kNoAngle && std::abs(dot) <= kNoAngle) {
    // Every point of the circle is equally near: there is no direction to move in.
    mark_ = 1;
    dt_ = 0.0;
    return kGeoOk;
  }
  dt_ = model_.radius * std::atan2(cross, dot) / model_.speed;
  return kGeoOk;
}

int CPullBack::IsConverged() {
  lastSquaredDistance_ = (model_.point - target_).lengthSqrd();
  return lastSquaredDistance_ < squaredTolerance_ ? 1 : 0;
}
