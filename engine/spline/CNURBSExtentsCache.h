#pragma once

#include <KvGe/ZqGePoint3d.h>

#include "engine/core/CCache.h"

class CExtents;
class CNURBS;
class CTransform;

/// The sink of a spline's box: adds every tessellation sample (already transformed) to the box and, wherever the
/// samples turn back along an axis, adds the curve point at the extreme found by a Newton search on that coordinate
/// of the derivative. The spline, the box and the transform are not owned.
class CNURBSExtentsCache : public CCache {
 public:
  CNURBSExtentsCache(const CNURBS& curve, CExtents& extents, const CTransform* transform);
  using CCache::AddPoint;
  GeoStatus AddPoint(const ZqGePoint3d& point, double t) override;
  /// Wants every point, the first included.
  bool OmitsStart() const override { return false; }

 private:
  /// Adds the extreme along `axis` near parameter `seed` when the search finds one inside the domain.
  void AddExtreme(int axis, double seed);

  const CNURBS& curve_;
  CExtents& extents_;
  const CTransform* transform_;
  int samples_ = 0;
  ZqGePoint3d previous_;
  double previousT_ = 0.0;
  double previousStep_[3] = {0.0, 0.0, 0.0};
};
