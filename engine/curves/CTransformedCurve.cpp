#include "engine/curves/CTransformedCurve.h"

#include <new>

#include "engine/core/CTransform.h"

CTransformedCurve::CTransformedCurve(const CCurve* curve, const CTransform* transform, GeoStatus& status) {
  if (curve == nullptr || transform == nullptr) {
    status = kGeoBadInput;
    return;
  }
  curve_ = curve;
  transform_ = transform;
  status = kGeoOk;
}

CCurve* CTransformedCurve::Clone() const {
  if (curve_ == nullptr) return nullptr;
  return new (std::nothrow) CTransformedCurve(*this);
}

double CTransformedCurve::StartParam() const { return curve_ != nullptr ? curve_->StartParam() : 0.0; }

double CTransformedCurve::EndParam() const { return curve_ != nullptr ? curve_->EndParam() : 0.0; }

double CTransformedCurve::Period() const { return curve_ != nullptr ? curve_->Period() : 0.0; }

GeoStatus CTransformedCurve::Evaluate(double t, ZqGePoint3d& point) const {
  if (curve_ == nullptr) return kGeoInvalid;
  ZqGePoint3d base;
  const GeoStatus status = curve_->Evaluate(t, base);
  if (status != kGeoOk) return status;
  // A transform that cannot map the point leaves it unwritten: that is no success.
  return transform_->TransformPoint(base, point);
}

CurveType CTransformedCurve::TypeCode() const { return kTransformedType; }

bool CTransformedCurve::IsPlanar() const { return curve_ != nullptr && curve_->IsPlanar(); }
