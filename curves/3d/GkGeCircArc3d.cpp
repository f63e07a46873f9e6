/*
 * Forwards the circular arc handle's constructor, setters and intersection queries to the
 * implementation object it holds. Each call reaches that object through arcImpl(), which checks
 * that it is a circular arc, and argument handles are mostly unwrapped to their own
 * implementations on the way. Setters return the handle, not the implementation, so calls can be
 * chained.
 */
#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeLinearEnt3d.h"
#include "foundation/entity/GkGePlanarEnt.h"

GkGeCircArc3d::GkGeCircArc3d(const GkGePoint3d& centre, const GkGeVector3d& normal, const GkGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
    : GkGeCurve3d(new GkGeCircArc3dImpl(centre, normal, refVec, radius, startAngle, endAngle)) {}

GkGeCircArc3d& GkGeCircArc3d::setAngles(double startAngle, double endAngle) {
  // An end below the start gets one full turn added, and only one: 5 to 1 gives a sweep of about
  // 2.283 and endAng() then reports 7.283, not 1.
  arcImpl().setAngles(startAngle, endAngle);
  return *this;
}

GkGeCircArc3d& GkGeCircArc3d::set(const GkGePoint3d& p1, const GkGePoint3d& p2, const GkGePoint3d& p3,
                                  ZqGe::ErrorCondition& status) {
  // The arc runs from p1 at angle 0 through p2 to p3. Collinear or coincident points set
  // kPointsCollinear and leave the old arc in place, so check the status before using the result.
  arcImpl().set(p1, p2, p3, status);
  return *this;
}

GkGeCircArc3d& GkGeCircArc3d::set(const GkGePoint3d& centre, const GkGeVector3d& normal, const GkGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle) {
  arcImpl().set(centre, normal, refVec, radius, startAngle, endAngle);
  return *this;
}

GkGeCircArc3d& GkGeCircArc3d::set(const GkGePoint3d& centre, const GkGeVector3d& normal, double radius) {
  // Gives a full circle from angle 0, with a reference direction derived from the normal.
  arcImpl().set(centre, normal, radius);
  return *this;
}

bool GkGeCircArc3d::intersectWith(const GkGeLinearEnt3d& line, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                                  const GkGeTol& tol) const {
  return arcImpl().intersectWith(line.linearImpl(), count, point1, point2, tol);
}

bool GkGeCircArc3d::intersectWith(const GkGeCircArc3d& other, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                                  const GkGeTol& tol) const {
  return arcImpl().intersectWith(other.arcImpl(), count, point1, point2, tol);
}

bool GkGeCircArc3d::intersectWith(const GkGePlanarEnt& plane, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                                  const GkGeTol& tol) const {
  return arcImpl().intersectWith(plane.planarImpl(), count, point1, point2, tol);
}

bool GkGeCircArc3d::projIntersectWith(const GkGeLinearEnt3d& line, const GkGeVector3d& direction, int& count,
                                      GkGePoint3d& onArc1, GkGePoint3d& onArc2, GkGePoint3d& onLine1,
                                      GkGePoint3d& onLine2, const GkGeTol& tol) const {
  // The line is passed as a handle here, whereas intersectWith passes its linearImpl().
  return arcImpl().projIntersectWith(line, direction, count, onArc1, onArc2, onLine1, onLine2, tol);
}

GkGePoint3d GkGeCircArc3d::closestPointToPlanarEnt(const GkGePlanarEnt& plane, GkGePoint3d& onPlane,
                                                   const GkGeTol& tol) const {
  return arcImpl().closestPointToPlanarEnt(plane.planarImpl(), onPlane, tol);
}

GkGeCircArc3d& GkGeCircArc3d::setTangentToCurves(const GkGeCurve3d& curve1, const GkGeCurve3d& curve2, double radius,
                                                 double& param1, double& param2, bool& success) {
  arcImpl().setTangentToCurves(curve1, curve2, radius, param1, param2, success);
  return *this;
}
