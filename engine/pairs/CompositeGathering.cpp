/*
 * Maps the answers found on one sub-curve to the composite's parameter and merges them into the
 * result arrays, as aligned pairs or as two independent sets.
 */
#include "engine/pairs/CompositeGathering.h"

#include "engine/core/CRealArray.h"
#include "engine/curves/CCompositeCurve.h"
#include "engine/pairs/CurveIntersection.h"

GeoStatus GatherSubCurveResults(const CCompositeCurve& composite, int k, const CRealArray& plain,
                                const CRealArray& onSub, bool plainIsFirst, int swapped, CRealArray& params1,
                                CRealArray& params2) {
  // Pair order: the first array of the pair (before un-swapping) is params1 when not swapped.
  CRealArray& pairFirst = swapped ? params2 : params1;
  CRealArray& pairSecond = swapped ? params1 : params2;
  CRealArray& plainSide = plainIsFirst ? pairFirst : pairSecond;
  CRealArray& subSide = plainIsFirst ? pairSecond : pairFirst;
  // With 2 plain and 3 onSub values, indexes do not correspond, so each side is then stored on its
  // own.
  const bool paired = plain.Count() == onSub.Count();
  for (int i = 0; i < onSub.Count(); ++i) {
    double mapped = 0.0;
    // A failure returns at once; values added by earlier passes stay in the arrays.
    GeoStatus status = composite.MapParameter(k, onSub[i], mapped);
    if (status != kGeoOk) return status;
    if (paired) {
      const double first = plainIsFirst ? plain[i] : mapped;
      const double second = plainIsFirst ? mapped : plain[i];
      // RecordIntersection does the exchange for swapped itself, so it takes params1 and params2,
      // not pairFirst and pairSecond.
      status = RecordIntersection(first, second, swapped, params1, params2);
    } else {
      status = subSide.AddUnique(mapped);
    }
    if (status != kGeoOk) return status;
  }
  if (!paired)
    for (double value : plain)
      if (const GeoStatus status = plainSide.AddUnique(value); status != kGeoOk) return status;
  return kGeoOk;
}
