/*
 * Unwraps both handles to the objects they hold and lets those compute the crossing, so tolerance
 * and range rules are theirs.
 */
#include "curves/3d/GkGeLinearEnt3d.h"

#include "foundation/entity/GkGePlanarEnt.h"

bool GkGeLinearEnt3d::intersectWith(const GkGeLinearEnt3d& other, GkGePoint3d& point, const GkGeTol& tol) const {
  return linearImpl().intersectWith(other.linearImpl(), point, tol);
}

bool GkGeLinearEnt3d::intersectWith(const GkGePlanarEnt& plane, GkGePoint3d& point, const GkGeTol& tol) const {
  return linearImpl().intersectWith(plane.planarImpl(), point, tol);
}
