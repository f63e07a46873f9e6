#include "engine/curves/CUnboundedLine.h"

#include <cmath>

#include "engine/core/CCache.h"
#include "engine/core/CTransform.h"
#include "engine/core/Geo3d.h"
#include "engine/curves/CCurveVisitor.h"
#include "engine/curves/CPlane.h"

namespace {

// The range must be longer than this to be a line.
constexpr double kMinRange = 1e-9;
// A range no longer than this is a point.
constexpr double kZeroRange = 1e-6;

bool IsFinite(double t) { return std::abs(t) < kGeoInfinity; }

}  // namespace

CUnboundedLine::CUnboundedLine(const ZqGePoint3d& origin, const ZqGeVector3d& direction)
    : CRay(origin, direction), lo_(-kGeoInfinity), hi_(kGeoInfinity) {}

CUnboundedLine::CUnboundedLine(const CLine& lineLike)
    : CRay(lineLike.BasePoint(), lineLike.Direction()), lo_(0.0), hi_(1.0) {}

CCurve* CUnboundedLine::Clone() const { return new CUnboundedLine(*this); }

// NOLINTNEXTLINE(bugprone-parent-virtual-call): the generic rule of every curve, not the ray's
bool CUnboundedLine::NormalizeParameter(double& t) const { return CCurve::NormalizeParameter(t); }

// NOLINTNEXTLINE(bugprone-parent-virtual-call): the generic rule of every curve, not the ray's
bool CUnboundedLine::IsDegenerate() const { return CCurve::IsDegenerate(); }

GeoStatus CUnboundedLine::AddExtents(bool, bool, CExtents& extents, const CTransform* transform) const {
  const GeoStatus status = extents.Add(p0_ + Direction() * hi_, transform);
  if (status != kGeoOk) return status;
  return extents.Add(p0_ + Direction() * lo_, transform);
}

GeoStatus CUnboundedLine::BoundedPiece(CLine& piece) const {
  if (!IsFinite(lo_) || !IsFinite(hi_)) return kGeoNoResult;
  piece = CLine(p0_ + Direction() * lo_, p0_ + Direction() * hi_);
  return kGeoOk;
}

GeoStatus CUnboundedLine::Length(double& length) const {
  CLine piece;
  if (BoundedPiece(piece) != kGeoOk) {
    length = kGeoInfinity;
    return kGeoNoResult;
  }
  return piece.Length(length);
}

GeoStatus CUnboundedLine::SignedArea(double& accumulator, const ZqGeVector3d* normal) const {
  CLine piece;
  if (BoundedPiece(piece) != kGeoOk) {
    accumulator = kGeoInfinity;
    return kGeoNoResult;
  }
  return piece.SignedArea(accumulator, normal);
}

GeoStatus CUnboundedLine::TessellateWhole(double, const CTransform* transform, CCache& sink) const {
  if (IsBounded()) {
    if (!sink.OmitsStart()) {
      const GeoStatus status = sink.AddMappedPoint(p0_ + Direction() * lo_, lo_, transform);
      if (status != kGeoOk) return status;
    }
    return sink.AddMappedPoint(p0_ + Direction() * hi_, hi_, transform);
  }
  ZqGePoint3d origin = p0_;
  ZqGeVector3d direction = Direction();
  if (transform != nullptr) {
    GeoStatus status = transform->TransformPoint(p0_, origin);
    if (status == kGeoOk) status = transform->TransformVector(Direction(), direction);
    if (status != kGeoOk) return status;
  }
  const GeoStatus status = sink.AddRayEnd(origin, direction);
  if (status != kGeoOk) return status;
  return sink.AddRayEnd(origin, -direction);
}

GeoStatus CUnboundedLine::Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                                     CCache& sink) const {
  if (t0 > -kGeoInfinity && t1 < kGeoInfinity) {
    if (!sink.OmitsStart()) {
      const GeoStatus status = sink.AddMappedPoint(p0_ + Direction() * t0, t0, transform);
      if (status != kGeoOk) return status;
    }
    return sink.AddMappedPoint(p0_ + Direction() * t1, t1, transform);
  }
  return TessellateWhole(chordTolerance, transform, sink);
}

GeoStatus CUnboundedLine::SetInterval(double a, double b) {
  if (!(b - kMinRange > a)) return kGeoInvalid;
  lo_ = a;
  hi_ = b;
  return kGeoOk;
}

GeoStatus CUnboundedLine::TrimStart(double t) {
  if (!(t <= hi_)) return kGeoInvalid;
  lo_ = t;
  return kGeoOk;
}

GeoStatus CUnboundedLine::TrimEnd(double t) {
  if (!(t >= lo_)) return kGeoInvalid;
  hi_ = t;
  return kGeoOk;
}

// NOLINTNEXTLINE(bugprone-parent-virtual-call): the generic rule of every curve, not the ray's
GeoStatus CUnboundedLine::SubCurve(double a, double b, CCurve*& out) { return CCurve::SubCurve(a, b, out); }

GeoStatus CUnboundedLine::Reverse() {
  p1_ = AsPoint3(-Direction());
  const double lo = lo_;
  lo_ = -hi_;
  hi_ = -lo;
  return kGeoOk;
}

GeoStatus CUnboundedLine::Accept(CCurveVisitor& visitor) { return IsBounded() ? visitor.VisitCurve(*this) : kGeoOk; }

GeoStatus CUnboundedLine::AcceptTyped(CCurveVisitor& visitor) {
  CLine piece;
  if (BoundedPiece(piece) == kGeoOk) return visitor.VisitLine(piece);
  return visitor.VisitUnboundedLine(*this);
}

GeoStatus CUnboundedLine::StartPoint(ZqGePoint3d& point) const {
  if (!(lo_ > -kGeoInfinity)) return kGeoNoResult;
  point = p0_ + Direction() * lo_;
  return kGeoOk;
}

GeoStatus CUnboundedLine::EndPoint(ZqGePoint3d& point) const {
  if (!(hi_ < kGeoInfinity)) return kGeoNoResult;
  point = p0_ + Direction() * hi_;
  return kGeoOk;
}

GeoStatus CUnboundedLine::ToBulgeVertices(ZqGePoint3d* points, double* bulges, int& count) const {
  CLine piece;
  if (BoundedPiece(piece) != kGeoOk) {
    count = 0;
    return kGeoNoResult;
  }
  return piece.ToBulgeVertices(points, bulges, count);
}

CCurve* CUnboundedLine::ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int) const {
  ZqGePoint3d origin;
  ZqGeVector3d projected;
  if (!ProjectOriginAndDirection(plane, direction, origin, projected)) return nullptr;
  return new CUnboundedLine(origin, projected);
}

GeoStatus CUnboundedLine::ArcLengthAt(double t, double& length) const {
  if (!IsBounded()) return kGeoInvalid;
  if (!NormalizeParameter(t)) return kGeoInvalid;
  length = (t - lo_) * Length3(Direction());
  return kGeoOk;
}

GeoStatus CUnboundedLine::ParamAtLength(double s, double& t) const {
  if (!IsBounded()) return kGeoInvalid;
  const double speed = Length3(Direction());
  t = speed <= kMinRange ? lo_ : lo_ + s / speed;
  return kGeoOk;
}

GeoStatus CUnboundedLine::GetEndPoints(ZqGePoint3d& start, ZqGePoint3d& end) const {
  // Each finite end is written; success only when both are.
  if (IsFinite(lo_)) start = p0_ + Direction() * lo_;
  if (IsFinite(hi_)) end = p0_ + Direction() * hi_;
  return IsFinite(lo_) && IsFinite(hi_) ? kGeoOk : kGeoNoResult;
}

bool CUnboundedLine::IsZeroLength() const { return std::abs(lo_ - hi_) <= kZeroRange; }
