/*
 * Checks a sphere's evaluation against its inverse, its cuts with lines and its normal, and then
 * points that lie on curves or stand alone. Expected values come from geometry, such as the
 * distance to the centre, so they do not depend on the code under test. The random tests use fixed
 * seeds, which makes a failure repeatable. Most results are compared within a tolerance, while
 * counts, flags and error codes must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Fixtures3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGePointOnCurve3d.h"
#include "curves/3d/GkGePosition3d.h"
#include "curves/3d/GkGeSphereImpl.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

TEST(Sphere, ParametersInvertEvaluationInATiltedFrame) {
  GkGeSphereImpl sphere(2.5, GkGePoint3d(1, -1, 3));
  // Both axes are unit vectors (1 + 4 + 4 = 9, divided by 3 squared) and perpendicular, since 1*2
  // + 2*1 + 2*(-2) = 0.
  const GkGeVector3d north = GkGeVector3d(1, 2, 2) / 3.0;
  const GkGeVector3d reference = GkGeVector3d(2, 1, -2) / 3.0;
  sphere.set(2.5, GkGePoint3d(1, -1, 3), north, reference, -std::numbers::pi / 2, std::numbers::pi / 2,
             -std::numbers::pi, std::numbers::pi);
  kvge_test::Generator random(29);
  for (int i = 0; i < 100; ++i) {
    // The samples stop short of the poles at pi/2 (about 1.571), where longitude is undefined, and
    // of the seam at pi (about 3.142), where two longitudes name one point.
    const GkGePoint2d uv(Uniform(random, -1.5, 1.5), Uniform(random, -3.1, 3.1));
    const GkGePoint3d p = sphere.evalPoint(uv);
    EXPECT_NEAR(p.distanceTo(GkGePoint3d(1, -1, 3)), 2.5, 1e-12);
    EXPECT_THAT(sphere.paramOf(p, kTol), IsNear(uv, 1e-9));
  }
  EXPECT_THAT(sphere.northPole(), IsNear(GkGePoint3d(1, -1, 3) + north * 2.5, 1e-15));
  // All longitudes meet in the pole; the expected answer there is longitude 0.
  EXPECT_THAT(sphere.paramOf(sphere.northPole(), kTol), IsNear(GkGePoint2d(std::numbers::pi / 2, 0), 1e-7));
  // The centre has no direction from itself, hence no latitude or longitude, and is refused.
  EXPECT_EQ(ErrorCodeOf([&] { sphere.paramOf(GkGePoint3d(1, -1, 3), kTol); }), kGeInvalidInput);
}

TEST(Sphere, LongitudesMoveIntoTheirRange) {
  GkGeSphereImpl sphere(1.0, GkGePoint3d::kOrigin);
  sphere.setLongitudeRange(0.0, 2 * std::numbers::pi);
  // Longitude -1.0 is outside the range set above but still evaluates; paramOf then returns the
  // same meridian inside the range, 2 pi - 1 = 5.283.
  const GkGePoint3d p = sphere.evalPoint(GkGePoint2d(0.2, -1.0));
  EXPECT_THAT(sphere.paramOf(p, kTol), IsNear(GkGePoint2d(0.2, 2 * std::numbers::pi - 1.0), 1e-12));
  EXPECT_TRUE(sphere.isClosedInV(kTol));
  // After half a turn the first and last meridians are different curves, so the surface no longer
  // closes.
  sphere.setLongitudeRange(0.0, std::numbers::pi);
  EXPECT_FALSE(sphere.isClosed(kTol));
}

TEST(Sphere, LineMeetsTheSphereWhereItsDistanceIsTheRadius) {
  const GkGeSphereImpl sphere(2.0, GkGePoint3d::kOrigin);
  int count = -1;
  GkGePoint3d p1, p2;
  // The line's point lies outside and points away, so both hits are behind it, at parameters -3
  // and -7. They still count, and the larger parameter comes first.
  ASSERT_TRUE(sphere.intersectWith(GkGeLine3dImpl(GkGePoint3d(5, 0, 0), GkGeVector3d(1, 0, 0)), count, p1, p2, kTol));
  EXPECT_EQ(count, 2);
  EXPECT_THAT(p1, IsNear(GkGePoint3d(2, 0, 0), 1e-15));
  EXPECT_THAT(p2, IsNear(GkGePoint3d(-2, 0, 0), 1e-15));
  // This line runs at distance 2 from the centre, exactly the radius, so the two hits merge into
  // one.
  ASSERT_TRUE(sphere.intersectWith(GkGeLine3dImpl(GkGePoint3d(0, 2, 7), GkGeVector3d(0, 0, 1)), count, p1, p2, kTol));
  EXPECT_EQ(count, 1);
  EXPECT_THAT(p1, IsNear(GkGePoint3d(0, 2, 0), 1e-15));
  EXPECT_FALSE(sphere.intersectWith(GkGeLine3dImpl(GkGePoint3d(0, 3, 0), GkGeVector3d(1, 0, 0)), count, p1, p2, kTol));
  EXPECT_EQ(count, 0);
  // A line whose point lies far from the centre loses no accuracy.
  kvge_test::Generator random(5);
  for (int i = 0; i < 100; ++i) {
    const GkGeVector3d u = RandomPoint<GkGeVector3d>(random, 1.0).normal(kTol);
    const GkGePoint3d onSphere = GkGePoint3d::kOrigin + RandomPoint<GkGeVector3d>(random, 1.0).normal(kTol) * 2.0;
    // Stepping back from a chosen surface point gives a line with one known hit, seen from 100 to
    // 10000 away.
    const GkGePoint3d start = onSphere - u * LogUniform(random, 1e2, 1e4);
    ASSERT_TRUE(sphere.intersectWith(GkGeLine3dImpl(start, u), count, p1, p2, kTol));
    EXPECT_NEAR(p1.distanceTo(GkGePoint3d::kOrigin), 2.0, 1e-9);
    // A nearly tangent line may report one hit, and then p2 says nothing about this line.
    if (count == 2) {
      EXPECT_NEAR(p2.distanceTo(GkGePoint3d::kOrigin), 2.0, 1e-9);
    }
    EXPECT_TRUE(p1.isEqualTo(onSphere, GkGeTol(1e-10, 1e-8)) || p2.isEqualTo(onSphere, GkGeTol(1e-10, 1e-8)));
  }
}

TEST(Sphere, ReversedNormalNegatesTheRadius) {
  GkGeSphereImpl sphere(3.0, GkGePoint3d(1, 1, 1));
  EXPECT_TRUE(sphere.isOuterNormal());
  sphere.reverseNormal();
  // The direction of the normal is carried by the sign of the radius.
  EXPECT_EQ(sphere.radius(), -3.0);
  EXPECT_FALSE(sphere.isOuterNormal());
  GkArray<GkGeVector3d> derivatives;
  GkGeVector3d normal;
  const GkGePoint3d p = sphere.evalPoint(GkGePoint2d(0.3, 0.4), 1, derivatives, normal);
  // Centre minus point has length 3, so this is the unit normal pointing inwards.
  EXPECT_THAT(normal, IsNear((GkGePoint3d(1, 1, 1) - p) / 3.0, 1e-15));
  EXPECT_EQ(ErrorCodeOf([&] { sphere.set(1.0, GkGePoint3d(), GkGeVector3d(), GkGeVector3d(1, 0, 0), 0, 1, 0, 1); }),
            kGeInvalidInput);
}

TEST(PointOnCurve3d, EvaluatesOnItsCurveAndComparesSafely) {
  const GkGeLineSeg3d segment(GkGePoint3d(1, 2, 3), GkGePoint3d(3, 2, -1));
  GkGePointOnCurve3d point;
  EXPECT_EQ(ErrorCodeOf([&] { point.point(); }), kGeNotInitialized);
  // This call also stores the curve and the parameter in the point, which the comparisons below
  // rely on.
  EXPECT_THAT(point.point(segment, 0.5), IsNear(GkGePoint3d(2, 2, 1), 0.0));
  GkGePointOnCurve3d detached;
  detached.setParameter(0.5);
  // Only one side has a curve here; both orders are tried because either operand may be the one
  // without.
  EXPECT_FALSE(point.isEqualTo(detached));
  EXPECT_FALSE(detached.isEqualTo(point));
  GkGePointOnCurve3d other;
  other.setParameter(0.5);
  EXPECT_TRUE(detached.isEqualTo(other));
  other.setCurve(&segment);
  EXPECT_TRUE(point.isEqualTo(other));
  const GkGePosition3d position(GkGePoint3d(4, 5, 6));
  EXPECT_THAT(position.point3d(), IsNear(GkGePoint3d(4, 5, 6), 0.0));
  EXPECT_TRUE(position.isEqualTo(GkGePosition3d(GkGePoint3d(4, 5, 6 + 1e-11))));
}

}  // namespace
