#include <gtest/gtest.h>

#include <KvGe/GkError.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "NurbsTestSupport.h"
#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeCurvePairDispatch3d.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGePolyline3d.h"
#include "curves/3d/GkGeRay3d.h"
#include "foundation/values/GkGeMatrix3d.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "nurbs/GkGeNurbsIntersections.h"
#include "nurbs/SislCalls.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"

namespace {

using kvge_test::ErrorCodeOf;
using kvge_test::IsNear;
using nurbs_test::Definition;

constexpr GkGeTol kTol{1e-9, 1e-9};

GkGeNurbCurve3d nurbsOf(const Definition& d) {
  return GkGeNurbCurve3d(d.degree, d.knotVector(), d.pointArray(), d.weightArray());
}

// The parabola y = 2x - x^2 over [0, 2] as a quadratic Bezier: the point at t is (2t, 4t(1 - t)).
Definition parabola() { return {2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {}}; }
GkGePoint3d parabolaAt(double t) { return {2 * t, 4 * t * (1 - t), 0}; }

// The whole circle about `centre` of radius r as the classic nine-point rational quadratic.
Definition ring(double cx, double cy, double r) {
  const double w = std::sqrt(0.5);
  return {2,
          {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
          {{cx + r, cy, 0},
           {cx + r, cy + r, 0},
           {cx, cy + r, 0},
           {cx - r, cy + r, 0},
           {cx - r, cy, 0},
           {cx - r, cy - r, 0},
           {cx, cy - r, 0},
           {cx + r, cy - r, 0},
           {cx + r, cy, 0}},
          {1, w, 1, w, 1, w, 1, w, 1}};
}

// The parameters in [0, 1] where g changes sign, by a fine scan refined by bisection.
std::vector<double> signChanges(const std::function<double(double)>& g) {
  constexpr int kSteps = 20000;
  std::vector<double> roots;
  for (int i = 0; i < kSteps; ++i) {
    double a = double(i) / kSteps, b = double(i + 1) / kSteps;
    if ((g(a) < 0) == (g(b) < 0)) continue;
    for (int k = 0; k < 60; ++k) {
      const double m = 0.5 * (a + b);
      ((g(a) < 0) == (g(m) < 0) ? a : b) = m;
    }
    roots.push_back(0.5 * (a + b));
  }
  return roots;
}

// Moves the planar cases into general position: turned about a skew axis, scaled and carried away from the origin.
const GkGeMatrix3d kPlacement = GkGeMatrix3d::translation(GkGeVector3d(120, -40, 75)) *
                                GkGeMatrix3d::rotation(0.7, GkGeVector3d(1, 2, -0.5), GkGePoint3d(3, -1, 2)) *
                                GkGeMatrix3d::scaling(3.5);

struct PairCase {
  std::string name;
  std::function<GkGeCurve3d*()> make;                    // the other curve, in the XY plane
  std::function<double(const GkGePoint3d&)> implicitly;  // zero on the other curve's carrier
  std::function<bool(const GkGePoint3d&)> onPiece;       // the zero belongs to the other curve's piece
};

std::vector<PairCase> crossingCases() {
  const auto always = [](const GkGePoint3d&) { return true; };
  // The circle about (1, 1) of radius 1/2, which the parabola crosses below its centre.
  const auto circle = [](const GkGePoint3d& p) { return (p.x - 1) * (p.x - 1) + (p.y - 1) * (p.y - 1) - 0.25; };
  return {
      {"segment", [] { return new GkGeLineSeg3d(GkGePoint3d(-0.5, 0.5, 0), GkGePoint3d(2.5, 0.5, 0)); },
       [](const GkGePoint3d& p) { return p.y - 0.5; }, always},
      {"lower half circle",
       [] {
         return new GkGeCircArc3d(GkGePoint3d(1, 1, 0), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 0.5,
                                  std::numbers::pi, 2 * std::numbers::pi);
       },
       circle, [](const GkGePoint3d& p) { return p.y <= 1; }},
      {"ellipse",
       [] {
         return new GkGeEllipArc3d(GkGePoint3d(1, 0.2, 0), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 1.3, 0.5);
       },
       [](const GkGePoint3d& p) { return (p.x - 1) * (p.x - 1) / (1.3 * 1.3) + (p.y - 0.2) * (p.y - 0.2) / 0.25 - 1; },
       always},
      {"nurbs ring", [] { return new GkGeNurbCurve3d(nurbsOf(ring(1, 1, 0.5))); }, circle, always},
  };
}

int indexOfNear(const GkArray<GkGePoint3d>& points, const GkGePoint3d& p, double tolerance, int first = 0) {
  for (int i = first; i < points.length(); ++i) {
    if (points[i].distanceTo(p) <= tolerance) return i;
  }
  return -1;
}

TEST(NurbCurve3dIntersections, CrossingsLieOnBothCurvesInGeneralPosition) {
  const double scale = 3.5;
  for (const PairCase& c : crossingCases()) {
    SCOPED_TRACE(c.name);
    std::vector<GkGePoint3d> expected;
    for (double t : signChanges([&](double t) { return c.implicitly(parabolaAt(t)); })) {
      if (c.onPiece(parabolaAt(t))) expected.push_back(parabolaAt(t).transformBy(kPlacement));
    }
    ASSERT_GE(expected.size(), 2u);

    GkGeNurbCurve3d curve = nurbsOf(parabola());
    curve.transformBy(kPlacement);
    std::unique_ptr<GkGeCurve3d> other(c.make());
    other->transformBy(kPlacement);

    // What the arrays held before stays in front.
    GkArray<GkGePoint3d> points;
    GkArray<double> onThis, onOther;
    GkArray<GkGeInterval> overlapsThis, overlapsOther;
    points.append(GkGePoint3d(7, 7, 7));
    onThis.append(-7);
    onOther.append(-8);
    ASSERT_TRUE(curve.intersectWith(*other, points, onThis, onOther, overlapsThis, overlapsOther, kTol));
    ASSERT_EQ(points.length(), 1 + int(expected.size()));
    ASSERT_EQ(onThis.length(), points.length());
    ASSERT_EQ(onOther.length(), points.length());
    EXPECT_THAT(points[0], IsNear(GkGePoint3d(7, 7, 7), 0.0));
    EXPECT_EQ(onThis[0], -7);
    EXPECT_EQ(onOther[0], -8);
    EXPECT_EQ(overlapsThis.length(), 0);
    EXPECT_EQ(overlapsOther.length(), 0);
    for (const GkGePoint3d& p : expected) EXPECT_GE(indexOfNear(points, p, 1e-7 * scale, 1), 1);
    for (int i = 1; i < points.length(); ++i) {
      EXPECT_THAT(curve.evalPoint(onThis[i]), IsNear(points[i], 1e-7 * scale));
      EXPECT_THAT(other->evalPoint(onOther[i]), IsNear(points[i], 1e-7 * scale));
    }

    // The NURBS kernel's own form of the same question, with the other curve first where it can be.
    GkGeNurbsCrossings3d crossings;
    ASSERT_TRUE(intersectAsNurbs3d(curve, *other, kTol, crossings));
    EXPECT_EQ(crossings.points.length(), int(expected.size()));
    if (other->type() != ZqGe::kLineSeg3d) {
      ASSERT_TRUE(intersectAsNurbs3d(*other, curve, kTol, crossings));
      ASSERT_EQ(crossings.points.length(), int(expected.size()));
      for (const GkGePoint3d& p : expected) EXPECT_GE(indexOfNear(crossings.points, p, 1e-7 * scale), 0);
    }
  }
}

TEST(NurbCurve3dIntersections, SwappingTwoNurbsCurvesSwapsTheAnswer) {
  const GkGeNurbCurve3d a = nurbsOf(parabola().movedBy(GkGeVector3d(3e3, -2e3, 1e3)));
  const GkGeNurbCurve3d b = nurbsOf(ring(1, 1, 0.5).movedBy(GkGeVector3d(3e3, -2e3, 1e3)));
  GkArray<GkGePoint3d> pointsAB, pointsBA;
  GkArray<double> aOfAB, bOfAB, bOfBA, aOfBA;
  GkArray<GkGeInterval> o1, o2, o3, o4;
  ASSERT_TRUE(a.intersectWith(b, pointsAB, aOfAB, bOfAB, o1, o2, kTol));
  ASSERT_TRUE(b.intersectWith(a, pointsBA, bOfBA, aOfBA, o3, o4, kTol));
  ASSERT_EQ(pointsAB.length(), 2);
  ASSERT_EQ(pointsBA.length(), 2);
  for (int i = 0; i < 2; ++i) {
    const int j = indexOfNear(pointsBA, pointsAB[i], 1e-7);
    ASSERT_GE(j, 0);
    EXPECT_NEAR(aOfBA[j], aOfAB[i], 1e-7);
    EXPECT_NEAR(bOfBA[j], bOfAB[i], 1e-7);
  }
}

// The spline library keeps a box in each record it intersects; a curve moved since must still be found.
TEST(NurbCurve3dIntersections, ACurveIntersectedMovedAndIntersectedAgainIsFound) {
  GkGeNurbCurve3d curve = nurbsOf(parabola());
  const GkGeLineSeg3d farAway(GkGePoint3d(99.5, 0.5, 0), GkGePoint3d(102.5, 0.5, 0));
  GkArray<GkGePoint3d> points;
  GkArray<GkGeInterval> overlaps;
  EXPECT_FALSE(curve.nurbImpl().intersectCurve(farAway, points, overlaps, kTol));
  curve.translateBy(GkGeVector3d(100, 0, 0));
  ASSERT_TRUE(curve.nurbImpl().intersectCurve(farAway, points, overlaps, kTol));
  EXPECT_EQ(points.length(), 2);

  // Also a record written in place through the bridge, which hands out its arrays.
  sisl::Curve moved = sisl::copy(*nurbs_test::makeCurve(parabola()).record());
  const sisl::Curve far = sisl::copy(*GkGe_NurbCurve3dImpl(3, farAway).record());
  std::vector<sisl::CrossingParams> crossings;
  std::vector<sisl::CoincidentStretch> stretches;
  ASSERT_TRUE(sisl::intersect(*moved, *far, 1e-9, crossings, stretches));
  EXPECT_TRUE(crossings.empty());
  const sisl::CurveData d = sisl::data(*moved);
  for (int i = 0; i < d.count; ++i) d.coefficients[static_cast<std::ptrdiff_t>(i) * d.dimension] += 100;
  ASSERT_TRUE(sisl::intersect(*moved, *far, 1e-9, crossings, stretches));
  EXPECT_EQ(crossings.size(), 2u);
}

// Knots that are not clamped, 0, 0 before a range that starts at 1e-300 (found by a fuzzer), made the spline
// library's implicit forms fail and lose memory. The record is the parabola to within 1e-300: its nearest point to a
// point above its vertex is the vertex, and it crosses y = 1/2 at x = 1 -+ sqrt(1/2), where t = x / 2.
TEST(NurbCurve3dIntersections, UnclampedKnotsAreSearchedAsTheClampedCurve) {
  const double knots[] = {0.0, 0.0, 1e-300, 1.0, 1.0, 1.0};
  const double points[] = {0, 0, 0, 1, 2, 0, 2, 0, 0};
  const sisl::Curve record = sisl::create(3, 3, knots, points, false, 3);
  ASSERT_TRUE(record);
  const double above[] = {1, 3, 0};
  std::vector<double> nearest;
  ASSERT_TRUE(sisl::closestPoints(*record, above, 1e-9, nearest));
  ASSERT_FALSE(nearest.empty());
  for (const double t : nearest) EXPECT_NEAR(t, 0.5, 1e-9);

  const sisl::Curve across =
      sisl::copy(*GkGe_NurbCurve3dImpl(3, GkGeLineSeg3d(GkGePoint3d(-0.5, 0.5, 0), GkGePoint3d(2.5, 0.5, 0))).record());
  std::vector<sisl::CrossingParams> crossings;
  std::vector<sisl::CoincidentStretch> stretches;
  ASSERT_TRUE(sisl::intersect(*record, *across, 1e-9, crossings, stretches));
  ASSERT_EQ(crossings.size(), 2u);
  std::vector<double> found{crossings[0].onFirst, crossings[1].onFirst};
  std::sort(found.begin(), found.end());
  EXPECT_NEAR(found[0], (1 - std::sqrt(0.5)) / 2, 1e-9);
  EXPECT_NEAR(found[1], (1 + std::sqrt(0.5)) / 2, 1e-9);

  // The same parabola with a knot inserted a millionth of a millionth after its start, which the library's implicit
  // forms merge with the start (found by a fuzzer on a fit through a repeated point): what it answers is right, and
  // under the address checks nothing is lost.
  const sisl::Curve merged = sisl::insertKnot(*nurbs_test::makeCurve(parabola()).record(), 1e-12);
  ASSERT_TRUE(merged);
  nearest.clear();
  if (sisl::closestPoints(*merged, above, 1e-9, nearest)) {
    for (const double t : nearest) EXPECT_NEAR(t, 0.5, 1e-9);
  }
  crossings.clear();
  if (sisl::intersect(*merged, *across, 1e-9, crossings, stretches)) {
    for (const sisl::CrossingParams& crossing : crossings)
      EXPECT_NEAR(std::abs(crossing.onFirst - 0.5), std::sqrt(0.5) / 2, 1e-9);
  }
}

TEST(NurbCurve3dIntersections, OverlapsAreOrderedOnThisCurveAndMeetTheSameEndsOnTheOther) {
  const GkGeNurbCurve3d whole = nurbsOf(parabola());
  GkGeNurbCurve3d piece = whole;
  piece.nurbImpl().trimByParams(0.3, 0.6);
  GkGeNurbCurve3d reversed = piece;
  reversed.reverseParam();
  // A straight curve from (0, 0, 0) to (4, 0, 0) and a segment lying on it, run the other way.
  const GkGeNurbCurve3d straight = nurbsOf({1, {0, 0, 1, 1}, {{0, 0, 0}, {4, 0, 0}}, {}});
  const GkGeLineSeg3d backwards(GkGePoint3d(3, 0, 0), GkGePoint3d(1, 0, 0));

  struct Case {
    const char* name;
    const GkGeNurbCurve3d& curve;
    const GkGeCurve3d& other;
    double lower, upper;
  } cases[] = {{"piece", whole, piece, 0.3, 0.6},
               {"reversed piece", whole, reversed, 0.3, 0.6},
               {"segment on a line", straight, backwards, 0.25, 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkArray<GkGePoint3d> points;
    GkArray<double> onThis, onOther;
    GkArray<GkGeInterval> overlapsThis, overlapsOther;
    ASSERT_TRUE(c.curve.intersectWith(c.other, points, onThis, onOther, overlapsThis, overlapsOther, kTol));
    ASSERT_EQ(overlapsThis.length(), 1);
    ASSERT_EQ(overlapsOther.length(), 1);
    EXPECT_NEAR(overlapsThis[0].lowerBound(), c.lower, 1e-7);
    EXPECT_NEAR(overlapsThis[0].upperBound(), c.upper, 1e-7);
    EXPECT_EQ(overlapsThis[0].tolerance(), 1e-12);
    EXPECT_THAT(c.other.evalPoint(overlapsOther[0].lowerBound()), IsNear(c.curve.evalPoint(c.lower), 1e-7));
    EXPECT_THAT(c.other.evalPoint(overlapsOther[0].upperBound()), IsNear(c.curve.evalPoint(c.upper), 1e-7));
  }
}

TEST(NurbCurve3dIntersections, APolylineVertexOnTheCurveCountsOnce) {
  // The vertex (0.5, 0.75) lies on the parabola, which the polyline crosses there; the edge after it crosses again
  // at x = 1.25, the upright edge at x = 1.5, the last edge at x = sqrt(2.8). The vertex may be repeated (an edge of
  // no length).
  const GkGePoint3d u(0, 1.5, 0), v(0.5, 0.75, 0), w(1.5, 1.0, 0), x(1.5, 0.2, 0), y(1.9, 1.0, 0);
  const GkGePoint3d crossings[] = {
      v, {1.25, 2 * 1.25 - 1.25 * 1.25, 0}, {1.5, 0.75, 0}, {std::sqrt(2.8), 2 * std::sqrt(2.8) - 2.8, 0}};
  const GkGeVector3d away(-40, 25, 8);
  for (const bool repeated : {false, true}) {
    SCOPED_TRACE(repeated ? "vertex repeated" : "plain");
    GkArray<GkGePoint3d> vertices;
    for (const GkGePoint3d& p : {u, v, w, x, y}) {
      vertices.append(p + away);
      if (repeated && p.distanceTo(v) == 0.0) vertices.append(p + away);
    }
    const GkGePolyline3d polyline(vertices);
    const GkGeNurbCurve3d curve = nurbsOf(parabola().movedBy(away));
    GkArray<GkGePoint3d> points;
    GkArray<double> onThis, onOther;
    GkArray<GkGeInterval> overlapsThis, overlapsOther;
    ASSERT_TRUE(curve.intersectWith(polyline, points, onThis, onOther, overlapsThis, overlapsOther, kTol));
    ASSERT_EQ(points.length(), 4);
    for (const GkGePoint3d& p : crossings) EXPECT_GE(indexOfNear(points, p + away, 1e-7), 0);
    for (int i = 0; i < points.length(); ++i) {
      EXPECT_THAT(curve.evalPoint(onThis[i]), IsNear(points[i], 1e-7));
      EXPECT_THAT(polyline.evalPoint(onOther[i]), IsNear(points[i], 1e-7));  // the arc-length parameter
    }
    EXPECT_EQ(overlapsThis.length(), 0);
    EXPECT_EQ(overlapsOther.length(), 0);
  }
}

// A fit whose points run down a straight piece of a weighted spline of degree 1, touching it and leaving it again
// (found by a fuzzer): the spline library answered some crossings with the right point on the fit and a parameter
// far along the straight piece, a point 0.19 of the curves' size off the fit. Each crossing lies on both curves, in
// either order, and the fit's points that lie on the spline are among them.
TEST(NurbCurve3dIntersections, ACurveTouchingAStraightPieceCrossesItOnBothCurves) {
  const double a = 31750000, b = -22250000, c = -22.25, d = -9.5;
  GkArray<GkGePoint3d> fitPoints;
  for (const GkGePoint3d& p : {GkGePoint3d(a, a, a), GkGePoint3d(a, a, b), GkGePoint3d(c, c, c), GkGePoint3d(c, c, a),
                               GkGePoint3d(a, a, c), GkGePoint3d(d, d, d)})
    fitPoints.append(p);
  const Definition straight{
      1,
      {0, 0, 1, 2, 3, 4, 5, 6, 7, 7},
      {{a, a, a}, {c, c, c}, {d, d, c}, {d, c, c}, {c, c, c}, {a, a, a}, {a, a, a}, {a, a, -32e6}},
      {2.25, 0.75, 2.25, 2.25, 2.25, 2.25, 1.25, 1.25}};
  // The fit's points on the spline: its first two control points, and two on its last piece.
  const GkGePoint3d onBoth[] = {{a, a, a}, {c, c, c}, {a, a, b}, {a, a, c}};
  for (const double size : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(size);
    const GkGeMatrix3d placement = GkGeMatrix3d::translation(GkGeVector3d(-3, 7, 2) * size) *
                                   GkGeMatrix3d::rotation(0.7, GkGeVector3d(1, 2, -0.5)) *
                                   GkGeMatrix3d::scaling(size / a);
    GkGeNurbCurve3d fit(fitPoints, GkGeVector3d(), GkGeVector3d(), false, false);
    GkGeNurbCurve3d spline = nurbsOf(straight);
    fit.transformBy(placement);
    spline.transformBy(placement);
    const double tolerance = 1e-9 * size;
    const GkGeTol tol{1e-10 * size, 1e-10 * size};  // following the curves' size
    for (const auto& [first, second] : {std::pair{&fit, &spline}, std::pair{&spline, &fit}}) {
      GkArray<GkGePoint3d> points;
      GkArray<double> onFirst, onSecond;
      GkArray<GkGeInterval> overlapsFirst, overlapsSecond;
      ASSERT_TRUE(first->intersectWith(*second, points, onFirst, onSecond, overlapsFirst, overlapsSecond, tol));
      for (int i = 0; i < points.length(); ++i) {
        EXPECT_THAT(first->evalPoint(onFirst[i]), IsNear(points[i], tolerance));
        EXPECT_THAT(second->evalPoint(onSecond[i]), IsNear(points[i], tolerance));
      }
      for (GkGePoint3d p : onBoth) EXPECT_GE(indexOfNear(points, p.transformBy(placement), tolerance), 0);
    }
  }
}

// An unbounded line goes to the pair routines installed at start-up, with this curve as their second operand.
TEST(NurbCurve3dIntersections, ALineGoesToThePairRoutinesWithTheOutputsSwapped) {
  const GkGeNurbCurve3d curve = nurbsOf(parabola());
  const GkGeLine3d line(GkGePoint3d(0, 0.5, 0), GkGeVector3d(1, 0, 0));
  GkArray<GkGePoint3d> points;
  GkArray<double> onThis, onOther;
  GkArray<GkGeInterval> overlapsThis, overlapsOther;
  ASSERT_EQ(gkGeCurvePairDispatcher3d, nullptr);
  EXPECT_FALSE(curve.intersectWith(line, points, onThis, onOther, overlapsThis, overlapsOther, kTol));
  EXPECT_EQ(points.length(), 0);

  // A stand-in that answers for the line with a NURBS curve, from the line's side.
  gkGeCurvePairDispatcher3d = [](const GkGeCurve3dImpl& self, const GkGeCurve3d& other,
                                 const GkGeCurvePairResults3d& results, const GkGeTol&, bool& handled) {
    handled = self.type() == ZqGe::kLine3d && other.type() == ZqGe::kNurbCurve3d;
    if (handled) {
      results.appendPoint(GkGePoint3d(1, 2, 3), 10.0, 20.0);
      results.appendOverlap(GkGeInterval(1, 2), GkGeInterval(3, 4));
    }
    return handled;
  };
  const bool found = curve.intersectWith(line, points, onThis, onOther, overlapsThis, overlapsOther, kTol);
  gkGeCurvePairDispatcher3d = nullptr;
  ASSERT_TRUE(found);
  ASSERT_EQ(points.length(), 1);
  EXPECT_EQ(onThis[0], 20.0);
  EXPECT_EQ(onOther[0], 10.0);
  EXPECT_EQ(overlapsThis[0].lowerBound(), 3.0);
  EXPECT_EQ(overlapsOther[0].lowerBound(), 1.0);
}

TEST(NurbCurve3dIntersections, DegenerateInputGivesFalseWithoutTouchingTheOutputs) {
  const GkGeNurbCurve3d curve = nurbsOf(parabola());
  const GkGeNurbCurve3d empty;
  const GkGeLineSeg3d crossing(GkGePoint3d(-0.5, 0.5, 0), GkGePoint3d(2.5, 0.5, 0));
  const GkGeRay3d ray(GkGePoint3d(-0.5, 0.5, 0), GkGeVector3d(1, 0, 0));
  GkGeCircArc3d pointArc(GkGePoint3d(1, 0, 0), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0,
                         std::numbers::pi);
  pointArc.arcImpl().setAngles(0.5, 0.5);
  ASSERT_EQ(pointArc.arcImpl().sweep(), 0.0);
  GkArray<GkGePoint3d> lonely;
  lonely.append(GkGePoint3d(1, 1, 0));
  const GkGePolyline3d oneVertex(lonely);
  const GkGePolyline3d noVertices{GkArray<GkGePoint3d>()};

  struct Case {
    const char* name;
    const GkGeCurve3d& curve;
    const GkGeCurve3d& other;
    GkGeTol tol;
  } cases[] = {
      {"curve without record", empty, crossing, kTol},
      {"with one", curve, empty, kTol},
      {"ray", curve, ray, kTol},
      {"arc of no sweep", curve, pointArc, kTol},
      {"polyline of one vertex", curve, oneVertex, kTol},
      {"polyline without vertices", curve, noVertices, kTol},
      {"zero tolerance", curve, crossing, GkGeTol(0, 0)},
      {"tolerance not a number", curve, crossing, GkGeTol(std::nan(""), std::nan(""))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkArray<GkGePoint3d> points;
    GkArray<double> onThis, onOther;
    GkArray<GkGeInterval> overlapsThis, overlapsOther;
    EXPECT_FALSE(c.curve.intersectWith(c.other, points, onThis, onOther, overlapsThis, overlapsOther, c.tol));
    EXPECT_EQ(points.length() + onThis.length() + onOther.length() + overlapsThis.length() + overlapsOther.length(), 0);
  }
  GkArray<GkGePoint3d> points;
  GkArray<GkGeInterval> overlaps;
  EXPECT_FALSE(curve.nurbImpl().intersectCurve(GkGeLine3d(GkGePoint3d(0, 0.5, 0), GkGeVector3d(1, 0, 0)), points,
                                               overlaps, kTol));

  // Curves that shrink to a point on this one, and the curve with itself, answer without harm.
  const GkGeLineSeg3d dot(GkGePoint3d(1, 1, 0), GkGePoint3d(1, 1, 0));
  const GkGeEllipArc3d flat(GkGePoint3d(1, 1, 0), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 0.0, 0.0);
  for (const GkGeCurve3d* other : {static_cast<const GkGeCurve3d*>(&dot), static_cast<const GkGeCurve3d*>(&flat),
                                   static_cast<const GkGeCurve3d*>(&curve)}) {
    GkArray<double> onThis, onOther;
    GkArray<GkGeInterval> overlapsThis, overlapsOther;
    curve.intersectWith(*other, points, onThis, onOther, overlapsThis, overlapsOther, kTol);
    EXPECT_EQ(onThis.length(), points.length());
    EXPECT_EQ(overlapsThis.length(), overlapsOther.length());
  }
}

// First-degree curves that run back along themselves (found by a fuzzer: two such curves folding back and forth on
// one line kept the spline library's subdivision going for good) are refused at once, whatever their size and
// place; a sharp turn that does not come back onto its way crosses as its geometry says.
TEST(NurbCurve3dIntersections, ACurveRunningBackAlongItselfIsRefusedAndASharpTurnIsNot) {
  const auto straight = [](std::vector<GkGePoint3d> points) {
    std::vector<double> knots{0};
    for (std::size_t i = 0; i < points.size(); ++i) knots.push_back(double(i));
    knots.push_back(double(points.size() - 1));
    return Definition{1, knots, points, {}};
  };
  // Back and forth along y = 1: one curve from x = -1 to 1 and half way back, then off the line and back onto it; the
  // other from 1.1 to -0.9, back to -0.3 and on to 1.1.
  const Definition folded = straight({{-1, 1, 0}, {1, 1, 0}, {0.5, 1, 0}, {1, -1, 0}, {1, 1, 0}});
  const Definition foldedToo = straight({{1.1, 1, 0}, {-0.9, 1, 0}, {-0.3, 1, 0}, {1.1, 1, 0}});
  const Definition across = straight({{0, -1, 0}, {0, 2, 0}});
  // Out to (4, 0) and back to (0, 1/2), crossing x = 1 at (1, 0) and, three quarters of the way back, at (1, 3/8).
  const Definition turn = straight({{0, 0, 0}, {4, 0, 0}, {0, 0.5, 0}});
  const Definition atOne = straight({{1, -1, 0}, {1, 1, 0}});

  // The fuzzer's pair, near 3e7, on which the library did not come back.
  constexpr double f = 31750000;
  const Definition fuzzed =
      straight({{-5e5, f, f}, {31.75, f, f}, {f, f, f}, {23750000, f, f}, {f, 31.75, f}, {f, f, f}, {f, f, f}});
  const Definition fuzzedToo =
      straight({{f, f, f}, {31.75, f, f}, {10250000, f, f}, {f, f, f}, {25250000, f, f}, {f, f, f}, {f, f, f}});
  {
    GkArray<GkGePoint3d> points;
    GkArray<double> onThis, onOther;
    GkArray<GkGeInterval> overlapsThis, overlapsOther;
    EXPECT_FALSE(
        nurbsOf(fuzzed).intersectWith(nurbsOf(fuzzedToo), points, onThis, onOther, overlapsThis, overlapsOther, kTol));
  }

  for (const double size : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(size);
    const GkGeMatrix3d placement = GkGeMatrix3d::translation(GkGeVector3d(120, -40, 75) * size) *
                                   GkGeMatrix3d::rotation(0.7, GkGeVector3d(1, 2, -0.5)) * GkGeMatrix3d::scaling(size);
    const GkGeTol tol(1e-9 * size, 1e-9 * size);
    const auto placed = [&](const Definition& d) {
      GkGeNurbCurve3d curve = nurbsOf(d);
      curve.transformBy(placement);
      return curve;
    };
    for (const auto& [first, second] :
         {std::pair{&folded, &foldedToo}, std::pair{&foldedToo, &folded}, std::pair{&folded, &across}}) {
      GkArray<GkGePoint3d> points;
      GkArray<double> onThis, onOther;
      GkArray<GkGeInterval> overlapsThis, overlapsOther;
      EXPECT_FALSE(
          placed(*first).intersectWith(placed(*second), points, onThis, onOther, overlapsThis, overlapsOther, tol));
      EXPECT_EQ(points.length() + overlapsThis.length() + overlapsOther.length(), 0);
    }

    const GkGeNurbCurve3d curve = placed(turn);
    GkArray<GkGePoint3d> points;
    GkArray<double> onThis, onOther;
    GkArray<GkGeInterval> overlapsThis, overlapsOther;
    ASSERT_TRUE(curve.intersectWith(placed(atOne), points, onThis, onOther, overlapsThis, overlapsOther, tol));
    ASSERT_EQ(points.length(), 2);
    EXPECT_EQ(overlapsThis.length(), 0);
    for (GkGePoint3d p : {GkGePoint3d(1, 0, 0), GkGePoint3d(1, 0.375, 0)})
      EXPECT_GE(indexOfNear(points, p.transformBy(placement), 1e-9 * size), 0);
    for (int i = 0; i < points.length(); ++i) EXPECT_THAT(curve.evalPoint(onThis[i]), IsNear(points[i], 1e-9 * size));
  }
}

// A curve of higher degree that folds back along itself where the other curve runs (found by a fuzzer: a fit through
// points repeated along a line, crossed with a polyline edge on that line, kept the spline library marching between
// the two crossings at the fold for good) is refused at once, whatever its size and place; a hairpin whose way back
// keeps clear of its way out crosses as its geometry says.
TEST(NurbCurve3dIntersections, ACurvedFoldAlongTheOtherCurveIsRefusedAndAHairpinIsNot) {
  GkArray<GkGePoint3d> fitPoints;
  for (const GkGePoint3d& p :
       {GkGePoint3d(1.95e-5, 1.95e-5, 1.95e-5), GkGePoint3d(1.95e-5, 31.75, -5e-7), GkGePoint3d(21750000, 12.5, 12.5),
        GkGePoint3d(12.5, 12.5, 12.5), GkGePoint3d(12.5, 12.5, 12.5), GkGePoint3d(13.25, 12.5, 12.5),
        GkGePoint3d(12.5, 12.5, 12.5), GkGePoint3d(12.5, 12.5, 12.5), GkGePoint3d(12.5, 12.5, 12.5),
        GkGePoint3d(12.5, 12.5, 12.5), GkGePoint3d(12500000, 12.5, 12.5)})
    fitPoints.append(p);
  const GkGeNurbCurve3d fitted(fitPoints, GkGeVector3d(12.5, 12.5, 4.5), GkGeVector3d(12.5, 12.5, 12.5), false, true);
  // The edge along y = z = 12.5 that the fit runs along, out to x = 13.25 and back.
  const GkGePoint3d edgeStart(12500000, 12.5, 12.5);
  const GkGePoint3d edgeEnd(-1.5, 12.5, 12.5);

  // A cubic out to x = 3 and back at a height h: x = 12t(1 - t), y = h(3t^2 - 2t^3). It meets x = 1 where
  // 12t(1 - t) = 1.
  constexpr double h = 0.01;
  const Definition hairpin{3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {4, 0, 0}, {4, h, 0}, {0, h, 0}}, {}};
  const Definition atOne{1, {0, 0, 1, 1}, {{1, -1, 0}, {1, 1, 0}}, {}};

  for (const double size : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(size);
    const GkGeMatrix3d placement = GkGeMatrix3d::translation(GkGeVector3d(120, -40, 75) * size) *
                                   GkGeMatrix3d::rotation(0.7, GkGeVector3d(1, 2, -0.5)) * GkGeMatrix3d::scaling(size);
    const GkGeTol tol(1e-9 * size, 1e-9 * size);
    // The fuzzer's pair as found, then placed.
    for (const bool placed : {false, true}) {
      if (!placed && size != 1.0) continue;
      const GkGeMatrix3d where = placed ? placement : GkGeMatrix3d();
      GkGeNurbCurve3d curve = fitted;
      curve.transformBy(where);
      GkArray<GkGePoint3d> vertices;
      vertices.append(GkGePoint3d(edgeStart).transformBy(where));
      vertices.append(GkGePoint3d(edgeEnd).transformBy(where));
      GkArray<GkGePoint3d> points;
      GkArray<double> onThis, onOther;
      GkArray<GkGeInterval> overlapsThis, overlapsOther;
      EXPECT_FALSE(
          curve.intersectWith(GkGePolyline3d(vertices), points, onThis, onOther, overlapsThis, overlapsOther, tol));
      EXPECT_EQ(points.length(), 0);
    }

    GkGeNurbCurve3d curve = nurbsOf(hairpin);
    curve.transformBy(placement);
    GkGeNurbCurve3d line = nurbsOf(atOne);
    line.transformBy(placement);
    GkArray<GkGePoint3d> points;
    GkArray<double> onThis, onOther;
    GkArray<GkGeInterval> overlapsThis, overlapsOther;
    ASSERT_TRUE(curve.intersectWith(line, points, onThis, onOther, overlapsThis, overlapsOther, tol));
    ASSERT_EQ(points.length(), 2);
    EXPECT_EQ(overlapsThis.length(), 0);
    for (const double t : {(1 - std::sqrt(2.0 / 3)) / 2, (1 + std::sqrt(2.0 / 3)) / 2}) {
      const GkGePoint3d expected = GkGePoint3d(1, h * (3 * t * t - 2 * t * t * t), 0).transformBy(placement);
      EXPECT_GE(indexOfNear(points, expected, 1e-9 * size), 0);
    }
  }
}

// --- Conversion ---

TEST(NurbCurve3dConversion, ASegmentBecomesAStraightCurveWithItsParameters) {
  GkGeLineSeg3d longer(GkGePoint3d(-1, 2, 0.5), GkGePoint3d(5, -1, 3));
  ASSERT_TRUE(longer.setInterval(GkGeInterval(2, 5)));
  struct Case {
    const char* name;
    GkGeLineSeg3d segment;
  } cases[] = {{"along x", GkGeLineSeg3d(GkGePoint3d(0, 0, 0), GkGePoint3d(2, 0, 0))},
               {"of no length", GkGeLineSeg3d(GkGePoint3d(1, 2, 3), GkGePoint3d(1, 2, 3))},
               {"over [2, 5]", longer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkGeInterval range;
    c.segment.getInterval(range);
    const GkGe_NurbCurve3dImpl curve(3, c.segment);
    ASSERT_EQ(curve.numControlPoints(), 2);
    EXPECT_EQ(curve.degree(), 1);
    const double lo = range.lowerBound(), hi = range.upperBound();
    const double expectedKnots[] = {lo, lo, hi, hi};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(curve.knotAt(i), expectedKnots[i]);
    for (double f : {0.0, 0.25, 0.5, 1.0}) {
      const double t = lo + f * (hi - lo);
      EXPECT_THAT(curve.evalPoint(t), IsNear(c.segment.evalPoint(t), 1e-14));
    }
  }
  EXPECT_THAT(GkGe_NurbCurve3dImpl(3, cases[0].segment).evalPoint(0.5), IsNear(GkGePoint3d(1, 0, 0), 0.0));
}

// The coordinates of `p` in the ellipse's axes (which may be skew), scaled by its radii: on the ellipse and in its
// plane when they make a unit vector and nothing is left over.
double offEllipse(const GkGeEllipArc3d& e, const GkGePoint3d& p) {
  const GkGeVector3d a = e.majorAxis() * e.majorRadius(), b = e.minorAxis() * e.minorRadius(), q = p - e.center();
  const double aa = a.dotProduct(a), ab = a.dotProduct(b), bb = b.dotProduct(b);
  const double det = aa * bb - ab * ab;
  const double x = (bb * q.dotProduct(a) - ab * q.dotProduct(b)) / det;
  const double y = (aa * q.dotProduct(b) - ab * q.dotProduct(a)) / det;
  const GkGeVector3d rest = q - a * x - b * y;
  return std::abs(std::hypot(x, y) - 1) * std::sqrt(std::max(aa, bb)) + rest.length();
}

TEST(NurbCurve3dConversion, AnArcBecomesItsExactRationalQuadratic) {
  const GkGePoint3d centre(1e6, -2e6, 5e5);
  const GkGeVector3d normal = GkGeVector3d(1, 2, 3).normal(GkGeContext::gTol);
  const GkGeVector3d ref = normal.perpVector().normal(GkGeContext::gTol);
  struct Case {
    const char* name;
    GkGeEllipArc3d arc;
    int minimumSpans;
    int spans;
  } cases[] = {
      {"quarter circle",
       GkGeEllipArc3d(GkGeCircArc3d(GkGePoint3d(0, 0, 0), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0,
                                    std::numbers::pi / 2)),
       0, 1},
      {"quarter circle in three",
       GkGeEllipArc3d(GkGeCircArc3d(GkGePoint3d(0, 0, 0), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0,
                                    std::numbers::pi / 2)),
       3, 3},
      {"half ellipse",
       GkGeEllipArc3d(GkGePoint3d(2, 1, -1), GkGeVector3d(0, 1, 0), GkGeVector3d(0, 0, 1), 3.0, 1.0, 0.3,
                      0.3 + std::numbers::pi),
       0, 2},
      {"skew ellipse, most of it",
       GkGeEllipArc3d(GkGePoint3d(2, 1, -1), GkGeVector3d(1, 0, 0), GkGeVector3d(1, 1, 0), 2.0, 0.7, -1.0, 3.5), 0, 3},
      {"full ellipse", GkGeEllipArc3d(GkGePoint3d(0, 0, 5), GkGeVector3d(1, 1, 0), GkGeVector3d(-1, 1, 0), 4.0, 1.5), 0,
       4},
      {"large circle far away", GkGeEllipArc3d(GkGeCircArc3d(centre, normal, ref, 1e5, 0.0, 2 * std::numbers::pi)), 0,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double s = c.arc.startAng(), e = c.arc.endAng(), step = (e - s) / c.spans;
    const GkGe_NurbCurve3dImpl curve(3, c.arc, c.minimumSpans);
    ASSERT_EQ(curve.numControlPoints(), 2 * c.spans + 1);
    EXPECT_EQ(curve.degree(), 2);
    std::vector<double> knots(3, s);
    for (int k = 1; k < c.spans; ++k) knots.insert(knots.end(), 2, s + k * step);
    knots.insert(knots.end(), 3, e);
    ASSERT_EQ(curve.numKnots(), int(knots.size()));
    for (int i = 0; i < curve.numKnots(); ++i) EXPECT_NEAR(curve.knotAt(i), knots[i], 1e-14 * (1 + std::abs(e)));
    for (int i = 0; i < curve.numControlPoints(); ++i) {
      EXPECT_NEAR(curve.weightAt(i), i % 2 ? std::cos(step / 2) : 1.0, 1e-15);
    }
    const double size = c.arc.majorRadius() + c.arc.center().asVector().length();
    for (int k = 0; k <= c.spans; ++k) {
      EXPECT_THAT(curve.evalPoint(s + k * step), IsNear(c.arc.evalPoint(s + k * step), 1e-14 * size));
    }
    for (int i = 0; i <= 97; ++i) {
      EXPECT_LE(offEllipse(c.arc, curve.evalPoint(s + (e - s) * i / 97)), 1e-13 * size) << i;
    }
  }
}

TEST(NurbCurve3dConversion, TheCurveConstructorTakesSegmentsAndArcsOnly) {
  const GkGeCircArc3d quarter(GkGePoint3d(0, 0, 0), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2.0, 0.0,
                              std::numbers::pi / 2);
  const GkGe_NurbCurve3dImpl fromArc(3, quarter, 0);
  EXPECT_THAT(fromArc.evalPoint(std::numbers::pi / 2), IsNear(GkGePoint3d(0, 2, 0), 1e-15));
  const GkGe_NurbCurve3dImpl fromSegment(3, GkGeLineSeg3d(GkGePoint3d(0, 0, 0), GkGePoint3d(2, 0, 0)), 0);
  EXPECT_EQ(fromSegment.degree(), 1);

  EXPECT_EQ(ErrorCodeOf([] { GkGe_NurbCurve3dImpl(3, nurbsOf(parabola()), 0); }), kGeInvalidInput);
  GkGeCircArc3d point = quarter;
  point.arcImpl().setAngles(1.0, 1.0);
  GkGe_NurbCurve3dImpl curve(3);
  EXPECT_EQ(ErrorCodeOf([&] { curve.setFromArc(point, 0); }), kGeInvalidNurbsData);
  EXPECT_EQ(curve.numControlPoints(), 0);
}

}  // namespace
