/*
 * Intersects two composites, really or as seen along a direction, by passing the first one's
 * sub-curves and the whole second composite to `ForEachSubCurve`.
 */
#include "engine/pairs/CCurveCompositeCompositeCurve.h"

#include "engine/core/CRealArray.h"
#include "engine/curves/CCompositeCurve.h"
#include "engine/pairs/CompositeGathering.h"
#include "engine/pairs/CurveIntersection.h"

GeoStatus CCurveCompositeCompositeCurve::Intersect(CRealArray& params1, CRealArray& params2, double tolerance) {
  // The cast is unchecked: the pair must hold a composite as its first curve, which the `true`
  // below also tells the gathering.
  const auto& first = static_cast<const CCompositeCurve&>(Curve1());
  return ForEachSubCurve(first, Curve2(), true, IsSwapped(), params1, params2, AskIntersect(tolerance));
}

GeoStatus CCurveCompositeCompositeCurve::ApparentIntersect(const ZqGeVector3d& direction, CRealArray& params1,
                                                           CRealArray& params2, double tolerance) {
  const auto& first = static_cast<const CCompositeCurve&>(Curve1());
  return ForEachSubCurve(first, Curve2(), true, IsSwapped(), params1, params2,
                         AskApparentIntersect(direction, tolerance));
}
