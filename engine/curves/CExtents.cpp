#include "engine/curves/CExtents.h"

#include <algorithm>

#include "engine/core/CTransform.h"

namespace {

// Boxes that miss each other by no more than this still overlap: a crossing at a shared end must not be lost.
constexpr double kOverlapSlack = 1e-6;

/// The ranges [aMin, aMax] and [bMin, bMax] overlap within the slack.
bool RangesOverlap(double aMin, double aMax, double bMin, double bMax) {
  return !(bMin - aMax > kOverlapSlack) && !(aMin - bMax > kOverlapSlack);
}

}  // namespace

GeoStatus CExtents::Add(const ZqGePoint3d& point, const CTransform* transform) {
  if (transform == nullptr) {
    Add(point);
    return kGeoOk;
  }
  ZqGePoint3d image;
  const GeoStatus status = transform->TransformPoint(point, image);
  if (status == kGeoOk) Add(image);
  return status;
}

void CExtents::Add(const CExtents& other) {
  if (other.IsEmpty()) return;
  Add(ZqGePoint3d(other.xMin_, other.yMin_, other.zMin_));
  Add(ZqGePoint3d(other.xMax_, other.yMax_, other.zMax_));
}

bool CExtents::Overlaps(const CExtents& other, bool xyOnly) const {
  if (IsEmpty() || other.IsEmpty()) return false;
  if (!RangesOverlap(xMin_, xMax_, other.xMin_, other.xMax_)) return false;
  if (!RangesOverlap(yMin_, yMax_, other.yMin_, other.yMax_)) return false;
  return xyOnly || RangesOverlap(zMin_, zMax_, other.zMin_, other.zMax_);
}

void CExtents::Set(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax) {
  xMin_ = xMin;
  xMax_ = xMax;
  yMin_ = yMin;
  yMax_ = yMax;
  zMin_ = zMin;
  zMax_ = zMax;
}
