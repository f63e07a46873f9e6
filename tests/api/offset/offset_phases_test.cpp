// The phases of the offset on their own, against brute force in the judge's own arithmetic: the crossings of pieces
// and of their carriers against a fine walk along one of them, and the joined chain of a polygon's offset against
// the distances of its points from the source. The phases work in the offset's frame, where an outline is about 16
// across (its size and place in the world are the frame's, tested through the whole offset); here every case is
// drawn anywhere in the frame and in any turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "api/offset/OffsetJudge.h"
#include "api/offset/OffsetPhases.h"
#include "api/offset/PolylineOffset.h"
#include "api/offset/SourceProximity.h"
#include "foundation/values/GkGeAngles.h"
#include "support/Random.h"
#include "support/Timing.h"

namespace {

using offset::Outline;
using offset::Piece;
using offset_judge::Point;
using offset_judge::Seg;

// Steps of the walk along a piece; each change of side is then narrowed down by halving.
constexpr int kWalkSteps = 4000;
constexpr int kHalvings = 60;
// Crossings within this of an end of a piece, or that meet at a smaller sine, are up to rounding: such cases are
// drawn again.
constexpr double kEndMargin = 1e-3;
constexpr double kLeastSine = 0.05;
// Points that agree within this are one point.
constexpr double kOnePoint = 1e-7;

ZqGePoint2d toPoint(Point p) { return ZqGePoint2d(p.real(), p.imag()); }
Point fromPoint(const ZqGePoint2d& p) { return Point(p.x, p.y); }

struct Drawn {
  Piece piece;
  Seg seg;
};

// A piece in any direction that passes near `near`: a segment, or an arc of a bulge between 0.05 and 2 either way.
Drawn drawPieceNear(kvge_test::Generator& random, Point near) {
  const double length = kvge_test::Uniform(random, 1, 10);
  const Point along = std::polar(1.0, kvge_test::RandomAngle(random));
  const Point jitter = std::polar(kvge_test::Uniform(random, 0, 2), kvge_test::RandomAngle(random));
  const Point a = near + jitter - along * (length * kvge_test::Uniform(random, 0, 1));
  const Point b = a + along * length;
  double bulge = 0.0;
  if (kvge_test::Uniform(random, 0, 1) < 0.6)
    bulge = std::copysign(kvge_test::LogUniform(random, 0.05, 2.0), kvge_test::Uniform(random, -1, 1));
  const Piece piece =
      bulge != 0.0 ? Piece::bulgeArc(toPoint(a), toPoint(b), bulge) : Piece::line(toPoint(a), toPoint(b));
  return {piece, Seg(a, b, bulge)};
}

// The whole carrier in the judge's arithmetic: a full circle, or the line far beyond the segment's ends.
Seg carrierOf(const Seg& seg) {
  if (!seg.arc) {
    constexpr double kBeyond = 1000.0;
    const Point along = (seg.b - seg.a) / std::abs(seg.b - seg.a);
    return Seg(seg.a - along * kBeyond, seg.b + along * kBeyond, 0.0);
  }
  Seg circle = seg;
  circle.a = circle.b = seg.c + seg.r;
  circle.sweep = kTwoPi;
  return circle;
}

// The unit tangent of the judge's piece at its point `p`.
Point tangentAt(const Seg& seg, Point p) {
  if (!seg.arc) return (seg.b - seg.a) / std::abs(seg.b - seg.a);
  return Point(0, seg.sweep > 0 ? 1.0 : -1.0) * (p - seg.c) / std::abs(p - seg.c);
}

bool isFullCircle(const Seg& seg) { return seg.arc && std::abs(seg.sweep) == kTwoPi; }

// The crossings of `walked` with `other`, found where the side of `other`'s carrier changes along a walk; false when
// a crossing lies near an end of either or meets at a small sine, where the answer is up to rounding.
bool walkCrossings(const Seg& walked, const Seg& other, std::vector<Point>& found) {
  found.clear();
  // A circle is walked in steps of a fixed angle, so that two crossings near a tangency are told apart whatever the
  // radius; two lines cross once.
  if (other.arc && !walked.arc) return walkCrossings(other, walked, found);
  if (!walked.arc && std::abs(offset_judge::cross(tangentAt(walked, walked.a), tangentAt(other, other.a))) < kLeastSine)
    return false;
  double t0 = 0.0;
  double side0 = other.left(walked.at(t0));
  for (int k = 1; k <= kWalkSteps; ++k) {
    const double t1 = static_cast<double>(k) / kWalkSteps;
    const double side1 = other.left(walked.at(t1));
    if ((side0 > 0.0) != (side1 > 0.0)) {
      double low = t0, high = t1;
      for (int h = 0; h < kHalvings; ++h) {
        const double middle = 0.5 * (low + high);
        ((other.left(walked.at(middle)) > 0.0) == (side0 > 0.0) ? low : high) = middle;
      }
      const Point p = walked.at(0.5 * (low + high));
      const double offPiece = other.dist(p);
      const bool nearWalkedEnd =
          !isFullCircle(walked) && std::min(std::abs(p - walked.a), std::abs(p - walked.b)) < kEndMargin;
      if (nearWalkedEnd || (offPiece > kOnePoint && offPiece < kEndMargin)) return false;
      if (offPiece <= kOnePoint) {
        if (std::abs(offset_judge::cross(tangentAt(walked, p), tangentAt(other, p))) < kLeastSine) return false;
        found.push_back(p);
      }
    }
    t0 = t1;
    side0 = side1;
  }
  return true;
}

bool hasPointNear(const std::vector<Point>& points, Point p, double tol) {
  return std::any_of(points.begin(), points.end(), [&](Point q) { return std::abs(q - p) < tol; });
}

TEST(OffsetPhases, PiecesAndTheirCarriersCrossWhereAWalkAlongOneChangesSidesOfTheOther) {
  kvge_test::Generator random(20261231);
  int piecePairs = 0;
  int carrierPairs = 0;
  int crossingsSeen = 0;
  while (piecePairs < 400 || carrierPairs < 400) {
    // Anywhere in the frame, the second near a point of the first.
    const Drawn a = drawPieceNear(random, Point(kvge_test::Uniform(random, -6, 6), kvge_test::Uniform(random, -6, 6)));
    const Drawn b = drawPieceNear(random, a.seg.at(kvge_test::Uniform(random, 0, 1)));
    std::vector<Point> expected;
    if (piecePairs < 400 && walkCrossings(a.seg, b.seg, expected)) {
      ++piecePairs;
      crossingsSeen += static_cast<int>(expected.size());
      std::array<offset::PieceCrossing, 2> crossings;
      const int count = offset::crossPieces(a.piece, b.piece, crossings);
      ASSERT_EQ(count, static_cast<int>(expected.size())) << "pair " << piecePairs;
      for (int k = 0; k < count; ++k) {
        const Point onA = fromPoint(a.piece.pointAt(crossings[k].ta));
        EXPECT_TRUE(hasPointNear(expected, onA, 1e3 * kOnePoint)) << "pair " << piecePairs;
        EXPECT_LT(std::abs(onA - fromPoint(b.piece.pointAt(crossings[k].tb))), 1e3 * kOnePoint)
            << "pair " << piecePairs;
      }
    }
    if (carrierPairs < 400 && walkCrossings(carrierOf(a.seg), carrierOf(b.seg), expected)) {
      ++carrierPairs;
      const offset::CarrierCrossings crossings = offset::crossCarriers(a.piece, b.piece);
      ASSERT_EQ(crossings.count, static_cast<int>(expected.size())) << "carriers " << carrierPairs;
      for (int k = 0; k < crossings.count; ++k)
        EXPECT_TRUE(hasPointNear(expected, fromPoint(crossings.points[k]), 1e3 * kOnePoint))
            << "carriers " << carrierPairs;
    }
  }
  // The draws cross often enough to test the crossings, not only their absence.
  EXPECT_GT(crossingsSeen, 200);
}

// A convex polygon about a centre anywhere in the frame, counter-clockwise, each side straight or bulging outwards.
offset_judge::Polyline convexPolygon(kvge_test::Generator& random) {
  const Point centre(kvge_test::Uniform(random, -3, 3), kvge_test::Uniform(random, -3, 3));
  const int sides = 5 + static_cast<int>(kvge_test::Uniform(random, 0, 5));
  const double turn = kvge_test::RandomAngle(random);
  std::vector<double> angles;
  for (int i = 0; i < sides; ++i) angles.push_back(kTwoPi * (i + kvge_test::Uniform(random, 0.3, 0.7)) / sides);
  offset_judge::Polyline polygon;
  for (double angle : angles) {
    const double bulge = kvge_test::Uniform(random, 0, 1) < 0.5 ? kvge_test::Uniform(random, 0.02, 0.15) : 0.0;
    polygon.push_back({centre + std::polar(5.0, turn + angle), bulge});
  }
  polygon.push_back({polygon.front().p, 0.0});
  return polygon;
}

// A convex polygon whose sides, each with chance `share`, are arcs of either sense and of any bend up to nearly a half
// turn.
offset_judge::Polyline bulgedConvexPolygon(kvge_test::Generator& random, double share) {
  offset_judge::Polyline polygon = convexPolygon(random);
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i)
    if (kvge_test::Uniform(random, 0, 1) < share)
      polygon[i].bulge = std::copysign(kvge_test::LogUniform(random, 0.01, 0.9), kvge_test::Uniform(random, -1, 1));
  return polygon;
}

// The closed outline of a polygon whose last vertex repeats its first.
Outline outlineOf(const offset_judge::Polyline& polygon) {
  Outline source;
  source.closed = true;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    const ZqGePoint2d from = toPoint(polygon[i].p);
    const ZqGePoint2d to = toPoint(polygon[i + 1].p);
    source.pieces.push_back(polygon[i].bulge != 0.0 ? Piece::bulgeArc(from, to, polygon[i].bulge)
                                                    : Piece::line(from, to));
  }
  return source;
}

// The joined chain of the polygon's offset by `delta` (to the left of its travel, so inwards when positive).
Outline joinedOffset(const offset_judge::Polyline& polygon, double delta) {
  const Outline source = outlineOf(polygon);
  offset::OffsetPieces offsets = offset::offsetEachPiece(source, delta);
  offset::removeSwallowedArcs(source, offsets, std::abs(delta));
  const offset::SourceProximity proximity(source, std::abs(delta));
  return offset::joinNeighbours(source, std::move(offsets), delta, 0.0, proximity).outline;
}

TEST(OffsetPhases, TheMiddleOfAPieceIsThePointHalfwayAlongItWhateverItsSweep) {
  kvge_test::Generator random(20261230);
  constexpr int kCases = 2000;
  for (int k = 0; k < kCases; ++k) {
    const Point near(kvge_test::Uniform(random, -8, 8), kvge_test::Uniform(random, -8, 8));
    const auto [piece, seg] = drawPieceNear(random, near);
    EXPECT_LT(std::abs(fromPoint(piece.middle()) - seg.at(0.5)), kOnePoint) << "case " << k;
  }
}

std::vector<Seg> segsOf(const Outline& outline) {
  std::vector<Seg> segs;
  for (const Piece& piece : outline.pieces)
    segs.emplace_back(fromPoint(piece.start), fromPoint(piece.end), piece.isArc() ? std::tan(piece.sweep / 4.0) : 0.0);
  return segs;
}

// The joined offset of a convex polygon, outwards (its corners mitred or rounded) and inwards (its corners trimmed),
// is one closed chain that keeps the distance from the whole source and holds every point at the distance beside a
// piece that keeps the distance from the rest.
TEST(OffsetPhases, TheJoinedOffsetOfAConvexPolygonKeepsTheDistanceAndHoldsTheOffsetOfEveryPiece) {
  kvge_test::Generator random(20261232);
  constexpr int kSamples = 200;
  constexpr double kTolerance = 1e-6;
  for (int polygonIndex = 0; polygonIndex < 60; ++polygonIndex) {
    const offset_judge::Polyline polygon = convexPolygon(random);
    const std::vector<Seg> source = offset_judge::segsOf(polygon);
    // Inwards by 0.3 no side of these polygons vanishes.
    for (const double delta : {0.3, -0.3, -1.5}) {
      const double distance = std::abs(delta);
      const Outline joined = joinedOffset(polygon, delta);
      SCOPED_TRACE(testing::Message() << "polygon " << polygonIndex << " delta " << delta);
      ASSERT_FALSE(joined.pieces.empty());
      for (std::size_t i = 0; i < joined.pieces.size(); ++i)
        ASSERT_LT(offset::distance(joined.pieces[i].end, joined.pieces[(i + 1) % joined.pieces.size()].start),
                  kTolerance);
      for (const Piece& piece : joined.pieces) ASSERT_FALSE(piece.isGap);
      const std::vector<Seg> chain = segsOf(joined);
      for (const Point p : offset_judge::samples(chain, kSamples))
        ASSERT_GT(offset_judge::distanceTo(source, p), distance - kTolerance);
      for (const Seg& piece : source) {
        for (int k = 0; k < kSamples; ++k) {
          const double t = (k + 0.5) / kSamples;
          const Point beside = piece.at(t) + Point(0, 1) * tangentAt(piece, piece.at(t)) * delta;
          if (offset_judge::distanceTo(source, beside) < distance - kTolerance) continue;
          ASSERT_LT(offset_judge::distanceTo(chain, beside), kTolerance) << "beside piece at " << t;
        }
      }
    }
  }
}

}  // namespace

// Straight runs split into collinear segments, between corners and arcs, anywhere in the frame and in any turn: each
// run becomes one segment from its first start to its last end, and the arcs and corners stay as they were. The
// merging works in the storage of its input, so runs of every length, side by side and at either end, are drawn.
TEST(OffsetPhases, MergingStraightRunsLeavesOneSegmentPerRunAndEveryArcAsItWas) {
  kvge_test::Generator random(20261230);
  for (int caseIndex = 0; caseIndex < 200; ++caseIndex) {
    SCOPED_TRACE(testing::Message() << "case " << caseIndex);
    Outline source;
    std::vector<Piece> expected;
    Point at = std::polar(kvge_test::Uniform(random, 0, 6), kvge_test::RandomAngle(random));
    double heading = kvge_test::RandomAngle(random);
    const int runs = 1 + static_cast<int>(kvge_test::Uniform(random, 0, 6));
    for (int run = 0; run < runs; ++run) {
      if (run > 0 && kvge_test::Uniform(random, 0, 1) < 0.4) {
        // An arc, leaving in another direction than it came.
        const Point to =
            at + std::polar(kvge_test::Uniform(random, 0.5, 2), heading + kvge_test::Uniform(random, -1, 1));
        const Piece arc = Piece::bulgeArc(toPoint(at), toPoint(to), kvge_test::Uniform(random, 0.2, 0.8));
        source.pieces.push_back(arc);
        expected.push_back(arc);
        at = fromPoint(arc.end);
        heading = std::arg(at - fromPoint(arc.centre)) + std::numbers::pi / 2;
      }
      // A corner of at least a sixth of a turn either way.
      if (run > 0) heading += std::copysign(kvge_test::Uniform(random, 1.1, 2.5), kvge_test::Uniform(random, -1, 1));
      const Point direction = std::polar(1.0, heading);
      const double length = kvge_test::Uniform(random, 0.5, 3);
      const int parts = 1 + static_cast<int>(kvge_test::Uniform(random, 0, 4));
      std::vector<double> cuts = {0.0, length};
      for (int k = 1; k < parts; ++k) cuts.push_back(kvge_test::Uniform(random, 0.05, 0.95) * length);
      std::sort(cuts.begin(), cuts.end());
      for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
        source.pieces.push_back(Piece::line(toPoint(at + direction * cuts[k]), toPoint(at + direction * cuts[k + 1])));
      expected.push_back(Piece::line(toPoint(at), toPoint(at + direction * length)));
      at += direction * length;
    }
    source.closed = caseIndex % 2 == 1;
    const Outline merged = offset::mergeStraightRuns(source);
    EXPECT_EQ(merged.closed, source.closed);
    ASSERT_EQ(merged.pieces.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "piece " << i);
      EXPECT_EQ(merged.pieces[i].isArc(), expected[i].isArc());
      EXPECT_LT(offset::distance(merged.pieces[i].start, expected[i].start), kOnePoint);
      EXPECT_LT(offset::distance(merged.pieces[i].end, expected[i].end), kOnePoint);
      if (expected[i].isArc()) {
        EXPECT_EQ(merged.pieces[i].sweep, expected[i].sweep);
        EXPECT_LT(offset::distance(merged.pieces[i].centre, expected[i].centre), kOnePoint);
      }
    }
  }
}

// The source's nearness, its winding and the side of a point, asked about points all round it and about points just
// inside and outside the rings about its arcs' circles at the reach (on and off the arcs), agree with every piece
// measured and with the winding of its finely flattened polygon.
TEST(OffsetPhases, NearnessWindingAndSideOfTheSourceAgreeWithEveryPieceMeasured) {
  kvge_test::Generator random(20261232);
  // Points this close to the reach, or to the source, are up to rounding: they are left out.
  constexpr double kUndecided = 1e-7;
  constexpr int kCases = 300;
  constexpr int kProbes = 64;
  constexpr int kSpan = 4;
  // A side is asked only where the nearest piece is nearer than the others by this much.
  constexpr double kClearOfOthers = 1e-3;
  int nearSeen = 0;
  int windingsSeen = 0;
  int sidesSeen = 0;
  for (int k = 0; k < kCases; ++k) {
    SCOPED_TRACE(testing::Message() << "case " << k);
    const offset_judge::Polyline polygon = bulgedConvexPolygon(random, 0.6);
    const Outline source = outlineOf(polygon);
    const std::vector<Seg> segs = offset_judge::segsOf(polygon);
    std::vector<Point> flat = offset_judge::flattened(segs, 1e-6);
    flat.push_back(flat.front());
    const double reach = kvge_test::LogUniform(random, 0.05, 3.0);
    const offset::SourceProximity proximity(source, reach);
    const offset::WindingIndex windings(source);

    std::vector<Point> probes;
    while (probes.size() < kProbes) {
      const Seg& seg = segs[static_cast<std::size_t>(kvge_test::Uniform(random, 0, 0.999) * segs.size())];
      if (kvge_test::Uniform(random, 0, 1) < 0.5 || !seg.arc) {
        probes.emplace_back(kvge_test::Uniform(random, -12, 12), kvge_test::Uniform(random, -12, 12));
        continue;
      }
      // About the arc's circle, anywhere round it, just inside or outside the reach of it or well within.
      const double ring = kvge_test::Uniform(random, 0, 1) < 0.5 ? reach * kvge_test::Uniform(random, 0.999, 1.001)
                                                                 : reach * kvge_test::Uniform(random, 0, 1.5);
      const double radius = seg.r + std::copysign(ring, kvge_test::Uniform(random, -1, 1));
      probes.push_back(seg.c + std::polar(std::max(radius, 0.0), kvge_test::RandomAngle(random)));
    }
    for (std::size_t start = 0; start + kSpan <= probes.size(); start += kSpan) {
      bool spanDecided = true;
      bool spanNear = false;
      std::vector<ZqGePoint2d> span;
      for (std::size_t i = start; i < start + kSpan; ++i) {
        const Point p = probes[i];
        span.push_back(toPoint(p));
        const double d = offset_judge::distanceTo(segs, p);
        if (std::abs(d - reach) < kUndecided) {
          spanDecided = false;
          continue;
        }
        spanNear |= d < reach;
        nearSeen += d < reach;
        EXPECT_EQ(proximity.isNearer(toPoint(p), reach), d < reach) << "probe " << i << " at distance " << d;
        // The flattened polygon strays up to 1e-6 from the arcs.
        if (d < 1e3 * kUndecided) continue;
        ++windingsSeen;
        EXPECT_EQ(offset::windingAbout(source, toPoint(p)), offset_judge::winding(flat, p)) << "probe " << i;
        EXPECT_EQ(windings.about(toPoint(p)), offset_judge::winding(flat, p)) << "probe " << i;
        // Beside the inside of one piece, clearly nearer than its ends and than every other piece, the point lies on
        // that piece's side.
        const auto nearest = std::min_element(segs.begin(), segs.end(),
                                              [&](const Seg& a, const Seg& b) { return a.dist(p) < b.dist(p); });
        const double clear = d + kClearOfOthers;
        if (std::min(std::abs(p - nearest->a), std::abs(p - nearest->b)) < clear ||
            std::any_of(segs.begin(), segs.end(),
                        [&](const Seg& other) { return &other != &*nearest && other.dist(p) < clear; }))
          continue;
        ++sidesSeen;
        EXPECT_EQ(offset::sideOfPoint(source, toPoint(p), offset::kSideReach), nearest->left(p) > 0.0 ? 1 : -1)
            << "probe " << i;
      }
      if (spanDecided) {
        EXPECT_EQ(proximity.isNearer(span, reach), spanNear) << "probes from " << start;
      }
    }
  }
  // Both answers were seen often.
  EXPECT_GT(nearSeen, kCases * kProbes / 16);
  EXPECT_GT(windingsSeen, kCases * kProbes / 2);
  EXPECT_GT(sidesSeen, kCases * kProbes / 4);
}

// Points at equal steps along an arc are near the source exactly when one of them is measured nearer than the reach
// to a piece other than the one passed over: arcs drawn to pass at about the reach from a vertex (behind the ends of
// its pieces), beside a piece's carrier, about a circle of the source or anywhere, in either sense.
TEST(OffsetPhases, NearnessOfPointsAlongAnArcAgreesWithEveryPointMeasured) {
  kvge_test::Generator random(20261231);
  constexpr double kUndecided = 1e-7;
  constexpr int kCases = 300;
  constexpr int kArcs = 24;
  constexpr int kSamples = 8;
  int nearSeen = 0;
  int clearSeen = 0;
  for (int k = 0; k < kCases; ++k) {
    SCOPED_TRACE(testing::Message() << "case " << k);
    const offset_judge::Polyline polygon = bulgedConvexPolygon(random, 0.4);
    const Outline source = outlineOf(polygon);
    const std::vector<Seg> segs = offset_judge::segsOf(polygon);
    const double reach = kvge_test::LogUniform(random, 0.05, 3.0);
    const offset::SourceProximity proximity(source, reach);
    for (int a = 0; a < kArcs; ++a) {
      // A circle that passes at about the reach from a vertex, from a point beside a piece, or anywhere.
      const Seg& seg = segs[static_cast<std::size_t>(kvge_test::Uniform(random, 0, 0.999) * segs.size())];
      const double kind = kvge_test::Uniform(random, 0, 1);
      const Point target = kind < 0.4   ? seg.a
                           : kind < 0.7 ? seg.at(kvge_test::Uniform(random, 0, 1))
                                        : Point(kvge_test::Uniform(random, -9, 9), kvge_test::Uniform(random, -9, 9));
      const Point centre = kind < 0.85 || !seg.arc ? target + std::polar(kvge_test::LogUniform(random, 0.5, 30.0),
                                                                         kvge_test::RandomAngle(random))
                                                   : seg.c;
      const double pass = reach * kvge_test::Uniform(random, 0.9, 1.1);
      const double radius =
          std::max(0.01, std::abs(target - centre) + std::copysign(pass, kvge_test::Uniform(random, -1, 1)));
      const double sweep = std::copysign(kvge_test::LogUniform(random, 0.01, 2.5), kvge_test::Uniform(random, -1, 1));
      const double startAngle = std::arg(target - centre) - sweep * kvge_test::Uniform(random, -0.5, 1.5);
      const Piece arc = Piece::arc(toPoint(centre), radius, startAngle, sweep);
      const int passedOver = kvge_test::Uniform(random, 0, 1) < 0.3
                                 ? static_cast<int>(segs.size() * kvge_test::Uniform(random, 0, 0.999))
                                 : -1;
      std::vector<ZqGePoint2d> samples;
      bool decided = true;
      bool near = false;
      for (int i = 1; i <= kSamples; ++i) {
        const Point p = centre + std::polar(radius, startAngle + sweep * i / kSamples);
        samples.push_back(toPoint(p));
        for (std::size_t j = 0; j < segs.size(); ++j) {
          if (static_cast<int>(j) == passedOver) continue;
          const double d = segs[j].dist(p);
          decided &= std::abs(d - reach) >= kUndecided;
          near |= d < reach;
        }
      }
      if (!decided) continue;
      ++(near ? nearSeen : clearSeen);
      EXPECT_EQ(proximity.isNearerAlong(arc, kSamples, reach, passedOver), near) << "arc " << a;
      EXPECT_EQ(proximity.isNearer(samples, reach, passedOver), near) << "arc " << a;
    }
  }
  // Both answers were seen often.
  EXPECT_GT(nearSeen, kCases * kArcs / 8);
  EXPECT_GT(clearSeen, kCases * kArcs / 8);
}

// Two pieces come within a reach of each other exactly when a fine walk along one finds a point within it of the
// other, whichever of the two is asked first: tried just beyond and just short of the least distance found.
TEST(OffsetPhases, PiecesComeWithinAReachWhereAWalkAlongOneFindsAPointThatNearToTheOther) {
  kvge_test::Generator random(20261233);
  // The walk's steps are at most 10 / kWalkSteps long: its least distance exceeds the true one by less than this.
  constexpr double kWalkError = 1e-2;
  constexpr int kPairs = 600;
  int crossing = 0;
  for (int k = 0; k < kPairs; ++k) {
    SCOPED_TRACE(testing::Message() << "pair " << k);
    const Drawn a = drawPieceNear(random, Point(kvge_test::Uniform(random, -6, 6), kvge_test::Uniform(random, -6, 6)));
    // The second near the first or up to a few lengths away from it.
    const Point near = a.seg.at(kvge_test::Uniform(random, 0, 1)) +
                       std::polar(kvge_test::LogUniform(random, 0.01, 8.0), kvge_test::RandomAngle(random));
    const Drawn b = drawPieceNear(random, near);
    double least = INFINITY;
    for (int step = 0; step <= kWalkSteps; ++step)
      least = std::min(least, b.seg.dist(a.seg.at(static_cast<double>(step) / kWalkSteps)));
    if (least < kWalkError) {
      ++crossing;
      EXPECT_TRUE(offset::comeWithin(a.piece, b.piece, least + kWalkError));
      continue;
    }
    for (const double reach : {least + kWalkError, least - kWalkError}) {
      EXPECT_EQ(offset::comeWithin(a.piece, b.piece, reach), reach > least) << "reach " << reach;
      EXPECT_EQ(offset::comeWithin(b.piece, a.piece, reach), reach > least) << "reach " << reach;
      EXPECT_EQ(offset::distanceBetween(a.piece, b.piece) < reach, reach > least) << "reach " << reach;
    }
  }
  // Both near and far pairs were tried.
  EXPECT_GT(crossing, kPairs / 10);
  EXPECT_LT(crossing, kPairs * 9 / 10);
}

namespace {

// A closed ring of `count` short segments about `centre` of radius `radius`, each vertex a little off the circle: its
// offset inwards by nearly the radius is a tangle of thousands of crossings, every point of which lies within the
// distance's reach of every source piece's box.
Outline jitteredRing(kvge_test::Generator& random, Point centre, double radius, int count, double jitter) {
  Outline ring;
  ring.closed = true;
  const double turn = kvge_test::RandomAngle(random);
  std::vector<Point> vertices;
  for (int i = 0; i < count; ++i)
    vertices.push_back(centre + std::polar(radius * (1 + kvge_test::Uniform(random, -jitter, jitter)),
                                           turn + 2 * std::numbers::pi * i / count));
  for (int i = 0; i < count; ++i)
    ring.pieces.push_back(Piece::line(toPoint(vertices[i]), toPoint(vertices[(i + 1) % count])));
  return ring;
}

}  // namespace

// Where the reach spans a long outline, the nearness of points, of groups of points and of pieces agrees with every
// source piece measured, and each query weighs a small share of the source's pieces.
TEST(OffsetPhases, NearnessAtAReachAcrossALongOutlineAgreesWithEveryPieceMeasuredAndWeighsFewPieces) {
  kvge_test::Generator random(20261233);
  constexpr int kPieces = 2000;
  constexpr double kRadius = 7.0;
  constexpr double kReach = kRadius - 0.5;
  // Probes this close to the reach are up to rounding: they are left out.
  constexpr double kUndecided = 1e-9;
  constexpr int kProbes = 400;
  // A query may weigh the pieces near its foot and those whose boxes come nearly as near, not a large share of the
  // ring.
  constexpr std::size_t kMostWeighedShare = 8;
  for (const Point centre : {Point(0, 0), Point(-3.5, 2.25), Point(5, -6)}) {
    SCOPED_TRACE(testing::Message() << "centre " << centre.real() << ", " << centre.imag());
    const Outline ring = jitteredRing(random, centre, kRadius, kPieces, 1e-5);
    const offset::SourceProximity proximity(ring, kReach);
    int nearSeen = 0;
    int decided = 0;
    std::size_t weighedApart = 0;
    for (int k = 0; k < kProbes; ++k) {
      const Point p = centre + std::polar(kvge_test::Uniform(random, 0.0, 1.0), kvge_test::RandomAngle(random));
      const Piece piece = Piece::line(toPoint(p), toPoint(p + std::polar(0.01, kvge_test::RandomAngle(random))));
      double nearestToPoint = INFINITY;
      double nearestToEnd = INFINITY;
      double nearestToPiece = INFINITY;
      for (const Piece& source : ring.pieces) {
        nearestToPoint = std::min(nearestToPoint, source.distanceTo(toPoint(p)));
        nearestToEnd = std::min(nearestToEnd, source.distanceTo(piece.end));
        nearestToPiece = std::min(nearestToPiece, offset::distanceBetween(piece, source));
      }
      if (std::abs(nearestToPoint - kReach) > kUndecided) {
        ++decided;
        nearSeen += nearestToPoint < kReach;
        EXPECT_EQ(proximity.isNearer(toPoint(p), kReach), nearestToPoint < kReach) << "probe " << k;
      }
      const double nearestToEnds = std::min(nearestToPoint, nearestToEnd);
      if (std::abs(nearestToEnds - kReach) > kUndecided) {
        const ZqGePoint2d ends[] = {piece.start, piece.end};
        EXPECT_EQ(proximity.isNearer(std::span<const ZqGePoint2d>(ends), kReach), nearestToEnds < kReach)
            << "probe " << k;
      }
      if (std::abs(nearestToPiece - kReach) > kUndecided) {
        EXPECT_EQ(proximity.isNearer(piece, kReach), nearestToPiece < kReach) << "probe " << k;
      }
      // The source pieces gathered near the piece, and those of them narrowed to a stretch of it, answer as the
      // whole index does about the stretch and its points; they weigh apart from the queries above.
      const std::size_t weighedBefore = proximity.weighed();
      const std::vector<int> gathered = proximity.gatherNear(piece, kReach);
      const Piece stretch = piece.between(0.25, 0.75);
      std::vector<int> narrowed;
      proximity.narrowTo(stretch, kReach, gathered, narrowed);
      for (const std::span<const int> candidates : {std::span<const int>(gathered), std::span<const int>(narrowed)}) {
        EXPECT_EQ(proximity.isNearerAmong(candidates, stretch, kReach), proximity.isNearer(stretch, kReach))
            << "probe " << k;
        for (const ZqGePoint2d& p : {stretch.start, stretch.middle(), stretch.end})
          EXPECT_EQ(proximity.isNearerAmong(candidates, p, kReach, -1), proximity.isNearer(p, kReach)) << "probe " << k;
      }
      weighedApart += proximity.weighed() - weighedBefore;
    }
    // Both answers were asked for, and the queries, three per probe, weighed few pieces each.
    EXPECT_GT(nearSeen, kProbes / 10);
    EXPECT_LT(nearSeen, kProbes * 9 / 10);
    EXPECT_LT(proximity.weighed() - weighedApart, 3u * kProbes * kPieces / kMostWeighedShare);
    EXPECT_GT(decided, kProbes / 2);
  }
}

// The tangle of a jittered ring's offset inwards by nearly its radius is sorted out weighing far fewer source pieces
// than the tangle has pieces times the source, also where the jitter crosses each offset piece dozens of times, so
// that it is cut into many parts that each ask about the source near it; at any place and size.
TEST(OffsetPhases, CuttingTheTangleOfALongRingWeighsFewSourcePieces) {
  kvge_test::Generator random(20261234);
  constexpr int kPieces = 2000;
  struct Case {
    Point centre;
    double radius;
    double distanceShare;
    double jitter;
  };
  const Case cases[] = {{Point(0, 0), 7.0, 1 - 0.3 / 7, 3e-6},
                        {Point(2.5, -1.75), 7.0, 1 - 0.3 / 7, 3e-6},
                        {Point(0, 0), 2.675e7, 0.935, 2e-5},
                        {Point(-3e5, 8e5), 2.675e5, 0.935, 2e-5},
                        {Point(1e6, -1e6), 7.0, 0.935, 2e-5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "centre " << c.centre.real() << ", " << c.centre.imag() << ", radius "
                                    << c.radius);
    const Outline ring = jitteredRing(random, c.centre, c.radius, kPieces, c.jitter);
    const double distance = c.radius * c.distanceShare;
    // The ring runs counter-clockwise, so its inside lies to the left, where a positive delta moves.
    offset::OffsetPieces offsets = offset::offsetEachPiece(ring, distance);
    offset::removeSwallowedArcs(ring, offsets, distance);
    const offset::SourceProximity proximity(ring, distance);
    Outline joined = offset::joinNeighbours(ring, std::move(offsets), distance, 0.0, proximity).outline;
    offset::CutSettings settings;
    settings.delta = distance;
    settings.nearest = distance * (1 - 1e-9);
    settings.keepSide = true;
    const std::size_t joinedCount = joined.pieces.size();
    const std::size_t before = proximity.weighed();
    const std::vector<Outline> chains = offset::cutAndChain(ring, std::move(joined), settings, proximity);
    const std::size_t weighed = proximity.weighed() - before;
    std::size_t kept = 0;
    for (const Outline& chain : chains) kept += chain.pieces.size();
    // Telling each part from the source weighs fewer source pieces than one look from each piece of the tangle at
    // every source piece would.
    EXPECT_LT(weighed, joinedCount * kPieces);
  }
}

// An outward offset of a closed outline always exists, however many its pieces and however far the distance: a
// regular polygon of many sides gives one loop between the circles at the distance beyond its inner and outer radii.
TEST(OffsetPhases, ALargeRegularPolygonOffsetOutwardsFarBeyondItsSizeGivesOneLoop) {
  constexpr int kSides = 20000;
  constexpr double kDistance = 10.0;
  const double inner = std::cos(std::numbers::pi / kSides);
  for (const auto& [scale, shift, turn] : {std::tuple(1.0, Point(0, 0), 0.0), std::tuple(1e-3, Point(3e-2, -1e-2), 0.7),
                                           std::tuple(1e3, Point(-4e6, 2e6), 2.1)}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    Outline polygon;
    polygon.closed = true;
    const auto vertex = [&, scale = scale, shift = shift, turn = turn](int i) {
      return toPoint(shift + std::polar(scale, turn + 2 * std::numbers::pi * (i % kSides) / kSides));
    };
    for (int i = 0; i < kSides; ++i) polygon.pieces.push_back(Piece::line(vertex(i), vertex(i + 1)));
    std::vector<Outline> results;
    ASSERT_EQ(offset::offsetOutline(polygon, kDistance * scale, toPoint(shift), true, results), kOffsetOk);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].closed);
    // The merging of nearly straight runs may move the result by its chord tolerance, a small share of the size.
    const double tolerance = 1e-4 * scale * (1 + kDistance);
    for (const Piece& piece : results[0].pieces) {
      const double radius = std::abs(fromPoint(piece.start) - shift);
      EXPECT_GT(radius, (inner + kDistance) * scale - tolerance);
      EXPECT_LT(radius, (1 + kDistance) * scale + tolerance);
    }
  }
}

// Where a long piece runs among many short ones, the cells grow until the pieces' listings stay few, and the nearness
// of points and of pieces still agrees with every piece measured, near the short pieces and along the long one, as
// it is, scaled and moved.
TEST(OffsetPhases, NearnessWhereALongPieceRunsAmongManyShortOnesAgreesWithEveryPieceMeasured) {
  kvge_test::Generator random(20261235);
  constexpr int kShortPieces = 600;
  constexpr int kProbes = 600;
  // Probes this close to the reach, relative to the size, are up to rounding: they are left out.
  constexpr double kUndecided = 1e-9;
  for (const auto& [scale, shift] :
       {std::pair(1.0, Point(0, 0)), std::pair(1e-3, Point(2e-1, -3e-1)), std::pair(1e4, Point(-3e6, 4e6))}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    // A small wiggly ring of short pieces, left along one long diagonal piece.
    Outline source;
    std::vector<Point> vertices;
    for (int i = 0; i <= kShortPieces; ++i) {
      const double angle = 2 * std::numbers::pi * i / kShortPieces;
      vertices.push_back(shift + scale * std::polar(1.0 + 0.02 * (i % 2), angle));
    }
    vertices.push_back(shift + scale * Point(1000, 1000));
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
      source.pieces.push_back(Piece::line(toPoint(vertices[i]), toPoint(vertices[i + 1])));
    const double reach = 0.05 * scale;
    const offset::SourceProximity proximity(source, reach);
    int nearSeen = 0;
    for (int k = 0; k < kProbes; ++k) {
      // Near the ring, or beside a random point of the long piece.
      Point probe = shift + scale * std::polar(kvge_test::Uniform(random, 0.0, 1.2), kvge_test::RandomAngle(random));
      if (k % 2 == 1) {
        const Point a = vertices[kShortPieces];
        const Point b = vertices[kShortPieces + 1];
        probe = a + (b - a) * kvge_test::Uniform(random, 0.0, 1.0) +
                std::polar(2 * reach * kvge_test::Uniform(random, 0.0, 1.0), kvge_test::RandomAngle(random));
      }
      const Piece stroke =
          Piece::line(toPoint(probe), toPoint(probe + std::polar(0.1 * scale, kvge_test::RandomAngle(random))));
      double nearest = INFINITY;
      double nearestToStroke = INFINITY;
      for (const Piece& piece : source.pieces) {
        nearest = std::min(nearest, piece.distanceTo(toPoint(probe)));
        nearestToStroke = std::min(nearestToStroke, offset::distanceBetween(stroke, piece));
      }
      const double undecided = kUndecided * (reach + std::abs(shift));
      if (std::abs(nearestToStroke - reach) > undecided) {
        EXPECT_EQ(proximity.isNearer(stroke, reach), nearestToStroke < reach) << "probe " << k;
      }
      if (std::abs(nearest - reach) <= undecided) continue;
      nearSeen += nearest < reach;
      EXPECT_EQ(proximity.isNearer(toPoint(probe), reach), nearest < reach) << "probe " << k;
    }
    EXPECT_GT(nearSeen, kProbes / 20);
  }
}

// Pieces far beyond a small outline's size whose boxes hold the whole outline (wide arcs about it, long chords past
// it, as its offset by such a distance has) are told from it as every piece measured tells them, weighing few of its
// pieces, as it is, scaled and moved.
TEST(OffsetPhases, NearnessOfFarPiecesWhoseBoxesHoldTheSourceAgreesWithEveryPieceMeasuredAndWeighsFewPieces) {
  kvge_test::Generator random(20261236);
  constexpr int kPieces = 1000;
  constexpr int kProbes = 300;
  constexpr double kFar = 1e6;
  // Probes this close to the reach, relative to the sizes, are up to rounding: they are left out.
  constexpr double kUndecided = 1e-9;
  constexpr std::size_t kMostWeighedShare = 8;
  for (const auto& [scale, shift] :
       {std::pair(1.0, Point(0, 0)), std::pair(1e-3, Point(2e-1, -3e-1)), std::pair(1e4, Point(-3e6, 4e6))}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    // A wavy ring of arcs and segments of radius about the scale.
    Outline source;
    source.closed = true;
    const auto vertex = [&, scale = scale, shift = shift](int i) {
      const double angle = 2 * std::numbers::pi * (i % kPieces) / kPieces;
      return toPoint(shift + scale * std::polar(1.0 + 0.05 * std::sin(7 * angle), angle));
    };
    for (int i = 0; i < kPieces; ++i)
      source.pieces.push_back(i % 2 == 0 ? Piece::bulgeArc(vertex(i), vertex(i + 1), 0.3)
                                         : Piece::line(vertex(i), vertex(i + 1)));
    const double reach = kFar * scale;
    const offset::SourceProximity proximity(source, reach);
    int nearSeen = 0;
    int decided = 0;
    for (int k = 0; k < kProbes; ++k) {
      // An arc of radius about the reach round a point within the ring, or a long chord about as far from it.
      const Point about =
          shift + scale * std::polar(kvge_test::Uniform(random, 0.0, 0.5), kvge_test::RandomAngle(random));
      const double radius = reach + scale * kvge_test::Uniform(random, -1.5, 1.5);
      const double angle = kvge_test::RandomAngle(random);
      const Piece probe =
          k % 2 == 0 ? Piece::arc(toPoint(about), radius, angle, kvge_test::Uniform(random, 0.5, 3.0))
                     : Piece::line(toPoint(about + std::polar(radius, angle) + std::polar(reach, angle + 1.5)),
                                   toPoint(about + std::polar(radius, angle) + std::polar(reach, angle - 1.5)));
      double nearest = INFINITY;
      for (const Piece& piece : source.pieces) nearest = std::min(nearest, offset::distanceBetween(probe, piece));
      if (std::abs(nearest - reach) <= kUndecided * (reach + std::abs(shift))) continue;
      ++decided;
      nearSeen += nearest < reach;
      EXPECT_EQ(proximity.isNearer(probe, reach), nearest < reach) << "probe " << k;
    }
    EXPECT_GT(nearSeen, kProbes / 10);
    EXPECT_LT(nearSeen, decided * 9 / 10);
    EXPECT_LT(proximity.weighed(), kProbes * kPieces / kMostWeighedShare);
  }
}

namespace {

// A closed wavy ring of radius about 20, scaled, moved and turned: of `pieces` pieces, every third a line and the
// others arcs of bulges `bulge` and -`bulge` in turn.
Outline wavyRing(int pieces, double bulge, double scale, Point shift, double turn) {
  Outline ring;
  ring.closed = true;
  const auto vertex = [&](int i) {
    const double angle = 2 * std::numbers::pi * (i % pieces) / pieces;
    return toPoint(shift + scale * std::polar(20 * (1 + 0.05 * std::sin(37 * angle)), turn + angle));
  };
  for (int i = 0; i < pieces; ++i)
    ring.pieces.push_back(i % 3 == 0 ? Piece::line(vertex(i), vertex(i + 1))
                                     : Piece::bulgeArc(vertex(i), vertex(i + 1), i % 2 == 1 ? bulge : -bulge));
  return ring;
}

}  // namespace

// The windings about a long outline of segments and arcs, asked of the pieces whose heights span the point's, are those
// of the whole outline, also for points at the heights of its vertices and of the tops of its arcs' circles, and each
// point weighs a small share of the pieces, as it is, scaled, turned and moved.
TEST(OffsetPhases, WindingsAboutALongOutlineByBandsAreThoseOfTheWholeOutlineAndWeighFewPieces) {
  kvge_test::Generator random(20261235);
  constexpr int kPieces = 3000;
  constexpr int kProbes = 3000;
  for (const auto& [scale, shift, turn] : {std::tuple(1.0, Point(0, 0), 0.0), std::tuple(1e-6, Point(3e-6, -1e-6), 0.7),
                                           std::tuple(1e6, Point(-4e6, 2e6), 2.1)}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const Outline source = wavyRing(kPieces, 0.3, scale, shift, turn);
    const offset::WindingIndex windings(source);
    int inside = 0;
    for (int k = 0; k < kProbes; ++k) {
      // Anywhere about the outline, or level with a vertex or with the top or bottom of an arc's circle.
      const Piece& piece = source.pieces[static_cast<std::size_t>(kvge_test::Uniform(random, 0, 0.999) * kPieces)];
      const double x = shift.real() + scale * kvge_test::Uniform(random, -25, 25);
      const double y = k % 3 == 0      ? shift.imag() + scale * kvge_test::Uniform(random, -25, 25)
                       : k % 3 == 1    ? piece.start.y
                       : piece.isArc() ? piece.centre.y + (k % 2 == 0 ? piece.radius : -piece.radius)
                                       : piece.end.y;
      const ZqGePoint2d p(x, y);
      const int expected = offset::windingAbout(source, p);
      inside += expected != 0;
      EXPECT_EQ(windings.about(p), expected) << "probe " << k;
    }
    EXPECT_GT(inside, kProbes / 10);
    EXPECT_LT(windings.weighed(), std::size_t{kProbes} * kPieces / 20);
  }
}

// An offset of a small closed outline of many pieces by a distance so far beyond its size that its rounding exceeds
// the nearness slack finishes in a time that grows with the pieces, not with their square, and whatever it answers
// keeps the distance, as it is, scaled, turned and moved.
TEST(OffsetPhases, AnOffsetFarBeyondTheSizeOfAManyPiecedOutlineFinishesInTime) {
  constexpr int kPieces = 4000;
  // Generous: the offset takes a tenth of this, where a look from every part at every source piece takes longer.
  constexpr double kMostSeconds = 3.0;
  for (const auto& [scale, shift, turn, distance] :
       {std::tuple(1.0, Point(0, 0), 0.0, 6.7e53), std::tuple(1e-3, Point(3e-2, -1e-2), 0.7, -1e30),
        std::tuple(1e3, Point(-4e6, 2e6), 2.1, 1e20)}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale << ", distance " << distance);
    const Outline source = wavyRing(kPieces, 0.02, scale, shift, turn);
    std::vector<Outline> results;
    const auto start = std::chrono::steady_clock::now();
    offset::offsetOutline(source, distance * scale, toPoint(shift + std::polar(100 * scale, turn)), false, results);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              kMostSeconds * kvge_test::kTimeStretch);
    // The outline is a point beside the distance: every result lies about as far from its centre.
    for (const Outline& result : results)
      for (const Piece& piece : result.pieces)
        EXPECT_NEAR(std::abs(fromPoint(piece.start) - shift), std::abs(distance) * scale,
                    (30 + 1e-12 * std::abs(distance)) * scale);
  }
}
