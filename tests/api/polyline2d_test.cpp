// The exported bulge polyline: its data, its curve queries, splitting, offsetting and handle rules.

#include <KvGe/ZqGeInterval.h>
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGePolyline2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;

// A bulge shapes the piece that leaves its vertex towards the next one: 0 is straight, otherwise
// it is the tangent of a quarter of the arc's sweep, positive when the arc runs counterclockwise.
// The last vertex's bulge therefore shapes nothing.
struct Vertex {
  double x, y, bulge;
};

// Fills the two parallel arrays that the constructor takes, bulges first. An empty list is allowed
// and gives a curve without vertices, which the tests of unusable data rely on.
ZqGePolyline2d polyline(std::initializer_list<Vertex> vertices) {
  ZqArray<ZqGePoint2d> points;
  ZqGeKnotVector bulges;
  for (const Vertex& v : vertices) {
    points.append(ZqGePoint2d(v.x, v.y));
    bulges.append(v.bulge);
  }
  return ZqGePolyline2d(bulges, points);
}

// Reads a curve back into the form polyline() takes, so a result can be compared with literal
// vertices. A curve stored without bulges gives fewer bulges than points; the missing ones read as
// 0, that is, straight pieces.
std::vector<Vertex> data(const ZqGePolyline2d& curve) {
  ZqArray<ZqGePoint2d> points;
  ZqArray<double> bulges;
  EXPECT_TRUE(curve.GetData(points, bulges));
  std::vector<Vertex> result;
  for (int i = 0; i < points.length(); ++i)
    result.push_back({points[i].x, points[i].y, i < bulges.length() ? bulges[i] : 0.0});
  return result;
}

// Position is compared by distance and the bulge on its own, both against the same tolerance.
// Tolerance 0 asks for equal values, and a NaN on either side fails because its comparison is
// false.
MATCHER_P2(VertexNear, expected, tolerance, "") {
  return std::hypot(arg.x - expected.x, arg.y - expected.y) <= tolerance &&
         std::fabs(arg.bulge - expected.bulge) <= tolerance;
}

// Owns what the library returns through a vector of pointers.
struct Results {
  // Passed by reference to the split and offset calls, which append to it. The destructor also
  // runs when an ASSERT leaves the test early, so the curves are freed then too.
  std::vector<ZqGePolyline2d*> list;
  ~Results() {
    for (ZqGePolyline2d* p : list) delete p;
  }
};

// Measures from the start of the curve to the end of its parameter interval. The upper bound has
// to come from the curve itself: a straight piece spans 1 and an arc spans its sweep in radians,
// so the bound is neither the length nor the number of pieces.
double length(const ZqGePolyline2d& curve) {
  ZqGeInterval interval;
  curve.getInterval(interval);
  bool ok = false;
  const double result = curve.distanceOfParam(interval.upperBound(), &ok);
  EXPECT_TRUE(ok);
  return result;
}

TEST(Polyline2d, KeepsItsDataAsGiven) {
  const ZqGePolyline2d curve = polyline({{0, 0, 0.5}, {4, 0, 0}, {4, 3, -1}});
  // The bulge -1 of the last vertex must come back as well, although no piece leaves that vertex.
  EXPECT_THAT(data(curve), testing::ElementsAre(VertexNear(Vertex{0, 0, 0.5}, 0), VertexNear(Vertex{4, 0, 0}, 0),
                                                VertexNear(Vertex{4, 3, -1}, 0)));
  ZqArray<ZqGePoint2d> points;
  points.append(ZqGePoint2d(1, 1));
  points.append(ZqGePoint2d(2, 1));
  const ZqGePolyline2d straight(points);
  ZqArray<double> bulges;
  // Both arrays hold something before the call, so the lengths below show that GetData replaces
  // their contents: two points rather than four, and no bulges because this curve was built
  // without them.
  bulges.append(9);
  EXPECT_TRUE(straight.GetData(points, bulges));
  EXPECT_EQ(points.length(), 2);
  EXPECT_EQ(bulges.length(), 0);
  EXPECT_EQ(straight.Type(), ZqGe::kPolyline2d);
}

TEST(Polyline2d, QueriesRunOnItsVerticesAndBulges) {
  // A segment of length 4, then a half circle of radius 1 below (4,0)-(6,0).
  const ZqGePolyline2d curve = polyline({{0, 0, 0}, {4, 0, 1}, {6, 0, 0}});
  ZqGeInterval interval;
  curve.getInterval(interval);
  EXPECT_EQ(interval.lowerBound(), 0.0);
  // The straight piece takes parameters 0 to 1 and the half circle the next pi, one per radian.
  EXPECT_NEAR(interval.upperBound(), 1 + std::numbers::pi, 1e-15);
  bool ok = false;
  EXPECT_THAT(curve.evalPoint(0.5, &ok), IsNear(ZqGePoint2d(2, 0), 1e-15));
  // Half way round the arc, counterclockwise from (4,0) about (5,0), is its lowest point (5,-1).
  EXPECT_THAT(curve.evalPoint(1 + std::numbers::pi / 2, &ok), IsNear(ZqGePoint2d(5, -1), 1e-15));
  EXPECT_TRUE(ok);
  // (5,-3) lies straight below the arc's centre, so its nearest curve point is (5,-1), whose
  // parameter is 1 + pi / 2.
  EXPECT_NEAR(curve.paramOf(ZqGePoint2d(5, -3), ZqGeContext::gTol, &ok), 1 + std::numbers::pi / 2, 1e-15);
  EXPECT_TRUE(ok);
  // The result is the length along the curve up to the nearest point, 4 for the segment plus a
  // quarter turn of radius 1, not the gap of 2 between the point and the curve.
  EXPECT_NEAR(curve.distanceTo(ZqGePoint2d(5, -3), ZqGeContext::gTol, &ok), 4 + std::numbers::pi / 2, 1e-14);
  EXPECT_TRUE(ok);
  // The first 4 units of length use up one unit of parameter; after that, length and parameter
  // grow alike because the radius is 1.
  EXPECT_NEAR(curve.paramOfDis(4 + std::numbers::pi / 4, &ok), 1 + std::numbers::pi / 4, 1e-14);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(length(curve), 4 + std::numbers::pi, 1e-14);
  // The point lies behind the start, so the answer stops at the first vertex instead of running
  // along the segment's extended line.
  EXPECT_THAT(curve.closestPointTo(ZqGePoint2d(-3, 1), ZqGeContext::gTol, &ok), IsNear(ZqGePoint2d(0, 0), 0));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(curve.isOn(ZqGePoint2d(5, -1)));
  // (5,1) is on the arc's full circle, but on the half that the curve does not travel.
  EXPECT_FALSE(curve.isOn(ZqGePoint2d(5, 1)));
  ZqGePoint2d end;
  ASSERT_TRUE(curve.hasEndPoint(end));
  EXPECT_THAT(end, IsNear(ZqGePoint2d(6, 0), 1e-15));
  ZqGePoint2d minPoint, maxPoint;
  // All vertices have y = 0, so a box around the vertices alone would miss the arc's lowest point
  // at y = -1.
  curve.orthoBoundBlock().getMinMaxPoints(minPoint, maxPoint);
  EXPECT_THAT(minPoint, IsNear(ZqGePoint2d(0, -1), 1e-15));
  EXPECT_THAT(maxPoint, IsNear(ZqGePoint2d(6, 0), 1e-15));
}

// Covers no vertex, a single vertex, a NaN bulge and a NaN coordinate. The flag is set to true
// before each query, so a query that left it untouched would fail the test.
TEST(Polyline2d, UnusableDataFailsEveryQuery) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const ZqGePolyline2d& curve :
       {polyline({}), polyline({{1, 1, 0}}), polyline({{0, 0, nan}, {1, 0, 0}}), polyline({{0, 0, 0}, {nan, 0, 0}})}) {
    bool ok = true;
    curve.evalPoint(0, &ok);
    EXPECT_FALSE(ok);
    ok = true;
    curve.paramOf(ZqGePoint2d(0, 0), ZqGeContext::gTol, &ok);
    EXPECT_FALSE(ok);
    ok = true;
    curve.distanceOfParam(0, &ok);
    EXPECT_FALSE(ok);
    Results split;
    ZqArray<double> none;
    // On a usable curve an empty parameter list succeeds and gives a copy, so the refusal here
    // comes from the curve's data.
    EXPECT_FALSE(curve.GetSplitCurves(none, split.list));
    EXPECT_TRUE(split.list.empty());
  }
}

TEST(Polyline2d, SplitsAtVerticesAndInsidePieces) {
  Results parts;
  ZqArray<double> at;
  // Parameter 1 is exactly the middle vertex. That vertex must end one part and begin the next,
  // with no extra piece of length zero.
  at.append(1);
  ASSERT_TRUE(polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}).GetSplitCurves(at, parts.list));
  ASSERT_EQ(parts.list.size(), 2u);
  EXPECT_THAT(data(*parts.list[0]),
              testing::ElementsAre(VertexNear(Vertex{0, 0, 0}, 0), VertexNear(Vertex{1, 0, 0}, 0)));
  EXPECT_THAT(data(*parts.list[1]),
              testing::ElementsAre(VertexNear(Vertex{1, 0, 0}, 0), VertexNear(Vertex{2, 0, 0}, 0)));

  // The half circle of bulge 1 in two quarters, each of bulge tan(pi / 8), however small the circle: quarters of a
  // circle of radius 1e-12 and less once came out straight.
  for (const double radius : {1.0, 1e-12, 3e-135}) {
    SCOPED_TRACE(radius);
    Results quarters;
    ZqArray<double> middle;
    // An arc's parameter is its sweep, so pi / 2 is the middle of the half circle whatever its
    // radius.
    middle.append(std::numbers::pi / 2);
    ASSERT_TRUE(polyline({{0, 0, 1}, {2 * radius, 0, 0}}).GetSplitCurves(middle, quarters.list));
    ASSERT_EQ(quarters.list.size(), 2u);
    // Compared at the circle's own size.
    const auto unscaled = [radius](const ZqGePolyline2d& part) {
      std::vector<Vertex> vertices = data(part);
      // The bulge stays as it is because it depends on the sweep alone and not on the size.
      for (Vertex& v : vertices) v = {v.x / radius, v.y / radius, v.bulge};
      return vertices;
    };
    const double quarter = std::tan(std::numbers::pi / 8);
    EXPECT_THAT(unscaled(*quarters.list[0]),
                testing::ElementsAre(VertexNear(Vertex{0, 0, quarter}, 1e-15), VertexNear(Vertex{1, -1, 0}, 1e-15)));
    EXPECT_THAT(unscaled(*quarters.list[1]),
                testing::ElementsAre(VertexNear(Vertex{1, -1, quarter}, 1e-15), VertexNear(Vertex{2, 0, 0}, 1e-15)));
  }

  Results copy;
  // Without cuts the result is one part holding the whole curve, not an empty list.
  ASSERT_TRUE(polyline({{0, 0, 1}, {2, 0, 0}}).GetSplitCurves(ZqArray<double>(), copy.list));
  ASSERT_EQ(copy.list.size(), 1u);
  EXPECT_THAT(data(*copy.list[0]),
              testing::ElementsAre(VertexNear(Vertex{0, 0, 1}, 0), VertexNear(Vertex{2, 0, 0}, 0)));
}

// Random cuts of a polyline of lines and arcs: the parts meet at the cut points, lie on the source and add up to
// its length.
TEST(Polyline2d, SplitPartsCoverTheSourceExactly) {
  // Mixes straight pieces, a counterclockwise arc, a clockwise one and, with bulge 2, an arc
  // longer than a half circle: 4 atan(2) is about 4.43 radians. The interval ends near 10.39.
  const ZqGePolyline2d source = polyline({{0, 0, 0}, {10, 0, 0.4}, {10, 6, 0}, {4, 6, -0.7}, {0, 3, 2}, {-1, 2, 0}});
  ZqGeInterval interval;
  source.getInterval(interval);
  // The seed is fixed, so a failing round can be repeated.
  kvge_test::Generator random(9);
  for (int round = 0; round < 30; ++round) {
    std::vector<double> cuts;
    ZqArray<double> params;
    for (int k = 0; k < 1 + round % 4; ++k) {
      cuts.push_back(Uniform(random, 0, interval.upperBound()));
      params.append(cuts.back());
    }
    if (round % 5 == 0) params.append(cuts.front());  // a repeated cut counts once
    // Sorts the copy used for checking. The library still gets the parameters in the order they
    // were drawn and must return the parts in order along the curve.
    std::sort(cuts.begin(), cuts.end());
    Results parts;
    ASSERT_TRUE(source.GetSplitCurves(params, parts.list));
    ASSERT_EQ(parts.list.size(), cuts.size() + 1);
    double total = 0;
    for (std::size_t i = 0; i < parts.list.size(); ++i) {
      const ZqGePolyline2d& part = *parts.list[i];
      SCOPED_TRACE(testing::Message() << "round " << round << " part " << i);
      ZqGePoint2d start, end;
      ASSERT_TRUE(part.hasStartPoint(start));
      ASSERT_TRUE(part.hasEndPoint(end));
      if (i > 0) {
        // Part i runs from cut i - 1 to cut i; the first part has no cut before it and the last
        // none after it.
        EXPECT_THAT(start, IsNear(source.evalPoint(cuts[i - 1]), 1e-12));
      }
      if (i < cuts.size()) {
        EXPECT_THAT(end, IsNear(source.evalPoint(cuts[i]), 1e-12));
      }
      ZqGeInterval partInterval;
      part.getInterval(partInterval);
      // Each part has its own parameters starting at 0, so the fractions are taken of the part's
      // interval and not of the source's.
      for (const double f : {0.25, 0.5, 0.75}) {
        bool ok = false;
        const ZqGePoint2d inside = part.evalPoint(f * partInterval.upperBound(), &ok);
        ASSERT_TRUE(ok);
        // A point on the source is its own closest point, so the distance between the two measures
        // how far the part strays.
        EXPECT_THAT(source.closestPointTo(inside), IsNear(inside, 1e-11));
      }
      total += length(part);
    }
    // Lying on the source would not reveal a stretch that is covered twice or left out; the sum of
    // the lengths does.
    EXPECT_NEAR(total, length(source), 1e-11);
  }
}

TEST(Polyline2d, SplitAtTheEndsGivesARepeatedVertex) {
  const ZqGePolyline2d source = polyline({{0, 0, 0.5}, {4, 0, 0}});
  ZqGeInterval interval;
  source.getInterval(interval);
  Results parts;
  ZqArray<double> ends;
  ends.append(0);
  ends.append(interval.upperBound());
  // Cuts at both ends are accepted and still count, so two cuts give three parts. The outer two
  // have no length: each is one point held as two equal vertices, which keeps the rule of one part
  // more than there are cuts.
  ASSERT_TRUE(source.GetSplitCurves(ends, parts.list));
  ASSERT_EQ(parts.list.size(), 3u);
  // The first vertex keeps its bulge 0.5 even though the piece that leaves it has no extent.
  EXPECT_THAT(data(*parts.list[0]),
              testing::ElementsAre(VertexNear(Vertex{0, 0, 0.5}, 0), VertexNear(Vertex{0, 0, 0}, 0)));
  EXPECT_THAT(data(*parts.list[1]),
              testing::ElementsAre(VertexNear(Vertex{0, 0, 0.5}, 1e-15), VertexNear(Vertex{4, 0, 0}, 1e-15)));
  EXPECT_THAT(data(*parts.list[2]),
              testing::ElementsAre(VertexNear(Vertex{4, 0, 0}, 0), VertexNear(Vertex{4, 0, 0}, 0)));
}

// A bad parameter appends nothing and leaves what the caller's vector held.
TEST(Polyline2d, BadSplitParametersChangeNothing) {
  const ZqGePolyline2d source = polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The interval is 0 to 2, so the first two values lie just outside it, one at each end.
  for (const double bad : {2.5, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    Results parts;
    parts.list.push_back(new ZqGePolyline2d(source));
    ZqArray<double> params;
    // The valid cut comes first, so a split that appended parts before meeting the bad value would
    // show in the list size.
    params.append(0.5);
    params.append(bad);
    EXPECT_FALSE(source.GetSplitCurves(params, parts.list));
    ASSERT_EQ(parts.list.size(), 1u);
    EXPECT_EQ(data(*parts.list[0]).size(), 3u);
  }
}

TEST(Polyline2d, OffsetsAnOpenChainOfLinesAndArcs) {
  // A straight piece and the half circle of radius 1 about (4, 1) that continues it, offset by 0.5 to the outside.
  ZqGePolyline2d source = polyline({{0, 0, 0}, {4, 0, 1}, {4, 2, 0}});
  Results offsets;
  // The side point (2,-1) lies below the chain and picks the outside. The line moves down to y =
  // -0.5 and the radius grows from 1 to 1.5, so the arc runs from (4,-0.5) to (4,2.5). Its sweep
  // is unchanged and so is its bulge 1.
  ASSERT_TRUE(source.GetOffsetCurves(0.5, ZqGePoint3d(2, -1, 0), offsets.list, false));
  ASSERT_EQ(offsets.list.size(), 1u);
  EXPECT_THAT(data(*offsets.list[0]),
              testing::ElementsAre(VertexNear(Vertex{0, -0.5, 0}, 1e-9), VertexNear(Vertex{4, -0.5, 1}, 1e-9),
                                   VertexNear(Vertex{4, 2.5, 0}, 1e-9)));
  EXPECT_NEAR(length(*offsets.list[0]), 4 + 1.5 * std::numbers::pi, 1e-9);
}

TEST(Polyline2d, OffsetRefusesBadInputAndKeepsTheCallersResults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string name;
    ZqGePolyline2d source;
    double distance;
    ZqGePoint3d side;
  };
  const std::vector<Case> cases = {
      {"one vertex", polyline({{0, 0, 0}}), 1, ZqGePoint3d(0, 1, 0)},
      {"only tiny pieces", polyline({{0, 0, 0}, {1e-7, 0, 0}, {2e-7, 0, 0}}), 1, ZqGePoint3d(0, 1, 0)},
      // A closed outline that is one point, its pieces bulged: where neither its size nor its rounding is anything,
      // its pieces still have no direction.
      {"one point with bulges", polyline({{0, 0, -0.0176}, {0, 0, -0.0176}, {0, 0, 0}}), 32, ZqGePoint3d(0, 0, 0)},
      {"one tiny point with bulges",
       polyline({{2.1729236899484389e-311, 0, -0.0176},
                 {2.1729236899484389e-311, 0, -0.0176},
                 {2.1729236899484389e-311, 0, 0}}),
       32, ZqGePoint3d(0, 0, 0)},
      {"one far point with bulges", polyline({{5e5, -5e5, -0.0176}, {5e5, -5e5, -0.0176}, {5e5, -5e5, 0}}), 32,
       ZqGePoint3d(5e5, -5e5, 0)},
      {"NaN vertex", polyline({{0, 0, 0}, {nan, 0, 0}}), 1, ZqGePoint3d(0, 1, 0)},
      {"NaN distance", polyline({{0, 0, 0}, {4, 0, 0}}), nan, ZqGePoint3d(0, 1, 0)},
      {"NaN side point", polyline({{0, 0, 0}, {4, 0, 0}}), 1, ZqGePoint3d(nan, 1, 0)},
      // So far out that both ends of the offset round to one point: no polyline can hold it.
      {"distance beyond the source's size", polyline({{22.75e6, 22.75e6, 0}, {22.75, 22.75, 0}}), 1e300,
       ZqGePoint3d(-19.75, -21.25, 0)},
      // An offset so wide that the spread of its pieces overflows.
      {"distance near the largest double",
       polyline({{7.75e6, 2.2250738585072014e-308, 31.75e6},
                 {-5.5e6, -25.5, 0},
                 {-25.5, -25.5, -25.5},
                 {-28, 1.0387611250464805e-13, -1.046875},
                 {-16.75, -16.75, -1.046875},
                 {-16.75, -16.75, -21.5},
                 {7.75e6, 2.2250738585072014e-308, 0}}),
       -1.3948283271263169e308, ZqGePoint3d(28.5, 0, 0)},
  };
  // Each case is copied, so the call works on a source of its own and the table stays as written.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    Results offsets;
    // The list starts with one curve; a size of 1 after the refusal shows that nothing was added
    // or dropped.
    offsets.list.push_back(new ZqGePolyline2d(c.source));
    EXPECT_FALSE(c.source.GetOffsetCurves(c.distance, c.side, offsets.list, false));
    EXPECT_EQ(offsets.list.size(), 1u);
  }
}

TEST(Polyline2d, CopiesAndAssignmentsCarryTheGeometry) {
  const ZqGePolyline2d a = polyline({{0, 0, 0.5}, {4, 0, 0}});
  ZqGePolyline2d b = polyline({{1, 1, 0}, {2, 2, 0}, {3, 1, 0}});
  EXPECT_FALSE(a == b);
  const ZqGePolyline2d copy(a);
  EXPECT_TRUE(copy == a);
  // The target starts with three vertices and takes over two, so a vertex left behind would show
  // in the comparison below.
  b = a;
  EXPECT_TRUE(b == a);
  EXPECT_THAT(data(b), testing::ElementsAre(VertexNear(Vertex{0, 0, 0.5}, 0), VertexNear(Vertex{4, 0, 0}, 0)));
  // Each has its own box: b's measures its new vertices.
  ZqGePoint2d minPoint, maxPoint;
  b.orthoBoundBlock().getMinMaxPoints(minPoint, maxPoint);
  // The arc's depth is the bulge times half the chord, 0.5 * 2 = 1, which gives y = -1. The box of
  // b's former vertices would have started at (1,1).
  EXPECT_THAT(minPoint, IsNear(ZqGePoint2d(0, -1), 1e-15));
  EXPECT_THAT(maxPoint, IsNear(ZqGePoint2d(4, 0), 1e-15));
}

TEST(Polyline2d, TransformMovesVerticesAndMirrorsBulges) {
  ZqGePolyline2d curve = polyline({{0, 0, 1}, {2, 0, 0}});
  ZqGeMatrix2d mirror;  // reflection in the x axis
  mirror(1, 1) = -1;
  curve.transformBy(mirror);
  // Both vertices lie on the mirror axis and stay put, so the change of side shows in the sign of
  // the bulge alone.
  EXPECT_THAT(data(curve), testing::ElementsAre(VertexNear(Vertex{0, 0, -1}, 0), VertexNear(Vertex{2, 0, 0}, 0)));
  bool ok = false;
  // A clockwise arc still has rising parameters from 0 to its sweep; its middle is now the top of
  // the circle.
  EXPECT_THAT(curve.evalPoint(std::numbers::pi / 2, &ok), IsNear(ZqGePoint2d(1, 1), 1e-15));
  ZqGeMatrix2d shift;
  shift.setToTranslation(ZqGeVector2d(3, 4));
  curve.transformBy(shift);
  EXPECT_THAT(curve.evalPoint(std::numbers::pi / 2, &ok), IsNear(ZqGePoint2d(4, 5), 1e-15));
  ZqGePoint2d minPoint, maxPoint;
  curve.orthoBoundBlock().getMinMaxPoints(minPoint, maxPoint);
  EXPECT_THAT(minPoint, IsNear(ZqGePoint2d(3, 4), 1e-15));
  EXPECT_THAT(maxPoint, IsNear(ZqGePoint2d(5, 5), 1e-15));
}

// Moved far enough that the ends of a small arc round to one point, the arc has no shape left: it is a straight piece
// of span 1, and the pieces after it keep their sweeps and their points.
TEST(Polyline2d, TransformFarAwayStraightensAnArcThatRoundsToAPoint) {
  // Near 1e21 neighbouring doubles are 131072 apart. The first chord of length 5 vanishes there,
  // while the last one of about 1e10 survives.
  ZqGePolyline2d curve = polyline({{0, 0, 1}, {5, 0, 0.5}, {1e10, 0, 0}});
  const double lastSweep = 4 * std::atan(0.5);
  ZqGeInterval interval;
  curve.getInterval(interval);
  EXPECT_NEAR(interval.upperBound(), std::numbers::pi + lastSweep, 1e-15);
  ZqGeMatrix2d shift;
  shift.setToTranslation(ZqGeVector2d(1e21, -3e21));
  curve.transformBy(shift);
  curve.getInterval(interval);
  // The first piece's span drops from pi to 1, so the last arc now starts at parameter 1 and keeps
  // its sweep of about 1.85.
  EXPECT_NEAR(interval.upperBound(), 1 + lastSweep, 1e-15);
  // Half way round the last arc, of radius 1e10 / (2 sin(sweep / 2)), its middle lies below the chord by r (1 - cos).
  const double half = lastSweep / 2;
  const double radius = 1e10 / (2 * std::sin(half));
  bool ok = false;
  EXPECT_THAT(curve.evalPoint(1 + half, &ok),
              IsNear(ZqGePoint2d(1e21 + 5e9, -3e21 - radius * (1 - std::cos(half))), 1e-15 * 3e21));
  EXPECT_TRUE(ok);
  // The tolerance follows the size of the coordinates: 3e6 is a few steps between neighbouring
  // doubles at 3e21.
  EXPECT_THAT(curve.evalPoint(1 + lastSweep, &ok), IsNear(ZqGePoint2d(1e21 + 1e10, -3e21), 1e-15 * 3e21));
}

bool isFinite(const ZqGePolyline2d& curve) {
  for (const Vertex& v : data(curve))
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.bulge)) return false;
  return true;
}

// Rough input (repeated vertices, pieces of every size, bulges from 1e-12 to 1e6, now and then a NaN) never gives
// a NaN reported as success.
TEST(Polyline2d, RoughInputGivesFalseOrFiniteResults) {
  kvge_test::Generator random(1203);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int round = 0; round < 300; ++round) {
    ZqArray<ZqGePoint2d> points;
    ZqGeKnotVector bulges;
    // Gives 1 to 7 vertices, so curves too short to be usable take part too.
    const int count = 1 + round % 7;
    ZqGePoint2d at = RandomPoint<ZqGePoint2d>(random, 10);
    for (int k = 0; k < count; ++k) {
      // Skipping the move for k = 2 and k = 5 repeats the vertex before, which makes a piece of
      // length zero.
      if (k % 3 != 2) at = ZqGePoint2d(at.x + LogUniform(random, 1e-9, 10), at.y + Uniform(random, -5, 5));
      points.append(at);
      const double b = Uniform(random, 0, 1) < 0.5 ? 0.0 : (k % 2 ? 1 : -1) * LogUniform(random, 1e-12, 1e6);
      // The NaN needs a second vertex. Round 7 has just one, so it first appears in round 57,
      // which has two.
      bulges.append(round % 50 == 7 && k == 1 ? nan : b);
    }
    ZqGePolyline2d curve(bulges, points);
    SCOPED_TRACE(round);
    ZqGeInterval interval;
    curve.getInterval(interval);
    ZqArray<double> params;
    params.append(Uniform(random, 0, interval.upperBound()));
    Results parts;
    // A refusal is accepted here; the promise under test is that success comes with finite data.
    if (curve.GetSplitCurves(params, parts.list)) {
      for (const ZqGePolyline2d* part : parts.list) EXPECT_TRUE(isFinite(*part));
    }
    Results offsets;
    const double distance = LogUniform(random, 1e-3, 5);
    if (curve.GetOffsetCurves(distance, ZqGePoint3d(Uniform(random, -10, 20), Uniform(random, -10, 20), 0),
                              offsets.list, false)) {
      // Success with an empty list would pass the loop below unnoticed, so it is ruled out
      // separately.
      EXPECT_FALSE(offsets.list.empty());
      for (const ZqGePolyline2d* offset : offsets.list) EXPECT_TRUE(isFinite(*offset));
    }
    bool ok = false;
    const ZqGePoint2d p = curve.closestPointTo(ZqGePoint2d(0, 0), ZqGeContext::gTol, &ok);
    EXPECT_TRUE(!ok || (std::isfinite(p.x) && std::isfinite(p.y)));
  }
}

}  // namespace
