#pragma once

// The kernel's unbounded plane: a planar entity that can be set in four ways and intersected with another plane.
// A default plane is the XY plane: origin (0, 0, 0), axes (1, 0, 0) and (0, 1, 0), normal (0, 0, 1).
//
// Where the definitions live: the constructors, the destructor, `copy` and the plane/plane intersection (which
// builds a line) are defined with the 3D lines in curves/3d/GkGePlaneLinearMembers.cpp (see GkGePlanarEntImpl.h);
// the setters are in GkGePlaneImpl.cpp.

#include "foundation/entity/GkGePlanarEntImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeLine3d;

class GkGePlaneImpl : public GkGePlanarEntImpl {
 public:
  KVGE_POOLED(GkGePlaneImpl)

  /// The XY plane.
  GkGePlaneImpl();
  GkGePlaneImpl(const GkGePlaneImpl& other);
  GkGePlaneImpl& operator=(const GkGePlaneImpl&) = default;
  /// As `set(point, normal)`.
  GkGePlaneImpl(const GkGePoint3d& point, const GkGeVector3d& normal);
  /// As `set(origin, uAxis, vAxis)`.
  GkGePlaneImpl(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis);
  ~GkGePlaneImpl() override;

  /// kPlane, else the planar entity's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  /// A pooled copy (of a constant too); the caller owns it.
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;

  /// The intersection with a bounded plane. Not implemented.
  virtual bool intersectWith(const GkGePlanarEntImpl& boundedPlane, GkGeLine3d& line, const GkGeTol& tol) const;
  /// The line where the two planes meet: `line` gets a point of both and the direction normal x other's normal (not
  /// normalised). False, with `line` untouched, when the normals are parallel within tol.equalVector.
  virtual bool intersectWith(const GkGePlaneImpl& other, GkGeLine3d& line, const GkGeTol& tol) const;
  /// The plane through `origin` with the two axes as given (see GkGePlanarEntImpl.h); returns this object.
  virtual GkGePlaneImpl& set(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis);
  /// The plane a x + b y + c z + d = 0: through the point -d n / |n|^2 with normal n = (a, b, c); a zero normal
  /// raises kGeInvalidInput and changes nothing. Returns this object.
  virtual GkGePlaneImpl& set(double a, double b, double c, double d);
  /// The plane through `origin` with axes uPoint - origin and vPoint - origin; returns this object.
  virtual GkGePlaneImpl& set(const GkGePoint3d& uPoint, const GkGePoint3d& origin, const GkGePoint3d& vPoint);
  /// The plane through `point` with the unit normal of `normal` (see GkGePlanarEntImpl.h); returns this object.
  virtual GkGePlaneImpl& set(const GkGePoint3d& point, const GkGeVector3d& normal);
};
