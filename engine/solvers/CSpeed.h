#pragma once

#include "engine/solvers/CRealFunction.h"

class CCurve;

/// The speed |C'(t)| of a curve, on the curve's domain. The curve is not owned and must outlive the function.
class CSpeed : public CRealFunction {
 public:
  explicit CSpeed(const CCurve& curve);
  CSpeed(const CSpeed& other) = default;
  ~CSpeed() override = default;

  CRealFunction* Clone() const override;
  /// |C'(t)|; a failing curve evaluation is returned.
  GeoStatus Value(double t, double& value) const override;

  const CCurve& Curve() const { return *curve_; }

 private:
  const CCurve* curve_;
};
