/*
 * Supplies the defaults and the root search shared by the concrete functions. A derived class
 * overrides the evaluations it can offer, and the others fail with kGeoInvalid. SolveNewton
 * therefore works only where ValueAndDerivative is overridden, and ReciprocalValue only where
 * Value is.
 */
#include "engine/solvers/CRealFunction.h"

#include <cmath>
#include <limits>

#include "engine/solvers/SolverSupport.h"

namespace {

// A derivative this flat gives no usable Newton step.
constexpr double kFlatDerivative = 1e-9;
// A value this close to zero has no usable reciprocal.
constexpr double kNoReciprocal = 1e-9;

}  // namespace

double CRealFunction::Period() const { return 0.0; }

GeoStatus CRealFunction::ValueAndDerivative(double /*x*/, double& /*value*/, double& /*derivative*/) const {
  return kGeoInvalid;
}

GeoStatus CRealFunction::Value(double /*x*/, double& /*value*/) const { return kGeoInvalid; }

GeoStatus CRealFunction::ReciprocalValue(double x, double& value) const {
  double f = 0.0;
  const GeoStatus status = Value(x, f);
  if (status != kGeoOk) return status;
  if (std::abs(f) <= kNoReciprocal) return kGeoInvalid;
  value = 1.0 / f;
  return kGeoOk;
}

GeoStatus CRealFunction::SolveNewton(double seed, double& x) const {
  x = seed;
  // The huge start value makes an iteration limit of 0 end in kGeoNoResult.
  double f = std::numeric_limits<double>::max();
  bool lowClamped = false;
  bool highClamped = false;
  GeoStatus status = kGeoOk;
  for (int i = 0; i < maxIterations_; ++i) {
    double slope = 1.0;
    status = ValueAndDerivative(x, f, slope);
    if (status != kGeoOk) return status;
    if (std::abs(f) <= convergence_) break;
    // Stopping here avoids dividing by a slope near zero; x may still pass the acceptance test
    // below.
    if (std::abs(slope) <= kFlatDerivative) break;
    const double step = -f / slope;
    if (std::abs(step) <= convergence_) break;
    x += step;
    if (KeepParameterInDomain(lo_, hi_, Period(), x, lowClamped, highClamped)) break;
  }
  return std::abs(f) <= acceptance_ ? status : kGeoNoResult;
}
