// The exported 2D entities as handles: what a copy, an assignment and a comparison do, through the shared library.

#include <KvGe/GkError.h>
#include <KvGe/ZqGeBoundBlock2d.h>
#include <KvGe/ZqGeCircArc2d.h>
#include <KvGe/ZqGeEllipArc2d.h>
#include <KvGe/ZqGeEntity2dImp.h>
#include <KvGe/ZqGeLine2d.h>
#include <KvGe/ZqGeLineSeg2d.h>
#include <KvGe/ZqGeRay2d.h>
#include <KvGe/ZqGeSplineEnt2d.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/GeMatchers.h"

using kvge_test::IsNear;

namespace {

// A spline entity over a holder of the caller's choosing, as a derived exported class would build it.
class SplineOver : public ZqGeSplineEnt2d {
 public:
  explicit SplineOver(ZqGe::EntityId id) : ZqGeSplineEnt2d(std::make_unique<ZqGeEntity2dImp>(id)) {}
};

// Entity must be the concrete class: the copy and the assigned object are built from that static
// type, so passing a base type would test a different constructor. Entity also has to be default
// constructible, since the assignment starts from a default object. Different imp() pointers
// together with equal values show that the holder was duplicated and not shared.
template <class Entity>
void expectCopyKeepsKind(const Entity& entity) {
  const Entity copy(entity);
  EXPECT_EQ(copy.Type(), entity.Type());
  EXPECT_NE(copy.imp(), entity.imp());
  EXPECT_TRUE(copy == entity);
  Entity assigned;
  assigned = entity;
  EXPECT_TRUE(assigned == entity);
}

TEST(EntityHandles2d, EachClassHasItsOwnKindAndKeepsItInCopies) {
  const ZqGeLine2d line(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1));
  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1));
  const ZqGeRay2d ray(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1));
  const ZqGeCircArc2d arc(ZqGePoint2d(1, 2), 3.0);
  const ZqGeEllipArc2d ellipse(ZqGePoint2d(1, 1), ZqGeVector2d(0, 1), ZqGeVector2d(-1, 0), 3.0, 2.0, 0.5, 1.5);
  const ZqGeBoundBlock2d block;
  // The entities are kept by reference to the base, so Type() is asked through ZqGeEntity2d while
  // the objects keep their own classes. The named locals above outlive the table, which the
  // references need.
  const struct {
    const ZqGeEntity2d& entity;
    ZqGe::EntityId id;
  } cases[] = {{line, ZqGe::kLine2d},   {segment, ZqGe::kLineSeg2d},  {ray, ZqGe::kRay2d},
               {arc, ZqGe::kCircArc2d}, {ellipse, ZqGe::kEllipArc2d}, {block, ZqGe::kBoundBlock2d}};
  for (const auto& [entity, id] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(entity.Type(), id);
    // ASSERT and not EXPECT, because the next line dereferences the holder.
    ASSERT_NE(entity.imp(), nullptr);
    EXPECT_EQ(entity.imp()->Type(), id);
  }
  // These calls stay outside the loop: there the entity is known only as ZqGeEntity2d, and the
  // template would deduce that type instead of the concrete one.
  expectCopyKeepsKind(line);
  expectCopyKeepsKind(segment);
  expectCopyKeepsKind(ray);
  expectCopyKeepsKind(arc);
  expectCopyKeepsKind(ellipse);
  expectCopyKeepsKind(block);
}

TEST(EntityHandles2d, CopiesAndAssignmentsOwnTheirGeometry) {
  ZqGeLineSeg2d original(ZqGePoint2d(1, 2), ZqGePoint2d(3, 4));
  ZqGeLineSeg2d copy(original);
  ZqGeLineSeg2d assigned;
  assigned = original;
  EXPECT_TRUE(assigned == original);
  EXPECT_NE(copy.imp(), original.imp());

  // Changing the original after both copies were made is what tells owned geometry from shared:
  // with a common holder the copies would now start at (-5, 0) instead of (1, 2).
  original.set(ZqGePoint2d(-5, 0), ZqGePoint2d(5, 0));
  for (const ZqGeLineSeg2d* kept : {&copy, &assigned}) {
    // A tolerance of 0.0 asks for the very coordinates that were stored.
    EXPECT_THAT(kept->startPoint(), IsNear(ZqGePoint2d(1, 2), 0.0));
    EXPECT_THAT(kept->endPoint(), IsNear(ZqGePoint2d(3, 4), 0.0));
    EXPECT_FALSE(*kept == original);
    EXPECT_TRUE(*kept != original);
  }
  copy = copy;  // assigning an entity to itself changes nothing
  EXPECT_THAT(copy.endPoint(), IsNear(ZqGePoint2d(3, 4), 0.0));
}

TEST(EntityHandles2d, AssignmentAcrossKindsLeavesTheTargetAsItWas) {
  ZqGeLine2d line(ZqGePoint2d(0, 0), ZqGePoint2d(1, 0));
  const ZqGeLine2d before(line);
  const ZqGeCircArc2d arc(ZqGePoint2d(5, 5), 2.0);
  // Through the base reference the compiler accepts a circle as the source for a line, so the
  // kinds can only be told apart at run time.
  ZqGeEntity2d& asEntity = line;
  asEntity = arc;
  EXPECT_EQ(line.Type(), ZqGe::kLine2d);
  EXPECT_TRUE(line == before);

  // The same through the nearer base. Both sides are straight here, yet a segment still does not
  // become the geometry of a line. Its direction (1, 2) differs from the line's (1, 0), so any
  // data carried over would show in the comparison.
  ZqGeLinearEnt2d& asLinear = line;
  asLinear = ZqGeLineSeg2d(ZqGePoint2d(7, 7), ZqGePoint2d(8, 9));
  EXPECT_TRUE(line == before);
}

TEST(EntityHandles2d, ComparisonUsesTheKernelTolerance) {
  // Equal within 1e-10 in every coordinate; a segment and a line on one carrier are different kinds.
  const ZqGeCircArc2d arc(ZqGePoint2d(1, 1), 2.0, 0.5, 2.0, ZqGeVector2d(1, 0), false);
  EXPECT_TRUE(arc == ZqGeCircArc2d(ZqGePoint2d(1, 1), 2.0, 0.5, 2.0, ZqGeVector2d(1, 0), false));
  // The centre is off by a tenth of the tolerance here and by ten times the tolerance on the next
  // line, so the pair brackets the limit from both sides.
  EXPECT_TRUE(arc == ZqGeCircArc2d(ZqGePoint2d(1 + 1e-11, 1), 2.0, 0.5, 2.0, ZqGeVector2d(1, 0), false));
  EXPECT_FALSE(arc == ZqGeCircArc2d(ZqGePoint2d(1 + 1e-9, 1), 2.0, 0.5, 2.0, ZqGeVector2d(1, 0), false));
  // Only the final flag differs, so equal numbers alone do not make two arcs equal.
  EXPECT_FALSE(arc == ZqGeCircArc2d(ZqGePoint2d(1, 1), 2.0, 0.5, 2.0, ZqGeVector2d(1, 0), true));

  const ZqGeEllipArc2d ellipse(ZqGePoint2d(1, 1), ZqGeVector2d(1, 0), ZqGeVector2d(0, 1), 3.0, 2.0, 0.5, 1.5);
  EXPECT_TRUE(ellipse == ZqGeEllipArc2d(ZqGePoint2d(1, 1), ZqGeVector2d(1, 0), ZqGeVector2d(0, 1), 3.0, 2.0, 0.5, 1.5));
  EXPECT_FALSE(ellipse ==
               ZqGeEllipArc2d(ZqGePoint2d(1, 1), ZqGeVector2d(1, 0), ZqGeVector2d(0, 1), 3.0, 2.1, 0.5, 1.5));

  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(1, 0));
  const ZqGeLine2d line(ZqGePoint2d(0, 0), ZqGePoint2d(1, 0));
  // The cast to the base lets two different classes meet in one comparison. Both entities are
  // built from the same two points, so the kind alone makes them unequal.
  EXPECT_FALSE(static_cast<const ZqGeEntity2d&>(segment) == line);
  EXPECT_TRUE(static_cast<const ZqGeEntity2d&>(segment) != line);
}

TEST(EntityHolders2d, AHolderOfAKindItCannotMakeHoldsNothing) {
  const ZqGeEntity2dImp curve(ZqGe::kCurve2d);
  const ZqGeEntity2dImp another(ZqGe::kCurve2d);
  EXPECT_EQ(curve.Type(), ZqGe::kCurve2d);
  // A holder with no object is equal to itself and to no other holder, even one of the same kind
  // that is just as empty.
  EXPECT_TRUE(curve == curve);
  EXPECT_FALSE(curve == another);
  EXPECT_TRUE(curve != another);
  EXPECT_FALSE(curve.HoldsKindOf(ZqGe::kCurve2d));
  // The exception is caught by hand, not with EXPECT_THROW, so that its code can be read as well
  // as its type.
  try {
    (void)curve.GetGkGeCurve2d();
    FAIL() << "an empty holder handed out its object";
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), 255);  // not initialised
  }
  // Copying an empty holder works and carries over the kind. The copy is still empty, so it denies
  // holding even the general kEntity2d.
  const ZqGeEntity2dImp copy(curve);
  EXPECT_EQ(copy.Type(), ZqGe::kCurve2d);
  EXPECT_FALSE(copy.HoldsKindOf(ZqGe::kEntity2d));
}

TEST(EntityHolders2d, HoldersOfDifferentKindsNeitherCompareNorAssign) {
  ZqGeEntity2dImp segment(ZqGe::kLineSeg2d);
  const ZqGeEntity2dImp ray(ZqGe::kRay2d);
  EXPECT_FALSE(segment == ray);
  // The assignment is dropped without an error: the target keeps its kind and, as the last check
  // shows, its default geometry.
  segment = ray;
  EXPECT_EQ(segment.Type(), ZqGe::kLineSeg2d);
  EXPECT_TRUE(segment.HoldsKindOf(ZqGe::kLineSeg2d));
  // HoldsKindOf also accepts the more general kind of the held object, but not a sibling such as
  // the ray.
  EXPECT_TRUE(segment.HoldsKindOf(ZqGe::kLinearEnt2d));
  EXPECT_FALSE(segment.HoldsKindOf(ZqGe::kRay2d));
  EXPECT_TRUE(segment == ZqGeEntity2dImp(ZqGe::kLineSeg2d));  // two default segments
}

TEST(BoundBlock2d, TheDefaultBlockIsTheOrigin) {
  // The start values are away from the origin and have low above high, so a getMinMaxPoints that
  // wrote nothing would be noticed.
  ZqGePoint2d low(7, 7), high(-7, -7);
  ZqGeBoundBlock2d block;
  block.getMinMaxPoints(low, high);
  EXPECT_THAT(low, IsNear(ZqGePoint2d(0, 0), 0.0));
  EXPECT_THAT(high, IsNear(ZqGePoint2d(0, 0), 0.0));
  const ZqGeBoundBlock2d copy(block);
  EXPECT_TRUE(copy == block);
}

TEST(SplineEnt2d, OnlyANurbsCurveAnswersItsEnds) {
  // The holder's kind is a polyline, so the four queries fall back to zero and the origin. They do
  // not throw, which means a caller cannot tell this answer from a real curve that starts at the
  // origin.
  const SplineOver polyline(ZqGe::kPolyline2d);
  EXPECT_EQ(polyline.Type(), ZqGe::kPolyline2d);
  EXPECT_EQ(polyline.startParam(), 0.0);
  EXPECT_EQ(polyline.endParam(), 0.0);
  EXPECT_THAT(polyline.startPoint(), IsNear(ZqGePoint2d(0, 0), 0.0));
  EXPECT_THAT(polyline.endPoint(), IsNear(ZqGePoint2d(0, 0), 0.0));
}

}  // namespace
