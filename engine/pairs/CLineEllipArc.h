#pragma once

#include "engine/pairs/CCurvePair.h"

/// A line-like curve (stored first) and an elliptical arc: crossings in closed form.
class CLineEllipArc : public CCurvePair {
 public:
  using CCurvePair::CCurvePair;

  /// The angles where the arc meets the plane through the line perpendicular to the arc's plane, kept when the arc
  /// point lies on the line within `tolerance` (a grazing touch within max(tolerance, 1e-9 x the major radius)). A
  /// line along the arc's normal is tested at its crossing with the arc's plane; when that point is off the arc or
  /// the line the answer is -1.
  GeoStatus Intersect(CRealArray& params1, CRealArray& params2, double tolerance) override;
};
