// The curve queries of the exported 2D curves, against closed forms of segments, arcs and lines.

#include <KvGe/ZqGeBoundBlock2d.h>
#include <KvGe/ZqGeCircArc2d.h>
#include <KvGe/ZqGeEllipArc2d.h>
#include <KvGe/ZqGeInterval.h>
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGeLine2d.h>
#include <KvGe/ZqGeLineSeg2d.h>
#include <KvGe/ZqGePolyline2d.h>
#include <KvGe/ZqGeRay2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "support/GeMatchers.h"

namespace {

using kvge_test::IsNear;

// The angle is absolute, counter-clockwise from +x, so the result can be compared directly with
// evalPoint, whose parameter on circular arcs is that same angle. For the unit circle at the
// origin, 1.75 pi gives about (0.707, -0.707).
ZqGePoint2d polar(const ZqGePoint2d& centre, double radius, double angle) {
  return ZqGePoint2d(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

// Taking the block by const reference lets the tests pass the temporary that orthoBoundBlock()
// returns; it lives until this call ends.
void minMax(const ZqGeBoundBlock2d& block, ZqGePoint2d& minPoint, ZqGePoint2d& maxPoint) {
  block.getMinMaxPoints(minPoint, maxPoint);
}

// With a length of 10, parameter and length differ by a factor of ten, so a query that confused
// them would show: length 4 belongs to parameter 0.4.
TEST(Curve2dQueries, SegmentAnswersInItsUnitParameter) {
  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(10, 0));
  bool ok = false;
  EXPECT_THAT(segment.evalPoint(0.3, &ok), IsNear(ZqGePoint2d(3, 0), 1e-15));
  EXPECT_TRUE(ok);
  // The derivative is taken by the unit parameter, so it is the whole vector from start to end
  // with length 10, not a unit direction.
  EXPECT_THAT(segment.getFirstDeriv(0.3, &ok), IsNear(ZqGeVector2d(10, 0), 0));
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(segment.paramOfDis(4, &ok), 0.4);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(segment.distanceOfParam(0.4, &ok), 4);
  EXPECT_TRUE(ok);
  // Both points begin off the segment, so a call that returned true without writing its output
  // would fail the comparisons below.
  ZqGePoint2d start(9, 9), end(9, 9);
  EXPECT_TRUE(segment.hasStartPoint(start));
  EXPECT_TRUE(segment.hasEndPoint(end));
  EXPECT_THAT(start, IsNear(ZqGePoint2d(0, 0), 0));
  EXPECT_THAT(end, IsNear(ZqGePoint2d(10, 0), 0));
  ZqGeInterval interval;
  // Preset to a range that differs from [0, 1] at both bounds, so getInterval must replace each of
  // them.
  interval.set(-5, 5);
  segment.getInterval(interval);
  EXPECT_EQ(interval.lowerBound(), 0.0);
  EXPECT_EQ(interval.upperBound(), 1.0);
}

// The engine measures along the curve; the kernel measures to the line.
TEST(Curve2dQueries, DistanceToIsTheLengthToTheFootOnSegments) {
  bool ok = false;
  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(10, 0));
  // The foot of (5, 3) is (5, 0), five along from the start, while the gap across is 3. The two
  // meanings of distance thus give different numbers here and on the line below.
  EXPECT_DOUBLE_EQ(segment.distanceTo(ZqGePoint2d(5, 3), ZqGeContext::gTol, &ok), 5);
  EXPECT_TRUE(ok);
  const ZqGeLine2d line(ZqGePoint2d(0, 0), ZqGePoint2d(10, 0));
  EXPECT_NEAR(line.distanceTo(ZqGePoint2d(5, 3), ZqGeContext::gTol, &ok), 3, 1e-14);
  EXPECT_TRUE(ok);
  // No foot beyond the end: 0, flag false.
  EXPECT_EQ(segment.distanceTo(ZqGePoint2d(12, 1), ZqGeContext::gTol, &ok), 0);
  // The flag was left true by the query on the line, so the failing call itself must have cleared
  // it.
  EXPECT_FALSE(ok);
}

TEST(Curve2dQueries, ParamOfBeyondAnEndIsUnclampedAndFlaggedFalse) {
  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(10, 0));
  bool ok = true;
  // 12 / 10 = 1.2: the value still tells how far past the end the point lies, and only the flag
  // tells that it is off the segment. Callers that need a parameter within [0, 1] must check the
  // flag.
  EXPECT_DOUBLE_EQ(segment.paramOf(ZqGePoint2d(12, 0), ZqGeContext::gTol, &ok), 1.2);
  EXPECT_FALSE(ok);
  // For the same point the closest-point query does clamp, to the end (10, 0), and counts that as
  // success.
  EXPECT_THAT(segment.closestPointTo(ZqGePoint2d(12, 0), ZqGeContext::gTol, &ok), IsNear(ZqGePoint2d(10, 0), 0));
  EXPECT_TRUE(ok);
  // The offset of 2 to the side does not matter: the flag asks whether the foot falls within the
  // segment, not whether the point lies on it.
  EXPECT_DOUBLE_EQ(segment.paramOf(ZqGePoint2d(7, -2), ZqGeContext::gTol, &ok), 0.7);
  EXPECT_TRUE(ok);
}

// Full circles in every sense and turn keep their whole turn; the parameter is the counter-clockwise angle.
TEST(Curve2dQueries, FullCirclesKeepTheirWholeTurn) {
  const ZqGePoint2d centre(2, -1);
  const double radius = 3;
  // Each turn rotates the reference vector from which the kernel measures its angles, which may
  // move the start of the interval but not its width.
  for (const double turn : {0.0, 0.5, 2.0, 4.0}) {
    for (const bool clockwise : {false, true}) {
      SCOPED_TRACE(testing::Message() << "turn " << turn << (clockwise ? " clockwise" : ""));
      const ZqGeCircArc2d circle(centre, radius, 0, 2 * std::numbers::pi, ZqGeVector2d(std::cos(turn), std::sin(turn)),
                                 clockwise);
      ZqGeInterval interval;
      circle.getInterval(interval);
      // The ends of a full circle coincide, so reducing angles modulo a turn could collapse the
      // sweep to zero; the width must stay 2 pi.
      EXPECT_NEAR(interval.upperBound() - interval.lowerBound(), 2 * std::numbers::pi, 1e-14);
      bool ok = false;
      EXPECT_NEAR(circle.distanceOfParam(interval.upperBound(), &ok), 2 * std::numbers::pi * radius, 1e-12);
      EXPECT_TRUE(ok);
      // One radian past the lower bound lies inside the interval wherever that begins. The turn is
      // not added to t in the comparison, because t is already the absolute angle.
      const double t = interval.lowerBound() + 1.0;
      EXPECT_THAT(circle.evalPoint(t, &ok), IsNear(polar(centre, radius, t), 1e-14));
      ZqGePoint2d minPoint, maxPoint;
      minMax(circle.orthoBoundBlock(), minPoint, maxPoint);
      // Centre (2, -1) plus and minus the radius 3 gives (-1, -4) and (5, 2), whatever the turn or
      // sense.
      EXPECT_THAT(minPoint, IsNear(ZqGePoint2d(-1, -4), 1e-14));
      EXPECT_THAT(maxPoint, IsNear(ZqGePoint2d(5, 2), 1e-14));
    }
  }
}

// Any arc, turned and in either sense: the engine runs from the kernel's start point (its end point when clockwise)
// through the same sweep.
TEST(Curve2dQueries, ArcsKeepTheirEndsAndSweepInEveryTurnAndSense) {
  const ZqGePoint2d centre(-3, 2);
  for (const double turn : {0.0, 1.0, 3.0, 5.5, -2.0}) {
    // The sweeps are 1, 4 and 2.2 radians. The second exceeds half a turn, so taking the shorter
    // way round would fail, and with the turns above the angles fall below zero and beyond 2 pi
    // (5.5 + 6.2 = 11.7).
    for (const auto& [start, end] : {std::pair{0.0, 1.0}, std::pair{1.0, 5.0}, std::pair{4.0, 6.2}}) {
      for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(testing::Message() << turn << " " << start << " " << end << (clockwise ? " clockwise" : ""));
        const ZqGeCircArc2d arc(centre, 2, start, end, ZqGeVector2d(std::cos(turn), std::sin(turn)), clockwise);
        ZqGePoint2d first, last;
        ASSERT_TRUE(arc.hasStartPoint(first));
        ASSERT_TRUE(arc.hasEndPoint(last));
        EXPECT_THAT(first, IsNear(clockwise ? arc.endPoint() : arc.startPoint(), 1e-14));
        EXPECT_THAT(last, IsNear(clockwise ? arc.startPoint() : arc.endPoint(), 1e-14));
        ZqGeInterval interval;
        arc.getInterval(interval);
        bool ok = false;
        // At the upper bound the length from the start is the whole arc, radius times sweep: from
        // 1 to 5 it is 2 * 4 = 8 in either sense.
        EXPECT_NEAR(arc.distanceOfParam(interval.upperBound(), &ok), 2 * (end - start), 1e-13);
        EXPECT_TRUE(ok);
      }
    }
  }
}

// A clockwise arc is queried counter-clockwise: from its own end point, by absolute angle.
TEST(Curve2dQueries, ClockwiseArcRunsCounterClockwiseOverTheSamePoints) {
  const ZqGePoint2d centre(0, 0);
  // Clockwise from angle 0 to -pi/2: counter-clockwise from 3 pi / 2 to 2 pi.
  const ZqGeCircArc2d arc(centre, 1, 0, std::numbers::pi / 2, ZqGeVector2d(1, 0), true);
  ZqGeInterval interval;
  arc.getInterval(interval);
  EXPECT_NEAR(interval.lowerBound(), 1.5 * std::numbers::pi, 1e-15);
  EXPECT_NEAR(interval.upperBound(), 2 * std::numbers::pi, 1e-15);
  ZqGePoint2d start;
  ASSERT_TRUE(arc.hasStartPoint(start));
  // This is the kernel's end point; the kernel's own start, (1, 0), is where the engine's interval
  // ends.
  EXPECT_THAT(start, IsNear(ZqGePoint2d(0, -1), 1e-15));
  bool ok = false;
  EXPECT_THAT(arc.evalPoint(1.75 * std::numbers::pi, &ok), IsNear(polar(centre, 1, 1.75 * std::numbers::pi), 1e-15));
  EXPECT_TRUE(ok);
  // The point is at radius 5 on the ray through the arc's middle, so its foot is a quarter of pi
  // along from (0, -1). The straight gap to the arc would be 4.
  EXPECT_NEAR(arc.distanceTo(polar(centre, 5, 1.75 * std::numbers::pi), ZqGeContext::gTol, &ok), std::numbers::pi / 4,
              1e-14);
  EXPECT_TRUE(ok);
  // On a unit radius length equals angle, so pi / 8 is added to the lower bound: 1.5 pi + 0.125 pi
  // = 1.625 pi.
  EXPECT_NEAR(arc.paramOfDis(std::numbers::pi / 8, &ok), 1.625 * std::numbers::pi, 1e-14);
  EXPECT_TRUE(ok);
}

TEST(Curve2dQueries, TinyArcsKeepTheirGeometry) {
  const ZqGePoint2d centre(5, 5);
  for (const double radius : {1e-6, 1e-7}) {
    SCOPED_TRACE(radius);
    const ZqGeCircArc2d arc(centre, radius, 0, std::numbers::pi, ZqGeVector2d(1, 0), false);
    bool ok = false;
    // Near the coordinate 5 neighbouring doubles are about 9e-16 apart, so 1e-15 is about as close
    // as a point can be held. It is still only 1e-8 of the smaller radius.
    EXPECT_THAT(arc.evalPoint(std::numbers::pi / 2, &ok), IsNear(polar(centre, radius, std::numbers::pi / 2), 1e-15));
    EXPECT_TRUE(ok);
    // The length does not depend on where the centre lies, so it is held to a relative error, with
    // a tiny absolute allowance added. For radius 1e-7 the bound is about 4e-22.
    EXPECT_NEAR(arc.distanceOfParam(std::numbers::pi, &ok), std::numbers::pi * radius,
                1e-15 * std::numbers::pi * radius + 1e-22);
  }
}

TEST(Curve2dQueries, EllipticalArcsAnswerByAngleButHaveNoLengthInverse) {
  const ZqGeEllipArc2d ellipse(ZqGePoint2d(1, 1), ZqGeVector2d(1, 0), ZqGeVector2d(0, 1), 4, 2, 0, std::numbers::pi);
  bool ok = false;
  EXPECT_THAT(
      ellipse.evalPoint(std::numbers::pi / 3, &ok),
      IsNear(ZqGePoint2d(1 + 4 * std::cos(std::numbers::pi / 3), 1 + 2 * std::sin(std::numbers::pi / 3)), 1e-14));
  EXPECT_TRUE(ok);
  // Zero is also the ellipse's start parameter, so the value alone cannot be told from an answer;
  // only the flag shows that there is none.
  EXPECT_EQ(ellipse.paramOfDis(1.0, &ok), 0.0);
  EXPECT_FALSE(ok);
  ZqGePoint2d minPoint, maxPoint;
  minMax(ellipse.orthoBoundBlock(), minPoint, maxPoint);
  // Only the upper half is swept: y runs from the centre's 1 up to 3, while the full ellipse would
  // reach down to -1.
  EXPECT_THAT(minPoint, IsNear(ZqGePoint2d(-3, 1), 1e-14));
  EXPECT_THAT(maxPoint, IsNear(ZqGePoint2d(5, 3), 1e-14));
}

// Each end of an arc is its own foot, also where the foot equation vanishes there only to within its rounding (this
// skew ellipse of negative radii came from the fuzz program), and on a bulge polyline the length before the start
// runs negative and leads back to the same point.
TEST(Curve2dQueries, EndsAreTheirOwnFeetAndLengthsBeforeTheStartAreNegative) {
  // The axes are not perpendicular, and the sweep from -5.75 to 0.25 is 6 radians, just short of a
  // full turn.
  const ZqGeEllipArc2d ellipse(ZqGePoint2d(17.25, 18.5), ZqGeVector2d(10.5, -1.975e-5), ZqGeVector2d(31.75, 30.5),
                               -3.75, -21.5, -5.75, 0.25);
  ZqGeInterval interval;
  ellipse.getInterval(interval);
  bool ok = false;
  for (double t : {interval.lowerBound(), interval.upperBound()}) {
    const ZqGePoint2d end = ellipse.evalPoint(t);
    // The round trip is judged by the point it leads back to, not by the parameter.
    EXPECT_THAT(ellipse.evalPoint(ellipse.paramOf(end, ZqGeContext::gTol, &ok)), IsNear(end, 1e-12));
    EXPECT_TRUE(ok);
  }
  ZqArray<ZqGePoint2d> vertices;
  vertices.append(ZqGePoint2d(2, 0));
  vertices.append(ZqGePoint2d(-2, 0));
  vertices.append(ZqGePoint2d(-2, -3));
  ZqGeKnotVector bulges;
  bulges.append(1.0);  // a half circle of radius 2 about the origin
  bulges.append(0.0);
  const ZqGePolyline2d outline(bulges, vertices);
  // The first piece is parametrised by angle from its start, so -0.5 radians on radius 2 is a
  // length of -1. The arc is continued backwards along its circle, to about (1.755, -0.959).
  EXPECT_NEAR(outline.distanceOfParam(-0.5, &ok), -1.0, 1e-12);
  EXPECT_TRUE(ok);
  EXPECT_THAT(outline.evalPoint(outline.paramOfDis(-1.0, &ok)),
              IsNear(ZqGePoint2d(2 * std::cos(-0.5), 2 * std::sin(-0.5)), 1e-12));
  EXPECT_TRUE(ok);
}

TEST(Curve2dQueries, BoxesOfSegmentsAndArcs) {
  ZqGePoint2d minPoint, maxPoint;
  // The ends run down in x and up in y, so each corner of the box mixes coordinates of both ends,
  // and neither corner is an end.
  minMax(ZqGeLineSeg2d(ZqGePoint2d(3, -1), ZqGePoint2d(-2, 4)).orthoBoundBlock(), minPoint, maxPoint);
  EXPECT_THAT(minPoint, IsNear(ZqGePoint2d(-2, -1), 0));
  EXPECT_THAT(maxPoint, IsNear(ZqGePoint2d(3, 4), 0));
  minMax(ZqGeCircArc2d(ZqGePoint2d(0, 0), 1, 0, std::numbers::pi / 2, ZqGeVector2d(1, 0), false).orthoBoundBlock(),
         minPoint, maxPoint);
  // A box of the whole circle would begin at (-1, -1); the quarter arc must give only the unit
  // square.
  EXPECT_THAT(minPoint, IsNear(ZqGePoint2d(0, 0), 1e-15));
  EXPECT_THAT(maxPoint, IsNear(ZqGePoint2d(1, 1), 1e-15));
}

// Lines and rays answer by the kernel's point test with the caller's tolerance.
TEST(Curve2dQueries, IsOnOfLinesAndRaysUsesTheCallersTolerance) {
  const ZqGeLine2d line(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1));
  const ZqGeRay2d ray(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1));
  const ZqGeTol loose(1e-5, 1e-5);
  const ZqGeTol tight(1e-7, 1e-7);
  const ZqGePoint2d onBoth(3, 3);
  // The offset is perpendicular to the line and about 1.4e-6 long, between the two tolerances, so
  // the tolerance alone decides the answer.
  const ZqGePoint2d nearBoth(3 + 1e-6, 3 - 1e-6);
  const ZqGePoint2d behindRay(-2, -2);
  EXPECT_TRUE(line.isOn(onBoth));
  EXPECT_TRUE(ray.isOn(onBoth));
  EXPECT_TRUE(line.isOn(nearBoth, loose));
  EXPECT_FALSE(line.isOn(nearBoth, tight));
  EXPECT_TRUE(ray.isOn(nearBoth, loose));
  EXPECT_TRUE(line.isOn(behindRay));
  // The point is on the line through the ray but about 2.8 behind its origin, so the ray must
  // reject what the line accepts.
  EXPECT_FALSE(ray.isOn(behindRay));
  EXPECT_FALSE(line.isOn(ZqGePoint2d(3, 2)));

  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(4, 0));
  EXPECT_TRUE(segment.isOn(ZqGePoint2d(2, 1e-6), loose));
  EXPECT_FALSE(segment.isOn(ZqGePoint2d(2, 1e-6), tight));
  // Collinear but a whole unit past the end: the tolerance does not stretch the segment that far.
  EXPECT_FALSE(segment.isOn(ZqGePoint2d(5, 0), loose));
}

// What the kernel path never answers: it says so by its flag and gives the zero value.
TEST(Curve2dQueries, NeverAnsweredQueriesSaySoByTheirFlag) {
  const ZqGeLine2d line(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1));
  const ZqGeRay2d ray(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1));
  for (const ZqGeCurve2d* curve : std::vector<const ZqGeCurve2d*>{&line, &ray}) {
    bool ok = true;
    // The true foot of (2, 0) would be (1, 1), so the origin returned here is the zero value and
    // not a lucky answer.
    EXPECT_THAT(curve->closestPointTo(ZqGePoint2d(2, 0), ZqGeContext::gTol, &ok), IsNear(ZqGePoint2d(0, 0), 0));
    EXPECT_FALSE(ok);
    // The flag is set to true again before each query, because a call that left it alone would
    // otherwise pass on the previous false.
    ok = true;
    EXPECT_THAT(curve->getFirstDeriv(0.5, &ok), IsNear(ZqGeVector2d(0, 0), 0));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(curve->paramOfDis(1.0, &ok), 0.0);
    EXPECT_FALSE(ok);
  }
  ZqGePoint2d untouched(7, 7);
  // This query has no flag parameter: it reports failure by its return value and must leave the
  // output point as it was.
  EXPECT_FALSE(line.getPointAtDist_NurbCurve2d(1.0, untouched));
  EXPECT_THAT(untouched, IsNear(ZqGePoint2d(7, 7), 0));
}

// The inner members ask the kernel, whose arc runs from its own start point over [0, sweep].
TEST(Curve2dQueries, InnerMembersUseTheKernelsParameter) {
  const ZqGePoint2d centre(1, 2);
  const ZqGeCircArc2d arc(centre, 2, 0, std::numbers::pi / 2, ZqGeVector2d(1, 0),
                          true);  // clockwise from angle 0 to -pi/2
  EXPECT_THAT(arc.InnerEvalPoint(0), IsNear(polar(centre, 2, 0), 1e-15));
  // The kernel's parameter grows along the arc's own sense, so pi / 2 here is the angle -pi / 2.
  // The curve queries would run over the same arc from 1.5 pi to 2 pi.
  EXPECT_THAT(arc.InnerEvalPoint(std::numbers::pi / 2), IsNear(polar(centre, 2, -std::numbers::pi / 2), 1e-15));
  ZqGeInterval interval;
  arc.InnerGetInterval(interval);
  EXPECT_NEAR(interval.lowerBound(), 0, 1e-15);
  EXPECT_NEAR(interval.upperBound(), std::numbers::pi / 2, 1e-15);

  ZqArray<ZqGePoint2d> points;
  ZqArray<double> params;
  points.append(ZqGePoint2d(99, 99));  // samples are appended after what the arrays hold
  params.append(-1);
  const ZqGeCircArc2d ccw(centre, 2, 0.5, 2, ZqGeVector2d(1, 0), false);
  ccw.InnerGetSamplePoints(1e-3, points, params);
  // More than three entries means at least three new samples behind the one already there.
  ASSERT_GT(points.length(), 3);
  ASSERT_EQ(points.length(), params.length());
  EXPECT_THAT(points[0], IsNear(ZqGePoint2d(99, 99), 0));
  // Starting at 1 skips the entry put in beforehand, and the inner condition keeps its -1 out of
  // the test that parameters strictly increase.
  for (int i = 1; i < points.length(); ++i) {
    EXPECT_NEAR(points[i].distanceTo(centre), 2, 1e-14);
    if (i > 1) {
      EXPECT_GT(params[i], params[i - 1]);
    }
  }
}

// Lines have no end points; a ray has its origin.
TEST(Curve2dQueries, KernelPathEndPoints) {
  ZqGePoint2d point(7, 7);
  EXPECT_FALSE(ZqGeLine2d(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1)).hasStartPoint(point));
  EXPECT_FALSE(ZqGeLine2d(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1)).hasEndPoint(point));
  // Neither failed call may have written to the point.
  EXPECT_THAT(point, IsNear(ZqGePoint2d(7, 7), 0));
  const ZqGeRay2d ray(ZqGePoint2d(3, 1), ZqGePoint2d(4, 1));
  EXPECT_TRUE(ray.hasStartPoint(point));
  EXPECT_THAT(point, IsNear(ZqGePoint2d(3, 1), 0));
  EXPECT_FALSE(ray.hasEndPoint(point));
}

// NaN or infinity in, on either path: the flag is false and no NaN comes back.
TEST(Curve2dQueries, NonFiniteInputFailsEveryQuery) {
  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(10, 0));
  const ZqGeCircArc2d arc(ZqGePoint2d(0, 0), 1, 0, std::numbers::pi, ZqGeVector2d(1, 0), false);
  const ZqGeLine2d line(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const ZqGeCurve2d* curve : std::vector<const ZqGeCurve2d*>{&segment, &arc, &line}) {
    for (const double bad : {nan, inf}) {
      SCOPED_TRACE(testing::Message() << curve->Type() << " " << bad);
      bool ok = true;
      EXPECT_THAT(curve->evalPoint(bad, &ok), IsNear(ZqGePoint2d(0, 0), 0));
      EXPECT_FALSE(ok);
      ok = true;
      // One bad coordinate is enough to fail a query: x here, y in the next, both in
      // closestPointTo. NaN compares unequal to everything, so equality with 0.0 also shows that
      // none came back.
      EXPECT_EQ(curve->paramOf(ZqGePoint2d(bad, 1), ZqGeContext::gTol, &ok), 0.0);
      EXPECT_FALSE(ok);
      ok = true;
      EXPECT_EQ(curve->distanceTo(ZqGePoint2d(1, bad), ZqGeContext::gTol, &ok), 0.0);
      EXPECT_FALSE(ok);
      ok = true;
      EXPECT_EQ(curve->distanceOfParam(bad, &ok), 0.0);
      EXPECT_FALSE(ok);
      ok = true;
      EXPECT_EQ(curve->paramOfDis(bad, &ok), 0.0);
      EXPECT_FALSE(ok);
      ok = true;
      EXPECT_THAT(curve->getFirstDeriv(bad, &ok), IsNear(ZqGeVector2d(0, 0), 0));
      EXPECT_FALSE(ok);
      ok = true;
      EXPECT_THAT(curve->closestPointTo(ZqGePoint2d(bad, bad), ZqGeContext::gTol, &ok), IsNear(ZqGePoint2d(0, 0), 0));
      EXPECT_FALSE(ok);
      // With no flag to clear, isOn can only answer false for a point that is not finite.
      EXPECT_FALSE(curve->isOn(ZqGePoint2d(bad, 0)));
    }
  }
}

}  // namespace
