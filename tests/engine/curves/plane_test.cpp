/*
 * Checks a plane's frame and the projections built on it: construction from a normal and an
 * optional x direction, plane coordinates and back, projection along an oblique direction,
 * transformation, comparison and distances. Small cases have results worked by hand. The random
 * ones draw planes of widely different sizes and scale their tolerances with the size, since
 * rounding grows with the coordinates. ProjectPoint's height is positive on the normal's side,
 * while SignedDistance has the opposite sign.
 */
#include "engine/curves/CPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/CAffine.h"
#include "engine/curves/CLine.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

// Needs a vector of nonzero length, since it divides by that length.
ZqGeVector3d Unit(const ZqGeVector3d& v) { return v / v.length(); }

// Redraws vectors of length 0.1 or less, which keeps the division in Unit well away from zero.
ZqGeVector3d RandomUnit(kvge_test::Generator& random) {
  for (;;) {
    const auto v = RandomPoint<ZqGeVector3d>(random, 1.0);
    if (v.length() > 0.1) return Unit(v);
  }
}

// A random plane through a random origin of the given size.
CPlane RandomPlane(kvge_test::Generator& random, double size) {
  const ZqGeVector3d normal = RandomUnit(random);
  // Drawn independently of the normal, so it is usually oblique and the constructor has to project
  // it into the plane.
  const ZqGeVector3d x = RandomUnit(random);
  return CPlane(RandomPoint<ZqGePoint3d>(random, size), normal, &x);
}

TEST(CPlane, XDirectionIsTheGivenOneProjectedIntoThePlane) {
  const ZqGeVector3d z(0, 0, 1);
  struct Case {
    const char* name;
    ZqGeVector3d normal;
    ZqGeVector3d given;
  } const cases[] = {
      {"in plane", z, {1, 1, 0}},
      {"oblique", z, {1, 0, 1}},
      {"tilted normal", Unit({1, 2, 3}), {0, 1, 0}},
      {"nearly along the normal", Unit({0, 1, 1}), {0.01, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CPlane plane(ZqGePoint3d(1, 2, 3), c.normal, &c.given);
    // Takes the normal's part out of the given direction and rescales. In the oblique case (1, 0,
    // 1) has the part (0, 0, 1) along z, which leaves (1, 0, 0). In the last case only (0.01, 0,
    // 0) remains, so rounding errors grow about a hundredfold and still have to stay within 1e-12.
    const ZqGeVector3d expected = Unit(c.given - c.normal * c.given.dotProduct(c.normal));
    EXPECT_THAT(plane.XDirection(), IsNear(expected, 1e-12));
    EXPECT_THAT(plane.Normal(), IsNear(c.normal, 1e-15));
  }
}

TEST(CPlane, DirectionsParallelToTheNormalStillGiveAFrame) {
  // Neither a given x along the normal (either way) nor the default x along the normal may leave the frame undefined.
  struct Case {
    const char* name;
    ZqGeVector3d normal;
    // Null leaves the choice of x to the constructor's default.
    const ZqGeVector3d* given;
  };
  // The table below stores the addresses of some of these vectors, so they must be named objects
  // that outlive it.
  const ZqGeVector3d minusX(-1, 0, 0);
  const ZqGeVector3d plusY(0, 1, 0);
  const ZqGeVector3d zero(0, 0, 0);
  const Case cases[] = {
      {"default x along -normal", minusX, nullptr},
      {"default x along normal", {1, 0, 0}, nullptr},
      {"given x equal to the normal", plusY, &plusY},
      {"given x opposite to the normal", {0, -1, 0}, &plusY},
      {"zero x", {0, 0, 1}, &zero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CPlane plane(ZqGePoint3d(0, 0, 0), c.normal, c.given);
    const ZqGeVector3d x = plane.XDirection();
    // Which direction replaces the unusable one is left open; it only has to be a unit vector in
    // the plane.
    EXPECT_NEAR(x.length(), 1.0, 1e-12);
    EXPECT_NEAR(x.dotProduct(plane.Normal()), 0.0, 1e-12);
    EXPECT_NEAR(plane.YDirection().length(), 1.0, 1e-12);
    ZqGePoint3d foot;
    double u = 0, v = 0, h = 0;
    plane.ProjectPoint(ZqGePoint3d(1, 2, 3), foot, u, v, h);
    // Normalising a zero vector would put NaN into the frame, and from there into these
    // coordinates.
    EXPECT_TRUE(std::isfinite(u) && std::isfinite(v) && std::isfinite(h));
  }
}

TEST(CPlane, ProjectionAndPointAtAreInverse) {
  kvge_test::Generator random(7);
  for (int i = 0; i < 200; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    const CPlane plane = RandomPlane(random, size);
    const auto q = RandomPoint<ZqGePoint3d>(random, size);
    ZqGePoint3d foot;
    double u = 0, v = 0, h = 0;
    ASSERT_EQ(plane.ProjectPoint(q, foot, u, v, h), kGeoOk);
    // The foot is q moved along the normal by its height; the height is the signed distance turned round.
    EXPECT_THAT(foot, IsNear(q - plane.Normal() * h, 1e-9 * size));
    EXPECT_NEAR(h, -plane.SignedDistance(q), 1e-9 * size);
    ZqGePoint3d back;
    // PointAt takes no height, so it returns the foot and not q.
    ASSERT_EQ(plane.PointAt(u, v, back), kGeoOk);
    EXPECT_THAT(back, IsNear(foot, 1e-9 * size));
  }
}

TEST(CPlane, ProjectAlongMeetsThePlaneOnTheLineThroughThePoint) {
  const CPlane xy(ZqGeVector3d(0, 0, 1));
  ZqGePoint3d out;
  // Five steps of (1, 0, -1) bring (0, 0, 5) down to z = 0 at (5, 0, 0).
  ASSERT_EQ(xy.ProjectAlong(ZqGePoint3d(0, 0, 5), ZqGeVector3d(1, 0, -1), out, 0), kGeoOk);
  EXPECT_THAT(out, IsNear(ZqGePoint3d(5, 0, 0), 1e-12));
  // This direction has no z part, so the line never meets the plane.
  EXPECT_EQ(xy.ProjectAlong(ZqGePoint3d(0, 0, 5), ZqGeVector3d(1, 1, 0), out, 0), kGeoInvalid);

  kvge_test::Generator random(11);
  for (int i = 0; i < 200; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    const CPlane plane = RandomPlane(random, size);
    const auto q = RandomPoint<ZqGePoint3d>(random, size);
    ZqGeVector3d direction = RandomUnit(random);
    // The way to the plane is the height divided by this dot product. Leaving out values under 0.2
    // keeps it within five times the height, so the tolerances below can hold.
    if (std::abs(direction.dotProduct(plane.Normal())) < 0.2) continue;
    ASSERT_EQ(plane.ProjectAlong(q, direction, out, 0), kGeoOk);
    EXPECT_NEAR(plane.SignedDistance(out), 0.0, 1e-9 * size);
    // With a unit direction, the length of this cross product is the distance of the result from
    // the line through q.
    EXPECT_NEAR((out - q).crossProduct(direction).length(), 0.0, 1e-8 * size);
    // In plane coordinates the same point comes back as (u, v, 0).
    ZqGePoint3d local;
    // The last argument chooses the result's coordinates: 0 for world, 1 for the plane's own.
    ASSERT_EQ(plane.ProjectAlong(q, direction, local, 1), kGeoOk);
    ZqGePoint3d world;
    plane.PointAt(local.x, local.y, world);
    EXPECT_DOUBLE_EQ(local.z, 0.0);
    EXPECT_THAT(world, IsNear(out, 1e-9 * size));
  }
}

TEST(CPlane, ProjectAlongTheNormalNeverGivesNaN) {
  // Oblique unit normals: their rounded dot product with themselves may exceed 1.
  kvge_test::Generator random(3);
  int checked = 0;
  for (int i = 0; i < 500; ++i) {
    const ZqGeVector3d n = RandomUnit(random);
    const CPlane plane(ZqGePoint3d(0, 0, 0), n);
    const ZqGePoint3d q(1, 2, 3);
    // Both senses describe the same line, so they must give the same foot.
    for (const ZqGeVector3d& direction : {plane.Normal(), -plane.Normal()}) {
      ZqGePoint3d out;
      ASSERT_EQ(plane.ProjectAlong(q, direction, out, 0), kGeoOk);
      // The plane passes through the origin, so q's own coordinates serve as the vector from the
      // plane to q.
      const ZqGeVector3d along = plane.Normal() * plane.Normal().dotProduct(ZqGeVector3d(1, 2, 3));
      EXPECT_THAT(out, IsNear(q - along, 1e-12));
      ++checked;
    }
  }
  // 500 normals with two directions each, so no case was skipped.
  EXPECT_EQ(checked, 1000);
}

TEST(CPlane, ProjectVectorAlongTheNormalDropsTheNormalPart) {
  // The origin is off zero on purpose: a vector has no position, so the origin must not enter the
  // result. The normal is (1, -2, 2) / 3 and its dot product with v is -13/3, which gives (40,
  // -17, -37) / 9.
  const CPlane plane(ZqGePoint3d(4, 5, 6), Unit({1, -2, 2}));
  const ZqGeVector3d v(3, 1, -7);
  ZqGeVector3d out;
  ASSERT_EQ(plane.ProjectVectorAlong(v, plane.Normal(), out, 0), kGeoOk);
  EXPECT_THAT(out, IsNear(v - plane.Normal() * v.dotProduct(plane.Normal()), 1e-12));
  // The x direction lies in the plane, so moving along it can never reach the plane.
  EXPECT_EQ(plane.ProjectVectorAlong(v, plane.XDirection(), out, 0), kGeoInvalid);
}

TEST(CPlane, TransformedPlaneProjectsInItsNewPlace) {
  // A quarter turn about +X, then a shift: the XY plane becomes the plane y = 0 shifted by (1, 2, 3).
  CAffine turn(ZqGePoint3d(1, 2, 3), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 0, 1), nullptr);
  CPlane plane(ZqGeVector3d(0, 0, 1));
  ASSERT_EQ(plane.TransformBy(turn), kGeoOk);
  EXPECT_THAT(plane.Normal(), IsNear(ZqGeVector3d(0, -1, 0), 1e-15));
  ZqGePoint3d foot;
  double u = 0, v = 0, h = 0;
  plane.ProjectPoint(ZqGePoint3d(7, 10, -4), foot, u, v, h);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(7, 2, -4), 1e-12));
  // The point at y = 10 is 8 from the plane y = 2, on the side the normal (0, -1, 0) points away
  // from, hence the minus.
  EXPECT_NEAR(h, -8.0, 1e-12);
  CSurface* copy = nullptr;
  ASSERT_EQ(CPlane(ZqGeVector3d(0, 0, 1)).TransformedCopy(turn, copy), kGeoOk);
  ASSERT_NE(copy, nullptr);
  // Moving a plane in place and making a moved copy must agree. The copy belongs to the caller,
  // who deletes it.
  EXPECT_EQ(copy->IsEqual(plane), 1);
  delete copy;
}

TEST(CPlane, SignedDistanceIsPositiveOppositeTheNormal) {
  const CPlane xy(ZqGeVector3d(0, 0, 1));
  EXPECT_DOUBLE_EQ(xy.SignedDistance(ZqGePoint3d(3, 4, 2)), -2.0);
  EXPECT_DOUBLE_EQ(xy.SignedDistance(ZqGePoint3d(3, 4, -2)), 2.0);
}

TEST(CPlane, StandardPlaneNamesTheCoordinatePlanes) {
  const ZqGeVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  struct Case {
    ZqGePoint3d origin;
    ZqGeVector3d normal;
    ZqGeVector3d xDirection;
    // Kinds 0, 1 and 2 need the origin, the normal and the x direction to match. A shifted origin,
    // an x turned within the plane or a reversed normal each gives 3.
    int kind;
  } const cases[] = {
      {{0, 0, 0}, z, x, 0}, {{0, 0, 0}, x, y, 1}, {{0, 0, 0}, y, z, 2},
      {{0, 0, 1}, z, x, 3}, {{0, 0, 0}, z, y, 3}, {{0, 0, 0}, -z, x, 3},
  };
  for (const Case& c : cases) {
    const CPlane plane(c.origin, c.normal, &c.xDirection);
    EXPECT_EQ(plane.StandardPlane(), c.kind);
  }
}

TEST(CPlane, IsEqualComparesOriginNormalAndXDirection) {
  const ZqGeVector3d n = Unit({1, 1, 1});
  const CPlane plane(ZqGePoint3d(1, 2, 3), n);
  EXPECT_EQ(plane.IsEqual(CPlane(plane)), 1);
  // A shift of 1e-10 still counts as equal, so the comparison has a tolerance; the shift of 0.1
  // below exceeds it.
  EXPECT_EQ(plane.IsEqual(CPlane(ZqGePoint3d(1, 2, 3 + 1e-10), n)), 1);
  EXPECT_EQ(plane.IsEqual(CPlane(ZqGePoint3d(1, 2, 3.1), n)), 0);
  // Reversing x keeps the same set of points but changes their (u, v), so the planes count as
  // different.
  const ZqGeVector3d otherX = -plane.XDirection();
  EXPECT_EQ(plane.IsEqual(CPlane(ZqGePoint3d(1, 2, 3), n, &otherX)), 0);
}

TEST(CPlane, LineDistanceIsMeasuredAlongTheLine) {
  const CPlane xy(ZqGeVector3d(0, 0, 1));
  double distance = -1;
  EXPECT_EQ(xy.LineDistance(CLine(ZqGePoint3d(0, 0, 5), ZqGePoint3d(1, 0, 4)), distance), 1);
  // The line meets the plane at (5, 0, 0), beyond the segment's end at (1, 0, 4). The distance
  // runs from the start point along the extended line, so it is 5 sqrt(2) and not the height 5.
  EXPECT_NEAR(distance, 5 * std::numbers::sqrt2, 1e-12);
  distance = -1;
  EXPECT_EQ(xy.LineDistance(CLine(ZqGePoint3d(0, 0, 5), ZqGePoint3d(1, 0, 5)), distance), 0);
  // A parallel line returns 0 and leaves the caller's value as it was.
  EXPECT_EQ(distance, -1);
}

}  // namespace
