// The crossings of a spline with straight curves.

#include "engine/spline/CNURBS.h"
#include "engine/spline/CNURBSInterceptsCounter.h"
#include "engine/spline/CNearestIntercept.h"

namespace {

bool IsStraight(const CCurve& curve) {
  const CurveType type = curve.TypeCode();
  return type == kLineType || type == kRayType || type == kUnboundedLineType;
}

}  // namespace

GeoStatus CNURBS::IntersectionCount(const CCurve& lineLike, int& count) const {
  if (!IsStraight(lineLike) || IsEmpty()) return kGeoInvalid;
  GeoStatus status = kGeoOk;
  CNURBSInterceptsCounter counter(lineLike, *this, status);
  if (status != kGeoOk) return status;
  status = counter.Run();
  if (status != kGeoOk) return status;
  // Adds to the caller's total instead of replacing it, so `count` must hold a value beforehand; a
  // failed walk leaves it as it was. Crossings at line parameters -2, 0, 3 and 3 + 1e-10 raise it
  // by 1: the counter drops the first two and merges the others.
  count += counter.Crossings().Count();
  return kGeoOk;
}

GeoStatus CNURBS::NearestIntersection(const CCurve& other, int flag, double* p, double* q, double* r, double* s) const {
  if (!IsStraight(other) || IsEmpty()) return kGeoInvalid;
  GeoStatus status = kGeoOk;
  // Construction reports failure through `status`, which has to be tested before `Run`.
  CNearestIntercept nearest(other, *this, flag != 0, p, q, r, s, status);
  if (status != kGeoOk) return status;
  return nearest.Run();
}
