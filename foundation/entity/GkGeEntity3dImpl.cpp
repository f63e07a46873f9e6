#include "foundation/entity/GkGeEntity3dImpl.h"

#include <cmath>

#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"

GkGeEntity3dImpl::~GkGeEntity3dImpl() = default;

bool GkGeEntity3dImpl::isKindOf(ZqGe::EntityId id) const { return id == ZqGe::kEntity3d; }

ZqGe::EntityId GkGeEntity3dImpl::type() const { return ZqGe::kEntity3d; }

GkGeEntity3dImpl* GkGeEntity3dImpl::copy() const { return geNotImplemented("GkGeEntity3dImpl::copy", type(), nullptr); }

bool GkGeEntity3dImpl::isEqualTo(const GkGeEntity3dImpl&, const GkGeTol&) const {
  return geNotImplemented("GkGeEntity3dImpl::isEqualTo", type(), false);
}

GkGeEntity3dImpl& GkGeEntity3dImpl::transformBy(const GkGeMatrix3d&) {
  return geNotImplemented("GkGeEntity3dImpl::transformBy", type(), *this);
}

GkGeEntity3dImpl& GkGeEntity3dImpl::translateBy(const GkGeVector3d& v) {
  return transformBy(GkGeMatrix3d::translation(v));
}

GkGeEntity3dImpl& GkGeEntity3dImpl::rotateBy(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre) {
  // A non-finite angle would slip past the matrix's range test and fill the entity with NaN.
  if (!std::isfinite(angle)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  return transformBy(GkGeMatrix3d::rotation(angle, axis, centre));
}

GkGeEntity3dImpl& GkGeEntity3dImpl::mirror(const GkGePlane& plane) {
  return transformBy(GkGeMatrix3d::mirroring(plane));
}

GkGeEntity3dImpl& GkGeEntity3dImpl::scaleBy(double factor, const GkGePoint3d& centre) {
  return transformBy(GkGeMatrix3d::scaling(factor, centre));
}

bool GkGeEntity3dImpl::isOn(const GkGePoint3d&, const GkGeTol&) const {
  return geNotImplemented("GkGeEntity3dImpl::isOn", type(), false);
}
