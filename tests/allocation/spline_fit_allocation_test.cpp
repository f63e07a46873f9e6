// Every allocation of a spline fit fails in turn, those of the spline library among them: each attempt must either
// report that memory ran out, with the previous curve and its fit data as they were, or give the whole fit; and none
// may leak.

#include <KvGe/KvGe.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "allocation/EveryAllocation.h"
#include "support/SplineState.h"

namespace {

using failing_allocation::failEachAllocation;
using failing_allocation::Heap;
using failing_allocation::Outcome;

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

void failEachAllocationOfFits(Heap heap) {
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
    const std::vector<double> previous = stateOf(previousCurve());
    ASSERT_NE(fitted, previous);

    std::optional<ZqGeNurbCurve2d> curve;
    const long made =
        failEachAllocation([&] { curve.emplace(previousCurve()); },
                           [&] { curve->setFitData(points, c.startTangent, c.endTangent, ZqGeTol(), c.closed, true); },
                           [&](Outcome outcome) {
                             EXPECT_EQ(stateOf(*curve), outcome == Outcome::kCompleted ? fitted : previous);
                             curve.reset();
                           },
                           heap);
    EXPECT_GT(made, 3) << "the fit should allocate";
  }
}

TEST(SplineFitAllocationFailure, EveryFailingOperatorNewReportsOutOfMemoryAndLeavesThePreviousCurve) {
  failEachAllocationOfFits(Heap::kOperatorNew);
}

TEST(SplineFitAllocationFailure, EveryFailingAllocationReportsOutOfMemoryAndLeavesThePreviousCurve) {
  failEachAllocationOfFits(Heap::kWhole);
}

}  // namespace
