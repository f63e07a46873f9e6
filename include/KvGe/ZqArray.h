#pragma once

// The exported API's growable array of plain values (points, doubles). It owns its buffer alone: no sharing,
// no reference count. The layout is part of the exported interface: the element pointer, then the physical
// length (elements allocated), the logical length (elements in use) and the grow length (least growth step).
//
// Buffers come from the standard operator new[] and are value-initialised (zero for numbers and points);
// elements move with block copies. The second template argument supplies both. Every member either succeeds or throws
// std::bad_alloc and leaves the array as it was.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - append returns the new length, not the index of the new element.
// - Indices are not checked: operator[] needs 0 <= i < length(), insertBefore 0 <= index <= length().
// - Assignment keeps the target's buffer when it is large enough, and its grow length in any case.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <new>
#include <type_traits>

/// Allocates the buffers of a ZqArray and moves its elements by block copies; the elements must be trivially
/// copyable.
template <class T>
struct ZqArrayMemCopyReallocator {
  static_assert(std::is_trivially_copyable_v<T>, "ZqArray moves its elements as plain memory");

  /// A buffer of `count` value-initialised elements (count > 0) from operator new[]; throws std::bad_alloc.
  static T* allocate(int count) { return new T[static_cast<std::size_t>(count)](); }
  /// Frees a buffer from allocate; null is allowed.
  static void release(T* items) noexcept { delete[] items; }

  /// Copies `count` elements between buffers that do not overlap.
  static void copy(T* target, const T* source, int count) noexcept {
    if (count > 0) std::copy_n(source, count, target);
  }
  /// Copies `count` elements between buffers that may overlap.
  static void move(T* target, const T* source, int count) noexcept {
    if (count <= 0) return;
    if (target < source)
      std::copy(source, source + count, target);
    else
      std::copy_backward(source, source + count, target + count);
  }
};

template <class T, class Reallocator = ZqArrayMemCopyReallocator<T>>
class ZqArray {
 public:
  /// The grow length of every array the library makes.
  static constexpr int kDefaultGrowLength = 8;

  /// An array with room for `physicalLength` elements (none when 0 or less) and none in use.
  explicit ZqArray(int physicalLength = 0, int growLength = kDefaultGrowLength)
      : items_(nullptr), physicalLength_(0), logicalLength_(0), growLength_(growLength) {
    if (physicalLength > 0) setCapacity(physicalLength);
  }

  /// A copy with the source's physical, logical and grow lengths.
  ZqArray(const ZqArray& other)
      : items_(allocate(other.physicalLength_)),
        physicalLength_(std::max(other.physicalLength_, 0)),
        logicalLength_(other.logicalLength_),
        growLength_(other.growLength_) {
    Reallocator::copy(items_, other.items_, logicalLength_);
  }

  /// Takes over the other's buffer; the other is left empty with no buffer.
  ZqArray(ZqArray&& other) noexcept
      : items_(other.items_),
        physicalLength_(other.physicalLength_),
        logicalLength_(other.logicalLength_),
        growLength_(other.growLength_) {
    other.items_ = nullptr;
    other.physicalLength_ = other.logicalLength_ = 0;
  }

  /// Copies the other's elements. The buffer is kept when it holds them all; otherwise a buffer of exactly
  /// other.length() elements replaces it (allocated before the old one is freed). The grow length stays. There
  /// is no moving assignment, so assigning a temporary behaves the same.
  ZqArray& operator=(const ZqArray& other) {
    if (this == &other) return *this;
    if (physicalLength_ < other.logicalLength_) {
      T* fresh = allocate(other.logicalLength_);
      Reallocator::release(items_);
      items_ = fresh;
      physicalLength_ = other.logicalLength_;
    }
    logicalLength_ = other.logicalLength_;
    Reallocator::copy(items_, other.items_, logicalLength_);
    return *this;
  }

  ~ZqArray() { Reallocator::release(items_); }

  /// The number of elements in use.
  int length() const noexcept { return logicalLength_; }
  int logicalLength() const noexcept { return logicalLength_; }
  /// The number of elements allocated.
  int physicalLength() const noexcept { return physicalLength_; }
  int growLength() const noexcept { return growLength_; }
  /// Sets the least growth step; any value is accepted (growth is at least one element regardless).
  ZqArray& setGrowLength(int growLength) noexcept {
    growLength_ = growLength;
    return *this;
  }
  bool isEmpty() const noexcept { return logicalLength_ == 0; }

  /// Element i; not checked.
  const T& operator[](int i) const noexcept { return items_[i]; }
  T& operator[](int i) noexcept { return items_[i]; }

  /// The elements in use; null when no buffer is allocated.
  const T* asArrayPtr() const noexcept { return items_; }
  T* asArrayPtr() noexcept { return items_; }
  const T* begin() const noexcept { return items_; }
  const T* end() const noexcept { return items_ + logicalLength_; }
  T* begin() noexcept { return items_; }
  T* end() noexcept { return items_ + logicalLength_; }

  /// Appends `value` (which may be an element of this array) and returns the new length.
  int append(const T& value) {
    insertBefore(logicalLength_, value);
    return logicalLength_;
  }

  /// Inserts `value` (which may be an element of this array) before element `index`, 0 <= index <= length()
  /// (not checked). A full array grows by the larger of its grow length and a step that follows its length: the
  /// length itself, or past 64 KiB of elements the larger of 64 KiB worth of elements and half the length; and by at
  /// least one element. Growth is geometric, so that n appends copy O(n) elements in all.
  ZqArray& insertBefore(int index, const T& value) {
    const T copy = value;
    if (logicalLength_ >= physicalLength_) setCapacity(grownCapacity());
    Reallocator::move(items_ + index + 1, items_ + index, logicalLength_ - index);
    items_[index] = copy;
    ++logicalLength_;
    return *this;
  }

  /// Removes element `index`, 0 <= index < length() (not checked); the capacity stays.
  ZqArray& removeAt(int index) noexcept {
    Reallocator::move(items_ + index, items_ + index + 1, logicalLength_ - index - 1);
    --logicalLength_;
    return *this;
  }

  /// Removes every element; the capacity stays.
  ZqArray& removeAll() noexcept {
    logicalLength_ = 0;
    return *this;
  }

  /// Sets the number of elements in use, growing the buffer to exactly `length` elements when it is too small;
  /// elements that come into use keep what the buffer holds (zero when it has never held an element there). A
  /// negative length throws std::bad_alloc and changes nothing.
  ZqArray& setLogicalLength(int length) {
    if (length < 0) throw std::bad_alloc();
    if (length > physicalLength_) setCapacity(length);
    logicalLength_ = length;
    return *this;
  }

  /// Reallocates the buffer to exactly `capacity` elements, keeping the first min(capacity, length())
  /// elements; 0 frees the buffer. A negative capacity throws std::bad_alloc and changes nothing, as does a
  /// failed allocation.
  ZqArray& setCapacity(int capacity) {
    if (capacity < 0) throw std::bad_alloc();
    if (capacity == physicalLength_) return *this;
    T* fresh = nullptr;
    const int kept = std::min(capacity, logicalLength_);
    if (capacity > 0) {
      fresh = Reallocator::allocate(capacity);
      Reallocator::copy(fresh, items_, kept);
    }
    Reallocator::release(items_);
    items_ = fresh;
    physicalLength_ = capacity;
    logicalLength_ = kept;
    return *this;
  }

 protected:
  // Past this many bytes in use, a full array grows by at least this many bytes' worth of elements, and by half its
  // length once that is more: a large buffer then overshoots by a third at most, while appending stays linear.
  static constexpr long long kLargeGrowthBytes = 65536;
  static constexpr long long kLargeGrowthDivisor = 2;

  static T* allocate(int count) { return count > 0 ? Reallocator::allocate(count) : nullptr; }

  int grownCapacity() const {
    const long long used = logicalLength_;
    const long long step =
        used * static_cast<long long>(sizeof(T)) < kLargeGrowthBytes
            ? used
            : std::max(kLargeGrowthBytes / static_cast<long long>(sizeof(T)), used / kLargeGrowthDivisor);
    const long long wanted = used + std::max({step, static_cast<long long>(growLength_), 1LL});
    if (used >= INT_MAX) throw std::bad_alloc();
    return static_cast<int>(std::min(wanted, static_cast<long long>(INT_MAX)));
  }

  T* items_;
  int physicalLength_;
  int logicalLength_;
  int growLength_;
};
