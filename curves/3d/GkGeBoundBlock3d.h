#pragma once

// The public handle of the 3D bound block.

#include "curves/3d/GkGeBoundBlock3dImpl.h"
#include "foundation/entity/GkGeEntity3d.h"

class GkGeBoundBlock3d : public GkGeEntity3d {
 public:
  /// The empty box.
  GkGeBoundBlock3d();
  /// The box with minimum `p1` and maximum `p2` (stored as given).
  GkGeBoundBlock3d(const GkGePoint3d& p1, const GkGePoint3d& p2);
  GkGeBoundBlock3d(const GkGeBoundBlock3d& other) = default;
  /// Copies in place when both hold blocks; else the generic assignment.
  GkGeBoundBlock3d& operator=(const GkGeBoundBlock3d& other);

  void getMinMaxPoints(GkGePoint3d& minPoint, GkGePoint3d& maxPoint) const {
    blockImpl().getMinMaxPoints(minPoint, maxPoint);
  }
  void get(GkGePoint3d& base, GkGeVector3d& side1, GkGeVector3d& side2, GkGeVector3d& side3) const {
    blockImpl().get(base, side1, side2, side3);
  }
  GkGeBoundBlock3d& set(const GkGePoint3d& p1, const GkGePoint3d& p2) {
    blockImpl().set(p1, p2);
    return *this;
  }
  GkGeBoundBlock3d& set(const GkGePoint3d& base, const GkGeVector3d& side1, const GkGeVector3d& side2,
                        const GkGeVector3d& side3) {
    blockImpl().set(base, side1, side2, side3);
    return *this;
  }
  GkGeBoundBlock3d& extend(const GkGePoint3d& point) {
    blockImpl().extend(point);
    return *this;
  }
  GkGeBoundBlock3d& swell(double distance) {
    blockImpl().swell(distance);
    return *this;
  }
  bool contains(const GkGePoint3d& point, const GkGeTol& tol = GkGeContext::gTol) const {
    return blockImpl().contains(point, tol);
  }
  bool isDisjoint(const GkGeBoundBlock3d& other, const GkGeTol& tol = GkGeContext::gTol) const {
    return blockImpl().isDisjoint(other.blockImpl(), tol);
  }
  bool isBox() const { return blockImpl().isBox(); }
  GkGeBoundBlock3d& setToBox(bool toBox) {
    blockImpl().setToBox(toBox);
    return *this;
  }

  /// The object held (checked to be a bound block).
  GkGeBoundBlock3dImpl& blockImpl() const { return implAs<GkGeBoundBlock3dImpl>(ZqGe::kBoundBlock3d); }
};
