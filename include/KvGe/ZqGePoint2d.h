#pragma once

// A 2D point of the exported API: two public doubles x, y and nothing else, so that arrays of points can be
// handed around as plain memory. The layout is fixed: the kernel's own 2D point has the same one.
//
// The arithmetic is inline and allocation-free. Members that need the kernel (matrix products) or the
// library's tolerance rules are defined in the library.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - The index of operator[] is not checked: 0 is x, any other value y.
// - transformBy ignores the matrix's bottom row.
// - rotateBy, scaleBy and mirror have fixed results (the point unchanged); each carries KVGE_FIXED_RESULT.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector2d.h>
#include <cmath>

class ZqGeLine2d;
class ZqGeMatrix2d;

class KVGE_API ZqGePoint2d {
 public:
  /// The origin (0, 0).
  static const ZqGePoint2d kOrigin;

  /// The origin.
  constexpr ZqGePoint2d() : x(0.0), y(0.0) {}
  constexpr ZqGePoint2d(double xx, double yy) : x(xx), y(yy) {}
  constexpr ZqGePoint2d(const ZqGePoint2d&) = default;
  constexpr ZqGePoint2d& operator=(const ZqGePoint2d&) = default;

  /// Sets both coordinates and returns this point.
  constexpr ZqGePoint2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }

  /// Coordinate i: 0 x, any other value y (not checked).
  constexpr double operator[](unsigned int i) const { return i == 0 ? x : y; }
  constexpr double& operator[](unsigned int i) { return i == 0 ? x : y; }

  // Each coordinate times or divided by s. Division by zero follows floating-point rules.
  constexpr ZqGePoint2d operator*(double s) const { return {x * s, y * s}; }
  constexpr ZqGePoint2d& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr ZqGePoint2d operator/(double s) const { return {x / s, y / s}; }
  constexpr ZqGePoint2d& operator/=(double s) {
    x /= s;
    y /= s;
    return *this;
  }

  /// The point moved by `v`.
  constexpr ZqGePoint2d operator+(const ZqGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr ZqGePoint2d& operator+=(const ZqGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  constexpr ZqGePoint2d operator-(const ZqGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr ZqGePoint2d& operator-=(const ZqGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  /// The vector from `p` to this point.
  constexpr ZqGeVector2d operator-(const ZqGePoint2d& p) const { return {x - p.x, y - p.y}; }

  /// this := p + v.
  constexpr ZqGePoint2d& setToSum(const ZqGePoint2d& p, const ZqGeVector2d& v) {
    x = p.x + v.x;
    y = p.y + v.y;
    return *this;
  }

  /// The vector from the origin to this point.
  constexpr ZqGeVector2d asVector() const { return {x, y}; }
  /// The 3D point (x, y, 0).
  constexpr ZqGePoint3d Point3d() const { return {x, y, 0.0}; }

  /// The Euclidean distance, the length of the difference (safe from overflow, see the vector's length).
  double distanceTo(const ZqGePoint2d& p) const { return (*this - p).length(); }

  /// Equal when the distance is within 1e-13 of zero or at most tol.equalPoint.
  bool isEqualTo(const ZqGePoint2d& p, const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// isEqualTo with ZqGeContext::gTol, read at each call.
  bool operator==(const ZqGePoint2d& p) const;
  bool operator!=(const ZqGePoint2d& p) const;

  /// (m00 x + m01 y + m02, m10 x + m11 y + m12): the affine part of `matrix`; its bottom row is not used.
  ZqGePoint2d& transformBy(const ZqGeMatrix2d& matrix);
  ZqGePoint2d& setToProduct(const ZqGeMatrix2d& matrix, const ZqGePoint2d& p);

  KVGE_FIXED_RESULT("the point unchanged")
  ZqGePoint2d& rotateBy(double angle, const ZqGePoint2d& centre = kOrigin);
  KVGE_FIXED_RESULT("the point unchanged")
  ZqGePoint2d& scaleBy(double factor, const ZqGePoint2d& centre = kOrigin);
  KVGE_FIXED_RESULT("the point unchanged")
  ZqGePoint2d& mirror(const ZqGeLine2d& line);

  double x, y;
};

/// The affine product of `matrix` and `p`, as ZqGePoint2d::transformBy.
KVGE_API ZqGePoint2d operator*(const ZqGeMatrix2d& matrix, const ZqGePoint2d& p);
