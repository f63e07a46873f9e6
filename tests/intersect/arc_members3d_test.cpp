// The arcs' own intersections with planes, straight curves and each other, and the pair routines' special cases.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGePolyline3d.h"
#include "foundation/entity/GkGePlane.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"
#include "tests/intersect/PairTestSupport.h"

namespace {

using kvge_pairs_test::Outputs;

const auto* const kInstalled = testing::AddGlobalTestEnvironment(new kvge_pairs_test::PairsInstalled);

const GkGeTol kTol;

GkGeVector3d randomUnit(kvge_test::Generator& random) {
  return GkGeVector3d(kvge_test::Uniform(random, -1, 1), kvge_test::Uniform(random, -1, 1),
                      kvge_test::Uniform(random, -1, 1))
      .normal(GkGeTol());
}

GkArray<GkGePoint3d> vertices(std::initializer_list<GkGePoint3d> points) {
  GkArray<GkGePoint3d> out;
  for (const GkGePoint3d& p : points) out.append(p);
  return out;
}

TEST(CircArc3dPlane, CrossingsTangentsAndPlanesThroughTheCentreInGeneralPosition) {
  kvge_test::Generator random(81);
  for (int trial = 0; trial < 200; ++trial) {
    const GkGePoint3d centre = kvge_test::RandomPoint<GkGePoint3d>(random, 100.0);
    const GkGeVector3d normal = randomUnit(random);
    const double radius = kvge_test::LogUniform(random, 1e-2, 1e3);
    const GkGeCircArc3dImpl circle(centre, normal, radius);
    // A plane tilted against the circle's that meets it in the line a given fraction of the radius from the
    // centre: the line through centre + fraction r inPlane, perpendicular to inPlane.
    const GkGeVector3d inPlane = normal.perpVector().normal(kTol);
    const double slant = kvge_test::Uniform(random, -3, 3);
    for (const double fraction : {0.0, 0.6, 1.0, 1.001}) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << ", distance " << fraction << " radius");
      const GkGePlane plane(centre + inPlane * (fraction * radius), (inPlane + normal * slant).normal(kTol));
      int count = -1;
      GkGePoint3d p1(9, 9, 9), p2(9, 9, 9);
      const bool met = circle.intersectWith(plane.planarImpl(), count, p1, p2, kTol);
      if (fraction > 1.0) {
        EXPECT_FALSE(met);
        EXPECT_EQ(count, 0);
        EXPECT_THAT(p1, IsNear(GkGePoint3d(), 0.0));
        continue;
      }
      ASSERT_TRUE(met);
      ASSERT_EQ(count, 2);  // a tangent plane gives its point twice
      const double half = radius * std::sqrt(1 - fraction * fraction);
      const double eps = 1e-9 * (radius + 100);
      for (const GkGePoint3d& p : {p1, p2}) {
        EXPECT_NEAR(p.distanceTo(centre), radius, eps);
        EXPECT_NEAR((p - centre).dotProduct(normal), 0.0, eps);
        EXPECT_NEAR(plane.signedDistanceTo(p), 0.0, eps);
      }
      EXPECT_NEAR(p1.distanceTo(p2), 2 * half, 1e-6 * radius + eps);
    }
  }
}

TEST(CircArc3dPlane, CirclesTooLargeToSquareKeepFinitePoints) {
  // The squared radius overflows; the crossings of the plane x = 0 are still (0, +-r, 0).
  const double r = 1e200;
  const GkGeCircArc3dImpl circle(GkGePoint3d(0, 0, 0), GkGeVector3d(0, 0, 1), r);
  int count = -1;
  GkGePoint3d p1, p2;
  ASSERT_TRUE(
      circle.intersectWith(GkGePlane(GkGePoint3d(0, 0, 0), GkGeVector3d(1, 0, 0)).planarImpl(), count, p1, p2, kTol));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::abs(p1.y), r);
  EXPECT_EQ(std::abs(p2.y), r);
}

TEST(CircArc3dPlane, ParallelPlanesGiveFalse) {
  const GkGeCircArc3dImpl circle(GkGePoint3d(1, 2, 3), GkGeVector3d(0, 0, 1), 2.0);
  for (const double z : {3.0, 5.0}) {
    int count = -1;
    GkGePoint3d p1, p2;
    EXPECT_FALSE(circle.intersectWith(GkGePlane(GkGePoint3d(0, 0, z), GkGeVector3d(0, 0, -1)).planarImpl(), count, p1,
                                      p2, kTol));
    EXPECT_EQ(count, 0);
  }
}

TEST(CircArc3dArc, ArcsInTwoPlanesMeetOnTheirCommonLine) {
  const GkGeCircArc3d inXY(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 2 * std::numbers::pi);
  const GkGeCircArc3d inXZ(GkGePoint3d(), GkGeVector3d(0, 1, 0), GkGeVector3d(1, 0, 0), 1.0, 0.0, 2 * std::numbers::pi);
  int count = 0;
  GkGePoint3d p1, p2;
  ASSERT_TRUE(inXY.arcImpl().intersectWith(inXZ.arcImpl(), count, p1, p2, kTol));
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(std::abs(p1.x), 1.0, 1e-12);
  EXPECT_THAT(p1 + (p2 - GkGePoint3d()), IsNear(GkGePoint3d(), 1e-12));  // (1, 0, 0) and (-1, 0, 0)

  // A tilted circle through one point of the other: that point once.
  const GkGeCircArc3d tilted(GkGePoint3d(1, 0, 1), GkGeVector3d(0, 1, 0), GkGeVector3d(1, 0, 0), 1.0, 0.0,
                             2 * std::numbers::pi);
  ASSERT_TRUE(inXY.arcImpl().intersectWith(tilted.arcImpl(), count, p1, p2, kTol));
  ASSERT_EQ(count, 1);
  EXPECT_THAT(p1, IsNear(GkGePoint3d(1, 0, 0), 1e-9));
}

TEST(CircArc3dArc, CoplanarCasesByTheirDistance) {
  const GkGeVector3d z(0, 0, 1), x(1, 0, 0);
  const GkGeCircArc3d unit(GkGePoint3d(), z, x, 1.0, 0.0, 2 * std::numbers::pi);
  struct Case {
    const char* name;
    GkGePoint3d centre;
    double radius;
    int count;
    GkGePoint3d first;
  };
  const Case cases[] = {
      {"the same circle", GkGePoint3d(), 1.0, 0, {}},
      {"touching from outside", GkGePoint3d(3, 0, 0), 2.0, 1, {1, 0, 0}},
      {"touching from inside", GkGePoint3d(0.5, 0, 0), 0.5, 1, {1, 0, 0}},
      {"too far apart", GkGePoint3d(3.1, 0, 0), 2.0, 0, {}},
      {"one inside the other", GkGePoint3d(0.1, 0, 0), 0.5, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GkGeCircArc3d other(c.centre, z, x, c.radius, 0.0, 2 * std::numbers::pi);
    int count = -1;
    GkGePoint3d p1, p2;
    EXPECT_EQ(unit.arcImpl().intersectWith(other.arcImpl(), count, p1, p2, kTol), c.count > 0);
    EXPECT_EQ(count, c.count);
    if (c.count > 0) {
      EXPECT_THAT(p1, IsNear(c.first, 1e-9));
    }
  }
}

// Beside an arc whose centre and radius are so large that their rounding exceeds the other arc's size, the other arc
// is a dot at the large one's resolution: their common points, in either order, lie on the small arc itself, at its
// parameters there; a segment's common points with it lie on the segment. The curves run as given, moved and turned.
TEST(CircArc3dArc, SmallCurvesMeetAnArcTooLargeToResolveThemOnlyOnThemselves) {
  const auto throughThree = [](const GkGePoint3d& p1, const GkGePoint3d& p2, const GkGePoint3d& p3) {
    GkGeCircArc3d arc(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
    ZqGe::ErrorCondition status = ZqGe::kOk;
    arc.set(p1, p2, p3, status);
    EXPECT_EQ(status, ZqGe::kOk);
    return arc;
  };
  // A radius of 3.3e7; the large arc, of radius 2e135, starts at the small one's end and runs out to 4e71.
  const GkGePoint3d meeting(31750000, 31750000, 31750000);
  const GkGeCircArc3d small =
      throughThree(GkGePoint3d(31750000, 31750000, -27000000), GkGePoint3d(31750000, 31.75, 31750000), meeting);
  const GkGeCircArc3d large = throughThree(meeting, GkGePoint3d(-29, -4.2525583765065142e71, 1.95e-5),
                                           GkGePoint3d(-1.45e-5, -4.1410478080743383e71, 1.95e-5));
  const GkGeMatrix3d placements[] = {GkGeMatrix3d(), GkGeMatrix3d::translation(GkGeVector3d(1e6, -2e6, 3e6)),
                                     GkGeMatrix3d::rotation(0.7, GkGeVector3d(1, -2, 0.5), GkGePoint3d(1, 2, 3))};
  for (const GkGeMatrix3d& placement : placements) {
    GkGeCircArc3d a = small, b = large;
    a.transformBy(placement);
    b.transformBy(placement);
    const double rounding =
        std::numeric_limits<double>::epsilon() * (a.center().asVector().length() + std::abs(a.radius()));
    for (const bool smallFirst : {true, false}) {
      SCOPED_TRACE(smallFirst ? "small arc first" : "large arc first");
      GkArray<GkGePoint3d> points;
      GkArray<double> paramsOnFirst, paramsOnSecond;
      GkArray<GkGeInterval> overlapsOnFirst, overlapsOnSecond;
      const GkGeCircArc3d& first = smallFirst ? a : b;
      const GkGeCircArc3d& second = smallFirst ? b : a;
      // The two share the small arc's end.
      ASSERT_TRUE(
          first.intersectWith(second, points, paramsOnFirst, paramsOnSecond, overlapsOnFirst, overlapsOnSecond));
      EXPECT_GE(points.length(), 1);
      const GkArray<double>& onSmall = smallFirst ? paramsOnFirst : paramsOnSecond;
      for (int i = 0; i < points.length(); ++i) {
        const GkGeVector3d radial = points[i] - a.center();
        const double outOfPlane = radial.dotProduct(a.normal());
        const double inPlane = (radial - a.normal() * outOfPlane).length();
        EXPECT_LE(std::abs(outOfPlane), 64 * rounding);
        EXPECT_NEAR(inPlane, a.radius(), 64 * rounding);
        EXPECT_THAT(a.evalPoint(onSmall[i]), IsNear(points[i], 64 * rounding));
      }
    }
    // A segment through the meeting point, short beside the large arc's rounding: whatever it reports lies on it.
    GkGePoint3d from = meeting - GkGeVector3d(1e6, 2e6, 0), to = meeting + GkGeVector3d(1e6, 2e6, 0);
    from.transformBy(placement);
    to.transformBy(placement);
    const GkGeLineSeg3d segment(from, to);
    const double segmentRounding =
        std::numeric_limits<double>::epsilon() * std::max(from.asVector().length(), to.asVector().length());
    for (const bool segmentFirst : {true, false}) {
      SCOPED_TRACE(segmentFirst ? "segment first" : "large arc first");
      GkArray<GkGePoint3d> points;
      GkArray<double> paramsOnFirst, paramsOnSecond;
      GkArray<GkGeInterval> overlapsOnFirst, overlapsOnSecond;
      const GkGeCurve3d& first = segmentFirst ? static_cast<const GkGeCurve3d&>(segment) : b;
      const GkGeCurve3d& second = segmentFirst ? static_cast<const GkGeCurve3d&>(b) : segment;
      ASSERT_TRUE(
          first.intersectWith(second, points, paramsOnFirst, paramsOnSecond, overlapsOnFirst, overlapsOnSecond));
      EXPECT_GE(points.length(), 1);
      for (const GkGePoint3d& p : points) {
        // The nearest point of the segment, by the projection clamped to its ends.
        const GkGeVector3d along = to - from;
        const double share = std::clamp((p - from).dotProduct(along) / along.lengthSqrd(), 0.0, 1.0);
        EXPECT_THAT(p, IsNear(from + along * share, 64 * segmentRounding));
      }
    }
  }
}

TEST(CircArc3dLine, ATangentLineMeetsOnceASecantTwice) {
  const GkGeCircArc3d circle(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2.0, 0.0,
                             2 * std::numbers::pi);
  Outputs tangent, secant;
  EXPECT_TRUE(tangent.intersect(GkGeLine3d(GkGePoint3d(2, -5, 0), GkGeVector3d(0, 1, 0)), circle));
  ASSERT_EQ(tangent.found(), 1);
  EXPECT_THAT(tangent.points[1], IsNear(GkGePoint3d(2, 0, 0), 1e-9));
  EXPECT_TRUE(secant.intersect(GkGeLine3d(GkGePoint3d(1, -5, 0), GkGeVector3d(0, 1, 0)), circle));
  EXPECT_EQ(secant.found(), 2);
}

TEST(EllipArc3dPlane, TheDefaultEllipseAgainstPlanesAcrossIt) {
  const GkGeEllipArc3dImpl unit;
  struct Case {
    double x;
    int count;
  };
  for (const Case c : {Case{0.5, 2}, Case{1.0, 2}, Case{1.5, 0}, Case{0.0, 2}}) {
    SCOPED_TRACE(c.x);
    int count = -1;
    GkGePoint3d p1, p2;
    EXPECT_EQ(
        unit.intersectWith(GkGePlane(GkGePoint3d(c.x, 0, 0), GkGeVector3d(1, 0, 0)).planarImpl(), count, p1, p2, kTol),
        c.count > 0);
    ASSERT_EQ(count, c.count);
    if (count == 0) continue;
    const double y = std::sqrt(1 - c.x * c.x);
    EXPECT_THAT(p1, IsNear(GkGePoint3d(c.x, p1.y > 0 ? y : -y, 0), 1e-12));
    EXPECT_THAT(p2, IsNear(GkGePoint3d(c.x, p1.y > 0 ? -y : y, 0), 1e-12));
  }
}

TEST(EllipArc3dPlane, TangentPlanesOfSkewEllipsesInGeneralPositionTouchThem) {
  kvge_test::Generator random(82);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    const GkGePoint3d centre = kvge_test::RandomPoint<GkGePoint3d>(random, 100.0);
    const GkGeVector3d major = randomUnit(random);
    const GkGeVector3d minor = (major.perpVector().normal(kTol) + major * kvge_test::Uniform(random, -0.8, 0.8));
    const GkGeEllipArc3dImpl ellipse(centre, major, minor, kvge_test::LogUniform(random, 0.1, 100),
                                     kvge_test::LogUniform(random, 0.1, 100));
    // The plane through the point at t that holds the tangent there, tilted out of the ellipse's plane.
    const double t = kvge_test::RandomAngle(random);
    const GkGePoint3d touch = ellipse.evalPoint(t);
    const GkGeVector3d tangent = ellipse.tangentAtAngle(t);
    const GkGeVector3d outward = ellipse.normal().crossProduct(tangent);
    const GkGeVector3d planeNormal = (outward + ellipse.normal() * kvge_test::Uniform(random, -1, 1)).normal(kTol);
    int count = 0;
    GkGePoint3d p1, p2;
    ASSERT_TRUE(ellipse.intersectWith(GkGePlane(touch, planeNormal).planarImpl(), count, p1, p2, kTol));
    EXPECT_EQ(count, 2);
    EXPECT_THAT(p1, IsNear(touch, 1e-5));
  }
}

TEST(EllipArc3dLine, LinesMeetTheEllipseThroughTheirProjectionSegmentsOnlyWhereTheyAre) {
  const GkGeEllipArc3dImpl unit;
  const double y = std::sqrt(0.75);
  int count = 0;
  GkGePoint3d p1, p2;
  EXPECT_TRUE(unit.intersectWith(GkGeLine3dImpl(GkGePoint3d(0.5, 0, 7), GkGeVector3d(0, 1, 0)), count, p1, p2, kTol));
  EXPECT_EQ(count, 2);
  EXPECT_THAT(p1.y > 0 ? p1 : p2, IsNear(GkGePoint3d(0.5, y, 0), 1e-12));
  EXPECT_FALSE(
      unit.intersectWith(GkGeLineSeg3dImpl(GkGePoint3d(0.5, -2, 7), GkGePoint3d(0.5, 2, 7)), count, p1, p2, kTol));
  EXPECT_TRUE(unit.intersectWith(GkGeLine3dImpl(GkGePoint3d(1, 0, -3), GkGeVector3d(0, 0, 1)), count, p1, p2, kTol));
  EXPECT_EQ(count, 1);
  EXPECT_THAT(p1, IsNear(GkGePoint3d(1, 0, 0), 1e-12));

  // The pair routine keeps only points on the line itself: a line through the centre out of the plane meets the
  // ellipse nowhere, though its projection crosses it twice.
  const GkGeEllipArc3d flat(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 2.0, 1.0);
  Outputs out;
  EXPECT_FALSE(out.intersect(GkGeLine3d(GkGePoint3d(), GkGeVector3d(1, 0, 1)), flat));
  EXPECT_EQ(out.found(), 0);
}

TEST(EllipArc3dLine, SkewAxesAfterAShearStillMeetLinesOnTheCurve) {
  GkGeMatrix3d shear;
  shear(0, 1) = 1.0;  // x += y
  for (const double y : {-0.9, 0.3, 0.99}) {
    SCOPED_TRACE(y);
    GkGeEllipArc3d sheared;
    sheared.transformBy(shear);
    // The sheared unit circle holds (x + y, y) for x^2 + y^2 = 1.
    const double x = std::sqrt(1 - y * y);
    Outputs out;
    EXPECT_TRUE(out.intersect(GkGeLine3d(GkGePoint3d(-5, y, 0), GkGeVector3d(1, 0, 0)), sheared));
    ASSERT_EQ(out.found(), 2);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_NEAR(std::abs(out.points[k].x - y), x, 1e-9);
      EXPECT_NEAR(out.points[k].y, y, 1e-12);
      EXPECT_THAT(sheared.evalPoint(out.onB[k]), IsNear(out.points[k], 1e-9));
    }
  }
}

TEST(PolylinePairs3d, AVertexOnTheCurveCountsOnce) {
  // The circle of radius 2 about the origin: the first edge ends on it at (2, 0) after crossing it at (-2, 0); the
  // second starts there and leaves through (10/13, 24/13). The vertex is found by both edges.
  const GkGeCircArc3d circle(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2.0, 0.0,
                             2 * std::numbers::pi);
  const GkGePolyline3d polyline(vertices({{-3, 0, 0}, {2, 0, 0}, {0, 3, 0}}));
  Outputs out;
  ASSERT_TRUE(out.intersect(polyline, circle));
  ASSERT_EQ(out.found(), 3);
  const GkGePoint3d expected[] = {{2, 0, 0}, {-2, 0, 0}, {10.0 / 13, 24.0 / 13, 0}};
  for (const GkGePoint3d& point : expected) {
    int k = 1;
    while (k < 3 && out.points[k].distanceTo(point) > 1e-9) ++k;
    EXPECT_THAT(out.points[k], IsNear(point, 1e-9));
    EXPECT_THAT(polyline.evalPoint(out.onA[k]), IsNear(point, 1e-9));
  }

  // A line through a shared vertex, and a line crossing twice: arc lengths from the first vertex.
  const GkGePolyline3d vee(vertices({{0, 0, 0}, {3, 4, 0}, {6, 0, 0}}));
  Outputs throughVertex, twice;
  ASSERT_TRUE(throughVertex.intersect(GkGeLine3d(GkGePoint3d(3, -1, 0), GkGeVector3d(0, 1, 0)), vee));
  ASSERT_EQ(throughVertex.found(), 1);
  EXPECT_NEAR(throughVertex.onB[1], 5.0, 1e-12);
  ASSERT_TRUE(twice.intersect(GkGeLine3d(GkGePoint3d(-1, 2, 0), GkGeVector3d(1, 0, 0)), vee));
  ASSERT_EQ(twice.found(), 2);
  EXPECT_NEAR(twice.onB[1], 2.5, 1e-12);
  EXPECT_NEAR(twice.onB[2], 7.5, 1e-12);
}

TEST(PolylinePairs3d, JunctionsOfASegmentAndAPolylineInGeneralPositionAreFound) {
  kvge_test::Generator random(83);
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    const double size = kvge_test::LogUniform(random, 1e-2, 1e3);
    const GkGePoint3d p = kvge_test::RandomPoint<GkGePoint3d>(random, size);
    const GkGePoint3d q = kvge_test::RandomPoint<GkGePoint3d>(random, size);
    const GkGePoint3d a = kvge_test::RandomPoint<GkGePoint3d>(random, size);
    const GkGePoint3d c = kvge_test::RandomPoint<GkGePoint3d>(random, size);
    const double f = kvge_test::Uniform(random, 0.1, 0.9);
    const GkGeLineSeg3d segment(p, q);

    // A polyline vertex on the segment: both edges end there, and the point counts once.
    const GkGePoint3d onSegment = p + (q - p) * f;
    const GkGePolyline3d corner(vertices({a, onSegment, c}));
    Outputs atVertex;
    ASSERT_TRUE(atVertex.intersect(segment, corner));
    ASSERT_EQ(atVertex.found(), 1);
    EXPECT_THAT(atVertex.points[1], IsNear(onSegment, 1e-9 * size));
    EXPECT_NEAR(atVertex.onA[1], f, 1e-9);
    EXPECT_NEAR(atVertex.onB[1], a.distanceTo(onSegment), 1e-9 * size);

    // The segment ending on an edge of a polyline in its plane.
    const GkGePoint3d onEdge = a + (c - a) * f;
    const GkGePolyline3d edge(vertices({a, c}));
    Outputs atEnd;
    ASSERT_TRUE(atEnd.intersect(GkGeLineSeg3d(onEdge + (q - p), onEdge), edge));
    ASSERT_EQ(atEnd.found(), 1);
    EXPECT_THAT(atEnd.points[1], IsNear(onEdge, 1e-9 * size));
  }
}

TEST(LinearPairs3d, ALineAlongASegmentOverlapsItAndTheSegmentSeesTheLineFromItsSide) {
  const GkGeLine3d line(GkGePoint3d(1, 1, 1), GkGeVector3d(2, 0, 0));
  const GkGeLineSeg3d segment(GkGePoint3d(4, 1, 1), GkGePoint3d(2, 1, 1));
  Outputs fromLine, fromSegment;
  ASSERT_TRUE(fromLine.intersect(line, segment));
  EXPECT_EQ(fromLine.found(), 0);
  ASSERT_EQ(fromLine.overlapsA.length(), 2);
  // On the line the parameters of the segment's start and end, in that order; on the segment its interval.
  EXPECT_NEAR(fromLine.overlapsA[1].lowerBound(), 1.5, 1e-12);
  EXPECT_NEAR(fromLine.overlapsA[1].upperBound(), 0.5, 1e-12);
  EXPECT_EQ(fromLine.overlapsB[1].lowerBound(), 0.0);
  EXPECT_EQ(fromLine.overlapsB[1].upperBound(), 1.0);
  ASSERT_TRUE(fromSegment.intersect(segment, line));
  ASSERT_EQ(fromSegment.overlapsA.length(), 2);
  EXPECT_EQ(fromSegment.overlapsA[1].upperBound(), 1.0);  // the segment's own interval, now on this side

  // Two collinear segments give false (no overlap is reported between segments).
  Outputs collinear;
  EXPECT_FALSE(collinear.intersect(segment, GkGeLineSeg3d(GkGePoint3d(3, 1, 1), GkGePoint3d(7, 1, 1))));
  EXPECT_TRUE(collinear.appendedOnly());
}

TEST(CurvePairs3dDegenerate, DegenerateCurvesGiveFalseOrTheirError) {
  const GkGeLine3d line(GkGePoint3d(-1, 0, 0), GkGeVector3d(1, 0, 0));
  const GkGeLineSeg3d across(GkGePoint3d(0, -1, 0), GkGePoint3d(0, 1, 0));
  const GkGeCircArc3d point(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 0.0, 0.0,
                            2 * std::numbers::pi);
  const GkGeEllipArc3d flatEllipse(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 1.0, 0.0);
  const GkGeEllipArc3d noSweep(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 1.0, 1.0, 0.3, 0.3);
  const GkGeLineSeg3d noLength(GkGePoint3d(0, 0, 0), GkGePoint3d(0, 0, 0));
  const GkGePolyline3d oneVertex(vertices({{0, 0, 0}}));
  const GkGePolyline3d repeated(vertices({{-1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
  const GkGePolyline3d empty{GkArray<GkGePoint3d>()};
  const GkGeLine3d noDirection{GkGePoint3d(), GkGeVector3d()};
  const GkGeNurbCurve3d emptyNurbs;
  struct Case {
    const char* name;
    const GkGeCurve3d& a;
    const GkGeCurve3d& b;
    int error;  // the code raised, or -1 for an answer
    int found;  // points found when answered
  };
  const Case cases[] = {
      {"line and a point circle (its centre)", line, point, -1, 1},
      {"a point circle and a segment", point, across, -1, 1},
      {"line and a flat ellipse", line, flatEllipse, -1, 0},
      {"segment and an ellipse of no sweep", across, noSweep, -1, 0},
      {"segment of no length and a polyline", noLength, repeated, -1, 0},
      {"line and a polyline of one vertex", line, oneVertex, -1, 0},
      {"segment and a polyline with repeated vertices", across, repeated, -1, 1},
      {"ellipse and a polyline of one vertex", flatEllipse, oneVertex, -1, 0},
      {"line without direction and a line", noDirection, line, kGeInvalidInput, 0},
      {"segment and a polyline without vertices", across, empty, kGeInvalidIndex, 0},
      {"line and an empty NURBS curve", line, emptyNurbs, -1, 0},
      {"segment of no length and an empty NURBS curve", noLength, emptyNurbs, -1, 0},
      {"an empty NURBS curve and a circle", emptyNurbs, point, -1, 0},
      {"line without direction and a circle", noDirection, point, kGeInvalidInput, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    bool answer = true;
    const int code = kvge_test::ErrorCodeOf([&] { answer = out.intersect(c.a, c.b); });
    EXPECT_EQ(code, c.error);
    EXPECT_TRUE(out.appendedOnly());
    if (code == -1) {
      EXPECT_EQ(answer, c.found > 0);
      EXPECT_EQ(out.found(), c.found);
    }
  }
}

}  // namespace

namespace {

TEST(CircArc3dLine, ABackwardArcKeepsItsOwnRangeInEitherOrder) {
  // From angle 1 back to 1 - 0.717: a line through the centre at angle 0.6 meets it once, there.
  GkGeCircArc3d arc(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
  arc.setAngles(1.0, -6.0);
  ASSERT_LT(arc.arcImpl().sweep(), 0.0);
  const GkGeLine3d line(GkGePoint3d(), GkGeVector3d(std::cos(0.6), std::sin(0.6), 0));
  Outputs fromLine, fromArc;
  ASSERT_TRUE(fromLine.intersect(line, arc));
  ASSERT_TRUE(fromArc.intersect(arc, line));
  ASSERT_EQ(fromLine.found(), 1);
  ASSERT_EQ(fromArc.found(), 1);
  const GkGePoint3d expected(std::cos(0.6), std::sin(0.6), 0);
  EXPECT_THAT(fromLine.points[1], IsNear(expected, 1e-12));
  EXPECT_THAT(fromArc.points[1], IsNear(expected, 1e-12));
  EXPECT_THAT(arc.evalPoint(fromArc.onA[1]), IsNear(expected, 1e-12));
}

}  // namespace
