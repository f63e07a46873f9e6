/*
 * Interpolates linearly between two end values, with Value delegating to ValueAndDerivative so
 * that both treat a narrow domain alike.
 */
#include "engine/solvers/CLinearFunction.h"

#include <cmath>

namespace {

// A domain narrower than this defines no slope.
constexpr double kNoWidth = 1e-9;

}  // namespace

CLinearFunction::CLinearFunction(double lo, double hi, double fa, double fb)
    : CRealFunction(lo, hi), fa_(fa), fb_(fb) {}

CRealFunction* CLinearFunction::Clone() const { return new CLinearFunction(*this); }

GeoStatus CLinearFunction::ValueAndDerivative(double x, double& value, double& derivative) const {
  const double lo = Lower();
  const double hi = Upper();
  const double width = hi - lo;
  if (std::abs(width) <= kNoWidth) {
    value = fa_;
    derivative = 0.0;
    return kGeoInvalid;
  }
  // x is not clamped, so the line continues past the ends: with domain [0, 10], fa 2 and fb 4, x =
  // 5 gives 3 and x = 20 gives 6.
  value = ((x - lo) * fb_ + (hi - x) * fa_) / width;
  derivative = (fb_ - fa_) / width;
  return kGeoOk;
}

GeoStatus CLinearFunction::Value(double x, double& value) const {
  double derivative = 0.0;
  return ValueAndDerivative(x, value, derivative);
}
