#pragma once

// A point on a 3D curve: a curve handle (not owned) and a parameter. The result object of the 3D closest-point
// queries; its point is evaluated on the curve when asked for.

#include "foundation/entity/GkGePointEnt3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeCurve3d;

class GkGePointOnCurve3dImpl : public GkGePointEnt3dImpl {
 public:
  KVGE_POOLED(GkGePointOnCurve3dImpl)

  /// No curve, parameter 0.
  GkGePointOnCurve3dImpl() = default;
  GkGePointOnCurve3dImpl(const GkGePointOnCurve3dImpl&) = default;
  GkGePointOnCurve3dImpl& operator=(const GkGePointOnCurve3dImpl&) = default;
  ~GkGePointOnCurve3dImpl() override;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Parameters within tol.equalPoint and the same curve (one handle, or two equal by their `isEqualTo`); a point
  /// with a curve never equals one without.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// `point()`.
  GkGePoint3d point3d() const override;
  using GkGePointEnt3dImpl::point3d;

  /// The curve, or null.
  virtual const GkGeCurve3d* curve() const;
  virtual double parameter() const;
  /// Stores both, then `point()`.
  virtual GkGePoint3d point(const GkGeCurve3d& curve, double parameter);
  /// Stores the parameter, then `point()`.
  virtual GkGePoint3d point(double parameter);
  /// The curve's point at the parameter; without a curve kGeNotInitialized, and (0, 0, 0) should the error function
  /// return.
  virtual GkGePoint3d point() const;
  /// Derivatives: not implemented (the overloads with a curve and a parameter store them first).
  virtual GkGeVector3d deriv(int order, const GkGeCurve3d& curve, double parameter);
  virtual GkGeVector3d deriv(int order, double parameter);
  virtual GkGeVector3d deriv(int order) const;
  /// Not implemented.
  virtual bool isSingular(const GkGeTol& tol) const;
  /// Stores the parameter, then `curvature()`.
  virtual double curvature(double parameter);
  /// Not implemented.
  virtual double curvature() const;
  /// Stores the handle (null detaches); returns this object.
  virtual GkGePointOnCurve3dImpl& setCurve(const GkGeCurve3d* curve);
  virtual GkGePointOnCurve3dImpl& setParameter(double parameter);

 private:
  const GkGeCurve3d* curve_ = nullptr;
  double parameter_ = 0.0;
};
