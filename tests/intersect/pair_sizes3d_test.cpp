// The curve pairs at every size and place: random pairs of each kind, drawn in a unit frame, are crossed scaled from
// 1e-6 to 1e6 and moved a million from the origin, in an oblique plane, and the clear crossings that brute force
// finds in the unit frame are looked for among the answers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGePolyline3d.h"
#include "foundation/values/GkGeKnotVector.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "support/Random.h"
#include "tests/intersect/PairTestSupport.h"

namespace {

using kvge_pairs_test::Outputs;

const auto* const kInstalled = testing::AddGlobalTestEnvironment(new kvge_pairs_test::PairsInstalled);

// Where a pair is drawn: the unit frame's x and y run along u and v (an oblique plane), scaled by `size`, about
// `origin`.
struct Placement {
  double size;
  GkGePoint3d origin;
};
const GkGeVector3d kU(1.0 / 3, 2.0 / 3, 2.0 / 3);
const GkGeVector3d kV(2.0 / 3, 1.0 / 3, -2.0 / 3);
const GkGeVector3d kNormal = kU.crossProduct(kV);
const Placement kUnit{1.0, GkGePoint3d()};

GkGePoint3d placed(const Placement& at, double x, double y) { return at.origin + (kU * x + kV * y) * at.size; }

// The unit-frame coordinates of a placed point.
std::array<double, 2> unitFrame(const Placement& at, const GkGePoint3d& p) {
  const GkGeVector3d d = p - at.origin;
  return {d.dotProduct(kU) / at.size, d.dotProduct(kV) / at.size};
}

enum Kind { kSegment, kArc, kEllipse, kNurbs, kPolyline, kKinds };
const char* const kKindNames[kKinds] = {"segment", "arc", "ellipse", "NURBS", "polyline"};

// The random numbers that make one curve of each kind, in the unit frame.
struct Shape {
  std::array<double, 12> xy{};          // points: segment ends, NURBS control points, polyline vertices
  std::array<double, 6> weights{};      // a rational NURBS curve's, or all 1
  double cx = 0, cy = 0, a = 1, b = 1;  // an arc's or an ellipse's centre and radii
  double turn = 0, start = 0, sweep = 2 * std::numbers::pi;
};

Shape randomShape(kvge_test::Generator& random) {
  using kvge_test::Uniform;
  Shape s;
  for (double& c : s.xy) c = Uniform(random, -1.2, 1.2);
  const bool rational = Uniform(random, 0, 1) < 0.5;
  for (double& w : s.weights) w = rational ? Uniform(random, 0.5, 2.0) : 1.0;
  s.cx = Uniform(random, -0.5, 0.5);
  s.cy = Uniform(random, -0.5, 0.5);
  s.a = Uniform(random, 0.4, 1.2);
  s.b = s.a * Uniform(random, 0.25, 0.9);
  s.turn = kvge_test::RandomAngle(random);
  s.start = kvge_test::RandomAngle(random);
  s.sweep = Uniform(random, 0, 1) < 0.25 ? 2 * std::numbers::pi : Uniform(random, 1.0, 2 * std::numbers::pi);
  return s;
}

std::unique_ptr<GkGeCurve3d> makeCurve(Kind kind, const Shape& s, const Placement& at) {
  const auto point = [&](std::size_t i) { return placed(at, s.xy[2 * i], s.xy[2 * i + 1]); };
  const GkGePoint3d centre = placed(at, s.cx, s.cy);
  const GkGeVector3d major = kU * std::cos(s.turn) + kV * std::sin(s.turn);
  switch (kind) {
    case kSegment:
      return std::make_unique<GkGeLineSeg3d>(point(0), point(1));
    case kArc:
      return std::make_unique<GkGeCircArc3d>(centre, kNormal, major, s.a * at.size, s.start, s.start + s.sweep);
    case kEllipse:
      return std::make_unique<GkGeEllipArc3d>(centre, major, kNormal.crossProduct(major), s.a * at.size, s.b * at.size,
                                              s.start, s.start + s.sweep);
    case kNurbs: {
      const double knots[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
      GkArray<GkGePoint3d> points;
      GkArray<double> weights;
      for (int i = 0; i < 6; ++i) points.append(point(i));
      if (s.weights[0] != 1.0)
        for (double w : s.weights) weights.append(w);
      return std::make_unique<GkGeNurbCurve3d>(3, GkGeKnotVector(10, knots, 1e-9), points, weights);
    }
    case kPolyline: {
      GkArray<GkGePoint3d> vertices;
      for (int i = 0; i < 6; ++i) vertices.append(point(i));
      return std::make_unique<GkGePolyline3d>(vertices);
    }
    default:
      return nullptr;
  }
}

// A crossing that brute force finds: where, in the unit frame, and whether it is clear (the curves meet at a clear
// angle, away from their ends and from other crossings).
struct Crossing {
  std::array<double, 2> at;
  bool clear;
};

// Dense samples of the unit-placed curve in the unit frame, and their share of the parameter range.
struct Chain {
  std::vector<std::array<double, 2>> points;
};

// A polyline is its own chain: chords between samples would cut its corners.
Chain sampled(const GkGeCurve3d& curve, int samples) {
  Chain chain;
  if (curve.type() == ZqGe::kPolyline3d) {
    const auto& polyline = static_cast<const GkGePolyline3d&>(curve);
    for (int i = 0; i < polyline.numVertices(); ++i) chain.points.push_back(unitFrame(kUnit, polyline.vertexAt(i)));
    return chain;
  }
  GkGeInterval range;
  curve.getInterval(range);
  for (int i = 0; i <= samples; ++i)
    chain.points.push_back(unitFrame(
        kUnit, curve.evalPoint(range.lowerBound() + (range.upperBound() - range.lowerBound()) * i / samples)));
  return chain;
}

// The chord crossings of the two chains, chords taken in blocks whose boxes must meet.
std::vector<Crossing> bruteForce(const GkGeCurve3d& a, const GkGeCurve3d& b) {
  constexpr int kSamples = 1500;
  constexpr int kBlock = 25;
  // A crossing is clear when the chords meet at more than this sine, beyond this share of either range from its
  // ends, and no other crossing lies within this distance (the unit frame's).
  constexpr double kClearSine = 0.2;
  constexpr double kClearOfEnds = 0.01;
  constexpr double kClearOfOthers = 0.02;
  const Chain pa = sampled(a, kSamples);
  const Chain pb = sampled(b, kSamples);
  struct Found {
    std::array<double, 2> at;
    double sine, fa, fb;
  };
  std::vector<Found> found;
  const auto chords = [](const Chain& c) { return static_cast<int>(c.points.size()) - 1; };
  const auto box = [&](const Chain& c, int from) {
    std::array<double, 4> bounds{1e300, 1e300, -1e300, -1e300};
    for (int i = from; i <= std::min(from + kBlock, chords(c)); ++i) {
      bounds[0] = std::min(bounds[0], c.points[i][0]);
      bounds[1] = std::min(bounds[1], c.points[i][1]);
      bounds[2] = std::max(bounds[2], c.points[i][0]);
      bounds[3] = std::max(bounds[3], c.points[i][1]);
    }
    return bounds;
  };
  for (int i0 = 0; i0 < chords(pa); i0 += kBlock) {
    const auto ba = box(pa, i0);
    for (int j0 = 0; j0 < chords(pb); j0 += kBlock) {
      const auto bb = box(pb, j0);
      if (ba[0] > bb[2] || bb[0] > ba[2] || ba[1] > bb[3] || bb[1] > ba[3]) continue;
      for (int i = i0; i < std::min(i0 + kBlock, chords(pa)); ++i)
        for (int j = j0; j < std::min(j0 + kBlock, chords(pb)); ++j) {
          const auto& p = pa.points[i];
          const auto& q = pa.points[i + 1];
          const auto& r = pb.points[j];
          const auto& t = pb.points[j + 1];
          const double dx = q[0] - p[0], dy = q[1] - p[1], ex = t[0] - r[0], ey = t[1] - r[1];
          const double det = dx * ey - dy * ex;
          if (det == 0.0) continue;
          const double s = ((r[0] - p[0]) * ey - (r[1] - p[1]) * ex) / det;
          const double u = ((r[0] - p[0]) * dy - (r[1] - p[1]) * dx) / det;
          if (s < 0 || s >= 1 || u < 0 || u >= 1) continue;
          found.push_back({{p[0] + s * dx, p[1] + s * dy},
                           std::abs(det) / std::hypot(dx, dy) / std::hypot(ex, ey),
                           (i + s) / chords(pa),
                           (j + u) / chords(pb)});
        }
    }
  }
  std::vector<Crossing> crossings;
  for (const Found& f : found) {
    bool clear = f.sine > kClearSine && std::min({f.fa, 1 - f.fa, f.fb, 1 - f.fb}) > kClearOfEnds;
    for (const Found& g : found)
      if (&g != &f && std::hypot(g.at[0] - f.at[0], g.at[1] - f.at[1]) < kClearOfOthers) clear = false;
    crossings.push_back({f.at, clear});
  }
  return crossings;
}

// Which of the clear crossings the pair's answer holds (a point within kMatch of it in the unit frame).
std::vector<bool> foundAmong(const std::vector<Crossing>& crossings, const GkGeCurve3d& a, const GkGeCurve3d& b,
                             const Placement& at) {
  // Brute force places its crossings to a few millionths of the unit frame; the answers are far closer.
  constexpr double kMatch = 1e-4;
  Outputs out;
  const double tolerance = 1e-10 * at.size;  // the default tolerance, for a pair of this size
  out.intersect(a, b, GkGeTol(tolerance, tolerance));
  std::vector<bool> found;
  for (const Crossing& c : crossings) {
    if (!c.clear) continue;
    bool hit = false;
    for (int k = 1; k <= out.found() && !hit; ++k) {
      const auto p = unitFrame(at, out.points[k]);
      hit = std::hypot(p[0] - c.at[0], p[1] - c.at[1]) < kMatch;
    }
    found.push_back(hit);
  }
  return found;
}

// The least share of clear crossings that the pairs of two kinds find, at every size and place, as the README
// states it: the spline library misses a few per cent of the crossings of general splines; pairs of lines, arcs,
// ellipses and polylines miss none.
double leastShare(Kind a, Kind b) { return a == kNurbs || b == kNurbs ? 0.95 : 1.0; }

// Each pair of kinds, A with B, at each size about the origin and a million from it (there down to 1e-3: a rounding
// of the coordinates is then a few ten-millionths of the pair, where smaller pairs are resolved only to parts of a
// hundred of their size). The share of clear crossings found is the same everywhere: the answers do not depend on
// where the pair lies or how large it is. (Where the spline library's search is on the edge of finding a crossing,
// the rounding of a scaled copy can tip it either way: over thousands of pairs a few in a thousand differ, so the
// shares are compared, to a crossing in two hundred.) The shares are printed.
TEST(PairSizes3d, ClearCrossingsAreFoundAlikeAtEverySizeAndPlace) {
  constexpr int kPairsPerKinds = 40;
  constexpr double kShareSlack = 1.0 / 200;
  const GkGePoint3d far(1e6, -7e5, 3e5);
  std::vector<Placement> placements;
  for (double size : {1e-6, 1e-3, 1.0, 1e3, 1e6}) placements.push_back({size, GkGePoint3d()});
  for (double size : {1e-3, 1.0, 1e3, 1e6}) placements.push_back({size, far});
  kvge_test::Generator random(16);
  for (int i = 0; i < kKinds; ++i)
    for (int j = i; j < kKinds; ++j) {
      const std::string name = std::string(kKindNames[i]) + " with " + kKindNames[j];
      SCOPED_TRACE(name);
      std::vector<int> foundAt(placements.size(), 0);
      int clear = 0;
      int foundAtUnit = 0;
      for (int n = 0; n < kPairsPerKinds; ++n) {
        const Shape sa = randomShape(random);
        const Shape sb = randomShape(random);
        const auto unitA = makeCurve(static_cast<Kind>(i), sa, kUnit);
        const auto unitB = makeCurve(static_cast<Kind>(j), sb, kUnit);
        const std::vector<Crossing> crossings = bruteForce(*unitA, *unitB);
        const std::vector<bool> atUnit = foundAmong(crossings, *unitA, *unitB, kUnit);
        clear += static_cast<int>(atUnit.size());
        foundAtUnit += static_cast<int>(std::count(atUnit.begin(), atUnit.end(), true));
        for (std::size_t k = 0; k < placements.size(); ++k) {
          const auto a = makeCurve(static_cast<Kind>(i), sa, placements[k]);
          const auto b = makeCurve(static_cast<Kind>(j), sb, placements[k]);
          const std::vector<bool> there = foundAmong(crossings, *a, *b, placements[k]);
          foundAt[k] += static_cast<int>(std::count(there.begin(), there.end(), true));
        }
      }
      ASSERT_GT(clear, 0);
      const auto share = [&](int found) { return static_cast<double>(found) / clear; };
      EXPECT_GE(share(foundAtUnit), leastShare(static_cast<Kind>(i), static_cast<Kind>(j)));
      for (std::size_t k = 0; k < placements.size(); ++k) {
        EXPECT_NEAR(share(foundAt[k]), share(foundAtUnit), kShareSlack)
            << "size " << placements[k].size << (placements[k].origin.x != 0 ? ", far" : ", at the origin");
      }
      std::printf("%-22s %4d clear crossings, found at unit size %5.1f%%, at the sizes and places:", name.c_str(),
                  clear, 100 * share(foundAtUnit));
      for (int f : foundAt) std::printf(" %5.1f%%", 100 * share(f));
      std::printf("\n");
    }
}

// Small pairs cross as unit ones do: an ellipse of radii 2s and s and the same turned a quarter turn cross at
// (+-2s/sqrt5, +-2s/sqrt5), and a cubic arch over [0, 3s] and its mirror image in the line y = s cross where
// 6t(1 - t) = 1, at x = 3ts. The spline library found none of them at s = 1e-4 and below; far from the origin it
// lost them as well.
TEST(PairSizes3d, SmallAndFarPairsCrossWhereTheyDoAtUnitSize) {
  const double corner = 2 / std::sqrt(5.0);
  const double t1 = (3 - std::sqrt(3.0)) / 6;
  for (const GkGePoint3d& origin : {GkGePoint3d(), GkGePoint3d(1e6, -7e5, 3e5)}) {
    for (double s : {1e-6, 1e-4, 1e-3, 1.0, 1e3, 1e6}) {
      SCOPED_TRACE(testing::Message() << "size " << s << " about " << origin.x);
      const Placement at{s, origin};
      if (origin.x != 0 && s < 1e-3) continue;  // there the coordinates resolve the pair to parts of a hundred
      const double tolerance = 1e-10 * s;
      const GkGeTol tol(tolerance, tolerance);
      // The answers hold to the tolerance, or to the 64 roundings of the coordinates that stand in for it far out.
      const double near = 1e-9 + 64 * std::numeric_limits<double>::epsilon() * std::abs(origin.x) / s;
      const GkGeEllipArc3d wide(placed(at, 0, 0), kU, kV, 2 * s, s);
      const GkGeEllipArc3d tall(placed(at, 0, 0), kV, kU * -1.0, 2 * s, s);
      Outputs ellipses;
      EXPECT_TRUE(ellipses.intersect(wide, tall, tol));
      ASSERT_EQ(ellipses.found(), 4);
      for (int k = 1; k <= 4; ++k) {
        const auto p = unitFrame(at, ellipses.points[k]);
        EXPECT_NEAR(std::abs(p[0]), corner, near);
        EXPECT_NEAR(std::abs(p[1]), corner, near);
      }
      const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
      GkArray<GkGePoint3d> up, down;
      for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 2.0}, {2.0, 2.0}, {3.0, 0.0}}) {
        up.append(placed(at, x, y));
        down.append(placed(at, x, 2 - y));
      }
      const GkGeNurbCurve3d arch(3, GkGeKnotVector(8, knots, 1e-9), up, GkArray<double>());
      const GkGeNurbCurve3d mirrored(3, GkGeKnotVector(8, knots, 1e-9), down, GkArray<double>());
      Outputs arches;
      EXPECT_TRUE(arches.intersect(arch, mirrored, tol));
      ASSERT_EQ(arches.found(), 2);
      for (int k = 1; k <= 2; ++k) {
        const auto p = unitFrame(at, arches.points[k]);
        EXPECT_NEAR(std::min(std::abs(p[0] - 3 * t1), std::abs(p[0] - 3 * (1 - t1))), 0.0, near);
        EXPECT_NEAR(p[1], 1.0, near);
      }
    }
  }
}

// A rational quadratic about a million from the origin and the line through two of its points, all given in
// coordinates that round to about 1e-10, with the default tolerance: the crossings lie within the rounding of the
// coordinates, and are found as next to the origin.
TEST(PairSizes3d, AFarSplineAndALineThroughTwoOfItsPointsCrossTwice) {
  for (const GkGePoint3d& origin : {GkGePoint3d(), GkGePoint3d(1e6, -7e5, 3e5)}) {
    SCOPED_TRACE(origin.x);
    const double knots[] = {0, 0, 0, 1, 1, 1};
    GkArray<GkGePoint3d> points;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 2.0}, {2.5, 0.5}}) points.append(placed({1.0, origin}, x, y));
    const GkGeNurbCurve3d spline(2, GkGeKnotVector(6, knots, 1e-9), points, GkArray<double>({1.0, 0.6, 1.0}));
    const GkGePoint3d p = spline.evalPoint(0.2);
    const GkGePoint3d q = spline.evalPoint(0.7);
    for (const bool unbounded : {true, false}) {
      const std::unique_ptr<GkGeCurve3d> line =
          unbounded ? std::unique_ptr<GkGeCurve3d>(std::make_unique<GkGeLine3d>(p, q - p))
                    : std::unique_ptr<GkGeCurve3d>(std::make_unique<GkGeLineSeg3d>(p - (q - p), q + (q - p)));
      Outputs out;
      EXPECT_TRUE(out.intersect(spline, *line));
      ASSERT_EQ(out.found(), 2);
      EXPECT_NEAR(std::min(out.points[1].distanceTo(p), out.points[1].distanceTo(q)), 0.0, 1e-7);
      EXPECT_NEAR(std::min(out.points[2].distanceTo(p), out.points[2].distanceTo(q)), 0.0, 1e-7);
    }
  }
}

// An arc of a circle and an elliptical arc in one plane that cross twice at clear angles, inside both ranges: on
// quarter-turn spans the spline library found one of the two crossings, either way round.
TEST(PairSizes3d, AnArcAndAnEllipseFindBothCrossings) {
  const GkGeVector3d z(0, 0, 1);
  const auto towards = [](double angle) { return GkGeVector3d(std::cos(angle), std::sin(angle), 0); };
  const double arcStart = 4.7401103437522032;
  const double ellipseStart = 2.1908237765495877;
  const GkGeCircArc3d arc(GkGePoint3d(-0.30989467981866808, 0.080391820334834496, 0), z, towards(1.1377417038975899),
                          0.56565533358497089, arcStart, arcStart + 3.1004057886176648);
  const GkGeVector3d major = towards(2.58624455227829);
  const GkGeEllipArc3d ellipse(GkGePoint3d(0.10100590172910795, 0.17180901216743538, 0), major, z.crossProduct(major),
                               0.81900919965845975, 0.2236399292198461, ellipseStart,
                               ellipseStart + 3.9208040974444249);
  ASSERT_EQ(kvge_pairs_test::bruteForceCrossings(arc, ellipse, GkGePoint3d(), {1, 0, 0}, {0, 1, 0}), 2);
  for (const bool arcFirst : {true, false}) {
    SCOPED_TRACE(arcFirst);
    Outputs out;
    EXPECT_TRUE(arcFirst ? out.intersect(arc, ellipse) : out.intersect(ellipse, arc));
    ASSERT_EQ(out.found(), 2);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_LT(arc.evalPoint(arc.paramOf(out.points[k])).distanceTo(out.points[k]), 1e-9);
      EXPECT_LT(ellipse.evalPoint(ellipse.paramOf(out.points[k])).distanceTo(out.points[k]), 1e-9);
    }
    EXPECT_GT(out.points[1].distanceTo(out.points[2]), 0.1);
  }
}

// Full circles that a spline touches at the circle's seam, or crosses there along its tangent, crossed either way
// round, at every size and place.
void crossCirclesTouchedAtTheirSeams() {
  kvge_test::Generator random(7);
  for (int i = 0; i < 600; ++i) {
    const double size = kvge_test::LogUniform(random, 1e-6, 1e6);
    const Placement at{size, i % 2 ? GkGePoint3d() : GkGePoint3d(1e6, -7e5, 3e5)};
    const double r = kvge_test::LogUniform(random, 0.5, 2);
    const double a0 = kvge_test::RandomAngle(random);
    const GkGeVector3d ref = kU * std::cos(a0) + kV * std::sin(a0);
    const GkGeVector3d along = kNormal.crossProduct(ref);
    const GkGeCircArc3d circle(placed(at, 0, 0), kNormal, ref, r * size, 0, 2 * std::numbers::pi);
    const GkGePoint3d seam = placed(at, 0, 0) + ref * (r * size);
    const auto near = [&] {
      return seam + (ref * kvge_test::Uniform(random, -1, 1) + along * kvge_test::Uniform(random, -1, 1)) * size;
    };
    // A cubic Bezier through the seam at its middle, along the circle's tangent there: with B(1/2) = seam and
    // B'(1/2) = k along, the inner points follow from the outer ones.
    const GkGePoint3d p0 = near();
    const GkGePoint3d p3 = near();
    const double speed = kvge_test::Uniform(random, 0.1, 1) * (i % 4 < 2 ? 1 : -1) * size;
    const GkGeVector3d sum = (seam.asVector() * 8 - p0.asVector() - p3.asVector()) / 3;
    const GkGeVector3d difference = along * (4 * speed / 3) - (p3 - p0);
    const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    GkArray<GkGePoint3d> points;
    for (const GkGePoint3d& p :
         {p0, GkGePoint3d::kOrigin + (sum - difference) / 2, GkGePoint3d::kOrigin + (sum + difference) / 2, p3})
      points.append(p);
    const GkGeNurbCurve3d spline(3, GkGeKnotVector(8, knots, 1e-9), points, GkArray<double>());
    const double tolerance = 1e-10 * size;
    Outputs ab, ba;
    ab.intersect(circle, spline, GkGeTol(tolerance, tolerance));
    ba.intersect(spline, circle, GkGeTol(tolerance, tolerance));
  }
}

// The spline library's relaxation at the seam ran without end (20 of 1,000 such pairs). Each pair comes back at
// once; a child process bounds the time.
TEST(PairSizes3d, ACircleTouchedAtItsSeamComesBack) {
  EXPECT_EXIT(
      {
        alarm(60);
        crossCirclesTouchedAtTheirSeams();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
