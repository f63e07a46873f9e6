#pragma once

// The public handle of the 3D ray.

#include "curves/3d/GkGeLinearEnt3d.h"
#include "curves/3d/GkGeRay3dImpl.h"

class GkGeRay3d : public GkGeLinearEnt3d {
 public:
  /// Point and direction zero.
  GkGeRay3d();
  /// The ray from `point` along `direction`.
  GkGeRay3d(const GkGePoint3d& point, const GkGeVector3d& direction);
  /// The ray from `p1` through `p2`.
  GkGeRay3d(const GkGePoint3d& p1, const GkGePoint3d& p2);
  GkGeRay3d(const GkGeRay3d& other) = default;
  GkGeRay3d& operator=(const GkGeRay3d& other) = default;

  GkGeRay3d& set(const GkGePoint3d& point, const GkGeVector3d& direction) {
    rayImpl().set(point, direction);
    return *this;
  }
  GkGeRay3d& set(const GkGePoint3d& p1, const GkGePoint3d& p2) {
    rayImpl().set(p1, p2);
    return *this;
  }

  /// The object held (checked to be a ray).
  GkGeRay3dImpl& rayImpl() const { return implAs<GkGeRay3dImpl>(ZqGe::kRay3d); }
};
