// The generic algorithms of the abstract curve, run on small curves with closed-form geometry.

#include "engine/curves/CCurve.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>

#include "engine/core/CAffine.h"
#include "engine/core/CRealArray.h"
#include "engine/curves/CCurveVisitor.h"
#include "engine/solvers/CRealFunction.h"
#include "engine/spline/CPointArray.h"
#include "support/EngineTestCurves.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;
using kvge_test::TestArc;
using kvge_test::TestParabola;
using kvge_test::TestStraight;

/// A curve over one ulp at 1e20, [1e20, 1e20 + 16384], with a period of 8000 that the rounding there swallows.
class FarPeriodicCurve : public CCurve {
 public:
  CCurve* Clone() const override { return new FarPeriodicCurve(*this); }
  double StartParam() const override { return 1e20; }
  double EndParam() const override { return 1e20 + 16384.0; }
  double Period() const override { return 8000.0; }
};

TEST(CCurve, NormalizeParameterSnapsEndsAndWrapsPeriods) {
  const TestStraight open(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), 0.0, 1.0);
  double t = 1.0000000005;
  EXPECT_TRUE(open.NormalizeParameter(t));
  EXPECT_EQ(t, 1.0);
  t = -5e-10;
  EXPECT_TRUE(open.NormalizeParameter(t));
  EXPECT_EQ(t, 0.0);
  t = 1.00001;
  EXPECT_FALSE(open.NormalizeParameter(t));
  EXPECT_EQ(t, 1.00001);
  t = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(open.NormalizeParameter(t));

  // Far from zero a period below half an ulp is lost in rounding: the wrap must still end.
  const FarPeriodicCurve farAway;
  t = 1e20 + 32768.0;  // two ulps past the start, one past the end
  EXPECT_FALSE(farAway.NormalizeParameter(t));

  const TestArc circle(ZqGePoint3d(), 1.0, 0.0, 2 * std::numbers::pi, /*periodic=*/true);
  struct Case {
    double t;
    bool inside;
    double result;
  };
  for (const Case& c : {Case{-0.5, true, 2 * std::numbers::pi - 0.5}, Case{2 * std::numbers::pi + 1.0, true, 1.0},
                        Case{7 * 2 * std::numbers::pi + 0.25, true, 0.25},
                        Case{1000 * 2 * std::numbers::pi + 0.1, false, 1000 * 2 * std::numbers::pi + 0.1},
                        Case{-1000 * 2 * std::numbers::pi, false, -1000 * 2 * std::numbers::pi}}) {
    SCOPED_TRACE(c.t);
    double x = c.t;
    EXPECT_EQ(circle.NormalizeParameter(x), c.inside);
    EXPECT_NEAR(x, c.result, 1e-9);
  }
}

TEST(CCurve, BoundednessAndDegeneracyFollowTheDomain) {
  EXPECT_TRUE(TestStraight(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), -1e29, 1e29).IsBounded());
  EXPECT_FALSE(TestStraight(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), -1e30, 1e30).IsBounded());
  EXPECT_FALSE(TestStraight(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), 0.0, 1e30).IsBounded());
  EXPECT_TRUE(TestStraight(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), 1.0, 1.0 + 5e-10).IsDegenerate());
  EXPECT_FALSE(TestStraight(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), 1.0, 1.0 + 2e-9).IsDegenerate());
  EXPECT_TRUE(TestArc(ZqGePoint3d(1, 2, 3), 2.0, 0.0, 2 * std::numbers::pi).IsClosed());
  EXPECT_FALSE(TestArc(ZqGePoint3d(1, 2, 3), 2.0, 0.0, std::numbers::pi).IsClosed());
}

TEST(CCurve, LengthsMatchClosedFormsAtEverySize) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 40; ++i) {
    const double size = kvge_test::LogUniform(random, 0.1, 1e4);
    const double a = kvge_test::Uniform(random, -1.0, 0.0) * size;
    const double b = a + kvge_test::Uniform(random, 0.2, 1.0) * size;
    const double k = kvge_test::LogUniform(random, 0.1, 3.0) / size;
    SCOPED_TRACE(testing::Message() << "size " << size << " k " << k);
    const TestParabola parabola(k, a, b);
    const double expected = parabola.LengthFromZero(b) - parabola.LengthFromZero(a);
    double length = 0.0;
    ASSERT_EQ(parabola.Length(length), kGeoOk);
    EXPECT_NEAR(length, expected, 1e-10 * expected);

    const double t = a + 0.3 * (b - a);
    ASSERT_EQ(parabola.ArcLengthAt(t, length), kGeoOk);
    EXPECT_NEAR(length, parabola.LengthFromZero(t) - parabola.LengthFromZero(a), 1e-10 * expected);
    double forward = 0.0, backward = 0.0;
    ASSERT_EQ(parabola.LengthBetween(t, b, forward), kGeoOk);
    ASSERT_EQ(parabola.LengthBetween(b, t, backward), kGeoOk);
    EXPECT_NEAR(forward, parabola.LengthFromZero(b) - parabola.LengthFromZero(t), 1e-10 * expected);
    EXPECT_NEAR(backward, -forward, 1e-12 * expected);

    const double radius = size;
    const TestArc arc(ZqGePoint3d(size, -size, 0), radius, 0.5, 0.5 + 2.5);
    ASSERT_EQ(arc.Length(length), kGeoOk);
    EXPECT_NEAR(length, 2.5 * radius, 1e-12 * radius);
  }
}

/// The ellipse (a cos t, b sin t, 0) over [0, 2 pi].
class Ellipse : public CCurve {
 public:
  Ellipse(double a, double b) : a_(a), b_(b) {}
  CCurve* Clone() const override { return new Ellipse(*this); }
  double StartParam() const override { return 0.0; }
  double EndParam() const override { return 2 * std::numbers::pi; }
  double Period() const override { return 2 * std::numbers::pi; }
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override {
    point = ZqGePoint3d(a_ * std::cos(t), b_ * std::sin(t), 0);
    derivative = ZqGeVector3d(-a_ * std::sin(t), b_ * std::cos(t), 0);
    return kGeoOk;
  }
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override {
    ZqGeVector3d derivative;
    return EvaluateWithTangent(t, point, derivative);
  }

 private:
  double a_, b_;
};

/// The perimeter of the ellipse with semi-axes a and b, by the arithmetic-geometric mean. The means converge
/// quadratically; in floating point they can end one ulp apart for ever, so the loop stops at a relative gap of
/// 1e-15, where the next term no longer counts, and after a fixed number of steps at the latest.
double EllipsePerimeter(double a, double b) {
  double an = a, bn = b, sum = 0.5 * (a * a - b * b), weight = 1.0;
  for (int step = 0; step < 32 && std::abs(an - bn) > 1e-15 * an; ++step) {
    const double cn = 0.5 * (an - bn);
    const double next = 0.5 * (an + bn);
    bn = std::sqrt(an * bn);
    an = next;
    sum += weight * cn * cn;
    weight *= 2.0;
  }
  return 4 * std::numbers::pi / (an + bn) * (a * a - sum);
}

TEST(CCurve, EllipseLengthsMeetTheirAccuracy) {
  struct Case {
    double ratio;
    double relative;
  };
  for (const Case& c : {Case{1.0, 1e-13}, Case{2.0, 1e-8}, Case{10.0, 2e-4}}) {
    for (double size : {0.1, 1.0, 1e4}) {
      const Ellipse ellipse(size * c.ratio, size);
      double length = 0.0;
      ASSERT_EQ(ellipse.Length(length), kGeoOk);
      const double expected = EllipsePerimeter(size * c.ratio, size);
      EXPECT_NEAR(length, expected, c.relative * expected) << c.ratio << " " << size;
    }
  }
}

/// (t + max(t - c, 0)^2, 0, 0) over [0, 1]: its speed 1 + 2 max(t - c, 0) has a kink at c, as the speed of a
/// spline has at its knots.
class KinkedCurve : public CCurve {
 public:
  explicit KinkedCurve(double c) : c_(c) {}
  CCurve* Clone() const override { return new KinkedCurve(*this); }
  double StartParam() const override { return 0.0; }
  double EndParam() const override { return 1.0; }
  double Period() const override { return 0.0; }
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override {
    const double past = std::max(t - c_, 0.0);
    point = ZqGePoint3d(t + past * past, 0, 0);
    derivative = ZqGeVector3d(1 + 2 * past, 0, 0);
    return kGeoOk;
  }
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override {
    ZqGeVector3d derivative;
    return EvaluateWithTangent(t, point, derivative);
  }

 private:
  double c_;
};

TEST(CCurve, LengthsStayAccurateOverAKinkOfTheSpeed) {
  // The length is the distance travelled along x: 1 + (1 - c)^2. Ten plain pieces err by up to 7e-5 here.
  for (double c : {0.137, 0.5 + 1e-7, 0.6180339887, 0.93}) {
    SCOPED_TRACE(c);
    const KinkedCurve curve(c);
    double length = 0.0;
    ASSERT_EQ(curve.Length(length), kGeoOk);
    EXPECT_NEAR(length, 1 + (1 - c) * (1 - c), 1e-9);
    ASSERT_EQ(curve.LengthBetween(0.9, 0.05, length), kGeoOk);
    const auto x = [c](double t) { return t + std::max(t - c, 0.0) * std::max(t - c, 0.0); };
    EXPECT_NEAR(length, x(0.05) - x(0.9), 1e-9);
  }
}

TEST(CCurve, LengthBetweenEqualParametersIsZeroWithoutEvaluating) {
  // The parameter lies outside the domain, so any evaluation would fail.
  const TestParabola parabola(1.0, 0.0, 1.0);
  double length = 7.0;
  EXPECT_EQ(parabola.LengthBetween(5.0, 5.0, length), kGeoOk);
  EXPECT_EQ(length, 0.0);
}

TEST(CCurve, LengthsOfFarAwayDomainsStayInsideTheDomain) {
  // Short domains far from zero, a few ulps per Gauss node: the accumulated ends of the pieces must not step
  // past the end, where the curve refuses to evaluate.
  std::mt19937_64 random(17);
  for (int i = 0; i < 200; ++i) {
    const double a = kvge_test::LogUniform(random, 1e6, 1e7);
    const double b = a + kvge_test::LogUniform(random, 1e-8, 1e-3);
    const TestStraight straight(ZqGePoint3d(), ZqGeVector3d(0.6, 0.8, 0), a, b);
    double length = 0.0;
    ASSERT_EQ(straight.Length(length), kGeoOk) << a << " " << b - a;
    EXPECT_NEAR(length, b - a, 1e-9 * (b - a));
  }
}

TEST(CCurve, SignedAreaAddsTwiceTheEnclosedArea) {
  for (double radius : {0.1, 3.0, 1e4}) {
    const TestArc circle(ZqGePoint3d(2 * radius, -radius, 5), radius, 0.0, 2 * std::numbers::pi);
    double accumulator = 5.0;  // not reset
    ASSERT_EQ(circle.SignedArea(accumulator, nullptr), kGeoOk);
    EXPECT_NEAR(accumulator, 5.0 + 2 * std::numbers::pi * radius * radius, 1e-12 * radius * radius);
    const ZqGeVector3d down(0, 0, -1);
    accumulator = 0.0;
    ASSERT_EQ(circle.SignedArea(accumulator, &down), kGeoOk);
    EXPECT_NEAR(accumulator, -2 * std::numbers::pi * radius * radius, 1e-12 * radius * radius);
  }
  // A failing evaluation leaves the accumulator alone.
  const TestParabola wrongDomain(1.0, 1.0, 0.0);
  double accumulator = 3.0;
  EXPECT_NE(wrongDomain.SignedArea(accumulator, nullptr), kGeoOk);
  EXPECT_EQ(accumulator, 3.0);
}

/// x^power on a domain, failing beyond `failAbove`.
class PowerFunction : public CRealFunction {
 public:
  PowerFunction(int power, double failAbove) : power_(power), failAbove_(failAbove) {}
  CRealFunction* Clone() const override { return new PowerFunction(*this); }
  GeoStatus Value(double x, double& value) const override {
    if (x > failAbove_) return kGeoNoResult;
    value = std::pow(x, power_);
    return kGeoOk;
  }

 private:
  int power_;
  double failAbove_;
};

TEST(CCurve, IntegrateIsExactForPolynomialsUpToDegreeEleven) {
  const TestStraight curve(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), 0.0, 1.0);
  for (int power : {0, 1, 5, 11}) {
    SCOPED_TRACE(power);
    const PowerFunction f(power, 1e300);
    const double a = -0.7, b = 1.9;
    const double exact = (std::pow(b, power + 1) - std::pow(a, power + 1)) / (power + 1);
    double value = 0.0;
    ASSERT_EQ(curve.Integrate(f, a, b, value), kGeoOk);
    EXPECT_NEAR(value, exact, 1e-13 * std::max(1.0, std::abs(exact)));
    ASSERT_EQ(curve.Integrate(f, b, a, value), kGeoOk);
    EXPECT_NEAR(value, -exact, 1e-13 * std::max(1.0, std::abs(exact)));
  }
  const PowerFunction failing(2, 0.5);
  double value = 0.0;
  EXPECT_EQ(curve.Integrate(failing, 0.0, 1.0, value), kGeoNoResult);
  EXPECT_LT(value, 1.0 / 3.0);  // only part of the sum
}

/// Counts its evaluations; 1 up to `finiteUpTo`, infinite beyond (a speed that overflowed).
class OverflowingFunction : public CRealFunction {
 public:
  explicit OverflowingFunction(double finiteUpTo) : finiteUpTo_(finiteUpTo) {}
  CRealFunction* Clone() const override { return new OverflowingFunction(*this); }
  GeoStatus Value(double x, double& value) const override {
    ++evaluations;
    value = x > finiteUpTo_ ? std::numeric_limits<double>::infinity() : 1.0;
    return kGeoOk;
  }
  mutable int evaluations = 0;

 private:
  double finiteUpTo_;
};

// The refinement compares each piece with its halves; an infinite piece never agrees, and was split to the deepest
// level everywhere (20,470 splits for a spline whose control points reach 1e300, once for every length it was
// asked). The integral stays infinite, with the plain rule and one check of each finite piece.
TEST(CCurve, AnInfiniteIntegralIsNotRefined) {
  struct Exposed : TestStraight {
    using TestStraight::IntegrateInPieces;
    using TestStraight::TestStraight;
  };
  const Exposed curve(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), 0.0, 1.0);
  OverflowingFunction rule(2.0);
  double value = 0.0;
  ASSERT_EQ(curve.Integrate(rule, 0.0, 0.1, value), kGeoOk);
  const int perPiece = rule.evaluations;  // the points of the plain rule on one piece
  OverflowingFunction f(0.5);
  ASSERT_EQ(curve.IntegrateInPieces(f, 0.0, 1.0, value), kGeoOk);
  EXPECT_EQ(value, std::numeric_limits<double>::infinity());
  EXPECT_LE(f.evaluations, 10 * perPiece + 10 * 2 * perPiece);
}

TEST(CCurve, CurvatureOfCirclesCuspsAndStillPoints) {
  for (double radius : {0.1, 2.0, 1e4}) {
    const TestArc circle(ZqGePoint3d(1, 1, 0), radius, 0.0, 2 * std::numbers::pi);
    ZqGePoint3d point;
    ZqGeVector3d tangent;
    double curvature = 0.0, speed = 0.0;
    ASSERT_EQ(circle.EvaluateCurvature(std::numbers::pi / 2, point, tangent, curvature, &speed, nullptr), kGeoOk);
    EXPECT_THAT(point, IsNear(ZqGePoint3d(1, 1 + radius, 0), 1e-12 * radius));
    EXPECT_THAT(tangent, IsNear(ZqGeVector3d(-1, 0, 0), 1e-12));
    EXPECT_NEAR(curvature, 1 / radius, 1e-12 / radius);
    EXPECT_NEAR(speed, radius, 1e-12 * radius);
    const ZqGeVector3d down(0, 0, -1);
    ASSERT_EQ(circle.Curvature(1.0, curvature, &down), kGeoOk);
    EXPECT_NEAR(curvature, -1 / radius, 1e-12 / radius);
  }

  // (t^2, 0) at t = 0: zero speed, the curve leaves along its second derivative.
  const TestParabola stillStart(1.0, -1.0, 1.0, /*derivativeScale=*/0.0);
  ZqGePoint3d point;
  ZqGeVector3d tangent;
  double curvature = 0.0, speed = -1.0;
  ASSERT_EQ(stillStart.EvaluateCurvature(0.5, point, tangent, curvature, &speed, nullptr), kGeoOk);
  EXPECT_THAT(tangent, IsNear(ZqGeVector3d(0, 1, 0), 0.0));
  EXPECT_EQ(curvature, 1e30);
  EXPECT_EQ(speed, 0.0);

  const TestStraight still(ZqGePoint3d(4, 5, 6), ZqGeVector3d(), 0.0, 1.0);
  EXPECT_EQ(still.EvaluateCurvature(0.5, point, tangent, curvature, nullptr, nullptr), kGeoDegenerate);
  EXPECT_THAT(point, IsNear(ZqGePoint3d(4, 5, 6), 0.0));
  EXPECT_EQ(curvature, 1e30);
}

TEST(CCurve, PointAtLengthInvertsTheArcLength) {
  std::mt19937_64 random(23);
  for (int i = 0; i < 30; ++i) {
    const double size = kvge_test::LogUniform(random, 0.1, 1e4);
    const double k = kvge_test::LogUniform(random, 0.1, 3.0) / size;
    const TestParabola parabola(k, -0.4 * size, 0.8 * size);
    const double target = kvge_test::Uniform(random, -0.35, 0.75) * size;
    const double s = parabola.LengthFromZero(target) - parabola.LengthFromZero(-0.4 * size);
    double t = std::numeric_limits<double>::quiet_NaN();
    ZqGePoint3d point;
    ASSERT_EQ(parabola.PointAtLength(s, t, point), kGeoOk) << size;
    // Converged to 1e-6 in length; the speed is at least 1, so the parameter is as close.
    EXPECT_NEAR(t, target, 2e-6);
    EXPECT_THAT(point, IsNear(ZqGePoint3d(t, k * t * t, 0), 1e-9 * size));
  }
}

/// (atan t, 0, 0) over [-h, h]: its arc length from the start is atan t + atan h. It evaluates at any t.
class AtanCurve : public CCurve {
 public:
  explicit AtanCurve(double h) : h_(h) {}
  CCurve* Clone() const override { return new AtanCurve(*this); }
  double StartParam() const override { return -h_; }
  double EndParam() const override { return h_; }
  double Period() const override { return 0.0; }
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override {
    point = ZqGePoint3d(std::atan(t), 0, 0);
    derivative = ZqGeVector3d(1 / (1 + t * t), 0, 0);
    return kGeoOk;
  }
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override {
    ZqGeVector3d derivative;
    return EvaluateWithTangent(t, point, derivative);
  }

 private:
  double h_;
};

TEST(CCurve, PointAtLengthEndsRangeAndFailures) {
  const TestParabola parabola(1.0, 0.0, 2.0);
  double length = 0.0;
  ASSERT_EQ(parabola.Length(length), kGeoOk);
  double t = 42.0;
  ZqGePoint3d point;
  // The ends come without a search, and with their parameters: success always writes every output.
  EXPECT_EQ(parabola.PointAtLength(0.0, t, point), kGeoOk);
  EXPECT_THAT(point, IsNear(ZqGePoint3d(0, 0, 0), 0.0));
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(parabola.PointAtLength(length, t, point), kGeoOk);
  EXPECT_THAT(point, IsNear(ZqGePoint3d(2, 4, 0), 1e-15));
  EXPECT_EQ(t, 2.0);
  EXPECT_EQ(parabola.PointAtLength(-1e-3, t, point), kGeoInvalid);
  EXPECT_EQ(parabola.PointAtLength(length + 1e-3, t, point), kGeoInvalid);

  // A curve of no length has no points at lengths; a short one has them like a long one.
  const TestStraight none(ZqGePoint3d(), ZqGeVector3d(0, 0, 0), 0.0, 1.0);
  EXPECT_EQ(none.PointAtLength(0.0, t, point), kGeoInvalid);
  const TestStraight tiny(ZqGePoint3d(), ZqGeVector3d(1e-10, 0, 0), 0.0, 1.0);
  EXPECT_EQ(tiny.PointAtLength(0.25e-10, t, point), kGeoOk);
  EXPECT_NEAR(t, 0.25, 1e-12);

  // Newton steps on an arc length shaped like atan run away from a start far out on the flat part; the
  // iteration must say that it did not converge instead of handing back an arbitrary point.
  const AtanCurve runaway(10.0);
  double runawayLength = 0.0;
  ASSERT_EQ(runaway.Length(runawayLength), kGeoOk);
  t = 42.0;
  EXPECT_NE(runaway.PointAtLength(0.9 * runawayLength, t, point), kGeoOk);
  EXPECT_EQ(t, 42.0);
}

TEST(CCurve, DivideEquallySkipsTheStartAndAddsTheEndOfClosedCurves) {
  const TestStraight open(ZqGePoint3d(1, 0, 0), ZqGeVector3d(0, 2, 0), 0.0, 2.0);
  CPointArray points;
  CRealArray params;
  ASSERT_EQ(open.DivideEqually(4, points, &params), kGeoOk);
  ASSERT_EQ(points.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(params[i], 0.5 * (i + 1));
    EXPECT_THAT(points.GetAt(i), IsNear(ZqGePoint3d(1, i + 1.0, 0), 1e-15));
  }
  const TestArc circle(ZqGePoint3d(), 2.0, 0.0, 2 * std::numbers::pi);
  ASSERT_EQ(circle.DivideEqually(4, points, &params), kGeoOk);
  ASSERT_EQ(points.Count(), 4);
  EXPECT_THAT(points.GetAt(0), IsNear(ZqGePoint3d(0, 2, 0), 1e-15));
  EXPECT_THAT(points.GetAt(3), IsNear(ZqGePoint3d(2, 0, 0), 1e-15));
  EXPECT_DOUBLE_EQ(params[3], 2 * std::numbers::pi);
  ASSERT_EQ(circle.DivideEqually(1, points, &params), kGeoOk);
  EXPECT_EQ(points.Count(), 0);
  EXPECT_EQ(params.Count(), 0);
}

TEST(CCurve, DivideByLengthGivesEqualArcs) {
  const TestParabola parabola(0.5, -1.0, 3.0);
  CPointArray points;
  CRealArray params;
  ASSERT_EQ(parabola.DivideByLength(5, points, &params), kGeoOk);
  ASSERT_EQ(points.Count(), 4);
  const double total = parabola.LengthFromZero(3.0) - parabola.LengthFromZero(-1.0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(parabola.LengthFromZero(params[i]) - parabola.LengthFromZero(-1.0), total * (i + 1) / 5, 1e-6);
    EXPECT_THAT(points.GetAt(i), IsNear(ZqGePoint3d(params[i], 0.5 * params[i] * params[i], 0), 1e-12));
  }
}

TEST(CCurve, SeedAndBreakParameters) {
  const TestStraight open(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), 2.0, 6.0);
  CRealArray seeds;
  ASSERT_EQ(open.SeedParams(seeds, nullptr, nullptr), kGeoOk);
  EXPECT_THAT(std::vector<double>(seeds.begin(), seeds.end()), testing::ElementsAre(2, 3, 4, 5, 6));
  const double from = 4.0;
  ASSERT_EQ(open.SeedParams(seeds, &from, nullptr), kGeoOk);  // appends
  EXPECT_EQ(seeds.Count(), 10);
  EXPECT_DOUBLE_EQ(seeds[6], 4.5);

  CRealArray* breaks = nullptr;
  ASSERT_EQ(open.BreakParams(0, breaks), kGeoOk);
  std::unique_ptr<CRealArray> owned(breaks);
  EXPECT_THAT(std::vector<double>(owned->begin(), owned->end()), testing::ElementsAre(2, 6));
  const TestArc circle(ZqGePoint3d(), 1.0, 0.0, 2 * std::numbers::pi, /*periodic=*/true);
  ASSERT_EQ(circle.BreakParams(0, breaks), kGeoOk);
  owned.reset(breaks);
  EXPECT_EQ(owned->Count(), 0);
}

TEST(CCurve, CachedBoxIsKeptAfterChanges) {
  TestArc arc(ZqGePoint3d(), 1.0, 0.0, std::numbers::pi / 2);
  CExtents box;
  arc.GetExtents(box);
  EXPECT_THAT(ZqGePoint3d(box.XMin(), box.YMin(), box.ZMin()), IsNear(ZqGePoint3d(0, 0, 0), 1e-15));
  EXPECT_THAT(ZqGePoint3d(box.XMax(), box.YMax(), box.ZMax()), IsNear(ZqGePoint3d(1, 1, 0), 1e-15));
  ASSERT_EQ(arc.TrimEnd(0.1), kGeoOk);
  arc.GetExtents(box);
  EXPECT_DOUBLE_EQ(box.YMax(), 1.0);
  // A copy starts without the cache.
  TestArc copy(arc);
  copy.GetExtents(box);
  EXPECT_NEAR(box.YMax(), std::sin(0.1), 1e-15);
}

TEST(CCurve, TransformedCopyOfAPrimitiveCurveTransformsAClone) {
  const TestArc arc(ZqGePoint3d(1, 2, 3), 2.0, 0.0, std::numbers::pi);
  CAffine shift;
  shift.SetTranslation(ZqGePoint3d(10, 0, -3));
  CCurve* out = nullptr;
  ASSERT_EQ(arc.TransformedCopy(shift, out), kGeoOk);
  std::unique_ptr<CCurve> copy(out);
  ZqGePoint3d point;
  ASSERT_EQ(copy->Evaluate(std::numbers::pi / 2, point), kGeoOk);
  EXPECT_THAT(point, IsNear(ZqGePoint3d(11, 4, 0), 1e-14));
  EXPECT_EQ(copy->TypeCode(), kOtherType);

  // Not primitive: a view that applies the transform to each point.
  const TestParabola parabola(1.0, 0.0, 2.0);
  ASSERT_EQ(parabola.TransformedCopy(shift, out), kGeoOk);
  copy.reset(out);
  EXPECT_EQ(copy->TypeCode(), kTransformedType);
  ASSERT_EQ(copy->Evaluate(1.5, point), kGeoOk);
  EXPECT_THAT(point, IsNear(ZqGePoint3d(11.5, 2.25, -3), 1e-14));
}

TEST(CCurve, OffsetViewKeepsItsDistanceFromTheCurve) {
  const TestArc circle(ZqGePoint3d(1, -1, 0), 5.0, 0.0, 2 * std::numbers::pi);
  CCurve* out = nullptr;
  ASSERT_EQ(circle.Offset(2.0, out, nullptr), kGeoOk);
  std::unique_ptr<CCurve> offset(out);
  for (double t : {0.0, 1.0, 4.0}) {
    ZqGePoint3d point;
    ASSERT_EQ(offset->Evaluate(t, point), kGeoOk);
    // Left of a counter-clockwise circle is inwards.
    EXPECT_THAT(point, IsNear(ZqGePoint3d(1 + 3 * std::cos(t), -1 + 3 * std::sin(t), 0), 1e-12));
  }
}

TEST(CCurve, BaseAnswersOfOperationsWithoutAGenericForm) {
  TestParabola parabola(1.0, 0.0, 1.0);
  CCurve* out = nullptr;
  EXPECT_EQ(parabola.SubCurve(0.2, 0.4, out), kGeoInvalid);  // no SetInterval
  EXPECT_EQ(out, nullptr);
  int count = 2;
  EXPECT_EQ(parabola.ToLine(count, out), kGeoNoResult);
  EXPECT_EQ(out, &parabola);
  EXPECT_EQ(count, 3);
  double next = 0.0;
  EXPECT_EQ(parabola.NextCorner(0.3, next), kGeoNoResult);
  EXPECT_EQ(next, 1.0);
  EXPECT_EQ(parabola.ParamAtLength(0.5, next), kGeoNoResult);
  EXPECT_EQ(parabola.TransformBy(CAffine()), kGeoInvalid);
  EXPECT_EQ(parabola.Reverse(), kGeoInvalid);
  EXPECT_EQ(parabola.ComplexityBound(), 10000000);
  EXPECT_FALSE(parabola.MergeCollinear(parabola));

  // Without a closed form of its own a curve answers NearestParam with its nearest foot: on y = x^2 the foot of
  // (3, 1) satisfies (t - 3) + 2 t (t^2 - 1) = 0.
  const TestParabola wide(1.0, -3.0, 3.0);
  ZqGePoint3d foot;
  double t = 0.0;
  ASSERT_EQ(wide.NearestParam(ZqGePoint3d(3, 1, 0), nullptr, foot, t), kGeoOk);
  EXPECT_NEAR((t - 3) + 2 * t * (t * t - 1), 0.0, 1e-9);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(t, t * t, 0), 1e-12));

  TestArc arc(ZqGePoint3d(), 1.0, 0.0, std::numbers::pi);
  ASSERT_EQ(arc.SubCurve(0.5, 1.5, out), kGeoOk);  // in place
  EXPECT_EQ(out, &arc);
  EXPECT_EQ(arc.StartParam(), 0.5);
}

/// Records which visitor member was called.
class KindVisitor : public CCurveVisitor {
 public:
  GeoStatus VisitCurve(CCurve& curve) override {
    visited = &curve;
    return kGeoOk;
  }
  CCurve* visited = nullptr;
};

TEST(CCurve, AcceptHandsTheCurveToTheGenericVisitor) {
  TestArc arc(ZqGePoint3d(), 1.0, 0.0, std::numbers::pi);
  KindVisitor visitor;
  EXPECT_EQ(arc.Accept(visitor), kGeoOk);
  EXPECT_EQ(visitor.visited, &arc);
  EXPECT_EQ(arc.AcceptTyped(visitor), kGeoInvalid);
}

}  // namespace
