#pragma once

// A 2D vector of the exported API: two public doubles x, y and nothing else, so that arrays of vectors can
// be handed around as plain memory. The layout is fixed: the kernel's own 2D vector has the same one.
//
// The arithmetic is inline and allocation-free. Members that need the kernel (matrix products) or the
// library's tolerance rules are defined in the library.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - The index of operator[] is not checked: 0 is x, any other value y.
// - operator== and isEqualTo compare the squared length of the difference (no square root) with the
//   tolerance's equalPoint, not its equalVector; see isEqualTo.
// - isParallelTo and isCodirectionalTo are one test: opposite vectors are neither parallel nor codirectional.
//   The overloads that take a ZqGe::ErrorCondition never write it.
// - isPerpendicularTo tests the raw dot product, not that of the unit vectors.
// - normalize() and normal() never use their tolerance or status arguments.
// - The conversion to ZqGeMatrix2d gives the translation by this vector.
// - mirror has a fixed result and carries KVGE_FIXED_RESULT.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGe.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeTol.h>
#include <cmath>

class ZqGeMatrix2d;

class KVGE_API ZqGeVector2d {
 public:
  /// The zero vector (0, 0).
  static const ZqGeVector2d kIdentity;
  /// The unit axes (1, 0) and (0, 1).
  static const ZqGeVector2d kXAxis;
  static const ZqGeVector2d kYAxis;

  /// The zero vector.
  constexpr ZqGeVector2d() : x(0.0), y(0.0) {}
  constexpr ZqGeVector2d(double xx, double yy) : x(xx), y(yy) {}
  constexpr ZqGeVector2d(const ZqGeVector2d&) = default;
  constexpr ZqGeVector2d& operator=(const ZqGeVector2d&) = default;

  /// Sets both coordinates and returns this vector.
  constexpr ZqGeVector2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }

  /// Coordinate i: 0 x, any other value y (not checked).
  constexpr double operator[](unsigned int i) const { return i == 0 ? x : y; }
  constexpr double& operator[](unsigned int i) { return i == 0 ? x : y; }

  // Componentwise scalar arithmetic. Division by zero follows floating-point rules.
  constexpr ZqGeVector2d operator*(double s) const { return {x * s, y * s}; }
  constexpr ZqGeVector2d& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr ZqGeVector2d operator/(double s) const { return {x / s, y / s}; }
  constexpr ZqGeVector2d& operator/=(double s) {
    x /= s;
    y /= s;
    return *this;
  }
  friend constexpr ZqGeVector2d operator*(double s, const ZqGeVector2d& v) { return {s * v.x, s * v.y}; }

  // Componentwise vector arithmetic.
  constexpr ZqGeVector2d operator+(const ZqGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr ZqGeVector2d& operator+=(const ZqGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  constexpr ZqGeVector2d operator-(const ZqGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr ZqGeVector2d& operator-=(const ZqGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  /// A negated copy.
  constexpr ZqGeVector2d operator-() const { return {-x, -y}; }
  /// Negates this vector in place and returns it.
  constexpr ZqGeVector2d& negate() {
    x = -x;
    y = -y;
    return *this;
  }

  /// this := a + b.
  constexpr ZqGeVector2d& setToSum(const ZqGeVector2d& a, const ZqGeVector2d& b) {
    x = a.x + b.x;
    y = a.y + b.y;
    return *this;
  }
  /// this := v * s.
  constexpr ZqGeVector2d& setToProduct(const ZqGeVector2d& v, double s) {
    x = v.x * s;
    y = v.y * s;
    return *this;
  }

  constexpr double dotProduct(const ZqGeVector2d& v) const { return x * v.x + y * v.y; }
  constexpr double lengthSqrd() const { return x * x + y * y; }
  /// The Euclidean length. Where the square would overflow or fall below the normal doubles (lengths beyond about
  /// 1e150 or below about 1e-150) it is taken at a safe scale instead.
  double length() const {
    const double squared = lengthSqrd();
    if (squared < 1e300 && squared > 1e-300) return std::sqrt(squared);
    return x == 0.0 && y == 0.0 ? 0.0 : std::hypot(x, y);
  }

  /// (-y, x): this vector turned a quarter turn counter-clockwise.
  constexpr ZqGeVector2d perpVector() const { return {-y, x}; }

  /// Rotates this vector counter-clockwise by `angle` radians.
  ZqGeVector2d& rotateBy(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double xx = x * c - y * s;
    y = y * c + x * s;
    x = xx;
    return *this;
  }

  /// The upper-left 2x2 part of `matrix` times this vector; the translation is not applied.
  ZqGeVector2d& transformBy(const ZqGeMatrix2d& matrix);
  ZqGeVector2d& setToProduct(const ZqGeMatrix2d& matrix, const ZqGeVector2d& v);

  /// The counter-clockwise angle from the x axis in [0, 2 pi); 0 for the zero vector.
  double angle() const;
  /// The unsigned angle between the two vectors in [0, pi], accurate also for nearly parallel vectors;
  /// pi / 2 when either vector is zero.
  double angleTo(const ZqGeVector2d& v) const;

  /// Divides this vector by its length, or makes it the zero vector when the length is within 1e-13 of zero.
  /// Neither `tol` nor `status` is used; `status` keeps the caller's value.
  ZqGeVector2d& normalize(const ZqGeTol& tol = ZqGeContext::gTol);
  ZqGeVector2d& normalize(const ZqGeTol& tol, ZqGe::ErrorCondition& status);
  /// A copy normalised as by normalize().
  ZqGeVector2d normal(const ZqGeTol& tol = ZqGeContext::gTol) const;

  /// True when the length is within tol.equalVector of 1.
  bool isUnitLength(const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// True when the length is within tol.equalVector of 0.
  bool isZeroLength(const ZqGeTol& tol = ZqGeContext::gTol) const;

  /// True when angleTo(v) is within tol.equalVector of 0: same direction only, and never for a zero vector.
  bool isParallelTo(const ZqGeVector2d& v, const ZqGeTol& tol = ZqGeContext::gTol) const;
  bool isParallelTo(const ZqGeVector2d& v, const ZqGeTol& tol, ZqGe::ErrorCondition& status) const;
  bool isCodirectionalTo(const ZqGeVector2d& v, const ZqGeTol& tol = ZqGeContext::gTol) const;
  bool isCodirectionalTo(const ZqGeVector2d& v, const ZqGeTol& tol, ZqGe::ErrorCondition& status) const;
  /// True when the dot product (of the vectors as they are, not normalised) is within tol.equalVector of 0.
  bool isPerpendicularTo(const ZqGeVector2d& v, const ZqGeTol& tol = ZqGeContext::gTol) const;
  bool isPerpendicularTo(const ZqGeVector2d& v, const ZqGeTol& tol, ZqGe::ErrorCondition& status) const;

  /// Equal when the squared length of the difference is within 1e-13 of zero or at most tol.equalPoint.
  bool isEqualTo(const ZqGeVector2d& v, const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// isEqualTo with ZqGeContext::gTol, read at each call.
  bool operator==(const ZqGeVector2d& v) const;
  bool operator!=(const ZqGeVector2d& v) const;

  /// The translation by this vector: rows (1, 0, x), (0, 1, y), (0, 0, 1).
  operator ZqGeMatrix2d() const;

  KVGE_FIXED_RESULT("the vector unchanged")
  ZqGeVector2d& mirror(const ZqGeVector2d& line);

  double x, y;
};

/// The upper-left 2x2 part of `matrix` times `v`, as ZqGeVector2d::transformBy.
KVGE_API ZqGeVector2d operator*(const ZqGeMatrix2d& matrix, const ZqGeVector2d& v);
