#pragma once

#include <atomic>
#include <cstddef>

#include "platform/GkCriticalSection.h"

/// The storage of one class's implementation objects. A released object's block goes onto the pool's free list and is
/// reused by the next acquisition of that class; blocks go back to the heap only when the library is unloaded. Every
/// acquisition and release takes the pool's own lock and nothing else.
class GkGeImplPoolBase {
 public:
  GkGeImplPoolBase(const GkGeImplPoolBase&) = delete;
  GkGeImplPoolBase& operator=(const GkGeImplPoolBase&) = delete;

  /// Uninitialised storage for one object of `objectBytes` bytes. Throws `GkError` with code 9 when the heap has no
  /// block; the pool is then unchanged and usable.
  void* acquire(std::size_t objectBytes);
  /// Gives the object's block back; null is ignored. After the library's exit routine for this pool has run, the block
  /// goes straight back to the heap, so a caller's static object may still release its handle late.
  void release(void* object) noexcept;

  /// Blocks holding live objects, and blocks waiting for reuse.
  int usedCount() const;
  int freeCount() const;

  /// Replaces the heap allocation of new blocks, for tests of allocation failure; null restores std::malloc.
  using BlockAllocator = void* (*)(std::size_t bytes);
  static void setBlockAllocator(BlockAllocator allocator) noexcept;

  /// The number of pools created so far.
  static int createdPoolCount();

 protected:
  constexpr GkGeImplPoolBase(std::size_t objectBytes, std::size_t objectOffset) noexcept
      : objectBytes_(objectBytes), objectOffset_(objectOffset) {}

  bool isReady() const noexcept { return ready_.load(std::memory_order_acquire) != 0; }
  /// Creates the pool once, under the creation lock, and registers `exitRoutine` to run when the library unloads.
  void create(void (*exitRoutine)());
  /// Returns the free list to the heap; blocks of live objects stay where they are.
  void releaseFreeList() noexcept;

  struct BlockLinks {
    BlockLinks* prev;
    BlockLinks* next;
  };

 private:
  BlockLinks* blockOf(void* object) const noexcept {
    return reinterpret_cast<BlockLinks*>(static_cast<unsigned char*>(object) - objectOffset_);
  }
  static void pushFront(BlockLinks*& head, BlockLinks* block) noexcept;
  static void unlink(BlockLinks*& head, BlockLinks* block) noexcept;

  std::atomic<int> ready_{0};
  bool initialised_ = false;
  bool closed_ = false;
  BlockLinks* usedHead_ = nullptr;
  BlockLinks* freeHead_ = nullptr;
  int usedCount_ = 0;
  int freeCount_ = 0;
  mutable GkCriticalSection lock_;
  const std::size_t objectBytes_;
  const std::size_t objectOffset_;
};

/// The pool of class T. It lives in constant-initialised static storage and is never destroyed.
template <class T>
class GkGeImplPool final : public GkGeImplPoolBase {
 public:
  static GkGeImplPool& instance() {
    if (!pool_.isReady()) pool_.create(&exitRoutine);
    return pool_;
  }

 private:
  static_assert(alignof(T) <= alignof(std::max_align_t), "blocks come from the C heap");
  static constexpr std::size_t kObjectOffset = (sizeof(BlockLinks) + alignof(T) - 1) / alignof(T) * alignof(T);

  constexpr GkGeImplPool() noexcept : GkGeImplPoolBase(sizeof(T), kObjectOffset) {}
  static void exitRoutine() { pool_.releaseFreeList(); }

  static constinit GkGeImplPool pool_;
};

template <class T>
constinit GkGeImplPool<T> GkGeImplPool<T>::pool_{};

/// Put in the public part of an implementation class: its objects then come from the class's own pool. A class derived
/// from a pooled class declares this again, for its own pool.
#define KVGE_POOLED(Class)                                                                                \
  static void* operator new(std::size_t bytes) { return GkGeImplPool<Class>::instance().acquire(bytes); } \
  static void operator delete(void* object) noexcept { GkGeImplPool<Class>::instance().release(object); }
