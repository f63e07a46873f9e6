// The pair routines of straight curves, circular and elliptical arcs and polylines.

#include <algorithm>
#include <cmath>
#include <limits>

#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGeLinearEnt3d.h"
#include "curves/3d/GkGePolyline3d.h"
#include "foundation/context/GkGeContext.h"
#include "intersect/GkGeCurvePairs3d.h"

namespace {

// Two arc-length parameters on a polyline this close name the same point: a crossing at a vertex shared by two
// edges is found by both.
constexpr double kSameVertexParam = 1e-10;

// How many roundings of the coordinates a point's offsets in a segment's frame may be off: a few for each of the
// differences and products that give them.
constexpr double kFrameRoundings = 16.0;

// Intervals built here carry the kernel's interval tolerance.
constexpr double kIntervalTolerance = 1e-12;

// True when `param` is within kSameVertexParam of one of the entries that this call appended, from `first` on.
bool alreadyFound(const GkArray<double>& params, int first, double param) {
  for (int k = first; k < params.length(); ++k)
    if (std::abs(params[k] - param) <= kSameVertexParam) return true;
  return false;
}

// Calls `visit(edge, lengthBefore)` for each edge of the polyline in order, the edge as a segment from vertex i to
// vertex i + 1 and lengthBefore the arc length up to vertex i.
template <typename Visit>
void forEachEdge(const GkGePolyline3d& polyline, Visit&& visit) {
  const int n = polyline.numVertices();
  if (n < 2) return;
  double lengthBefore = 0.0;
  GkGePoint3d from = polyline.vertexAt(0);
  for (int i = 1; i < n; ++i) {
    const GkGePoint3d to = polyline.vertexAt(i);
    const GkGeLineSeg3dImpl edge(from, to);
    visit(edge, lengthBefore);
    lengthBefore += from.distanceTo(to);
    from = to;
  }
}

// The points where an arc (`meet(edge, count, p1, p2)`) meets the polyline's edges; a point at a vertex counts once.
template <typename Meet>
bool arcWithPolyline(const GkGeCurve3d& arc, const GkGePolyline3d& polyline, const GkGeCurvePairResults3d& results,
                     Meet&& meet) {
  const int first = results.paramsOnSecond.length();
  bool found = false;
  forEachEdge(polyline, [&](const GkGeLineSeg3dImpl& edge, double lengthBefore) {
    int count = 0;
    GkGePoint3d hits[2];
    if (!meet(edge, count, hits[0], hits[1])) return;
    found = true;
    for (int k = 0; k < count; ++k) {
      const double onPolyline = lengthBefore + hits[k].distanceTo(edge.startPoint());
      if (alreadyFound(results.paramsOnSecond, first, onPolyline)) continue;
      results.appendPoint(hits[k], arc.paramOf(hits[k], GkGeContext::gTol), onPolyline);
    }
  });
  return found;
}

}  // namespace

bool intersectLinearWithLinear3d(const GkGeLinearEnt3d& a, const GkGeLinearEnt3d& b,
                                 const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  GkGePoint3d point;
  if (!a.intersectWith(b, point, tol)) return false;
  results.appendPoint(point, a.paramOf(point, tol), b.paramOf(point, tol));
  return true;
}

bool intersectLinearWithLineSeg3d(const GkGeLinearEnt3d& a, const GkGeLineSeg3d& b,
                                  const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  GkGePoint3d point;
  if (b.intersectWith(a, point, tol)) {
    results.appendPoint(point, a.paramOf(point, tol), b.paramOf(point, tol));
    return true;
  }
  const GkGePoint3d start = b.startPoint();
  const GkGePoint3d end = b.endPoint();
  if (!a.isOn(start, tol) || !a.isOn(end, tol)) return false;
  GkGeInterval onA(kIntervalTolerance);
  onA.set(a.paramOf(start, GkGeContext::gTol), a.paramOf(end, GkGeContext::gTol));
  GkGeInterval onB(kIntervalTolerance);
  b.getInterval(onB);
  results.appendOverlap(onA, onB);
  return true;
}

bool intersectLinearWithCircArc3d(const GkGeLinearEnt3d& a, const GkGeCircArc3d& b,
                                  const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  int count = 0;
  GkGePoint3d hits[2];
  if (!b.arcImpl().intersectWith(a.linearImpl(), count, hits[0], hits[1], tol)) return false;
  for (int k = 0; k < count; ++k) results.appendPoint(hits[k], a.paramOf(hits[k], tol), b.paramOf(hits[k], tol));
  return true;
}

bool intersectLinearWithEllipArc3d(const GkGeLinearEnt3d& a, const GkGeEllipArc3d& b,
                                   const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  int count = 0;
  GkGePoint3d hits[2];
  if (!b.ellipseImpl().intersectWith(a.linearImpl(), count, hits[0], hits[1], tol)) return false;
  bool found = false;
  for (int k = 0; k < count; ++k) {
    if (!a.isOn(hits[k], tol)) continue;
    results.appendPoint(hits[k], a.paramOf(hits[k], tol), b.paramOf(hits[k], tol));
    found = true;
  }
  return found;
}

bool intersectLinearWithPolyline3d(const GkGeLinearEnt3d& a, const GkGePolyline3d& b,
                                   const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  const int first = results.paramsOnSecond.length();
  bool found = false;
  forEachEdge(b, [&](const GkGeLineSeg3dImpl& edge, double lengthBefore) {
    GkGePoint3d point;
    if (!a.linearImpl().intersectWith(edge, point, tol)) return;
    const double onPolyline = lengthBefore + point.distanceTo(edge.startPoint());
    if (alreadyFound(results.paramsOnSecond, first, onPolyline)) return;
    results.appendPoint(point, a.paramOf(point, tol), onPolyline);
    found = true;
  });
  return found;
}

bool intersectLineSegWithPolyline3d(const GkGeLineSeg3d& a, const GkGePolyline3d& b,
                                    const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  const GkGePoint3d start = a.startPoint();
  const GkGeVector3d chord = a.endPoint() - start;
  if (chord.isZeroLength(GkGeContext::gTol.equalVector())) return false;
  b.vertexAt(0);  // a polyline without vertices is an index error

  // The segment's own frame: it runs along x from 0 to its length, and an edge whose two ends lie beyond it on the
  // same side, along any axis, cannot meet it. The margin keeps edges that end on the segment: the tolerance, or
  // the rounding of the frame's coordinates where that is more.
  const GkGeVector3d u = chord.normal(GkGeContext::gTol);
  const GkGeVector3d v = u.perpVector().normal(GkGeContext::gTol);
  const GkGeVector3d w = u.crossProduct(v);
  const double length = chord.length();
  const double place = std::max({std::abs(start.x), std::abs(start.y), std::abs(start.z)}) + length;
  const double margin = std::max(tol.equalPoint(), kFrameRoundings * std::numeric_limits<double>::epsilon() * place);
  const auto beyond = [&](const GkGePoint3d& p, const GkGePoint3d& q) {
    const GkGeVector3d dp = p - start;
    const GkGeVector3d dq = q - start;
    const double xp = dp.dotProduct(u), xq = dq.dotProduct(u);
    const double yp = dp.dotProduct(w), yq = dq.dotProduct(w);
    const double zp = dp.dotProduct(v), zq = dq.dotProduct(v);
    return (xp < -margin && xq < -margin) || (xp > length + margin && xq > length + margin) ||
           (yp < -margin && yq < -margin) || (yp > margin && yq > margin) || (zp < -margin && zq < -margin) ||
           (zp > margin && zq > margin);
  };

  const int first = results.paramsOnSecond.length();
  bool found = false;
  forEachEdge(b, [&](const GkGeLineSeg3dImpl& edge, double lengthBefore) {
    if (beyond(edge.startPoint(), edge.endPoint())) return;
    GkGePoint3d point;
    if (!a.linearImpl().intersectWith(edge, point, tol)) return;
    const double onPolyline = lengthBefore + point.distanceTo(edge.startPoint());
    if (alreadyFound(results.paramsOnSecond, first, onPolyline)) return;
    results.appendPoint(point, a.paramOf(point, tol), onPolyline);
    found = true;
  });
  return found;
}

bool intersectCircArcWithCircArc3d(const GkGeCircArc3d& a, const GkGeCircArc3d& b,
                                   const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  int count = 0;
  GkGePoint3d hits[2];
  if (!a.arcImpl().intersectWith(b.arcImpl(), count, hits[0], hits[1], tol)) return false;
  for (int k = 0; k < count; ++k) results.appendPoint(hits[k], a.paramOf(hits[k], tol), b.paramOf(hits[k], tol));
  return true;
}

bool intersectCircArcWithPolyline3d(const GkGeCircArc3d& a, const GkGePolyline3d& b,
                                    const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  return arcWithPolyline(a, b, results,
                         [&](const GkGeLineSeg3dImpl& edge, int& count, GkGePoint3d& p1, GkGePoint3d& p2) {
                           return a.arcImpl().intersectWith(edge, count, p1, p2, tol);
                         });
}

bool intersectEllipArcWithPolyline3d(const GkGeEllipArc3d& a, const GkGePolyline3d& b,
                                     const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  return arcWithPolyline(a, b, results,
                         [&](const GkGeLineSeg3dImpl& edge, int& count, GkGePoint3d& p1, GkGePoint3d& p2) {
                           return a.ellipseImpl().intersectWith(edge, count, p1, p2, tol);
                         });
}

bool intersectPolylineWithPolyline3d(const GkGePolyline3d& a, const GkGePolyline3d& b,
                                     const GkGeCurvePairResults3d& results, const GkGeTol& tol) {
  bool found = false;
  forEachEdge(a, [&](const GkGeLineSeg3dImpl& edge, double lengthBefore) {
    GkArray<GkGePoint3d> points;
    GkArray<double> onEdge, onB;
    GkArray<GkGeInterval> overlapsOnEdge, overlapsOnB;
    const GkGeLineSeg3d segment(edge.startPoint(), edge.endPoint());
    if (!intersectLineSegWithPolyline3d(segment, b, {points, onEdge, onB, overlapsOnEdge, overlapsOnB}, tol)) return;
    found = true;
    for (int k = 0; k < points.length(); ++k)
      results.appendPoint(points[k], lengthBefore + points[k].distanceTo(edge.startPoint()), onB[k]);
  });
  return found;
}
