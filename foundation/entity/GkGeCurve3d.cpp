#include "foundation/entity/GkGeCurve3d.h"

// The two `getClosestPointTo` forwarders are defined in curves/3d/GkGePointOnCurve3d.cpp.

void GkGeCurve3d::getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const {
  curveImpl().getInterval(interval, start, end);
}

void GkGeCurve3d::getInterval(GkGeInterval& interval) const { curveImpl().getInterval(interval); }

GkGeCurve3d& GkGeCurve3d::reverseParam() {
  curveImpl().reverseParam();
  return *this;
}

GkGePoint3d GkGeCurve3d::closestPointTo(const GkGePoint3d& point, const GkGeTol& tol) const {
  return curveImpl().closestPointTo(point, tol);
}

double GkGeCurve3d::distanceTo(const GkGePoint3d& point, const GkGeTol& tol) const {
  return curveImpl().distanceTo(point, tol);
}

GkGeEntity3d* GkGeCurve3d::project(const GkGePlane& plane, const GkGeVector3d& direction, const GkGeTol& tol) const {
  return curveImpl().project(plane, direction, tol);
}

double GkGeCurve3d::paramOf(const GkGePoint3d& point, const GkGeTol& tol) const {
  return curveImpl().paramOf(point, tol);
}

bool GkGeCurve3d::isClosed(const GkGeTol& tol) const { return curveImpl().isClosed(tol); }

bool GkGeCurve3d::isPlanar(GkGePlane& plane, const GkGeTol& tol) const { return curveImpl().isPlanar(plane, tol); }

bool GkGeCurve3d::isLinear(GkGeLine3d& line, const GkGeTol& tol) const { return curveImpl().isLinear(line, tol); }

bool GkGeCurve3d::isCoplanarWith(const GkGeCurve3d& other, GkGePlane& plane, const GkGeTol& tol) const {
  return curveImpl().isCoplanarWith(other, plane, tol);
}

double GkGeCurve3d::length(double tol) const { return curveImpl().length(tol); }

double GkGeCurve3d::length(double from, double to, double tol) const { return curveImpl().length(from, to, tol); }

bool GkGeCurve3d::area(double from, double to, double& value, const GkGeTol& tol) const {
  return curveImpl().area(from, to, value, tol);
}

bool GkGeCurve3d::hasStartPoint(GkGePoint3d& point) const { return curveImpl().hasStartPoint(point); }

bool GkGeCurve3d::hasEndPoint(GkGePoint3d& point) const { return curveImpl().hasEndPoint(point); }

GkGePoint3d GkGeCurve3d::evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives) const {
  return curveImpl().evalPoint(parameter, derivativeCount, derivatives);
}

GkGePoint3d GkGeCurve3d::evalPoint(double parameter) const { return curveImpl().evalPoint(parameter); }

void GkGeCurve3d::getSamplePoints(const GkGeInterval* interval, double approxEps, GkArray<GkGePoint3d>& points,
                                  GkArray<double>* parameters) const {
  curveImpl().getSamplePoints(interval, approxEps, points, parameters);
}

void GkGeCurve3d::getSamplePoints(int count, GkArray<GkGePoint3d>& points) const {
  curveImpl().getSamplePoints(count, points);
}

bool GkGeCurve3d::intersectWith(const GkGeCurve3d& other, GkArray<GkGePoint3d>& points, GkArray<double>& paramsOnThis,
                                GkArray<double>& paramsOnOther, GkArray<GkGeInterval>& overlapsOnThis,
                                GkArray<GkGeInterval>& overlapsOnOther, const GkGeTol& tol) const {
  return curveImpl().intersectWith(other, points, paramsOnThis, paramsOnOther, overlapsOnThis, overlapsOnOther, tol);
}
