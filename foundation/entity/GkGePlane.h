#pragma once

// The public handle of the unbounded plane, and the three constant coordinate planes.
//
// The constructors (which build plane objects) and the constants' start-up are defined with the 3D lines, in
// curves/3d/GkGePlaneLinearMembers.cpp (see GkGePlanarEntImpl.h); the rest is in GkGePlane.cpp.

#include "foundation/entity/GkGePlanarEnt.h"
#include "foundation/entity/GkGePlaneImpl.h"

class GkGePlane : public GkGePlanarEnt {
 public:
  /// The coordinate planes through the origin: XY (axes x, y; normal z), YZ (axes y, z; normal x) and ZX (axes z,
  /// x; normal y). They hold static objects, which `GkGePlaneConstants::make()` builds at library start-up; a copy
  /// is an ordinary plane. The reflection in a plane recognises them by address.
  static const GkGePlane& kXYPlane;
  static const GkGePlane& kYZPlane;
  static const GkGePlane& kZXPlane;

  /// The XY plane.
  GkGePlane();
  /// The plane through `origin` with the unit normal of `normal` (see GkGePlanarEntImpl.h).
  GkGePlane(const GkGePoint3d& origin, const GkGeVector3d& normal);
  /// The plane through `origin` with the two axes as given.
  GkGePlane(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis);
  GkGePlane(const GkGePlane& other) = default;
  /// Copies the frame in place when both hold planes; else the generic assignment.
  GkGePlane& operator=(const GkGePlane& other);

  /// The plane through `origin` with the two axes as given; returns this handle.
  GkGePlane& set(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis);
  /// The plane through `point` with the unit normal of `normal`; returns this handle.
  GkGePlane& set(const GkGePoint3d& point, const GkGeVector3d& normal);
  /// The plane a x + b y + c z + d = 0; returns this handle.
  GkGePlane& set(double a, double b, double c, double d);
  /// The plane through `origin` with axes to `uPoint` and `vPoint`; returns this handle.
  GkGePlane& set(const GkGePoint3d& uPoint, const GkGePoint3d& origin, const GkGePoint3d& vPoint);
  /// The line where the two planes meet; false when they are parallel.
  bool intersectWith(const GkGePlane& other, GkGeLine3d& line, const GkGeTol& tol = GkGeContext::gTol) const;

  /// The object held (checked to be a plane).
  GkGePlaneImpl& planeImpl() const { return implAs<GkGePlaneImpl>(ZqGe::kPlane); }

 private:
  friend class GkGePlaneConstants;
  struct Unbuilt {};
  // The constant handles before start-up: holding nothing.
  constexpr explicit GkGePlane(Unbuilt) noexcept {}
};

/// Builds and takes down the constant planes `GkGePlane::kXYPlane`, `kYZPlane` and `kZXPlane`. Called from the
/// library's start-up and shut-down, and by tests that use the planes without the library. `make` after `make`, or
/// `destroy` without `make`, does nothing. Defined in curves/3d/GkGePlaneLinearMembers.cpp.
class GkGePlaneConstants {
 public:
  static void make();
  static void destroy() noexcept;

 private:
  friend class GkGePlane;
  static GkGePlane xyPlane_;
  static GkGePlane yzPlane_;
  static GkGePlane zxPlane_;
};
