#pragma once

// The 2D bounding block: an axis-aligned box spanned by two corners (kept in the order given, not sorted), or a
// parallelogram with a base corner and two edge vectors: corners base, base + d1, base + d1 + d2, base + d2.

#include "foundation/entity/GkGeEntity2dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeBoundBlock2dImpl : public GkGeEntity2dImpl {
 public:
  KVGE_POOLED(GkGeBoundBlock2dImpl)

  /// The box of the single point (0, 0), with zero edge vectors.
  GkGeBoundBlock2dImpl() = default;
  GkGeBoundBlock2dImpl(const GkGeBoundBlock2dImpl&) = default;
  GkGeBoundBlock2dImpl& operator=(const GkGeBoundBlock2dImpl&) = default;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// Same type, same kind (box or parallelogram), both points equal within tol.equalPoint and both edge vectors
  /// within tol.equalVector (a box's vectors count too).
  bool isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const override;
  /// A box is first turned into its parallelogram; the image stays a parallelogram while its edges are
  /// perpendicular (relative to their lengths, within GkGeContext::gTol.equalVector), else it becomes the axis box
  /// of the image. A translation or rotation thus leaves a parallelogram, a shear gives a box.
  GkGeBoundBlock2dImpl& transformBy(const GkGeMatrix2d& matrix) override;
  /// Moves the block by `v`.
  GkGeBoundBlock2dImpl& translateBy(const GkGeVector2d& v) override;

  /// The box spanned by `p1` and `p2`, stored in that order; the edge vectors stay.
  GkGeBoundBlock2dImpl& set(const GkGePoint2d& p1, const GkGePoint2d& p2);
  /// The parallelogram at `base` with edges `d1` and `d2` (zero or parallel edges are accepted).
  GkGeBoundBlock2dImpl& set(const GkGePoint2d& base, const GkGeVector2d& d1, const GkGeVector2d& d2);
  /// A box: its two corners as stored. A parallelogram: the axis box of its four corners.
  void getMinMaxPoints(GkGePoint2d& minPoint, GkGePoint2d& maxPoint) const;

  bool isBox() const noexcept { return isBox_; }
  /// The box's first corner or the parallelogram's base; the box's second corner (the base for a parallelogram).
  const GkGePoint2d& firstPoint() const noexcept { return first_; }
  const GkGePoint2d& secondPoint() const noexcept { return second_; }
  const GkGeVector2d& direction1() const noexcept { return direction1_; }
  const GkGeVector2d& direction2() const noexcept { return direction2_; }

 private:
  GkGePoint2d first_;
  GkGePoint2d second_;
  GkGeVector2d direction1_;
  GkGeVector2d direction2_;
  bool isBox_ = true;
};
