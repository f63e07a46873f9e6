#include "engine/curves/COffsetCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/CRealArray.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

TEST(COffsetCurve, SegmentMovesToItsLeft) {
  const CLine segment(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 0, 0));
  const COffsetCurve offset(&segment, 1.0, nullptr);
  ZqGePoint3d p;
  ASSERT_EQ(offset.Evaluate(0, p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(0, 1, 0), 1e-15));
  const ZqGeVector3d down(0, 0, -1);
  const COffsetCurve below(&segment, 1.0, &down);
  ASSERT_EQ(below.Evaluate(0.5, p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(0.5, -1, 0), 1e-15));
  EXPECT_EQ(offset.TypeCode(), kOtherType);
}

// A counter-clockwise circle of radius R offset by d to its left is the concentric circle of radius R - d, run
// backwards when d > R.
TEST(COffsetCurve, CircleOffsetIsAConcentricCircle) {
  kvge_test::Generator random(31);
  for (int i = 0; i < 300; ++i) {
    const double radius = LogUniform(random, 0.1, 1e4);
    const double d = radius * Uniform(random, -2, 2);
    if (std::abs(radius - d) < 1e-3 * radius) continue;
    const ZqGePoint3d centre = RandomPoint<ZqGePoint3d>(random, radius);
    const CEllipArc circle(centre, ZqGeVector3d(radius, 0, 0), ZqGeVector3d(0, radius, 0), 0, 2 * std::numbers::pi);
    const ZqGeVector3d normal(0, 0, 2);  // not unit: the offset must not depend on its length
    const COffsetCurve offset(&circle, d, &normal);
    const double t = RandomAngle(random);
    const ZqGeVector3d radial(std::cos(t), std::sin(t), 0);
    const ZqGeVector3d turning(-std::sin(t), std::cos(t), 0);
    const double r = radius - d;
    const double tol = 1e-12 * radius;
    ZqGePoint3d p;
    ASSERT_EQ(offset.Evaluate(t, p), kGeoOk);
    EXPECT_THAT(p, IsNear(centre + radial * r, tol));
    ZqGeVector3d derivative;
    ASSERT_EQ(offset.EvaluateWithTangent(t, p, derivative), kGeoOk);
    EXPECT_THAT(p, IsNear(centre + radial * r, tol));
    EXPECT_THAT(derivative, IsNear(turning * r, tol));
    ZqGeVector3d unitTangent;
    double curvature = 0;
    double speed = 0;
    ASSERT_EQ(offset.EvaluateCurvature(t, p, unitTangent, curvature, &speed, nullptr), kGeoOk);
    EXPECT_THAT(p, IsNear(centre + radial * r, tol));
    EXPECT_THAT(unitTangent, IsNear(turning * (r > 0 ? 1.0 : -1.0), 1e-12));
    // The image circle is run counter-clockwise either way: past the centre the point is opposite and the tangent
    // turned round, so the signed curvature stays positive.
    EXPECT_NEAR(curvature, 1 / std::abs(r), 1e-9 / std::abs(r));
    EXPECT_NEAR(speed, std::abs(r), tol);
  }
}

TEST(COffsetCurve, CurvaturePastACentreTurnsTheTangent) {
  // Radius 1, offset 3 to the left: the point sits at distance 2 on the other side of the centre.
  const CEllipArc circle(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), 0, 2 * std::numbers::pi);
  const COffsetCurve offset(&circle, 3.0, nullptr);
  ZqGePoint3d p;
  ZqGeVector3d tangent;
  double curvature = 0;
  double speed = 0;
  ASSERT_EQ(offset.EvaluateCurvature(0, p, tangent, curvature, &speed, nullptr), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(-2, 0, 0), 1e-15));
  EXPECT_THAT(tangent, IsNear(ZqGeVector3d(0, -1, 0), 1e-15));
  EXPECT_DOUBLE_EQ(curvature, 0.5);
  EXPECT_DOUBLE_EQ(speed, 2.0);
  // Exactly at the centre the curvature is infinite and the speed 0.
  const COffsetCurve centre(&circle, 1.0, nullptr);
  ASSERT_EQ(centre.EvaluateCurvature(0, p, tangent, curvature, &speed, nullptr), kGeoOk);
  EXPECT_EQ(std::abs(curvature), 1e30);
  EXPECT_EQ(speed, 0.0);
}

TEST(COffsetCurve, DegenerateDirectionsAreRefused) {
  // A tangent along the normal has no side to offset to; a point-like segment has no tangent.
  const CLine vertical(ZqGePoint3d(0, 0, 0), ZqGePoint3d(0, 0, 1));
  const COffsetCurve along(&vertical, 1.0, nullptr);
  ZqGePoint3d p;
  EXPECT_EQ(along.Evaluate(0.5, p), kGeoDegenerate);
  const CLine dot(ZqGePoint3d(1, 1, 0), ZqGePoint3d(1, 1, 0));
  const COffsetCurve still(&dot, 1.0, nullptr);
  ZqGeVector3d derivative(9, 9, 9);
  EXPECT_EQ(still.EvaluateWithTangent(0.5, p, derivative), kGeoDegenerate);
  EXPECT_THAT(derivative, IsNear(ZqGeVector3d(0, 0, 0), 0.0));
  ZqGeVector3d values[3];
  EXPECT_EQ(still.EvaluateDerivatives(0.5, 2, values), kGeoInvalid);
}

TEST(COffsetCurve, IntervalIsItsOwn) {
  const CEllipArc circle(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), 0, 2 * std::numbers::pi);
  COffsetCurve offset(&circle, 0.5, nullptr);
  EXPECT_DOUBLE_EQ(offset.StartParam(), 0);
  EXPECT_DOUBLE_EQ(offset.EndParam(), 2 * std::numbers::pi);
  EXPECT_DOUBLE_EQ(offset.Period(), circle.Period());
  ASSERT_EQ(offset.SetInterval(1, 2), kGeoOk);
  EXPECT_EQ(offset.SetInterval(2, 1), kGeoBadInput);
  EXPECT_EQ(offset.TrimStart(2), kGeoBadInput);
  EXPECT_EQ(offset.TrimStart(3), kGeoBadInput);
  EXPECT_EQ(offset.TrimEnd(1), kGeoBadInput);
  EXPECT_DOUBLE_EQ(offset.StartParam(), 1);
  EXPECT_DOUBLE_EQ(offset.EndParam(), 2);
  ASSERT_EQ(offset.TrimStart(1.5), kGeoOk);
  ASSERT_EQ(offset.TrimEnd(1.75), kGeoOk);
  CRealArray seeds;
  ASSERT_EQ(offset.SeedParams(seeds, nullptr, nullptr), kGeoOk);
  ASSERT_GT(seeds.Count(), 0);
  for (double s : seeds) {
    EXPECT_GE(s, 1.5);
    EXPECT_LE(s, 1.75);
  }
  // A clone views the same curve with the same interval and distance.
  const std::unique_ptr<CCurve> clone(offset.Clone());
  ZqGePoint3d a;
  ZqGePoint3d b;
  ASSERT_EQ(offset.Evaluate(1.6, a), kGeoOk);
  ASSERT_EQ(clone->Evaluate(1.6, b), kGeoOk);
  EXPECT_THAT(b, IsNear(a, 0.0));
  EXPECT_DOUBLE_EQ(clone->StartParam(), 1.5);
}

}  // namespace
