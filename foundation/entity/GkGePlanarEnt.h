#pragma once

// The public handle of the planar entities, forwarding to GkGePlanarEntImpl. It builds no object of its own; the
// plane handle does. `intersectLinearEnt` and `isPerpendicularTo(line)` take a linear entity and are defined with the
// 3D lines, in curves/3d/GkGePlaneLinearMembers.cpp.

#include "foundation/entity/GkGePlanarEntImpl.h"
#include "foundation/entity/GkGeSurface.h"

class GkGePlanarEnt : public GkGeSurface {
 public:
  GkGePlanarEnt(const GkGePlanarEnt& other) = default;
  GkGePlanarEnt& operator=(const GkGePlanarEnt& other) = default;

  /// Where the linear entity's line meets the plane (written to `point`); true when that point lies on the entity.
  bool intersectLinearEnt(const GkGeLinearEnt3d& line, GkGePoint3d& point,
                          const GkGeTol& tol = GkGeContext::gTol) const;
  /// Where the whole line through `point` along `direction` meets the plane; false when it runs parallel.
  bool intersectRay(const GkGePoint3d& point, const GkGeVector3d& direction, GkGePoint3d& result,
                    const GkGeTol& tol = GkGeContext::gTol) const;
  /// The foot of the perpendicular from `point`; always true.
  bool projectPoint(const GkGePoint3d& point, GkGePoint3d& projected, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The same plane within `tol`.
  bool isCoplanarTo(const GkGePlanarEnt& other, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The normals are parallel / perpendicular within `tol`.
  bool isParallelTo(const GkGePlanarEnt& other, const GkGeTol& tol = GkGeContext::gTol) const;
  bool isPerpendicularTo(const GkGePlanarEnt& other, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The normal is parallel to the line.
  bool isPerpendicularTo(const GkGeLinearEnt3d& line, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The origin.
  GkGePoint3d pointOnPlane() const;
  /// The unit normal.
  GkGeVector3d normal() const;
  /// The origin and the two axes as stored.
  void get(GkGePoint3d& origin, GkGeVector3d& uAxis, GkGeVector3d& vAxis) const;
  /// The plane as a x + b y + c z + d = 0 with (a, b, c) the unit normal.
  void getCoefficients(double& a, double& b, double& c, double& d) const;
  /// The origin, the unit u axis and normal x that axis.
  void getCoordSystem(GkGePoint3d& origin, GkGeVector3d& axis1, GkGeVector3d& axis2) const;
  /// (point - origin) . normal.
  double signedDistanceTo(const GkGePoint3d& point) const;

  /// The planar object held (checked to be a planar entity).
  GkGePlanarEntImpl& planarImpl() const { return implAs<GkGePlanarEntImpl>(ZqGe::kPlanarEnt); }

 protected:
  constexpr GkGePlanarEnt() noexcept = default;
  explicit GkGePlanarEnt(GkGeEntity3dImpl* impl) noexcept : GkGeSurface(impl) {}
};
