// The engine view of a bulge polyline: its pieces, parameter, projection, measuring and box, checked against the
// closed forms of segments and circular arcs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "api/polyline/WqGePolyline2d.h"
#include "api/polyline/WqGePolyline2dCurveSeg.h"
#include "engine/curves/CExtents.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;

struct Vertex {
  double x, y, bulge;
};

WqGePolyline2d polyline(std::initializer_list<Vertex> vertices) {
  ZqArray<ZqGePoint2d> points;
  ZqArray<double> bulges;
  for (const Vertex& v : vertices) {
    points.append(ZqGePoint2d(v.x, v.y));
    bulges.append(v.bulge);
  }
  return WqGePolyline2d(points, bulges);
}

ZqGePoint3d point(double x, double y) { return ZqGePoint3d(x, y, 0); }

ZqGePoint3d evaluate(const WqGePolyline2d& curve, double t) {
  ZqGePoint3d p(1e9, 1e9, 1e9);
  EXPECT_EQ(curve.Evaluate(t, p), kGeoOk) << "at " << t;
  return p;
}

TEST(PolylineGeometry, StraightPiecesSpanOneWhateverTheirLength) {
  const WqGePolyline2d segment = polyline({{0, 0, 0}, {4, 0, 0}});
  EXPECT_EQ(segment.EndParam(), 1.0);
  EXPECT_THAT(evaluate(segment, 0.5), IsNear(point(2, 0), 1e-15));
  double length = 0, t = 0;
  ASSERT_EQ(segment.ArcLengthAt(0.5, length), kGeoOk);
  EXPECT_DOUBLE_EQ(length, 2.0);
  ASSERT_EQ(segment.ParamAtLength(2.0, t), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 0.5);

  const WqGePolyline2d corner = polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(corner.EndParam(), 2.0);
  EXPECT_THAT(evaluate(corner, 1.5), IsNear(point(1, 0.5), 1e-15));
  // A vertex belongs to the piece that ends there.
  EXPECT_THAT(evaluate(corner, 1.0), IsNear(point(1, 0), 1e-15));
}

TEST(PolylineGeometry, HalfCircleRunsBySweepInTheBulgesSense) {
  for (const auto& [bulge, middle, startTangent] :
       {std::tuple{1.0, point(1, -1), ZqGeVector3d(0, -1, 0)}, std::tuple{-1.0, point(1, 1), ZqGeVector3d(0, 1, 0)}}) {
    SCOPED_TRACE(bulge);
    const WqGePolyline2d half = polyline({{0, 0, bulge}, {2, 0, 0}});
    EXPECT_NEAR(half.EndParam(), std::numbers::pi, 1e-15);
    EXPECT_THAT(evaluate(half, std::numbers::pi / 2), IsNear(middle, 1e-15));
    EXPECT_THAT(evaluate(half, std::numbers::pi), IsNear(point(2, 0), 1e-15));
    ZqGePoint3d p;
    ZqGeVector3d d;
    ASSERT_EQ(half.EvaluateWithTangent(0, p, d), kGeoOk);
    EXPECT_THAT(d, IsNear(startTangent, 1e-15));
  }
}

// Every arc from its chord and bulge: both ends, the sagitta (bulge times half the chord) at the middle, the length
// r * sweep with r = chord (1 + b^2) / (4 |b|), from nearly straight to nearly a full circle.
TEST(PolylineGeometry, ArcPiecesMatchTheirClosedForm) {
  kvge_test::Generator random(5103);
  for (int i = 0; i < 400; ++i) {
    const ZqGePoint2d p = RandomPoint<ZqGePoint2d>(random, 100);
    const double size = LogUniform(random, 1e-3, 1e3);
    const double angle = RandomAngle(random);
    const ZqGePoint2d q(p.x + size * std::cos(angle), p.y + size * std::sin(angle));
    const double chord = p.distanceTo(q);
    const double bulge = (i % 2 ? 1 : -1) * LogUniform(random, 1e-9, 1e3);
    const WqGePolyline2dCurveSeg piece(p, q, bulge, 0.0);
    SCOPED_TRACE(testing::Message() << "chord " << chord << " bulge " << bulge);
    ASSERT_TRUE(piece.isArc());
    const double sweep = 4 * std::atan(std::fabs(bulge));
    EXPECT_NEAR(piece.ParamSpan(), sweep, 1e-15 * sweep);
    ZqGePoint3d start, end, middle;
    ASSERT_EQ(piece.Evaluate(0, start), kGeoOk);
    ASSERT_EQ(piece.Evaluate(piece.ParamSpan(), end), kGeoOk);
    ASSERT_EQ(piece.Evaluate(piece.ParamSpan() / 2, middle), kGeoOk);
    const double scale = chord * std::max(1.0, std::fabs(bulge));
    EXPECT_THAT(start, IsNear(point(p.x, p.y), 1e-12 * scale + 1e-13));
    EXPECT_THAT(end, IsNear(point(q.x, q.y), 1e-12 * scale + 1e-13));
    // The middle lies `sagitta` to the right of the chord for a positive bulge.
    const double sagitta = bulge * chord / 2;
    const double nx = (q.y - p.y) / chord, ny = -(q.x - p.x) / chord;
    EXPECT_THAT(middle,
                IsNear(point((p.x + q.x) / 2 + sagitta * nx, (p.y + q.y) / 2 + sagitta * ny), 1e-12 * scale + 1e-13));
    double length = 0;
    ASSERT_EQ(piece.Length(length), kGeoOk);
    const double radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    EXPECT_NEAR(length, radius * sweep, 1e-12 * length);
  }
}

TEST(PolylineGeometry, ProjectionInvertsEvaluation) {
  const WqGePolyline2d outline =
      polyline({{0, 0, 0}, {10, 0, 0.4}, {10, 6, 0}, {4, 6, -0.7}, {0, 3, 0}, {0, 0.5, 2.5}, {-0.5, 0, 0}});
  kvge_test::Generator random(34);
  for (int i = 0; i < 200; ++i) {
    const double t = Uniform(random, 0, outline.EndParam());
    const ZqGePoint3d p = evaluate(outline, t);
    ZqGePoint3d foot;
    double found = -1, distance = -1;
    ASSERT_EQ(outline.ProjectPoint(p, foot, found, distance, 1e-9, kGeoInfinity), kGeoOk) << t;
    EXPECT_THAT(foot, IsNear(p, 1e-12));
    EXPECT_LT(distance, 1e-12);
    // Where pieces touch, another piece may hold the same point: its parameter must give the point back.
    EXPECT_THAT(evaluate(outline, found), IsNear(p, 1e-12)) << t << " gave " << found;
  }
}

TEST(PolylineGeometry, ASmallArcFarOutHoldsItsOwnPoints) {
  // Up an arc of 2e7 to an arc of chord 0.25 out there (radius 0.14): the small arc's points, its end among them, are
  // known to the rounding of coordinates of 2e7, which seen from its centre is an angle of 2.6e-8. A point of the arc
  // that its centre sees that far beyond an end found no foot on it, and the end of the polyline came back as the
  // foot on the first arc, at its start, 2e7 away (a fuzz finding).
  for (const double scale : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(scale);
    const double far = 1.975e7 * scale;
    const WqGePolyline2d outline =
        polyline({{0, 0, -0.484375}, {2.15e-5 * scale, far, 1.109375}, {0.25 * scale, far, 0}});
    const double start = outline.EndParam() - outline.SegmentAt(1).ParamSpan();
    for (int i = 0; i <= 16; ++i) {
      const double t = i == 16 ? outline.EndParam() : start + (outline.EndParam() - start) * i / 16;
      const ZqGePoint3d p = evaluate(outline, t);
      ZqGePoint3d foot;
      double found = -1, distance = -1;
      ASSERT_EQ(outline.ProjectPoint(p, foot, found, distance, 1e-9, kGeoInfinity), kGeoOk) << t;
      EXPECT_THAT(foot, IsNear(p, 1e-12 * far)) << t;
      EXPECT_THAT(evaluate(outline, found), IsNear(p, 1e-12 * far)) << t << " gave " << found;
    }
  }
}

TEST(PolylineGeometry, ClosestPointTakesVerticesWherePiecesStop) {
  const WqGePolyline2d segment = polyline({{0, 0, 0}, {4, 0, 0}});
  ZqGePoint3d foot;
  double t = -1, distance = -1;
  // No piece holds the foot of a point beyond the end: the projection fails, the end vertex answers.
  EXPECT_EQ(segment.ProjectPoint(point(6, 0), foot, t, distance, 1e-9, kGeoInfinity), kPolylineNoPiece);
  ASSERT_EQ(segment.ClosestPoint(point(6, 0), foot, t, distance, false), kGeoOk);
  EXPECT_THAT(foot, IsNear(point(4, 0), 0));
  EXPECT_EQ(t, 1.0);
  EXPECT_EQ(distance, 2.0);

  // Outside a corner: the vertex at the corner, at the parameter of that vertex.
  const WqGePolyline2d arcs = polyline({{0, 0, 1}, {2, 0, 1}, {4, 0, 0}});
  ASSERT_EQ(arcs.ClosestPoint(point(2, 3), foot, t, distance, false), kGeoOk);
  EXPECT_THAT(foot, IsNear(point(2, 0), 1e-15));
  EXPECT_NEAR(t, std::numbers::pi, 1e-15);

  const WqGePolyline2d single = polyline({{3, 4, 0}});
  ASSERT_EQ(single.ClosestPoint(point(0, 0), foot, t, distance, false), kGeoOk);
  EXPECT_THAT(foot, IsNear(point(3, 4), 0));
  EXPECT_EQ(distance, 5.0);
  EXPECT_NE(single.ClosestPoint(point(0, 0), foot, t, distance, true), kGeoOk);
}

TEST(PolylineGeometry, LengthAndParameterAtLengthAreInverse) {
  const WqGePolyline2d outline = polyline({{0, 0, 0}, {3, 4, 1}, {5, 4, -0.3}, {5, 9, 0}, {5, 9, 0}, {6, 9, 0}});
  // Closed forms: 5, a half circle on a chord of 2, an arc of bulge 0.3 on a chord of 5, nothing, 1.
  const double third = 5 * (1 + 0.09) / (4 * 0.3) * 4 * std::atan(0.3);
  const double total = 5 + std::numbers::pi + third + 0 + 1;
  double length = 0;
  ASSERT_EQ(outline.Length(length), kGeoOk);
  EXPECT_NEAR(length, total, 1e-13);
  ASSERT_EQ(outline.ArcLengthAt(outline.EndParam(), length), kGeoOk);
  EXPECT_NEAR(length, total, 1e-13);
  kvge_test::Generator random(71);
  for (int i = 0; i < 100; ++i) {
    const double s = Uniform(random, 0, total);
    double t = -1;
    ASSERT_EQ(outline.ParamAtLength(s, t), kGeoOk);
    ASSERT_EQ(outline.ArcLengthAt(t, length), kGeoOk);
    EXPECT_NEAR(length, s, 1e-12);
  }
  double t = 0;
  EXPECT_EQ(outline.ParamAtLength(total + 1e-6, t), kGeoNoResult);
  EXPECT_EQ(outline.ArcLengthAt(outline.EndParam() + 1e-6, length), kGeoNoResult);
}

TEST(PolylineGeometry, BoxIsTheUnionOfThePiecesBoxes) {
  const WqGePolyline2d shape = polyline({{0, 0, 1}, {2, 0, 0}, {2, 3, 1}, {2, 5, 0}});
  CExtents box;
  ASSERT_EQ(shape.AddExtents(true, false, box, nullptr), kGeoOk);
  // The half circle below (0,0)-(2,0) reaches y = -1; the one on (2,3)-(2,5) to x = 3.
  EXPECT_NEAR(box.XMin(), 0, 1e-15);
  EXPECT_NEAR(box.YMin(), -1, 1e-15);
  EXPECT_NEAR(box.XMax(), 3, 1e-15);
  EXPECT_NEAR(box.YMax(), 5, 1e-15);
}

TEST(PolylineGeometry, UnusableDataHasNoPieces) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<std::string, WqGePolyline2d>> cases = {
      {"no vertex", polyline({})},
      {"one vertex", polyline({{1, 1, 0}})},
      {"NaN vertex", polyline({{0, 0, 0}, {nan, 1, 0}, {2, 2, 0}})},
      {"infinite vertex", polyline({{0, 0, 0}, {1, inf, 0}})},
      {"NaN bulge", polyline({{0, 0, nan}, {1, 0, 0}})},
      {"infinite bulge", polyline({{0, 0, 0}, {1, 0, -inf}, {2, 0, 0}})},
  };
  for (const auto& [name, curve] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(curve.pieceCount(), 0);
    EXPECT_EQ(curve.EndParam(), 0.0);
    ZqGePoint3d p;
    double t = 0, distance = 0, length = 0;
    EXPECT_NE(curve.Evaluate(0, p), kGeoOk);
    EXPECT_NE(curve.ProjectPoint(point(0, 0), p, t, distance, 1e-9, kGeoInfinity), kGeoOk);
    EXPECT_NE(curve.ArcLengthAt(0, length), kGeoOk);
    EXPECT_NE(curve.ParamAtLength(0, t), kGeoOk);
    CExtents box;
    EXPECT_NE(curve.AddExtents(true, false, box, nullptr), kGeoOk);
  }
}

// The image of `source` under `matrix` keeps its parameters, and its point at each step of `step` is the source's
// point mapped, within `tol`.
void expectImageEvaluatesAsMapped(const WqGePolyline2d& source, const ZqGeMatrix2d& matrix, double step, double tol) {
  WqGePolyline2d image = source;
  image.transformBy(matrix);
  EXPECT_NEAR(image.EndParam(), source.EndParam(), 1e-14);
  for (double t = 0; t <= source.EndParam(); t += step) {
    const ZqGePoint3d p = evaluate(source, t);
    ZqGePoint2d expected(p.x, p.y);
    expected.transformBy(matrix);
    EXPECT_THAT(evaluate(image, t), IsNear(point(expected.x, expected.y), tol)) << t;
  }
}

// Transforming commutes with evaluation; a mirror keeps each arc on its side by negating the bulges.
TEST(PolylineGeometry, TransformCommutesWithEvaluation) {
  ZqGeMatrix2d rotation;
  rotation.setToRotation(0.7, ZqGePoint2d(1, 2));
  ZqGeMatrix2d mirror;  // reflection in the line x = 1
  mirror(0, 0) = -1;
  mirror(0, 2) = 2;
  const WqGePolyline2d source = polyline({{0, 0, 0.5}, {4, 0, 0}, {4, 3, -2}, {1, 3, 0}});
  for (const auto& [name, matrix] : {std::pair{"rotation", rotation}, std::pair{"mirror", mirror}}) {
    SCOPED_TRACE(name);
    expectImageEvaluatesAsMapped(source, matrix, 0.25, 1e-13);
  }
}

// Whether a short piece is an arc or straight is judged against the polyline's own size, so that a move, turn, mirror
// or scale keeps it what it is and the image's parameters stay the source's. A piece of 5e-14 at unit size is one
// point and straight; one of 3e-13 is an arc.
TEST(PolylineGeometry, TransformKeepsShortPiecesWhatTheyAre) {
  const WqGePolyline2d source =
      polyline({{0, 0, 0}, {1, 0, 1}, {1 + 5e-14, 0, 0}, {1, 1, -2}, {1, 1 + 3e-13, 0}, {0, 1, 0}});
  const double sweep = 4 * std::atan(2.0);  // the arc's; the straight pieces span 1 each
  ASSERT_NEAR(source.EndParam(), 4 + sweep, 1e-15);
  for (const double size : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
    for (const bool mirrored : {false, true}) {
      SCOPED_TRACE(testing::Message() << "size " << size << (mirrored ? " mirrored" : ""));
      const ZqGeVector2d xAxis(size * std::cos(0.7), size * std::sin(0.7));
      const ZqGeVector2d yAxis = mirrored ? ZqGeVector2d(xAxis.y, -xAxis.x) : ZqGeVector2d(-xAxis.y, xAxis.x);
      ZqGeMatrix2d matrix;
      matrix.setCoordSystem(ZqGePoint2d(3 * size, -2 * size), xAxis, yAxis);
      expectImageEvaluatesAsMapped(source, matrix, 0.125, 1e-13 * size);
    }
  }
}

// A repeated vertex is a straight piece of no length: it spans 1 whatever its bulge.
TEST(PolylineGeometry, RepeatedVerticesAreStraightPiecesOfNoLength) {
  const WqGePolyline2d curve = polyline({{0, 0, 0}, {1, 0, 0.7}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(curve.EndParam(), 3.0);
  EXPECT_FALSE(curve.SegmentAt(1).isArc());
  EXPECT_THAT(evaluate(curve, 1.5), IsNear(point(1, 0), 0));
  EXPECT_THAT(evaluate(curve, 2.5), IsNear(point(1.5, 0), 0));
  double length = 0, t = 0;
  ASSERT_EQ(curve.Length(length), kGeoOk);
  EXPECT_EQ(length, 2.0);
  ASSERT_EQ(curve.ParamAtLength(1.5, t), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 2.5);
  ZqGePoint3d foot;
  double distance = 0;
  ASSERT_EQ(curve.ClosestPoint(point(1, 1), foot, t, distance, false), kGeoOk);
  EXPECT_THAT(foot, IsNear(point(1, 0), 0));
  EXPECT_EQ(distance, 1.0);
}

}  // namespace
