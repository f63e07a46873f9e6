/*
 * Replaces just the convergence test of CCurvesDistance and inherits its steps, so points at
 * different heights converge once they coincide in XY.
 */
#include "engine/solvers/CCurvesXYDistance.h"

CCurvesXYDistance::CCurvesXYDistance(const CCurve* curve1, const CCurve* curve2, double tolerance)
    : CCurvesDistance(curve1, curve2, tolerance) {}

int CCurvesXYDistance::IsConverged() {
  const double dx = model_[kFirst].point.x - model_[kSecond].point.x;
  const double dy = model_[kFirst].point.y - model_[kSecond].point.y;
  lastSquaredDistance_ = dx * dx + dy * dy;
  return lastSquaredDistance_ < squaredTolerance_ ? 1 : 0;
}
