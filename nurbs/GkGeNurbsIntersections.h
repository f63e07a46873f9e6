#pragma once

// The NURBS kernel's curve/curve intersection as the 3D pair routines use it: a NURBS curve, or a circular or
// elliptical arc taken as its exact NURBS form (GkGe_NurbCurve3dImpl::setFromArc), against a segment, an arc or a
// NURBS curve. The intersection itself is GkGe_NurbCurve3dImpl::intersectCurve; this adds the points at the ends of
// each overlap, from which the pair routines take the overlap's parameters on curves whose own parameters are not
// those of their NURBS form (an arc's NURBS parameter does not follow its angle).

#include "foundation/values/GkGeInterval.h"
#include "foundation/values/GkGePoint3d.h"
#include "foundation/values/GkGeTol.h"
#include "platform/GkArray.h"

class GkGeCurve3d;

/// What the kernel reports for a pair: the crossing points, each overlap as an interval of the first curve's NURBS
/// parameters (lower <= upper), and the two points at each overlap's lower and upper bound.
struct GkGeNurbsCrossings3d {
  GkArray<GkGePoint3d> points;
  GkArray<GkGeInterval> overlaps;
  GkArray<GkGePoint3d> overlapEnds;  // two per overlap: at its lower and at its upper bound
};

/// Replaces `crossings` by the crossings of `first` (a NURBS curve, a circular or an elliptical arc) with `second`
/// (a NURBS curve, a segment, a circular or an elliptical arc) within tol.equalPoint. False when nothing is found, for
/// other kinds, for degenerate arcs and for curves without a record, as GkGe_NurbCurve3dImpl::intersectCurve, whose
/// limits it shares. The spline library misses a few per cent of the crossings of general splines and many
/// tangencies.
bool intersectAsNurbs3d(const GkGeCurve3d& first, const GkGeCurve3d& second, const GkGeTol& tol,
                        GkGeNurbsCrossings3d& crossings);
