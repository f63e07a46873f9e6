/*
 * Takes the length of the curve's first derivative as the speed, leaving `value` untouched when
 * the evaluation fails; a clone points at the same curve instead of copying it.
 */
#include "engine/solvers/CSpeed.h"

#include <cmath>

#include "engine/core/Geo3d.h"
#include "engine/curves/CCurve.h"

CSpeed::CSpeed(const CCurve& curve) : CRealFunction(curve.StartParam(), curve.EndParam()), curve_(&curve) {}

CRealFunction* CSpeed::Clone() const { return new CSpeed(*curve_); }

GeoStatus CSpeed::Value(double t, double& value) const {
  ZqGePoint3d point;
  ZqGeVector3d derivative;
  const GeoStatus status = curve_->EvaluateWithTangent(t, point, derivative);
  if (status != kGeoOk) return status;
  value = std::sqrt(Dot3(derivative, derivative));
  return kGeoOk;
}
