/*
 * Builds curves from a degree, knots, control points and optional weights, and compares the points
 * they evaluate to with an independent evaluation of the same definition. Tests share that
 * pattern: take a definition, make the curve, sample its parameter range and allow an error that
 * often grows with the size of the definition. The definitions cover clamped, unclamped and
 * periodic knots, some of them millions of units from the origin. Bad definitions and bad edits
 * must raise an error code and leave the earlier curve evaluating as before. The rest check what
 * is stored, read back and copied.
 */
#include <gtest/gtest.h>

#include <KvGe/GkError.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "NurbsTestSupport.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using nurbs_test::Definition;
using nurbs_test::makeCurve;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Finite in itself, but kMax - (-kMax) overflows to infinity, so a knot vector reaching from one
// to the other holds only finite knots and still has no finite width.
constexpr double kMax = std::numeric_limits<double>::max();

struct NamedCurve {
  std::string name;
  Definition definition;
};

// Polynomial, rational and closed curves, near the origin and far from it.
std::vector<NamedCurve> sampleCurves() {
  // Near 3.7e6 neighbouring doubles lie about 4.7e-10 apart, so rounding that goes unnoticed at
  // the origin shows here, and tolerances have to scale with the coordinates.
  const GkGeVector3d far(3.7e6, -1.2e6, 8e5);
  return {{"cubic", nurbs_test::spaceCubic()},
          {"rational", nurbs_test::rationalQuadratic()},
          {"quarter circle", nurbs_test::quarterCircle()},
          {"far cubic", nurbs_test::spaceCubic().movedBy(far)},
          {"far rational", nurbs_test::rationalQuadratic().movedBy(far)}};
}

// Samples the parameter range evenly, ends included.
std::vector<double> params(double a, double b, int count = 23) {
  std::vector<double> u;
  // The count must be at least 2, since 1 would divide zero by zero. Multiplying before dividing
  // lands the last sample on the end: for 0 to 4 with 23 samples it is 4 * 22 / 22 = 4.
  for (int i = 0; i < count; ++i) u.push_back(a + (b - a) * i / (count - 1));
  return u;
}

TEST(NurbCurve3dDefinition, EvaluationAgreesWithDeBoor) {
  for (const auto& [name, d] : sampleCurves()) {
    SCOPED_TRACE(name);
    const GkGe_NurbCurve3dImpl curve = makeCurve(d);
    EXPECT_DOUBLE_EQ(curve.startParam(), d.start());
    EXPECT_DOUBLE_EQ(curve.endParam(), d.end());
    const double tol = 1e-13 * d.size();
    for (double u : params(d.start(), d.end())) {
      EXPECT_THAT(curve.evalPoint(u), IsNear(d.at(u), tol)) << u;
      // The first derivative against a central difference of the independent evaluation.
      const double h = 1e-5 * (d.end() - d.start());
      // Across a knot the curve changes from one polynomial piece to the next, and a difference
      // taken over both is no measure of the derivative at u. The ends of the range are knots too,
      // so this also keeps u - h and u + h inside it.
      const bool nearKnot = std::any_of(d.knots.begin(), d.knots.end(), [&](double k) { return std::abs(k - u) < h; });
      if (nearKnot) continue;
      GkArray<GkGeVector3d> derivatives;
      curve.evalPoint(u, 2, derivatives);
      // The array holds derivatives only, the first at index 0; the point itself is the return
      // value. The length is asserted because the next check indexes the array.
      ASSERT_EQ(derivatives.length(), 2);
      const GkGeVector3d difference = (d.at(u + h) - d.at(u - h)) / (2 * h);
      // Far looser than the tolerance for points, because the difference is itself inexact: over a
      // range of 2.5, h is 2.5e-5, and dividing by 2h multiplies the rounding of the two points by
      // 20000.
      EXPECT_THAT(derivatives[0], IsNear(difference, 1e-6 * d.size()));
    }
  }
}

TEST(NurbCurve3dDefinition, QuarterCircleStaysOnTheCircle) {
  const GkGe_NurbCurve3dImpl curve = makeCurve(nurbs_test::quarterCircle());
  // No polynomial curve follows a circle exactly, so this holds only if the weights enter the
  // evaluation properly. The allowance of 1e-15 is about four spacings of the doubles just above
  // 1.
  for (double u : params(0, 1, 41)) EXPECT_NEAR(curve.evalPoint(u).asVector().length(), 1.0, 1e-15);
}

TEST(NurbCurve3dDefinition, AsManyKnotsAsPointsClampsAtTheOuterKnots) {
  GkGe_NurbCurve3dImpl curve(3);
  const double knots[] = {0, 1, 2, 3, 4};
  const GkGePoint3d points[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 0, 0}};
  curve.setDefinition(3, knots, 5, points, 5, nullptr, false, true);
  // Five points of degree 3 need 5 + 3 + 1 = 9 knots, and only five are given. The outer knots 0
  // and 4 each stand four times, which leaves room for one inner knot: 3 stays, while 1 and 2 drop
  // out.
  const std::vector<double> expected = {0, 0, 0, 0, 3, 4, 4, 4, 4};
  ASSERT_EQ(curve.numKnots(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(curve.knotAt(i), expected[i]) << i;
}

TEST(NurbCurve3dDefinition, PeriodicWrapRepeatsPointsAndSpacing) {
  // Degree 2 over four points with knots 0..4: the points P2, P3, P0, P1, P2, P3 over the knots -2..6, cut to [0, 4].
  const std::vector<GkGePoint3d> p = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
  // Six points of degree 2 take 6 + 2 + 1 = 9 knots, and the range runs from the knot at index 2
  // to the one at index 6. With even spacing the curve starts midway between its first two points
  // and ends midway between its last two. Both pairs are P2 and P3, so both ends lie at (2, 3, 0)
  // before the offset.
  const Definition wrapped{2, {-2, -1, 0, 1, 2, 3, 4, 5, 6}, {p[2], p[3], p[0], p[1], p[2], p[3]}, {}};
  for (const GkGeVector3d offset : {GkGeVector3d(), GkGeVector3d(1e6, 1e6, 0), GkGeVector3d(-7.3e6, 2.1e6, 9e5)}) {
    SCOPED_TRACE(offset.x);
    GkArray<GkGePoint3d> points;
    for (const GkGePoint3d& q : p) points.append(q + offset);
    const GkGeKnotVector knots(5, std::vector<double>{0, 1, 2, 3, 4}.data());
    const GkGe_NurbCurve3dImpl curve(3, 2, knots, points, GkArray<double>(), true);
    double period = 0;
    EXPECT_TRUE(curve.isPeriodic(period));
    EXPECT_DOUBLE_EQ(period, 4.0);
    EXPECT_EQ(curve.startParam(), 0.0);
    EXPECT_EQ(curve.endParam(), 4.0);
    // Closed as it is: the cut to [0, 4] leaves six points, and nothing is added to close it.
    EXPECT_EQ(curve.numControlPoints(), 6);
    // The tolerance is zero, so the two ends have to coincide without even a rounding gap, also at
    // the offset of -7.3e6.
    EXPECT_TRUE(curve.startPoint().isEqualTo(curve.endPoint(), GkGeTol(0, 0)));
    const Definition expected = wrapped.movedBy(offset);
    for (double u : params(0, 4)) EXPECT_THAT(curve.evalPoint(u), IsNear(expected.at(u), 1e-14 * expected.size()));
  }
}

// A closed line whose first two knots differ by 2.2e-308 (clamped within the tolerance, not exactly) is raised to
// degree 3 to be closed; the spline library shifts its knots and coefficients in place with overlapping copies there
// (found by a fuzzer; the address checks let those copies pass, as listed in cmake/asan.supp). It closes.
TEST(NurbCurve3dDefinition, AClosedLineWithNearlyClampedKnotsIsRaisedAndClosed) {
  // Two points of degree 1 with four knots have the full count, 2 + 1 + 1, not the three knots of
  // the wrapped form. The ends are far apart, so the curve has to be closed by adding to it.
  const GkGeKnotVector knots(4, std::vector<double>{0, 2.2250738585072014e-308, 0.5, 0.5}.data());
  GkArray<GkGePoint3d> points;
  points.append(GkGePoint3d(31750000, 31750000, 0));
  points.append(GkGePoint3d(9, -7750000, 0));
  const GkGe_NurbCurve3dImpl curve(3, 1, knots, points, GkArray<double>({1.75, 2.25}), true);
  EXPECT_EQ(curve.degree(), 3);
  // The coordinates reach 3.2e7, so this allows 0.032, small beside the distance of tens of
  // millions between the two given points.
  EXPECT_THAT(curve.startPoint(), IsNear(points[0], 1e-9 * 3.2e7));
  EXPECT_THAT(curve.endPoint(), IsNear(curve.startPoint(), 1e-9 * 3.2e7));
}

TEST(NurbCurve3dDefinition, PeriodicCurvesFarAwayGetNoClosingLoop) {
  // Near 1e6 the ends of a wrapped curve differ by rounding only; they must not count as an open curve.
  kvge_test::Generator random(1606);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    const int degree = 2 + trial % 3;
    // The degree runs through 2 to 4 and the surplus of points through 2 to 5. As 3 and 4 share no
    // factor, twelve trials meet every pairing, and forty meet each at least three times.
    const int n = degree + 2 + trial % 4;
    std::vector<double> knots = {0.0};
    // This makes n + 1 knots for n points, the form that is wrapped round. Each step is positive,
    // so the knots strictly increase and no span is empty.
    for (int i = 1; i <= n; ++i) knots.push_back(knots.back() + kvge_test::LogUniform(random, 0.1, 10.0));
    Definition given{degree, knots, {}, {}};
    for (int i = 0; i < n; ++i) {
      given.points.push_back(kvge_test::RandomPoint<GkGePoint3d>(random, 10.0) + GkGeVector3d(1.37e6, -1.1e6, 0.93e6));
    }
    const GkGe_NurbCurve3dImpl curve(3, degree, given.knotVector(), given.pointArray(), GkArray<double>(), true);
    // Closing an open curve appends to its end and so lengthens the range. An end parameter equal
    // to the last given knot shows that nothing was appended.
    EXPECT_EQ(curve.endParam(), knots.back());
    GkGePoint3d start = curve.startPoint(), end = curve.endPoint();
    EXPECT_LE(start.distanceTo(end), 1e-14 * given.size());
  }
}

TEST(NurbCurve3dDefinition, UnclampedKnotsAreCutToTheirRange) {
  // No knot is repeated, so the curve does not start or end at a control point. Its range goes
  // from the knot at index 3, the degree, to the one at index 5, the number of points: from 3 to
  // 5.
  const Definition d{3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {{0, 0, 0}, {1, 3, 0}, {3, 4, 1}, {5, 1, 0}, {6, 2, 2}}, {}};
  const GkGe_NurbCurve3dImpl curve = makeCurve(d);
  EXPECT_DOUBLE_EQ(curve.startParam(), 3.0);
  EXPECT_DOUBLE_EQ(curve.endParam(), 5.0);
  for (double u : params(3, 5)) EXPECT_THAT(curve.evalPoint(u), IsNear(d.at(u), 1e-13 * d.size()));
}

// Each bad definition raises 144 and leaves the curve that was there.
TEST(NurbCurve3dDefinition, BadDataRaisesAndKeepsThePreviousCurve) {
  const Definition good = nurbs_test::rationalQuadratic();
  struct Case {
    std::string name;
    int degree;
    std::vector<double> knots;
    std::vector<GkGePoint3d> points;
    std::vector<double> weights;
    bool periodic;
  };
  const std::vector<GkGePoint3d> p = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  // Four points of degree 2 take 4 + 2 + 1 = 7 knots, or 4 + 1 = 5 when wrapped, so the cases with
  // a bad value have the right counts and must be refused for the value. The wrapped wide case
  // spans only 1.6e308 as given. Two more spacings on each side, 1e306 and 7.9e307, take it to
  // -1.6e308 and 1.6e308, whose difference overflows.
  const std::vector<Case> cases = {
      {"negative degree", -1, {0, 0, 1, 2, 3}, p, {}, false},
      {"too few points", 3, {0, 0, 0, 0, 1, 1, 1}, {p[0], p[1], p[2]}, {}, false},
      {"too few points to wrap", 3, {0, 1, 2}, {p[0], p[1]}, {}, true},
      {"decreasing knots", 2, {0, 0, 0, 1, 0.5, 1, 1}, p, {}, false},
      {"NaN knot", 2, {0, 0, 0, kNaN, 1, 1, 1}, p, {}, false},
      {"infinite knots", 2, {-kInf, -kInf, -kInf, 0, kInf, kInf, kInf}, p, {}, false},
      // Finite knots whose differences overflow: every point of the curve came out NaN.
      {"knots wider than the largest double", 2, {-kMax, -kMax, -kMax, 0, kMax, kMax, kMax}, p, {}, false},
      {"knots wider than the largest double once wrapped", 2, {-8e307, -7.9e307, 0, 7.9e307, 8e307}, p, {}, true},
      {"NaN point", 2, {0, 0, 0, 1, 2, 2, 2}, {p[0], {kNaN, 0, 0}, p[2], p[3]}, {}, false},
      {"infinite point", 2, {0, 0, 0, 1, 2, 2, 2}, {p[0], p[1], {0, kInf, 0}, p[3]}, {}, false},
      {"zero weight", 2, {0, 0, 0, 1, 2, 2, 2}, p, {1, 0, 1, 1}, false},
      {"negative weight", 2, {0, 0, 0, 1, 2, 2, 2}, p, {1, 1, -2, 1}, false},
      {"NaN weight", 2, {0, 0, 0, 1, 2, 2, 2}, p, {1, kNaN, 1, 1}, false},
      {"knot count", 2, {0, 0, 0, 1, 2, 2}, p, {}, false},
      {"weight count", 2, {0, 0, 0, 1, 2, 2, 2}, p, {1, 1}, false},
      {"no range", 2, {1, 1, 1, 1, 1, 1, 1}, p, {}, false},
      // Distinct knots that the spline library takes for one: clamping cut there, past the ends of its arrays.
      {"knots one for the library at the start", 1, {0, 5e-324, 3.75, 4.25}, {p[0], p[1]}, {}, false},
      {"knots one for the library at the end", 1, {0, 1.6e-310, 8.5e-72, 1.5}, {p[0], p[1]}, {}, false},
  };
  // Raising an error may throw or may return to the code that raised it. In the second mode
  // execution carries on after the error, so the old curve must survive without an exception to
  // cut the work short.
  for (const bool throwing : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + (throwing ? " (throwing)" : " (returning)"));
      GkGe_NurbCurve3dImpl curve = makeCurve(good);
      const Definition bad{c.degree, c.knots, c.points, c.weights};
      // The arrays are built inside the lambda, so an error raised while building them is caught
      // or recorded like one raised by the curve.
      const auto define = [&] {
        curve.setFromDefinition(bad.degree, bad.knotVector(), bad.pointArray(), bad.weightArray(), c.periodic);
      };
      if (throwing) {
        EXPECT_EQ(ErrorCodeOf(define), kGeInvalidNurbsData);
      } else {
        ScopedErrorFunction returning(kvge_test::RecordAndReturn);
        // The cases expect the same code, so without this reset a case that raised nothing would
        // pass on the code left by the one before.
        kvge_test::gLastReturnedErrorCode = 0;
        define();
        EXPECT_EQ(kvge_test::gLastReturnedErrorCode, kGeInvalidNurbsData);
      }
      // Many of the bad definitions have four points as well, so the count alone does not show
      // which curve is there; the evaluation below does.
      EXPECT_EQ(curve.numControlPoints(), 4);
      for (double u : params(0, 2, 7)) EXPECT_THAT(curve.evalPoint(u), IsNear(good.at(u), 1e-13));
    }
  }
}

TEST(NurbCurve3dDefinition, BadValuesInEditsRaiseAndKeepTheCurve) {
  const Definition good = nurbs_test::spaceCubic();
  GkGeMatrix3d nanMatrix;
  nanMatrix(0, 3) = kNaN;
  GkGeMatrix3d flattening;  // sends the weights to zero
  // The last row of the matrix is now all zeros, so the new weight is 0 whatever the point and its
  // old weight were.
  flattening(3, 3) = 0.0;
  struct Case {
    std::string name;
    std::function<void(GkGe_NurbCurve3dImpl&)> edit;
  };
  // The cubic has the knots 0, 0, 0, 0, 0.7, 1.1 and then 2.5 four times. Setting the knot at
  // index 4 to 2.0 would put it above its neighbour 1.1.
  const std::vector<Case> cases = {
      {"weight 0", [](auto& c) { c.setWeightAt(1, 0.0); }},
      {"weight NaN", [](auto& c) { c.setWeightAt(1, kNaN); }},
      {"point NaN", [](auto& c) { c.setControlPointAt(2, GkGePoint3d(kNaN, 0, 0)); }},
      {"knot NaN", [](auto& c) { c.setKnotAt(5, kNaN); }},
      {"knot out of order", [](auto& c) { c.setKnotAt(4, 2.0); }},
      {"knots wider than the largest double",
       [](auto& c) {
         // The outermost knots have no influence on a cubic within its range, so the comparison
         // with the original holds even if this first step is kept. The width overflows only with
         // the second.
         c.setKnotAt(0, -kMax);
         c.setKnotAt(9, kMax);
       }},
      {"rational with weight -1", [](auto& c) { c.makeRational(-1.0); }},
      {"NaN matrix", [&](auto& c) { c.transformBy(nanMatrix); }},
      {"weights to zero",
       [&](auto& c) {
         // A polynomial curve has no weights to send to zero, so it gets some first. Equal weights
         // leave its shape alone, and the points can still be compared with the original.
         c.makeRational(1.0);
         c.transformBy(flattening);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkGe_NurbCurve3dImpl curve = makeCurve(good);
    EXPECT_EQ(ErrorCodeOf([&] { c.edit(curve); }), kGeInvalidNurbsData);
    for (double u : params(good.start(), good.end(), 9)) EXPECT_THAT(curve.evalPoint(u), IsNear(good.at(u), 1e-13));
  }
}

TEST(NurbCurve3dDefinition, DegreeOnlyDefinitionStoresDegreeAndKnots) {
  GkGe_NurbCurve3dImpl curve(3);
  const double knots[] = {0, 0, 0, 1, 2, 2, 2};
  curve.setDefinition(2, knots, 7, nullptr, 0, nullptr, false, true);
  EXPECT_EQ(curve.degree(), 2);
  EXPECT_EQ(curve.numKnots(), 7);
  EXPECT_EQ(curve.knotAt(4), 2.0);
  EXPECT_EQ(curve.knots().length(), 7);
  EXPECT_EQ(curve.numControlPoints(), 0);
  // These start at values other than the expected ones, and the point array is given an entry
  // below, so the checks pass only if the call writes its results.
  int degree = -1;
  bool rational = true, periodic = true;
  GkGeKnotVector k;
  GkArray<GkGePoint3d> points;
  GkArray<double> weights;
  points.append(GkGePoint3d(1, 1, 1));
  curve.getDefinitionData(degree, rational, periodic, k, points, weights);
  // The curve itself reports degree 2 and seven knots, but without control points there is no
  // definition to hand out, and the call gives degree 0 and empty arrays.
  EXPECT_EQ(degree, 0);
  EXPECT_FALSE(rational);
  EXPECT_TRUE(k.isEmpty());
  EXPECT_TRUE(points.isEmpty());
  EXPECT_THAT(curve.evalPoint(1.0), IsNear(GkGePoint3d::kOrigin, 0.0));
}

// The arrays are written, not added to: a second call, or arrays that held something, give the definition alone.
TEST(NurbCurve3dDefinition, DefinitionDataReplacesWhatTheArraysHeld) {
  for (const Definition& d : {nurbs_test::rationalQuadratic(), nurbs_test::spaceCubic()}) {
    const GkGe_NurbCurve3dImpl curve = makeCurve(d);
    int degree = -1;
    bool rational = false, periodic = true;
    GkGeKnotVector k;
    GkArray<GkGePoint3d> points;
    GkArray<double> weights;
    points.append(GkGePoint3d(9, 9, 9));
    // The polynomial curve has no weights, so for it this entry must be gone after the call, not
    // merely overwritten.
    weights.append(7.0);
    for (int call = 0; call < 2; ++call) {
      SCOPED_TRACE(call);
      curve.getDefinitionData(degree, rational, periodic, k, points, weights);
      EXPECT_EQ(degree, d.degree);
      EXPECT_EQ(k.length(), static_cast<int>(d.knots.size()));
      ASSERT_EQ(points.length(), static_cast<int>(d.points.size()));
      // A rational curve keeps each point multiplied by its weight, so reading it back divides
      // again and may round; hence a small tolerance instead of equality.
      for (int i = 0; i < points.length(); ++i) EXPECT_THAT(points[i], IsNear(d.points[i], 1e-14));
      ASSERT_EQ(weights.length(), static_cast<int>(d.weights.size()));
      for (int i = 0; i < weights.length(); ++i) EXPECT_DOUBLE_EQ(weights[i], d.weights[i]);
    }
  }
}

TEST(NurbCurve3dDefinition, WeightsChangeTheCurveOnlyWhenTheyDiffer) {
  const Definition d = nurbs_test::spaceCubic();
  GkGe_NurbCurve3dImpl curve = makeCurve(d);
  curve.makeRational(2.0);  // uniform weights: the same curve
  ASSERT_TRUE(curve.isRational());
  for (int i = 0; i < curve.numWeights(); ++i) EXPECT_EQ(curve.weightAt(i), 2.0);
  for (double u : params(d.start(), d.end(), 9)) EXPECT_THAT(curve.evalPoint(u), IsNear(d.at(u), 1e-13));

  GkGe_NurbCurve3dImpl polynomial = makeCurve(d);
  // Setting one weight turns a polynomial curve rational, and the other points get weight 1.
  // Unlike a common factor, a single differing weight pulls the curve towards its point.
  polynomial.setWeightAt(2, 3.0);
  Definition weighted = d;
  weighted.weights = {1, 1, 3, 1, 1, 1};
  ASSERT_TRUE(polynomial.isRational());
  EXPECT_EQ(polynomial.weightAt(0), 1.0);
  for (double u : params(d.start(), d.end(), 9)) EXPECT_THAT(polynomial.evalPoint(u), IsNear(weighted.at(u), 1e-13));
  // Six points have indices 0 to 5, so 6 is the first past the end and -1 the last before the
  // start.
  EXPECT_THROW(polynomial.weightAt(6), GkError_InvalidIndex);
  EXPECT_THROW(polynomial.controlPointAt(-1), GkError_InvalidIndex);
}

TEST(NurbCurve3dDefinition, DimensionTwoDropsZ) {
  Definition d = nurbs_test::spaceCubic();
  GkGe_NurbCurve3dImpl curve = makeCurve(d, 2);
  // The z values are cleared only after the curve was made from the original points, so the curve
  // has to drop them by itself.
  for (GkGePoint3d& q : d.points) q.z = 0.0;
  for (int i = 0; i < curve.numControlPoints(); ++i) EXPECT_EQ(curve.controlPointAt(i).z, 0.0);
  for (double u : params(d.start(), d.end(), 9)) EXPECT_THAT(curve.evalPoint(u), IsNear(d.at(u), 1e-13));
}

TEST(NurbCurve3dDefinition, CopiesAreDeep) {
  const Definition d = nurbs_test::rationalQuadratic();
  GkGeNurbCurve3d original(d.degree, d.knotVector(), d.pointArray(), d.weightArray());
  GkGeNurbCurve3d copy(original);
  // Changes the copy through its implementation object. If the two curves shared one, the
  // original's point would move to (9, 9, 9) as well.
  copy.nurbImpl().setControlPointAt(1, GkGePoint3d(9, 9, 9));
  EXPECT_THAT(original.controlPointAt(1), IsNear(d.points[1], 0.0));
  GkGeNurbCurve3d assigned;
  assigned = copy;
  EXPECT_THAT(assigned.controlPointAt(1), IsNear(GkGePoint3d(9, 9, 9), 0.0));
  EXPECT_TRUE(copy.isEqualTo(assigned));
  EXPECT_FALSE(original.isEqualTo(assigned));
}

}  // namespace
