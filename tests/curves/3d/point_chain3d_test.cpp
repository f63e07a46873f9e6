/*
 * Checks the free functions that classify and measure a chain of points (planar, straight, area,
 * box), the matrices between a plane's coordinates and the world, and the spline base class. The
 * chains are chosen for their awkward cases: repeated points, a closing point equal to the first,
 * a single point and no points. The results of the planar and straight tests come back through a
 * plane or line argument.
 */
#include <gtest/gtest.h>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGePointChain3d.h"
#include "curves/3d/GkGeSplineEnt3dImpl.h"
#include "foundation/entity/GkGePlane.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

GkArray<GkGePoint3d> chain(std::initializer_list<GkGePoint3d> points) { return GkArray<GkGePoint3d>(points); }

// Repeated points make edges of no length; they must not hide the turns between the edges around them.
TEST(PointChain3d, RepeatedPointsDoNotHideATurnOutOfPlane) {
  // The edges run along x, then y, then z, with an empty edge at each turn. The last one leaves
  // the plane of the first two.
  const auto points = chain({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 1}});
  GkGePlane plane;
  EXPECT_FALSE(chainIsPlanar(points, plane, kTol));
  const auto flat = chain({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}});
  ASSERT_TRUE(chainIsPlanar(flat, plane, kTol));
  EXPECT_TRUE(plane.normal().isParallelTo(GkGeVector3d(0, 0, 1), kTol));
}

TEST(PointChain3d, PlanarityTestsTheLastPointToo) {
  // The first four points lie in z = 0; only the last one leaves it.
  const auto open = chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 5}});
  GkGePlane plane;
  EXPECT_FALSE(chainIsPlanar(open, plane, kTol));
  // Collinear and single points are planar, in a plane that holds them.
  ASSERT_TRUE(chainIsPlanar(chain({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), plane, kTol));
  EXPECT_TRUE(plane.isOn(GkGePoint3d(2, 2, 2), kTol));
  ASSERT_TRUE(chainIsPlanar(chain({{3, 3, 3}, {3, 3, 3}}), plane, kTol));
  // Coincident points fix no direction, so the plane takes the z axis as its normal.
  EXPECT_THAT(plane.normal(), IsNear(GkGeVector3d(0, 0, 1), 0.0));
  EXPECT_FALSE(chainIsPlanar(GkArray<GkGePoint3d>(), plane, kTol));
}

TEST(PointChain3d, ClosedChainIsStraightOnlyAlongItsFarthestPoint) {
  GkGeLine3d line;
  EXPECT_FALSE(chainIsLinear(chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}), line, kTol));
  // First and last point coincide and give no direction. The farthest point, (4, 2, 0), does, and
  // (2, 1, 0) lies on the way to it.
  ASSERT_TRUE(chainIsLinear(chain({{0, 0, 0}, {2, 1, 0}, {4, 2, 0}, {0, 0, 0}}), line, kTol));
  // The result is a whole line, so it also holds points behind the start of the chain.
  EXPECT_TRUE(line.isOn(GkGePoint3d(-2, -1, 0), kTol));
  EXPECT_TRUE(chainIsLinear(chain({{5, 5, 5}}), line, kTol));
  // An empty chain is an error here, whereas chainIsPlanar answers false for it.
  EXPECT_EQ(ErrorCodeOf([&] { chainIsLinear(GkArray<GkGePoint3d>(), line, kTol); }), 28);
}

TEST(PointChain3d, AreaOfATiltedSquareAndItsHalf) {
  // Both vectors are unit and perpendicular: 1 + 4 + 4 = 9, and 2 + 2 - 4 = 0. The square of side
  // 2 therefore has area 4.
  const GkGeVector3d u = GkGeVector3d(1, 2, 2) / 3.0, v = GkGeVector3d(2, 1, -2) / 3.0;
  const GkGePoint3d o(1, 1, 1);
  EXPECT_NEAR(chainArea(chain({o, o + u * 2.0, o + u * 2.0 + v * 2.0, o + v * 2.0, o})), 4.0, 1e-14);
  // An open chain is closed from its last point to its first, which leaves half the square.
  EXPECT_NEAR(chainArea(chain({o, o + u * 2.0, o + u * 2.0 + v * 2.0})), 2.0, 1e-14);
  EXPECT_EQ(chainArea(chain({o, o + u})), 0.0);
  GkGeBoundBlock3d box;
  chainBox(chain({{1, 5, -2}, {-3, 0, 4}, {2, 2, 2}}), box);
  GkGePoint3d low, high;
  box.getMinMaxPoints(low, high);
  EXPECT_THAT(low, IsNear(GkGePoint3d(-3, 0, -2), 0.0));
  EXPECT_THAT(high, IsNear(GkGePoint3d(2, 5, 4), 0.0));
}

TEST(PlaneFrames, PlaneToWorldMapsThePlanesCoordinatesOntoIt) {
  const GkGePlane plane(GkGePoint3d(1, 2, 3), GkGeVector3d(0.5, 0.1, -0.2), GkGeVector3d(0.3, 1.0, 0.4));
  const GkGeMatrix3d toWorld = GkGeMatrix3d::planeToWorld(plane);
  const GkGeMatrix3d toPlane = GkGeMatrix3d::worldToPlane(plane);
  GkGePoint3d p(2.0, -1.0, 0.0);
  p.transformBy(toWorld);
  EXPECT_TRUE(plane.isOn(p, kTol));
  GkGePoint3d lifted(2.0, -1.0, 3.0);
  lifted.transformBy(toWorld);
  // The third coordinate is measured along the unit normal, so it equals the signed distance even
  // though the plane's axes are skew.
  EXPECT_NEAR(plane.signedDistanceTo(lifted), 3.0, 1e-12);
  lifted.transformBy(toPlane);
  EXPECT_THAT(lifted, IsNear(GkGePoint3d(2.0, -1.0, 3.0), 1e-12));
}

// Overrides nothing, so calls on it reach the base class's own implementations.
class StubSpline : public GkGeSplineEnt3dImpl {};

TEST(SplineEnt3dBase, SplineInterfaceIsNotImplemented) {
  const StubSpline spline;
  EXPECT_NE(NotImplementedMessageOf([&] { spline.numKnots(); }).find("GkGeSplineEnt3dImpl::numKnots"),
            std::string::npos);
  EXPECT_TRUE(spline.isKindOf(ZqGe::kCurve3d));
  EXPECT_EQ(spline.type(), ZqGe::kSplineEnt3d);
}

}  // namespace
