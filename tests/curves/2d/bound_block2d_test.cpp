/*
 * Tests a 2D bounding block that is held either as a box given by two corner points or as a
 * parallelogram given by a base point and two edge vectors. Hand-worked cases pin down the corners
 * reported for each form and when a transformation switches between them. A randomised test then
 * checks that a mapped block still encloses the images of its original corners. The last test
 * covers the handle class, whose assignment must reuse the object it already holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "curves/2d/GkGeBoundBlock2d.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

struct MinMax {
  GkGePoint2d min, max;
};

MinMax minMaxOf(const GkGeBoundBlock2dImpl& block) {
  MinMax result;
  block.getMinMaxPoints(result.min, result.max);
  return result;
}

// Starts from the identity and adds y to x, so (1, 1) goes to (2, 1) while points on the x axis
// stay put.
GkGeMatrix2d shearXByY() {
  GkGeMatrix2d m;
  m(0, 1) = 1;  // x' = x + y
  return m;
}

TEST(BoundBlock2d, CornersOfBoxesAndParallelograms) {
  struct Case {
    const char* name;
    GkGeBoundBlock2dImpl block;
    GkGePoint2d min, max;
  };
  GkGeBoundBlock2dImpl unsorted;
  // The corners are given in descending order on purpose: a box hands back its two points as set,
  // so "min" is (3, 4) here. Callers cannot count on sorted corners from a box.
  unsorted.set(GkGePoint2d(3, 4), GkGePoint2d(1, 2));
  GkGeBoundBlock2dImpl slanted;
  // The corners are (1, 1), (3, 1), (2, 4) and (4, 4); for a parallelogram the extremes over all
  // four are reported, here (1, 1) and (4, 4).
  slanted.set(GkGePoint2d(1, 1), GkGeVector2d(2, 0), GkGeVector2d(1, 3));
  GkGeBoundBlock2dImpl moved = slanted;
  moved.translateBy({1, 1});
  GkGeBoundBlock2dImpl movedBox = unsorted;
  movedBox.translateBy({-1, 2});
  GkGeBoundBlock2dImpl quarterTurn;
  quarterTurn.set(GkGePoint2d(0, 0), GkGePoint2d(2, 1));
  // The edges (2, 0) and (0, 1) turn into (0, 2) and (-1, 0), so the extent becomes (-1, 0) to (0,
  // 2).
  quarterTurn.rotateBy(std::numbers::pi / 2, {0, 0});
  const Case cases[] = {
      {"default", GkGeBoundBlock2dImpl(), {0, 0}, {0, 0}}, {"box corners as given", unsorted, {3, 4}, {1, 2}},
      {"parallelogram", slanted, {1, 1}, {4, 4}},          {"translated parallelogram", moved, {2, 2}, {5, 5}},
      {"rotated box", quarterTurn, {-1, 0}, {0, 2}},       {"translated box", movedBox, {2, 6}, {0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MinMax corners = minMaxOf(c.block);
    EXPECT_THAT(corners.min, IsNear(c.min, 1e-15));
    EXPECT_THAT(corners.max, IsNear(c.max, 1e-15));
  }
  // Even a quarter turn, whose result is still aligned with the axes, leaves the block in its
  // parallelogram form.
  EXPECT_FALSE(quarterTurn.isBox());
  EXPECT_THAT(quarterTurn.direction1(), IsNear(GkGeVector2d(0, 2), 1e-15));
  EXPECT_THAT(quarterTurn.direction2(), IsNear(GkGeVector2d(-1, 0), 1e-15));
}

TEST(BoundBlock2d, ShearTurnsTheBlockIntoAnAxisBox) {
  GkGeBoundBlock2dImpl block;
  block.set(GkGePoint2d(0, 0), GkGePoint2d(1, 1));
  // The unit square's corners land on (0, 0), (1, 0), (1, 1) and (2, 1), whose enclosing box is
  // (0, 0) to (2, 1). Small integers make the exact comparison possible.
  block.transformBy(shearXByY());
  EXPECT_TRUE(block.isBox());
  const MinMax corners = minMaxOf(block);
  EXPECT_THAT(corners.min, IsNear(GkGePoint2d(0, 0), 0.0));
  EXPECT_THAT(corners.max, IsNear(GkGePoint2d(2, 1), 0.0));
  // The same corners, but with the sheared edge vectors kept: not equal to a plain box.
  GkGeBoundBlock2dImpl plain;
  plain.set(GkGePoint2d(0, 0), GkGePoint2d(2, 1));
  EXPECT_FALSE(block.isEqualTo(plain, kTol));
  EXPECT_TRUE(plain.isEqualTo(GkGeBoundBlock2dImpl(plain), kTol));

  // A default block keeps a parallelogram of no size at the image of the origin.
  GkGeBoundBlock2dImpl point;
  GkGeMatrix2d m = shearXByY();
  m.setTranslation({3, 4});
  point.transformBy(m);
  EXPECT_FALSE(point.isBox());
  EXPECT_THAT(minMaxOf(point).max, IsNear(GkGePoint2d(3, 4), 0.0));
}

// Whatever affine map is applied, the block's box contains the images of the original corners; rigid motions of
// large blocks keep them oriented rather than widening them.
TEST(BoundBlock2d, TransformedBlocksContainTheTransformedCorners) {
  kvge_test::Generator random(21);
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    const double size = LogUniform(random, 1e-3, 1e4);
    const GkGePoint2d base = RandomPoint<GkGePoint2d>(random, size);
    const GkGeVector2d d1(Uniform(random, -size, size), Uniform(random, -size, size));
    // The second edge is perpendicular to the first and 0.1 to 2 times as long, so each block
    // starts as a turned rectangle.
    const GkGeVector2d d2 = d1.perpVector() * Uniform(random, 0.1, 2);
    GkGeBoundBlock2dImpl block;
    block.set(base, d1, d2);
    GkGeMatrix2d m;
    // The linear entries stay within ±2, while the translation column scales with the block so
    // that it matters at every size.
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) m(r, c) = Uniform(random, -2, 2) * (c == 2 ? size : 1);
    block.transformBy(m);
    const MinMax box = minMaxOf(block);
    // Rounding errors grow with the coordinates, so the slack does too: 1e-11 of the size, or 1e-7
    // for a size of 1e4.
    const double slack = 1e-12 * size * 10;
    // Checking the corners is enough: an affine map sends the rest of the block between their
    // images.
    for (const GkGePoint2d& corner : {base, base + d1, base + d2, base + d1 + d2}) {
      const GkGePoint2d image = GkGeMatrix2d::multiplyPoint(m, corner);
      EXPECT_LE(box.min.x, image.x + slack);
      EXPECT_LE(box.min.y, image.y + slack);
      EXPECT_GE(box.max.x, image.x - slack);
      EXPECT_GE(box.max.y, image.y - slack);
    }
    GkGeBoundBlock2dImpl rotated;
    rotated.set(base, d1, d2);
    rotated.rotateBy(RandomAngle(random), RandomPoint<GkGePoint2d>(random, size));
    EXPECT_FALSE(rotated.isBox());
  }
}

TEST(BoundBlock2d, HandleAssignsInPlace) {
  GkGeBoundBlock2d target;
  GkGeBoundBlock2d source;
  source.set(GkGePoint2d(1, 1), GkGeVector2d(1, 0), GkGeVector2d(0, 1));
  // Kept to show that assignment copies the values into the existing object rather than replacing
  // it.
  const GkGeEntity2dImpl* held = target.impl();
  target = source;
  EXPECT_EQ(target.impl(), held);
  EXPECT_TRUE(target == source);
  GkGePoint2d min, max;
  target.getMinMaxPoints(min, max);
  EXPECT_THAT(max, IsNear(GkGePoint2d(2, 2), 0.0));
}

}  // namespace
