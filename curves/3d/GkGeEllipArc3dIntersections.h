#pragma once

// What the circular arc shares with the elliptical arc's intersections: it runs them on the ellipse of its own circle
// (GkGeEllipArc3dImpl(arc): the same points at the same parameters) and decides on itself what lies on it.

#include "curves/3d/GkGeEllipArc3dImpl.h"

class GkGeLinearEnt3d;

/// The projected intersection of `ellipse` (standing for `arc`) with `line` seen along `direction`; `ontoArc` puts
/// each point found in the arc's plane onto the arc.
bool projectedIntersection(const GkGeEllipArc3dImpl& ellipse, const GkGeCurve3dImpl& arc, const GkGeLinearEnt3d& line,
                           const GkGeVector3d& direction, int& count, GkGePoint3d& onArc1, GkGePoint3d& onArc2,
                           GkGePoint3d& onLine1, GkGePoint3d& onLine2, const GkGeTol& tol,
                           GkGePoint3d (*ontoArc)(const GkGeCurve3dImpl&, const GkGePoint3d&));

/// The point of `ellipse` (standing for `arc`, which decides what lies on it) nearest to the planar entity.
GkGePoint3d closestPointOfEllipseToPlane(const GkGeEllipArc3dImpl& ellipse, const GkGeCurve3dImpl& arc,
                                         const GkGePlanarEntImpl& plane, GkGePoint3d& onPlane, const GkGeTol& tol);
