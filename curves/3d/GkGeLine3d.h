#pragma once

// The public handle of the unbounded 3D line, and the three constant axis lines.

#include "curves/3d/GkGeLine3dImpl.h"
#include "curves/3d/GkGeLinearEnt3d.h"

class GkGeLine3d : public GkGeLinearEnt3d {
 public:
  /// The lines through (0, 0, 0) along (1, 0, 0), (0, 1, 0) and (0, 0, 1). They hold static objects, which
  /// `GkGeLine3dAxes::make()` builds at library start-up; a copy is an ordinary line.
  static const GkGeLine3d& kXAxis;
  static const GkGeLine3d& kYAxis;
  static const GkGeLine3d& kZAxis;

  /// Point and direction zero.
  GkGeLine3d();
  /// The line through `point` along `direction` (not normalised; zero is accepted).
  GkGeLine3d(const GkGePoint3d& point, const GkGeVector3d& direction);
  /// The line through `p1` along p2 - p1 (equal points give a zero direction; nothing is raised).
  GkGeLine3d(const GkGePoint3d& p1, const GkGePoint3d& p2);
  GkGeLine3d(const GkGeLine3d& other) = default;
  /// Copies point and direction in place when both hold lines; else the generic assignment.
  GkGeLine3d& operator=(const GkGeLine3d& other);

  /// Stores both; returns this handle.
  GkGeLine3d& set(const GkGePoint3d& point, const GkGeVector3d& direction);
  /// The line through `p1` along p2 - p1; returns this handle.
  GkGeLine3d& set(const GkGePoint3d& p1, const GkGePoint3d& p2);

  /// The object held (checked to be a line).
  GkGeLine3dImpl& lineImpl() const { return implAs<GkGeLine3dImpl>(ZqGe::kLine3d); }

 private:
  friend class GkGeLine3dAxes;
  struct Unbuilt {};
  // The constant handles before start-up: holding nothing.
  constexpr explicit GkGeLine3d(Unbuilt) noexcept {}
};

/// Builds and takes down the constant axes `GkGeLine3d::kXAxis`, `kYAxis` and `kZAxis`. Called from the library's
/// start-up and shut-down, and by tests that use the axes without the library. `make` after `make`, or `destroy`
/// without `make`, does nothing.
class GkGeLine3dAxes {
 public:
  static void make();
  static void destroy() noexcept;

 private:
  friend class GkGeLine3d;
  static GkGeLine3d xAxis_;
  static GkGeLine3d yAxis_;
  static GkGeLine3d zAxis_;
};
