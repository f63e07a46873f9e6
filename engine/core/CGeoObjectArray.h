#pragma once

#include <memory>
#include <vector>

#include "engine/core/CGeoArray.h"
#include "engine/core/GeoStatus.h"

/// A growable array of engine objects that owns them: clearing or destroying the array deletes every object
/// it still holds. Entries may be null. Base of the curve chain.
class CGeoObjectArray : public CGeoArray {
 public:
  CGeoObjectArray() = default;
  /// Room for `capacity` objects, none held.
  explicit CGeoObjectArray(int capacity);
  CGeoObjectArray(const CGeoObjectArray&) = delete;
  CGeoObjectArray& operator=(const CGeoObjectArray&) = delete;
  /// Deletes every object still held.
  ~CGeoObjectArray() override;

  /// Deletes every non-null object, frees the storage; count and capacity 0.
  virtual void Clear();
  /// Appends `object`, which the array then owns (null is stored as a null entry). 0.
  virtual GeoStatus Append(CGeoObject* object);
  /// Inserts `object` at `index`, which the array then owns; kGeoInvalid for a negative index (the object is
  /// then not taken: the caller still owns it). An index beyond the count leaves null entries before it.
  virtual GeoStatus InsertAt(CGeoObject* object, int index);
  /// Shrinks the storage to the count. 0.
  virtual GeoStatus Trim();

  /// Removes entry `index` without deleting its object, which goes back to the caller; the later entries
  /// move down. Returns the new count; an index outside [0, count) changes nothing.
  int RemoveAt(int index);
  /// Like `RemoveAt`, but hands the object back (null for an index outside [0, count)).
  CGeoObject* ReleaseAt(int index);
  /// Deletes the object at `index` and leaves a null entry (nothing when the index is outside [0, count)).
  void DeleteAt(int index);
  /// The entry at `index`, or null outside [0, count).
  CGeoObject* GetAt(int index) const;

 protected:
  /// Makes room for `n` entries at `index` by the growth rule of `CGeoArray`: entries from `index` on move
  /// up by n, new entries are null, and count becomes n + max(index, count). 0, or kGeoBadInput for a
  /// negative index or n.
  GeoStatus MakeRoom(int index, int n);
  /// Hands every entry over to the caller (in order) and empties the array without deleting anything.
  std::vector<std::unique_ptr<CGeoObject>> TakeAll();

  /// The entries; always exactly `count_` of them.
  std::vector<std::unique_ptr<CGeoObject>> items_;
};
