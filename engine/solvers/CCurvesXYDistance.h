#pragma once

#include "engine/solvers/CCurvesDistance.h"

/// As CCurvesDistance, but the distance is measured in XY only (z is ignored), and convergence is strict: the
/// squared XY distance must be below the squared tolerance. Used to find where curves cross seen along +Z.
class CCurvesXYDistance : public CCurvesDistance {
 public:
  CCurvesXYDistance(const CCurve* curve1, const CCurve* curve2, double tolerance);

 protected:
  int IsConverged() override;
};
