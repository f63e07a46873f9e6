// The curve pairs through the curves' own intersectWith: every cell of the dispatch table, in general position.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGePolyline3d.h"
#include "curves/3d/GkGeRay3d.h"
#include "foundation/values/GkGeKnotVector.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "support/GeMatchers.h"
#include "support/Timing.h"
#include "tests/intersect/PairTestSupport.h"

namespace {

using kvge_pairs_test::bruteForceCrossings;
using kvge_pairs_test::Outputs;

const auto* const kInstalled = testing::AddGlobalTestEnvironment(new kvge_pairs_test::PairsInstalled);

constexpr double kOnBoth = 1e-8;

GkArray<GkGePoint3d> vertices(std::initializer_list<GkGePoint3d> points) {
  GkArray<GkGePoint3d> out;
  for (const GkGePoint3d& p : points) out.append(p);
  return out;
}

// Two curves of each kind in the XY plane, crossing each other at clear angles; the first of a pair of kinds plays
// A, the second B.
enum Kind { kArc, kEllipse, kLine, kSegment, kPolyline, kNurbs, kKinds };
const char* const kKindNames[kKinds] = {"circular arc", "elliptical arc", "line", "segment", "polyline", "NURBS"};

std::unique_ptr<GkGeCurve3d> makeCurve(Kind kind, bool first) {
  const GkGeVector3d z(0, 0, 1);
  switch (kind) {
    case kArc:
      return first ? std::make_unique<GkGeCircArc3d>(GkGePoint3d(), z, GkGeVector3d(1, 0, 0), 2.0, 0.0,
                                                     2 * std::numbers::pi)
                   : std::make_unique<GkGeCircArc3d>(GkGePoint3d(2.5, 0.3, 0), z, GkGeVector3d(1, 0, 0), 1.5, 0.5, 5.5);
    case kEllipse:
      return first ? std::make_unique<GkGeEllipArc3d>(GkGePoint3d(0.3, -0.2, 0), GkGeVector3d(1, 0, 0),
                                                      GkGeVector3d(0, 1, 0), 3.0, 1.2)
                   : std::make_unique<GkGeEllipArc3d>(
                         GkGePoint3d(-0.5, 0.4, 0), GkGeVector3d(std::cos(0.5), std::sin(0.5), 0),
                         GkGeVector3d(-std::sin(0.5), std::cos(0.5), 0), 2.5, 0.8, 0.2, 4.0);
    case kLine:
      return first ? std::make_unique<GkGeLine3d>(GkGePoint3d(-3, 0.5, 0), GkGeVector3d(2, 0, 0))
                   : std::make_unique<GkGeLine3d>(GkGePoint3d(0.1, -0.3, 0), GkGeVector3d(1, 1.3, 0));
    case kSegment: {
      if (first) return std::make_unique<GkGeLineSeg3d>(GkGePoint3d(1.5, -3, 0), GkGePoint3d(1.5, 3, 0));
      // A segment over an interval of its own: its parameters are reported in that interval.
      auto segment = std::make_unique<GkGeLineSeg3d>(GkGePoint3d(-1.2, -0.4, 0), GkGePoint3d(2.7, 2.5, 0));
      segment->setInterval(GkGeInterval(-0.5, 1.0));
      return segment;
    }
    case kPolyline:
      return std::make_unique<GkGePolyline3d>(
          first ? vertices({{-4, -1, 0}, {-1.3, 1.7, 0}, {0.7, -1.9, 0}, {2.6, 1.1, 0}, {4.2, -0.6, 0}})
                : vertices({{-3.5, 2.1, 0}, {-0.4, -2.6, 0}, {1.9, 2.4, 0}, {3.8, -1.7, 0}}));
    case kNurbs:
    case kKinds:
      break;
  }
  // A quadratic B-spline swinging across the others (the second one mirrored in the x axis).
  const double knots[] = {0, 0, 0, 0.5, 1, 1, 1};
  const double y = first ? 1.0 : -1.0;
  return std::make_unique<GkGeNurbCurve3d>(
      2, GkGeKnotVector(7, knots),
      vertices({{-3.5, -1.2 * y, 0}, {-1.0, 3.5 * y, 0}, {1.2, -3.5 * y, 0}, {3.6, 1.4 * y, 0}}),
      GkArray<double>({1.0, 1.0, 1.0, 1.0}));
}

// Similarity maps that take the XY plane into general position.
std::vector<std::pair<std::string, GkGeMatrix3d>> generalPositions() {
  const GkGeMatrix3d rigid =
      GkGeMatrix3d::translation({1.5, -2.0, 0.7}) * GkGeMatrix3d::rotation(0.9, {1.0, 2.0, -0.5}, {0.3, 0.1, -1.2});
  return {{"rigid", rigid}, {"rigid and scaled", rigid * GkGeMatrix3d::scaling(2.5, {0.4, 0.4, 0.4})}};
}

// The parameter lies in the curve's interval and evaluates to the point.
void expectParamOf(const GkGeCurve3d& curve, double param, const GkGePoint3d& point) {
  GkGeInterval range;
  curve.getInterval(range);
  if (range.isBoundedBelow()) {
    EXPECT_GE(param, range.lowerBound() - 1e-9);
  }
  if (range.isBoundedAbove()) {
    EXPECT_LE(param, range.upperBound() + 1e-9);
  }
  EXPECT_THAT(curve.evalPoint(param), IsNear(point, kOnBoth));
}

TEST(CurvePairs3d, EveryCellInGeneralPositionFindsTheCrossingsOnBothCurvesEitherWayRound) {
  for (const auto& [where, map] : generalPositions()) {
    for (int i = 0; i < kKinds; ++i) {
      for (int j = 0; j < kKinds; ++j) {
        const Kind kindA = static_cast<Kind>(i);
        const Kind kindB = static_cast<Kind>(j);
        SCOPED_TRACE(where + ": " + kKindNames[i] + " with " + kKindNames[j]);
        auto a = makeCurve(kindA, true);
        auto b = makeCurve(kindB, false);
        const int expected = bruteForceCrossings(*a, *b, GkGePoint3d(), {1, 0, 0}, {0, 1, 0});
        a->transformBy(map);
        b->transformBy(map);

        Outputs ab;
        EXPECT_EQ(ab.intersect(*a, *b), expected > 0);
        EXPECT_TRUE(ab.appendedOnly());
        ASSERT_EQ(ab.found(), expected);
        for (int k = 1; k <= expected; ++k) {
          expectParamOf(*a, ab.onA[k], ab.points[k]);
          expectParamOf(*b, ab.onB[k], ab.points[k]);
        }

        Outputs ba;
        EXPECT_EQ(ba.intersect(*b, *a), expected > 0);
        EXPECT_TRUE(ba.appendedOnly());
        ASSERT_EQ(ba.found(), expected);
        for (int k = 1; k <= expected; ++k) {
          int match = 1;
          for (int m = 2; m <= expected; ++m)
            if (ba.points[m].distanceTo(ab.points[k]) < ba.points[match].distanceTo(ab.points[k])) match = m;
          EXPECT_THAT(ba.points[match], IsNear(ab.points[k], kOnBoth));
          EXPECT_NEAR(ba.onA[match], ab.onB[k], 1e-8);
          EXPECT_NEAR(ba.onB[match], ab.onA[k], 1e-8);
        }
      }
    }
  }
}

TEST(CurvePairs3d, TheTableCasesCrossAtLeastOnce) {
  // Guards the table above against cases that meet nowhere and so prove little.
  for (int i = 0; i < kKinds; ++i)
    for (int j = 0; j < kKinds; ++j) {
      auto a = makeCurve(static_cast<Kind>(i), true);
      auto b = makeCurve(static_cast<Kind>(j), false);
      EXPECT_GT(bruteForceCrossings(*a, *b, GkGePoint3d(), {1, 0, 0}, {0, 1, 0}), 0)
          << kKindNames[i] << " with " << kKindNames[j];
    }
}

// A circle of radius 2 and the upper half of an ellipse of semi-axes 3 and 1 about one centre, in a plane far from the
// origin: they cross at (+-sqrt(27/8), sqrt(5/8)) of the plane, at the angles atan(sqrt(5/27)) on the circle and
// atan(sqrt(5/3)) on the ellipse, and at their supplements. Handed over where they stand, the spline library lost
// these (1e6), failed in its subdivision (1e30) or overflowed in its Newton step (1e100), and lost memory when it
// failed. At the last two heights a rounding of the height is larger than the pair, which is then a point within
// the tolerance: the call only has to come back with nothing but appended answers.
TEST(CurvePairs3d, ACircleAndAnEllipseFarFromTheOriginCrossAsTheyDoNearIt) {
  const double x = std::sqrt(27.0 / 8);
  const double y = std::sqrt(5.0 / 8);
  const double onCircle = std::atan(std::sqrt(5.0 / 27));
  const double onEllipse = std::atan(std::sqrt(5.0 / 3));
  for (const double height : {0.0, 1e6, 1e9, 1e30, 1e100}) {
    const GkGePoint3d centre(0, 0, height);
    const GkGeCircArc3d circle(centre, GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2.0, 0.0, 2 * std::numbers::pi);
    const GkGeEllipArc3d ellipse(centre, GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 3.0, 1.0, 0.0, std::numbers::pi);
    for (const bool circleFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "height " << height << (circleFirst ? ", circle first" : ", ellipse first"));
      Outputs out;
      const bool crossed = circleFirst ? out.intersect(circle, ellipse) : out.intersect(ellipse, circle);
      if (height > 1e15) {
        EXPECT_TRUE(out.appendedOnly());
        continue;
      }
      EXPECT_TRUE(crossed);
      EXPECT_EQ(out.found(), 2);
      if (out.found() != 2) continue;
      EXPECT_NE(out.points[1].x > 0, out.points[2].x > 0);
      for (int k = 1; k <= 2; ++k) {
        const bool right = out.points[k].x > 0;
        EXPECT_NEAR(out.points[k].x, right ? x : -x, kOnBoth);
        EXPECT_NEAR(out.points[k].y, y, kOnBoth);
        EXPECT_NEAR(out.points[k].z, height, 1e-15 * height);
        EXPECT_NEAR(circleFirst ? out.onA[k] : out.onB[k], right ? onCircle : std::numbers::pi - onCircle, kOnBoth);
        EXPECT_NEAR(circleFirst ? out.onB[k] : out.onA[k], right ? onEllipse : std::numbers::pi - onEllipse, kOnBoth);
      }
    }
  }
}

// Arcs of a million turns have the points of their first turn: they cross as that turn does (and at once: a spline
// span for every eighth of every turn exhausted the memory).
TEST(CurvePairs3d, ArcsOfManyTurnsCrossAsTheirFirstTurnDoes) {
  constexpr double kManyTurns = 2 * std::numbers::pi * 1e6;
  const double x = std::sqrt(27.0 / 8);
  const double y = std::sqrt(5.0 / 8);
  const GkGeCircArc3d circle(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2.0, 0.0, kManyTurns);
  const GkGeEllipArc3d upper(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 3.0, 1.0, 0.0,
                             std::numbers::pi);
  const GkGeEllipArc3d ellipse(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 3.0, 1.0, 0.0, kManyTurns);
  Outputs out;
  EXPECT_TRUE(out.intersect(circle, upper));
  ASSERT_EQ(out.found(), 2);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NEAR(std::abs(out.points[k].x), x, kOnBoth);
    EXPECT_NEAR(out.points[k].y, y, kOnBoth);
  }
  Outputs both;
  EXPECT_TRUE(both.intersect(ellipse, circle));
  ASSERT_EQ(both.found(), 4);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(std::abs(both.points[k].x), x, kOnBoth);
    EXPECT_NEAR(std::abs(both.points[k].y), y, kOnBoth);
  }
  // A straight spline along the x axis meets the circle at (+-2, 0) and the ellipse at (+-3, 0), whichever is first.
  const double knots[] = {0, 0, 0, 1, 1, 1};
  const GkGeNurbCurve3d spline(2, GkGeKnotVector(6, knots), vertices({{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}}),
                               GkArray<double>({1.0, 1.0, 1.0}));
  for (const auto& [arc, radius] : {std::pair<const GkGeCurve3d*, double>{&circle, 2.0}, {&ellipse, 3.0}}) {
    for (const bool splineFirst : {true, false}) {
      Outputs crossings;
      EXPECT_TRUE(splineFirst ? crossings.intersect(spline, *arc) : crossings.intersect(*arc, spline));
      ASSERT_EQ(crossings.found(), 2);
      for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(std::abs(crossings.points[k].x), radius, kOnBoth);
        EXPECT_NEAR(crossings.points[k].y, 0.0, kOnBoth);
      }
    }
  }
}

// The same pair made so large (1e80) that squaring its lengths overflows: the spline library's Newton step turned to
// NaN and lost memory. Whatever is reported lies on both curves.
TEST(CurvePairs3d, ACircleAndAnEllipseTooLargeToSquareReportOnlyPointsOnBoth) {
  const double s = 1e80;
  const GkGeCircArc3d circle(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2 * s, 0.0,
                             2 * std::numbers::pi);
  const GkGeEllipArc3d ellipse(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 3 * s, s, 0.0,
                               std::numbers::pi);
  Outputs ab, ba;
  ab.intersect(circle, ellipse);
  ba.intersect(ellipse, circle);
  for (const Outputs* out : {&ab, &ba}) {
    EXPECT_TRUE(out->appendedOnly());
    for (int k = 1; k <= out->found(); ++k) {
      const double u = out->points[k].x / s;
      const double v = out->points[k].y / s;
      EXPECT_NEAR(u * u + v * v, 4.0, 1e-9);
      EXPECT_NEAR(u * u / 9 + v * v, 1.0, 1e-9);
    }
  }
}

// The circle of radius 2 about (-1, -1) touches the ellipse (x + 1)^2 / 16 + (y + 2)^2 = 1 at (-1, -3) and crosses it
// where 15 y^2 + 62 y + 51 = 0 has its other root, y = -17/15, at x = -1 +- sqrt(896) / 15. With the start and end of
// a full ellipse (or of both curves) at the touching point, or a billionth of a turn from it, the spline library's
// search marched along the ellipse without end; the first row is the ellipse a fuzzer made, its axes given the other
// way round with negative radii. A touching point is fixed only to about the square root of the tolerance.
TEST(CurvePairs3d, ClosedConicsWhoseEndsTouchTheOtherCurveAreCrossedWhole) {
  const GkGeVector3d z(0, 0, 1);
  const GkGePoint3d touch(-1, -3, 0);
  const double x = std::sqrt(896.0) / 15;
  const GkGePoint3d crossings[] = {GkGePoint3d(-1 - x, -17.0 / 15, 0), GkGePoint3d(-1 + x, -17.0 / 15, 0)};
  const GkGePoint3d centre(-1, -2, 0);
  const GkGeVector3d down(0, -1, 0), right(1, 0, 0);
  const struct {
    const char* name;
    GkGeCircArc3d circle;
    GkGeEllipArc3d ellipse;
  } cases[] = {
      {"ellipse ends at the touch",
       GkGeCircArc3d(GkGePoint3d(-1, -1, 0), z, GkGeVector3d(-1, -1, 0), -2, 0, 2 * std::numbers::pi),
       GkGeEllipArc3d(centre, GkGeVector3d(0, -2, 0), GkGeVector3d(4, 0, 0), 1, -4)},
      {"ellipse ends near the touch", GkGeCircArc3d(GkGePoint3d(-1, -1, 0), z, right, 2, 0, 2 * std::numbers::pi),
       GkGeEllipArc3d(centre, down, right, 1, 4, 1e-9, 1e-9 + 2 * std::numbers::pi)},
      {"both end at the touch", GkGeCircArc3d(GkGePoint3d(-1, -1, 0), z, down, 2, 0, 2 * std::numbers::pi),
       GkGeEllipArc3d(centre, down, right, 1, 4, 0, 2 * std::numbers::pi)},
  };
  for (const auto& c : cases) {
    for (const bool circleFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (circleFirst ? ", circle first" : ", ellipse first"));
      Outputs out;
      EXPECT_TRUE(circleFirst ? out.intersect(c.circle, c.ellipse) : out.intersect(c.ellipse, c.circle));
      EXPECT_TRUE(out.appendedOnly());
      ASSERT_EQ(out.found(), 3);
      int touching = 0;
      for (int k = 1; k <= 3; ++k) {
        if (out.points[k].distanceTo(touch) < 1e-4) {
          ++touching;
          continue;
        }
        const GkGePoint3d& expected = out.points[k].x < -1 ? crossings[0] : crossings[1];
        EXPECT_THAT(out.points[k], IsNear(expected, kOnBoth));
      }
      EXPECT_EQ(touching, 1);
    }
  }
}

// Two ellipses about one centre in an oblique plane, on the same pair of conjugate axes (not perpendicular), with
// semi-diameters 12.5e6 and 12.5 and both 12.5: they touch where the second axis ends, at the centre +- 12.5 times
// its unit vector (found by a fuzzer). With a tolerance of a few roundings of the long one's coordinates, the spline
// library's marching there never ended.
TEST(CurvePairs3d, AnEllipseAMillionTimesLongerThanWideTouchesItsNeighbour) {
  const GkGePoint3d centre(12.5, 12.5, 12.5);
  const GkGeVector3d first(1, 1, 1);
  const GkGeVector3d second(0.2608969660436018, -0.63774813921769324, 0.72471379456556051);
  const GkGeEllipArc3d longOne(centre, first, second, 12.5e6, 12.5);
  const GkGeEllipArc3d roundOne(centre, first, second, 12.5, 12.5);
  const GkGeVector3d across = second / second.length() * 12.5;
  for (const bool longFirst : {true, false}) {
    SCOPED_TRACE(longFirst ? "long one first" : "round one first");
    Outputs out;
    EXPECT_TRUE(longFirst ? out.intersect(longOne, roundOne) : out.intersect(roundOne, longOne));
    ASSERT_EQ(out.found(), 2);
    for (int k = 1; k <= 2; ++k) {
      const GkGePoint3d expected = (out.points[k] - centre).dotProduct(across) > 0 ? centre + across : centre - across;
      EXPECT_THAT(out.points[k], IsNear(expected, 1e-3));
    }
  }
}

// A circle and the same circle as a full ellipse, starting where the circle does or a radian later, coincide: every
// end lies on the other curve, both are cut, and the pieces' stretches must come back together as a full turn with
// no crossings beside them.
TEST(CurvePairs3d, ClosedConicsThatCoincideOverlapOnceAround) {
  const GkGeCircArc3d circle(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2, 0, 2 * std::numbers::pi);
  for (const double start : {0.0, 1.0}) {
    const GkGeEllipArc3d ellipse(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 2, 2, start,
                                 start + 2 * std::numbers::pi);
    SCOPED_TRACE(testing::Message() << "ellipse from " << start);
    Outputs out;
    EXPECT_TRUE(out.intersect(circle, ellipse));
    EXPECT_EQ(out.found(), 0);
    ASSERT_GE(out.overlapsB.length(), 2);
    double turned = 0.0;
    for (int k = 1; k < out.overlapsB.length(); ++k)
      turned += std::abs(out.overlapsB[k].upperBound() - out.overlapsB[k].lowerBound());
    EXPECT_NEAR(turned, 2 * std::numbers::pi, 1e-9);
  }
}

// An ellipse narrower than the tolerance, or than the rounding of its coordinates across it, is a segment run back
// and forth, or a point: such arcs are degenerate and meet nothing. Given to the spline library, the flat pairs below
// (found by a fuzzer) kept its coincidence tests subdividing without end. An ellipse a millionth wide still crosses.
TEST(CurvePairs3d, AnEllipseThatIsASegmentOrAPointMeetsNothing) {
  const GkGeVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const GkGeCircArc3d circle(GkGePoint3d(5, 0, 0), z, x, 3, 0, 2 * std::numbers::pi);
  const GkGePoint3d far(-27.75, -1e300, -1e300);
  const struct {
    const char* name;
    GkGeEllipArc3d ellipse;
    GkGeEllipArc3d other;
  } cases[] = {
      {"parallel axes", GkGeEllipArc3d(GkGePoint3d(), x, x, 14, 1.6),
       GkGeEllipArc3d(GkGePoint3d(-27, 0, 0), x, x, 20, 1.6)},
      {"within the tolerance", GkGeEllipArc3d(GkGePoint3d(), x, y, 14, 1e-11),
       GkGeEllipArc3d(GkGePoint3d(-27, 0, 0), x, y, 20, 1e-11)},
      {"below the rounding at 1e300",
       GkGeEllipArc3d(far, GkGeVector3d(-1, -1, 1), GkGeVector3d(1, 0, -1), -28500000, -20.25),
       GkGeEllipArc3d(far, GkGeVector3d(-1, 0, 0), GkGeVector3d(-1, -1, -1), -14.25, -14.25)},
  };
  for (const auto& c : cases) {
    for (const GkGeCurve3d* other :
         {static_cast<const GkGeCurve3d*>(&c.other), static_cast<const GkGeCurve3d*>(&circle)}) {
      SCOPED_TRACE(testing::Message() << c.name << (other == &circle ? " with a circle" : " with an ellipse"));
      Outputs ab, ba;
      EXPECT_FALSE(ab.intersect(c.ellipse, *other));
      EXPECT_FALSE(ba.intersect(*other, c.ellipse));
      EXPECT_EQ(ab.found() + ab.overlapsA.length() - 1, 0);
      EXPECT_EQ(ba.found() + ba.overlapsA.length() - 1, 0);
    }
  }

  // The circle crosses the thin ellipse near x = 2 and x = 8, where y = +-b sqrt(1 - x^2 / 196) to within b^2.
  const double b = 1e-6;
  const GkGeEllipArc3d thin(GkGePoint3d(), x, y, 14, b);
  Outputs out;
  EXPECT_TRUE(out.intersect(thin, circle));
  ASSERT_EQ(out.found(), 4);
  for (int k = 1; k <= 4; ++k) {
    const double along = out.points[k].x < 5 ? 2.0 : 8.0;
    const double across = b * std::sqrt(1 - along * along / 196);
    EXPECT_THAT(out.points[k], IsNear(GkGePoint3d(along, out.points[k].y > 0 ? across : -across, 0), 1e-9));
  }
}

// The straight curves meet a flat ellipse through the ellipse's own crossings with lines: one whose axes are parallel
// runs to and fro along a segment through its centre, where no angle finds a point again (found by a fuzzer: a
// polyline whose last vertex was the centre of such an ellipse was answered a crossing there, at the parameter of a
// point 9.75 away). It meets no segment, line or polyline, either way round, at every size and place; a thin ellipse
// that stands clear of the tolerance is crossed across its minor axis where its closed form says.
TEST(CurvePairs3d, AFlatEllipseMeetsNoStraightCurveAndAThinOneIsCrossed) {
  const GkGeVector3d x(1, 0, 0), y(0, 1, 0), diagonal(1, 1, 1);
  for (const double size : {1e-6, 1.0, 1e6})
    for (const GkGeVector3d shift : {GkGeVector3d(), GkGeVector3d(1e6, -2e6, 3e6)}) {
      SCOPED_TRACE(testing::Message() << "size " << size << ", shift " << shift.x);
      const GkGePoint3d centre = GkGePoint3d(29.75 * size, 29.75 * size, 29.75 * size) + shift * size;
      const auto at = [&](double px, double py, double pz) { return centre + GkGeVector3d(px, py, pz) * size; };
      // The fuzzer's ellipse: axes along the diagonal, opposite to a rounding once made of unit length, radii -9.75
      // and 29.75; and the same with axes exactly opposite.
      const GkGeEllipArc3d flats[] = {GkGeEllipArc3d(centre, GkGeVector3d(29.75, 29.75, 29.75),
                                                     GkGeVector3d(-9.75, -9.75, -9.75), -9.75 * size, 29.75 * size),
                                      GkGeEllipArc3d(centre, diagonal, -diagonal, -9.75 * size, 29.75 * size)};
      GkArray<GkGePoint3d> vertices;
      for (const GkGePoint3d& p : {at(-29.74, -13.5, -29.74), at(-29.75, 2, 0), centre}) vertices.append(p);
      const GkGePolyline3d polyline(vertices);
      const GkGeLineSeg3d segment(at(0, -5, 5), at(0, 5, -5));
      const GkGeLine3d line(at(3, 3, 3), GkGeVector3d(0, 1, -1));
      for (const GkGeEllipArc3d& flat : flats)
        for (const GkGeCurve3d* other :
             {static_cast<const GkGeCurve3d*>(&polyline), static_cast<const GkGeCurve3d*>(&segment),
              static_cast<const GkGeCurve3d*>(&line)}) {
          SCOPED_TRACE(testing::Message() << "minor axis " << flat.minorAxis().x << ", with " << other->type());
          Outputs ab, ba;
          EXPECT_FALSE(ab.intersect(flat, *other));
          EXPECT_FALSE(ba.intersect(*other, flat));
          EXPECT_EQ(ab.found() + ba.found(), 0);
        }

      // Half axes 14 and 1e-3 along x and y; the segment along y through the centre meets it at (0, +-b).
      const double b = 1e-3 * size;
      const GkGeEllipArc3d thin(centre, x, y, 14 * size, b);
      const GkGeLineSeg3d across(at(0, -1, 0), at(0, 1, 0));
      Outputs out;
      ASSERT_TRUE(out.intersect(thin, across, GkGeTol(1e-9 * size, 1e-9 * size)));
      ASSERT_EQ(out.found(), 2);
      for (int k = 1; k <= 2; ++k) {
        const double side = out.points[k].y > centre.y ? 1.0 : -1.0;
        EXPECT_THAT(out.points[k], IsNear(centre + y * (side * b), 1e-9 * size));
        EXPECT_THAT(thin.evalPoint(out.onA[k]), IsNear(out.points[k], 1e-9 * size));
      }
    }
}

// A chain of segments that reaches out to 2.9e47 beside a unit circle (found by a fuzzer): the tolerance of the pair
// follows the chain's coordinates, about 4e33, and the whole circle lies within it, a point to the spline library,
// whose coincidence tests between it and the chain went on without end. Such a pair meets nothing, at once; a circle
// that stands clear of that tolerance still crosses the chain where it does. Scaled and moved.
TEST(CurvePairs3d, ACurveWithinThePairsToleranceIsAPointAndMeetsNothing) {
  constexpr double kLongestSeconds = 1.0;
  const GkGePoint3d chain[] = {{-23250000, 31750000, 31750000},
                               {-17.5, 4.9406564584124654e-324, -31750000},
                               {-5.3515683808433518e-108, -22.25, 20.75},
                               {20750000, 20.75, -22.25},
                               {-22.25, -22.25, -25000000},
                               {-2.9071474243286418e+47, 18.25, -2.5},
                               {31750000, 31750000, 31750000},
                               {31750000, 31750000, -23250000}};
  const GkGeVector3d z(0, 0, 1), x(1, 0, 0);
  for (const double scale : {1e-6, 1.0, 1e6})
    for (const GkGeVector3d shift : {GkGeVector3d(), GkGeVector3d(1e6, -2e6, 3e6)}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", shift " << shift.x);
      const GkGeVector3d moved = shift * scale;
      GkArray<GkGePoint3d> points;
      for (const GkGePoint3d& p : chain) points.append(GkGePoint3d(p.x * scale, p.y * scale, p.z * scale) + moved);
      GkArray<double> knots;
      for (int i = 0; i < 10; ++i) knots.append(std::clamp(i - 1, 0, 7));
      const GkGeNurbCurve3d spline(1, GkGeKnotVector(knots, GkGeKnotVector::kDefaultTolerance), points,
                                   GkArray<double>());
      const GkGeCircArc3d circle(GkGePoint3d() + moved, z, x, scale, 0.0, 1.0);
      for (const bool splineFirst : {true, false}) {
        SCOPED_TRACE(splineFirst ? "spline first" : "circle first");
        Outputs out;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(splineFirst ? out.intersect(spline, circle) : out.intersect(circle, spline));
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                  kLongestSeconds * kvge_test::kTimeStretch);
        EXPECT_EQ(out.found() + out.overlapsA.length() - 1, 0);
      }

      // A corner of two segments 1e30 long, and circles about the corner: one of 1e20 crosses each leg at its radius;
      // one of 1e14 lies within the pair's tolerance (about 1e16) and meets nothing.
      const double leg = 1e30 * scale;
      GkArray<GkGePoint3d> corner;
      for (const GkGePoint3d& p : {GkGePoint3d(-leg, 0, 0), GkGePoint3d(), GkGePoint3d(0, leg, 0)})
        corner.append(p + moved);
      GkArray<double> cornerKnots;
      for (const double k : {0.0, 0.0, 1.0, 2.0, 2.0}) cornerKnots.append(k);
      const GkGeNurbCurve3d legs(1, GkGeKnotVector(cornerKnots, GkGeKnotVector::kDefaultTolerance), corner,
                                 GkArray<double>());
      const double radius = 1e20 * scale;
      const GkGeCircArc3d clear(GkGePoint3d() + moved, z, x, radius, 0.0, 2 * std::numbers::pi);
      Outputs out;
      EXPECT_TRUE(out.intersect(legs, clear));
      ASSERT_EQ(out.found(), 2);
      for (int k = 1; k <= 2; ++k) {
        const GkGePoint3d expected = (out.points[k] - moved).x < -radius / 2 ? GkGePoint3d(-radius, 0, 0) + moved
                                                                             : GkGePoint3d(0, radius, 0) + moved;
        EXPECT_THAT(out.points[k], IsNear(expected, 1e-6 * radius));
      }
      const GkGeCircArc3d within(GkGePoint3d() + moved, z, x, 1e14 * scale, 0.0, 2 * std::numbers::pi);
      Outputs none;
      EXPECT_FALSE(none.intersect(legs, within));
      EXPECT_EQ(none.found(), 0);
    }
}

// Splines that stand still over a stretch of their range, or whose knots are not clamped (found by a fuzzer): a
// first-degree spline with a repeated point, one of degree five that starts on four equal points, and one whose
// knots start {0, 0, 1e-300} before its range. The spline library's test for a coincidence between two crossings
// crept along the still stretches by its parameter resolution and did not end; the unclamped knots made it fail and
// lose memory. Each pair answers within a second, moved and scaled, and whatever it reports lies on both curves.
TEST(CurvePairs3d, ASplineThatStandsStillOrIsNotClampedAnswersAtOnce) {
  constexpr double kLongestSeconds = 1.0;
  constexpr double P = 31750000;
  const auto uniform = [](int degree, int count) {
    GkArray<double> knots;
    for (int i = 0; i < count + degree + 1; ++i) knots.append(std::clamp(i - degree, 0, count - degree));
    return knots;
  };
  const struct {
    const char* name;
    int degree;
    std::vector<double> knots;  // uniform and clamped when empty
    std::vector<GkGePoint3d> points;
    std::vector<GkGePoint3d> other;  // two points: a segment (or a line), three: the circular arc through them
    bool line = false;
    std::vector<GkGePoint3d> crossings = {};  // where given, exactly these are found
  } cases[] = {
      {"first degree, a repeated end point",
       1,
       {},
       {{-15.75, P, P}, {P, 31.75, P}, {P, P, -250000}, {P, P, P}, {P, P, P}},
       {{-20.25, P, P}, {P, P, P}}},
      {"first degree, three equal points near 1e-9",
       1,
       {},
       {{1e-9, 1e-9, 1e-9}, {1e-9, 1e-9, 1e-9}, {1e-9, 1e-9, 1e-9}, {1e-9, 1e-9, 4.9406564584124654e-324}},
       {{-1.75, 24.25, 1e-9}, {1e-9, 1e-9, 1e-9}},
       true},
      {"fifth degree, four equal points at its start",
       5,
       {},
       {{P, P, P},
        {P, P, P},
        {P, P, P},
        {P, P, P},
        {P, P, 6250000},
        {P, P, P},
        {P, -P, -5.3848222586040578e-108},
        {10.25, 31.75, 28.25}},
       {{-19750000, 28.25, 27.75}, {P, P, P}, {P, P, 29750000}}},
      {"knots 0, 0, 1e-300 before the range",
       2,
       {-0.0, -0.0, 1e-300, P, P, P},
       {{P, 29750000, P}, {7750000, 0.25, -17.5}, {P, P, P}},
       {{P, 27750000, 24750000}, {P, P, P}}},
      // The span between the repeated points stands still; the crossing beyond it is found where it lies.
      {"first degree, a repeated inner point, crossed beyond it",
       1,
       {},
       {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}},
       {{2.5, -1, 0}, {2.5, 1, 0}},
       false,
       {{2.5, 0.5, 0}}},
  };
  for (const auto& c : cases)
    for (const double scale : {1e-6, 1.0, 1e6})
      for (const GkGeVector3d shift : {GkGeVector3d(), GkGeVector3d(1e6, -2e6, 3e6)}) {
        SCOPED_TRACE(testing::Message() << c.name << ", scale " << scale << ", shift " << shift.x);
        const auto place = [&](const GkGePoint3d& p) {
          return GkGePoint3d(p.x * scale, p.y * scale, p.z * scale) + shift * scale;
        };
        GkArray<GkGePoint3d> points;
        for (const GkGePoint3d& p : c.points) points.append(place(p));
        GkArray<double> knots = uniform(c.degree, static_cast<int>(c.points.size()));
        if (!c.knots.empty()) {
          knots = GkArray<double>();
          for (const double k : c.knots) knots.append(k);
        }
        const GkGeNurbCurve3d spline(c.degree, GkGeKnotVector(knots, GkGeKnotVector::kDefaultTolerance), points,
                                     GkArray<double>());
        std::unique_ptr<GkGeCurve3d> other;
        if (c.line) {
          other = std::make_unique<GkGeLine3d>(place(c.other[0]), place(c.other[1]));
        } else if (c.other.size() == 2) {
          other = std::make_unique<GkGeLineSeg3d>(place(c.other[0]), place(c.other[1]));
        } else {
          auto arc = std::make_unique<GkGeCircArc3d>(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0,
                                                     0.0, 1.0);
          ZqGe::ErrorCondition status;
          arc->set(place(c.other[0]), place(c.other[1]), place(c.other[2]), status);
          ASSERT_EQ(status, ZqGe::kOk);
          other = std::move(arc);
        }
        for (const bool splineFirst : {true, false}) {
          SCOPED_TRACE(splineFirst ? "spline first" : "other first");
          const GkGeCurve3d& a = splineFirst ? static_cast<const GkGeCurve3d&>(spline) : *other;
          const GkGeCurve3d& b = splineFirst ? *other : static_cast<const GkGeCurve3d&>(spline);
          Outputs out;
          const auto started = std::chrono::steady_clock::now();
          out.intersect(a, b);
          EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                    kLongestSeconds * kvge_test::kTimeStretch);
          EXPECT_TRUE(out.appendedOnly());
          // A billionth of the pair's own size.
          double reach = 0.0;
          for (const auto* set : {&c.points, &c.other})
            for (const GkGePoint3d& p : *set) reach = std::max({reach, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
          const double tolerance = 1e-9 * reach * scale;
          for (int k = 1; k < out.points.length(); ++k) {
            EXPECT_LE(a.evalPoint(out.onA[k]).distanceTo(out.points[k]), tolerance);
            EXPECT_LE(b.evalPoint(out.onB[k]).distanceTo(out.points[k]), tolerance);
          }
          if (c.crossings.empty()) continue;
          ASSERT_EQ(out.found(), static_cast<int>(c.crossings.size()));
          for (std::size_t k = 0; k < c.crossings.size(); ++k)
            EXPECT_LE(out.points[static_cast<int>(k) + 1].distanceTo(place(c.crossings[k])), tolerance);
        }
      }
}

TEST(CurvePairs3d, ARayAndKindsWithoutRoutinesMeetNothing) {
  const GkGeRay3d ray(GkGePoint3d(-5, 0, 0), GkGeVector3d(1, 0, 0));
  for (int i = 0; i < kKinds; ++i) {
    auto curve = makeCurve(static_cast<Kind>(i), true);
    Outputs fromCurve, fromRay;
    EXPECT_FALSE(fromCurve.intersect(*curve, ray)) << kKindNames[i];
    EXPECT_FALSE(fromRay.intersect(ray, *curve)) << kKindNames[i];
    EXPECT_EQ(fromCurve.points.length(), 1);
    EXPECT_EQ(fromRay.points.length(), 1);
  }
}

}  // namespace
