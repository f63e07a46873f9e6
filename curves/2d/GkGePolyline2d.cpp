/*
 * Creates the polyline object that a handle holds and forwards vertex and bulge access to it;
 * assignment alone has to choose between two ways.
 */
#include "curves/2d/GkGePolyline2d.h"

GkGePolyline2d::GkGePolyline2d() : GkGeSplineEnt2d(new GkGePolyline2dImpl) {}

GkGePolyline2d::GkGePolyline2d(const GkArray<GkGePoint2d>& vertices, const GkArray<double>& bulges)
    : GkGeSplineEnt2d(new GkGePolyline2dImpl(vertices, bulges)) {}

GkGePolyline2d& GkGePolyline2d::operator=(const GkGePolyline2d& other) {
  // Assigning in place needs polylines on both sides, because polylineImpl() checks the type of
  // the held object; another pairing goes to the base assignment.
  if (type() == ZqGe::kPolyline2d && other.type() == ZqGe::kPolyline2d) {
    polylineImpl() = other.polylineImpl();
  } else {
    GkGeEntity2d::operator=(other);
  }
  return *this;
}

int GkGePolyline2d::numVertices() const { return polylineImpl().numVertices(); }
GkGePoint2d GkGePolyline2d::vertexAt(int index) const { return polylineImpl().vertexAt(index); }

GkGePolyline2d& GkGePolyline2d::setVertexAt(int index, const GkGePoint2d& point) {
  polylineImpl().setVertexAt(index, point);
  return *this;
}

const GkArray<GkGePoint2d>& GkGePolyline2d::vertices() const { return polylineImpl().vertices(); }
const GkArray<double>& GkGePolyline2d::bulges() const { return polylineImpl().bulges(); }
