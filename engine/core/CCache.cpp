#include "engine/core/CCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CTransform.h"

namespace {

// Ray ends are clipped to the box of 16-bit coordinates, the largest a display list holds.
constexpr double kBoxHigh = 32767.0;
constexpr double kBoxLow = -32768.0;
// A direction component this small does not reach a side of the box.
constexpr double kNoMotion = 1e-9;

/// The ray parameter where the coordinate `origin + t direction` reaches the box side it moves towards.
double ParamToBoxSide(double origin, double direction) {
  if (std::abs(direction) <= kNoMotion) return kBoxHigh;
  return ((direction < 0.0 ? kBoxLow : kBoxHigh) - origin) / direction;
}

}  // namespace

GeoStatus CCache::Unsupported() { return kGeoInvalid; }

GeoStatus CCache::AddRayEnd(const ZqGePoint3d& origin, const ZqGeVector3d& direction) {
  const double t = std::min(ParamToBoxSide(origin.x, direction.x), ParamToBoxSide(origin.y, direction.y));
  const ZqGePoint3d end(origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z);
  return AddPoint(end, 0.0);
}

GeoStatus CCache::AddPoint(const ZqGePoint3d& /*point*/, double /*t*/) { return kGeoInvalid; }

GeoStatus CCache::AddPoint(const ZqGePoint3d& point) { return AddPoint(point, 0.0); }

GeoStatus CCache::UnsupportedAfterPoints() { return kGeoInvalid; }

GeoStatus CCache::UnsupportedBeforeOmitsStart() { return kGeoInvalid; }

bool CCache::OmitsStart() const { return true; }

GeoStatus CCache::AddMappedPoint(const ZqGePoint3d& point, double t, const CTransform* transform) {
  if (transform == nullptr) return AddPoint(point, t);
  ZqGePoint3d image;
  const GeoStatus status = transform->TransformPoint(point, image);
  if (status != kGeoOk) return status;
  return AddPoint(image, t);
}
