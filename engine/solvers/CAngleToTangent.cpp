/*
 * Measures, for a parameter t, how far the tangent line there misses a fixed point, with the slope
 * that the inherited SolveNewton needs to find a tangency.
 */
#include "engine/solvers/CAngleToTangent.h"

#include "engine/core/Geo3d.h"
#include "engine/curves/CCurve.h"

CAngleToTangent::CAngleToTangent() = default;

CAngleToTangent::CAngleToTangent(const CCurve& curve, const ZqGePoint3d& point)
    : CRealFunction(curve.StartParam(), curve.EndParam()), curve_(&curve), point_(point) {}

CRealFunction* CAngleToTangent::Clone() const { return new CAngleToTangent(*this); }

double CAngleToTangent::Period() const { return curve_ != nullptr ? curve_->Period() : 0.0; }

GeoStatus CAngleToTangent::ValueAndDerivative(double t, double& value, double& derivative) const {
  if (curve_ == nullptr) return kGeoInvalid;
  ZqGeVector3d values[3];
  const GeoStatus status = curve_->EvaluateDerivatives(t, 2, values);
  if (status != kGeoOk) return status;
  const ZqGeVector3d fromPoint = Sub3(values[0], point_);
  // The z components of the cross products: the signed areas seen along z.
  value = Cross3(fromPoint, values[1]).z;
  // The product rule also yields C' x C', which is zero, so only the term with C'' remains.
  derivative = Cross3(fromPoint, values[2]).z;
  return kGeoOk;
}
