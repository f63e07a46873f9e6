/*
 * Builds a block implementation for each newly constructed handle and, on assignment between two
 * blocks, overwrites the held one instead of using the generic path.
 */
#include "curves/3d/GkGeBoundBlock3d.h"

GkGeBoundBlock3d::GkGeBoundBlock3d() : GkGeEntity3d(new GkGeBoundBlock3dImpl) {}

GkGeBoundBlock3d::GkGeBoundBlock3d(const GkGePoint3d& p1, const GkGePoint3d& p2)
    : GkGeEntity3d(new GkGeBoundBlock3dImpl(p1, p2)) {}

GkGeBoundBlock3d& GkGeBoundBlock3d::operator=(const GkGeBoundBlock3d& other) {
  if (type() == ZqGe::kBoundBlock3d && other.type() == ZqGe::kBoundBlock3d)
    blockImpl() = other.blockImpl();
  else
    GkGeEntity3d::operator=(other);
  return *this;
}
