// A caller's view of the exported planes: the coordinate planes that the library sets up when it is loaded, the
// comparison by coordinate-plane mark, and the value members that take a plane.

#include <KvGe/KvGe.h>
#include <gtest/gtest.h>

#include <numbers>

#include "support/GeMatchers.h"

namespace {

ZqGePlane initialised(int which) {
  ZqGePlane plane;
  plane.Init(which);
  return plane;
}

TEST(ExportedPlanes, CoordinatePlanesConvertOnTheirOwnAxes) {
  const ZqGePoint3d p(1, 2, 3);
  EXPECT_THAT(p.convert2d(ZqGePlane::kXYPlane), IsNear(ZqGePoint2d(1, 2), 0.0));
  EXPECT_THAT(p.convert2d(ZqGePlane::kYZPlane), IsNear(ZqGePoint2d(2, 3), 0.0));
  EXPECT_THAT(p.convert2d(ZqGePlane::kZXPlane), IsNear(ZqGePoint2d(3, 1), 0.0));
  EXPECT_THAT(ZqGeVector3d(4, 5, 6).convert2d(ZqGePlane::kYZPlane), IsNear(ZqGeVector2d(5, 6), 0.0));
  // A plane of its own that is the XY plane converts as the XY plane.
  EXPECT_THAT(p.convert2d(ZqGePlane()), IsNear(ZqGePoint2d(1, 2), 0.0));
  EXPECT_THAT(p.convert2d(initialised(2)), IsNear(ZqGePoint2d(3, 1), 0.0));
}

TEST(ExportedPlanes, AngleOnTheXYPlaneOnly) {
  EXPECT_NEAR(ZqGeVector3d(0, 1, 0).angleOnPlane(ZqGePlane::kXYPlane), std::numbers::pi / 2, 1e-15);
  EXPECT_NEAR(ZqGeVector3d(0, -1, 0).angleOnPlane(ZqGePlane::kXYPlane), 3 * std::numbers::pi / 2, 1e-15);
  EXPECT_NEAR(ZqGeVector3d(1, 0, 1).angleOnPlane(ZqGePlane::kXYPlane), 0.0, 1e-15);
  EXPECT_EQ(ZqGeVector3d(0, 1, 0).angleOnPlane(ZqGePlane::kYZPlane), 0.0);
}

TEST(ExportedPlanes, MirroringInTheCoordinatePlanes) {
  struct Case {
    const ZqGePlane& plane;
    ZqGePoint3d image;
  };
  for (const Case& c :
       {Case{ZqGePlane::kXYPlane, ZqGePoint3d(1, 2, -3)}, Case{ZqGePlane::kYZPlane, ZqGePoint3d(-1, 2, 3)},
        Case{ZqGePlane::kZXPlane, ZqGePoint3d(1, -2, 3)}}) {
    ZqGePoint3d p(1, 2, 3);
    p.transformBy(ZqGeMatrix3d::mirroring(c.plane));
    EXPECT_THAT(p, IsNear(c.image, 1e-15));
  }
}

TEST(ExportedPlanes, ComparisonByMarkThenByGeometry) {
  // Each constant is marked with its own coordinate plane.
  EXPECT_NE(ZqGePlane::kYZPlane, ZqGePlane::kXYPlane);
  EXPECT_EQ(ZqGePlane::kXYPlane, ZqGePlane::kXYPlane);
  EXPECT_EQ(initialised(1), ZqGePlane::kYZPlane);
  EXPECT_EQ(initialised(1), initialised(1));
  // One plane without a mark: the geometry decides.
  EXPECT_EQ(initialised(0), ZqGePlane());
  EXPECT_NE(initialised(1), ZqGePlane());
  EXPECT_EQ(ZqGePlane(), ZqGePlane::kXYPlane);
  // operator!= is the exact negation.
  EXPECT_FALSE(initialised(2) != initialised(2));
}

TEST(ExportedPlanes, InitOutOfRangeAndCopies) {
  ZqGePlane plane = initialised(1);
  plane.Init(3);
  EXPECT_EQ(plane, ZqGePlane::kYZPlane);
  const ZqGePlane copy(initialised(2));
  EXPECT_EQ(copy, ZqGePlane::kZXPlane);
  ZqGePlane assigned;
  assigned = ZqGePlane::kZXPlane;
  EXPECT_EQ(assigned, ZqGePlane::kZXPlane);
  EXPECT_EQ(assigned.Type(), ZqGe::kPlane);
}

}  // namespace
