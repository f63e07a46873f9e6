/*
 * Exercises a growable array of doubles that remembers whether it is sorted. Each case builds its
 * own arrays, usually by appending listed values, and copies the contents out to compare them with
 * standard containers and matchers. Much of the checking concerns the sorted flag: Sort sets it,
 * later edits keep or drop it, and searches choose their method by it. The rest covers index
 * ranges, growth and release of storage, and copying.
 */
#include "engine/core/CRealArray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

CRealArray ArrayOf(std::initializer_list<double> values) {
  CRealArray array;
  for (double v : values) array.Add(v);
  return array;
}

std::vector<double> ValuesOf(const CRealArray& array) { return {array.begin(), array.end()}; }

TEST(CRealArray, SortGivesAscendingOrderAtEverySize) {
  EXPECT_THAT(ValuesOf([] {
                // Only the 1 is out of place here, so a nearly sorted input must still carry one
                // value from index 2 to the front.
                CRealArray a = ArrayOf({5, 6, 1, 7, 8, 9, 10, 11, 12, 13, 14});
                a.Sort();
                return a;
              }()),
              testing::ElementsAre(1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-1e3, 1e3);
  for (int size : {0, 1, 2, 10, 11, 40, 41, 500}) {
    SCOPED_TRACE(size);
    CRealArray array;
    std::vector<double> expected;
    for (int i = 0; i < size; ++i) {
      // Indices 3, 10, 17 and so on repeat the first value; at size 11 it occurs three times, at
      // 0, 3 and 10.
      const double v = i % 7 == 3 ? expected.empty() ? 0.0 : expected.front() : value(random);  // some repeats
      array.Add(v);
      expected.push_back(v);
    }
    std::sort(expected.begin(), expected.end());
    array.Sort();
    EXPECT_TRUE(array.IsSorted());
    // Exact equality is right because sorting moves values and never recomputes them.
    EXPECT_EQ(ValuesOf(array), expected);
  }
}

TEST(CRealArray, SortPutsNanLastInsteadOfCorruptingTheArray) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Every comparison with NaN is false, so a plain less-than gives no consistent order for these
  // ten numbers and three NaNs.
  CRealArray array = ArrayOf({3, nan, 1, 2, nan, 0, 5, 4, 9, 8, 7, 6, nan});
  array.Sort();
  ASSERT_EQ(array.Count(), 13);
  EXPECT_THAT(std::vector<double>(array.begin(), array.begin() + 10),
              testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
  // NaN is unequal even to itself, so the tail is tested with isnan rather than by a matcher.
  for (int i = 10; i < 13; ++i) EXPECT_TRUE(std::isnan(array[i]));
}

TEST(CRealArray, AddUniqueKeepsOneValuePerTolerance) {
  CRealArray array = ArrayOf({0, 1, 2});
  int index = -7;
  // The new value is 1e-7 from the stored 1, inside the tolerance, so nothing is added and the
  // index of the existing value comes back.
  EXPECT_EQ(array.AddUnique(1.0000001, 1e-6, index), kGeoOk);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(array.Count(), 3);
  EXPECT_EQ(array.AddUnique(1.5, 1e-6, index), kGeoOk);
  EXPECT_EQ(index, 2);
  EXPECT_THAT(ValuesOf(array), testing::ElementsAre(0, 1, 1.5, 2));
  EXPECT_EQ(array.AddUnique(-3.0, 1e-6, index), kGeoOk);
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(array.IsSorted());

  CRealArray unsorted = ArrayOf({4, 2, 3});
  EXPECT_EQ(unsorted.AddUnique(2.5), kGeoOk);
  // The whole array ends up ascending, not just the new value placed: AddUnique sorts an unsorted
  // array first.
  EXPECT_THAT(ValuesOf(unsorted), testing::ElementsAre(2, 2.5, 3, 4));
}

TEST(CRealArray, FindWithinAndLocate) {
  CRealArray array = ArrayOf({0, 1});
  int index = 5;
  EXPECT_FALSE(array.FindWithin(-0.5, 0.1, index));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(array.FindWithin(0.95, 0.1, index));
  EXPECT_EQ(index, 1);
  // On a miss the index names the last value not above the target, here 0, or -1 when there is
  // none.
  EXPECT_FALSE(array.FindWithin(0.5, 0.1, index));
  EXPECT_EQ(index, 0);
  CRealArray empty;
  EXPECT_FALSE(empty.FindWithin(0.0, 1.0, index));
  EXPECT_EQ(index, -1);

  // Locate trusts the flag: an unsorted array is searched value by value.
  CRealArray unsorted = ArrayOf({3, 1, 2});
  EXPECT_TRUE(unsorted.Locate(1.05, 0.1));
  EXPECT_FALSE(unsorted.Locate(1.5, 0.1));
  unsorted.Sort();
  // The match lies above the target, so the search of a sorted array must look at both neighbours.
  EXPECT_TRUE(unsorted.Locate(2.95, 0.1));
  EXPECT_FALSE(unsorted.Locate(3.5, 0.1));
}

TEST(CRealArray, BisectFindsTheLastValueNotAbove) {
  CRealArray array = ArrayOf({0, 1, 2, 3, 4});
  EXPECT_EQ(array.Bisect(2.5, 0, 5), 2);
  EXPECT_EQ(array.Bisect(-1, 0, 5), 0);
  EXPECT_EQ(array.Bisect(4.5, 0, 5), 4);
  EXPECT_EQ(array.Bisect(3.0, 0, 5), 3);
  // The last two arguments bound a half-open index range: 1 to 3 allows only indices 1 and 2. A
  // target below the range gives its first index, as the next line shows.
  EXPECT_EQ(array.Bisect(3.5, 1, 3), 2);
  EXPECT_EQ(array.Bisect(0.5, 2, 5), 2);
}

TEST(CRealArray, InsertAtClearsTheSortedFlagWhenEitherNeighbourIsOutOfOrder) {
  struct Case {
    double value;
    int index;
    bool staysSorted;
  };
  for (const Case& c :
       {Case{1.5, 2, true}, Case{0.5, 2, false}, Case{5.0, 1, false}, Case{-1.0, 0, true}, Case{9.0, 4, true}}) {
    SCOPED_TRACE(c.value);
    CRealArray array = ArrayOf({0, 1, 2, 3});
    array.Sort();
    ASSERT_EQ(array.InsertAt(c.value, c.index), kGeoOk);
    EXPECT_EQ(array.IsSorted(), c.staysSorted);
    EXPECT_EQ(array[c.index], c.value);
    EXPECT_EQ(array.Count(), 5);
  }
}

TEST(CRealArray, AddClearsTheSortedFlagOnlyWhenTheOrderBreaks) {
  CRealArray array = ArrayOf({1, 2});
  array.Sort();
  array.Add(3);
  EXPECT_TRUE(array.IsSorted());
  array.Add(2.5);
  EXPECT_FALSE(array.IsSorted());
}

TEST(CRealArray, RemoveAtMovesTheTailDownOrClearsEverything) {
  CRealArray array = ArrayOf({0, 1, 2, 3, 4});
  // The arguments are a start index and a number of values, and the result is the count that
  // remains.
  EXPECT_EQ(array.RemoveAt(1, 2), 3);
  EXPECT_THAT(ValuesOf(array), testing::ElementsAre(0, 3, 4));
  EXPECT_EQ(array.RemoveAt(0, 5), 0);
  EXPECT_EQ(array.Capacity(), 0);
}

TEST(CRealArray, GrowthRuleAndStorageSurviveTheMoveToTheHeap) {
  CRealArray array;
  EXPECT_EQ(array.Add(0.0), kGeoOk);
  EXPECT_EQ(array.Capacity(), 10);  // the grow step
  for (int i = 1; i < 25; ++i) array.Add(i);
  // Growing in steps of ten, 25 values need a capacity of 30; the values are then checked after
  // the moves.
  EXPECT_EQ(array.Capacity(), 30);
  for (int i = 0; i < 25; ++i) ASSERT_EQ(array[i], i);

  CRealArray copy(array);
  array[3] = -1.0;
  EXPECT_EQ(copy[3], 3.0);  // a deep copy
  EXPECT_EQ(copy.Count(), 25);

  EXPECT_EQ(array.InsertGap(30, 2), kGeoOk);  // beyond the count: grows to index + n
  EXPECT_EQ(array.Count(), 32);
  EXPECT_EQ(array[24], 24.0);
  EXPECT_EQ(array.InsertGap(-1, 1), kGeoBadInput);

  EXPECT_EQ(array.Trim(), kGeoOk);
  EXPECT_EQ(array.Capacity(), 32);
  array.RemoveAt(5, 25);
  EXPECT_EQ(array.Trim(), kGeoOk);
  EXPECT_EQ(array.Capacity(), 7);
  // Removing 25 of 32 values leaves indices 0 to 4 and the two from the gap, which read as zero.
  EXPECT_THAT(ValuesOf(array), testing::ElementsAre(0, 1, 2, -1, 4, 0, 0));
}

TEST(CRealArray, ReverseAndWrapIndex) {
  CRealArray array = ArrayOf({1, 2, 3});
  array.Sort();
  array.Reverse();
  EXPECT_FALSE(array.IsSorted());
  EXPECT_THAT(ValuesOf(array), testing::ElementsAre(3, 2, 1));

  struct Case {
    int index;
    int wrapped;
    int periods;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{4, 4, 0}, Case{5, 0, 1}, Case{12, 2, 2}, Case{-1, 4, -1}, Case{-5, 0, -1},
                        Case{-6, 4, -2}}) {
    int index = c.index;
    // The index is wrapped in place and the whole periods are returned, rounding down: -6 = 4 +
    // (-2) * 5.
    EXPECT_EQ(CRealArray::WrapIndex(index, 5), c.periods) << c.index;
    EXPECT_EQ(index, c.wrapped) << c.index;
  }
}

}  // namespace
