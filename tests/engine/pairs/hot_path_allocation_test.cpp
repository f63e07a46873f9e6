// Evaluating, projecting onto and intersecting lines and circular arcs run in every exported curve query: they must
// not touch the heap. The global allocation functions of this test program count their calls, so the test sees every
// allocation that the engine makes on the way, however deep.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <numbers>

#include "engine/core/CRealArray.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "engine/curves/CRay.h"
#include "engine/curves/CUnboundedLine.h"
#include "engine/pairs/CurveIntersection.h"

namespace {

std::atomic<long> gAllocations{0};

void* CountedAllocation(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Every form that allocates with malloc frees with free, so sanitizers see matching pairs. The compiler cannot see
// that these replacements belong together when it inlines a delete into a caller of new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// The allocations made by `work`.
template <class Work>
long AllocationsOf(Work&& work) {
  const long before = gAllocations.load();
  work();
  return gAllocations.load() - before;
}

TEST(HotPathAllocation, CountingSeesAnAllocation) {
  // The counter itself must work, or the tests below prove nothing.
  EXPECT_GE(AllocationsOf([] { delete new CLine(); }), 1);
}

TEST(HotPathAllocation, LinesAndArcsNeverAllocate) {
  const CLine segment(ZqGePoint3d(-3, 0.5, 0), ZqGePoint3d(3, 0.25, 0));
  const CLine crossing(ZqGePoint3d(0.1, -4, 0), ZqGePoint3d(0.2, 4, 0));
  const CRay ray(ZqGePoint3d(-5, -5, 0), ZqGeVector3d(1, 1.1, 0));
  const CUnboundedLine unbounded(ZqGePoint3d(0, 0.3, 0), ZqGeVector3d(1, -0.2, 0));
  const CEllipArc circle(ZqGePoint3d(0, 0, 0), ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 2, 0), 0, 2 * std::numbers::pi);
  const CEllipArc arc(ZqGePoint3d(1, 1, 0), ZqGeVector3d(0, 1.5, 0), ZqGeVector3d(-1.5, 0, 0), 0.3, 4.0);
  const CEllipArc clockwise(ZqGePoint3d(-1, 0.5, 0), ZqGeVector3d(1.8, 0, 0), ZqGeVector3d(0, -1.8, 0), 0, 5.0);
  // Elliptical arcs follow the same closed forms and keep off the heap too.
  const CEllipArc ellipse(ZqGePoint3d(0.5, 0, 0), ZqGeVector3d(2.5, 0.5, 0), ZqGeVector3d(-0.2, 1, 0), 0, 5.5);
  const CCurve* curves[] = {&segment, &crossing, &ray, &unbounded, &circle, &arc, &clockwise, &ellipse};
  // Result arrays as a caller keeps them: crossings of two such curves fit in their own storage.
  CRealArray params1;
  CRealArray params2;
  int crossings = 0;
  for (const CCurve* first : curves) {
    for (const CCurve* second : curves) {
      if (first == second) continue;
      const long allocations = AllocationsOf([&] {
        ZqGePoint3d point;
        ZqGeVector3d tangent;
        double t = 0.0;
        double distance = 0.0;
        first->Evaluate(0.5, point);
        first->EvaluateWithTangent(0.5, point, tangent);
        first->ProjectPoint(ZqGePoint3d(0.7, -0.4, 0), point, t, distance, 1e-9, 1e30);
        first->ClosestPoint(ZqGePoint3d(0.7, -0.4, 0), point, t, distance, false);
        EXPECT_EQ(IntersectCurves(*first, *second, params1, params2, 1e-9), kGeoOk);
      });
      EXPECT_EQ(allocations, 0) << "curves " << first->TypeCode() << " and " << second->TypeCode();
      crossings += params1.Count();
    }
  }
  // The pairs do cross, so the test also ran the recording of results.
  EXPECT_GT(crossings, 40);
}

}  // namespace
