/*
 * Evaluates the spline's point and first two derivatives together, maps both derivatives through
 * the transform if there is one, and picks the same coordinate of each. `Value` takes the same
 * path and drops the slope. Clones share the curve and transform pointers, so both objects must
 * outlive every copy.
 */
#include "engine/spline/CNURBSExtentDerivative.h"

#include <array>

#include "engine/core/CTransform.h"
#include "engine/spline/CNURBS.h"

namespace {

// How many periods beyond the domain the search may run on either side.
constexpr double kPeriodsAround = 3.0;

}  // namespace

// Without a period the margin vanishes: a curve over [2, 5] keeps that domain, while period 3
// widens it to [-7, 14].
CNURBSExtentDerivative::CNURBSExtentDerivative(const CNURBS& curve, int axis, const CTransform* transform)
    : CRealFunction(curve.StartParam() - kPeriodsAround * curve.Period(),
                    curve.EndParam() + kPeriodsAround * curve.Period()),
      curve_(&curve),
      axis_(axis),
      transform_(transform) {}

CRealFunction* CNURBSExtentDerivative::Clone() const { return new CNURBSExtentDerivative(*this); }

double CNURBSExtentDerivative::Period() const { return curve_->Period(); }

GeoStatus CNURBSExtentDerivative::ValueAndDerivative(double t, double& value, double& derivative) const {
  std::array<ZqGeVector3d, 3> values;
  GeoStatus status = curve_->EvaluateDerivatives(t, 2, values.data());
  if (status != kGeoOk) return status;
  if (transform_) {
    status = transform_->TransformVector(values[1], values[1]);
    if (status == kGeoOk) status = transform_->TransformVector(values[2], values[2]);
    if (status != kGeoOk) return status;
  }
  value = values[1][static_cast<unsigned>(axis_)];
  derivative = values[2][static_cast<unsigned>(axis_)];
  return kGeoOk;
}

GeoStatus CNURBSExtentDerivative::Value(double t, double& value) const {
  double derivative = 0.0;
  return ValueAndDerivative(t, value, derivative);
}
