#include "engine/pairs/CCurveCompositeCompositeCurve.h"

#include "engine/core/CRealArray.h"
#include "engine/curves/CCompositeCurve.h"
#include "engine/pairs/CompositeGathering.h"
#include "engine/pairs/CurveIntersection.h"

namespace {

// Runs `ask` (a question about one sub-curve of the first composite and the whole second composite, whose answers
// come in the second composite's own parameter) on every sub-curve of the first and gathers the results. The first
// failure is returned; the other sub-curves are still asked.
template <class Ask>
GeoStatus ForEachSubCurve(const CCompositeCurve& first, const CCurve& second, int swapped, CRealArray& params1,
                          CRealArray& params2, Ask&& ask) {
  params1.Clear();
  params2.Clear();
  GeoStatus result = kGeoOk;
  for (int k = 1; k <= first.SubCurveCount(); ++k) {
    CRealArray onSub;
    CRealArray onSecond;
    GeoStatus status = ask(*first.SubCurve(k), second, onSub, onSecond);
    if (status == kGeoOk) status = GatherSubCurveResults(first, k, onSecond, onSub, false, swapped, params1, params2);
    if (status != kGeoOk && result == kGeoOk) result = status;
  }
  return result;
}

}  // namespace

GeoStatus CCurveCompositeCompositeCurve::Intersect(CRealArray& params1, CRealArray& params2, double tolerance) {
  const auto& first = static_cast<const CCompositeCurve&>(Curve1());
  return ForEachSubCurve(first, Curve2(), IsSwapped(), params1, params2,
                         [tolerance](const CCurve& a, const CCurve& b, CRealArray& onA, CRealArray& onB) {
                           return IntersectCurves(a, b, onA, onB, tolerance);
                         });
}

GeoStatus CCurveCompositeCompositeCurve::ApparentIntersect(const ZqGeVector3d& direction, CRealArray& params1,
                                                           CRealArray& params2, double tolerance) {
  const auto& first = static_cast<const CCompositeCurve&>(Curve1());
  return ForEachSubCurve(first, Curve2(), IsSwapped(), params1, params2,
                         [&direction, tolerance](const CCurve& a, const CCurve& b, CRealArray& onA, CRealArray& onB) {
                           return ApparentIntersectCurves(a, b, direction, onA, onB, tolerance);
                         });
}
