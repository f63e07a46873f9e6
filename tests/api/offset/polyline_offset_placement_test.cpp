// The offset does not depend on where the outline lies, how it is turned or how large it is: outlines whose offsets
// went wrong at some place, turn or size, each judged from geometry as it is and moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "api/offset/OffsetJudge.h"
#include "support/Random.h"

namespace {

using offset_judge::Motion;
using offset_judge::Point;
using offset_judge::Polyline;

struct Case {
  std::string name;
  Polyline source;
  double distance;
  Point side;
  /// True when the side point lies to the left of the source.
  bool left;
  /// The judge's allowance, relative to the outline's size.
  double share = 1e-4;
};

double sizeOf(const Polyline& polyline) {
  double size = 0.0;
  for (const auto& vertex : polyline) size = std::max(size, std::abs(vertex.p - polyline.front().p));
  return size;
}

// The outline as it is, turned and scaled up far from the origin, and turned and scaled down.
std::vector<Motion> motionsFor(const Polyline& source) {
  const double size = sizeOf(source);
  return {Motion{}, Motion{std::polar(1.0, 1.0), 1e3, std::polar(1e4 * 1e3 * size, 0.3)},
          Motion{std::polar(1.0, -2.2), 1e-3, std::polar(1e3 * 1e-3 * size, 2.0)}};
}

std::string describe(const Motion& motion) {
  std::ostringstream out;
  out << "turned " << std::arg(motion.turn) << ", scaled " << motion.scale << ", shifted " << motion.shift;
  return out.str();
}

void expectRight(const Case& c) {
  SCOPED_TRACE(c.name);
  const offset_judge::Judge judge(c.source, c.left ? c.distance : -c.distance, c.share * sizeOf(c.source));
  for (const Motion& motion : motionsFor(c.source)) {
    const offset_judge::Verdict verdict = judge(offset_judge::offsetMoved(c.source, c.distance, c.side, motion));
    EXPECT_TRUE(verdict.right) << verdict.why << " (" << describe(motion) << ")";
  }
}

Polyline polyline(std::initializer_list<offset_judge::Vertex> vertices) { return vertices; }

TEST(PolylineOffsetPlacement, SmallOutlinesKeepTheirShortPieces) {
  // The riser of 0.009 and the legs of the hairpin are shorter than any fixed limit of ordinary outlines.
  expectRight({"step",
               polyline({{{0, 0}}, {{0.2, 0}}, {{0.2, 0.1}}, {{0.1, 0.1}}, {{0.1, 0.109}}, {{0, 0.109}}, {{0, 0}}}),
               0.003,
               {0.05, 0.05},
               true});
  const Polyline hairpin = polyline({{{0, 0}, 1}, {{1e-5, 0}}, {{1e-5, 6e-6}}, {{0, 6e-6}}});
  expectRight({"hairpin, inside", hairpin, 3e-7, {5e-6, 3e-6}, true});
  expectRight({"hairpin, outside", hairpin, 3e-7, {5e-6, -6e-6}, false});
}

TEST(PolylineOffsetPlacement, LargeOutlinesKeepEveryPiece) {
  const double s = 1e6;
  const Polyline spiral = polyline({{{0, 0}, 1}, {{4 * s, 0}, 1}, {{-4 * s, 0}, 1}, {{8 * s, 0}, 1}, {{-8 * s, 0}}});
  // Points just off the widest half turn, from (-4s, 0) to (8s, 0) below the axis.
  expectRight({"spiral, outwards", spiral, 2.5 * s, {2 * s, -6.01 * s}, false});
  expectRight({"spiral, inwards", spiral, 2.5 * s, {2 * s, -5.99 * s}, true});
}

TEST(PolylineOffsetPlacement, ALoneSurvivingPieceOfAClosedOutlineIsJoinedRoundItsCorners) {
  // A circle's arc of nearly a whole turn closed by two arcs bent into it, one of them too short to keep at this
  // size: offset outwards by more than their radii, only the long arc's offset is left, and its ends are 1.1e7
  // apart. They are joined round the corners, never made to meet.
  const Polyline bitten =
      polyline({{{-5e-7, 3}, -1.890625}, {{31.75, -30}, -1.1875}, {{-27.5, -8.5e6}, 31.75}, {{-5e-7, 3}}});
  expectRight({"bitten circle", bitten, 2.1e7, {-32, 0}, false});
}

TEST(PolylineOffsetPlacement, OverlappingStrandsRunningTheSameWayKeepOneCopy) {
  // Two 10 x 10 squares joined by a neck 6 long and 2 wide: offset inwards by 3.6, the neck's offsets run along the
  // squares' sides, and the right answer is two squares of side 2.8.
  const Polyline bell = polyline({{{0, 0}},
                                  {{10, 0}},
                                  {{10, 4}},
                                  {{16, 4}},
                                  {{16, 0}},
                                  {{26, 0}},
                                  {{26, 10}},
                                  {{16, 10}},
                                  {{16, 6}},
                                  {{10, 6}},
                                  {{10, 10}},
                                  {{0, 10}},
                                  {{0, 0}}});
  for (int degrees = 0; degrees < 360; ++degrees) {
    SCOPED_TRACE(degrees);
    const Motion turn{std::polar(1.0, degrees * std::numbers::pi / 180.0), 1.0, 0.0};
    const std::vector<Polyline> results = offset_judge::offsetMoved(bell, 3.6, {5, 5}, turn);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(offset_judge::Judge(bell, 3.6, 2e-3)(results).right);
  }
  expectRight({"two squares", bell, 3.6, {5, 5}, true});
  // An open shore with a bay 4 wide and 6 deep, offset by 2.5 over it: the mitres at both corners run along the
  // shore's offset and over each other between the walls' offsets.
  const Polyline bay = polyline({{{0, 0}}, {{10, 0}}, {{10, -6}}, {{14, -6}}, {{14, 0}}, {{24, 0}}});
  expectRight({"bay", bay, 2.5, {3.7, 0.02}, true});
}

TEST(PolylineOffsetPlacement, NearTangentJointsOfLargeOutlines) {
  // A half circle of radius 200 that turns by a little more than a half turn into the next side.
  for (const double excess : {6e-5, 2e-5}) {
    const double bulge = std::tan((std::numbers::pi + excess) / 4.0);
    expectRight({"tangent joint " + std::to_string(excess),
                 polyline({{{0, 0}}, {{2000, 0}, bulge}, {{2000, 400}}, {{0, 400}}, {{0, 0}}}),
                 1000,
                 {1000, -1},
                 false});
  }
}

TEST(PolylineOffsetPlacement, ResultsKeepTheDistanceAlongTheirWholePieces) {
  // A figure of eight whose loops touch at the origin: the outward offset of the right loop, a circle of radius 2.3
  // about (2, 0), runs into the left loop between the points where its pieces were once tested.
  const Polyline eight = polyline({{{0, 0}, 1}, {{4, 0}, 1}, {{0, 0}, -1}, {{-4, 0}, -1}, {{0, 0}}});
  // Seen from inside the right loop, the same circle about the left loop runs into the right one.
  const std::vector<offset_judge::Seg> source = offset_judge::segsOf(eight);
  for (const Point side : {Point(2, -2.1), Point(2, -1.9)}) {
    for (const Motion& motion : motionsFor(eight)) {
      SCOPED_TRACE(describe(motion));
      const std::vector<Polyline> results = offset_judge::offsetMoved(eight, 0.3, side, motion);
      for (const Polyline& result : results)
        for (const Point p : offset_judge::samples(offset_judge::segsOf(result), 64))
          EXPECT_GT(offset_judge::distanceTo(source, p), 0.3 - 1e-6);
      // Inside the right loop its offset, the circle of radius 1.7 about (2, 0), keeps the distance.
      if (side.imag() > -2.0) {
        EXPECT_EQ(results.size(), 1u);
      }
    }
  }
}

TEST(PolylineOffsetPlacement, AnOffsetBesideANarrowCrossingOfTheSourceKeepsTheDistance) {
  // A closed outline whose first arc and the segment back from its end cross at a narrow angle: the offsets of the
  // two run on beside the crossing without crossing each other, and their joint with the closing side's offset came
  // 1.05 from the segment while every piece's middle kept the distance of 2.
  const Polyline crossed =
      polyline({{{-31.5, 2}, 0.125}, {{2, 2}}, {{-28.75, -0.5}, -2e-6}, {{-32, 2}, 0.125}, {{2, -31.5}}, {{-31.5, 2}}});
  const std::vector<offset_judge::Seg> source = offset_judge::segsOf(crossed);
  for (const Motion& motion : motionsFor(crossed)) {
    SCOPED_TRACE(describe(motion));
    for (const Polyline& result : offset_judge::offsetMoved(crossed, 2, {0, -31.5}, motion))
      for (const Point p : offset_judge::samples(offset_judge::segsOf(result), 64))
        EXPECT_GT(offset_judge::distanceTo(source, p), 2 - 1e-4 * sizeOf(crossed));
  }
}

TEST(PolylineOffsetPlacement, AReversalUpToRoundingIsBridged) {
  // Turned and moved far out, the two legs of a U-turn are parallel only up to the rounding of their ends; a mitre
  // of their crossing reached 1e12 away.
  const Polyline uTurn = polyline({{{0, 0}}, {{10, 0}}, {{4, 0}}});
  // The side point lies beside the first leg only, where no rounding decides which leg is nearer.
  expectRight({"U-turn", uTurn, 1, {2, 1}, true});
  const Motion far{std::polar(1.0, 1.0), 1.0, {5e5, 5e5}};
  EXPECT_TRUE(offset_judge::Judge(uTurn, 1, 1e-3)(offset_judge::offsetMoved(uTurn, 1, {2, 1}, far)).right);
  // A U-turn short of a reversal by 2.4e-6 whose return leg bends by 3.3e-6 further on: merged into one chord, the
  // leg turned the mitre by 2.3e-6, and a mitre reaching 2.7e13 far carried that turn 6e7 off the leg's offset.
  const Polyline bentReturn = polyline({{{29.75, -1.5}}, {{3.175e7, -30.5}}, {{2.25e7, 0}}, {{0, 0}}});
  expectRight({"U-turn with a bent return leg", bentReturn, 3.2e7, {1.6e7, -1e7}, false});
  // The return leg ends in a step too short to keep and a small arc: drawn on over the step to the arc's start, the
  // leg turned by 9e-8, and a mitre reaching 7e11 far carried that turn 60,000 off the leg's offset.
  const Polyline steppedReturn =
      polyline({{{0, -1e6}}, {{3.175e-5, -30.5}}, {{2.25e7, 0}}, {{0, 0}}, {{2, 2}, 0.125}, {{31, 31.25}}});
  expectRight({"U-turn with a stepped return leg", steppedReturn, 5e5, {1e5, -5e5}, false});
}

TEST(PolylineOffsetPlacement, AnInwardOffsetLiesInside) {
  // A star of 200 straight pieces, its vertices at radius 4 (every fourth) and 20: the mitres of the narrow notches
  // reach out through the centre far beyond the star, and no part of them may come back as its inward offset.
  Polyline star;
  for (int i = 0; i < 200; ++i) star.push_back({std::polar(i % 4 == 0 ? 4.0 : 20.0, 2 * std::numbers::pi * i / 200)});
  star.push_back(star.front());
  expectRight({"star", star, 3, {0, 0}, true});
}

TEST(PolylineOffsetPlacement, AnOutwardOffsetOfAClosedOutlineAlwaysExists) {
  // The same star offset outwards: the offsets of its notches cross the ring about it and cut it apart.
  Polyline star;
  for (int i = 0; i < 200; ++i) star.push_back({std::polar(i % 4 == 0 ? 4.0 : 20.0, 2 * std::numbers::pi * i / 200)});
  star.push_back(star.front());
  for (const double distance : {6.0, 9.0}) {
    SCOPED_TRACE(distance);
    for (const Motion& motion : motionsFor(star)) {
      const std::vector<Polyline> results = offset_judge::offsetMoved(star, distance, {30, 0}, motion);
      ASSERT_EQ(results.size(), 1u) << describe(motion);
      EXPECT_TRUE(offset_judge::Judge(star, -distance, 4e-3)(results).right) << describe(motion);
    }
  }
}

TEST(PolylineOffsetPlacement, OpenOutlinesKeepTheTailsThatKeepTheDistance) {
  // The offset of this open chain forms a loop and two tails; the tail along the last piece keeps the distance
  // beyond the first piece's end.
  const Polyline chain = polyline({{{6.72, 2.26}}, {{-4.79, 14.80}}, {{-6.46, -1.14}}, {{10.58, -7.46}}});
  expectRight({"loop and tails", chain, 4.37, {-0.15, -3.46}, true});
}

TEST(PolylineOffsetPlacement, LargeOutlinesOffsetByLittleKeepTheirFineDetail) {
  // A strip 10,000 long with a step of 0.5 in its top, offset inwards by 0.2: the limits follow the distance, not
  // the strip's length.
  const Polyline strip =
      polyline({{{0, 0}}, {{10000, 0}}, {{10000, 10}}, {{5000, 10}}, {{5000, 10.5}}, {{0, 10.5}}, {{0, 0}}});
  const offset_judge::Judge judge(strip, 0.2, 2e-4);
  for (const Motion& motion : motionsFor(strip)) {
    const offset_judge::Verdict verdict = judge(offset_judge::offsetMoved(strip, 0.2, {100, 5}, motion));
    EXPECT_TRUE(verdict.right) << verdict.why << " (" << describe(motion) << ")";
  }
  // A regular polygon of 617 sides, radius 5e5, offset by 2.3e-5 either way: each corner turns by a hundredth of a
  // radian, far too much to be straight to a distance so small, however long its sides are, and the side of the
  // source is told beyond the rounding of its coordinates.
  Polyline polygon;
  for (int i = 0; i <= 617; ++i) polygon.push_back({std::polar(5e5, 2 * std::numbers::pi * (i % 617) / 617)});
  for (const auto& [name, side, delta] :
       {std::tuple{"inwards", Point(0, 0), 2.3e-5}, {"outwards", {1e6, 0}, -2.3e-5}}) {
    SCOPED_TRACE(name);
    // Rounding at 5e5 is 1e-10: the judge allows a hundredth of the distance.
    const offset_judge::Judge judge(polygon, delta, 1e-2 * 2.3e-5);
    for (const Motion& motion : {Motion{}, Motion{std::polar(1.0, 1.0), 1e-3, {3e2, -7e2}}}) {
      const offset_judge::Verdict verdict = judge(offset_judge::offsetMoved(polygon, 2.3e-5, side, motion));
      EXPECT_TRUE(verdict.right) << verdict.why << " (" << describe(motion) << ")";
    }
  }
}

TEST(PolylineOffsetPlacement, LongOutlinesKeepEveryDroppedVertexNearItsChord) {
  // Regular polygons of many sides offset outwards by 1: each side's offset lies at 1 from it, and merging the
  // sides of long outlines into chords may move the result by no more than its chord tolerance, 1/160000 of the
  // size that the limits follow (16 times the distance for both), however many vertices a chord drops.
  for (const auto& [sides, radius, tolerance] :
       {std::tuple{5000, 10.0, 16.0 / 160000}, {100000, 1000.0, 16.0 / 160000}}) {
    SCOPED_TRACE(sides);
    Polyline polygon;
    for (int i = 0; i <= sides; ++i)
      polygon.push_back({std::polar(radius, 2 * std::numbers::pi * (i % sides) / sides)});
    const std::vector<Polyline> results = offset_judge::offsetMoved(polygon, 1, {2 * radius, 0}, Motion{});
    ASSERT_EQ(results.size(), 1u);
    // The distance from p to the polygon, from the sides about p's own angle.
    const auto distanceToPolygon = [sides = sides, radius = radius](Point p) {
      const int k = static_cast<int>(std::floor(std::arg(p) / (2 * std::numbers::pi) * sides));
      double nearest = INFINITY;
      for (int i = k - 2; i <= k + 2; ++i)
        nearest = std::min(nearest, offset_judge::Seg(std::polar(radius, 2 * std::numbers::pi * i / sides),
                                                      std::polar(radius, 2 * std::numbers::pi * (i + 1) / sides), 0.0)
                                        .dist(p));
      return nearest;
    };
    double worst = 0.0;
    for (const Point p : offset_judge::samples(offset_judge::segsOf(results[0]), 4))
      worst = std::max(worst, std::abs(distanceToPolygon(p) - 1.0));
    EXPECT_LE(worst, tolerance);
  }
}

TEST(PolylineOffsetPlacement, LongNoisyOutlinesAreOffset) {
  // A wavy circle of 3000 vertices, r = 10 + 0.15 sin 13a, each vertex jittered by up to 0.004.
  kvge_test::Generator random(18);
  Polyline wavy;
  for (int i = 0; i < 3000; ++i) {
    const double a = 2 * std::numbers::pi * i / 3000;
    wavy.push_back(
        {std::polar(10 + 0.15 * std::sin(13 * a), a) + std::polar(0.004 * Uniform(random, 0, 1), RandomAngle(random))});
  }
  wavy.push_back(wavy.front());
  expectRight({"wavy, inwards", wavy, 0.5, {0, 0}, true, 2e-4});
  expectRight({"wavy, outwards", wavy, 0.5, {20, 0}, false, 2e-4});
  // Beyond its noise each piece's offset crosses dozens of others, and the stretches between those crossings that
  // keep the distance up to the nearness slack closed into slivers; the outward offset of a closed outline is one loop
  // round it all the same.
}

// The area that a closed polyline encloses, positive counter-clockwise: its chords and the segments of its arcs.
double areaOf(const Polyline& loop) {
  double area = 0.0;
  for (const offset_judge::Seg& seg : offset_judge::segsOf(loop)) {
    area += 0.5 * offset_judge::cross(seg.a - loop.front().p, seg.b - loop.front().p);
    if (seg.arc) area += 0.5 * seg.r * seg.r * (seg.sweep - std::sin(seg.sweep));
  }
  return area;
}

TEST(PolylineOffsetPlacement, LongNoisyOutlinesHaveOneOutwardLoopAtAnyDistance) {
  // Wavy circles of 3000 and of 20000 vertices, jittered as above (the longer one farther than its pieces are long):
  // the outward offset is one loop that encloses the outline and keeps the distance from it at every point sampled,
  // the source measured whole.
  for (const int vertices : {3000, 20000}) {
    kvge_test::Generator random(18);
    Polyline wavy;
    for (int i = 0; i < vertices; ++i) {
      const double a = 2 * std::numbers::pi * i / vertices;
      wavy.push_back({std::polar(10 + 0.15 * std::sin(13 * a), a) +
                      std::polar(0.004 * Uniform(random, 0, 1), RandomAngle(random))});
    }
    wavy.push_back(wavy.front());
    const std::vector<offset_judge::Seg> source = offset_judge::segsOf(wavy);
    for (const double distance : {0.5, 3.0, 9.0, 30.0}) {
      for (const Motion& motion : motionsFor(wavy)) {
        SCOPED_TRACE(describe(motion) + ", distance " + std::to_string(distance));
        const std::vector<Polyline> results = offset_judge::offsetMoved(wavy, distance, {50, 0}, motion);
        ASSERT_EQ(results.size(), 1u);
        const Polyline& loop = results[0];
        EXPECT_LE(std::abs(loop.front().p - loop.back().p), 1e-9 * (10 + distance));
        // It runs round the outline as the outline runs, counter-clockwise, and encloses it.
        EXPECT_GT(areaOf(loop), std::numbers::pi * 10 * 10);
        const std::vector<offset_judge::Seg> segs = offset_judge::segsOf(loop);
        const std::vector<Point> points = offset_judge::samples(segs, 1);
        // Every point sampled keeps the distance and lies on the offset of a piece, a mitre's too.
        const double tol = 2e-4 * (20 + distance);
        const auto onAnOffset = [&](Point p) {
          return std::any_of(source.begin(), source.end(),
                             [&](const offset_judge::Seg& seg) { return std::abs(seg.left(p) + distance) <= tol; });
        };
        for (std::size_t k = 0; k < points.size(); k += 1 + points.size() / 500) {
          ASSERT_GE(offset_judge::distanceTo(source, points[k]), distance - tol) << points[k];
          ASSERT_TRUE(onAnOffset(points[k])) << points[k];
        }
      }
    }
  }
}

// A closed wavy circle whose vertices are jittered by a fixed sequence, as the fuzzing draws long outlines.
struct NoisyWave {
  int pieces;
  Point centre;
  double radius;
  int waves;
  double wave;
  double noise;
  std::uint32_t seed;
};

Polyline noisyWave(const NoisyWave& shape, double bulge) {
  std::uint32_t state = shape.seed;
  Polyline outline;
  for (int i = 0; i < shape.pieces; ++i) {
    state = state * 1664525u + 1013904223u;
    const double jitter = (state >> 8) / double(1u << 24) - 0.5;
    const double a = 2 * std::numbers::pi * i / shape.pieces;
    const double r = shape.radius * (1 + shape.wave * std::sin(shape.waves * a) + shape.noise * jitter);
    outline.push_back({shape.centre + r * Point(std::cos(a), std::sin(a)), bulge});
  }
  outline.push_back(outline.front());
  return outline;
}

TEST(PolylineOffsetPlacement, LongOutlinesKeepTheirDirectionsAtDistancesBeyondTheirSize) {
  // A noisy wavy circle of 617 pieces, radius 31.75, offset outwards by a million times its size and inwards by half
  // its size: every piece of the result lies on the offset of a source piece, however far the joints carry it. A
  // chord that replaced a vertex, or a flat arc, turned a little from the pieces it replaced, and the distance carried
  // that turn across the result. The plain jittered circle of 1049 short flat arcs, offset outwards by a fifth of its
  // radius, had each arc's chord turned 0.004 from its ends, which the mitres carried 0.006 off the arcs' offsets.
  // A jagged circle of 1001 short flat arcs offset inwards by a fiftieth of its size has mitres that reach past its
  // sharp jags farther than the distance: chords turned by 0.001 there strayed 0.004 from the arcs' offsets.
  const NoisyWave wave{617, {-1.575e-5, -27.5}, 31.75, 17, 0.19964599609375, 0.00548797607421875, 126};
  const NoisyWave jittered{1049, {-8.5, -22.75}, 25, 0, 0.0, 0.001132659912109375, 8};
  const NoisyWave jagged{1001, {9, 26.75}, 6.25, 1, 0.1, 0.02, 127};
  struct Far {
    const char* name;
    NoisyWave shape;
    double bulge;
    double distance;
    Point side;
    bool inwards;
  };
  for (const Far& far : {Far{"segments, outwards", wave, 0.0, 3.175e7, {-17.5, 0}, false},
                         Far{"flat arcs, outwards", wave, -1.0 / 512, 3.175e7, {-17.5, 0}, false},
                         Far{"flat arcs, inwards", wave, -1.0 / 512, 16, {0, -27.5}, true},
                         Far{"short flat arcs, outwards", jittered, -1.0 / 512, 5.5, {23.5, 31.75}, false},
                         Far{"short flat arcs at sharp jags, inwards", jagged, -1.0 / 2048, 0.25, {9, 26.75}, true}}) {
    SCOPED_TRACE(far.name);
    const Polyline wavy = noisyWave(far.shape, far.bulge);
    // The allowance of an offset far beyond its outline follows the distance, as its rounding does.
    const offset_judge::Judge judge(wavy, far.inwards ? far.distance : -far.distance,
                                    1e-4 * (sizeOf(wavy) + far.distance));
    for (const Motion& motion : motionsFor(wavy)) {
      const offset_judge::Verdict verdict = judge(offset_judge::offsetMoved(wavy, far.distance, far.side, motion));
      EXPECT_TRUE(verdict.right) << verdict.why << " (" << describe(motion) << ")";
    }
  }
}

TEST(PolylineOffsetPlacement, ATangleOfMitresIsRefused) {
  // A rounded triangle of 2241 jagged pieces, offset inwards by two thirds of its radius: the mitres of its jags
  // cross each other a million times, more than can be sorted out in bounded work, so the offset answers false.
  constexpr double kRadius = 3.175e7;
  // The fuzzing's radius is negative: its outline starts on the far side of the centre.
  const Polyline jagged = noisyWave({2241, {kRadius, kRadius}, -kRadius, 3, 0.0891998291015625, 0.0099609375, 0}, 0.0);
  for (const Motion& motion : {Motion{}, Motion{std::polar(1.0, 1.0), 1e-7, {3, -7}}})
    EXPECT_TRUE(offset_judge::offsetMoved(jagged, 2.075e7, {kRadius, kRadius}, motion).empty()) << describe(motion);
}

TEST(PolylineOffsetPlacement, HugeDistancesGiveFiniteResultsOrNone) {
  // Squares of these coordinates and distances overflow; the offset works at the outline's own scale.
  const Polyline wild = polyline({{{0, 0}, 1}, {{1, 1}}, {{0, 1.325e7}}, {{0, 0}}, {{0, 1}}, {{-1e300, 0}}});
  for (const bool flip : {false, true}) {
    ZqArray<ZqGePoint2d> points;
    ZqGeKnotVector bulges;
    for (const auto& [p, bulge] : wild) {
      points.append(ZqGePoint2d(p.real(), p.imag()));
      bulges.append(bulge);
    }
    ZqGePolyline2d source(bulges, points);
    std::vector<ZqGePolyline2d*> out;
    if (!source.GetOffsetCurves(1e20, ZqGePoint3d(0, 0, 0), out, flip)) continue;
    for (ZqGePolyline2d* raw : out) {
      const std::unique_ptr<ZqGePolyline2d> result(raw);
      ZqArray<ZqGePoint2d> vertices;
      ZqArray<double> resultBulges;
      result->GetData(vertices, resultBulges);
      for (const ZqGePoint2d& v : vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << flip;
      for (const double b : resultBulges) EXPECT_TRUE(std::isfinite(b)) << flip;
    }
  }
}

TEST(PolylineOffsetPlacement, ArcsFlatterThanTheTolerancesAreSegments) {
  // A piece 1e-4 long with a bulge of 4e-8 strays 2e-12 from its chord; as an arc of radius 625 its offset by 81
  // bent a horn into the next joint. With the bulge or without it, the offset is the same.
  for (const double turn : {50.0, -50.0}) {
    SCOPED_TRACE(turn);
    const Polyline bent = polyline({{{0, 0}}, {{100, 0}, -4e-8}, {{100.0001, 0}}, {{200, turn}}});
    const Polyline straight = polyline({{{0, 0}}, {{100, 0}}, {{100.0001, 0}}, {{200, turn}}});
    for (const Motion& motion : motionsFor(bent)) {
      const std::vector<Polyline> withArc = offset_judge::offsetMoved(bent, 81, {50, 1}, motion);
      const std::vector<Polyline> withoutArc = offset_judge::offsetMoved(straight, 81, {50, 1}, motion);
      ASSERT_EQ(withArc.size(), 1u);
      ASSERT_EQ(withoutArc.size(), 1u);
      const std::vector<offset_judge::Seg> reference = offset_judge::segsOf(withoutArc[0]);
      for (const Point p : offset_judge::samples(offset_judge::segsOf(withArc[0]), 16))
        EXPECT_LT(offset_judge::distanceTo(reference, p), 1e-6) << describe(motion);
    }
  }
}

TEST(PolylineOffsetPlacement, NearlyCoincidentOffsetPiecesMakeNoFalseLoops) {
  // A near-circle of 2057 pieces, radius 29.5, its vertices jittered by 8e-5, offset inwards by 28.25: the offsets of
  // its pieces lie nearly on each other and cross thousands of times. Between the crossings lay slivers of no area
  // and a second loop that ran clockwise, each keeping the distance up to the slack; the offset is the one loop of
  // radius 1.25.
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const Polyline circle = noisyWave({2057, {0, 0}, 29.5, 0, 0.0, 5.4e-6, seed}, 0.0);
    for (const Motion& motion : motionsFor(circle)) {
      const std::vector<Polyline> results = offset_judge::offsetMoved(circle, 28.25, {0, 0}, motion);
      ASSERT_EQ(results.size(), 1u) << describe(motion);
      EXPECT_NEAR(areaOf(results[0]), std::numbers::pi * 1.25 * 1.25, 2e-3 * std::numbers::pi * 1.25 * 1.25)
          << describe(motion);
    }
  }
  expectRight({"near-circle", noisyWave({2057, {0, 0}, 29.5, 0, 0.0, 5.4e-6, 1}, 0.0), 28.25, {0, 0}, true});
  // Right loops stay: the offset of a circle of two half circles, clockwise, whose halves' chords pass through the
  // source's vertices, of a lens and of a peanut.
  const Polyline halves = polyline({{{-1, 0}, -1}, {{1, 0}, -1}, {{-1, 0}}});
  expectRight({"half circles, outwards", halves, 0.3, {0, 1.5}, true});
  expectRight({"half circles, inwards", halves, 0.3, {0, 0.5}, false});
  const Polyline lens = polyline({{{0, 0}, -0.5}, {{16, 0}, -0.5}, {{0, 0}}});
  expectRight({"lens, outwards", lens, 1.7, {8, 9}, true});
  expectRight({"lens, inwards", lens, 1, {8, 0}, false});
  const Polyline peanut = polyline({{{0, 2}, -4}, {{0, -2}, -4}, {{0, 2}}});
  expectRight({"peanut, outwards", peanut, 0.3, {7, 2.7}, false});
}

}  // namespace

TEST(PolylineOffsetPlacement, TheStartVertexOfAClosedOutlineChangesNothing) {
  // Two squares touching at a corner, walked as one outline through that corner, and a slot whose end half circles
  // start and end at vertices of their own: outwards the squares' offsets run into one another and make one loop,
  // inwards each square keeps a square of its own.
  const Polyline squares =
      polyline({{{0, 0}}, {{2, 0}}, {{2, 2}}, {{4, 2}}, {{4, 4}}, {{2, 4}}, {{2, 2}}, {{0, 2}}, {{0, 0}}});
  const Polyline slot = polyline({{{0, 0}}, {{3, 0}, 1}, {{3, 2}}, {{0, 2}, 1}, {{0, 0}}});
  // Both outlines run counter-clockwise: their insides lie to the left.
  for (const auto& [name, source, distance, side, left, loops] :
       {std::tuple{"squares outwards", squares, 0.5, Point(-1, -1), false, 1u},
        std::tuple{"squares inwards", squares, 0.3, Point(1, 1), true, 2u},
        std::tuple{"slot outwards", slot, 0.5, Point(1.5, 3.5), false, 1u}}) {
    for (std::size_t start = 0; start + 1 < source.size(); ++start) {
      SCOPED_TRACE(std::string(name) + ", started at vertex " + std::to_string(start));
      const Polyline walked = offset_judge::startedAt(source, start);
      expectRight({name, walked, distance, side, left});
      EXPECT_EQ(offset_judge::offsetMoved(walked, distance, side).size(), loops);
    }
  }
}

TEST(PolylineOffsetPlacement, PartsFoundOutOfOrderAlongAnOpenOffsetMakeOneResult) {
  // Offset by about a third of its size, this open zigzag's offset leaves a small pocket that keeps the distance
  // between three of its pieces; the pocket's two parts come out of the cutting in the reverse of their order along
  // it, and must still make one result.
  const Polyline zigzag = polyline({{{1.5504, 3.7187}},
                                    {{0.0202, 3.9511}, -0.0077},
                                    {{-2.0689, 5.5504}},
                                    {{-2.1645, 2.9742}},
                                    {{-4.7712, 4.8397}},
                                    {{-4.2181, 1.5582}},
                                    {{-7.4015, 1.2496}},
                                    {{-6.0376, 0.5120}, 0.4673},
                                    {{-7.3133, -5.3968}},
                                    {{-2.8828, -4.5790}, -0.4816},
                                    {{-0.5023, -6.6779}}});
  expectRight({"zigzag", zigzag, 3.3429, {-1.1805, -5.0477}, true});
}

TEST(PolylineOffsetPlacement, AnOffsetSwallowedByAMitreLeavesItsNeighbourWhole) {
  // In each open outline a short hook turns back between a long segment and an arc. Offset outwards, the mitre of
  // the segment and the hook runs past the whole of the hook's own offset, and the arc's offset reaches out beyond
  // that mitre: the hook may not trim the arc's offset, which the result follows from where it leaves the mitre.
  const Polyline hookBeforeArc = polyline({{{8.0310, 1.5192}, -0.3175},
                                           {{-4.3841, 3.6908}},
                                           {{-6.3309, -0.9734}},
                                           {{-5.5548, -0.8899}, 0.4461},
                                           {{-6.7097, -7.1805}},
                                           {{0.2146, -3.8240}},
                                           {{4.8017, -7.8450}}});
  const Polyline hookInAWinding = polyline({{{5.3479, 1.3209}},
                                            {{8.8675, 3.1874}, -0.3318},
                                            {{6.3205, 6.0696}},
                                            {{-3.5198, 2.1317}},
                                            {{-3.0138, 1.5821}, 0.5043},
                                            {{-5.9493, 1.0441}},
                                            {{-4.6015, -4.8647}},
                                            {{-5.0036, -5.5133}, -0.1459},
                                            {{-3.0211, -7.4978}},
                                            {{-1.0513, -7.6738}},
                                            {{3.4204, -4.8074}}});
  expectRight({"hook before an arc", hookBeforeArc, 3.5711, {-3.2432, -5.5113}, false});
  expectRight({"hook in a winding", hookInAWinding, 3.3840, {-4.6190, 2.0631}, false});
}

TEST(PolylineOffsetPlacement, TheTailsOfAnOpenOffsetEndWhereTheyEnterAMitre) {
  // The offset of this open chain runs its last piece's offset into the long mitre of its first two pieces, on the
  // side of the first piece's offset towards the source: the tail ends there, as any other part would, and the
  // offset's parts do not meet one another.
  const Polyline chain = polyline({{{-6.2089, 7.5337}},
                                   {{-4.3582, 0.6350}},
                                   {{-7.7609, 0.9115}, 0.3337},
                                   {{-8.3928, -0.3131}},
                                   {{-4.0107, -0.2300}},
                                   {{-4.4677, -0.8057}}});
  expectRight({"tail into a mitre", chain, 4.3832, {-6.2020, -0.2615}, true});
}

TEST(PolylineOffsetPlacement, AnOffsetWithinTheRoundingOfTheCoordinatesIsTheSource) {
  // Every point of an outline lies at no distance from it, and within the rounding of the coordinates no distance can
  // be told from none: the offset is the outline itself, closed where it is closed, even where it crosses itself
  // (the last case, whose offset by 0 came back as two open chains, one of them the tiny loop's neighbour cut short).
  std::vector<Polyline> outlines = {
      polyline({{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}, {{0, 0}}}),
      polyline({{{0, 0}, 0.4}, {{3, 1}, -1.5}, {{2, -2}}, {{5, 0}}}),
      polyline({{{-32, -29.5}},
                {{-30.25, -29.5}, -2},
                {{-29.5, -30.25}},
                {{-2e6, 1.425e7}, 14.25},
                {{-3.2e7, 0}},
                {{0, 0}},
                {{0, 0}},
                {{-32, -29.5}}}),
  };
  // A fine ring far out, its pieces a few roundings long: none of them may go missing.
  Polyline ring;
  for (int i = 0; i < 64; ++i) ring.push_back({Point(1.975e7, 0) + std::polar(3e-7, 2 * std::numbers::pi * i / 64)});
  ring.push_back(ring.front());
  outlines.push_back(ring);
  for (const Polyline& outline : outlines) {
    const std::vector<offset_judge::Seg> source = offset_judge::segsOf(outline);
    double largest = 0.0;
    for (const auto& vertex : outline) largest = std::max(largest, std::abs(vertex.p));
    const double tol = 1e-10 * sizeOf(outline) + 16 * std::numeric_limits<double>::epsilon() * largest;
    for (const double distance : {0.0, -0.0, 1e-17 * sizeOf(outline)}) {
      for (const Motion& motion : motionsFor(outline)) {
        SCOPED_TRACE(describe(motion) + ", distance " + std::to_string(distance));
        const std::vector<Polyline> results = offset_judge::offsetMoved(outline, distance, {0.5, 0.25}, motion);
        ASSERT_EQ(results.size(), 1u);
        const Polyline& result = results.front();
        EXPECT_EQ(std::abs(result.front().p - result.back().p) <= tol,
                  std::abs(outline.front().p - outline.back().p) <= tol);
        const std::vector<offset_judge::Seg> offset = offset_judge::segsOf(result);
        for (const Point p : offset_judge::samples(offset, 16)) EXPECT_LE(offset_judge::distanceTo(source, p), tol);
        for (const Point p : offset_judge::samples(source, 16)) EXPECT_LE(offset_judge::distanceTo(offset, p), tol);
      }
    }
  }
}

TEST(PolylineOffsetPlacement, AnOutlineTooSmallForItsFrameIsNotItsOwnOffset) {
  // A long polygon whose coordinates lie below the smallest normal double cannot be scaled to the offset's frame; its
  // offset by 32 came back as the polygon itself, 32 from where it should lie. Either an answer at the distance or
  // none.
  Polyline tiny;
  for (int i = 0; i < 300; ++i) tiny.push_back({std::polar(2e-311, 2 * std::numbers::pi * i / 300)});
  tiny.push_back(tiny.front());
  for (const double distance : {32.0, -32.0})
    for (const Polyline& result : offset_judge::offsetMoved(tiny, distance, {0, 0}))
      for (const Point p : offset_judge::samples(offset_judge::segsOf(result), 4)) EXPECT_NEAR(std::abs(p), 32, 1e-9);
}

TEST(PolylineOffsetPlacement, AnOutlineFarSmallerThanItsDistanceIsOffsetOrRefused) {
  // A fine polygon offset outwards by a distance so many times its size that the distance's squares, or the distance
  // itself, overflow in the frame that scales the outline: one of 5e-306 offset by 7.57e73 came back as the polygon
  // itself, 7.57e73 from where it should lie. Seen from so far the polygon is a point: its offset is a circle of the
  // distance about it (its mitres reach a few parts in 1e5 beyond), or none.
  struct Far {
    double radius;
    double distance;
  };
  for (const Far& far : {Far{1.0, 1e8}, Far{1.0, 1e20}, Far{1.0, 1e100}, Far{1.0, 1e200}, Far{1e-150, 1e150},
                         Far{5e-306, 7.57e73}, Far{1e-200, 1e200}}) {
    SCOPED_TRACE(testing::Message() << far.radius << " by " << far.distance);
    const Point centre(-far.radius, 1e-9 * far.radius);
    Polyline polygon;
    for (int i = 0; i < 300; ++i) polygon.push_back({centre + std::polar(far.radius, 2 * std::numbers::pi * i / 300)});
    polygon.push_back(polygon.front());
    for (const Point side : {centre + Point(-28.25 * far.radius, 0), Point(-28.25, 0)})
      for (const Motion& motion : motionsFor(polygon))
        for (const Polyline& result : offset_judge::offsetMoved(polygon, far.distance, side, motion))
          for (const Point p : offset_judge::samples(offset_judge::segsOf(result), 4))
            EXPECT_NEAR(std::abs(p - centre), far.distance, 1e-4 * far.distance) << describe(motion);
  }
}

TEST(PolylineOffsetPlacement, AClosedOutlineOfPiecesTooShortForADirectionStaysClosed) {
  // A wavy ring of 2,209 arcs of bulge 0.117 and radius 1.75e-5 about (3.175e7, 3.175e7), where its pieces are some
  // eight roundings of the coordinates long, offset outwards by 3.175e7 (a fuzz finding). Most pieces are too short
  // to have a direction and are left out, the first and the last among them: the outline was taken for an open one,
  // and its offset came back as one arc of 27 degrees, with success. Closed as its ends say, its offset is a loop at
  // the distance about it, or none. Offset away from its centre, as the fuzzer asked.
  constexpr int kCount = 2209;
  constexpr double kRadius = 1.7499999999999998e-5, kDistance = 3.175e7;
  const Point centre(3.175e7, 3.175e7);
  std::uint32_t state = 255;
  Polyline ring;
  for (int i = 0; i < kCount; ++i) {
    state = state * 1664525u + 1013904223u;
    const double jitter = (state >> 8) / double(1u << 24) - 0.5;
    const double angle = 2 * std::numbers::pi * i / kCount;
    const double r = kRadius * (1 + 0.2 * 0.0609130859375 * std::sin(5 * angle) + 0.01 * 0.0976409912109375 * jitter);
    ring.push_back({centre + std::polar(r, angle), 0.1171875});
  }
  ring.push_back(ring.front());
  for (const Motion& motion : {Motion{}, Motion{std::polar(1.0, 0.7), 1e-6, Point(0, 0)},
                               Motion{std::polar(1.0, -2.2), 1e6, Point(-3e12, 5e12)}}) {
    SCOPED_TRACE(describe(motion));
    const std::vector<Polyline> results = offset_judge::offsetMoved(ring, kDistance, centre, motion, true);
    for (const Polyline& result : results) {
      EXPECT_LE(std::abs(result.front().p - result.back().p), 1e-9 * kDistance);
      for (const Point p : offset_judge::samples(offset_judge::segsOf(result), 4))
        EXPECT_NEAR(std::abs(p - centre), kDistance, 1e-4 * kDistance);
    }
  }
}

TEST(PolylineOffsetPlacement, AnOffsetByNoDistanceHoldsOnlyTheBulgesOfItsPieces) {
  // Bulges beyond the last piece are never read, and the copy that an offset by no distance gives holds none of them;
  // a bulge that is not a number on a piece of the polyline leaves no offset at all.
  const auto offsetByNothing = [](std::initializer_list<double> bulges) {
    ZqArray<ZqGePoint2d> vertices;
    for (const ZqGePoint2d& p : {ZqGePoint2d(0, -16.75), ZqGePoint2d(-2.25, 31.25), ZqGePoint2d(0, -18.5)})
      vertices.append(p);
    ZqArray<double> given;
    for (const double bulge : bulges) given.append(bulge);
    ZqGePolyline2d polyline(ZqGeKnotVector(given), vertices);
    std::vector<ZqGePolyline2d*> out;
    const bool ok = polyline.GetOffsetCurves(0.0, ZqGePoint3d(0, 0, 0), out, false);
    ZqArray<ZqGePoint2d> points;
    ZqArray<double> resultBulges;
    if (ok && out.size() == 1) out.front()->GetData(points, resultBulges);
    for (ZqGePolyline2d* result : out) delete result;
    return std::make_pair(ok, resultBulges);
  };
  const auto [ok, bulges] = offsetByNothing({-0.140625, 0.0, NAN, -1.4287003285088048e22});
  ASSERT_TRUE(ok);
  ASSERT_EQ(bulges.length(), 3);
  EXPECT_EQ(bulges[0], -0.140625);
  EXPECT_EQ(bulges[1], 0.0);
  EXPECT_EQ(bulges[2], 0.0);
  EXPECT_FALSE(offsetByNothing({-0.140625, NAN}).first);
  // No vertex, or one: no piece to copy.
  for (const int count : {0, 1}) {
    ZqArray<ZqGePoint2d> vertices;
    for (int i = 0; i < count; ++i) vertices.append(ZqGePoint2d(1, 2));
    ZqGePolyline2d polyline(vertices);
    std::vector<ZqGePolyline2d*> out;
    EXPECT_FALSE(polyline.GetOffsetCurves(0.0, ZqGePoint3d(0, 0, 0), out, false));
    EXPECT_TRUE(out.empty());
  }
}

TEST(PolylineOffsetPlacement, AFarMitreDoesNotTiltTheNextPiece) {
  // Each open outline has a U-turn short of a reversal by a little, whose mitre reaches hundreds of thousands of times
  // the distance, and further on another beyond a convex corner and pieces too short to keep. The crossing at that
  // corner was taken on the first mitre's line from its far end, which carried the rounding of its reach; the piece
  // after the corner then ran from that crossing turned by it, and the second mitre carried the turn 1e7 off its
  // carrier.
  const Polyline twoTurns = polyline({{{-27.5, 3.175e7}},
                                      {{0, 8.75e6}, -1.46875},
                                      {{-32, 0}, -0.734375},
                                      {{-2.85e7, -27.5}, -1},
                                      {{8.75, -11.75}, -0.734375},
                                      {{-2.85e7, -27.5}, 0.640625},
                                      {{-11.75, -27.5}},
                                      {{3.175e7, 0}},
                                      {{-16, -26.5}, -1.46875},
                                      {{0.01, 0.01}},
                                      {{-1.175e7, -2.85e7}},
                                      {{-9.25, -23.5}},
                                      {{-2.85e7, -27.5}, -1},
                                      {{8.75, -11.75}}});
  const Polyline loops = polyline({{{-27.5, 3.175e7}},
                                   {{0, 8.75e6}, -1.46875},
                                   {{-23.5, 1e-9}, -1.515625},
                                   {{2.95e-5, -31.75}},
                                   {{0, 0.01}, -27.5},
                                   {{-16, 8.75}, -0.734375},
                                   {{0, 0}},
                                   {{0, 2}},
                                   {{31.75, -3.025e7}},
                                   {{-16.25, 0}},
                                   {{3.175e7, 3.175e7}},
                                   {{31.75, 8.75}, -0.734375},
                                   {{-1.175e7, -2.6e7}, -0.734375},
                                   {{-2.85e7, -27.5}}});
  // Above the two legs of the first U-turn, nearer to the returning one.
  expectRight({"two U-turns", twoTurns, 1.75e7, {1e7, 1e6}, false});
  expectRight({"U-turns among loops", loops, 3.175e7, {-1.175e7, 0}, true});
}

namespace {

// Every point of the offset of `source` by `distance` towards `side` lies at the distance from the source, within the
// slack by which the offset lets its parts come nearer (1e-4 of the size), in the placement tests' placements and in
// `extra`; with `someResult`, the offset is not empty.
void expectEveryPointAtTheDistance(const Polyline& source, double distance, Point side, std::vector<Motion> extra,
                                   bool someResult) {
  const std::vector<offset_judge::Seg> segs = offset_judge::segsOf(source);
  const double tol = 1e-4 * sizeOf(source);
  std::vector<Motion> motions = motionsFor(source);
  motions.insert(motions.end(), extra.begin(), extra.end());
  for (const Motion& motion : motions) {
    SCOPED_TRACE(describe(motion));
    const std::vector<Polyline> results = offset_judge::offsetMoved(source, distance, side, motion);
    EXPECT_TRUE(!someResult || !results.empty());
    for (const Polyline& result : results)
      for (const Point p : offset_judge::samples(offset_judge::segsOf(result), 16))
        EXPECT_NEAR(offset_judge::distanceTo(segs, p), distance, tol);
  }
}

}  // namespace

TEST(PolylineOffsetPlacement, AHairpinTurnedPastAHalfTurnGetsNoMitreInside) {
  // Up a leg, over a half circle of radius 0.5 and down a leg turned on by 1e-4: offset inside by 2, the half circle
  // vanishes, and the lines of the legs' offsets cross 3e4 above, on the far side of the turn. Every turn on this side
  // is concave, so nothing is mitred: every point of the offset lies at the distance from the source, and the legs lie
  // too near each other for any to remain.
  const Polyline hairpin = polyline({{{0, -10}}, {{0, 0}, -1}, {{1, 0}}, {{0.999, -10}}});
  std::vector<Motion> extra;
  for (const double scale : {1e-6, 1e6}) extra.push_back(Motion{std::polar(1.0, 0.7), scale, std::polar(1e6, -1.0)});
  expectEveryPointAtTheDistance(hairpin, 2, {0.5, -5}, extra, false);
}

TEST(PolylineOffsetPlacement, AHairpinOverATinySegmentIsBridgedRatherThanMitredFarOut) {
  // Up a leg, along a segment of 5e-6 and down a leg that leans in by 1e-6 of its length: the short segment is
  // dropped, and the legs' offsets outside by 2 meet as at a reversal, their lines crossing 4e6 above. The dropping
  // tilts the legs by a share of its length, which a mitre that far out carries off them (a fuzz finding: a spike
  // 2.6e13 out on an outline of 6e7). The corner is rounded: every point of the offset lies at the distance from the
  // source.
  const Polyline hairpin = polyline({{{0, -10}}, {{0, 0}}, {{-5e-6, 0}}, {{-1.5e-5, -10}}});
  // Scaled and moved by a hundred sizes, where the short segment stays well above the rounding of the coordinates.
  std::vector<Motion> extra;
  for (const double scale : {1e-6, 1e6})
    extra.push_back(Motion{std::polar(1.0, 0.7), scale, std::polar(1e2 * scale * sizeOf(hairpin), -1.0)});
  expectEveryPointAtTheDistance(hairpin, 2, {1, -5}, extra, true);
}

TEST(PolylineOffsetPlacement, ARingOffsetInwardsByNearlyItsRadiusKeepsTheDistance) {
  // A ring of 300 segments whose vertices lie 2e-5 of the radius in or out, offset inwards by 0.992 of the radius:
  // the pieces' offsets cross one another near the centre, each piece dozens of times, and what keeps the distance
  // is a small loop about the centre amid parts that come too close. Runs of parts of one piece that keep the
  // distance are asked a stretch at a time: every point of the offset lies at the distance from the source.
  Polyline ring;
  std::uint32_t state = 12345;
  for (int i = 0; i < 300; ++i) {
    state = state * 1103515245u + 12345u;
    const double jitter = 4e-5 * ((state >> 8) / double(1u << 24) - 0.5);
    const double angle = 2 * std::numbers::pi * i / 300;
    ring.push_back({{1000 * (1 + jitter) * std::cos(angle), 1000 * (1 + jitter) * std::sin(angle)}});
  }
  ring.push_back(ring.front());
  std::vector<Motion> extra;
  for (const double scale : {1e-6, 1e6})
    extra.push_back(Motion{std::polar(1.0, 0.4), scale, std::polar(1e3 * scale * 2000, 2.5)});
  expectEveryPointAtTheDistance(ring, 992, {900, 0}, extra, true);
}

TEST(PolylineOffsetPlacement, MitresOfASliverKeepTheirPiecesDirections) {
  // A closed sliver, 23.5 long and 2.2e-5 high, offset outwards by 2.075e7: its sharp corners mitre out 5e12 and 4e13
  // along the long side's offset. Each offset piece of a short side lies 2.075e7 out, where its ends round to 4e-9 on
  // a length of 2.75; a mitre that took the piece's direction from those ends carried that turn 2,500 off its carrier.
  // Every corner of the result lies at the distance from the carriers of both pieces that meet there, within what the
  // rounding of the outline's coordinates, carried as far as the mitres reach, allows.
  const Polyline sliver = polyline({{{-23.5, 0}}, {{-20.75, -2.225e-5}}, {{0, 0}}, {{-23.5, 0}}});
  const double distance = 2.075e7;
  const Point side(-11.75, 1);
  // The outward normal and a point of each piece's line, and the corners where the offsets of two pieces meet.
  struct Line {
    Point point;
    Point normal;
    double length;
  };
  std::vector<Line> lines;
  for (std::size_t i = 0; i + 1 < sliver.size(); ++i) {
    const Point chord = sliver[i + 1].p - sliver[i].p;
    lines.push_back({sliver[i].p, chord / std::abs(chord) * Point(0, -1), std::abs(chord)});
  }
  const auto dot = [](Point a, Point b) { return (std::conj(a) * b).real(); };
  const auto offsetOf = [&](const Line& line, Point p) { return dot(line.normal, p - line.point); };
  // Corner i, where the offsets of pieces i - 1 and i meet: along the first offset until the second's distance is
  // reached.
  std::vector<Point> corners;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& a = lines[(i + lines.size() - 1) % lines.size()];
    const Line& b = lines[i];
    const Point onA = a.point + a.normal * distance;
    const Point alongA = a.normal * Point(0, 1);
    corners.push_back(onA + alongA * ((distance - offsetOf(b, onA)) / dot(b.normal, alongA)));
  }

  struct Placement {
    double turn;
    double scale;
    double shiftSizes;
  };
  for (const Placement& placement :
       {Placement{0, 1, 0}, Placement{1, 1, 1e3}, Placement{0.3, 1e3, 1e3}, Placement{-2.2, 1e-3, 1e3}}) {
    const Motion motion{std::polar(1.0, placement.turn), placement.scale,
                        std::polar(placement.shiftSizes * placement.scale * sizeOf(sliver), 2.0)};
    SCOPED_TRACE(describe(motion));
    // A rounding of the moved coordinates turns a piece by its share of the piece's length, and a mitre carries the
    // turn as far as it reaches from its corner; the result's own coordinates round where the mitre ends.
    const double lying = placement.shiftSizes * sizeOf(sliver) + sizeOf(sliver);
    const auto allowed = [&](std::size_t corner, const Line& line) {
      constexpr double kRoundings = 4 * std::numeric_limits<double>::epsilon();
      const double reach = std::abs(corners[corner] - sliver[corner].p);
      return kRoundings * (lying * reach / line.length + lying + std::abs(corners[corner]));
    };
    const std::vector<Polyline> results = offset_judge::offsetMoved(sliver, distance, side, motion);
    ASSERT_EQ(results.size(), 1u);
    const Polyline& result = results.front();
    ASSERT_EQ(result.size(), corners.size() + 1);
    for (std::size_t k = 0; k < corners.size(); ++k) {
      const Point corner = result[k].p;
      const auto nearest = std::min_element(corners.begin(), corners.end(), [&](Point a, Point b) {
        return std::abs(a - corner) < std::abs(b - corner);
      });
      const std::size_t i = static_cast<std::size_t>(nearest - corners.begin());
      for (const Line& line : {lines[(i + lines.size() - 1) % lines.size()], lines[i]})
        EXPECT_NEAR(offsetOf(line, corner), distance, allowed(i, line)) << "corner " << i;
      EXPECT_EQ(result[k].bulge, 0.0);
    }
  }
}
