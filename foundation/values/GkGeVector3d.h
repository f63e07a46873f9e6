#pragma once

// The kernel's 3D vector: three doubles x, y, z, the layout of the exported ZqGeVector3d (the two convert by
// std::bit_cast). Its tests take an explicit tolerance, its length is guarded against overflow, and normalising
// a vector that is too short reports kGeInvalidInput through GkGeContext::gErrorFunc.

#include <KvGe/ZqGe.h>

#include <cmath>

#include "foundation/values/GkGeTol.h"

class GkGeMatrix3d;

class GkGeVector3d {
 public:
  /// The unit axes; never written.
  static const GkGeVector3d kXAxis;
  static const GkGeVector3d kYAxis;
  static const GkGeVector3d kZAxis;

  /// The zero vector.
  constexpr GkGeVector3d() : x(0.0), y(0.0), z(0.0) {}
  constexpr GkGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  constexpr GkGeVector3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }

  // Componentwise arithmetic. Division by zero follows floating-point rules.
  constexpr GkGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  friend constexpr GkGeVector3d operator*(double s, const GkGeVector3d& v) { return {s * v.x, s * v.y, s * v.z}; }
  constexpr GkGeVector3d& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr GkGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  constexpr GkGeVector3d& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  constexpr GkGeVector3d operator+(const GkGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr GkGeVector3d& operator+=(const GkGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  constexpr GkGeVector3d operator-(const GkGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr GkGeVector3d& operator-=(const GkGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  /// A negated copy.
  constexpr GkGeVector3d operator-() const { return {-x, -y, -z}; }
  constexpr GkGeVector3d& negate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
  }

  constexpr double dotProduct(const GkGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  /// The right-handed cross product this x v.
  constexpr GkGeVector3d crossProduct(const GkGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  constexpr double lengthSqrd() const { return x * x + y * y + z * z; }

  /// The Euclidean length without overflow or underflow (scaled by the largest magnitude); 0 for the zero vector.
  double length() const;

  /// A unit vector perpendicular to this one, from GkGeContext::gOrthoVector; a vector too short to normalise
  /// raises kGeInvalidInput.
  GkGeVector3d perpVector() const;

  /// The upper-left 3x3 part of `m` applied in place; translation and bottom row are not used.
  GkGeVector3d& transformBy(const GkGeMatrix3d& m);
  /// Rotates in place by `angle` radians, counter-clockwise seen from the tip of `axis`, about `axis` through
  /// the origin. Angles below 1e-10 in magnitude change nothing; above 1e10, or a zero axis, raise
  /// kGeInvalidInput.
  GkGeVector3d& rotateBy(double angle, const GkGeVector3d& axis);

  /// x^2 + y^2 + z^2 <= tol^2.
  bool isZeroLength(double tol) const { return lengthSqrd() <= tol * tol; }
  /// Each coordinate of the difference is within tol.equalVector.
  bool isEqualTo(const GkGeVector3d& v, const GkGeTol& tol) const;
  /// isEqualTo with GkGeContext::gTol, and its negation.
  bool operator==(const GkGeVector3d& v) const;
  bool operator!=(const GkGeVector3d& v) const { return !(*this == v); }

  /// Divides by the length when it exceeds `tol` (status kOk); else leaves the vector and sets kZeroLengthThis.
  /// Never raises.
  GkGeVector3d& normalize(double tol, ZqGe::ErrorCondition& status);
  /// As normalize(tol, status); returns the length divided by, or 0 when the vector was too short and stays.
  double normalizeGetLength(double tol);
  /// Divides by the length; a vector no longer than tol.equalVector raises kGeInvalidInput and stays unchanged.
  GkGeVector3d& normalize(const GkGeTol& tol);
  /// A copy normalised as by normalize(tol); too short raises kGeInvalidInput.
  GkGeVector3d normal(const GkGeTol& tol) const;

  /// The unsigned angle in [0, pi], accurate for nearly parallel vectors; 0 when either vector is no longer
  /// than 1e-10.
  double angleTo(const GkGeVector3d& v) const;
  /// The angle from this vector to `v` turning counter-clockwise seen from the tip of `reference`, in [0, 2 pi):
  /// angleTo(v), or 2 pi minus it when the turn from this to v is clockwise about `reference`: the triple product of
  /// the three unit vectors below -1e-10, whatever their lengths. A zero reference, or a vector too short for an
  /// angle, gives angleTo(v).
  double angleTo(const GkGeVector3d& v, const GkGeVector3d& reference) const;

  /// True when the unit vectors agree componentwise within tol.equalVector, in the same or the opposite
  /// direction. Two vectors no longer than tol.equalVector are parallel (status kZeroLengthThis); a short one
  /// and a long one are not (kZeroLengthThis when this is the short one, else kZeroLengthArg).
  bool isParallelTo(const GkGeVector3d& v, const GkGeTol& tol) const;
  bool isParallelTo(const GkGeVector3d& v, const GkGeTol& tol, ZqGe::ErrorCondition& status) const;
  /// As isParallelTo, in the same direction only.
  bool isCodirectionalTo(const GkGeVector3d& v, const GkGeTol& tol) const;
  bool isCodirectionalTo(const GkGeVector3d& v, const GkGeTol& tol, ZqGe::ErrorCondition& status) const;
  /// True when |u . w| <= tol.equalVector for the unit vectors; also true when either vector is no longer than
  /// tol.equalVector (status kZeroLengthThis or kZeroLengthArg).
  bool isPerpendicularTo(const GkGeVector3d& v, const GkGeTol& tol) const;
  bool isPerpendicularTo(const GkGeVector3d& v, const GkGeTol& tol, ZqGe::ErrorCondition& status) const;

  double x, y, z;
};
