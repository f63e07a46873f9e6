#pragma once

// The public handle of the 2D ray.

#include "curves/2d/GkGeLinearEnt2d.h"
#include "curves/2d/GkGeRay2dImpl.h"

class GkGeRay2d : public GkGeLinearEnt2d {
 public:
  /// From the origin along (1, 0).
  GkGeRay2d();
  /// From `p1` along p2 - p1.
  GkGeRay2d(const GkGePoint2d& p1, const GkGePoint2d& p2);
  GkGeRay2d(const GkGeRay2d& other) = default;
  /// Copies point and direction in place when both hold rays; else the generic assignment.
  GkGeRay2d& operator=(const GkGeRay2d& other);

  /// Stores both; returns this handle.
  GkGeRay2d& set(const GkGePoint2d& point, const GkGeVector2d& direction);
  /// From `p1` along p2 - p1; returns this handle.
  GkGeRay2d& set(const GkGePoint2d& p1, const GkGePoint2d& p2);

  /// The object held (checked to be a ray).
  GkGeRay2dImpl& rayImpl() const { return implAs<GkGeRay2dImpl>(ZqGe::kRay2d); }
};
