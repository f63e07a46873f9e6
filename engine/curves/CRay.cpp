#include "engine/curves/CRay.h"

#include <cmath>

#include "engine/core/CCache.h"
#include "engine/core/CTransform.h"
#include "engine/core/Geo3d.h"
#include "engine/curves/CPlane.h"

CRay::CRay(const ZqGePoint3d& origin, const ZqGeVector3d& direction)
    : CLine(origin, ZqGePoint3d(direction.x, direction.y, direction.z)) {}

CCurve* CRay::Clone() const { return new CRay(*this); }

GeoStatus CRay::EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const {
  if (std::abs(t) >= kGeoInfinity) return kGeoBadInput;
  values[0] = AsVector3(p0_ + Direction() * t);
  if (count >= 1) values[1] = Direction();
  for (int i = 2; i <= count; ++i) values[i] = ZqGeVector3d();
  return kGeoOk;
}

GeoStatus CRay::EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const {
  if (std::abs(t) >= kGeoInfinity) return kGeoBadInput;
  derivative = Direction();
  point = p0_ + derivative * t;
  return kGeoOk;
}

GeoStatus CRay::Evaluate(double t, ZqGePoint3d& point) const {
  if (std::abs(t) >= kGeoInfinity) return kGeoBadInput;
  point = p0_ + Direction() * t;
  return kGeoOk;
}

bool CRay::NormalizeParameter(double& t) const { return t >= 0.0; }

GeoStatus CRay::AddExtents(bool, bool skipStart, CExtents& extents, const CTransform* transform) const {
  if (!skipStart) {
    const GeoStatus status = extents.Add(p0_, transform);
    if (status != kGeoOk) return status;
  }
  return extents.Add(p0_ + Direction() * kGeoInfinity, transform);
}

GeoStatus CRay::AddFullExtents(bool skipStart, CExtents& extents, const CTransform* transform) const {
  if (!skipStart) {
    const GeoStatus status = extents.Add(p0_, transform);
    if (status != kGeoOk) return status;
  }
  return extents.Add(p0_ + Direction(), transform);
}

GeoStatus CRay::Length(double&) const { return kGeoInvalid; }

GeoStatus CRay::SignedArea(double&, const ZqGeVector3d*) const { return kGeoInvalid; }

GeoStatus CRay::TessellateWhole(double, const CTransform* transform, CCache& sink) const {
  if (!sink.OmitsStart()) {
    const GeoStatus status = sink.AddMappedPoint(p0_, 0.0, transform);
    if (status != kGeoOk) return status;
  }
  ZqGePoint3d origin = p0_;
  ZqGeVector3d direction = Direction();
  if (transform != nullptr) {
    GeoStatus status = transform->TransformPoint(p0_, origin);
    if (status == kGeoOk) status = transform->TransformVector(Direction(), direction);
    if (status != kGeoOk) return status;
  }
  return sink.AddRayEnd(origin, direction);
}

GeoStatus CRay::Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                           CCache& sink) const {
  if (t1 >= kGeoInfinity) return TessellateWhole(chordTolerance, transform, sink);
  ZqGePoint3d point;
  if (!sink.OmitsStart()) {
    GeoStatus status = Evaluate(t0, point);
    if (status == kGeoOk) status = sink.AddMappedPoint(point, t0, transform);
    if (status != kGeoOk) return status;
  }
  const GeoStatus status = Evaluate(t1, point);
  if (status != kGeoOk) return status;
  return sink.AddMappedPoint(point, t1, transform);
}

GeoStatus CRay::TrimEnd(double) { return kGeoInvalid; }

GeoStatus CRay::SubCurve(double a, double b, CCurve*& out) {
  out = nullptr;
  if (b < kGeoInfinity) return kGeoInvalid;
  const GeoStatus status = TrimStart(a);
  if (status != kGeoOk) return status;
  out = this;
  return kGeoOk;
}

GeoStatus CRay::TransformBy(const CTransform& transform) {
  if (!transform.IsAffine()) return kGeoInvalid;
  ZqGePoint3d origin;
  ZqGeVector3d direction;
  GeoStatus status = transform.TransformPoint(p0_, origin);
  if (status == kGeoOk) status = transform.TransformVector(Direction(), direction);
  if (status != kGeoOk) return status;
  p0_ = origin;
  p1_ = AsPoint3(direction);
  return kGeoOk;
}

GeoStatus CRay::Reverse() { return kGeoInvalid; }

GeoStatus CRay::Translate(const ZqGeVector3d& v) {
  p0_ += v;
  return kGeoOk;
}

GeoStatus CRay::Accept(CCurveVisitor&) { return kGeoInvalid; }

GeoStatus CRay::AcceptTyped(CCurveVisitor&) { return kGeoInvalid; }

GeoStatus CRay::EndPoint(ZqGePoint3d&) const { return kGeoNoResult; }

GeoStatus CRay::ToBulgeVertices(ZqGePoint3d*, double*, int&) const { return kGeoInvalid; }

// NOLINTNEXTLINE(bugprone-parent-virtual-call): the generic rule of every curve, not the segment's
GeoStatus CRay::ToLine(int& count, CCurve*& out) { return CCurve::ToLine(count, out); }

bool CRay::MergeCollinear(const CCurve&) { return false; }

CCurve* CRay::ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int) const {
  ZqGePoint3d origin;
  ZqGeVector3d projected;
  if (!ProjectOriginAndDirection(plane, direction, origin, projected)) return nullptr;
  return new CRay(origin, projected);
}

bool CRay::ProjectOriginAndDirection(const CPlane& plane, const ZqGeVector3d* direction, ZqGePoint3d& origin,
                                     ZqGeVector3d& projected) const {
  const ZqGeVector3d along = direction != nullptr ? *direction : -plane.Normal();
  return plane.ProjectAlong(p0_, along, origin, 0) == kGeoOk &&
         plane.ProjectVectorAlong(Direction(), along, projected, 0) == kGeoOk;
}

GeoStatus CRay::DivideEqually(int, CPointArray&, CRealArray*) const { return kGeoInvalid; }

GeoStatus CRay::DivideByLength(int, CPointArray&, CRealArray*) const { return kGeoInvalid; }

GeoStatus CRay::ArcLengthAt(double, double&) const { return kGeoInvalid; }

GeoStatus CRay::ParamAtLength(double, double&) const { return kGeoInvalid; }

ZqGeVector3d CRay::UnitDirection() const { return Direction(); }

GeoStatus CRay::GetEndPoints(ZqGePoint3d& start, ZqGePoint3d&) const {
  start = p0_;
  return kGeoNoResult;
}

void CRay::SetSecondPoint(const ZqGePoint3d& point) { p1_ = AsPoint3(point - p0_); }

GeoStatus CRay::EvaluateInRange(double t, ZqGePoint3d& point, ZqGeVector3d& direction, double& curvature) const {
  if (std::abs(t) >= kGeoInfinity) return kGeoBadInput;
  direction = Direction();
  point = p0_ + direction * t;
  curvature = 0.0;
  return kGeoOk;
}
