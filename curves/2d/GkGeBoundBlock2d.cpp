/*
 * Forwards the block handle's queries and setters to the implementation object it holds, which the
 * default constructor allocates.
 */
#include "curves/2d/GkGeBoundBlock2d.h"

GkGeBoundBlock2d::GkGeBoundBlock2d() : GkGeEntity2d(new GkGeBoundBlock2dImpl) {}

GkGeBoundBlock2d& GkGeBoundBlock2d::operator=(const GkGeBoundBlock2d& other) {
  // Both types are tested first because blockImpl() requires a bound block, which the handle's
  // static type alone does not guarantee.
  if (type() == ZqGe::kBoundBlock2d && other.type() == ZqGe::kBoundBlock2d)
    blockImpl() = other.blockImpl();
  else
    GkGeEntity2d::operator=(other);
  return *this;
}

void GkGeBoundBlock2d::getMinMaxPoints(GkGePoint2d& minPoint, GkGePoint2d& maxPoint) const {
  blockImpl().getMinMaxPoints(minPoint, maxPoint);
}

GkGeBoundBlock2d& GkGeBoundBlock2d::set(const GkGePoint2d& p1, const GkGePoint2d& p2) {
  blockImpl().set(p1, p2);
  return *this;
}

GkGeBoundBlock2d& GkGeBoundBlock2d::set(const GkGePoint2d& base, const GkGeVector2d& d1, const GkGeVector2d& d2) {
  blockImpl().set(base, d1, d2);
  return *this;
}
