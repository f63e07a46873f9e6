/*
 * Narrows the infinite line of the linear base to the half with parameters from 0 upwards. Point
 * and crossing tests first ask the base about the supporting line, then reject what lies behind
 * point_.
 */
#include "curves/2d/GkGeRay2dImpl.h"

bool GkGeRay2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kRay2d || GkGeLinearEnt2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeRay2dImpl::type() const { return ZqGe::kRay2d; }

GkGeEntity2dImpl* GkGeRay2dImpl::copy() const { return new GkGeRay2dImpl(*this); }

bool GkGeRay2dImpl::isOn(const GkGePoint2d& point, const GkGeTol& tol) const {
  if (!isOnSupportingLine(point, tol)) return false;
  // A point just behind the base has a small negative parameter; the second test still accepts it
  // while it equals the base within tol.
  return paramOf(point, tol) >= 0.0 || point.isEqualTo(point_, tol);
}

void GkGeRay2dImpl::getInterval(GkGeInterval& interval) const { interval.set(/*boundedBelow=*/true, 0.0); }

bool GkGeRay2dImpl::hasStartPoint(GkGePoint2d& point) const {
  point = point_;
  return true;
}

bool GkGeRay2dImpl::hasEndPoint(GkGePoint2d&) const { return false; }

bool GkGeRay2dImpl::intersectWith(const GkGeLinearEnt2dImpl& other, GkGePoint2d& point, const GkGeTol& tol) const {
  GkGePoint2d crossing;
  double parameter = 0.0;
  if (!crossSupportingLines(other, crossing, parameter, tol)) return false;
  // Behind the base point, unless it is the base point itself (a crossing at the base lands either side of 0).
  if (parameter < 0.0 && !crossing.isEqualTo(point_, tol)) return false;
  // From here `point` is overwritten, even when an interval test below then returns false.
  point = crossing;
  return isOnWithinInterval(point, tol) && other.isOnWithinInterval(point, tol);
}

GkGeRay2dImpl& GkGeRay2dImpl::set(const GkGePoint2d& p1, const GkGePoint2d& p2) {
  setPointAndDirection(p1, p2 - p1);
  return *this;
}

GkGeRay2dImpl& GkGeRay2dImpl::set(const GkGePoint2d& point, const GkGeVector2d& direction) {
  setPointAndDirection(point, direction);
  return *this;
}
