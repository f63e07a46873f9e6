// A caller's view of the exported value types: everything here goes through the shared library's exported
// symbols, as a program outside the library would use them.

#include <KvGe/GkError.h>
#include <KvGe/ZqArray.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeInterval.h>
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGeMatrix3d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector2d.h>
#include <KvGe/ZqGeVector3d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/GeMatchers.h"

namespace {

// Restores the exported default tolerance, which a test changes as a caller may.
class ExportedTolerance : public ::testing::Test {
 protected:
  // The tolerance is global to the process, so without this a changed value would leak into later
  // tests. It runs even when an assertion in the test body fails.
  void TearDown() override { ZqGeContext::gTol = saved_; }
  // Initialised as the fixture is constructed, before the test body can change the tolerance.
  const ZqGeTol saved_ = ZqGeContext::gTol;
};

TEST_F(ExportedTolerance, ComparisonsReadTheCallersTolerance) {
  EXPECT_EQ(ZqGeContext::gTol.equalPoint(), 1e-11);
  // The points are 1e-7 apart: outside the default 1e-11 but inside the 1e-6 set below, so the
  // same pair flips from different to equal.
  const ZqGePoint2d a(1, 1), b(1, 1 + 1e-7);
  EXPECT_FALSE(a == b);
  ZqGeContext::gTol.setEqualPoint(1e-6);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(ZqGeVector3d(1, 0, 0) == ZqGeVector3d(1, 0, 1e-4));  // squared difference 1e-8
}

TEST(ExportedValuesThroughTheLibrary, ComputeWithPointsVectorsAndConstants) {
  // Legs of 3 and 4 give a distance of exactly 5.
  const ZqGePoint3d corner = ZqGePoint3d::kOrigin + ZqGeVector3d::kXAxis * 3 + ZqGeVector3d::kYAxis * 4;
  EXPECT_DOUBLE_EQ(corner.distanceTo(ZqGePoint3d::kOrigin), 5.0);
  EXPECT_DOUBLE_EQ(ZqGeVector3d::kXAxis.angleTo(ZqGeVector3d(1, 1, 0)), std::numbers::pi / 4);
  EXPECT_TRUE(ZqGeVector3d::kZAxis.isParallelTo(-ZqGeVector3d::kZAxis));
  // Angles are reported as a positive turn: 5 pi / 4 here, where atan2 would answer -3 pi / 4.
  EXPECT_DOUBLE_EQ(ZqGeVector2d(-1, -1).angle(), 5 * std::numbers::pi / 4);
  EXPECT_TRUE(ZqGeVector2d(1, 1).isParallelTo(ZqGeVector2d(1, 1)));
  EXPECT_THAT(ZqGePoint2d::kOrigin + ZqGeVector2d::kXAxis, IsNear(ZqGePoint2d(1, 0), 0.0));
  ZqGeVector3d turned = ZqGeVector3d::kXAxis;
  // The cosine of the rounded pi / 2 is about 6e-17 rather than 0, so this comparison needs a
  // small tolerance while the exact ones use 0.
  EXPECT_THAT(turned.rotateBy(std::numbers::pi / 2, ZqGeVector3d::kZAxis), IsNear(ZqGeVector3d::kYAxis, 1e-15));
  EXPECT_THAT(ZqGeMatrix3d::kIdentity * ZqGePoint3d(1, 2, 3), IsNear(ZqGePoint3d(1, 2, 3), 0.0));
}

TEST(ExportedValuesThroughTheLibrary, KernelErrorsReachTheCallerAsGkError) {
  ZqGePoint3d p(1, 0, 0);
  try {
    p.rotateBy(1.0, ZqGeVector3d(0, 0, 0));
    // Reached only when no exception was thrown.
    FAIL() << "a zero rotation axis was accepted";
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), 5);
  }
  // A refused rotation must leave the point as it was, although rotateBy works in place.
  EXPECT_THAT(p, IsNear(ZqGePoint3d(1, 0, 0), 0.0));
}

TEST(ExportedValuesThroughTheLibrary, ContainersOfTheCaller) {
  ZqArray<ZqGePoint2d> vertices;
  // append answers the length after adding, so the first call gives 1.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(vertices.append(ZqGePoint2d(i, i * i)), i + 1);
  double sum = 0;
  for (const ZqGePoint2d& v : vertices) sum += v.y;
  // The squares 0, 1, 4 up to 81 sum to 285, which a double holds exactly.
  EXPECT_EQ(sum, 285.0);

  ZqGeKnotVector bulges;
  EXPECT_EQ(bulges.append(0.5), 1);
  const ZqGeKnotVector copy = bulges;
  EXPECT_EQ(copy[0], 0.5);

  ZqGeInterval interval;
  // set returns an interval that can be queried at once; the next check reads the variable itself,
  // to show that it was changed in place.
  EXPECT_EQ(interval.set(-1, 4).upperBound(), 4.0);
  EXPECT_EQ(interval.lowerBound(), -1.0);
}

}  // namespace
