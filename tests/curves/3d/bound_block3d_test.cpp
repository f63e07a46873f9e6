/*
 * Checks a bounding block in its two forms, axis-aligned box and parallelepiped, mostly against
 * coordinates worked out by hand. Blocks are built from corners, sides or single points, then
 * mapped or grown, and read back through their extents, their sides or containment queries. Where
 * a map makes hand values awkward, the same map is applied to single points, and the block must
 * still hold them. The tests share helpers but no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Fixtures3d.h"
#include "curves/3d/GkGeBoundBlock3d.h"
#include "foundation/entity/GkGePlane.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

GkGeBoundBlock3d unitCube(GkGePoint3d low = GkGePoint3d(0, 0, 0)) {
  return GkGeBoundBlock3d(low, low + GkGeVector3d(1, 1, 1));
}

// Compares the extents along the axes, so it also serves a block that is no longer a box.
void expectBox(const GkGeBoundBlock3d& block, GkGePoint3d low, GkGePoint3d high, double tolerance) {
  GkGePoint3d a, b;
  block.getMinMaxPoints(a, b);
  EXPECT_THAT(a, IsNear(low, tolerance));
  EXPECT_THAT(b, IsNear(high, tolerance));
}

TEST(BoundBlock3d, EmptyBoxBecomesItsFirstPointAndStaysEmptyUnderMaps) {
  GkGeBoundBlock3d block;
  GkGeBoundBlock3d empty;
  // None of these calls may give the empty block an extent: the first extend would then merge with
  // it, and low and high would no longer both be (3, -1, 2).
  empty.scaleBy(-2.0, GkGePoint3d(1, 1, 1));
  empty.transformBy(GkGeMatrix3d::rotation(0.3, GkGeVector3d(1, 1, 0)));
  empty.swell(1.0);
  for (GkGeBoundBlock3d* b : {&block, &empty}) {
    EXPECT_FALSE(b->contains(GkGePoint3d(0, 0, 0)));
    b->extend(GkGePoint3d(3, -1, 2));
    expectBox(*b, GkGePoint3d(3, -1, 2), GkGePoint3d(3, -1, 2), 0.0);
  }
}

TEST(BoundBlock3d, RotationsTurnABoxIntoAParallelepipedAndBack) {
  GkGeBoundBlock3d block = unitCube();
  // A quarter turn about z takes (x, y) to (-y, x), so the cube covers x from -1 to 0. rotateBy
  // gives up the box form even for this turn, while transformBy with the same rotation, below,
  // keeps it.
  block.rotateBy(std::numbers::pi / 2, GkGeVector3d(0, 0, 1), GkGePoint3d::kOrigin);
  EXPECT_FALSE(block.isBox());
  expectBox(block, GkGePoint3d(-1, 0, 0), GkGePoint3d(0, 1, 1), 1e-15);
  GkGeBoundBlock3d mapped = unitCube();
  mapped.transformBy(GkGeMatrix3d::rotation(std::numbers::pi / 2, GkGeVector3d(0, 0, 1)));
  EXPECT_TRUE(mapped.isBox());
  expectBox(mapped, GkGePoint3d(-1, 0, 0), GkGePoint3d(0, 1, 1), 1e-15);
  GkGeBoundBlock3d roundTrip = unitCube(GkGePoint3d(1, 2, 3));
  roundTrip.setToBox(false).setToBox(true);
  EXPECT_TRUE(roundTrip.isEqualTo(unitCube(GkGePoint3d(1, 2, 3))));
}

TEST(BoundBlock3d, TransformedBlockHoldsTheImagesOfItsCorners) {
  for (const auto& [name, matrix] : kvge_test3d::affineMaps()) {
    SCOPED_TRACE(name);
    GkGeBoundBlock3d block(GkGePoint3d(-1, 0, 2), GkGePoint3d(2, 0.5, 3));
    block.transformBy(matrix);
    // The bits of corner pick high or low for x, y and z: corner 5 is (2, 0, 3).
    for (int corner = 0; corner < 8; ++corner) {
      GkGePoint3d p((corner & 1) ? 2 : -1, (corner & 2) ? 0.5 : 0, (corner & 4) ? 3 : 2);
      p.transformBy(matrix);
      // Corners lie on the boundary, where rounding may put them slightly outside, hence the
      // explicit tolerance.
      EXPECT_TRUE(block.contains(p, GkGeTol(1e-10, 1e-9)));
    }
    // The centre's image lies inside, a point well beyond a corner's image does not.
    GkGePoint3d centre(0.5, 0.25, 2.5), far(20, 20, 20);
    centre.transformBy(matrix);
    far.transformBy(matrix);
    EXPECT_TRUE(block.contains(centre));
    EXPECT_FALSE(block.contains(far));
  }
  // A map that flattens one edge leaves a block of no thickness there, not one of NaN.
  GkGeBoundBlock3d flat = unitCube();
  GkGeMatrix3d flatten;
  // Together the two entries map (x, y, z) to (x + 0.5y, y, 0).
  flatten(2, 2) = 0.0;
  flatten(0, 1) = 0.5;  // so that the result is not a box
  flat.transformBy(flatten);
  GkGePoint3d low, high;
  flat.getMinMaxPoints(low, high);
  // One NaN or infinite coordinate is enough to make the whole sum non-finite.
  EXPECT_TRUE(std::isfinite(low.x + low.y + low.z + high.x + high.y + high.z));
  EXPECT_EQ(high.z - low.z, 0.0);
  EXPECT_TRUE(flat.contains(GkGePoint3d(0.5, 0.5, 0)));
}

// Sides that are not perpendicular: containment is measured along the sides, not across them.
TEST(BoundBlock3d, ObliqueParallelepipedContainsItsOwnCorners) {
  GkGeBoundBlock3d block;
  const GkGePoint3d base(1, 1, 1);
  const GkGeVector3d s1(1, 0, 0), s2(1, 1, 0), s3(0, 0, 1);
  block.set(base, s1, s2, s3);
  for (int corner = 0; corner < 8; ++corner) {
    const GkGePoint3d p = base + s1 * (corner & 1) + s2 * ((corner >> 1) & 1) + s3 * ((corner >> 2) & 1);
    EXPECT_TRUE(block.contains(p)) << corner;
  }
  // Along the sides this offset is -1, 0.5 and 0.5: s2 taken half way already adds 0.5 in x, so s1
  // must go back by 1.
  EXPECT_FALSE(block.contains(base + GkGeVector3d(-0.5, 0.5, 0.5)));  // beside the slanted face
  GkGePoint3d b;
  GkGeVector3d g1, g2, g3;
  block.get(b, g1, g2, g3);
  EXPECT_THAT(b, IsNear(base, 1e-15));
  EXPECT_THAT(g2, IsNear(s2, 1e-15));
  // Growing towards a point beyond the slanted face moves that face only.
  block.extend(base + s2 * 2.0);
  block.get(b, g1, g2, g3);
  EXPECT_THAT(b, IsNear(base, 1e-15));
  EXPECT_THAT(g2, IsNear(s2 * 2.0, 1e-15));
  EXPECT_THAT(g1, IsNear(s1, 1e-15));
}

TEST(BoundBlock3d, MadeUpDirectionsAreUnitAndBadSidesThrow) {
  GkGeBoundBlock3d block;
  block.set(GkGePoint3d(0, 0, 0), GkGeVector3d(2, 0, 0), GkGeVector3d(), GkGeVector3d(0, 0, 3));
  GkGePoint3d base;
  GkGeVector3d s1, s2, s3;
  block.get(base, s1, s2, s3);
  // The direction made up for the null side has no length, so the side still reads back as null.
  EXPECT_THAT(s2, IsNear(GkGeVector3d(), 1e-15));
  EXPECT_TRUE(block.contains(GkGePoint3d(1, 0, 1.5)));
  EXPECT_FALSE(block.contains(GkGePoint3d(1, 0.1, 1.5)));
  // Only one side: the two made up are perpendicular to it (here it runs along x, where the plain rule fails).
  block.set(GkGePoint3d(0, 0, 0), GkGeVector3d(4, 0, 0), GkGeVector3d(), GkGeVector3d());
  EXPECT_TRUE(block.contains(GkGePoint3d(2, 0, 0)));
  EXPECT_FALSE(block.contains(GkGePoint3d(2, 0.1, 0)));
  EXPECT_FALSE(block.contains(GkGePoint3d(2, 0, -0.1)));
  // The second side is twice the first, so the two are parallel.
  EXPECT_EQ(ErrorCodeOf(
                [&] { block.set(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(2, 0, 0), GkGeVector3d(0, 0, 1)); }),
            kGeInvalidInput);
  // No two sides are parallel here, but the third is the sum of the others, so they span no
  // volume.
  EXPECT_EQ(ErrorCodeOf(
                [&] { block.set(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), GkGeVector3d(1, 1, 0)); }),
            kGeInvalidInput);
}

TEST(BoundBlock3d, NegativeScalingKeepsTheBoxTheSameSet) {
  GkGeBoundBlock3d block(GkGePoint3d(1, 1, 1), GkGePoint3d(2, 3, 4));
  // The factor swaps the corners: (1, 1, 1) goes to (-2, -2, -2), which is now the high one, so
  // low and high must be put back in order.
  block.scaleBy(-2.0, GkGePoint3d::kOrigin);
  expectBox(block, GkGePoint3d(-4, -6, -8), GkGePoint3d(-2, -2, -2), 0.0);
  EXPECT_TRUE(block.contains(GkGePoint3d(-3, -4, -5)));
  GkGeBoundBlock3d tilted = unitCube();
  // Leaves the box form first, so that the negative factor is tested on sides as well as on
  // corners.
  tilted.setToBox(false);
  tilted.rotateBy(0.4, GkGeVector3d(1, 2, 3), GkGePoint3d::kOrigin);
  tilted.scaleBy(-3.0, GkGePoint3d(1, 0, 0));
  GkGePoint3d inside(0.5, 0.5, 0.5);
  inside.rotateBy(0.4, GkGeVector3d(1, 2, 3), GkGePoint3d::kOrigin);
  inside.scaleBy(-3.0, GkGePoint3d(1, 0, 0));
  EXPECT_TRUE(tilted.contains(inside));
}

TEST(BoundBlock3d, Disjointness) {
  const GkGeBoundBlock3d a = unitCube();
  EXPECT_TRUE(a.isDisjoint(unitCube(GkGePoint3d(1.5, 0, 0))));
  // Blocks that share just the face x = 1 count as touching, not as disjoint.
  EXPECT_FALSE(a.isDisjoint(unitCube(GkGePoint3d(1, 0, 0))));
  // Two oblique blocks that a face normal separates and no edge direction does: slabs along the sheared sides.
  GkGeBoundBlock3d slab1, slab2;
  slab1.set(GkGePoint3d(0, 0, 0), GkGeVector3d(10, 0, 0), GkGeVector3d(10, 1, 0), GkGeVector3d(0, 0, 1));
  slab2.set(GkGePoint3d(0, 0.5, 0), GkGeVector3d(10, 0, 0), GkGeVector3d(10, 1, 0), GkGeVector3d(0, 0, 1));
  // Lifts slab2 to y from 1.7 to 2.7, clear of slab1's 0 to 1, while both still span x from 0 to
  // 20.
  slab2.translateBy(GkGeVector3d(0, 1.2, 0));
  EXPECT_TRUE(slab1.isDisjoint(slab2));
  EXPECT_TRUE(slab2.isDisjoint(slab1));
  slab2.translateBy(GkGeVector3d(0, -1.2, 0));
  EXPECT_FALSE(slab1.isDisjoint(slab2));
  // Brute force on random blocks: blocks that share a point are not disjoint.
  kvge_test::Generator random(17);
  for (int i = 0; i < 100; ++i) {
    GkGeBoundBlock3d b1, b2;
    const GkGePoint3d shared = RandomPoint<GkGePoint3d>(random, 3.0);
    b1.set(shared - GkGeVector3d(0.1, 0.1, 0.1), RandomPoint<GkGeVector3d>(random, 2.0),
           RandomPoint<GkGeVector3d>(random, 2.0), RandomPoint<GkGeVector3d>(random, 2.0));
    b2 = unitCube(shared);
    // Whatever the random sides are, this makes b1 hold the shared point, which is also the low
    // corner of b2. The two may meet in little more than that point.
    b1.extend(shared);
    EXPECT_FALSE(b1.isDisjoint(b2));
    EXPECT_FALSE(b2.isDisjoint(b1));
  }
}

}  // namespace
