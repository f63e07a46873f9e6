#include "foundation/entity/GkGeEntity2dImpl.h"

#include "foundation/context/GkGeNotImplemented.h"

// The destructor and `mirror` are defined in curves/2d/GkGeCurve2dImplApproximations.cpp.

bool GkGeEntity2dImpl::isKindOf(ZqGe::EntityId id) const { return id == ZqGe::kEntity2d; }

ZqGe::EntityId GkGeEntity2dImpl::type() const { return ZqGe::kEntity2d; }

GkGeEntity2dImpl* GkGeEntity2dImpl::copy() const { return geNotImplemented("GkGeEntity2dImpl::copy", type(), nullptr); }

bool GkGeEntity2dImpl::isEqualTo(const GkGeEntity2dImpl&, const GkGeTol&) const { return false; }

GkGeEntity2dImpl& GkGeEntity2dImpl::transformBy(const GkGeMatrix2d&) {
  return geNotImplemented("GkGeEntity2dImpl::transformBy", type(), *this);
}

GkGeEntity2dImpl& GkGeEntity2dImpl::translateBy(const GkGeVector2d& v) {
  return transformBy(GkGeMatrix2d::translation(v));
}

GkGeEntity2dImpl& GkGeEntity2dImpl::rotateBy(double angle, const GkGePoint2d& centre) {
  return transformBy(GkGeMatrix2d::rotation(angle, centre));
}

GkGeEntity2dImpl& GkGeEntity2dImpl::scaleBy(double factor, const GkGePoint2d& centre) {
  return transformBy(GkGeMatrix2d::scaling(factor, centre));
}

bool GkGeEntity2dImpl::isOn(const GkGePoint2d&, const GkGeTol&) const {
  return geNotImplemented("GkGeEntity2dImpl::isOn", type(), false);
}
