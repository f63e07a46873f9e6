/*
 * Forwards curve and parameter changes to the held implementation object and returns the handle,
 * so calls can be chained.
 */
#include "curves/2d/GkGePointOnCurve2d.h"

GkGePointOnCurve2d::GkGePointOnCurve2d() : GkGePointEnt2d(new GkGePointOnCurve2dImpl) {}

GkGePointOnCurve2d& GkGePointOnCurve2d::setCurve(const GkGeCurve2d* curve) {
  pointOnCurveImpl().setCurve(curve);
  return *this;
}

GkGePointOnCurve2d& GkGePointOnCurve2d::setParameter(double parameter) {
  pointOnCurveImpl().setParameter(parameter);
  return *this;
}
