#pragma once

// Entry points of the curve-pair machinery: intersections of two engine curves, their apparent intersections seen
// along a direction, the polishing of one intersection, and the small closed-form helpers that the pair classes and
// the elliptical arc share.

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <vector>

#include "engine/core/GeoStatus.h"

class CCurve;
class CCurvePair;
class CRealArray;

/// Builds the pair class that suits the two curves' kinds (line/line, line/elliptical arc, elliptical arc pair,
/// composite forms, else the numerical pair). When `swapAllowed` is non-zero and the kinds come in the other order,
/// the curves are exchanged inside the pair and its results are exchanged back, so the caller's first array always
/// refers to `curve1`. The new pair belongs to the caller; 2 when it cannot be allocated (out null).
GeoStatus CreateCurvePair(const CCurve& curve1, const CCurve& curve2, int swapAllowed, CCurvePair*& out);

/// All intersections of two curves within `tolerance` (a distance): `params1[i]` on `curve1` and `params2[i]` on
/// `curve2` form one intersection. Both arrays are emptied first. End points of either curve (other than of a line
/// segment, whose ends the closed forms already see) that lie within the tolerance of the other curve are added as
/// touches. Parallel and collinear lines report nothing. No intersection is status 0 with empty arrays. Lines and
/// circular arcs are solved in closed form without heap allocation beyond the result arrays.
GeoStatus IntersectCurves(const CCurve& curve1, const CCurve& curve2, CRealArray& params1, CRealArray& params2,
                          double tolerance);

/// The intersections of the two curves' images on the plane through the origin normal to `direction`, lifted back
/// onto each curve: `params1` gets the parameters on `curve1` of every lifted point, `params2` those on `curve2`
/// (the arrays need not be of equal length when a lifting line meets a curve more than once). -1 when either curve
/// cannot be projected or a lift fails.
GeoStatus ApparentIntersectCurves(const CCurve& curve1, const CCurve& curve2, const ZqGeVector3d& direction,
                                  CRealArray& params1, CRealArray& params2, double tolerance);

/// Polishes one intersection from the start pair (t1, t2) with the two-curve solver; the tolerance is raised to at
/// least 1e-9. 14 when the solver meets no proper crossing (a tangential or degenerate contact, a distance above the
/// tolerance, or a parameter outside its curve's domain); outputs are written only on success.
GeoStatus RefineIntersection(const CCurve& curve1, const CCurve& curve2, double t1, double t2, double& t1Out,
                             double& t2Out, double tolerance);

/// Appends (t1, t2) (exchanged first when `swapped`) to the two arrays unless either array already holds a value within
/// 1e-6 of its parameter; an append failure is returned.
GeoStatus RecordIntersection(double t1, double t2, int swapped, CRealArray& params1, CRealArray& params2);

/// Records the end points of `endCurve` that lie within `tolerance` of `otherCurve`, each with the parameter of its
/// foot on `otherCurve`; ends whose point or projection fails are passed over. Only a failing record is returned.
GeoStatus AddEndPointTouches(const CCurve& endCurve, const CCurve& otherCurve, CRealArray& endParams,
                             CRealArray& otherParams, double tolerance);

/// The angles a in one turn with x cos a + y sin a + c = 0: none, one (a tangency) or two. `rounding` is how far
/// the coefficients may be off through the rounding of what they were computed from (see `TrigLinearRounding`).
/// A tangency is an equation whose two solutions lie within that rounding (and a few roundings of the ratio
/// c / hypot(x, y)) of one another, or one that misses the extreme value by up to 1e-9 of it. -1 with count 0 when
/// hypot(x, y) is within the rounding of 0 (no usable equation).
GeoStatus SolveTrigLinear(double x, double y, double c, int& count, double& a1, double& a2, double rounding = 0.0);

/// The rounding of the coefficients m . U, m . V and m . (C - B) of the equation of the arc points C + U cos a +
/// V sin a that lie on the plane through B normal to m: a few roundings of |m| times the coordinates involved.
double TrigLinearRounding(const ZqGeVector3d& m, const ZqGePoint3d& centre, const ZqGeVector3d& u,
                          const ZqGeVector3d& v, const ZqGePoint3d& base);

/// +1 when the corner from `curve1` at t1 to `curve2` at t2 turns left about +Z, -1 when it turns right; a smooth
/// or reversing corner is judged by the curvatures. An evaluation failure sets 0 and is returned.
GeoStatus CornerTurnSide(const CCurve& curve1, const CCurve& curve2, double t1, double t2, int& side);

/// The unit direction from a line-like curve's start point to its end point, and the distance between them; 14 when
/// that distance is 1e-6 or less, or when an end point is missing.
GeoStatus LineUnitDirection(const CCurve& line, ZqGeVector3d& unit, double& length);

/// Crossings of two ellipses in the XY plane whose axes lie along X and Y: centres (x1, y1) and (x2, y2), semi-axes
/// a along X and b along Y. Points come back with z = 0, without duplicates (1e-9 of the larger axis per
/// coordinate, or more where the rounding of the centres splits a touch); the answer depends neither on where the
/// ellipses lie nor on their size. A root of the
/// eliminated quartic is kept when both conic residuals are below 0.001 of the ellipse's a^4 + b^4, a test of the same
/// degree as the conics, so it does not depend on the scale of the input.
std::vector<ZqGePoint3d> IntersectAlignedEllipses(double x1, double y1, double a1, double b1, double x2, double y2,
                                                  double a2, double b2);
