/*
 * Checks a point that is defined by a curve and a parameter on it. It is given both, evaluated,
 * and then evaluated again at a new parameter on the stored curve; further cases cover a missing
 * curve, equality, and queries that only report themselves as not implemented. The point keeps the
 * address of the caller's curve, so the curve has to outlive its use.
 */
#include <gtest/gtest.h>

#include "curves/2d/GkGeLineSeg2d.h"
#include "curves/2d/GkGePointOnCurve2d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

TEST(PointOnCurve2d, EvaluatesItsCurveAtItsParameter) {
  const GkGeLineSeg2d segment(GkGePoint2d(0, 0), GkGePoint2d(2, 0));
  GkGePointOnCurve2d point;
  EXPECT_THAT(point.point(segment, 0.5), IsNear(GkGePoint2d(1, 0), 0.0));
  EXPECT_EQ(point.parameter(), 0.5);
  EXPECT_EQ(point.curve(), &segment);
  // Uses the stored curve and replaces the stored parameter: 0.25 of a segment of length 2 gives x
  // = 0.5, and point2d() then returns the same point.
  EXPECT_THAT(point.point(0.25), IsNear(GkGePoint2d(0.5, 0), 0.0));
  EXPECT_THAT(point.point2d(), IsNear(GkGePoint2d(0.5, 0), 0.0));
  EXPECT_TRUE(point.isKindOf(ZqGe::kPointEnt2d));
  EXPECT_FALSE(point.isKindOf(ZqGe::kCurve2d));

  GkGePointOnCurve2d detached;
  detached.setParameter(3);
  EXPECT_EQ(ErrorCodeOf([&] { detached.point(); }), kGeNotInitialized);
  EXPECT_EQ(detached.parameter(), 3);
  // With an error function that returns, the call carries on after the report and must yield the
  // origin.
  const ScopedErrorFunction returning(&kvge_test::RecordAndReturn);
  EXPECT_THAT(detached.point(), IsNear(GkGePoint2d(0, 0), 0.0));
}

TEST(PointOnCurve2d, Equality) {
  const GkGeLineSeg2d segment(GkGePoint2d(0, 0), GkGePoint2d(2, 0));
  const GkGeLineSeg2d sameSegment(GkGePoint2d(0, 0), GkGePoint2d(2, 0));
  const GkGeLineSeg2d otherSegment(GkGePoint2d(0, 0), GkGePoint2d(3, 0));
  GkGePointOnCurve2d a;
  a.setCurve(&segment).setParameter(0.5);
  struct Case {
    const char* name;
    const GkGeCurve2d* curve;
    double parameter;
    bool equal;
  };
  const Case cases[] = {
      {"a copy", &segment, 0.5, true},
      {"an equal curve", &sameSegment, 0.5 + 5e-11, true},
      {"parameters apart", &segment, 0.5 + 2e-10, false},
      {"another curve", &otherSegment, 0.5, false},
      {"no curve", nullptr, 0.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkGePointOnCurve2d b;
    b.setCurve(c.curve).setParameter(c.parameter);
    // Asked both ways, so the row without a curve puts the null pointer on either side of the
    // comparison.
    EXPECT_EQ(a.isEqualTo(b, kTol), c.equal);
    EXPECT_EQ(b.isEqualTo(a, kTol), c.equal);
  }
  GkGePointOnCurve2d noCurve, alsoNoCurve;
  EXPECT_TRUE(noCurve.isEqualTo(alsoNoCurve, kTol));
  // Two points without a curve are equal only while their parameters agree.
  alsoNoCurve.setParameter(1);
  EXPECT_FALSE(noCurve.isEqualTo(alsoNoCurve, kTol));
  const GkGePointOnCurve2d copy = a;
  EXPECT_NE(copy.impl(), a.impl());
  EXPECT_TRUE(copy == a);
}

TEST(PointOnCurve2d, UnimplementedQueries) {
  const GkGeLineSeg2d segment(GkGePoint2d(0, 0), GkGePoint2d(2, 0));
  GkGePointOnCurve2d point;
  point.setCurve(&segment);
  GkGePointOnCurve2dImpl& impl = point.pointOnCurveImpl();
  double value = 0;
  EXPECT_EQ(NotImplementedMessageOf([&] { impl.deriv(1, 0.5); }),
            "Not implemented method GkGePointOnCurve2dImpl::deriv for Ge type kPointOnCurve2d");
  EXPECT_EQ(impl.parameter(), 0.5);  // stored before the report
  EXPECT_EQ(NotImplementedMessageOf([&] { impl.curvature(0.75, value); }),
            "Not implemented method GkGePointOnCurve2dImpl::curvature for Ge type kPointOnCurve2d");
  EXPECT_EQ(NotImplementedMessageOf([&] { impl.isSingular(kTol); }),
            "Not implemented method GkGePointOnCurve2dImpl::isSingular for Ge type kPointOnCurve2d");
  // The message names the class whose method reports, here the base entity, while the type is that
  // of the object itself.
  EXPECT_EQ(NotImplementedMessageOf([&] { point.transformBy(GkGeMatrix2d()); }),
            "Not implemented method GkGeEntity2dImpl::transformBy for Ge type kPointOnCurve2d");

  // The abstract point entity has neither a point nor a copy of its own.
  struct BarePoint : GkGePointEnt2dImpl {};
  const BarePoint bare;
  EXPECT_EQ(NotImplementedMessageOf([&] { bare.point2d(); }),
            "Not implemented method GkGePointEnt2dImpl::point2d for Ge type kPointEnt2d");
  EXPECT_EQ(NotImplementedMessageOf([&] { (void)bare.copy(); }),
            "Not implemented method GkGePointEnt2dImpl::copy for Ge type kPointEnt2d");
  // With no point to compare, equality is false even for the object against itself.
  EXPECT_FALSE(bare.isEqualTo(bare, kTol));
  EXPECT_TRUE(bare.isKindOf(ZqGe::kEntity2d));
}

}  // namespace
