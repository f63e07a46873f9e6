#include "engine/pairs/CEllipArcEllipArc.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CRealArray.h"
#include "engine/core/Geo3d.h"
#include "engine/core/GeoAngles.h"
#include "engine/curves/CEllipArc.h"
#include "engine/pairs/CurveIntersection.h"

namespace {

// Plane normals whose |cosine| is further than this from 1 belong to crossing planes.
constexpr double kParallelNormals = 5e-6;
// Circle centres closer than this are concentric; circles farther apart (or nested deeper) than this do not meet.
// Both are absolute from unit radius up and a fraction of the larger radius below it, so that small circles meet
// as large ones do, and never below a few roundings of the centres.
constexpr double kConcentricGap = 1e-6;
constexpr double kCircleGap = 1e-6;
// Samples per full turn in the scan for crossings of an ellipse with the unit circle. The crossing function is a
// trigonometric polynomial of degree two (at most four roots, at most four turning points), so samples this dense
// separate every pair of roots that is not a near-tangency, and the turning points catch those.
constexpr int kSamplesPerTurn = 64;
// Most steps of the bracketed root search: bisection alone halves a sample interval to rounding size within this.
constexpr int kRootSteps = 64;
// A root is located once its bracket or its last step is this small relative to the angle.
constexpr double kRootResolution = 4e-16;
// A touch of two arcs counts when they come this close relative to their size (or within the caller's tolerance).
constexpr double kTouchRelative = 1e-9;
// Two ellipses whose crossing function has no coefficient above this are the same ellipse: an overlap, which is
// not reported (like collinear lines).
constexpr double kSameEllipse = 1e-12;

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

// The coordinates of world vectors in the frame of an arc's axes (U, V): w = alpha U + beta V + gamma N. Only alpha and
// beta are kept; the arcs are coplanar.
class AxisFrame {
 public:
  explicit AxisFrame(const CEllipArc& arc) : u_(arc.UAxis()), v_(arc.VAxis()) {
    uu_ = u_.dotProduct(u_);
    uv_ = u_.dotProduct(v_);
    vv_ = v_.dotProduct(v_);
    det_ = uu_ * vv_ - uv_ * uv_;
  }
  // The axes span a plane well enough to serve as a frame.
  bool IsUsable() const { return det_ > 1e-12 * uu_ * vv_ && det_ > 0; }
  Vec2 Local(const ZqGeVector3d& w) const {
    const double wu = w.dotProduct(u_);
    const double wv = w.dotProduct(v_);
    return {(vv_ * wu - uv_ * wv) / det_, (uu_ * wv - uv_ * wu) / det_};
  }

 private:
  ZqGeVector3d u_;
  ZqGeVector3d v_;
  double uu_ = 0.0, uv_ = 0.0, vv_ = 0.0, det_ = 0.0;
};

// Cosine and sine of an angle and of its double, from one library call.
struct Turn {
  double c = 0.0, s = 0.0, c2 = 0.0, s2 = 0.0;
  explicit Turn(double angle) : c(std::cos(angle)), s(std::sin(angle)), c2(2 * c * c - 1), s2(2 * s * c) {}
};

// |P(s)|^2 - 1 for the arc P(s) = c + u cos s + v sin s in a frame where the other arc is the unit circle:
// a0 + a1 cos s + b1 sin s + a2 cos 2s + b2 sin 2s.
class UnitCircleMiss {
 public:
  UnitCircleMiss(Vec2 c, Vec2 u, Vec2 v) : c_(c), u_(u), v_(v) {
    const double uu = u.x * u.x + u.y * u.y;
    const double vv = v.x * v.x + v.y * v.y;
    a0_ = c.x * c.x + c.y * c.y + 0.5 * (uu + vv) - 1.0;
    a1_ = 2 * (c.x * u.x + c.y * u.y);
    b1_ = 2 * (c.x * v.x + c.y * v.y);
    a2_ = 0.5 * (uu - vv);
    b2_ = u.x * v.x + u.y * v.y;
  }
  double Value(double s) const {
    const Turn w(s);
    return a0_ + a1_ * w.c + b1_ * w.s + a2_ * w.c2 + b2_ * w.s2;
  }
  double Slope(double s) const {
    const Turn w(s);
    return -a1_ * w.s + b1_ * w.c - 2 * a2_ * w.s2 + 2 * b2_ * w.c2;
  }
  void ValueAndSlope(double s, double& value, double& slope) const {
    const Turn w(s);
    value = a0_ + a1_ * w.c + b1_ * w.s + a2_ * w.c2 + b2_ * w.s2;
    slope = -a1_ * w.s + b1_ * w.c - 2 * a2_ * w.s2 + 2 * b2_ * w.c2;
  }
  double Bend(double s) const {
    const Turn w(s);
    return -a1_ * w.c - b1_ * w.s - 4 * a2_ * w.c2 - 4 * b2_ * w.s2;
  }
  bool IsIdentical() const {
    return std::max({std::abs(a0_), std::abs(a1_), std::abs(b1_), std::abs(a2_), std::abs(b2_)}) <= kSameEllipse;
  }
  // The point of the arc at s in the frame; its angle on the unit circle is the other arc's parameter there.
  Vec2 Point(double s) const {
    return {c_.x + u_.x * std::cos(s) + v_.x * std::sin(s), c_.y + u_.y * std::cos(s) + v_.y * std::sin(s)};
  }

 private:
  Vec2 c_, u_, v_;
  double a0_ = 0.0, a1_ = 0.0, b1_ = 0.0, a2_ = 0.0, b2_ = 0.0;
};

// The root of `f` in [lo, hi], whose ends have opposite signs (or one end is zero): Newton steps on `df` while they
// stay inside the shrinking bracket, bisection otherwise, until the bracket or the step reaches rounding size.
template <class F, class DF>
double BracketedRoot(const F& f, const DF& df, double lo, double hi) {
  double flo = f(lo);
  if (flo == 0) return lo;
  if (f(hi) == 0) return hi;
  double x = 0.5 * (lo + hi);
  for (int i = 0; i < kRootSteps; ++i) {
    const double fx = f(x);
    if (fx == 0) return x;
    if ((fx < 0) == (flo < 0)) {
      lo = x;
      flo = fx;
    } else {
      hi = x;
    }
    const double slope = df(x);
    double next = slope != 0 ? x - fx / slope : lo - 1;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::abs(next - x) <= kRootResolution * (1 + std::abs(x)) || hi - lo <= kRootResolution * (1 + std::abs(x)))
      return next;
    x = next;
  }
  return x;
}

// Records one crossing given by the parameter `s` on `arc` (mapped into the frame of `base`, where base is the unit
// circle). `baseIsFirst` says whether `base` is the pair's first curve.
GeoStatus RecordFrameCrossing(const CEllipArc& base, const CEllipArc& arc, const UnitCircleMiss& miss, double s,
                              bool baseIsFirst, int swapped, CRealArray& params1, CRealArray& params2) {
  const Vec2 p = miss.Point(s);
  double t = std::atan2(p.y, p.x);
  if (!base.NormalizeParameter(t) || !arc.NormalizeParameter(s)) return kGeoOk;
  return baseIsFirst ? RecordIntersection(t, s, swapped, params1, params2)
                     : RecordIntersection(s, t, swapped, params1, params2);
}

// Whether the two arcs really touch at parameter s of `arc`: within the tolerance, or within rounding of their size.
bool Touches(const CEllipArc& base, const CEllipArc& arc, const UnitCircleMiss& miss, double s, double tolerance) {
  const Vec2 p = miss.Point(s);
  double t = std::atan2(p.y, p.x);
  ZqGePoint3d onBase;
  ZqGePoint3d onArc;
  if (base.Evaluate(t, onBase) != kGeoOk || arc.Evaluate(s, onArc) != kGeoOk) return false;
  const double size = std::max(base.MajorRadius(), arc.MajorRadius());
  return onBase.distanceTo(onArc) <= std::max(tolerance, kTouchRelative * size);
}

// Crossings of two coplanar arcs, at least one of them not circular: `arc` is mapped into the frame of `base`'s axes,
// where base is the unit circle, and the roots of |P(s)|^2 - 1 over arc's domain are the crossings. Both parameters
// are the arcs' own: the frame does not change them.
GeoStatus IntersectInFrame(const CEllipArc& base, const CEllipArc& arc, bool baseIsFirst, int swapped,
                           CRealArray& params1, CRealArray& params2, double tolerance) {
  const AxisFrame frame(base);
  const UnitCircleMiss miss(frame.Local(arc.Center() - base.Center()), frame.Local(arc.UAxis()),
                            frame.Local(arc.VAxis()));
  if (miss.IsIdentical()) return kGeoOk;
  const auto f = [&miss](double s) { return miss.Value(s); };
  const auto slope = [&miss](double s) { return miss.Slope(s); };
  const auto bend = [&miss](double s) { return miss.Bend(s); };
  const auto record = [&](double s) {
    return RecordFrameCrossing(base, arc, miss, s, baseIsFirst, swapped, params1, params2);
  };

  // The crossing function repeats every turn, and a crossing met again a turn later is the same point of base,
  // which is recorded once: the first turn of an arc that winds more often holds all its crossings.
  const double lo = arc.StartParam();
  const double hi = std::min(arc.EndParam(), lo + kRoundedTwoPi);
  const int steps = std::max(8, static_cast<int>(std::ceil(kSamplesPerTurn * (hi - lo) / kRoundedTwoPi)));
  const double width = (hi - lo) / steps;
  double sa = lo;
  double fa = 0.0;
  double da = 0.0;
  miss.ValueAndSlope(sa, fa, da);
  for (int i = 1; i <= steps; ++i) {
    const double sb = i == steps ? hi : lo + i * width;
    double fb = 0.0;
    double db = 0.0;
    miss.ValueAndSlope(sb, fb, db);
    GeoStatus status = kGeoOk;
    if (fa == 0) {
      status = record(sa);
    } else if (fb != 0 && (fa < 0) != (fb < 0)) {
      status = record(BracketedRoot(f, slope, sa, sb));
    } else if (fb != 0 && (da < 0) != (db < 0)) {
      // A turning point with both ends on one side: two close crossings beyond it, or a touch at it.
      const double turn = BracketedRoot(slope, bend, sa, sb);
      const double ft = f(turn);
      if (ft != 0 && (ft < 0) != (fa < 0)) {
        status = record(BracketedRoot(f, slope, sa, turn));
        if (status == kGeoOk) status = record(BracketedRoot(f, slope, turn, sb));
      } else if (Touches(base, arc, miss, turn, tolerance)) {
        status = record(turn);
      }
    }
    if (status != kGeoOk) return status;
    sa = sb;
    fa = fb;
    da = db;
  }
  return fa == 0 ? record(hi) : kGeoOk;
}

// Crossings of two arcs in planes that cross: `arc` meets `base`'s plane where n . (P(s) - C) = 0, at most twice
// (`SolveTrigLinear`), and such a point is a crossing when it lies on `base` itself. The crossing point is exact up to
// rounding, so it is accepted within the tolerance or within rounding of the arcs' size.
GeoStatus IntersectAcrossPlanes(const CEllipArc& base, const ZqGeVector3d& normal, const CEllipArc& arc,
                                bool baseIsFirst, int swapped, CRealArray& params1, CRealArray& params2,
                                double tolerance) {
  const AxisFrame frame(base);
  if (!frame.IsUsable()) return kGeoInvalid;
  int count = 0;
  double angles[2] = {0.0, 0.0};
  const GeoStatus status =
      SolveTrigLinear(normal.dotProduct(arc.UAxis()), normal.dotProduct(arc.VAxis()),
                      normal.dotProduct(arc.Center() - base.Center()), count, angles[0], angles[1]);
  if (status != kGeoOk) return kGeoOk;  // the arc lies in a plane parallel to base's: it cannot cross it
  const double size = std::max(base.MajorRadius(), arc.MajorRadius());
  for (int i = 0; i < count; ++i) {
    double s = angles[i];
    if (!arc.NormalizeParameter(s)) continue;
    ZqGePoint3d p;
    GeoStatus evaluated = arc.Evaluate(s, p);
    if (evaluated != kGeoOk) return evaluated;
    const Vec2 local = frame.Local(p - base.Center());
    double t = std::atan2(local.y, local.x);
    ZqGePoint3d onBase;
    evaluated = base.Evaluate(t, onBase);
    if (evaluated != kGeoOk) return evaluated;
    if (onBase.distanceTo(p) > std::max(tolerance, kTouchRelative * size) || !base.NormalizeParameter(t)) continue;
    evaluated = baseIsFirst ? RecordIntersection(t, s, swapped, params1, params2)
                            : RecordIntersection(s, t, swapped, params1, params2);
    if (evaluated != kGeoOk) return evaluated;
  }
  return kGeoOk;
}

// Crossings of two coplanar circular arcs in closed form, from the smaller circle A towards the larger B.
GeoStatus IntersectCircles(const CEllipArc& first, double r1, const CEllipArc& second, double r2, int swapped,
                           CRealArray& params1, CRealArray& params2) {
  const bool firstIsSmaller = r1 <= r2;
  const CEllipArc& a = firstIsSmaller ? first : second;
  const CEllipArc& b = firstIsSmaller ? second : first;
  const double ra = firstIsSmaller ? r1 : r2;
  const double rb = firstIsSmaller ? r2 : r1;
  const int flag = firstIsSmaller ? swapped : !swapped;
  const double d = Distance3(a.Center(), b.Center());
  const double centreRounding = kFewRoundings * (MaxAbs3(a.Center()) + MaxAbs3(b.Center()));
  const double scale = std::min(1.0, rb);
  if (d <= std::max(kConcentricGap * scale, centreRounding)) return kGeoOk;
  const double gap = std::max(kCircleGap * scale, centreRounding);
  if (!(d - ra - rb <= gap && rb - d - ra <= gap)) return kGeoOk;
  const double cosTheta = (ra * ra + d * d - rb * rb) / (2 * ra * d);
  // Within the rounding of cos theta (of its terms, and of the distance of the centres) from +-1 the two crossings
  // cannot be told apart: one touch. Farther, however close together, they are two.
  const double tangency =
      1.0 - kFewRoundings * ((ra * ra + d * d + rb * rb) / (2 * ra * d)) - centreRounding / std::min(ra, d);
  double theta = 0.0;
  int count = 1;
  if (std::abs(cosTheta) <= tangency) {
    theta = std::acos(cosTheta);
    count = 2;
  } else {
    theta = cosTheta > 0 ? 0.0 : kRoundedPi;
  }
  double phi = 0.0;
  if (a.AngleOfPoint(b.Center(), phi) != kGeoOk) return kGeoInvalid;
  const double candidates[2] = {phi - theta, phi + theta};
  for (int i = 0; i < count; ++i) {
    double ta = candidates[i];
    if (!a.NormalizeParameter(ta)) continue;
    ZqGePoint3d p;
    GeoStatus status = a.Evaluate(ta, p);
    if (status != kGeoOk) return status;
    double tb = 0.0;
    status = b.AngleOfPoint(p, tb);
    if (status != kGeoOk) return status;
    if (!b.NormalizeParameter(tb)) continue;
    status = RecordIntersection(ta, tb, flag, params1, params2);
    if (status != kGeoOk) return status;
  }
  return kGeoOk;
}

}  // namespace

GeoStatus CEllipArcEllipArc::Intersect(CRealArray& params1, CRealArray& params2, double tolerance) {
  params1.Clear();
  params2.Clear();
  const auto& arc1 = static_cast<const CEllipArc&>(Curve1());
  const auto& arc2 = static_cast<const CEllipArc&>(Curve2());
  ZqGeVector3d n1 = arc1.UAxis().crossProduct(arc1.VAxis());
  ZqGeVector3d n2 = arc2.UAxis().crossProduct(arc2.VAxis());
  const double l1 = n1.length();
  const double l2 = n2.length();
  if (l1 == 0 || l2 == 0) return IntersectNumerically(arc1, arc2, IsSwapped(), params1, params2, tolerance);
  n1 /= l1;
  n2 /= l2;
  if (std::abs(std::abs(n1.dotProduct(n2)) - 1.0) > kParallelNormals) {
    if (!AxisFrame(arc1).IsUsable()) return IntersectNumerically(arc1, arc2, IsSwapped(), params1, params2, tolerance);
    return IntersectAcrossPlanes(arc1, n1, arc2, true, IsSwapped(), params1, params2, tolerance);
  }
  if (!arc1.IsCoplanarWith(arc2)) return kGeoInvalid;

  double r1 = 0.0;
  double r2 = 0.0;
  const bool circular1 = arc1.IsCircular(r1);
  const bool circular2 = arc2.IsCircular(r2);
  if (circular1 && circular2) return IntersectCircles(arc1, r1, arc2, r2, IsSwapped(), params1, params2);

  // The circular arc, when there is one, makes the better frame: there the crossing function measures true radial
  // distance.
  const bool baseIsFirst = circular1 || !circular2;
  const CEllipArc& base = baseIsFirst ? arc1 : arc2;
  const CEllipArc& other = baseIsFirst ? arc2 : arc1;
  if (!AxisFrame(base).IsUsable()) return IntersectNumerically(arc1, arc2, IsSwapped(), params1, params2, tolerance);
  return IntersectInFrame(base, other, baseIsFirst, IsSwapped(), params1, params2, tolerance);
}
