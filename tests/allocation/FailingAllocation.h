#pragma once

// The allocation tests' own global operator new (FailingAllocation.cpp): it counts the blocks that are live, and once
// armed it fails the n-th allocation, so that a test can walk a failure through every allocation of a call.

namespace failing_allocation {

/// Makes the `n`-th allocation from now fail (counting from 1).
void armAt(long n);
/// Stops failing; answers how many allocations were asked for since `armAt`, the failing one included.
long disarm();
/// The blocks allocated through operator new and not yet released.
long liveBlocks();

}  // namespace failing_allocation
