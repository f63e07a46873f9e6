// Eight threads each make, query, offset and destroy their own curves of every exported 2D kind, and all query one
// shared polyline; under the thread checker (make tsan) any unguarded shared state shows up as a race.

#include <KvGe/KvGe.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace {

// The thread index also feeds the geometry, so the 8 × 20 = 160 rounds each work on their own
// size.
constexpr int kThreads = 8;
constexpr int kRounds = 20;

// Builds a closed outline of eight segments, straight sides alternating with corner arcs of radius
// 1. The bulge stored with a vertex shapes the segment that starts there. The size must exceed 2
// or the sides vanish: at size 10 each side runs from 1 to 9 and is 8 long.
ZqGePolyline2d roundedSquare(double size) {
  ZqArray<ZqGePoint2d> vertices;
  ZqGeKnotVector bulges;
  // A bulge is the tangent of a quarter of the arc's angle, so a turn of pi/2 gives tan(pi/8),
  // about 0.414.
  const double corner = std::tan(std::numbers::pi / 8);  // a quarter turn
  const double points[][3] = {{1, 0, 0},           {size - 1, 0, corner}, {size, 1, 0},     {size, size - 1, corner},
                              {size - 1, size, 0}, {1, size, corner},     {0, size - 1, 0}, {0, 1, corner}};
  for (const auto& [x, y, bulge] : points) {
    vertices.append(ZqGePoint2d(x, y));
    bulges.append(bulge);
  }
  // The last corner arc starts at (0, 1) and needs an end vertex, so the first vertex is repeated.
  // The extra zero bulge starts no segment and keeps both arrays the same length.
  vertices.append(vertices[0]);
  bulges.append(0.0);
  return ZqGePolyline2d(bulges, vertices);
}

// Everything one thread does in one round; false when an answer is not what the geometry says.
bool oneRound(int thread, int round, const ZqGePolyline2d& shared) {
  const double size = 10 + thread + round * 0.01;
  bool right = true;
  // Failures gather in a local flag instead of being reported from the worker. The bound grows
  // with the expected value, and a NaN compares false and so counts as wrong.
  auto near = [&](double a, double b) { right &= std::abs(a - b) < 1e-9 * (1 + std::abs(b)); };

  // The order matters: positions 1 (the line y = 1), 3 (the full circle) and last (the polyline)
  // are cast to their concrete types below.
  std::vector<std::unique_ptr<ZqGeCurve2d>> curves;
  curves.push_back(std::make_unique<ZqGeLineSeg2d>(ZqGePoint2d(0, 0), ZqGePoint2d(size, 0)));
  curves.push_back(std::make_unique<ZqGeLine2d>(ZqGePoint2d(0, 1), ZqGePoint2d(size, 1)));
  curves.push_back(std::make_unique<ZqGeRay2d>(ZqGePoint2d(0, 2), ZqGePoint2d(size, 2)));
  curves.push_back(std::make_unique<ZqGeCircArc2d>(ZqGePoint2d(0, 0), size));
  curves.push_back(std::make_unique<ZqGeCircArc2d>(ZqGePoint2d(0, 0), size, 0.0, 2.0, ZqGeVector2d(1, 0), false));
  curves.push_back(std::make_unique<ZqGeEllipArc2d>(ZqGePoint2d(0, 0), ZqGeVector2d(1, 0), ZqGeVector2d(0, 1), size,
                                                    size / 2, 0.0, 3.0));
  auto spline = std::make_unique<ZqGeNurbCurve2d>();
  ZqArray<ZqGePoint2d> fit;
  for (int i = 0; i < 6; ++i) fit.append(ZqGePoint2d(i, std::sin(i + thread)));
  spline->setFitData(fit, ZqGeVector2d(), ZqGeVector2d(), ZqGeTol(), false, true);
  curves.push_back(std::move(spline));
  curves.push_back(std::make_unique<ZqGePolyline2d>(roundedSquare(size)));

  for (const std::unique_ptr<ZqGeCurve2d>& curve : curves) {
    ZqGeInterval interval;
    curve->getInterval(interval);
    bool ok = false;
    const ZqGePoint2d p = curve->evalPoint(0.5 * (interval.lowerBound() + interval.upperBound()), &ok);
    if (ok) {
      const ZqGePoint2d foot = curve->closestPointTo(p, ZqGeContext::gTol, &ok);
      if (ok) near(foot.distanceTo(p), 0);
    }
    (void)curve->distanceTo(ZqGePoint2d(1, 7));
    (void)curve->paramOf(ZqGePoint2d(3, 1));
    (void)curve->isOn(ZqGePoint2d(size, 0));
    ZqGePoint2d low, high;
    curve->orthoBoundBlock().getMinMaxPoints(low, high);
  }

  const auto& circle = static_cast<const ZqGeCircArc2d&>(*curves[3]);
  int count = 0;
  ZqGePoint2d first, second;
  circle.intersectWith(static_cast<const ZqGeLinearEnt2d&>(*curves[1]), count, first, second);
  right &= count == 2;
  // Two circles of equal radius whose centres are one radius apart cross twice: for size 10 at (5,
  // ±8.66).
  circle.intersectWith(ZqGeCircArc2d(ZqGePoint2d(size, 0), size), count, first, second);
  right &= count == 2;

  auto& own = static_cast<ZqGePolyline2d&>(*curves.back());
  std::vector<ZqGePolyline2d*> offsets;
  // The size is read only once the call has succeeded, and before the split below uses the same
  // vector. The curves handed back are owned here, hence the delete loop.
  right &= own.GetOffsetCurves(0.5, ZqGePoint3d(size / 2, size / 2, 0), offsets, false) && offsets.size() == 1;
  ZqArray<double> params;
  params.append(1.5);
  right &= own.GetSplitCurves(params, offsets);
  for (ZqGePolyline2d* offset : offsets) delete offset;

  // The shared polyline: const queries only.
  near(shared.closestPointTo(ZqGePoint2d(5, -3)).distanceTo(ZqGePoint2d(5, -3)), 3);
  // Parameter 0.5 is halfway along the first side, which is 8 long.
  near(shared.distanceOfParam(0.5), 4);
  return right;
}

TEST(Threads, EachMakesQueriesOffsetsAndDestroysItsOwnCurves) {
  const ZqGePolyline2d shared = roundedSquare(10);
  // All workers may raise this counter, so it is atomic; otherwise the test itself would race.
  std::atomic<int> wrong = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round)
        if (!oneRound(t, round, shared)) ++wrong;
    });
  // Joining comes before the count is read and before the shared polyline, captured by reference,
  // goes out of scope.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
