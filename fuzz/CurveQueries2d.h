#pragma once

// What the 2D fuzz programs share: points and vectors read from the input, and the curve queries that every exported
// 2D curve answers, each of which must give a finite value whenever it says it succeeded.

#include <KvGe/KvGe.h>

#include "FuzzInput.h"

// Every number is read in its own statement, so that the input is read in the same order by any compiler.
inline ZqGePoint2d point(FuzzInput& in) {
  const double x = in.number();
  return ZqGePoint2d(x, in.number());
}

inline ZqGeVector2d vector(FuzzInput& in) {
  const double x = in.number();
  return ZqGeVector2d(x, in.number());
}

// The queries at parameters and at points that the input chooses.
inline void queryCurve2d(const ZqGeCurve2d& curve, FuzzInput& in) {
  bool ok = false;
  for (int i = in.count(3); i > 0; --i) {
    const double t = in.number();
    const ZqGePoint2d p = curve.evalPoint(t, &ok);
    if (ok) FUZZ_CHECK(isFinitePoint(p));
    const ZqGeVector2d d = curve.getFirstDeriv(t, &ok);
    if (ok) FUZZ_CHECK(isFinitePoint(d));
    const double s = curve.distanceOfParam(t, &ok);
    if (ok) FUZZ_CHECK(isFinite(s));
    const double back = curve.paramOfDis(t, &ok);
    if (ok) FUZZ_CHECK(isFinite(back));
  }
  for (int i = in.count(3); i > 0; --i) {
    const ZqGePoint2d q = point(in);
    const ZqGePoint2d c = curve.closestPointTo(q, ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK(isFinitePoint(c));
    const double t = curve.paramOf(q, ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK(isFinite(t));
    const double s = curve.distanceTo(q, ZqGeContext::gTol, &ok);
    if (ok) FUZZ_CHECK(isFinite(s));
    (void)curve.isOn(q);
  }
}
