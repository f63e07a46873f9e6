#pragma once

#include "engine/core/CGeoObject.h"

/// Bookkeeping shared by the engine's growable arrays: the number of elements in use, the number the storage
/// has room for, and the step by which the storage grows at least when it must grow.
///
/// Growth rule of every subclass: to make room for n more elements at an index, need = n + max(index, count);
/// when the capacity is below that, it grows by max(growStep, need - capacity).
class CGeoArray : public CGeoObject {
 public:
  /// The grow step of a new array.
  static constexpr int kDefaultGrowStep = 10;

  /// Number of elements in use.
  int Count() const { return count_; }
  /// Number of elements the storage holds without growing.
  int Capacity() const { return capacity_; }
  /// Least number of elements by which the storage grows.
  int GrowStep() const { return growStep_; }
  /// Sets the least growth; values below 1 are taken as 1.
  void SetGrowStep(int step) { growStep_ = step < 1 ? 1 : step; }
  bool IsEmpty() const { return count_ == 0; }

 protected:
  /// The capacity needed to make room for `n` elements at `index`, by the growth rule (the current capacity
  /// when it suffices).
  int GrownCapacity(int index, int n) const {
    const int need = n + (index > count_ ? index : count_);
    if (capacity_ >= need) return capacity_;
    const int shortfall = need - capacity_;
    return capacity_ + (growStep_ > shortfall ? growStep_ : shortfall);
  }

  int count_ = 0;
  int capacity_ = 0;
  int growStep_ = kDefaultGrowStep;
};
