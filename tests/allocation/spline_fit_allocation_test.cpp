// Every allocation of a spline fit fails in turn: each attempt must either end in std::bad_alloc, with the previous
// curve and its fit data as they were, or give the whole fit; and none may leak.

#include <KvGe/KvGe.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "allocation/FailingAllocation.h"

namespace {

using failing_allocation::armAt;
using failing_allocation::disarm;
using failing_allocation::liveBlocks;

// Everything a caller can read of a spline: its definition and its fit data, as plain numbers.
std::vector<double> stateOf(const ZqGeNurbCurve2d& curve) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZqArray<double> knots, weights;
  ZqArray<ZqGePoint2d> controlPoints, fitPoints;
  double knotTolerance = 0;
  curve.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights, knotTolerance);
  ZqGeTol fitTolerance;
  bool tangentsDefined = false;
  ZqGeVector2d startTangent, endTangent;
  const bool hasFit = curve.getFitData(fitPoints, fitTolerance, tangentsDefined, startTangent, endTangent);
  std::vector<double> state = {double(degree),
                               double(rational),
                               double(periodic),
                               knotTolerance,
                               double(hasFit),
                               fitTolerance.equalPoint(),
                               double(tangentsDefined),
                               startTangent.x,
                               startTangent.y,
                               endTangent.x,
                               endTangent.y};
  for (double k : knots) state.push_back(k);
  for (const ZqGePoint2d& p : controlPoints) state.insert(state.end(), {p.x, p.y});
  for (double w : weights) state.push_back(w);
  for (const ZqGePoint2d& p : fitPoints) state.insert(state.end(), {p.x, p.y});
  return state;
}

ZqArray<ZqGePoint2d> wave(int count, double amplitude) {
  ZqArray<ZqGePoint2d> points;
  for (int i = 0; i < count; ++i) points.append(ZqGePoint2d(i, amplitude * std::sin(0.7 * i)));
  return points;
}

// A rational quadratic of its own with fit data of its own, so that a half-done fit would show in either.
ZqGeNurbCurve2d previousCurve() {
  ZqGeNurbCurve2d curve;
  curve.setFitData(wave(4, 1), ZqGeVector2d(1, 0), ZqGeVector2d(0, 1), ZqGeTol(1e-10, 1e-10), false, false);
  ZqArray<double> knots, weights;
  for (double k : {0.0, 0.0, 0.0, 1.0, 2.0, 2.0, 2.0}) knots.append(k);
  for (double w : {1.0, 0.5, 2.0, 1.0}) weights.append(w);
  curve.set(2, knots, wave(4, 3), weights, false);
  return curve;
}

struct FitCase {
  const char* name;
  int points;
  ZqGeVector2d startTangent, endTangent;
  bool closed;
};

TEST(SplineFitAllocationFailure, EveryFailingAllocationThrowsAndLeavesThePreviousCurve) {
  const FitCase cases[] = {
      {"open, free ends", 12, ZqGeVector2d(), ZqGeVector2d(), false},
      {"open, both tangents", 12, ZqGeVector2d(1, 1), ZqGeVector2d(1, -1), false},
      {"closed", 9, ZqGeVector2d(), ZqGeVector2d(), true},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ZqArray<ZqGePoint2d> points = wave(c.points, 5);
    ZqGeNurbCurve2d whole = previousCurve();
    whole.setFitData(points, c.startTangent, c.endTangent, ZqGeTol(), c.closed, true);
    const std::vector<double> fitted = stateOf(whole);
    ASSERT_NE(fitted, stateOf(previousCurve()));

    // Each case stops at its own first failure, so that one fault is reported once.
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int failuresBefore = result.total_part_count();
    long n = 1;
    for (;; ++n) {
      const long liveBefore = liveBlocks();
      bool reachedEnd = false;
      {
        ZqGeNurbCurve2d curve = previousCurve();
        const std::vector<double> before = stateOf(curve);
        armAt(n);
        bool threw = false;
        try {
          curve.setFitData(points, c.startTangent, c.endTangent, ZqGeTol(), c.closed, true);
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        reachedEnd = disarm() < n;
        if (threw)
          EXPECT_EQ(stateOf(curve), before) << "allocation " << n << " failed and the previous curve changed";
        else
          EXPECT_EQ(stateOf(curve), fitted) << "allocation " << n << " failed, yet the fit reported no error";
      }
      EXPECT_EQ(liveBlocks(), liveBefore) << "allocation " << n << " failed and memory leaked";
      if (reachedEnd || result.total_part_count() > failuresBefore) break;
    }
    EXPECT_GT(n, 3) << "the fit should allocate";
  }
}

}  // namespace
