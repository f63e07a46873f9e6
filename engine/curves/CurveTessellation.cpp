// The generic chord-tolerance tessellation of CCurve and the flatness sample of the approximation knots. Both use
// nothing of a curve but its points.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/CCache.h"
#include "engine/core/CTransform.h"
#include "engine/core/Geo3d.h"
#include "engine/curves/CCurve.h"

namespace {

// A step is first tried at this fraction of the range.
constexpr double kFirstStepFraction = 1.0 / 32.0;
// A range shorter than this is not tessellated.
constexpr double kTinyRange = 1e-6;
// At most this many trial steps before a step is taken anyway.
constexpr int kMaxTrials = 100;
// A tessellation stops after this many points.
constexpr int kMaxPoints = 4096;
// Steps whose chord error is above this fraction of the allowed one (squared) are good enough.
constexpr double kGoodEnough = 0.25;
// Grown or shrunk steps aim at this fraction of the allowed error (squared).
constexpr double kAimFraction = 0.6;
// Chord errors below this are none: the piece is straight.
constexpr double kNoError = 1e-9;
// A growth factor this close to 1 bisects the bracket instead.
constexpr double kNearOne = 0.2;
// The bracket of a step has closed when it is narrower than this.
constexpr double kClosedBracket = 1e-9;
// Samples this close to the chord start are measured by the chord length.
constexpr double kNearStartSquared = 1e-9;

// A small linear congruential generator of 15-bit values, restarted for every tessellation so that the same call
// always samples the same points. It is private to the tessellation and leaves the process's generator alone.
class SampleGenerator {
 public:
  static constexpr int kMax = 32767;
  int Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }
  double NextFraction() { return static_cast<double>(Next()) / kMax; }

 private:
  std::uint32_t state_ = 0;
};

// How far `p` strays from the chord x -> y, seen along +Z, as a squared length scaled like the chord check wants.
double ChordMeasure(const ZqGePoint3d& p, const ZqGePoint3d& x, const ZqGePoint3d& y) {
  const ZqGeVector3d d = y - x;
  const ZqGeVector3d v = p - x;
  const double vv = v.lengthSqrd();
  if (vv <= kNearStartSquared) return d.lengthSqrd();
  const double cz = d.x * v.y - d.y * v.x;
  return 4.0 * cz * cz / vv;
}

struct ChordResult {
  double error = 0.0;
  bool flat = false;
};

// A parameter in the middle third of [a, b], drawn at random.
double MiddleThird(SampleGenerator& random, double a, double b) {
  return a + (1.0 + random.NextFraction()) * (b - a) * 0.3333;
}

// Judges the chord from a (at ta) to b (at tb) by three samples in its middle thirds.
GeoStatus CheckChord(const CCurve& curve, SampleGenerator& random, const ZqGePoint3d& a, double ta,
                     const ZqGePoint3d& b, double tb, double tolerance2, ChordResult& result) {
  result = ChordResult();
  const double ts = MiddleThird(random, ta, tb);
  ZqGePoint3d p1;
  GeoStatus status = curve.Evaluate(ts, p1);
  if (status != kGeoOk) return status;
  result.error = ChordMeasure(p1, a, b);
  if (result.error > tolerance2) return kGeoOk;
  ZqGePoint3d p;
  status = curve.Evaluate(MiddleThird(random, ta, ts), p);
  if (status != kGeoOk) return status;
  result.error = std::max(result.error, ChordMeasure(p, a, p1));
  if (result.error > tolerance2) return kGeoOk;
  status = curve.Evaluate(MiddleThird(random, ts, tb), p);
  if (status != kGeoOk) return status;
  result.error = std::max(result.error, ChordMeasure(p, p1, b));
  result.flat = result.error <= tolerance2;
  return kGeoOk;
}

// The squared chord errors that steer the steps: the allowed one, the one good enough to stop trying, and the one
// a grown or shrunk step aims at.
struct StepErrors {
  double allowed;
  double goodEnough;
  double aim;
};

// One step from `tc` (at point `p`) towards `t1`, first tried at length `h`: trial steps grow and shrink inside a
// bracket of flat and bent chords. The step taken is the last flat trial, or failing that the last trial evaluated;
// it goes to `takenT` and `takenP`.
GeoStatus FindStep(const CCurve& curve, SampleGenerator& random, double tc, const ZqGePoint3d& p, double t1, double h,
                   const StepErrors& errors, double& takenT, ZqGePoint3d& takenP) {
  double lo = tc, hi = t1;
  bool first = true;
  double tn = std::min(tc + h, t1);
  takenT = tc;
  takenP = p;
  bool haveFlat = false;
  double lastT = tn;
  ZqGePoint3d lastP = p;
  for (int trial = 0; trial < kMaxTrials; ++trial) {
    ZqGePoint3d pn;
    GeoStatus status = curve.Evaluate(tn, pn);
    if (status != kGeoOk) return status;
    ChordResult chord;
    status = CheckChord(curve, random, p, tc, pn, tn, errors.allowed, chord);
    if (status != kGeoOk) return status;
    lastT = tn;
    lastP = pn;
    if (chord.flat) {
      lo = tn;
      takenT = tn;
      takenP = pn;
      haveFlat = true;
      if (chord.error > errors.goodEnough) break;
    } else {
      hi = std::max(tc, tn);
    }
    if (chord.error <= kNoError) {
      tn = first ? hi : 0.5 * (lo + hi);
    } else {
      const double growth = std::pow(errors.aim / chord.error, 0.25);
      tn = std::abs(growth - 1.0) <= kNearOne ? 0.5 * (lo + hi) : tc + growth * h;
    }
    if (tn > hi || tn < lo) tn = 0.5 * (lo + hi);
    first = false;
    h = tn - tc;
    if (lo + kClosedBracket > hi) break;
  }
  if (!haveFlat || !(takenT > tc)) {
    takenT = lastT;
    takenP = lastP;
  }
  return kGeoOk;
}

}  // namespace

GeoStatus CCurve::Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                             CCache& sink) const {
  if (!std::isfinite(t0) || !std::isfinite(t1)) return kGeoBadInput;
  if (t0 + kTinyRange > t1) return kGeoOk;
  const double tolerance2 = chordTolerance * chordTolerance;
  const StepErrors errors{tolerance2, kGoodEnough * tolerance2, kAimFraction * tolerance2};
  SampleGenerator random;

  ZqGePoint3d p;
  GeoStatus status = Evaluate(t0, p);
  if (status != kGeoOk) return status;
  if (!sink.OmitsStart()) {
    status = sink.AddMappedPoint(p, t0, transform);
    if (status != kGeoOk) return status;
  }
  int count = 1;
  double tc = t0;
  double h = (t1 - t0) * kFirstStepFraction;
  while (tc < t1) {
    if (count >= kMaxPoints) return kGeoNoResult;  // the curve needs more points than a tessellation gives
    double takenT = tc;
    ZqGePoint3d takenP = p;
    status = FindStep(*this, random, tc, p, t1, h, errors, takenT, takenP);
    if (status != kGeoOk) return status;
    if (!(takenT > tc)) return kGeoNoResult;  // no progress is possible
    h = takenT - tc;
    tc = takenT;
    p = takenP;
    status = sink.AddMappedPoint(p, tc, transform);
    if (status != kGeoOk) return status;
    ++count;
  }
  return kGeoOk;
}

GeoStatus CCurve::SampleFlatness(double a, double span, double tolerance, ZqGePoint3d* points, double& error) const {
  auto at = [&](int k) { return Evaluate(k == 8 ? a + span : a + k * span / 8.0, points[k]); };
  // The fourth difference of five samples: zero for a cubic, growing with the fourth derivative.
  auto fourth = [points](int i0, int i1, int i2, int i3, int i4) {
    const ZqGeVector3d d = AsVector3(points[i0]) - AsVector3(points[i1]) * 4.0 + AsVector3(points[i2]) * 6.0 -
                           AsVector3(points[i3]) * 4.0 + AsVector3(points[i4]);
    return d.length();
  };
  for (int k : {2, 4, 6, 8}) {
    const GeoStatus status = at(k);
    if (status != kGeoOk) return status;
  }
  error = fourth(0, 2, 4, 6, 8);
  if (error > tolerance) return kGeoNoResult;
  for (int k : {1, 3, 5, 7}) {
    const GeoStatus status = at(k);
    if (status != kGeoOk) return status;
  }
  // Halving the spacing divides a fourth difference by 16: scale the halves back to the whole span.
  constexpr double kHalfSpacing = 16.0;
  error = std::max(error, kHalfSpacing * fourth(0, 1, 2, 3, 4));
  if (error > tolerance) return kGeoNoResult;
  error = std::max(error, kHalfSpacing * fourth(4, 5, 6, 7, 8));
  if (error > tolerance) return kGeoNoResult;
  return kGeoOk;
}
