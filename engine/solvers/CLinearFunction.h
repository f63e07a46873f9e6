#pragma once

#include "engine/solvers/CRealFunction.h"

/// The straight function through (lo, fa) and (hi, fb); it maps one parameter range linearly onto another.
class CLinearFunction : public CRealFunction {
 public:
  CLinearFunction(double lo, double hi, double fa, double fb);
  CLinearFunction(const CLinearFunction& other) = default;
  ~CLinearFunction() override = default;

  CRealFunction* Clone() const override;
  /// ((x - lo) fb + (hi - x) fa) / (hi - lo) and (fb - fa) / (hi - lo). A domain narrower than 1e-9 gives
  /// value fa, derivative 0 and kGeoInvalid.
  GeoStatus ValueAndDerivative(double x, double& value, double& derivative) const override;
  GeoStatus Value(double x, double& value) const override;

 private:
  double fa_;
  double fb_;
};
