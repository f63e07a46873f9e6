/*
 * Holds one point and answers the entity queries about it; both setters overwrite that point in
 * place and return the object for chaining.
 */
#include "curves/3d/GkGePosition3dImpl.h"

GkGePosition3dImpl::~GkGePosition3dImpl() = default;

bool GkGePosition3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kPosition3d || GkGePointEnt3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGePosition3dImpl::type() const { return ZqGe::kPosition3d; }

GkGeEntity3dImpl* GkGePosition3dImpl::copy() const { return new GkGePosition3dImpl(*this); }

// The exact type test comes first because the static_cast is valid only for a position; another
// kind of entity is unequal, even at the same place.
bool GkGePosition3dImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  return other.type() == ZqGe::kPosition3d &&
         point_.isEqualTo(static_cast<const GkGePosition3dImpl&>(other).point_, tol);
}

GkGePoint3d GkGePosition3dImpl::point3d() const { return point_; }

GkGePosition3dImpl& GkGePosition3dImpl::set(double x, double y, double z) {
  point_.set(x, y, z);
  return *this;
}

GkGePosition3dImpl& GkGePosition3dImpl::set(const GkGePoint3d& point) {
  point_ = point;
  return *this;
}
