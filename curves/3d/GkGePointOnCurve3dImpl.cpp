/*
 * Holds a curve pointer and a parameter and caches no point: `point()` evaluates the curve afresh
 * on each call. The overloads that take a curve or a parameter write the fields first and then
 * call the const overload, so the new values stay in the object afterwards. Derivatives, curvature
 * and the singularity test hand their name, type and a fallback value to `geNotImplemented`.
 */
#include "curves/3d/GkGePointOnCurve3dImpl.h"

#include <cmath>

#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGeCurve3d.h"

GkGePointOnCurve3dImpl::~GkGePointOnCurve3dImpl() = default;

bool GkGePointOnCurve3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kPointOnCurve3d || GkGePointEnt3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGePointOnCurve3dImpl::type() const { return ZqGe::kPointOnCurve3d; }

// The copy points at the same curve handle; the curve itself is not duplicated.
GkGeEntity3dImpl* GkGePointOnCurve3dImpl::copy() const { return new GkGePointOnCurve3dImpl(*this); }

bool GkGePointOnCurve3dImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kPointOnCurve3d) return false;
  const auto& point = static_cast<const GkGePointOnCurve3dImpl&>(other);
  if (std::abs(parameter_ - point.parameter_) > tol.equalPoint()) return false;
  // One curve handle is equal to itself, whether or not its class compares geometry; a missing curve is not
  // dereferenced.
  if (curve_ == point.curve_) return true;
  // Two missing curves have already compared equal above, so a null here means that just one side
  // has a curve.
  if (curve_ == nullptr || point.curve_ == nullptr) return false;
  return curve_->isEqualTo(*point.curve_, tol);
}

GkGePoint3d GkGePointOnCurve3dImpl::point3d() const { return point(); }

const GkGeCurve3d* GkGePointOnCurve3dImpl::curve() const { return curve_; }

double GkGePointOnCurve3dImpl::parameter() const { return parameter_; }

GkGePoint3d GkGePointOnCurve3dImpl::point(const GkGeCurve3d& curve, double parameter) {
  curve_ = &curve;
  parameter_ = parameter;
  return point();
}

GkGePoint3d GkGePointOnCurve3dImpl::point(double parameter) {
  parameter_ = parameter;
  return point();
}

GkGePoint3d GkGePointOnCurve3dImpl::point() const {
  if (curve_ == nullptr) {
    GkGeContext::gErrorFunc(kGeNotInitialized);
    return {};
  }
  return curve_->evalPoint(parameter_);
}

GkGeVector3d GkGePointOnCurve3dImpl::deriv(int order, const GkGeCurve3d& curve, double parameter) {
  // Both fields are stored before the derivative is asked for, so they keep the new values
  // whatever that call does.
  curve_ = &curve;
  parameter_ = parameter;
  return deriv(order);
}

GkGeVector3d GkGePointOnCurve3dImpl::deriv(int order, double parameter) {
  parameter_ = parameter;
  return deriv(order);
}

GkGeVector3d GkGePointOnCurve3dImpl::deriv(int) const {
  return geNotImplemented("GkGePointOnCurve3dImpl::deriv", type(), GkGeVector3d());
}

bool GkGePointOnCurve3dImpl::isSingular(const GkGeTol&) const {
  return geNotImplemented("GkGePointOnCurve3dImpl::isSingular", type(), false);
}

double GkGePointOnCurve3dImpl::curvature(double parameter) {
  parameter_ = parameter;
  return curvature();
}

double GkGePointOnCurve3dImpl::curvature() const {
  return geNotImplemented("GkGePointOnCurve3dImpl::curvature", type(), 0.0);
}

GkGePointOnCurve3dImpl& GkGePointOnCurve3dImpl::setCurve(const GkGeCurve3d* curve) {
  // The parameter is left as it was: after a change of curve, `point()` evaluates the old
  // parameter on the new curve until `setParameter` is called.
  curve_ = curve;
  return *this;
}

GkGePointOnCurve3dImpl& GkGePointOnCurve3dImpl::setParameter(double parameter) {
  parameter_ = parameter;
  return *this;
}
