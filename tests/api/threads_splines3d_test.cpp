// Eight threads each make, query, copy and destroy their own splines, planes, 3D lines and the 3D values that take a
// plane; under the thread checker (make tsan) any unguarded shared state in the kernel, its pools or the spline
// engine shows up as a race.

#include <KvGe/KvGe.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 20;

// A clamped cubic on uniform knots with `points` as its control points.
ZqGeNurbCurve2d clampedCubic(const ZqArray<ZqGePoint2d>& points) {
  const int n = points.length();
  ZqArray<double> knots;
  for (int i = -3; i <= n; ++i) knots.append(std::clamp(i, 0, n - 3));
  ZqGeNurbCurve2d spline;
  spline.set(3, knots, points, ZqArray<double>(), false);
  return spline;
}

// Everything one thread does in one round, each answer checked against the geometry (the checks are thread-safe).
void oneRound(int thread, int round) {
  const double lift = thread + round * 0.01;
  auto near = [](double a, double b) { EXPECT_NEAR(a, b, 1e-9 * (1 + std::abs(b))); };

  // Splines: a definition, a fit through points and control points alone, each queried, copied and destroyed. A
  // clamped spline passes through its end control points, and a fit through its fit points.
  ZqArray<ZqGePoint2d> points;
  for (int i = 0; i < 8; ++i) points.append(ZqGePoint2d(i, lift + std::sin(i + thread)));
  std::vector<std::unique_ptr<ZqGeNurbCurve2d>> splines;
  splines.push_back(std::make_unique<ZqGeNurbCurve2d>(clampedCubic(points)));
  splines.push_back(std::make_unique<ZqGeNurbCurve2d>());
  splines.back()->setFitData(points, ZqGeVector2d(), ZqGeVector2d(), ZqGeTol(), false, true);
  splines.push_back(std::make_unique<ZqGeNurbCurve2d>());
  EXPECT_TRUE(splines.back()->set(points));
  for (const std::unique_ptr<ZqGeNurbCurve2d>& spline : splines) {
    near(spline->startPoint().distanceTo(points[0]), 0);
    near(spline->endPoint().distanceTo(points[points.length() - 1]), 0);
    const ZqGeNurbCurve2d copy(*spline);
    const double middle = 0.5 * (copy.startParam() + copy.endParam());
    const ZqGePoint2d p = copy.evalPoint(middle);
    bool ok = false;
    const ZqGePoint2d foot = copy.closestPointTo(p, ZqGeContext::gTol, &ok);
    EXPECT_TRUE(ok);
    near(foot.distanceTo(p), 0);
    // The length along the curve to the foot of a point of the curve is the length to its parameter.
    near(copy.distanceTo(p), copy.distanceOfParam(middle));
    ZqGePoint2d low, high;
    copy.orthoBoundBlock().getMinMaxPoints(low, high);
    EXPECT_TRUE(low.x <= p.x && p.x <= high.x && low.y <= p.y && p.y <= high.y);
  }
  const auto& fit = *splines[1];
  for (const ZqGePoint2d& point : points) near(fit.closestPointTo(point).distanceTo(point), 0);
  ZqGeNurbCurve2d moved(fit);
  moved.transformBy(ZqGeMatrix2d::translation(ZqGeVector2d(0, 1)));
  near(moved.startPoint().y, points[0].y + 1);

  // Planes: a plane of the thread's own, set to each coordinate plane in turn, copied and compared; the shared
  // coordinate planes are only read.
  const ZqGePlane* coordinatePlanes[] = {&ZqGePlane::kXYPlane, &ZqGePlane::kYZPlane, &ZqGePlane::kZXPlane};
  const ZqGePoint3d p(1 + lift, 2, 3);
  const ZqGePoint2d onPlane[] = {ZqGePoint2d(p.x, p.y), ZqGePoint2d(p.y, p.z), ZqGePoint2d(p.z, p.x)};
  for (int which = 0; which < 3; ++which) {
    auto plane = std::make_unique<ZqGePlane>();
    plane->Init(which);
    const ZqGePlane copy(*plane);
    EXPECT_TRUE(copy == *coordinatePlanes[which]);
    near(p.convert2d(copy).distanceTo(onPlane[which]), 0);
    near(p.convert2d(*coordinatePlanes[which]).distanceTo(onPlane[which]), 0);
    const ZqGeMatrix3d mirror = ZqGeMatrix3d::mirroring(copy);
    const ZqGePoint3d twice = ZqGePoint3d(p).transformBy(mirror).transformBy(mirror);
    near(twice.distanceTo(p), 0);
  }

  // 3D lines: made, copied and set; they hold no geometry.
  auto line = std::make_unique<ZqGeLine3d>(ZqGePoint3d(0, 0, lift), ZqGePoint3d(1, 0, lift));
  ZqGeLine3d copy(*line);
  copy.set(ZqGePoint3d(0, lift, 0), ZqGeVector3d(0, 0, 1));
  *line = copy;
}

TEST(ThreadsSplines3d, EachMakesQueriesAndDestroysItsOwnSplinesPlanesAndLines) {
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int round = 0; round < kRounds; ++round) oneRound(t, round);
    });
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
