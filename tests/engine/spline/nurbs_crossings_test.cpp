/*
 * Checks how a spline meets straight curves: how many times it crosses a line, and which crossings
 * lie nearest on either side of the line's origin. Circles with known crossings serve as the main
 * fixture, with a periodic ring to check that nothing is counted twice. Results come back through
 * arguments that the callee updates instead of overwriting, so the starting values matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NurbsTestCurves.h"
#include "engine/curves/CLine.h"
#include "engine/curves/CRay.h"
#include "engine/curves/CUnboundedLine.h"
#include "engine/spline/CNURBS.h"

namespace {

using nurbs_test::Circle;
using nurbs_test::MakeSpline;

// The count must start at zero here, because IntersectionCount adds to what it is given.
int CrossingsOf(const CNURBS& curve, const CCurve& line) {
  int count = 0;
  EXPECT_EQ(curve.IntersectionCount(line, count), kGeoOk);
  return count;
}

TEST(CNURBSCrossings, CountsDistinctCrossingsAheadOfTheLineStart) {
  const auto circle = Circle(1.0);
  struct Case {
    const char* name;
    CLine line;
    int count;
  };
  // Crossings count only between the line's two ends: from the centre the one behind the start is
  // left out, and a line ending at x = 0.5 never reaches the circle. A crossing at the start point
  // itself is not counted either, so the line from (0, -1) has only the one at (0, 1).
  const Case cases[] = {
      {"through", CLine(ZqGePoint3d(-5, 0.5, 0), ZqGePoint3d(5, 0.5, 0)), 2},
      {"from the centre", CLine(ZqGePoint3d(0, 0, 0), ZqGePoint3d(5, 0.3, 0)), 1},
      {"short of the curve", CLine(ZqGePoint3d(0, 0, 0), ZqGePoint3d(0.5, 0, 0)), 0},
      // Tangent at the control point (0, 1): the curve touches and turns back, no sign change.
      {"touching", CLine(ZqGePoint3d(-5, 1, 0), ZqGePoint3d(5, 1, 0)), 0},
      // Through (0, 1) and (0, -1), where samples lie exactly on the line.
      {"through exact samples", CLine(ZqGePoint3d(0, -5, 0), ZqGePoint3d(0, 5, 0)), 2},
      {"starting on the curve", CLine(ZqGePoint3d(0, -1, 0), ZqGePoint3d(0, 5, 0)), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CrossingsOf(*circle, c.line), c.count);
  }
  // A ray reaches crossings however far.
  EXPECT_EQ(CrossingsOf(*circle, CRay(ZqGePoint3d(-10, 0.2, 0), ZqGeVector3d(1, 0, 0))), 2);
  int count = 7;  // the count is added to
  ASSERT_EQ(circle->IntersectionCount(CLine(ZqGePoint3d(-5, 0, 0), ZqGePoint3d(5, 0.1, 0)), count), kGeoOk);
  EXPECT_EQ(count, 9);
}

TEST(CNURBSCrossings, RefusesWhatIsNoLine) {
  const auto circle = Circle(1.0);
  int count = 0;
  EXPECT_EQ(circle->IntersectionCount(*Circle(2.0), count), kGeoInvalid);
  // The line is only 1e-5 long and gives no usable direction. Neither refusal touches the count.
  EXPECT_EQ(circle->IntersectionCount(CLine(ZqGePoint3d(1, 1, 0), ZqGePoint3d(1, 1 + 1e-5, 0)), count), kGeoDegenerate);
  EXPECT_EQ(count, 0);
}

TEST(CNURBSCrossings, NearestOnEitherSideOfTheOrigin) {
  const auto circle = Circle(1.0, ZqGePoint3d(0.5, 0, 0));
  const CUnboundedLine axis(ZqGePoint3d(0, 0, 0), ZqGeVector3d(2, 0, 0));  // parameters are half the x
  // Each bound starts on the far side of any answer, so that a crossing can move it: p and s come
  // down, q and r go up. The circle meets the axis at x = 1.5 and x = -0.5, which are parameters
  // 0.75 and -0.25 for a direction of length 2.
  double p = 1e30, q = -1e30, r = -1e30, s = 1e30;
  ASSERT_EQ(circle->NearestIntersection(axis, 0, &p, &q, &r, &s), kGeoOk);
  EXPECT_NEAR(p, 0.75, 1e-9);
  EXPECT_NEAR(q, 0.75, 1e-9);
  EXPECT_NEAR(r, -0.25, 1e-9);
  EXPECT_NEAR(s, -0.25, 1e-9);

  // With the flag, bounds at zero stay; the others still move. Null bounds are skipped.
  double zero = 0.0, far = -1e30;
  ASSERT_EQ(circle->NearestIntersection(axis, 1, &zero, &far, nullptr, nullptr), kGeoOk);
  EXPECT_EQ(zero, 0.0);
  EXPECT_NEAR(far, 0.75, 1e-9);
  EXPECT_EQ(circle->NearestIntersection(*circle, 0, &p, &q, &r, &s), kGeoInvalid);
}

TEST(CNURBSCrossings, PeriodicCurveCountsEachCrossingOnce) {
  // The line y = 0.05 cuts the closed curve once on each side. Going on past one period would meet
  // the same crossings again.
  const auto ring = MakeSpline(2, {0, 1, 2, 3}, 4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
  EXPECT_EQ(CrossingsOf(*ring, CLine(ZqGePoint3d(-5, 0.05, 0), ZqGePoint3d(5, 0.05, 0))), 2);
}

}  // namespace
