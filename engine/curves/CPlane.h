#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include "engine/core/CAffine.h"
#include "engine/curves/CSurface.h"

class C3Vector;

/// A plane: an origin, a unit normal n and a unit x direction x in the plane. The plane coordinates (u, v, h) of a
/// world point are its coordinates from the origin along x, along y = n x x and along n.
///
/// The world-to-plane frame is kept with the plane and rebuilt whenever the plane changes, so the queries are
/// read-only and allocate nothing.
class CPlane : public CSurface {
 public:
  /// The plane through `origin` with the given normal (normalised when longer than 1e-6) and x direction. The x
  /// direction is projected into the plane; when none is given, or it is shorter than 1e-6 or parallel to the normal,
  /// the first of (1, 0, 0), (0, 1, 0), (0, 0, 1) that is not parallel to the normal stands in for it, so that the
  /// frame is always well formed for a non-zero normal.
  CPlane(const ZqGePoint3d& origin, const ZqGeVector3d& normal, const ZqGeVector3d* xDirection = nullptr);
  CPlane(const ZqGePoint3d& origin, const C3Vector& normal, const C3Vector* xDirection = nullptr);
  /// The plane through the world origin with the given normal.
  explicit CPlane(const ZqGeVector3d& normal);
  explicit CPlane(const C3Vector& normal);
  CPlane(const CPlane& other) = default;
  CPlane& operator=(const CPlane& other) = default;
  ~CPlane() override = default;

  CSurface* Clone() const override;
  /// 0, the plane's kind.
  int TypeCode() const override;
  /// Origin by the transform's point operation, normal and x direction by its vector operation (not renormalised).
  /// The first failing status is returned; the fields changed before it stay changed.
  GeoStatus TransformBy(const CTransform& transform) override;
  GeoStatus TransformedCopy(const CTransform& transform, CSurface*& out) const override;
  /// origin + u x + v y; 0.
  GeoStatus PointAt(double u, double v, ZqGePoint3d& point) const override;
  /// The plane coordinates of `point` and its orthogonal foot; 0.
  GeoStatus ProjectPoint(const ZqGePoint3d& point, ZqGePoint3d& projected, double& u, double& v,
                         double& h) const override;
  /// The distance along the line from its start point to the plane; 0 when the line's unit direction is within
  /// 1e-9 of perpendicular to the normal.
  int LineDistance(const CLine& line, double& distance) const override;
  /// -1 when |n . direction| <= 1e-9 (the direction, not normalised, runs along the plane).
  GeoStatus ProjectAlong(const ZqGePoint3d& point, const ZqGeVector3d& direction, ZqGePoint3d& out,
                         int planeCoords) const override;
  GeoStatus ProjectVectorAlong(const ZqGeVector3d& vector, const ZqGeVector3d& direction, ZqGeVector3d& out,
                               int planeCoords) const override;
  /// Another plane with origins within 1e-9 per coordinate and exactly the same normal and x direction.
  int IsEqual(const CSurface& other) const override;
  /// (origin - point) . n.
  double SignedDistance(const ZqGePoint3d& point) const override;

  /// Which coordinate plane this is: 0 the XY plane (normal +Z, x +X), 1 the YZ plane (normal +X, x +Y), 2 the ZX
  /// plane (normal +Y, x +Z), 3 any other plane (or one whose origin is not the world origin within 1e-9).
  int StandardPlane() const;

  const ZqGePoint3d& Origin() const { return origin_; }
  const ZqGeVector3d& Normal() const { return normal_; }
  const ZqGeVector3d& XDirection() const { return xDirection_; }
  /// n x x, normalised.
  ZqGeVector3d YDirection() const;
  /// The world-to-plane frame: maps a world point to its plane coordinates (u, v, h).
  const CAffine& WorldToPlane() const { return worldToPlane_; }
  /// The plane-to-world frame: maps plane coordinates to world points.
  const CAffine& PlaneToWorld() const { return planeToWorld_; }

 private:
  void Build(const ZqGePoint3d& origin, const ZqGeVector3d& normal, const ZqGeVector3d* xDirection);
  void RebuildFrames();

  ZqGePoint3d origin_;
  ZqGeVector3d normal_;
  ZqGeVector3d xDirection_;
  CAffine planeToWorld_;
  CAffine worldToPlane_;
};
