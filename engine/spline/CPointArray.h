#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <cstddef>
#include <vector>

#include "engine/core/CGeoArray.h"
#include "engine/core/GeoStatus.h"

class CControlPoints;
class CPlane;
class CRealArray;

/// A growable array of 3D points.
///
/// Indices given to the accessors are taken modulo the count, so -1 is the last point and `Count()` the first; a
/// closed curve's neighbours are read without special cases. An index into an empty array is not allowed.
class CPointArray : public CGeoArray {
 public:
  CPointArray() = default;
  /// `n` points at the origin (none for n <= 0); `status` 0.
  CPointArray(int n, GeoStatus& status);
  CPointArray(const CPointArray& other);
  CPointArray& operator=(const CPointArray& other);
  ~CPointArray() override = default;

  /// Shrinks the storage to exactly the count; 0.
  virtual GeoStatus Trim();

  /// Point i, the index taken modulo the count.
  const ZqGePoint3d& GetAt(int i) const { return points_[Wrap(i)]; }
  ZqGePoint3d& At(int i) { return points_[Wrap(i)]; }
  const ZqGePoint3d& At(int i) const { return points_[Wrap(i)]; }
  void SetAt(int i, const ZqGePoint3d& point) { points_[Wrap(i)] = point; }
  const ZqGePoint3d* Data() const { return points_.data(); }

  /// Inserts `point` before index `index` (0 <= index <= count; an index beyond the count leaves the points between
  /// at the origin).
  GeoStatus InsertAt(const ZqGePoint3d& point, int index);
  /// Appends `point`.
  GeoStatus Add(const ZqGePoint3d& point);
  /// Opens `n` places at `index` (the points from there on move up by n); the new places hold the origin. When the
  /// storage is too small it grows by max(grow step, n). kGeoBadInput for a negative index or n.
  GeoStatus InsertSpace(int index, int n);
  /// Removes `n` points from the (wrapped) index on; points past the end are removed from the start instead.
  /// n >= count empties the array.
  void RemoveRange(int index, int n);
  /// Moves the first point to the end, `n` times (negative n rotates the other way).
  void Rotate(int n);
  void Reverse();
  void Clear();

  /// Whether the points lie in one plane: the plane of the first three points, tested on the direction of each
  /// further step (within 1e-6 in the cosine). Fewer than four points, or a first three that are collinear
  /// (cross product shorter than 1e-6), count as planar.
  bool IsPlanar() const;
  /// A new point array, owned by the caller, with the points projected onto `plane`: along `direction` when given
  /// (`planeCoordinates` false keeps world coordinates, true gives plane coordinates (u, v, 0)). Without a
  /// direction, the plane's kind decides: the XY plane gives (x, y, 0); the YZ plane (0, y, z) when
  /// `keepWorld`, else (y, z, 0); the ZX plane (x, 0, z) when `keepWorld`, else (z, x, 0); any other plane the
  /// orthogonal projection in world coordinates. Null when a projection fails.
  CControlPoints* ProjectToPlane(const CPlane& plane, const ZqGeVector3d* direction, bool keepWorld) const;

  /// The count as a 32-bit integer, then x, y and z of each point as doubles; the cursor moves past them.
  void Write(std::byte*& cursor) const;
  /// 24 x count + 4.
  int WriteSize() const { return 24 * count_ + 4; }

 private:
  std::size_t Wrap(int i) const {
    i %= count_;
    return static_cast<std::size_t>(i < 0 ? i + count_ : i);
  }
  void Reserve(int capacity);

  std::vector<ZqGePoint3d> points_;  // capacity_ points; the first count_ are in use
};
