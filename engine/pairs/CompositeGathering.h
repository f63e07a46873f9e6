#pragma once

// Shared by the two composite pair classes: gathering the results of sub-curve questions into the results of the
// whole composite.

#include "engine/core/GeoStatus.h"

class CCompositeCurve;
class CRealArray;

/// Adds the results of one sub-curve question to the pair's results. `plain` holds parameters on the pair's other
/// curve, `onSub` parameters on sub-curve `k` of `composite`, which are mapped to the composite's parameter. Equally
/// long arrays are recorded as pairs (`RecordIntersection`, with `swapped` saying whether the composite is the caller's
/// first curve); otherwise each value is added on its own side without duplicates. `plainIsFirst` says whether the
/// plain values belong to the pair's first array.
GeoStatus GatherSubCurveResults(const CCompositeCurve& composite, int k, const CRealArray& plain,
                                const CRealArray& onSub, bool plainIsFirst, int swapped, CRealArray& params1,
                                CRealArray& params2);
