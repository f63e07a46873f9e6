// Bulge polylines from arbitrary numbers: every query, a split and an offset. A success must come with finite
// values, and neither the split nor the offset may change the source.

#include <KvGe/KvGe.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"

namespace {

bool sameData(const ZqGePolyline2d& polyline, const ZqArray<ZqGePoint2d>& vertices, const ZqArray<double>& bulges) {
  ZqArray<ZqGePoint2d> nowVertices;
  ZqArray<double> nowBulges;
  polyline.GetData(nowVertices, nowBulges);
  if (nowVertices.length() != vertices.length() || nowBulges.length() != bulges.length()) return false;
  // Compared bit for bit, so that a NaN compares equal to itself.
  const auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  for (int i = 0; i < vertices.length(); ++i)
    if (!same(nowVertices[i].x, vertices[i].x) || !same(nowVertices[i].y, vertices[i].y)) return false;
  for (int i = 0; i < bulges.length(); ++i)
    if (!same(nowBulges[i], bulges[i])) return false;
  return true;
}

bool allFinite(const ZqArray<ZqGePoint2d>& vertices, const ZqArray<double>& bulges) {
  for (const ZqGePoint2d& v : vertices)
    if (!isFinitePoint(v)) return false;
  for (double b : bulges)
    if (!isFinite(b)) return false;
  return true;
}

// Results must be finite polylines; `copiesAllowed` accepts a copy of unusable data (a split without parameters
// copies its source as it is).
void checkResults(std::vector<ZqGePolyline2d*>& results, bool copiesAllowed = false) {
  for (ZqGePolyline2d* result : results) {
    ZqArray<ZqGePoint2d> vertices;
    ZqArray<double> bulges;
    result->GetData(vertices, bulges);
    if (!copiesAllowed) {
      FUZZ_CHECK(vertices.length() >= 2);
      FUZZ_CHECK(allFinite(vertices, bulges));
    }
    delete result;
  }
  results.clear();
}

void query(const ZqGePolyline2d& polyline, FuzzInput& in) {
  bool ok = false;
  ZqGeInterval interval;
  polyline.getInterval(interval);
  for (int i = in.count(6); i > 0; --i) {
    const double t = in.byte() % 2 ? in.number() : interval.upperBound() * (in.byte() / 255.0);
    const ZqGePoint2d p = polyline.evalPoint(t, &ok);
    if (ok) FUZZ_CHECK(isFinitePoint(p));
    const ZqGeVector2d d = polyline.getFirstDeriv(t, &ok);
    if (ok) FUZZ_CHECK(isFinitePoint(d));
    const double s = polyline.distanceOfParam(t, &ok);
    if (ok) FUZZ_CHECK(isFinite(s));
    const double back = polyline.paramOfDis(in.number(), &ok);
    if (ok) FUZZ_CHECK(isFinite(back));
  }
  for (int i = in.count(4); i > 0; --i) {
    const double x = in.number();
    const ZqGePoint2d q(x, in.number());
    const ZqGePoint2d c = polyline.closestPointTo(q, ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK(isFinitePoint(c));
    const double t = polyline.paramOf(q, ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK(isFinite(t));
    const double s = polyline.distanceTo(q, ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK(isFinite(s));
    (void)polyline.isOn(q);
  }
  ZqGePoint2d end;
  if (polyline.hasStartPoint(end)) FUZZ_CHECK(isFinitePoint(end));
  if (polyline.hasEndPoint(end)) FUZZ_CHECK(isFinitePoint(end));
  ZqGePoint2d low, high;
  polyline.orthoBoundBlock().getMinMaxPoints(low, high);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  ZqArray<ZqGePoint2d> vertices;
  ZqGeKnotVector bulges;
  const int count = in.count(40);
  const bool closed = in.byte() % 2 == 0;
  for (int i = 0; i < count; ++i) {
    const double x = in.number();
    vertices.append(ZqGePoint2d(x, in.number()));
    // Mostly straight pieces and moderate bulges, so that offsets get far enough to be interesting.
    const std::uint8_t kind = in.byte();
    bulges.append(kind % 3 == 0 ? 0.0 : kind % 3 == 1 ? (static_cast<int>(in.byte()) - 128) / 64.0 : in.number());
  }
  if (closed && count > 1) {
    vertices.append(vertices[0]);
    bulges.append(0.0);
  }
  ZqGePolyline2d polyline(bulges, vertices);
  ZqArray<ZqGePoint2d> givenVertices;
  ZqArray<double> givenBulges;
  polyline.GetData(givenVertices, givenBulges);

  query(polyline, in);

  std::vector<ZqGePolyline2d*> results;
  ZqArray<double> params;
  ZqGeInterval interval;
  polyline.getInterval(interval);
  for (int i = in.count(4); i > 0; --i)
    params.append(in.byte() % 2 ? in.number() : interval.upperBound() * (in.byte() / 255.0));
  (void)polyline.GetSplitCurves(params, results);
  checkResults(results, !allFinite(givenVertices, givenBulges) || givenVertices.length() < 2);
  FUZZ_CHECK(sameData(polyline, givenVertices, givenBulges));

  const double distance = in.number();
  const double x = in.number();
  const ZqGePoint3d side(x, in.number(), 0.0);
  const bool flip = in.byte() % 2 == 1;
  if (polyline.GetOffsetCurves(distance, side, results, flip)) {
    checkResults(results);
  } else {
    FUZZ_CHECK(results.empty());
  }
  FUZZ_CHECK(sameData(polyline, givenVertices, givenBulges));
  return 0;
}
