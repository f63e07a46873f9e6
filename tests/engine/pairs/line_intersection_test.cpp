#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "PairTestSupport.h"
#include "engine/core/CRealArray.h"
#include "engine/curves/CLine.h"
#include "engine/curves/CRay.h"
#include "engine/curves/CUnboundedLine.h"
#include "engine/pairs/CCurvePair.h"
#include "engine/pairs/CLineLine.h"
#include "engine/pairs/CurveIntersection.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using pair_test::Placement;
using pair_test::RandomPlacement;

// A segment of length `length` along `direction` (a unit vector) that passes through `x` at parameter `at`.
CLine SegmentThrough(const ZqGePoint3d& x, const ZqGeVector3d& direction, double length, double at) {
  const ZqGePoint3d start = x - direction * (at * length);
  return CLine(start, start + direction * length);
}

// Lines that cross at a small angle cross: only directions whose sine is lost in rounding are parallel.
TEST(LineLineIntersection, SmallAnglesStillCross) {
  for (const double centre : {0.0, 1e6})
    for (const double size : {1e-6, 1e-3, 1.0, 1e3, 1e6})
      for (const double angle : {1e-5, 1e-7, 1e-9}) {
        // The crossing moves along the lines by the rounding of the coordinates over the angle.
        const double slack = 64 * std::numeric_limits<double>::epsilon() * (centre + size) / (size * angle);
        if (slack > 1e-3) continue;
        SCOPED_TRACE(std::to_string(size) + " at " + std::to_string(centre) + ", angle " + std::to_string(angle));
        const ZqGePoint3d origin(centre, centre, 0);
        const CLine first(origin, origin + ZqGeVector3d(size, 0, 0));
        const double rise = 0.5 * size * std::tan(angle);
        const CLine second(origin + ZqGeVector3d(0, -rise, 0), origin + ZqGeVector3d(size, rise, 0));
        CRealArray t1, t2;
        ASSERT_EQ(IntersectCurves(first, second, t1, t2, 1e-9 * size), kGeoOk);
        ASSERT_EQ(t1.Count(), 1);
        EXPECT_NEAR(t1[0], 0.5, slack);
        EXPECT_NEAR(t2[0], 0.5, slack);
      }
  // Parallel lines, however long, do not cross.
  CRealArray t1, t2;
  ASSERT_EQ(IntersectCurves(CLine(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1e6, 0, 0)),
                            CLine(ZqGePoint3d(0, 1, 0), ZqGePoint3d(1e6, 1, 0)), t1, t2, 1e-9),
            kGeoOk);
  EXPECT_EQ(t1.Count(), 0);
}

TEST(LineLineIntersection, RecoversTheCrossingParametersAtEverySizeAndAngle) {
  kvge_test::Generator random(5);
  for (int i = 0; i < 2000; ++i) {
    const Placement place = RandomPlacement(random, i % 2 == 0);
    // Every third case is a right angle turned by a tiny amount: one direction then has a tiny but non-zero component.
    const double base = i % 3 == 0 ? LogUniform(random, 1e-8, 1e-4) : RandomAngle(random);
    const double turn = i % 3 == 0 ? std::numbers::pi / 2 : Uniform(random, 0.01, std::numbers::pi - 0.01);
    const ZqGeVector3d u1 = place.Vector(std::cos(base), std::sin(base)) / place.size;
    const ZqGeVector3d u2 = place.Vector(std::cos(base + turn), std::sin(base + turn)) / place.size;
    const ZqGePoint3d x = place.Point(Uniform(random, -1, 1), Uniform(random, -1, 1));
    const double at1 = Uniform(random, 0, 1);
    const double at2 = Uniform(random, 0, 1);
    const CLine line1 = SegmentThrough(x, u1, place.size * Uniform(random, 0.5, 2), at1);
    const CLine line2 = SegmentThrough(x, u2, place.size * Uniform(random, 0.5, 2), at2);
    CRealArray t1;
    CRealArray t2;
    ASSERT_EQ(IntersectCurves(line1, line2, t1, t2, 1e-9 * place.size), kGeoOk);
    ASSERT_EQ(t1.Count(), 1) << "case " << i;
    ASSERT_EQ(t2.Count(), 1);
    EXPECT_NEAR(t1[0], at1, 1e-9) << "case " << i;
    EXPECT_NEAR(t2[0], at2, 1e-9) << "case " << i;
  }
}

TEST(LineLineIntersection, ReportsNothingForLinesThatDoNotMeet) {
  const ZqGePoint3d o(0, 0, 0);
  struct Case {
    const char* name;
    CLine line1;
    CLine line2;
  } const cases[] = {
      {"parallel", {o, {10, 0, 0}}, {{0, 1, 0}, {10, 1, 0}}},
      {"collinear overlapping", {o, {10, 0, 0}}, {{5, 0, 0}, {15, 0, 0}}},
      {"crossing beyond the first", {o, {1, 0, 0}}, {{2, -1, 0}, {2, 1, 0}}},
      {"crossing beyond the second", {o, {10, 0, 0}}, {{5, 1, 0}, {5, 2, 0}}},
      {"perpendicular beyond the first", {o, {1, 0, 0}}, {{3, -1, 0}, {3, 1, 0}}},
      {"skew", {o, {10, 0, 0}}, {{5, -5, 1}, {5, 5, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRealArray t1;
    CRealArray t2;
    t1.Add(42);  // stale content must go
    EXPECT_EQ(IntersectCurves(c.line1, c.line2, t1, t2, 1e-9), kGeoOk);
    EXPECT_EQ(t1.Count(), 0);
    EXPECT_EQ(t2.Count(), 0);
  }
}

TEST(LineLineIntersection, ResultsFollowTheCallersOrderWhenThePairIsSwapped) {
  // A ray sorts after a segment, so the factory exchanges them; the arrays must not.
  const CRay ray(ZqGePoint3d(0, -1, 0), ZqGeVector3d(0, 2, 0));
  const CLine line(ZqGePoint3d(-1, 0, 0), ZqGePoint3d(3, 0, 0));
  CCurvePair* pair = nullptr;
  ASSERT_EQ(CreateCurvePair(ray, line, 1, pair), kGeoOk);
  ASSERT_NE(dynamic_cast<CLineLine*>(pair), nullptr);
  EXPECT_EQ(pair->IsSwapped(), 1);
  delete pair;
  CRealArray onRay;
  CRealArray onLine;
  ASSERT_EQ(IntersectCurves(ray, line, onRay, onLine, 1e-9), kGeoOk);
  ASSERT_EQ(onRay.Count(), 1);
  EXPECT_NEAR(onRay[0], 0.5, 1e-12);
  EXPECT_NEAR(onLine[0], 0.25, 1e-12);
  // Without swapping the factory falls back on the numerical pair, which finds the same crossing.
  ASSERT_EQ(CreateCurvePair(ray, line, 0, pair), kGeoOk);
  EXPECT_EQ(pair->IsSwapped(), 0);
  EXPECT_EQ(dynamic_cast<CLineLine*>(pair), nullptr);
  delete pair;
}

TEST(LineLineIntersection, UnboundedLinesCrossAnywhere) {
  const CUnboundedLine a(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 0, 0));
  const CUnboundedLine b(ZqGePoint3d(1e5, 3, 0), ZqGeVector3d(0, 1, 0));
  CRealArray ta;
  CRealArray tb;
  ASSERT_EQ(IntersectCurves(a, b, ta, tb, 1e-9), kGeoOk);
  ASSERT_EQ(ta.Count(), 1);
  EXPECT_NEAR(ta[0], 1e5, 1e-6);
  EXPECT_NEAR(tb[0], -3, 1e-9);
}

TEST(LineLineFillet, SetbackIsTheHalfTurnTangentTimesTheRadius) {
  const double r = 2.0;
  struct Case {
    const char* name;
    double turn;  // angle between the two directions
  } const cases[] = {{"right angle", std::numbers::pi / 2}, {"shallow", 0.3}, {"sharp", 2.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CLine in(ZqGePoint3d(-100, 0, 0), ZqGePoint3d(0, 0, 0));
    const CLine out(ZqGePoint3d(0, 0, 0), ZqGePoint3d(100 * std::cos(c.turn), 100 * std::sin(c.turn), 0));
    CLineLine pair(in, out, 0);
    double radius = r;
    double t1 = 0, t2 = 0;
    ASSERT_EQ(pair.Fillet(1, 1, radius, t1, t2), kGeoOk);
    const double setback = r * std::tan(c.turn / 2);
    EXPECT_NEAR(t1, 1 - setback / 100, 1e-12);
    EXPECT_NEAR(t2, setback / 100, 1e-12);
    EXPECT_DOUBLE_EQ(radius, r);
  }
}

TEST(LineLineFillet, ShortLinesShrinkTheRadius) {
  const CLine in(ZqGePoint3d(-1, 0, 0), ZqGePoint3d(0, 0, 0));
  const CLine out(ZqGePoint3d(0, 0, 0), ZqGePoint3d(0, 10, 0));
  CLineLine pair(in, out, 0);
  double radius = 5;
  double t1 = 0, t2 = 0;
  ASSERT_EQ(pair.Fillet(0.5, 1, radius, t1, t2), kGeoOk);
  EXPECT_NEAR(radius, 0.5, 1e-12);  // the half of the first line that may be taken back is 0.5 long
  EXPECT_NEAR(t1, 0.5, 1e-12);
  EXPECT_NEAR(t2, 0.05, 1e-12);
  const CLine back(ZqGePoint3d(0, 0, 0), ZqGePoint3d(-5, 0, 0));
  CLineLine reversal(in, back, 0);
  EXPECT_EQ(reversal.Fillet(1, 1, radius, t1, t2), kGeoNoResult);
}

TEST(GenericFillet, AgreesWithTheClosedFormForTwoLines) {
  // The numerical fillet offsets both curves towards the inside of the turn and intersects the offsets.
  for (const double turn : {std::numbers::pi / 2, 0.7, -1.2}) {
    SCOPED_TRACE(turn);
    const CLine in(ZqGePoint3d(-10, 0, 0), ZqGePoint3d(0, 0, 0));
    const CLine out(ZqGePoint3d(0, 0, 0), ZqGePoint3d(10 * std::cos(turn), 10 * std::sin(turn), 0));
    CCurvePair generic(in, out, 0);
    CLineLine closed(in, out, 0);
    double r1 = 2, r2 = 2;
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    ASSERT_EQ(generic.Fillet(1, 1, r1, a1, a2), kGeoOk);
    ASSERT_EQ(closed.Fillet(1, 1, r2, b1, b2), kGeoOk);
    EXPECT_NEAR(a1, b1, 1e-9);
    EXPECT_NEAR(a2, b2, 1e-9);
    EXPECT_DOUBLE_EQ(r1, 2);
  }
  const CLine in(ZqGePoint3d(-10, 0, 0), ZqGePoint3d(0, 0, 0));
  CCurvePair generic(in, in, 0);
  double r = 1, t1 = 0, t2 = 0;
  EXPECT_EQ(generic.Fillet(0, 1, r, t1, t2), kGeoInvalid);
  EXPECT_EQ(generic.Fillet(1, 1.5, r, t1, t2), kGeoInvalid);
}

TEST(SolveTrigLinear, FindsTheAnglesOfTheEquation) {
  kvge_test::Generator random(9);
  for (int i = 0; i < 500; ++i) {
    const double x = Uniform(random, -5, 5);
    const double y = Uniform(random, -5, 5);
    const double a = RandomAngle(random);
    const double c = -(x * std::cos(a) + y * std::sin(a));
    int count = 0;
    double a1 = 0, a2 = 0;
    ASSERT_EQ(SolveTrigLinear(x, y, c, count, a1, a2), kGeoOk);
    ASSERT_GE(count, 1);
    for (int k = 0; k < count; ++k) {
      const double root = k == 0 ? a1 : a2;
      EXPECT_NEAR(x * std::cos(root) + y * std::sin(root) + c, 0.0, 1e-9);
    }
    // One of the roots is the angle the equation was made from.
    const auto sameAngle = [](double p, double q) { return std::abs(std::remainder(p - q, 2 * std::numbers::pi)); };
    EXPECT_LT(std::min(sameAngle(a1, a), count == 2 ? sameAngle(a2, a) : 1.0), 1e-6);
  }
  int count = -1;
  double a1 = 0, a2 = 0;
  EXPECT_EQ(SolveTrigLinear(3, 4, 6, count, a1, a2), kGeoOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(SolveTrigLinear(3, 4, -5, count, a1, a2), kGeoOk);
  EXPECT_EQ(count, 1);
  EXPECT_NEAR(a1, std::atan2(4, 3), 1e-12);
  EXPECT_EQ(SolveTrigLinear(0, 0, 1, count, a1, a2), kGeoInvalid);
  EXPECT_EQ(count, 0);
  // Small coefficients make the same equation as large ones: cos a = -1/2.
  EXPECT_EQ(SolveTrigLinear(1e-10, 0, 0.5e-10, count, a1, a2), kGeoOk);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(std::abs(a1), 2 * std::numbers::pi / 3, 1e-12);
  EXPECT_NEAR(std::abs(a2), 2 * std::numbers::pi / 3, 1e-12);
  // Coefficients no larger than their own rounding make no equation.
  EXPECT_EQ(SolveTrigLinear(1e-10, 0, 0, count, a1, a2, 1e-9), kGeoInvalid);
}

TEST(RecordIntersection, KeepsArraysAlignedAndDropsRepeats) {
  CRealArray a;
  CRealArray b;
  ASSERT_EQ(RecordIntersection(0.5, 0.25, 0, a, b), kGeoOk);
  ASSERT_EQ(RecordIntersection(0.5 + 1e-7, 0.9, 0, a, b), kGeoOk);  // same place on the first curve
  ASSERT_EQ(RecordIntersection(0.1, 0.7, 1, a, b), kGeoOk);         // swapped: 0.7 goes first
  ASSERT_EQ(a.Count(), 2);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_DOUBLE_EQ(a[1], 0.7);
  EXPECT_DOUBLE_EQ(b[1], 0.1);
}

}  // namespace
