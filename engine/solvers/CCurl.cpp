/*
 * Evaluates a curve's triple product with a normal fixed at construction, as a function to
 * integrate.
 */
#include "engine/solvers/CCurl.h"

#include "engine/core/Geo3d.h"
#include "engine/curves/CCurve.h"

CCurl::CCurl(const CCurve& curve, const ZqGeVector3d* normal)
    : CRealFunction(curve.StartParam(), curve.EndParam()), curve_(&curve), normal_(NormalOrDefault3(normal)) {}

CRealFunction* CCurl::Clone() const { return new CCurl(*this); }

GeoStatus CCurl::Value(double t, double& value) const {
  ZqGePoint3d point;
  ZqGeVector3d derivative;
  const GeoStatus status = curve_->EvaluateWithTangent(t, point, derivative);
  if (status != kGeoOk) return status;
  // The point acts as a position vector, so a straight line through the origin gives 0.
  value = TripleProduct3(point, derivative, normal_);
  return kGeoOk;
}
