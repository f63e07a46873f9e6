/*
 * Supplies what sets the unbounded line apart from the other straight curves: no bounds, no end
 * points, and no range test to fail. The rest, projection and evaluation included, comes from the
 * linear base.
 */
#include "curves/2d/GkGeLine2dImpl.h"

bool GkGeLine2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kLine2d || GkGeLinearEnt2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeLine2dImpl::type() const { return ZqGe::kLine2d; }

GkGeEntity2dImpl* GkGeLine2dImpl::copy() const { return new GkGeLine2dImpl(*this); }

void GkGeLine2dImpl::getInterval(GkGeInterval& interval) const { interval.set(); }

double GkGeLine2dImpl::distanceTo(const GkGePoint2d& point, const GkGeTol& tol) const {
  // Measures to the foot of the perpendicular. For the line through (0, 0) along (2, 0) and the
  // point (3, 4), the parameter is 1.5, the foot (3, 0) and the distance 4.
  return evalPoint(paramOf(point, tol)).distanceTo(point);
}

bool GkGeLine2dImpl::hasStartPoint(GkGePoint2d&) const { return false; }

bool GkGeLine2dImpl::hasEndPoint(GkGePoint2d&) const { return false; }

bool GkGeLine2dImpl::isOnWithinInterval(const GkGePoint2d&, const GkGeTol&) const { return true; }

GkGeLine2dImpl& GkGeLine2dImpl::set(const GkGePoint2d& p1, const GkGePoint2d& p2) {
  setPointAndDirection(p1, p2 - p1);
  return *this;
}

GkGeLine2dImpl& GkGeLine2dImpl::set(const GkGePoint2d& point, const GkGeVector2d& direction) {
  setPointAndDirection(point, direction);
  return *this;
}
