// The closest point of a long polyline skips whole runs of pieces by their boxes; it must still find what a visit of
// every piece finds.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "api/polyline/WqGePolyline2d.h"
#include "support/Random.h"

namespace {

struct Answer {
  ZqGePoint3d point;
  double t = 0.0;
  double distance = 0.0;
  GeoStatus status = kGeoOk;
};

Answer closest(const WqGePolyline2d& polyline, const ZqGePoint3d& q, bool skipStart) {
  Answer answer;
  answer.status = polyline.ClosestPoint(q, answer.point, answer.t, answer.distance, skipStart);
  return answer;
}

// The nearest of the answers of each piece taken alone, as its own polyline: the first wins ties.
Answer closestPieceByPiece(const ZqArray<ZqGePoint2d>& vertices, const ZqArray<double>& bulges, const ZqGePoint3d& q,
                           bool skipStart) {
  Answer best;
  best.distance = INFINITY;
  double start = 0.0;
  for (int i = 0; i + 1 < vertices.length(); ++i) {
    ZqArray<ZqGePoint2d> two;
    two.append(vertices[i]);
    two.append(vertices[i + 1]);
    ZqArray<double> bulge;
    bulge.append(bulges[i]);
    const WqGePolyline2d piece(two, bulge);
    const Answer answer = closest(piece, q, skipStart && i == 0);
    if (answer.status == kGeoOk && answer.distance < best.distance) {
      best = answer;
      best.t += start;
    }
    start += piece.EndParam();
  }
  return best;
}

// A wavy strip of many short lines and arcs of both senses, with repeated vertices and a closing piece.
void wavyStrip(kvge_test::Generator& random, int count, ZqArray<ZqGePoint2d>& vertices, ZqArray<double>& bulges) {
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * i / count;
    const double radius = 50 + Uniform(random, -3, 3);
    vertices.append(ZqGePoint2d(radius * std::cos(angle), radius * std::sin(angle)));
    const double draw = Uniform(random, 0, 1);
    bulges.append(draw < 0.4 ? 0.0 : draw < 0.9 ? Uniform(random, -2, 2) : 0.0);
    if (i % 37 == 5) {  // a repeated vertex
      vertices.append(vertices[vertices.length() - 1]);
      bulges.append(0.0);
    }
  }
  vertices.append(vertices[0]);
  bulges.append(0.0);
}

TEST(PolylineClosestPoint, SkippingRunsFindsWhatEveryPieceFinds) {
  kvge_test::Generator random(29);
  ZqArray<ZqGePoint2d> vertices;
  ZqArray<double> bulges;
  wavyStrip(random, 300, vertices, bulges);
  const WqGePolyline2d polyline(vertices, bulges);
  for (int trial = 0; trial < 400; ++trial) {
    ZqGePoint3d q;
    switch (trial % 4) {
      case 0:  // near the strip
        q = RandomPoint<ZqGePoint3d>(random, 60);
        break;
      case 1:  // on a vertex
        q = ZqGePoint3d(vertices[trial % vertices.length()].x, vertices[trial % vertices.length()].y, 0);
        break;
      case 2:  // far away
        q = RandomPoint<ZqGePoint3d>(random, LogUniform(random, 1e3, 1e9));
        break;
      default:  // at the middle, as near to every piece alike
        q = ZqGePoint3d(Uniform(random, -1e-9, 1e-9), 0, 0);
    }
    q.z = 0;
    for (bool skipStart : {false, true}) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << (skipStart ? ", start skipped" : ""));
      const Answer expected = closestPieceByPiece(vertices, bulges, q, skipStart);
      const Answer found = closest(polyline, q, skipStart);
      ASSERT_EQ(found.status, kGeoOk);
      EXPECT_EQ(found.distance, expected.distance);
      EXPECT_EQ(found.point.x, expected.point.x);
      EXPECT_EQ(found.point.y, expected.point.y);
      EXPECT_NEAR(found.t, expected.t, 1e-9 * (1 + expected.t));
    }
  }
}

TEST(PolylineClosestPoint, HugeAndUnusableQueriesBehaveAsAFullWalk) {
  ZqArray<ZqGePoint2d> vertices;
  ZqArray<double> bulges;
  for (int i = 0; i <= 40; ++i) {
    vertices.append(ZqGePoint2d(i, i % 2));
    bulges.append(i % 3 == 0 ? 0.5 : 0.0);
  }
  const WqGePolyline2d polyline(vertices, bulges);
  for (const ZqGePoint3d& q : {ZqGePoint3d(1e300, -1e300, 0), ZqGePoint3d(NAN, 0, 0), ZqGePoint3d(INFINITY, 0, 0),
                               ZqGePoint3d(4e-320, 0, 0)}) {
    SCOPED_TRACE(testing::Message() << q.x << ", " << q.y);
    const Answer expected = closestPieceByPiece(vertices, bulges, q, false);
    const Answer found = closest(polyline, q, false);
    EXPECT_EQ(found.status == kGeoOk, expected.status == kGeoOk && std::isfinite(expected.distance));
    if (found.status == kGeoOk) {
      EXPECT_EQ(found.distance, expected.distance);
    }
  }
}

}  // namespace
