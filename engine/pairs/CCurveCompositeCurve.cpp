/*
 * Intersects a curve with a composite, really or as seen along a direction, by passing the
 * composite's sub-curves and the other curve to `ForEachSubCurve`.
 */
#include "engine/pairs/CCurveCompositeCurve.h"

#include "engine/core/CRealArray.h"
#include "engine/curves/CCompositeCurve.h"
#include "engine/pairs/CompositeGathering.h"
#include "engine/pairs/CurveIntersection.h"

GeoStatus CCurveCompositeCurve::Intersect(CRealArray& params1, CRealArray& params2, double tolerance) {
  // The cast is unchecked: the composite must be stored second, and the `false` below tells the
  // gathering so.
  const auto& composite = static_cast<const CCompositeCurve&>(Curve2());
  return ForEachSubCurve(composite, Curve1(), false, IsSwapped(), params1, params2, AskIntersect(tolerance));
}

GeoStatus CCurveCompositeCurve::ApparentIntersect(const ZqGeVector3d& direction, CRealArray& params1,
                                                  CRealArray& params2, double tolerance) {
  const auto& composite = static_cast<const CCompositeCurve&>(Curve2());
  return ForEachSubCurve(composite, Curve1(), false, IsSwapped(), params1, params2,
                         AskApparentIntersect(direction, tolerance));
}
