#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

#include "Arc3dTestSupport.h"
#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeCircArc3dImpl.h"
#include "curves/3d/GkGeEllipArc3dImpl.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/GkGeWrapAngle.h"
#include "foundation/entity/GkGePlane.h"
#include "foundation/values/Box2dExtents.h"
#include "foundation/values/GkGeAngles.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

// An arc in general position: a random plane, a log-uniform radius, any start, a sweep short of a full turn.
struct RandomArc {
  GkGePoint3d centre;
  arc3d_test::Frame frame;
  double radius, start, sweep;

  GkGeCircArc3dImpl make() const { return GkGeCircArc3dImpl(centre, frame.n, frame.u, radius, start, start + sweep); }
  // The point at angle t from the frame alone.
  GkGePoint3d at(double t) const {
    return centre + frame.u * (radius * std::cos(t)) + frame.v * (radius * std::sin(t));
  }
};

RandomArc randomArc(kvge_test::Generator& random) {
  const double radius = LogUniform(random, 1e-3, 1e4);
  return {RandomPoint<GkGePoint3d>(random, 10 * radius), arc3d_test::randomFrame(random), radius,
          Uniform(random, -10.0, 10.0), Uniform(random, 0.01, kTwoPi - 0.01)};
}

TEST(CircArc3d, EvaluationFollowsTheFrameAndParametersComeBack) {
  kvge_test::Generator random(61);
  for (int i = 0; i < 300; ++i) {
    const RandomArc r = randomArc(random);
    const GkGeCircArc3dImpl arc = r.make();
    const double eps = 1e-13 * (r.radius + r.centre.asVector().length());
    for (const double f : {0.0, 0.3, 0.999, 1.0}) {
      const double t = r.start + f * r.sweep;
      const GkGePoint3d p = r.at(t);
      ASSERT_THAT(arc.evalPoint(t), IsNear(p, eps));
      EXPECT_NEAR(arc.paramOf(p, kTol), t, 1e-9);
      // Off the plane along the normal, the angle is the same.
      EXPECT_NEAR(arc.paramOf(p + r.frame.n * r.radius, kTol), t, 1e-9);
      double parameter = -100.0;
      EXPECT_TRUE(arc.isOn(p, parameter, GkGeTol(1e-10, 10 * eps)));
      EXPECT_NEAR(parameter, t, 1e-9);
      EXPECT_FALSE(arc.isOn(p + (p - r.centre) * 1e-6, kTol));
    }
    // A point of the circle outside the arc is not on it.
    EXPECT_FALSE(arc.isOn(r.at(r.start - 0.005), GkGeTol(1e-10, 1e-8 * r.radius)));
  }
}

TEST(CircArc3d, ParameterOfPointsBesideTheArc) {
  // A quarter arc in a tilted plane: a point of the gap takes the angle beside the nearer end.
  const arc3d_test::Frame f{GkGeVector3d(0, 0.6, 0.8), GkGeVector3d(1, 0, 0).crossProduct(GkGeVector3d(0, 0.6, 0.8)),
                            GkGeVector3d(1, 0, 0)};
  const GkGePoint3d c(1, 2, 3);
  const GkGeCircArc3dImpl arc(c, f.n, f.u, 2.0, 0.0, std::numbers::pi / 2);
  auto at = [&](double a) { return c + f.u * (2 * std::cos(a)) + f.v * (2 * std::sin(a)); };
  EXPECT_NEAR(arc.paramOf(at(3 * std::numbers::pi / 2), kTol), -std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(arc.paramOf(at(3 * std::numbers::pi / 4), kTol), 3 * std::numbers::pi / 4, 1e-12);
  EXPECT_EQ(arc.paramOf(c, kTol), 0.0);
  EXPECT_EQ(arc.paramOf(c + f.n * 5.0, kTol), 0.0);
  // An arc far from angle 0 keeps its turn.
  const GkGeCircArc3dImpl far(c, f.n, f.u, 2.0, -5.0, -4.0);
  EXPECT_NEAR(far.paramOf(at(-4.5), kTol), -4.5, 1e-12);
  EXPECT_NEAR(far.paramOf(at(-3.9), kTol), -3.9, 1e-12);
  EXPECT_NEAR(far.paramOf(at(-5.2), kTol), -5.2, 1e-12);
}

TEST(CircArc3d, EndsAreOnTheArcWithinTolerance) {
  const GkGeCircArc3dImpl arc(GkGePoint3d(0, 0, 0), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
  const GkGeTol loose(1e-10, 1e-3);
  double parameter = -1.0;
  // Beyond the start along the circle, but within tol of the start point.
  EXPECT_TRUE(arc.isOn(GkGePoint3d(std::cos(-5e-4), std::sin(-5e-4), 0), parameter, loose));
  EXPECT_EQ(parameter, 0.0);
  EXPECT_TRUE(arc.isOn(GkGePoint3d(std::cos(1.0005), std::sin(1.0005), 0), parameter, loose));
  EXPECT_EQ(parameter, 1.0);
  EXPECT_FALSE(arc.isOn(GkGePoint3d(std::cos(1.01), std::sin(1.01), 0), parameter, loose));
}

TEST(CircArc3d, DerivativesMatchDifferences) {
  kvge_test::Generator random(62);
  for (int i = 0; i < 50; ++i) {
    const RandomArc r = randomArc(random);
    const GkGeCircArc3dImpl arc = r.make();
    const double t = r.start + Uniform(random, 0.0, r.sweep);
    GkArray<GkGeVector3d> d;
    const GkGePoint3d p = arc.evalPoint(t, 5, d);
    ASSERT_EQ(d.length(), 5);
    EXPECT_THAT(p, IsNear(r.at(t), 1e-12 * (r.radius + r.centre.asVector().length())));
    // Each derivative is the next quarter turn of the radius vector.
    const GkGeVector3d radial = r.at(t) - r.centre;
    const GkGeVector3d tangent = r.frame.n.crossProduct(radial);
    const GkGeVector3d expected[5] = {tangent, -radial, -tangent, radial, tangent};
    for (int k = 0; k < 5; ++k) EXPECT_THAT(d[k], IsNear(expected[k], 1e-12 * r.radius)) << k;
  }
}

TEST(CircArc3d, TransformCommutesWithEvaluation) {
  kvge_test::Generator random(63);
  for (const auto& [name, matrix, similar] : arc3d_test::kindsOfMaps()) {
    if (!similar) continue;
    SCOPED_TRACE(name);
    for (int i = 0; i < 50; ++i) {
      const RandomArc r = randomArc(random);
      GkGeCircArc3dImpl image = r.make();
      image.transformBy(matrix);
      const double eps = 1e-11 * (r.radius + r.centre.asVector().length());
      EXPECT_NEAR(image.sweep(), r.sweep, 1e-12);
      for (const double f : {0.0, 0.4, 1.0}) {
        GkGePoint3d expected = r.at(r.start + f * r.sweep);
        expected.transformBy(matrix);
        EXPECT_THAT(image.evalPoint(image.startAng() + f * r.sweep), IsNear(expected, 10 * eps));
      }
    }
  }
}

TEST(CircArc3d, NonSimilarMapKeepsTheArcInTheImagePlane) {
  // A shear within a tilted plane maps the plane onto itself: the image arc must stay in it.
  kvge_test::Generator random(64);
  for (const auto& [name, matrix, similar] : arc3d_test::kindsOfMaps()) {
    if (similar) continue;
    SCOPED_TRACE(name);
    const RandomArc r = randomArc(random);
    GkGeCircArc3dImpl image = r.make();
    image.transformBy(matrix);
    GkGePoint3d c = r.centre;
    c.transformBy(matrix);
    for (const double t : {0.0, 1.0, 2.0}) {
      GkGePoint3d p = r.at(t);
      p.transformBy(matrix);
      EXPECT_NEAR((p - c).dotProduct(image.normal()), 0.0, 1e-11 * r.radius * 4);
      EXPECT_NEAR((image.evalPoint(t) - c).dotProduct(image.normal()), 0.0, 1e-11 * r.radius * 4);
    }
  }
}

TEST(CircArc3d, TransformMakesFullCirclesOnlyOfFullTurns) {
  const GkGeVector3d n(0, 0, 1), u(1, 0, 0);
  struct Case {
    const char* name;
    double start, end;  // through the six-value constructor, which adds a turn to an end behind the start
    double startAfter, sweepAfter;
  };
  const Case cases[] = {
      {"no sweep stays", 1.0, 1.0, 1.0, 0.0},
      {"negative sweep stays", 3.0, -4.0, 3.0, -7.0 + kTwoPi},
      {"full turn restarts at 0", 1.0, 1.0 + kTwoPi, 0.0, kTwoPi},
      {"beyond a turn keeps its sweep", 0.5, 8.0, 0.5, 7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkGeCircArc3dImpl arc(GkGePoint3d(), n, u, 1.0, c.start, c.end);
    arc.transformBy(GkGeMatrix3d::kIdentity);
    EXPECT_NEAR(arc.startAng(), c.startAfter, 1e-12);
    EXPECT_NEAR(arc.sweep(), c.sweepAfter, 1e-12);
  }
}

TEST(CircArc3d, ReversalKeepsThePoints) {
  kvge_test::Generator random(65);
  for (int i = 0; i < 100; ++i) {
    RandomArc r = randomArc(random);
    GkGeCircArc3dImpl arc = r.make();
    if (i % 4 == 0) arc.setAngles(r.start, r.start - kTwoPi - 1.0);  // a negative sweep
    const GkGeCircArc3dImpl before = arc;
    arc.reverseParam();
    const double eps = 1e-11 * (r.radius + r.centre.asVector().length());
    EXPECT_EQ(arc.sweep(), before.sweep());
    EXPECT_THAT(arc.startPoint(), IsNear(before.endPoint(), eps));
    EXPECT_THAT(arc.endPoint(), IsNear(before.startPoint(), eps));
    for (const double f : {0.2, 0.7})
      EXPECT_THAT(arc.evalPoint(arc.startAng() + f * arc.sweep()),
                  IsNear(before.evalPoint(before.endAng() - f * before.sweep()), eps));
  }
}

TEST(CircArc3d, BoxHoldsTheArcAndTouchesIt) {
  kvge_test::Generator random(66);
  for (int i = 0; i < 60; ++i) {
    RandomArc r = randomArc(random);
    if (i % 5 == 0) r.sweep = kTwoPi;
    const GkGeCircArc3dImpl arc = r.make();
    GkGePoint3d lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
    arc.orthoBox(lo, hi);
    GkGePoint3d seenLo(1e20, 1e20, 1e20), seenHi(-1e20, -1e20, -1e20);
    const int n = 20000;
    for (int k = 0; k <= n; ++k) {
      const GkGePoint3d p = r.at(r.start + r.sweep * k / n);
      ASSERT_TRUE(arc3d_test::boxContains(lo, hi, p, 1e-12 * (r.radius + 10 * r.radius)));
      extendMinMaxBox3d(seenLo, seenHi, p);
    }
    // The dense samples come within their chord error of every face.
    EXPECT_THAT(seenLo, IsNear(lo, 1e-6 * r.radius));
    EXPECT_THAT(seenHi, IsNear(hi, 1e-6 * r.radius));
  }
  // No radius: the centre alone.
  const GkGeCircArc3dImpl dot(GkGePoint3d(1, 2, 3), GkGeVector3d(1, 1, 1), 0.0);
  GkGePoint3d lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
  dot.orthoBox(lo, hi);
  EXPECT_THAT(lo, IsNear(GkGePoint3d(1, 2, 3), 0.0));
  EXPECT_THAT(hi, IsNear(GkGePoint3d(1, 2, 3), 0.0));
}

TEST(CircArc3d, ThreePoints) {
  kvge_test::Generator random(67);
  for (int i = 0; i < 100; ++i) {
    const RandomArc r = randomArc(random);
    const GkGePoint3d p1 = r.at(r.start), p2 = r.at(r.start + 0.3 * r.sweep), p3 = r.at(r.start + r.sweep);
    GkGeCircArc3dImpl arc(GkGePoint3d(), GkGeVector3d(0, 0, 1), 1.0);
    ZqGe::ErrorCondition status = ZqGe::kPointInside;
    arc.set(p1, p2, p3, status);
    ASSERT_EQ(status, ZqGe::kOk);
    const double eps = 1e-9 * (r.radius + r.centre.asVector().length());
    EXPECT_THAT(arc.center(), IsNear(r.centre, eps));
    EXPECT_NEAR(arc.radius(), r.radius, eps);
    EXPECT_THAT(arc.normal(), IsNear(r.frame.n, 1e-9));  // the points run counter-clockwise about it
    EXPECT_THAT(arc.startPoint(), IsNear(p1, eps));
    EXPECT_THAT(arc.endPoint(), IsNear(p3, eps));
    EXPECT_NEAR(arc.sweep(), r.sweep, 1e-8);
    EXPECT_TRUE(arc.isOn(p2, GkGeTol(1e-10, eps)));
  }
  // Clockwise seen from +z: the normal points down.
  GkGeCircArc3dImpl arc(GkGePoint3d(), GkGeVector3d(0, 0, 1), 1.0);
  ZqGe::ErrorCondition status = ZqGe::kOk;
  arc.set(GkGePoint3d(0, 1, 0), GkGePoint3d(1, 0, 0), GkGePoint3d(0, -1, 0), status);
  EXPECT_THAT(arc.normal(), IsNear(GkGeVector3d(0, 0, -1), 1e-15));
}

// Through points that are nearly on one line the circle is huge beside them, and its normal is known only to the
// rounding of a nearly vanishing cross product: the arc's points still come back at their own parameters, within a
// few roundings of the circle's centre and radius. Each triple runs as given and under every similar map, and the
// seeded ones span sizes from a centimetre to a thousand kilometres.
TEST(CircArc3d, NearlyCollinearPointsComeBackAtTheirOwnParameters) {
  using Triple = std::tuple<GkGePoint3d, GkGePoint3d, GkGePoint3d>;
  std::vector<Triple> triples = {// The circle's radius is 5.8e13, its centre 4e13 from the origin.
                                 {GkGePoint3d(31750000, 31750000, 31750000), GkGePoint3d(-19.25, -19.25, -19.25),
                                  GkGePoint3d(std::numeric_limits<double>::min(), -1.25e-5, -2.225e-5)}};
  kvge_test::Generator random(611);
  for (int i = 0; i < 40; ++i) {
    const double size = LogUniform(random, 1e-2, 1e6);
    const GkGePoint3d from = RandomPoint<GkGePoint3d>(random, LogUniform(random, 1e-3, 1e3) * size);
    const GkGeVector3d along = arc3d_test::randomUnit(random) * size;
    const GkGeVector3d aside = arc3d_test::randomUnit(random).crossProduct(along) * LogUniform(random, 1e-7, 1e-5);
    triples.emplace_back(from, from + along * Uniform(random, 0.1, 0.9) + aside, from + along);
  }
  std::vector<arc3d_test::NamedMap> maps = {{"as given", GkGeMatrix3d(), true}};
  for (const arc3d_test::NamedMap& map : arc3d_test::kindsOfMaps())
    if (map.similar) maps.push_back(map);
  for (const auto& [given1, given2, given3] : triples) {
    for (const arc3d_test::NamedMap& map : maps) {
      SCOPED_TRACE(map.name);
      GkGePoint3d p1 = given1, p2 = given2, p3 = given3;
      p1.transformBy(map.matrix);
      p2.transformBy(map.matrix);
      p3.transformBy(map.matrix);
      GkGeCircArc3dImpl arc(GkGePoint3d(), GkGeVector3d(0, 0, 1), 1.0);
      ZqGe::ErrorCondition status = ZqGe::kPointInside;
      arc.set(p1, p2, p3, status);
      // Scaled down, the points' distance from one line may fall below the point tolerance.
      if (status == ZqGe::kPointsCollinear && map.matrix.scale() < 1.0) continue;
      ASSERT_EQ(status, ZqGe::kOk);
      const double rounding = std::numeric_limits<double>::epsilon() *
                              (arc.center().asVector().length() + std::abs(arc.radius()) +
                               std::max({p1.asVector().length(), p2.asVector().length(), p3.asVector().length()}));
      for (const GkGePoint3d& p : {p1, p2, p3})
        EXPECT_THAT(arc.evalPoint(arc.paramOf(p, kTol)), IsNear(p, 64 * rounding));
      EXPECT_THAT(arc.startPoint(), IsNear(p1, 64 * rounding));
      EXPECT_THAT(arc.endPoint(), IsNear(p3, 64 * rounding));
    }
  }
}

TEST(CircArc3d, CollinearPointsChangeNothing) {
  const GkGeCircArc3dImpl original(GkGePoint3d(1, 2, 3), GkGeVector3d(0, 1, 0), GkGeVector3d(1, 0, 0), 2.0, 0.5, 2.0);
  for (const auto& [p1, p2, p3] : {std::tuple{GkGePoint3d(0, 0, 0), GkGePoint3d(1, 1, 1), GkGePoint3d(3, 3, 3)},
                                   std::tuple{GkGePoint3d(1, 0, 0), GkGePoint3d(1, 0, 0), GkGePoint3d(2, 5, 0)}}) {
    GkGeCircArc3dImpl arc = original;
    ZqGe::ErrorCondition status = ZqGe::kOk;
    arc.set(p1, p2, p3, status);
    EXPECT_EQ(status, ZqGe::kPointsCollinear);
    EXPECT_TRUE(arc.isEqualTo(original, GkGeTol(0.0, 0.0)));
    EXPECT_EQ(ErrorCodeOf([&arc, &p1 = p1, &p2 = p2, &p3 = p3] { arc.set(p1, p2, p3); }), kGeInvalidInput);
  }
}

TEST(CircArc3d, AnglesAndMeasures) {
  GkGeCircArc3dImpl arc(GkGePoint3d(), GkGeVector3d(1, 1, 0), GkGeVector3d(0, 0, 1), 3.0, 0.0, 1.0);
  arc.setAngles(1, 0.5);
  EXPECT_NEAR(arc.sweep(), kTwoPi - 0.5, 1e-15);
  arc.setAngles(0, 7);
  EXPECT_EQ(arc.sweep(), 7.0);
  EXPECT_FALSE(arc.isClosed(kTol));
  arc.setAngles(2, 2 + kTwoPi);
  EXPECT_TRUE(arc.isClosed(kTol));
  double period = 0;
  EXPECT_TRUE(arc.isPeriodic(period));
  EXPECT_EQ(period, kTwoPi);
  EXPECT_EQ(arc.length(std::numbers::pi, 0.0, 0.0), -3 * std::numbers::pi);
  EXPECT_NEAR(arc.paramAtLength(1.0, 3.0, true, 0.0), 2.0, 1e-15);
  EXPECT_NEAR(arc.paramAtLength(1.0, 3.0, false, 0.0), 0.0, 1e-15);
  // A negative radius does not make every arc closed.
  GkGeCircArc3dImpl negative = arc;
  negative.setRadius(-3.0).setAngles(0.0, 1.0);
  EXPECT_FALSE(negative.isClosed(kTol));
  // No radius: no parameter at a length.
  negative.setRadius(0.0);
  EXPECT_EQ(ErrorCodeOf([&] { negative.paramAtLength(0.0, 1.0, true, 0.0); }), kGeInvalidInput);
}

TEST(CircArc3d, IntervalsAndBadAngles) {
  GkGeCircArc3dImpl arc(GkGePoint3d(), GkGeVector3d(0, 0, 1), 1.0);
  EXPECT_FALSE(arc.setInterval(GkGeInterval()));
  EXPECT_TRUE(arc.setInterval(GkGeInterval(-1.0, 2.0)));
  GkGeInterval interval(0.5);
  arc.getInterval(interval);
  EXPECT_EQ(interval.lowerBound(), -1.0);
  EXPECT_EQ(interval.upperBound(), 2.0);
  EXPECT_EQ(interval.tolerance(), 0.5);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ErrorCodeOf([&] { arc.setAngles(0.0, inf); }), kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([&] { arc.setInterval(GkGeInterval(nan, 1.0)); }), kGeInvalidInput);
  EXPECT_EQ(arc.startAng(), -1.0);
  EXPECT_EQ(ErrorCodeOf([&] { arc.set(GkGePoint3d(), GkGeVector3d(), 1.0); }), kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([&] { arc.set(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(), 1.0, 0, 1); }),
            kGeInvalidInput);
  // Huge angles take one step, not a loop per turn.
  arc.setAngles(1e300, 1e300);
  EXPECT_TRUE(std::isfinite(arc.paramOf(GkGePoint3d(0, 1, 0), kTol)));
  arc.setAngles(0.0, 1.0);
  const GkGeCircArc3dImpl before = arc;
  EXPECT_EQ(ErrorCodeOf([&] { arc.transformBy(GkGeMatrix3d::scaling(0.0)); }), kGeInvalidInput);
  EXPECT_TRUE(arc.isEqualTo(before, GkGeTol(0.0, 0.0)));
}

TEST(CircArc3d, Equality) {
  const GkGeCircArc3dImpl arc(GkGePoint3d(1, 2, 3), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2.0, 0.5, 2.0);
  const std::unique_ptr<GkGeEntity3dImpl, decltype([](GkGeEntity3dImpl* p) { p->destroy(); })> copy(arc.copy());
  EXPECT_TRUE(arc.isEqualTo(*copy, kTol));
  GkGeCircArc3dImpl other = arc;
  EXPECT_FALSE(other.setRadius(2.001).isEqualTo(arc, kTol));
  other = arc;
  EXPECT_FALSE(other.setAxes(GkGeVector3d(0, 0, -1), GkGeVector3d(1, 0, 0)).isEqualTo(arc, kTol));
  other = arc;
  EXPECT_FALSE(other.setAngles(0.6, 2.1).isEqualTo(arc, kTol));
}

TEST(CircArc3d, InsideTheDisc) {
  const GkGeCircArc3dImpl arc(GkGePoint3d(1, 1, 1), GkGeVector3d(1, 1, 1), 2.0);
  const GkGeVector3d inPlane = GkGeVector3d(1, -1, 0) / std::sqrt(2.0);
  EXPECT_TRUE(arc.isInside(GkGePoint3d(1, 1, 1) + inPlane * 1.9, kTol));
  EXPECT_FALSE(arc.isInside(GkGePoint3d(1, 1, 1) + inPlane * 2.1, kTol));
  EXPECT_FALSE(arc.isInside(GkGePoint3d(1.1, 1.1, 1.1), kTol));  // off the plane
}

TEST(CircArc3d, SamplesLieOnTheArcInOrder) {
  kvge_test::Generator random(68);
  for (int i = 0; i < 30; ++i) {
    const RandomArc r = randomArc(random);
    const GkGeCircArc3dImpl arc = r.make();
    GkArray<GkGePoint3d> points;
    GkArray<double> params;
    arc.getSamplePoints(r.start, r.start + r.sweep, 1e-3 * r.radius, points, &params);
    ASSERT_GE(points.length(), 2);
    ASSERT_EQ(points.length(), params.length());
    EXPECT_EQ(params[0], r.start);
    EXPECT_EQ(params.last(), r.start + r.sweep);
    const double eps = 1e-11 * (r.radius + r.centre.asVector().length());
    for (int k = 0; k < points.length(); ++k) {
      EXPECT_THAT(points[k], IsNear(r.at(params[k]), eps));
      if (k > 0) {
        EXPECT_GT(params[k], params[k - 1]);
        // The chord's middle stays within the asked deviation of the circle.
        const GkGePoint3d mid = points[k - 1] + (points[k] - points[k - 1]) * 0.5;
        EXPECT_LE(r.radius - mid.distanceTo(r.centre), 1e-3 * r.radius * (1 + 1e-9));
      }
    }
  }
}

TEST(CircArc3d, TangentLines) {
  kvge_test::Generator random(69);
  for (int i = 0; i < 30; ++i) {
    const RandomArc r = randomArc(random);
    const GkGeCircArc3d arc(r.centre, r.frame.n, r.frame.u, r.radius, r.start, r.start + r.sweep);
    const GkGeTol tol(1e-10, 1e-9 * r.radius);
    const GkGePoint3d p = r.at(r.start + 0.5);
    GkGeLine3d line;
    ZqGe::ErrorCondition status = ZqGe::kOk;
    ASSERT_TRUE(arc.tangent(p, line, tol, status));
    EXPECT_EQ(status, ZqGe::kPointOnCircle);
    EXPECT_THAT(line.pointOnLine(), IsNear(p, 0.0));
    // Along the derivative of the circle there, as long as the radius.
    EXPECT_THAT(line.lineImpl().rawDirection(), IsNear(r.frame.n.crossProduct(p - r.centre), 1e-9 * r.radius));
    const GkGeLine3d before = line;
    const GkGePoint3d outside = r.centre + (p - r.centre) * (1 + 2 * tol.equalPoint() / r.radius * 1.01);
    EXPECT_FALSE(arc.tangent(outside, line, tol, status));
    EXPECT_EQ(status, ZqGe::kPointOutside);
    EXPECT_FALSE(arc.tangent(r.centre, line, tol, status));
    EXPECT_EQ(status, ZqGe::kPointInside);
    // At the radius but off the plane: no tangent.
    const GkGePoint3d lifted = r.centre + (p - r.centre) * std::cos(0.3) + r.frame.n * (r.radius * std::sin(0.3));
    EXPECT_FALSE(arc.tangent(lifted, line, tol, status));
    EXPECT_EQ(status, ZqGe::kPointOutside);
    EXPECT_TRUE(line.isEqualTo(before));
  }
}

TEST(CircArc3d, PlaneAndBlockThroughTheHandle) {
  const GkGeCircArc3d arc(GkGePoint3d(1, 2, 3), GkGeVector3d(0, 3, 4), GkGeVector3d(1, 0, 0), 2.0, 0.0,
                          std::numbers::pi / 2);
  GkGePlane plane;
  ASSERT_TRUE(arc.isPlanar(plane));
  EXPECT_THAT(plane.normal(), IsNear(GkGeVector3d(0, 0.6, 0.8), 1e-15));
  for (const double t : {0.0, 0.7, 1.5}) EXPECT_TRUE(plane.isOn(arc.evalPoint(t)));
  GkGeLine3d line;
  EXPECT_FALSE(arc.isLinear(line));
  // The quarter from (3, 2, 3) to (1, 2, 3) + 2 (0, 0.8, -0.6).
  GkGeBoundBlock3d block;
  arc.arcImpl().orthoBoundBlock(block);
  GkGePoint3d lo, hi;
  block.getMinMaxPoints(lo, hi);
  EXPECT_THAT(lo, IsNear(GkGePoint3d(1, 2, 1.8), 1e-15));
  EXPECT_THAT(hi, IsNear(GkGePoint3d(3, 3.6, 3), 1e-15));
  // The generic assignment copies the arc.
  GkGeCircArc3d other(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
  other = arc;
  EXPECT_TRUE(other.isEqualTo(arc));
  EXPECT_NE(other.impl(), arc.impl());
}

TEST(WrapAngle, PlacesAnAngleBesideTheNearerEnd) {
  struct Case {
    double lo, hi, angle, expected;
  };
  const Case cases[] = {
      {0, std::numbers::pi / 2, 1.0 + 4 * kTwoPi, 1.0},                               // in the range, many turns away
      {0, std::numbers::pi / 2, 3 * std::numbers::pi / 2, -std::numbers::pi / 2},     // nearer the start
      {0, std::numbers::pi / 2, 3 * std::numbers::pi / 4, 3 * std::numbers::pi / 4},  // nearer the end
      {0, std::numbers::pi, 3 * std::numbers::pi / 2, -std::numbers::pi / 2},         // a tie stays below the start
      {-5, -4, -3.9, -3.9},                                                           // far below 0, just past the end
      {-5, -4, -3.9 - 3 * kTwoPi, -3.9},                                              //   the same from turns below
      {10, 10 + 2 * kTwoPi, 10.5 + 7 * kTwoPi, 10.5 + kTwoPi},  // from above: the highest turn inside
  };
  for (const Case& c : cases) EXPECT_NEAR(GkGeWrapAngle(c.lo, c.hi, c.angle), c.expected, 1e-12) << c.angle;
  // A huge angle takes one step, and lands where its exact remainder does (within the spacing of doubles there).
  EXPECT_NEAR(GkGeWrapAngle(0.0, 1.0, 1e15), GkGeWrapAngle(0.0, 1.0, std::fmod(1e15, kTwoPi)), 0.25);
}

TEST(CircArc3d, BackwardArcAndItsEllipse) {
  // From angle 2 back to angle 1: an end more than a turn behind the start leaves a negative sweep.
  GkGeCircArc3dImpl arc(GkGePoint3d(1, 2, 3), GkGeVector3d(1, 1, 1), GkGeVector3d(1, -1, 0), 2.0, 0.0, 1.0);
  arc.setAngles(2.0, 1.0 - kTwoPi);
  ASSERT_NEAR(arc.sweep(), -1.0, 1e-15);
  const GkGeEllipArc3dImpl ellipse(arc);
  GkGePoint3d lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
  arc.orthoBox(lo, hi);
  for (double t = 1.0; t <= 2.0; t += 0.01) {
    const GkGePoint3d p = arc.evalPoint(t);
    EXPECT_NEAR(arc.paramOf(p, kTol), t, 1e-12);
    EXPECT_TRUE(arc.isOn(p, kTol));
    EXPECT_NEAR(ellipse.paramOf(p, kTol), t, 1e-12);
    EXPECT_TRUE(ellipse.isOn(p, kTol));
    EXPECT_TRUE(arc3d_test::boxContains(lo, hi, p, 1e-14));
  }
  EXPECT_FALSE(arc.isOn(arc.evalPoint(2.5), kTol));
  EXPECT_FALSE(ellipse.isOn(arc.evalPoint(2.5), kTol));
}

}  // namespace
