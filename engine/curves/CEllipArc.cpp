#include "engine/curves/CEllipArc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "engine/core/CAffine.h"
#include "engine/core/CCache.h"
#include "engine/core/CRealArray.h"
#include "engine/core/CTransform.h"
#include "engine/core/CVector.h"
#include "engine/core/Geo3d.h"
#include "engine/core/GeoAngles.h"
#include "engine/curves/CCurveVisitor.h"
#include "engine/curves/CEllipse.h"
#include "engine/curves/CLine.h"
#include "engine/curves/CMappedCurve.h"
#include "engine/curves/CPlane.h"
#include "engine/pairs/CurveIntersection.h"
#include "engine/solvers/CLinearFunction.h"
#include "engine/solvers/CXYPullBack.h"
#include "engine/spline/CKnots.h"

namespace {

// The largest sweep a bulge may describe: just short of a full turn, whose bulge would be infinite.
constexpr double kMaxBulgeSweep = 6.2831853061796;
// Arcs longer than this are split in two when turned into bulges, so that no bulge comes near infinity.
constexpr double kSplitBulgeSweep = 6.2821853071796;
// Angles beyond this magnitude are not evaluated: reducing them would lose too many digits.
constexpr double kMaxAngle = 1000.0;
// The sweep of a closed arc is a full turn within this.
constexpr double kClosedSlack = 1e-9;
// Axis lengths that agree within this make an arc circular; radii at most this are no circle.
constexpr double kRadiusSlack = 1e-6;
// Components below this carry no extreme of the arc along their axis.
constexpr double kNoComponent = 1e-9;
// Relative size below which two axes are equal and perpendicular enough for the circular projection.
constexpr double kCircleLike = 1e-9;
// Feet this close to an excluded angle are no answer.
constexpr double kExcludedAngle = 1e-9;
// The foot-point equation is scanned in this many equal steps, each split further where it may hide feet, before
// each minimum is refined.
constexpr int kFootScanSteps = 64;
// A bracketed foot is refined by at most this many Newton or bisection steps.
constexpr int kMaxRefineSteps = 100;
// An interval must be longer than this to be an arc.
constexpr double kMinSweep = 1e-6;
// Most arc tessellation steps: enough for any chord tolerance of practical use.
constexpr double kMaxTessellationSteps = 1 << 20;
// A knot vector holds at most this many knots.
constexpr double kMaxKnots = 1640;
// Planes whose normal and direction are this close to perpendicular are seen edge-on.
constexpr double kEdgeOn = 1e-6;
// A projection direction this close to lying in the target plane cannot project.
constexpr double kAlongPlane = 0.0003;
// A viewing direction within this of +Z per component needs no change of frame.
constexpr double kViewTiltFromZ = 1e-9;

double CrossZ(const ZqGeVector3d& a, const ZqGeVector3d& b) { return a.x * b.y - a.y * b.x; }

bool IsLineLike(const CCurve& curve) {
  const CurveType type = curve.TypeCode();
  return type == kLineType || type == kRayType || type == kUnboundedLineType;
}

// The plain geometry of an arc, for the closed forms below.
struct Ellipse {
  ZqGePoint3d c;
  ZqGeVector3d u, v;
  ZqGePoint3d At(double t) const { return c + u * std::cos(t) + v * std::sin(t); }
};

// The foot-point function f(t) = (P(t) - q) . P'(t), zero where P(t) is a foot of q, and its derivative.
void FootFunction(const Ellipse& e, const ZqGePoint3d& q, double t, double& f, double& df) {
  const double ct = std::cos(t), st = std::sin(t);
  const ZqGeVector3d radial = e.u * ct + e.v * st;   // P - C, and -P''
  const ZqGeVector3d tangent = e.v * ct - e.u * st;  // P'
  const ZqGeVector3d w = (e.c - q) + radial;         // P - q
  f = w.dotProduct(tangent);
  df = tangent.lengthSqrd() - w.dotProduct(radial);
}

// The root of f in [lo, hi], where f(lo) <= 0 <= f(hi): Newton steps kept inside the shrinking bracket.
double RefineFoot(const Ellipse& e, const ZqGePoint3d& q, double lo, double hi, double flo) {
  if (flo == 0.0) return lo;
  double t = 0.5 * (lo + hi);
  for (int i = 0; i < kMaxRefineSteps; ++i) {
    double f = 0.0, df = 0.0;
    FootFunction(e, q, t, f, df);
    if (f == 0.0) return t;
    if (f < 0.0)
      lo = t;
    else
      hi = t;
    double next = df != 0.0 ? t - f / df : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (next == t || !(hi > lo)) break;
    t = next;
  }
  return t;
}

// A bound on |f''| for the foot-point function over all angles. With w0 = C - q,
// f(t) = (w0 . V) cos t - (w0 . U) sin t + (U . V) cos 2t + (V . V - U . U) sin 2t / 2,
// so that |f''| <= |w0 . V| + |w0 . U| + 4 |U . V| + 2 |V . V - U . U|.
double FootBendBound(const Ellipse& e, const ZqGePoint3d& q) {
  const ZqGeVector3d w0 = e.c - q;
  return std::abs(w0.dotProduct(e.v)) + std::abs(w0.dotProduct(e.u)) + 4.0 * std::abs(e.u.dotProduct(e.v)) +
         2.0 * std::abs(e.v.lengthSqrd() - e.u.lengthSqrd());
}

// One sample of the foot-point function: the angle, f and f'.
struct FootSample {
  double t, f, df;
};

FootSample SampleFoot(const Ellipse& e, const ZqGePoint3d& q, double t) {
  FootSample sample{t, 0.0, 0.0};
  FootFunction(e, q, t, sample.f, sample.df);
  return sample;
}

// Calls visit(angle) for every minimum of the distance between the samples a and b. The interval is split until the
// bound on f'' proves that it holds at most one root (f' keeps its sign) or none (f keeps its sign), so that no pair
// of close feet hides between two samples, however flat the ellipse. `splits` is what remains of the budget of
// splits of the whole scan.
template <typename Visit>
void VisitFeetBetween(const Ellipse& e, const ZqGePoint3d& q, double bend, const FootSample& a, const FootSample& b,
                      int depth, int& splits, Visit& visit) {
  // Splitting stops where the interval reaches the rounding of the angles.
  constexpr int kMaxDepth = 40;
  const double h = b.t - a.t;
  const bool monotone = (a.df > 0.0) == (b.df > 0.0) && std::abs(a.df) + std::abs(b.df) > bend * h;
  const bool sameSign = (a.f > 0.0 && b.f > 0.0) || (a.f < 0.0 && b.f < 0.0);
  if (monotone || depth >= kMaxDepth || splits <= 0 || !std::isfinite(bend)) {
    if (a.f <= 0.0 && b.f >= 0.0 && !(a.f == 0.0 && b.f == 0.0)) visit(RefineFoot(e, q, a.t, b.t, a.f));
    return;
  }
  if (sameSign && std::min(std::abs(a.f), std::abs(b.f)) > bend * h * h / 8.0) return;
  --splits;
  const FootSample middle = SampleFoot(e, q, a.t + 0.5 * h);
  VisitFeetBetween(e, q, bend, a, middle, depth + 1, splits, visit);
  VisitFeetBetween(e, q, bend, middle, b, depth + 1, splits, visit);
}

// Calls visit(angle) for every foot of q on [lo, hi] that is a local minimum of the distance.
template <typename Visit>
void ForEachFoot(const Ellipse& e, const ZqGePoint3d& q, double lo, double hi, Visit&& visit) {
  // At most four feet, each needing some forty splits to be told from its neighbour at rounding size: this budget
  // is never reached by a curve, only by input that is not finite.
  constexpr int kSplitBudget = 4096;
  // The feet repeat every turn: an arc that winds more often has them all in its first turn.
  hi = std::min(hi, lo + kTwoPi);
  const double bend = FootBendBound(e, q);
  const double h = (hi - lo) / kFootScanSteps;
  int splits = kSplitBudget;
  FootSample a = SampleFoot(e, q, lo);
  // A foot at an end of the range, where f vanishes only to within its rounding, leaves no change of sign to
  // bracket. The rounding follows the coordinates of the point and of the curve, and the rounding of the end's angle,
  // which moves the point along the tangent: a flat arc whose end is its far vertex is swept fast there, and the
  // point evaluated at that end (from the angle reduced to a turn) is no root of f at the angle as given.
  constexpr double kFootRoundings = 64.0;
  const auto visitFootAtEnd = [&](const FootSample& end) {
    const ZqGeVector3d radial = e.u * std::cos(end.t) + e.v * std::sin(end.t);
    const ZqGeVector3d tangent = e.v * std::cos(end.t) - e.u * std::sin(end.t);
    const double speed = Length3(tangent);
    const double rounding = kFootRoundings * std::numeric_limits<double>::epsilon() *
                            (MaxAbs3(e.c) + MaxAbs3(q) + Length3(radial) + std::abs(end.t) * speed) * speed;
    if (std::abs(end.f) <= rounding && end.df > 0.0) visit(end.t);
  };
  visitFootAtEnd(a);
  visitFootAtEnd(SampleFoot(e, q, hi));
  for (int i = 1; i <= kFootScanSteps; ++i) {
    const FootSample b = SampleFoot(e, q, i == kFootScanSteps ? hi : lo + i * h);
    VisitFeetBetween(e, q, bend, a, b, 0, splits, visit);
    a = b;
  }
}

// The distance between two angles modulo a full turn.
double AngularGap(double a, double b) {
  const double d = std::remainder(a - b, kTwoPi);
  return std::abs(d);
}

// How far the angle of q's direction from the centre of a circle of squared radius `squaredRadius` may be off: the
// rounding of their coordinates over the radius.
double DirectionRounding(const ZqGePoint3d& centre, const ZqGePoint3d& q, double squaredRadius) {
  constexpr double kDirectionRoundings = 64.0;
  return kDirectionRoundings * std::numeric_limits<double>::epsilon() * (MaxAbs3(centre) + MaxAbs3(q)) /
         std::sqrt(squaredRadius);
}

// An angle within `slack` of an end of [start, end] (modulo turns) becomes that end.
bool SnapOntoEnd(double start, double end, double slack, double& angle) {
  for (double bound : {start, end}) {
    if (AngularGap(angle, bound) <= slack) {
      angle = bound;
      return true;
    }
  }
  return false;
}

// The bulge arc's axes (the five-value form), or false for a sweep out of range.
bool BulgeGeometry(const ZqGePoint3d& p1, const ZqGePoint3d& p2, double bulge, const ZqGeVector3d& n, Ellipse& e,
                   double& sweep) {
  sweep = 4.0 * std::atan(std::abs(bulge));
  if (!(sweep >= 1e-9 && sweep <= kMaxBulgeSweep)) return false;
  const ZqGeVector3d half = (p1 - p2) * 0.5;
  const ZqGeVector3d side = Cross3(n, half);
  e.u = half + side * ((1.0 - bulge * bulge) / (2.0 * bulge));
  e.c = p1 - e.u;
  e.v = Cross3(n, e.u);
  if (bulge < 0.0) e.v = -e.v;
  return true;
}

}  // namespace

CEllipArc::CEllipArc(const ZqGePoint3d& centre, const ZqGeVector3d& u, const ZqGeVector3d& v, double start, double end)
    : start_(start), end_(end), centre_(centre), u_(u), v_(v) {}

CEllipArc::CEllipArc(double cx, double cy, double radius, double start, double end)
    : start_(start), end_(end), centre_(cx, cy, 0.0), u_(radius, 0.0, 0.0), v_(0.0, radius, 0.0) {}

CEllipArc::CEllipArc(const ZqGePoint3d& centre, double a, double b, double rotation, GeoStatus& status)
    : start_(0.0),
      end_(kTwoPi),
      centre_(centre),
      u_(a * std::cos(rotation), a * std::sin(rotation), 0.0),
      v_(-b * std::sin(rotation), b * std::cos(rotation), 0.0) {
  status = kGeoOk;
}

CEllipArc::CEllipArc(const ZqGePoint3d& p1, const ZqGePoint3d& p2, double bulge, GeoStatus& status,
                     const ZqGeVector3d* normal) {
  Ellipse e;
  double sweep = 0.0;
  if (!BulgeGeometry(p1, p2, bulge, NormalOrDefault3(normal), e, sweep)) {
    status = kGeoBadInput;
    return;
  }
  centre_ = e.c;
  u_ = e.u;
  v_ = e.v;
  end_ = sweep;
  status = kGeoOk;
}

CEllipArc::CEllipArc(const ZqGePoint3d& p, const ZqGeVector3d& startDirection, const ZqGePoint3d& q, double radius,
                     GeoStatus& status) {
  // Q on the tangent line within this (a cross product) gives no arc.
  constexpr double kOnTangent = 1e-9;
  // P or Q this close to the centre (in x and y) has no angle.
  constexpr double kAtCentre = 1e-9;
  status = kGeoNoResult;
  const double turn = CrossZ(startDirection, q - p);
  if (std::abs(turn) <= kOnTangent || std::abs(radius) <= kRadiusSlack) return;
  // The centre lies on the side towards which the arc turns.
  ZqGeVector3d toCentre(-startDirection.y, startDirection.x, 0.0);
  if (turn < 0.0) toCentre = -toCentre;
  if (Normalize3(toCentre) != kGeoOk) {
    status = kGeoDegenerate;
    return;
  }
  const double r = std::abs(radius);
  const ZqGePoint3d centre = p + toCentre * radius;
  status = kGeoInvalid;
  if ((std::abs(q.x - centre.x) <= kAtCentre && std::abs(q.y - centre.y) <= kAtCentre) ||
      (std::abs(p.x - centre.x) <= kAtCentre && std::abs(p.y - centre.y) <= kAtCentre))
    return;
  double end = std::atan2(q.y - centre.y, q.x - centre.x);
  double start = std::atan2(p.y - centre.y, p.x - centre.x);
  if (!(std::abs(end - start) * r >= kMinSweep)) return;
  centre_ = centre;
  u_ = ZqGeVector3d(r, 0.0, 0.0);
  v_ = ZqGeVector3d(0.0, r, 0.0);
  const bool counterClockwise = CrossZ(p - centre, startDirection) > 0.0;
  if (counterClockwise) {
    if (start > end) end += kTwoPi;
    start_ = start;
    end_ = end;
  } else {
    if (start < end) start += kTwoPi;
    // Clockwise from P to Q: keep the angle increasing by turning the other way.
    start_ = -start;
    end_ = -end;
    v_ = -v_;
  }
  status = kGeoOk;
}

CEllipArc::CEllipArc(double radius, const ZqGePoint3d& centre, double startAngle, double sweep, GeoStatus& status) {
  if (std::abs(radius) <= kRadiusSlack) {
    status = kGeoNearZero;
    return;
  }
  centre_ = centre;
  u_ = ZqGeVector3d(radius, 0.0, 0.0);
  v_ = ZqGeVector3d(0.0, radius, 0.0);
  start_ = startAngle;
  end_ = startAngle + sweep;
  if (sweep < 0.0) {
    start_ = -start_;
    end_ = -end_;
    v_ = -v_;
  }
  status = kGeoOk;
}

CCurve* CEllipArc::Clone() const { return new CEllipArc(*this); }

double CEllipArc::Period() const { return kTwoPi; }

GeoStatus CEllipArc::ReduceAngle(double& t) {
  if (std::abs(t) <= kMaxAngle) {
    // Within a turn of zero the remainder is the angle itself: no division is needed.
    if (std::abs(t) >= kTwoPi) t = std::fmod(t, kTwoPi);
    return kGeoOk;
  }
  t = 0.0;
  return kGeoInvalid;
}

GeoStatus CEllipArc::EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const {
  const GeoStatus status = ReduceAngle(t);
  const CosSin turn = CosSinOf(t);
  const double ct = turn.cos, st = turn.sin;
  const ZqGeVector3d radial = u_ * ct + v_ * st;
  const ZqGeVector3d tangent = v_ * ct - u_ * st;
  values[0] = AsVector3(centre_) + radial;
  // The derivatives cycle with period four: tangent, -radial, -tangent, radial.
  for (int i = 1; i <= count; ++i) {
    switch (i % 4) {
      case 1:
        values[i] = tangent;
        break;
      case 2:
        values[i] = -radial;
        break;
      case 3:
        values[i] = -tangent;
        break;
      default:
        values[i] = radial;
    }
  }
  return status;
}

GeoStatus CEllipArc::EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const {
  const GeoStatus status = ReduceAngle(t);
  const CosSin turn = CosSinOf(t);
  const double ct = turn.cos, st = turn.sin;
  point = centre_ + u_ * ct + v_ * st;
  derivative = v_ * ct - u_ * st;
  return status;
}

GeoStatus CEllipArc::Evaluate(double t, ZqGePoint3d& point) const {
  const GeoStatus status = ReduceAngle(t);
  const CosSin turn = CosSinOf(t);
  point = centre_ + u_ * turn.cos + v_ * turn.sin;
  return status;
}

GeoStatus CEllipArc::AddExtents(bool, bool skipStart, CExtents& extents, const CTransform* transform) const {
  CEllipArc arc(*this);
  if (transform != nullptr) {
    const GeoStatus status = arc.TransformBy(*transform);
    if (status != kGeoOk) return status;
  }
  ZqGePoint3d point;
  if (!skipStart) {
    arc.Evaluate(arc.start_, point);
    extents.Add(point);
  }
  arc.Evaluate(arc.end_, point);
  extents.Add(point);
  // Along each axis the coordinate c + u cos t + v sin t is extreme at atan2(v, u) and half a turn later.
  for (int axis = 0; axis < 3; ++axis) {
    const double u = arc.u_[axis], v = arc.v_[axis];
    if (std::abs(u) <= kNoComponent && std::abs(v) <= kNoComponent) continue;
    const double first = std::atan2(v, u);
    for (double angle : {first, first + std::numbers::pi}) {
      if (!arc.NormalizeParameter(angle)) continue;
      arc.Evaluate(angle, point);
      extents.Add(point);
    }
  }
  return kGeoOk;
}

GeoStatus CEllipArc::Length(double& length) const {
  double radius = 0.0;
  if (!IsCircular(radius)) return CCurve::Length(length);
  length = std::abs(end_ - start_) * radius;
  return kGeoOk;
}

GeoStatus CEllipArc::SignedArea(double& accumulator, const ZqGeVector3d* normal) const {
  accumulator += SignedCross3(u_, v_, normal) * (end_ - start_) +
                 SignedCross3(centre_, u_, normal) * (std::cos(end_) - std::cos(start_)) +
                 SignedCross3(centre_, v_, normal) * (std::sin(end_) - std::sin(start_));
  return kGeoOk;
}

GeoStatus CEllipArc::ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, double tolerance,
                                  double excluded) const {
  const ZqGeVector3d offset = q - centre_;
  const double b = u_.dotProduct(u_), c = v_.dotProduct(v_);
  const double size = std::max(MaxAbs3(u_), MaxAbs3(v_));
  if (std::isnan(b + c)) return kGeoBadInput;  // an axis that is not a number has no feet
  if (!(b + c <= kLargestSafeSquare) && std::isfinite(size)) {
    // Axes whose squares overflow: the foot's angle is that of the same picture at unit size about the origin.
    const CEllipArc unit(ZqGePoint3d(0, 0, 0), u_ / size, v_ / size, start_, end_);
    const GeoStatus status = unit.ProjectPoint(AsPoint3(offset / size), point, t, distance, tolerance, excluded);
    if (status != kGeoOk) return status;
    Evaluate(t, point);
    distance = Distance3(q, point);
    return kGeoOk;
  }
  if (!(b + c > 0.0)) {
    // Axes that both vanish leave no curve to project onto but the centre; with one of them the arc runs along a
    // segment, which the foot scan below follows as it does any flat ellipse.
    t = start_;
    point = centre_;
    distance = Distance3(q, centre_);
    return std::abs(t - excluded) <= kExcludedAngle ? kGeoNoResult : kGeoOk;
  }
  const double scale = (b + c) * kCircleLike;
  const bool circleLike = std::abs(b - c) <= scale && std::abs(u_.dotProduct(v_)) <= scale;
  if (circleLike) {
    const double along = offset.dotProduct(u_) / b, across = offset.dotProduct(v_) / c;
    double angle = 0.0;
    if (std::abs(along) <= kNoComponent && std::abs(across) <= kNoComponent) {
      // q at the centre: every point is as near. The middle of the arc, or of its first turn when it winds more
      // often, whose angles are those that evaluate.
      angle = start_ + 0.5 * std::min(end_ - start_, kTwoPi);
    } else {
      angle = std::atan2(across, along);
      if (!NormalizeParameter(angle) && !SnapOntoEnd(start_, end_, DirectionRounding(centre_, q, b), angle))
        return kGeoNoResult;
    }
    if (std::abs(angle - excluded) <= kExcludedAngle) return kGeoNoResult;
    t = angle;
    Evaluate(angle, point);
    distance = Distance3(q, point);
    return kGeoOk;
  }
  const Ellipse e{centre_, u_, v_};
  double best = -1.0, bestSquared = 0.0;
  ForEachFoot(e, q, start_, end_, [&](double angle) {
    if (std::abs(angle - excluded) <= kExcludedAngle) return;
    const double squared = (e.At(angle) - q).lengthSqrd();
    if (best < 0.0 || squared < bestSquared) {
      best = 0.0;
      bestSquared = squared;
      t = angle;
    }
  });
  if (best < 0.0) return kGeoNoResult;
  Evaluate(t, point);
  distance = Distance3(q, point);
  return kGeoOk;
}

bool CEllipArc::HitTestAlongDirection(const ZqGePoint3d& q, const ZqGeVector3d& direction, double tolerance,
                                      double& t) const {
  CEllipArc view(*this);
  ZqGePoint3d target = q;
  if (std::abs(direction.x) > kViewTiltFromZ || std::abs(direction.y) > kViewTiltFromZ ||
      std::abs(direction.z - 1.0) > kViewTiltFromZ) {
    CAffine toView;
    if (toView.Invert(CAffine(direction)) != kGeoOk) return false;
    if (toView.TransformPoint(q, target) != kGeoOk || view.TransformBy(toView) != kGeoOk) return false;
  }
  // Put the target into the arc's plane along the view, so that the solver's circle steps see a planar problem;
  // an arc seen edge-on keeps the target as it is (only x and y are measured).
  C3Vector normal;
  if (view.Normal(normal) == kGeoOk) {
    const CPlane plane(view.centre_, normal);
    ZqGePoint3d onPlane;
    if (plane.ProjectAlong(target, ZqGeVector3d(0.0, 0.0, 1.0), onPlane, 0) == kGeoOk) target = onPlane;
  }
  CRealArray seeds;
  if (view.SeedParams(seeds, nullptr, nullptr) != kGeoOk) return false;
  const double squaredTolerance = tolerance * tolerance;
  CXYPullBack solver(&view, target, squaredTolerance);
  double best = kGeoInfinity;
  bool found = false;
  for (double seed : seeds) {
    if (solver.Solve(seed) != kGeoOk) continue;
    if (solver.LastSquaredDistance() < best) {
      best = solver.LastSquaredDistance();
      t = solver.Param();
      found = true;
    }
  }
  return found && squaredTolerance > best;
}

GeoStatus CEllipArc::Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                                CCache& sink) const {
  // Below this step angle the arc is sampled in a fixed number of steps.
  constexpr double kTinyStep = 1e-9;
  constexpr int kStepsForTinyStep = 100;
  const double radius = MajorRadius();
  int count = 1;
  if (!(radius < chordTolerance || radius < kNoComponent)) {
    const double h = 2.0 * std::acos(1.0 - chordTolerance / (2.0 * radius));
    if (h < kTinyStep) {
      count = kStepsForTinyStep;
    } else {
      const double steps = std::min(std::abs(t1 - t0) / h, kMaxTessellationSteps);
      if (!(steps >= 0.0)) return kGeoBadInput;  // a negative or NaN tolerance, or a NaN range
      count = static_cast<int>(steps) + 1;
    }
  }
  const double step = (t1 - t0) / count;
  ZqGePoint3d c = centre_;
  ZqGeVector3d u = u_, v = v_;
  if (transform != nullptr) {
    GeoStatus status = transform->TransformPoint(centre_, c);
    if (status == kGeoOk) status = transform->TransformVector(u_, u);
    if (status == kGeoOk) status = transform->TransformVector(v_, v);
    if (status != kGeoOk) return status;
  }
  double angle = t0;
  double ct = std::cos(t0), st = std::sin(t0);
  if (!sink.OmitsStart()) {
    const GeoStatus status = sink.AddPoint(c + u * ct + v * st, t0);
    if (status != kGeoOk) return status;
  }
  const double cosStep = std::cos(step), sinStep = std::sin(step);
  for (int i = 1; i <= count; ++i) {
    if (i == count) {
      angle = t1;
      ct = std::cos(t1);
      st = std::sin(t1);
    } else {
      angle = t0 + i * step;
      const double nextCos = ct * cosStep - st * sinStep;
      st = st * cosStep + ct * sinStep;
      ct = nextCos;
    }
    const GeoStatus status = sink.AddPoint(c + u * ct + v * st, angle);
    if (status != kGeoOk) return status;
  }
  return kGeoOk;
}

bool CEllipArc::IsClosed() const { return std::abs(end_ - start_ - kTwoPi) <= kClosedSlack; }

GeoStatus CEllipArc::SetInterval(double a, double b) {
  if (!(b - kMinSweep > a)) return kGeoInvalid;
  start_ = a;
  end_ = b;
  return kGeoOk;
}

GeoStatus CEllipArc::TrimStart(double t) {
  if (!(t <= end_)) return kGeoInvalid;
  start_ = t;
  return kGeoOk;
}

GeoStatus CEllipArc::TrimEnd(double t) {
  if (!(t >= start_)) return kGeoInvalid;
  end_ = t;
  return kGeoOk;
}

GeoStatus CEllipArc::Reparametrize(double a, double b, CCurve*& out) const {
  double radius = 0.0;
  if (!IsCircular(radius)) return CCurve::Reparametrize(a, b, out);
  auto function = std::make_unique<CLinearFunction>(0.0, radius * (b - a), a, b);
  out = new CMappedCurve(this, function.release());
  return kGeoOk;
}

GeoStatus CEllipArc::ApproximationKnots(double tolerance, CKnots*& out) const {
  // One cubic span follows at most this many tolerance lengths of the major radius.
  constexpr double kSpanInTolerances = 64.0;
  constexpr double kNoTolerance = 1e-9;
  out = nullptr;
  if (std::abs(tolerance) <= kNoTolerance) return kGeoNearZero;
  const double sweep = end_ - start_;
  double spans = std::floor(MajorRadius() * sweep / (kSpanInTolerances * tolerance));
  if (sweep > std::numbers::pi / 2.0) spans = std::max(spans, 2.0);
  spans = std::max(spans, 1.0);
  if (!(spans <= kMaxKnots)) return kGeoBadKnotVector;
  const int n = static_cast<int>(spans);
  const double step = sweep / n;
  // A single span over a closed ellipse is periodic: no repeated start knots.
  const int repeats = std::abs(step - kTwoPi) <= kClosedSlack ? 0 : 3;
  if (n + repeats > kMaxKnots) return kGeoBadKnotVector;
  GeoStatus status = kGeoOk;
  auto knots = std::make_unique<CKnots>(3, n + repeats, status);
  if (status != kGeoOk) return status;
  for (int i = 0; i <= repeats && status == kGeoOk; ++i) status = knots->Add(start_);
  for (int i = 1; i < n && status == kGeoOk; ++i) status = knots->Add(start_ + i * step);
  if (status != kGeoOk) return status;
  knots->SetKnot(knots->Count(), end_);
  out = knots.release();
  return kGeoOk;
}

GeoStatus CEllipArc::TransformBy(const CTransform& transform) {
  if (!transform.IsAffine()) return kGeoInvalid;
  ZqGePoint3d c;
  ZqGeVector3d u, v;
  GeoStatus status = transform.TransformPoint(centre_, c);
  if (status == kGeoOk) status = transform.TransformVector(u_, u);
  if (status == kGeoOk) status = transform.TransformVector(v_, v);
  if (status != kGeoOk) return status;
  centre_ = c;
  u_ = u;
  v_ = v;
  double theta = 0.0;
  if (Orthogonalise(theta)) {
    start_ -= theta;
    end_ -= theta;
  }
  return kGeoOk;
}

GeoStatus CEllipArc::Reverse() {
  const double start = start_;
  start_ = -end_;
  end_ = -start;
  v_ = -v_;
  return kGeoOk;
}

GeoStatus CEllipArc::SelfIntersections(CRealArray&, double) const { return kGeoOk; }

GeoStatus CEllipArc::ApparentSelfIntersections(CRealArray&, double, const ZqGeVector3d&, const ZqGePoint3d*) const {
  return kGeoInvalid;
}

GeoStatus CEllipArc::Translate(const ZqGeVector3d& v) {
  centre_ += v;
  return kGeoOk;
}

GeoStatus CEllipArc::ToNURBS(double, CCurve*& out) const {
  out = Clone();
  return out != nullptr ? kGeoOk : kGeoOutOfMemory;
}

GeoStatus CEllipArc::Offset(double distance, CCurve*& out, const ZqGeVector3d* normal) const {
  out = nullptr;
  double radius = 0.0;
  if (!IsCircular(radius)) return CCurve::Offset(distance, out, normal);
  // A positive distance moves a counter-clockwise arc to its left, that is inwards.
  if (SignedCross3(u_, v_, normal) > 0.0) distance = -distance;
  const double length = Length3(u_);
  if (length <= kRadiusSlack) return kGeoDegenerate;
  auto* copy = new CEllipArc(*this);
  const double scale = distance / length + 1.0;
  copy->u_ *= scale;
  copy->v_ *= scale;
  out = copy;
  return kGeoOk;
}

GeoStatus CEllipArc::Accept(CCurveVisitor& visitor) {
  return end_ - start_ <= kMaxBulgeSweep ? visitor.VisitCurve(*this) : kGeoOk;
}

GeoStatus CEllipArc::AcceptTyped(CCurveVisitor& visitor) {
  if (end_ - start_ <= kMaxBulgeSweep) return visitor.VisitEllipArc(*this);
  CEllipse whole(*this);
  return visitor.VisitEllipse(whole);
}

GeoStatus CEllipArc::CheckOffsetCurvature(double distance, int, int, const ZqGeVector3d* normal) const {
  constexpr double kNoOffset = 1e-9;
  constexpr double kNoMinorSquared = 1e-9;
  if (std::abs(distance) < kNoOffset || distance * SignedCross3(u_, v_, normal) < 0.0) return kGeoOk;
  const double lu = Length3(u_), lv = Length3(v_);
  const double major = std::max(lu, lv), minor = std::min(lu, lv);
  // The curvature is largest at the ends of the major axis.
  const double majorAngle = lu >= lv ? 0.0 : std::numbers::pi / 2.0;
  double first = majorAngle, second = majorAngle + std::numbers::pi;
  double curvature = 0.0;
  if (NormalizeParameter(first) || NormalizeParameter(second)) {
    curvature = minor * minor < kNoMinorSquared ? kGeoInfinity : major / (minor * minor);
  } else {
    double atStart = 0.0, atEnd = 0.0;
    GeoStatus status = Curvature(start_, atStart, normal);
    if (status == kGeoOk) status = Curvature(end_, atEnd, normal);
    if (status != kGeoOk) return status;
    curvature = std::max(std::abs(atStart), std::abs(atEnd));
  }
  return curvature > 1.0 / std::abs(distance) ? kGeoOutOfRange : kGeoOk;
}

GeoStatus CEllipArc::TangentThroughPoint(const ZqGePoint3d& point, double seed, double& t) const {
  const ZqGeVector3d q = point - centre_;
  int count = 0;
  double angles[2] = {0.0, 0.0};
  const GeoStatus status = SolveTrigLinear(CrossZ(q, v_), CrossZ(u_, q), CrossZ(v_, u_), count, angles[0], angles[1]);
  if (status != kGeoOk) return status;
  for (int i = 0; i < count; ++i) angles[i] = seed + std::remainder(angles[i] - seed, kTwoPi);
  if (count == 2 && std::abs(angles[1] - seed) < std::abs(angles[0] - seed)) std::swap(angles[0], angles[1]);
  for (int i = 0; i < count; ++i) {
    double angle = angles[i];
    if (NormalizeParameter(angle)) {
      t = angle;
      return kGeoOk;
    }
  }
  return kGeoNoResult;
}

GeoStatus CEllipArc::NearestParam(const ZqGePoint3d& q, const ZqGePoint3d* reference, ZqGePoint3d& point,
                                  double& t) const {
  if (reference == nullptr) {
    double distance = 0.0;
    return ProjectPoint(q, point, t, distance, 1e-9, kGeoInfinity);
  }
  const Ellipse e{centre_, u_, v_};
  // The angle of the reference point: its nearest foot on the whole ellipse.
  double rho = 0.0, rhoSquared = -1.0;
  ForEachFoot(e, *reference, start_, start_ + kTwoPi, [&](double angle) {
    const double squared = (e.At(angle) - *reference).lengthSqrd();
    if (rhoSquared < 0.0 || squared < rhoSquared) {
      rhoSquared = squared;
      rho = angle;
    }
  });
  double best = -1.0;
  ForEachFoot(e, q, start_, end_, [&](double angle) {
    const double gap = AngularGap(angle, rho);
    if (best < 0.0 || gap < best) {
      best = gap;
      t = angle;
    }
  });
  if (best < 0.0) return kGeoNoResult;
  Evaluate(t, point);
  return kGeoOk;
}

GeoStatus CEllipArc::IntersectionCount(const CCurve& lineLike, int& count) const {
  if (!IsLineLike(lineLike)) return kGeoInvalid;
  // Crossings behind the line's base point by more than this do not count.
  constexpr double kBehind = 1e-6;
  constexpr double kAtEnd = 1e-9;
  const auto& line = static_cast<const CLine&>(lineLike);
  const ZqGeVector3d e = line.Direction();
  const ZqGePoint3d& s = line.BasePoint();
  const ZqGeVector3d m(-e.y, e.x, 0.0);
  int found = 0;
  double angles[2] = {0.0, 0.0};
  const GeoStatus status = SolveTrigLinear(m.dotProduct(u_), m.dotProduct(v_), m.dotProduct(centre_ - s), found,
                                           angles[0], angles[1], TrigLinearRounding(m, centre_, u_, v_, s));
  if (status != kGeoOk) return status;
  if (found == 1) return kGeoNoResult;
  int crossings = 0;
  for (int i = 0; i < found; ++i) {
    double angle = angles[i];
    if (!NormalizeParameter(angle)) continue;
    ZqGePoint3d p;
    Evaluate(angle, p);
    if ((p - s).dotProduct(e) < -kBehind) continue;
    if (std::abs(angle - start_) <= kAtEnd || std::abs(angle - end_) <= kAtEnd) return kGeoNoResult;
    ++crossings;
  }
  count += crossings;
  return kGeoOk;
}

GeoStatus CEllipArc::ToBulgeVertices(ZqGePoint3d* points, double* bulges, int& count) const {
  count = 0;
  Evaluate(start_, points[0]);
  bulges[0] = 0.0;
  double radius = 0.0;
  if (!IsCircular(radius)) return kGeoInvalid;
  double sweep = end_ - start_;
  if (std::abs(sweep * radius) <= kRadiusSlack) return kGeoOk;
  int pieces = 1;
  if (sweep > kSplitBulgeSweep) {
    pieces = 2;
    sweep /= 2.0;
  }
  double bulge = std::tan(sweep / 4.0);
  if (CrossZ(u_, v_) < 0.0) bulge = -bulge;
  bulges[0] = bulge;
  if (pieces == 2) {
    bulges[1] = bulge;
    Evaluate(start_ + sweep, points[1]);
  }
  count = pieces;
  return kGeoOk;
}

CCurve* CEllipArc::ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int) const {
  ZqGeVector3d along = -plane.Normal();
  if (direction != nullptr) {
    if (std::abs(plane.Normal().dotProduct(*direction)) <= kAlongPlane) return nullptr;
    along = *direction;
  }
  C3Vector normal;
  if (Normal(normal) != kGeoOk) return nullptr;
  const ZqGeVector3d n = normal.AsVector3();
  const double facing = n.dotProduct(along);
  if (std::abs(facing) <= kEdgeOn) {
    // Seen edge-on the arc covers a segment across the view: from its lowest to its highest point along the
    // in-plane direction m. The candidates are the ends and the extremes of m . P(t) inside the arc.
    ZqGeVector3d m = Cross3(n, along);
    if (Normalize3(m) != kGeoOk) return nullptr;
    const double mu = m.dotProduct(u_), mv = m.dotProduct(v_);
    const double extreme = std::atan2(mv, mu);
    double lowAngle = start_, highAngle = start_;
    double low = 0.0, high = 0.0;
    bool first = true;
    for (double angle : {start_, end_, extreme, extreme + std::numbers::pi}) {
      if (!NormalizeParameter(angle)) continue;
      ZqGePoint3d p;
      Evaluate(angle, p);
      const double along_m = m.dotProduct(AsVector3(p));
      if (first || along_m < low) {
        low = along_m;
        lowAngle = angle;
      }
      if (first || along_m > high) {
        high = along_m;
        highAngle = angle;
      }
      first = false;
    }
    ZqGePoint3d a, b, pa, pb;
    Evaluate(lowAngle, a);
    Evaluate(highAngle, b);
    if (plane.ProjectAlong(a, along, pa, 0) != kGeoOk || plane.ProjectAlong(b, along, pb, 0) != kGeoOk) return nullptr;
    return new CLine(pa, pb);
  }
  ZqGePoint3d c, cu, cv;
  if (plane.ProjectAlong(centre_, along, c, 0) != kGeoOk || plane.ProjectAlong(centre_ + u_, along, cu, 0) != kGeoOk ||
      plane.ProjectAlong(centre_ + v_, along, cv, 0) != kGeoOk)
    return nullptr;
  auto* image = new CEllipArc(c, cu - c, cv - c, start_, end_);
  if (std::abs(std::abs(facing) - 1.0) > kEdgeOn) {
    double theta = 0.0;
    if (image->Orthogonalise(theta) && !IsClosed()) {
      image->start_ -= theta;
      image->end_ -= theta;
    }
  }
  return image;
}

GeoStatus CEllipArc::ArcLengthAt(double t, double& length) const {
  double radius = 0.0;
  if (!IsCircular(radius)) return CCurve::ArcLengthAt(t, length);
  length = (t - start_) * radius;  // negative before the start, as the length from the start to there
  return kGeoOk;
}

GeoStatus CEllipArc::ParamAtLength(double s, double& t) const {
  double radius = 0.0;
  if (!IsCircular(radius)) return kGeoNoResult;
  t = s / radius + start_;
  return kGeoOk;
}

double CEllipArc::MajorRadius() const { return std::max(Length3(u_), Length3(v_)); }

bool CEllipArc::IsCircular(double& radius) const {
  const double lu = Length3(u_), lv = Length3(v_);
  radius = std::max(lu, lv);
  // The slack is absolute from unit size up and a fraction of the radius below it, so that a small ellipse is no
  // more circular than a large one; never below the rounding of the axes.
  const double slack = std::max(kRadiusSlack * std::min(radius, 1.0), kFewRoundings * radius);
  return std::abs(lu - lv) <= slack && std::abs(u_.dotProduct(v_)) <= slack * radius;
}

GeoStatus CEllipArc::Normal(C3Vector& out) const {
  // Axes of any length have a normal unless they are parallel within the rounding of their product.
  const ZqGeVector3d n = Cross3(u_, v_);
  const double length = Length3(n);
  if (IsRoundingSized(length, Length3(u_) * Length3(v_)) || !std::isfinite(length)) return kGeoDegenerate;
  out = C3Vector(n / length);
  return kGeoOk;
}

void CEllipArc::SwapAxes() {
  const ZqGeVector3d u = u_;
  u_ = v_;
  v_ = -u;
  if (!IsClosed()) {
    start_ -= std::numbers::pi / 2.0;
    end_ -= std::numbers::pi / 2.0;
  }
}

bool CEllipArc::IsInXYPlane() const {
  return std::abs(centre_.z) <= kRadiusSlack && std::abs(u_.z) <= kRadiusSlack && std::abs(v_.z) <= kRadiusSlack;
}

bool CEllipArc::IsCoplanarWith(const CEllipArc& other) const {
  // In the frame (C, U, V, N) with N perpendicular to both axes, a point's third coordinate is its offset
  // along N; the other arc is coplanar when its centre and both axes have none.
  C3Vector normal;
  if (Normal(normal) != kGeoOk) return false;
  const ZqGeVector3d n = normal.AsVector3();
  return std::abs((other.centre_ - centre_).dotProduct(n)) <= kRadiusSlack &&
         std::abs(other.u_.dotProduct(n)) <= kRadiusSlack && std::abs(other.v_.dotProduct(n)) <= kRadiusSlack;
}

GeoStatus CEllipArc::AngleOfPoint(const ZqGePoint3d& point, double& angle) const {
  const ZqGeVector3d v = point - centre_;
  const double along = v.dotProduct(u_), across = v.dotProduct(v_);
  // Only a point at the centre has no angle: a point close to the centre of a small arc has one.
  if (along == 0.0 && across == 0.0) return kGeoInvalid;
  angle = std::atan2(across / v_.lengthSqrd(), along / u_.lengthSqrd());
  return kGeoOk;
}

bool CEllipArc::Orthogonalise(double& theta) {
  const double uv = u_.dotProduct(v_);
  if (std::abs(uv) <= kNoComponent) return false;
  theta = 0.5 * std::atan2(2.0 * uv, u_.dotProduct(u_) - v_.dotProduct(v_));
  const double ct = std::cos(theta), st = std::sin(theta);
  const ZqGeVector3d u = u_ * ct + v_ * st;
  const ZqGeVector3d v = v_ * ct - u_ * st;
  u_ = u;
  v_ = v;
  return true;
}
