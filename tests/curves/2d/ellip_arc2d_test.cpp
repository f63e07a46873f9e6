#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

#include "curves/2d/ArcTestSupport.h"
#include "curves/2d/GkGeCircArc2dImpl.h"
#include "curves/2d/GkGeEllipArc2d.h"
#include "foundation/values/Box2dExtents.h"
#include "foundation/values/GkGeAngles.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using arc_test::LineKind;

constexpr GkGeTol kTol{1e-10, 1e-10};

// The ellipse with radii 2 and 1 along x and y about the origin, from `start` to `end`.
GkGeEllipArc2dImpl twoByOne(double start, double end) {
  GkGeEllipArc2dImpl arc;
  arc.set({0, 0}, {1, 0}, {0, 1}, 2, 1, start, end);
  return arc;
}

// An elliptical arc drawn at random: major radius log-uniform in [1e-3, 1e3], ratio of the radii log-uniform down to
// 1e-2, any orientation, either handedness of the frame, any start and a sweep of up to a full turn.
struct RandomEllipse {
  GkGeEllipArc2dImpl arc;
  double size;  // the major radius
};

RandomEllipse randomEllipse(kvge_test::Generator& random) {
  const double major = LogUniform(random, 1e-3, 1e3);
  const double minor = major * LogUniform(random, 1e-2, 1);
  const GkGeVector2d u = arc_test::randomDirection(random);
  const GkGeVector2d v = Uniform(random, 0, 1) < 0.5 ? u.perpVector() : -u.perpVector();
  const double start = Uniform(random, -10, 10);
  GkGeEllipArc2dImpl arc;
  arc.set(RandomPoint<GkGePoint2d>(random, 10 * major), u, v, major, minor, start,
          start + Uniform(random, 0.01, kTwoPi));
  return {arc, major};
}

double span(const GkGeEllipArc2dImpl& arc) { return std::abs(arc.sweep()); }

TEST(EllipArc2d, DefaultIsTheUnitCircle) {
  const GkGeEllipArc2dImpl arc;
  EXPECT_TRUE(arc.isCircular(kTol));
  EXPECT_TRUE(arc.isClosed(kTol));
  EXPECT_DOUBLE_EQ(arc.paramOf({0, 1}, kTol), std::numbers::pi / 2);
  EXPECT_FALSE(arc.isClockWise());
  EXPECT_TRUE(arc.isOn(kTwoPi, kTol));
  EXPECT_FALSE(arc.isOn(-1e-15, kTol));
  EXPECT_FALSE(arc.isOn(kTwoPi + 1e-15, kTol));
  EXPECT_FALSE(twoByOne(0, std::numbers::pi).isCircular(kTol));
}

TEST(EllipArc2d, Angles) {
  GkGeEllipArc2dImpl arc;
  arc.setAngles(3, 1);  // an end behind the start wraps forward
  EXPECT_DOUBLE_EQ(arc.storedStartAngle(), 3);
  EXPECT_DOUBLE_EQ(arc.sweep(), 1 + kTwoPi - 3);
  arc.setAngles(1, 1);
  EXPECT_DOUBLE_EQ(arc.startAng(), 1);
  EXPECT_DOUBLE_EQ(arc.endAng(), 1);
  arc.setAngles(0.5, -1e18);  // whole turns are removed by arithmetic, not counted out
  EXPECT_GE(arc.sweep(), 0);
  EXPECT_LT(arc.sweep(), kTwoPi);
}

TEST(EllipArc2d, ParameterOfEvaluatedPointComesBack) {
  kvge_test::Generator random(21);
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE(i);
    const auto [arc, size] = randomEllipse(random);
    const double t = Uniform(random, 0, span(arc));
    const GkGePoint2d p = arc.evalPoint(t);
    const double back = arc.paramOf(p, kTol);
    ASSERT_GE(back, 0.0);
    ASSERT_LT(back, kTwoPi);
    EXPECT_THAT(arc.evalPoint(back), IsNear(p, 1e-11 * size));
    EXPECT_TRUE(arc.isOn(p, GkGeTol(1e-10 * size, 1e-10 * size)));
    EXPECT_LE(arc.paramOf(arc.startPoint(), kTol), 1e-10);
  }
}

// The image of the arc under any affine map is the arc of the mapped points, parameter for parameter.
TEST(EllipArc2d, TransformCommutesWithEvaluation) {
  {
    SCOPED_TRACE("the quarter of the 2 x 1 ellipse under x += y ends at (1, 1)");
    GkGeEllipArc2dImpl image = twoByOne(0, std::numbers::pi / 2);
    image.transformBy(arc_test::frame({0, 0}, {1, 0}, {1, 1}));
    EXPECT_THAT(image.startPoint(), IsNear(GkGePoint2d(2, 0), 1e-14));
    EXPECT_THAT(image.endPoint(), IsNear(GkGePoint2d(1, 1), 1e-14));
  }
  kvge_test::Generator random(22);
  for (const auto& [name, matrix, similar] : arc_test::kindsOfMaps()) {
    SCOPED_TRACE(name);
    {
      SCOPED_TRACE("skew axes and a start of many turns: the principal frame's turn survives the start's size");
      GkGeEllipArc2dImpl skew;
      skew.set({17, 0}, {0.1, 2.25}, {31.75, 3.175}, 0.5, -9.5, 1e300, -6.75);
      GkGeEllipArc2dImpl image = skew;
      image.transformBy(matrix);
      for (double t : {0.0, span(skew) / 3, span(skew)})
        EXPECT_THAT(image.evalPoint(t),
                    IsNear(GkGeMatrix2d::multiplyPoint(matrix, skew.evalPoint(t)), 1e-11 * 30 * 20));
    }
    for (int i = 0; i < 300; ++i) {
      const auto [arc, size] = randomEllipse(random);
      GkGeEllipArc2dImpl image = arc;
      image.transformBy(matrix);
      EXPECT_NEAR(image.majorAxis().length(), 1, 1e-14);
      EXPECT_NEAR(image.minorAxis().length(), 1, 1e-14);
      EXPECT_NEAR(image.majorAxis().dotProduct(image.minorAxis()), 0, 1e-12);
      EXPECT_GE(image.majorRadius(), image.minorRadius());
      EXPECT_DOUBLE_EQ(image.sweep(), arc.sweep());
      for (double t : {0.0, span(arc) / 3, span(arc)}) {
        EXPECT_THAT(image.evalPoint(t),
                    IsNear(GkGeMatrix2d::multiplyPoint(matrix, arc.evalPoint(t)), 1e-11 * 30 * size));
      }
    }
  }
}

TEST(EllipArc2d, ReversingKeepsThePoints) {
  kvge_test::Generator random(23);
  for (int i = 0; i < 500; ++i) {
    const auto [arc, size] = randomEllipse(random);
    GkGeEllipArc2dImpl reversed = arc;
    reversed.reverseParam();
    EXPECT_EQ(reversed.isClockWise(), !arc.isClockWise());
    const double t = Uniform(random, 0, span(arc));
    EXPECT_THAT(reversed.evalPoint(span(arc) - t), IsNear(arc.evalPoint(t), 1e-11 * size));
    reversed.reverseParam();
    EXPECT_THAT(reversed.evalPoint(t), IsNear(arc.evalPoint(t), 1e-11 * size));
    EXPECT_THAT(reversed.minorAxis(), IsNear(arc.minorAxis(), 0));
  }
}

TEST(EllipArc2d, FromACircularArcKeepsPointsAndParameters) {
  kvge_test::Generator random(24);
  for (int i = 0; i < 300; ++i) {
    const double r = LogUniform(random, 1e-3, 1e3);
    const double start = Uniform(random, -10, 10);
    GkGeCircArc2dImpl circle;
    circle.set(RandomPoint<GkGePoint2d>(random, 10 * r), r, start, start + Uniform(random, 0.01, kTwoPi),
               arc_test::randomDirection(random), i % 2 == 1);
    GkGeEllipArc2dImpl ellipse;
    ellipse.set(circle);
    EXPECT_EQ(ellipse.isClockWise(), circle.isClockWise());
    EXPECT_NEAR(span(ellipse), std::abs(circle.sweep()), 1e-12);
    const double t = Uniform(random, 0, span(ellipse));
    EXPECT_THAT(ellipse.evalPoint(t), IsNear(circle.evalPoint(t), 1e-11 * 11 * r));
    EXPECT_NEAR(ellipse.paramOf(circle.evalPoint(t), kTol), t, 1e-9);
  }
}

TEST(EllipArc2d, OrthoExtentsAreTheTightBox) {
  {
    SCOPED_TRACE("the lower half of the 2 x 1 ellipse, from -pi");
    Box2dExtents box;
    twoByOne(-std::numbers::pi, 0).getOrthoExtents(box);
    EXPECT_THAT(box.minPoint, IsNear(GkGePoint2d(-2, -1), 1e-15));
    EXPECT_THAT(box.maxPoint, IsNear(GkGePoint2d(2, 0), 1e-15));
  }
  kvge_test::Generator random(25);
  for (int i = 0; i < 500; ++i) {
    SCOPED_TRACE(i);
    const auto [arc, size] = randomEllipse(random);
    Box2dExtents box;
    arc.getOrthoExtents(box);
    // Dense samples stay inside, and reach each side to within the sampling's sagitta.
    Box2dExtents dense;
    const int n = 20000;
    for (int k = 0; k <= n; ++k) {
      const GkGePoint2d p = arc.evalPoint(span(arc) * k / n);
      dense.addPoint(p);
      ASSERT_GE(p.x, box.minPoint.x - 1e-12 * 11 * size);
      ASSERT_LE(p.x, box.maxPoint.x + 1e-12 * 11 * size);
      ASSERT_GE(p.y, box.minPoint.y - 1e-12 * 11 * size);
      ASSERT_LE(p.y, box.maxPoint.y + 1e-12 * 11 * size);
    }
    const double reach = size * 1e-7;
    EXPECT_THAT(dense.minPoint, IsNear(box.minPoint, reach));
    EXPECT_THAT(dense.maxPoint, IsNear(box.maxPoint, reach));
  }
}

TEST(EllipArc2dIntersect, LinearEntityCases) {
  struct Case {
    const char* name;
    LineKind kind;
    GkGePoint2d p;
    GkGeVector2d d;
    int count;
    GkGePoint2d p1, p2;
  };
  // A line of slope about -1e4 through two points of the ellipse, at angles -1.3 and 1.3 - 1e-4.
  const GkGePoint2d low(2 * std::cos(-1.3), std::sin(-1.3));
  const GkGePoint2d high(2 * std::cos(1.3 - 1e-4), std::sin(1.3 - 1e-4));
  const Case cases[] = {
      {"vertical line through the centre", LineKind::kLine, {0, 5}, {0, -1}, 2, {0, 1}, {0, -1}},
      {"horizontal line through the centre", LineKind::kLine, {-5, 0}, {1, 0}, 2, {-2, 0}, {2, 0}},
      {"steep line", LineKind::kLine, low, high - low, 2, low, high},
      {"tangent line", LineKind::kLine, {-3, 1}, {1, 0}, 1, {0, 1}, {0, 0}},
      {"line outside", LineKind::kLine, {-3, 1.01}, {1, 0}, 0, {0, 0}, {0, 0}},
      {"segment short of the ellipse", LineKind::kSegment, {-1, 0}, {2, 0}, 0, {0, 0}, {0, 0}},
      {"segment reaching one side", LineKind::kSegment, {0, 0}, {2, 0}, 1, {2, 0}, {0, 0}},
      {"ray from the centre", LineKind::kRay, {0, 0}, {0, 2}, 1, {0, 1}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GkGeEllipArc2dImpl arc = twoByOne(0, kTwoPi);
    const auto line = arc_test::makeLinear(c.kind, c.p, c.d);
    int count = 99;
    GkGePoint2d p1, p2;
    EXPECT_EQ(arc.intersectWith(*line, count, p1, p2, kTol), c.count > 0);
    ASSERT_EQ(count, c.count);
    if (count > 0) {
      EXPECT_THAT(p1, IsNear(c.p1, 1e-12));
    }
    if (count > 1) {
      EXPECT_THAT(p2, IsNear(c.p2, 1e-12));
    }
  }
  // Only points within the arc's range count.
  const GkGeEllipArc2dImpl upper = twoByOne(0, std::numbers::pi);
  const auto vertical = arc_test::makeLinear(LineKind::kLine, {1, -5}, {0, 1});
  int count = 0;
  GkGePoint2d p1, p2;
  EXPECT_TRUE(upper.intersectWith(*vertical, count, p1, p2, kTol));
  EXPECT_EQ(count, 1);
  EXPECT_THAT(p1, IsNear(GkGePoint2d(1, std::sqrt(0.75)), 1e-14));
  // A degenerate arc meets nothing, and says so through the count too.
  GkGeEllipArc2dImpl flat = twoByOne(0, kTwoPi);
  flat.setMinorRadius(0);
  count = 99;
  EXPECT_FALSE(flat.intersectWith(*vertical, count, p1, p2, kTol));
  EXPECT_EQ(count, 0);
}

// Random ellipses and lines of every slope: every reported point lies on both, and every crossing found by dense
// sampling is reported, in the order of the line's direction.
TEST(EllipArc2dIntersect, LinearEntitiesAgainstBruteForce) {
  kvge_test::Generator random(26);
  int crossingsSeen = 0;
  for (int i = 0; i < 1500; ++i) {
    SCOPED_TRACE(i);
    const auto [arc, size] = randomEllipse(random);
    const LineKind kind = static_cast<LineKind>(i % 3);
    const GkGePoint2d through = arc.center() + arc_test::randomDirection(random) * Uniform(random, 0, size);
    // Slopes from flat to nearly vertical in the ellipse's own frame, also log-uniformly.
    const double slope = LogUniform(random, 1e-5, 1e5) * (i % 2 == 0 ? 1 : -1);
    const GkGeVector2d d =
        (arc.majorAxis() + arc.minorAxis() * slope).normal(kTol) * (size * LogUniform(random, 0.1, 10));
    const auto line = arc_test::makeLinear(kind, through - d * Uniform(random, 0, 1), d);
    const GkGeTol tol(1e-9 * size, 1e-9 * size);
    int count = 0;
    GkGePoint2d found[2];
    arc.intersectWith(*line, count, found[0], found[1], tol);
    for (int k = 0; k < count; ++k) {
      EXPECT_TRUE(arc.isOn(found[k], tol));
      EXPECT_TRUE(line->isOn(found[k], tol));
    }
    if (count == 2) {
      EXPECT_LT(line->paramOf(found[0], tol), line->paramOf(found[1], tol));
    }
    crossingsSeen += arc_test::expectNoCrossingLost(arc, *line, found, count, size, 8192, tol);
  }
  EXPECT_GT(crossingsSeen, 800);
}

// A large ellipse away from the origin: lines through it meet it twice, at points on both within the kernel's
// tolerance (the crossings are solved relative to the centre; in the plane's coordinates the line's direction would
// lose digits to the centre's).
TEST(EllipArc2dIntersect, LargeEllipseAwayFromTheOrigin) {
  kvge_test::Generator random(28);
  const double major = 1000;
  const double minor = 300;
  GkGeEllipArc2dImpl arc;
  arc.set({2000, -1500}, arc_test::direction(0.3), arc_test::direction(0.3).perpVector(), major, minor);
  for (int i = 0; i < 500; ++i) {
    SCOPED_TRACE(i);
    const GkGePoint2d through = arc.center() + arc_test::randomDirection(random) * Uniform(random, 0, 0.9 * minor);
    const auto line = arc_test::makeLinear(LineKind::kLine, through, arc_test::randomDirection(random));
    int count = 0;
    GkGePoint2d p1, p2;
    arc.intersectWith(*line, count, p1, p2, kTol);
    ASSERT_EQ(count, 2);
    for (const GkGePoint2d& p : {p1, p2}) {
      const GkGeVector2d w = p - arc.center();
      const double u = w.dotProduct(arc.majorAxis()) / major;
      const double v = w.dotProduct(arc.minorAxis()) / minor;
      EXPECT_NEAR(u * u + v * v, 1, 1e-13);
      EXPECT_NEAR(line->direction().crossProduct(p - through), 0, 1e-10);
    }
  }
}

TEST(EllipArc2d, InsideTestUsesBothRadii) {
  const GkGeEllipArc2dImpl wide = twoByOne(0, kTwoPi);
  EXPECT_TRUE(wide.isInside({0.99, 0}, kTol));
  EXPECT_TRUE(wide.isInside({1.9, 0.1}, kTol));
  EXPECT_FALSE(wide.isInside({1.9, 0.5}, kTol));
  EXPECT_FALSE(wide.isInside({0, 1.01}, kTol));
  // The first radius the smaller: a point 1.5 along the first axis lies outside, one 1.5 along the second inside.
  GkGeEllipArc2dImpl tall;
  tall.set({0, 0}, {1, 0}, {0, 1}, 1, 2);
  EXPECT_FALSE(tall.isInside({1.5, 0}, kTol));
  EXPECT_TRUE(tall.isInside({0, 1.5}, kTol));
  EXPECT_FALSE(tall.isInside({0, 2.5}, kTol));
}

TEST(EllipArc2d, SamplesLieOnTheArcAtTheirAngles) {
  kvge_test::Generator random(27);
  for (int i = 0; i < 200; ++i) {
    const auto [arc, size] = randomEllipse(random);
    const double from = Uniform(random, 0, span(arc));
    const double to = Uniform(random, from, span(arc));
    GkArray<GkGePoint2d> points;
    GkArray<double> angles;
    arc.getSamplePoints(from, to, size * 1e-3, points, angles);
    ASSERT_GE(points.length(), 2);
    EXPECT_THAT(points.first(), IsNear(arc.evalPoint(from), 1e-11 * size));
    EXPECT_THAT(points.last(), IsNear(arc.evalPoint(to), 1e-10 * size));
    // The angles are ellipse angles in the counter-clockwise frame of the major axis.
    const GkGeVector2d across = arc.majorAxis().perpVector();
    for (int k = 0; k < points.length(); k += 7) {
      const GkGePoint2d expected = arc.center() + arc.majorAxis() * (arc.majorRadius() * std::cos(angles[k])) +
                                   across * (arc.minorRadius() * std::sin(angles[k]));
      EXPECT_THAT(points[k], IsNear(expected, 1e-10 * size));
    }
  }
  // A flat ellipse is sampled point by point, back and forth along its major axis.
  GkGeEllipArc2dImpl flat = twoByOne(0, kTwoPi);
  flat.setMinorRadius(0);
  GkArray<GkGePoint2d> points;
  flat.getSamplePoints(0, 0, 0, points, nullptr);
  ASSERT_GE(points.length(), 3);
  for (const GkGePoint2d& p : points) {
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(p.y, 0);
  }
  EXPECT_NEAR(flat.length(0.0), 8, 1e-12);
}

// Axes at any angle, parallel ones among them, radii of either sign or zero and ellipses flatter than anything drawn:
// each is the one curve centre + u cos a + v sin a (u, v the semi-axis vectors) that evaluation gives, and the
// inversion of points, the samples, the lengths and the inside test answer about it, at every size and place.
TEST(EllipArc2d, AnyAxesAndRadiiMakeTheCurveOfTheirSemiAxes) {
  kvge_test::Generator random(41);
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE(i);
    const double size = LogUniform(random, 1e-6, 1e6);
    const GkGePoint2d centre = RandomPoint<GkGePoint2d>(random, LogUniform(random, 1e-6, 1e6));
    const GkGeVector2d majorAxis = arc_test::randomDirection(random);
    // The angle between the axes: any, a hair from parallel or exactly parallel.
    const double between = i % 4 == 0   ? 0.0
                           : i % 4 == 1 ? LogUniform(random, 1e-12, 1e-6)
                                        : Uniform(random, 0.05, std::numbers::pi - 0.05);
    GkGeVector2d minorAxis = majorAxis;
    minorAxis.rotateBy(i % 8 < 4 ? between : -between);
    const double ratio = i % 5 == 0 ? 0.0 : LogUniform(random, 1e-12, 1);
    const double majorRadius = (i % 3 == 0 ? -1 : 1) * size;
    const double minorRadius = (i % 7 < 3 ? -1 : 1) * size * ratio;
    const double start = Uniform(random, -10, 10);
    GkGeEllipArc2dImpl arc;
    arc.set(centre, majorAxis, minorAxis, majorRadius, minorRadius, start, start + Uniform(random, 0.01, kTwoPi));
    const GkGeVector2d u = majorAxis * majorRadius, v = minorAxis * minorRadius;
    const auto pointAt = [&](double a) { return centre + u * std::cos(a) + v * std::sin(a); };
    const double rounding = 64 * std::numeric_limits<double>::epsilon() * (std::abs(centre.x) + std::abs(centre.y));
    const double slack = 1e-7 * size + rounding;
    SCOPED_TRACE(testing::Message() << "size " << size << " between " << between << " ratio " << ratio);

    const double t = Uniform(random, 0, span(arc));
    const GkGePoint2d p = arc.evalPoint(t);
    ASSERT_THAT(p, IsNear(pointAt(start + t), 1e-12 * size + rounding));
    EXPECT_THAT(arc.evalPoint(arc.paramOf(p, kTol)), IsNear(p, slack));

    // Every sample lies on the curve at its reported angle, and no chord leaves the curve by more than asked.
    const double eps = size * 1e-3;
    GkArray<GkGePoint2d> points;
    GkArray<double> angles;
    arc.getSamplePoints(0, span(arc), eps, points, angles);
    ASSERT_GE(points.length(), 2);
    const double reported = arc.isClockWise() ? -1 : 1;
    for (int k = 0; k < points.length(); ++k) {
      EXPECT_THAT(points[k], IsNear(pointAt(reported * angles[k]), 1e-10 * size + rounding));
      if (k == 0) continue;
      const GkGePoint2d middle = pointAt(reported * (angles[k - 1] + angles[k]) / 2);
      const GkGeVector2d chord = points[k] - points[k - 1];
      const GkGeVector2d off = middle - points[k - 1];
      const double length = chord.length();
      const double away = length > 0 ? std::abs(chord.crossProduct(off)) / length : off.length();
      EXPECT_LE(away, eps + slack);
    }

    // The length by the midpoint rule on the speed |v cos a - u sin a|.
    constexpr int kPanels = 20000;
    double length = 0;
    for (int k = 0; k < kPanels; ++k) {
      const double a = start + span(arc) * (k + 0.5) / kPanels;
      length += (v * std::cos(a) - u * std::sin(a)).length() * span(arc) / kPanels;
    }
    EXPECT_NEAR(arc.length(0, span(arc), 0), length, 1e-6 * length + rounding);

    // Points a tenth of the way from the centre to the curve and beyond it.
    if (ratio < 1e-3 || between < 1e-3) continue;
    const GkGeVector2d out = pointAt(start + t) - centre;
    EXPECT_TRUE(arc.isInside(centre + out * 0.9, kTol));
    EXPECT_FALSE(arc.isInside(centre + out * 1.1, kTol));
  }
}

// Axes whose lengths overflow still give their directions.
TEST(EllipArc2d, AxesOfAnyLength) {
  constexpr double kHuge = std::numeric_limits<double>::max();
  GkGeEllipArc2dImpl huge;
  huge.set({1, 2}, {kHuge, kHuge}, {-kHuge, kHuge}, 2, 1, 0.5, 2.0);
  GkGeEllipArc2dImpl unit;
  unit.set({1, 2}, {1, 1}, {-1, 1}, 2, 1, 0.5, 2.0);
  for (double t : {0.0, 0.7, 1.5}) EXPECT_THAT(huge.evalPoint(t), IsNear(unit.evalPoint(t), 1e-14)) << t;
}

// Lengths follow the samples; parameters at a length are curve parameters, also on clockwise frames and arcs that
// start elsewhere than angle 0.
TEST(EllipArc2d, LengthsAndParametersAtLengths) {
  GkGeEllipArc2dImpl arc;
  arc.set({1, 2}, {0, 1}, {1, 0}, 3, 1, 1.0, 4.0);  // a clockwise frame
  ASSERT_TRUE(arc.isClockWise());
  // The length by a fine midpoint rule on the speed |x'(t)|.
  auto lengthBetween = [&](double a, double b) {
    const int n = 200000;
    double sum = 0;
    for (int k = 0; k < n; ++k) {
      const double angle = 1.0 + a + (b - a) * (k + 0.5) / n;
      sum += std::hypot(3 * std::sin(angle), std::cos(angle)) * (b - a) / n;
    }
    return sum;
  };
  // Without a tolerance the samples keep within a 500th of the minor radius, so chord sums fall short by 1e-3.
  EXPECT_NEAR(arc.length(0.0), lengthBetween(0, 3), 2e-3);
  const double forwards = arc.paramAtLength(0.5, 2.0, true, kTol);
  EXPECT_NEAR(lengthBetween(0.5, forwards), 2.0, 1e-6);
  const double backwards = arc.paramAtLength(2.5, 2.0, false, kTol);
  EXPECT_NEAR(lengthBetween(backwards, 2.5), 2.0, 2e-3);
  EXPECT_DOUBLE_EQ(arc.paramAtLength(0.5, 100, true, kTol), 3.0);  // beyond the end: the upper bound
  EXPECT_EQ(ErrorCodeOf([&] { arc.paramAtLength(2.5, 100, false, kTol); }), kGeInvalidInput);
  EXPECT_DOUBLE_EQ(arc.paramAtLength(2.5, lengthBetween(0, 2.5), false, GkGeTol(1e-2, 1e-2)), 0.0);

  double value = 0;
  ASSERT_TRUE(twoByOne(0, kTwoPi).area(0, 0, value, kTol));
  EXPECT_NEAR(value, 2 * std::numbers::pi, 1e-5);  // pi R r, less what the finest sampling (5000 chords) leaves out
}

TEST(EllipArc2d, BadInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    SCOPED_TRACE(bad);
    GkGeEllipArc2dImpl arc;
    EXPECT_EQ(ErrorCodeOf([&] { arc.setAngles(bad, 1); }), kGeInvalidInput);
    EXPECT_EQ(ErrorCodeOf([&] { arc.set({0, 0}, {1, 0}, {0, 1}, 2, 1, 0, bad); }), kGeInvalidInput);
    GkArray<GkGePoint2d> points;
    EXPECT_EQ(ErrorCodeOf([&] { arc.appendSamples(bad, 1, 0, points, nullptr); }), kGeInvalidInput);
    EXPECT_EQ(points.length(), 0);
    EXPECT_TRUE(arc.isEqualTo(GkGeEllipArc2dImpl(), kTol));
  }
  {
    SCOPED_TRACE("too many sample steps");
    GkGeEllipArc2dImpl arc;
    arc.set({0, 0}, {1, 0}, {0, 1}, 1, 1e-9, 0, 1);
    GkArray<GkGePoint2d> points;
    EXPECT_EQ(ErrorCodeOf([&] { arc.appendSamples(0, 1e15, 1e-15, points, nullptr); }), kGeInvalidInput);
  }
  for (const auto& [major, minor] : {std::pair{0.0, 1.0}, std::pair{2.0, 0.0}, std::pair{0.0, 0.0}}) {
    SCOPED_TRACE("radii " + std::to_string(major) + ", " + std::to_string(minor));
    GkGeEllipArc2dImpl arc;
    arc.set({1, 1}, {1, 0}, {0, 1}, major, minor, 0.5, 2.0);
    for (const GkGePoint2d& p : {GkGePoint2d(3, 1), GkGePoint2d(1, 0), GkGePoint2d(-1, -1)}) {
      const double t = arc.paramOf(p, kTol);
      EXPECT_TRUE(t >= 0 && t < kTwoPi) << t;
    }
    GkArray<GkGePoint2d> points;
    arc.getSamplePoints(0, 0, 0, points, nullptr);
    ASSERT_GE(points.length(), 2);
    for (const GkGePoint2d& p : points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    const auto line = arc_test::makeLinear(LineKind::kLine, {1, -5}, {0, 1});
    int count = 99;
    GkGePoint2d p1, p2;
    EXPECT_FALSE(arc.intersectWith(*line, count, p1, p2, kTol));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(arc.isInside({1, 3}, kTol));
  }
  {
    SCOPED_TRACE("axes");
    GkGeEllipArc2dImpl arc;
    EXPECT_EQ(ErrorCodeOf([&] { arc.setAxes({0, 0}, {0, 1}); }), kGeInvalidInput);
    EXPECT_EQ(ErrorCodeOf([&] { arc.setAxes({1, 0}, {0, 1e-11}); }), kGeInvalidInput);
    EXPECT_EQ(ErrorCodeOf([&] { arc.set({0, 0}, {1, 0}, {0, 0}, 1, 1, 0, 1); }), kGeInvalidInput);
    arc.set({0, 0}, {1e-20, 0}, {0, 1e-20}, 2, 1, 0, 1);  // only an exactly zero axis is refused here
    EXPECT_THAT(arc.majorAxis(), IsNear(GkGeVector2d(1, 0), 1e-15));
    EXPECT_EQ(ErrorCodeOf([&] { arc.paramOf(arc.center(), kTol); }), kGeInvalidInput);
  }
}

}  // namespace
