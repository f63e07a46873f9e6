#pragma once

#include <KvGe/ZqGePoint3d.h>

#include "engine/solvers/CRealFunction.h"

class CCurve;

/// f(t) = ((C(t) - c) x C'(t)) . Z: zero where the tangent line of the curve passes through the point c (seen
/// along z). On the curve's domain, with the curve's period. Only `ValueAndDerivative` is provided; `Value`
/// answers kGeoInvalid. The curve is not owned and must outlive the function.
class CAngleToTangent : public CRealFunction {
 public:
  /// No curve (every evaluation fails with kGeoInvalid), c = 0.
  CAngleToTangent();
  CAngleToTangent(const CCurve& curve, const ZqGePoint3d& point);
  CAngleToTangent(const CAngleToTangent& other) = default;
  ~CAngleToTangent() override = default;

  CRealFunction* Clone() const override;
  double Period() const override;
  /// f and f' = ((C - c) x C'') . Z from the curve's first two derivatives.
  GeoStatus ValueAndDerivative(double t, double& value, double& derivative) const override;

 private:
  const CCurve* curve_ = nullptr;
  ZqGePoint3d point_;
};
