// The knots of a cubic approximation of any curve: the domain is walked in steps whose fourth differences stay
// within the tolerance, so that a cubic span can follow each step.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Geo3d.h"
#include "engine/curves/CCurve.h"
#include "engine/spline/CKnots.h"

namespace {

// The walk works with this fraction of the caller's tolerance, so that the fitted cubic has room left.
constexpr double kToleranceShare = 0.03;
// Steps are no shorter than this fraction of the domain.
constexpr double kMinStepFraction = 1.0 / 10000.0;
// Tolerances and domains below this cannot be walked.
constexpr double kTooSmall = 1e-9;
// A pass that does not reach the end retries with a tolerance this many times larger, at most this often.
constexpr double kRetryGrowth = 4.0;
constexpr int kMaxPasses = 10;
// A knot vector holds at most this many knots.
constexpr int kMaxKnots = 1640;
// Derivatives that agree within this at both ends let the knot vector close with lower multiplicity.
constexpr double kSameDerivative = 1e-9;
// Step search: accept steps whose error passes this share of the tolerance, aim at this share, try at most this
// often.
constexpr double kAcceptShare = 0.7;
constexpr double kAimShare = 0.85;
constexpr int kMaxStepTrials = 100;
// Errors below this are none: the step may reach the end.
constexpr double kNoError = 1e-9;

bool SameWithin(const ZqGeVector3d& a, const ZqGeVector3d& b, double tol) {
  return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

// The largest step from t, no longer than `w`, whose end t + step does not pass `end` in floating point.
double StepWithin(double t, double w, double end) {
  double step = std::min(w, end - t);
  while (t + step > end) step = std::nextafter(step, 0.0);
  return step;
}

// One step of the walk from t: the longest step w found whose flatness sample passes. On return t is the new
// position, points[0] its point and `reached` tells whether the end was reached.
GeoStatus AdvanceStep(const CCurve& curve, double tolerance, double minStep, double& t, ZqGePoint3d* points, double& w,
                      bool& reached) {
  const double end = curve.EndParam();
  reached = false;
  const double accept = kAcceptShare * tolerance;
  const double aim = kAimShare * tolerance;
  double good = t, bad = kGeoInfinity;
  double candidate = t + w;
  double sampledEnd = t;  // where the last sample ended (its point is points[8])
  GeoStatus status = kGeoOk;
  w = StepWithin(t, w, end);
  for (int trial = 0; trial < kMaxStepTrials; ++trial) {
    double error = 0.0;
    status = curve.SampleFlatness(t, w, tolerance, points, error);
    sampledEnd = t + w;
    if (status == kGeoNoResult) {
      bad = t + w;
      status = kGeoOk;
    } else if (status != kGeoOk) {
      return status;
    } else {
      good = t + w;
      if (error > accept) break;
    }
    if (end <= good || bad - good < minStep) break;
    if (error <= kNoError) {
      candidate = end;
    } else {
      candidate = t + w * std::pow(aim / error, 0.25);
    }
    if (candidate > bad - minStep || candidate < good + minStep) candidate = 0.5 * (good + bad);
    w = StepWithin(t, candidate - t, end);
    candidate = t + w;
  }
  double next = 0.0;
  if (good - t < kTooSmall) {
    next = candidate;  // nothing passed: move on by the last candidate anyway
  } else {
    reached = end <= good;
    next = reached ? end : good;
  }
  if (next == sampledEnd) {
    points[0] = points[8];
  } else {
    status = curve.Evaluate(next, points[0]);
    if (status != kGeoOk) return status;
  }
  t = next;
  return kGeoOk;
}

// The multiplicity of the end knots: 4 (clamped) unless the first and second derivatives agree at both ends,
// which lets a smooth closed curve join with multiplicity 2.
GeoStatus EndMultiplicity(const CCurve& curve, int& multiplicity) {
  multiplicity = 4;
  ZqGeVector3d atStart[3], atEnd[3];
  if (curve.EvaluateDerivatives(curve.StartParam(), 2, atStart) == kGeoOk &&
      curve.EvaluateDerivatives(curve.EndParam(), 2, atEnd) == kGeoOk) {
    if (SameWithin(atStart[1], atEnd[1], kSameDerivative)) {
      --multiplicity;
      if (SameWithin(atStart[2], atEnd[2], kSameDerivative)) --multiplicity;
    }
    if (multiplicity == 3) multiplicity = 4;
    return kGeoOk;
  }
  ZqGePoint3d p;
  GeoStatus status = curve.Evaluate(curve.StartParam(), p);
  if (status == kGeoOk) status = curve.Evaluate(curve.EndParam(), p);
  return status;
}

}  // namespace

GeoStatus CCurve::ApproximationKnots(double tolerance, CKnots*& out) const {
  out = nullptr;
  const double start = StartParam(), end = EndParam();
  const double minStep = (end - start) * kMinStepFraction;
  double walkTolerance = kToleranceShare * tolerance;
  if (std::abs(walkTolerance) <= kTooSmall || end - start < kTooSmall) return kGeoNearZero;
  GeoStatus status = kGeoOk;
  auto knots = std::make_unique<CKnots>(3, 0, status);
  if (status != kGeoOk) return status;
  int multiplicity = 4;
  status = EndMultiplicity(*this, multiplicity);
  if (status != kGeoOk) return status;

  ZqGePoint3d points[9];
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    knots->Clear();
    double t = start;
    status = Evaluate(start, points[0]);
    if (status != kGeoOk) return status;
    for (int i = 0; i < multiplicity && status == kGeoOk; ++i) status = knots->Add(start);
    if (status != kGeoOk) return status;
    double w = end - start;
    int count = multiplicity;
    bool reached = false;
    while (count < kMaxKnots) {
      status = AdvanceStep(*this, walkTolerance, minStep, t, points, w, reached);
      if (status != kGeoOk) return status;
      if (reached) break;
      status = knots->Add(t);
      if (status != kGeoOk) return status;
      ++count;
    }
    if (!reached) {
      walkTolerance *= kRetryGrowth;
      continue;
    }
    // Even out the last two spans: the last step may be much shorter than the one before.
    if (count > 4) {
      const double last = std::max(t - w, 0.5 * ((*knots)[count - 2] + t));
      knots->SetAt(count - 1, last);
    }
    knots->SetKnot(count, t);
    out = knots.release();
    return kGeoOk;
  }
  return kGeoInvalid;
}
