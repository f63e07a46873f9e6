/*
 * Checks which object a 3d entity handle holds after assignment and copying. Assigning a line to a
 * line keeps the object, while assigning through the base class swaps it for one of another type.
 * The pools are shared through instance(), so the tests compare used counts with a number read
 * beforehand, not with a fixed one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "foundation/entity/GkGePlane.h"
#include "foundation/pool/GkGeImplPool.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"

namespace {

const GkGePoint3d kA(1, 2, 3);
const GkGePoint3d kB(4, -1, 0);

TEST(Entity3dHandle, InPlaceAndGenericAssignment) {
  GkGeLine3d line(kA, kB);
  const GkGeLine3d other(kB, kA);
  const GkGeEntity3dImpl* held = line.impl();
  line = other;  // both lines: the object stays and takes the other's geometry
  EXPECT_EQ(line.impl(), held);
  // other starts at kB and reaches kA at parameter 1; the old geometry would give kB here.
  EXPECT_THAT(line.evalPoint(1.0), IsNear(kA, 0.0));

  auto& segments = GkGeImplPool<GkGeLineSeg3dImpl>::instance();
  auto& lines = GkGeImplPool<GkGeLine3dImpl>::instance();
  const int segmentsUsed = segments.usedCount();
  const int linesUsed = lines.usedCount();
  {
    GkGeLine3d target(kA, kB);
    const GkGeLineSeg3d segment(kA, kB);
    static_cast<GkGeEntity3d&>(target) = segment;  // the generic assignment: a copy of the segment replaces the line
    EXPECT_EQ(target.type(), ZqGe::kLineSeg3d);
    EXPECT_EQ(lines.usedCount(), linesUsed);
    // Two more: segment itself and the copy that target now holds.
    EXPECT_EQ(segments.usedCount(), segmentsUsed + 2);
    // The line handle now holds no line: its line members refuse rather than misread the object.
    EXPECT_EQ(ErrorCodeOf([&] { target.lineImpl(); }), kGeInvalidInput);
  }
  EXPECT_EQ(segments.usedCount(), segmentsUsed);
}

TEST(Entity3dHandle, EqualityNeedsTheSameType) {
  const GkGeLine3d line(kA, kB);
  const GkGeLineSeg3d segment(kA, kB);
  EXPECT_FALSE(line.isEqualTo(segment));
  // The second form takes a point and a direction, so kB - kA describes the same line.
  EXPECT_TRUE(line == GkGeLine3d(kA, kB - kA));
  EXPECT_FALSE(segment == GkGeLineSeg3d(kA, kB + GkGeVector3d(0, 0, 1e-9)));
}

TEST(Entity3dHandle, CopyOfAConstantIsAnOrdinaryPooledObject) {
  GkGePlaneConstants::make();
  auto& planes = GkGeImplPool<GkGePlaneImpl>::instance();
  const int used = planes.usedCount();
  std::unique_ptr<GkGeEntity3d> copy(GkGePlane::kXYPlane.copy());
  EXPECT_EQ(planes.usedCount(), used + 1);
  EXPECT_TRUE(copy->isEqualTo(GkGePlane::kXYPlane));
  // The copy must be released before the count below is read.
  copy.reset();
  EXPECT_EQ(planes.usedCount(), used);
  EXPECT_THAT(GkGePlane::kXYPlane.normal(), IsNear(GkGeVector3d(0, 0, 1), 0.0));
}

}  // namespace
