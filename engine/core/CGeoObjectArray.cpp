/*
 * Keeps owned objects in a vector of unique pointers, with the base class's count and capacity
 * updated beside it. Both ways of adding go through `MakeRoom`, which opens null entries that the
 * caller then fills. Objects leave either deleted in place or released to the caller.
 */
#include "engine/core/CGeoObjectArray.h"

#include <algorithm>

CGeoObjectArray::CGeoObjectArray(int capacity) {
  if (capacity > 0) {
    items_.reserve(static_cast<std::size_t>(capacity));
    capacity_ = capacity;
  }
}

// The qualified call names this class's own version, the one that virtual dispatch would reach
// here anyway, as derived parts are already destroyed.
CGeoObjectArray::~CGeoObjectArray() { CGeoObjectArray::Clear(); }

void CGeoObjectArray::Clear() {
  // Delete in order, as a chain expects its curves to go first to last.
  for (auto& item : items_) item.reset();
  items_.clear();
  items_.shrink_to_fit();
  count_ = 0;
  capacity_ = 0;
}

// With count 3, index 5 and n 1 the count becomes 6: entries 3 and 4 are null padding and 5 is the
// requested one.
GeoStatus CGeoObjectArray::MakeRoom(int index, int n) {
  if (index < 0 || n < 0) return kGeoBadInput;
  const int capacity = GrownCapacity(index, n);
  if (capacity != capacity_) {
    items_.reserve(static_cast<std::size_t>(capacity));
    capacity_ = capacity;
  }
  if (index < count_) {
    const auto at = items_.begin() + index;
    // Unique pointers cannot be copied, so the null entries are built apart and moved in.
    std::vector<std::unique_ptr<CGeoObject>> gap(static_cast<std::size_t>(n));
    items_.insert(at, std::make_move_iterator(gap.begin()), std::make_move_iterator(gap.end()));
  } else {
    const int grownCount = index + n;
    items_.resize(static_cast<std::size_t>(grownCount));
  }
  count_ = static_cast<int>(items_.size());
  return kGeoOk;
}

GeoStatus CGeoObjectArray::Append(CGeoObject* object) {
  std::unique_ptr<CGeoObject> owned(object);
  const GeoStatus status = MakeRoom(count_, 1);
  if (status != kGeoOk) return status;
  items_.back() = std::move(owned);
  return kGeoOk;
}

GeoStatus CGeoObjectArray::InsertAt(CGeoObject* object, int index) {
  // This test must precede taking ownership; after that, an early return would delete the caller's
  // object.
  if (index < 0) return kGeoInvalid;
  std::unique_ptr<CGeoObject> owned(object);
  const GeoStatus status = MakeRoom(index, 1);
  if (status != kGeoOk) return status;
  items_[static_cast<std::size_t>(index)] = std::move(owned);
  return kGeoOk;
}

GeoStatus CGeoObjectArray::Trim() {
  items_.shrink_to_fit();
  capacity_ = count_;
  return kGeoOk;
}

int CGeoObjectArray::RemoveAt(int index) {
  CGeoObject* released = ReleaseAt(index);
  (void)released;  // ownership goes back to the caller, who holds the pointer
  return count_;
}

CGeoObject* CGeoObjectArray::ReleaseAt(int index) {
  if (index < 0 || index >= count_) return nullptr;
  CGeoObject* object = items_[static_cast<std::size_t>(index)].release();
  items_.erase(items_.begin() + index);
  count_ = static_cast<int>(items_.size());
  return object;
}

void CGeoObjectArray::DeleteAt(int index) {
  if (index < 0 || index >= count_) return;
  // The count is untouched, so later entries keep their indices.
  items_[static_cast<std::size_t>(index)].reset();
}

CGeoObject* CGeoObjectArray::GetAt(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

std::vector<std::unique_ptr<CGeoObject>> CGeoObjectArray::TakeAll() {
  std::vector<std::unique_ptr<CGeoObject>> taken = std::move(items_);
  items_.clear();
  // Moving the vector leaves the base counters alone, so they are reset by hand.
  count_ = 0;
  capacity_ = 0;
  return taken;
}
