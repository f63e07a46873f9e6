#pragma once

// A 3D vector of the exported API: three public doubles x, y, z and nothing else, so that arrays of vectors
// can be handed around as plain memory. The layout is fixed: the kernel's own 3D vector has the same one.
//
// The arithmetic is inline and allocation-free. Members that need the kernel (rotations, angles, the
// parallel tests, matrix products) are defined in the library.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - The index of operator[] is not checked: 0 is x, 1 is y, any other value z.
// - operator== and isEqualTo compare the squared length of the difference (no square root) with the
//   tolerance's equalPoint, not its equalVector; see isEqualTo.
// - perpVector() turns only the xy part a quarter turn and keeps z: (1, 2, 3) gives (-2, 1, 3).
// - isParallelTo and isCodirectionalTo ignore the caller's tolerance and use the kernel's default (1e-10).
// - normal() ignores its tolerance argument; normalize() never uses the tolerance or writes the status.
// - isPerpendicularTo and the overloads of the tests that take a ZqGe::ErrorCondition always answer false;
//   project, orthoProject, rotateTo and mirror have fixed results. Each carries KVGE_FIXED_RESULT.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGe.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeTol.h>
#include <cmath>

class ZqGeMatrix3d;
class ZqGePlanarEnt;
class ZqGeVector2d;

class KVGE_API ZqGeVector3d {
 public:
  /// The zero vector (0, 0, 0).
  static const ZqGeVector3d kIdentity;
  /// The unit axes (1, 0, 0), (0, 1, 0), (0, 0, 1).
  static const ZqGeVector3d kXAxis;
  static const ZqGeVector3d kYAxis;
  static const ZqGeVector3d kZAxis;

  /// The zero vector.
  constexpr ZqGeVector3d() : x(0.0), y(0.0), z(0.0) {}
  constexpr ZqGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  constexpr ZqGeVector3d(const ZqGeVector3d&) = default;
  /// A vector given in a plane's own coordinates. The plane is not read: the result is the zero vector.
  constexpr ZqGeVector3d(const ZqGePlanarEnt& /*plane*/, const ZqGeVector2d& /*vector*/) : x(0.0), y(0.0), z(0.0) {}
  constexpr ZqGeVector3d& operator=(const ZqGeVector3d&) = default;

  /// Sets the three coordinates and returns this vector.
  constexpr ZqGeVector3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }

  /// Coordinate i: 0 x, 1 y, any other value z (not checked).
  constexpr double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

  // Componentwise scalar arithmetic. Division by zero follows floating-point rules.
  constexpr ZqGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  constexpr ZqGeVector3d& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr ZqGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  constexpr ZqGeVector3d& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  friend constexpr ZqGeVector3d operator*(double s, const ZqGeVector3d& v) { return {s * v.x, s * v.y, s * v.z}; }

  // Componentwise vector arithmetic.
  constexpr ZqGeVector3d operator+(const ZqGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr ZqGeVector3d& operator+=(const ZqGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  constexpr ZqGeVector3d operator-(const ZqGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr ZqGeVector3d& operator-=(const ZqGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  /// A negated copy.
  constexpr ZqGeVector3d operator-() const { return {-x, -y, -z}; }
  /// Negates this vector in place and returns it.
  constexpr ZqGeVector3d& negate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
  }

  /// this := a + b.
  constexpr ZqGeVector3d& setToSum(const ZqGeVector3d& a, const ZqGeVector3d& b) {
    x = a.x + b.x;
    y = a.y + b.y;
    z = a.z + b.z;
    return *this;
  }
  /// this := v * s.
  constexpr ZqGeVector3d& setToProduct(const ZqGeVector3d& v, double s) {
    x = v.x * s;
    y = v.y * s;
    z = v.z * s;
    return *this;
  }

  constexpr double dotProduct(const ZqGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  /// The right-handed cross product this x v.
  constexpr ZqGeVector3d crossProduct(const ZqGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  constexpr double lengthSqrd() const { return x * x + y * y + z * z; }
  /// The Euclidean length. Where the square would overflow or fall below the normal doubles (lengths beyond about
  /// 1e150 or below about 1e-150) it is taken at a safe scale instead.
  double length() const {
    const double squared = lengthSqrd();
    return squared < 1e300 && squared > 1e-300 ? std::sqrt(squared) : std::hypot(x, y, z);
  }

  /// (-y, x, z): the xy part turned a quarter turn counter-clockwise, z kept. Not perpendicular in general.
  constexpr ZqGeVector3d perpVector() const { return {-y, x, z}; }

  /// Divides this vector by its length, or makes it the zero vector when the length is within 1e-13 of zero.
  /// Neither `tol` nor `status` is used; `status` keeps the caller's value.
  ZqGeVector3d& normalize(const ZqGeTol& tol = ZqGeContext::gTol);
  ZqGeVector3d& normalize(const ZqGeTol& tol, ZqGe::ErrorCondition& status);
  /// A copy normalised as by normalize(); `tol` is not used.
  ZqGeVector3d normal(const ZqGeTol& tol = ZqGeContext::gTol) const;

  /// True when the length is within tol.equalVector of 1.
  bool isUnitLength(const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// True when the length is within tol.equalVector of 0.
  bool isZeroLength(const ZqGeTol& tol = ZqGeContext::gTol) const;

  /// True when the unit vectors agree componentwise within 1e-10, in the same or the opposite direction;
  /// two zero-length vectors are parallel, a zero-length and a non-zero vector are not. `tol` is not used.
  bool isParallelTo(const ZqGeVector3d& v, const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// As isParallelTo, in the same direction only.
  bool isCodirectionalTo(const ZqGeVector3d& v, const ZqGeTol& tol = ZqGeContext::gTol) const;
  KVGE_FIXED_RESULT("always false")
  bool isPerpendicularTo(const ZqGeVector3d& v, const ZqGeTol& tol = ZqGeContext::gTol) const;
  KVGE_FIXED_RESULT("always false")
  bool isParallelTo(const ZqGeVector3d& v, const ZqGeTol& tol, ZqGe::ErrorCondition& status) const;
  KVGE_FIXED_RESULT("always false")
  bool isCodirectionalTo(const ZqGeVector3d& v, const ZqGeTol& tol, ZqGe::ErrorCondition& status) const;
  KVGE_FIXED_RESULT("always false")
  bool isPerpendicularTo(const ZqGeVector3d& v, const ZqGeTol& tol, ZqGe::ErrorCondition& status) const;

  /// The angle between the two vectors in [0, pi]; 0 when either is no longer than 1e-10.
  double angleTo(const ZqGeVector3d& v) const;
  /// The angle from this vector to `v` turning counter-clockwise seen from the tip of `reference`, in
  /// [0, 2 pi): the unsigned angle, or 2 pi minus it when (this x v) points away from `reference`.
  double angleTo(const ZqGeVector3d& v, const ZqGeVector3d& reference) const;
  /// The counter-clockwise angle from the x axis, seen from +z, of the vector's projection onto the XY plane,
  /// in [0, 2 pi), when `plane` is the exported XY plane; 0 for any other plane and for a vector along z.
  /// Defined with the exported planes.
  double angleOnPlane(const ZqGePlanarEnt& plane) const;

  /// Rotates this vector by `angle` (radians, counter-clockwise seen from the tip of `axis`) about `axis`
  /// through the origin. A zero axis or an angle above 1e10 in magnitude raises the kernel's invalid-input
  /// error (GkError); angles below 1e-10 in magnitude leave the vector unchanged.
  ZqGeVector3d& rotateBy(double angle, const ZqGeVector3d& axis);

  /// The upper-left 3x3 part of `matrix` times this vector; translation and bottom row are not used.
  ZqGeVector3d& transformBy(const ZqGeMatrix3d& matrix);
  ZqGeVector3d& setToProduct(const ZqGeMatrix3d& matrix, const ZqGeVector3d& v);

  /// The vector in the plane's 2D coordinates by named plane: (x, y) for the XY plane, (y, z) for YZ,
  /// (z, x) for ZX, and (x, y) for any other plane. Defined with the exported planes.
  ZqGeVector2d convert2d(const ZqGePlanarEnt& plane) const;

  /// Equal when the squared length of the difference is within 1e-13 of zero or at most tol.equalPoint.
  bool isEqualTo(const ZqGeVector3d& v, const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// isEqualTo with ZqGeContext::gTol, read at each call.
  bool operator==(const ZqGeVector3d& v) const;
  bool operator!=(const ZqGeVector3d& v) const;

  KVGE_FIXED_RESULT("always the identity matrix")
  ZqGeMatrix3d rotateTo(const ZqGeVector3d& v, const ZqGeVector3d& axis) const;
  KVGE_FIXED_RESULT("always the zero vector")
  ZqGeVector3d project(const ZqGeVector3d& planeNormal, const ZqGeVector3d& projectDirection) const;
  KVGE_FIXED_RESULT("always the zero vector")
  ZqGeVector3d project(const ZqGeVector3d& planeNormal, const ZqGeVector3d& projectDirection, const ZqGeTol& tol,
                       ZqGe::ErrorCondition& status) const;
  KVGE_FIXED_RESULT("always the zero vector")
  ZqGeVector3d orthoProject(const ZqGeVector3d& planeNormal) const;
  KVGE_FIXED_RESULT("always the zero vector")
  ZqGeVector3d orthoProject(const ZqGeVector3d& planeNormal, const ZqGeTol& tol, ZqGe::ErrorCondition& status) const;
  KVGE_FIXED_RESULT("the vector unchanged")
  ZqGeVector3d& mirror(const ZqGeVector3d& normalToPlane);

  double x, y, z;
};

/// The upper-left 3x3 part of `matrix` times `v`, as ZqGeVector3d::transformBy.
KVGE_API ZqGeVector3d operator*(const ZqGeMatrix3d& matrix, const ZqGeVector3d& v);
