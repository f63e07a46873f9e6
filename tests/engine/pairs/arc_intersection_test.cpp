#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "PairTestSupport.h"
#include "engine/core/CRealArray.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "engine/pairs/CEllipArcEllipArc.h"
#include "engine/pairs/CurveIntersection.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;
using pair_test::ExpectCrossings;
using pair_test::Placement;
using pair_test::RandomPlacement;

// The ellipse x^2/a^2 + y^2/b^2 = 1 of the placement's plane, centred at (cx, cy), its first axis turned by `rotation`,
// as a whole turn or over [start, end]; `clockwise` reverses its sense of travel.
CEllipArc PlacedEllipse(const Placement& p, double cx, double cy, double a, double b, double rotation,
                        bool clockwise = false, double start = 0, double end = 2 * std::numbers::pi) {
  const ZqGeVector3d u = p.Vector(a * std::cos(rotation), a * std::sin(rotation));
  const ZqGeVector3d v = p.Vector(-b * std::sin(rotation), b * std::cos(rotation));
  CEllipArc arc(p.Point(cx, cy), u, v, start, end);
  if (clockwise) arc.Reverse();
  return arc;
}

TEST(LineArcIntersection, FindsBothCrossingsOfASecant) {
  kvge_test::Generator random(21);
  for (int i = 0; i < 1000; ++i) {
    const Placement place = RandomPlacement(random, i % 2 == 0);
    const CEllipArc circle = PlacedEllipse(place, 0.3, -0.2, 1, 1, RandomAngle(random), i % 3 == 0);
    const double alpha = RandomAngle(random);
    const double beta = alpha + Uniform(random, 0.05, 2 * std::numbers::pi - 0.05);
    ZqGePoint3d pa;
    ZqGePoint3d pb;
    circle.Evaluate(alpha, pa);
    circle.Evaluate(beta, pb);
    // The chord through both points, extended by half its length beyond each.
    const ZqGeVector3d w = pb - pa;
    const CLine line(pa - w * 0.5, pb + w * 0.5);
    CRealArray onLine;
    CRealArray onArc;
    ASSERT_EQ(IntersectCurves(line, circle, onLine, onArc, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(line, circle, onLine, onArc, {pa, pb}, 1e-9 * place.size);
    for (double t : onLine) EXPECT_TRUE(std::abs(t - 0.25) < 1e-9 || std::abs(t - 0.75) < 1e-9) << t;
    // The arc first: the factory swaps the pair, the arrays stay in the caller's order.
    ASSERT_EQ(IntersectCurves(circle, line, onArc, onLine, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(circle, line, onArc, onLine, {pa, pb}, 1e-9 * place.size);
  }
}

TEST(LineArcIntersection, ArcDomainAndSegmentEndsLimitTheCrossings) {
  const Placement xy;
  // The upper half of the unit circle; the horizontal line y = 0.5 crosses it twice, the line y = -0.5 never.
  const CEllipArc upper = PlacedEllipse(xy, 0, 0, 1, 1, 0, false, 0, std::numbers::pi);
  const double x = std::sqrt(0.75);
  struct Case {
    const char* name;
    CLine line;
    std::vector<ZqGePoint3d> expected;
  } const cases[] = {
      {"two crossings", {{-2, 0.5, 0}, {2, 0.5, 0}}, {{-x, 0.5, 0}, {x, 0.5, 0}}},
      {"below the arc", {{-2, -0.5, 0}, {2, -0.5, 0}}, {}},
      {"segment ends between", {{-0.5, 0.5, 0}, {0.5, 0.5, 0}}, {}},
      {"segment ends on the arc", {{0, 0.5, 0}, {x, 0.5, 0}}, {{x, 0.5, 0}}},
      {"arc ends on the segment", {{-2, 0, 0}, {0, 0, 0}}, {{-1, 0, 0}}},
      {"tangent at the top", {{-2, 1, 0}, {2, 1, 0}}, {{0, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRealArray onLine;
    CRealArray onArc;
    ASSERT_EQ(IntersectCurves(c.line, upper, onLine, onArc, 1e-9), kGeoOk);
    ExpectCrossings(c.line, upper, onLine, onArc, c.expected, 1e-9);
  }
}

// Consecutive pieces of an outline meet at their shared vertex; trimming them to each other must see that vertex once,
// whether the joint is smooth or a corner, and nothing of the pieces' circles beyond their domains.
TEST(LineArcIntersection, PiecesThatShareAVertexMeetThereOnce) {
  kvge_test::Generator random(28);
  for (int i = 0; i < 200; ++i) {
    const Placement place = RandomPlacement(random, true);
    // The unit circle's arc from the angle a0 onwards by a sweep, counter-clockwise or clockwise.
    const double a0 = RandomAngle(random);
    const bool clockwise = i % 2 == 1;
    const double sweep = Uniform(random, 0.3, 3.0);
    const CEllipArc arc =
        PlacedEllipse(place, 0, 0, 1, 1, 0, false, clockwise ? a0 - sweep : a0, clockwise ? a0 : a0 + sweep);
    CEllipArc piece = arc;
    if (clockwise) piece.Reverse();  // now it starts at the angle a0
    const ZqGePoint3d vertex = place.Point(std::cos(a0), std::sin(a0));
    // A segment that ends at the vertex: along the tangent (a smooth joint) or turned away from the circle's inside
    // by a corner angle (so it meets the circle nowhere else).
    const double corner = i % 4 < 2 ? 0.0 : Uniform(random, 0.2, 1.2);
    const double heading =
        a0 + (clockwise ? -std::numbers::pi / 2 : std::numbers::pi / 2) + (clockwise ? -corner : corner);
    const ZqGeVector3d back = place.Vector(-std::cos(heading), -std::sin(heading)) * Uniform(random, 0.5, 2.0);
    const CLine segment(vertex + back, vertex);
    CRealArray onLine;
    CRealArray onArc;
    ASSERT_EQ(IntersectCurves(segment, piece, onLine, onArc, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(segment, piece, onLine, onArc, {vertex}, 1e-9 * place.size);
    ASSERT_EQ(onLine.Count(), 1) << "case " << i;
    EXPECT_NEAR(onLine[0], 1.0, 1e-9);
    EXPECT_NEAR(onArc[0], piece.StartParam(), 1e-6);
    // The arc first, as the next pair of an outline that runs the other way.
    ASSERT_EQ(IntersectCurves(piece, segment, onArc, onLine, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(piece, segment, onArc, onLine, {vertex}, 1e-9 * place.size);
  }
}

TEST(CircleCircleIntersection, ArcsThatShareAVertexMeetThereOnce) {
  kvge_test::Generator random(29);
  for (int i = 0; i < 200; ++i) {
    const Placement place = RandomPlacement(random, i % 2 == 0);
    // Arc A ends at its angle 0, at (1, 0) on the unit circle; arc B starts there. B's circle of radius rb has its
    // centre on the line from the origin through the vertex (a smooth joint, the circles touching) or off it by a
    // corner angle.
    const double corner = i % 3 == 0 ? 0.0 : Uniform(random, 0.3, 1.0);
    const double rb = Uniform(random, 0.3, 2.0);
    const bool inside = i % 2 == 0;  // B's centre on the same side of the vertex as A's
    const double away = inside ? std::numbers::pi + corner : corner;
    const double cx = 1 + rb * std::cos(away), cy = rb * std::sin(away);
    const double startB = std::atan2(-cy, 1 - cx);
    const CEllipArc a = PlacedEllipse(place, 0, 0, 1, 1, 0, false, -Uniform(random, 0.3, 2.0), 0);
    // B leaves the vertex turning away from A's circle: clockwise about a centre inside it, else counter-clockwise.
    const double sweepB = Uniform(random, 0.3, 1.5);
    CEllipArc b = PlacedEllipse(place, cx, cy, rb, rb, 0, false, inside ? startB - sweepB : startB,
                                inside ? startB : startB + sweepB);
    if (inside) b.Reverse();
    const ZqGePoint3d vertex = place.Point(1, 0);
    std::vector<ZqGePoint3d> expected = {vertex};
    if (corner > 0) {
      // The circles' second crossing is the mirror image of the vertex in the line of centres; it counts when it lies
      // on both arcs (cases where it sits near an arc end are not judged).
      const double c = std::hypot(cx, cy), ux = cx / c, uy = cy / c;
      const double along = ux;  // the vertex (1, 0) projected on the line of centres
      const double mx = 2 * along * ux - 1, my = 2 * along * uy;
      const auto depth = [](double angle, double lo, double hi) {
        while (angle < lo) angle += 2 * std::numbers::pi;
        while (angle > lo + 2 * std::numbers::pi) angle -= 2 * std::numbers::pi;
        return angle <= hi ? std::min(angle - lo, hi - angle)
                           : -std::min(angle - hi, lo + 2 * std::numbers::pi - angle);
      };
      const double onA = depth(std::atan2(my, mx), a.StartParam(), a.EndParam());
      const double angleB = std::atan2(my - cy, mx - cx);
      const double onB = depth(angleB, inside ? startB - sweepB : startB, inside ? startB : startB + sweepB);
      if (std::abs(onA) < 1e-3 || std::abs(onB) < 1e-3) continue;
      if (onA > 0 && onB > 0) expected.push_back(place.Point(mx, my));
    }
    CRealArray ta;
    CRealArray tb;
    ASSERT_EQ(IntersectCurves(a, b, ta, tb, 1e-9 * place.size), kGeoOk);
    ZqGePoint3d bStart;
    b.StartPoint(bStart);
    ASSERT_LE(bStart.distanceTo(vertex), 1e-12 * place.size);
    ExpectCrossings(a, b, ta, tb, expected, 1e-9 * place.size);
    ASSERT_EQ(IntersectCurves(b, a, tb, ta, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(b, a, tb, ta, expected, 1e-9 * place.size);
  }
}

TEST(LineArcIntersection, GrazingTouchesAreFoundAtEverySize) {
  // A line tangent to the circle: rounding puts the touch a few ulps of the radius away from the line.
  kvge_test::Generator random(22);
  for (int i = 0; i < 500; ++i) {
    const Placement place = RandomPlacement(random, true);
    const CEllipArc circle = PlacedEllipse(place, 0, 0, 1, 1, 0);
    const double alpha = RandomAngle(random);
    ZqGePoint3d touch;
    ZqGeVector3d tangent;
    circle.EvaluateWithTangent(alpha, touch, tangent);
    const CLine line(touch - tangent * 0.7, touch + tangent * 0.4);
    CRealArray onLine;
    CRealArray onArc;
    ASSERT_EQ(IntersectCurves(line, circle, onLine, onArc, 1e-12), kGeoOk);
    ASSERT_EQ(onLine.Count(), 1) << "case " << i << " size " << place.size;
    EXPECT_NEAR(std::remainder(onArc[0] - alpha, 2 * std::numbers::pi), 0.0, 1e-6);
  }
}

TEST(LineArcIntersection, LineAlongTheNormalPiercesThePlane) {
  const Placement xy;
  const CEllipArc circle = PlacedEllipse(xy, 0, 0, 2, 2, 0);
  const CLine hit(ZqGePoint3d(0, 2, -1), ZqGePoint3d(0, 2, 3));
  CRealArray onLine;
  CRealArray onArc;
  ASSERT_EQ(IntersectCurves(hit, circle, onLine, onArc, 1e-9), kGeoOk);
  ASSERT_EQ(onLine.Count(), 1);
  EXPECT_NEAR(onLine[0], 0.25, 1e-12);
  EXPECT_NEAR(onArc[0], std::numbers::pi / 2, 1e-12);
  const CLine miss(ZqGePoint3d(0, 1, -1), ZqGePoint3d(0, 1, 3));
  EXPECT_EQ(IntersectCurves(miss, circle, onLine, onArc, 1e-9), kGeoInvalid);
}

// Two circles of radii ra and rb whose centres are d apart, the second on the first's x axis.
TEST(CircleCircleIntersection, MatchesTheClosedFormAtEverySize) {
  kvge_test::Generator random(23);
  for (int i = 0; i < 2000; ++i) {
    const Placement place = RandomPlacement(random, i % 2 == 0);
    const double ra = Uniform(random, 0.2, 1.5);
    const double rb = Uniform(random, 0.2, 1.5);
    const double d = Uniform(random, std::abs(ra - rb) + 0.01, ra + rb - 0.01);
    const double rotation = RandomAngle(random);
    const CEllipArc a = PlacedEllipse(place, 0, 0, ra, ra, RandomAngle(random), i % 3 == 0);
    const CEllipArc b =
        PlacedEllipse(place, d * std::cos(rotation), d * std::sin(rotation), rb, rb, RandomAngle(random), i % 5 == 0);
    // The crossings: at distance x = (d^2 + ra^2 - rb^2) / (2 d) along the line of centres, h either side of it.
    const double x = (d * d + ra * ra - rb * rb) / (2 * d);
    const double h = std::sqrt(ra * ra - x * x);
    const ZqGeVector3d along = place.Vector(std::cos(rotation), std::sin(rotation)) / place.size;
    const ZqGeVector3d across = place.Vector(-std::sin(rotation), std::cos(rotation)) / place.size;
    const ZqGePoint3d mid = place.Point(0, 0) + along * (x * place.size);
    const std::vector<ZqGePoint3d> expected = {mid + across * (h * place.size), mid - across * (h * place.size)};
    CRealArray ta;
    CRealArray tb;
    ASSERT_EQ(IntersectCurves(a, b, ta, tb, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(a, b, ta, tb, expected, 1e-9 * place.size);
    // The same with the curves given the other way round.
    ASSERT_EQ(IntersectCurves(b, a, tb, ta, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(b, a, tb, ta, expected, 1e-9 * place.size);
  }
}

TEST(CircleCircleIntersection, TouchingConcentricAndNestedCircles) {
  const Placement xy;
  const CEllipArc unit = PlacedEllipse(xy, 0, 0, 1, 1, 0);
  struct Case {
    const char* name;
    CEllipArc other;
    std::vector<ZqGePoint3d> expected;
  } const cases[] = {
      {"touching outside", PlacedEllipse(xy, 3, 0, 2, 2, 0), {{1, 0, 0}}},
      {"touching inside", PlacedEllipse(xy, -1, 0, 2, 2, 0), {{1, 0, 0}}},
      {"touching outside within 1e-7", PlacedEllipse(xy, 3 + 1e-7, 0, 2, 2, 0), {{1, 0, 0}}},
      {"concentric", PlacedEllipse(xy, 0, 0, 2, 2, 0), {}},
      {"nested", PlacedEllipse(xy, 0.5, 0, 2, 2, 0), {}},
      {"apart", PlacedEllipse(xy, 4, 0, 2, 2, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRealArray t1;
    CRealArray t2;
    ASSERT_EQ(IntersectCurves(unit, c.other, t1, t2, 1e-6), kGeoOk);
    ExpectCrossings(unit, c.other, t1, t2, c.expected, 1e-6);
  }
}

// Crossings of circles close together stay two, and small circles meet as large ones do.
TEST(CircleCircleIntersection, NearTangentAndSmallCirclesCrossTwice) {
  for (const double centre : {0.0, 1e6})
    for (const double radius : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
      SCOPED_TRACE(std::to_string(radius) + " at " + std::to_string(centre));
      const ZqGeVector3d u(radius, 0, 0), v(0, radius, 0);
      // Whole circles starting at the top, so that their start points lie far from the crossings.
      const CEllipArc first(ZqGePoint3d(centre, centre, 0), u, v, std::numbers::pi / 2, 2.5 * std::numbers::pi);
      // Equal circles whose centres are d apart cross where x = d / 2, y = +-sqrt(r^2 - d^2 / 4).
      for (const double apart : {0.5, 2 * (1 - 1e-10)}) {
        const double d = apart * radius;
        const CEllipArc second(ZqGePoint3d(centre + d, centre, 0), u, v, std::numbers::pi / 2, 2.5 * std::numbers::pi);
        const double halfChord = std::sqrt((radius - d / 2) * (radius + d / 2));
        // Near a tangency the chord is known to the square root of the rounding of the centres.
        const double slack =
            1e-9 * radius + std::sqrt(64 * std::numeric_limits<double>::epsilon() * (centre + radius) * radius);
        if (halfChord < 4 * slack) continue;  // not two crossings that the centres' rounding can tell apart
        CRealArray t1, t2;
        ASSERT_EQ(IntersectCurves(first, second, t1, t2, 1e-9 * radius), kGeoOk);
        ASSERT_EQ(t1.Count(), 2) << apart;
        for (int i = 0; i < 2; ++i) {
          ZqGePoint3d p;
          first.Evaluate(t1[i], p);
          EXPECT_NEAR(p.x - centre, d / 2, slack);
          EXPECT_NEAR(std::abs(p.y - centre), halfChord, slack);
        }
      }
    }
}

TEST(EllipseIntersection, CircleAndEllipseCrossFourTimesAtEverySize) {
  // x^2 + y^2 = 1 and x^2 / 4 + 4 y^2 = 1 meet at (+-sqrt(0.8), +-sqrt(0.2)).
  kvge_test::Generator random(24);
  const double x = std::sqrt(0.8);
  const double y = std::sqrt(0.2);
  for (int i = 0; i < 1000; ++i) {
    const Placement place = RandomPlacement(random, i % 2 == 0);
    const CEllipArc circle = PlacedEllipse(place, 0, 0, 1, 1, RandomAngle(random), i % 3 == 0);
    const CEllipArc ellipse = PlacedEllipse(place, 0, 0, 2, 0.5, 0, i % 4 == 0);
    const std::vector<ZqGePoint3d> expected = {place.Point(x, y), place.Point(-x, y), place.Point(x, -y),
                                               place.Point(-x, -y)};
    CRealArray t1;
    CRealArray t2;
    ASSERT_EQ(IntersectCurves(ellipse, circle, t1, t2, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(ellipse, circle, t1, t2, expected, 1e-9 * place.size);
    ASSERT_EQ(IntersectCurves(circle, ellipse, t1, t2, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(circle, ellipse, t1, t2, expected, 1e-9 * place.size);
  }
}

TEST(EllipseIntersection, CrossedEllipsesCrossFourTimesAtEverySize) {
  // Concentric 2x1 and 1x2 ellipses: equal curvature at the crossings (+-2/sqrt(5), +-2/sqrt(5)).
  kvge_test::Generator random(25);
  const double c = 2 / std::sqrt(5.0);
  for (int i = 0; i < 1000; ++i) {
    const Placement place = RandomPlacement(random, i % 2 == 0);
    const CEllipArc wide = PlacedEllipse(place, 0, 0, 2, 1, 0, i % 3 == 0);
    const CEllipArc tall = PlacedEllipse(place, 0, 0, 1, 2, 0, i % 5 == 0);
    const std::vector<ZqGePoint3d> expected = {place.Point(c, c), place.Point(-c, c), place.Point(c, -c),
                                               place.Point(-c, -c)};
    CRealArray t1;
    CRealArray t2;
    ASSERT_EQ(IntersectCurves(wide, tall, t1, t2, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(wide, tall, t1, t2, expected, 1e-9 * place.size);
  }
}

TEST(EllipseIntersection, ArcsInCrossingPlanesMeetOnTheLineOfThePlanes) {
  // A circle through two points of an ellipse, in a plane turned about their chord: it meets the ellipse's plane on
  // the chord line only, so the two points are the crossings, however small the turn.
  kvge_test::Generator random(26);
  for (int i = 0; i < 1000; ++i) {
    const Placement place = RandomPlacement(random, i % 2 == 0);
    const CEllipArc ellipse = PlacedEllipse(place, 0, 0, 2, 1, RandomAngle(random), i % 3 == 0);
    const double alpha = RandomAngle(random);
    const double beta = alpha + Uniform(random, 0.3, 2 * std::numbers::pi - 0.3);
    ZqGePoint3d pa;
    ZqGePoint3d pb;
    ellipse.Evaluate(alpha, pa);
    ellipse.Evaluate(beta, pb);
    const ZqGeVector3d chord = (pb - pa) / pa.distanceTo(pb);
    const ZqGeVector3d inPlane = ellipse.UAxis().crossProduct(ellipse.VAxis()).crossProduct(chord);
    const ZqGeVector3d normal = ellipse.UAxis().crossProduct(ellipse.VAxis());
    const double tilt = LogUniform(random, 0.01, 3.1);
    const ZqGeVector3d w = inPlane / inPlane.length() * std::cos(tilt) + normal / normal.length() * std::sin(tilt);
    const double halfChord = 0.5 * pa.distanceTo(pb);
    const double h = place.size * Uniform(random, -1, 1);
    const ZqGePoint3d centre = pa + (pb - pa) * 0.5 + w * h;
    const double r = std::sqrt(halfChord * halfChord + h * h);
    const CEllipArc circle(centre, chord * r, w * r, 0, 2 * std::numbers::pi);
    CRealArray t1;
    CRealArray t2;
    ASSERT_EQ(IntersectCurves(ellipse, circle, t1, t2, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(ellipse, circle, t1, t2, {pa, pb}, 1e-9 * place.size);
    ASSERT_EQ(IntersectCurves(circle, ellipse, t2, t1, 1e-9 * place.size), kGeoOk);
    ExpectCrossings(circle, ellipse, t2, t1, {pa, pb}, 1e-9 * place.size);
  }
}

TEST(EllipseIntersection, ArcsLimitAndTouchesCountOnce) {
  const Placement xy;
  const double x = std::sqrt(0.8);
  const double y = std::sqrt(0.2);
  // The upper half of the ellipse keeps the two upper crossings.
  const CEllipArc upperEllipse = PlacedEllipse(xy, 0, 0, 2, 0.5, 0, false, 0, std::numbers::pi);
  const CEllipArc circle = PlacedEllipse(xy, 0, 0, 1, 1, 0);
  CRealArray t1;
  CRealArray t2;
  ASSERT_EQ(IntersectCurves(upperEllipse, circle, t1, t2, 1e-9), kGeoOk);
  ExpectCrossings(upperEllipse, circle, t1, t2, {{x, y, 0}, {-x, y, 0}}, 1e-9);
  // A unit circle inside a 2x1 ellipse touches it at the ends of the minor axis.
  const CEllipArc ellipse = PlacedEllipse(xy, 0, 0, 2, 1, 0);
  ASSERT_EQ(IntersectCurves(ellipse, circle, t1, t2, 1e-9), kGeoOk);
  ExpectCrossings(ellipse, circle, t1, t2, {{0, 1, 0}, {0, -1, 0}}, 1e-9);
  // Parallel planes that differ: refused.
  const Placement lifted{ZqGePoint3d(0, 0, 1)};
  EXPECT_EQ(IntersectCurves(ellipse, PlacedEllipse(lifted, 0, 0, 1, 1, 0), t1, t2, 1e-9), kGeoInvalid);
  // The same ellipse twice overlaps everywhere: the pair reports no crossing (as for collinear lines).
  CEllipArcEllipArc same(ellipse, ellipse, 0);
  ASSERT_EQ(same.Intersect(t1, t2, 1e-9), kGeoOk);
  EXPECT_EQ(t1.Count(), 0);
}

// An ellipse of the placement's plane in plane coordinates: centre, semi-axes and the turn of its first axis, over an
// angular domain.
struct PlaneEllipse {
  double cx, cy, a, b, rotation, start, end;

  double X(double s) const { return cx + a * std::cos(s) * std::cos(rotation) - b * std::sin(s) * std::sin(rotation); }
  double Y(double s) const { return cy + a * std::cos(s) * std::sin(rotation) + b * std::sin(s) * std::cos(rotation); }
  // The point's coordinates along the ellipse's unit axes, scaled by the semi-axes: on the ellipse they are
  // (cos s, sin s).
  void Local(double x, double y, double& u, double& v) const {
    const double dx = x - cx, dy = y - cy;
    u = (dx * std::cos(rotation) + dy * std::sin(rotation)) / a;
    v = (-dx * std::sin(rotation) + dy * std::cos(rotation)) / b;
  }
  double Implicit(double x, double y) const {
    double u = 0, v = 0;
    Local(x, y, u, v);
    return u * u + v * v - 1;
  }
  // Whether the point of the ellipse at (x, y) lies on the arc, and how far inside its domain (in angle).
  double DepthInDomain(double x, double y) const {
    double u = 0, v = 0;
    Local(x, y, u, v);
    double s = std::atan2(v, u);
    while (s < start) s += 2 * std::numbers::pi;
    return s <= end ? std::min(s - start, end - s) : -1.0;
  }
};

// The crossings of two coplanar arcs by brute force: sign changes of the second ellipse's implicit equation along
// dense samples of the first arc, each bisected to rounding. Nothing of the engine is used. False when the
// configuration is too close to a tangency or an arc end to be judged by sampling.
bool BruteForceCrossings(const PlaneEllipse& e1, const PlaneEllipse& e2, std::vector<double>& xs,
                         std::vector<double>& ys) {
  constexpr int kSamples = 20000;
  const auto g = [&](double s) { return e2.Implicit(e1.X(s), e1.Y(s)); };
  double previous = g(e1.start);
  for (int i = 1; i <= kSamples; ++i) {
    const double s = e1.start + (e1.end - e1.start) * i / kSamples;
    const double value = g(s);
    // A near-tangency: the equation comes close to zero without a clear sign change.
    if (std::abs(value) < 1e-3 && std::abs(value - previous) < 1e-7) return false;
    if ((value < 0) != (previous < 0)) {
      double lo = s - (e1.end - e1.start) / kSamples, hi = s;
      for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        ((g(mid) < 0) == (g(lo) < 0) ? lo : hi) = mid;
      }
      const double root = 0.5 * (lo + hi);
      const double x = e1.X(root), y = e1.Y(root);
      const double depth = e2.DepthInDomain(x, y);
      if (std::abs(depth) < 1e-3 || std::min(root - e1.start, e1.end - root) < 1e-3) return false;
      if (depth > 0) {
        xs.push_back(x);
        ys.push_back(y);
      }
    }
    previous = value;
  }
  return true;
}

TEST(EllipseIntersection, RandomArcsMatchBruteForceAtEverySize) {
  kvge_test::Generator random(27);
  int judged = 0, crossings = 0;
  for (int i = 0; i < 600; ++i) {
    const Placement place = RandomPlacement(random, i % 2 == 0);
    const auto randomEllipse = [&](double reach, bool circular) {
      PlaneEllipse e{};
      e.cx = Uniform(random, -reach, reach);
      e.cy = Uniform(random, -reach, reach);
      e.a = Uniform(random, 0.3, 1.5);
      e.b = circular ? e.a : Uniform(random, 0.3, 1.5);
      e.rotation = RandomAngle(random);
      e.start = RandomAngle(random);
      e.end = e.start + Uniform(random, 0.5, 2 * std::numbers::pi);
      return e;
    };
    const PlaneEllipse e1 = randomEllipse(0.0, i % 3 == 0);
    const PlaneEllipse e2 = randomEllipse(0.5, false);
    std::vector<double> xs, ys;
    if (!BruteForceCrossings(e1, e2, xs, ys)) continue;
    ++judged;
    crossings += static_cast<int>(xs.size());
    std::vector<ZqGePoint3d> expected;
    for (std::size_t k = 0; k < xs.size(); ++k) expected.push_back(place.Point(xs[k], ys[k]));
    const CEllipArc arc1 = PlacedEllipse(place, e1.cx, e1.cy, e1.a, e1.b, e1.rotation, false, e1.start, e1.end);
    CEllipArc arc2 = PlacedEllipse(place, e2.cx, e2.cy, e2.a, e2.b, e2.rotation, false, e2.start, e2.end);
    if (i % 4 == 1) arc2.Reverse();  // the same points, run the other way
    CRealArray t1;
    CRealArray t2;
    ASSERT_EQ(IntersectCurves(arc1, arc2, t1, t2, 1e-9 * place.size), kGeoOk) << "case " << i;
    ExpectCrossings(arc1, arc2, t1, t2, expected, 1e-9 * place.size);
    ASSERT_EQ(IntersectCurves(arc2, arc1, t2, t1, 1e-9 * place.size), kGeoOk) << "case " << i;
    ExpectCrossings(arc2, arc1, t2, t1, expected, 1e-9 * place.size);
  }
  // The sample is large enough to mean something.
  EXPECT_GT(judged, 400) << crossings;
  EXPECT_GT(crossings, 250);
}

TEST(AlignedEllipses, CrossingsOfACircleAndAnEllipseAtEverySize) {
  for (const double size : {0.1, 1.0, 1e4}) {
    SCOPED_TRACE(size);
    const std::vector<ZqGePoint3d> points =
        IntersectAlignedEllipses(size, -size, size, size, size, -size, 2 * size, 0.5 * size);
    ASSERT_EQ(points.size(), 4u);
    for (const ZqGePoint3d& p : points) {
      EXPECT_NEAR(std::abs(p.x - size), std::sqrt(0.8) * size, 1e-9 * size);
      EXPECT_NEAR(std::abs(p.y + size), std::sqrt(0.2) * size, 1e-9 * size);
      EXPECT_EQ(p.z, 0.0);
    }
  }
  EXPECT_TRUE(IntersectAlignedEllipses(0, 0, 1, 1, 5, 0, 1, 1).empty());
}

// Away from the origin the conics' coefficients lost the ellipses' shape to the digits of their place, and a touch
// came back twice.
TEST(AlignedEllipses, CrossingsAndTouchesAnywhere) {
  for (const double centre : {0.0, 1e3, 1e6})
    for (const double size : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
      SCOPED_TRACE(std::to_string(size) + " at " + std::to_string(centre));
      const double slack = 1e-9 * size + 64 * std::numeric_limits<double>::epsilon() * (centre + size);
      // x^2/4 + y^2 = 1 and x^2 + y^2/4 = 1 cross where x^2 = y^2 = 4/5.
      const std::vector<ZqGePoint3d> crossings =
          IntersectAlignedEllipses(centre, centre, 2 * size, size, centre, centre, size, 2 * size);
      ASSERT_EQ(crossings.size(), 4u);
      for (const ZqGePoint3d& p : crossings) {
        EXPECT_NEAR(std::abs(p.x - centre), std::sqrt(0.8) * size, slack);
        EXPECT_NEAR(std::abs(p.y - centre), std::sqrt(0.8) * size, slack);
      }
      // The circle of radius 1 about (3, 0) touches x^2/4 + y^2 = 1 at (2, 0) only. Away from the origin the
      // rounding of the centres may open the touch into a near miss, but never into two points; a touch is known
      // to the square root of that rounding.
      const std::vector<ZqGePoint3d> touches =
          IntersectAlignedEllipses(centre, centre, 2 * size, size, centre + 3 * size, centre, size, size);
      ASSERT_LE(touches.size(), 1u);
      if (centre == 0.0) {
        ASSERT_EQ(touches.size(), 1u);
      }
      const double touchSlack = 1e-6 * size + std::sqrt(slack * size);
      for (const ZqGePoint3d& p : touches)
        EXPECT_THAT(p, IsNear(ZqGePoint3d(centre + 2 * size, centre, 0), touchSlack));
    }
}

// Two crossings close together stay two however large the circle: the line y = R - 1e-4 cuts a chord of 28.3 from
// the circle of radius R = 1e6.
TEST(LineArcIntersection, NearTangentCrossingsStayApart) {
  for (const double radius : {1.0, 1e3, 1e6}) {
    SCOPED_TRACE(radius);
    const CEllipArc circle(ZqGePoint3d(0, 0, 0), ZqGeVector3d(radius, 0, 0), ZqGeVector3d(0, radius, 0), 0,
                           2 * std::numbers::pi);
    const double height = radius * (1 - 1e-10);
    const CLine line(ZqGePoint3d(-radius, height, 0), ZqGePoint3d(radius, height, 0));
    const double halfChord = std::sqrt((radius - height) * (radius + height));
    CRealArray onLine;
    CRealArray onArc;
    ASSERT_EQ(IntersectCurves(line, circle, onLine, onArc, 1e-9 * radius), kGeoOk);
    ASSERT_EQ(onLine.Count(), 2);
    for (int i = 0; i < 2; ++i) {
      ZqGePoint3d p;
      line.Evaluate(onLine[i], p);
      EXPECT_NEAR(std::abs(p.x), halfChord, 1e-6 * halfChord);
    }
  }
}

// The crossings of an arc that winds many times are those of its first turn, found as fast as those of one turn.
TEST(EllipseIntersection, ArcsOfHugeSweepCrossQuickly) {
  const CEllipArc circle(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), 0, 2 * std::numbers::pi);
  for (const double sweep : {1e3, 1e7, 1e9}) {
    SCOPED_TRACE(sweep);
    const CEllipArc winding(ZqGePoint3d(0, 0, 0), ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 0.5, 0), 0, sweep);
    const auto started = std::chrono::steady_clock::now();
    CRealArray onCircle;
    CRealArray onWinding;
    ASSERT_EQ(IntersectCurves(circle, winding, onCircle, onWinding, 1e-9), kGeoOk);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 0.5);
    ASSERT_EQ(onCircle.Count(), 4);
    for (double t : onCircle)
      EXPECT_NEAR(std::abs(std::remainder(t, std::numbers::pi)), std::atan(std::sqrt(0.2) / std::sqrt(0.8)), 1e-9);
  }
}

TEST(RefineIntersection, PolishesACrossingAndRefusesATouch) {
  const Placement xy;
  const CEllipArc a = PlacedEllipse(xy, 0, 0, 1, 1, 0);
  const CEllipArc b = PlacedEllipse(xy, 1, 0, 1, 1, 0);
  double t1 = 0, t2 = 0;
  ASSERT_EQ(RefineIntersection(a, b, 1.0, 2.0, t1, t2, 1e-12), kGeoOk);
  EXPECT_NEAR(t1, std::numbers::pi / 3, 1e-9);
  EXPECT_NEAR(t2, 2 * std::numbers::pi / 3, 1e-9);
  const CEllipArc touching = PlacedEllipse(xy, 2, 0, 1, 1, 0);
  EXPECT_EQ(RefineIntersection(a, touching, 0.1, std::numbers::pi - 0.1, t1, t2, 1e-9), kGeoNoResult);
}

}  // namespace
