/*
 * Checks a curve seen through a transform: each point is evaluated on the underlying curve and
 * then mapped, while the domain and period stay those of the curve. Two small transforms, one not
 * affine and one that refuses some points, show that the mapping goes point by point and that its
 * failures reach the caller. The constructor reports bad input through its status argument, so the
 * tests look at that first.
 */
#include "engine/curves/CTransformedCurve.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/CAffine.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "engine/curves/COffsetCurve.h"
#include "support/GeMatchers.h"

namespace {

// A transform that is not affine: it squares x.
class SquareX : public CTransform {
 public:
  GeoStatus TransformPoint(ZqGePoint3d point, ZqGePoint3d& out) const override {
    out = ZqGePoint3d(point.x * point.x, point.y, point.z);
    return kGeoOk;
  }
};

TEST(CTransformedCurve, PointsAreTheTransformedPointsOfTheCurve) {
  const CEllipArc arc(ZqGePoint3d(1, 2, 0), ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 1, 0), 0.5, 2.5);
  const SquareX square;
  // Starts at a value the constructor is not expected to give, so the check below proves that it
  // was written.
  GeoStatus status = -7;
  const CTransformedCurve view(&arc, &square, status);
  ASSERT_EQ(status, kGeoOk);
  EXPECT_EQ(view.TypeCode(), kTransformedType);
  EXPECT_DOUBLE_EQ(view.StartParam(), 0.5);
  EXPECT_DOUBLE_EQ(view.EndParam(), 2.5);
  EXPECT_DOUBLE_EQ(view.Period(), arc.Period());
  EXPECT_TRUE(view.IsPlanar());
  const std::unique_ptr<CCurve> clone(view.Clone());
  ASSERT_NE(clone, nullptr);
  for (double t : {0.5, 1.0, 2.5}) {
    ZqGePoint3d onArc;
    arc.Evaluate(t, onArc);
    ZqGePoint3d seen;
    ASSERT_EQ(view.Evaluate(t, seen), kGeoOk);
    // Mapping the arc's centre and axes would not do here. At t = 1 the arc has x = 1 + 2 cos 1 =
    // 2.08, whose square is 4.33, while a mapped centre and axis would give 1 + 4 cos 1 = 3.16.
    EXPECT_THAT(seen, IsNear(ZqGePoint3d(onArc.x * onArc.x, onArc.y, 0), 1e-14));
    ZqGePoint3d again;
    ASSERT_EQ(clone->Evaluate(t, again), kGeoOk);
    EXPECT_THAT(again, IsNear(seen, 0.0));
  }
  ZqGePoint3d p;
  ZqGeVector3d d;
  // The transform here supplies only a mapping of points, and the view refuses rather than return
  // the unmapped curve's tangent.
  EXPECT_EQ(view.EvaluateWithTangent(1.0, p, d), kGeoInvalid);
}

// A transform that cannot map points with negative x (as a perspective cannot map its vanishing plane).
class RightHalfOnly : public CTransform {
 public:
  GeoStatus TransformPoint(ZqGePoint3d point, ZqGePoint3d& out) const override {
    // Returns before writing, so out keeps its old value on failure.
    if (point.x < 0) return kGeoDegenerate;
    out = point;
    return kGeoOk;
  }
};

TEST(CTransformedCurve, APointTheTransformCannotMapIsNoSuccess) {
  const CLine line(ZqGePoint3d(-1, 0, 0), ZqGePoint3d(1, 0, 0));
  const RightHalfOnly transform;
  GeoStatus status = kGeoOk;
  const CTransformedCurve view(&line, &transform, status);
  ASSERT_EQ(status, kGeoOk);
  ZqGePoint3d p(7, 7, 7);
  ASSERT_EQ(view.Evaluate(0.75, p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(0.5, 0, 0), 0.0));
  // The line has x = 2t - 1, so t = 0.75 gives 0.5 and passes, while t = 0.25 gives -0.5 and is
  // refused. The transform's own status must come back unchanged.
  EXPECT_EQ(view.Evaluate(0.25, p), kGeoDegenerate);
}

TEST(CTransformedCurve, NullCurveOrTransformGivesAnEmptyView) {
  const SquareX square;
  GeoStatus status = kGeoOk;
  // The object exists even after bad input, so its methods have to cope with the missing curve.
  const CTransformedCurve empty(nullptr, &square, status);
  EXPECT_EQ(status, kGeoBadInput);
  EXPECT_EQ(empty.Clone(), nullptr);
  ZqGePoint3d p;
  EXPECT_EQ(empty.Evaluate(0, p), kGeoInvalid);
  const CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 0, 0));
  const CTransformedCurve noTransform(&line, nullptr, status);
  EXPECT_EQ(status, kGeoBadInput);
}

TEST(CTransformedCurve, IsWhatCurvesThatCannotTransformThemselvesGive) {
  // An offset curve cannot move itself; its transformed copy is a view through the transform.
  const CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 0, 0));
  const COffsetCurve offset(&line, 1.0, nullptr);
  const CAffine shift(ZqGePoint3d(5, 0, 0), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), nullptr);
  CCurve* copy = nullptr;
  ASSERT_EQ(offset.TransformedCopy(shift, copy), kGeoOk);
  // The caller owns the copy. Declared after the offset curve and the shift, it is destroyed
  // before them.
  const std::unique_ptr<CCurve> owned(copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TypeCode(), kTransformedType);
  ZqGePoint3d p;
  ASSERT_EQ(copy->Evaluate(0.5, p), kGeoOk);
  // The offset moves (0.5, 0) to (0.5, 1), and the shift then adds 5 to x.
  EXPECT_THAT(p, IsNear(ZqGePoint3d(5.5, 1, 0), 1e-15));
}

}  // namespace
