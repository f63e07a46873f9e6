#pragma once

#include "engine/solvers/C1CurveSolver.h"

/// Finds the foot of a target point Q on a curve: the parameter whose curve point is nearest to Q locally.
/// Converges when the squared distance is below the squared tolerance; otherwise the run ends when the steps
/// vanish, and the caller judges the foot by LastSquaredDistance().
class CPullBack : public C1CurveSolver {
 public:
  /// `squaredTolerance` is already squared (callers pass tolerance * tolerance).
  CPullBack(const CCurve* curve, const ZqGePoint3d& target, double squaredTolerance);

  /// The curve point at the final parameter.
  void CurrentPoint(ZqGePoint3d& point) const { point = model_.point; }
  /// The squared distance that the last convergence test measured; 1e30 before any test.
  double LastSquaredDistance() const { return lastSquaredDistance_; }

 protected:
  GeoStatus StepLine() override;
  GeoStatus StepCircle() override;
  int IsConverged() override;

  ZqGePoint3d target_;
  double squaredTolerance_;
  double lastSquaredDistance_ = 1e30;
};
