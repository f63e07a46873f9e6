// The exported array, knot vector and interval.

#include <KvGe/ZqArray.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeInterval.h>
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "support/Random.h"

namespace {

// The standard reallocator, except that allocation throws std::bad_alloc while `failing` is set.
template <class T>
struct FailingReallocator : ZqArrayMemCopyReallocator<T> {
  // One flag per element type, shared by all arrays that use this reallocator.
  static inline bool failing = false;
  static T* allocate(int count) {
    // Throwing before the real allocation means there is no buffer to leak.
    if (failing) throw std::bad_alloc();
    return ZqArrayMemCopyReallocator<T>::allocate(count);
  }
};
using FallibleArray = ZqArray<double, FailingReallocator<double>>;

// Makes allocation fail for the enclosing block only; the destructor clears the flag, so arrays
// used afterwards can grow again.
struct FailAllocations {
  FailAllocations() { FailingReallocator<double>::failing = true; }
  ~FailAllocations() { FailingReallocator<double>::failing = false; }
};

// Copies only the elements in use, so comparisons ignore spare capacity.
template <class Array>
std::vector<double> valuesOf(const Array& array) {
  return std::vector<double>(array.begin(), array.end());
}

// The array type cannot be deduced and must be named by the caller. With the default physical
// length of 0, the appends make the array grow on their own.
template <class Array>
Array arrayOf(std::initializer_list<double> values, int physicalLength = 0) {
  Array array(physicalLength);
  for (double v : values) array.append(v);
  return array;
}

// The standard reallocator, counting the elements that growth copies.
template <class T>
struct CountingReallocator : ZqArrayMemCopyReallocator<T> {
  static inline long long copied = 0;
  // This hides the base function and does not override it; it takes effect because the array calls
  // copy through its reallocator type.
  static void copy(T* target, const T* source, int count) noexcept {
    copied += count;
    ZqArrayMemCopyReallocator<T>::copy(target, source, count);
  }
};

TEST(ZqArray, GrowsByItsLengthAtLeastTheGrowLengthAndBy64KiBOrHalfItsLengthWhenLarge) {
  ZqArray<double> knots;
  std::vector<int> capacities;
  for (int i = 1; i <= 17; ++i) {
    EXPECT_EQ(knots.append(i), i);  // the new length
    capacities.push_back(knots.physicalLength());
  }
  // The first append makes room for 8, the ninth doubles that to 16 and the seventeenth to 32.
  EXPECT_EQ(capacities, (std::vector<int>{8, 8, 8, 8, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));

  ZqArray<ZqGePoint2d> points(5000);
  for (int i = 0; i < 5000; ++i) points.append(ZqGePoint2d(i, -i));
  EXPECT_EQ(points.physicalLength(), 5000);
  points.append(ZqGePoint2d());
  // A point takes 16 bytes, so 64 KiB holds 4096 of them. Half the length is only 2500, so the
  // larger step of 4096 wins and the capacity becomes 9096.
  EXPECT_EQ(points.physicalLength(), 5000 + 65536 / 16);
  EXPECT_EQ(points[4999].y, -4999.0);

  // Past 64 KiB worth of elements the step is half the length once that is larger.
  ZqArray<ZqGePoint2d> large(20000);
  // Setting the length fills the array without any growth, so the next append is the first to need
  // room. Half of 20000 is 10000, more than 4096, hence 30000 below.
  large.setLogicalLength(20000);
  large.append(ZqGePoint2d());
  EXPECT_EQ(large.physicalLength(), 30000);

  // A grow length of zero or below still makes room for the element.
  for (int growLength : {0, -3}) {
    // The second append matters as much as the first: a step of zero or less must not leave the
    // capacity at 1.
    ZqArray<ZqGePoint3d> array(0, growLength);
    array.append(ZqGePoint3d(1, 2, 3));
    array.append(ZqGePoint3d(4, 5, 6));
    ASSERT_EQ(array.length(), 2);
    EXPECT_GE(array.physicalLength(), 2);
    EXPECT_EQ(array[1].z, 6.0);
  }
}

TEST(ZqArray, AppendingMillionsOfElementsCopiesEachOnlyAFewTimes) {
  // Growth by a fixed step copied n^2 / (2 step) elements in all: 2e9 for these 4e6 points, 36 s of copying.
  constexpr int kAppends = 4'000'000;
  // Growth by half the length copies a geometric series of ratio 2/3, three times the last length copied at most;
  // one more allows for the small steps below 64 KiB.
  constexpr long long kMostCopiesPerElement = 4;
  using Points = CountingReallocator<ZqGePoint2d>;
  // The counter is static and keeps its value between uses, so it is cleared before counting
  // starts.
  Points::copied = 0;
  ZqArray<ZqGePoint2d, Points> points;
  for (int i = 0; i < kAppends; ++i) points.append(ZqGePoint2d(i, -i));
  ASSERT_EQ(points.length(), kAppends);
  EXPECT_EQ(points[kAppends - 1].y, -(kAppends - 1.0));
  EXPECT_LE(Points::copied, kMostCopiesPerElement * kAppends);
  // The price of geometric growth is spare room, which must stay within half the length: at most
  // 6,000,000 points here.
  EXPECT_LE(points.physicalLength(), kAppends + kAppends / 2);
}

TEST(ZqArray, NewPointBuffersAreZero) {
  ZqArray<ZqGePoint3d> points(4);
  // This exposes four elements the test never wrote, so the zeros checked next come from the array
  // itself.
  points.setLogicalLength(4);
  for (const ZqGePoint3d& p : points) EXPECT_TRUE(p.x == 0 && p.y == 0 && p.z == 0);
}

TEST(ZqArray, InsertAndRemoveAgreeWithAVector) {
  // A fixed seed repeats the same sequence, so a failing step can be reproduced.
  kvge_test::Generator random(301);
  ZqArray<double> array(0, 3);
  std::vector<double> model;
  for (int step = 0; step < 2000; ++step) {
    // Inserting in 60 percent of the steps adds 0.2 elements per step on average, about 400 by the
    // end, so both growth and shifting are exercised. An empty model always inserts, as there is
    // nothing to remove.
    const bool insert = model.empty() || kvge_test::Uniform(random, 0, 1) < 0.6;
    if (insert) {
      // An insertion index may equal the length, which appends. The range is therefore one wider
      // than for removal, and std::min caps the index at the length.
      const int index = static_cast<int>(kvge_test::Uniform(random, 0, static_cast<double>(model.size()) + 1));
      const double value = step;
      array.insertBefore(std::min(index, static_cast<int>(model.size())), value);
      model.insert(model.begin() + std::min(index, static_cast<int>(model.size())), value);
    } else {
      const int index = static_cast<int>(kvge_test::Uniform(random, 0, static_cast<double>(model.size())));
      array.removeAt(index);
      model.erase(model.begin() + index);
    }
    // Comparing everything after each step stops the test at the first wrong operation and not at
    // a later symptom.
    ASSERT_EQ(valuesOf(array), model) << "step " << step;
  }
}

// The array is full at 2, so the insertion must reallocate while its argument still refers to an
// element of the old buffer. The value has to be saved before that buffer is freed or its elements
// are shifted.
TEST(ZqArray, InsertingAnElementOfTheSameFullArray) {
  ZqArray<ZqGePoint2d> points(2);
  points.append(ZqGePoint2d(1, 1));
  points.append(ZqGePoint2d(2, 2));
  points.insertBefore(0, points[0]);  // the buffer moves while the value is read
  ASSERT_EQ(points.length(), 3);
  EXPECT_EQ(points[0].x, 1.0);
  EXPECT_EQ(points[1].x, 1.0);
  EXPECT_EQ(points[2].x, 2.0);
}

TEST(ZqArray, SetCapacity) {
  ZqArray<double> array = arrayOf<ZqArray<double>>({1, 2, 3, 4, 5});
  // A capacity below the length cuts the array down to it; raising the capacity again does not
  // bring the lost elements back.
  array.setCapacity(2);
  EXPECT_EQ(array.physicalLength(), 2);
  EXPECT_EQ(valuesOf(array), (std::vector<double>{1, 2}));
  array.setCapacity(6);
  EXPECT_EQ(array.physicalLength(), 6);
  EXPECT_EQ(valuesOf(array), (std::vector<double>{1, 2}));
  array.setCapacity(0);
  // Zero capacity gives up the buffer altogether, and the append below shows that the array can
  // start again from a null pointer.
  EXPECT_EQ(array.asArrayPtr(), nullptr);
  EXPECT_EQ(array.length(), 0);
  array.append(7);
  EXPECT_EQ(valuesOf(array), (std::vector<double>{7}));
}

TEST(ZqArray, FailuresChangeNothing) {
  FallibleArray array = arrayOf<FallibleArray>({1, 2, 3});
  // Kept to show later that the failed calls neither moved nor replaced the buffer.
  const double* items = array.asArrayPtr();
  // A negative size is reported with the same exception as exhausted memory, so callers have one
  // failure to handle.
  EXPECT_THROW(array.setCapacity(-1), std::bad_alloc);
  EXPECT_THROW(array.setLogicalLength(-1), std::bad_alloc);
  // Built before allocation starts to fail. Its 10 elements exceed the capacity of 8, so assigning
  // it must allocate.
  const FallibleArray larger = arrayOf<FallibleArray>({9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  while (array.length() < array.physicalLength()) array.append(0);
  // With no spare room left, append and insertBefore below both have to ask for a new buffer.
  const int full = array.length();
  {
    FailAllocations failing;
    EXPECT_THROW(array.setCapacity(100), std::bad_alloc);
    EXPECT_THROW(array = larger, std::bad_alloc);
    // Without the cast, FallibleArray(array) as a statement would declare a new variable named
    // array and copy nothing.
    EXPECT_THROW(static_cast<void>(FallibleArray(array)), std::bad_alloc);
    EXPECT_THROW(array.append(4), std::bad_alloc);
    EXPECT_THROW(array.insertBefore(0, 4), std::bad_alloc);
  }
  EXPECT_EQ(array.length(), full);
  EXPECT_EQ(array.asArrayPtr(), items);
  EXPECT_EQ(array[0] + array[1] + array[2], 6.0);
}

TEST(ZqArray, CopyAndAssignment) {
  ZqArray<double> source = arrayOf<ZqArray<double>>({1, 2, 3}, 10);
  const ZqArray<double> copy(source);
  // The copy constructor takes over the capacity as well as the elements, unlike assignment, which
  // is checked below.
  EXPECT_EQ(copy.physicalLength(), 10);
  EXPECT_EQ(valuesOf(copy), valuesOf(source));
  EXPECT_NE(copy.asArrayPtr(), source.asArrayPtr());

  ZqArray<double> roomy(10, 5);
  roomy = arrayOf<ZqArray<double>>({4, 5, 6});
  EXPECT_EQ(roomy.physicalLength(), 10);  // the buffer is kept
  // The grow length belongs to the target and is not taken from the source.
  EXPECT_EQ(roomy.growLength(), 5);
  EXPECT_EQ(valuesOf(roomy), (std::vector<double>{4, 5, 6}));

  ZqArray<double> tight(1);
  tight = source;
  EXPECT_EQ(tight.physicalLength(), 3);  // exactly the source's length
  EXPECT_EQ(valuesOf(tight), (std::vector<double>{1, 2, 3}));
  const ZqArray<double>& alias = tight;
  // Self-assignment must not free or clear the buffer before reading from it.
  tight = alias;
  EXPECT_EQ(valuesOf(tight), (std::vector<double>{1, 2, 3}));

  ZqArray<double> moved(std::move(source));
  EXPECT_EQ(valuesOf(moved), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(source.length(), 0);  // NOLINT(bugprone-use-after-move): a moved-from array is empty
}

TEST(ZqGeKnotVector, AppendCopyAndAssign) {
  ZqGeKnotVector knots;
  EXPECT_EQ(knots.tolerance(), 1e-9);
  EXPECT_EQ(knots.append(3.0), 1);
  EXPECT_EQ(knots.knots().physicalLength(), 8);
  for (int i = 0; i < 8; ++i) knots.append(i);
  EXPECT_EQ(knots.length(), 9);
  EXPECT_EQ(knots.knots().physicalLength(), 16);
  knots[0] = -1.0;

  const ZqGeKnotVector copy(knots);
  EXPECT_EQ(copy.length(), 9);
  EXPECT_EQ(copy[0], -1.0);
  // The capacity is copied too, as with the plain array.
  EXPECT_EQ(copy.knots().physicalLength(), 16);

  ZqGeKnotVector fromArray(arrayOf<ZqArray<double>>({0, 0.5, 1}), 1e-6);
  EXPECT_EQ(fromArray.tolerance(), 1e-6);
  EXPECT_EQ(valuesOf(fromArray.knots()), (std::vector<double>{0, 0.5, 1}));
  fromArray = copy;
  // Assignment replaces the tolerance along with the knots: 1e-6 becomes 1e-9.
  EXPECT_EQ(fromArray.tolerance(), 1e-9);
  EXPECT_EQ(fromArray.length(), 9);
  // The loop appended 0 to 7 after the first knot, so index 8 holds 7.
  EXPECT_EQ(fromArray[8], 7.0);
}

// Reads the fields that the exported interval keeps to itself.
struct IntervalFields : ZqGeInterval {
  // Copies the interval into the derived type, whose members may read the protected fields of
  // their own base part.
  explicit IntervalFields(const ZqGeInterval& interval) : ZqGeInterval(interval) {}
  double tolerance() const { return tolerance_; }
  bool boundedAbove() const { return isBoundedAbove_; }
  bool boundedBelow() const { return isBoundedBelow_; }
};

TEST(ZqGeInterval, DefaultToleranceIsReadAtConstruction) {
  const ZqGeTol saved = ZqGeContext::gTol;
  const ZqGeInterval before;
  ZqGeContext::gTol.setEqualPoint(1e-6);
  const ZqGeInterval after;
  // The global tolerance is restored before the checks, so the two values compared below must be
  // stored in the intervals and not read from the context.
  ZqGeContext::gTol = saved;
  EXPECT_EQ(IntervalFields(before).tolerance(), 1e-11);
  EXPECT_EQ(IntervalFields(after).tolerance(), 1e-6);

  ZqGeInterval interval;
  interval.set(1, 2);
  EXPECT_EQ(interval.lowerBound(), 1.0);
  EXPECT_EQ(interval.upperBound(), 2.0);
  // Setting both bounds leaves both flags false, so the flags say nothing about whether bounds
  // have been stored.
  EXPECT_FALSE(IntervalFields(interval).boundedAbove());
  EXPECT_FALSE(IntervalFields(interval).boundedBelow());
  double param = 0.25;
  EXPECT_FALSE(interval.isPeriodicallyOn(1.0, param));
  // When the answer is false, the parameter passed by reference keeps its value.
  EXPECT_EQ(param, 0.25);
}

}  // namespace
