#pragma once

// The exported 2D bounding block: an axis box or a parallelogram.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeEntity2d.h>
#include <KvGe/ZqGePoint2d.h>

class KVGE_API ZqGeBoundBlock2d : public ZqGeEntity2d {
 public:
  /// The box of the single point (0, 0).
  ZqGeBoundBlock2d();
  /// Takes over `kernelBlock`, a kernel bound-block handle made on the heap (null: a new default one).
  explicit ZqGeBoundBlock2d(void* kernelBlock);
  /// Has the other's id and a copy of its geometry.
  ZqGeBoundBlock2d(const ZqGeBoundBlock2d& other);
  ~ZqGeBoundBlock2d() override;

  /// The entity rule: the geometry is copied when both have the same id; nothing happens otherwise.
  ZqGeBoundBlock2d& operator=(const ZqGeBoundBlock2d& other);

  /// A box: its two corners as they were given (not sorted). A parallelogram: the corners of its axis box.
  void getMinMaxPoints(ZqGePoint2d& minPoint, ZqGePoint2d& maxPoint) const;
};
