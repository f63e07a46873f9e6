#include "engine/curves/COffsetCurve.h"

#include <cmath>
#include <new>

namespace {

// Below this a tangent (or its cross product with the normal) has no usable direction.
constexpr double kVanishingLength = 1e-9;
// The engine's stand-in for an infinite curvature.
constexpr double kInfiniteCurvature = 1e30;
// A normal is normalised only when longer than this (the engine's vector rule).
constexpr double kNormalisableLength = 1e-6;

}  // namespace

COffsetCurve::COffsetCurve(const CCurve* curve, double distance, const ZqGeVector3d* normal)
    : curve_(curve),
      distance_(distance),
      normal_(normal != nullptr ? *normal : ZqGeVector3d(0, 0, 1)),
      start_(curve != nullptr ? curve->StartParam() : 0.0),
      end_(curve != nullptr ? curve->EndParam() : 0.0) {}

CCurve* COffsetCurve::Clone() const { return new (std::nothrow) COffsetCurve(*this); }

double COffsetCurve::Period() const { return curve_ != nullptr ? curve_->Period() : 0.0; }

GeoStatus COffsetCurve::EvaluateCurvature(double t, ZqGePoint3d& point, ZqGeVector3d& unitTangent, double& curvature,
                                          double* speed, const ZqGeVector3d* normal) const {
  if (curve_ == nullptr) return kGeoInvalid;
  const ZqGeVector3d about = normal != nullptr ? *normal : UnitNormal();
  double baseCurvature = 0.0;
  double baseSpeed = 0.0;
  const GeoStatus status = curve_->EvaluateCurvature(t, point, unitTangent, baseCurvature, &baseSpeed, &about);
  if (status != kGeoOk) return status;
  point += about.crossProduct(unitTangent) * distance_;
  // The offset's radius of curvature is the underlying one less the distance: 1/k - d = (1 - d k) / k.
  const double stretch = 1.0 - distance_ * baseCurvature;
  double offsetSpeed = 0.0;
  if (std::abs(baseCurvature) > std::abs(stretch) * kInfiniteCurvature) {
    curvature = baseCurvature * stretch > 0 ? kInfiniteCurvature : -kInfiniteCurvature;
  } else {
    // Past the centre of curvature the offset runs backwards; reversing its tangent keeps the sense of turning, so
    // the signed curvature takes the magnitude of the stretch.
    curvature = baseCurvature / std::abs(stretch);
    offsetSpeed = stretch * baseSpeed;
    if (offsetSpeed < 0) {
      unitTangent = -unitTangent;
      offsetSpeed = -offsetSpeed;
    }
  }
  if (speed != nullptr) *speed = offsetSpeed;
  return kGeoOk;
}

GeoStatus COffsetCurve::EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const {
  if (curve_ == nullptr) return kGeoInvalid;
  ZqGeVector3d values[3];
  const GeoStatus status = curve_->EvaluateDerivatives(t, 2, values);
  if (status != kGeoOk) return status;
  const ZqGeVector3d& first = values[1];
  const ZqGeVector3d& second = values[2];
  const double speed = first.length();
  derivative = first;
  if (speed < kVanishingLength) return kGeoDegenerate;
  const ZqGeVector3d unit = first / speed;
  const double along = second.dotProduct(unit);
  // The unit normal, so that the point agrees with `Evaluate` for a normal of any length.
  const ZqGeVector3d n = UnitNormal();
  const ZqGeVector3d side = n.crossProduct(unit);
  point = ZqGePoint3d(values[0].x, values[0].y, values[0].z) + side * distance_;
  // d/dt of C + d (n x u) with u = C'/|C'|: du/dt = (C'' - (C'' . u) u) / |C'|.
  derivative = first + (n.crossProduct(second) - side * along) * (distance_ / speed);
  return kGeoOk;
}

GeoStatus COffsetCurve::Evaluate(double t, ZqGePoint3d& point) const {
  if (curve_ == nullptr) return kGeoInvalid;
  ZqGePoint3d base;
  ZqGeVector3d tangent;
  const GeoStatus status = curve_->EvaluateWithTangent(t, base, tangent);
  if (status != kGeoOk) return status;
  const ZqGeVector3d side = normal_.crossProduct(tangent);
  const double length = side.length();
  if (length < kVanishingLength) return kGeoDegenerate;
  point = base + side * (distance_ / length);
  return kGeoOk;
}

ZqGeVector3d COffsetCurve::UnitNormal() const {
  const double length = normal_.length();
  return length > kNormalisableLength ? normal_ / length : normal_;
}

bool COffsetCurve::IsPlanar() const { return curve_ != nullptr && curve_->IsPlanar(); }

GeoStatus COffsetCurve::SeedParams(CRealArray& params, const double* from, const double* to) const {
  if (curve_ == nullptr) return kGeoInvalid;
  const double a = from != nullptr ? *from : start_;
  const double b = to != nullptr ? *to : end_;
  return curve_->SeedParams(params, &a, &b);
}

GeoStatus COffsetCurve::SetInterval(double a, double b) {
  if (b < a) return kGeoBadInput;
  start_ = a;
  end_ = b;
  return kGeoOk;
}

GeoStatus COffsetCurve::TrimStart(double t) {
  if (!(t < end_)) return kGeoBadInput;
  start_ = t;
  return kGeoOk;
}

GeoStatus COffsetCurve::TrimEnd(double t) {
  if (!(t > start_)) return kGeoBadInput;
  end_ = t;
  return kGeoOk;
}
