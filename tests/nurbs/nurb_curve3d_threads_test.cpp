/*
 * Six threads each work on their own translated copy of one rational quadratic curve, checking
 * evaluation, inversion, splitting and length after the knot and degree edits. Workers only bump a
 * shared atomic counter, and the main thread asserts on it once all are joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "NurbsTestSupport.h"
#include "foundation/context/GkGeContext.h"
#include "nurbs/GkGeNurbCurve3d.h"

namespace {

using nurbs_test::Definition;

// Distinct curves on several threads: each thread builds, edits, evaluates and measures its own curve, and every
// answer must match the independent evaluation.
TEST(NurbCurve3dThreads, DistinctCurvesWorkSideBySide) {
  constexpr int kThreads = 6;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k) {
    threads.emplace_back([k, &failures] {
      const Definition d = nurbs_test::rationalQuadratic().movedBy(GkGeVector3d(k * 10.0, -k * 3.0, k));
      for (int round = 0; round < 30; ++round) {
        GkGe_NurbCurve3dImpl curve = nurbs_test::makeCurve(d);
        curve.insertKnot(0.3 + 0.01 * round);
        curve.elevateDegree(1);
        // With 30 rounds the modulus never wraps, so u runs from 0 to 1.45, inside the 0 to 2
        // range measured below.
        const double u = 0.05 * (round % 40);
        if (curve.evalPoint(u).distanceTo(d.at(u)) > 1e-12 * d.size()) ++failures;
        if (std::abs(curve.paramOf(d.at(u), GkGeContext::gTol) - u) > 1e-8) ++failures;
        GkGeCurve3d* a = nullptr;
        GkGeCurve3d* b = nullptr;
        curve.getSplitCurves(1.0, a, b);
        if (!a || !b) ++failures;
        // The caller owns both halves; deleting a null one is harmless.
        delete a;
        delete b;
        if (!(curve.length(0, 2, 1e-6) > 0)) ++failures;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
