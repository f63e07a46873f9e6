#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include "engine/core/CGeoObject.h"
#include "engine/core/GeoStatus.h"

class CTransform;  // engine/core/CTransform.h

/// A point sink: tessellation, end-point emission and hit tests feed the points they produce, in order, into
/// a sink, which stores, measures or tests them. The base sink accepts nothing.
///
/// A sink that overrides one `AddPoint` form and is called through its own type should add
/// `using CCache::AddPoint;` so that the other form stays visible.
class CCache : public CGeoObject {
 public:
  ~CCache() override = default;

  /// An operation that no sink supports, kept in its place in the order: kGeoInvalid.
  virtual GeoStatus Unsupported();
  /// Adds the far end of the ray from `origin` along `direction`, clipped where the ray leaves the box
  /// [-32768, 32767] in x or y (z is not clipped; an axis whose direction component is within 1e-9 of 0 does
  /// not clip). The point goes to `AddPoint` with parameter 0.
  virtual GeoStatus AddRayEnd(const ZqGePoint3d& origin, const ZqGeVector3d& direction);
  /// Takes one point at curve parameter `t`. The base sink accepts nothing: kGeoInvalid.
  virtual GeoStatus AddPoint(const ZqGePoint3d& point, double t);
  /// `AddPoint` with parameter 0.
  virtual GeoStatus AddPoint(const ZqGePoint3d& point);
  /// Two more operations that no sink supports, kept in their places in the order: kGeoInvalid.
  virtual GeoStatus UnsupportedAfterPoints();
  virtual GeoStatus UnsupportedBeforeOmitsStart();
  /// True when the sink does not want the first point of a tessellated piece (for instance because it already
  /// holds the end of the previous piece). The base answers true.
  virtual bool OmitsStart() const;

  /// `AddPoint(point, t)` with the point mapped through `transform` first (as it is when `transform` is null); a
  /// point the transform cannot map is not added, and its status is returned.
  GeoStatus AddMappedPoint(const ZqGePoint3d& point, double t, const CTransform* transform);
};
