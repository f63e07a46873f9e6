#pragma once

// A point on a 2D curve, held as the curve's handle (not owned: the curve must outlive every use of the point) and
// a parameter. The result object of the 2D closest-point queries.

#include "foundation/entity/GkGePointEnt2dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeCurve2d;

class GkGePointOnCurve2dImpl : public GkGePointEnt2dImpl {
 public:
  KVGE_POOLED(GkGePointOnCurve2dImpl)

  /// No curve, parameter 0.
  GkGePointOnCurve2dImpl() = default;
  /// A copy refers to the same curve handle.
  GkGePointOnCurve2dImpl(const GkGePointOnCurve2dImpl&) = default;
  GkGePointOnCurve2dImpl& operator=(const GkGePointOnCurve2dImpl&) = default;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// Same type, parameters within tol.equalPoint, and equal curves (`GkGeEntity2d::isEqualTo` with tol). Without
  /// curves, equal only when neither has one.
  bool isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const override;
  /// The point (`point()`).
  GkGePoint2d point2d() const override;

  /// The curve, or null.
  virtual const GkGeCurve2d* curve() const;
  virtual double parameter() const;
  /// Stores the curve and the parameter, then `point()`.
  virtual GkGePoint2d point(const GkGeCurve2d& curve, double parameter);
  /// Stores the parameter, then `point()`.
  virtual GkGePoint2d point(double parameter);
  /// The curve's point at the stored parameter. Without a curve kGeNotInitialized; (0, 0) if the error function
  /// returns.
  virtual GkGePoint2d point() const;
  /// Stores the curve and the parameter, then `deriv(order)`.
  virtual GkGeVector2d deriv(int order, const GkGeCurve2d& curve, double parameter);
  /// Stores the parameter, then `deriv(order)`.
  virtual GkGeVector2d deriv(int order, double parameter);
  /// The curve's derivative of `order`. Not implemented: (0, 0) if the error function returns.
  virtual GkGeVector2d deriv(int order) const;
  /// Whether the curve's first derivative vanishes there. Not implemented: false if the error function returns.
  virtual bool isSingular(const GkGeTol& tol) const;
  /// Stores the parameter, then `curvature(value)`.
  virtual bool curvature(double parameter, double& value);
  /// The curve's curvature there. Not implemented: false if the error function returns.
  virtual bool curvature(double& value) const;
  /// Stores the curve handle (null detaches); returns this object.
  virtual GkGePointOnCurve2dImpl& setCurve(const GkGeCurve2d* curve);
  virtual GkGePointOnCurve2dImpl& setParameter(double parameter);

 private:
  const GkGeCurve2d* curve_ = nullptr;
  double parameter_ = 0.0;
};
