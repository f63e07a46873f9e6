#include "engine/curves/CPlane.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "engine/core/CVector.h"
#include "engine/curves/CLine.h"

namespace {

// A vector is normalised only when it is longer than this; shorter ones are kept as they are (the engine's vector
// rule), so a zero normal stays zero instead of turning into NaN.
constexpr double kNormalisableLength = 1e-6;
// An x direction this close to perpendicular to the normal is taken as lying in the plane.
constexpr double kInPlaneCosine = 5e-6;
// A unit x direction this close to the normal (either way) cannot span the plane.
constexpr double kParallelCosine = 1e-9;
// A projection direction this close to the plane (dot product with the normal, not normalised) never meets it.
constexpr double kAlongPlaneDot = 1e-9;
// A projection direction within this angle of the normal is taken as the normal itself.
constexpr double kAlongNormalAngle = 5e-6;
// Per-coordinate tolerance of the origin tests.
constexpr double kOriginTolerance = 1e-9;
// Tolerance of the "unit vector a is unit vector b" tests of the coordinate-plane check.
constexpr double kAxisCosine = 1e-6;

ZqGeVector3d NormalisedIfLong(ZqGeVector3d v) {
  const double length = v.length();
  if (length > kNormalisableLength) v /= length;
  return v;
}

ZqGeVector3d ToVector(const C3Vector& v) { return {v.X(), v.Y(), v.Z()}; }

bool IsUnitAlong(const ZqGeVector3d& a, const ZqGeVector3d& b) {
  return std::abs(a.dotProduct(b) - 1.0) <= kAxisCosine;
}

bool PointsWithin(const ZqGePoint3d& a, const ZqGePoint3d& b, double tol) {
  return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

// The x direction that spans the plane with the normal: the given one when it is usable, else the first world axis
// that is not parallel to the normal.
ZqGeVector3d UsableXDirection(const ZqGeVector3d& normal, const ZqGeVector3d* given) {
  const auto usable = [&normal](const ZqGeVector3d& x) {
    return x.length() > kNormalisableLength && std::abs(std::abs(x.dotProduct(normal)) - 1.0) > kParallelCosine;
  };
  if (given != nullptr) {
    const ZqGeVector3d x = NormalisedIfLong(*given);
    if (usable(x)) return x;
  }
  for (const ZqGeVector3d& axis : {ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), ZqGeVector3d(0, 0, 1)})
    if (usable(axis)) return axis;
  return {1, 0, 0};  // only for a zero normal, which no frame can serve
}

}  // namespace

CPlane::CPlane(const ZqGePoint3d& origin, const ZqGeVector3d& normal, const ZqGeVector3d* xDirection) {
  Build(origin, normal, xDirection);
}

CPlane::CPlane(const ZqGePoint3d& origin, const C3Vector& normal, const C3Vector* xDirection) {
  const ZqGeVector3d x = xDirection != nullptr ? ToVector(*xDirection) : ZqGeVector3d();
  Build(origin, ToVector(normal), xDirection != nullptr ? &x : nullptr);
}

CPlane::CPlane(const ZqGeVector3d& normal) { Build(ZqGePoint3d(0, 0, 0), normal, nullptr); }

CPlane::CPlane(const C3Vector& normal) { Build(ZqGePoint3d(0, 0, 0), ToVector(normal), nullptr); }

void CPlane::Build(const ZqGePoint3d& origin, const ZqGeVector3d& normal, const ZqGeVector3d* xDirection) {
  origin_ = origin;
  normal_ = NormalisedIfLong(normal);
  ZqGeVector3d x = UsableXDirection(normal_, xDirection);
  if (std::abs(x.dotProduct(normal_)) > kInPlaneCosine)
    x = NormalisedIfLong(normal_.crossProduct(x).crossProduct(normal_));
  xDirection_ = x;
  RebuildFrames();
}

void CPlane::RebuildFrames() {
  const ZqGeVector3d y = normal_.crossProduct(xDirection_);
  planeToWorld_ = CAffine(origin_, xDirection_, y, &normal_);
  if (worldToPlane_.Invert(planeToWorld_) != kGeoOk) worldToPlane_ = CAffine();
}

ZqGeVector3d CPlane::YDirection() const { return NormalisedIfLong(normal_.crossProduct(xDirection_)); }

CSurface* CPlane::Clone() const { return new (std::nothrow) CPlane(*this); }

int CPlane::TypeCode() const { return 0; }

GeoStatus CPlane::TransformBy(const CTransform& transform) {
  GeoStatus status = transform.TransformPoint(origin_, origin_);
  if (status == kGeoOk) status = transform.TransformVector(normal_, normal_);
  if (status == kGeoOk) status = transform.TransformVector(xDirection_, xDirection_);
  RebuildFrames();
  return status;
}

GeoStatus CPlane::TransformedCopy(const CTransform& transform, CSurface*& out) const {
  out = nullptr;
  std::unique_ptr<CPlane> copy(new (std::nothrow) CPlane(*this));
  if (!copy) return kGeoOutOfMemory;
  const GeoStatus status = copy->TransformBy(transform);
  if (status == kGeoOk) out = copy.release();
  return status;
}

GeoStatus CPlane::PointAt(double u, double v, ZqGePoint3d& point) const {
  const ZqGeVector3d y = YDirection();
  const CAffine frame(origin_, xDirection_, y, &normal_);
  return frame.TransformPoint(ZqGePoint3d(u, v, 0), point);
}

GeoStatus CPlane::ProjectPoint(const ZqGePoint3d& point, ZqGePoint3d& projected, double& u, double& v,
                               double& h) const {
  ZqGePoint3d local;
  worldToPlane_.TransformPoint(point, local);
  u = local.x;
  v = local.y;
  h = local.z;
  planeToWorld_.TransformPoint(ZqGePoint3d(u, v, 0), projected);
  return kGeoOk;
}

int CPlane::LineDistance(const CLine& line, double& distance) const {
  const ZqGeVector3d direction = line.UnitDirection();
  if (std::abs(direction.dotProduct(normal_)) <= kAlongPlaneDot) return 0;
  const ZqGePoint3d start = line.BasePoint();
  ZqGePoint3d image;
  if (ProjectAlong(start, direction, image, 0) != kGeoOk) return 0;
  distance = start.distanceTo(image);
  return 1;
}

GeoStatus CPlane::ProjectAlong(const ZqGePoint3d& point, const ZqGeVector3d& direction, ZqGePoint3d& out,
                               int planeCoords) const {
  if (std::abs(normal_.dotProduct(direction)) <= kAlongPlaneDot) return kGeoInvalid;
  ZqGePoint3d local;
  worldToPlane_.TransformPoint(point, local);
  const double height = local.z;
  ZqGePoint3d result(local.x, local.y, 0);
  // The angle between the direction and the way down onto the plane; the cosine is clamped so that rounding on a
  // direction along the normal never gives NaN.
  const double cosine = std::clamp(NormalisedIfLong(direction).dotProduct(-normal_), -1.0, 1.0);
  const double angle = std::acos(cosine);
  if (std::abs(angle) > kAlongNormalAngle) {
    ZqGeVector3d inPlane;
    worldToPlane_.TransformVector(direction, inPlane);
    inPlane.z = 0;
    result += NormalisedIfLong(inPlane) * (std::tan(angle) * height);
  }
  if (planeCoords == 0)
    planeToWorld_.TransformPoint(result, out);
  else
    out = result;
  return kGeoOk;
}

GeoStatus CPlane::ProjectVectorAlong(const ZqGeVector3d& vector, const ZqGeVector3d& direction, ZqGeVector3d& out,
                                     int planeCoords) const {
  ZqGePoint3d base;
  ZqGePoint3d tip;
  if (ProjectAlong(ZqGePoint3d(0, 0, 0), direction, base, planeCoords) != kGeoOk) return kGeoInvalid;
  if (ProjectAlong(ZqGePoint3d(vector.x, vector.y, vector.z), direction, tip, planeCoords) != kGeoOk)
    return kGeoInvalid;
  out = tip - base;
  return kGeoOk;
}

int CPlane::IsEqual(const CSurface& other) const {
  if (other.TypeCode() != TypeCode()) return 0;
  const auto* plane = dynamic_cast<const CPlane*>(&other);
  if (plane == nullptr) return 0;
  const auto same = [](const ZqGeVector3d& a, const ZqGeVector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  return PointsWithin(origin_, plane->origin_, kOriginTolerance) && same(normal_, plane->normal_) &&
                 same(xDirection_, plane->xDirection_)
             ? 1
             : 0;
}

double CPlane::SignedDistance(const ZqGePoint3d& point) const { return (origin_ - point).dotProduct(normal_); }

int CPlane::StandardPlane() const {
  if (!PointsWithin(origin_, ZqGePoint3d(0, 0, 0), kOriginTolerance)) return 3;
  const ZqGeVector3d xAxis(1, 0, 0);
  const ZqGeVector3d yAxis(0, 1, 0);
  const ZqGeVector3d zAxis(0, 0, 1);
  if (IsUnitAlong(normal_, zAxis) && IsUnitAlong(xDirection_, xAxis)) return 0;
  if (IsUnitAlong(normal_, xAxis) && IsUnitAlong(xDirection_, yAxis)) return 1;
  if (IsUnitAlong(normal_, yAxis) && IsUnitAlong(xDirection_, zAxis)) return 2;
  return 3;
}
