#include "curves/3d/GkGePointChain3d.h"

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "foundation/entity/GkGePlane.h"

GkGeVector3d chainNormal(const GkArray<GkGePoint3d>& points) {
  GkGeVector3d longest;
  GkGeVector3d sum;
  GkGeVector3d previousEdge;
  bool havePrevious = false;
  for (int i = 1; i < points.length(); ++i) {
    const GkGeVector3d edge = points[i] - points[i - 1];
    if (edge.lengthSqrd() == 0.0) continue;
    if (havePrevious) {
      sum += previousEdge.crossProduct(edge);
      if (sum.lengthSqrd() > longest.lengthSqrd()) longest = sum;
    }
    previousEdge = edge;
    havePrevious = true;
  }
  return longest;
}

bool chainIsPlanar(const GkArray<GkGePoint3d>& points, GkGePlane& plane, const GkGeTol& tol) {
  if (points.length() == 0) return false;
  const GkGePoint3d& first = points[0];
  GkGeVector3d normal = chainNormal(points);
  ZqGe::ErrorCondition status = ZqGe::kOk;
  normal.normalize(tol.equalVector(), status);
  if (status == ZqGe::kOk) {
    plane.set(first, normal);
    for (int i = 1; i < points.length(); ++i)
      if (!plane.isOn(points[i], tol)) return false;
    return true;
  }
  // No turn long enough for a normal: the chain is straight, or too small for its turns to count. The point
  // farthest from the first and the point farthest from the line through both decide which.
  int farthest = 0;
  for (int i = 1; i < points.length(); ++i)
    if (points[i].distanceTo(first) > points[farthest].distanceTo(first)) farthest = i;
  if (points[farthest].isEqualTo(first, tol)) {
    plane.set(first, GkGeVector3d::kZAxis);
    return true;
  }
  const GkGeVector3d along = (points[farthest] - first) / points[farthest].distanceTo(first);
  GkGeVector3d widest;
  for (int i = 1; i < points.length(); ++i) {
    const GkGeVector3d across = (points[i] - first).crossProduct(along);
    if (across.length() > widest.length()) widest = across;
  }
  if (widest.length() <= tol.equalPoint()) {
    // Straight: the plane through the first point perpendicular to the first edge that has a length.
    for (int i = 1; i < points.length(); ++i) {
      if (!points[i].isEqualTo(first, tol)) {
        plane.set(first, (points[i] - first).perpVector());
        return true;
      }
    }
  }
  // The widest offset across the line is at right angles to the plane of the first, the farthest and the widest
  // point.
  plane.set(first, widest / widest.length());
  for (int i = 1; i < points.length(); ++i)
    if (!plane.isOn(points[i], tol)) return false;
  return true;
}

bool chainIsLinear(const GkArray<GkGePoint3d>& points, GkGeLine3d& line, const GkGeTol& tol) {
  const GkGePoint3d& first = points[0];
  int farEnd = points.length() - 1;
  if (points[farEnd].isEqualTo(first, tol)) {
    // A chain that closes on itself: the line through its first point and the point farthest from it.
    for (int i = 1; i < points.length(); ++i)
      if (points[i].distanceTo(first) > points[farEnd].distanceTo(first)) farEnd = i;
  }
  line.set(first, points[farEnd]);
  if (points[farEnd].isEqualTo(first, tol)) {
    // Every point coincides with the first: straight, along no direction.
    for (int i = 1; i < points.length(); ++i)
      if (!points[i].isEqualTo(first, tol)) return false;
    return true;
  }
  for (int i = 1; i < points.length(); ++i)
    if (!line.isOn(points[i], tol)) return false;
  return true;
}

double chainArea(const GkArray<GkGePoint3d>& points) {
  const GkGePoint3d& first = points[0];
  GkGeVector3d sum;
  for (int i = 1; i + 1 < points.length(); ++i) sum += (points[i] - first).crossProduct(points[i + 1] - first);
  return sum.length() * 0.5;
}

void chainBox(const GkArray<GkGePoint3d>& points, GkGeBoundBlock3d& block) {
  block.set(points[0], points[0]);
  for (int i = 1; i < points.length(); ++i) block.extend(points[i]);
}
