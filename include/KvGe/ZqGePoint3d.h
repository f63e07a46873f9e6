#pragma once

// A 3D point of the exported API: three public doubles x, y, z and nothing else, so that arrays of points
// can be handed around as plain memory. The layout is fixed: the kernel's own 3D point has the same one.
//
// The arithmetic is inline and allocation-free. Members that need the kernel (matrix products, rotation)
// are defined in the library.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - The index of operator[] is not checked: 0 is x, 1 is y, any other value z.
// - transformBy divides by the fourth homogeneous coordinate without testing it for zero.
// - project, orthoProject and mirror have fixed results; each carries KVGE_FIXED_RESULT.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector3d.h>
#include <cmath>

class ZqGeMatrix3d;
class ZqGePlanarEnt;
class ZqGePlane;
class ZqGePoint2d;

class KVGE_API ZqGePoint3d {
 public:
  /// The origin (0, 0, 0).
  static const ZqGePoint3d kOrigin;

  /// The origin.
  constexpr ZqGePoint3d() : x(0.0), y(0.0), z(0.0) {}
  constexpr ZqGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  constexpr ZqGePoint3d(const ZqGePoint3d&) = default;
  /// A point given in a plane's own coordinates. The plane is not read: the result is the origin.
  constexpr ZqGePoint3d(const ZqGePlanarEnt& /*plane*/, const ZqGePoint2d& /*point*/) : x(0.0), y(0.0), z(0.0) {}
  constexpr ZqGePoint3d& operator=(const ZqGePoint3d&) = default;

  /// Sets the three coordinates and returns this point.
  constexpr ZqGePoint3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }

  /// Coordinate i: 0 x, 1 y, any other value z (not checked).
  constexpr double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

  // Each coordinate times or divided by s. Division by zero follows floating-point rules.
  constexpr ZqGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
  constexpr ZqGePoint3d& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr ZqGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }
  constexpr ZqGePoint3d& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  /// The point moved by `v`.
  constexpr ZqGePoint3d operator+(const ZqGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr ZqGePoint3d& operator+=(const ZqGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  constexpr ZqGePoint3d operator-(const ZqGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr ZqGePoint3d& operator-=(const ZqGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  /// The vector from `p` to this point.
  constexpr ZqGeVector3d operator-(const ZqGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }

  /// this := p + v.
  constexpr ZqGePoint3d& setToSum(const ZqGePoint3d& p, const ZqGeVector3d& v) {
    x = p.x + v.x;
    y = p.y + v.y;
    z = p.z + v.z;
    return *this;
  }

  /// The vector from the origin to this point.
  constexpr ZqGeVector3d asVector() const { return {x, y, z}; }

  /// The Euclidean distance, the length of the difference (safe from overflow, see the vector's length).
  double distanceTo(const ZqGePoint3d& p) const { return (*this - p).length(); }

  /// The 2D point (x, y).
  ZqGePoint2d convertXYPlanar2d() const;
  /// The point in the plane's 2D coordinates by named plane: (x, y) for the XY plane, (y, z) for YZ, (z, x)
  /// for ZX, and (x, y) for any other plane. Defined with the exported planes.
  ZqGePoint2d convert2d(const ZqGePlanarEnt& plane) const;

  /// Equal when the distance is within 1e-13 of zero or at most tol.equalPoint.
  bool isEqualTo(const ZqGePoint3d& p, const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// isEqualTo with ZqGeContext::gTol, read at each call.
  bool operator==(const ZqGePoint3d& p) const;
  bool operator!=(const ZqGePoint3d& p) const;

  /// The homogeneous point (x, y, z, 1) through all four rows of `matrix`, divided by the fourth result
  /// (not tested for zero).
  ZqGePoint3d& transformBy(const ZqGeMatrix3d& matrix);
  ZqGePoint3d& setToProduct(const ZqGeMatrix3d& matrix, const ZqGePoint3d& p);

  /// Rotates this point by `angle` (radians, counter-clockwise seen from the tip of `axis`) about the line
  /// through `centre` along `axis`. A zero axis or an angle above 1e10 in magnitude raises the kernel's
  /// invalid-input error (GkError); angles below 1e-10 in magnitude leave the point unchanged.
  ZqGePoint3d& rotateBy(double angle, const ZqGeVector3d& axis, const ZqGePoint3d& centre = kOrigin);
  /// Scales this point about `centre`: each coordinate := centre + (coordinate - centre) * factor.
  constexpr ZqGePoint3d& scaleBy(double factor, const ZqGePoint3d& centre = kOrigin) {
    x = centre.x + (x - centre.x) * factor;
    y = centre.y + (y - centre.y) * factor;
    z = centre.z + (z - centre.z) * factor;
    return *this;
  }

  KVGE_FIXED_RESULT("always the origin")
  ZqGePoint3d project(const ZqGePlane& plane, const ZqGeVector3d& direction) const;
  KVGE_FIXED_RESULT("always the origin")
  ZqGePoint3d orthoProject(const ZqGePlane& plane) const;
  KVGE_FIXED_RESULT("the point unchanged")
  ZqGePoint3d& mirror(const ZqGePlane& plane);

  double x, y, z;
};

/// The homogeneous product of `matrix` and `p`, as ZqGePoint3d::transformBy.
KVGE_API ZqGePoint3d operator*(const ZqGeMatrix3d& matrix, const ZqGePoint3d& p);
