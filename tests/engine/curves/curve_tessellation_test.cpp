// The generic chord-tolerance tessellation and the flatness sample of the abstract curve.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "engine/curves/CCurve.h"
#include "support/EngineTestCurves.h"
#include "support/GeMatchers.h"
#include "support/Random.h"
#include "support/RecordingSink.h"

namespace {

using kvge_test::IsNear;
using kvge_test::RecordingSink;
using kvge_test::TestArc;
using kvge_test::TestParabola;
using kvge_test::TestStraight;

// Tolerances run from 1e-4 to 1e-2 of the radius, so the widest step allowed, 2 acos(1 - tolerance
// / size), lies between about 0.028 and 0.28 radians whatever the size of the arc.
TEST(CurveTessellation, ChordsStayWithinTheToleranceOfTheCurve) {
  kvge_test::Generator random(51);
  for (int i = 0; i < 30; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    const double start = Uniform(random, -3, 0), end = start + Uniform(random, 0.5, 6);
    const TestArc arc(RandomPoint<ZqGePoint3d>(random, size), size, start, end);
    const double tolerance = size * LogUniform(random, 1e-4, 1e-2);
    RecordingSink sink;
    ASSERT_EQ(arc.Tessellate(start, end, tolerance, nullptr, sink), kGeoOk);
    ASSERT_GE(sink.points.size(), 2u);
    EXPECT_EQ(sink.params.front(), start);
    EXPECT_EQ(sink.params.back(), end);
    for (size_t k = 1; k < sink.points.size(); ++k) {
      // Strict growth rules out repeated parameters, which would give chords of no length.
      ASSERT_GT(sink.params[k], sink.params[k - 1]);
      // The sagitta of a circular chord spanning the angle da is r (1 - cos(da / 2)).
      const double da = sink.params[k] - sink.params[k - 1];
      EXPECT_LE(size * (1 - std::cos(da / 2)), tolerance);
      ZqGePoint3d p;
      arc.Evaluate(sink.params[k], p);
      EXPECT_THAT(sink.points[k], IsNear(p, 1e-12 * size));
    }
  }
}

TEST(CurveTessellation, IsRepeatableAndLeavesTheProcessGeneratorAlone) {
  const TestArc arc(ZqGePoint3d(), 3.0, 0.0, 5.0);
  std::srand(77);
  // The first number after seed 77 is the witness: after reseeding and tessellating, rand() must
  // still return it, which it would not if Tessellate had drawn from the same generator.
  const int expected = std::rand();
  RecordingSink first, second;
  std::srand(77);
  ASSERT_EQ(arc.Tessellate(0.0, 5.0, 1e-3, nullptr, first), kGeoOk);
  EXPECT_EQ(std::rand(), expected);
  ASSERT_EQ(arc.Tessellate(0.0, 5.0, 1e-3, nullptr, second), kGeoOk);
  EXPECT_EQ(first.params, second.params);
}

TEST(CurveTessellation, StraightPiecesNeedOnlyTheirEnds) {
  // The end at t = 2 is (1 + 2 * 3, 2 + 2 * 4, 3) = (7, 10, 3).
  const TestStraight line(ZqGePoint3d(1, 2, 3), ZqGeVector3d(3, 4, 0), 0.0, 2.0);
  RecordingSink sink;
  ASSERT_EQ(line.TessellateWhole(1e-6, nullptr, sink), kGeoOk);
  ASSERT_EQ(sink.points.size(), 2u);
  EXPECT_THAT(sink.points[1], IsNear(ZqGePoint3d(7, 10, 3), 1e-15));
  // With true the sink leaves out the start point, so the end at 2.0 is the only one recorded.
  RecordingSink omitting(true);
  ASSERT_EQ(line.Tessellate(0.5, 2.0, 1e-6, nullptr, omitting), kGeoOk);
  ASSERT_EQ(omitting.params.size(), 1u);
  EXPECT_EQ(omitting.params[0], 2.0);
}

TEST(CurveTessellation, TooManyPointsOrAnEmptyRange) {
  const TestArc arc(ZqGePoint3d(), 1e4, 0.0, 2 * std::numbers::pi);
  RecordingSink sink;
  // A sagitta of 1e-9 on a radius of 1e4 allows steps of about 9e-7 radians, some seven million
  // for the turn. The count stops at 4096, and the points already sent stay in the sink.
  EXPECT_EQ(arc.Tessellate(0.0, 2 * std::numbers::pi, 1e-9, nullptr, sink), kGeoNoResult);
  EXPECT_EQ(sink.points.size(), 4096u);
  EXPECT_LT(sink.params.back(), 2 * std::numbers::pi);
  RecordingSink none;
  // A range of 1e-7 counts as empty: success, but no points.
  EXPECT_EQ(arc.Tessellate(1.0, 1.0 + 1e-7, 1e-3, nullptr, none), kGeoOk);
  EXPECT_TRUE(none.points.empty());
  EXPECT_EQ(arc.Tessellate(std::nan(""), 1.0, 1e-3, nullptr, none), kGeoBadInput);
  EXPECT_EQ(arc.Tessellate(0.0, std::numeric_limits<double>::infinity(), 1e-3, nullptr, none), kGeoBadInput);
  EXPECT_TRUE(none.points.empty());
}

TEST(CurveTessellation, SampleFlatnessMeasuresFourthDifferences) {
  // A quadratic has no fourth difference.
  const TestParabola parabola(2.0, -1.0, 1.0);
  ZqGePoint3d points[9];
  // The caller supplies the start in points[0]; the nine points divide the range into eight equal
  // steps.
  parabola.Evaluate(-1.0, points[0]);
  double error = 1.0;
  EXPECT_EQ(parabola.SampleFlatness(-1.0, 2.0, 1e-9, points, error), kGeoOk);
  EXPECT_NEAR(error, 0.0, 1e-12);
  // On a circle of radius r the fourth difference at spacing h has length r (2 sin(h / 2))^4.
  const double r = 5.0, span = 2.0;
  const TestArc arc(ZqGePoint3d(), r, 0.0, span);
  arc.Evaluate(0.0, points[0]);
  // Five points at spacing span / 4 give h / 2 = span / 8, so this is about 0.2997.
  const double whole = r * std::pow(2 * std::sin(span / 8), 4);
  EXPECT_EQ(arc.SampleFlatness(0.0, span, whole * 0.99, points, error), kGeoNoResult);
  EXPECT_NEAR(error, whole, 1e-12);
  // The limit, about 0.3027, lets the coarse difference pass, but the finer one at spacing span /
  // 8, scaled by 16, is about 0.3093 and still fails. The error reported is that of the last check
  // made.
  EXPECT_EQ(arc.SampleFlatness(0.0, span, whole * 1.01, points, error), kGeoNoResult);
  const double half = 16 * r * std::pow(2 * std::sin(span / 16), 4);
  EXPECT_NEAR(error, half, 1e-12);
  EXPECT_EQ(arc.SampleFlatness(0.0, span, half * 1.01, points, error), kGeoOk);
  ZqGePoint3d p;
  // An odd index exists only at the finer spacing, so this checks the points added by the second
  // pass.
  arc.Evaluate(span * 5 / 8, p);
  EXPECT_THAT(points[5], IsNear(p, 1e-15));
}

}  // namespace
