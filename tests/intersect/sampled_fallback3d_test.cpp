// A curve of a kind without pair routines keeps the sampled intersection, which only appends to its outputs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "curves/3d/GkGeLineSeg3d.h"
#include "support/GeMatchers.h"
#include "tests/intersect/PairTestSupport.h"

namespace {

using kvge_pairs_test::Outputs;

const auto* const kInstalled = testing::AddGlobalTestEnvironment(new kvge_pairs_test::PairsInstalled);

// A parabola y = x^2 over [-2, 2] in z = 1, known to the kernel only as a generic curve.
class Parabola : public GkGeCurve3dImpl {
 public:
  void getInterval(GkGeInterval& interval) const override { interval.set(-2.0, 2.0); }
  GkGePoint3d evalPoint(double t, int, GkArray<GkGeVector3d>&) const override { return {t, t * t, 1.0}; }
  using GkGeCurve3dImpl::evalPoint;
  double paramOf(const GkGePoint3d& p, const GkGeTol&) const override { return p.x; }
};

TEST(SampledFallback3d, CrossingsAreAppendedAfterWhatTheArraysHeld) {
  const Parabola parabola;
  const GkGeLineSeg3d chord(GkGePoint3d(-3, 1, 1), GkGePoint3d(3, 1, 1));
  Outputs out;
  ASSERT_TRUE(parabola.intersectWith(chord, out.points, out.onA, out.onB, out.overlapsA, out.overlapsB, GkGeTol()));
  EXPECT_TRUE(out.appendedOnly());
  ASSERT_EQ(out.found(), 2);
  for (int k = 1; k <= 2; ++k) {
    // The chords of the samples cross y = 1 within the sampling tolerance of x = -1 and x = 1.
    EXPECT_NEAR(std::abs(out.points[k].x), 1.0, 1e-4);
    EXPECT_NEAR(out.onA[k], out.points[k].x, 1e-12);
    EXPECT_THAT(chord.evalPoint(out.onB[k]), IsNear(out.points[k], 1e-12));
  }
}

}  // namespace
