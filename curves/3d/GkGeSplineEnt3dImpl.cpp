#include "curves/3d/GkGeSplineEnt3dImpl.h"

#include "foundation/context/GkGeNotImplemented.h"

GkGeSplineEnt3dImpl::~GkGeSplineEnt3dImpl() = default;

bool GkGeSplineEnt3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kSplineEnt3d || GkGeCurve3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeSplineEnt3dImpl::type() const { return ZqGe::kSplineEnt3d; }

GkGeEntity3dImpl* GkGeSplineEnt3dImpl::copy() const {
  geNotImplemented("GkGeSplineEnt3dImpl::copy", type());
  return nullptr;
}

bool GkGeSplineEnt3dImpl::isRational() const {
  geNotImplemented("GkGeSplineEnt3dImpl::isRational", type());
  return false;
}

int GkGeSplineEnt3dImpl::degree() const {
  geNotImplemented("GkGeSplineEnt3dImpl::degree", type());
  return 0;
}

int GkGeSplineEnt3dImpl::order() const {
  geNotImplemented("GkGeSplineEnt3dImpl::order", type());
  return 0;
}

int GkGeSplineEnt3dImpl::numKnots() const {
  geNotImplemented("GkGeSplineEnt3dImpl::numKnots", type());
  return 0;
}

GkGeKnotVector GkGeSplineEnt3dImpl::knots() const {
  geNotImplemented("GkGeSplineEnt3dImpl::knots", type());
  return GkGeKnotVector();
}

int GkGeSplineEnt3dImpl::numControlPoints() const {
  geNotImplemented("GkGeSplineEnt3dImpl::numControlPoints", type());
  return 0;
}

int GkGeSplineEnt3dImpl::continuityAtKnot(int, const GkGeTol&) const {
  geNotImplemented("GkGeSplineEnt3dImpl::continuityAtKnot", type());
  return 0;
}

double GkGeSplineEnt3dImpl::startParam() const {
  geNotImplemented("GkGeSplineEnt3dImpl::startParam", type());
  return 0.0;
}

double GkGeSplineEnt3dImpl::endParam() const {
  geNotImplemented("GkGeSplineEnt3dImpl::endParam", type());
  return 0.0;
}

GkGePoint3d GkGeSplineEnt3dImpl::startPoint() const {
  geNotImplemented("GkGeSplineEnt3dImpl::startPoint", type());
  return GkGePoint3d();
}

GkGePoint3d GkGeSplineEnt3dImpl::endPoint() const {
  geNotImplemented("GkGeSplineEnt3dImpl::endPoint", type());
  return GkGePoint3d();
}

bool GkGeSplineEnt3dImpl::hasFitData() const {
  geNotImplemented("GkGeSplineEnt3dImpl::hasFitData", type());
  return false;
}

double GkGeSplineEnt3dImpl::knotAt(int) const {
  geNotImplemented("GkGeSplineEnt3dImpl::knotAt", type());
  return 0.0;
}

GkGeSplineEnt3dImpl& GkGeSplineEnt3dImpl::setKnotAt(int, double) {
  geNotImplemented("GkGeSplineEnt3dImpl::setKnotAt", type());
  return *this;
}

GkGePoint3d GkGeSplineEnt3dImpl::controlPointAt(int) const {
  geNotImplemented("GkGeSplineEnt3dImpl::controlPointAt", type());
  return GkGePoint3d();
}

GkGeSplineEnt3dImpl& GkGeSplineEnt3dImpl::setControlPointAt(int, const GkGePoint3d&) {
  geNotImplemented("GkGeSplineEnt3dImpl::setControlPointAt", type());
  return *this;
}
