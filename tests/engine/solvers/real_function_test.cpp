// Real functions of a curve parameter, their Newton solve, and the arc-length reparametrisation of a curve.

#include "engine/solvers/CRealFunction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "engine/core/CRealArray.h"
#include "engine/solvers/CAngleToTangent.h"
#include "engine/solvers/CCurl.h"
#include "engine/solvers/CLinearFunction.h"
#include "engine/solvers/CRationalFunction.h"
#include "engine/solvers/CSpeed.h"
#include "support/EngineTestCurves.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;
using kvge_test::TestArc;
using kvge_test::TestParabola;
using kvge_test::TestStraight;

/// f(x) = (x - a)(x - b)(x - c) + shift on [lo, hi], optionally periodic.
class Cubic : public CRealFunction {
 public:
  Cubic(double a, double b, double c, double shift, double lo, double hi, double period = 0.0)
      : CRealFunction(lo, hi), a_(a), b_(b), c_(c), shift_(shift), period_(period) {}
  CRealFunction* Clone() const override { return new Cubic(*this); }
  double Period() const override { return period_; }
  GeoStatus ValueAndDerivative(double x, double& value, double& derivative) const override {
    ++evaluations;
    value = (x - a_) * (x - b_) * (x - c_) + shift_;
    derivative = (x - b_) * (x - c_) + (x - a_) * (x - c_) + (x - a_) * (x - b_);
    return kGeoOk;
  }
  mutable int evaluations = 0;

 private:
  double a_, b_, c_, shift_, period_;
};

/// sin(x) with the period 2 pi on [0, 2 pi].
class Sine : public CRealFunction {
 public:
  Sine() : CRealFunction(0.0, 2 * std::numbers::pi) {}
  CRealFunction* Clone() const override { return new Sine(*this); }
  double Period() const override { return 2 * std::numbers::pi; }
  GeoStatus ValueAndDerivative(double x, double& value, double& derivative) const override {
    value = std::sin(x);
    derivative = std::cos(x);
    return kGeoOk;
  }
};

TEST(CRealFunction, SolveNewtonFindsTheRootNearTheSeed) {
  const Cubic f(-1.0, 0.5, 2.0, 0.0, -3.0, 3.0);
  for (const auto& [seed, root] : {std::pair{-1.3, -1.0}, std::pair{0.4, 0.5}, std::pair{2.6, 2.0}}) {
    double x = 0.0;
    EXPECT_EQ(f.SolveNewton(seed, x), kGeoOk) << seed;
    EXPECT_NEAR(x, root, 1e-12) << seed;
  }
  double x = 0.0;
  const Sine sine;
  EXPECT_EQ(sine.SolveNewton(3.0, x), kGeoOk);
  EXPECT_NEAR(x, std::numbers::pi, 1e-12);
}

TEST(CRealFunction, SolveNewtonStopsAtAFlatStartOrAtTheSameBoundTwice) {
  // The flat point of x^3 - x lies at x = 1/sqrt(3).
  const Cubic flat(-1.0, 0.0, 1.0, 0.0, -3.0, 3.0);
  const double turning = 1.0 / std::sqrt(3.0);
  double x = 0.0;
  EXPECT_EQ(flat.SolveNewton(turning, x), kGeoNoResult);
  EXPECT_EQ(x, turning);
  EXPECT_EQ(flat.evaluations, 1);

  // The only root lies below the domain: the iterate is clamped to lo, pushed out again, and the search ends.
  const Cubic outside(-5.0, -5.0, -5.0, 0.0, 0.0, 3.0);
  EXPECT_EQ(outside.SolveNewton(1.0, x), kGeoNoResult);
  EXPECT_EQ(outside.evaluations, 2);  // clamped to 0 after the first step, pushed out again by the second

  // A periodic function wraps the iterate instead: from just above 0 the step lands below 0 and is wrapped
  // to the root at 2 pi.
  const Sine sine;
  EXPECT_EQ(sine.SolveNewton(0.1, x), kGeoOk);
  EXPECT_NEAR(x, 2 * std::numbers::pi, 1e-12);
  // A step of some 1e8 periods from near the flat top is wrapped back into the domain too.
  EXPECT_EQ(sine.SolveNewton(std::numbers::pi / 2 + 2e-9, x), kGeoOk);
  EXPECT_GE(x, 0.0);
  EXPECT_LE(x, 2 * std::numbers::pi);
  EXPECT_NEAR(std::sin(x), 0.0, 1e-9);
}

TEST(CRealFunction, ReciprocalValueRefusesZero) {
  const TestStraight line(ZqGePoint3d(), ZqGeVector3d(0, 4, 0), 0.0, 1.0);
  const CSpeed speed(line);
  double value = 0.0;
  EXPECT_EQ(speed.ReciprocalValue(0.5, value), kGeoOk);
  EXPECT_DOUBLE_EQ(value, 0.25);
  const TestStraight still(ZqGePoint3d(), ZqGeVector3d(), 0.0, 1.0);
  const CSpeed none(still);
  value = 7.0;
  EXPECT_EQ(none.ReciprocalValue(0.5, value), kGeoInvalid);
  EXPECT_EQ(value, 7.0);
  EXPECT_EQ(speed.ReciprocalValue(2.0, value), kGeoBadInput);  // the curve refuses the parameter
}

TEST(CurveFunctions, SpeedCurlAndTangentAngleOfACircle) {
  const double r = 3.0;
  const TestArc circle(ZqGePoint3d(1, 2, 0), r, 0.0, 2 * std::numbers::pi);
  const CSpeed speed(circle);
  EXPECT_EQ(speed.Lower(), 0.0);
  EXPECT_EQ(speed.Upper(), 2 * std::numbers::pi);
  double value = 0.0;
  ASSERT_EQ(speed.Value(1.0, value), kGeoOk);
  EXPECT_NEAR(value, r, 1e-15);
  double derivative = 0.0;
  EXPECT_EQ(speed.ValueAndDerivative(1.0, value, derivative), kGeoInvalid);

  const CCurl curl(circle, nullptr);
  const double t = 0.7;
  ASSERT_EQ(curl.Value(t, value), kGeoOk);
  // (C x C') . z with C = c + r u(t), C' = r u'(t): r^2 + r (c x u') . z
  const double expected = r * r + r * (1.0 * std::cos(t) - 2.0 * -std::sin(t));
  EXPECT_NEAR(value, expected, 1e-13);
  std::unique_ptr<CRealFunction> copy(curl.Clone());
  double copied = 0.0;
  ASSERT_EQ(copy->Value(t, copied), kGeoOk);
  EXPECT_EQ(copied, value);

  // Tangents from an outside point touch the circle where the radius is perpendicular to the line of
  // sight: at the angles phi +- acos(r / d).
  const ZqGePoint3d eye(1 + 10.0, 2, 0);
  const CAngleToTangent angle(circle, eye);
  EXPECT_EQ(angle.Value(0.5, value), kGeoInvalid);
  const double touch = std::acos(r / 10.0);
  ASSERT_EQ(angle.ValueAndDerivative(touch, value, derivative), kGeoOk);
  EXPECT_NEAR(value, 0.0, 1e-12);
  double found = 0.0;
  EXPECT_EQ(angle.SolveNewton(touch + 0.2, found), kGeoOk);
  EXPECT_NEAR(found, touch, 1e-12);
  EXPECT_EQ(angle.SolveNewton(2 * std::numbers::pi - touch - 0.2, found), kGeoOk);
  EXPECT_NEAR(found, 2 * std::numbers::pi - touch, 1e-12);
  EXPECT_EQ(CAngleToTangent().ValueAndDerivative(0.0, value, derivative), kGeoInvalid);
}

TEST(CLinearFunction, MapsOneRangeOntoAnother) {
  const CLinearFunction f(0.0, 2.0, 10.0, 20.0);
  double value = 0.0, derivative = 0.0;
  ASSERT_EQ(f.ValueAndDerivative(1.0, value, derivative), kGeoOk);
  EXPECT_DOUBLE_EQ(value, 15.0);
  EXPECT_DOUBLE_EQ(derivative, 5.0);
  std::unique_ptr<CRealFunction> copy(f.Clone());
  ASSERT_EQ(copy->ValueAndDerivative(2.0, value, derivative), kGeoOk);
  EXPECT_DOUBLE_EQ(value, 20.0);
  EXPECT_EQ(copy->Lower(), 0.0);
  EXPECT_EQ(copy->Upper(), 2.0);
  double root = 0.0;
  const CLinearFunction crossing(-1.0, 3.0, -2.0, 6.0);
  EXPECT_EQ(crossing.SolveNewton(2.5, root), kGeoOk);
  EXPECT_NEAR(root, 0.0, 1e-15);

  const CLinearFunction narrow(1.0, 1.0 + 1e-10, 3.0, 4.0);
  EXPECT_EQ(narrow.ValueAndDerivative(1.0, value, derivative), kGeoInvalid);
  EXPECT_EQ(value, 3.0);
  EXPECT_EQ(derivative, 0.0);
}

CRealArray ArrayOf(std::initializer_list<double> values) {
  CRealArray array;
  for (double v : values) array.Add(v);
  return array;
}

TEST(CRationalFunction, InterpolatesPointsAndSlopes) {
  // Equal slopes through points on a line reproduce the line.
  GeoStatus status = kGeoInvalid;
  const CRationalFunction line(ArrayOf({0, 1, 2.5, 4}), ArrayOf({1, 3, 6, 9}), ArrayOf({2, 2, 2, 2}), status);
  ASSERT_EQ(status, kGeoOk);
  EXPECT_EQ(line.Lower(), 0.0);
  EXPECT_EQ(line.Upper(), 4.0);
  for (double s : {0.0, 0.3, 1.7, 2.5, 3.99, 4.0}) {
    double value = 0.0, derivative = 0.0;
    ASSERT_EQ(line.ValueAndDerivative(s, value, derivative), kGeoOk);
    EXPECT_NEAR(value, 1 + 2 * s, 1e-13) << s;
    EXPECT_NEAR(derivative, 2.0, 1e-12) << s;
  }

  // Samples of t = s^2 + s on [0, 3] with their slopes 2 s + 1: interpolated exactly, monotone between.
  CRealArray s, t, m;
  for (int i = 0; i <= 6; ++i) {
    const double x = 0.5 * i;
    s.Add(x);
    t.Add(x * x + x);
    m.Add(2 * x + 1);
  }
  const CRationalFunction curve(s, t, m, status);
  ASSERT_EQ(status, kGeoOk);
  double previous = -1.0;
  for (int i = 0; i <= 60; ++i) {
    const double x = 0.05 * i;
    double value = 0.0, derivative = 0.0;
    ASSERT_EQ(curve.ValueAndDerivative(x, value, derivative), kGeoOk);
    if (i % 10 == 0) {
      EXPECT_NEAR(value, x * x + x, 1e-12) << x;
      EXPECT_NEAR(derivative, 2 * x + 1, 1e-10) << x;
    }
    EXPECT_NEAR(value, x * x + x, 0.01) << x;
    EXPECT_GT(value, previous);
    previous = value;
  }
  // Value clamps into the domain.
  double value = 0.0;
  ASSERT_EQ(curve.Value(5.0, value), kGeoOk);
  EXPECT_NEAR(value, 12.0, 1e-12);
  std::unique_ptr<CRealFunction> copy(curve.Clone());
  ASSERT_NE(copy, nullptr);
  double copied = 0.0;
  ASSERT_EQ(copy->Value(1.1, copied), kGeoOk);
  ASSERT_EQ(curve.Value(1.1, value), kGeoOk);
  EXPECT_EQ(copied, value);
}

TEST(CRationalFunction, RefusesDataThatIsNotStrictlyMonotone) {
  struct Case {
    const char* name;
    CRealArray s, t, m;
  };
  const Case cases[] = {
      {"one point", ArrayOf({0}), ArrayOf({0}), ArrayOf({1})},
      {"short t", ArrayOf({0, 1, 2}), ArrayOf({0, 1}), ArrayOf({1, 1, 1})},
      {"short m", ArrayOf({0, 1, 2}), ArrayOf({0, 1, 2}), ArrayOf({1, 1})},
      {"flat first slope", ArrayOf({0, 1}), ArrayOf({0, 1}), ArrayOf({0, 1})},
      {"slope changes sign", ArrayOf({0, 1, 2}), ArrayOf({0, 1, 2}), ArrayOf({1, -1, 1})},
      {"t goes back", ArrayOf({0, 1, 2}), ArrayOf({0, 1, 0.5}), ArrayOf({1, 1, 1})},
      {"s repeats", ArrayOf({0, 1, 1}), ArrayOf({0, 1, 2}), ArrayOf({1, 1, 1})},
  };
  for (const Case& c : cases) {
    GeoStatus status = kGeoOk;
    const CRationalFunction f(c.s, c.t, c.m, status);
    EXPECT_EQ(status, kGeoBadInput) << c.name;
    EXPECT_EQ(f.Spline(), nullptr) << c.name;
    double value = 0.0;
    EXPECT_NE(f.Value(0.5, value), kGeoOk) << c.name;
  }
  // Decreasing data with negative slopes is monotone too.
  GeoStatus status = kGeoInvalid;
  const CRationalFunction down(ArrayOf({0, 1, 2}), ArrayOf({5, 3, 1}), ArrayOf({-2, -2, -2}), status);
  ASSERT_EQ(status, kGeoOk);
  double value = 0.0;
  ASSERT_EQ(down.Value(1.5, value), kGeoOk);
  EXPECT_NEAR(value, 2.0, 1e-12);
}

TEST(Reparametrize, AConstantSpeedCurveIsRescaled) {
  const TestStraight line(ZqGePoint3d(1, 1, 0), ZqGeVector3d(3, 4, 0), 0.0, 1.0);  // speed 5
  CCurve* out = nullptr;
  ASSERT_EQ(line.Reparametrize(0.0, 1.0, out), kGeoOk);
  std::unique_ptr<CCurve> byLength(out);
  EXPECT_NEAR(byLength->StartParam(), 0.0, 1e-15);
  EXPECT_NEAR(byLength->EndParam(), 5.0, 1e-12);
  ZqGePoint3d point;
  ASSERT_EQ(byLength->Evaluate(2.5, point), kGeoOk);
  EXPECT_THAT(point, IsNear(ZqGePoint3d(2.5, 3, 0), 1e-12));
}

TEST(Reparametrize, PointsAtArcLengthOfAParabola) {
  std::mt19937_64 random(29);
  for (int i = 0; i < 10; ++i) {
    const double size = kvge_test::LogUniform(random, 0.1, 1e4);
    const double k = kvge_test::LogUniform(random, 0.3, 3.0) / size;
    const double a = -0.5 * size, b = 0.7 * size;
    const TestParabola parabola(k, a, b);
    CCurve* out = nullptr;
    ASSERT_EQ(parabola.Reparametrize(a, b, out), kGeoOk);
    std::unique_ptr<CCurve> byLength(out);
    const double total = parabola.LengthFromZero(b) - parabola.LengthFromZero(a);
    EXPECT_NEAR(byLength->EndParam(), total, 1e-9 * total);
    for (double fraction : {0.1, 0.45, 0.8}) {
      // The parameter whose arc length from a is fraction * total, by bisection on the closed form.
      double lo = a, hi = b;
      for (int j = 0; j < 200; ++j) {
        const double mid = 0.5 * (lo + hi);
        (parabola.LengthFromZero(mid) - parabola.LengthFromZero(a) < fraction * total ? lo : hi) = mid;
      }
      ZqGePoint3d point;
      ASSERT_EQ(byLength->Evaluate(fraction * total, point), kGeoOk);
      // The interpolation between 33 samples stays within about 1e-5 of the size.
      EXPECT_THAT(point, IsNear(ZqGePoint3d(lo, k * lo * lo, 0), 1e-5 * size)) << size;
    }
  }
}

TEST(Reparametrize, AStillPointMakesItFail) {
  const TestParabola stillStart(1.0, 0.0, 1.0, /*derivativeScale=*/0.0);
  CCurve* out = reinterpret_cast<CCurve*>(&out);
  EXPECT_EQ(stillStart.Reparametrize(0.0, 1.0, out), kGeoInvalid);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
