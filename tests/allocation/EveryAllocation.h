#pragma once

// Walks a failure through every allocation of a piece of work: the n-th allocation fails, for n = 1, 2, ... until the
// work runs through. Each run must end either in success or in a report of memory running out, std::bad_alloc or a
// GkError with code 9 (any other error means that the failure was taken for bad data), and must leak nothing.

#include <KvGe/GkError.h>
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "allocation/FailingAllocation.h"

namespace failing_allocation {

/// What one run came to.
enum class Outcome { kCompleted, kOutOfMemory };

/// The out-of-memory code of GkError.
constexpr int kOutOfMemoryCode = 9;

/// Runs `work` once with no failure (filling what the library keeps for reuse), then with each allocation of `heap`
/// failing in turn. Before each run `setUp` makes what the work needs, with no allocation failing; after it `check`
/// judges the outcome and drops what `setUp` made. Stops at the first run that fails the test. Returns how many
/// allocations the whole work makes.
inline long failEachAllocation(const std::function<void()>& setUp, const std::function<void()>& work,
                               const std::function<void(Outcome)>& check, Heap heap = Heap::kWhole) {
  const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
  const int failuresBefore = result.total_part_count();
  setUp();
  work();
  check(Outcome::kCompleted);
  for (long n = 1;; ++n) {
    const long liveBefore = liveBlocks();
    setUp();
    armAt(n, heap);
    Outcome outcome = Outcome::kCompleted;
    int code = kOutOfMemoryCode;
    try {
      work();
    } catch (const std::bad_alloc&) {
      outcome = Outcome::kOutOfMemory;
    } catch (const GkError& error) {
      outcome = Outcome::kOutOfMemory;
      code = error.code();
    }
    const bool reachedEnd = disarm() < n;
    EXPECT_EQ(code, kOutOfMemoryCode) << "allocation " << n << " failed and was reported as another error";
    if (reachedEnd) {
      EXPECT_EQ(outcome, Outcome::kCompleted) << "with no allocation failing";
    }
    check(outcome);
    EXPECT_EQ(liveBlocks(), liveBefore) << "allocation " << n << " failed and memory leaked";
    if (reachedEnd) return n - 1;
    if (result.total_part_count() > failuresBefore) return n;
  }
}

}  // namespace failing_allocation
