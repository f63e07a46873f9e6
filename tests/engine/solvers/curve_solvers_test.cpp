// The local two-curve and point-curve solvers, checked against closed-form crossings and feet.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/CAffine.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "engine/solvers/CCurvesDistance.h"
#include "engine/solvers/CCurvesXYDistance.h"
#include "engine/solvers/CPullBack.h"
#include "engine/solvers/CXYPullBack.h"
#include "engine/solvers/SolverSupport.h"
#include "support/EngineTestCurves.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;
using kvge_test::TestParabola;

ZqGePoint3d At(const CCurve& curve, double t) {
  ZqGePoint3d p;
  EXPECT_EQ(curve.Evaluate(t, p), kGeoOk);
  return p;
}

TEST(CCurvesDistance, CrossingSegmentsMeetAtTheirClosedFormCrossing) {
  kvge_test::Generator random(21);
  for (int i = 0; i < 100; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    // Two segments through a common point X at parameters s1 and s2.
    const ZqGePoint3d x(Uniform(random, -size, size), Uniform(random, -size, size), 0);
    const double a1 = RandomAngle(random), a2 = a1 + Uniform(random, 0.2, std::numbers::pi - 0.2);
    const ZqGeVector3d d1(std::cos(a1) * size, std::sin(a1) * size, 0), d2(std::cos(a2) * size, std::sin(a2) * size, 0);
    const double s1 = Uniform(random, 0.1, 0.9), s2 = Uniform(random, 0.1, 0.9);
    const CLine line1(x - d1 * s1, x + d1 * (1 - s1)), line2(x - d2 * s2, x + d2 * (1 - s2));
    CCurvesDistance solver(&line1, &line2, 1e-9 * size);
    ASSERT_EQ(solver.Solve(Uniform(random, 0, 1), Uniform(random, 0, 1)), kGeoOk);
    EXPECT_NEAR(solver.Param1(), s1, 1e-12);
    EXPECT_NEAR(solver.Param2(), s2, 1e-12);
    EXPECT_EQ(solver.IsDegenerateContact(), 0);
    EXPECT_LE(solver.LastSquaredDistance(), 1e-18 * size * size);
  }
}

TEST(CCurvesDistance, LineAndCircleAndTwoCirclesMeetWhereGeometrySays) {
  GeoStatus status = -1;
  // Unit circle and the line y = 0.6: crossings at x = +-0.8.
  const CEllipArc circle(1.0, ZqGePoint3d(), 0.0, 2 * std::numbers::pi, status);
  const CLine line(ZqGePoint3d(-2, 0.6, 0), ZqGePoint3d(2, 0.6, 0));
  CCurvesDistance lineCircle(&line, &circle, 1e-12);
  ASSERT_EQ(lineCircle.Solve(0.7, 0.5), kGeoOk);
  EXPECT_THAT(At(line, lineCircle.Param1()), IsNear(ZqGePoint3d(0.8, 0.6, 0), 1e-12));
  EXPECT_THAT(At(circle, lineCircle.Param2()), IsNear(ZqGePoint3d(0.8, 0.6, 0), 1e-12));

  // Circles of radii 5 and 3 with centres 4 apart: |X| = 5 and |X - (4, 0)| = 3 give X = (4, +-3).
  const CEllipArc big(5.0, ZqGePoint3d(), 0.0, 2 * std::numbers::pi, status);
  const CEllipArc small(3.0, ZqGePoint3d(4, 0, 0), 0.0, 2 * std::numbers::pi, status);
  CCurvesDistance circles(&big, &small, 1e-12);
  ASSERT_EQ(circles.Solve(0.5, 1.0), kGeoOk);
  EXPECT_THAT(At(big, circles.Param1()), IsNear(ZqGePoint3d(4, 3, 0), 1e-11));
  EXPECT_THAT(At(small, circles.Param2()), IsNear(ZqGePoint3d(4, 3, 0), 1e-11));
  EXPECT_EQ(circles.IsDegenerateContact(), 0);
}

TEST(CCurvesDistance, EqualCurvatureCrossingsAreNotDegenerate) {
  // Concentric ellipses 2x1 and 1x2 cross at four points where both have the same curvature.
  const CEllipArc wide(ZqGePoint3d(), ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 1, 0), 0.0, 2 * std::numbers::pi);
  const CEllipArc tall(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 2, 0), 0.0, 2 * std::numbers::pi);
  const double c = 2.0 / std::sqrt(5.0);
  int found = 0;
  for (int k = 0; k < 4; ++k) {
    const double angle = std::numbers::pi / 4 + k * std::numbers::pi / 2;
    CCurvesDistance solver(&wide, &tall, 1e-10);
    if (solver.Solve(angle - 0.1, angle + 0.1) != kGeoOk || solver.IsDegenerateContact()) continue;
    const ZqGePoint3d p = At(wide, solver.Param1());
    EXPECT_NEAR(std::abs(p.x), c, 1e-9);
    EXPECT_NEAR(std::abs(p.y), c, 1e-9);
    ++found;
  }
  EXPECT_EQ(found, 4);
}

TEST(CCurvesDistance, TouchingContactsAreDegenerate) {
  GeoStatus status = -1;
  // Equal circles touching at (1, 0), and two parallel lines running the same way.
  const CEllipArc left(1.0, ZqGePoint3d(), -1.0, 2.0, status);
  const CEllipArc right(1.0, ZqGePoint3d(2, 0, 0), std::numbers::pi - 1.0, 2.0, status);
  CCurvesDistance touch(&left, &right, 1e-6);
  touch.Solve(0.1, std::numbers::pi - 0.1);
  EXPECT_EQ(touch.IsDegenerateContact(), 1);
  const CLine a(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 0, 0)), b(ZqGePoint3d(0, 0, 0), ZqGePoint3d(2, 0, 0));
  CCurvesDistance parallel(&a, &b, 1e-9);
  parallel.Solve(0.2, 0.3);
  EXPECT_EQ(parallel.IsDegenerateContact(), 1);
  // Concentric circles raise the mark during the run.
  const CEllipArc inner(1.0, ZqGePoint3d(), 0.0, 2 * std::numbers::pi, status),
      outer(2.0, ZqGePoint3d(), 0.0, 2 * std::numbers::pi, status);
  CCurvesDistance concentric(&inner, &outer, 1e-9);
  concentric.Solve(0.0, 1.0);
  EXPECT_EQ(concentric.DegenerateMark(), 1);
}

TEST(CCurvesDistance, AStepBeyondTheLimitLeavesTheStartAndTheDistanceIsOfTheFinalPoints) {
  // Nearly parallel lines cross far outside both domains: the first step is too long to take.
  const CLine a(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 0, 0)), b(ZqGePoint3d(0, 1, 0), ZqGePoint3d(1, 1.00001, 0));
  CCurvesDistance solver(&a, &b, 1e-9);
  EXPECT_EQ(solver.Solve(0.25, 0.75), kGeoOk);
  EXPECT_EQ(solver.Param1(), 0.25);
  EXPECT_EQ(solver.Param2(), 0.75);
  EXPECT_NEAR(solver.LastSquaredDistance(), (At(a, 0.25) - At(b, 0.75)).lengthSqrd(), 1e-15);

  // A crossing outside the domain is no result.
  const CLine c(ZqGePoint3d(2, -1, 0), ZqGePoint3d(2, 1, 0));
  CCurvesDistance outside(&a, &c, 1e-9);
  EXPECT_EQ(outside.Solve(0.5, 0.5), kGeoNoResult);
}

TEST(CurveSolvers, EachRunStartsWithoutTheMarkOfTheLast) {
  GeoStatus status = -1;
  // The unit circle and an ellipse whose centre of curvature at angle 0 is the circle's centre; they cross at
  // (-0.5, sqrt(0.75)), angle 2 pi / 3 on the circle and pi / 3 on the ellipse.
  const CEllipArc circle(1.0, ZqGePoint3d(), 0.0, 2 * std::numbers::pi, status);
  const CEllipArc ellipse(ZqGePoint3d(-1.5, 0, 0), 2.0, 1.0, 0.0, status);
  CCurvesDistance pair(&circle, &ellipse, 1e-9);
  pair.Solve(0.0, 0.0);
  ASSERT_EQ(pair.DegenerateMark(), 1);  // concentric models
  ASSERT_EQ(pair.Solve(2.0, 1.1), kGeoOk);
  EXPECT_EQ(pair.DegenerateMark(), 0);
  EXPECT_EQ(pair.IsDegenerateContact(), 0);
  EXPECT_NEAR(pair.Param1(), 2 * std::numbers::pi / 3, 1e-9);
  EXPECT_NEAR(pair.Param2(), std::numbers::pi / 3, 1e-9);
  EXPECT_NEAR(pair.LastSquaredDistance(), (At(circle, pair.Param1()) - At(ellipse, pair.Param2())).lengthSqrd(), 1e-20);

  // (0, -3) is the centre of curvature of the ellipse (2 cos t, sin t) at pi / 2; its foot is (0, -1).
  const CEllipArc flat(ZqGePoint3d(), 2.0, 1.0, 0.0, status);
  CPullBack foot(&flat, ZqGePoint3d(0, -3, 0), 1e-24);
  foot.Solve(std::numbers::pi / 2);
  ASSERT_EQ(foot.DegenerateMark(), 1);
  ASSERT_EQ(foot.Solve(4.5), kGeoOk);
  EXPECT_EQ(foot.DegenerateMark(), 0);
  EXPECT_NEAR(foot.Param(), 3 * std::numbers::pi / 2, 1e-9);
  EXPECT_NEAR(foot.LastSquaredDistance(), 4.0, 1e-12);
}

TEST(CCurvesXYDistance, IgnoresHeight) {
  const CLine low(ZqGePoint3d(0, 0, 0), ZqGePoint3d(2, 2, 0)), high(ZqGePoint3d(0, 2, 5), ZqGePoint3d(2, 0, 5));
  CCurvesXYDistance solver(&low, &high, 1e-9);
  ASSERT_EQ(solver.Solve(0.1, 0.8), kGeoOk);
  EXPECT_NEAR(solver.Param1(), 0.5, 1e-12);
  EXPECT_NEAR(solver.Param2(), 0.5, 1e-12);
  EXPECT_LT(solver.LastSquaredDistance(), 1e-18);
}

TEST(CPullBack, FindsTheFootOnCirclesAndParabolas) {
  GeoStatus status = -1;
  const CEllipArc circle(2.0, ZqGePoint3d(1, 1, 0), 0.0, 2 * std::numbers::pi, status);
  CPullBack onCircle(&circle, ZqGePoint3d(4, 5, 0), 1e-24);
  ASSERT_EQ(onCircle.Solve(0.3), kGeoOk);
  ZqGePoint3d foot;
  onCircle.CurrentPoint(foot);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(1 + 2 * 0.6, 1 + 2 * 0.8, 0), 1e-12));
  EXPECT_NEAR(onCircle.LastSquaredDistance(), 9.0, 1e-11);

  // On y = x^2 the foot of q satisfies (t - qx) + 2t (t^2 - qy) = 0.
  const TestParabola parabola(1.0, -3.0, 3.0);
  const ZqGePoint3d q(3, 1, 0);
  CPullBack onParabola(&parabola, q, 1e-24);
  ASSERT_EQ(onParabola.Solve(1.0), kGeoOk);
  const double t = onParabola.Param();
  EXPECT_NEAR((t - q.x) + 2 * t * (t * t - q.y), 0.0, 1e-12);
  onParabola.CurrentPoint(foot);
  EXPECT_NEAR(onParabola.LastSquaredDistance(), (foot - q).lengthSqrd(), 1e-15);

  // The centre of a circle has no direction to move in.
  CPullBack atCentre(&circle, ZqGePoint3d(1, 1, 0), 1e-24);
  EXPECT_EQ(atCentre.Solve(0.3), kGeoOk);
  EXPECT_EQ(atCentre.DegenerateMark(), 1);
}

TEST(CXYPullBack, MeasuresInXYOnly) {
  const CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(4, 0, 8));
  CXYPullBack solver(&line, ZqGePoint3d(3, 1, -20), 1e-18);
  ASSERT_EQ(solver.Solve(0.1), kGeoOk);
  EXPECT_NEAR(solver.Param(), 0.75, 1e-12);
  EXPECT_NEAR(solver.LastSquaredDistance(), 1.0, 1e-12);
}

TEST(SolverSupport, KeepParameterInDomainClampsTwiceThenStops) {
  bool low = false, high = false;
  double t = -0.5;
  EXPECT_FALSE(KeepParameterInDomain(0.0, 1.0, 0.0, t, low, high));
  EXPECT_EQ(t, 0.0);
  EXPECT_TRUE(low);
  t = -0.1;
  EXPECT_TRUE(KeepParameterInDomain(0.0, 1.0, 0.0, t, low, high));
  t = 0.5;
  EXPECT_FALSE(KeepParameterInDomain(0.0, 1.0, 0.0, t, low, high));
  EXPECT_FALSE(low);
  // A periodic domain wraps by whole periods, also from far away.
  t = 2 * std::numbers::pi * 7 + 0.25;
  EXPECT_FALSE(KeepParameterInDomain(0.0, 2 * std::numbers::pi, 2 * std::numbers::pi, t, low, high));
  EXPECT_NEAR(t, 0.25, 1e-12);
  t = -2 * std::numbers::pi * 3 + 0.25;
  EXPECT_FALSE(KeepParameterInDomain(0.0, 2 * std::numbers::pi, 2 * std::numbers::pi, t, low, high));
  EXPECT_NEAR(t, 0.25, 1e-12);
}

TEST(SolverSupport, Invert3x3GivesTheInverseOrRefusesASingularMatrix) {
  const double m[3][3] = {{2, 1, 0}, {0, 3, 1}, {1, 0, 4}};
  double inverse[3][3];
  ASSERT_EQ(Invert3x3(m, inverse), kGeoOk);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += m[i][k] * inverse[k][j];
      EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-15);
    }
  const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
  double untouched[3][3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  EXPECT_EQ(Invert3x3(singular, untouched), kGeoNearZero);
  EXPECT_EQ(untouched[1][1], 7.0);
}

}  // namespace
