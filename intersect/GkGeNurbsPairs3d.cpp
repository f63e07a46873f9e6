// The pair routines that intersect through the NURBS kernel: a NURBS curve with a line, a segment, an arc or a
// polyline, and an elliptical arc with a circular or another elliptical arc (the ellipse taken as a NURBS curve).

#include <algorithm>
#include <cmath>

#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGeLinearEnt3d.h"
#include "curves/3d/GkGePolyline3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlane.h"
#include "foundation/values/GkGeAngles.h"
#include "intersect/GkGeCurvePairs3d.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "nurbs/GkGeNurbsIntersections.h"

namespace {

// The overlap intervals of `crossings`, as parameter intervals on `curve` (not sorted).
GkGeInterval overlapOn(const GkGeCurve3d& curve, const GkGeNurbsCrossings3d& crossings, int k, double tolerance) {
  GkGeInterval interval(tolerance);
  interval.set(curve.paramOf(crossings.overlapEnds[2 * k], GkGeContext::gTol),
               curve.paramOf(crossings.overlapEnds[2 * k + 1], GkGeContext::gTol));
  return interval;
}

// `converted` (an elliptical arc) as a NURBS curve against `other`; the results belong to `converted` first.
bool ellipseAsNurbsWith(const GkGeCurve3d& converted, const GkGeCurve3d& other, const GkGeCurvePairResults3d& results,
                        const GkGeTol& tol) {
  GkGeNurbsCrossings3d crossings;
  if (!intersectAsNurbs3d(converted, other, tol, crossings)) return false;
  for (const GkGePoint3d& point : crossings.points)
    results.appendPoint(point, converted.paramOf(point, tol), other.paramOf(point, tol));
  for (int k = 0; k < crossings.overlaps.length(); ++k)
    results.appendOverlap(overlapOn(converted, crossings, k, tol.equalPoint()),
                          overlapOn(other, crossings, k, tol.equalPoint()));
  return true;
}

// An arc of more than a turn has all its points in its first turn: the spline library is given that turn, a record
// of a few spans, rather than spans for every eighth of every turn (which for millions of turns exhaust the memory).
template <class Arc>
Arc firstTurnOf(const Arc& arc) {
  Arc turn(arc);
  GkGeInterval range;
  arc.getInterval(range);
  const double low = std::min(range.lowerBound(), range.upperBound());
  if (std::abs(range.upperBound() - range.lowerBound()) > kTwoPi) turn.setAngles(low, low + kTwoPi);
  return turn;
}

}  // namespace

bool intersectLineWithNurbCurve3d(const GkGeLinearEnt3d& a, const GkGeNurbCurve3d& b,
                                  const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  // The box of the control points (empty: minimum 1e20, maximum -1e20).
  GkGePoint3d low(1e20, 1e20, 1e20), high(-1e20, -1e20, -1e20);
  for (int i = 0; i < b.numControlPoints(); ++i) {
    const GkGePoint3d p = b.controlPointAt(i);
    low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  const GkGeVector3d along = a.direction();
  if (along.isZeroLength(tol.equalVector())) return false;
  const GkGeVector3d u = along.normal(GkGeContext::gTol);

  // The line stands in as the segment across the box's sphere, centred where it passes the box's centre.
  const GkGePoint3d centre = low + (high - low) * 0.5;
  const double reach = centre.distanceTo(high);
  GkGePoint3d middle;
  if (!a.intersectWith(GkGePlane(centre, u), middle, tol)) return false;
  const GkGeLineSeg3d stand(middle - u * reach, middle + u * reach);

  GkGeNurbsCrossings3d crossings;
  if (!intersectAsNurbs3d(b, stand, tol, crossings)) return false;
  for (const GkGePoint3d& point : crossings.points)
    results.appendPoint(point, a.paramOf(point, tol), b.paramOf(point, tol));
  for (int k = 0; k < crossings.overlaps.length(); ++k)
    results.appendOverlap(overlapOn(a, crossings, k, tol.equalPoint()), crossings.overlaps[k]);
  return true;
}

bool intersectCurveWithNurbCurve3d(const GkGeCurve3d& a, const GkGeNurbCurve3d& b,
                                   const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  GkGeNurbsCrossings3d crossings;
  if (!intersectAsNurbs3d(b, a, tol, crossings)) return false;
  for (const GkGePoint3d& point : crossings.points)
    results.appendPoint(point, a.paramOf(point, tol), b.paramOf(point, tol));
  for (int k = 0; k < crossings.overlaps.length(); ++k)
    results.appendOverlap(overlapOn(a, crossings, k, tol.equalPoint()), crossings.overlaps[k]);
  return true;
}

bool intersectPolylineWithNurbCurve3d(const GkGePolyline3d& a, const GkGeNurbCurve3d& b,
                                      const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  const int n = a.numVertices();
  if (n < 2) return false;
  // A point at a vertex shared by two edges is found by both, and reported by both.
  bool found = false;
  double lengthBefore = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const GkGePoint3d from = a.vertexAt(i);
    const GkGePoint3d to = a.vertexAt(i + 1);
    GkGeNurbsCrossings3d crossings;
    if (intersectAsNurbs3d(b, GkGeLineSeg3d(from, to), tol, crossings)) {
      found = true;
      for (const GkGePoint3d& point : crossings.points)
        results.appendPoint(point, lengthBefore + point.distanceTo(from), b.paramOf(point, tol));
    }
    lengthBefore += from.distanceTo(to);
  }
  return found;
}

bool intersectCircArcWithEllipArc3d(const GkGeCircArc3d& a, const GkGeEllipArc3d& b,
                                    const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  return ellipseAsNurbsWith(firstTurnOf(b), firstTurnOf(a), results.swapped(), tol);
}

bool intersectEllipArcWithEllipArc3d(const GkGeEllipArc3d& a, const GkGeEllipArc3d& b,
                                     const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  return ellipseAsNurbsWith(firstTurnOf(a), firstTurnOf(b), results, tol);
}
