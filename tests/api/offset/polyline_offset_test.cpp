// The offset on the shapes that tell its phases apart. Each case is replayed reversed and, when closed, from
// another start vertex; results are compared as geometry (any start, either direction).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "api/offset/PolylineOffset.h"

namespace {

using offset::Outline;
using offset::Piece;

struct Vertex {
  double x;
  double y;
  double bulge = 0.0;
};
using Polyline = std::vector<Vertex>;

// A bulge polyline as pieces; a closed one repeats its first vertex at the end.
Outline outlineOf(const Polyline& vertices) {
  Outline outline;
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
    const ZqGePoint2d from(vertices[i].x, vertices[i].y);
    const ZqGePoint2d to(vertices[i + 1].x, vertices[i + 1].y);
    outline.pieces.push_back(vertices[i].bulge != 0.0 ? Piece::bulgeArc(from, to, vertices[i].bulge)
                                                      : Piece::line(from, to));
  }
  const Vertex& first = vertices.front();
  const Vertex& last = vertices.back();
  outline.closed = vertices.size() > 2 && first.x == last.x && first.y == last.y;
  return outline;
}

Polyline reversed(const Polyline& vertices) {
  Polyline out;
  for (std::size_t i = vertices.size(); i-- > 0;)
    out.push_back({vertices[i].x, vertices[i].y, i > 0 ? -vertices[i - 1].bulge : 0.0});
  return out;
}

// The closed polyline started from its vertex `k`.
Polyline startingAt(const Polyline& closed, std::size_t k) {
  Polyline out(closed.begin() + static_cast<std::ptrdiff_t>(k), closed.end() - 1);
  out.insert(out.end(), closed.begin(), closed.begin() + static_cast<std::ptrdiff_t>(k));
  out.push_back(out.front());
  return out;
}

// The result as vertices and bulges, the closing vertex repeated.
Polyline verticesOf(const Outline& outline) {
  Polyline out;
  for (const Piece& piece : outline.pieces)
    out.push_back({piece.start.x, piece.start.y, piece.isArc() ? std::tan(piece.sweep / 4.0) : 0.0});
  out.push_back({outline.pieces.back().end.x, outline.pieces.back().end.y, 0.0});
  return out;
}

std::string describe(const Polyline& vertices) {
  std::ostringstream out;
  for (const Vertex& v : vertices) out << "(" << v.x << "," << v.y << (v.bulge != 0.0 ? " b" : "") << ")";
  return out.str();
}

// The largest distance from a point of `from` to the outline `to`, sampled along every piece.
double farthestFrom(const Outline& from, const Outline& to) {
  double farthest = 0.0;
  for (const Piece& piece : from.pieces) {
    for (int k = 0; k <= 16; ++k) {
      const ZqGePoint2d p = piece.pointAt(piece.endParam() * k / 16.0);
      double nearest = INFINITY;
      for (const Piece& other : to.pieces) nearest = std::min(nearest, other.distanceTo(p));
      farthest = std::max(farthest, nearest);
    }
  }
  return farthest;
}

// The same point set, whatever the start, the direction or the split of the pieces.
bool sameGeometry(const Outline& result, const Outline& expected, double tol) {
  return result.closed == expected.closed && farthestFrom(result, expected) <= tol &&
         farthestFrom(expected, result) <= tol;
}

struct Case {
  const char* name;
  Polyline source;
  double distance;
  ZqGePoint2d side;
  // Expected results; none means the offset answers with nothing.
  std::vector<Polyline> expected;
};

// Shapes named by what they exercise. Bulges of the expected arcs are given to three places.
const std::vector<Case> kCases = {
    {"chamfer that an inward offset swallows",
     {{0, 0}, {20, 0}, {20, 9}, {19, 10}, {0, 10}, {0, 0}},
     3,
     {5, 5},
     {{{3, 3}, {17, 3}, {17, 7}, {3, 7}, {3, 3}}}},
    {"step whose short riser vanishes",
     {{0, 0}, {10, 0}, {10, 1}, {20, 1}},
     1,
     {5, 1},
     {{{0, 1}, {9, 1}, {9, 2}, {20, 2}}}},
    {"square offset inwards past its middle", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 6, {5, 1}, {}},
    {"half disc mitred to its chord",
     {{0, 0, -1}, {10, 0}, {0, 0}},
     1,
     {5, 9},
     {{{-0.916, -1, -1.183}, {10.916, -1}, {-0.916, -1}}}},
    {"reversal bridged by a half circle",
     {{0, 0}, {8, 0, -1}, {14, 0}},
     2,
     {4, -1},
     {{{0, -2}, {8, -2, 0.414}, {10, 0, -1}, {12, 0}}}},
    {"half circle that vanishes between two lines",
     {{0, 0}, {8, 0, 1}, {12, 1}, {20, 1}},
     3,
     {4, 1},
     {{{0, 3}, {8, 3, -0.129}, {9.471, 2.614, -0.256}, {12, 4}, {20, 4}}}},
    {"open corner whose first leg is too short", {{0, 2}, {0, 0}, {20, 0}}, 3, {10, 1}, {{{2.828, 3}, {20, 3}}}},
    // Both mitres over the bay run along the line of the shore offset, over each other in the same direction between
    // the walls' offsets: of the two equal parts there, one is kept.
    {"open bay narrower than twice the distance",
     {{0, 0}, {10, 0}, {10, -6}, {14, -6}, {14, 0}, {24, 0}},
     2.5,
     {3.7, 0.02},
     {{{0, 2.5}, {11.5, 2.5}, {12.5, 2.5}, {24, 2.5}}}},
};

constexpr double kGeometryTol = 2e-3;

void expectOffset(const Case& c, const Polyline& source) {
  std::vector<Outline> results;
  const OffsetStatus status = offset::offsetOutline(outlineOf(source), c.distance, c.side, false, results);
  SCOPED_TRACE(describe(source));
  if (c.expected.empty()) {
    EXPECT_TRUE(status != kOffsetOk || results.empty());
    return;
  }
  ASSERT_EQ(status, kOffsetOk);
  ASSERT_EQ(results.size(), c.expected.size());
  for (const Polyline& expected : c.expected) {
    const bool found = std::any_of(results.begin(), results.end(), [&](const Outline& result) {
      return sameGeometry(result, outlineOf(expected), kGeometryTol);
    });
    EXPECT_TRUE(found) << "missing " << describe(expected) << "; first result " << describe(verticesOf(results[0]));
  }
}

TEST(PolylineOffset, TellingShapesGiveTheirOffsetFromEveryStartAndDirection) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outline outline = outlineOf(c.source);
    expectOffset(c, c.source);
    expectOffset(c, reversed(c.source));
    if (outline.closed)
      for (std::size_t k = 1; k + 1 < c.source.size(); ++k) expectOffset(c, startingAt(c.source, k));
  }
}

// The distance from `p` to the whole outline.
double distanceTo(const Outline& outline, const ZqGePoint2d& p) {
  double nearest = INFINITY;
  for (const Piece& piece : outline.pieces) nearest = std::min(nearest, piece.distanceTo(p));
  return nearest;
}

double signedArea(const Outline& outline) {
  double area = 0.0;
  for (const Piece& piece : outline.pieces) {
    area += 0.5 * offset::cross(piece.start - ZqGePoint2d(0, 0), piece.end - ZqGePoint2d(0, 0));
    if (piece.isArc()) area += 0.5 * piece.radius * piece.radius * (piece.sweep - std::sin(piece.sweep));
  }
  return area;
}

TEST(PolylineOffset, NotchSplitsAnInwardOffsetIntoTwoLoops) {
  const Polyline notched = {{0, 0}, {20, 0}, {20, 10}, {12, 10}, {10, 6}, {8, 10}, {0, 10}, {0, 0}};
  for (const Polyline& source : {notched, reversed(notched), startingAt(notched, 3)}) {
    std::vector<Outline> results;
    ASSERT_EQ(offset::offsetOutline(outlineOf(source), 2.5, {5, 1}, false, results), kOffsetOk);
    ASSERT_EQ(results.size(), 2u) << describe(source);
    for (const Outline& loop : results) {
      EXPECT_TRUE(loop.closed);
      for (const Piece& piece : loop.pieces)
        EXPECT_NEAR(distanceTo(outlineOf(source), piece.pointAt(0.5 * piece.endParam())), 2.5, 1e-9);
    }
  }
}

TEST(PolylineOffset, SidePointBeyondACornerOffsetsOutwards) {
  // The nearest point is the corner itself, where neither leg alone tells the side.
  const Polyline triangle = {{0, 0}, {30, 0}, {0, 8}, {0, 0}};
  std::vector<Outline> results;
  ASSERT_EQ(offset::offsetOutline(outlineOf(triangle), 1, {33, 1}, false, results), kOffsetOk);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_GT(std::abs(signedArea(results[0])), std::abs(signedArea(outlineOf(triangle))));
}

TEST(PolylineOffset, FlipAndNegativeDistanceChooseTheOtherSide) {
  const Outline square = outlineOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  const double inward = 64.0;  // (10 - 2)^2
  const double outward = 144.0;
  for (const auto& [distance, flip, area] : {std::tuple{1.0, false, inward}, std::tuple{1.0, true, outward},
                                             std::tuple{-1.0, false, outward}, std::tuple{-1.0, true, inward}}) {
    std::vector<Outline> results;
    ASSERT_EQ(offset::offsetOutline(square, distance, {5, 5}, flip, results), kOffsetOk);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(std::abs(signedArea(results[0])), area, 1e-9) << distance << " " << flip;
  }
}

TEST(PolylineOffset, BadInputIsRefused) {
  const Outline square = outlineOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  std::vector<Outline> results;
  EXPECT_EQ(offset::offsetOutline(Outline{}, 1, {5, 5}, false, results), kOffsetBadPiece);
  EXPECT_EQ(offset::offsetOutline(square, NAN, {5, 5}, false, results), kOffsetBadPiece);
  EXPECT_EQ(offset::offsetOutline(square, 1, {INFINITY, 5}, false, results), kOffsetBadPiece);
  EXPECT_EQ(offset::offsetOutline(square, 1, {5e5, 5}, false, results), kOffsetBadPiece);
  EXPECT_EQ(offset::offsetOutline(outlineOf({{0, 0}, {NAN, 1}, {2, 0}}), 1, {5, 5}, false, results), kOffsetBadPiece);
  EXPECT_TRUE(results.empty());
}

}  // namespace
