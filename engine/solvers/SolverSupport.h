#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include "engine/core/GeoStatus.h"

class CCurve;

/// The local model of a curve at one parameter, as the iterative solvers see it: the curve there behaves like a
/// fixed point, like its tangent line, or like its osculating circle.
struct CurvePointModel {
  ZqGePoint3d point;     ///< C(t).
  ZqGeVector3d tangent;  ///< Unit tangent (zero at a fixed point).
  double speed = 0.0;    ///< |C'(t)|; 0 at a fixed point.
  ZqGePoint3d centre;    ///< Centre of curvature for a circular model; the point itself for a fixed point.
  double radius = 0.0;   ///< kFixedPointModel, kStraightModel, or the signed radius 1/k (positive turning left).
};

/// Model code of a curve point that does not move with its parameter (zero speed).
inline constexpr double kFixedPointModel = 0.0;
/// Model code of a curve point whose tangent barely turns: it is treated as its tangent line.
inline constexpr double kStraightModel = 1e30;

/// Classifies the curve at `t` into a fixed point, a straight piece or a circular piece (turning about +Z).
/// A tangent that turns by at most 0.001 per unit of parameter counts as straight. Returns the status of the
/// curve's curvature evaluation; on failure `model` is left as it was.
GeoStatus ClassifyCurvePoint(const CCurve& curve, double t, CurvePointModel& model);

/// Keeps a root finder's iterate `t` inside [lo, hi] (1e-9 slack at both ends). A periodic domain (period != 0) wraps
/// the iterate back by whole periods; a bounded one clamps it onto the bound and remembers that in the matching
/// flag, which is cleared again once the iterate stays inside at that end. Answers true when the iterate was pushed
/// against the same bound twice in a row: the search should stop there.
bool KeepParameterInDomain(double lo, double hi, double period, double& t, bool& lowFlag, bool& highFlag);
