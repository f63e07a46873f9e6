/*
 * Checks how a degree 3 curve is built from fit points, end tangents and a knot rule, and how it
 * answers when that fit data is edited, reversed, refused or purged. The tests rely on one
 * relation: point i must lie on the curve at the parameter its rule assigns, so evaluating there
 * and comparing with the input point verifies the whole build. One test recomputes those
 * parameters independently, while others write them out by hand from simple coordinates. Every
 * test makes its own curves and shares only the global tolerance, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <KvGe/GkError.h>

#include <cmath>
#include <functional>
#include <vector>

#include "NurbsTestSupport.h"
#include "foundation/context/GkGeContext.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

// Copies in order and keeps repeated points, which the duplicate test depends on; it also lets a
// braced list of coordinates be passed straight to the curve.
GkArray<GkGePoint3d> pointArray(const std::vector<GkGePoint3d>& points) {
  GkArray<GkGePoint3d> a;
  for (const GkGePoint3d& p : points) a.append(p);
  return a;
}

// The parameter the fit gives point i: chord, square-root chord or index sums.
std::vector<double> expectedParams(const std::vector<GkGePoint3d>& p, GkGeKnotParameterization rule) {
  std::vector<double> u = {0.0};
  for (std::size_t i = 1; i < p.size(); ++i) {
    const double chord = p[i].distanceTo(p[i - 1]);
    // Each parameter is the previous one plus a step, so the values are running sums from 0. For
    // (0,0,0), (3,4,0), (3,4,12) the chords are 5 and 12: chord length gives 0, 5, 17, uniform
    // gives 0, 1, 2, and square root gives 0, about 2.236, about 5.700.
    u.push_back(u.back() + (rule == kKnotsUniform ? 1.0 : rule == kKnotsBySqrtChordLength ? std::sqrt(chord) : chord));
  }
  return u;
}

TEST(NurbCurve3dFit, PassesThroughItsPointsWithItsTangents) {
  kvge_test::Generator random(71);
  for (const GkGeKnotParameterization rule : {kKnotsByChordLength, kKnotsBySqrtChordLength, kKnotsUniform}) {
    for (int trial = 0; trial < 6; ++trial) {
      SCOPED_TRACE(::testing::Message() << "rule " << rule << " trial " << trial);
      const double size = kvge_test::LogUniform(random, 1e-3, 1e5);
      // Odd trials move the points millions of units from the origin, where coordinates carry
      // fewer digits after the point. The tolerances below therefore grow with the offset as well
      // as with the size.
      const GkGeVector3d offset = trial % 2 ? GkGeVector3d(3e6, -2e6, 1e6) : GkGeVector3d();
      std::vector<GkGePoint3d> p;
      // The counts run 2, 5, 8, 11, 14, 17, starting at the smallest fit that gives a curve.
      // Tangents are on for trials 0 and 3, so they are tried with 2 points near the origin and 11
      // points far from it.
      const int n = 2 + trial * 3;
      for (int i = 0; i < n; ++i) p.push_back(kvge_test::RandomPoint<GkGePoint3d>(random, size) + offset);
      const bool tangents = trial % 3 == 0;
      const GkGeVector3d start = tangents ? GkGeVector3d(1, 2, -1) : GkGeVector3d();
      const GkGeVector3d end = tangents ? GkGeVector3d(-2, 0.5, 1) : GkGeVector3d();
      GkGe_NurbCurve3dImpl curve(3, pointArray(p), start, end, tangents, tangents, rule, GkGeContext::gTol);
      const std::vector<double> u = expectedParams(p, rule);
      const double tol = 1e-12 * (size + offset.length());
      for (int i = 0; i < n; ++i) EXPECT_THAT(curve.evalPoint(u[i]), IsNear(p[i], tol)) << i;
      if (tangents) {
        GkArray<GkGeVector3d> d;
        // Derivatives land in the array from the first order up, so d[0] is the first derivative.
        // It must match the given tangent in length as well as direction.
        curve.evalPoint(u.front(), 1, d);
        EXPECT_THAT(d[0], IsNear(start, 1e-9 * start.length()));
        curve.evalPoint(u.back(), 1, d);
        EXPECT_THAT(d[0], IsNear(end, 1e-9 * end.length()));
      } else {
        // Natural ends: no curvature at either end.
        GkArray<GkGeVector3d> d;
        curve.evalPoint(u.front(), 2, d);
        const double range = u.back() - u.front();
        // A second derivative has the unit of length over parameter squared, so the bound is
        // divided by the squared range to mean the same under every knot rule.
        EXPECT_LE(d[1].length(), 1e-8 * (size + offset.length()) / (range * range));
      }
    }
  }
}

TEST(NurbCurve3dFit, KnotsFollowTheParameterisation) {
  GkGe_NurbCurve3dImpl two(3, pointArray({{0, 0, 0}, {1, 0, 0}}), GkGeVector3d(), GkGeVector3d(), false, false,
                           kKnotsByChordLength, GkGeContext::gTol);
  const std::vector<double> twoKnots = {0, 0, 0, 0, 1, 1, 1, 1};
  // A clamped cubic through n points has n + 6 knots and n + 2 control points: 8 and 4 here, where
  // the single chord of length 1 sets the end knots to 0 and 1.
  ASSERT_EQ(two.numKnots(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(two.knotAt(i), twoKnots[i]);
  // With both ends free, two points must give a straight segment, so no control point may leave
  // the x axis.
  for (int i = 0; i < two.numControlPoints(); ++i) {
    EXPECT_EQ(two.controlPointAt(i).y, 0.0);
    EXPECT_EQ(two.controlPointAt(i).z, 0.0);
  }

  GkGe_NurbCurve3dImpl three(3, pointArray({{0, 0, 0}, {5, 1, 0}, {6, 3, 0}}), GkGeVector3d(), GkGeVector3d(), false,
                             false, kKnotsUniform, GkGeContext::gTol);
  // The chords are about 5.10 and 2.24, yet the uniform rule ignores them and puts the one
  // interior knot at 1.
  const std::vector<double> threeKnots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  ASSERT_EQ(three.numKnots(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(three.knotAt(i), threeKnots[i]);

  // A start tangent T over a first span h puts the second control point at P0 + h T / 3.
  const GkGeVector3d t(0, 3, 0);
  GkGe_NurbCurve3dImpl tangent(3, pointArray({{0, 0, 0}, {2, 0, 0}, {4, 1, 0}}), t, GkGeVector3d(), true, false,
                               kKnotsUniform, GkGeContext::gTol);
  // Here h is 1 and T is (0,3,0), so the second control point is (0,0,0) + (0,1,0).
  EXPECT_THAT(tangent.controlPointAt(1), IsNear(GkGePoint3d(0, 1, 0), 1e-15));
}

TEST(NurbCurve3dFit, StoredKnotsGiveTheParametersAndDuplicatesDropTheirOwn) {
  // Five points with two repeated ones; each repeat takes its own knot with it.
  const GkGePoint3d a(0, 0, 0), b(2, 1, 0), c(3, -1, 1);
  // Five points take 5 + 6 = 11 knots, and the distinct values 0, 1, 2, 3, 4 are the parameters of
  // a, a, b, b, c in turn.
  const std::vector<double> k = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
  GkGe_NurbCurve3dImpl curve(3);
  ASSERT_TRUE(curve.setFitData(GkGeKnotVector(11, k.data()), pointArray({a, a, b, b, c}), GkGeVector3d(),
                               GkGeVector3d(), GkGeContext::gTol, false));
  EXPECT_EQ(curve.numFitPoints(), 3);
  EXPECT_THAT(curve.evalPoint(0), IsNear(a, 1e-14));
  // The first of each equal pair survives with its knot: a keeps 0 and b keeps 2, while 1 and 3
  // go. Had the later b been kept, it would sit at 3 instead.
  EXPECT_THAT(curve.evalPoint(2), IsNear(b, 1e-14));
  EXPECT_THAT(curve.evalPoint(4), IsNear(c, 1e-14));

  // Three points need 9 knots, so 10 are refused with an error rather than trimmed.
  EXPECT_EQ(ErrorCodeOf([&] {
              curve.setFitData(GkGeKnotVector(10, k.data()), pointArray({a, b, c}), GkGeVector3d(), GkGeVector3d(),
                               GkGeContext::gTol, false);
            }),
            kGeInvalidInput);
  EXPECT_EQ(curve.numFitPoints(), 3);
}

TEST(NurbCurve3dFit, StoredKnotsOfTheWrongCountGiveWayToChordLength) {
  const std::vector<GkGePoint3d> p = {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}};
  GkGe_NurbCurve3dImpl curve(3, pointArray(p), GkGeVector3d(), GkGeVector3d(), false, false, kKnotsByChordLength,
                             GkGeContext::gTol);
  ASSERT_TRUE(curve.setFitKnotParameterization(kKnotsStored));
  // Nine stored knots served three points, but four need ten, so the build falls back to chord
  // sums: 0, 5 and 17 for the first three points.
  ASSERT_TRUE(curve.addFitPointAt(3, GkGePoint3d(0, 0, 20)));  // the stored knots no longer fit
  EXPECT_THAT(curve.evalPoint(0), IsNear(p[0], 1e-13));
  EXPECT_THAT(curve.evalPoint(5), IsNear(p[1], 1e-13));
  EXPECT_THAT(curve.evalPoint(17), IsNear(p[2], 1e-13));
}

TEST(NurbCurve3dFit, EditsRebuildTheCurve) {
  std::vector<GkGePoint3d> p = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  GkGe_NurbCurve3dImpl curve(3, pointArray(p), GkGeVector3d(), GkGeVector3d(), false, false, kKnotsUniform,
                             GkGeContext::gTol);
  EXPECT_THAT(curve.evalPoint(2), IsNear(p[2], 1e-14));
  ASSERT_TRUE(curve.setFitPointAt(2, GkGePoint3d(2, -5, 1)));
  EXPECT_THAT(curve.evalPoint(2), IsNear(GkGePoint3d(2, -5, 1), 1e-14));
  // Index 4 is one past the last point, which is invalid for replacing but valid for adding, where
  // it appends.
  EXPECT_FALSE(curve.setFitPointAt(4, GkGePoint3d()));

  // A point equal to its neighbour within the fit tolerance is not added, and that still counts as success.
  EXPECT_TRUE(curve.addFitPointAt(4, GkGePoint3d(3, 1, 1e-12)));
  EXPECT_EQ(curve.numFitPoints(), 4);
  EXPECT_TRUE(curve.addFitPointAt(0, GkGePoint3d(-1, 0, 0)));
  EXPECT_EQ(curve.numFitPoints(), 5);
  // Parameters are counted again from the new first point, so it takes 0 and the others move up by
  // one; deleting it moves them back.
  EXPECT_THAT(curve.evalPoint(0), IsNear(GkGePoint3d(-1, 0, 0), 1e-14));
  EXPECT_TRUE(curve.deleteFitPointAt(0));
  EXPECT_THAT(curve.evalPoint(0), IsNear(p[0], 1e-14));

  // A zero tangent leaves its end free.
  ASSERT_TRUE(curve.setFitTangents(GkGeVector3d(), GkGeVector3d(0, 1, 0)));
  GkGeVector3d s, e;
  // Both flags start at the opposite of the expected result, so the checks pass only if the call
  // writes them.
  bool sd = true, ed = false;
  curve.getFitTangents(s, e, sd, ed);
  EXPECT_FALSE(sd);
  EXPECT_TRUE(ed);
  GkArray<GkGeVector3d> d;
  curve.evalPoint(3, 1, d);
  EXPECT_THAT(d[0], IsNear(GkGeVector3d(0, 1, 0), 1e-13));

  // Purging keeps the curve and drops the fit data.
  const GkGePoint3d before = curve.evalPoint(1.5);
  ASSERT_TRUE(curve.purgeFitData());
  EXPECT_FALSE(curve.hasFitData());
  // The zero tolerance demands the identical point, so purging may not rebuild or disturb the
  // control points.
  EXPECT_THAT(curve.evalPoint(1.5), IsNear(before, 0.0));
  EXPECT_FALSE(curve.purgeFitData());
}

TEST(NurbCurve3dFit, FitDataThatIsNotFiniteIsRefused) {
  const double nan = std::nan("");
  const std::vector<GkGePoint3d> p = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  const std::vector<double> k = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  // Pairs a label for the failure trace with one edit that feeds in a non-finite value; each edit
  // is run on a fresh curve.
  struct Case {
    const char* name;
    std::function<void(GkGe_NurbCurve3dImpl&)> edit;
  };
  const std::vector<Case> cases = {
      {"set point", [&](auto& c) { c.setFitPointAt(1, GkGePoint3d(nan, 0, 0)); }},
      {"add point", [&](auto& c) { c.addFitPointAt(2, GkGePoint3d(0, INFINITY, 0)); }},
      {"tangent", [&](auto& c) { c.setFitTangents(GkGeVector3d(nan, 0, 0), GkGeVector3d(), true, false); }},
      {"points",
       [&](auto& c) {
         // Two points are passed against the curve's four, so a partial replacement would show up
         // in the point count checked below.
         c.setFitData(pointArray({p[0], {nan, 1, 1}}), GkGeVector3d(), GkGeVector3d(), kKnotsUniform,
                      GkGeContext::gTol);
       }},
      {"short form",
       [&](auto& c) {
         c.setFitData(3, pointArray({p[0], {1, nan, 1}}), GkGeContext::gTol);
       }},
      {"knots",
       [&](auto& c) {
         std::vector<double> bad = k;
         // Only an interior knot is spoiled, so the count of 10 for four points still fits and the
         // value alone must cause the refusal.
         bad[5] = nan;
         c.setFitData(GkGeKnotVector(10, bad.data()), pointArray(p), GkGeVector3d(), GkGeVector3d(), GkGeContext::gTol,
                      false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkGe_NurbCurve3dImpl curve(3, pointArray(p), GkGeVector3d(), GkGeVector3d(), false, false, kKnotsUniform,
                               GkGeContext::gTol);
    EXPECT_EQ(ErrorCodeOf([&] { c.edit(curve); }), kGeInvalidInput);
    // A refused edit must leave the earlier state whole: all four points remain, and the curve
    // still meets them at 0, 1, 2, 3.
    EXPECT_EQ(curve.numFitPoints(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_THAT(curve.evalPoint(i), IsNear(p[i], 1e-14));
  }
}

TEST(NurbCurve3dFit, ReversalRunsTheFitDataBackwards) {
  const std::vector<GkGePoint3d> p = {{0, 0, 0}, {2, 1, 0}, {3, 3, 1}, {6, 2, 0}, {7, -1, 2}};
  const GkGeVector3d a(1, 1, 0), b(0, -2, 1);
  // The uneven spacing matters, since evenly spaced knots would look the same reversed and hide a
  // failure to mirror them.
  const std::vector<double> uneven = {0, 0, 0, 0, 0.5, 2, 2.2, 5, 5, 5, 5};
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored knots" : "chord length");
    GkGe_NurbCurve3dImpl curve(3);
    if (stored) {
      ASSERT_TRUE(curve.setFitData(GkGeKnotVector(11, uneven.data()), pointArray(p), a, b, GkGeContext::gTol, false));
    } else {
      ASSERT_TRUE(curve.setFitData(pointArray(p), a, b, kKnotsByChordLength, GkGeContext::gTol));
    }
    // The copy is taken before the reversal and must stay unaffected by it, as it is the reference
    // below.
    const GkGe_NurbCurve3dImpl original(curve);
    const double s = original.startParam(), e = original.endParam();
    curve.reverseParam();
    GkGeVector3d start, end;
    curve.getFitTangents(start, end);
    // Running backwards swaps the two tangents and flips their signs, so the new start is -b and
    // the new end is -a.
    EXPECT_THAT(start, IsNear(-b, 0.0));
    EXPECT_THAT(end, IsNear(-a, 0.0));
    GkGePoint3d first;
    ASSERT_TRUE(curve.getFitPointAt(0, first));
    EXPECT_THAT(first, IsNear(p.back(), 0.0));
    // Rebuilt from the reversed fit data, the curve is the original run backwards.
    ASSERT_TRUE(curve.setFitTolerance(GkGeContext::gTol));
    for (int i = 0; i <= 20; ++i) {
      const double u = s + (e - s) * i / 20;
      // Reversal keeps the parameter range, so u on the reversed curve matches s + e - u on the
      // original. With the stored knots, from 0 to 5, u = 1 matches 4.
      EXPECT_THAT(curve.evalPoint(u), IsNear(original.evalPoint(s + e - u), 1e-12 * 10)) << u;
    }
  }
}

TEST(NurbCurve3dFit, FitDataQueriesWithoutFitData) {
  GkGe_NurbCurve3dImpl curve(3);
  GkArray<GkGePoint3d> points;
  GkGeTol tol;
  bool tangents = false;
  GkGeVector3d s, e;
  EXPECT_FALSE(curve.getFitData(points, tol, tangents, s, e));
  // This overload sets the flag to true even though it returns false; the longer one, tried next,
  // leaves it false. Callers must go by the return value.
  EXPECT_TRUE(tangents);
  GkGeKnotParameterization rule = kKnotsUndefined;
  tangents = false;
  EXPECT_FALSE(curve.getFitData(points, tol, tangents, s, e, rule));
  EXPECT_FALSE(tangents);
  EXPECT_FALSE(curve.setFitTolerance(GkGeTol(1, 1)));
  // One fit point builds nothing.
  EXPECT_TRUE(curve.addFitPointAt(0, GkGePoint3d(1, 2, 3)));
  EXPECT_EQ(curve.numControlPoints(), 0);
  // With no control points, evaluation yields the origin instead of failing, although the single
  // fit point is kept as fit data.
  EXPECT_THAT(curve.evalPoint(0.5), IsNear(GkGePoint3d::kOrigin, 0.0));
  EXPECT_TRUE(curve.hasFitData());
}

TEST(NurbCurve3dFit, FitToleranceSmoothsWithinIt) {
  std::vector<GkGePoint3d> p;
  // The points follow a parabola with an alternating shift of 0.05, larger than the 0.02
  // tolerance, so smoothing has something to remove.
  for (int i = 0; i <= 8; ++i) p.push_back(GkGePoint3d(i, (i % 2 ? 0.05 : -0.05) + 0.1 * i * i, 0));
  const double fitTol = 0.02;
  GkGe_NurbCurve3dImpl curve(3, pointArray(p), GkGeVector3d(), GkGeVector3d(), false, false, kKnotsByChordLength,
                             GkGeTol(fitTol, fitTol));
  double largest = 0.0;
  for (const GkGePoint3d& q : p) {
    // A smoothed curve need not pass a point at its chord sum, so the miss is measured at the
    // parameter paramOf returns for that point.
    const double miss = curve.evalPoint(curve.paramOf(q, GkGeContext::gTol)).distanceTo(q);
    EXPECT_LE(miss, fitTol + 1e-9);
    largest = std::max(largest, miss);
  }
  EXPECT_GT(largest, 0.5 * fitTol);  // the zigzag was smoothed, not interpolated
  // The end points are held far more tightly than the fit tolerance; only the points between them
  // may be missed.
  EXPECT_THAT(curve.startPoint(), IsNear(p.front(), 1e-13));
  EXPECT_THAT(curve.endPoint(), IsNear(p.back(), 1e-12));
}

}  // namespace
