#pragma once

#include "engine/pairs/CCurvePair.h"

/// Two composite curves: every sub-curve of the first is intersected with the second composite, and the results are
/// gathered, paired, in both composites' own parameters.
class CCurveCompositeCompositeCurve : public CCurvePair {
 public:
  using CCurvePair::CCurvePair;

  /// Intersections of every sub-curve of curve1 with curve2, paired (duplicates within 1e-6 recorded once). The first
  /// failing sub-curve intersection is returned; no intersection is 0 with empty arrays.
  GeoStatus Intersect(CRealArray& params1, CRealArray& params2, double tolerance) override;
  /// Apparent intersections gathered the same way.
  GeoStatus ApparentIntersect(const ZqGeVector3d& direction, CRealArray& params1, CRealArray& params2,
                              double tolerance) override;
};
