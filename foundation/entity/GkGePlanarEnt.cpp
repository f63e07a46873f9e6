/*
 * Answers questions about a plane by forwarding each call to the object the handle holds.
 * planarImpl() fetches that object and checks that it is a planar entity, and the call then goes
 * to its virtual member of the same name. Results, output arguments and the caller's tolerance
 * pass through unchanged, so the numerical rules are those of GkGePlanarEntImpl.
 */
#include "foundation/entity/GkGePlanarEnt.h"

// `intersectLinearEnt` and `isPerpendicularTo(line)` are defined in curves/3d/GkGePlaneLinearMembers.cpp.

bool GkGePlanarEnt::intersectRay(const GkGePoint3d& point, const GkGeVector3d& direction, GkGePoint3d& result,
                                 const GkGeTol& tol) const {
  return planarImpl().intersectRay(point, direction, result, tol);
}

bool GkGePlanarEnt::projectPoint(const GkGePoint3d& point, GkGePoint3d& projected, const GkGeTol& tol) const {
  return planarImpl().projectPoint(point, projected, tol);
}

bool GkGePlanarEnt::isCoplanarTo(const GkGePlanarEnt& other, const GkGeTol& tol) const {
  return planarImpl().isCoplanarTo(other, tol);
}

// Both handles are unwrapped here because the implementation's parallel test takes another
// implementation object, whereas its coplanar and perpendicular tests take the handle.
bool GkGePlanarEnt::isParallelTo(const GkGePlanarEnt& other, const GkGeTol& tol) const {
  return planarImpl().isParallelTo(other.planarImpl(), tol);
}

bool GkGePlanarEnt::isPerpendicularTo(const GkGePlanarEnt& other, const GkGeTol& tol) const {
  return planarImpl().isPerpendicularTo(other, tol);
}

GkGePoint3d GkGePlanarEnt::pointOnPlane() const { return planarImpl().pointOnPlane(); }

GkGeVector3d GkGePlanarEnt::normal() const { return planarImpl().normal(); }

// The implementation has a second `get` that gives three points; the argument types choose the one
// with an origin and two vectors.
void GkGePlanarEnt::get(GkGePoint3d& origin, GkGeVector3d& uAxis, GkGeVector3d& vAxis) const {
  planarImpl().get(origin, uAxis, vAxis);
}

void GkGePlanarEnt::getCoefficients(double& a, double& b, double& c, double& d) const {
  planarImpl().getCoefficients(a, b, c, d);
}

void GkGePlanarEnt::getCoordSystem(GkGePoint3d& origin, GkGeVector3d& axis1, GkGeVector3d& axis2) const {
  planarImpl().getCoordSystem(origin, axis1, axis2);
}

double GkGePlanarEnt::signedDistanceTo(const GkGePoint3d& point) const { return planarImpl().signedDistanceTo(point); }
