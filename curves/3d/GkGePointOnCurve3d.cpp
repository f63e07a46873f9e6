/*
 * Creates the point handle around a new implementation object and forwards the curve's two
 * closest-point queries. Each query stores the curve's handle in its result first, then passes the
 * result to the curve's implementation.
 */
#include "curves/3d/GkGePointOnCurve3d.h"

#include "foundation/entity/GkGeCurve3d.h"

GkGePointOnCurve3d::GkGePointOnCurve3d() : GkGeEntity3d(new GkGePointOnCurve3dImpl) {}

// The curve handle's forwarders that attach the curves to their results first (declared in GkGeCurve3d.h).

void GkGeCurve3d::getClosestPointTo(const GkGePoint3d& point, GkGePointOnCurve3d& pointOnCurve,
                                    const GkGeTol& tol) const {
  // `pointOnCurve` keeps the address of this handle, so its later `point()` calls evaluate on this
  // handle.
  pointOnCurve.setCurve(this);
  curveImpl().getClosestPointTo(point, pointOnCurve, tol);
}

void GkGeCurve3d::getClosestPointTo(const GkGeCurve3d& other, GkGePointOnCurve3d& pointOnThis,
                                    GkGePointOnCurve3d& pointOnOther, const GkGeTol& tol) const {
  pointOnThis.setCurve(this);
  pointOnOther.setCurve(&other);
  curveImpl().getClosestPointTo(other, pointOnThis, pointOnOther, tol);
}
