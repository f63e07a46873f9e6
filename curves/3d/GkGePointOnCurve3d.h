#pragma once

// The public handle of a point on a 3D curve.

#include "curves/3d/GkGePointOnCurve3dImpl.h"
#include "foundation/entity/GkGeEntity3d.h"

class GkGePointOnCurve3d : public GkGeEntity3d {
 public:
  /// No curve, parameter 0.
  GkGePointOnCurve3d();
  GkGePointOnCurve3d(const GkGePointOnCurve3d& other) = default;
  GkGePointOnCurve3d& operator=(const GkGePointOnCurve3d& other) = default;

  /// The curve (not owned), or null.
  const GkGeCurve3d* curve() const { return pointOnCurveImpl().curve(); }
  double parameter() const { return pointOnCurveImpl().parameter(); }
  /// The curve's point at the stored parameter; kGeNotInitialized without a curve.
  GkGePoint3d point() const { return pointOnCurveImpl().point(); }
  /// Stores the parameter (and the curve), then the point.
  GkGePoint3d point(double parameter) { return pointOnCurveImpl().point(parameter); }
  GkGePoint3d point(const GkGeCurve3d& curve, double parameter) { return pointOnCurveImpl().point(curve, parameter); }
  /// Stores the curve handle, which must outlive this point's use of it; null detaches. Returns this handle.
  GkGePointOnCurve3d& setCurve(const GkGeCurve3d* curve) {
    pointOnCurveImpl().setCurve(curve);
    return *this;
  }
  GkGePointOnCurve3d& setParameter(double parameter) {
    pointOnCurveImpl().setParameter(parameter);
    return *this;
  }

  /// The object held (checked to be a point on a curve).
  GkGePointOnCurve3dImpl& pointOnCurveImpl() const { return implAs<GkGePointOnCurve3dImpl>(ZqGe::kPointOnCurve3d); }
};
