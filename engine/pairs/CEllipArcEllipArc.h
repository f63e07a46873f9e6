#pragma once

#include "engine/pairs/CCurvePair.h"

/// Two elliptical arcs, intersected in closed form: two coplanar circles directly, other coplanar arcs in the frame in
/// which one of them is the unit circle, arcs in planes that cross where one arc pierces the other's plane. Only arcs
/// with degenerate axes fall back on the numerical intersection.
class CEllipArcEllipArc : public CCurvePair {
 public:
  using CCurvePair::CCurvePair;

  /// Every crossing of the two arcs, paired, in the arcs' own angles. Concentric circles give nothing; parallel but
  /// distinct planes give -1. A tangency is reported once, when the two arcs come within max(tolerance, 1e-9 x size).
  GeoStatus Intersect(CRealArray& params1, CRealArray& params2, double tolerance) override;
};
