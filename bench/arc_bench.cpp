// Circular arcs: making one, evaluating, projecting and intersecting with a line and a circle.

#include <KvGe/KvGe.h>
#include <benchmark/benchmark.h>

namespace {

// The end angle cycles through 2, 3 and 4, so successive iterations build different arcs.
void ArcMadeAndDestroyed(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    const ZqGeCircArc2d arc(ZqGePoint2d(0, 0), 10, 0.2, 2 + i++ % 3, ZqGeVector2d(1, 0), false);
    benchmark::DoNotOptimize(arc.endAng());
  }
}
BENCHMARK(ArcMadeAndDestroyed);

void ArcPoint(benchmark::State& state) {
  const ZqGeCircArc2d arc(ZqGePoint2d(0, 0), 10, 0.2, 2.7, ZqGeVector2d(1, 0), false);
  int i = 0;
  // The parameters run from 0.3 to 0.3 + 63/28 = 2.55, inside the arc's angles 0.2 to 2.7.
  for (auto _ : state) benchmark::DoNotOptimize(arc.evalPoint(0.3 + (i++ % 64) / 28.0));
}
BENCHMARK(ArcPoint);

void ArcClosestPoint(benchmark::State& state) {
  const ZqGeCircArc2d arc(ZqGePoint2d(0, 0), 10, 0.2, 2.7, ZqGeVector2d(1, 0), false);
  int i = 0;
  // The points (0..7, 13) lie outside the radius at angles from about 1.08 to 1.57, within the
  // arc's range, so the nearest point is never an arc end.
  for (auto _ : state) benchmark::DoNotOptimize(arc.closestPointTo(ZqGePoint2d(i++ % 8, 13)));
}
BENCHMARK(ArcClosestPoint);

void CircleMeetsLine(benchmark::State& state) {
  const ZqGeCircArc2d circle(ZqGePoint2d(0, 0), 10);
  // Passes about 2.94 from the centre, well under the radius 10, so there are two crossings.
  const ZqGeLine2d line(ZqGePoint2d(0, 3), ZqGePoint2d(1, 3.2));
  for (auto _ : state) {
    int count = 0;
    ZqGePoint2d first, second;
    benchmark::DoNotOptimize(circle.intersectWith(line, count, first, second));
  }
}
BENCHMARK(CircleMeetsLine);

void CircleMeetsCircle(benchmark::State& state) {
  // The centres are about 12.37 apart, between 10 - 7 and 10 + 7, so the circles cross twice.
  const ZqGeCircArc2d a(ZqGePoint2d(0, 0), 10), b(ZqGePoint2d(12, 3), 7);
  for (auto _ : state) {
    int count = 0;
    ZqGePoint2d first, second;
    benchmark::DoNotOptimize(a.intersectWith(b, count, first, second));
  }
}
BENCHMARK(CircleMeetsCircle);

}  // namespace
