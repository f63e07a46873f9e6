#pragma once

// What the circular arc shares with the elliptical arc's intersections: it runs them on the ellipse of its own circle
// (GkGeEllipArc3dImpl(arc): the same points at the same parameters) and decides on itself what lies on it.

#include "curves/3d/GkGeEllipArc3dImpl.h"

class GkGeLinearEnt3d;

/// Whether the ellipse about `centre` with the conjugate semi-diameters `first` and `second` is flat: its narrower
/// principal semi-axis lies within `tolerance`, or within the rounding of its coordinates across it (or the
/// semi-diameters are not finite). A flat ellipse is a point or a segment run to and fro, such as one whose axes are
/// parallel; its points have no angle that finds them again.
bool isFlatEllipse(const GkGePoint3d& centre, const GkGeVector3d& first, const GkGeVector3d& second, double tolerance);

/// The projected intersection of `ellipse` (standing for `arc`) with `line` seen along `direction`; `ontoArc` puts
/// each point found in the arc's plane onto the arc.
bool projectedIntersection(const GkGeEllipArc3dImpl& ellipse, const GkGeCurve3dImpl& arc, const GkGeLinearEnt3d& line,
                           const GkGeVector3d& direction, int& count, GkGePoint3d& onArc1, GkGePoint3d& onArc2,
                           GkGePoint3d& onLine1, GkGePoint3d& onLine2, const GkGeTol& tol,
                           GkGePoint3d (*ontoArc)(const GkGeCurve3dImpl&, const GkGePoint3d&));

/// The point of `ellipse` (standing for `arc`, which decides what lies on it) nearest to the planar entity.
GkGePoint3d closestPointOfEllipseToPlane(const GkGeEllipArc3dImpl& ellipse, const GkGeCurve3dImpl& arc,
                                         const GkGePlanarEntImpl& plane, GkGePoint3d& onPlane, const GkGeTol& tol);
