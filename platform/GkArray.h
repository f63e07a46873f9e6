#pragma once

#include <KvGe/GkError.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

/// The header in front of every array buffer. Buffers are shared between copies and counted atomically; every empty
/// array shares one static buffer, which is never counted down to zero.
struct GkArrayBufferHeader {
  std::atomic<int> references;
  int growLength;
  int physicalLength;
  int logicalLength;
};

/// The buffer that every empty array shares.
extern GkArrayBufferHeader gkEmptyArrayBuffer;

/// The kit's copy-on-write array of trivially copyable elements. A copy shares the buffer; the first write to a shared
/// buffer copies it. Reading an index outside [0, length) throws `GkError_InvalidIndex`; inserting or removing past
/// the end throws `GkError` with code 28. Growth asks for the larger of `growLength` and half the physical length more
/// elements, so that appending n elements copies O(n) of them.
template <class T>
class GkArray {
  static_assert(std::is_trivially_copyable_v<T>, "GkArray holds plain values");
  static_assert(alignof(T) <= alignof(std::max_align_t));

 public:
  static constexpr int kDefaultGrowLength = 8;

  GkArray() noexcept : buffer_(&gkEmptyArrayBuffer) {}
  explicit GkArray(int physicalLength, int growLength = kDefaultGrowLength) : GkArray() {
    if (physicalLength > 0) buffer_ = allocate(physicalLength, growLength);
  }
  GkArray(std::initializer_list<T> values) : GkArray(static_cast<int>(values.size())) {
    for (const T& value : values) append(value);
  }
  GkArray(const GkArray& other) noexcept : buffer_(other.buffer_) { share(buffer_); }
  GkArray(GkArray&& other) noexcept : buffer_(other.buffer_) { other.buffer_ = &gkEmptyArrayBuffer; }
  // Sharing the new buffer before releasing the old one makes self-assignment safe.
  GkArray& operator=(const GkArray& other) noexcept {  // NOLINT(bugprone-unhandled-self-assignment)
    share(other.buffer_);
    unshare(buffer_);
    buffer_ = other.buffer_;
    return *this;
  }
  GkArray& operator=(GkArray&& other) noexcept {
    if (this != &other) {
      unshare(buffer_);
      buffer_ = other.buffer_;
      other.buffer_ = &gkEmptyArrayBuffer;
    }
    return *this;
  }
  ~GkArray() { unshare(buffer_); }

  int length() const noexcept { return buffer_->logicalLength; }
  int logicalLength() const noexcept { return buffer_->logicalLength; }
  int physicalLength() const noexcept { return buffer_->physicalLength; }
  bool isEmpty() const noexcept { return length() == 0; }
  /// True when this array and `other` share one buffer.
  bool sharesBufferWith(const GkArray& other) const noexcept { return buffer_ == other.buffer_; }

  const T& operator[](int index) const { return data()[checked(index)]; }
  T& operator[](int index) { return mutableData()[checked(index)]; }
  const T& at(int index) const { return (*this)[index]; }
  T& at(int index) { return (*this)[index]; }
  const T& first() const { return (*this)[0]; }
  const T& last() const { return (*this)[length() - 1]; }
  T& last() { return (*this)[length() - 1]; }

  const T* data() const noexcept { return elements(buffer_); }
  const T* begin() const noexcept { return data(); }
  const T* end() const noexcept { return data() + length(); }

  /// Appends `value` and returns the index it went to.
  int append(const T& value) { return insertAt(length(), value), length() - 1; }

  /// Inserts `value` before `index`; `index` == length() appends.
  GkArray& insertAt(int index, const T& value) {
    if (index < 0 || index > length()) throw GkError(kInvalidIndexCode);
    const T copy = value;  // `value` may live in this array's own buffer
    reserveForWrite(length() + 1);
    T* items = elements(buffer_);
    std::memmove(items + index + 1, items + index, sizeof(T) * static_cast<std::size_t>(length() - index));
    items[index] = copy;
    ++buffer_->logicalLength;
    return *this;
  }

  GkArray& removeAt(int index) {
    if (index < 0 || index >= length()) throw GkError(kInvalidIndexCode);
    T* items = mutableData();
    std::memmove(items + index, items + index + 1, sizeof(T) * static_cast<std::size_t>(length() - index - 1));
    --buffer_->logicalLength;
    return *this;
  }

  GkArray& removeLast() { return removeAt(length() - 1); }

  /// Sets the length; new elements are value-initialised (zero for numbers and points).
  GkArray& setLogicalLength(int newLength) {
    if (newLength < 0) throw GkError(kInvalidIndexCode);
    if (newLength == length()) return *this;
    reserveForWrite(newLength);
    T* items = elements(buffer_);
    for (int i = length(); i < newLength; ++i) items[i] = T{};
    if (buffer_ != &gkEmptyArrayBuffer) buffer_->logicalLength = newLength;
    return *this;
  }

  GkArray& setPhysicalLength(int newPhysical) {
    if (newPhysical < length()) setLogicalLength(std::max(newPhysical, 0));
    if (newPhysical > physicalLength()) reallocate(newPhysical);
    return *this;
  }

  /// The first index at or after `start` whose element equals `value`, or -1.
  int find(const T& value, int start = 0) const noexcept {
    for (int i = std::max(start, 0); i < length(); ++i)
      if (data()[i] == value) return i;
    return -1;
  }

 private:
  static constexpr int kInvalidIndexCode = 28;
  // A full buffer grows by at least half its length: geometric growth, overshooting by a third at most.
  static constexpr int kGrowthDivisor = 2;

  static T* elements(GkArrayBufferHeader* buffer) noexcept {
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(buffer) + kHeaderBytes);
  }
  static constexpr std::size_t kHeaderBytes = (sizeof(GkArrayBufferHeader) + alignof(std::max_align_t) - 1) /
                                              alignof(std::max_align_t) * alignof(std::max_align_t);

  static GkArrayBufferHeader* allocate(int physical, int growLength) {
    void* memory = std::malloc(kHeaderBytes + sizeof(T) * static_cast<std::size_t>(physical));
    if (memory == nullptr) throw GkError(kOutOfMemoryCode);
    auto* buffer = ::new (memory) GkArrayBufferHeader;
    buffer->references.store(1, std::memory_order_relaxed);
    buffer->growLength = growLength > 0 ? growLength : kDefaultGrowLength;
    buffer->physicalLength = physical;
    buffer->logicalLength = 0;
    return buffer;
  }
  static void share(GkArrayBufferHeader* buffer) noexcept {
    if (buffer != &gkEmptyArrayBuffer) buffer->references.fetch_add(1, std::memory_order_relaxed);
  }
  static void unshare(GkArrayBufferHeader* buffer) noexcept {
    if (buffer != &gkEmptyArrayBuffer && buffer->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      buffer->~GkArrayBufferHeader();
      std::free(buffer);
    }
  }

  int checked(int index) const {
    if (index < 0 || index >= length()) throw GkError_InvalidIndex();
    return index;
  }

  T* mutableData() {
    if (buffer_->references.load(std::memory_order_acquire) > 1) reallocate(physicalLength());
    return elements(buffer_);
  }

  // Makes the buffer this array's own and large enough for `needed` elements.
  void reserveForWrite(int needed) {
    const bool shared = buffer_ == &gkEmptyArrayBuffer || buffer_->references.load(std::memory_order_acquire) > 1;
    if (needed <= physicalLength() && !shared) return;
    if (needed <= 0 && buffer_ == &gkEmptyArrayBuffer) return;
    int physical = std::max(physicalLength(), needed);
    if (needed > physicalLength()) {
      const int grow = buffer_ == &gkEmptyArrayBuffer ? kDefaultGrowLength : buffer_->growLength;
      physical = std::max(needed, physicalLength() + std::max(grow, physicalLength() / kGrowthDivisor));
    }
    reallocate(physical);
  }

  void reallocate(int physical) {
    const int grow = buffer_ == &gkEmptyArrayBuffer ? kDefaultGrowLength : buffer_->growLength;
    GkArrayBufferHeader* fresh = allocate(physical, grow);
    const int kept = std::min(length(), physical);
    std::memcpy(elements(fresh), data(), sizeof(T) * static_cast<std::size_t>(kept));
    fresh->logicalLength = kept;
    unshare(buffer_);
    buffer_ = fresh;
  }

  static constexpr int kOutOfMemoryCode = 9;

  GkArrayBufferHeader* buffer_;
};
