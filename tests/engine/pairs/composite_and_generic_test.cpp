// Curve pairs that go through the numerical solver or through sub-curves: the generic pair, the apparent
// intersection seen along a direction, and the composite curve pairs.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "PairTestSupport.h"
#include "engine/core/CRealArray.h"
#include "engine/curves/CCompositeCurve.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "engine/curves/COffsetCurve.h"
#include "engine/curves/CRay.h"
#include "engine/pairs/CCurveCompositeCompositeCurve.h"
#include "engine/pairs/CCurveCompositeCurve.h"
#include "engine/pairs/CCurvePair.h"
#include "engine/pairs/CurveIntersection.h"
#include "support/GeMatchers.h"

namespace {

using pair_test::ExpectCrossings;

// The L made of (0, 0)-(1, 0) and (1, 0)-(1, 1): composite parameter x on the first leg, 1 + y on the second.
std::unique_ptr<CCompositeCurve> MakeEll() {
  auto ell = std::make_unique<CCompositeCurve>();
  ell->AddSubCurve(new CLine(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 0, 0)));
  ell->AddSubCurve(new CLine(ZqGePoint3d(1, 0, 0), ZqGePoint3d(1, 1, 0)));
  return ell;
}

TEST(GenericIntersection, OffsetCurveAgainstACircle) {
  // The segment from (0, 0) to (2, 0) offset by 1 runs along y = 1 from x = 0 to 2; the unit circle about (0.5, 1)
  // meets that line at x = -0.5 and x = 1.5, and only the second lies on the offset.
  const CLine base(ZqGePoint3d(0, 0, 0), ZqGePoint3d(2, 0, 0));
  const COffsetCurve offset(&base, 1.0, nullptr);
  const CEllipArc circle(ZqGePoint3d(0.5, 1, 0), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), 0, 2 * std::numbers::pi);
  CRealArray onOffset;
  CRealArray onCircle;
  ASSERT_EQ(IntersectCurves(offset, circle, onOffset, onCircle, 1e-9), kGeoOk);
  ExpectCrossings(offset, circle, onOffset, onCircle, {{1.5, 1, 0}}, 1e-9);
  ASSERT_EQ(onOffset.Count(), 1);
  EXPECT_NEAR(onOffset[0], 0.75, 1e-9);
  EXPECT_NEAR(onCircle[0], 0.0, 1e-9);
  // Given the other way round (the factory swaps them) the arrays follow the caller.
  ASSERT_EQ(IntersectCurves(circle, offset, onCircle, onOffset, 1e-9), kGeoOk);
  ExpectCrossings(circle, offset, onCircle, onOffset, {{1.5, 1, 0}}, 1e-9);
}

TEST(GenericFillet, LineIntoAnArcIsTangentToBoth) {
  // The segment along y = 0 ends at the origin, where a clockwise arc about (5, 0) of radius 5 starts upwards. A fillet
  // of radius 1 in that left turn has its centre at y = 1 and 6 from (5, 0): x = 5 - sqrt(35), at arc angle asin(1/6).
  const CLine line(ZqGePoint3d(-10, 0, 0), ZqGePoint3d(0, 0, 0));
  const CEllipArc arc(ZqGePoint3d(5, 0, 0), ZqGeVector3d(-5, 0, 0), ZqGeVector3d(0, 5, 0), 0, std::numbers::pi / 2);
  CCurvePair pair(line, arc, 0);
  double radius = 1;
  double t1 = 0, t2 = 0;
  ASSERT_EQ(pair.Fillet(1, 1, radius, t1, t2), kGeoOk);
  EXPECT_NEAR(t1, (5 - std::sqrt(35.0) + 10) / 10, 1e-9);
  EXPECT_NEAR(t2, std::asin(1.0 / 6), 1e-9);
  EXPECT_DOUBLE_EQ(radius, 1);
}

TEST(CornerTurnSide, ReadsTheTurnFromTheTangentsOrTheCurvatures) {
  const CLine east(ZqGePoint3d(-1, 0, 0), ZqGePoint3d(0, 0, 0));
  const CLine north(ZqGePoint3d(0, 0, 0), ZqGePoint3d(0, 1, 0));
  const CLine south(ZqGePoint3d(0, 0, 0), ZqGePoint3d(0, -1, 0));
  // Arcs leaving the origin eastwards, turning left (about (0, 1)) and right (about (0, -1)).
  const CEllipArc left(ZqGePoint3d(0, 1, 0), ZqGeVector3d(0, -1, 0), ZqGeVector3d(1, 0, 0), 0, 1);
  const CEllipArc right(ZqGePoint3d(0, -1, 0), ZqGeVector3d(0, 1, 0), ZqGeVector3d(1, 0, 0), 0, 1);
  struct Case {
    const char* name;
    const CCurve& second;
    int side;
  } const cases[] = {
      {"corner to the left", north, 1},
      {"corner to the right", south, -1},
      {"smooth into a left turn", left, 1},
      {"smooth into a right turn", right, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int side = 0;
    ASSERT_EQ(CornerTurnSide(east, c.second, east.EndParam(), c.second.StartParam(), side), kGeoOk);
    EXPECT_EQ(side, c.side);
  }
  ZqGeVector3d unit;
  double length = 0;
  EXPECT_EQ(LineUnitDirection(CLine(ZqGePoint3d(0, 0, 0), ZqGePoint3d(5e-7, 0, 0)), unit, length), kGeoNoResult);
  ASSERT_EQ(LineUnitDirection(CLine(ZqGePoint3d(1, 1, 0), ZqGePoint3d(4, 5, 0)), unit, length), kGeoOk);
  EXPECT_THAT(unit, IsNear(ZqGeVector3d(0.6, 0.8, 0), 1e-15));
  EXPECT_DOUBLE_EQ(length, 5);
}

TEST(GenericIntersection, RefusesTooManySeedPairs) {
  CCompositeCurve many;
  for (int i = 0; i < 2000; ++i) many.AddSubCurve(new CLine(ZqGePoint3d(i, 0, 0), ZqGePoint3d(i + 1, 0, 0)));
  const CEllipArc circle(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), 0, 2 * std::numbers::pi);
  CCurvePair pair(many, circle, 0);  // 2000 seeds against 5
  CRealArray a;
  CRealArray b;
  EXPECT_EQ(pair.Intersect(a, b, 1e-9), kGeoInvalid);
}

TEST(ApparentIntersection, SkewLinesCrossWhenSeenAlongTheirCommonNormal) {
  const CLine low(ZqGePoint3d(0, 0, 0), ZqGePoint3d(2, 0, 0));
  const CLine high(ZqGePoint3d(1.5, -1, 5), ZqGePoint3d(1.5, 3, 5));
  CRealArray t1;
  CRealArray t2;
  ASSERT_EQ(IntersectCurves(low, high, t1, t2, 1e-9), kGeoOk);
  EXPECT_EQ(t1.Count(), 0);  // they do not meet in space
  ASSERT_EQ(ApparentIntersectCurves(low, high, ZqGeVector3d(0, 0, 1), t1, t2, 1e-9), kGeoOk);
  ASSERT_EQ(t1.Count(), 1);
  ASSERT_EQ(t2.Count(), 1);
  EXPECT_NEAR(t1[0], 0.75, 1e-9);
  EXPECT_NEAR(t2[0], 0.25, 1e-9);
  // A ray first and a segment second: the pair holds them the other way round, the arrays follow the caller.
  const CRay upwards(ZqGePoint3d(1.5, -1, 5), ZqGeVector3d(0, 4, 0));
  ASSERT_EQ(ApparentIntersectCurves(upwards, low, ZqGeVector3d(0, 0, 1), t1, t2, 1e-9), kGeoOk);
  ASSERT_EQ(t1.Count(), 1);
  ASSERT_EQ(t2.Count(), 1);
  EXPECT_NEAR(t1[0], 0.25, 1e-9);
  EXPECT_NEAR(t2[0], 0.75, 1e-9);
}

TEST(ApparentIntersection, CirclesSeenFromAbove) {
  // Two unit circles at heights 0 and 3 whose centres are 1 apart look like two crossing circles.
  const CEllipArc a(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), 0, 2 * std::numbers::pi);
  const CEllipArc b(ZqGePoint3d(1, 0, 3), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), 0, 2 * std::numbers::pi);
  CRealArray t1;
  CRealArray t2;
  ASSERT_EQ(ApparentIntersectCurves(a, b, ZqGeVector3d(0, 0, 1), t1, t2, 1e-9), kGeoOk);
  ASSERT_EQ(t1.Count(), 2);
  ASSERT_EQ(t2.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    ZqGePoint3d p;
    ZqGePoint3d q;
    a.Evaluate(t1[i], p);
    b.Evaluate(t2[i], q);
    EXPECT_NEAR(p.x, 0.5, 1e-9);
    EXPECT_NEAR(q.x, 0.5, 1e-9);
    EXPECT_NEAR(std::abs(p.y), std::sqrt(0.75), 1e-9);
  }
}

TEST(CCompositeCurve, ParameterRunsThroughTheSubCurvesInTurn) {
  const auto ell = MakeEll();
  EXPECT_EQ(ell->TypeCode(), kCompositeType);
  EXPECT_EQ(ell->SubCurveCount(), 2);
  EXPECT_DOUBLE_EQ(ell->StartParam(), 0);
  EXPECT_DOUBLE_EQ(ell->EndParam(), 2);
  double t = 0;
  ASSERT_EQ(ell->MapParameter(2, 0.25, t), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 1.25);
  EXPECT_EQ(ell->MapParameter(3, 0.25, t), kGeoInvalid);
  EXPECT_EQ(ell->MapParameter(0, 0.25, t), kGeoInvalid);
  ZqGePoint3d p;
  ASSERT_EQ(ell->Evaluate(0.5, p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(0.5, 0, 0), 1e-15));
  ASSERT_EQ(ell->Evaluate(1.75, p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(1, 0.75, 0), 1e-15));
  const std::unique_ptr<CCurve> copy(ell->Clone());
  ASSERT_EQ(copy->Evaluate(1.75, p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(1, 0.75, 0), 1e-15));
  EXPECT_EQ(CCompositeCurve().Evaluate(0, p), kGeoInvalid);
}

TEST(CompositeIntersection, CrossingsOfEverySubCurveArePaired) {
  // The line through (0.2, -0.5) and (1.2, 0.5) crosses the first leg at x = 0.7 (line 0.5) and the second at
  // y = 0.3 (line 0.8).
  const auto ell = MakeEll();
  const CLine line(ZqGePoint3d(0.2, -0.5, 0), ZqGePoint3d(1.2, 0.5, 0));
  CCurvePair* pair = nullptr;
  ASSERT_EQ(CreateCurvePair(line, *ell, 1, pair), kGeoOk);
  EXPECT_NE(dynamic_cast<CCurveCompositeCurve*>(pair), nullptr);
  delete pair;
  CRealArray onLine;
  CRealArray onEll;
  ASSERT_EQ(IntersectCurves(line, *ell, onLine, onEll, 1e-9), kGeoOk);
  ExpectCrossings(line, *ell, onLine, onEll, {{0.7, 0, 0}, {1, 0.3, 0}}, 1e-12);
  // The composite first: the factory swaps the pair, the arrays stay in the caller's order.
  ASSERT_EQ(IntersectCurves(*ell, line, onEll, onLine, 1e-9), kGeoOk);
  ExpectCrossings(*ell, line, onEll, onLine, {{0.7, 0, 0}, {1, 0.3, 0}}, 1e-12);
  // A crossing at the joint of two sub-curves is one crossing.
  const CLine diagonal(ZqGePoint3d(0, -1, 0), ZqGePoint3d(2, 1, 0));
  ASSERT_EQ(IntersectCurves(diagonal, *ell, onLine, onEll, 1e-9), kGeoOk);
  ExpectCrossings(diagonal, *ell, onLine, onEll, {{1, 0, 0}}, 1e-12);
  // No crossing at all is an answer like any other, not a failure.
  const CLine apart(ZqGePoint3d(3, 0, 0), ZqGePoint3d(3, 1, 0));
  ASSERT_EQ(IntersectCurves(apart, *ell, onLine, onEll, 1e-9), kGeoOk);
  EXPECT_EQ(onLine.Count(), 0);
  EXPECT_EQ(onEll.Count(), 0);
}

TEST(CompositeIntersection, TwoCompositesMeetWhereTheirSubCurvesDo) {
  // A second L with legs (1.2, 1.2)-(1.2, 0.2) and (1.2, 0.2)-(0.2, 0.2): its second leg crosses the first L's
  // second leg at (1, 0.2), at composite parameter 1.2 on both; no other legs meet.
  const auto ell = MakeEll();
  CCompositeCurve other;
  other.AddSubCurve(new CLine(ZqGePoint3d(1.2, 1.2, 0), ZqGePoint3d(1.2, 0.2, 0)));
  other.AddSubCurve(new CLine(ZqGePoint3d(1.2, 0.2, 0), ZqGePoint3d(0.2, 0.2, 0)));
  CCurvePair* pair = nullptr;
  ASSERT_EQ(CreateCurvePair(*ell, other, 1, pair), kGeoOk);
  EXPECT_NE(dynamic_cast<CCurveCompositeCompositeCurve*>(pair), nullptr);
  delete pair;
  CRealArray a;
  CRealArray b;
  ASSERT_EQ(IntersectCurves(*ell, other, a, b, 1e-9), kGeoOk);
  ExpectCrossings(*ell, other, a, b, {{1, 0.2, 0}}, 1e-12);
  ASSERT_EQ(a.Count(), 1);
  EXPECT_NEAR(a[0], 1.2, 1e-12);
  EXPECT_NEAR(b[0], 1.2, 1e-12);
}

}  // namespace
