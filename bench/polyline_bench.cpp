// Offsetting gears of lines and arcs, and the closest point on a long polyline, against a plain loop over the
// same segments.

#include <KvGe/KvGe.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Vertex {
  double x, y, bulge;
};

// Four segments a tooth, whole teeth only.
int teethOf(int segments) { return segments / 4; }

double gearRadius(int segments) { return 10.0 * teethOf(segments) / (2 * std::numbers::pi); }

// Closed and counter-clockwise; each tooth is a flank, a tip arc, a flank and a root arc.
std::vector<Vertex> gear(int segments) {
  const double root = gearRadius(segments), pitch = 2 * std::numbers::pi / teethOf(segments);
  const Vertex tooth[] = {{0, root, 0},
                          {.15, root + 4, std::tan(.3 * pitch / 4)},
                          {.45, root + 4, 0},
                          {.6, root, std::tan(.4 * pitch / 4)}};
  std::vector<Vertex> outline;
  for (int k = 0; k < teethOf(segments); ++k)
    for (const auto& [phase, radius, bulge] : tooth)
      outline.push_back({radius * std::cos((k + phase) * pitch), radius * std::sin((k + phase) * pitch), bulge});
  outline.push_back(outline.front());
  return outline;
}

ZqGePolyline2d polylineOf(const std::vector<Vertex>& outline) {
  ZqArray<ZqGePoint2d> vertices;
  ZqGeKnotVector bulges;
  for (const Vertex& v : outline) {
    vertices.append(ZqGePoint2d(v.x, v.y));
    bulges.append(v.bulge);
  }
  return ZqGePolyline2d(bulges, vertices);
}

// Spread query points on a circle outside the gear.
ZqGePoint2d queryPoint(int segments, int i) {
  const double spread = std::fmod((i % 64 + 0.5) * 0.6180339887498949, 1.0);
  const double radius = gearRadius(segments) + 7;
  return ZqGePoint2d(radius * std::cos(6.28 * spread), radius * std::sin(6.28 * spread));
}

// Offsets a gear; the second argument is the distance in tenths (5: the teeth stay, 30: they vanish inwards), the
// third is 1 to offset outwards.
void OffsetGear(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  const double distance = state.range(1) / 10.0;
  const bool outwards = state.range(2) != 0;
  ZqGePolyline2d outline = polylineOf(gear(segments));
  for (auto _ : state) {
    std::vector<ZqGePolyline2d*> offsets;
    const bool ok = outline.GetOffsetCurves(distance, ZqGePoint3d(0, 0, 0), offsets, outwards);
    benchmark::DoNotOptimize(ok);
    for (ZqGePolyline2d* offset : offsets) delete offset;
  }
  state.SetItemsProcessed(state.iterations() * segments);
}
BENCHMARK(OffsetGear)
    ->ArgNames({"segments", "tenths", "outwards"})
    ->ArgsProduct({{100, 1000, 10000}, {5, 30}, {0}})
    ->ArgsProduct({{100, 1000, 10000}, {5}, {1}})
    ->Unit(benchmark::kMicrosecond);

// An open road of `pieces` pieces that swings left and right in arcs joined by straight stretches.
std::vector<Vertex> road(int pieces) {
  std::vector<Vertex> outline;
  double x = 0, y = 0, heading = 0;
  for (int i = 0; i < pieces; ++i) {
    const double spread = std::fmod((i % 64 + 0.5) * 0.6180339887498949, 1.0);
    const double bulge = i % 2 ? std::tan((i % 4 == 1 ? 0.6 : -0.6) / 4) : 0.0, length = 3 + 2 * spread;
    outline.push_back({x, y, bulge});
    const double sweep = 4 * std::atan(bulge);
    const double chord = bulge == 0 ? length : length * std::sin(sweep / 2) / (sweep / 2);
    x += chord * std::cos(heading + sweep / 2);
    y += chord * std::sin(heading + sweep / 2);
    heading += sweep;
  }
  outline.push_back({x, y, 0});
  return outline;
}

// Offsets an open road of 1,000 pieces; the argument is the distance in tenths, to the left when positive.
void OffsetRoad(benchmark::State& state) {
  const double delta = state.range(0) / 10.0;
  const std::vector<Vertex> outline = road(1000);
  // The side point lies just beside the middle of the first piece, on the side of the offset.
  const Vertex a = outline[0], b = outline[1];
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy), step = std::copysign(1e-3, delta);
  const ZqGePoint3d side((a.x + b.x) / 2 - step * dy / length, (a.y + b.y) / 2 + step * dx / length, 0);
  ZqGePolyline2d polyline = polylineOf(outline);
  for (auto _ : state) {
    std::vector<ZqGePolyline2d*> offsets;
    const bool ok = polyline.GetOffsetCurves(std::abs(delta), side, offsets, false);
    benchmark::DoNotOptimize(ok);
    for (ZqGePolyline2d* offset : offsets) delete offset;
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(OffsetRoad)->Arg(10)->Arg(-25)->Unit(benchmark::kMicrosecond);

void PolylineClosestPoint(benchmark::State& state) {
  const ZqGePolyline2d polyline = polylineOf(gear(1000));
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(polyline.closestPointTo(queryPoint(1000, i++)));
}
BENCHMARK(PolylineClosestPoint);

// The yardstick of the closest point: the distance to every segment and arc of the gear in a plain loop.
void PlainLoopDistance(benchmark::State& state) {
  const std::vector<Vertex> outline = gear(1000);
  int i = 0;
  for (auto _ : state) {
    const ZqGePoint2d q = queryPoint(1000, i++);
    double best = INFINITY;
    for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
      const Vertex a = outline[k], b = outline[k + 1];
      const double dx = b.x - a.x, dy = b.y - a.y, px = q.x - a.x, py = q.y - a.y;
      if (a.bulge == 0) {
        const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(px - t * dx, py - t * dy));
        continue;
      }
      const double c = (1 - a.bulge * a.bulge) / (4 * a.bulge), cx = dx / 2 - c * dy, cy = dy / 2 + c * dx;
      const double qx = px - cx, qy = py - cy;  // the gear's arcs are short and counter-clockwise
      if (cy * qx - cx * qy >= 0 && qx * (dy - cy) - qy * (dx - cx) >= 0)
        best = std::min(best, std::abs(std::hypot(qx, qy) - std::hypot(cx, cy)));
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(PlainLoopDistance);

void SplitGear(benchmark::State& state) {
  const ZqGePolyline2d polyline = polylineOf(gear(1000));
  ZqGeInterval interval;
  polyline.getInterval(interval);
  ZqArray<double> params;
  for (double fraction : {0.1, 0.4, 0.7}) params.append(fraction * interval.upperBound());
  for (auto _ : state) {
    std::vector<ZqGePolyline2d*> parts;
    if (!polyline.GetSplitCurves(params, parts)) state.SkipWithError("the split failed");
    for (ZqGePolyline2d* part : parts) delete part;
  }
}
BENCHMARK(SplitGear)->Unit(benchmark::kMicrosecond);

}  // namespace
