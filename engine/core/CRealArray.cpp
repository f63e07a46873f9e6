/*
 * Keeps the values either inside the object or in a heap buffer; Data() picks the live one, so a
 * pointer from it must be fetched again after SetCapacity. Add and InsertGap take their new size
 * from GrownCapacity and leave the move to SetCapacity. FindWithin and Bisect sort before they
 * search, and AddUnique builds on FindWithin, while Locate is const and scans an unsorted array
 * instead.
 */
#include "engine/core/CRealArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// Ascending order with NaN values last, a strict weak order even when NaN values are present.
bool AscendingNanLast(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

}  // namespace

CRealArray::CRealArray(int count, GeoStatus& status) {
  status = kGeoOk;
  if (count <= 0) return;
  SetCapacity(count);
  count_ = count;
  std::fill_n(Data(), count, 0.0);
}

CRealArray::CRealArray(const CRealArray& other, GeoStatus& status) : CRealArray(other) { status = kGeoOk; }

// The base's counts describe this array's own storage, which AssignFrom sizes: they are not copied.
CRealArray::CRealArray(const CRealArray& other) : CGeoArray() {  // NOLINT(bugprone-copy-constructor-init)
  AssignFrom(other);
  // AssignFrom brings over the source's grow step, so the default has to be restored after it.
  growStep_ = kDefaultGrowStep;
}

CRealArray& CRealArray::operator=(const CRealArray& other) {
  if (this != &other) AssignFrom(other);
  return *this;
}

void CRealArray::AssignFrom(const CRealArray& other) {
  // Clearing first leaves SetCapacity no old values to carry over. It would also wipe `other` if
  // both were the same array, hence the self-assignment test in operator=.
  Clear();
  SetCapacity(other.count_);
  count_ = other.count_;
  if (count_ > 0) std::memcpy(Data(), other.Data(), sizeof(double) * static_cast<std::size_t>(count_));
  growStep_ = other.growStep_;
  sorted_ = other.sorted_;
}

void CRealArray::SetCapacity(int capacity) {
  if (capacity < 0) capacity = 0;
  const int kept = std::min(count_, capacity);
  if (capacity <= kInlineCapacity) {
    if (heap_) {
      std::copy_n(heap_.get(), kept, inline_.data());
      heap_.reset();
    }
  } else {
    // The new buffer is filled before heap_ takes it, because Data() must still reach the old
    // values. If the allocation throws, the array is unchanged.
    auto buffer = std::make_unique<double[]>(static_cast<std::size_t>(capacity));
    std::copy_n(Data(), kept, buffer.get());
    heap_ = std::move(buffer);
  }
  capacity_ = capacity;
  count_ = kept;
}

int CRealArray::RemoveAt(int index, int n) {
  if (n >= count_) {
    Clear();
    return 0;
  }
  if (index < 0 || n <= 0 || index + n > count_) return count_;
  double* items = Data();
  // The tail keeps its order as it moves down, so the sorted flag stays valid.
  std::copy(items + index + n, items + count_, items + index);
  count_ -= n;
  return count_;
}

void CRealArray::Sort() {
  if (sorted_) return;
  std::sort(Data(), Data() + count_, AscendingNanLast);
  sorted_ = true;
}

GeoStatus CRealArray::Trim() {
  // Seven values in a heap buffer for 25 move back inside the object; more than ten get a new
  // buffer of exact size.
  SetCapacity(count_);
  return kGeoOk;
}

GeoStatus CRealArray::InsertGap(int index, int n) {
  if (index < 0 || n < 0) return kGeoBadInput;
  const int capacity = GrownCapacity(index, n);
  if (capacity != capacity_) SetCapacity(capacity);
  double* items = Data();
  if (index < count_) {
    // Source and destination overlap, so the copy runs from the back; a forward copy would
    // overwrite values not yet moved.
    std::copy_backward(items + index, items + count_, items + count_ + n);
    std::fill_n(items + index, n, 0.0);
    count_ += n;
  } else {
    // With count 3, index 5 and n 1, places 3, 4 and 5 are zeroed and the count becomes 6.
    std::fill(items + count_, items + index + n, 0.0);
    count_ = index + n;
  }
  return kGeoOk;
}

GeoStatus CRealArray::InsertAt(double value, int index) {
  const GeoStatus status = InsertGap(index, 1);
  if (status != kGeoOk) return status;
  double* items = Data();
  items[index] = value;
  if (index > 0 && value < items[index - 1]) sorted_ = false;
  if (index + 1 < count_ && value > items[index + 1]) sorted_ = false;
  return kGeoOk;
}

GeoStatus CRealArray::Add(double value) {
  if (count_ > 0 && value < Last()) sorted_ = false;
  if (count_ == capacity_) SetCapacity(GrownCapacity(count_, 1));
  Data()[count_++] = value;
  return kGeoOk;
}

GeoStatus CRealArray::AddUnique(double value, double tol, int& index) {
  if (count_ == 0) {
    index = 0;
    return Add(value);
  }
  Sort();
  int found = -1;
  if (FindWithin(value, tol, found)) {
    index = found;
    return kGeoOk;
  }
  // The value at `found` lies more than tol below and the next one more than tol above, so this
  // place keeps the order. For 1, 2, 4 with value 3 and tol 0.1, found is 1 and the value goes in
  // at 2. A found of -1 gives place 0.
  index = found + 1;
  return InsertAt(value, index);
}

GeoStatus CRealArray::AddUnique(double value) {
  // Values closer than this are taken as the same parameter.
  constexpr double kSameValue = 1e-6;
  int index = 0;
  return AddUnique(value, kSameValue, index);
}

bool CRealArray::FindWithin(double value, double tol, int& index) {
  index = -1;
  if (count_ == 0) return false;
  Sort();
  const double* items = Data();
  if (items[0] - tol > value) return false;
  // The last candidate wins, not the nearest: in 1.0, 1.05 with value 1.0 and tol 0.1, index
  // becomes 1.
  const double* past = std::partition_point(items, items + count_, [&](double x) { return x - tol <= value; });
  index = static_cast<int>(past - items) - 1;
  return std::abs(value - items[index]) <= tol;
}

bool CRealArray::Locate(double value, double tol) const {
  const double* items = Data();
  if (sorted_) {
    if (count_ == 0 || items[0] - tol > value) return false;
    const double* past = std::partition_point(items, items + count_, [&](double x) { return x - tol <= value; });
    return std::abs(value - *(past - 1)) <= tol;
  }
  return std::any_of(items, items + count_, [&](double x) { return std::abs(x - value) <= tol; });
}

int CRealArray::Bisect(double value, int lo, int hi) {
  Sort();
  // `lo` is clamped first because it is the lower bound for `hi`; an inverted range thus becomes
  // empty and yields `lo`.
  lo = std::clamp(lo, 0, count_);
  hi = std::clamp(hi, lo, count_);
  const double* items = Data();
  // Among equal values the last is chosen: 0, 0, 1, 2 with value 0 over the whole array gives 1.
  const double* past = std::upper_bound(items + lo, items + hi, value);
  const int i = static_cast<int>(past - items) - 1;
  return i < lo ? lo : i;
}

void CRealArray::Reverse() {
  std::reverse(Data(), Data() + count_);
  // A later FindWithin, Bisect or AddUnique will therefore sort the values back to ascending
  // order.
  sorted_ = false;
}

void CRealArray::Clear() {
  heap_.reset();
  count_ = 0;
  capacity_ = 0;
}

int CRealArray::WrapIndex(int& index, int count) {
  int periods = 0;
  if (count <= 0) return 0;
  if (index >= count || index < 0) {
    // Floor division, so that -1 wraps to count - 1 with one period taken off.
    periods = index >= 0 ? index / count : -((-index + count - 1) / count);
    // Index 12 with count 5 gives 2 periods and index 2; index -6 gives -2 periods and index 4.
    index -= periods * count;
  }
  return periods;
}
