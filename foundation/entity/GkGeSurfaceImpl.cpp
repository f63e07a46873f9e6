#include "foundation/entity/GkGeSurfaceImpl.h"

#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"

GkGeSurfaceImpl::~GkGeSurfaceImpl() = default;

bool GkGeSurfaceImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kSurface || GkGeEntity3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeSurfaceImpl::type() const { return ZqGe::kSurface; }

GkGeEntity3dImpl* GkGeSurfaceImpl::copy() const { return geNotImplemented("GkGeSurfaceImpl::copy", type(), nullptr); }

GkGePoint2d GkGeSurfaceImpl::paramOf(const GkGePoint3d&, const GkGeTol&) const {
  return geNotImplemented("GkGeSurfaceImpl::paramOf", type(), GkGePoint2d());
}

bool GkGeSurfaceImpl::isOn(const GkGePoint3d&, GkGePoint2d&, const GkGeTol&) const {
  return geNotImplemented("GkGeSurfaceImpl::isOn", type(), false);
}

GkGePoint3d GkGeSurfaceImpl::closestPointTo(const GkGePoint3d&, const GkGeTol&) const {
  return geNotImplemented("GkGeSurfaceImpl::closestPointTo", type(), GkGePoint3d());
}

void GkGeSurfaceImpl::getClosestPointTo(const GkGePoint3d&, GkGePoint3d&, const GkGeTol&) const {
  geNotImplemented("GkGeSurfaceImpl::getClosestPointTo", type());
}

double GkGeSurfaceImpl::distanceTo(const GkGePoint3d&, const GkGeTol&) const {
  return geNotImplemented("GkGeSurfaceImpl::distanceTo", type(), 0.0);
}

bool GkGeSurfaceImpl::isNormalReversed() const { return normalReversed_; }

GkGeSurfaceImpl& GkGeSurfaceImpl::reverseNormal() {
  normalReversed_ = !normalReversed_;
  return *this;
}

void GkGeSurfaceImpl::getEnvelope(GkGeInterval&, GkGeInterval&) const {
  geNotImplemented("GkGeSurfaceImpl::getEnvelope", type());
}

bool GkGeSurfaceImpl::isClosedInU(const GkGeTol&) const {
  return geNotImplemented("GkGeSurfaceImpl::isClosedInU", type(), false);
}

bool GkGeSurfaceImpl::isClosedInV(const GkGeTol&) const {
  return geNotImplemented("GkGeSurfaceImpl::isClosedInV", type(), false);
}

GkGePoint3d GkGeSurfaceImpl::evalPoint(const GkGePoint2d&, int, GkArray<GkGeVector3d>&, GkGeVector3d&) const {
  return geNotImplemented("GkGeSurfaceImpl::evalPoint", type(), GkGePoint3d());
}

GkGePoint3d GkGeSurfaceImpl::evalPoint(const GkGePoint2d&, int, GkArray<GkGeVector3d>&) const {
  return geNotImplemented("GkGeSurfaceImpl::evalPoint", type(), GkGePoint3d());
}

GkGePoint3d GkGeSurfaceImpl::evalPoint(const GkGePoint2d&) const {
  return geNotImplemented("GkGeSurfaceImpl::evalPoint", type(), GkGePoint3d());
}

bool GkGeSurfaceImpl::projectPoint(const GkGePoint3d& point, GkGePoint3d& projected, const GkGeTol&) const {
  projected = evalPoint(paramOf(point, GkGeContext::gTol));
  return true;
}
