#pragma once

#include "engine/pairs/CCurvePair.h"

/// A curve of any other kind (stored first) and a composite curve (stored second): the plain curve is intersected
/// with every sub-curve and the results are gathered, paired, in the composite's own parameter.
class CCurveCompositeCurve : public CCurvePair {
 public:
  using CCurvePair::CCurvePair;

  /// Intersections with every sub-curve, paired (duplicates within 1e-6 recorded once). The first failing sub-curve
  /// intersection is returned; no intersection is 0 with empty arrays.
  GeoStatus Intersect(CRealArray& params1, CRealArray& params2, double tolerance) override;
  /// Apparent intersections with every sub-curve, gathered like `Intersect`.
  GeoStatus ApparentIntersect(const ZqGeVector3d& direction, CRealArray& params1, CRealArray& params2,
                              double tolerance) override;
};
