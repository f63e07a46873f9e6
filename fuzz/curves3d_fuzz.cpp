// 3D curves of the kernel from arbitrary numbers: lines, rays, segments, circular and elliptical arcs, polylines and
// splines (a definition or a fit), their queries, a spline's split, and their intersections with each other and with
// a plane. A kernel error (GkError) is a sound answer to bad input; a crash, a leak, a time-out, or a success that
// comes with a value that is not finite or, on curves of usable size, a wrong one (a closest point farther than a
// sample of the curve, a crossing off either curve, split pieces that do not meet at the split point) is not.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <variant>

#include <KvGe/GkError.h>
#include "FuzzInput.h"
#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGeLinearEnt3d.h"
#include "curves/3d/GkGePolyline3d.h"
#include "curves/3d/GkGeRay3d.h"
#include "foundation/entity/GkGePlane.h"
#include "nurbs/GkGeNurbCurve3d.h"

namespace {

constexpr int kMaxVertices = 12;

// Whether every number read for the present input was finite. A curve made from an infinite or NaN coordinate has
// no finite answers to give, so its results are checked only for crashes, leaks and time-outs.
bool gAllFinite = true;
// The largest magnitude read for the present input: the tolerance of its checks follows it.
double gMagnitude = 0;

bool isFinite3d(const GkGePoint3d& p) {
  return !gAllFinite || (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

double number(FuzzInput& in) {
  const double value = in.number();
  gAllFinite &= std::isfinite(value);
  gMagnitude = std::max(gMagnitude, std::abs(value));
  return value;
}

// Answers are judged beyond being finite only for inputs of finite numbers whose squares neither overflow nor lose
// the shape to underflow.
bool isJudged() {
  constexpr double kLargestJudged = 1e150;
  constexpr double kSmallestJudged = 1e-150;
  return gAllFinite && gMagnitude < kLargestJudged && gMagnitude > kSmallestJudged;
}

double largestCoordinate(const GkGePoint3d& p) { return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}); }

// A millionth of the input's largest magnitude, with a few roundings beside: the kernel's iterative queries stop
// well within it, while a plainly wrong point stands out. The roundings are those of the points compared, which on
// a spline pulled far out by a long tangent lie far beyond the input's own numbers.
double tolerance(const GkGePoint3d& compared = GkGePoint3d(0, 0, 0)) {
  constexpr double kRelative = 1e-6;
  constexpr double kJudgedRoundings = 64;
  return kRelative * gMagnitude +
         kJudgedRoundings * std::numeric_limits<double>::epsilon() * std::max(gMagnitude, largestCoordinate(compared));
}

// Without overflow: points near 1e200 that agree to a few roundings lie 1e185 apart, whose square is infinite.
double distance(const GkGePoint3d& a, const GkGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Every number is read in its own statement, so that the input is read in the same order by any compiler.
GkGePoint3d point(FuzzInput& in) {
  const double x = number(in);
  const double y = number(in);
  return GkGePoint3d(x, y, number(in));
}

GkGeVector3d vector(FuzzInput& in) {
  const double x = number(in);
  const double y = number(in);
  return GkGeVector3d(x, y, number(in));
}

// The handles are plain values of the same shape, not polymorphic: a curve is one of them.
using Curve =
    std::variant<GkGeLineSeg3d, GkGeLine3d, GkGeRay3d, GkGeCircArc3d, GkGeEllipArc3d, GkGePolyline3d, GkGeNurbCurve3d>;

const GkGeCurve3d& base(const Curve& curve) {
  return std::visit([](const auto& c) -> const GkGeCurve3d& { return c; }, curve);
}

const GkGeLinearEnt3d* linear(const Curve& curve) {
  return std::visit(
      [](const auto& c) -> const GkGeLinearEnt3d* {
        if constexpr (std::is_base_of_v<GkGeLinearEnt3d, std::decay_t<decltype(c)>>)
          return &c;
        else
          return nullptr;
      },
      curve);
}

// A spline by its definition (a clamped one on uniform knots, or knots the input chooses) or by a fit.
GkGeNurbCurve3d makeSpline(FuzzInput& in) {
  constexpr int kMaxDegree = 5;
  GkArray<GkGePoint3d> points;
  for (int i = in.count(kMaxVertices); i > 0; --i) points.append(point(in));
  if (in.byte() % 2 == 0) {
    const GkGeVector3d startTangent = vector(in);
    const GkGeVector3d endTangent = vector(in);
    const bool startTangentDefined = in.byte() % 2 == 0;
    const bool endTangentDefined = in.byte() % 2 == 0;
    if (in.tracing())
      std::fprintf(stderr, "fit through %d points, tangents given %d %d\n", points.length(), startTangentDefined,
                   endTangentDefined);
    return GkGeNurbCurve3d(points, startTangent, endTangent, startTangentDefined, endTangentDefined);
  }
  const int degree = 1 + in.count(kMaxDegree - 1);
  GkArray<double> knots;
  const int n = points.length();
  const bool chosen = in.byte() % 4 == 0;
  for (int i = 0; i < n + degree + 1; ++i)
    knots.append(chosen ? number(in) : std::clamp(i - degree, 0, std::max(n - degree, 0)));
  GkArray<double> weights;
  if (in.byte() % 2 == 0)
    for (int i = 0; i < n; ++i) weights.append(0.5 + in.count(7) * 0.25);
  if (in.tracing())
    std::fprintf(stderr, "spline of degree %d on %d points, knots %s, %s\n", degree, n, chosen ? "read" : "uniform",
                 weights.length() > 0 ? "weighted" : "unweighted");
  return GkGeNurbCurve3d(degree, GkGeKnotVector(knots, GkGeKnotVector::kDefaultTolerance), points, weights);
}

Curve makeCurve(FuzzInput& in) {
  const int kind = in.byte() % 10;
  if (in.tracing()) std::fprintf(stderr, "curve of kind %d\n", kind);
  switch (kind) {
    case 0: {
      const GkGePoint3d start = point(in);
      return GkGeLineSeg3d(start, point(in));
    }
    case 1: {
      const GkGePoint3d through = point(in);
      return GkGeLine3d(through, point(in));
    }
    case 2: {
      const GkGePoint3d through = point(in);
      return GkGeLine3d(through, vector(in));
    }
    case 3: {
      const GkGePoint3d start = point(in);
      return GkGeRay3d(start, point(in));
    }
    case 4: {
      const GkGePoint3d centre = point(in);
      const GkGeVector3d normal = vector(in);
      const GkGeVector3d reference = vector(in);
      const double radius = number(in);
      const double start = number(in);
      const double end = number(in);
      return GkGeCircArc3d(centre, normal, reference, radius, start, end);
    }
    case 5: {
      // Through three points; a status other than success leaves the arc as it was made.
      GkGeCircArc3d arc(GkGePoint3d(0, 0, 0), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
      const GkGePoint3d first = point(in);
      const GkGePoint3d second = point(in);
      ZqGe::ErrorCondition status;
      arc.set(first, second, point(in), status);
      return arc;
    }
    case 6: {
      const GkGePoint3d centre = point(in);
      const GkGeVector3d major = vector(in);
      const GkGeVector3d minor = vector(in);
      const double majorRadius = number(in);
      const double minorRadius = number(in);
      const double start = number(in);
      const double end = number(in);
      return GkGeEllipArc3d(centre, major, minor, majorRadius, minorRadius, start, end);
    }
    case 7: {
      const GkGePoint3d centre = point(in);
      const GkGeVector3d major = vector(in);
      const GkGeVector3d minor = vector(in);
      const double majorRadius = number(in);
      const double minorRadius = number(in);
      return GkGeEllipArc3d(centre, major, minor, majorRadius, minorRadius);
    }
    case 9:
      return makeSpline(in);
    default: {
      GkArray<GkGePoint3d> vertices;
      for (int i = in.count(kMaxVertices); i > 0; --i) vertices.append(point(in));
      return GkGePolyline3d(vertices);
    }
  }
}

// A closest point is no farther than the nearest of the curve's points at parameters spread over its interval.
void checkClosestPoint(const GkGeCurve3d& curve, const GkGePoint3d& q, const GkGePoint3d& closest) {
  constexpr int kSamples = 32;
  if (!isJudged()) return;
  GkGeInterval interval;
  curve.getInterval(interval);
  const double from = interval.lowerBound(), to = interval.upperBound();
  if (!std::isfinite(to - from) || !(from < to)) return;
  double nearest = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= kSamples; ++i)
    nearest = std::min(nearest, distance(q, curve.evalPoint(from + (to - from) * i / kSamples)));
  FUZZ_CHECK_LE(distance(q, closest), nearest + tolerance(closest));
}

// The pieces of a spline's split meet at the curve's point there.
void checkSplit(const GkGeNurbCurve3d& spline, FuzzInput& in) {
  GkGeInterval interval;
  spline.getInterval(interval);
  const double t = interval.lowerBound() + (interval.upperBound() - interval.lowerBound()) * in.fraction();
  GkGeCurve3d* first = nullptr;
  GkGeCurve3d* second = nullptr;
  spline.nurbImpl().getSplitCurves(t, first, second);
  const std::unique_ptr<GkGeCurve3d> before(first), after(second);
  if (!before || !after || !isJudged()) return;
  const GkGePoint3d at = spline.evalPoint(t);
  GkGePoint3d end, start;
  FUZZ_CHECK(before->hasEndPoint(end) && after->hasStartPoint(start));
  FUZZ_CHECK_LE(distance(end, at), tolerance(at));
  FUZZ_CHECK_LE(distance(start, at), tolerance(at));
}

void query(const GkGeCurve3d& curve, FuzzInput& in) {
  for (int i = in.count(3); i > 0; --i) {
    const double t = number(in);
    try {
      GkArray<GkGeVector3d> derivatives;
      (void)curve.evalPoint(t, in.count(2), derivatives);
      (void)curve.evalPoint(t);
    } catch (const GkError&) {
    }
  }
  for (int i = in.count(3); i > 0; --i) {
    const GkGePoint3d q = point(in);
    try {
      checkClosestPoint(curve, q, curve.closestPointTo(q));
      (void)curve.distanceTo(q);
      (void)curve.paramOf(q);
      (void)curve.isOn(q);
    } catch (const GkError&) {
    }
  }
  try {
    GkGeInterval interval;
    GkGePoint3d start, end;
    curve.getInterval(interval, start, end);
    (void)curve.isClosed();
    GkGePlane plane;
    (void)curve.isPlanar(plane);
    GkGeLine3d line;
    (void)curve.isLinear(line);
  } catch (const GkError&) {
  }
  try {
    (void)curve.length();
  } catch (const GkError&) {
  }
}

// The counted intersections answer at most two points, each finite, and `found` exactly when there is one. The
// intersection is called here, before its outputs are read.
template <typename Intersect>
void checkCounted(Intersect&& intersect) {
  int count = 0;
  GkGePoint3d p1, p2;
  const bool found = intersect(count, p1, p2);
  FUZZ_CHECK(count >= 0 && count <= 2);
  FUZZ_CHECK(found == (count > 0));
  if (count >= 1) FUZZ_CHECK(isFinite3d(p1));
  if (count == 2) FUZZ_CHECK(isFinite3d(p2));
}

void intersectCounted(const Curve& a, const Curve& b, const GkGePlane& plane) {
  const GkGeLinearEnt3d* line = linear(b);
  if (const auto* arc = std::get_if<GkGeCircArc3d>(&a)) {
    if (line != nullptr)
      checkCounted([&](int& n, GkGePoint3d& p, GkGePoint3d& q) { return arc->intersectWith(*line, n, p, q); });
    if (const auto* other = std::get_if<GkGeCircArc3d>(&b))
      checkCounted([&](int& n, GkGePoint3d& p, GkGePoint3d& q) { return arc->intersectWith(*other, n, p, q); });
    checkCounted([&](int& n, GkGePoint3d& p, GkGePoint3d& q) { return arc->intersectWith(plane, n, p, q); });
  } else if (const auto* ellipse = std::get_if<GkGeEllipArc3d>(&a)) {
    if (line != nullptr)
      checkCounted([&](int& n, GkGePoint3d& p, GkGePoint3d& q) { return ellipse->intersectWith(*line, n, p, q); });
    checkCounted([&](int& n, GkGePoint3d& p, GkGePoint3d& q) { return ellipse->intersectWith(plane, n, p, q); });
  } else if (const GkGeLinearEnt3d* first = linear(a)) {
    GkGePoint3d p;
    if (line != nullptr && first->intersectWith(*line, p)) FUZZ_CHECK(isFinite3d(p));
    if (first->intersectWith(plane, p)) FUZZ_CHECK(isFinite3d(p));
  }
}

// The rounding of a curve's own numbers beyond the input's: an arc through three nearly collinear points has a
// centre and a radius far larger than the points, and its points are known only to their rounding.
double ownRounding(const Curve& curve) {
  constexpr double kJudgedRoundings = 64;
  const double reach = std::visit(
      [](const auto& c) -> double {
        if constexpr (requires { c.radius(); })
          return largestCoordinate(c.center()) + std::abs(c.radius());
        else
          return 0.0;
      },
      curve);
  return kJudgedRoundings * std::numeric_limits<double>::epsilon() * reach;
}

// How far the point at `t` lies beyond the ends of a segment, a ray or a polyline, whose points past their ends are
// those of their first or last edge carried on: a crossing there is off the curve. Other kinds give 0.
double beyondEnds(const Curve& curve, double t) {
  if (!std::holds_alternative<GkGeLineSeg3d>(curve) && !std::holds_alternative<GkGeRay3d>(curve) &&
      !std::holds_alternative<GkGePolyline3d>(curve))
    return 0.0;
  const GkGeCurve3d& c = base(curve);
  GkGeInterval interval;
  c.getInterval(interval);
  if (interval.isBoundedBelow() && t < interval.lowerBound())
    return distance(c.evalPoint(t), c.evalPoint(interval.lowerBound()));
  if (interval.isBoundedAbove() && t > interval.upperBound())
    return distance(c.evalPoint(t), c.evalPoint(interval.upperBound()));
  return 0.0;
}

void intersectGeneral(const Curve& first, const Curve& second) {
  const GkGeCurve3d& a = base(first);
  const GkGeCurve3d& b = base(second);
  GkArray<GkGePoint3d> points;
  GkArray<double> paramsOnA, paramsOnB;
  GkArray<GkGeInterval> overlapsOnA, overlapsOnB;
  if (a.intersectWith(b, points, paramsOnA, paramsOnB, overlapsOnA, overlapsOnB)) {
    FUZZ_CHECK(paramsOnA.length() == points.length() && paramsOnB.length() == points.length());
    for (const GkGePoint3d& p : points) FUZZ_CHECK(isFinite3d(p));
    // Each crossing lies on both curves, at its parameter on each, and within the ends of those that have them.
    if (!isJudged()) return;
    for (int i = 0; i < points.length(); ++i) {
      FUZZ_CHECK_LE(distance(a.evalPoint(paramsOnA[i]), points[i]), tolerance(points[i]) + ownRounding(first));
      FUZZ_CHECK_LE(distance(b.evalPoint(paramsOnB[i]), points[i]), tolerance(points[i]) + ownRounding(second));
      FUZZ_CHECK_LE(beyondEnds(first, paramsOnA[i]), tolerance(points[i]));
      FUZZ_CHECK_LE(beyondEnds(second, paramsOnB[i]), tolerance(points[i]));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  gAllFinite = true;
  gMagnitude = 0;
  // Making a curve may refuse bad input by a kernel error.
  std::optional<Curve> a, b;
  std::optional<GkGePlane> plane;
  try {
    a = makeCurve(in);
    b = makeCurve(in);
    const GkGePoint3d origin = point(in);
    plane.emplace(origin, vector(in));
  } catch (const GkError&) {
    return 0;
  }
  query(base(*a), in);
  query(base(*b), in);
  for (const Curve* curve : {&*a, &*b})
    if (const auto* spline = std::get_if<GkGeNurbCurve3d>(curve)) try {
        checkSplit(*spline, in);
      } catch (const GkError&) {
      }
  const bool general = in.byte() % 2 == 1;
  for (const auto& [first, second] : {std::pair{&*a, &*b}, std::pair{&*b, &*a}}) {
    try {
      intersectCounted(*first, *second, *plane);
    } catch (const GkError&) {
    }
    try {
      if (general) intersectGeneral(*first, *second);
    } catch (const GkError&) {
    }
  }
  return 0;
}
