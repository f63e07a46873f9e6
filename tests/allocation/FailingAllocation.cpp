#include "allocation/FailingAllocation.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// The allocation that fails (counting from 1 once armed), how many have been made since, and how many live.
long gFailAt = 0;
long gMade = 0;
long gLive = 0;
bool gArmed = false;

void* allocate(std::size_t size, std::size_t alignment) {
  if (gArmed && ++gMade == gFailAt) return nullptr;
  void* block = alignment > alignof(std::max_align_t)
                    ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                    : std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) ++gLive;
  return block;
}

void release(void* block) {
  if (block == nullptr) return;
  --gLive;
  std::free(block);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
  void* block = allocate(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

namespace failing_allocation {

void armAt(long n) {
  gMade = 0;
  gFailAt = n;
  gArmed = true;
}

long disarm() {
  gArmed = false;
  return gMade;
}

long liveBlocks() { return gLive; }

}  // namespace failing_allocation

void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateOrThrow(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateOrThrow(size, std::size_t(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
