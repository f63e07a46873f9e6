#pragma once

// The kernel's 2D vector: two doubles x, y, the layout of the exported ZqGeVector2d (the two convert by
// std::bit_cast). Unlike the exported vector, its tests take an explicit tolerance, its length is guarded against
// overflow, and normalising a vector that is too short reports kGeInvalidInput through GkGeContext::gErrorFunc
// instead of giving the zero vector.

#include <KvGe/ZqGe.h>

#include <cmath>

#include "foundation/values/GkGeTol.h"

class GkGeMatrix2d;

class GkGeVector2d {
 public:
  /// The unit axes (1, 0) and (0, 1); never written.
  static const GkGeVector2d kXAxis;
  static const GkGeVector2d kYAxis;

  /// The zero vector.
  constexpr GkGeVector2d() : x(0.0), y(0.0) {}
  constexpr GkGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  constexpr GkGeVector2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }

  // Componentwise arithmetic. Division by zero follows floating-point rules.
  constexpr GkGeVector2d operator*(double s) const { return {x * s, y * s}; }
  friend constexpr GkGeVector2d operator*(double s, const GkGeVector2d& v) { return {s * v.x, s * v.y}; }
  constexpr GkGeVector2d& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr GkGeVector2d operator/(double s) const { return {x / s, y / s}; }
  constexpr GkGeVector2d& operator/=(double s) {
    x /= s;
    y /= s;
    return *this;
  }
  constexpr GkGeVector2d operator+(const GkGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr GkGeVector2d& operator+=(const GkGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  constexpr GkGeVector2d operator-(const GkGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr GkGeVector2d& operator-=(const GkGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  /// A negated copy.
  constexpr GkGeVector2d operator-() const { return {-x, -y}; }
  constexpr GkGeVector2d& negate() {
    x = -x;
    y = -y;
    return *this;
  }

  /// (-y, x): a quarter turn counter-clockwise.
  constexpr GkGeVector2d perpVector() const { return {-y, x}; }
  constexpr double dotProduct(const GkGeVector2d& v) const { return x * v.x + y * v.y; }
  /// The z component of the 3D cross product: x v.y - y v.x, positive when `v` lies counter-clockwise.
  constexpr double crossProduct(const GkGeVector2d& v) const { return x * v.y - y * v.x; }
  constexpr double lengthSqrd() const { return x * x + y * y; }

  /// The Euclidean length without overflow or underflow (scaled by the larger magnitude); 0 for the zero vector.
  double length() const;

  /// Rotates this vector counter-clockwise by `angle` radians, in place.
  GkGeVector2d& rotateBy(double angle);
  /// The linear part of `m` applied in place (no translation).
  GkGeVector2d& transformBy(const GkGeMatrix2d& m);

  /// x^2 + y^2 <= tol^2.
  bool isZeroLength(double tol) const { return lengthSqrd() <= tol * tol; }
  /// The length of this - v is at most tol.equalVector.
  bool isEqualTo(const GkGeVector2d& v, const GkGeTol& tol) const;
  /// |dot product| <= tol, the vectors taken as they are (not normalised).
  bool isPerpendicularTo(const GkGeVector2d& v, double tol) const { return std::abs(dotProduct(v)) <= tol; }

  /// Divides by the length when it exceeds `tol` (status kOk); else leaves the vector and sets kZeroLengthThis.
  /// Never raises.
  GkGeVector2d& normalize(double tol, ZqGe::ErrorCondition& status);
  /// As normalize(tol, status); returns the length divided by, or 0 when the vector was too short and stays.
  double normalizeGetLength(double tol);
  /// Divides by the length; a vector no longer than tol.equalVector raises kGeInvalidInput and stays unchanged.
  GkGeVector2d& normalize(const GkGeTol& tol);
  /// A copy normalised as by normalize(tol); too short raises kGeInvalidInput.
  GkGeVector2d normal(const GkGeTol& tol) const;

  /// The counter-clockwise angle from the x axis in [0, 2 pi), by atan2. When atan2 gives exactly 0 (y = 0 or
  /// both coordinates tiny) the sign of x decides with a 1e-10 dead zone: x > 1e-10 gives 0, x < -1e-10 gives pi,
  /// otherwise pi/2 when y > 1e-10 and 3 pi/2 else, so the zero vector answers 3 pi/2.
  double angle() const;
  /// The unsigned angle between the two vectors in [0, pi], accurate for nearly parallel vectors too (from the
  /// cross and dot products of the unit vectors). An exactly zero vector raises kGeInvalidInput.
  double angleTo(const GkGeVector2d& v) const;

  double x, y;
};
