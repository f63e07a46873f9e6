#pragma once

// The intersection of two 3D curves of the kinds with closed forms, one free routine per pair of kinds, and the
// dispatch table that picks the routine for a pair of curve objects.
//
// Every routine takes the two curves as handles, A then B, and only appends to the outputs (GkGeCurvePairResults3d):
// each point with its parameter on A and on B, each overlap as an interval on A and on B. It answers true when it
// found something (a routine that defers to another curve's operation gives that operation's answer). Parameters are
// the curves' own: a line's or a segment's t, an arc's angle, a polyline's arc length from its first vertex.
//
// The pairs that involve a NURBS curve, and the two pairs of an elliptical arc with another arc, are intersected as
// NURBS curves by the NURBS kernel (GkGeNurbsIntersections.h), which finds clear crossings but may miss tangencies
// and a few crossings of general splines.

#include "curves/3d/GkGeCurvePairDispatch3d.h"

class GkGeCircArc3d;
class GkGeEllipArc3d;
class GkGeLinearEnt3d;
class GkGeLineSeg3d;
class GkGeNurbCurve3d;
class GkGePolyline3d;

/// Installs the dispatcher of the curve base (see GkGeCurvePairDispatch3d.h); `uninstall` removes it. Both are for
/// the library's start-up and shut-down, and for tests that run without the library.
struct GkGeCurvePairs3d {
  static void install() noexcept;
  static void uninstall() noexcept;
  /// The dispatcher itself.
  static bool dispatch(const GkGeCurve3dImpl& self, const GkGeCurve3d& other, const GkGeCurvePairResults3d& results,
                       const GkGeTol& tol, bool& handled);
};

/// The crossing of two straight curves within their ranges. Parallel ones (collinear included) give false.
bool intersectLinearWithLinear3d(const GkGeLinearEnt3d& a, const GkGeLinearEnt3d& b,
                                 const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// As above; when they do not cross but both ends of the segment lie on `a`, one overlap: on `a` the parameters of
/// the segment's start and end (in that order), on the segment its interval.
bool intersectLinearWithLineSeg3d(const GkGeLinearEnt3d& a, const GkGeLineSeg3d& b,
                                  const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// The points where the straight curve meets the arc (GkGeCircArc3dImpl::intersectWith).
bool intersectLinearWithCircArc3d(const GkGeLinearEnt3d& a, const GkGeCircArc3d& b,
                                  const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// The points where the straight curve meets the elliptical arc; only points on `a` itself count, although the
/// ellipse's own operation meets a line's projection.
bool intersectLinearWithEllipArc3d(const GkGeLinearEnt3d& a, const GkGeEllipArc3d& b,
                                   const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// The crossings of the straight curve with each edge of the polyline; a vertex shared by two edges counts once.
bool intersectLinearWithPolyline3d(const GkGeLinearEnt3d& a, const GkGePolyline3d& b,
                                   const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// As above for a segment, passing over edges that lie wholly to one side of it. A segment of no length gives
/// false; a polyline without vertices throws GkError_InvalidIndex.
bool intersectLineSegWithPolyline3d(const GkGeLineSeg3d& a, const GkGePolyline3d& b,
                                    const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// The points common to both arcs (GkGeCircArc3dImpl::intersectWith); no overlaps.
bool intersectCircArcWithCircArc3d(const GkGeCircArc3d& a, const GkGeCircArc3d& b,
                                   const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// The points where the polyline's edges meet the arc; a point at a vertex counts once.
bool intersectCircArcWithPolyline3d(const GkGeCircArc3d& a, const GkGePolyline3d& b,
                                    const GkGeCurvePairResults3d& results, const GkGeTol& tol);
bool intersectEllipArcWithPolyline3d(const GkGeEllipArc3d& a, const GkGePolyline3d& b,
                                     const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// Each edge of `a` against `b`; a point at a vertex shared by two edges of `a` may come twice.
bool intersectPolylineWithPolyline3d(const GkGePolyline3d& a, const GkGePolyline3d& b,
                                     const GkGeCurvePairResults3d& results, const GkGeTol& tol);

// Through the NURBS kernel.

/// An unbounded line against a NURBS curve: the line is cut to a segment that spans the box of the control points.
bool intersectLineWithNurbCurve3d(const GkGeLinearEnt3d& a, const GkGeNurbCurve3d& b,
                                  const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// A segment or an arc against a NURBS curve.
bool intersectCurveWithNurbCurve3d(const GkGeCurve3d& a, const GkGeNurbCurve3d& b,
                                   const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// Each edge of the polyline against the NURBS curve.
bool intersectPolylineWithNurbCurve3d(const GkGePolyline3d& a, const GkGeNurbCurve3d& b,
                                      const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// The elliptical arc `b` converted into a NURBS curve, against `a`.
bool intersectCircArcWithEllipArc3d(const GkGeCircArc3d& a, const GkGeEllipArc3d& b,
                                    const GkGeCurvePairResults3d& results, const GkGeTol& tol);
/// `a` converted into a NURBS curve, against `b`.
bool intersectEllipArcWithEllipArc3d(const GkGeEllipArc3d& a, const GkGeEllipArc3d& b,
                                     const GkGeCurvePairResults3d& results, const GkGeTol& tol);
