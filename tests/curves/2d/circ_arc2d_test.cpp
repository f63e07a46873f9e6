#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>
#include <vector>

#include "curves/2d/ArcTestSupport.h"
#include "curves/2d/GkGeCircArc2d.h"
#include "curves/2d/GkGeEllipArc2d.h"
#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLineSeg2d.h"
#include "foundation/values/GkGeAngles.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using arc_test::LineKind;

constexpr GkGeTol kTol{1e-10, 1e-10};

// An arc drawn at random: centre within 10 * radius of the origin, radius log-uniform in [1e-3, 1e3] and now and then
// negative (the same circle, its angles measured from the opposite direction), any reference direction, any start,
// a sweep of up to a full turn either way.
struct RandomArc {
  GkGeCircArc2dImpl arc;
  double size;  // the radius
};

RandomArc randomArc(kvge_test::Generator& random) {
  const double r = LogUniform(random, 1e-3, 1e3);
  const double start = Uniform(random, -10, 10);
  const double sweep = Uniform(random, 0.01, kTwoPi);
  const bool clockwise = Uniform(random, 0, 1) < 0.5;
  GkGeCircArc2dImpl arc;
  arc.set(RandomPoint<GkGePoint2d>(random, 10 * r), r, start, start + sweep, arc_test::randomDirection(random),
          clockwise);
  if (Uniform(random, 0, 1) < 0.3) arc.setRadius(-r);
  return {arc, r};
}

double span(const GkGeCircArc2dImpl& arc) { return std::abs(arc.sweep()); }

TEST(CircArc2d, Constructions) {
  {
    SCOPED_TRACE("bulge 1 from (0, 0) to (2, 0): the half circle below the chord");
    const GkGeCircArc2dImpl arc({0, 0}, {2, 0}, 1.0, false);
    EXPECT_THAT(arc.center(), IsNear(GkGePoint2d(1, 0), 1e-15));
    EXPECT_DOUBLE_EQ(arc.radius(), 1);
    EXPECT_DOUBLE_EQ(arc.sweep(), std::numbers::pi);
    EXPECT_THAT(arc.refVec(), IsNear(GkGeVector2d(-1, 0), 1e-15));
    EXPECT_THAT(arc.evalPoint(std::numbers::pi / 2), IsNear(GkGePoint2d(1, -1), 1e-15));
  }
  {
    SCOPED_TRACE("the same arc given by its height over the chord");
    const GkGeCircArc2dImpl arc({0, 0}, {2, 0}, 1.0, true);
    EXPECT_THAT(arc.center(), IsNear(GkGePoint2d(1, 0), 1e-15));
    EXPECT_DOUBLE_EQ(arc.sweep(), std::numbers::pi);
  }
  {
    SCOPED_TRACE("a negative bulge runs clockwise, above the chord");
    const GkGeCircArc2dImpl arc({0, 0}, {2, 0}, -0.5, false);
    EXPECT_TRUE(arc.isClockWise());
    EXPECT_NEAR(arc.sweep(), -4 * std::atan(0.5), 1e-15);
    EXPECT_GT(arc.evalPoint(span(arc) / 2).y, 0);
    EXPECT_THAT(arc.endPoint(), IsNear(GkGePoint2d(2, 0), 1e-14));
  }
  {
    SCOPED_TRACE("three points turning clockwise");
    GkGeCircArc2dImpl arc;
    ZqGe::ErrorCondition status = ZqGe::kPointInside;
    arc.set({0, 0}, {1, 1}, {2, 0}, status);
    EXPECT_EQ(status, ZqGe::kOk);
    EXPECT_THAT(arc.center(), IsNear(GkGePoint2d(1, 0), 1e-15));
    EXPECT_DOUBLE_EQ(arc.radius(), 1);
    EXPECT_DOUBLE_EQ(arc.sweep(), -std::numbers::pi);
    EXPECT_THAT(arc.startPoint(), IsNear(GkGePoint2d(0, 0), 1e-15));
    EXPECT_THAT(arc.evalPoint(std::numbers::pi / 2), IsNear(GkGePoint2d(1, 1), 1e-15));
  }
  {
    SCOPED_TRACE("a clockwise arc from public angles");
    GkGeCircArc2dImpl arc;
    arc.set({3, 4}, 2, std::numbers::pi / 2, 0, {1, 0}, true);
    EXPECT_DOUBLE_EQ(arc.startAng(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(arc.endAng(), kTwoPi);
    EXPECT_DOUBLE_EQ(arc.sweep(), -3 * std::numbers::pi / 2);
    EXPECT_THAT(arc.startPoint(), IsNear(GkGePoint2d(3, 2), 1e-15));
  }
}

// The handles build their objects from the pool through the setters, and assign arcs to arcs in place.
TEST(CircArc2d, HandlesBuildPooledArcsAndAssignInPlace) {
  auto& pool = GkGeImplPool<GkGeCircArc2dImpl>::instance();
  const int inUse = pool.usedCount();
  {
    const GkGeCircArc2d bulged(GkGePoint2d(0, 0), GkGePoint2d(2, 0), 1.0, false);
    const GkGeCircArc2d throughThree(GkGePoint2d(0, 0), GkGePoint2d(1, -1), GkGePoint2d(2, 0));
    GkGeCircArc2d circle(GkGePoint2d(1, 0), 1.0);
    EXPECT_EQ(pool.usedCount(), inUse + 3);
    EXPECT_THAT(bulged.center(), IsNear(GkGePoint2d(1, 0), 1e-15));
    EXPECT_TRUE(bulged.arcImpl().isEqualTo(throughThree.arcImpl(), kTol));
    EXPECT_DOUBLE_EQ(circle.arcImpl().sweep(), kTwoPi);
    const GkGeEntity2dImpl* held = circle.impl();
    circle = bulged;
    EXPECT_EQ(circle.impl(), held);
    EXPECT_TRUE(circle == bulged);

    GkGeEllipArc2d ellipse;
    ellipse.set(bulged);
    EXPECT_THAT(ellipse.evalPoint(1.0), IsNear(bulged.evalPoint(1.0), 1e-15));
  }
  EXPECT_EQ(pool.usedCount(), inUse);
}

TEST(CircArc2d, ThreePointsThatMakeNoCircle) {
  GkGeCircArc2dImpl arc({5, 5}, 3);
  ZqGe::ErrorCondition status = ZqGe::kOk;
  arc.set({0, 0}, {1, 1}, {2, 2}, status);
  EXPECT_EQ(status, ZqGe::kPointsCollinear);
  EXPECT_TRUE(arc.isEqualTo(GkGeCircArc2dImpl({5, 5}, 3), kTol));  // untouched
  arc.set({0, 0}, {3, 0}, {0, 0}, status);
  EXPECT_EQ(status, ZqGe::kPointsCollinear);

  // Without a status: the half circle on the chord from p1, or the unit circle when all three coincide.
  arc.set({0, 0}, {1, 1}, {2, 2});
  EXPECT_THAT(arc.center(), IsNear(GkGePoint2d(1, 1), 1e-15));
  EXPECT_THAT(arc.startPoint(), IsNear(GkGePoint2d(0, 0), 1e-15));
  EXPECT_THAT(arc.endPoint(), IsNear(GkGePoint2d(2, 2), 1e-15));
  EXPECT_DOUBLE_EQ(arc.sweep(), std::numbers::pi);
  arc.set({0, 0}, {4, 0}, {0, 0});
  EXPECT_THAT(arc.endPoint(), IsNear(GkGePoint2d(4, 0), 1e-15));
  arc.set({2, 2}, {2, 2}, {2, 2});
  EXPECT_TRUE(arc.isEqualTo(GkGeCircArc2dImpl(), kTol));
}

// The public start angle is the stored one unless the arc runs clockwise.
TEST(CircArc2d, PublicAngles) {
  GkGeCircArc2dImpl arc;
  arc.setAngles(1, 1);  // no sweep: still counter-clockwise
  EXPECT_DOUBLE_EQ(arc.startAng(), 1);
  EXPECT_DOUBLE_EQ(arc.endAng(), 1);
  EXPECT_FALSE(arc.isClockWise());
  arc.setAngles(1, 0.5);
  EXPECT_TRUE(arc.isClockWise());
  EXPECT_DOUBLE_EQ(arc.startAng(), kTwoPi - 1);
  EXPECT_DOUBLE_EQ(arc.endAng(), kTwoPi - 0.5);
}

TEST(CircArc2d, ParameterOfEvaluatedPointComesBack) {
  kvge_test::Generator random(1);
  int startsAtZero = 0;
  for (int i = 0; i < 3000; ++i) {
    const auto [arc, r] = randomArc(random);
    SCOPED_TRACE(i);
    const double t = Uniform(random, 0, span(arc));
    const GkGePoint2d p = arc.evalPoint(t);
    const double back = arc.paramOf(p, kTol);
    ASSERT_GE(back, 0.0);
    ASSERT_LT(back, kTwoPi);
    EXPECT_THAT(arc.evalPoint(back), IsNear(p, 1e-13 * (11 * r)));
    EXPECT_NEAR(back, t, 1e-12 * (1 + std::abs(arc.storedStartAngle())));
    EXPECT_TRUE(arc.isOn(p, GkGeTol(1e-12 * r, 1e-12 * r)));
    // The arc's own start is parameter 0, not a full turn.
    if (arc.paramOf(arc.startPoint(), kTol) <= 1e-12) ++startsAtZero;
  }
  EXPECT_EQ(startsAtZero, 3000);
}

// However large the arc, its own start comes back as parameter 0: the snap below a full turn never falls under the
// rounding of the angles.
TEST(CircArc2d, LargeArcsStartAtParameterZero) {
  kvge_test::Generator random(10);
  for (int i = 0; i < 2000; ++i) {
    const double r = LogUniform(random, 1e3, 1e9);
    const double start = Uniform(random, -10, 10);
    GkGeCircArc2dImpl arc;
    arc.set(RandomPoint<GkGePoint2d>(random, 10 * r), r, start, start + Uniform(random, 0.01, kTwoPi),
            arc_test::randomDirection(random), i % 2 == 0);
    ASSERT_LE(arc.paramOf(arc.startPoint(), kTol), 1e-12) << i;
  }
}

// A start angle of any magnitude keeps the arc's own angles: points at two parameters lie a chord of their angle
// apart, and each point's parameter comes back, whatever the start, radius sign and direction.
TEST(CircArc2d, StartsOfAnyMagnitudeKeepTheParameters) {
  for (double start : {1e3, -1e3, 1e17, 1e300, -1e300})
    for (double radius : {2.5, -2.5})
      for (bool clockwise : {false, true}) {
        SCOPED_TRACE(testing::Message() << start << " " << radius << " " << clockwise);
        GkGeCircArc2dImpl arc;
        // An end angle near 0 leaves a sweep that the start's rounding does not swallow; parameters are taken within
        // its first turn, where they come back as they are.
        arc.set({3, -1}, radius, start, 2.0, arc_test::direction(0.3), clockwise);
        const double s = std::min(span(arc), 6.0);
        ASSERT_GT(s, 0.1);
        const double r = std::abs(radius);
        for (const auto& [t1, t2] : {std::pair{0.0, 0.5 * s}, {0.25 * s, s}, {0.5 * s, 0.75 * s}}) {
          const GkGePoint2d p1 = arc.evalPoint(t1), p2 = arc.evalPoint(t2);
          EXPECT_NEAR(p1.distanceTo(p2), 2 * r * std::sin((t2 - t1) / 2), 1e-12);
          EXPECT_NEAR(arc.paramOf(p2, kTol), t2, 1e-12);
          EXPECT_TRUE(arc.isOn(p2, kTol));
        }
        EXPECT_THAT(arc.startPoint(), IsNear(arc.evalPoint(0), 1e-12));
        GkArray<GkGePoint2d> points;
        arc.getSamplePoints(0, s, 1e-3, points, nullptr);
        ASSERT_GE(points.length(), 2);
        EXPECT_THAT(points.first(), IsNear(arc.startPoint(), 1e-12));
        EXPECT_THAT(points.last(), IsNear(arc.evalPoint(s), 1e-12));
      }
}

// A reference direction whose length overflows still gives its direction: the arc is the one of the unit vector.
TEST(CircArc2d, ReferenceDirectionsOfAnyLength) {
  constexpr double kHuge = std::numeric_limits<double>::max();
  GkGeCircArc2dImpl huge;
  huge.set({1, 2}, 3, 0.5, 2.0, {kHuge, kHuge}, false);
  GkGeCircArc2dImpl unit;
  unit.set({1, 2}, 3, 0.5, 2.0, arc_test::direction(std::numbers::pi / 4), false);
  for (double t : {0.0, 0.7, 1.5}) EXPECT_THAT(huge.evalPoint(t), IsNear(unit.evalPoint(t), 1e-14)) << t;
  huge.setRefVec({-kHuge, kHuge});
  EXPECT_THAT(huge.refVec(), IsNear(arc_test::direction(3 * std::numbers::pi / 4), 1e-15));
}

TEST(CircArc2d, PointTestsAtTheEnds) {
  GkGeCircArc2dImpl arc;
  arc.setAngles(-std::numbers::pi / 2, std::numbers::pi / 2);
  EXPECT_TRUE(arc.isOn(arc.evalPoint(std::numbers::pi / 4), kTol));  // the point at angle -pi/4
  EXPECT_TRUE(arc.isOn(GkGePoint2d(std::cos(-std::numbers::pi / 4), std::sin(-std::numbers::pi / 4)), kTol));
  EXPECT_TRUE(arc.isOn(arc.startPoint(), kTol));
  EXPECT_TRUE(arc.isOn(arc.endPoint(), kTol));
  EXPECT_FALSE(arc.isOn(GkGePoint2d(-1, 0), kTol));
  // Just beyond either end by more than the tolerance along the circle: off.
  EXPECT_FALSE(
      arc.isOn(GkGePoint2d(std::cos(std::numbers::pi / 2 + 1e-8), std::sin(std::numbers::pi / 2 + 1e-8)), kTol));
  EXPECT_FALSE(
      arc.isOn(GkGePoint2d(std::cos(-std::numbers::pi / 2 - 1e-8), std::sin(-std::numbers::pi / 2 - 1e-8)), kTol));
  EXPECT_TRUE(
      arc.isOn(GkGePoint2d(std::cos(std::numbers::pi / 2 + 5e-11), std::sin(std::numbers::pi / 2 + 5e-11)), kTol));
  EXPECT_FALSE(arc.isOn(GkGePoint2d(1.01, 0), kTol));
  EXPECT_EQ(ErrorCodeOf([&] { arc.paramOf(GkGePoint2d(0, 0), kTol); }), kGeInvalidInput);
}

TEST(CircArc2d, DerivativesTurnTheRadiusVector) {
  kvge_test::Generator random(2);
  for (int i = 0; i < 200; ++i) {
    const auto [arc, r] = randomArc(random);
    const double t = Uniform(random, 0, span(arc));
    GkArray<GkGeVector2d> d;
    const GkGePoint2d p = arc.evalPoint(t, 4, d);
    ASSERT_EQ(d.length(), 4);
    EXPECT_THAT(p, IsNear(arc.evalPoint(t), 1e-13 * 11 * r));
    // Central difference for the first derivative; then each further one is the previous turned a quarter
    // towards the centre: d2 = c - p, d3 = -d1, d4 = p - c.
    const double h = 1e-5;
    const GkGeVector2d difference = (arc.evalPoint(t + h) - arc.evalPoint(t - h)) / (2 * h);
    EXPECT_THAT(d[0], IsNear(difference, 1e-8 * r));
    EXPECT_NEAR(d[0].length(), r, 1e-13 * r);
    EXPECT_THAT(d[1], IsNear(arc.center() - p, 1e-12 * r));
    EXPECT_THAT(d[2], IsNear(-d[0], 1e-13 * r));
    EXPECT_THAT(d[3], IsNear(p - arc.center(), 1e-12 * r));
  }
}

// A similarity maps the arc onto the arc of the mapped points, parameter for parameter; mirrored maps included.
TEST(CircArc2d, TransformCommutesWithEvaluation) {
  kvge_test::Generator random(3);
  for (const auto& [name, matrix, similar] : arc_test::kindsOfMaps()) {
    SCOPED_TRACE(name);
    if (!similar) {
      // Other maps keep a circle a circle: its centre mapped, its radius grown by the larger axis scale.
      GkGeCircArc2dImpl image({1, 2}, 3);
      image.transformBy(matrix);
      EXPECT_THAT(image.center(), IsNear(GkGeMatrix2d::multiplyPoint(matrix, {1, 2}), 1e-14));
      EXPECT_NEAR(image.radius(), 3 * matrix.scale(), 1e-14);
      continue;
    }
    for (int i = 0; i < 200; ++i) {
      const auto [arc, r] = randomArc(random);
      GkGeCircArc2dImpl image = arc;
      image.transformBy(matrix);
      for (double t : {0.0, span(arc) / 3, span(arc)}) {
        EXPECT_THAT(image.evalPoint(t), IsNear(GkGeMatrix2d::multiplyPoint(matrix, arc.evalPoint(t)), 1e-12 * 40 * r));
      }
    }
  }
}

// A similarity of any size keeps the arc's direction: a map that shrinks the unit reference below the tolerance of
// lengths still turns it, and moves the arc to where its points go, also far from the origin.
TEST(CircArc2d, TransformOfEverySizeCommutesWithEvaluation) {
  const GkGeVector2d turn(std::cos(0.3), std::sin(0.3));
  GkGeCircArc2dImpl arc;
  arc.set({2, -1}, 3, 0.5, 2.5, {1, 0}, false);
  for (double factor : {1e-14, 1e-6, 1e6})
    for (double place : {0.0, 1e6})
      for (bool mirror : {false, true}) {
        SCOPED_TRACE(testing::Message() << "factor " << factor << " at " << place << (mirror ? " mirrored" : ""));
        const GkGeVector2d yAxis = mirror ? -turn.perpVector() : turn.perpVector();
        const GkGeMatrix2d matrix = arc_test::frame({place, place}, turn * factor, yAxis * factor);
        GkGeCircArc2dImpl image = arc;
        image.transformBy(matrix);
        const double slack = 1e-13 * factor * 8 + 16 * std::numeric_limits<double>::epsilon() * place;
        for (double t : {0.0, 1.0, 2.0})
          EXPECT_THAT(image.evalPoint(t), IsNear(GkGeMatrix2d::multiplyPoint(matrix, arc.evalPoint(t)), slack));
      }
}

TEST(CircArc2d, ReversingKeepsThePoints) {
  kvge_test::Generator random(4);
  for (int i = 0; i < 500; ++i) {
    const auto [arc, r] = randomArc(random);
    GkGeCircArc2dImpl reversed = arc;
    reversed.reverseParam();
    EXPECT_EQ(reversed.isClockWise(), !arc.isClockWise());
    EXPECT_THAT(reversed.startPoint(), IsNear(arc.endPoint(), 1e-12 * 11 * r));
    const double t = Uniform(random, 0, span(arc));
    EXPECT_THAT(reversed.evalPoint(span(arc) - t), IsNear(arc.evalPoint(t), 1e-12 * 11 * r));
  }
}

TEST(CircArc2d, IntervalsClosednessAndComplements) {
  GkGeCircArc2dImpl arc;
  double period = 0;
  EXPECT_TRUE(arc.isClosed(kTol));
  EXPECT_TRUE(arc.isPeriodic(period));
  EXPECT_DOUBLE_EQ(period, kTwoPi);
  arc.setAngles(0, -kTwoPi);
  EXPECT_TRUE(arc.isClosed(kTol));

  // The interval sets the public start angle and |sweep|, keeping the direction.
  arc.set({0, 0}, 1, 0.5, 0.0, {1, 0}, true);
  ASSERT_TRUE(arc.isClockWise());
  EXPECT_TRUE(arc.setInterval(GkGeInterval(1.0, 2.5)));
  EXPECT_TRUE(arc.isClockWise());
  EXPECT_DOUBLE_EQ(arc.startAng(), 1.0);
  EXPECT_DOUBLE_EQ(arc.sweep(), -1.5);
  EXPECT_THAT(arc.startPoint(), IsNear(GkGePoint2d(std::cos(-1.0), std::sin(-1.0)), 1e-15));
  EXPECT_FALSE(arc.setInterval(GkGeInterval()));  // unbounded: nothing changes
  EXPECT_DOUBLE_EQ(arc.sweep(), -1.5);
  EXPECT_TRUE(arc.setInterval());
  EXPECT_DOUBLE_EQ(arc.sweep(), -kTwoPi);
  EXPECT_DOUBLE_EQ(arc.storedStartAngle(), 0);

  // The complement covers the rest of the circle from the same start, the other way round.
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    GkGeCircArc2dImpl part;
    part.set({1, 2}, 3, 0.5, 2.0, {0, 1}, clockwise);
    GkGeCircArc2dImpl rest = part;
    rest.setToComplement();
    EXPECT_NEAR(span(rest), kTwoPi - 1.5, 1e-15);
    EXPECT_EQ(rest.isClockWise(), !clockwise);
    EXPECT_THAT(rest.startPoint(), IsNear(part.startPoint(), 1e-14));
    EXPECT_THAT(rest.endPoint(), IsNear(part.endPoint(), 1e-14));
    EXPECT_FALSE(part.isOn(rest.evalPoint(span(rest) / 2), kTol));
  }
  GkGeCircArc2dImpl circle;
  circle.setToComplement();
  EXPECT_DOUBLE_EQ(circle.sweep(), -kTwoPi);
}

TEST(CircArc2d, LengthAndParameterAtLengthAreExact) {
  GkGeCircArc2dImpl arc;
  arc.set({1, 1}, 2, 0.0, 3.0, {1, 0}, true);
  EXPECT_DOUBLE_EQ(arc.length(0.0), 6);
  EXPECT_DOUBLE_EQ(arc.length(0.5, 1.5, 0.0), 2);
  EXPECT_DOUBLE_EQ(arc.length(1.5, 0.5, 0.0), -2);
  EXPECT_DOUBLE_EQ(arc.paramAtLength(1, 1, true, kTol), 1.5);
  EXPECT_DOUBLE_EQ(arc.paramAtLength(1, 1, false, kTol), 0.5);
}

// The area between the arc and its chord, against the polygon of many points of the arc closed by the chord.
TEST(CircArc2d, AreaIsTheSegmentBetweenArcAndChord) {
  kvge_test::Generator random(5);
  for (int i = 0; i < 200; ++i) {
    const auto [arc, r] = randomArc(random);
    const double from = Uniform(random, 0, span(arc));
    const double to = Uniform(random, from, span(arc));
    if (to - from < 1e-6) continue;
    double shoelace = 0;
    const int n = 4000;
    std::vector<GkGePoint2d> ring;
    for (int k = 0; k <= n; ++k) ring.push_back(arc.evalPoint(from + (to - from) * k / n));
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const GkGeVector2d a = ring[k] - arc.center();
      const GkGeVector2d b = ring[(k + 1) % ring.size()] - arc.center();
      shoelace += a.crossProduct(b) / 2;
    }
    double value = 0;
    ASSERT_TRUE(arc.area(from, to, value, kTol));
    // The fine polygon misses n circular segments of angle h = theta / n, each r^2 (h - sin h) / 2.
    const double h = (to - from) / n;
    const double missed = n * r * r * (h - std::sin(h)) / 2;
    EXPECT_NEAR(value, std::abs(shoelace) + missed, 1e-9 * r * r);
  }
  GkGeCircArc2dImpl circle({2, 2}, 3);
  double value = 0;
  EXPECT_TRUE(circle.area(1, 1, value, kTol));
  EXPECT_NEAR(value, std::numbers::pi * 9, 1e-13);
  circle.setAngles(0, -kTwoPi);
  EXPECT_TRUE(circle.area(0, 0, value, kTol));
  EXPECT_NEAR(value, -std::numbers::pi * 9, 1e-13);
}

TEST(CircArc2d, BoundBlockContainsTheArc) {
  kvge_test::Generator random(6);
  for (int i = 0; i < 500; ++i) {
    const auto [arc, r] = randomArc(random);
    const GkGeBoundBlock2d block = arc.boundBlock();
    for (int k = 0; k <= 64; ++k) {
      const GkGePoint2d p = arc.evalPoint(span(arc) * k / 64);
      ASSERT_TRUE(arc_test::blockContains(block, p, 1e-12 * 11 * r)) << i << " " << k;
    }
  }
  GkGePoint2d low, high;
  GkGeCircArc2dImpl({1, -1}, 2).boundBlock().getMinMaxPoints(low, high);
  EXPECT_THAT(low, IsNear(GkGePoint2d(-1, -3), 1e-15));
  EXPECT_THAT(high, IsNear(GkGePoint2d(3, 1), 1e-15));
}

TEST(CircArc2d, SamplesKeepWithinTheirChordTolerance) {
  GkGeCircArc2dImpl circle({1, 1}, 2);
  GkArray<GkGePoint2d> points;
  GkArray<double> angles;
  circle.getSamplePoints(0, 0, 0, points, angles);
  EXPECT_EQ(points.length(), 33);  // a full turn in pi/16 steps
  EXPECT_THAT(points.last(), IsNear(points.first(), 1e-14));

  kvge_test::Generator random(7);
  for (int i = 0; i < 200; ++i) {
    const auto [arc, r] = randomArc(random);
    // Below 5e-6 of the radius the step stays a thousandth of a turn, whose chords stray 4.93e-6 r.
    const double eps = r * LogUniform(random, 1e-7, 0.5);
    const double allowed = std::max(eps, 4.94e-6 * r);
    const double from = Uniform(random, 0, span(arc));
    const double to = Uniform(random, from, span(arc));
    points.setLogicalLength(0);
    angles.setLogicalLength(0);
    arc.appendSamples(from, to, eps, points, &angles);
    ASSERT_GE(points.length(), 2);
    ASSERT_EQ(angles.length(), points.length());
    EXPECT_THAT(points.first(), IsNear(arc.evalPoint(from), 1e-12 * 11 * r));
    EXPECT_THAT(points.last(), IsNear(arc.evalPoint(to), 1e-11 * 11 * r));
    for (int k = 0; k + 1 < points.length(); ++k) {
      // Each chord's midpoint lies within eps of the circle; each point at its angle from the reference direction
      // (from the opposite one when the radius is negative).
      const GkGePoint2d mid = points[k] + (points[k + 1] - points[k]) / 2;
      ASSERT_LE(r - mid.distanceTo(arc.center()), allowed * (1 + 1e-9)) << i;
      GkGeVector2d expected = arc.refVec() * arc.radius();
      expected.rotateBy(angles[k]);
      EXPECT_THAT(points[k], IsNear(arc.center() + expected, 1e-11 * 11 * r));
    }
  }
}

// The crossings of an arc and a line, by hand.
TEST(CircArc2dIntersect, LinearEntityCases) {
  struct Case {
    const char* name;
    double start, end;  // of the unit circle's arc, counter-clockwise
    LineKind kind;
    GkGePoint2d p;
    GkGeVector2d d;
    int count;
    GkGePoint2d p1, p2;
  };
  const double s = std::sqrt(0.5);
  const Case cases[] = {
      {"diameter segment of the circle", 0, kTwoPi, LineKind::kSegment, {-1, 0}, {2, 0}, 2, {-1, 0}, {1, 0}},
      {"line through the centre", 0, kTwoPi, LineKind::kLine, {0, 0}, {0, 3}, 2, {0, -1}, {0, 1}},
      {"tangent line", 0, kTwoPi, LineKind::kLine, {5, 1}, {-1, 0}, 1, {0, 1}, {0, 0}},
      {"line just inside tangency", 0, kTwoPi, LineKind::kLine, {5, 1 - 5e-11}, {-1, 0}, 1, {0, 1}, {0, 0}},
      {"line outside", 0, kTwoPi, LineKind::kLine, {0, 1.01}, {1, 0}, 0, {0, 0}, {0, 0}},
      {"segment inside", 0, kTwoPi, LineKind::kSegment, {-0.5, 0}, {1, 0.2}, 0, {0, 0}, {0, 0}},
      {"segment ending on the circle", 0, kTwoPi, LineKind::kSegment, {0, 0}, {s, s}, 1, {s, s}, {0, 0}},
      {"crossing at the arc's end", 0, std::numbers::pi / 2, LineKind::kLine, {0, -2}, {0, 1}, 1, {0, 1}, {0, 0}},
      {"crossing at the arc's start", 0, std::numbers::pi / 2, LineKind::kLine, {-2, 0}, {1, 0}, 1, {1, 0}, {0, 0}},
      {"tangent at the arc's end", 0, std::numbers::pi / 2, LineKind::kLine, {-2, 1}, {1, 0}, 1, {0, 1}, {0, 0}},
      {"both crossings off the arc", 0, std::numbers::pi / 2, LineKind::kLine, {0, 0}, {1, -1}, 0, {0, 0}, {0, 0}},
      {"ray leaving the circle", 0, kTwoPi, LineKind::kRay, {0, 0}, {1, 0}, 1, {1, 0}, {0, 0}},
      {"ray pointing away", 0, kTwoPi, LineKind::kRay, {2, 0}, {1, 0}, 0, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkGeCircArc2dImpl arc;
    arc.setAngles(c.start, c.end);
    const auto line = arc_test::makeLinear(c.kind, c.p, c.d);
    int count = 99;
    GkGePoint2d p1, p2;
    EXPECT_EQ(arc.intersectWith(*line, count, p1, p2, kTol), c.count > 0);
    ASSERT_EQ(count, c.count);
    if (count > 0) {
      EXPECT_THAT(p1, IsNear(c.p1, 1e-10));
    }
    if (count > 1) {
      EXPECT_THAT(p2, IsNear(c.p2, 1e-10));
    }
  }
}

// Random arcs and lines, rays or segments: every reported point lies on both, and every crossing that dense
// sampling of the arc finds is reported.
TEST(CircArc2dIntersect, LinearEntitiesAgainstBruteForce) {
  kvge_test::Generator random(8);
  int crossingsSeen = 0;
  for (int i = 0; i < 1500; ++i) {
    SCOPED_TRACE(i);
    const auto [arc, r] = randomArc(random);
    const LineKind kind = static_cast<LineKind>(i % 3);
    // A line near the circle: through a point within 1.5 r of the centre.
    const GkGePoint2d through = arc.center() + arc_test::randomDirection(random) * Uniform(random, 0, 1.5 * r);
    const GkGeVector2d d = arc_test::randomDirection(random) * (r * LogUniform(random, 0.1, 10));
    const auto line = arc_test::makeLinear(kind, through - d * Uniform(random, 0, 1), d);
    const GkGeTol tol(1e-9 * r, 1e-9 * r);
    int count = 0;
    GkGePoint2d found[2];
    arc.intersectWith(*line, count, found[0], found[1], tol);
    for (int k = 0; k < count; ++k) {
      EXPECT_NEAR(found[k].distanceTo(arc.center()), r, 1e-9 * r);
      EXPECT_TRUE(arc.isOn(found[k], tol));
      EXPECT_TRUE(line->isOn(found[k], tol));
    }
    // Brute force: sign changes of the side of the line along the arc, well inside the entity's range.
    crossingsSeen += arc_test::expectNoCrossingLost(arc, *line, found, count, r, 4096, tol);
  }
  EXPECT_GT(crossingsSeen, 800);
}

TEST(CircArc2dIntersect, ArcCases) {
  struct Case {
    const char* name;
    GkGePoint2d c2;
    double r2;
    int count;
    GkGePoint2d p1;
  };
  const Case cases[] = {
      {"the same circle", {0, 0}, 1, 0, {0, 0}},
      {"apart", {3, 0}, 1, 0, {0, 0}},
      {"nested", {0.1, 0}, 0.5, 0, {0, 0}},
      {"touching from outside", {3, 0}, 2, 1, {1, 0}},
      {"touching from outside, nearly", {3 + 5e-11, 0}, 2, 1, {1, 0}},
      {"touching from inside", {0, 0.5}, 0.5, 1, {0, 1}},
      {"enclosing and touching", {0, -1}, 2, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GkGeCircArc2dImpl a({0, 0}, 1);
    const GkGeCircArc2dImpl b(c.c2, c.r2);
    int count = 99;
    GkGePoint2d p1(5, 5), p2(5, 5);
    EXPECT_EQ(a.intersectWith(b, count, p1, p2, kTol), c.count > 0);
    EXPECT_EQ(count, c.count);
    EXPECT_THAT(p1, IsNear(c.p1, 1e-10));
    if (count < 2) {
      EXPECT_THAT(p2, IsNear(GkGePoint2d(0, 0), 0));
    }
  }
  // Two crossings, of which only those on both arcs count.
  GkGeCircArc2dImpl upper;
  upper.setAngles(0, std::numbers::pi);
  const GkGeCircArc2dImpl other({1, 0}, 1);
  int count = 0;
  GkGePoint2d p1, p2;
  EXPECT_TRUE(upper.intersectWith(other, count, p1, p2, kTol));
  EXPECT_EQ(count, 1);
  EXPECT_THAT(p1, IsNear(GkGePoint2d(0.5, std::sqrt(0.75)), 1e-15));
}

TEST(CircArc2dIntersect, ArcsAgainstBruteForce) {
  kvge_test::Generator random(9);
  int crossingsSeen = 0;
  for (int i = 0; i < 1500; ++i) {
    SCOPED_TRACE(i);
    const auto [a, r] = randomArc(random);
    // The second circle's centre within 2 r of the first's, its radius within a factor 3 of r.
    const double r2 = r * LogUniform(random, 1.0 / 3, 3);
    GkGeCircArc2dImpl b;
    const double start = RandomAngle(random);
    b.set(a.center() + arc_test::randomDirection(random) * Uniform(random, 0, 2 * r), i % 3 == 0 ? -r2 : r2, start,
          start + Uniform(random, 0.01, kTwoPi), arc_test::randomDirection(random), i % 2 == 0);
    const GkGeTol tol(1e-9 * r, 1e-9 * r);
    int count = 0;
    GkGePoint2d found[2];
    a.intersectWith(b, count, found[0], found[1], tol);
    for (int k = 0; k < count; ++k) {
      EXPECT_TRUE(a.isOn(found[k], tol));
      EXPECT_TRUE(b.isOn(found[k], tol));
    }
    const int n = 4096;
    auto side = [&, &a = a](double t) { return a.evalPoint(t).distanceTo(b.center()) - r2; };
    for (int k = 0; k < n; ++k) {
      const double t0 = span(a) * k / n;
      const double t1 = span(a) * (k + 1) / n;
      if ((side(t0) > 0) == (side(t1) > 0)) continue;
      const GkGePoint2d crossing = a.evalPoint((t0 + t1) / 2);
      const double onB = b.paramOf(crossing, tol);
      if (onB < 1e-3 || onB > span(b) - 1e-3) continue;  // too near b's ends to call
      ++crossingsSeen;
      const double nearest = std::min(count > 0 ? found[0].distanceTo(crossing) : 1e300,
                                      count > 1 ? found[1].distanceTo(crossing) : 1e300);
      EXPECT_LE(nearest, 2 * span(a) * r / n) << "a crossing was lost";
    }
  }
  EXPECT_GT(crossingsSeen, 400);
}

TEST(CircArc2d, TangentLines) {
  const GkGeCircArc2dImpl circle({1, 1}, 2);
  GkGeLine2d line;
  ZqGe::ErrorCondition status = ZqGe::kOk;
  EXPECT_TRUE(circle.tangent({3, 1}, line, kTol, status));
  EXPECT_EQ(status, ZqGe::kPointOnCircle);
  EXPECT_THAT(line.linearImpl().pointOnLine(), IsNear(GkGePoint2d(3, 1), 0));
  EXPECT_THAT(line.linearImpl().rawDirection(), IsNear(GkGeVector2d(0, 2), 1e-15));
  EXPECT_FALSE(circle.tangent({1.5, 1}, line, kTol, status));
  EXPECT_EQ(status, ZqGe::kPointInside);
  EXPECT_FALSE(circle.tangent({9, 1}, line, kTol, status));
  EXPECT_EQ(status, ZqGe::kPointOutside);
  EXPECT_THAT(line.linearImpl().pointOnLine(), IsNear(GkGePoint2d(3, 1), 0));  // untouched
  EXPECT_TRUE(circle.isInside({2.9, 1}, kTol));
  EXPECT_FALSE(circle.isInside({3.1, 1}, kTol));
}

// A fillet is tangent to both curves at its two ends, starts on the first curve and turns less than once.
void expectFillet(const GkGeCircArc2d& fillet, const GkGeCurve2d& c1, const GkGeCurve2d& c2, double param1,
                  double param2, double radius) {
  const GkGeCircArc2dImpl& arc = fillet.arcImpl();
  EXPECT_NEAR(arc.radius(), radius, 1e-12);
  EXPECT_FALSE(arc.isClockWise());
  EXPECT_LT(arc.sweep(), kTwoPi);
  EXPECT_THAT(c1.evalPoint(param1), IsNear(arc.startPoint(), 1e-9));
  EXPECT_THAT(c2.evalPoint(param2), IsNear(arc.endPoint(), 1e-9));
  // Tangency: at each end the radius of the fillet is normal to the curve (the curve's derivative by differences).
  for (const auto& [curve, t, p] :
       {std::tuple{&c1, param1, arc.startPoint()}, std::tuple{&c2, param2, arc.endPoint()}}) {
    const GkGeVector2d along = curve->evalPoint(t + 1e-6) - curve->evalPoint(t - 1e-6);
    EXPECT_NEAR(along.normal(kTol).dotProduct((p - arc.center()).normal(kTol)), 0, 1e-6);
  }
}

TEST(CircArc2dFillet, ArcAndLine) {
  // The circle of radius 5 and the line y = 0.5, fillet radius 1 on the upper side: the fillet's centre lies on
  // y = 1.5 at distance 6 from the origin, and it touches the circle at radius 5.
  const GkGeCircArc2d circle({0, 0}, 5);
  const GkGeLine2d line(GkGePoint2d(0, 0.5), GkGeVector2d(1, 0));
  GkGeCircArc2d fillet;
  double onCircle = 1.2;  // near (1.8, 4.7)
  double onLine = 5.0;
  bool ok = false;
  fillet.setTangentToCurves(circle, line, 1.0, onCircle, onLine, ok);
  ASSERT_TRUE(ok);
  const GkGeCircArc2dImpl& arc = fillet.arcImpl();
  EXPECT_THAT(arc.center(), IsNear(GkGePoint2d(std::sqrt(36 - 2.25), 1.5), 1e-12));
  EXPECT_NEAR(arc.startPoint().asVector().length(), 5, 1e-12);
  EXPECT_NEAR(arc.endPoint().y, 0.5, 1e-12);
  expectFillet(fillet, circle, line, onCircle, onLine, 1.0);

  // The same with the line first.
  double onLine2 = 5.0;
  double onCircle2 = 1.2;
  ok = false;
  fillet.setTangentToCurves(line, circle, 1.0, onLine2, onCircle2, ok);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(onLine2, onLine, 1e-12);
  EXPECT_NEAR(onCircle2, onCircle, 1e-12);
  expectFillet(fillet, line, circle, onLine2, onCircle2, 1.0);
}

TEST(CircArc2dFillet, TwoLinesAndTwoArcs) {
  const GkGeLineSeg2d xAxis({-5, 0}, {5, 0});
  const GkGeLineSeg2d yAxis({0, -5}, {0, 5});
  GkGeCircArc2d fillet;
  double p1 = 0.9;  // (4, 0)
  double p2 = 0.9;  // (0, 4)
  bool ok = false;
  fillet.setTangentToCurves(xAxis, yAxis, 1.0, p1, p2, ok);
  ASSERT_TRUE(ok);
  EXPECT_THAT(fillet.center(), IsNear(GkGePoint2d(1, 1), 1e-12));
  expectFillet(fillet, xAxis, yAxis, p1, p2, 1.0);

  const GkGeLineSeg2d parallel({-5, 1}, {5, 1});
  ok = true;
  fillet.setTangentToCurves(xAxis, parallel, 1.0, p1, p2, ok);
  EXPECT_FALSE(ok);

  // Two circles of radius 3 whose centres are 2 apart; the fillet of radius 1 lies inside both, touching each, its
  // centre on both circles of radius 2.
  const GkGeCircArc2d left({0, 0}, 3);
  const GkGeCircArc2d right({2, 0}, 3);
  double a1 = 1.0;  // upper right of the left circle
  double a2 = 2.1;  // upper left of the right circle
  ok = false;
  fillet.setTangentToCurves(left, right, 1.0, a1, a2, ok);
  ASSERT_TRUE(ok);
  EXPECT_THAT(fillet.center(), IsNear(GkGePoint2d(1, std::sqrt(3.0)), 1e-12));
  expectFillet(fillet, left, right, a1, a2, 1.0);
}

// Angles that are not finite, or so large that sampling them would never end, are refused; zero radii and zero
// reference vectors get their errors or neutral answers.
TEST(CircArc2d, BadInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    SCOPED_TRACE(bad);
    GkGeCircArc2dImpl arc;
    EXPECT_EQ(ErrorCodeOf([&] { arc.setAngles(0, bad); }), kGeInvalidInput);
    EXPECT_EQ(ErrorCodeOf([&] { arc.set({0, 0}, 1, bad, 1, {1, 0}, false); }), kGeInvalidInput);
    EXPECT_EQ(ErrorCodeOf([&] { arc.set({0, 0}, {1, 0}, bad, false); }), kGeInvalidInput);
    GkArray<GkGePoint2d> points;
    EXPECT_EQ(ErrorCodeOf([&] { arc.appendSamples(0, bad, 0, points, nullptr); }), kGeInvalidInput);
    EXPECT_TRUE(arc.isEqualTo(GkGeCircArc2dImpl(), kTol));
  }
  {
    SCOPED_TRACE("a sweep of 1e18 radians is refused, not sampled for ever");
    GkGeCircArc2dImpl arc;
    arc.setAngles(0, 1e18);
    GkArray<GkGePoint2d> points;
    EXPECT_EQ(ErrorCodeOf([&] { arc.getSamplePoints(0, 0, 1e-3, points, nullptr); }), kGeInvalidInput);
    EXPECT_GE(arc.paramOf({0, 1}, kTol), 0.0);
    double value = 0;
    EXPECT_TRUE(arc.area(0, 1e18, value, kTol));
    EXPECT_TRUE(std::isfinite(value));
    GkGeCircArc2dImpl huge;
    huge.set({0, 0}, 1, 1e18, 1e18 - 1e3, {1, 0}, false);  // an end behind the start wraps forward
    EXPECT_GE(huge.sweep(), 0);
    EXPECT_LT(huge.sweep(), kTwoPi);
  }
  {
    SCOPED_TRACE("bulge construction");
    GkGeCircArc2dImpl arc;
    EXPECT_EQ(ErrorCodeOf([&] { arc.set({1, 1}, {1, 1}, 0.5, false); }), kGeInvalidInput);
    EXPECT_EQ(ErrorCodeOf([&] { arc.set({0, 0}, {1, 0}, 1e-11, false); }), kGeInvalidInput);
  }
  {
    SCOPED_TRACE("zero reference vector");
    GkGeCircArc2dImpl arc;
    EXPECT_EQ(ErrorCodeOf([&] { arc.setRefVec({0, 0}); }), kGeInvalidInput);
    EXPECT_EQ(ErrorCodeOf([&] { arc.set({0, 0}, 1, 0, 1, {0, 0}, false); }), kGeInvalidInput);
  }
  {
    SCOPED_TRACE("zero radius");
    const GkGeCircArc2dImpl point({1, 1}, 0);
    EXPECT_TRUE(point.isOn({1, 1}, kTol));
    EXPECT_FALSE(point.isOn({1, 1.1}, kTol));
    EXPECT_DOUBLE_EQ(point.length(0.0), 0);
    GkArray<GkGePoint2d> points;
    point.getSamplePoints(0, 0, 0, points, nullptr);
    EXPECT_EQ(points.length(), 2);
    const auto line = arc_test::makeLinear(LineKind::kLine, {0, 5}, {1, 0});
    int count = 99;
    GkGePoint2d p1, p2;
    EXPECT_FALSE(point.intersectWith(*line, count, p1, p2, kTol));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(point.intersectWith(GkGeCircArc2dImpl({5, 5}, 0), count, p1, p2, kTol));
    // A line through the point circle meets it there.
    const auto through = arc_test::makeLinear(LineKind::kLine, {0, 1}, {1, 0});
    EXPECT_TRUE(point.intersectWith(*through, count, p1, p2, kTol));
    EXPECT_EQ(count, 1);
    EXPECT_THAT(p1, IsNear(GkGePoint2d(1, 1), 0));
  }
}

}  // namespace
