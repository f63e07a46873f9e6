#pragma once

#include <array>
#include <memory>

#include "engine/core/CGeoArray.h"
#include "engine/core/GeoStatus.h"

/// A growable array of doubles that remembers whether its values are known to be ascending.
///
/// The first ten values live inside the object, so that small result arrays (the crossings of two lines or
/// arcs, the five seeds of a curve) are filled without touching the heap; larger arrays move to a heap buffer.
///
/// The sorted flag is set only by `Sort` (and copied by the copying members). `Add` and `InsertAt` clear it
/// when the new value breaks the order with its neighbours; `Reverse` clears it. `FindWithin`, `Bisect` and
/// `AddUnique` sort before searching; `Locate` trusts the flag.
class CRealArray : public CGeoArray {
 public:
  CRealArray() = default;
  /// `count` zeros (an empty array when count <= 0). `status` receives 0; allocation failures throw
  /// std::bad_alloc, so the out-of-memory status is never seen in practice.
  CRealArray(int count, GeoStatus& status);
  /// A copy of the values and of the sorted flag; the grow step is the default.
  CRealArray(const CRealArray& other, GeoStatus& status);
  CRealArray(const CRealArray& other);
  CRealArray& operator=(const CRealArray& other);
  ~CRealArray() override = default;

  /// Removes `n` values from `index` on and returns the new count. When n >= count the array is cleared
  /// whatever the index. Otherwise the caller keeps index + n <= count; values outside are not removed.
  virtual int RemoveAt(int index, int n);
  /// Sorts ascending (NaN values last) and sets the sorted flag; nothing when the flag is already set.
  virtual void Sort();
  /// Shrinks the storage to exactly the count (frees it when empty); 0.
  virtual GeoStatus Trim();

  /// Opens `n` places at `index` (the growth rule of `CGeoArray`); the values from `index` on move up by n.
  /// An index beyond the count grows the array to index + n. New places hold 0. A negative index or n gives
  /// kGeoBadInput and changes nothing.
  GeoStatus InsertGap(int index, int n);
  /// Inserts `value` at `index`; clears the sorted flag when the value is below its new predecessor or above
  /// its new successor.
  GeoStatus InsertAt(double value, int index);
  /// Appends `value`; clears the sorted flag when it is below the previous last value.
  GeoStatus Add(double value);
  /// Adds `value` unless a value within `tol` is present (the array is sorted first). `index` receives the
  /// position of the present value or of the inserted one; the array stays sorted. 0 either way.
  GeoStatus AddUnique(double value, double tol, int& index);
  /// `AddUnique` with the tolerance 1e-6.
  GeoStatus AddUnique(double value);
  /// Sorts if needed, then finds the largest i with items[i] - tol <= value. `index` receives i (or -1 when
  /// there is none or the array is empty); true when that value lies within `tol` of `value`.
  bool FindWithin(double value, double tol, int& index);
  /// True when some value lies within `tol` of `value` (abs difference <= tol). A sorted array is searched by
  /// `FindWithin`'s rule, an unsorted one value by value.
  bool Locate(double value, double tol) const;
  /// Sorts if needed, then the largest i in [lo, hi) with items[i] <= value, or lo when there is none.
  /// `lo` and `hi` are clamped into [0, count].
  int Bisect(double value, int lo, int hi);
  /// Reverses the order of the values and clears the sorted flag.
  void Reverse();
  /// Frees the storage; count and capacity 0.
  void Clear();

  /// Value `i`, 0 <= i < count (not checked).
  double operator[](int i) const { return Data()[i]; }
  double& operator[](int i) { return Data()[i]; }
  double GetAt(int i) const { return Data()[i]; }
  void SetAt(int i, double value) { Data()[i] = value; }
  /// The last value; the array must not be empty.
  double Last() const { return Data()[count_ - 1]; }
  const double* Data() const { return heap_ ? heap_.get() : inline_.data(); }
  double* Data() { return heap_ ? heap_.get() : inline_.data(); }
  const double* begin() const { return Data(); }
  const double* end() const { return Data() + count_; }

  /// Whether the values are known to be ascending.
  bool IsSorted() const { return sorted_; }
  /// Sets or clears the sorted flag; a caller that fills an array in ascending order may set it.
  void SetSorted(bool sorted) { sorted_ = sorted; }

  /// Reduces `index` into [0, count) by whole multiples of `count` and returns the number of multiples taken
  /// off (negative for indices below 0). `count` must be positive. Knot vectors use it for their periodic
  /// extension.
  static int WrapIndex(int& index, int count);

 protected:
  /// Gives the storage room for exactly `capacity` values, keeping the first min(count, capacity) of them
  /// (count is lowered when it exceeds the new capacity).
  void SetCapacity(int capacity);
  /// Copies count, values, grow step and sorted flag from `other`; the capacity becomes the count.
  void AssignFrom(const CRealArray& other);

 private:
  /// Values that fit in the object itself; equal to the default grow step, so that the first growth of a new
  /// array stays inside.
  static constexpr int kInlineCapacity = 10;

  std::array<double, kInlineCapacity> inline_{};
  std::unique_ptr<double[]> heap_;
  bool sorted_ = false;
};
