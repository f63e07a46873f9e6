#pragma once

// The public handle of the 2D bounding block.

#include "curves/2d/GkGeBoundBlock2dImpl.h"
#include "foundation/entity/GkGeEntity2d.h"

class GkGeBoundBlock2d : public GkGeEntity2d {
 public:
  /// The box of the single point (0, 0).
  GkGeBoundBlock2d();
  GkGeBoundBlock2d(const GkGeBoundBlock2d& other) = default;
  /// Copies the block in place when both hold blocks; else the generic assignment.
  GkGeBoundBlock2d& operator=(const GkGeBoundBlock2d& other);

  /// A box: its two corners as stored. A parallelogram: the axis box of its corners.
  void getMinMaxPoints(GkGePoint2d& minPoint, GkGePoint2d& maxPoint) const;
  /// The box spanned by `p1` and `p2` (not sorted); returns this handle.
  GkGeBoundBlock2d& set(const GkGePoint2d& p1, const GkGePoint2d& p2);
  /// The parallelogram at `base` with edges `d1` and `d2`; returns this handle.
  GkGeBoundBlock2d& set(const GkGePoint2d& base, const GkGeVector2d& d1, const GkGeVector2d& d2);

  /// The object held (checked to be a bound block).
  GkGeBoundBlock2dImpl& blockImpl() const { return implAs<GkGeBoundBlock2dImpl>(ZqGe::kBoundBlock2d); }
};
