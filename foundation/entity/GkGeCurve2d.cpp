/*
 * Forwards each call on a 2D curve handle to the implementation object that `curveImpl()` fetches
 * and checks to be a curve. The calls there are virtual, so the concrete curve class decides the
 * result, and a operation it lacks raises its error through the handle unchanged. No geometry or
 * result is kept at this level.
 */
#include "foundation/entity/GkGeCurve2d.h"

void GkGeCurve2d::getInterval(GkGeInterval& interval) const { curveImpl().getInterval(interval); }

GkGePoint2d GkGeCurve2d::closestPointTo(const GkGePoint2d& point, const GkGeTol& tol) const {
  return curveImpl().closestPointTo(point, tol);
}

double GkGeCurve2d::distanceTo(const GkGePoint2d& point, const GkGeTol& tol) const {
  return curveImpl().distanceTo(point, tol);
}

double GkGeCurve2d::paramOf(const GkGePoint2d& point, const GkGeTol& tol) const {
  return curveImpl().paramOf(point, tol);
}

bool GkGeCurve2d::isClosed(const GkGeTol& tol) const { return curveImpl().isClosed(tol); }

double GkGeCurve2d::length(double tol) const { return curveImpl().length(tol); }

double GkGeCurve2d::length(double from, double to, double tol) const { return curveImpl().length(from, to, tol); }

bool GkGeCurve2d::area(double from, double to, double& value, const GkGeTol& tol) const {
  return curveImpl().area(from, to, value, tol);
}

bool GkGeCurve2d::hasStartPoint(GkGePoint2d& point) const { return curveImpl().hasStartPoint(point); }

bool GkGeCurve2d::hasEndPoint(GkGePoint2d& point) const { return curveImpl().hasEndPoint(point); }

GkGePoint2d GkGeCurve2d::evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector2d>& derivatives) const {
  return curveImpl().evalPoint(parameter, derivativeCount, derivatives);
}

GkGePoint2d GkGeCurve2d::evalPoint(double parameter) const { return curveImpl().evalPoint(parameter); }

// Passing `parameters` as an array rather than a pointer picks the implementation overload whose
// base body empties both arrays first, so earlier contents are lost.
void GkGeCurve2d::getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                                  GkArray<double>& parameters) const {
  curveImpl().getSamplePoints(from, to, approxEps, points, parameters);
}

void GkGeCurve2d::getSamplePoints(int count, GkArray<GkGePoint2d>& points) const {
  curveImpl().getSamplePoints(count, points);
}

// The implementation's own return value is dropped: chained calls must go on through the handle,
// not the object behind it.
GkGeCurve2d& GkGeCurve2d::reverseParam() {
  curveImpl().reverseParam();
  return *this;
}
