#pragma once

// Axis-aligned boxes that grow point by point: the 2D extents box and its 3D companion on six doubles.

#include "foundation/values/GkGePoint2d.h"
#include "foundation/values/GkGePoint3d.h"

/// A 2D min/max box. Empty is min (1e20, 1e20), max (-1e20, -1e20): any box whose min exceeds its max in a
/// coordinate counts as empty.
class Box2dExtents {
 public:
  /// The coordinate magnitude that stands for "beyond everything" in an empty box.
  static constexpr double kEmptyBound = 1e20;

  /// An empty box.
  constexpr Box2dExtents() : minPoint(kEmptyBound, kEmptyBound), maxPoint(-kEmptyBound, -kEmptyBound) {}
  /// The box of the two corners as given (empty when min exceeds max in a coordinate).
  constexpr Box2dExtents(const GkGePoint2d& min, const GkGePoint2d& max) : minPoint(min), maxPoint(max) {}

  /// Makes the box empty.
  Box2dExtents& setEmpty();
  /// True unless min <= max in both coordinates.
  bool isEmpty() const { return !(minPoint.x <= maxPoint.x && minPoint.y <= maxPoint.y); }
  /// Widens the box to include `p`; an empty box becomes the box of `p` alone.
  Box2dExtents& addPoint(const GkGePoint2d& p);

  GkGePoint2d minPoint;
  GkGePoint2d maxPoint;
};

/// Widens the 3D box {min x, y, z, max x, y, z} to include `p`. A box whose min exceeds its max in any
/// coordinate (the users' empty box, min 1e20 and max -1e20, among them) becomes the box of `p` alone. Otherwise,
/// per coordinate, a value above the max becomes the max, else a value below the min becomes the min.
void extendMinMaxBox3d(double (&box)[6], const GkGePoint3d& p);
/// The same on a box held as its two corner points.
void extendMinMaxBox3d(GkGePoint3d& minPoint, GkGePoint3d& maxPoint, const GkGePoint3d& p);
