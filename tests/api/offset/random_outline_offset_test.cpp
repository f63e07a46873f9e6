// Random simple outlines, closed and open, of segments and arcs, offset as they are and moved (turned, scaled by 1e-3
// to 1e4 and shifted up to 1e4 times their size), each result judged from geometry after moving it back. CI runs a
// few hundred; KVGE_RANDOM_OUTLINES=30000 runs the 60,000 offsets of the full check.
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGePolyline2d.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "api/offset/OffsetJudge.h"
#include "support/Random.h"

namespace {

using offset_judge::Motion;
using offset_judge::Point;
using offset_judge::Polyline;
using offset_judge::Seg;

constexpr double kRadius = 10.0;
// Pieces no shorter than this share of the radius, so that every piece is one the judge asks to be offset.
constexpr double kShortestDrawnShare = 0.03;
// The judge's allowance, relative to the radius: a little more than the offset's own tolerances at this size.
constexpr double kJudgeShare = 3e-4;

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

Case randomCase(kvge_test::Generator& random, bool closed) {
  Case c;
  c.source = randomClosed(random);
  if (!closed) {
    const auto keep = std::uniform_int_distribution<std::size_t>(2, c.source.size() - 1)(random);
    c.source.resize(keep);
    c.source.back().bulge = 0.0;
  }
  c.distance = kRadius * LogUniform(random, 0.01, 0.6);
  const std::vector<Seg> segs = offset_judge::segsOf(c.source);
  const Seg& seg = segs[std::uniform_int_distribution<std::size_t>(0, segs.size() - 1)(random)];
  const double sense = Uniform(random, 0.0, 1.0) < 0.5 ? 1.0 : -1.0;
  c.side = seg.at(0.5) + Point(0, 1) * seg.dir(0.5) * sense * (1e-3 * kRadius);
  c.delta = sense * c.distance;
  return c;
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

TEST(RandomOutlineOffset, KeepsTheDistanceCoversTheOffsetAndKeepsItsSideAsItIsAndMoved) {
  kvge_test::Generator random(20261230);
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

}  // namespace
