#pragma once

#include <cmath>
#include <numbers>

/// Angle and tolerance constants of the base library.
struct KvBase {
  static constexpr double kPI = std::numbers::pi;
  static constexpr double k2PI = 2 * std::numbers::pi;
  static constexpr double kPIDiv2 = std::numbers::pi / 2;
  /// The angle of the negative y axis.
  static constexpr double k270PI = 3 * std::numbers::pi / 2;
  /// The tolerance of the exported value types' comparisons.
  static constexpr double kDblEpsilon = 1e-13;
};

/// Floating-point comparisons and the intersection of two circular arcs.
struct KvT {
  /// True when |value| <= tolerance.
  static bool IsZero(const double& value, const double& tolerance) noexcept { return std::fabs(value) <= tolerance; }
  /// True when |a - b| <= tolerance.
  static bool IsEqual(const double& a, const double& b, const double& tolerance) noexcept {
    return std::fabs(a - b) <= tolerance;
  }

  /// Bits of `ComputerIntersectArcAndArc`'s result.
  static constexpr int kFirstPointBits = 1 | 2;
  static constexpr int kSecondPointBits = 4 | 8;

  /// Intersects the arc about (cx1, cy1) of radius r1, running counter-clockwise from angle start1 to end1, with the
  /// second arc given alike. Angles may be any real numbers; a sweep end - start of 2 pi or more is the full circle.
  /// A point within 1e-10 (along the circle) of an arc's end counts as on it. Returns bit flags: both of
  /// `kFirstPointBits` set when (x1, y1) is a point, both of `kSecondPointBits` when (x2, y2) is; 0 when none.
  /// Two crossings list first the one on the left of the way from centre 1 to centre 2. A tangency gives one point;
  /// concentric circles, invalid radii and non-finite input give none. The outputs of points not found are untouched.
  static int ComputerIntersectArcAndArc(double cx1, double cy1, double r1, double start1, double end1, double cx2,
                                        double cy2, double r2, double start2, double end2, double& x1, double& y1,
                                        double& x2, double& y2) noexcept;
};
