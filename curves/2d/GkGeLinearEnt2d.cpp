/*
 * Passes queries on straight curves to the linear object held, so any mix of lines and segments
 * can be compared or intersected. The overrides of the object held decide the range.
 */
#include "curves/2d/GkGeLinearEnt2d.h"

// A false result does not mean `point` is unchanged: a crossing outside either range is still
// written.
bool GkGeLinearEnt2d::intersectWith(const GkGeLinearEnt2d& other, GkGePoint2d& point, const GkGeTol& tol) const {
  return linearImpl().intersectWith(other.linearImpl(), point, tol);
}

bool GkGeLinearEnt2d::isParallelTo(const GkGeLinearEnt2d& other, const GkGeTol& tol) const {
  return linearImpl().isParallelTo(other.linearImpl(), tol);
}

bool GkGeLinearEnt2d::isPerpendicularTo(const GkGeLinearEnt2d& other, const GkGeTol& tol) const {
  return linearImpl().isPerpendicularTo(other.linearImpl(), tol);
}

bool GkGeLinearEnt2d::isColinearTo(const GkGeLinearEnt2d& other, const GkGeTol& tol) const {
  return linearImpl().isColinearTo(other.linearImpl(), tol);
}

GkGePoint2d GkGeLinearEnt2d::pointOnLine() const { return linearImpl().pointOnLine(); }

GkGeVector2d GkGeLinearEnt2d::direction() const { return linearImpl().direction(); }

void GkGeLinearEnt2d::getLine(GkGeLine2d& line) const { linearImpl().getLine(line); }

// Declared with the kernel's matrices, which may not see the linear entities.
GkGeMatrix2d GkGeMatrix2d::mirroring(const GkGeLinearEnt2d& line) {
  const GkGeLinearEnt2dImpl& impl = line.linearImpl();
  // Only the supporting line matters to the mirror; the ends of a segment play no part.
  return mirroringInLine(impl.pointOnLine(), impl.direction());
}
