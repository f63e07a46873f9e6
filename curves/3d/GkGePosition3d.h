#pragma once

// The public handle of a fixed position in space.

#include "curves/3d/GkGePosition3dImpl.h"
#include "foundation/entity/GkGeEntity3d.h"

class GkGePosition3d : public GkGeEntity3d {
 public:
  explicit GkGePosition3d(const GkGePoint3d& point);
  GkGePosition3d(const GkGePosition3d& other) = default;
  GkGePosition3d& operator=(const GkGePosition3d& other) = default;

  GkGePoint3d point3d() const { return positionImpl().point3d(); }
  GkGePosition3d& set(const GkGePoint3d& point) {
    positionImpl().set(point);
    return *this;
  }

  /// The object held (checked to be a position).
  GkGePosition3dImpl& positionImpl() const { return implAs<GkGePosition3dImpl>(ZqGe::kPosition3d); }
};
