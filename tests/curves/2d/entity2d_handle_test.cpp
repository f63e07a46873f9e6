#include <gtest/gtest.h>

#include <memory>

#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLineSeg2d.h"
#include "curves/2d/GkGeRay2d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"

// The behaviour every handle shares: ownership of one object, copies, in-place and generic assignment, comparison.

namespace {

TEST(Entity2dHandle, AssignmentOfTheSameKindKeepsTheObject) {
  GkGeLineSeg2d target(GkGePoint2d(0, 0), GkGePoint2d(1, 1));
  GkGeLineSeg2d source(GkGePoint2d(2, 2), GkGePoint2d(3, 5));
  source.segmentImpl().setInterval(GkGeInterval(0.0, 2.0));
  const GkGeEntity2dImpl* held = target.impl();
  target = source;
  EXPECT_EQ(target.impl(), held);
  EXPECT_TRUE(target == source);
  EXPECT_THAT(target.endPoint(), IsNear(GkGePoint2d(4, 8), 0.0));

  GkGeRay2d ray;
  const GkGeEntity2dImpl* heldRay = ray.impl();
  ray = GkGeRay2d(GkGePoint2d(1, 1), GkGePoint2d(1, 2));
  EXPECT_EQ(ray.impl(), heldRay);
  EXPECT_THAT(ray.direction(), IsNear(GkGeVector2d(0, 1), 0.0));
}

TEST(Entity2dHandle, GenericAssignmentReplacesTheObject) {
  auto& linePool = GkGeImplPool<GkGeLine2dImpl>::instance();
  GkGeLine2d line(GkGePoint2d(0, 0), GkGeVector2d(1, 0));
  const int linesInUse = linePool.usedCount();
  const GkGeLineSeg2d segment(GkGePoint2d(0, 0), GkGePoint2d(1, 1));
  GkGeEntity2d& asEntity = line;
  asEntity = segment;
  EXPECT_EQ(linePool.usedCount(), linesInUse - 1);  // the line went back to its pool
  EXPECT_EQ(line.type(), ZqGe::kLineSeg2d);
  EXPECT_NE(line.impl(), segment.impl());
  EXPECT_TRUE(line.isOn(GkGePoint2d(0.5, 0.5)));
  // The line handle no longer holds a line: its own members refuse, also when the error function returns.
  EXPECT_EQ(ErrorCodeOf([&] { line.set(GkGePoint2d(), GkGeVector2d(1, 0)); }), kGeInvalidInput);
  const ScopedErrorFunction returning(&kvge_test::RecordAndReturn);
  EXPECT_EQ(ErrorCodeOf([&] { line.set(GkGePoint2d(), GkGeVector2d(1, 0)); }), kGeInvalidInput);
  // Assigning from a line handle gives it a line again.
  line = GkGeLine2d(GkGePoint2d(1, 1), GkGePoint2d(2, 2));
  EXPECT_EQ(line.type(), ZqGe::kLine2d);
}

TEST(Entity2dHandle, CopiesAreIndependent) {
  const GkGeLineSeg2d segment(GkGePoint2d(0, 0), GkGePoint2d(1, 0));
  const std::unique_ptr<GkGeEntity2d> copy(segment.copy());
  EXPECT_NE(copy->impl(), segment.impl());
  EXPECT_EQ(copy->type(), ZqGe::kLineSeg2d);
  EXPECT_TRUE(copy->isEqualTo(segment));
  copy->translateBy({1, 0});
  EXPECT_FALSE(copy->isEqualTo(segment));
  GkGeLineSeg2d second = segment;
  second.set(GkGePoint2d(5, 5), GkGePoint2d(6, 6));
  EXPECT_THAT(segment.endPoint(), IsNear(GkGePoint2d(1, 0), 0.0));
}

TEST(Entity2dHandle, ComparisonChecksTypesThenTheGlobalTolerance) {
  const GkGeLineSeg2d segment(GkGePoint2d(0, 0), GkGePoint2d(1, 0));
  const GkGeLine2d line(GkGePoint2d(0, 0), GkGeVector2d(1, 0));
  EXPECT_FALSE(segment.isEqualTo(line, GkGeTol(1, 1)));
  EXPECT_TRUE(segment == GkGeLineSeg2d(GkGePoint2d(5e-11, 0), GkGePoint2d(1 + 5e-11, 0)));
  EXPECT_FALSE(segment == GkGeLineSeg2d(GkGePoint2d(2e-10, 0), GkGePoint2d(1 + 2e-10, 0)));
  // A line through two equal points has no direction; building it raises nothing.
  const GkGeLine2d degenerate(GkGePoint2d(1, 1), GkGePoint2d(1, 1));
  EXPECT_THAT(degenerate.linearImpl().rawDirection(), IsNear(GkGeVector2d(0, 0), 0.0));
  EXPECT_EQ(degenerate.paramOf(GkGePoint2d(3, 3)), 0.0);
}

}  // namespace
