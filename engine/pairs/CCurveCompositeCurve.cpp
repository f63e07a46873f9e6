#include "engine/pairs/CCurveCompositeCurve.h"

#include "engine/core/CRealArray.h"
#include "engine/curves/CCompositeCurve.h"
#include "engine/pairs/CompositeGathering.h"
#include "engine/pairs/CurveIntersection.h"

namespace {

// Runs `ask` (an intersection of the plain curve with one sub-curve) on every sub-curve and gathers the results. A
// failing sub-curve does not stop the others; the first failure is returned.
template <class Ask>
GeoStatus ForEachSubCurve(const CCurve& plain, const CCompositeCurve& composite, int swapped, CRealArray& params1,
                          CRealArray& params2, Ask&& ask) {
  params1.Clear();
  params2.Clear();
  GeoStatus result = kGeoOk;
  for (int k = 1; k <= composite.SubCurveCount(); ++k) {
    CRealArray onPlain;
    CRealArray onSub;
    GeoStatus status = ask(plain, *composite.SubCurve(k), onPlain, onSub);
    if (status == kGeoOk) status = GatherSubCurveResults(composite, k, onPlain, onSub, true, swapped, params1, params2);
    if (status != kGeoOk && result == kGeoOk) result = status;
  }
  return result;
}

}  // namespace

GeoStatus CCurveCompositeCurve::Intersect(CRealArray& params1, CRealArray& params2, double tolerance) {
  const auto& composite = static_cast<const CCompositeCurve&>(Curve2());
  return ForEachSubCurve(Curve1(), composite, IsSwapped(), params1, params2,
                         [tolerance](const CCurve& a, const CCurve& b, CRealArray& onA, CRealArray& onB) {
                           return IntersectCurves(a, b, onA, onB, tolerance);
                         });
}

GeoStatus CCurveCompositeCurve::ApparentIntersect(const ZqGeVector3d& direction, CRealArray& params1,
                                                  CRealArray& params2, double tolerance) {
  const auto& composite = static_cast<const CCompositeCurve&>(Curve2());
  return ForEachSubCurve(Curve1(), composite, IsSwapped(), params1, params2,
                         [&direction, tolerance](const CCurve& a, const CCurve& b, CRealArray& onA, CRealArray& onB) {
                           return ApparentIntersectCurves(a, b, direction, onA, onB, tolerance);
                         });
}
