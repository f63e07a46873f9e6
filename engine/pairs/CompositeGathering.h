#pragma once

// Shared by the two composite pair classes: gathering the results of sub-curve questions into the results of the
// whole composite.

#include "engine/core/CRealArray.h"
#include "engine/core/GeoStatus.h"
#include "engine/curves/CCompositeCurve.h"
#include "engine/pairs/CurveIntersection.h"

/// Adds the results of one sub-curve question to the pair's results. `plain` holds parameters on the pair's other
/// curve, `onSub` parameters on sub-curve `k` of `composite`, which are mapped to the composite's parameter. Equally
/// long arrays are recorded as pairs (`RecordIntersection`, with `swapped` saying whether the composite is the caller's
/// first curve); otherwise each value is added on its own side without duplicates. `plainIsFirst` says whether the
/// plain values belong to the pair's first array.
GeoStatus GatherSubCurveResults(const CCompositeCurve& composite, int k, const CRealArray& plain,
                                const CRealArray& onSub, bool plainIsFirst, int swapped, CRealArray& params1,
                                CRealArray& params2);

/// Runs `ask` (first curve, second curve, parameters on the first, parameters on the second) on every sub-curve of
/// `composite` paired with `other`, in the pair's own order (`compositeIsFirst`), and gathers the answers into the
/// pair's arrays, which are emptied first. A failing sub-curve does not stop the others; the first failure is
/// returned.
template <class Ask>
GeoStatus ForEachSubCurve(const CCompositeCurve& composite, const CCurve& other, bool compositeIsFirst, int swapped,
                          CRealArray& params1, CRealArray& params2, Ask&& ask) {
  params1.Clear();
  params2.Clear();
  GeoStatus result = kGeoOk;
  for (int k = 1; k <= composite.SubCurveCount(); ++k) {
    const CCurve& sub = *composite.SubCurve(k);
    CRealArray onSub;
    CRealArray onOther;
    GeoStatus status = compositeIsFirst ? ask(sub, other, onSub, onOther) : ask(other, sub, onOther, onSub);
    if (status == kGeoOk)
      status = GatherSubCurveResults(composite, k, onOther, onSub, !compositeIsFirst, swapped, params1, params2);
    if (status != kGeoOk && result == kGeoOk) result = status;
  }
  return result;
}

/// The question both composite pairs put to their sub-curves: where two curves cross (`IntersectCurves`).
inline auto AskIntersect(double tolerance) {
  return [tolerance](const CCurve& a, const CCurve& b, CRealArray& onA, CRealArray& onB) {
    return IntersectCurves(a, b, onA, onB, tolerance);
  };
}

/// The same question seen along `direction` (`ApparentIntersectCurves`).
inline auto AskApparentIntersect(const ZqGeVector3d& direction, double tolerance) {
  return [direction, tolerance](const CCurve& a, const CCurve& b, CRealArray& onA, CRealArray& onB) {
    return ApparentIntersectCurves(a, b, direction, onA, onB, tolerance);
  };
}
