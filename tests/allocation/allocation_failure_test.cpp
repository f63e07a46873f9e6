// Every allocation of an offset and of a split fails in turn: each attempt must end in std::bad_alloc or a plain
// false, leave the source as it was, and leak nothing.

#include <KvGe/KvGe.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <numbers>
#include <vector>

#include "allocation/FailingAllocation.h"

namespace {

using failing_allocation::armAt;
using failing_allocation::disarm;
using failing_allocation::liveBlocks;

struct Data {
  ZqArray<ZqGePoint2d> vertices;
  ZqArray<double> bulges;
};

Data dataOf(const ZqGePolyline2d& polyline) {
  Data data;
  polyline.GetData(data.vertices, data.bulges);
  return data;
}

bool same(const Data& a, const Data& b) {
  if (a.vertices.length() != b.vertices.length() || a.bulges.length() != b.bulges.length()) return false;
  for (int i = 0; i < a.vertices.length(); ++i)
    if (a.vertices[i].x != b.vertices[i].x || a.vertices[i].y != b.vertices[i].y) return false;
  for (int i = 0; i < a.bulges.length(); ++i)
    if (a.bulges[i] != b.bulges[i]) return false;
  return true;
}

// A small gear of lines and arcs, closed, whose inward offset loses nothing and whose outward one mitres.
ZqGePolyline2d gear(int teeth) {
  ZqArray<ZqGePoint2d> vertices;
  ZqGeKnotVector bulges;
  const double pitch = 2 * std::numbers::pi / teeth, root = 10;
  const double phases[] = {0, .15, .45, .6};
  const double radii[] = {root, root + 3, root + 3, root};
  const double tooth[] = {0, std::tan(.3 * pitch / 4), 0, std::tan(.4 * pitch / 4)};
  for (int k = 0; k < teeth; ++k)
    for (int j = 0; j < 4; ++j) {
      vertices.append(
          ZqGePoint2d(radii[j] * std::cos((k + phases[j]) * pitch), radii[j] * std::sin((k + phases[j]) * pitch)));
      bulges.append(tooth[j]);
    }
  vertices.append(vertices[0]);
  bulges.append(0.0);
  return ZqGePolyline2d(bulges, vertices);
}

// Runs `work` with the n-th allocation failing, for n = 1, 2, ... until it runs through; returns how many
// allocations the whole run made.
long failEachAllocation(const ZqGePolyline2d& source, const std::function<bool(std::vector<ZqGePolyline2d*>&)>& work) {
  const Data given = dataOf(source);
  {
    // A first run fills what the library keeps for reuse, so that later runs measure only their own memory.
    std::vector<ZqGePolyline2d*> out;
    EXPECT_TRUE(work(out));
    for (ZqGePolyline2d* p : out) delete p;
  }
  for (long n = 1;; ++n) {
    std::vector<ZqGePolyline2d*> out;
    out.reserve(64);  // the caller's own allocation stays out of the count
    const long liveBefore = liveBlocks();
    armAt(n);
    bool ok = false;
    bool threw = false;
    try {
      ok = work(out);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    const bool reachedEnd = disarm() < n;
    if (threw || !ok) {
      EXPECT_TRUE(out.empty()) << "allocation " << n << " failed, yet results came back";
    }
    for (ZqGePolyline2d* p : out) delete p;
    out.clear();
    EXPECT_EQ(liveBlocks(), liveBefore) << "allocation " << n << " failed and memory leaked";
    EXPECT_TRUE(same(dataOf(source), given)) << "allocation " << n << " failed and the source changed";
    if (reachedEnd) {
      EXPECT_TRUE(ok) << "with no allocation failing";
      return n - 1;
    }
    if (testing::Test::HasFailure()) return n;
  }
}

TEST(AllocationFailure, EveryFailingAllocationOfAnOffsetThrowsOrFailsCleanly) {
  ZqGePolyline2d source = gear(6);
  for (double distance : {0.4, -0.4}) {
    SCOPED_TRACE(distance);
    const long made = failEachAllocation(source, [&](std::vector<ZqGePolyline2d*>& out) {
      return source.GetOffsetCurves(distance, ZqGePoint3d(0, 0, 0), out, false);
    });
    EXPECT_GT(made, 10);
  }
}

TEST(AllocationFailure, EveryFailingAllocationOfASplitThrowsOrFailsCleanly) {
  const ZqGePolyline2d source = gear(4);
  ZqArray<double> params;
  params.append(2.5);
  params.append(0.25);
  params.append(9.0);
  const long made =
      failEachAllocation(source, [&](std::vector<ZqGePolyline2d*>& out) { return source.GetSplitCurves(params, out); });
  EXPECT_GT(made, 3);
}

}  // namespace
