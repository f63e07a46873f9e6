// The bridges between the exported NURBS curve and the engine's B-splines: curves through control points, cubic fits,
// clamping of unclamped definitions, and the engine form of a NURBS handle used by the curve queries.

#include <KvGe/ZqGeNurbCurve2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "api/WqGeCurve2d.h"
#include "api/nurbs/WqGeNurbsEngine.h"
#include "engine/spline/CNURBS.h"
#include "support/DeBoor.h"
#include "support/GeMatchers.h"

using kvge_test::DeBoor;
using kvge_test::IsNear;
using kvge_test::SplineData;

namespace {

template <class T>
std::vector<T> valuesOf(const ZqArray<T>& array) {
  return std::vector<T>(array.begin(), array.end());
}

ZqArray<ZqGePoint2d> points2d(std::initializer_list<ZqGePoint2d> points) {
  ZqArray<ZqGePoint2d> array;
  for (const ZqGePoint2d& p : points) array.append(p);
  return array;
}

ZqArray<ZqGePoint3d> points3d(std::initializer_list<ZqGePoint3d> points) {
  ZqArray<ZqGePoint3d> array;
  for (const ZqGePoint3d& p : points) array.append(p);
  return array;
}

}  // namespace

TEST(NurbsEngineBridge, ControlPointCurvesTakeTheEnginesDegreeAndClosedness) {
  struct Case {
    const char* name;
    ZqArray<ZqGePoint2d> points;
    int degree;
    bool closed;
    std::vector<double> knots;
  };
  const std::vector<Case> cases = {
      {"three open points", points2d({{0, 0}, {1, 1}, {2, 0}}), 2, false, {0, 0, 0, 1, 1, 1}},
      {"five open points", points2d({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}), 3, false, {0, 0, 0, 0, 1, 2, 2, 2, 2}},
      {"closed square", points2d({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 3, true, {0, 1, 2, 3, 4}},
      {"three closed", points2d({{0, 0}, {1, 0}, {1, 1}, {0, 1e-13}}), 2, true, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int degree = 0;
    bool closed = !c.closed;
    ZqArray<double> knots;
    ZqArray<ZqGePoint3d> controls;
    ASSERT_TRUE(WqGeNurbsEngine::buildFromPoints(c.points, degree, closed, knots, controls));
    EXPECT_EQ(degree, c.degree);
    EXPECT_EQ(closed, c.closed);
    EXPECT_THAT(valuesOf(knots), testing::ElementsAreArray(c.knots));
    ASSERT_EQ(controls.length(), c.points.length() - (c.closed ? 1 : 0));
    for (int i = 0; i < controls.length(); ++i)
      EXPECT_THAT(controls[i], IsNear(ZqGePoint3d(c.points[i].x, c.points[i].y, 0), 0));
  }
  int degree = 0;
  bool closed = false;
  ZqArray<double> knots;
  ZqArray<ZqGePoint3d> controls;
  EXPECT_FALSE(WqGeNurbsEngine::buildFromPoints(points2d({{0, 0}, {1, 0}, {0, 0}}), degree, closed, knots, controls));
  EXPECT_EQ(knots.length(), 0);
}

TEST(NurbsEngineBridge, FitsSkipPointsWithinTheTolerance) {
  ZqArray<double> knots;
  ZqArray<ZqGePoint3d> controls;
  const ZqGeVector3d none(0, 0, 0);
  // The second point lies within 1e-3 of the first: four kept points, six control points, ten knots.
  ASSERT_TRUE(WqGeNurbsEngine::buildFitData(
      knots, controls, points3d({{0, 0, 0}, {1e-4, 0, 0}, {3, 4, 0}, {6, 0, 0}, {6, 5, 0}}), false, 1e-3, none, none));
  EXPECT_THAT(valuesOf(knots), testing::ElementsAre(0, 0, 0, 0, 5, 10, 15, 15, 15, 15));
  EXPECT_EQ(controls.length(), 6);
  // A tolerance of 0 acts as 1e-9: points 1e-10 apart are one, points 1e-8 apart are two.
  EXPECT_FALSE(
      WqGeNurbsEngine::buildFitData(knots, controls, points3d({{1, 1, 0}, {1, 1 + 1e-10, 0}}), false, 0, none, none));
  EXPECT_EQ(knots.length(), 0);  // emptied on failure
  EXPECT_TRUE(
      WqGeNurbsEngine::buildFitData(knots, controls, points3d({{1, 1, 0}, {1, 1 + 1e-8, 0}}), false, 0, none, none));
  // A single point leaves the outputs as they were.
  EXPECT_FALSE(WqGeNurbsEngine::buildFitData(knots, controls, points3d({{1, 1, 0}}), false, 0, none, none));
  EXPECT_EQ(knots.length(), 8);
}

TEST(NurbsEngineBridge, UnclampedDefinitionsKeepTheirRange) {
  // A uniform cubic on knots 0 .. 9: the kernel's curve covers [3, 6]; the engine's must cover the same, not wrap.
  const SplineData data{
      3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {{0, 0}, {1, 3}, {3, 4}, {5, 1}, {6, -2}, {8, 0}}, {1, 2, 0.5, 1, 3, 1}};
  for (const bool rational : {false, true}) {
    SCOPED_TRACE(rational);
    SplineData d = data;
    if (!rational) d.weights.clear();
    ZqArray<double> knots, weights;
    ZqArray<ZqGePoint3d> points;
    for (const double k : d.knots) knots.append(k);
    for (const auto& p : d.points) points.append(ZqGePoint3d(p.x, p.y, 0));
    for (const double w : d.weights) weights.append(w);
    const std::unique_ptr<CNURBS> engine = WqGeNurbsEngine::engineNurbsOf(3, knots, points, weights);
    ASSERT_NE(engine, nullptr);
    EXPECT_NEAR(engine->StartParam(), 3, 1e-12);
    EXPECT_NEAR(engine->EndParam(), 6, 1e-12);
    for (double t = 3; t <= 6; t += 0.25) {
      ZqGePoint3d p;
      ASSERT_EQ(engine->Evaluate(t, p), kGeoOk);
      const auto expected = DeBoor(d, t);
      EXPECT_THAT(p, IsNear(ZqGePoint3d(expected.x, expected.y, 0), 1e-12)) << t;
    }
  }
}

TEST(NurbsEngineBridge, EndKnotsThatCountAsOneStartTheRangeWhereTheCurveStarts) {
  // End knots that lie apart by far less than the range count as one: the engine's range is the kernel's, from knot
  // `degree` on, and its closest points lie on the curve. Such knots left as they were started the engine's range at
  // the first knot, in the span before the curve's, whose point lay 1.8e7 off a curve of 5e7.
  struct Layout {
    const char* name;
    SplineData data;
    ZqGePoint2d query;
  };
  const double far = 6.5177243851390971e+91;
  const std::vector<Layout> layouts = {
      {"both ends, knots near -3.1e15 on a range of 6.5e91",
       {2,
        {-3141306868039680.0, -3141306868039679.0, -3141306868039678.5, far, far, far},
        {{-25, 3.175e7}, {3.175e7, -1.575e7}, {-2.5e7, -2.025e7}},
        {1.75, 2.25, 2}},
       {31.75, 7.5e6}},
      {"the start only, the end unclamped",
       {2, {0, 1e-11, 2e-11, 1, 2, 3}, {{0, 0}, {4, 6}, {8, 1}}, {1, 3, 1}},
       {5, 4}},
  };
  for (const Layout& layout : layouts) {
    for (const double scale : {1e-6, 1.0, 1e6}) {
      SCOPED_TRACE(testing::Message() << layout.name << ", scaled by " << scale);
      SplineData d = layout.data;
      for (auto& p : d.points) p = {p.x * scale, p.y * scale};
      ZqArray<double> knots, weights;
      ZqArray<ZqGePoint2d> points;
      ZqArray<ZqGePoint3d> points3;
      for (const double k : d.knots) knots.append(k);
      for (const auto& p : d.points) {
        points.append(ZqGePoint2d(p.x, p.y));
        points3.append(ZqGePoint3d(p.x, p.y, 0));
      }
      for (const double w : d.weights) weights.append(w);
      double size = 0;
      for (const auto& p : d.points) size = std::max({size, std::abs(p.x), std::abs(p.y)});
      const double tolerance = 1e-9 * size;
      const std::unique_ptr<CNURBS> engine = WqGeNurbsEngine::engineNurbsOf(2, knots, points3, weights);
      ASSERT_NE(engine, nullptr);
      const double start = d.knots[2];
      const double end = d.knots[d.knots.size() - 3];
      EXPECT_DOUBLE_EQ(engine->StartParam(), start);
      EXPECT_DOUBLE_EQ(engine->EndParam(), end);
      for (const double t : {start, end}) {
        ZqGePoint3d p;
        ASSERT_EQ(engine->Evaluate(t, p), kGeoOk);
        const auto expected = DeBoor(d, t);
        EXPECT_THAT(p, IsNear(ZqGePoint3d(expected.x, expected.y, 0), tolerance)) << t;
      }
      ZqGeNurbCurve2d curve;
      curve.set(2, knots, points, weights, false);
      const ZqGePoint2d q(layout.query.x * scale, layout.query.y * scale);
      double nearest = std::numeric_limits<double>::infinity();
      for (int i = 0; i <= 20000; ++i) {
        const auto s = DeBoor(d, start + (end - start) * (i / 20000.0));
        nearest = std::min(nearest, std::hypot(s.x - q.x, s.y - q.y));
      }
      bool ok = false;
      const ZqGePoint2d closest = curve.closestPointTo(q, ZqGeContext::gTol, &ok);
      ASSERT_TRUE(ok);
      EXPECT_LE(closest.distanceTo(q), nearest + tolerance);
      EXPECT_GE(closest.distanceTo(q), nearest - 1e-3 * size);
      const double t = curve.paramOf(closest, ZqGeContext::gTol, &ok);
      ASSERT_TRUE(ok);
      EXPECT_THAT(curve.evalPoint(t), IsNear(closest, tolerance));
    }
  }
}

TEST(NurbsEngineBridge, NurbsHandlesGetAnEngineCurveForTheQueries) {
  // A rational circle of radius 30 far from the origin: the closest point lies on the ray from the centre. A common
  // factor of the weights leaves the curve as it is, however large or small (weights near 1e155 overflowed the
  // engine's polynomials of the feet, which then answered an end of the curve; weights below 1e-9 were refused).
  const double cx = 4e6, cy = 1e6, r = 30, h = std::numbers::sqrt2 / 2;
  const double unit[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (const double factor : {1.0, 1e-150, 1e-12, 1e155, 1e300}) {
    SCOPED_TRACE(factor);
    ZqArray<double> knots, weights;
    ZqArray<ZqGePoint2d> points;
    for (const double k : {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}) knots.append(k);
    for (int i = 0; i < 9; ++i) {
      points.append(ZqGePoint2d(cx + r * unit[i][0], cy + r * unit[i][1]));
      weights.append((i % 2 == 0 ? 1.0 : h) * factor);
    }
    ZqGeNurbCurve2d curve;
    curve.set(2, knots, points, weights, false);
    const std::unique_ptr<WqGeCurve2d> engine = WqGeNurbsEngine::newNurbsCurve(curve);
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(*engine);
    for (const double angle : {0.4, 2.0, 4.4}) {
      const ZqGePoint2d q(cx + 3 * r * std::cos(angle), cy + 3 * r * std::sin(angle));
      ZqGePoint2d foot;
      ASSERT_TRUE(engine->closestPoint(q, foot));
      EXPECT_THAT(foot, IsNear(ZqGePoint2d(cx + r * std::cos(angle), cy + r * std::sin(angle)), 1e-7));
      double length = 0;
      ASSERT_TRUE(engine->lengthToPoint(q, length));
      EXPECT_NEAR(length, r * angle, 1e-7);
    }
  }
  // No engine form for a curve without data, nor for another kind.
  EXPECT_EQ(WqGeNurbsEngine::newNurbsCurve(ZqGeNurbCurve2d()), nullptr);
}
