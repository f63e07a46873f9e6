/*
 * Checks the per-class block pools behind KVGE_POOLED, where new takes a block from the class's
 * GkGeImplPool and delete or destroy gives it back. Each pool is a single instance that lives on
 * between tests, so counts are compared with values read at the start of a test and not with
 * absolute numbers. Separate small classes keep the tests from disturbing one another's pools. The
 * tests also cover creation under a thread race, failed allocation, static constants outside the
 * pools, and release during process exit.
 */
#include "foundation/pool/GkGeImplPool.h"

#include <KvGe/GkError.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#include "foundation/pool/GkGeStaticImpl.h"

namespace {

// Small stand-ins for implementation classes, each with a pool of its own.
class Shape {
 public:
  // The virtual destructor makes delete through a Shape pointer use the deallocation function of
  // the object's real class, which returns the block to the right pool.
  virtual ~Shape() = default;
  virtual void destroy() noexcept { delete this; }
  double size = 1;
};
class Disc final : public Shape {
 public:
  KVGE_POOLED(Disc)
  double radius = 2;
};
class Square : public Shape {
 public:
  KVGE_POOLED(Square)
  explicit Square(double s) : side(s) {}
  // The copy is always a plain Square made with new, so copying a static constant yields a pooled
  // object.
  virtual Square* copy() const { return new Square(*this); }
  double side;
};
class Racing final : public Shape {
 public:
  KVGE_POOLED(Racing)
};
class Failing final : public Shape {
 public:
  KVGE_POOLED(Failing)
  explicit Failing(bool fail) {
    if (fail) throw GkError(5);
  }
};

std::atomic<int> gFailAllocations{0};
void* failingAllocator(std::size_t bytes) { return gFailAllocations.load() > 0 ? nullptr : std::malloc(bytes); }

}  // namespace

TEST(GkGeImplPool, AReleasedBlockIsReusedByTheNextObject) {
  auto& pool = GkGeImplPool<Disc>::instance();
  Disc* first = new Disc;
  // Read while first is alive, so its block is already in the used count.
  const int used = pool.usedCount(), free = pool.freeCount();
  delete first;
  EXPECT_EQ(pool.usedCount(), used - 1);
  EXPECT_EQ(pool.freeCount(), free + 1);
  Disc* second = new Disc;
  EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_EQ(pool.usedCount(), used);
  EXPECT_EQ(pool.freeCount(), free);
  second->destroy();
}

TEST(GkGeImplPool, ReleasingNullDoesNothing) {
  auto& pool = GkGeImplPool<Disc>::instance();
  const int used = pool.usedCount(), free = pool.freeCount();
  pool.release(nullptr);
  Disc* none = nullptr;
  delete none;
  EXPECT_EQ(pool.usedCount(), used);
  EXPECT_EQ(pool.freeCount(), free);
}

TEST(GkGeImplPool, FirstUseFromManyThreadsCreatesThePoolOnce) {
  // Racing must not be used by any other test: its pool has to be created between this reading and
  // the one after the join.
  const int before = GkGeImplPoolBase::createdPoolCount();
  std::vector<std::thread> threads;
  std::set<Racing*> seen;
  std::atomic<bool> go{false};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&go] {
      // The threads spin until go is set, so that they reach the first allocation at nearly the
      // same time.
      while (!go.load()) {
      }
      for (int i = 0; i < 500; ++i) {
        std::vector<Racing*> alive;
        for (int k = 0; k < 5; ++k) alive.push_back(new Racing);
        for (Racing* r : alive) r->destroy();
      }
    });
  go = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(GkGeImplPoolBase::createdPoolCount(), before + 1);
  auto& pool = GkGeImplPool<Racing>::instance();
  EXPECT_EQ(pool.usedCount(), 0);
  EXPECT_GE(pool.freeCount(), 5);
  // Eight threads hold at most five objects each, so no more than 40 blocks are ever needed at
  // once; one thread alone needs 5.
  EXPECT_LE(pool.freeCount(), 40);
}

TEST(GkGeImplPool, OutOfMemoryThrowsCodeNineAndLeavesThePoolUsable) {
  auto& pool = GkGeImplPool<Failing>::instance();
  const int used = pool.usedCount(), free = pool.freeCount();
  GkGeImplPoolBase::setBlockAllocator(&failingAllocator);
  gFailAllocations = 1;
  try {
    // This needs a pool without free blocks, since a free block would be reused without asking the
    // allocator.
    new Failing(false);
    FAIL() << "allocated without memory";
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), 9);
  }
  gFailAllocations = 0;
  GkGeImplPoolBase::setBlockAllocator(nullptr);
  EXPECT_EQ(pool.usedCount(), used);
  EXPECT_EQ(pool.freeCount(), free);
  // A constructor that throws gives its block back.
  EXPECT_THROW(new Failing(true), GkError);
  // When a constructor throws, the language calls the class's matching operator delete, which
  // returns the block.
  EXPECT_EQ(pool.usedCount(), used);
  Failing* ok = new Failing(false);
  EXPECT_EQ(pool.usedCount(), used + 1);
  ok->destroy();
}

TEST(GkGeStaticImpl, AConstantBelongsToNoPoolButItsCopiesDo) {
  static GkGeStaticImpl<Square> constant(Square(3));
  auto& pool = GkGeImplPool<Square>::instance();
  const int used = pool.usedCount(), free = pool.freeCount();
  constant.destroy();  // what a handle does when it lets go of its object
  // The object is still readable after destroy, because a static constant must outlive the handles
  // that let go of it.
  EXPECT_EQ(constant.side, 3);
  EXPECT_EQ(pool.usedCount(), used);
  EXPECT_EQ(pool.freeCount(), free);
  Square* copy = constant.copy();
  EXPECT_EQ(copy->side, 3);
  EXPECT_EQ(pool.usedCount(), used + 1);
  copy->destroy();
  EXPECT_EQ(pool.usedCount(), used);
  // The free count rises by one only because no free Square block existed before, so the copy
  // needed a new one.
  EXPECT_EQ(pool.freeCount(), free + 1);
}

namespace {
// A caller's static object that lets go of its object only after the library's pools have been shut down.
struct LateHolder {
  Disc* disc = nullptr;
  ~LateHolder() {
    if (disc) disc->destroy();
  }
};
}  // namespace

TEST(GkGeImplPoolDeathTest, AReleaseAfterShutDownIsSafe) {
  // The threadsafe style runs the test binary again for the child process, so the child does not
  // inherit the pools used by earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit routines and static destructors run in reverse order of registration, so holder releases
  // its Disc last. The child must still end with code 0.
  EXPECT_EXIT(
      {
        static LateHolder holder;  // registered for destruction before the pool's exit routine
        struct Fresh final : Shape {
          KVGE_POOLED(Fresh)
        };
        holder.disc = new Disc;
        Shape* spare = new Fresh;
        spare->destroy();  // the fresh pool now has a free block for its exit routine to return
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}
