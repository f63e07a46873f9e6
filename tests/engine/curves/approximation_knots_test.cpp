// The knots of a cubic approximation of any curve.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/curves/CCurve.h"
#include "engine/spline/CKnots.h"
#include "support/EngineTestCurves.h"

namespace {

using kvge_test::TestArc;
using kvge_test::TestParabola;

std::unique_ptr<CKnots> Knots(const CCurve& curve, double tolerance) {
  CKnots* raw = nullptr;
  EXPECT_EQ(curve.ApproximationKnots(tolerance, raw), kGeoOk);
  return std::unique_ptr<CKnots>(raw);
}

TEST(ApproximationKnots, ACircleGetsEvenSpansThatShrinkWithTheTolerance) {
  const TestArc arc(ZqGePoint3d(), 10.0, 0.5, 4.0);
  std::unique_ptr<CKnots> coarse = Knots(arc, 1e-3), fine = Knots(arc, 1e-5);
  ASSERT_TRUE(coarse && fine);
  for (const CKnots* knots : {coarse.get(), fine.get()}) {
    ASSERT_GE(knots->Count(), 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ((*knots)[i], 0.5);
    EXPECT_NEAR(knots->Span(), 3.5, 1e-12);
    // Interior knots ascend strictly, and a curve of constant curvature gets spans of one size.
    double smallest = 1e30, largest = 0.0;
    for (int i = 4; i < knots->Count(); ++i) {
      const double next = i + 1 < knots->Count() ? (*knots)[i + 1] : 4.0;
      ASSERT_GT(next, (*knots)[i]);
      if (i + 1 < knots->Count()) {
        smallest = std::min(smallest, next - (*knots)[i]);
        largest = std::max(largest, next - (*knots)[i]);
      }
    }
    EXPECT_LT(largest, 2.0 * smallest);
  }
  // A cubic's error falls with the fourth power of the span: 100 times the accuracy needs about 100^(1/4) times
  // the spans.
  const double ratio = static_cast<double>(fine->Count() - 4) / (coarse->Count() - 4);
  EXPECT_GT(ratio, 2.0);
  EXPECT_LT(ratio, 5.0);
}

TEST(ApproximationKnots, CubicsNeedOneSpanAndClosedCurvesJoinSmoothly) {
  const TestParabola parabola(3.0, -1.0, 2.0);
  std::unique_ptr<CKnots> knots = Knots(parabola, 1e-6);
  ASSERT_TRUE(knots);
  EXPECT_EQ(knots->Count(), 4);
  EXPECT_NEAR(knots->Span(), 3.0, 1e-12);
  // A whole circle has equal derivatives at both ends: its start knot is only doubled.
  const TestArc circle(ZqGePoint3d(), 1.0, 0.0, 2 * std::numbers::pi);
  knots = Knots(circle, 1e-4);
  ASSERT_TRUE(knots);
  EXPECT_EQ((*knots)[0], (*knots)[1]);
  EXPECT_GT((*knots)[2], (*knots)[1]);
  CKnots* raw = nullptr;
  EXPECT_EQ(circle.ApproximationKnots(3e-8, raw), kGeoNearZero);
  EXPECT_EQ(raw, nullptr);
}

TEST(ApproximationKnots, AToleranceNeedingTooManyKnotsIsEasedUntilTheyFit) {
  // A circle of radius 1e4 within 1e-7 needs about 2200 spans of the walk, more than a knot vector holds: the walk
  // retries with a larger tolerance and still hands back a valid vector.
  const TestArc circle(ZqGePoint3d(), 1e4, 0.0, 2 * std::numbers::pi);
  std::unique_ptr<CKnots> knots = Knots(circle, 1e-7);
  ASSERT_TRUE(knots);
  EXPECT_LE(knots->Count(), CKnots::kMaxKnots);
  // The vector is the one the four times larger tolerance gives at the first try.
  std::unique_ptr<CKnots> eased = Knots(circle, 4e-7);
  ASSERT_TRUE(eased);
  EXPECT_EQ(knots->Count(), eased->Count());
  EXPECT_NEAR(knots->Span(), 2 * std::numbers::pi, 1e-12);
  CKnots copy(*knots);
  EXPECT_EQ(copy.Validate(), kGeoOk);
}

}  // namespace
