#pragma once

// The public handle of the unbounded 2D line, and the two constant axis lines.

#include "curves/2d/GkGeLine2dImpl.h"
#include "curves/2d/GkGeLinearEnt2d.h"

class GkGeLine2d : public GkGeLinearEnt2d {
 public:
  /// The line through (0, 0) along (1, 0), and the one along (0, 1). They hold static objects, which
  /// `GkGeLine2dAxes::make()` builds at library start-up; a copy is an ordinary line.
  static const GkGeLine2d& kXAxis;
  static const GkGeLine2d& kYAxis;

  /// Point and direction zero.
  GkGeLine2d();
  /// The line through `point` along `direction` (not normalised; zero is accepted).
  GkGeLine2d(const GkGePoint2d& point, const GkGeVector2d& direction);
  /// The line through `p1` along p2 - p1 (equal points give a zero direction; nothing is raised).
  GkGeLine2d(const GkGePoint2d& p1, const GkGePoint2d& p2);
  GkGeLine2d(const GkGeLine2d& other) = default;
  /// Copies point and direction in place when both hold lines; else the generic assignment.
  GkGeLine2d& operator=(const GkGeLine2d& other);

  /// Stores both; returns this handle.
  GkGeLine2d& set(const GkGePoint2d& point, const GkGeVector2d& direction);
  /// The line through `p1` along p2 - p1; returns this handle.
  GkGeLine2d& set(const GkGePoint2d& p1, const GkGePoint2d& p2);

  /// The object held (checked to be a line).
  GkGeLine2dImpl& lineImpl() const { return implAs<GkGeLine2dImpl>(ZqGe::kLine2d); }

 private:
  friend class GkGeLine2dAxes;
  struct Unbuilt {};
  // The constant handles before start-up: holding nothing.
  constexpr explicit GkGeLine2d(Unbuilt) noexcept {}
};

/// Builds and takes down the constant axes `GkGeLine2d::kXAxis` and `kYAxis`. Called from the library's start-up
/// and shut-down, and by tests that use the axes without the library. `make` after `make`, or `destroy` without
/// `make`, does nothing.
class GkGeLine2dAxes {
 public:
  static void make();
  static void destroy() noexcept;

 private:
  friend class GkGeLine2d;
  static GkGeLine2d xAxis_;
  static GkGeLine2d yAxis_;
};
