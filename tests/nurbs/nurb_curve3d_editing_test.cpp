#include <gtest/gtest.h>

#include <KvGe/GkError.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "NurbsTestSupport.h"
#include "foundation/context/GkGeContext.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"

namespace {

using nurbs_test::Definition;
using nurbs_test::makeCurve;

constexpr GkGeTol kTol{1e-10, 1e-10};

struct NamedCurve {
  std::string name;
  Definition definition;
};

// Polynomial, rational and closed curves, near the origin and far from it.
std::vector<NamedCurve> editedCurves() {
  const GkGeVector3d far(-2.3e6, 5.1e6, 1.7e6);
  const Definition loop{3,
                        {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
                        {{0, 0, 0}, {2, -1, 0.5}, {3, 2, 0}, {1, 4, -0.5}, {-1, 2, 0}, {0, 0, 0}},
                        {1, 1.5, 0.7, 2, 1.2, 1}};
  return {{"cubic", nurbs_test::spaceCubic()},
          {"rational", nurbs_test::rationalQuadratic()},
          {"closed rational", loop},
          {"far cubic", nurbs_test::spaceCubic().movedBy(far)},
          {"far rational", nurbs_test::rationalQuadratic().movedBy(far)},
          {"far closed", loop.movedBy(far)}};
}

// The largest distance between the curve and the definition at the same parameters (`map` turns a parameter of the
// curve into one of the definition).
template <class Map>
double largestGap(const GkGe_NurbCurve3dImpl& curve, const Definition& d, double a, double b, Map map) {
  double gap = 0.0;
  for (int i = 0; i <= 40; ++i) {
    const double u = a + (b - a) * i / 40;
    gap = std::max(gap, curve.evalPoint(u).distanceTo(d.at(map(u))));
  }
  return gap;
}
double largestGap(const GkGe_NurbCurve3dImpl& curve, const Definition& d, double a, double b) {
  return largestGap(curve, d, a, b, [](double u) { return u; });
}

TEST(NurbCurve3dEditing, EditsKeepTheShape) {
  for (const auto& [name, d] : editedCurves()) {
    SCOPED_TRACE(name);
    const double tol = 1e-12 * d.size();
    const double s = d.start(), e = d.end();
    const double cut = s + 0.37 * (e - s);

    GkGe_NurbCurve3dImpl inserted = makeCurve(d);
    inserted.insertKnot(cut);
    EXPECT_EQ(inserted.numControlPoints(), static_cast<int>(d.points.size()) + 1);
    EXPECT_LE(largestGap(inserted, d, s, e), tol) << "knot insertion";

    GkGe_NurbCurve3dImpl raised = makeCurve(d);
    raised.elevateDegree(2);
    EXPECT_EQ(raised.degree(), d.degree + 2);
    EXPECT_LE(largestGap(raised, d, s, e), tol) << "order raising";
    raised.elevateDegree(GkGe_NurbCurve3dImpl::kLargestDegree - raised.degree());
    EXPECT_EQ(raised.degree(), GkGe_NurbCurve3dImpl::kLargestDegree);
    EXPECT_LE(largestGap(raised, d, s, e), tol) << "order raising to the largest degree";

    GkGe_NurbCurve3dImpl reversed = makeCurve(d);
    reversed.reverseParam();
    EXPECT_DOUBLE_EQ(reversed.startParam(), s);
    EXPECT_LE(largestGap(reversed, d, s, e, [&](double u) { return s + e - u; }), tol) << "reversal";

    GkGeCurve3d* first = nullptr;
    GkGeCurve3d* second = nullptr;
    makeCurve(d).getSplitCurves(cut, first, second);
    std::unique_ptr<GkGeCurve3d> own1(first), own2(second);
    ASSERT_TRUE(first && second);
    GkGe_NurbCurve3dImpl& head = static_cast<GkGeNurbCurve3d*>(first)->nurbImpl();
    GkGe_NurbCurve3dImpl& tail = static_cast<GkGeNurbCurve3d*>(second)->nurbImpl();
    EXPECT_DOUBLE_EQ(head.endParam(), cut);
    EXPECT_DOUBLE_EQ(tail.startParam(), cut);
    EXPECT_LE(largestGap(head, d, s, cut), tol) << "first piece";
    EXPECT_LE(largestGap(tail, d, cut, e), tol) << "second piece";

    if (name.find("closed") == std::string::npos) {
      GkGe_NurbCurve3dImpl joined(head);
      joined.joinWith(tail);
      EXPECT_DOUBLE_EQ(joined.startParam(), s);
      EXPECT_DOUBLE_EQ(joined.endParam(), e);
      EXPECT_LE(largestGap(joined, d, s, e), tol) << "joining";
    }

    GkGe_NurbCurve3dImpl trimmed = makeCurve(d);
    const double from = s + 0.2 * (e - s), to = s + 0.9 * (e - s);
    trimmed.trimByParams(from, to);
    EXPECT_DOUBLE_EQ(trimmed.startParam(), from);
    EXPECT_DOUBLE_EQ(trimmed.endParam(), to);
    EXPECT_LE(largestGap(trimmed, d, from, to), tol) << "trimming";
  }
}

TEST(NurbCurve3dEditing, TransformsCommuteWithEvaluation) {
  const GkGeMatrix3d rigid = GkGeMatrix3d::rotation(0.9, GkGeVector3d(1, -2, 0.5), GkGePoint3d(3, 1, -2)) *
                             GkGeMatrix3d::scaling(2.5, GkGePoint3d(1, 1, 1));
  GkGeMatrix3d sheared;
  sheared(0, 1) = 0.7;
  sheared(2, 0) = -0.3;
  for (const auto& [name, d] : editedCurves()) {
    for (const GkGeMatrix3d& m : {rigid, sheared}) {
      SCOPED_TRACE(name);
      GkGe_NurbCurve3dImpl curve = makeCurve(d);
      curve.transformBy(m);
      for (int i = 0; i <= 20; ++i) {
        const double u = d.start() + (d.end() - d.start()) * i / 20;
        GkGePoint3d expected = d.at(u);
        EXPECT_THAT(curve.evalPoint(u), IsNear(expected.transformBy(m), 1e-12 * 2.5 * d.size()));
      }
    }
  }
}

TEST(NurbCurve3dEditing, FittedCurvesTransformWithoutRebuilding) {
  GkArray<GkGePoint3d> points;
  for (const GkGePoint3d& p : {GkGePoint3d(0, 0, 0), GkGePoint3d(1, 2, 0), GkGePoint3d(3, 1, 1), GkGePoint3d(4, 3, 0)})
    points.append(p);
  const GkGeMatrix3d scale = GkGeMatrix3d::scaling(3.0, GkGePoint3d(1, 0, 0));
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reversed" : "scaled");
    // The start tangent is left undefined: the transform keeps it so.
    GkGe_NurbCurve3dImpl curve(3, points, GkGeVector3d(), GkGeVector3d(0, 1, 0), false, true, kKnotsByChordLength,
                               kTol);
    const GkGe_NurbCurve3dImpl original(curve);
    if (reverse) curve.reverseParam();
    curve.transformBy(scale);
    EXPECT_TRUE(curve.hasFitData());
    const double s = curve.startParam(), e = curve.endParam();
    std::vector<GkGePoint3d> before;
    for (int i = 0; i <= 10; ++i) before.push_back(curve.evalPoint(s + (e - s) * i / 10));
    for (int i = 0; i <= 10; ++i) {
      const double u = s + (e - s) * i / 10;
      GkGePoint3d expected = original.evalPoint(reverse ? s + e - u : u);
      EXPECT_THAT(before[i], IsNear(expected.transformBy(scale), 1e-12 * 20));
    }
    curve.transformBy(GkGeMatrix3d());
    for (int i = 0; i <= 10; ++i) EXPECT_THAT(curve.evalPoint(s + (e - s) * i / 10), IsNear(before[i], 1e-13));
    GkGeVector3d ts, te;
    bool sd = true, ed = true;
    curve.getFitTangents(ts, te, sd, ed);
    EXPECT_EQ(sd, reverse);
    EXPECT_EQ(ed, !reverse);
  }
}

TEST(NurbCurve3dEditing, FailedEditsRaiseAndKeepTheCurve) {
  const Definition d = nurbs_test::spaceCubic();
  struct Case {
    std::string name;
    std::function<void(GkGe_NurbCurve3dImpl&)> edit;
  };
  const std::vector<Case> cases = {
      {"knot beyond the end", [](auto& c) { c.insertKnot(2.6); }},
      {"knot NaN", [](auto& c) { c.insertKnot(std::nan("")); }},
      {"negative raise", [](auto& c) { c.elevateDegree(-1); }},
      {"raise past the largest degree", [](auto& c) { c.elevateDegree(GkGe_NurbCurve3dImpl::kLargestDegree - 2); }},
      {"raise by a billion", [](auto& c) { c.elevateDegree(1000000000); }},
      {"raise by the largest int", [](auto& c) { c.elevateDegree(std::numeric_limits<int>::max()); }},
      {"trim reversed", [](auto& c) { c.trimByParams(2.0, 1.0); }},
      {"trim below the start", [](auto& c) { c.trimByParams(-0.5, 1.0); }},
      {"trim NaN", [](auto& c) { c.trimByParams(std::nan(""), 1.0); }},
      {"join with empty", [](auto& c) { c.joinWith(GkGe_NurbCurve3dImpl(3)); }},
      {"join apart", [&](auto& c) { c.joinWith(makeCurve(nurbs_test::rationalQuadratic())); }},
      {"split beyond the end",
       [](auto& c) {
         GkGeCurve3d *a = nullptr, *b = nullptr;
         c.getSplitCurves(2.5 + 2e-9, a, b);
         EXPECT_EQ(a, nullptr);
         EXPECT_EQ(b, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkGe_NurbCurve3dImpl curve = makeCurve(d);
    EXPECT_EQ(ErrorCodeOf([&] { c.edit(curve); }), kGeInvalidInput);
    EXPECT_EQ(curve.numControlPoints(), 6);
    EXPECT_LE(largestGap(curve, d, 0, 2.5), 1e-14 * d.size());
  }
  // Without a record the join has nothing to extend.
  GkGe_NurbCurve3dImpl empty(3);
  EXPECT_EQ(ErrorCodeOf([&] { empty.joinWith(makeCurve(d)); }), kGeInvalidInput);
}

TEST(NurbCurve3dEditing, SplitAndTrimAtTheEnds) {
  const Definition d = nurbs_test::spaceCubic();
  // Within 1e-9 of an end the cut is at that end: one piece, the whole curve.
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "start" : "end");
    GkGeCurve3d* first = nullptr;
    GkGeCurve3d* second = nullptr;
    makeCurve(d).getSplitCurves(atStart ? 0.5e-9 : 2.5 - 0.5e-9, first, second);
    std::unique_ptr<GkGeCurve3d> own1(first), own2(second);
    GkGeCurve3d* whole = atStart ? second : first;
    EXPECT_EQ(atStart ? first : second, nullptr);
    ASSERT_NE(whole, nullptr);
    const GkGe_NurbCurve3dImpl& impl = static_cast<GkGeNurbCurve3d*>(whole)->nurbImpl();
    EXPECT_EQ(impl.startParam(), 0.0);
    EXPECT_EQ(impl.endParam(), 2.5);
    EXPECT_LE(largestGap(impl, d, 0, 2.5), 1e-14 * d.size());
  }

  GkGe_NurbCurve3dImpl whole = makeCurve(d);
  whole.trimByParams(0, 2.5);
  EXPECT_LE(largestGap(whole, d, 0, 2.5), 1e-14 * d.size());
  GkGe_NurbCurve3dImpl empty = makeCurve(d);
  empty.trimByParams(1.0, 1.0);
  EXPECT_EQ(empty.numControlPoints(), 0);
}

TEST(NurbCurve3dEditing, JoiningScalesTheWeightsToAgree) {
  // The second curve is rational with weight 4 at its start, the first polynomial: the join keeps both shapes.
  const Definition a{2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {}};
  const Definition b{2, {0, 0, 0, 1, 1, 1}, {{2, 0, 0}, {3, -2, 1}, {5, 0, 0}}, {4, 1, 2}};
  GkGe_NurbCurve3dImpl joined = makeCurve(a);
  joined.joinWith(makeCurve(b));
  ASSERT_EQ(joined.numControlPoints(), 5);
  const double size = 5.0;
  EXPECT_LE(largestGap(joined, a, 0, 1), 1e-12 * size);
  EXPECT_LE(largestGap(joined, b, 1, 2, [](double u) { return u - 1; }), 1e-12 * size);
}

TEST(NurbCurve3dEditing, ClosingLeavesTheCurveAndMeetsItsStart) {
  for (const auto& [name, d] :
       std::vector<NamedCurve>{{"quartic moved", nurbs_test::quartic().movedBy(GkGeVector3d(1.79, 1.79, 0))},
                               {"cubic", nurbs_test::spaceCubic()},
                               {"quadratic", Definition{2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {2, 3, 0}, {4, 0, 0}}, {}}},
                               {"rational", nurbs_test::rationalQuadratic()}}) {
    SCOPED_TRACE(name);
    GkGe_NurbCurve3dImpl curve = makeCurve(d);
    curve.makeClosed();
    EXPECT_GE(curve.degree(), 3);
    EXPECT_TRUE(curve.isClosed(kTol));
    double period = 0;
    EXPECT_TRUE(curve.isPeriodic(period));
    EXPECT_DOUBLE_EQ(curve.startParam(), d.start());
    EXPECT_LE(largestGap(curve, d, d.start(), d.end()), 1e-12 * d.size());
    if (name == "cubic") {
      EXPECT_EQ(curve.numControlPoints(), static_cast<int>(d.points.size()) + 3);
    }
    // Closing again changes nothing.
    const int count = curve.numControlPoints();
    curve.makeClosed();
    EXPECT_EQ(curve.numControlPoints(), count);
  }

  // Fit data closes through its first point.
  GkArray<GkGePoint3d> fit;
  for (const GkGePoint3d& p : {GkGePoint3d(0, 0, 0), GkGePoint3d(2, 0, 0), GkGePoint3d(3, 2, 0), GkGePoint3d(0, 3, 0)})
    fit.append(p);
  GkGe_NurbCurve3dImpl fitted(3, fit, GkGeVector3d(), GkGeVector3d(), false, false, kKnotsByChordLength, kTol);
  fitted.makeClosed();
  EXPECT_FALSE(fitted.hasFitData());
  EXPECT_TRUE(fitted.isClosed(kTol));
  for (const GkGePoint3d& p : fit) EXPECT_LE(fitted.evalPoint(fitted.paramOf(p, kTol)).distanceTo(p), 1e-12);
}

TEST(NurbCurve3dEditing, ControlPointsComeAndGo) {
  const Definition d = nurbs_test::spaceCubic();  // knots 0 0 0 0 0.7 1.1 2.5 2.5 2.5 2.5
  GkGe_NurbCurve3dImpl curve = makeCurve(d);
  EXPECT_FALSE(curve.addControlPointAt(0.0, GkGePoint3d(1, 1, 1), 1.0));
  EXPECT_FALSE(curve.addControlPointAt(2.5, GkGePoint3d(1, 1, 1), 1.0));
  ASSERT_TRUE(curve.addControlPointAt(1.5, GkGePoint3d(5, 5, 5), 1.0));
  EXPECT_EQ(curve.numControlPoints(), 7);
  EXPECT_EQ(curve.knotAt(6), 1.5);

  for (const int index : {0, 1}) {
    GkGe_NurbCurve3dImpl fewer = makeCurve(d);
    ASSERT_TRUE(fewer.deleteControlPointAt(index));
    EXPECT_EQ(fewer.numControlPoints(), 5);
    EXPECT_EQ(fewer.knotAt(4), 1.1);  // the knot at degree + 1 went
  }
  const Definition minimal{2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}};
  GkGe_NurbCurve3dImpl least = makeCurve(minimal);
  EXPECT_FALSE(least.deleteControlPointAt(0));
  EXPECT_EQ(least.numControlPoints(), 3);
}

}  // namespace

TEST(NurbCurve3dEditing, SplitOfLightWeightsKeepsItsPoints) {
  // A piecewise constant curve whose last point weighs 5.09e-308 among weights of 2.25 and 0.5: the spline library
  // takes so light a weight sum for zero and leaves the point undivided, and scaling the weights until the lightest
  // is 1 would overflow the heaviest, so both the curve's point at the cut and the first piece's end came back at the
  // origin, 32 from the curve (a fuzz finding). On the last span the curve is its last control point.
  for (const double scale : {1e-6, 1.0, 1e6}) {
    for (const GkGeVector3d& move : {GkGeVector3d(), GkGeVector3d(-2.3e6, 5.1e6, 0)}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", moved by " << move.x);
      Definition d{
          0, {0, 1.5, 3, 4.5}, {{1e-6, -20, 0}, {-31.75, -12.75, 0}, {-1.275e-5, -32, 0}}, {2.25, 0.5, 5.09e-308}};
      for (GkGePoint3d& q : d.points) q = GkGePoint3d(q.x * scale, q.y * scale, 0) + move;
      const GkGePoint3d last = d.points.back();
      const double tol = 1e-12 * d.size();
      const double cut = 4.5 * 0.9137;
      const GkGe_NurbCurve3dImpl curve = makeCurve(d, 2);
      EXPECT_THAT(curve.evalPoint(cut), IsNear(last, tol));
      GkGeCurve3d* first = nullptr;
      GkGeCurve3d* second = nullptr;
      curve.getSplitCurves(cut, first, second);
      std::unique_ptr<GkGeCurve3d> own1(first), own2(second);
      ASSERT_TRUE(first && second);
      const GkGe_NurbCurve3dImpl& head = static_cast<GkGeNurbCurve3d*>(first)->nurbImpl();
      const GkGe_NurbCurve3dImpl& tail = static_cast<GkGeNurbCurve3d*>(second)->nurbImpl();
      EXPECT_THAT(head.evalPoint(head.endParam()), IsNear(last, tol));
      EXPECT_THAT(head.evalPoint(1.0), IsNear(d.points[0], tol));
      for (const double u : {cut, 4.3, 4.5}) EXPECT_THAT(tail.evalPoint(u), IsNear(last, tol));
    }
  }
}

TEST(NurbCurve3dEditing, SplitOfASegmentWithASubnormalWeightAddsUp) {
  // A first-degree rational segment is the straight segment between its control points whatever its weights, and so
  // is each piece of a split: the pieces' lengths are their chords and add up to the whole. With a weight of 7.5e-310
  // beside 2.25 the curve stays at the heavy end but for the last 1e-310 of its range at the light end, so a cut
  // anywhere else lies at the heavy point. A piece at the light end that spans 1.5e-5 of the parameters measured NaN:
  // the weights were scaled until the lightest reached 1, and the speed's differences over the short span overflowed
  // (a fuzz finding). With the light weight first, the whole curve measured NaN, or 1e290 at size 1e-6. Both ways
  // round.
  const GkGeMatrix3d turn = GkGeMatrix3d::rotation(0.7, GkGeVector3d(0, 0, 1), GkGePoint3d());
  for (const double scale : {1e-6, 1.0, 1e6}) {
    for (const GkGeVector3d& move : {GkGeVector3d(), GkGeVector3d(-2.3e6, 5.1e6, 0)}) {
      for (const bool lightLast : {true, false}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << ", moved by " << move.x << ", light last "
                                        << lightLast);
        Definition d{
            1, {-24.25, -24.25, -23.25, -23.25}, {{23.5, 2.35e-5, 0}, {2.35e-5, 2.35e-5, 0}}, {2.25, 7.5e-310}};
        if (!lightLast) {
          std::swap(d.points[0], d.points[1]);
          std::swap(d.weights[0], d.weights[1]);
        }
        for (GkGePoint3d& q : d.points) q = (GkGePoint3d(q.x * scale, q.y * scale, 0) + move).transformBy(turn);
        const GkGePoint3d heavy = d.points[lightLast ? 0 : 1];
        // The record keeps the light point multiplied by its weight, which lies among the denormals and is rounded to
        // their spacing: the light end is known to half that spacing over the weight, in each coordinate.
        const double stored = 2.0 * std::numeric_limits<double>::denorm_min() / std::min(d.weights[0], d.weights[1]);
        const double tol = 1e-12 * d.size() + stored;
        const GkGe_NurbCurve3dImpl curve = makeCurve(d, 2);
        for (const double fraction : {1.53e-5, 0.5, 0.9999847}) {
          SCOPED_TRACE(testing::Message() << "cut at " << fraction);
          GkGeCurve3d* first = nullptr;
          GkGeCurve3d* second = nullptr;
          curve.getSplitCurves(d.start() + fraction, first, second);
          std::unique_ptr<GkGeCurve3d> own1(first), own2(second);
          ASSERT_TRUE(first && second);
          const GkGe_NurbCurve3dImpl& head = static_cast<GkGeNurbCurve3d*>(first)->nurbImpl();
          const GkGe_NurbCurve3dImpl& tail = static_cast<GkGeNurbCurve3d*>(second)->nurbImpl();
          EXPECT_THAT(head.endPoint(), IsNear(heavy, tol));
          EXPECT_THAT(tail.startPoint(), IsNear(heavy, tol));
          EXPECT_NEAR(head.length(head.startParam(), head.endParam(), 1e-6), d.points[0].distanceTo(heavy), tol);
          EXPECT_NEAR(tail.length(tail.startParam(), tail.endParam(), 1e-6), d.points[1].distanceTo(heavy), tol);
        }
        EXPECT_NEAR(curve.length(d.start(), d.end(), 1e-6), d.points[0].distanceTo(d.points[1]), tol);
      }
    }
  }
}

TEST(NurbCurve3dEditing, SplitOfACubicWithASubnormalFirstWeightStartsAtItsFirstPoint) {
  // A clamped rational curve starts at its first control point whatever its weight, as long as it is positive; with a
  // weight of 4.9e-324 beside 0.75 it leaves that point at once, within 1e-300 of its parameters. The first piece of a
  // split started at the second control point: no scaling of the weights lifts the lightest above the spline
  // library's zero without overflowing the others, and the library's basis values, off by a rounding, let the heavy
  // neighbour outweigh the first point at the piece's start (a fuzz finding). The pieces keep the curve's parameters
  // and its points. The record keeps the light point multiplied by its weight, rounded to the subnormals' spacing: it
  // lies where that is exact, at whole coordinates.
  const double denormal = std::numeric_limits<double>::denorm_min();
  for (const double scale : {1e-6, 1.0, 1e6}) {
    for (const GkGeVector3d& move : {GkGeVector3d(), GkGeVector3d(-2.3e6, 5.1e6, 0)}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", moved by " << move.x);
      Definition d{3,
                   {0, 0, 0, 0, 1.5, 1.5, 1.5, 1.5},
                   {{0, 0, 0}, {1, -2, 0}, {3, 1, 0}, {4, -1, 0}},
                   {denormal, 0.75, 2, 2.25}};
      for (GkGePoint3d& q : d.points) q = GkGePoint3d(q.x * scale, q.y * scale, 0) + move;
      const double tol = 1e-12 * 4 * scale + 64 * std::numeric_limits<double>::epsilon() * move.length();
      const double cut = 1.5 * 0.4431304931640625;
      const GkGe_NurbCurve3dImpl curve = makeCurve(d, 2);
      EXPECT_THAT(curve.startPoint(), IsNear(d.points[0], tol));
      GkGeCurve3d* first = nullptr;
      GkGeCurve3d* second = nullptr;
      curve.getSplitCurves(cut, first, second);
      std::unique_ptr<GkGeCurve3d> own1(first), own2(second);
      ASSERT_TRUE(first && second);
      const GkGe_NurbCurve3dImpl& head = static_cast<GkGeNurbCurve3d*>(first)->nurbImpl();
      const GkGe_NurbCurve3dImpl& tail = static_cast<GkGeNurbCurve3d*>(second)->nurbImpl();
      EXPECT_THAT(head.startPoint(), IsNear(d.points[0], tol));
      EXPECT_THAT(head.endPoint(), IsNear(d.at(cut), tol));
      EXPECT_THAT(tail.startPoint(), IsNear(d.at(cut), tol));
      EXPECT_THAT(tail.endPoint(), IsNear(d.points[3], tol));
      for (const double u : {1e-100, 1e-20, 0.1, 0.5}) EXPECT_THAT(head.evalPoint(u), IsNear(d.at(u), tol));
      for (const double u : {0.8, 1.2}) EXPECT_THAT(tail.evalPoint(u), IsNear(d.at(u), tol));
      // The lengths against fine chord sums of the curve where it lies at the origin, whose first chord runs from the
      // first point to where the curve has left it (the sums are good to 1e-9; the chords that cut the corner made
      // the curve 3e-4 short).
      const Definition home = d.movedBy(-move);
      const auto chords = [&](double from, double to) {
        constexpr int kChords = 200000;
        GkGePoint3d previous = home.at(from);
        double sum = 0.0;
        for (int i = 0; i <= kChords; ++i) {
          const GkGePoint3d q = home.at(i == 0 ? from + 1e-200 : from + (to - from) * i / kChords);
          sum += previous.distanceTo(q);
          previous = q;
        }
        return sum;
      };
      const double whole = chords(0, 1.5), before = chords(0, cut), after = chords(cut, 1.5);
      const double lengthTol = 1e-8 * whole + 64 * std::numeric_limits<double>::epsilon() * move.length();
      EXPECT_NEAR(curve.length(0, 1.5, 1e-6), whole, lengthTol);
      EXPECT_NEAR(head.length(head.startParam(), head.endParam(), 1e-6), before, lengthTol);
      EXPECT_NEAR(tail.length(tail.startParam(), tail.endParam(), 1e-6), after, lengthTol);
    }
  }
}

// A cubic whose second span holds only weights of 4.9e-324, the first weight, 2.25, lying outside it: no scaling lifts
// the light weights above the spline library's zero. A common factor of the weights leaves the curve as it is, so the
// expected points come from `heavier`, its weights scaled by 2^990. Whole coordinates keep the stored weighted points
// exact; a smaller curve cannot be held on such weights at all. At two sizes, at the origin and moved.
template <typename Check>
void onSubnormalSpanCurves(const Check& check) {
  const double denormal = std::numeric_limits<double>::denorm_min();
  for (const double scale : {1.0, 1048576.0}) {
    for (const GkGeVector3d& move : {GkGeVector3d(), GkGeVector3d(-2300000, 5100000, 0)}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", moved by " << move.x);
      Definition d{3,
                   {0, 0, 0, 0, 1, 2, 2, 2, 2},
                   {{-10, 20, 0}, {-25, -25, 0}, {-3, 7, 0}, {-25, -24, 0}, {-10, 21, 0}},
                   {2.25, denormal, denormal, denormal, denormal}};
      for (GkGePoint3d& q : d.points) q = GkGePoint3d(q.x * scale, q.y * scale, 0) + move;
      Definition heavier = d;
      for (double& w : heavier.weights) w = std::ldexp(w, 990);
      const double tol = 1e-12 * 46 * scale + 64 * std::numeric_limits<double>::epsilon() * move.length();
      check(d, heavier, tol);
    }
  }
}

TEST(NurbCurve3dEditing, ASpanOfSubnormalWeightsBesideAHeavyOneKeepsItsPoints) {
  // De Boor's blends of the weighted points, subnormal too, rounded to their spacing: points came back 0.8 off at
  // size 50, or infinite (after a fuzz finding).
  onSubnormalSpanCurves([](const Definition& d, const Definition& heavier, double tol) {
    const GkGe_NurbCurve3dImpl curve = makeCurve(d, 2);
    for (const double u : {1.1, 1.37, 1.5, 1.9, 2.0}) EXPECT_THAT(curve.evalPoint(u), IsNear(heavier.at(u), tol));
  });
}

TEST(NurbCurve3dEditing, SplitAndTrimOnSubnormalWeightsKeepThePiecesOnTheCurve) {
  // Knot insertion blends the weighted points, which on the light spans are subnormal, and the blends rounded to their
  // spacing: a split's pieces came out 0.5 off the curve, or not at all, and a trim was refused (a fuzz finding). Cuts
  // on the light spans and on the span beside the heavy weight.
  onSubnormalSpanCurves([](const Definition& d, const Definition& heavier, double tol) {
    const GkGe_NurbCurve3dImpl curve = makeCurve(d, 2);
    for (const double cut : {0.6, 1.37, 1.8}) {
      SCOPED_TRACE(testing::Message() << "cut at " << cut);
      GkGeCurve3d* first = nullptr;
      GkGeCurve3d* second = nullptr;
      curve.getSplitCurves(cut, first, second);
      std::unique_ptr<GkGeCurve3d> own1(first), own2(second);
      EXPECT_TRUE(first && second);
      if (!first || !second) continue;
      const GkGe_NurbCurve3dImpl& head = static_cast<GkGeNurbCurve3d*>(first)->nurbImpl();
      const GkGe_NurbCurve3dImpl& tail = static_cast<GkGeNurbCurve3d*>(second)->nurbImpl();
      for (const double f : {0.0, 0.3, 1.0}) {
        EXPECT_THAT(head.evalPoint(cut * f), IsNear(heavier.at(cut * f), tol)) << "first piece at " << cut * f;
        const double u = cut + (2 - cut) * f;
        EXPECT_THAT(tail.evalPoint(u), IsNear(heavier.at(u), tol)) << "second piece at " << u;
      }
    }
    GkGe_NurbCurve3dImpl trimmed = makeCurve(d, 2);
    trimmed.trimByParams(0.6, 1.37);
    for (const double u : {0.6, 1.1, 1.37}) EXPECT_THAT(trimmed.evalPoint(u), IsNear(heavier.at(u), tol));
  });
}

TEST(NurbCurve3dEditing, UnclampedEndsOnSubnormalWeightsAreCutOnTheCurve) {
  // A definition with unclamped ends, or a periodic one wrapped round, is cut to its range by knot insertion, which
  // blends the weighted points: on spans whose weights are all 4.9e-324 the blends rounded to their spacing, and the
  // points of the cut curve came back up to 0.75 off at size 50, or the periodic one was refused. Against the same
  // curves with their weights scaled by 2^990, at two sizes, turned by a quarter turn (which keeps whole coordinates
  // whole) and moved.
  const double denormal = std::numeric_limits<double>::denorm_min();
  const std::vector<GkGePoint3d> open = {{-10, 20, 0}, {-25, -25, 0}, {-3, 7, 0}, {-25, -24, 0}, {-10, 21, 0}};
  const std::vector<GkGePoint3d> loop = {{0, 0, 0}, {20, 3, 0}, {14, 25, 0}, {-6, 18, 0}};
  for (const double scale : {1.0, 1048576.0})
    for (const bool turned : {false, true})
      for (const GkGeVector3d& move : {GkGeVector3d(), GkGeVector3d(-2300000, 5100000, 0)}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << (turned ? ", turned" : "") << ", moved by " << move.x);
        const auto place = [&](const GkGePoint3d& q) {
          return GkGePoint3d(scale * (turned ? -q.y : q.x), scale * (turned ? q.x : q.y), 0) + move;
        };
        const double tol = 1e-12 * 46 * scale + 64 * std::numeric_limits<double>::epsilon() * move.length();
        Definition unclamped{3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, {2.25, denormal, denormal, denormal, denormal}};
        for (const GkGePoint3d& q : open) unclamped.points.push_back(place(q));
        // The periodic curve as it is given (four points, five knots) and as it wraps round.
        Definition given{2, {0, 1, 2, 3, 4}, {}, {2.25, denormal, denormal, denormal}};
        for (const GkGePoint3d& q : loop) given.points.push_back(place(q));
        Definition wrapped{2, {-2, -1, 0, 1, 2, 3, 4, 5, 6}, {}, {}};
        for (const int i : {2, 3, 0, 1, 2, 3}) {
          wrapped.points.push_back(given.points[i]);
          wrapped.weights.push_back(given.weights[i]);
        }
        const auto onTheCurve = [&](const GkGe_NurbCurve3dImpl& curve, Definition d, const std::vector<double>& at) {
          for (double& w : d.weights) w = std::ldexp(w, 990);
          for (const double u : at) EXPECT_THAT(curve.evalPoint(u), IsNear(d.at(u), tol)) << "at " << u;
        };
        onTheCurve(makeCurve(unclamped, 2), unclamped, {3.0, 3.3, 3.7, 4.0, 4.5, 5.0});
        const GkGe_NurbCurve3dImpl periodic(2, 2, given.knotVector(), given.pointArray(), given.weightArray(), true);
        onTheCurve(periodic, wrapped, {0.0, 0.5, 1.0, 1.6, 2.5, 3.5, 4.0});
      }
}

TEST(NurbCurve3dEditing, SplitOfAHairpinOnAWideSpanAddsUp) {
  // A cubic Bezier from control values 0, 3, 0, 0 times a step runs along the step's line as 9 s (1 - s)^2: out to 4/3
  // at s = 1/3 and back, 8/3 steps in all; cut at s = 0.6, where it is back at 0.864, the first piece is 8/3 - 0.864
  // steps long and the second 0.864. On a knot span 1e300 wide the speed of a curve of size 1e-23 underflowed to its
  // first digits, and the whole measured 6% long, the pieces 1% and 10% (a fuzz finding, with subnormal control points
  // at the ends: the pieces missed the whole by 1.9e-25); at every size the product of the first two derivatives,
  // which finds where the curve turns, underflowed to zero, and the turn cost 3e-11 of the length. The lengths follow
  // the geometry however wide the span: moved, turned and scaled, rational with equal weights, and with subnormal ends.
  const GkGeVector3d direction(2.0 / 7, -3.0 / 7, 6.0 / 7);
  const double denormal = std::numeric_limits<double>::denorm_min();
  const double fraction = 0.6, outAndBack = 8.0 / 3, backAt = 0.864;
  struct Case {
    double size;
    GkGeVector3d move;
    GkGePoint3d start, end;  // the first control point, and the last two, before the move
  };
  std::vector<Case> cases;
  for (const double size : {1e-6, 1.0, 1e6})
    for (const GkGeVector3d& move : {GkGeVector3d(), GkGeVector3d(-2.3e6, 5.1e6, 1.7e6)})
      cases.push_back({size, move, GkGePoint3d(), GkGePoint3d()});
  cases.push_back({1e-23, GkGeVector3d(), GkGePoint3d(-3750000 * denormal, -1250000 * denormal, denormal),
                   GkGePoint3d(denormal, -33750 * denormal, denormal)});
  for (const Case& c : cases) {
    for (const double width : {1.0, 1e300}) {
      for (const bool rational : {false, true}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", moved by " << c.move.x << ", span " << width
                                        << (rational ? ", rational" : ""));
        const GkGeVector3d step = direction * c.size;
        Definition d{3,
                     {0, 0, 0, 0, width, width, width, width},
                     {c.start + c.move, GkGePoint3d() + 3 * step + c.move, c.end + c.move, c.end + c.move},
                     {}};
        if (rational) d.weights.assign(4, 0.75);
        const double tol = 1e-12 * c.size + 64 * std::numeric_limits<double>::epsilon() * c.move.length();
        const GkGe_NurbCurve3dImpl curve = makeCurve(d);
        GkGeCurve3d* first = nullptr;
        GkGeCurve3d* second = nullptr;
        curve.getSplitCurves(fraction * width, first, second);
        std::unique_ptr<GkGeCurve3d> own1(first), own2(second);
        ASSERT_TRUE(first && second);
        const GkGe_NurbCurve3dImpl& head = static_cast<GkGeNurbCurve3d*>(first)->nurbImpl();
        const GkGe_NurbCurve3dImpl& tail = static_cast<GkGeNurbCurve3d*>(second)->nurbImpl();
        EXPECT_NEAR(curve.length(0, width, 1e-6), outAndBack * c.size, tol);
        EXPECT_NEAR(head.length(head.startParam(), head.endParam(), 1e-6), (outAndBack - backAt) * c.size, tol);
        EXPECT_NEAR(tail.length(tail.startParam(), tail.endParam(), 1e-6), backAt * c.size, tol);
      }
    }
  }
}

TEST(NurbCurve3dEditing, SplitOfAStepCurveAtAKnotKeepsEachSide) {
  // A piecewise constant curve jumps at each inner knot: the first piece ends at the point before the knot, the
  // second starts at the point after it, and each piece is constant.
  for (const double scale : {1e-6, 1.0, 1e6}) {
    for (const GkGeVector3d& move : {GkGeVector3d(), GkGeVector3d(-2.3e6, 5.1e6, 0)}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", moved by " << move.x);
      Definition d{0, {0, 1.5, 3, 4.5}, {{1, 0, 0}, {2, 3, 0}, {-1, 2, 0}}, {}};
      for (GkGePoint3d& q : d.points) q = GkGePoint3d(q.x * scale, q.y * scale, 0) + move;
      const double tol = 1e-12 * d.size();
      for (const int knot : {1, 2}) {
        const double cut = d.knots[knot];
        GkGeCurve3d* first = nullptr;
        GkGeCurve3d* second = nullptr;
        makeCurve(d, 2).getSplitCurves(cut, first, second);
        std::unique_ptr<GkGeCurve3d> own1(first), own2(second);
        ASSERT_TRUE(first && second);
        const GkGe_NurbCurve3dImpl& head = static_cast<GkGeNurbCurve3d*>(first)->nurbImpl();
        const GkGe_NurbCurve3dImpl& tail = static_cast<GkGeNurbCurve3d*>(second)->nurbImpl();
        EXPECT_EQ(head.endParam(), cut);
        EXPECT_EQ(tail.startParam(), cut);
        EXPECT_THAT(head.evalPoint(cut), IsNear(d.points[knot - 1], tol));
        EXPECT_THAT(tail.evalPoint(cut), IsNear(d.points[knot], tol));
        EXPECT_THAT(tail.evalPoint(4.5), IsNear(d.points[2], tol));
        EXPECT_THAT(head.evalPoint(0.0), IsNear(d.points[0], tol));
      }
    }
  }
}
