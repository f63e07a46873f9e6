/*
 * Evaluates a borrowed curve under a new parameter: t goes through the owned function to give s,
 * and the curve is then evaluated at s. Both evaluators pass a failing status from either step
 * straight back.
 */
#include "engine/curves/CMappedCurve.h"

#include <new>

CMappedCurve::CMappedCurve(const CCurve* curve, CRealFunction* function) : curve_(curve), function_(function) {}

CMappedCurve::CMappedCurve(const CMappedCurve& other)
    : CCurve(other), curve_(other.curve_), function_(other.function_ ? other.function_->Clone() : nullptr) {}

CCurve* CMappedCurve::Clone() const {
  std::unique_ptr<CMappedCurve> copy(new (std::nothrow) CMappedCurve(*this));
  // The copy constructor cannot report a failed function clone, so a missing function is checked
  // here; returning null then deletes the incomplete copy.
  if (!copy || (function_ && !copy->function_)) return nullptr;
  return copy.release();
}

double CMappedCurve::StartParam() const { return function_ ? function_->Lower() : 0.0; }

double CMappedCurve::EndParam() const { return function_ ? function_->Upper() : 0.0; }

double CMappedCurve::Period() const { return 0.0; }

GeoStatus CMappedCurve::EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const {
  if (curve_ == nullptr || !function_) return kGeoInvalid;
  double s = 0.0;
  double ds = 0.0;
  GeoStatus status = function_->ValueAndDerivative(t, s, ds);
  if (status != kGeoOk) return status;
  status = curve_->EvaluateWithTangent(s, point, derivative);
  if (status != kGeoOk) return status;
  // Chain rule: with s = 2t, ds is 2 and an underlying derivative (3, 0, 0) becomes (6, 0, 0).
  derivative *= ds;
  return kGeoOk;
}

GeoStatus CMappedCurve::Evaluate(double t, ZqGePoint3d& point) const {
  if (curve_ == nullptr || !function_) return kGeoInvalid;
  double s = 0.0;
  const GeoStatus status = function_->Value(t, s);
  if (status != kGeoOk) return status;
  return curve_->Evaluate(s, point);
}

CurveType CMappedCurve::TypeCode() const { return kMappedType; }

bool CMappedCurve::IsPlanar() const { return curve_ != nullptr && curve_->IsPlanar(); }
