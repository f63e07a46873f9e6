#include "foundation/pool/GkGeImplPool.h"

#include <KvGe/GkError.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "foundation/context/GkGeErrorCode.h"

namespace {

// The registry of pools. The library has fewer than thirty pooled classes; the table's size is a limit, not a need.
constexpr int kRegistryCapacity = 128;

struct PoolRegistry {
  GkCriticalSection lock;
  GkGeImplPoolBase* pools[kRegistryCapacity] = {};
  int count = 0;
};
constinit PoolRegistry gRegistry;

void* heapAllocate(std::size_t bytes) { return std::malloc(bytes); }
std::atomic<GkGeImplPoolBase::BlockAllocator> gAllocator{&heapAllocate};

}  // namespace

void GkGeImplPoolBase::setBlockAllocator(BlockAllocator allocator) noexcept {
  gAllocator.store(allocator ? allocator : &heapAllocate);
}

int GkGeImplPoolBase::createdPoolCount() {
  const std::lock_guard guard(gRegistry.lock);
  return gRegistry.count;
}

void GkGeImplPoolBase::create(void (*exitRoutine)()) {
  const std::lock_guard guard(gRegistry.lock);
  if (isReady()) return;  // another thread created it while this one waited
  if (!initialised_) {
    initialised_ = true;
    if (gRegistry.count < kRegistryCapacity) gRegistry.pools[gRegistry.count++] = this;
    std::atexit(exitRoutine);
  }
  ready_.store(1, std::memory_order_release);
}

void GkGeImplPoolBase::pushFront(BlockLinks*& head, BlockLinks* block) noexcept {
  block->prev = nullptr;
  block->next = head;
  if (head) head->prev = block;
  head = block;
}

void GkGeImplPoolBase::unlink(BlockLinks*& head, BlockLinks* block) noexcept {
  if (block->prev)
    block->prev->next = block->next;
  else
    head = block->next;
  if (block->next) block->next->prev = block->prev;
}

void* GkGeImplPoolBase::acquire(std::size_t objectBytes) {
  if (objectBytes != objectBytes_) {
    // A class derived from a pooled class without a pool of its own would overrun the block.
    std::fputs("an implementation class lacks its own pool\n", stderr);
    std::abort();
  }
  const std::lock_guard guard(lock_);
  BlockLinks* block = freeHead_;
  if (block) {
    unlink(freeHead_, block);
    --freeCount_;
  } else {
    block = static_cast<BlockLinks*>(gAllocator.load()(objectOffset_ + objectBytes_));
    if (!block) throw GkError(kGeOutOfMemory);
  }
  pushFront(usedHead_, block);
  ++usedCount_;
  return reinterpret_cast<unsigned char*>(block) + objectOffset_;
}

void GkGeImplPoolBase::release(void* object) noexcept {
  if (!object) return;
  BlockLinks* block = blockOf(object);
  const std::lock_guard guard(lock_);
  unlink(usedHead_, block);
  --usedCount_;
  if (closed_) {
    std::free(block);
    return;
  }
  pushFront(freeHead_, block);
  ++freeCount_;
}

int GkGeImplPoolBase::usedCount() const {
  const std::lock_guard guard(lock_);
  return usedCount_;
}

int GkGeImplPoolBase::freeCount() const {
  const std::lock_guard guard(lock_);
  return freeCount_;
}

void GkGeImplPoolBase::releaseFreeList() noexcept {
  const std::lock_guard guard(lock_);
  while (freeHead_) {
    BlockLinks* next = freeHead_->next;
    std::free(freeHead_);
    freeHead_ = next;
  }
  freeCount_ = 0;
  closed_ = true;
}
