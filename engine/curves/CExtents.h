#pragma once

#include <KvGe/ZqGePoint3d.h>

#include <algorithm>
#include <limits>

#include "engine/core/GeoStatus.h"

class CTransform;

/// An axis-aligned bounding box. A new box is empty: every minimum is the largest finite double and every
/// maximum its negative, so that the first added point defines the box.
class CExtents {
 public:
  CExtents() = default;
  CExtents(const CExtents& other) = default;
  CExtents& operator=(const CExtents& other) = default;
  virtual ~CExtents() = default;

  /// Grows the box to contain `point`. Inline: boxes of many small pieces add points in tight loops.
  void Add(const ZqGePoint3d& point) {
    xMin_ = std::min(xMin_, point.x);
    xMax_ = std::max(xMax_, point.x);
    yMin_ = std::min(yMin_, point.y);
    yMax_ = std::max(yMax_, point.y);
    zMin_ = std::min(zMin_, point.z);
    zMax_ = std::max(zMax_, point.z);
  }
  /// Grows the box to contain the image of `point` under `transform` (the point itself when null). A failing
  /// transform adds nothing and its status is returned; else 0.
  GeoStatus Add(const ZqGePoint3d& point, const CTransform* transform);
  /// Grows the box to contain `other`.
  void Add(const CExtents& other);
  /// Whether the two boxes overlap, with a slack of 1e-6 on every tested axis: x and y always, z unless
  /// `xyOnly`. An empty box overlaps nothing.
  bool Overlaps(const CExtents& other, bool xyOnly) const;
  /// True while nothing was added.
  bool IsEmpty() const { return xMin_ > xMax_; }

  double XMin() const { return xMin_; }
  double XMax() const { return xMax_; }
  double YMin() const { return yMin_; }
  double YMax() const { return yMax_; }
  double ZMin() const { return zMin_; }
  double ZMax() const { return zMax_; }
  /// Bound of axis 0 (x), 1 (y) or 2 (z).
  double Min(int axis) const { return axis == 0 ? xMin_ : (axis == 1 ? yMin_ : zMin_); }
  double Max(int axis) const { return axis == 0 ? xMax_ : (axis == 1 ? yMax_ : zMax_); }
  /// Sets all six bounds (no check of their order).
  void Set(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);

 private:
  static constexpr double kHuge = std::numeric_limits<double>::max();

  double xMin_ = kHuge;
  double xMax_ = -kHuge;
  double yMin_ = kHuge;
  double yMax_ = -kHuge;
  double zMin_ = kHuge;
  double zMax_ = -kHuge;
};
