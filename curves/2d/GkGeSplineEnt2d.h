#pragma once

// The public handle of the spline-like 2D curves (bulge polylines and NURBS curves). It builds no object of its own;
// the concrete handles do.

#include "curves/2d/GkGeSplineEnt2dImpl.h"
#include "foundation/entity/GkGeCurve2d.h"

class GkGeSplineEnt2d : public GkGeCurve2d {
 public:
  GkGeSplineEnt2d(const GkGeSplineEnt2d& other) = default;
  GkGeSplineEnt2d& operator=(const GkGeSplineEnt2d& other) = default;

  /// The parameters and points of the two ends.
  double startParam() const { return splineImpl().startParam(); }
  double endParam() const { return splineImpl().endParam(); }
  GkGePoint2d startPoint() const { return splineImpl().startPoint(); }
  GkGePoint2d endPoint() const { return splineImpl().endPoint(); }

  /// The object held (checked to be a spline-like curve).
  GkGeSplineEnt2dImpl& splineImpl() const { return implAs<GkGeSplineEnt2dImpl>(ZqGe::kSplineEnt2d); }

 protected:
  GkGeSplineEnt2d() noexcept = default;
  explicit GkGeSplineEnt2d(GkGeEntity2dImpl* impl) noexcept : GkGeCurve2d(impl) {}
};
