/*
 * Narrows the supporting line kept by the linear base to the half from its point onwards, through
 * the containment test, the interval and the end point queries.
 */
#include "curves/3d/GkGeRay3dImpl.h"

GkGeRay3dImpl::~GkGeRay3dImpl() = default;

bool GkGeRay3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kRay3d || GkGeLinearEnt3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeRay3dImpl::type() const { return ZqGe::kRay3d; }

GkGeEntity3dImpl* GkGeRay3dImpl::copy() const { return new GkGeRay3dImpl(*this); }

bool GkGeRay3dImpl::isOn(const GkGePoint3d& point, const GkGeTol& tol) const {
  if (!isOnSupportingLine(point, tol)) return false;
  // The tolerance test accepts a point slightly behind the start, such as x = -1e-12 for a ray
  // from the origin along +x, where the dot product is negative.
  return point.isEqualTo(point_, tol) || (point - point_).dotProduct(direction_) >= 0.0;
}

void GkGeRay3dImpl::getInterval(GkGeInterval& interval) const { interval.set(/*boundedBelow=*/true, 0.0); }

bool GkGeRay3dImpl::hasStartPoint(GkGePoint3d& point) const {
  point = point_;
  return true;
}

// The argument is left untouched.
bool GkGeRay3dImpl::hasEndPoint(GkGePoint3d&) const { return false; }

GkGeRay3dImpl& GkGeRay3dImpl::set(const GkGePoint3d& p1, const GkGePoint3d& p2) { return set(p1, p2 - p1); }

GkGeRay3dImpl& GkGeRay3dImpl::set(const GkGePoint3d& point, const GkGeVector3d& direction) {
  setPointAndDirection(point, direction);
  return *this;
}
