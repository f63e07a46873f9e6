/*
 * Exercises the 3D polyline kernel class, whose parameter is the arc length from the first vertex,
 * and at the end the handle that wraps it. The tests build outlines from small hand-computable
 * coordinates, move them by one fixed rigid placement, and compare evaluation, inverse parameters,
 * lengths, areas, samples and planarity with values worked out by hand or summed independently.
 * Because the placement keeps lengths and angles, parameters can be stated for the unplaced shape
 * while points must go through the same placement. Failures come in two forms that the tests keep
 * apart: an error code for invalid input, and an index exception where a vertex is missing.
 */
#include <gtest/gtest.h>

#include <KvGe/GkError.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Arc3dTestSupport.h"
#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeCircArc3dImpl.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLine3dImpl.h"
#include "curves/3d/GkGePolyline3d.h"
#include "foundation/entity/GkGePlane.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

// Several offsets below are chosen around this 1e-10: a parameter 5e-11 past the end still counts
// as on the curve, while one 1e-9 past it does not.
constexpr GkGeTol kTol{1e-10, 1e-10};

// A rigid placement in general position, so that no test relies on the coordinate axes.
const GkGeMatrix3d kPlace = GkGeMatrix3d::rotation(1.1, GkGeVector3d(0.3, -1, 2), GkGePoint3d(4, -2, 7)) *
                            GkGeMatrix3d::translation(GkGeVector3d(-3, 5, 1));

// Expected points must pass through here as well as the vertices, or they are compared in the
// wrong frame.
GkGePoint3d placed(double x, double y, double z) {
  GkGePoint3d p(x, y, z);
  return p.transformBy(kPlace);
}

// Takes unplaced coordinates; points that were already placed would be moved twice. Order and
// duplicates are kept, which the tests of repeated vertices need.
GkArray<GkGePoint3d> placedPoints(std::initializer_list<GkGePoint3d> points) {
  GkArray<GkGePoint3d> result;
  for (const GkGePoint3d& p : points) result.append(placed(p.x, p.y, p.z));
  return result;
}

// The L of legs 3 and 4: interval [0, 7].
GkGePolyline3dImpl ell() { return GkGePolyline3dImpl(placedPoints({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}})); }

// The closed unit square.
GkGePolyline3dImpl square() {
  // The first corner is repeated to close the outline, so there are five vertices, four edges and
  // the interval [0, 4].
  return GkGePolyline3dImpl(placedPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
}

TEST(Polyline3d, ArcLengthParameters) {
  const GkGePolyline3dImpl l = ell();
  GkGeInterval interval;
  l.getInterval(interval);
  EXPECT_EQ(interval.lowerBound(), 0.0);
  EXPECT_NEAR(interval.upperBound(), 7.0, 1e-14);
  // Parameter 5 is the first leg of 3 plus 2 along the second, hence (3, 2, 0).
  EXPECT_THAT(l.evalPoint(5.0), IsNear(placed(3, 2, 0), 1e-13));
  EXPECT_NEAR(l.paramOf(placed(3, 2, 0), kTol), 5.0, 1e-13);
  EXPECT_NEAR(l.paramOf(placed(5, 2, 0), kTol), 5.0, 1e-13);  // off the polyline: its foot's parameter
  // The projection onto the first leg's line falls at -1, before the start, so the nearest point
  // is the first vertex and the parameter is 0.
  EXPECT_NEAR(l.paramOf(placed(-1, -1, 3), kTol), 0.0, 1e-13);
  EXPECT_EQ(l.length(1.0, 6.0, 0.0), 5.0);
  EXPECT_EQ(l.paramAtLength(1.0, 2.0, true, 0.0), 3.0);
  // Stepping back 2 from parameter 1 gives -1: the result is not clamped to the interval.
  EXPECT_EQ(l.paramAtLength(1.0, 2.0, false, 0.0), -1.0);
  EXPECT_NEAR(l.length(kTol.equalPoint()), 7.0, 1e-14);
  // A reversed range is an error, not a negative length.
  EXPECT_EQ(ErrorCodeOf([&] { l.length(6.0, 1.0, 0.0); }), kGeInvalidInput);
  EXPECT_TRUE(l.isOn(placed(3, 1, 0), kTol));
  EXPECT_FALSE(l.isOn(placed(2, 1, 0), kTol));
  EXPECT_TRUE(l.isOn(7.0 + 5e-11, kTol));
  EXPECT_FALSE(l.isOn(7.0 + 1e-9, kTol));
  EXPECT_EQ(l.startParam(), 0.0);
  EXPECT_NEAR(l.endParam(), 7.0, 1e-14);
  // The zero margin demands the stored last vertex itself, not a point evaluated with rounding.
  EXPECT_THAT(l.endPoint(), IsNear(placed(3, 4, 0), 0.0));
}

TEST(Polyline3d, EvaluationAtAndBeyondTheEnds) {
  const GkGePolyline3dImpl l = ell();
  const double total = l.endParam();
  // Sums of lengths can overshoot the end by a rounding, so a tiny excess on either side yields
  // the end vertex, while 0.1 outside is rejected.
  EXPECT_THAT(l.evalPoint(total + 1e-11), IsNear(placed(3, 4, 0), 1e-13));
  EXPECT_THAT(l.evalPoint(-1e-11), IsNear(placed(0, 0, 0), 0.0));
  EXPECT_EQ(ErrorCodeOf([&] { l.evalPoint(total + 0.1); }), kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([&] { l.evalPoint(-0.1); }), kGeInvalidInput);
  // Comparisons with NaN are false, so a range check that only asks whether the parameter is below
  // or above the bounds would let it through. Both overloads have to reject it.
  EXPECT_EQ(ErrorCodeOf([&] { l.evalPoint(std::numeric_limits<double>::quiet_NaN()); }), kGeInvalidInput);
  GkArray<GkGeVector3d> d;
  EXPECT_EQ(ErrorCodeOf([&] { l.evalPoint(std::numeric_limits<double>::quiet_NaN(), 1, d); }), kGeInvalidInput);
  // At the shared vertex, the later segment counts; higher derivatives are zero.
  const GkGePoint3d corner = l.evalPoint(3.0, 3, d);
  EXPECT_THAT(corner, IsNear(placed(3, 0, 0), 1e-13));
  ASSERT_EQ(d.length(), 3);
  // With arc length as parameter the first derivative is a unit vector, here along the second leg,
  // whatever the leg's length.
  EXPECT_THAT(d[0], IsNear(placed(3, 1, 0) - placed(3, 0, 0), 1e-14));
  EXPECT_THAT(d[1], IsNear(GkGeVector3d(), 0.0));
  EXPECT_THAT(d[2], IsNear(GkGeVector3d(), 0.0));
  // The segment index of evalAt: the earlier segment at a shared vertex.
  int segment = -7;
  l.evalAt(3.0, segment);
  EXPECT_EQ(segment, 0);
  l.evalAt(total, segment);
  EXPECT_EQ(segment, 1);
}

TEST(Polyline3d, RepeatedVerticesAreSkippedByDerivatives) {
  // The edge lengths are 0, 2, 1 and 0, so the total is 3 and both ends of the interval touch an
  // edge without direction.
  const GkGePolyline3dImpl l(placedPoints({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 1, 0}}));
  const double total = l.endParam();
  EXPECT_THAT(l.evalPoint(total), IsNear(placed(2, 1, 0), 1e-13));
  GkArray<GkGeVector3d> d;
  EXPECT_THAT(l.evalPoint(total, 1, d), IsNear(placed(2, 1, 0), 1e-13));
  // At the end the direction comes from the edge of length 1, since the last edge has none; at
  // parameter 0 it comes likewise from the edge of length 2, scaled to unit length.
  EXPECT_THAT(d[0], IsNear(placed(2, 1, 0) - placed(2, 0, 0), 1e-14));
  EXPECT_THAT(l.evalPoint(0.0, 1, d), IsNear(placed(0, 0, 0), 1e-13));
  EXPECT_THAT(d[0], IsNear(placed(1, 0, 0) - placed(0, 0, 0), 1e-14));
  // Nothing of any length: no segment to evaluate on.
  const GkGePolyline3dImpl dot(placedPoints({{1, 1, 1}, {1, 1, 1}}));
  // A derivative needs an edge with a direction, so this call fails, while the plain evaluation
  // below still returns the point.
  EXPECT_EQ(ErrorCodeOf([&] { dot.evalPoint(0.0, 1, d); }), kGeInvalidInput);
  EXPECT_THAT(dot.evalPoint(0.0), IsNear(placed(1, 1, 1), 0.0));
}

// A random polyline in general position: log-uniform edge lengths, some repeated vertices.
GkArray<GkGePoint3d> randomVertices(kvge_test::Generator& random, int count) {
  GkArray<GkGePoint3d> vertices;
  GkGePoint3d p = RandomPoint<GkGePoint3d>(random, 100.0);
  for (int i = 0; i < count; ++i) {
    vertices.append(p);
    // When i % 7 is 3 the point stays put, so vertices 3 and 4 coincide, as do 10 and 11. Only
    // chains of five or more vertices contain a repeat.
    if (i % 7 != 3) p += arc3d_test::randomUnit(random) * LogUniform(random, 1e-3, 1e3);
  }
  return vertices;
}

TEST(Polyline3d, ParametersComeBackAndTransformsCommute) {
  kvge_test::Generator random(81);
  for (int i = 0; i < 100; ++i) {
    // The count runs from 2 to 13, covering a single edge as well as chains with two repeated
    // vertices.
    const GkArray<GkGePoint3d> vertices = randomVertices(random, 2 + i % 12);
    const GkGePolyline3dImpl polyline(vertices);
    // The arc length of each vertex, summed independently.
    std::vector<double> at{0.0};
    for (int k = 1; k < vertices.length(); ++k) at.push_back(at.back() + vertices[k].distanceTo(vertices[k - 1]));
    const double total = at.back();
    // The constant 200 keeps the margin from vanishing for short chains, where rounding follows
    // the size of the coordinates rather than the length.
    const double eps = 1e-12 * (total + 200);
    for (int k = 0; k + 1 < vertices.length(); ++k) {
      // An edge of no length has no interior parameter to test.
      if (at[k + 1] == at[k]) continue;
      const double t = at[k] + (at[k + 1] - at[k]) * 0.37;
      const GkGePoint3d p = vertices[k] + (vertices[k + 1] - vertices[k]) * 0.37;
      EXPECT_THAT(polyline.evalPoint(t), IsNear(p, eps));
      EXPECT_NEAR(polyline.paramOf(p, kTol), t, eps);
    }
    for (const auto& [name, matrix, similar] : arc3d_test::kindsOfMaps()) {
      // Only a similarity stretches every edge by the same factor. Under other maps the parameter
      // f * total * scale would not belong to the mapped point.
      if (!similar) continue;
      GkGePolyline3dImpl image = polyline;
      image.transformBy(matrix);
      const double scale = matrix.scale();
      // The image's coordinates keep the size of the map's fixed points, whatever its scale.
      const double imageEps = eps * scale + 1e-13;
      EXPECT_NEAR(image.endParam(), total * scale, imageEps) << name;
      for (const double f : {0.0, 0.3, 1.0}) {
        GkGePoint3d expected = polyline.evalPoint(f * total);
        expected.transformBy(matrix);
        EXPECT_THAT(image.evalPoint(f * total * scale), IsNear(expected, 10 * imageEps)) << name;
      }
    }
    // The box is that of the vertices.
    GkGeBoundBlock3d block;
    polyline.orthoBoundBlock(block);
    GkGePoint3d lo, hi;
    block.getMinMaxPoints(lo, hi);
    GkGePoint3d seenLo = vertices[0], seenHi = vertices[0];
    for (const GkGePoint3d& v : vertices) {
      seenLo.set(std::min(seenLo.x, v.x), std::min(seenLo.y, v.y), std::min(seenLo.z, v.z));
      seenHi.set(std::max(seenHi.x, v.x), std::max(seenHi.y, v.y), std::max(seenHi.z, v.z));
    }
    // The box takes its bounds straight from vertex coordinates, so no margin is allowed.
    EXPECT_THAT(lo, IsNear(seenLo, 0.0));
    EXPECT_THAT(hi, IsNear(seenHi, 0.0));
  }
}

// The L scaled up until its squares overflow: the feet on its legs and their ranking went by squares, so that every
// point came back at the first vertex. The parameter of a point beside a leg is the arc length to its foot.
TEST(Polyline3d, ParametersOfAnOutlineTooLargeToSquare) {
  // The square of 1e160 would be 1e320, above the largest double of about 1.8e308; scale 1 is the
  // ordinary case for comparison.
  for (const double scale : {1.0, 1e160, 1e200}) {
    SCOPED_TRACE(scale);
    const auto at = [&](double x, double y) { return placed(x * scale, y * scale, 0); };
    const GkGePolyline3dImpl polyline(placedPoints({{0, 0, 0}, {3 * scale, 0, 0}, {3 * scale, 4 * scale, 0}}));
    // Beside the first leg, below it, and beside the second, outside the corner: arc lengths 1.5, 1 and 5.5.
    const struct {
      GkGePoint3d point;
      double length;
    } cases[] = {{at(1.5, 0.5), 1.5}, {at(1, -0.25), 1.0}, {at(3.5, 2.5), 5.5}};
    // The margin grows with the scale, since an absolute one would be far below the spacing of
    // doubles at 1e160.
    for (const auto& c : cases) EXPECT_NEAR(polyline.paramOf(c.point, kTol), c.length * scale, 1e-12 * scale);
  }
}

TEST(Polyline3d, AreaOfTheSquareAndItsPieces) {
  const GkGePolyline3dImpl s = square();
  struct Case {
    double from, to, area;
  };
  // The area is that between the piece and the chord joining its ends. From 0.5 to 3.5 the chord
  // cuts off a corner triangle with legs of 0.5, leaving 1 - 0.125 = 0.875. Equal bounds, as in 2
  // to 2, mean the whole closed outline, and a single straight edge encloses 0.
  for (const Case& c : {Case{0, 4, 1}, Case{2, 2, 1}, Case{0.5, 2.5, 0.5}, Case{0, 1, 0}, Case{0.5, 3.5, 0.875}}) {
    double value = -1;
    ASSERT_TRUE(s.area(c.from, c.to, value, kTol)) << c.from << " " << c.to;
    EXPECT_NEAR(value, c.area, 1e-13) << c.from << " " << c.to;
  }
  double value = -1;
  EXPECT_FALSE(s.area(2.5, 0.5, value, kTol));
  const GkGePolyline3dImpl bent(placedPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}));
  EXPECT_FALSE(bent.area(0, 3, value, kTol));
  // Neither the reversed range nor the non-planar chain may write to the output.
  EXPECT_EQ(value, -1.0);
}

TEST(Polyline3d, SamplesAreTheVerticesAndTheEnds) {
  const GkGePolyline3dImpl s = square();
  GkArray<GkGePoint3d> points;
  GkArray<double> params;
  // Straight edges need no extra points for the deviation of 1e-3, so the samples are the two ends
  // and the vertices at 1 and 2 between them.
  s.appendSamples(0.5, 2.5, 1e-3, points, &params);
  const GkGePoint3d expected[] = {placed(0.5, 0, 0), placed(1, 0, 0), placed(1, 1, 0), placed(0.5, 1, 0)};
  const double expectedParams[] = {0.5, 1, 2, 2.5};
  ASSERT_EQ(points.length(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_THAT(points[k], IsNear(expected[k], 1e-13));
    EXPECT_NEAR(params[k], expectedParams[k], 1e-14);
  }
  // This call replaces the four earlier samples, whereas appendSamples adds to the array.
  s.getSamplePoints(0.0, 4.0, 0.0, points, &params);
  ASSERT_EQ(points.length(), 5);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(params[k], k, 1e-14);
  // Appended to what is there.
  s.appendSamples(0.0, 1.0, 0.0, points, nullptr);
  // Five points plus the two ends of the first edge make 7. With a null parameter array the
  // parameters stay at 5, so the two arrays no longer correspond.
  EXPECT_EQ(points.length(), 7);
  EXPECT_EQ(params.length(), 5);
  const GkGePolyline3dImpl none;
  EXPECT_THROW(none.appendSamples(0, 1, 0, points, nullptr), GkError_InvalidIndex);
}

TEST(Polyline3d, PlanarityAndStraightness) {
  GkGePlane plane;
  GkGeLine3d line;
  const GkGePolyline3dImpl diagonal(placedPoints({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}));
  EXPECT_TRUE(diagonal.isLinear(line, kTol));
  ASSERT_TRUE(diagonal.isPlanar(plane, kTol));
  // Infinitely many planes hold a straight line, so the test asks only that the chosen one
  // contains the vertices.
  for (const GkGePoint3d& v : diagonal.vertices()) EXPECT_TRUE(plane.isOn(v, kTol));
  const GkGePolyline3dImpl dot(placedPoints({{1, 2, 3}, {1, 2, 3}}));
  ASSERT_TRUE(dot.isPlanar(plane, kTol));
  // A single point fixes no normal, and the result is the world z axis, unaffected by the
  // placement.
  EXPECT_THAT(plane.normal(), IsNear(GkGeVector3d(0, 0, 1), 1e-15));
  EXPECT_TRUE(dot.isLinear(line, kTol));
  // A closed outline is not straight, and asks no line of no direction for the answer.
  EXPECT_FALSE(square().isLinear(line, kTol));
  ASSERT_TRUE(square().isPlanar(plane, kTol));
  EXPECT_TRUE(plane.isOn(placed(0.3, 0.7, 0), kTol));
  // Out and back along one line is straight.
  EXPECT_TRUE(GkGePolyline3dImpl(placedPoints({{0, 0, 0}, {2, 1, 0}, {0, 0, 0}})).isLinear(line, kTol));
  // Repeated vertices do not hide the turns: this chain climbs out of every plane.
  const GkGePolyline3dImpl stairs(placedPoints({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 1}}));
  EXPECT_FALSE(stairs.isPlanar(plane, kTol));
  // The last vertex counts too.
  EXPECT_FALSE(GkGePolyline3dImpl(placedPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}})).isPlanar(plane, kTol));
  // An empty polyline answers false here but throws from isLinear; callers have to handle the two
  // differently.
  EXPECT_FALSE(GkGePolyline3dImpl().isPlanar(plane, kTol));
  EXPECT_THROW(GkGePolyline3dImpl().isLinear(line, kTol), GkError_InvalidIndex);
}

TEST(Polyline3d, EqualityAndVertexEdits) {
  GkGePolyline3dImpl l = ell();
  // The caller owns the copy and releases it through destroy(), so the pointer carries a deleter
  // that calls it in place of delete.
  const std::unique_ptr<GkGeEntity3dImpl, decltype([](GkGeEntity3dImpl* p) { p->destroy(); })> copy(l.copy());
  EXPECT_TRUE(l.isEqualTo(*copy, kTol));
  const GkGePolyline3dImpl reversed(placedPoints({{3, 4, 0}, {3, 0, 0}, {0, 0, 0}}));
  // The same points in the opposite order are not equal: direction matters.
  EXPECT_FALSE(l.isEqualTo(reversed, kTol));
  // Copies share the vertices until one writes.
  GkGePolyline3dImpl moved = l;
  EXPECT_TRUE(moved.vertices().sharesBufferWith(l.vertices()));
  // The shift of 1e-9 is ten times the tolerance, enough to make the two polylines differ.
  moved.setVertexAt(1, placed(3, 0, 1e-9));
  EXPECT_FALSE(moved.vertices().sharesBufferWith(l.vertices()));
  EXPECT_FALSE(l.isEqualTo(moved, kTol));
  EXPECT_THAT(l.vertexAt(1), IsNear(placed(3, 0, 0), 0.0));
  l.setVertexAt(2, placed(3, 8, 0));
  // The second leg grows from 4 to 8, so the length must follow the edit: 3 + 8 = 11. Parameter 7,
  // formerly the end, now lies halfway up that leg.
  EXPECT_NEAR(l.endParam(), 11.0, 1e-13);
  EXPECT_THAT(l.evalPoint(7.0), IsNear(placed(3, 4, 0), 1e-13));
  // Valid indices are 0 to 2. Writing outside them reports an error code, while reading throws the
  // index exception.
  EXPECT_EQ(ErrorCodeOf([&] { l.setVertexAt(3, GkGePoint3d()); }), kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([&] { l.setVertexAt(-1, GkGePoint3d()); }), kGeInvalidInput);
  EXPECT_THROW(l.vertexAt(3), GkError_InvalidIndex);
  EXPECT_THROW(l.vertexAt(-1), GkError_InvalidIndex);
}

TEST(Polyline3d, WithoutEnoughVertices) {
  const GkGePolyline3dImpl none;
  GkGePoint3d p(7, 7, 7);
  EXPECT_FALSE(none.hasStartPoint(p));
  EXPECT_FALSE(none.hasEndPoint(p));
  EXPECT_EQ(none.endParam(), 0.0);
  EXPECT_EQ(ErrorCodeOf([&] { none.evalPoint(0.0); }), kGeInvalidInput);
  EXPECT_THROW(none.paramOf(GkGePoint3d(), kTol), GkError_InvalidIndex);
  GkGeBoundBlock3d block;
  EXPECT_THROW(none.orthoBoundBlock(block), GkError_InvalidIndex);
  EXPECT_THROW(none.startPoint(), GkError_InvalidIndex);
  const GkGePolyline3dImpl one(placedPoints({{1, 2, 3}}));
  EXPECT_THAT(one.evalPoint(0.0), IsNear(placed(1, 2, 3), 0.0));
  // One vertex is enough to evaluate at 0, but finding a parameter needs a segment.
  EXPECT_THROW(one.paramOf(GkGePoint3d(), kTol), GkError_InvalidIndex);
  GkArray<GkGePoint3d> points;
  one.appendSamples(0, 0, 0, points, nullptr);
  // Both ends of the range are the same vertex, which is appended once.
  EXPECT_EQ(points.length(), 1);
  double period = 5;
  EXPECT_FALSE(one.isPeriodic(period));
  // The output keeps its value when the answer is false.
  EXPECT_EQ(period, 5.0);
}

TEST(Polyline3d, FromACurve) {
  const GkGeCircArc3dImpl arc(GkGePoint3d(1, 2, 3), GkGeVector3d(1, 1, 1), GkGeVector3d(1, -1, 0), 2.0, 0.5, 3.0);
  const GkGePolyline3dImpl polyline(arc, 1e-3);
  ASSERT_GT(polyline.numVertices(), 2);
  EXPECT_THAT(polyline.vertexAt(0), IsNear(arc.startPoint(), 1e-14));
  EXPECT_THAT(polyline.endPoint(), IsNear(arc.endPoint(), 1e-14));
  // The vertices lie on the arc itself, so the chords run inside it and their total must be below
  // the arc length of 2 * 2.5 = 5.
  for (const GkGePoint3d& v : polyline.vertices()) EXPECT_TRUE(arc.isOn(v, kTol));
  // The chords fall short of the arc by no more than the asked deviation allows.
  EXPECT_LT(polyline.endParam(), 2.0 * 2.5);
  // A chord of half angle h deviates by about h * h at radius 2 and is shorter than its arc by a
  // fraction of about h * h / 6. A deviation of 1e-3 therefore costs about 1.7e-4 of the length,
  // well within the 1e-3 allowed.
  EXPECT_GT(polyline.endParam(), 2.0 * 2.5 * (1 - 1e-3));
  const GkGeLine3dImpl line(GkGePoint3d(), GkGeVector3d(1, 0, 0));
  // An infinite line has no ends to sample between, so the constructor fails.
  EXPECT_EQ(ErrorCodeOf([&] { GkGePolyline3dImpl unbounded(line, 1e-3); }), kGeInvalidInput);
}

TEST(Polyline3d, HandleSharesTheVertices) {
  const GkArray<GkGePoint3d> vertices = placedPoints({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  const GkGePolyline3d handle(vertices);
  EXPECT_EQ(handle.type(), ZqGe::kPolyline3d);
  EXPECT_TRUE(handle.isKindOf(ZqGe::kSplineEnt3d));
  // Building the handle copies no vertices: it refers to the same buffer as the caller's array.
  EXPECT_TRUE(handle.polylineImpl().vertices().sharesBufferWith(vertices));
  EXPECT_EQ(handle.numVertices(), 3);
  EXPECT_THAT(handle.vertexAt(2), IsNear(placed(3, 4, 0), 0.0));
  EXPECT_NEAR(handle.length(), 7.0, 1e-14);
  EXPECT_NEAR(handle.paramOf(placed(3, 2, 0)), 5.0, 1e-13);
}

}  // namespace
