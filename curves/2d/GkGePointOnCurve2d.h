#pragma once

// The public handle of a point on a 2D curve.

#include "curves/2d/GkGePointOnCurve2dImpl.h"
#include "foundation/entity/GkGePointEnt2d.h"

class GkGePointOnCurve2d : public GkGePointEnt2d {
 public:
  /// No curve, parameter 0.
  GkGePointOnCurve2d();
  GkGePointOnCurve2d(const GkGePointOnCurve2d& other) = default;
  GkGePointOnCurve2d& operator=(const GkGePointOnCurve2d& other) = default;

  /// The curve (not owned), or null.
  const GkGeCurve2d* curve() const { return pointOnCurveImpl().curve(); }
  double parameter() const { return pointOnCurveImpl().parameter(); }
  /// The curve's point at the stored parameter; kGeNotInitialized without a curve.
  GkGePoint2d point() const { return pointOnCurveImpl().point(); }
  /// Stores the parameter (and the curve), then the point.
  GkGePoint2d point(double parameter) { return pointOnCurveImpl().point(parameter); }
  GkGePoint2d point(const GkGeCurve2d& curve, double parameter) { return pointOnCurveImpl().point(curve, parameter); }
  /// Stores the curve handle, which must outlive this point's use of it; null detaches. Returns this handle.
  GkGePointOnCurve2d& setCurve(const GkGeCurve2d* curve);
  GkGePointOnCurve2d& setParameter(double parameter);

  /// The object held (checked to be a point on a curve).
  GkGePointOnCurve2dImpl& pointOnCurveImpl() const { return implAs<GkGePointOnCurve2dImpl>(ZqGe::kPointOnCurve2d); }
};
