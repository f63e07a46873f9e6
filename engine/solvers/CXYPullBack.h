#pragma once

#include "engine/solvers/CPullBack.h"

/// As CPullBack, with distances and the line step measured in XY only (z ignored), and strict convergence.
/// Used for hit tests along +Z.
class CXYPullBack : public CPullBack {
 public:
  CXYPullBack(const CCurve* curve, const ZqGePoint3d& target, double squaredTolerance);

 protected:
  GeoStatus StepLine() override;
  int IsConverged() override;
};
