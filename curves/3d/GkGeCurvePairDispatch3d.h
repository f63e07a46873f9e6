#pragma once

// The seam between the curve base's `intersectWith` and the pair routines of the curve kinds that have closed forms
// (lines, segments, circular and elliptical arcs, polylines, NURBS curves). The routines sit above the curves
// (intersect/, which also reaches the NURBS kernel), so the base cannot call them directly: the library installs
// their dispatcher at start-up (GkGeCurvePairs3d::install, intersect/GkGeCurvePairs3d.h). Until then, and for every
// other kind (rays among them), the base keeps its sampled answer.

#include "foundation/values/GkGeInterval.h"
#include "foundation/values/GkGePoint3d.h"
#include "foundation/values/GkGeTol.h"
#include "platform/GkArray.h"

class GkGeCurve3d;
class GkGeCurve3dImpl;

/// The five outputs of a curve pair's intersection, seen from the pair's first curve. Routines only append to them:
/// a point together with its parameter on each curve, an overlap as one interval on each curve.
struct GkGeCurvePairResults3d {
  GkArray<GkGePoint3d>& points;
  GkArray<double>& paramsOnFirst;
  GkArray<double>& paramsOnSecond;
  GkArray<GkGeInterval>& overlapsOnFirst;
  GkArray<GkGeInterval>& overlapsOnSecond;

  /// The same arrays seen from the second curve.
  GkGeCurvePairResults3d swapped() const {
    return {points, paramsOnSecond, paramsOnFirst, overlapsOnSecond, overlapsOnFirst};
  }
  void appendPoint(const GkGePoint3d& point, double onFirst, double onSecond) const {
    points.append(point);
    paramsOnFirst.append(onFirst);
    paramsOnSecond.append(onSecond);
  }
  void appendOverlap(const GkGeInterval& onFirst, const GkGeInterval& onSecond) const {
    overlapsOnFirst.append(onFirst);
    overlapsOnSecond.append(onSecond);
  }
};

/// Intersects `self` (a curve object) with `other` through the pair routines. Sets `handled` to false, touching
/// nothing, when `self` is of a kind without pair routines; otherwise answers for the pair (false, nothing appended,
/// for a kind of `other` that no routine takes).
using GkGeCurvePairDispatcher3d = bool (*)(const GkGeCurve3dImpl& self, const GkGeCurve3d& other,
                                           const GkGeCurvePairResults3d& results, const GkGeTol& tol, bool& handled);

/// The installed dispatcher, or null. Written only at library start-up and shut-down.
extern GkGeCurvePairDispatcher3d gkGeCurvePairDispatcher3d;
