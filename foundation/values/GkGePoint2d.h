#pragma once

// The kernel's 2D point: two doubles x, y, the layout of the exported ZqGePoint2d (the two convert by
// std::bit_cast). Its equality takes an explicit tolerance and has no epsilon shortcut; it never asks for less
// than a few roundings of each coordinate.

#include <algorithm>
#include <cmath>

#include "foundation/values/GkGeTol.h"
#include "foundation/values/GkGeVector2d.h"

class GkGeMatrix2d;

class GkGePoint2d {
 public:
  /// The origin (0, 0); never written.
  static const GkGePoint2d kOrigin;

  /// The origin.
  constexpr GkGePoint2d() : x(0.0), y(0.0) {}
  constexpr GkGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  constexpr GkGePoint2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }

  constexpr GkGePoint2d operator*(double s) const { return {x * s, y * s}; }
  constexpr GkGePoint2d operator/(double s) const { return {x / s, y / s}; }
  constexpr GkGePoint2d operator+(const GkGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr GkGePoint2d& operator+=(const GkGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  constexpr GkGePoint2d operator-(const GkGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr GkGePoint2d& operator-=(const GkGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  /// The vector from `p` to this point.
  constexpr GkGeVector2d operator-(const GkGePoint2d& p) const { return {x - p.x, y - p.y}; }
  constexpr GkGeVector2d asVector() const { return {x, y}; }

  /// The Euclidean distance (overflow-safe).
  double distanceTo(const GkGePoint2d& p) const { return (*this - p).length(); }
  /// The largest magnitude of the two coordinates: the size that rounding errors of this point follow.
  double largestCoordinate() const { return std::max(std::abs(x), std::abs(y)); }
  /// The distance to `p` is at most tol.equalPoint, or each coordinate differs from that of `p` by no more than a
  /// few of its roundings (isWithinRoundings): a finer tolerance cannot be met by computed points far out.
  bool isEqualTo(const GkGePoint2d& p, const GkGeTol& tol) const {
    // A coordinate off by more than the tolerance and by more than its roundings settles it without a length.
    const double t = tol.equalPoint();
    if ((std::abs(x - p.x) > t && !isWithinRoundings(x, p.x)) || (std::abs(y - p.y) > t && !isWithinRoundings(y, p.y)))
      return false;
    return (isWithinRoundings(x, p.x) && isWithinRoundings(y, p.y)) || distanceTo(p) <= t;
  }

  /// (m00 x + m01 y + m02, m10 x + m11 y + m12) in place; the bottom row of `m` is not read.
  GkGePoint2d& transformBy(const GkGeMatrix2d& m);

  double x, y;
};
