#pragma once

// The public handle of the straight 3D curves, forwarding to GkGeLinearEnt3dImpl. It builds no object of its own.

#include "curves/3d/GkGeLinearEnt3dImpl.h"
#include "foundation/entity/GkGeCurve3d.h"

class GkGePlanarEnt;

class GkGeLinearEnt3d : public GkGeCurve3d {
 public:
  GkGeLinearEnt3d(const GkGeLinearEnt3d& other) = default;
  GkGeLinearEnt3d& operator=(const GkGeLinearEnt3d& other) = default;

  /// The crossing with another straight curve, written to `point` once the lines cross; true when on both.
  bool intersectWith(const GkGeLinearEnt3d& other, GkGePoint3d& point, const GkGeTol& tol = GkGeContext::gTol) const;
  /// Where the curve meets the planar entity, written to `point`; true when on this curve.
  bool intersectWith(const GkGePlanarEnt& plane, GkGePoint3d& point, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The unit directions agree or are opposite.
  bool isParallelTo(const GkGeLinearEnt3d& other, const GkGeTol& tol = GkGeContext::gTol) const {
    return linearImpl().isParallelTo(other.linearImpl(), tol);
  }
  bool isPerpendicularTo(const GkGeLinearEnt3d& other, const GkGeTol& tol = GkGeContext::gTol) const {
    return linearImpl().isPerpendicularTo(other.linearImpl(), tol);
  }
  /// The stored point (parameter 0).
  GkGePoint3d pointOnLine() const { return linearImpl().pointOnLine(); }
  /// The unit direction.
  GkGeVector3d direction() const { return linearImpl().direction(); }
  /// `plane` gets the plane through `point` perpendicular to this curve.
  void getPerpPlane(const GkGePoint3d& point, GkGePlane& plane) const { linearImpl().getPerpPlane(point, plane); }

  /// The straight object held (checked to be a linear entity).
  GkGeLinearEnt3dImpl& linearImpl() const { return implAs<GkGeLinearEnt3dImpl>(ZqGe::kLinearEnt3d); }

 protected:
  constexpr GkGeLinearEnt3d() noexcept = default;
  explicit GkGeLinearEnt3d(GkGeEntity3dImpl* impl) noexcept : GkGeCurve3d(impl) {}
};
