#include "foundation/entity/GkGePlaneImpl.h"

#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"

// The constructors, the destructor, `copy` and the plane/plane intersection are defined in
// curves/3d/GkGePlaneLinearMembers.cpp.

bool GkGePlaneImpl::isKindOf(ZqGe::EntityId id) const { return id == ZqGe::kPlane || GkGePlanarEntImpl::isKindOf(id); }

ZqGe::EntityId GkGePlaneImpl::type() const { return ZqGe::kPlane; }

bool GkGePlaneImpl::intersectWith(const GkGePlanarEntImpl&, GkGeLine3d&, const GkGeTol&) const {
  return geNotImplemented("GkGePlaneImpl::intersectWith", type(), false);
}

GkGePlaneImpl& GkGePlaneImpl::set(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis) {
  setFromAxes(origin, uAxis, vAxis);
  return *this;
}

GkGePlaneImpl& GkGePlaneImpl::set(double a, double b, double c, double d) {
  const GkGeVector3d normal(a, b, c);
  if (normal.isZeroLength(GkGeContext::gTol.equalVector())) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  // The point of the plane nearest the world origin: n . p + d = 0 for p = -d n / |n|^2.
  setFromNormal(GkGePoint3d::kOrigin - normal * (d / normal.lengthSqrd()), normal);
  return *this;
}

GkGePlaneImpl& GkGePlaneImpl::set(const GkGePoint3d& uPoint, const GkGePoint3d& origin, const GkGePoint3d& vPoint) {
  setFromAxes(origin, uPoint - origin, vPoint - origin);
  return *this;
}

GkGePlaneImpl& GkGePlaneImpl::set(const GkGePoint3d& point, const GkGeVector3d& normal) {
  setFromNormal(point, normal);
  return *this;
}
