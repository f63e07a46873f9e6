#pragma once

// Questions about a chain of 3D points joined by straight edges (a polyline's vertices, or samples of a curve): its
// normal, its planarity and straightness, the area it encloses and its box. The 3D curve base answers its generic
// queries through these on a curve's samples; a polyline can answer them on its vertices.

#include "foundation/values/GkGePoint3d.h"
#include "foundation/values/GkGeTol.h"
#include "platform/GkArray.h"

class GkGeBoundBlock3d;
class GkGeLine3d;
class GkGePlane;

/// The normal of the chain, not normalised: of the running sums e_1 x e_2, e_1 x e_2 + e_2 x e_3, ... over the
/// chain's edges e_i (edges of no length are left out, so repeated points do not hide a turn), the longest. Fewer
/// than two edges with a length give (0, 0, 0); a straight chain gives a vector no longer than rounding.
GkGeVector3d chainNormal(const GkArray<GkGePoint3d>& points);

/// True when every point lies within tol.equalPoint of one plane, written to `plane`: the plane through the first
/// point with the unit chain normal. A chain whose normal is no longer than tol.equalVector is straight, a single
/// point, or too small for its turns to give a normal: then the plane through the first point, the point farthest
/// from it and the point farthest from the line through both holds it, if any does. A straight chain (within
/// tol.equalPoint of that line) gives true with the plane through the first point perpendicular to the first edge
/// that has a length (normal (0, 0, 1) when there is none). An empty chain gives false.
bool chainIsPlanar(const GkArray<GkGePoint3d>& points, GkGePlane& plane, const GkGeTol& tol);

/// True when every point lies within tol.equalPoint of the line through the first point and the far end, written to
/// `line`. The far end is the last point, or, when the chain closes on its first point, the point farthest from
/// it. A single point gives true with a line of no direction; an empty chain throws GkError_InvalidIndex.
bool chainIsLinear(const GkArray<GkGePoint3d>& points, GkGeLine3d& line, const GkGeTol& tol);

/// The area enclosed by the chain closed back to its first point, for a planar chain: half the length of the sum
/// of the fan's cross products from the first point. Never negative; fewer than three points give 0; an empty chain
/// throws GkError_InvalidIndex.
double chainArea(const GkArray<GkGePoint3d>& points);

/// `block` := the axis-aligned box of the points; an empty chain throws GkError_InvalidIndex.
void chainBox(const GkArray<GkGePoint3d>& points, GkGeBoundBlock3d& block);
