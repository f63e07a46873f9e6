/*
 * Forwards each definition call to the one curve object the handle owns, reached through
 * nurbImpl(); the handle keeps no curve data itself.
 */
#include "nurbs/GkGeNurbCurve2d.h"

GkGeNurbCurve2d::GkGeNurbCurve2d() : GkGeSplineEnt2d(new GkGe_NurbCurve2dImpl) {}

GkGeNurbCurve2d& GkGeNurbCurve2d::operator=(const GkGeNurbCurve2d& other) {
  // Either handle may hold another kind after a base assignment, and nurbImpl() demands a NURBS
  // curve.
  if (type() == ZqGe::kNurbCurve2d && other.type() == ZqGe::kNurbCurve2d) {
    // The held object stays the same one, so references from nurbImpl() remain valid.
    nurbImpl() = other.nurbImpl();
  } else {
    GkGeEntity2d::operator=(other);
  }
  return *this;
}

GkGeNurbCurve2d& GkGeNurbCurve2d::set(int degree, const GkGeKnotVector& knots,
                                      const GkArray<GkGePoint2d>& controlPoints, const GkArray<double>& weights,
                                      bool periodic) {
  nurbImpl().setFromDefinition(degree, knots, controlPoints, weights, periodic);
  return *this;
}

void GkGeNurbCurve2d::getDefinitionData(int& degree, bool& rational, bool& periodic, GkGeKnotVector& knots,
                                        GkArray<GkGePoint2d>& controlPoints, GkArray<double>& weights) const {
  nurbImpl().getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
}
