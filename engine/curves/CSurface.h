#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include "engine/core/CGeoObject.h"
#include "engine/core/GeoStatus.h"

class CLine;
class CTransform;

/// A surface of the curve engine. The plane (`CPlane`) is the only kind; this base answers -1 (or 0, or null) to
/// every geometric question so that a kind added later need only supply what it can.
class CSurface : public CGeoObject {
 public:
  ~CSurface() override = default;

  /// A new copy owned by the caller (null when out of memory).
  virtual CSurface* Clone() const = 0;
  /// The kind of surface: 0 for a plane.
  virtual int TypeCode() const = 0;
  /// Moves the surface by the transform in place. Base: -1.
  virtual GeoStatus TransformBy(const CTransform& transform);
  /// A transformed copy, owned by the caller; `out` is null on failure. Base: -1 and null.
  virtual GeoStatus TransformedCopy(const CTransform& transform, CSurface*& out) const;
  /// The point with surface coordinates (u, v). Base: -1.
  virtual GeoStatus PointAt(double u, double v, ZqGePoint3d& point) const;
  /// The foot of `point` on the surface, its surface coordinates (u, v) and its height h above the surface (along
  /// the normal). Base: -1.
  virtual GeoStatus ProjectPoint(const ZqGePoint3d& point, ZqGePoint3d& projected, double& u, double& v,
                                 double& h) const;
  /// 1 and the distance from the line's start point to the surface, measured along the line, when the line crosses
  /// the surface; 0 with nothing written when it runs parallel to it. Base: 0.
  virtual int LineDistance(const CLine& line, double& distance) const;
  /// Where the line through `point` along `direction` meets the surface, in world coordinates (planeCoords 0) or in
  /// surface coordinates (u, v, 0) (planeCoords non-zero). -1 when the direction runs along the surface. Base: -1.
  virtual GeoStatus ProjectAlong(const ZqGePoint3d& point, const ZqGeVector3d& direction, ZqGePoint3d& out,
                                 int planeCoords) const;
  /// The image of a vector under `ProjectAlong` (the image of its tip less the image of the world origin). -1 when the
  /// direction runs along the surface. Base: -1.
  virtual GeoStatus ProjectVectorAlong(const ZqGeVector3d& vector, const ZqGeVector3d& direction, ZqGeVector3d& out,
                                       int planeCoords) const;
  /// 1 when `other` is the same surface. Base: 0.
  virtual int IsEqual(const CSurface& other) const;
  /// Signed distance of `point` from the surface, positive on the side opposite the normal. Base: -1.0.
  virtual double SignedDistance(const ZqGePoint3d& point) const;
};
