#pragma once

// The public handle of every surface: the root of the plane handles (and the handle a sphere would have). It builds
// no object of its own.

#include "foundation/entity/GkGeEntity3d.h"
#include "foundation/entity/GkGeSurfaceImpl.h"

class GkGeSurface : public GkGeEntity3d {
 public:
  GkGeSurface(const GkGeSurface& other) = default;
  GkGeSurface& operator=(const GkGeSurface& other) = default;

  /// The parameter pair of `point`.
  GkGePoint2d paramOf(const GkGePoint3d& point, const GkGeTol& tol = GkGeContext::gTol) const {
    return surfaceImpl().paramOf(point, tol);
  }
  /// The point at the parameter pair.
  GkGePoint3d evalPoint(const GkGePoint2d& parameter) const { return surfaceImpl().evalPoint(parameter); }
  /// Whether the normal has been turned round.
  bool isNormalReversed() const { return surfaceImpl().isNormalReversed(); }
  /// Turns the normal round; returns this handle.
  GkGeSurface& reverseNormal() {
    surfaceImpl().reverseNormal();
    return *this;
  }

  /// The surface object held (checked to be a surface).
  GkGeSurfaceImpl& surfaceImpl() const { return implAs<GkGeSurfaceImpl>(ZqGe::kSurface); }

 protected:
  constexpr GkGeSurface() noexcept = default;
  explicit GkGeSurface(GkGeEntity3dImpl* impl) noexcept : GkGeEntity3d(impl) {}
};
