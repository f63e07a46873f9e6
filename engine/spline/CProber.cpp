/*
 * Samples a spline span by span in rising parameter order and hands each homogeneous point to the
 * derived class, calling Finish only if every step succeeded.
 */
#include "engine/spline/CProber.h"

#include "engine/spline/CNURBS.h"

namespace {

// Samples per degree in each knot span: enough that a simple crossing of a line shows as a sign change.
constexpr int kSamplesPerDegree = 3;

}  // namespace

GeoStatus CProber::Run() {
  if (curve_.IsEmpty()) return kGeoInvalid;
  const CKnots& knots = curve_.Knots();
  const int p = curve_.Degree();
  const int count = curve_.ControlPointCount();
  const int last = curve_.Period() == 0.0 ? count - 1 : count;
  const int samples = kSamplesPerDegree * p;
  ZqGePoint3d point;
  double weight = 1.0;
  for (int e = 0; e <= last; ++e) {
    const double a = knots.KnotAt(e);
    const double b = knots.KnotAt(e + 1);
    // Repeated knots give spans of zero length, which hold nothing to sample.
    if (!(b > a)) continue;
    const double h = (b - a) / samples;
    for (int i = 0; i < samples; ++i) {
      // The span's end is left to the next span: degree 2 over 0 to 3 gives 0, 0.5, up to 2.5.
      const double t = a + i * h;
      GeoStatus status = curve_.EvaluateWeighted(t, point, weight);
      if (status == kGeoOk) status = Sample(point, weight, t);
      if (status != kGeoOk) return status;
    }
  }
  const double t = knots.KnotAt(last + 1);
  GeoStatus status = curve_.EvaluateWeighted(t, point, weight);
  if (status == kGeoOk) status = Sample(point, weight, t);
  if (status == kGeoOk) status = Finish();
  return status;
}
