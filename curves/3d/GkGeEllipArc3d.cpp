/*
 * Builds elliptical-arc handles and forwards their operations to the implementation object that
 * each handle holds. Constructors allocate that object and hand it to the curve base; later calls
 * reach it through ellipseImpl(), which checks its type, and unwrap most other entities to their
 * own implementation objects first.
 */
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLinearEnt3d.h"
#include "foundation/entity/GkGePlanarEnt.h"

#include "curves/3d/GkGeCircArc3d.h"

GkGeEllipArc3d::GkGeEllipArc3d() : GkGeCurve3d(new GkGeEllipArc3dImpl) {}

// The radii absorb the lengths of the arc's stored vectors: radius 2 with a reference vector of
// length 1.5 gives major radius 3.
GkGeEllipArc3d::GkGeEllipArc3d(const GkGeCircArc3d& arc) : GkGeCurve3d(new GkGeEllipArc3dImpl(arc.arcImpl())) {}

GkGeEllipArc3d::GkGeEllipArc3d(const GkGePoint3d& centre, const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis,
                               double majorRadius, double minorRadius)
    : GkGeCurve3d(new GkGeEllipArc3dImpl(centre, majorAxis, minorAxis, majorRadius, minorRadius)) {}

// The angles are sorted, so 5 and 1 give the arc from 1 to 5; a span below 1e-6 collapses to a
// single point.
GkGeEllipArc3d::GkGeEllipArc3d(const GkGePoint3d& centre, const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis,
                               double majorRadius, double minorRadius, double angle1, double angle2)
    : GkGeCurve3d(new GkGeEllipArc3dImpl(centre, majorAxis, minorAxis, majorRadius, minorRadius, angle1, angle2)) {}

GkGeEllipArc3d& GkGeEllipArc3d::operator=(const GkGeEllipArc3d& other) {
  // Both types are tested because ellipseImpl() demands an elliptical arc; copying in place keeps
  // this handle's implementation object.
  if (type() == ZqGe::kEllipArc3d && other.type() == ZqGe::kEllipArc3d)
    ellipseImpl() = other.ellipseImpl();
  else
    GkGeEntity3d::operator=(other);
  return *this;
}

GkGeEllipArc3d& GkGeEllipArc3d::setAngles(double startAngle, double endAngle) {
  // Unlike the constructor, this does not sort the angles; non-finite ones leave the arc
  // unchanged.
  ellipseImpl().setAngles(startAngle, endAngle);
  return *this;
}

bool GkGeEllipArc3d::intersectWith(const GkGeLinearEnt3d& line, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                                   const GkGeTol& tol) const {
  return ellipseImpl().intersectWith(line.linearImpl(), count, point1, point2, tol);
}

bool GkGeEllipArc3d::intersectWith(const GkGePlanarEnt& plane, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                                   const GkGeTol& tol) const {
  return ellipseImpl().intersectWith(plane.planarImpl(), count, point1, point2, tol);
}

bool GkGeEllipArc3d::projIntersectWith(const GkGeLinearEnt3d& line, const GkGeVector3d& direction, int& count,
                                       GkGePoint3d& onArc1, GkGePoint3d& onArc2, GkGePoint3d& onLine1,
                                       GkGePoint3d& onLine2, const GkGeTol& tol) const {
  return ellipseImpl().projIntersectWith(line, direction, count, onArc1, onArc2, onLine1, onLine2, tol);
}

GkGePoint3d GkGeEllipArc3d::closestPointToPlanarEnt(const GkGePlanarEnt& plane, GkGePoint3d& onPlane,
                                                    const GkGeTol& tol) const {
  return ellipseImpl().closestPointToPlanarEnt(plane.planarImpl(), onPlane, tol);
}
