#include "curves/2d/GkGeSplineEnt2dImpl.h"

#include "foundation/context/GkGeNotImplemented.h"

GkGeSplineEnt2dImpl::~GkGeSplineEnt2dImpl() = default;

bool GkGeSplineEnt2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kSplineEnt2d || GkGeCurve2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeSplineEnt2dImpl::type() const { return ZqGe::kSplineEnt2d; }

GkGeEntity2dImpl* GkGeSplineEnt2dImpl::copy() const {
  geNotImplemented("GkGeSplineEnt2dImpl::copy", type());
  return nullptr;
}

bool GkGeSplineEnt2dImpl::isRational() const {
  geNotImplemented("GkGeSplineEnt2dImpl::isRational", type());
  return false;
}

int GkGeSplineEnt2dImpl::degree() const {
  geNotImplemented("GkGeSplineEnt2dImpl::degree", type());
  return 0;
}

int GkGeSplineEnt2dImpl::order() const {
  geNotImplemented("GkGeSplineEnt2dImpl::order", type());
  return 0;
}

int GkGeSplineEnt2dImpl::numKnots() const {
  geNotImplemented("GkGeSplineEnt2dImpl::numKnots", type());
  return 0;
}

GkGeKnotVector GkGeSplineEnt2dImpl::knots() const {
  geNotImplemented("GkGeSplineEnt2dImpl::knots", type());
  return GkGeKnotVector();
}

int GkGeSplineEnt2dImpl::numControlPoints() const {
  geNotImplemented("GkGeSplineEnt2dImpl::numControlPoints", type());
  return 0;
}

int GkGeSplineEnt2dImpl::continuityAtKnot(int, const GkGeTol&) const {
  geNotImplemented("GkGeSplineEnt2dImpl::continuityAtKnot", type());
  return 0;
}

double GkGeSplineEnt2dImpl::startParam() const {
  geNotImplemented("GkGeSplineEnt2dImpl::startParam", type());
  return 0.0;
}

double GkGeSplineEnt2dImpl::endParam() const {
  geNotImplemented("GkGeSplineEnt2dImpl::endParam", type());
  return 0.0;
}

GkGePoint2d GkGeSplineEnt2dImpl::startPoint() const {
  geNotImplemented("GkGeSplineEnt2dImpl::startPoint", type());
  return GkGePoint2d();
}

GkGePoint2d GkGeSplineEnt2dImpl::endPoint() const {
  geNotImplemented("GkGeSplineEnt2dImpl::endPoint", type());
  return GkGePoint2d();
}

bool GkGeSplineEnt2dImpl::hasFitData() const {
  geNotImplemented("GkGeSplineEnt2dImpl::hasFitData", type());
  return false;
}

double GkGeSplineEnt2dImpl::knotAt(int) const {
  geNotImplemented("GkGeSplineEnt2dImpl::knotAt", type());
  return 0.0;
}

GkGeSplineEnt2dImpl& GkGeSplineEnt2dImpl::setKnotAt(int, double) {
  geNotImplemented("GkGeSplineEnt2dImpl::setKnotAt", type());
  return *this;
}

GkGePoint2d GkGeSplineEnt2dImpl::controlPointAt(int) const {
  geNotImplemented("GkGeSplineEnt2dImpl::controlPointAt", type());
  return GkGePoint2d();
}

GkGeSplineEnt2dImpl& GkGeSplineEnt2dImpl::setControlPointAt(int, const GkGePoint2d&) {
  geNotImplemented("GkGeSplineEnt2dImpl::setControlPointAt", type());
  return *this;
}
