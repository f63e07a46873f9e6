/*
 * Checks a copy-on-write array: copies share one buffer until a write separates them, and edits
 * keep order, grow capacity geometrically and reject bad indices. Sharing is observed through
 * sharesBufferWith, and the last test repeats the copying from several threads at once.
 */
#include "platform/GkArray.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(GkArray, CopiesShareUntilOneWrites) {
  GkArray<double> a{1.0, 2.0, 3.0};
  GkArray<double> b = a;
  EXPECT_TRUE(a.sharesBufferWith(b));
  b[1] = 20.0;
  EXPECT_FALSE(a.sharesBufferWith(b));
  EXPECT_EQ(a[1], 2.0);
  EXPECT_EQ(b[1], 20.0);
  EXPECT_EQ(b.length(), 3);
}

TEST(GkArray, EmptyArraysShareOneBuffer) {
  GkArray<double> a, b;
  EXPECT_TRUE(a.sharesBufferWith(b));
  a.append(1.0);
  EXPECT_FALSE(a.sharesBufferWith(b));
  EXPECT_EQ(b.length(), 0);
  a.removeAt(0);
  EXPECT_EQ(a.length(), 0);
}

TEST(GkArray, InsertKeepsOrderAndAcceptsItsOwnElement) {
  GkArray<int> a{1, 2, 3};
  // The argument a[2] is an element of the array being shifted, so its value 3 must survive the
  // move. The steps give {3,1,2,3}, then {3,1,2,3,9} by inserting at the length, then
  // {3,1,7,2,3,9}.
  a.insertAt(0, a[2]).insertAt(4, 9).insertAt(2, 7);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{3, 1, 7, 2, 3, 9}));
  a.removeAt(1).removeLast();
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{3, 7, 2, 3}));
  // The search starts at index 1, so it passes over the 3 at index 0 and finds the one at index 3.
  EXPECT_EQ(a.find(3, 1), 3);
  EXPECT_EQ(a.find(5), -1);
}

TEST(GkArray, GrowsPastManyAppendsAndZeroFillsNewLength) {
  GkArray<double> a;
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(a.append(i), i);
  EXPECT_EQ(a.length(), 1000);
  EXPECT_EQ(a[999], 999.0);
  a.setLogicalLength(1003);
  EXPECT_EQ(a[1002], 0.0);
  a.setLogicalLength(2);
  EXPECT_EQ(a.length(), 2);
}

TEST(GkArray, AppendingGrowsGeometrically) {
  // A fixed step of 8 reallocated (and copied) the buffer 125,000 times for these appends.
  constexpr int kAppends = 1'000'000;
  // Growth by half the length from 8 elements reaches a million in about 30 steps.
  constexpr int kMostReallocations = 40;
  GkArray<double> a;
  int reallocations = 0;
  for (int i = 0; i < kAppends; ++i) {
    const int before = a.physicalLength();
    a.append(i);
    // A changed capacity stands for one reallocation, so appends that fit the spare room are not
    // counted.
    if (a.physicalLength() != before) ++reallocations;
  }
  EXPECT_EQ(a[kAppends - 1], kAppends - 1.0);
  EXPECT_LE(reallocations, kMostReallocations);
  EXPECT_LE(a.physicalLength(), kAppends + kAppends / 2);
}

TEST(GkArray, BadIndicesThrowTheIndexError) {
  GkArray<double> a{1.0};
  const GkArray<double>& view = a;
  // With one element, index 1 is already the first invalid one for reading.
  for (int index : {-1, 1, 100}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(view[index], GkError_InvalidIndex);
    try {
      view[index];
    } catch (const GkError& error) {
      EXPECT_EQ(error.code(), 28);
    }
  }
  // Inserting or removing past the end is the same code, through a plain kernel error.
  for (int index : {-1, 2}) {
    try {
      a.insertAt(index, 0.0);
      ADD_FAILURE() << "inserted at " << index;
    } catch (const GkError& error) {
      EXPECT_EQ(error.code(), 28);
    }
  }
  EXPECT_THROW(a.removeAt(1), GkError);
  EXPECT_THROW(a.setLogicalLength(-1), GkError);
  // The rejected calls must leave the array as it was.
  EXPECT_EQ(a.length(), 1);
}

TEST(GkArray, CountsStayRightWhenCopiesLiveOnManyThreads) {
  const GkArray<double> shared{1.0, 2.0, 3.0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&shared, t] {
      for (int i = 0; i < 2000; ++i) {
        GkArray<double> copy = shared;
        // Threads write on different rounds, so copies that share and copies that detach overlap
        // in time.
        if (i % 7 == t % 7) copy[0] = i;  // a write copies the buffer, never touching the shared one
        GkArray<double> moved = std::move(copy);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(shared[0], 1.0);
  GkArray<double> last = shared;
  // Had a worker's write or release disturbed the original buffer, the value or this fresh sharing
  // could fail.
  EXPECT_TRUE(last.sharesBufferWith(shared));
}
