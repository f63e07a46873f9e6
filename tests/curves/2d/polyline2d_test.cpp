#include <gtest/gtest.h>

#include <KvGe/GkError.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "curves/2d/ArcTestSupport.h"
#include "curves/2d/GkGeCircArc2dImpl.h"
#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGePolyline2d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};
constexpr int kInvalidIndex = 28;

GkGePolyline2dImpl polyline(std::initializer_list<GkGePoint2d> vertices, std::initializer_list<double> bulges = {}) {
  return GkGePolyline2dImpl(GkArray<GkGePoint2d>(vertices), GkArray<double>(bulges));
}

// The unit square from the origin, counter-clockwise, its first vertex repeated.
const GkGePolyline2dImpl& unitSquare() {
  static const GkGePolyline2dImpl square = polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  return square;
}

// A polyline drawn at random: 2 to 8 segments with steps of log-uniform size about `size`, each bulged with
// probability 1/2 (bulges up to 2 either way, so arcs up to nearly a full turn).
GkGePolyline2dImpl randomPolyline(kvge_test::Generator& random, double size, bool closed) {
  const int segments = static_cast<int>(Uniform(random, 2, 9));
  GkArray<GkGePoint2d> vertices;
  GkArray<double> bulges;
  GkGePoint2d p = RandomPoint<GkGePoint2d>(random, 10 * size);
  vertices.append(p);
  for (int i = 0; i < segments; ++i) {
    p = p + arc_test::randomDirection(random) * (size * LogUniform(random, 0.1, 10));
    vertices.append(i + 1 == segments && closed ? vertices.first() : p);
    bulges.append(Uniform(random, 0, 1) < 0.5 ? 0.0 : Uniform(random, -2, 2));
  }
  return GkGePolyline2dImpl(vertices, bulges);
}

double total(const GkGePolyline2dImpl& p) {
  GkGeInterval interval;
  p.getInterval(interval);
  return interval.upperBound();
}

// The signed area of the closed ring of points.
double shoelace(const std::vector<GkGePoint2d>& ring) {
  double sum = 0;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const GkGePoint2d& a = ring[k];
    const GkGePoint2d& b = ring[(k + 1) % ring.size()];
    sum += (a.x * b.y - a.y * b.x) / 2;
  }
  return sum;
}

// The ring of `n` + 1 points evaluated from `from` to `to`.
std::vector<GkGePoint2d> evaluated(const GkGePolyline2dImpl& p, double from, double to, int n) {
  std::vector<GkGePoint2d> ring;
  for (int k = 0; k <= n; ++k) ring.push_back(p.evalPoint(from + (to - from) * k / n));
  return ring;
}

TEST(Polyline2d, KindsAndHandle) {
  const GkGePolyline2d handle(GkArray<GkGePoint2d>{{0, 0}, {3, 4}});
  EXPECT_EQ(handle.type(), ZqGe::kPolyline2d);
  for (ZqGe::EntityId id : {ZqGe::kPolyline2d, ZqGe::kSplineEnt2d, ZqGe::kCurve2d, ZqGe::kEntity2d})
    EXPECT_TRUE(handle.isKindOf(id)) << id;
  EXPECT_FALSE(handle.isKindOf(ZqGe::kNurbCurve2d));
  EXPECT_DOUBLE_EQ(handle.startParam(), 0);
  EXPECT_DOUBLE_EQ(handle.endParam(), 5);
  EXPECT_THAT(handle.endPoint(), IsNear(GkGePoint2d(3, 4), 0));
  EXPECT_EQ(NotImplementedMessageOf([&] { handle.splineImpl().degree(); }),
            "Not implemented method GkGeSplineEnt2dImpl::degree for Ge type kPolyline2d");
}

TEST(Polyline2d, SquareAndHalfCircle) {
  const GkGePolyline2dImpl& square = unitSquare();
  GkGeInterval interval;
  square.getInterval(interval);
  EXPECT_DOUBLE_EQ(interval.lowerBound(), 0);
  EXPECT_DOUBLE_EQ(interval.upperBound(), 4);
  EXPECT_TRUE(square.isClosed(kTol));
  EXPECT_DOUBLE_EQ(square.endParam(), 4);  // the total length, though the last vertex is the first
  EXPECT_THAT(square.evalPoint(5), IsNear(square.evalPoint(1), 1e-15));
  EXPECT_THAT(square.evalPoint(2.5), IsNear(GkGePoint2d(0.5, 1), 1e-15));
  EXPECT_DOUBLE_EQ(square.paramOf({1, 0.25}, kTol), 1.25);
  double value = 0;
  EXPECT_TRUE(square.area(0, 0, value, kTol));
  EXPECT_DOUBLE_EQ(value, 1);
  EXPECT_TRUE(square.area(0.5, 1.5, value, kTol));  // the triangle (0.5, 0), (1, 0), (1, 0.5)
  EXPECT_DOUBLE_EQ(value, 0.125);
  EXPECT_DOUBLE_EQ(square.length(0.0), 4);

  // Vertices (0, 0), (2, 0) with bulge 1: the half circle below the chord.
  const GkGePolyline2dImpl half = polyline({{0, 0}, {2, 0}}, {1});
  EXPECT_DOUBLE_EQ(total(half), std::numbers::pi);
  EXPECT_THAT(half.evalPoint(std::numbers::pi / 2), IsNear(GkGePoint2d(1, -1), 1e-15));
  EXPECT_NEAR(half.paramOf({1, -1}, kTol), std::numbers::pi / 2, 1e-15);
  EXPECT_TRUE(half.area(0, 0, value, kTol));
  EXPECT_NEAR(value, std::numbers::pi / 2, 1e-15);
  EXPECT_FALSE(half.isClosed(kTol));
}

TEST(Polyline2d, ParametersOutsideAndPointsOff) {
  const GkGePolyline2dImpl open = polyline({{0, 0}, {1, 0}, {1, 1}});
  EXPECT_EQ(ErrorCodeOf([&] { open.evalPoint(-1); }), kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([&] { open.evalPoint(2.5); }), kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([&] { open.evalPoint(std::numeric_limits<double>::quiet_NaN()); }), kGeInvalidInput);
  EXPECT_THAT(open.evalPoint(2 + 5e-11), IsNear(GkGePoint2d(1, 1), 0));  // within 1e-10: the last vertex
  EXPECT_EQ(ErrorCodeOf([&] { open.paramOf({0.5, 0.5}, kTol); }), kGeInvalidInput);
  EXPECT_DOUBLE_EQ(open.paramOf({1, 1}, kTol), 2);
  EXPECT_FALSE(open.isOn(GkGePoint2d(0.5, 0.5), kTol));
  EXPECT_TRUE(open.isOn(GkGePoint2d(1, 0.5), kTol));
  {
    ScopedErrorFunction returning(kvge_test::RecordAndReturn);
    EXPECT_THAT(open.evalPoint(-1), IsNear(GkGePoint2d(0, 0), 0));
    EXPECT_THAT(open.evalPoint(7), IsNear(GkGePoint2d(1, 1), 0));
  }
  // Parameters far beyond a closed polyline's length wrap by a remainder, not by walking round.
  EXPECT_THAT(unitSquare().evalPoint(4e15 + 1), IsNear(GkGePoint2d(1, 0), 0));
  EXPECT_TRUE(std::isfinite(unitSquare().evalPoint(1e300).x));
}

TEST(Polyline2d, EmptyPolyline) {
  const GkGePolyline2dImpl empty;
  GkGePoint2d point(7, 7);
  EXPECT_TRUE(empty.isClosed(kTol));
  EXPECT_FALSE(empty.hasStartPoint(point));
  EXPECT_FALSE(empty.hasEndPoint(point));
  EXPECT_THAT(point, IsNear(GkGePoint2d(7, 7), 0));
  EXPECT_EQ(ErrorCodeOf([&] { empty.startPoint(); }), kInvalidIndex);
  EXPECT_EQ(ErrorCodeOf([&] { empty.endPoint(); }), kInvalidIndex);
  EXPECT_EQ(ErrorCodeOf([&] { empty.vertexAt(0); }), kInvalidIndex);
  EXPECT_DOUBLE_EQ(empty.startParam(), 0);
  EXPECT_DOUBLE_EQ(empty.endParam(), 0);
  GkArray<GkGePoint2d> points;
  empty.getSamplePoints(0, 0, 0, points, nullptr);
  EXPECT_EQ(points.length(), 0);
  double value = 1;
  EXPECT_TRUE(empty.area(0, 0, value, kTol));
  EXPECT_EQ(value, 0);
}

// Bulges missing at the end of the array count as 0; so does a bulge within 1e-10 of 0, everywhere; segments
// between coincident vertices have no length and no shape, whatever their bulge.
TEST(Polyline2d, ShortBulgeArraysTinyBulgesAndRepeatedVertices) {
  const GkGePolyline2dImpl shortBulges = polyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {1});
  double value = 0;
  ASSERT_TRUE(shortBulges.area(std::numbers::pi + 0.5, std::numbers::pi + 3, value,
                               kTol));                                  // a piece of the straight part only
  EXPECT_NEAR(value, 0.5 * 1.5 * 1.0, 1e-12);                           // the triangle (2, 0.5), (2, 2), (1, 2)
  ASSERT_TRUE(shortBulges.area(1, std::numbers::pi + 1, value, kTol));  // from the arc into the straight part
  EXPECT_NEAR(value, std::abs(shoelace(evaluated(shortBulges, 1, std::numbers::pi + 1, 20000))), 1e-7);

  const GkGePolyline2dImpl tiny = polyline({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {5e-11, -5e-11, 5e-11});
  EXPECT_DOUBLE_EQ(total(tiny), 2 + std::sqrt(2.0));
  ASSERT_TRUE(tiny.area(0, 0, value, kTol));
  EXPECT_DOUBLE_EQ(value, 0.5);
  ASSERT_TRUE(tiny.area(0.5, 1.5, value, kTol));
  EXPECT_DOUBLE_EQ(value, 0.125);
  EXPECT_THAT(tiny.evalPoint(1.5), IsNear(GkGePoint2d(1, 0.5), 1e-15));

  const GkGePolyline2dImpl repeated = polyline({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 0}}, {0, 0.7, 0, 0});
  EXPECT_DOUBLE_EQ(total(repeated), 2 + std::sqrt(2.0));
  EXPECT_THAT(repeated.evalPoint(1.5), IsNear(GkGePoint2d(1, 0.5), 1e-15));
  EXPECT_DOUBLE_EQ(repeated.paramOf({1, 0.5}, kTol), 1.5);
  ASSERT_TRUE(repeated.area(0, 0, value, kTol));
  EXPECT_DOUBLE_EQ(value, 0.5);
  ASSERT_TRUE(repeated.area(0.5, 1.5, value, kTol));
  EXPECT_DOUBLE_EQ(value, 0.125);
  GkArray<GkGePoint2d> points;
  GkArray<double> parameters;
  repeated.getSamplePoints(0, 0, 0, points, parameters);
  ASSERT_EQ(points.length(), 4);
  EXPECT_DOUBLE_EQ(parameters[2], 2);
}

TEST(Polyline2d, ParameterOfEvaluatedPointComesBack) {
  kvge_test::Generator random(31);
  for (int i = 0; i < 1000; ++i) {
    SCOPED_TRACE(i);
    const double size = LogUniform(random, 1e-3, 1e3);
    const GkGePolyline2dImpl p = randomPolyline(random, size, i % 2 == 0);
    const double s = Uniform(random, 0, total(p));
    const GkGePoint2d point = p.evalPoint(s);
    const GkGeTol tol(1e-10 * size, 1e-10 * size);
    const double back = p.paramOf(point, tol);
    EXPECT_THAT(p.evalPoint(back), IsNear(point, 1e-9 * size));
  }
}

// Under a similarity, the image's point at the scaled arc length is the image of the point (mirrors included).
TEST(Polyline2d, TransformCommutesWithEvaluation) {
  kvge_test::Generator random(32);
  for (const auto& [name, matrix, similar] : arc_test::kindsOfMaps()) {
    if (!similar) continue;  // bulges describe circles; other maps keep them and so leave the image's arcs circular
    SCOPED_TRACE(name);
    for (int i = 0; i < 200; ++i) {
      const double size = LogUniform(random, 1e-3, 1e3);
      const GkGePolyline2dImpl p = randomPolyline(random, size, false);
      GkGePolyline2dImpl image = p;
      image.transformBy(matrix);
      const double s = Uniform(random, 0, total(p));
      EXPECT_THAT(image.evalPoint(s * matrix.scale()),
                  IsNear(GkGeMatrix2d::multiplyPoint(matrix, p.evalPoint(s)), 1e-11 * 100 * size));
    }
  }
}

TEST(Polyline2d, CopiesShareUntilWritten) {
  GkGePolyline2dImpl original = polyline({{0, 0}, {1, 0}, {1, 1}}, {0.5});
  GkGePolyline2dImpl copy = original;
  EXPECT_TRUE(copy.isEqualTo(original, kTol));
  copy.setVertexAt(1, {2, 0});
  copy.transformBy(arc_test::frame({0, 0}, {1, 0}, {0, -1}));
  EXPECT_THAT(original.vertexAt(1), IsNear(GkGePoint2d(1, 0), 0));
  EXPECT_DOUBLE_EQ(original.bulges()[0], 0.5);
  EXPECT_DOUBLE_EQ(copy.bulges()[0], -0.5);  // the mirror runs the arc the other way
  EXPECT_FALSE(copy.isEqualTo(original, kTol));
  EXPECT_EQ(ErrorCodeOf([&] { copy.setVertexAt(3, {0, 0}); }), kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([&] { copy.setVertexAt(-1, {0, 0}); }), kGeInvalidInput);
  GkGePolyline2d handle;
  handle = GkGePolyline2d(original.vertices(), original.bulges());
  EXPECT_TRUE(handle.polylineImpl().isEqualTo(original, kTol));
}

// Samples lie on the polyline at their parameters, in order; the whole of a closed one ends on its first sample.
TEST(Polyline2d, SamplesLieOnThePolylineAtTheirParameters) {
  kvge_test::Generator random(33);
  for (int i = 0; i < 500; ++i) {
    SCOPED_TRACE(i);
    const double size = LogUniform(random, 1e-3, 1e3);
    const bool closed = i % 2 == 0;
    const GkGePolyline2dImpl p = randomPolyline(random, size, closed);
    const bool whole = i % 3 == 0;
    const double from = whole ? 0 : Uniform(random, 0, total(p));
    const double to = whole ? 0 : Uniform(random, from, total(p));
    GkArray<GkGePoint2d> points{GkGePoint2d(1e9, 1e9)};  // what was there stays
    GkArray<double> parameters{-1.0};
    p.appendSamples(from, to, size * 1e-3, points, &parameters);
    ASSERT_EQ(points.length(), parameters.length());
    ASSERT_GE(points.length(), 3);
    EXPECT_THAT(points[0], IsNear(GkGePoint2d(1e9, 1e9), 0));
    const double last = whole ? total(p) : to;
    EXPECT_NEAR(parameters[1], whole ? 0 : from, 1e-12 * size);
    EXPECT_NEAR(parameters.last(), last, 1e-9 * size);
    for (int k = 1; k < points.length(); ++k) {
      EXPECT_THAT(points[k], IsNear(p.evalPoint(parameters[k]), 1e-9 * size)) << k;
      if (k > 1) {
        EXPECT_GE(parameters[k], parameters[k - 1] - 1e-12 * size) << k;
      }
    }
    if (whole && closed) {
      EXPECT_THAT(points.last(), IsNear(points[1], 0));
    }
  }
  GkArray<GkGePoint2d> points;
  unitSquare().appendSamples(2, 1, 0, points, nullptr);
  EXPECT_EQ(points.length(), 0);
  unitSquare().appendSamples(1, 5, 0, points, nullptr);
  EXPECT_EQ(points.length(), 0);
}

// Areas of random closed polylines and of pieces cut from open ones, against fine polygons of evaluated points.
TEST(Polyline2d, AreasAgainstFinePolygons) {
  kvge_test::Generator random(34);
  for (int i = 0; i < 120; ++i) {
    SCOPED_TRACE(i);
    const double size = LogUniform(random, 1e-3, 1e3);
    const bool closed = i % 2 == 0;
    const GkGePolyline2dImpl p = randomPolyline(random, size, closed);
    const double length = total(p);
    const double from = closed ? 0 : Uniform(random, 0, length * 0.9);
    const double to = closed ? 0 : Uniform(random, from + length * 0.05, length);
    double value = -1;
    ASSERT_TRUE(p.area(from, to, value, kTol));
    const int n = 10000;
    const double brute = std::abs(shoelace(evaluated(p, from, closed ? length : to, n)));
    // Each of the n chords cuts off at most a sagitta's worth of its arc: (chord^3 / 12) / radius of the arc, and
    // arcs have radii at least half their chords, itself at least size / 10.
    const double chord = length / n;
    const double allowance = n * chord * chord * chord / (12 * (size / 20)) + 1e-9 * size * size;
    EXPECT_NEAR(value, brute, allowance);
  }
}

TEST(Polyline2d, PiecesThatCannotBeCut) {
  const GkGePolyline2dImpl& square = unitSquare();
  double value = 0;
  EXPECT_FALSE(square.area(-1, 2, value, kTol));
  EXPECT_FALSE(square.area(3, 2, value, kTol));
  EXPECT_FALSE(square.area(4, 5, value, kTol));
  EXPECT_TRUE(square.area(3, 9, value, kTol));  // the end stops at the end: the corner triangle of the last side
  EXPECT_DOUBLE_EQ(value, 0);
  EXPECT_FALSE(polyline({{1, 1}}).area(0, 1, value, kTol));
}

TEST(Polyline2d, Linearity) {
  GkGeLine2d line;
  EXPECT_TRUE(polyline({{0, 0}, {1, 1}, {3, 3}, {2, 2}}).isLinear(line, kTol));
  EXPECT_TRUE(line.linearImpl().isOn(GkGePoint2d(-5, -5), kTol));
  EXPECT_FALSE(polyline({{0, 0}, {1, 1.001}, {3, 3}}).isLinear(line, kTol));
  EXPECT_FALSE(polyline({{0, 0}, {1, 1}, {3, 3}}, {0, 0.2}).isLinear(line, kTol));
  EXPECT_TRUE(polyline({{0, 0}, {1, 1}, {3, 3}}, {5e-11}).isLinear(line, kTol));
  // Arcs answer through the polyline of their samples, which is straight only for an arc flatter than tol.
  GkGeCircArc2dImpl arc;
  EXPECT_FALSE(arc.isLinear(line, kTol));
  arc.set({0, 0}, {1, 0}, 1e-9, false);
  EXPECT_TRUE(arc.isLinear(line, GkGeTol(1e-6, 1e-6)));
}

TEST(Polyline2d, FromTheSamplesOfACurve) {
  const GkGeCircArc2dImpl circle({1, 1}, 2);
  const GkGePolyline2dImpl approximation(circle, 1e-3);
  ASSERT_GE(approximation.numVertices(), 8);
  for (const GkGePoint2d& v : approximation.vertices()) EXPECT_NEAR(v.distanceTo({1, 1}), 2, 1e-13);
  EXPECT_EQ(approximation.bulges().length(), 0);
  EXPECT_TRUE(approximation.isClosed(GkGeTol(1e-12, 1e-12)));
  const GkGeLine2dImpl unbounded({0, 0}, {1, 0});
  EXPECT_EQ(ErrorCodeOf([&] { GkGePolyline2dImpl(unbounded, 1e-3); }), kGeInvalidInput);
}

}  // namespace
