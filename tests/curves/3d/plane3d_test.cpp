/*
 * Checks planes through their handles: building the frame, evaluating and inverting parameters,
 * projecting, transforming, mirroring, and meeting other planes and linear entities. Most tests
 * compare two independent routes to one result, such as evaluating and then transforming against
 * transforming and then evaluating. Others use small planes whose answers can be worked out by
 * hand. The constant planes are shared by the tests and have to be made before the first one runs,
 * which the fixture does.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fixtures3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "foundation/entity/GkGePlane.h"
#include "foundation/pool/GkGeImplPool.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

class Plane3d : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so kXYPlane, kYZPlane and kZXPlane exist in
  // every test here.
  static void SetUpTestSuite() { GkGePlaneConstants::make(); }
};

TEST_F(Plane3d, PointAndNormalFrame) {
  const GkGePlane plane(GkGePoint3d(1, 2, 3), GkGeVector3d(0, 0, 2));
  GkGePoint3d origin;
  GkGeVector3d u, v;
  plane.get(origin, u, v);
  EXPECT_THAT(plane.normal(), IsNear(GkGeVector3d(0, 0, 1), 0.0));
  EXPECT_THAT(u, IsNear(GkGeVector3d(1, 0, 0), 1e-15));
  // The length of the given normal is not lost: normal() is unit, but the second axis carries the
  // factor 2.
  EXPECT_THAT(v, IsNear(GkGeVector3d(0, 2, 0), 1e-15));
  // The offset from the origin is (1, 2, 0), which is 1 * u + 1 * v because v is (0, 2, 0).
  EXPECT_THAT(plane.paramOf(GkGePoint3d(2, 4, 3)), IsNear(GkGePoint2d(1, 1), 1e-15));
  double a, b, c, d;
  GkGePlane moved;
  // A default plane is z = 0 with its normal along +z. Moved up by 5 it satisfies z - 5 = 0, hence
  // d = -5.
  moved.translateBy(GkGeVector3d(0, 0, 5));
  moved.getCoefficients(a, b, c, d);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  EXPECT_EQ(c, 1.0);
  EXPECT_EQ(d, -5.0);
}

// Axes that are not perpendicular: the normal is still unit, the foot of a point is the true foot, and the
// parameters are those that give the point back.
TEST_F(Plane3d, SkewAxesProjectAndParameteriseTruly) {
  const GkGePlane plane(GkGePoint3d::kOrigin, GkGeVector3d(1, 0, 0), GkGeVector3d(1, 1, 0));
  EXPECT_THAT(plane.normal(), IsNear(GkGeVector3d(0, 0, 1), 1e-15));
  GkGePoint3d foot;
  ASSERT_TRUE(plane.projectPoint(GkGePoint3d(0.3, 0.2, 1.0), foot));
  EXPECT_THAT(foot, IsNear(GkGePoint3d(0.3, 0.2, 0.0), 1e-15));
  // (1, 1, 0) is 0 times the first axis plus 1 times the second. Plain dot products with the axes
  // would give (1, 2), which is right only for perpendicular unit axes.
  EXPECT_THAT(plane.paramOf(GkGePoint3d(1, 1, 0)), IsNear(GkGePoint2d(0, 1), 1e-15));

  kvge_test::Generator random(83);
  const GkGePlane tilted(GkGePoint3d(1, -2, 0.5), GkGeVector3d(0.3, 1.1, -0.4), GkGeVector3d(-0.9, 0.2, 0.7));
  for (int i = 0; i < 50; ++i) {
    const GkGePoint2d st(Uniform(random, -5, 5), Uniform(random, -5, 5));
    const GkGePoint3d onPlane = tilted.evalPoint(st);
    // The lift runs along the normal, so neither the parameters nor the foot may change with it.
    const GkGePoint3d lifted = onPlane + tilted.normal() * Uniform(random, -3, 3);
    EXPECT_THAT(tilted.paramOf(lifted), IsNear(st, 1e-12));
    ASSERT_TRUE(tilted.projectPoint(lifted, foot));
    EXPECT_THAT(foot, IsNear(onPlane, 1e-12));
    // The lift can go to either side of the plane, so only the size of the signed distance is
    // compared.
    EXPECT_NEAR(std::abs(tilted.signedDistanceTo(lifted)), lifted.distanceTo(onPlane), 1e-12);
  }
}

TEST_F(Plane3d, BadFramesRaiseInvalidInput) {
  // The second axis is twice the first, so their cross product is zero and there is no normal.
  EXPECT_EQ(ErrorCodeOf([] { GkGePlane(GkGePoint3d::kOrigin, GkGeVector3d(1, 1, 0), GkGeVector3d(2, 2, 0)); }),
            kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([] { GkGePlane(GkGePoint3d::kOrigin, GkGeVector3d()); }), kGeInvalidInput);
  GkGePlane plane;
  // With a, b and c all zero the equation has no normal, whatever d is.
  EXPECT_EQ(ErrorCodeOf([&] { plane.set(0.0, 0.0, 0.0, 1.0); }), kGeInvalidInput);
  // A matrix that flattens the plane's axes onto one line.
  GkGeMatrix3d flatten;
  // Indices count from 0, so this clears the y scale: (x, y, z) goes to (x, 0, z) and the plane z
  // = 0 collapses onto the x axis.
  flatten(1, 1) = 0.0;
  EXPECT_EQ(ErrorCodeOf([&] { plane.transformBy(flatten); }), kGeInvalidInput);
}

TEST_F(Plane3d, CoefficientsRoundTrip) {
  GkGePlane plane;
  plane.set(2.0, -1.0, 0.5, 3.0);
  double a, b, c, d;
  plane.getCoefficients(a, b, c, d);
  // All four coefficients are divided by the normal's length, about 2.291 here. Dividing d as
  // well, 3 to about 1.309, keeps the plane where it was.
  const double scale = GkGeVector3d(2.0, -1.0, 0.5).length();
  EXPECT_NEAR(a, 2.0 / scale, 1e-15);
  EXPECT_NEAR(b, -1.0 / scale, 1e-15);
  EXPECT_NEAR(c, 0.5 / scale, 1e-15);
  EXPECT_NEAR(d, 3.0 / scale, 1e-15);
}

TEST_F(Plane3d, TransformCommutesWithEvaluationAndRebuildsTheNormal) {
  for (const auto& [name, matrix] : kvge_test3d::affineMaps()) {
    SCOPED_TRACE(name);
    const GkGePlane original(GkGePoint3d(1, 2, -1), GkGeVector3d(0.5, 0.2, 1.0), GkGeVector3d(-0.3, 1.0, 0.1));
    GkGePlane image = original;
    // Reversed first, to show that transformBy rebuilds the normal from the mapped axes and drops
    // the reversal.
    image.reverseNormal();
    EXPECT_TRUE(image.isNormalReversed());
    image.transformBy(matrix);
    EXPECT_FALSE(image.isNormalReversed());
    for (const GkGePoint2d st : {GkGePoint2d(0, 0), GkGePoint2d(1.5, -2.0)}) {
      GkGePoint3d expected = original.evalPoint(st);
      expected.transformBy(matrix);
      EXPECT_THAT(image.evalPoint(st), IsNear(expected, 1e-12));
    }
    GkGePoint3d origin;
    GkGeVector3d u, v;
    image.get(origin, u, v);
    // The normal has to follow from the mapped axes; mapping the old normal as a vector would tilt
    // it under uneven scaling.
    EXPECT_THAT(image.normal(), IsNear(u.crossProduct(v).normal(kTol), 1e-12));
  }
}

TEST_F(Plane3d, PlanesMeetInALineOfBoth) {
  GkGeLine3d line;
  EXPECT_FALSE(GkGePlane::kXYPlane.intersectWith(GkGePlane(GkGePoint3d(0, 0, 1), GkGeVector3d(0, 0, 1)), line));
  ASSERT_TRUE(GkGePlane::kXYPlane.intersectWith(GkGePlane::kYZPlane, line));
  // The direction is this plane's normal crossed with the other's: z cross x gives +y. Swapping
  // the two planes would turn the sign.
  EXPECT_THAT(line.direction(), IsNear(GkGeVector3d(0, 1, 0), 1e-15));
  EXPECT_TRUE(line.isOn(GkGePoint3d::kOrigin));

  const GkGePlane a(GkGePoint3d(1, 2, 3), GkGeVector3d(0.2, -0.5, 1.0));
  const GkGePlane b(GkGePoint3d(-4, 0, 1), GkGeVector3d(1.0, 0.7, 0.1));
  ASSERT_TRUE(a.intersectWith(b, line));
  for (double t : {-3.0, 0.0, 2.0}) {
    EXPECT_TRUE(a.isOn(line.evalPoint(t), kTol));
    EXPECT_TRUE(b.isOn(line.evalPoint(t), kTol));
  }
}

TEST_F(Plane3d, LinearEntitiesMeetThePlaneOnTheirOwnRange) {
  const GkGeLineSeg3d segment(GkGePoint3d(0, 0, 1), GkGePoint3d(0, 0, 2));
  GkGePoint3d point(7, 7, 7);
  // The carrier meets z = 0 at parameter -1, outside the segment's range of 0 to 1. The answer is
  // false, yet the crossing is still written to point.
  EXPECT_FALSE(GkGePlane::kXYPlane.intersectLinearEnt(segment, point));
  EXPECT_THAT(point, IsNear(GkGePoint3d(0, 0, 0), 0.0));
  GkGePoint3d onLine;
  // Here the segment's range does count: its nearest point is the start (0, 0, 1), and the plane's
  // point is the foot below it.
  const GkGePoint3d onPlane = GkGePlane::kXYPlane.planarImpl().closestPointTo(segment.linearImpl(), onLine, kTol);
  EXPECT_THAT(onPlane, IsNear(GkGePoint3d(0, 0, 0), 0.0));
  EXPECT_THAT(onLine, IsNear(GkGePoint3d(0, 0, 1), 0.0));

  const GkGePlane tilted(GkGePoint3d(1, 1, 1), GkGeVector3d(1, 2, 3));
  const GkGeLine3d line(GkGePoint3d(-2, 0, 5), GkGeVector3d(0.3, -1.0, 0.2));
  // The plane is x + 2y + 3z = 6. Along the line the left side is 13 - 1.1t, so they meet at t of
  // about 6.36. That is positive, so the ray below, with the same start and direction, must find
  // the same point.
  ASSERT_TRUE(line.intersectWith(tilted, point));
  EXPECT_TRUE(tilted.isOn(point));
  EXPECT_TRUE(line.isOn(point));
  GkGePoint3d fromRay;
  ASSERT_TRUE(tilted.intersectRay(GkGePoint3d(-2, 0, 5), GkGeVector3d(0.3, -1.0, 0.2), fromRay));
  EXPECT_THAT(fromRay, IsNear(point, 1e-12));
  // Parallel: no crossing.
  const GkGeLine3d along(GkGePoint3d(0, 0, 3), GkGeVector3d(1, 1, 0));
  EXPECT_FALSE(GkGePlane::kXYPlane.intersectLinearEnt(along, point));
}

TEST_F(Plane3d, NearestPointsOfParallelPlanesAreAFootApart) {
  const GkGePlane a(GkGePoint3d(1, 2, 0), GkGeVector3d(0, 0, 1));
  // The normals point opposite ways, but the planes z = 0 and z = 2 are still parallel and 2
  // apart.
  const GkGePlane b(GkGePoint3d(-3, 5, 2), GkGeVector3d(0, 0, -1));
  GkGePoint3d onB;
  const GkGePoint3d onA = a.planarImpl().closestPointTo(b.planarImpl(), onB, kTol);
  EXPECT_TRUE(a.isOn(onA));
  EXPECT_TRUE(b.isOn(onB));
  EXPECT_NEAR(onA.distanceTo(onB), 2.0, 1e-12);
  // Crossing planes: a point of both.
  const GkGePlane c(GkGePoint3d(0, 0, 4), GkGeVector3d(1, 1, 1));
  const GkGePoint3d common = a.planarImpl().closestPointTo(c.planarImpl(), onB, kTol);
  EXPECT_TRUE(a.isOn(common));
  EXPECT_TRUE(c.isOn(common));
}

TEST_F(Plane3d, MirroringInAPlaneIsAnInvolutionThatFixesThePlane) {
  EXPECT_EQ(GkGeMatrix3d::mirroring(GkGePlane::kYZPlane)(0, 0), -1.0);
  EXPECT_EQ(GkGeMatrix3d::mirroring(GkGePlane::kZXPlane)(1, 1), -1.0);
  EXPECT_EQ(GkGeMatrix3d::mirroring(GkGePlane::kXYPlane)(2, 2), -1.0);
  const GkGePlane plane(GkGePoint3d(1, -1, 2), GkGeVector3d(0.4, 0.8, -0.2));
  const GkGeMatrix3d m = GkGeMatrix3d::mirroring(plane);
  const GkGePoint3d p(3, 0.5, -2);
  GkGePoint3d image = p;
  image.transformBy(m);
  // Mirroring moves a point to the other side at the same distance, so only the sign changes.
  EXPECT_NEAR(plane.signedDistanceTo(image), -plane.signedDistanceTo(p), 1e-12);
  GkGePoint3d back = image;
  back.transformBy(m);
  EXPECT_THAT(back, IsNear(p, 1e-12));
  GkGePoint3d foot;
  plane.projectPoint(p, foot);
  // The foot lies in the plane and must stay where it is.
  image = foot;
  image.transformBy(m);
  EXPECT_THAT(image, IsNear(foot, 1e-12));
}

TEST_F(Plane3d, PointProjectionAlongADirection) {
  const GkGePlane plane(GkGePoint3d(0, 0, 2), GkGeVector3d(0, 1, 1));
  const GkGePoint3d p(1, 1, 1);
  const GkGeVector3d direction(0.5, 0.2, 1.0);
  const GkGePoint3d projected = p.project(plane, direction);
  EXPECT_TRUE(plane.isOn(projected));
  EXPECT_NEAR((projected - p).crossProduct(direction).length(), 0.0, 1e-12);
  // (1, 0, 0) is perpendicular to the normal (0, 1, 1), so it runs along the plane and gives no
  // single crossing.
  EXPECT_EQ(ErrorCodeOf([&] { p.project(plane, GkGeVector3d(1, 0, 0)); }), kGeNoIntersection);
}

TEST_F(Plane3d, HalfTurnAboutALinearEntity) {
  const GkGeLineSeg3d axis(GkGePoint3d(1, 0, 0), GkGePoint3d(1, 0, 2));
  // The axis is x = 1, y = 0. The offset (1, 1) from it turns into (-1, -1), which takes (2, 1, 5)
  // to (0, -1, 5).
  const GkGeMatrix3d m = GkGeMatrix3d::mirroring(axis);
  GkGePoint3d p(2, 1, 5);
  p.transformBy(m);
  EXPECT_THAT(p, IsNear(GkGePoint3d(0, -1, 5), 1e-12));
}

TEST_F(Plane3d, ConstantsBelongToNoPool) {
  auto& pool = GkGeImplPool<GkGePlaneImpl>::instance();
  const int used = pool.usedCount();
  {
    GkGePlane copy = GkGePlane::kZXPlane;
    // Copying a constant takes one object from the pool; the constant itself is not counted there.
    EXPECT_EQ(pool.usedCount(), used + 1);
    EXPECT_THAT(copy.normal(), IsNear(GkGeVector3d(0, 1, 0), 0.0));
    copy = GkGePlane::kYZPlane;  // in place: the copy keeps its own object
    EXPECT_EQ(pool.usedCount(), used + 1);
    EXPECT_THAT(copy.normal(), IsNear(GkGeVector3d(1, 0, 0), 0.0));
  }
  // The copy has left its scope and its object is back in the pool.
  EXPECT_EQ(pool.usedCount(), used);
  EXPECT_FALSE(GkGePlane().planarImpl().isEqualTo(GkGePlanarEntImpl(), kTol));
  EXPECT_FALSE(GkGePlane::kXYPlane.planarImpl().isClosedInU(kTol));
}

}  // namespace
