/*
 * Turns samples of the spline into polished crossings: `Sample` divides out the weight and looks
 * for a crossing since the last kept sample, and `Refine` polishes the estimate and passes it to
 * `Found`. `Finish` must come after the last sample, because it joins the first and last kept
 * parameters across the seam.
 */
#include "engine/spline/CNURBSInterceptor.h"

#include "engine/core/Geo3d.h"
#include "engine/pairs/CurveIntersection.h"
#include "engine/spline/CNURBS.h"

GeoStatus CNURBSInterceptor::Sample(const ZqGePoint3d& weighted, double weight, double t) {
  const ZqGePoint3d point = curve_.IsRational() ? Divide3(weighted, weight) : weighted;
  double lineParam = 0.0;
  double share = 0.0;
  bool kept = false;
  GeoStatus status = kGeoOk;
  // `share` weighs the previous kept sample: with `previousT_` 2, t 3 and share 0.25 the seed is
  // 2.75. `previousT_` may move on only afterwards.
  if (Crosses(point, lineParam, share, kept)) status = Refine(lineParam, (1.0 - share) * t + share * previousT_);
  if (kept) {
    if (!anyKept_) firstKeptT_ = t;
    anyKept_ = true;
    previousT_ = t;
  }
  return status;
}

GeoStatus CNURBSInterceptor::Refine(double lineParam, double curveParam) {
  double onLine = 0.0;
  double onCurve = 0.0;
  // A zero tolerance asks for the refinement's own least one.
  const GeoStatus status = RefineIntersection(line_, curve_, lineParam, curveParam, onLine, onCurve, 0.0);
  if (status == kGeoOk) return Found(onLine);
  return status == kGeoNoResult ? kGeoOk : status;
}

GeoStatus CNURBSInterceptor::Finish() {
  if (curve_.Period() != 0.0 || !curve_.IsClosed()) return kGeoOk;
  double lineParam = 0.0;
  double share = 0.0;
  if (!CrossesSeam(lineParam, share)) return kGeoOk;
  // Parameters measured from the seam: the last sample before it (negative), the first after it (positive).
  double start = 0.0;
  double end = 0.0;
  curve_.Knots().Domain(start, end);
  const double before = previousT_ - end;
  const double after = firstKeptT_ - start;
  const double offset = share * before + (1.0 - share) * after;
  // On [0, 10] with last and first kept samples 9.8 and 0.4, share 0.75 gives offset -0.05 and
  // seed 9.95; share 0.5 gives seed 0.1.
  return Refine(lineParam, offset >= 0.0 ? start + offset : end + offset);
}
