#pragma once

#include "engine/solvers/C2CurveSolver.h"

/// The two-curve solver that closes the 3D distance of the two curve points: its steps aim both models at a common
/// point (the crossing of two tangent lines, of a line and a circle, or of two circles) and it converges when the
/// squared distance is at most the squared tolerance.
class CCurvesDistance : public C2CurveSolver {
 public:
  /// `tolerance` is a distance; the solver keeps its square.
  CCurvesDistance(const CCurve* curve1, const CCurve* curve2, double tolerance);

 protected:
  GeoStatus StepPointLine(int p, int l) override;
  GeoStatus StepPointCircle(int p, int c) override;
  GeoStatus StepLineLine() override;
  GeoStatus StepLineCircle(int l, int c) override;
  GeoStatus StepCircleCircle() override;
  int IsConverged() override;

  double squaredTolerance_;
};
