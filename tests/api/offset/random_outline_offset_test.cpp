// Random simple outlines, closed and open, of segments and arcs, offset as they are and moved (turned, scaled by 1e-3
// to 1e4 and shifted up to 1e4 times their size), each result judged from geometry after moving it back. CI runs a
// few hundred; KVGE_RANDOM_OUTLINES=30000 runs the 60,000 offsets of the full check.
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGePolyline2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "api/offset/OffsetJudge.h"
#include "support/Random.h"

namespace {

using offset_judge::Motion;
using offset_judge::Point;
using offset_judge::Polyline;
using offset_judge::Seg;
using offset_judge::startedAt;

constexpr double kRadius = 10.0;
// Pieces no shorter than this share of the radius, so that every piece is one the judge asks to be offset.
constexpr double kShortestDrawnShare = 0.03;
// The judge's allowance, relative to the radius: a little more than the offset's own tolerances at this size.
constexpr double kJudgeShare = 3e-4;
// Side points lie this share of the radius beside the middle of a piece.
constexpr double kSideShare = 1e-3;

// Whether two pieces, cut into chords, touch or cross; neighbours only away from the vertex they share.
bool piecesMeet(const Seg& a, const Seg& b, bool neighbours) {
  const std::vector<Point> p = offset_judge::flattened({a}, 1e-4 * kRadius);
  const std::vector<Point> q = offset_judge::flattened({b}, 1e-4 * kRadius);
  const double gap = 1e-3 * kRadius;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    for (std::size_t j = 0; j + 1 < q.size(); ++j) {
      if (neighbours && (i + 2 >= p.size()) && j == 0) continue;
      const Seg u(p[i], p[i + 1], 0.0);
      const Seg v(q[j], q[j + 1], 0.0);
      if (std::min({u.dist(q[j]), u.dist(q[j + 1]), v.dist(p[i]), v.dist(p[i + 1])}) < gap) return true;
      const double s1 = offset_judge::cross(p[i + 1] - p[i], q[j] - p[i]);
      const double s2 = offset_judge::cross(p[i + 1] - p[i], q[j + 1] - p[i]);
      const double s3 = offset_judge::cross(q[j + 1] - q[j], p[i] - q[j]);
      const double s4 = offset_judge::cross(q[j + 1] - q[j], p[i + 1] - q[j]);
      if (s1 * s2 < 0 && s3 * s4 < 0) return true;
    }
  }
  return false;
}

bool isSimple(const Polyline& polyline, bool closed) {
  const std::vector<Seg> segs = offset_judge::segsOf(polyline);
  const std::size_t n = segs.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const bool next = j == i + 1;
      const bool wraps = closed && i == 0 && j == n - 1;
      if (piecesMeet(wraps ? segs[j] : segs[i], wraps ? segs[i] : segs[j], next || wraps)) return false;
    }
  return true;
}

// A closed outline about the origin, star-shaped before its arcs bulge; retried until simple.
Polyline randomClosed(kvge_test::Generator& random) {
  while (true) {
    const int count = std::uniform_int_distribution<int>(3, 16)(random);
    std::vector<double> angles;
    for (int k = 0; k < count; ++k) angles.push_back(RandomAngle(random));
    std::sort(angles.begin(), angles.end());
    Polyline polyline;
    for (double angle : angles) {
      const double bulge = Uniform(random, 0.0, 1.0) < 0.4 ? Uniform(random, -0.6, 0.6) : 0.0;
      polyline.push_back({std::polar(kRadius * Uniform(random, 0.3, 1.0), angle), bulge});
    }
    polyline.push_back({polyline.front().p, 0.0});
    const std::vector<Seg> segs = offset_judge::segsOf(polyline);
    const bool longEnough =
        segs.size() == polyline.size() - 1 && std::all_of(segs.begin(), segs.end(), [](const Seg& seg) {
          return std::abs(seg.b - seg.a) > kShortestDrawnShare * kRadius;
        });
    if (longEnough && isSimple(polyline, true)) return polyline;
  }
}

struct Case {
  Polyline source;
  double distance;
  Point side;
  double delta;  // the signed distance: positive to the left
};

// The offset of `source` by a random distance to the side of a random piece, beside the middle of the piece. A side
// point nearer to another piece than to its own (beside the thin tip of an outline, where another piece passes between
// it and its own) lies on that other piece's side and tells nothing of its own: none is drawn, and a sliver where
// every side point is such gives no case.
std::optional<Case> caseOf(kvge_test::Generator& random, Polyline source) {
  Case c;
  c.source = std::move(source);
  c.distance = kRadius * LogUniform(random, 0.01, 0.6);
  const std::vector<Seg> segs = offset_judge::segsOf(c.source);
  struct Side {
    Point point;
    double sense;
  };
  std::vector<Side> clear;
  for (std::size_t own = 0; own < segs.size(); ++own) {
    for (const double sense : {1.0, -1.0}) {
      const Point side = segs[own].at(0.5) + Point(0, 1) * segs[own].dir(0.5) * sense * (kSideShare * kRadius);
      bool nearestOwn = true;
      for (std::size_t k = 0; k < segs.size(); ++k)
        nearestOwn = nearestOwn && (k == own || segs[k].dist(side) > 2.0 * kSideShare * kRadius);
      if (nearestOwn) clear.push_back({side, sense});
    }
  }
  if (clear.empty()) return std::nullopt;
  const Side& side = clear[std::uniform_int_distribution<std::size_t>(0, clear.size() - 1)(random)];
  c.side = side.point;
  c.delta = side.sense * c.distance;
  return c;
}

Case randomCase(kvge_test::Generator& random, bool closed) {
  while (true) {
    Polyline source = randomClosed(random);
    if (!closed) {
      const auto keep = std::uniform_int_distribution<std::size_t>(2, source.size() - 1)(random);
      source.resize(keep);
      source.back().bulge = 0.0;
    }
    if (std::optional<Case> c = caseOf(random, std::move(source))) return *c;
  }
}

Motion randomMotion(kvge_test::Generator& random) {
  Motion motion;
  motion.turn = std::polar(1.0, RandomAngle(random));
  motion.scale = std::pow(10.0, Uniform(random, -3.0, 4.0));
  motion.shift =
      std::polar(2.0 * kRadius * motion.scale * std::pow(10.0, Uniform(random, -1.0, 4.0)), RandomAngle(random));
  return motion;
}

std::string describe(const Case& c, const Motion& motion) {
  std::ostringstream out;
  out.precision(17);
  out << "d " << c.distance * motion.scale << " side " << motion.apply(c.side) << " vertices";
  for (const auto& [p, bulge] : c.source) out << " " << motion.apply(p) << " " << bulge;
  return out.str();
}

int caseCount() {
  const char* asked = std::getenv("KVGE_RANDOM_OUTLINES");
  return asked != nullptr ? std::max(1, std::atoi(asked)) : 200;
}

// KVGE_RANDOM_SEED draws another set of outlines.
unsigned seed() {
  const char* asked = std::getenv("KVGE_RANDOM_SEED");
  return asked != nullptr ? static_cast<unsigned>(std::strtoul(asked, nullptr, 10)) : 20261230u;
}

TEST(RandomOutlineOffset, KeepsTheDistanceCoversTheOffsetAndKeepsItsSideAsItIsAndMoved) {
  kvge_test::Generator random(seed());
  const int count = caseCount();
  int offsets = 0;
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    const Case c = randomCase(random, i % 2 == 0);
    const offset_judge::Judge judge(c.source, c.delta, kJudgeShare * kRadius);
    for (const Motion& motion : {Motion{}, randomMotion(random)}) {
      ++offsets;
      const offset_judge::Verdict verdict = judge(offset_judge::offsetMoved(c.source, c.distance, c.side, motion));
      if (verdict.right) continue;
      if (++failures <= 12) std::printf("%s: %s\n", verdict.why.c_str(), describe(c, motion).c_str());
    }
  }
  std::printf("%d of %d offsets wrong or refused\n", failures, offsets);
  // At most one in ten thousand; none in the short run.
  EXPECT_LE(failures, offsets / 10000);
}

// A closed polygon (the random outline with its arcs made straight) walked from its vertex farthest from the origin.
Polyline randomPolygonFromItsTip(kvge_test::Generator& random) {
  Polyline polygon = randomClosed(random);
  for (auto& vertex : polygon) vertex.bulge = 0.0;
  const auto tip = std::max_element(polygon.begin(), polygon.end() - 1,
                                    [](const auto& a, const auto& b) { return std::abs(a.p) < std::abs(b.p); });
  return startedAt(polygon, static_cast<std::size_t>(tip - polygon.begin()));
}

// Two closed polygons that touch themselves: the second, half as large, lies beyond the first one's tip, across the
// line through the tip square to it, and the outline runs round the first, out along a neck of `neck` (none for a
// touch at the tip), round the second and back. Each polygon lies on its own side of that line, so they meet only at
// the tip and along the neck.
Polyline randomTouchingPolygons(kvge_test::Generator& random, double neck) {
  const Polyline first = randomPolygonFromItsTip(random);
  Polyline second = randomPolygonFromItsTip(random);
  const Point tip = first.front().p;
  const Point out = tip / std::abs(tip);
  // The second polygon turned so that its tip points back at the first one's, and halved.
  const Point secondTip = second.front().p;
  const Point turn = -out / (secondTip / std::abs(secondTip));
  const Point joint = tip + out * neck;
  for (auto& vertex : second) vertex.p = joint + (vertex.p - secondTip) * turn * 0.5;
  Polyline outline = first;
  if (neck > 0.0) outline.push_back({joint, 0.0});
  outline.insert(outline.end(), second.begin() + 1, second.end());
  if (neck > 0.0) outline.push_back({tip, 0.0});
  return outline;
}

// The length of a result.
double lengthOf(const Polyline& result) {
  double length = 0.0;
  for (const Seg& seg : offset_judge::segsOf(result)) length += seg.length();
  return length;
}

// Whether two offsets have the same loops, each up to its start and to `tol`.
bool sameLoops(const std::vector<Polyline>& a, const std::vector<Polyline>& b, double tol) {
  if (a.size() != b.size()) return false;
  const auto covers = [&](const Polyline& from, const Polyline& to) {
    const std::vector<Seg> segs = offset_judge::segsOf(to);
    for (Point p : offset_judge::samples(offset_judge::segsOf(from), 8))
      if (offset_judge::distanceTo(segs, p) > tol) return false;
    return true;
  };
  std::vector<bool> matched(b.size(), false);
  for (const Polyline& loop : a) {
    bool found = false;
    for (std::size_t k = 0; k < b.size() && !found; ++k) {
      found = !matched[k] && std::abs(lengthOf(loop) - lengthOf(b[k])) <= tol * (1.0 + loop.size()) &&
              covers(loop, b[k]) && covers(b[k], loop);
      if (found) matched[k] = true;
    }
    if (!found) return false;
  }
  return true;
}

TEST(RandomOutlineOffset, TheStartVertexOfAClosedOutlineChangesNothingAsItIsAndMoved) {
  kvge_test::Generator random(seed() + 1);
  // Every start of a closed outline costs an offset: a tenth as many outlines as the other test.
  const int count = std::max(1, caseCount() / 10);
  constexpr int kStartsTried = 6;
  int failures = 0;
  int compared = 0;
  for (int i = 0; i < count; ++i) {
    Polyline source;
    switch (i % 3) {
      case 0:
        source = randomClosed(random);
        break;
      case 1:
        source = randomTouchingPolygons(random, 0.0);
        break;
      default:
        source = randomTouchingPolygons(random, kRadius * Uniform(random, 0.1, 0.5));
        break;
    }
    const std::optional<Case> drawn = caseOf(random, std::move(source));
    if (!drawn) continue;
    const Case& c = *drawn;
    for (const Motion& motion : {Motion{}, randomMotion(random)}) {
      const std::vector<Polyline> first = offset_judge::offsetMoved(c.source, c.distance, c.side, motion);
      for (int k = 0; k < kStartsTried; ++k) {
        const auto start = std::uniform_int_distribution<std::size_t>(1, c.source.size() - 2)(random);
        const Polyline walked = startedAt(c.source, start);
        ++compared;
        if (sameLoops(first, offset_judge::offsetMoved(walked, c.distance, c.side, motion), kJudgeShare * kRadius))
          continue;
        if (++failures <= 12) std::printf("start %zu: %s\n", start, describe(c, motion).c_str());
      }
    }
  }
  std::printf("%d of %d offsets from another start differ\n", failures, compared);
  EXPECT_EQ(failures, 0);
}

}  // namespace
