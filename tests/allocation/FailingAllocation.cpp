#include "allocation/FailingAllocation.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// The C heap of the whole program is replaced: malloc and its kin are defined here, so that the library's own calls
// (its object pools, its kernel arrays, the spline library) come here as well as operator new. Each forwards to the
// heap that would have served it (the C library's, or a sanitizer's), found once by name.

// The heap functions run before the sanitizers' own start-up has finished (the sanitizer asks for memory while it
// starts), so none of them is instrumented.
#define KVGE_UNCHECKED __attribute__((no_sanitize("address", "thread", "undefined")))

namespace {

using MallocFunction = void* (*)(std::size_t);
using CallocFunction = void* (*)(std::size_t, std::size_t);
using ReallocFunction = void* (*)(void*, std::size_t);
using FreeFunction = void (*)(void*);
using AlignedAllocFunction = void* (*)(std::size_t, std::size_t);
using PosixMemalignFunction = int (*)(void**, std::size_t, std::size_t);

struct NextHeap {
  MallocFunction malloc = nullptr;
  CallocFunction calloc = nullptr;
  ReallocFunction realloc = nullptr;
  FreeFunction free = nullptr;
  AlignedAllocFunction alignedAlloc = nullptr;
  AlignedAllocFunction memalign = nullptr;
  PosixMemalignFunction posixMemalign = nullptr;
};
NextHeap gHeap;

// Looking the heap up may itself allocate: those few blocks come from this buffer and are never freed.
constexpr std::size_t kBootstrapBytes = 65536;
alignas(std::max_align_t) unsigned char gBootstrap[kBootstrapBytes];
std::size_t gBootstrapUsed = 0;
bool gResolving = false;

KVGE_UNCHECKED void* bootstrapAllocate(std::size_t size) {
  const std::size_t rounded =
      (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
  if (gBootstrapUsed + rounded > kBootstrapBytes) return nullptr;
  void* block = gBootstrap + gBootstrapUsed;
  gBootstrapUsed += rounded;
  return block;
}

KVGE_UNCHECKED bool isBootstrap(const void* block) {
  const auto* p = static_cast<const unsigned char*>(block);
  return p >= gBootstrap && p < gBootstrap + kBootstrapBytes;
}

template <class Function>
KVGE_UNCHECKED Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// False while the heap is being looked up.
KVGE_UNCHECKED bool resolved() {
  if (gHeap.free != nullptr) return true;
  if (gResolving) return false;
  gResolving = true;
  NextHeap heap;
  heap.malloc = next<MallocFunction>("malloc");
  heap.calloc = next<CallocFunction>("calloc");
  heap.realloc = next<ReallocFunction>("realloc");
  heap.alignedAlloc = next<AlignedAllocFunction>("aligned_alloc");
  heap.memalign = next<AlignedAllocFunction>("memalign");
  heap.posixMemalign = next<PosixMemalignFunction>("posix_memalign");
  heap.free = next<FreeFunction>("free");
  gHeap = heap;
  gResolving = false;
  return true;
}

// The allocation that fails (counting from 1 once armed), how many have been made since, and how many blocks live.
long gFailAt = 0;
long gMade = 0;
long gLive = 0;
bool gArmed = false;
bool gOperatorNewOnly = false;
// Set while operator new asks malloc for its block.
bool gInOperatorNew = false;

KVGE_UNCHECKED bool failsNow() {
  if (!gArmed || (gOperatorNewOnly && !gInOperatorNew)) return false;
  return ++gMade == gFailAt;
}

KVGE_UNCHECKED void* counted(void* block) {
  if (block != nullptr) ++gLive;
  return block;
}

void* fromOperatorNew(std::size_t size) {
  gInOperatorNew = true;
  void* block = std::malloc(size == 0 ? 1 : size);
  gInOperatorNew = false;
  return block;
}

void* allocateOrThrow(std::size_t size) {
  void* block = fromOperatorNew(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
  const auto a = static_cast<std::size_t>(alignment);
  gInOperatorNew = true;
  void* block = std::aligned_alloc(a, (size + a - 1) / a * a);
  gInOperatorNew = false;
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

namespace failing_allocation {

void armAt(long n, Heap heap) {
  gOperatorNewOnly = heap == Heap::kOperatorNew;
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

extern "C" {

KVGE_UNCHECKED void* malloc(std::size_t size) noexcept {
  if (!resolved()) return bootstrapAllocate(size);
  return failsNow() ? nullptr : counted(gHeap.malloc(size));
}

KVGE_UNCHECKED void* calloc(std::size_t count, std::size_t size) noexcept {
  if (!resolved()) {
    // The bootstrap buffer is zero and never reused.
    if (size != 0 && count > kBootstrapBytes / size) return nullptr;
    return bootstrapAllocate(count * size);
  }
  return failsNow() ? nullptr : counted(gHeap.calloc(count, size));
}

KVGE_UNCHECKED void* realloc(void* block, std::size_t size) noexcept {
  if (block == nullptr) return malloc(size);
  if (isBootstrap(block) || !resolved()) return nullptr;
  if (failsNow()) return nullptr;  // the block stays as it was
  void* moved = gHeap.realloc(block, size);
  if (moved == nullptr && size == 0) --gLive;  // freed
  return moved;
}

KVGE_UNCHECKED void free(void* block) noexcept {
  if (block == nullptr || isBootstrap(block)) return;
  if (!resolved()) return;
  --gLive;
  gHeap.free(block);
}

KVGE_UNCHECKED void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  if (!resolved()) return nullptr;
  return failsNow() ? nullptr : counted(gHeap.alignedAlloc(alignment, size));
}

KVGE_UNCHECKED void* memalign(std::size_t alignment, std::size_t size) noexcept {
  if (!resolved()) return nullptr;
  return failsNow() ? nullptr : counted(gHeap.memalign(alignment, size));
}

KVGE_UNCHECKED int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  if (!resolved()) return ENOMEM;
  if (failsNow()) return ENOMEM;
  const int status = gHeap.posixMemalign(block, alignment, size);
  if (status == 0) counted(*block);
  return status;
}

}  // extern "C"

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow(size, a); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return fromOperatorNew(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return fromOperatorNew(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
