/*
 * Builds the handle's constructors by allocating a GkGe_NurbCurve3dImpl and passing it to the
 * GkGeCurve3d base, and assigns between handles by the type each one holds at that moment.
 */
#include "nurbs/GkGeNurbCurve3d.h"

// The 3 is the dimension of the space, not a degree.
GkGeNurbCurve3d::GkGeNurbCurve3d() : GkGeCurve3d(new GkGe_NurbCurve3dImpl(3)) {}

GkGeNurbCurve3d::GkGeNurbCurve3d(int degree, const GkGeKnotVector& knots, const GkArray<GkGePoint3d>& controlPoints,
                                 const GkArray<double>& weights, bool periodic)
    : GkGeCurve3d(new GkGe_NurbCurve3dImpl(3, degree, knots, controlPoints, weights, periodic)) {}

GkGeNurbCurve3d::GkGeNurbCurve3d(const GkArray<GkGePoint3d>& fitPoints, const GkGeVector3d& startTangent,
                                 const GkGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                                 GkGeKnotParameterization parameterization, const GkGeTol& fitTolerance)
    : GkGeCurve3d(new GkGe_NurbCurve3dImpl(3, fitPoints, startTangent, endTangent, startTangentDefined,
                                           endTangentDefined, parameterization, fitTolerance)) {}

GkGeNurbCurve3d& GkGeNurbCurve3d::operator=(const GkGeNurbCurve3d& other) {
  // Both types are tested first because nurbImpl() expects a NURBS curve on either side.
  if (impl()->type() == ZqGe::kNurbCurve3d && other.impl()->type() == ZqGe::kNurbCurve3d) {
    // Assigns through the reference, so this handle keeps its own implementation object and only
    // the contents change.
    nurbImpl() = other.nurbImpl();
  } else {
    // The base is named because a plain operator=(other) would call this function again without
    // end.
    GkGeEntity3d::operator=(other);
  }
  return *this;
}
