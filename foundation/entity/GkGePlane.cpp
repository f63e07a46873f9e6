/*
 * Defines the three constant coordinate planes and forwards the plane handle's setters and its
 * intersection to the object it holds. The constants start as handles that hold nothing, so
 * GkGePlaneConstants::make() must run before their geometry is used. The setters change the held
 * object in place.
 */
#include "foundation/entity/GkGePlane.h"

// The constructors and the constants' start-up are defined in curves/3d/GkGePlaneLinearMembers.cpp.

constinit GkGePlane GkGePlaneConstants::xyPlane_{GkGePlane::Unbuilt{}};
constinit GkGePlane GkGePlaneConstants::yzPlane_{GkGePlane::Unbuilt{}};
constinit GkGePlane GkGePlaneConstants::zxPlane_{GkGePlane::Unbuilt{}};

// Each reference is bound to the handle, not to the object it later holds, so its address is the
// same before and after start-up. GkGeMatrix3d::mirroring compares these addresses.
const GkGePlane& GkGePlane::kXYPlane = GkGePlaneConstants::xyPlane_;
const GkGePlane& GkGePlane::kYZPlane = GkGePlaneConstants::yzPlane_;
const GkGePlane& GkGePlane::kZXPlane = GkGePlaneConstants::zxPlane_;

GkGePlane& GkGePlane::operator=(const GkGePlane& other) {
  // Both types are tested because planeImpl() demands a plane on either side.
  if (type() == ZqGe::kPlane && other.type() == ZqGe::kPlane)
    planeImpl() = other.planeImpl();
  else
    GkGeEntity3d::operator=(other);
  return *this;
}

GkGePlane& GkGePlane::set(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis) {
  planeImpl().set(origin, uAxis, vAxis);
  return *this;
}

GkGePlane& GkGePlane::set(const GkGePoint3d& point, const GkGeVector3d& normal) {
  planeImpl().set(point, normal);
  return *this;
}

GkGePlane& GkGePlane::set(double a, double b, double c, double d) {
  planeImpl().set(a, b, c, d);
  return *this;
}

GkGePlane& GkGePlane::set(const GkGePoint3d& uPoint, const GkGePoint3d& origin, const GkGePoint3d& vPoint) {
  planeImpl().set(uPoint, origin, vPoint);
  return *this;
}

bool GkGePlane::intersectWith(const GkGePlane& other, GkGeLine3d& line, const GkGeTol& tol) const {
  // Unwrapping the other handle as a plane selects the overload for two unbounded planes; the one
  // taking a GkGePlanarEntImpl just reports that it is not implemented.
  return planeImpl().intersectWith(other.planeImpl(), line, tol);
}
