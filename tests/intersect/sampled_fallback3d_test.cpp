// A curve of a kind without pair routines keeps the sampled intersection, which only appends to its outputs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "curves/3d/GkGeLineSeg3d.h"
#include "support/GeMatchers.h"
#include "tests/intersect/PairTestSupport.h"

namespace {

using kvge_pairs_test::Outputs;

const auto* const kInstalled = testing::AddGlobalTestEnvironment(new kvge_pairs_test::PairsInstalled);

// A parabola y = x^2 over [from, to] (by default [-2, 2]) in z = 1, moved by `offset` on every axis, known to the
// kernel only as a generic curve.
class Parabola : public GkGeCurve3dImpl {
 public:
  Parabola(double from = -2.0, double to = 2.0, double offset = 0.0) : from_(from), to_(to), offset_(offset) {}
  void getInterval(GkGeInterval& interval) const override { interval.set(from_, to_); }
  GkGePoint3d evalPoint(double t, int, GkArray<GkGeVector3d>&) const override {
    return {offset_ + t, offset_ + t * t, offset_ + 1.0};
  }
  using GkGeCurve3dImpl::evalPoint;
  double paramOf(const GkGePoint3d& p, const GkGeTol&) const override { return p.x - offset_; }

 private:
  double from_, to_, offset_;
};

// A handle that takes a curve object of the test's own kind.
class Handle : public GkGeCurve3d {
 public:
  explicit Handle(GkGeCurve3dImpl* curve) : GkGeCurve3d(curve) {}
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

// Curves that run together share a stretch: one overlap on each, over the common parameters, and no crossings
// inside it; also far from the origin, and with the finest tolerance, where the samples number in the hundreds of
// thousands.
TEST(SampledFallback3d, CurvesThatRunTogetherOverlap) {
  struct Case {
    const char* name;
    double from, to;   // of the second parabola; the first runs over [-2, 2]
    double low, high;  // the common parameters
  };
  const Case cases[] = {{"the same curve", -2.0, 2.0, -2.0, 2.0}, {"a common part", 0.0, 3.0, 0.0, 2.0}};
  for (const Case& c : cases)
    for (double offset : {0.0, 1e6}) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << offset);
      const Parabola first(-2.0, 2.0, offset);
      const Handle second(new Parabola(c.from, c.to, offset));
      Outputs out;
      const auto started = std::chrono::steady_clock::now();
      ASSERT_TRUE(first.intersectWith(second, out.points, out.onA, out.onB, out.overlapsA, out.overlapsB, GkGeTol()));
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      // The crossing is timed against sampling both curves as finely, on the same machine and build: work that
      // follows the samples takes about three times as long, work that grows with their square far longer.
      constexpr double kMostSamplingTimes = 20.0;
      const auto sampling = std::chrono::steady_clock::now();
      GkArray<GkGePoint3d> samples;
      GkArray<double> parameters;
      first.getSamplePoints(-2.0, 2.0, GkGeTol().equalPoint(), samples, &parameters);
      Parabola(c.from, c.to, offset).getSamplePoints(c.from, c.to, GkGeTol().equalPoint(), samples, &parameters);
      const double samplingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sampling).count();
      EXPECT_LT(seconds, kMostSamplingTimes * samplingSeconds) << "the work grows faster than the samples";
      EXPECT_TRUE(out.appendedOnly());
      EXPECT_EQ(out.found(), 0);
      ASSERT_EQ(out.overlapsA.length(), 2);
      for (const GkGeInterval& overlap : {out.overlapsA[1], out.overlapsB[1]}) {
        EXPECT_NEAR(overlap.lowerBound(), c.low, 1e-4);
        EXPECT_NEAR(overlap.upperBound(), c.high, 1e-4);
      }
    }
}

}  // namespace
