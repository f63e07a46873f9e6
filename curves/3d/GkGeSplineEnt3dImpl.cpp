/*
 * Supplies the fallback for each spline query and setter: it hands geNotImplemented the
 * operation's name, the entity kind and a neutral value to return. Since type() is virtual, a
 * concrete curve that lacks an override is reported under its own kind, not as the abstract
 * spline. The name strings are written by hand, so renaming a method means changing its string
 * too.
 */
#include "curves/3d/GkGeSplineEnt3dImpl.h"

#include "foundation/context/GkGeNotImplemented.h"

GkGeSplineEnt3dImpl::~GkGeSplineEnt3dImpl() = default;

// Accepts the spline kind itself, then defers to the curve base, so a spline also passes as
// whatever kinds that base accepts.
bool GkGeSplineEnt3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kSplineEnt3d || GkGeCurve3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeSplineEnt3dImpl::type() const { return ZqGe::kSplineEnt3d; }

GkGeEntity3dImpl* GkGeSplineEnt3dImpl::copy() const {
  // Callers must be ready for null here, unlike the concrete entities' copies, which return a new
  // object.
  return geNotImplemented("GkGeSplineEnt3dImpl::copy", type(), nullptr);
}

bool GkGeSplineEnt3dImpl::isRational() const {
  return geNotImplemented("GkGeSplineEnt3dImpl::isRational", type(), false);
}

int GkGeSplineEnt3dImpl::degree() const { return geNotImplemented("GkGeSplineEnt3dImpl::degree", type(), 0); }

int GkGeSplineEnt3dImpl::order() const { return geNotImplemented("GkGeSplineEnt3dImpl::order", type(), 0); }

int GkGeSplineEnt3dImpl::numKnots() const { return geNotImplemented("GkGeSplineEnt3dImpl::numKnots", type(), 0); }

GkGeKnotVector GkGeSplineEnt3dImpl::knots() const {
  return geNotImplemented("GkGeSplineEnt3dImpl::knots", type(), GkGeKnotVector());
}

int GkGeSplineEnt3dImpl::numControlPoints() const {
  return geNotImplemented("GkGeSplineEnt3dImpl::numControlPoints", type(), 0);
}

int GkGeSplineEnt3dImpl::continuityAtKnot(int, const GkGeTol&) const {
  // Index and tolerance are ignored, so no range check happens at this level; an override has to
  // deal with bad indices itself.
  return geNotImplemented("GkGeSplineEnt3dImpl::continuityAtKnot", type(), 0);
}

double GkGeSplineEnt3dImpl::startParam() const {
  return geNotImplemented("GkGeSplineEnt3dImpl::startParam", type(), 0.0);
}

double GkGeSplineEnt3dImpl::endParam() const { return geNotImplemented("GkGeSplineEnt3dImpl::endParam", type(), 0.0); }

GkGePoint3d GkGeSplineEnt3dImpl::startPoint() const {
  return geNotImplemented("GkGeSplineEnt3dImpl::startPoint", type(), GkGePoint3d());
}

GkGePoint3d GkGeSplineEnt3dImpl::endPoint() const {
  return geNotImplemented("GkGeSplineEnt3dImpl::endPoint", type(), GkGePoint3d());
}

bool GkGeSplineEnt3dImpl::hasFitData() const {
  return geNotImplemented("GkGeSplineEnt3dImpl::hasFitData", type(), false);
}

double GkGeSplineEnt3dImpl::knotAt(int) const { return geNotImplemented("GkGeSplineEnt3dImpl::knotAt", type(), 0.0); }

GkGeSplineEnt3dImpl& GkGeSplineEnt3dImpl::setKnotAt(int, double) {
  // Passing *this as the fallback keeps chained calls working on the same, unchanged object.
  return geNotImplemented("GkGeSplineEnt3dImpl::setKnotAt", type(), *this);
}

GkGePoint3d GkGeSplineEnt3dImpl::controlPointAt(int) const {
  return geNotImplemented("GkGeSplineEnt3dImpl::controlPointAt", type(), GkGePoint3d());
}

GkGeSplineEnt3dImpl& GkGeSplineEnt3dImpl::setControlPointAt(int, const GkGePoint3d&) {
  return geNotImplemented("GkGeSplineEnt3dImpl::setControlPointAt", type(), *this);
}
