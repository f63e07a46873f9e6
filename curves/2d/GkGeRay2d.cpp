/*
 * Each constructor hands the base class a newly allocated ray implementation, and the setters work
 * on it through rayImpl().
 */
#include "curves/2d/GkGeRay2d.h"

GkGeRay2d::GkGeRay2d() : GkGeLinearEnt2d(new GkGeRay2dImpl) {}

GkGeRay2d::GkGeRay2d(const GkGePoint2d& p1, const GkGePoint2d& p2) : GkGeLinearEnt2d(new GkGeRay2dImpl(p1, p2 - p1)) {}

GkGeRay2d& GkGeRay2d::operator=(const GkGeRay2d& other) {
  // Both kinds are tested first because rayImpl() is checked to hold a ray.
  if (type() == ZqGe::kRay2d && other.type() == ZqGe::kRay2d)
    rayImpl() = other.rayImpl();
  else
    GkGeEntity2d::operator=(other);
  return *this;
}

GkGeRay2d& GkGeRay2d::set(const GkGePoint2d& point, const GkGeVector2d& direction) {
  rayImpl().set(point, direction);
  return *this;
}

GkGeRay2d& GkGeRay2d::set(const GkGePoint2d& p1, const GkGePoint2d& p2) {
  rayImpl().set(p1, p2);
  return *this;
}
