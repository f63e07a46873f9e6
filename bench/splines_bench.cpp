// Splines: evaluating and projecting onto a clamped cubic of 50 control points, and fitting a cubic through 1,000.

#include <KvGe/KvGe.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

ZqArray<ZqGePoint2d> wave(int count) {
  ZqArray<ZqGePoint2d> points;
  for (int i = 0; i < count; ++i) points.append(ZqGePoint2d(i, 5 * std::sin(0.7 * i)));
  return points;
}

// The clamped cubic on uniform knots over [0, 47] with the wave's 50 points as its control points.
ZqGeNurbCurve2d waveSpline() {
  ZqArray<double> knots;
  for (int i = -3; i <= 50; ++i) knots.append(std::clamp(i, 0, 47));
  ZqGeNurbCurve2d spline;
  spline.set(3, knots, wave(50), ZqArray<double>(), false);
  return spline;
}

void SplinePoint(benchmark::State& state) {
  const ZqGeNurbCurve2d spline = waveSpline();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(spline.evalPoint((i++ * 29 % 64) * 0.73));
}
BENCHMARK(SplinePoint);

void SplineClosestPoint(benchmark::State& state) {
  const ZqGeNurbCurve2d spline = waveSpline();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(spline.closestPointTo(ZqGePoint2d(5 + (i++ % 64) * 0.6, 7)));
}
BENCHMARK(SplineClosestPoint);

void SplineThroughPoints(benchmark::State& state) {
  const ZqArray<ZqGePoint2d> points = wave(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ZqGeNurbCurve2d fit;
    fit.setFitData(points, ZqGeVector2d(), ZqGeVector2d(), ZqGeTol(), false, true);
    benchmark::DoNotOptimize(fit.endParam());
  }
}
BENCHMARK(SplineThroughPoints)->Arg(1000);

}  // namespace
