/*
 * Evaluates a point given by a borrowed curve pointer and a parameter, computing it anew from the
 * curve at each request. The overloads that take a curve or a parameter store these first and then
 * call the const form, so a query also moves the point for later calls. Derivatives, curvature and
 * the singularity test end in geNotImplemented, after any new state has been stored.
 */
#include "curves/2d/GkGePointOnCurve2dImpl.h"

#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGeCurve2d.h"
#include "foundation/values/GkGeWithinTol.h"

bool GkGePointOnCurve2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kPointOnCurve2d || GkGePointEnt2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGePointOnCurve2dImpl::type() const { return ZqGe::kPointOnCurve2d; }

GkGeEntity2dImpl* GkGePointOnCurve2dImpl::copy() const { return new GkGePointOnCurve2dImpl(*this); }

bool GkGePointOnCurve2dImpl::isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const {
  // The type check must come before the static_cast, which does no checking of its own.
  if (other.type() != ZqGe::kPointOnCurve2d) return false;
  const auto& point = static_cast<const GkGePointOnCurve2dImpl&>(other);
  if (!isWithinTol(parameter_, point.parameter_, tol.equalPoint())) return false;
  // One curve handle is equal to itself, whether or not its class compares geometry.
  if (curve_ == point.curve_) return true;
  // Two null curves were settled by the line above, so a null here means that just one point has a
  // curve.
  if (curve_ == nullptr || point.curve_ == nullptr) return false;
  return curve_->isEqualTo(*point.curve_, tol);
}

GkGePoint2d GkGePointOnCurve2dImpl::point2d() const { return point(); }

const GkGeCurve2d* GkGePointOnCurve2dImpl::curve() const { return curve_; }

double GkGePointOnCurve2dImpl::parameter() const { return parameter_; }

GkGePoint2d GkGePointOnCurve2dImpl::point(const GkGeCurve2d& curve, double parameter) {
  curve_ = &curve;
  parameter_ = parameter;
  return point();
}

GkGePoint2d GkGePointOnCurve2dImpl::point(double parameter) {
  parameter_ = parameter;
  return point();
}

GkGePoint2d GkGePointOnCurve2dImpl::point() const {
  // The error function may return, so a default point follows the report and the null curve is not
  // dereferenced.
  if (curve_ == nullptr) {
    GkGeContext::gErrorFunc(kGeNotInitialized);
    return {};
  }
  return curve_->evalPoint(parameter_);
}

GkGeVector2d GkGePointOnCurve2dImpl::deriv(int order, const GkGeCurve2d& curve, double parameter) {
  curve_ = &curve;
  parameter_ = parameter;
  return deriv(order);
}

GkGeVector2d GkGePointOnCurve2dImpl::deriv(int order, double parameter) {
  parameter_ = parameter;
  return deriv(order);
}

GkGeVector2d GkGePointOnCurve2dImpl::deriv(int) const {
  return geNotImplemented("GkGePointOnCurve2dImpl::deriv", type(), GkGeVector2d());
}

bool GkGePointOnCurve2dImpl::isSingular(const GkGeTol&) const {
  return geNotImplemented("GkGePointOnCurve2dImpl::isSingular", type(), false);
}

bool GkGePointOnCurve2dImpl::curvature(double parameter, double& value) {
  // The stored parameter changes even though the curvature itself is then reported as not
  // implemented.
  parameter_ = parameter;
  return curvature(value);
}

bool GkGePointOnCurve2dImpl::curvature(double&) const {
  return geNotImplemented("GkGePointOnCurve2dImpl::curvature", type(), false);
}

GkGePointOnCurve2dImpl& GkGePointOnCurve2dImpl::setCurve(const GkGeCurve2d* curve) {
  curve_ = curve;
  return *this;
}

GkGePointOnCurve2dImpl& GkGePointOnCurve2dImpl::setParameter(double parameter) {
  parameter_ = parameter;
  return *this;
}
