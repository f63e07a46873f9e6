#include "engine/pairs/CCurveCompositeCompositeCurve.h"

#include "engine/core/CRealArray.h"
#include "engine/curves/CCompositeCurve.h"
#include "engine/pairs/CompositeGathering.h"
#include "engine/pairs/CurveIntersection.h"

GeoStatus CCurveCompositeCompositeCurve::Intersect(CRealArray& params1, CRealArray& params2, double tolerance) {
  const auto& first = static_cast<const CCompositeCurve&>(Curve1());
  return ForEachSubCurve(first, Curve2(), true, IsSwapped(), params1, params2,
                         [tolerance](const CCurve& a, const CCurve& b, CRealArray& onA, CRealArray& onB) {
                           return IntersectCurves(a, b, onA, onB, tolerance);
                         });
}

GeoStatus CCurveCompositeCompositeCurve::ApparentIntersect(const ZqGeVector3d& direction, CRealArray& params1,
                                                           CRealArray& params2, double tolerance) {
  const auto& first = static_cast<const CCompositeCurve&>(Curve1());
  return ForEachSubCurve(first, Curve2(), true, IsSwapped(), params1, params2,
                         [&direction, tolerance](const CCurve& a, const CCurve& b, CRealArray& onA, CRealArray& onB) {
                           return ApparentIntersectCurves(a, b, direction, onA, onB, tolerance);
                         });
}
