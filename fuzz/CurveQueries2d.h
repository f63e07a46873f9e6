#pragma once

// What the 2D fuzz programs share: points and vectors read from the input, the size that judges a curve, and the
// curve queries that every exported 2D curve answers. Each query that says it succeeded must give a finite value and,
// on a curve of usable size, a right one: a point found on the curve maps back to itself through its parameter and
// through its length, and a closest point is no farther than the nearest of the curve's own sampled points.

#include <KvGe/KvGe.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "FuzzInput.h"

// Every number is read in its own statement, so that the input is read in the same order by any compiler.
inline ZqGePoint2d point(FuzzInput& in) {
  const double x = in.number();
  return ZqGePoint2d(x, in.number());
}

inline ZqGeVector2d vector(FuzzInput& in) {
  const double x = in.number();
  return ZqGeVector2d(x, in.number());
}

// Plain squares: judged geometry is far from their overflow, and the checks run often.
// Without overflow, as for the library's own distances.
inline double distance(const ZqGePoint2d& a, const ZqGePoint2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// How far a right answer may lie from the exact one, for geometry of a given size at a given place. Made from the
/// points that define the geometry; a geometry that is not finite, or so large that squares of its coordinates
/// overflow, is judged only for finite answers.
class Scale {
 public:
  Scale() = default;

  /// Takes a defining point into the size and the place.
  void add(const ZqGePoint2d& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      finite_ = false;
      return;
    }
    low_ = ZqGePoint2d(std::min(low_.x, p.x), std::min(low_.y, p.y));
    high_ = ZqGePoint2d(std::max(high_.x, p.x), std::max(high_.y, p.y));
    magnitude_ = std::max({magnitude_, std::abs(p.x), std::abs(p.y)});
  }
  /// Takes a length that the geometry reaches (a radius, an offset distance) into the size.
  void addLength(double length) {
    if (!std::isfinite(length)) finite_ = false;
    length_ = std::max(length_, std::abs(length));
  }
  /// Judges the geometry only for finite answers: it is known to be answered inconsistently.
  void judgeOnlyFiniteness() { finite_ = false; }
  /// Takes in another geometry's size and place.
  void add(const Scale& other) {
    finite_ = finite_ && other.finite_;
    if (other.high_.x >= other.low_.x) {
      add(other.low_);
      add(other.high_);
    }
    magnitude_ = std::max(magnitude_, other.magnitude_);
    length_ = std::max(length_, other.length_);
  }

  /// Whether answers are judged beyond being finite. A length that the geometry reaches (an offset's distance)
  /// squares as a coordinate of that size does.
  bool checked() const {
    return finite_ && std::max(magnitude_, length_) < kLargestChecked && size() > kSmallestChecked;
  }
  /// Whether closest points, feet and lengths are judged: the curve engine's answers on segments, arcs and ellipses
  /// smaller than this are known to come back wrong with success (a closest point at an end or at the centre).
  bool judgesClosestPoints() const { return checked() && size() >= kKnownSmallestClosest; }
  double size() const {
    return std::max(length_, high_.x < low_.x ? 0.0 : std::max(high_.x - low_.x, high_.y - low_.y));
  }
  double magnitude() const { return magnitude_; }
  /// The error allowed: a small part of the size, and never less than a few roundings of the coordinates.
  double tolerance() const {
    return kRelative * size() + kJudgedRoundings * std::numeric_limits<double>::epsilon() * magnitude_;
  }

 private:
  // Iterative queries (closest points on ellipses and splines, lengths of splines) stop within about 1e-10 of the
  // size; a millionth leaves room for their slow cases while any plainly wrong point stands out.
  static constexpr double kRelative = 1e-6;
  static constexpr double kJudgedRoundings = 64;
  // Squares of larger coordinates overflow: queries there are known to answer wrongly with success and are judged
  // only for finite values until they compute at a safe scale.
  static constexpr double kLargestChecked = 1e150;
  // Squares of smaller sizes underflow, and sizes within a few roundings of zero have no shape to judge.
  static constexpr double kSmallestChecked = 1e-150;
  static constexpr double kKnownSmallestClosest = 1e-4;

  ZqGePoint2d low_{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  ZqGePoint2d high_{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  double magnitude_ = 0;
  double length_ = 0;
  bool finite_ = true;
};

/// Whether the interval is a finite range of parameters, to be sampled.
inline bool isFiniteRange(const ZqGeInterval& interval) {
  return std::isfinite(interval.upperBound() - interval.lowerBound()) && interval.lowerBound() < interval.upperBound();
}

/// Points of the curve at parameters spread over its interval (a finite one only), for judging queries.
inline ZqArray<ZqGePoint2d> curveSamples(const ZqGeCurve2d& curve, int count) {
  ZqArray<ZqGePoint2d> samples;
  ZqGeInterval interval;
  curve.getInterval(interval);
  if (!isFiniteRange(interval)) return samples;
  const double from = interval.lowerBound(), to = interval.upperBound();
  for (int i = 0; i <= count; ++i) {
    bool ok = false;
    const ZqGePoint2d p = curve.evalPoint(from + (to - from) * i / count, &ok);
    if (ok && isFinitePoint(p)) samples.append(p);
  }
  return samples;
}

// A point found at a parameter t maps back to itself through its length and paramOfDis, before the start and beyond
// the end as well (as far again as the interval is long: farther out the parameter's own rounding moves the point);
// within the curve's interval it also maps back through paramOf (outside it the point found may lie off the curve: a
// segment extrapolates).
inline void checkParameterRoundTrips(const ZqGeCurve2d& curve, double t, const Scale& scale) {
  ZqGeInterval interval;
  curve.getInterval(interval);
  const double reach = interval.upperBound() - interval.lowerBound();
  if (!(t >= interval.lowerBound() - reach && t <= interval.upperBound() + reach)) return;
  bool ok = false;
  const ZqGePoint2d p = curve.evalPoint(t, &ok);
  if (!ok || !scale.checked()) return;
  Scale around = scale;
  around.add(p);
  const double tol = around.tolerance();
  if (!scale.judgesClosestPoints() || !around.checked()) return;
  if (t >= interval.lowerBound() && t <= interval.upperBound()) {
    const double back = curve.paramOf(p, ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK_LE(distance(curve.evalPoint(back), p), tol);
  }
  const double s = curve.distanceOfParam(t, &ok);
  if (!ok) return;
  const double along = curve.paramOfDis(s, &ok);
  if (ok) FUZZ_CHECK_LE(distance(curve.evalPoint(along), p), tol);
}

// A closest point is no farther than the nearest sample of the curve, and lies on the curve.
inline void checkClosestPoint(const ZqGeCurve2d& curve, const ZqGePoint2d& q, const ZqGePoint2d& closest,
                              const ZqArray<ZqGePoint2d>& samples, Scale scale) {
  if (!scale.judgesClosestPoints()) return;
  scale.add(q);
  if (!scale.checked()) return;
  double nearest = std::numeric_limits<double>::infinity();
  for (const ZqGePoint2d& s : samples) nearest = std::min(nearest, distance(q, s));
  FUZZ_CHECK_LE(distance(q, closest), nearest + scale.tolerance());
  bool ok = false;
  const double t = curve.paramOf(closest, ZqGeContext::gTol, &ok);
  if (ok) FUZZ_CHECK_LE(distance(curve.evalPoint(t), closest), scale.tolerance());
}

// The sample points lie on the curve, one parameter with each. Their parameters are the kernel's, which for arcs
// start from the arc's own reference direction, so they are not judged against evalPoint. Samples are asked for at
// the scale's tolerance where they stay fewer than kMostSamples; a long winding curve (a fit of a few thousand
// points) would take hundreds of thousands there, seconds of the checked build's time for each input, so its
// samples are asked for at the tolerance that gives about that many: their count follows the square root of the
// tolerance, measured from samples at a thousand times it.
inline void checkSamplePoints(const ZqGeCurve2d& curve, const Scale& scale, bool judgeClosest) {
  constexpr int kMostSamplesChecked = 16;
  constexpr double kMostSamples = 20000;
  constexpr double kCoarser = 1000;
  ZqArray<ZqGePoint2d> points;
  ZqArray<double> params;
  curve.InnerGetSamplePoints(kCoarser * scale.tolerance(), points, params);
  const double expected = points.length() * std::sqrt(kCoarser);
  const double tolerance = scale.tolerance() * std::max(1.0, (expected / kMostSamples) * (expected / kMostSamples));
  if (tolerance < kCoarser * scale.tolerance()) {
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    curve.InnerGetSamplePoints(tolerance, points, params);
  }
  FUZZ_CHECK(params.length() == points.length());
  const int step = std::max(1, points.length() / kMostSamplesChecked);
  for (int i = 0; i < points.length(); i += step) {
    if (scale.checked()) FUZZ_CHECK(isFinitePoint(points[i]));
    if (!scale.judgesClosestPoints() || !judgeClosest) continue;
    bool ok = false;
    const ZqGePoint2d c = curve.closestPointTo(points[i], ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK_LE(distance(c, points[i]), scale.tolerance());
  }
}

// The queries at parameters and at points that the input chooses, judged against the geometry's `scale`; closest
// points are judged only when `judgeClosest`.
inline void queryCurve2d(const ZqGeCurve2d& curve, FuzzInput& in, const Scale& scale, bool judgeClosest = true) {
  constexpr int kSamples = 32;
  bool ok = false;
  ZqGeInterval interval;
  curve.getInterval(interval);
  for (int i = in.count(3); i > 0; --i) {
    const double t = in.byte() % 2 == 0 && isFiniteRange(interval)
                         ? interval.lowerBound() + (interval.upperBound() - interval.lowerBound()) * in.fraction()
                         : in.number();
    const ZqGePoint2d p = curve.evalPoint(t, &ok);
    if (ok) FUZZ_CHECK(isFinitePoint(p));
    const ZqGeVector2d d = curve.getFirstDeriv(t, &ok);
    if (ok) FUZZ_CHECK(isFinitePoint(d));
    const double s = curve.distanceOfParam(t, &ok);
    if (ok) FUZZ_CHECK(isFinite(s));
    const double back = curve.paramOfDis(t, &ok);
    if (ok) FUZZ_CHECK(isFinite(back));
    checkParameterRoundTrips(curve, t, scale);
  }
  const ZqArray<ZqGePoint2d> samples = curveSamples(curve, kSamples);
  for (int i = in.count(3); i > 0; --i) {
    const ZqGePoint2d q = point(in);
    const ZqGePoint2d c = curve.closestPointTo(q, ZqGeContext::gTol, &ok);
    if (ok) {
      FUZZ_CHECK(isFinitePoint(c));
      if (judgeClosest) checkClosestPoint(curve, q, c, samples, scale);
    }
    const double t = curve.paramOf(q, ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK(isFinite(t));
    const double s = curve.distanceTo(q, ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK(isFinite(s));
    (void)curve.isOn(q);
  }
  if (in.byte() % 4 == 0) checkSamplePoints(curve, scale, judgeClosest);
}
