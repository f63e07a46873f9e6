// The exported 2D NURBS curve through the shared library: definitions against an independent de Boor evaluation,
// periodic curves against their closed forms, curves through control points and fit points, the fit-data record,
// transforms, projection and bad data.

#include <KvGe/GkError.h>
#include <KvGe/ZqGeEntity2dImp.h>
#include <KvGe/ZqGeLine2d.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGeNurbCurve2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "support/DeBoor.h"
#include "support/GeMatchers.h"
#include "support/SplineState.h"

using kvge_test::DeBoor;
using kvge_test::IsNear;
using kvge_test::SplineData;

namespace {

constexpr double kHalfRoot2 = std::numbers::sqrt2 / 2;

ZqArray<double> arrayOf(const std::vector<double>& values) {
  ZqArray<double> array;
  for (const double v : values) array.append(v);
  return array;
}

ZqArray<ZqGePoint2d> arrayOf(const std::vector<ZqGePoint2d>& points) {
  ZqArray<ZqGePoint2d> array;
  for (const ZqGePoint2d& p : points) array.append(p);
  return array;
}

ZqGePoint2d toPoint(const kvge_test::PlanePoint& p) { return {p.x, p.y}; }

// A definition and its size, for tolerances relative to it.
struct Definition {
  std::string name;
  SplineData data;
  double size;

  void setOn(ZqGeNurbCurve2d& curve, bool periodic = false) const {
    std::vector<ZqGePoint2d> points;
    for (const auto& p : data.points) points.emplace_back(p.x, p.y);
    curve.set(data.degree, arrayOf(data.knots), arrayOf(points), arrayOf(data.weights), periodic);
  }
  ZqGeNurbCurve2d curve() const {
    ZqGeNurbCurve2d c;
    setOn(c);
    return c;
  }
};

// The full circle of radius r about c as nine rational quadratic pieces' control points: exact, counter-clockwise,
// starting at c + (r, 0), over [0, 4].
Definition circle(double cx, double cy, double r) {
  const double unit[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  SplineData data{2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}, {}, {}};
  for (int i = 0; i < 9; ++i) {
    data.points.push_back({cx + r * unit[i][0], cy + r * unit[i][1]});
    data.weights.push_back(i % 2 == 0 ? 1.0 : kHalfRoot2);
  }
  return {"circle", data, std::max({std::abs(cx), std::abs(cy), r})};
}

Definition openCubic(double offset) {
  SplineData data{3, {0, 0, 0, 0, 0.5, 2, 3, 3, 3, 3}, {}, {}};
  const double xy[6][2] = {{0, 0}, {1, 2}, {3, 3}, {4, -1}, {6, 0}, {7, 2}};
  for (const auto& p : xy) data.points.push_back({offset + p[0], offset + p[1]});
  return {"open cubic", data, std::max(7.0, std::abs(offset))};
}

Definition rationalQuartic() {
  SplineData data{4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, {{0, 0}, {1, 3}, {2, -1}, {4, 4}, {5, 0}}, {1, 0.5, 3, 0.25, 2}};
  return {"rational quartic", data, 5.0};
}

std::vector<Definition> definitions() {
  Definition farCircle = circle(3e6, -2e6, 250);
  farCircle.name = "circle far from the origin";
  Definition farCubic = openCubic(1e7);
  farCubic.name = "open cubic far from the origin";
  return {circle(1, 2, 3), farCircle, openCubic(0), farCubic, rationalQuartic()};
}

std::vector<double> paramsAcross(double from, double to, int count) {
  std::vector<double> params;
  for (int i = 0; i <= count; ++i) params.push_back(from + (to - from) * i / count);
  return params;
}

// A fit tolerance small enough to keep every point.
const ZqGeTol kFine(1e-10, 1e-10);

}  // namespace

TEST(NurbCurve2d, DefinitionsEvaluateAsDeBoor) {
  for (const Definition& d : definitions()) {
    SCOPED_TRACE(d.name);
    const ZqGeNurbCurve2d curve = d.curve();
    const double start = d.data.knots[static_cast<std::size_t>(d.data.degree)];
    const double end = d.data.knots[d.data.points.size()];
    EXPECT_DOUBLE_EQ(curve.startParam(), start);
    EXPECT_DOUBLE_EQ(curve.endParam(), end);
    for (double t : paramsAcross(start, end, 37)) {
      bool ok = false;
      EXPECT_THAT(curve.evalPoint(t, &ok), IsNear(toPoint(DeBoor(d.data, t)), 1e-12 * d.size)) << t;
      EXPECT_TRUE(ok);
    }
  }
}

TEST(NurbCurve2d, CircleDefinitionIsACircleAndMeasuresAsOne) {
  for (const auto& [cx, cy, r] : {std::array{1.0, 2.0, 3.0}, std::array{3e6, -2e6, 250.0}}) {
    SCOPED_TRACE(cx);
    const ZqGeNurbCurve2d curve = circle(cx, cy, r).curve();
    for (double t : paramsAcross(0, 4, 29)) {
      const ZqGePoint2d p = curve.evalPoint(t);
      EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), r, 1e-12 * std::max(r, std::abs(cx)));
    }
    // The length of the first quarter, from the parameter 1 (the point (cx, cy + r)) is a quarter turn.
    bool ok = false;
    EXPECT_NEAR(curve.distanceOfParam(1.0, &ok), r * std::numbers::pi / 2, 1e-9 * r);
    EXPECT_TRUE(ok);
    EXPECT_THAT(curve.endPoint(), IsNear(curve.startPoint(), 1e-12 * std::abs(cx)));
  }
}

TEST(NurbCurve2d, PeriodicDefinitionWrapsRoundAsTheClosedForm) {
  // A uniform periodic cubic. The n + 1 knots wrap round with the last three points leading, so at knot i the curve
  // is (P[i-3] + 4 P[i-2] + P[i-1]) / 6 and in the middle of the span after it (P[i-3] + 23 P[i-2] + 23 P[i-1] +
  // P[i]) / 48, indices taken round the points.
  const std::vector<ZqGePoint2d> p = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}};
  for (const double offset : {0.0, 1e6}) {
    SCOPED_TRACE(offset);
    std::vector<ZqGePoint2d> moved;
    for (const ZqGePoint2d& q : p) moved.emplace_back(q.x + offset, q.y + offset);
    ZqGeNurbCurve2d curve;
    curve.set(3, arrayOf({0, 1, 2, 3, 4, 5}), arrayOf(moved), ZqArray<double>(), /*periodic=*/true);
    const int n = static_cast<int>(moved.size());
    auto at = [&](int i) { return moved[static_cast<std::size_t>((i % n + n) % n)]; };
    auto mix = [](std::initializer_list<std::pair<double, ZqGePoint2d>> terms, double total) {
      double x = 0, y = 0;
      for (const auto& [w, q] : terms) x += w * q.x, y += w * q.y;
      return ZqGePoint2d(x / total, y / total);
    };
    const double tol = 1e-12 * std::max(10.0, offset);
    for (int i = 0; i < n; ++i) {
      EXPECT_THAT(curve.evalPoint(i), IsNear(mix({{1, at(i - 3)}, {4, at(i - 2)}, {1, at(i - 1)}}, 6), tol)) << i;
      EXPECT_THAT(curve.evalPoint(i + 0.5),
                  IsNear(mix({{1, at(i - 3)}, {23, at(i - 2)}, {23, at(i - 1)}, {1, at(i)}}, 48), tol))
          << i;
    }
    EXPECT_THAT(curve.endPoint(), IsNear(curve.startPoint(), tol));
  }
}

TEST(NurbCurve2d, ControlPointsBecomeTheCurvesDefinition) {
  // The closed unit square: the periodic uniform cubic over it reaches 1/24 and 23/24 in mid-span, both ways.
  ZqGeNurbCurve2d square;
  ASSERT_TRUE(square.set(arrayOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})));
  EXPECT_DOUBLE_EQ(square.startParam(), 0.0);
  EXPECT_DOUBLE_EQ(square.endParam(), 4.0);
  double low = 1, high = 0;
  for (double t : paramsAcross(0, 4, 400)) {
    const ZqGePoint2d q = square.evalPoint(t);
    low = std::min({low, q.x, q.y});
    high = std::max({high, q.x, q.y});
  }
  EXPECT_NEAR(low, 1.0 / 24, 1e-12);
  EXPECT_NEAR(high, 23.0 / 24, 1e-12);
  int squareDegree = 0;
  bool squareRational = true, squarePeriodic = false;
  ZqArray<double> squareKnots, squareWeights;
  ZqArray<ZqGePoint2d> squareControls;
  double squareKnotTolerance = 0;
  square.getDefinitionData(squareDegree, squareRational, squarePeriodic, squareKnots, squareControls, squareWeights,
                           squareKnotTolerance);
  EXPECT_EQ(squareDegree, 3);
  EXPECT_TRUE(squarePeriodic);

  // Open lists: a clamped uniform curve through the end points whose control points are the points.
  for (const std::vector<ZqGePoint2d>& points :
       {std::vector<ZqGePoint2d>{{0, 0}, {2, 3}, {5, 1}}, std::vector<ZqGePoint2d>{{0, 0}, {2, 3}, {5, 1}, {6, 6}},
        std::vector<ZqGePoint2d>{{1e6, 0}, {1e6 + 2, 3}, {1e6 + 5, 1}, {1e6 + 6, 6}, {1e6 + 9, 0}}}) {
    SCOPED_TRACE(points.size());
    ZqGeNurbCurve2d curve;
    ASSERT_TRUE(curve.set(arrayOf(points)));
    int degree = -1;
    bool rational = true, periodic = true;
    ZqArray<double> knots, weights;
    ZqArray<ZqGePoint2d> controls;
    double knotTolerance = 0;
    curve.getDefinitionData(degree, rational, periodic, knots, controls, weights, knotTolerance);
    EXPECT_EQ(degree, std::min<int>(3, static_cast<int>(points.size()) - 1));
    EXPECT_FALSE(rational);
    EXPECT_FALSE(periodic);
    EXPECT_DOUBLE_EQ(knotTolerance, 1e-9);
    ASSERT_EQ(controls.length(), static_cast<int>(points.size()));
    for (int i = 0; i < controls.length(); ++i)
      EXPECT_THAT(controls[i], IsNear(points[static_cast<std::size_t>(i)], 0));
    EXPECT_THAT(curve.startPoint(), IsNear(points.front(), 1e-9));
    EXPECT_THAT(curve.endPoint(), IsNear(points.back(), 1e-9));
  }
}

TEST(NurbCurve2d, TooFewControlPointsAnswerFalseAndKeepTheCurve) {
  const Definition d = openCubic(0);
  ZqGeNurbCurve2d curve = d.curve();
  for (const std::vector<ZqGePoint2d>& points :
       {std::vector<ZqGePoint2d>{{0, 0}, {1, 1}}, std::vector<ZqGePoint2d>{{0, 0}, {1, 1}, {0, 0}},
        std::vector<ZqGePoint2d>{{0, 0}, {std::nan(""), 1}, {2, 0}},
        // Closed lists that repeat one or two points: no loop to run round.
        std::vector<ZqGePoint2d>(10, ZqGePoint2d(0, 0)),
        std::vector<ZqGePoint2d>{{1, 2}, {3, 4}, {1, 2}, {3, 4}, {1, 2}}}) {
    EXPECT_FALSE(curve.set(arrayOf(points)));
    EXPECT_THAT(curve.evalPoint(1.0), IsNear(toPoint(DeBoor(d.data, 1.0)), 1e-12));
  }
}

TEST(NurbCurve2d, FitsPassThroughTheirPointsWithTheirTangents) {
  struct Case {
    std::string name;
    std::vector<ZqGePoint2d> points;
    ZqGeVector2d start, end;
  };
  const std::vector<ZqGePoint2d> wave = {{0, 0}, {1, 2}, {3, 2.5}, {4, 0}, {6, -1}, {9, 1}};
  std::vector<ZqGePoint2d> farWave;
  for (const ZqGePoint2d& p : wave) farWave.emplace_back(p.x + 5e6, p.y - 3e6);
  const std::vector<Case> cases = {
      {"natural ends", wave, {0, 0}, {0, 0}},           {"given tangents", wave, {1, 3}, {2, -1}},
      {"start tangent only", wave, {0, -4}, {0, 0}},    {"far from the origin", farWave, {1, 1}, {1, 0}},
      {"two points", {{0, 0}, {4, 3}}, {0, 0}, {0, 0}}, {"three points", {{0, 0}, {4, 3}, {8, 0}}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZqGeNurbCurve2d curve;
    curve.setFitData(arrayOf(c.points), c.start, c.end, kFine, /*closed=*/false, /*rebuild=*/true);
    // The curve runs over the chord lengths and meets point i at the length of the polygon up to it.
    double chord = 0;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      if (i > 0) chord += (c.points[i] - c.points[i - 1]).length();
      EXPECT_THAT(curve.evalPoint(chord), IsNear(c.points[i], 1e-9 * (1 + std::abs(c.points[i].x)))) << i;
    }
    EXPECT_NEAR(curve.endParam(), chord, 1e-12 * chord);
    if (c.start.length() > 0) {
      EXPECT_THAT(curve.getFirstDeriv(0), IsNear(c.start, 1e-9));
    }
    if (c.end.length() > 0) {
      EXPECT_THAT(curve.getFirstDeriv(chord), IsNear(c.end, 1e-9));
    }
  }
}

TEST(NurbCurve2d, ClosedFitsReturnToTheirStartSmoothly) {
  const std::vector<ZqGePoint2d> ring = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
  std::vector<ZqGePoint2d> repeated = ring;
  repeated.push_back(ring.front());
  std::vector<ZqGePoint2d> nearlyRepeated = ring;
  nearlyRepeated.push_back({10, 1e-12});
  for (const auto& [name, points] : {std::pair{"open list", ring}, std::pair{"first point repeated", repeated},
                                     std::pair{"nearly repeated", nearlyRepeated}}) {
    SCOPED_TRACE(name);
    ZqGeNurbCurve2d curve;
    curve.setFitData(arrayOf(points), ZqGeVector2d(0, 0), ZqGeVector2d(0, 0), ZqGeTol(1e-9, 1e-9), /*closed=*/true);
    EXPECT_THAT(curve.startPoint(), IsNear(ring.front(), 1e-12));
    EXPECT_THAT(curve.endPoint(), IsNear(ring.front(), 1e-12));
    EXPECT_THAT(curve.getFirstDeriv(curve.endParam()), IsNear(curve.getFirstDeriv(curve.startParam()), 1e-9));
    // No spike: a smooth closed curve through the four points of a circle of radius 10 stays near it.
    for (double t : paramsAcross(curve.startParam(), curve.endParam(), 200)) {
      const ZqGePoint2d p = curve.evalPoint(t);
      EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1.5) << t;
    }
  }
}

// A closed fit through a wave of 32 points, a million times higher than long, with a tolerance of one step: its
// ends meet within their rounding, and were taken to be apart by a fixed 1e-10; closing them again was refused (144),
// and that left a cubic of 35 control points in place of the quadratic. The fit is closed and passes through its
// first point; a fit that is refused leaves the curve and its fit data exactly as they were.
TEST(NurbCurve2d, ClosedFitsOfEverySizeAreClosedOrKeepTheCurve) {
  constexpr double kTurn = 0.3;
  constexpr double kHeight = 3.175e7;
  for (const double centre : {0.0, 1e6})
    for (const double size : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
      SCOPED_TRACE(centre);
      SCOPED_TRACE(size);
      const auto placed = [&](double x, double y) {
        return ZqGePoint2d(centre + size * (x * std::cos(kTurn) - y * std::sin(kTurn)),
                           centre + size * (x * std::sin(kTurn) + y * std::cos(kTurn)));
      };
      for (const double frequency : {0.1, 0.5, 0.9}) {
        SCOPED_TRACE(frequency);
        ZqArray<ZqGePoint2d> wave;
        for (int i = 0; i < 32; ++i) wave.append(placed(1 + i, 1 + kHeight * std::sin(frequency * i)));
        ZqGeNurbCurve2d curve;
        curve.set(arrayOf({placed(0, 0), placed(1, 1), placed(2, 0)}));
        const std::vector<double> before = stateOf(curve);
        ZqGeTol tol;
        tol.setEqualPoint(size);
        try {
          curve.setFitData(wave, ZqGeVector2d(-2.34e271, 3.175e155), ZqGeVector2d(-7.75, kHeight), tol, true);
        } catch (const GkError& error) {
          ADD_FAILURE() << error.code();
          EXPECT_EQ(stateOf(curve), before);
          continue;
        }
        const double slack = 1e-9 * (centre + kHeight * size);
        EXPECT_THAT(curve.startPoint(), IsNear(wave[0], slack));
        EXPECT_THAT(curve.endPoint(), IsNear(wave[0], slack));
      }
    }
}

// The length of a closed fit up to its end parameter is the whole length: the end was refused where the interval's
// end passed the record's range by a rounding. The whole length is the one of a dense polygon of the curve's points.
TEST(NurbCurve2d, ClosedFitsMeasureUpToTheirEnd) {
  constexpr double kTurn = 0.7;
  constexpr int kPolygon = 20000;
  for (const double centre : {0.0, 1e6})
    for (const double size : {1e-6, 1.0, 1e6}) {
      SCOPED_TRACE(centre);
      SCOPED_TRACE(size);
      ZqArray<ZqGePoint2d> ring;
      for (int i = 0; i < 7; ++i) {
        const double a = 2 * std::numbers::pi * i / 7, r = 3 + std::sin(3 * a);
        ring.append(ZqGePoint2d(centre + size * r * std::cos(a + kTurn), centre + size * r * std::sin(a + kTurn)));
      }
      ZqGeNurbCurve2d curve;
      curve.setFitData(ring, ZqGeVector2d(), ZqGeVector2d(), ZqGeTol(1e-9 * size, 1e-9 * size), /*closed=*/true);
      const double from = curve.startParam(), to = curve.endParam();
      double polygon = 0;
      for (int i = 1; i <= kPolygon; ++i)
        polygon += (curve.evalPoint(from + (to - from) * i / kPolygon) -
                    curve.evalPoint(from + (to - from) * (i - 1) / kPolygon))
                       .length();
      bool ok = false;
      // The polygon is short of the curve by its sagittas, about 1e-8 of the length at this density.
      EXPECT_NEAR(curve.distanceOfParam(to, &ok), polygon, 1e-7 * polygon + 1e-9 * centre);
      EXPECT_TRUE(ok);
    }
}

TEST(NurbCurve2d, FitPointsWithinTheToleranceCountOnce) {
  ZqGeNurbCurve2d curve;
  curve.setFitData(arrayOf({{0, 0}, {3, 4}, {3, 4 + 1e-4}, {6, 0}}), ZqGeVector2d(0, 0), ZqGeVector2d(0, 0),
                   ZqGeTol(1e-3, 1e-3));
  EXPECT_NEAR(curve.endParam(), 10, 1e-12);  // the chord lengths 5 + 5: the near duplicate took no part
  // Too few distinct points: neither the curve nor the fit data changes.
  const ZqGePoint2d before = curve.evalPoint(5);
  curve.setFitData(arrayOf({{1, 1}, {1, 1 + 1e-4}}), ZqGeVector2d(0, 0), ZqGeVector2d(0, 0), ZqGeTol(1e-3, 1e-3));
  EXPECT_THAT(curve.evalPoint(5), IsNear(before, 0));
  ZqArray<ZqGePoint2d> stored;
  ZqGeTol tol;
  bool defined = true;
  ZqGeVector2d start, end;
  EXPECT_TRUE(curve.getFitData(stored, tol, defined, start, end));
  EXPECT_EQ(stored.length(), 4);
}

// End tangents so long that the rounding of the control points they drive out exceeds the tolerance give a cubic
// that misses its own points (by 6e82 for tangents of 1e100): refused with kGeInvalidInput (5), the curve and the
// fit data as they were. Long tangents that the points still resolve, and fits far from the origin, are made.
TEST(NurbCurve2d, FitsThatWouldMissTheirOwnPointsAreRefused) {
  const std::vector<ZqGePoint2d> given{{0, 0}, {3, 4}, {6, 0}, {9, 3}};
  for (const double offset : {0.0, 1e6}) {
    SCOPED_TRACE(offset);
    std::vector<ZqGePoint2d> points;
    for (const ZqGePoint2d& p : given) points.push_back({p.x + offset, p.y - offset});
    for (const double length : {1e100, 1e200, 1e300}) {
      SCOPED_TRACE(length);
      ZqGeNurbCurve2d curve;
      curve.setFitData(arrayOf({{0, 0}, {1, 1}, {2, 0}}), ZqGeVector2d(0, 0), ZqGeVector2d(0, 0), ZqGeTol());
      const ZqGePoint2d before = curve.evalPoint(1.0);
      int code = -1;
      try {
        curve.setFitData(arrayOf(points), ZqGeVector2d(length, 0), ZqGeVector2d(0, length), ZqGeTol());
      } catch (const GkError& error) {
        code = error.code();
      }
      EXPECT_EQ(code, 5);
      EXPECT_THAT(curve.evalPoint(1.0), IsNear(before, 0));
      ZqArray<ZqGePoint2d> stored;
      ZqGeTol tol;
      bool defined = true;
      ZqGeVector2d start, end;
      curve.getFitData(stored, tol, defined, start, end);
      EXPECT_EQ(stored.length(), 3);
    }
    for (const double length : {1.0, 1e4}) {
      ZqGeNurbCurve2d curve;
      curve.setFitData(arrayOf(points), ZqGeVector2d(length, 0), ZqGeVector2d(0, length), ZqGeTol());
      double chord = 0;
      for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) chord += (points[i] - points[i - 1]).length();
        EXPECT_THAT(curve.evalPoint(chord), IsNear(points[i], 1e-9 * (1 + offset + length))) << i;
      }
    }
  }
}

// The engine's knot vectors hold 1640 knots: a fit through more than 1638 distinct points is not made, and the curve
// and the fit data stay as they were, with nothing said.
TEST(NurbCurve2d, FitsThroughTooManyPointsLeaveTheCurve) {
  for (const int count : {1638, 1639}) {
    SCOPED_TRACE(count);
    ZqArray<ZqGePoint2d> many;
    for (int i = 0; i < count; ++i) many.append({i * 0.01, std::sin(i * 0.01)});
    ZqGeNurbCurve2d curve;
    curve.setFitData(arrayOf({{0, 0}, {1, 1}, {2, 0}}), ZqGeVector2d(0, 0), ZqGeVector2d(0, 0), ZqGeTol());
    curve.setFitData(many, ZqGeVector2d(0, 0), ZqGeVector2d(0, 0), ZqGeTol());
    ZqArray<ZqGePoint2d> stored;
    ZqGeTol tol;
    bool defined = true;
    ZqGeVector2d start, end;
    curve.getFitData(stored, tol, defined, start, end);
    EXPECT_EQ(stored.length(), count == 1638 ? count : 3);
  }
}

// The parameter of a point on a small curve: on the cubic Bezier (-6,-1)(7,-5)(-9,1)(3,8) scaled by 1e-6 the point
// at 0.5 gave 0.19, and a fifth to a third of the points on such curves were wrong.
TEST(NurbCurve2d, ParamOfFindsPointsOnSmallAndLargeCurves) {
  for (const double scale : {1e-7, 1e-6, 1e-5, 1.0, 1e5}) {
    SCOPED_TRACE(scale);
    ZqArray<ZqGePoint2d> points;
    for (const ZqGePoint2d& p : {ZqGePoint2d(-6, -1), ZqGePoint2d(7, -5), ZqGePoint2d(-9, 1), ZqGePoint2d(3, 8)})
      points.append(ZqGePoint2d(p.x * scale, p.y * scale));
    ZqGeNurbCurve2d curve;
    curve.set(3, arrayOf({0, 0, 0, 0, 1, 1, 1, 1}), points, ZqArray<double>(), false);
    EXPECT_NEAR(curve.paramOf(curve.evalPoint(0.5)), 0.5, 1e-9);
    for (int i = 0; i <= 200; ++i) {
      const ZqGePoint2d on = curve.evalPoint(i / 200.0);
      EXPECT_LE((curve.evalPoint(curve.paramOf(on)) - on).length(), 1e-9 * scale) << i;
    }
  }
}

// A periodic definition whose weights are all 1e300: the spline library's evaluation overflowed inside its point
// search, which failed and lost memory on each call (the address checks see it), or answered a point far from the
// nearest. The answer is the nearest point.
TEST(NurbCurve2d, ParamOfOnHeavyWeightsIsTheNearestPoint) {
  ZqGeNurbCurve2d curve;
  curve.set(0, arrayOf({0, 1, 1.5}), arrayOf({{1e300, 1e300}, {4.25, 1e-9}, {1e-9, 1e-9}}),
            arrayOf({0.75, 1e300, 1e300}), true);
  for (const ZqGePoint2d& query : {ZqGePoint2d(31750000, 0), ZqGePoint2d(2, 1)}) {
    SCOPED_TRACE(query.x);
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= 1000; ++i) {
      const double t = curve.startParam() + (curve.endParam() - curve.startParam()) * i / 1000;
      nearest = std::min(nearest, (curve.evalPoint(t) - query).length());
    }
    for (int call = 0; call < 3; ++call)
      EXPECT_NEAR((curve.evalPoint(curve.paramOf(query)) - query).length(), nearest, 1e-6 * nearest);
  }
}

TEST(NurbCurve2d, BadDefinitionsRaiseAndKeepThePreviousCurve) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string name;
    int degree;
    std::vector<double> knots;
    std::vector<ZqGePoint2d> points;
    std::vector<double> weights;
  };
  const std::vector<ZqGePoint2d> four = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  const std::vector<Case> cases = {
      {"decreasing knots", 2, {0, 0, 0, 1, 0.5, 1, 1}, four, {}},
      {"knot count", 2, {0, 0, 0, 1, 1, 1}, four, {}},
      {"negative degree", -1, {0, 1, 2, 3}, four, {}},
      {"too few points", 3, {0, 0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}, {}},
      {"zero weight", 2, {0, 0, 0, 1, 2, 2, 2}, four, {1, 0, 1, 1}},
      {"negative weight", 2, {0, 0, 0, 1, 2, 2, 2}, four, {1, -2, 1, 1}},
      {"weight count", 2, {0, 0, 0, 1, 2, 2, 2}, four, {1, 1, 1}},
      {"NaN point", 2, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {nan, 1}, {2, 0}, {3, 1}}, {}},
      {"infinite knot", 2, {0, 0, 0, 1, inf, inf, inf}, four, {}},
      {"NaN weight", 2, {0, 0, 0, 1, 2, 2, 2}, four, {1, nan, 1, 1}},
  };
  const Definition good = rationalQuartic();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZqGeNurbCurve2d curve = good.curve();
    int code = -1;
    try {
      curve.set(c.degree, arrayOf(c.knots), arrayOf(c.points), arrayOf(c.weights), false);
    } catch (const GkError& error) {
      code = error.code();
    }
    EXPECT_EQ(code, 144);
    EXPECT_EQ(curve.Type(), ZqGe::kNurbCurve2d);
    for (double t : {0.0, 0.3, 1.0}) EXPECT_THAT(curve.evalPoint(t), IsNear(toPoint(DeBoor(good.data, t)), 1e-12));
  }
}

TEST(NurbCurve2d, FitDataRecordKeepsWhatItWasGiven) {
  ZqGeNurbCurve2d fresh;
  ZqArray<ZqGePoint2d> points;
  points.append({7, 7});
  ZqGeTol tol(1, 1);
  bool defined = true;
  ZqGeVector2d start(1, 1), end(1, 1);
  EXPECT_FALSE(fresh.getFitData(points, tol, defined, start, end));
  EXPECT_EQ(points.length(), 0);
  EXPECT_EQ(tol.equalPoint(), 1e-11);
  EXPECT_EQ(tol.equalVector(), 1e-11);

  // Without rebuilding the curve stays as it was; the record keeps the points, the equalPoint and the flag.
  const Definition d = openCubic(0);
  ZqGeNurbCurve2d curve = d.curve();
  const ZqArray<ZqGePoint2d> given = arrayOf({{0, 0}, {1, 5}, {2, 0}});
  curve.setFitData(given, ZqGeVector2d(1, 0), ZqGeVector2d(0, 0), ZqGeTol(1e-3, 2e-3), true, /*rebuild=*/false);
  EXPECT_THAT(curve.evalPoint(1.0), IsNear(toPoint(DeBoor(d.data, 1.0)), 1e-12));
  EXPECT_TRUE(curve.getFitData(points, tol, defined, start, end));
  ASSERT_EQ(points.length(), 3);
  EXPECT_THAT(points[1], IsNear(ZqGePoint2d(1, 5), 0));
  EXPECT_EQ(tol.equalVector(), 2e-3);
  EXPECT_EQ(tol.equalPoint(), 2e-3);
  EXPECT_FALSE(defined);  // the end tangent is (0, 0)
  EXPECT_THAT(start, IsNear(ZqGeVector2d(1, 0), 0));

  // Translation moves the points and leaves the tangents; scaling by 2 doubles the tangents.
  curve.setFitData(given, ZqGeVector2d(1, 0), ZqGeVector2d(0, 2), ZqGeTol(), false, false);
  curve.transformBy(ZqGeMatrix2d::translation(ZqGeVector2d(5, 0)));
  curve.getFitData(points, tol, defined, start, end);
  EXPECT_TRUE(defined);
  EXPECT_THAT(points[1], IsNear(ZqGePoint2d(6, 5), 1e-15));
  EXPECT_THAT(start, IsNear(ZqGeVector2d(1, 0), 1e-15));
  curve.transformBy(ZqGeMatrix2d::scaling(2, ZqGePoint2d(3, 3)));
  curve.getFitData(points, tol, defined, start, end);
  EXPECT_THAT(points[1], IsNear(ZqGePoint2d(9, 7), 1e-14));
  EXPECT_THAT(end, IsNear(ZqGeVector2d(0, 4), 1e-15));

  // Copies and assignments carry the record; assigning a curve to itself keeps it.
  ZqGeNurbCurve2d copy(curve);
  ZqGeNurbCurve2d assigned;
  assigned = curve;
  auto& self = assigned;
  assigned = self;
  for (const ZqGeNurbCurve2d* c : {&copy, &assigned}) {
    ZqArray<ZqGePoint2d> got;
    ASSERT_TRUE(c->getFitData(got, tol, defined, start, end));
    ASSERT_EQ(got.length(), 3);
    EXPECT_THAT(got[1], IsNear(ZqGePoint2d(9, 7), 1e-14));
    EXPECT_THAT(c->evalPoint(1.0), IsNear(curve.evalPoint(1.0), 0));
  }
}

TEST(NurbCurve2d, DefinitionDataIsAppended) {
  const Definition d = rationalQuartic();
  const ZqGeNurbCurve2d curve = d.curve();
  int degree = 0;
  bool rational = false, periodic = true;
  ZqArray<double> knots, weights;
  ZqArray<ZqGePoint2d> points;
  double knotTolerance = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    curve.getDefinitionData(degree, rational, periodic, knots, points, weights, knotTolerance);
    EXPECT_EQ(knots.length(), pass * 10);
    EXPECT_EQ(points.length(), pass * 5);
    EXPECT_EQ(weights.length(), pass * 5);
  }
  EXPECT_EQ(degree, 4);
  EXPECT_TRUE(rational);
  EXPECT_FALSE(periodic);
  for (int i = 0; i < 5; ++i) {
    EXPECT_THAT(points[5 + i], IsNear(toPoint(d.data.points[static_cast<std::size_t>(i)]), 1e-15));
    EXPECT_DOUBLE_EQ(weights[5 + i], d.data.weights[static_cast<std::size_t>(i)]);
  }
}

TEST(NurbCurve2d, TransformCommutesWithEvaluation) {
  const std::vector<std::pair<std::string, ZqGeMatrix2d>> matrices = {
      {"translation", ZqGeMatrix2d::translation(ZqGeVector2d(-4e5, 3e5))},
      {"rotation", ZqGeMatrix2d::rotation(0.7, ZqGePoint2d(2, -1))},
      {"scaling", ZqGeMatrix2d::scaling(3.5, ZqGePoint2d(1, 1))},
      {"shear", ZqGeMatrix2d::shear(0.4, -0.2)},
      {"mirroring", ZqGeMatrix2d::mirroring(ZqGeLine2d(ZqGePoint2d(0, 1), ZqGePoint2d(1, 3)))},
  };
  for (const Definition& d : definitions()) {
    for (const auto& [name, matrix] : matrices) {
      SCOPED_TRACE(d.name + ", " + name);
      const ZqGeNurbCurve2d original = d.curve();
      ZqGeNurbCurve2d image = original;
      image.transformBy(matrix);
      const double start = original.startParam();
      const double end = original.endParam();
      for (double t : paramsAcross(start, end, 11)) {
        ZqGePoint2d expected = original.evalPoint(t);
        expected.transformBy(matrix);
        EXPECT_THAT(image.evalPoint(t), IsNear(expected, 1e-9 * (d.size + 4e5))) << t;
      }
    }
  }
}

TEST(NurbCurve2d, ClosestPointOfACurveWithoutDataFails) {
  const ZqGeNurbCurve2d empty;
  bool ok = true;
  (void)empty.closestPointTo(ZqGePoint2d(1, 1), ZqGeContext::gTol, &ok);
  EXPECT_FALSE(ok);
}

TEST(NurbCurve2d, HoldersMakeAndCopyNurbsCurves) {
  ZqGeEntity2dImp made(ZqGe::kNurbCurve2d);
  EXPECT_TRUE(made.HoldsKindOf(ZqGe::kNurbCurve2d));
  EXPECT_TRUE(made.HoldsKindOf(ZqGe::kSplineEnt2d));
  const ZqGeNurbCurve2d curve = rationalQuartic().curve();
  const ZqGeEntity2dImp copy(*curve.imp());
  ASSERT_TRUE(copy.HoldsKindOf(ZqGe::kNurbCurve2d));
  made = *curve.imp();
  const ZqGeNurbCurve2d adopted(nullptr);
  EXPECT_EQ(adopted.Type(), ZqGe::kNurbCurve2d);
  EXPECT_EQ(adopted.startParam(), 0.0);  // an empty curve
}
TEST(NurbCurve2d, ClosestPointsOnARationalArcFarFromTheOrigin) {
  // A circle: the closest point to q lies on the ray from the centre through q, at the radius.
  for (const auto& [cx, cy, r] : {std::array{0.0, 0.0, 2.0}, std::array{4e6, 1e6, 30.0}}) {
    SCOPED_TRACE(cx);
    const ZqGeNurbCurve2d curve = circle(cx, cy, r).curve();
    for (const double angle : {0.3, 1.9, 3.5, 5.2}) {
      for (const double distance : {0.1 * r, 2.5 * r}) {
        const ZqGePoint2d q(cx + distance * std::cos(angle), cy + distance * std::sin(angle));
        const ZqGePoint2d foot(cx + r * std::cos(angle), cy + r * std::sin(angle));
        bool ok = false;
        EXPECT_THAT(curve.closestPointTo(q, ZqGeContext::gTol, &ok), IsNear(foot, 1e-9 * std::max(r, cx)));
        EXPECT_TRUE(ok);
        // The length along the curve from its start at angle 0 to the foot.
        EXPECT_NEAR(curve.distanceTo(q, ZqGeContext::gTol, &ok), r * angle, 1e-8 * std::max(r, cx));
        EXPECT_TRUE(ok);
      }
    }
  }
}

// Quadratics that stop and turn back (a short last leg, a leg that reverses): by the turn a point was answered with
// the end point, 0.117 from it where a point of the curve lies 1.7e-6 from it, or with a point on the other branch,
// for two turns of the distance fell between two steps of a scan. The closest point is no farther than the nearest
// of many samples, polynomial and rational, turned, at every size and place.
TEST(NurbCurve2d, ClosestPointsByAHairpinAreTheNearest) {
  constexpr double kTurn = 0.3;
  constexpr int kSamples = 4000;
  const std::vector<std::vector<ZqGePoint2d>> hairpins{{{-10.25, 30}, {0.1, 0}, {0, 0}},
                                                       {{-30.5, 1}, {31.25, 0}, {0, 0}}};
  // Points by the turn, the one that was answered wrongly among them, and points all about the curve.
  std::vector<ZqGePoint2d> queries{{-0.027249956130981447, 0.11355400085449219}};
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j) {
      queries.push_back({0.05 * i, 0.05 * j});
      queries.push_back({8.0 * i, 4.0 + 4.0 * j});
    }
  for (const std::vector<ZqGePoint2d>& unit : hairpins)
    for (const bool rational : {false, true})
      for (const double centre : {0.0, 1e6})
        for (const double size : {1e-6, 1.0, 1e6}) {
          SCOPED_TRACE(unit[0].x);
          SCOPED_TRACE(rational);
          SCOPED_TRACE(centre);
          SCOPED_TRACE(size);
          const auto placed = [&](const ZqGePoint2d& p) {
            return ZqGePoint2d(centre + size * (p.x * std::cos(kTurn) - p.y * std::sin(kTurn)),
                               centre + size * (p.x * std::sin(kTurn) + p.y * std::cos(kTurn)));
          };
          std::vector<ZqGePoint2d> points;
          for (const ZqGePoint2d& p : unit) points.push_back(placed(p));
          ZqGeNurbCurve2d curve;
          curve.set(2, arrayOf({0, 0, 0, 1, 1, 1}), arrayOf(points),
                    rational ? arrayOf({1.0, 4.0, 1.0}) : ZqArray<double>(), false);
          std::vector<ZqGePoint2d> samples;
          for (int i = 0; i <= kSamples; ++i) samples.push_back(curve.evalPoint(static_cast<double>(i) / kSamples));
          const double slack = 1e-9 * size + 16 * std::numeric_limits<double>::epsilon() * (centre + 32 * size);
          for (const ZqGePoint2d& unitQuery : queries) {
            const ZqGePoint2d q = placed(unitQuery);
            double nearest = std::numeric_limits<double>::infinity();
            for (const ZqGePoint2d& s : samples) nearest = std::min(nearest, (s - q).length());
            bool ok = false;
            const ZqGePoint2d closest = curve.closestPointTo(q, ZqGeContext::gTol, &ok);
            ASSERT_TRUE(ok);
            EXPECT_LE((closest - q).length(), nearest + slack) << unitQuery.x << ", " << unitQuery.y;
            EXPECT_THAT(curve.evalPoint(curve.paramOf(closest)), IsNear(closest, slack));
          }
        }
}

// A uniform cubic whose knots do not repeat at its ends: its range is the middle three spans. Far from zero (knots
// near 1e15) its end knots lay within a fraction of their own size of the range's ends and were taken for clamped
// ones, so that the closest point was looked for over all nine spans and found beyond the ends, off the curve, where
// no parameter of it leads. There a span also holds only eight parameters, and the search for a foot closed in on
// two neighbours and kept the farther one. Judged against the spans' closed form, near and far, moved and scaled.
TEST(NurbCurve2d, UnclampedKnotsFarFromZeroGiveClosestPointsOnTheCurve) {
  constexpr int kSteps = 64;
  const std::vector<ZqGePoint2d> unit = {{-3, -2}, {-1, 1}, {0, -1}, {1, 1}, {2, -1}, {4, 2}};
  const auto span = [&](const std::vector<ZqGePoint2d>& p, int i, double s) {
    const double b[4] = {(1 - s) * (1 - s) * (1 - s) / 6, (3 * s * s * s - 6 * s * s + 4) / 6,
                         (-3 * s * s * s + 3 * s * s + 3 * s + 1) / 6, s * s * s / 6};
    double x = 0, y = 0;
    for (int j = 0; j < 4; ++j) {
      x += b[j] * p[static_cast<std::size_t>(i + j)].x;
      y += b[j] * p[static_cast<std::size_t>(i + j)].y;
    }
    return ZqGePoint2d(x, y);
  };
  for (const double shift : {0.0, 1e15, -3e15})
    for (const double centre : {0.0, 1e6})
      for (const double size : {1e-6, 1.0, 1e6}) {
        SCOPED_TRACE(shift);
        SCOPED_TRACE(centre);
        SCOPED_TRACE(size);
        std::vector<ZqGePoint2d> points;
        for (const ZqGePoint2d& p : unit) points.push_back(ZqGePoint2d(centre + size * p.x, centre - size * p.y));
        std::vector<double> knots;
        for (int k = 0; k < 10; ++k) knots.push_back(shift + k);
        ZqGeNurbCurve2d curve;
        curve.set(3, arrayOf(knots), arrayOf(points), ZqArray<double>(), false);
        // Far from zero a span holds only a few parameters (eight at 1e15, two at 3e15): the samples are taken at
        // the parameters that exist, the nearest doubles to the even steps.
        std::vector<ZqGePoint2d> samples;
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j <= kSteps; ++j) {
            const double start = shift + 3 + i;
            samples.push_back(span(points, i, (start + static_cast<double>(j) / kSteps) - start));
          }
        const double slack = 1e-9 * size + 16 * std::numeric_limits<double>::epsilon() * (centre + 8 * size);
        // The dense samples lie within this of the curve's every point.
        const double gap = 0.1 * size;
        // Points beside the ends, where the spans outside the range would come nearer, and two beside the middle.
        for (const ZqGePoint2d& q : {points.front(), points.back(), points[2], ZqGePoint2d(centre, centre)}) {
          double nearest = std::numeric_limits<double>::infinity();
          for (const ZqGePoint2d& s : samples) nearest = std::min(nearest, (s - q).length());
          bool ok = false;
          const ZqGePoint2d closest = curve.closestPointTo(q, ZqGeContext::gTol, &ok);
          ASSERT_TRUE(ok);
          EXPECT_LE((closest - q).length(), nearest + slack) << q.x << ", " << q.y;
          double onCurve = std::numeric_limits<double>::infinity();
          for (const ZqGePoint2d& s : samples) onCurve = std::min(onCurve, (s - closest).length());
          EXPECT_LE(onCurve, gap) << q.x << ", " << q.y;
          const double t = curve.paramOf(closest, ZqGeContext::gTol, &ok);
          ASSERT_TRUE(ok);
          EXPECT_THAT(curve.evalPoint(t), IsNear(closest, slack)) << q.x << ", " << q.y;
        }
      }
}

// A NURBS curve has no inverse of its length: paramOfDis and getPointAtDist_NurbCurve2d say so, while its length
// to a parameter is measured.
TEST(NurbCurve2d, LengthsAlongItHaveNoParameter) {
  ZqArray<ZqGePoint2d> points;
  for (int i = 0; i < 12; ++i) points.append(ZqGePoint2d(i, 2 * std::sin(0.9 * i)));
  ZqGeNurbCurve2d curve;
  curve.setFitData(points, ZqGeVector2d(), ZqGeVector2d(), ZqGeTol(), false, true);
  bool ok = false;
  const double s = curve.distanceOfParam(0.5 * (curve.startParam() + curve.endParam()), &ok);
  ASSERT_TRUE(ok);
  ok = true;
  EXPECT_EQ(curve.paramOfDis(s, &ok), 0.0);
  EXPECT_FALSE(ok);
  ZqGePoint2d untouched(7, 7);
  EXPECT_FALSE(curve.getPointAtDist_NurbCurve2d(s, untouched));
  EXPECT_THAT(untouched, IsNear(ZqGePoint2d(7, 7), 0));
}

// A closed fit through 1,530 points of a wave far higher than its step runs to and fro across every point near its
// middle, so that the box of every span holds the point: the closest point searched some 1,000 spans, 10 to 40 ms a
// point (a fuzz finding). The spans that pass far from the point are passed over by a bound that follows each span's
// direction, and the answer is still no farther than the nearest of the curve's dense samples.
TEST(NurbCurve2d, ClosestPointsOnAWaveThatCrossesItselfAreQuick) {
  constexpr int kCount = 1530;
  constexpr int kQueries = 20;
  ZqArray<ZqGePoint2d> points;
  for (int i = 0; i < kCount; ++i) {
    const double wave = 1000 * std::sin(2.5 * i);
    points.append(ZqGePoint2d(0.25 * (i - wave), 0.25 * (i + wave)));
  }
  ZqGeNurbCurve2d curve;
  curve.setFitData(points, ZqGeVector2d(), ZqGeVector2d(), ZqGeTol(), true, true);
  const double from = curve.startParam(), to = curve.endParam();
  std::vector<ZqGePoint2d> samples;
  constexpr int kSamples = 400000;
  const auto sampling = std::chrono::steady_clock::now();
  for (int i = 0; i <= kSamples; ++i) samples.push_back(curve.evalPoint(from + (to - from) * i / kSamples));
  // The queries are timed against the sampling, on the same machine and build: searching most spans took one and a
  // half times as long as the samples, the bounded search takes a sixth of it.
  const double samplingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sampling).count();
  double seconds = 0.0;
  for (int j = 0; j < kQueries; ++j) {
    const ZqGePoint2d q(0.125 * kCount + j, 0.125 * kCount - j);
    bool ok = false;
    const auto begin = std::chrono::steady_clock::now();
    const ZqGePoint2d closest = curve.closestPointTo(q, ZqGeContext::gTol, &ok);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ASSERT_TRUE(ok);
    double nearest = std::numeric_limits<double>::infinity();
    for (const ZqGePoint2d& s : samples) nearest = std::min(nearest, (s - q).length());
    EXPECT_LE((closest - q).length(), nearest + 1e-9 * kCount) << j;
  }
  EXPECT_LT(seconds, samplingSeconds);
}

// A single quadratic span whose knots run from -32 to the largest double. Its sample points came back at the
// parameter infinity, at the origin, and its closest points at its start or end, 1e6 from points on it: the halfway
// parameters and the knot differences of the evaluation overflowed. Judged against the Bezier form, moved, turned
// and scaled.
TEST(NurbCurve2d, KnotsNearTheLargestDoubleSampleAndProjectOnTheCurve) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  constexpr double kLow = -32;
  const ZqGePoint2d source[3] = {{31750000, -23750000}, {-26.75, -32}, {-22.25, -14.75}};
  struct Placement {
    const char* name;
    double scale, angle, dx, dy;
  };
  for (const Placement& at : {Placement{"as found", 1, 0, 0, 0}, Placement{"small, turned", 1e-6, 2.1, 0, 0},
                              Placement{"moved, turned", 1, 0.7, 3e6, -1e6}, Placement{"scaled up", 1e3, 4.0, 0, 0}}) {
    SCOPED_TRACE(at.name);
    const auto place = [&](const ZqGePoint2d& p) {
      const double c = std::cos(at.angle), s = std::sin(at.angle);
      return ZqGePoint2d(at.dx + at.scale * (c * p.x - s * p.y), at.dy + at.scale * (s * p.x + c * p.y));
    };
    const ZqGePoint2d p0 = place(source[0]), p1 = place(source[1]), p2 = place(source[2]);
    const auto bezier = [&](double s) {
      const double a = (1 - s) * (1 - s), b = 2 * s * (1 - s), c = s * s;
      return ZqGePoint2d(a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y);
    };
    ZqGeNurbCurve2d curve;
    curve.set(2, arrayOf(std::vector<double>{kLow, kLow, kLow, kLargest, kLargest, kLargest}),
              arrayOf(std::vector<ZqGePoint2d>{p0, p1, p2}), ZqArray<double>(), false);
    const double size = 4e7 * at.scale;
    const double tol = 1e-9 * size + 1e-13 * std::max(std::abs(at.dx), std::abs(at.dy));
    ZqArray<ZqGePoint2d> points;
    ZqArray<double> params;
    curve.InnerGetSamplePoints(1e-6 * size, points, params);
    ASSERT_EQ(points.length(), params.length());
    ASSERT_GT(points.length(), 2);
    int checked = 0;
    for (int i = 0; i < points.length(); i += std::max(1, points.length() / 40)) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(params[i] >= kLow && params[i] <= kLargest);
      EXPECT_THAT(points[i], IsNear(bezier((params[i] - kLow) / (kLargest - kLow)), tol));
      bool ok = false;
      EXPECT_THAT(curve.closestPointTo(points[i], ZqGeContext::gTol, &ok), IsNear(points[i], tol));
      EXPECT_TRUE(ok);
      ++checked;
    }
    EXPECT_GT(checked, 10);
  }
}

namespace {

// Where a finding is placed again: as found, small and turned, moved far and turned, large.
struct Placement {
  const char* name;
  double scale, angle, dx, dy;

  ZqGePoint2d operator()(const ZqGePoint2d& p) const {
    const double c = std::cos(angle), s = std::sin(angle);
    return {dx + scale * (c * p.x - s * p.y), dy + scale * (s * p.x + c * p.y)};
  }
};

constexpr Placement kPlacements[] = {{"as found", 1, 0, 0, 0},
                                     {"small, turned", 1e-6, 2.1, 0, 0},
                                     {"moved, turned", 1, 0.7, 3e6, -1e6},
                                     {"scaled up", 1e3, 4.0, 0, 0}};

}  // namespace

// A rational segment whose end weight is 6e-14 beside 2.25: the spline library takes a weight sum that small for
// zero, so its end point came back undivided by it, next to the origin and 14 from the true end, and so did the
// last sample point. Points and first derivatives follow the closed form of the rational line, P(t) = (w0 (1 - t)
// P0 + w1 t P1) / w(t) and P'(t) = w0 w1 (P1 - P0) / w(t)^2, lengths along it its distances from the start, and every
// sample point is its own closest point.
TEST(NurbCurve2d, PointsBesideAVeryLightWeightAreDividedByIt) {
  constexpr double w0 = 2.25, w1 = 6.1385319485670062e-14;
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  for (const Placement& at : kPlacements) {
    SCOPED_TRACE(at.name);
    const ZqGePoint2d p0 = at({-1.25e-5, 10}), p1 = at({-14.25, 0.01});
    ZqGeNurbCurve2d curve;
    curve.set(1, arrayOf({0, 0, 1, 1}), arrayOf({p0, p1}), arrayOf({w0, w1}), false);
    const double size = 14.25 * at.scale;
    const double tol = 1e-12 * size + 1e-15 * std::max(std::abs(at.dx), std::abs(at.dy));
    for (const double t : {0.0, 0.5, 1 - 1e-6, 1 - 1e-12, 1.0}) {
      SCOPED_TRACE(t);
      const double a = w0 * (1 - t), b = w1 * t, w = a + b;
      const ZqGePoint2d expected((a * p0.x + b * p1.x) / w, (a * p0.y + b * p1.y) / w);
      bool ok = false;
      EXPECT_THAT(curve.evalPoint(t, &ok), IsNear(expected, tol));
      EXPECT_TRUE(ok);
      // The derivative is a difference of terms of the size of the coordinates over the weight sum, and rounds as
      // they do.
      const double speed = w0 * w1 / (w * w);
      const double magnitude = std::max({std::abs(p0.x), std::abs(p0.y), std::abs(p1.x), std::abs(p1.y)});
      const double slack = 1e-9 * speed * size + 64 * kEpsilon * (w0 + w1) * magnitude / w;
      const ZqGeVector2d derivative = curve.getFirstDeriv(t, &ok);
      EXPECT_TRUE(ok);
      EXPECT_NEAR(derivative.x, speed * (p1.x - p0.x), slack);
      EXPECT_NEAR(derivative.y, speed * (p1.y - p0.y), slack);
      // Along a straight curve the length is the distance from the start.
      EXPECT_NEAR(curve.distanceOfParam(t, &ok), (expected - p0).length(), 1e-9 * size);
      EXPECT_TRUE(ok);
    }
    ZqArray<ZqGePoint2d> points;
    ZqArray<double> params;
    curve.InnerGetSamplePoints(1e-6 * size, points, params);
    ASSERT_GE(points.length(), 2);
    EXPECT_THAT(points[points.length() - 1], IsNear(p1, tol));
    for (const ZqGePoint2d& p : points) {
      bool ok = false;
      EXPECT_THAT(curve.closestPointTo(p, ZqGeContext::gTol, &ok), IsNear(p, 1e-9 * size + tol));
      EXPECT_TRUE(ok);
    }
  }
}

// A rational segment with points near 1e305, weights 2.25 and 2.8e-173, over a knot span millions wide (a fuzz
// finding): its derivatives are taken with the weights lifted by a power of two on the curve's own record, and the
// lift took the span's width for room, so the weighted points overflowed and stayed infinite when lowered again; the
// next copy of the curve failed as if memory had run out. Queries leave the curve as it was: its points are still
// those of the closed form, and a copy answers as the curve does.
TEST(NurbCurve2d, DerivativesBesideAVeryLightWeightLeaveTheCurveAsItWas) {
  constexpr double w0 = 2.25, w1 = 2.8413211444291742e-173;
  for (const double size : {4.8e305, 1e300})
    for (const double width : {6.25e6, 1.0})
      for (const double angle : {0.0, 2.1}) {
        SCOPED_TRACE(testing::Message() << size << " over " << width << ", turned " << angle);
        const ZqGePoint2d p0(size * std::cos(angle), size * std::sin(angle));
        const ZqGePoint2d p1(-1.25 * size * std::sin(angle), 1.25 * size * std::cos(angle));
        ZqGeNurbCurve2d curve;
        curve.set(1, arrayOf({0, 0, width, width}), arrayOf({p0, p1}), arrayOf({w0, w1}), false);
        const auto expected = [&](double t) {
          const double a = w0 * (width - t), b = w1 * t, w = a + b;
          return ZqGePoint2d(a / w * p0.x + b / w * p1.x, a / w * p0.y + b / w * p1.y);
        };
        const double tol = 1e-12 * size;
        for (const double t : {0.0, 0.5 * width, width}) {
          bool ok = false;
          (void)curve.getFirstDeriv(t, &ok);
          EXPECT_THAT(curve.evalPoint(t, &ok), IsNear(expected(t), tol));
        }
        const ZqGeNurbCurve2d copy(curve);
        for (const double t : {0.25 * width, 0.75 * width}) {
          bool ok = false, copied = false;
          EXPECT_THAT(copy.evalPoint(t, &copied), IsNear(curve.evalPoint(t, &ok), 0.0));
          EXPECT_EQ(copied, ok);
        }
      }
}

// A periodic rational cubic whose first weight is 4e-79 beside weights of 0.25 to 0.75: the spline library's point
// search, on a copy whose weights were divided by the heaviest, saw weight sums near zero, and paramOf answered a
// parameter whose point lay 34 from the point asked for. Every point of the curve maps back to itself.
TEST(NurbCurve2d, ParamOfBesideAVanishingWeightFindsThePoint) {
  const std::vector<ZqGePoint2d> unit{{-23.5, -21.75}, {-29.5, -23.5},  {-29.5, -23.5}, {-29.5, -23.5},
                                      {-29.5, -23.5},  {-23.5, -21.75}, {-23.5, -21.75}};
  for (const Placement& at : kPlacements) {
    SCOPED_TRACE(at.name);
    std::vector<ZqGePoint2d> points;
    for (const ZqGePoint2d& p : unit) points.push_back(at(p));
    ZqGeNurbCurve2d curve;
    curve.set(3, arrayOf({0, 0, 0, 0, 0.5, 0.5, 0.5, 6.75, 6.75, 6.75, 6.75}), arrayOf(points),
              arrayOf({4.2438935595217375e-79, 0.25, 0.5, 0.75, 0.75, 0.75, 0.75}), true);
    const double size = 6 * at.scale;
    const double tol = 1e-9 * size + 1e-15 * std::max(std::abs(at.dx), std::abs(at.dy));
    for (const double t : paramsAcross(curve.startParam(), curve.endParam(), 24)) {
      SCOPED_TRACE(t);
      const ZqGePoint2d p = curve.evalPoint(t);
      bool ok = false;
      const double back = curve.paramOf(p, ZqGeContext::gTol, &ok);
      EXPECT_TRUE(ok);
      EXPECT_THAT(curve.evalPoint(back), IsNear(p, tol));
    }
  }
}

// Splines whose control points all lie on one segment, found lying off themselves. A periodic rational cubic at rest
// from its first knot run to a second one 1e-9 after it, then straight over a span of 2e7 towards its start, getting
// up speed from rest: the point search merged the two runs into one break, scanned the straight span coarsely from the
// resting end, and took that end for the foot of the points near it, 890 away for a sample point of the curve. A
// rational segment with weights 1 and 1.25e7 over a range of 2.8e-5 near -29 runs most of its length within 1e-12 of
// its start, where a rounding of the parameter moves its point by 2.7e-4: the search placed the feet of its sample
// points to a few roundings of the parameter, and answered a point 2.5e-4 away. So do quadratics and cubics with the
// same weights, open and periodic. Every sample point lies on the segment, as do the points of the curve at the
// parameters asked for, and each is its own closest point; moved, turned and at sizes 1e-6 to 1e6.
TEST(NurbCurve2d, PointsOfSplinesAlongASegmentAreTheirOwnClosestPoints) {
  constexpr double kRun = 1.5000000010000001, kEnd = 19500023.00004416;
  constexpr double kLow = -29, kHigh = -28.999972249999999;
  const ZqGePoint2d kFrom(2.5e-6, -6.25), kTo(3, -32);
  // Periodic curves in their own form: a knot more than control points, the range one period.
  const double kQuarter = kLow + 0.25 * (kHigh - kLow), kThird = kLow + (kHigh - kLow) / 3,
               kTwoThirds = kHigh - (kHigh - kLow) / 3;
  struct Finding {
    const char* name;
    int degree;
    std::vector<double> knots;
    ZqGePoint2d from, to;           // the segment, as found
    std::vector<double> atSegment;  // each control point's place on it, from `from` (0) to `to` (1)
    std::vector<double> weights;
    bool periodic;
    std::vector<double> params;  // parameters whose points are judged besides the sample points
  };
  const double t0 = kLow + 1.3e-11, t1 = kLow + 2.6e-11, t2 = kHigh - 2.6e-11;
  const std::vector<Finding> findings{
      {"cubic resting a hair after a knot run",
       3,
       {0, 0, 0, 0, 1, 1, 1, 1, 1.5, 1.5, 1.5, 1.5, kRun, kRun, kRun, kEnd, kEnd, kEnd, kEnd},
       {21.5, 21.5},
       {-20, -1.95e7},
       {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
       {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2},
       true,
       {1.2, kRun + 1e-3, 1e7}},
      {"segment of weights far apart",
       1,
       {kLow, kLow, kHigh, kHigh},
       kFrom,
       kTo,
       {0, 1},
       {1, 1.25e7},
       false,
       {t0, t1, t2}},
      {"quadratic, heavy middle",
       2,
       {kLow, kLow, kLow, kHigh, kHigh, kHigh},
       kFrom,
       kTo,
       {0, 0.5, 1},
       {1, 1.25e7, 1},
       false,
       {t0, t1, t2}},
      {"cubic, heavy end",
       3,
       {kLow, kLow, kLow, kLow, kHigh, kHigh, kHigh, kHigh},
       kFrom,
       kTo,
       {0, 0.25, 0.75, 1},
       {1, 1, 1, 1.25e7},
       false,
       {t2, kHigh - 1e-12, kHigh - 2e-12}},
      {"periodic cubic",
       3,
       {kLow, kQuarter, kThird, kTwoThirds, kHigh},
       kFrom,
       kTo,
       {0, 1, 0.4, 0.7},
       {1, 1.25e7, 1, 1.25e7},
       true,
       {t0, t1, t2}},
  };
  std::vector<Placement> placements(std::begin(kPlacements), std::end(kPlacements));
  placements.push_back({"largest, moved", 1e6, 1.3, -2e6, 5e6});
  for (const Finding& finding : findings)
    for (const Placement& at : placements) {
      SCOPED_TRACE(finding.name);
      SCOPED_TRACE(at.name);
      const ZqGePoint2d start = at(finding.from);
      const ZqGeVector2d along = at(finding.to) - start;
      std::vector<ZqGePoint2d> points;
      for (const double f : finding.atSegment) points.push_back(start + along * f);
      ZqGeNurbCurve2d curve;
      curve.set(finding.degree, arrayOf(finding.knots), arrayOf(points), arrayOf(finding.weights), finding.periodic);
      const double size = along.length();
      const double tol = 1e-9 * size + 1e-15 * std::max(std::abs(at.dx), std::abs(at.dy));
      ZqArray<ZqGePoint2d> samples;
      ZqArray<double> params;
      curve.InnerGetSamplePoints(1e-6 * size, samples, params);
      ASSERT_GT(samples.length(), 40);
      for (const double t : finding.params) samples.append(curve.evalPoint(t));
      for (const ZqGePoint2d& p : samples) {
        // The foot of the point on the segment, which the point is.
        const double f = std::clamp((p - start).dotProduct(along) / along.dotProduct(along), 0.0, 1.0);
        EXPECT_THAT(p, IsNear(start + along * f, tol));
        bool ok = false;
        EXPECT_THAT(curve.closestPointTo(p, ZqGeContext::gTol, &ok), IsNear(start + along * f, tol));
        EXPECT_TRUE(ok);
      }
    }
}

// Periodic rational cubics whose knots lie near -3.1e15, where parameters are half a unit apart and a knot span may
// hold only a few of them, each moving the curve far, with weights 1 beside weights far heavier (fuzz findings). The
// point search placed a foot to a few roundings of the parameter, several parameters short of it, and judged a piece
// of two parameters by the span that its middle rounded into: the nearest point to a sample point of the first curve
// came back 1.42 and 1.84 away in a curve some 66 across. On the second, whose first span moves 1.8e6 a parameter,
// paramOf answered the neighbour of a point's parameter. Every sample point, and the point at each of the first 200
// parameters, is its own closest point, and the points at the first 16 come back from their parameters; moved,
// turned and at sizes 1e-6 to 1e6.
TEST(NurbCurve2d, PointsOfSplinesWhoseKnotsLieFarOutAreTheirOwnClosestPoints) {
  struct Finding {
    double size;  // across its control points
    std::vector<double> knots;
    std::vector<ZqGePoint2d> points;
    std::vector<double> weights;
  };
  constexpr double k0 = -3141405652287487.5, k1 = -3141306868039680;
  const std::vector<Finding> findings{
      {66,
       {k0, k0, k0 + 1.5, k0 + 1.5, k0 + 2, k0 + 2, k0 + 2.5, k0 + 2.5, k0 + 2.5, k0 + 13.5, k0 + 13.5, k0 + 13.5,
        k0 + 13.5},
       {{-31.249998671260126, -19.582673002108891},
        {-31.249999959735145, -23.138868855941432},
        {-31.249999911417323, -23.537007540420365},
        {-31.249997785433855, -30.425186069815958},
        {0, 0},
        {0, 0},
        {1.4173226320636754e-05, -45.921200609593406},
        {2.2637798724697446e-06, 19.535437759379899},
        {-8.8582627192423953e-07, 10.842513067707069}},
       {7937501.6875, 29104166.854166668, 26458333.708333332, 5291668.541666667, 1, 1, 5291668.541666667,
        5291668.541666667, 5291668.541666667}},
      {4.6e8,
       {k1, k1 + 0.5, k1 + 0.5, k1 + 0.5, -3141298278105103.5, -3141298278105103.5, -3141298278105102,
        -3141298278105102, -3141298278105102, -3141298226093803, -3141298226093803, -3141298226093803,
        -3141298226093803},
       {{-25, 31750000},
        {31749999.997227855, -15749999.995852705},
        {31749999.995045073, -15750000.000392901},
        {-10812500.001238618, -19125000.000098217},
        {0, 0},
        {0, 0},
        {-75666666.679879814, -6000000.0010477444},
        {-158520991.66542983, 304208333.33343422},
        {10812475.001238618, 50875000.000098214}},
       {1.5, 5726623051.166728, 5726623051.666728, 1.9999999998253823, 1, 1, 1.9999999998253823, 1.9999999998253823,
        1.9999999998253823}},
  };
  constexpr int kParameters = 200, kParametersBack = 16;
  std::vector<Placement> placements(std::begin(kPlacements), std::end(kPlacements));
  placements.push_back({"largest, moved", 1e6, 1.3, -2e6, 5e6});
  for (const Finding& finding : findings)
    for (const Placement& at : placements) {
      SCOPED_TRACE(finding.size);
      SCOPED_TRACE(at.name);
      std::vector<ZqGePoint2d> points;
      for (const ZqGePoint2d& p : finding.points) points.push_back(at(p));
      ZqGeNurbCurve2d curve;
      curve.set(3, arrayOf(finding.knots), arrayOf(points), arrayOf(finding.weights), true);
      const double size = finding.size * at.scale;
      const double tol = 1e-9 * size + 1e-15 * std::max(std::abs(at.dx), std::abs(at.dy));
      ZqArray<ZqGePoint2d> samples;
      ZqArray<double> params;
      curve.InnerGetSamplePoints(1e-3 * size, samples, params);
      ASSERT_GT(samples.length(), 10);
      double t = curve.startParam();
      for (int i = 0; i < kParameters && t <= curve.endParam(); ++i, t = std::nextafter(t, HUGE_VAL)) {
        const ZqGePoint2d p = curve.evalPoint(t);
        samples.append(p);
        // The search for a parameter follows the curve's sampling to its end (some 17 ms a point on the second):
        // the first few parameters, where the second curve runs fastest.
        if (i >= kParametersBack) continue;
        bool ok = false;
        const double back = curve.paramOf(p, ZqGeContext::gTol, &ok);
        EXPECT_TRUE(ok);
        EXPECT_THAT(curve.evalPoint(back), IsNear(p, tol));
      }
      for (const ZqGePoint2d& p : samples) {
        bool ok = false;
        EXPECT_THAT(curve.closestPointTo(p, ZqGeContext::gTol, &ok), IsNear(p, tol));
        EXPECT_TRUE(ok);
      }
    }
}

// A cubic along a line far out for its size whose points round across the line by more than its length (a fuzz
// finding: a fit near y = -2.9e47, where a rounding is 3e31). The box's sampling tolerance, a fiftieth of the box
// of a few rough samples, was a fiftieth of that rounding noise, and passed over the curve's run out past its start,
// a fifth of its length. The box reaches the end of that run, as dense evaluation finds it, within a fiftieth of the
// length, at the origin and far out, at three sizes.
TEST(NurbCurve2d, BoxOfACurveFarOutForItsSizeSeesItsRunOut) {
  for (const double far : {0.0, -2.9e47})
    for (const double size : {1e-3, 1.0, 1e7}) {
      SCOPED_TRACE(far);
      SCOPED_TRACE(size);
      const double off = std::nextafter(far, 1.0) - far;
      SplineData line;
      line.degree = 3;
      line.knots = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
      for (int i = 0; i < 7; ++i)
        line.points.push_back({size * (i == 1 ? 0.8 : -0.2 * i), far + (i % 2 == 0 ? 0.0 : 3 * off)});
      ZqGeNurbCurve2d curve;
      std::vector<ZqGePoint2d> points;
      for (const auto& p : line.points) points.emplace_back(p.x, p.y);
      curve.set(line.degree, arrayOf(line.knots), arrayOf(points), ZqArray<double>(), false);
      double outmost = 0.0;
      for (int i = 0; i <= 40000; ++i) outmost = std::max(outmost, DeBoor(line, i / 10000.0).x);
      ZqGePoint2d low, high;
      curve.orthoBoundBlock().getMinMaxPoints(low, high);
      EXPECT_GT(outmost, 0.2 * size);
      EXPECT_NEAR(high.x, outmost, 0.02 * 1.2 * size);
      EXPECT_NEAR(low.x, -1.2 * size, 1e-12 * size);
    }
}
