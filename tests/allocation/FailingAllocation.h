#pragma once

// The allocation tests' own heap (FailingAllocation.cpp): malloc and its kin, and the global operator new on top of
// them. It counts the blocks that are live, and once armed it fails the n-th allocation, whoever asks (the library's
// operator new, its object pools, its kernel arrays, the spline library), so that a test can walk a failure through
// every allocation of a call.

namespace failing_allocation {

/// Which allocations count and may fail: all of them, or only those made through operator new.
enum class Heap { kWhole, kOperatorNew };

/// Makes the `n`-th allocation from now fail (counting from 1), counting those of `heap`.
void armAt(long n, Heap heap = Heap::kWhole);
/// Stops failing; answers how many allocations were asked for since `armAt`, the failing one included.
long disarm();
/// The blocks allocated and not yet released.
long liveBlocks();

}  // namespace failing_allocation
