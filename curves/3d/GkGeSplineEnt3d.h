#pragma once

// The public handle of the spline-like 3D curves (the polyline of points and the NURBS curve), forwarding to the
// spline interface of GkGeSplineEnt3dImpl. It builds no object of its own; the concrete handles do.

#include "curves/3d/GkGeSplineEnt3dImpl.h"
#include "foundation/entity/GkGeCurve3d.h"

class GkGeSplineEnt3d : public GkGeCurve3d {
 public:
  GkGeSplineEnt3d(const GkGeSplineEnt3d& other) = default;
  GkGeSplineEnt3d& operator=(const GkGeSplineEnt3d& other) = default;

  int degree() const { return splineImpl().degree(); }
  int numControlPoints() const { return splineImpl().numControlPoints(); }
  GkGePoint3d controlPointAt(int index) const { return splineImpl().controlPointAt(index); }

  /// The spline object held (checked to be a spline).
  GkGeSplineEnt3dImpl& splineImpl() const { return implAs<GkGeSplineEnt3dImpl>(ZqGe::kSplineEnt3d); }

 protected:
  constexpr GkGeSplineEnt3d() noexcept = default;
  explicit GkGeSplineEnt3d(GkGeEntity3dImpl* impl) noexcept : GkGeCurve3d(impl) {}
};
