#pragma once

// The kernel's 3D point: three doubles x, y, z, the layout of the exported ZqGePoint3d (the two convert by
// std::bit_cast). Its equality takes an explicit tolerance and has no epsilon shortcut; it never asks for less
// than a few roundings of each coordinate.

#include <algorithm>
#include <cmath>

#include "foundation/values/GkGeTol.h"
#include "foundation/values/GkGeVector3d.h"

class GkGeMatrix3d;
class GkGePlane;

class GkGePoint3d {
 public:
  /// The origin (0, 0, 0); never written.
  static const GkGePoint3d kOrigin;

  /// The origin.
  constexpr GkGePoint3d() : x(0.0), y(0.0), z(0.0) {}
  constexpr GkGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  constexpr GkGePoint3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }

  constexpr GkGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
  constexpr GkGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }
  constexpr GkGePoint3d operator+(const GkGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr GkGePoint3d& operator+=(const GkGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  constexpr GkGePoint3d operator-(const GkGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr GkGePoint3d& operator-=(const GkGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  /// The vector from `p` to this point.
  constexpr GkGeVector3d operator-(const GkGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  constexpr GkGeVector3d asVector() const { return {x, y, z}; }

  /// The Euclidean distance (overflow-safe).
  double distanceTo(const GkGePoint3d& p) const { return (*this - p).length(); }
  /// The largest magnitude of the three coordinates: the size that rounding errors of this point follow.
  double largestCoordinate() const { return std::max({std::abs(x), std::abs(y), std::abs(z)}); }
  /// The distance to `p` is at most tol.equalPoint, or each coordinate differs from that of `p` by no more than a
  /// few of its roundings (isWithinRoundings): a finer tolerance cannot be met by computed points far out.
  bool isEqualTo(const GkGePoint3d& p, const GkGeTol& tol) const {
    // A coordinate off by more than the tolerance and by more than its roundings settles it without a length.
    const double t = tol.equalPoint();
    if ((std::abs(x - p.x) > t && !isWithinRoundings(x, p.x)) ||
        (std::abs(y - p.y) > t && !isWithinRoundings(y, p.y)) || (std::abs(z - p.z) > t && !isWithinRoundings(z, p.z)))
      return false;
    return (isWithinRoundings(x, p.x) && isWithinRoundings(y, p.y) && isWithinRoundings(z, p.z)) ||
           isWithinDistance(p, t);
  }

  /// The distance to `p` is at most `t`: by squares where the square of `t` is a normal number, else (beyond about
  /// 1e154 or below 1e-154, where squares overflow or vanish) by the overflow-safe length.
  bool isWithinDistance(const GkGePoint3d& p, double t) const {
    const GkGeVector3d difference = *this - p;
    return std::isnormal(t * t) ? difference.isZeroLength(t) : difference.length() <= t;
  }

  /// The homogeneous point (x, y, z, 1) through all four rows of `m`, divided by the fourth result, in place.
  /// A zero fourth result is not tested.
  GkGePoint3d& transformBy(const GkGeMatrix3d& m);
  /// Rotates in place by `angle` radians about the line through `centre` along `axis`, counter-clockwise seen
  /// from the tip of `axis`; errors as GkGeMatrix3d::rotation.
  GkGePoint3d& rotateBy(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre);
  /// Each coordinate := centre + (coordinate - centre) * factor, in place.
  constexpr GkGePoint3d& scaleBy(double factor, const GkGePoint3d& centre) {
    x = centre.x + (x - centre.x) * factor;
    y = centre.y + (y - centre.y) * factor;
    z = centre.z + (z - centre.z) * factor;
    return *this;
  }

  /// The point where the line through this point along `direction` meets `plane` (tolerance GkGeContext::gTol);
  /// a direction parallel to the plane raises kGeNoIntersection. Defined with the 3D lines, which it builds.
  GkGePoint3d project(const GkGePlane& plane, const GkGeVector3d& direction) const;

  double x, y, z;
};
