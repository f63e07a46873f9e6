/*
 * Answers each operation of the spline interface by calling geNotImplemented with the operation's
 * name, the entity's type and a fallback value. Only the kind queries and the destructor do
 * without such a report. A concrete curve overrides the operations it supports, and whatever it
 * leaves alone ends up here at run time instead of failing to compile.
 */
#include "curves/2d/GkGeSplineEnt2dImpl.h"

#include "foundation/context/GkGeNotImplemented.h"

GkGeSplineEnt2dImpl::~GkGeSplineEnt2dImpl() = default;

// Derived classes fall back to this answer, so they also count as kSplineEnt2d and as the kinds
// the curve base accepts.
bool GkGeSplineEnt2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kSplineEnt2d || GkGeCurve2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeSplineEnt2dImpl::type() const { return ZqGe::kSplineEnt2d; }

GkGeEntity2dImpl* GkGeSplineEnt2dImpl::copy() const {
  // type() is virtual, so the report carries the id of the concrete class, while the text names
  // this base.
  return geNotImplemented("GkGeSplineEnt2dImpl::copy", type(), nullptr);
}

bool GkGeSplineEnt2dImpl::isRational() const {
  return geNotImplemented("GkGeSplineEnt2dImpl::isRational", type(), false);
}

int GkGeSplineEnt2dImpl::degree() const { return geNotImplemented("GkGeSplineEnt2dImpl::degree", type(), 0); }

int GkGeSplineEnt2dImpl::order() const { return geNotImplemented("GkGeSplineEnt2dImpl::order", type(), 0); }

int GkGeSplineEnt2dImpl::numKnots() const { return geNotImplemented("GkGeSplineEnt2dImpl::numKnots", type(), 0); }

GkGeKnotVector GkGeSplineEnt2dImpl::knots() const {
  return geNotImplemented("GkGeSplineEnt2dImpl::knots", type(), GkGeKnotVector());
}

int GkGeSplineEnt2dImpl::numControlPoints() const {
  return geNotImplemented("GkGeSplineEnt2dImpl::numControlPoints", type(), 0);
}

int GkGeSplineEnt2dImpl::continuityAtKnot(int, const GkGeTol&) const {
  return geNotImplemented("GkGeSplineEnt2dImpl::continuityAtKnot", type(), 0);
}

double GkGeSplineEnt2dImpl::startParam() const {
  return geNotImplemented("GkGeSplineEnt2dImpl::startParam", type(), 0.0);
}

double GkGeSplineEnt2dImpl::endParam() const { return geNotImplemented("GkGeSplineEnt2dImpl::endParam", type(), 0.0); }

GkGePoint2d GkGeSplineEnt2dImpl::startPoint() const {
  return geNotImplemented("GkGeSplineEnt2dImpl::startPoint", type(), GkGePoint2d());
}

GkGePoint2d GkGeSplineEnt2dImpl::endPoint() const {
  return geNotImplemented("GkGeSplineEnt2dImpl::endPoint", type(), GkGePoint2d());
}

bool GkGeSplineEnt2dImpl::hasFitData() const {
  return geNotImplemented("GkGeSplineEnt2dImpl::hasFitData", type(), false);
}

double GkGeSplineEnt2dImpl::knotAt(int) const { return geNotImplemented("GkGeSplineEnt2dImpl::knotAt", type(), 0.0); }

GkGeSplineEnt2dImpl& GkGeSplineEnt2dImpl::setKnotAt(int, double) {
  // The fallback is the object itself, so a chained call still has a valid target, with no knot
  // changed.
  return geNotImplemented("GkGeSplineEnt2dImpl::setKnotAt", type(), *this);
}

GkGePoint2d GkGeSplineEnt2dImpl::controlPointAt(int) const {
  return geNotImplemented("GkGeSplineEnt2dImpl::controlPointAt", type(), GkGePoint2d());
}

GkGeSplineEnt2dImpl& GkGeSplineEnt2dImpl::setControlPointAt(int, const GkGePoint2d&) {
  return geNotImplemented("GkGeSplineEnt2dImpl::setControlPointAt", type(), *this);
}
