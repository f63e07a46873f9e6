// The dispatch table of the curve pairs: for a curve object of a kind with pair routines, the routine for the other
// curve's kind. The object is wrapped in a temporary handle of its own kind holding a copy of it, and a
// routine that takes it as its second operand gets the outputs swapped, so that they always belong to the right
// curve.
//
//   this \ other  circ arc      ellip arc       line           segment        polyline       NURBS
//   line          Lin/Circ      Lin/Ellip       Lin/Lin        Lin/Seg        Lin/Poly       Line/Nurb
//   segment       Lin/Circ      Lin/Ellip       Lin/Seg *      Lin/Lin        Seg/Poly       Curve/Nurb
//   circ arc      Circ/Circ     Circ/Ellip      Lin/Circ *     Lin/Circ *     Circ/Poly      Curve/Nurb
//   ellip arc     Circ/Ellip *  Ellip/Ellip     Lin/Ellip *    Lin/Ellip *    Ellip/Poly     Curve/Nurb
//   polyline      Circ/Poly *   Ellip/Poly *    Lin/Poly *     Seg/Poly *     Poly/Poly      Poly/Nurb
//   NURBS         Curve/Nurb *  Curve/Nurb *    Line/Nurb *    Curve/Nurb *   Poly/Nurb *    Curve/Nurb *
//
// (Lin: a straight curve, Seg: a segment, Circ and Ellip: the arcs, Poly: a polyline; * this object is the
// routine's second operand.) Any other kind of other curve gives false with nothing appended.

#include "intersect/GkGeCurvePairs3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGePolyline3d.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "nurbs/GkGe_NurbCurve3dImpl.h"

namespace {

using Results = GkGeCurvePairResults3d;

// The other curve as the handle of its kind (handles of every kind are one pointer to the object; the accessors
// check the object's kind).
template <typename Handle>
const Handle& as(const GkGeCurve3d& curve) {
  return static_cast<const Handle&>(curve);
}

bool lineWith(const GkGeLine3d& self, const GkGeCurve3d& other, const Results& out, const GkGeTol& tol) {
  switch (other.type()) {
    case ZqGe::kCircArc3d:
      return intersectLinearWithCircArc3d(self, as<GkGeCircArc3d>(other), out, tol);
    case ZqGe::kEllipArc3d:
      return intersectLinearWithEllipArc3d(self, as<GkGeEllipArc3d>(other), out, tol);
    case ZqGe::kLine3d:
      return intersectLinearWithLinear3d(self, as<GkGeLine3d>(other), out, tol);
    case ZqGe::kLineSeg3d:
      return intersectLinearWithLineSeg3d(self, as<GkGeLineSeg3d>(other), out, tol);
    case ZqGe::kPolyline3d:
      return intersectLinearWithPolyline3d(self, as<GkGePolyline3d>(other), out, tol);
    case ZqGe::kNurbCurve3d:
      return intersectLineWithNurbCurve3d(self, as<GkGeNurbCurve3d>(other), out, tol);
    default:
      return false;
  }
}

bool segmentWith(const GkGeLineSeg3d& self, const GkGeCurve3d& other, const Results& out, const GkGeTol& tol) {
  switch (other.type()) {
    case ZqGe::kCircArc3d:
      return intersectLinearWithCircArc3d(self, as<GkGeCircArc3d>(other), out, tol);
    case ZqGe::kEllipArc3d:
      return intersectLinearWithEllipArc3d(self, as<GkGeEllipArc3d>(other), out, tol);
    case ZqGe::kLine3d:
      return intersectLinearWithLineSeg3d(as<GkGeLine3d>(other), self, out.swapped(), tol);
    case ZqGe::kLineSeg3d:
      return intersectLinearWithLinear3d(self, as<GkGeLineSeg3d>(other), out, tol);
    case ZqGe::kPolyline3d:
      return intersectLineSegWithPolyline3d(self, as<GkGePolyline3d>(other), out, tol);
    case ZqGe::kNurbCurve3d:
      return intersectCurveWithNurbCurve3d(self, as<GkGeNurbCurve3d>(other), out, tol);
    default:
      return false;
  }
}

bool circArcWith(const GkGeCircArc3d& self, const GkGeCurve3d& other, const Results& out, const GkGeTol& tol) {
  switch (other.type()) {
    case ZqGe::kCircArc3d:
      return intersectCircArcWithCircArc3d(self, as<GkGeCircArc3d>(other), out, tol);
    case ZqGe::kEllipArc3d:
      return intersectCircArcWithEllipArc3d(self, as<GkGeEllipArc3d>(other), out, tol);
    case ZqGe::kLine3d:
    case ZqGe::kLineSeg3d:
      return intersectLinearWithCircArc3d(as<GkGeLinearEnt3d>(other), self, out.swapped(), tol);
    case ZqGe::kPolyline3d:
      return intersectCircArcWithPolyline3d(self, as<GkGePolyline3d>(other), out, tol);
    case ZqGe::kNurbCurve3d:
      return intersectCurveWithNurbCurve3d(self, as<GkGeNurbCurve3d>(other), out, tol);
    default:
      return false;
  }
}

bool ellipArcWith(const GkGeEllipArc3d& self, const GkGeCurve3d& other, const Results& out, const GkGeTol& tol) {
  switch (other.type()) {
    case ZqGe::kCircArc3d:
      return intersectCircArcWithEllipArc3d(as<GkGeCircArc3d>(other), self, out.swapped(), tol);
    case ZqGe::kEllipArc3d:
      return intersectEllipArcWithEllipArc3d(self, as<GkGeEllipArc3d>(other), out, tol);
    case ZqGe::kLine3d:
    case ZqGe::kLineSeg3d:
      return intersectLinearWithEllipArc3d(as<GkGeLinearEnt3d>(other), self, out.swapped(), tol);
    case ZqGe::kPolyline3d:
      return intersectEllipArcWithPolyline3d(self, as<GkGePolyline3d>(other), out, tol);
    case ZqGe::kNurbCurve3d:
      return intersectCurveWithNurbCurve3d(self, as<GkGeNurbCurve3d>(other), out, tol);
    default:
      return false;
  }
}

bool polylineWith(const GkGePolyline3d& self, const GkGeCurve3d& other, const Results& out, const GkGeTol& tol) {
  const Results swapped = out.swapped();
  switch (other.type()) {
    case ZqGe::kCircArc3d:
      return intersectCircArcWithPolyline3d(as<GkGeCircArc3d>(other), self, swapped, tol);
    case ZqGe::kEllipArc3d:
      return intersectEllipArcWithPolyline3d(as<GkGeEllipArc3d>(other), self, swapped, tol);
    case ZqGe::kLine3d:
      return intersectLinearWithPolyline3d(as<GkGeLine3d>(other), self, swapped, tol);
    case ZqGe::kLineSeg3d:
      return intersectLineSegWithPolyline3d(as<GkGeLineSeg3d>(other), self, swapped, tol);
    case ZqGe::kPolyline3d:
      return intersectPolylineWithPolyline3d(self, as<GkGePolyline3d>(other), out, tol);
    case ZqGe::kNurbCurve3d:
      return intersectPolylineWithNurbCurve3d(self, as<GkGeNurbCurve3d>(other), out, tol);
    default:
      return false;
  }
}

bool nurbCurveWith(const GkGeNurbCurve3d& self, const GkGeCurve3d& other, const Results& out, const GkGeTol& tol) {
  const Results swapped = out.swapped();
  switch (other.type()) {
    case ZqGe::kLine3d:
      return intersectLineWithNurbCurve3d(as<GkGeLine3d>(other), self, swapped, tol);
    case ZqGe::kPolyline3d:
      return intersectPolylineWithNurbCurve3d(as<GkGePolyline3d>(other), self, swapped, tol);
    case ZqGe::kCircArc3d:
    case ZqGe::kEllipArc3d:
    case ZqGe::kLineSeg3d:
    case ZqGe::kNurbCurve3d:
      return intersectCurveWithNurbCurve3d(other, self, swapped, tol);
    default:
      return false;
  }
}

// How many roundings of the coordinates a tolerance must stand clear of: the pair routines' differences and
// products each lose a few, and no point is known more closely than its coordinates are.
constexpr double kRoundingUnits = 64.0;

// The largest magnitude of a coordinate that defines the curve (its points, centre and reach), 0 for other kinds.
double coordinateReach(const GkGeCurve3dImpl& curve) {
  const auto of = [](const GkGePoint3d& p) { return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}); };
  double reach = 0.0;
  switch (curve.type()) {
    case ZqGe::kLine3d:
      return of(static_cast<const GkGeLinearEnt3dImpl&>(curve).pointOnLine());
    case ZqGe::kLineSeg3d: {
      const auto& segment = static_cast<const GkGeLineSeg3dImpl&>(curve);
      return std::max(of(segment.startPoint()), of(segment.endPoint()));
    }
    case ZqGe::kCircArc3d: {
      const auto& arc = static_cast<const GkGeCircArc3dImpl&>(curve);
      return of(arc.center()) + std::abs(arc.radius());
    }
    case ZqGe::kEllipArc3d: {
      const auto& ellipse = static_cast<const GkGeEllipArc3dImpl&>(curve);
      return of(ellipse.center()) + std::abs(ellipse.majorRadius());
    }
    case ZqGe::kPolyline3d:
      for (const GkGePoint3d& p : static_cast<const GkGePolyline3dImpl&>(curve).vertices())
        reach = std::max(reach, of(p));
      return reach;
    case ZqGe::kNurbCurve3d: {
      const auto& nurbs = static_cast<const GkGe_NurbCurve3dImpl&>(curve);
      for (int i = 0; i < nurbs.numControlPoints(); ++i) reach = std::max(reach, of(nurbs.controlPointAt(i)));
      return reach;
    }
    default:
      return 0.0;
  }
}

// `tol` with its point tolerance raised, where needed, to kRoundingUnits roundings of the pair's coordinates, so
// that far from the origin the routines are not asked for more than the coordinates resolve.
GkGeTol flooredTolerance(const GkGeCurve3dImpl& a, const GkGeCurve3dImpl& b, const GkGeTol& tol) {
  const double reach = std::max(coordinateReach(a), coordinateReach(b));
  const double floor = kRoundingUnits * std::numeric_limits<double>::epsilon() * reach;
  if (!(tol.equalPoint() > 0.0) || !(floor > tol.equalPoint()) || !std::isfinite(floor)) return tol;
  return GkGeTol(tol.equalVector(), floor);
}

}  // namespace

bool GkGeCurvePairs3d::dispatch(const GkGeCurve3dImpl& self, const GkGeCurve3d& other, const Results& results,
                                const GkGeTol& requested, bool& handled) {
  handled = true;
  const GkGeTol tol = flooredTolerance(self, other.curveImpl(), requested);
  switch (self.type()) {
    case ZqGe::kLine3d: {
      const auto& line = static_cast<const GkGeLine3dImpl&>(self);
      return lineWith(GkGeLine3d(line.pointOnLine(), line.rawDirection()), other, results, tol);
    }
    case ZqGe::kLineSeg3d: {
      // Parameters on the segment are its own, over its own interval.
      const auto& segment = static_cast<const GkGeLineSeg3dImpl&>(self);
      GkGeLineSeg3d wrapped;
      wrapped.segmentImpl() = segment;
      return segmentWith(wrapped, other, results, tol);
    }
    case ZqGe::kCircArc3d: {
      // A copy of the arc itself, so that every angle stays as it is (a backward sweep too).
      GkGeCircArc3d wrapped(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
      wrapped.arcImpl() = static_cast<const GkGeCircArc3dImpl&>(self);
      return circArcWith(wrapped, other, results, tol);
    }
    case ZqGe::kEllipArc3d: {
      GkGeEllipArc3d wrapped;
      wrapped.ellipseImpl() = static_cast<const GkGeEllipArc3dImpl&>(self);
      return ellipArcWith(wrapped, other, results, tol);
    }
    case ZqGe::kPolyline3d:
      return polylineWith(GkGePolyline3d(static_cast<const GkGePolyline3dImpl&>(self).vertices()), other, results, tol);
    case ZqGe::kNurbCurve3d: {
      const GkGeNurbCurve3d wrapped(static_cast<GkGe_NurbCurve3dImpl*>(self.copy()));
      return nurbCurveWith(wrapped, other, results, tol);
    }
    default:
      handled = false;
      return false;
  }
}

void GkGeCurvePairs3d::install() noexcept { gkGeCurvePairDispatcher3d = &GkGeCurvePairs3d::dispatch; }

void GkGeCurvePairs3d::uninstall() noexcept { gkGeCurvePairDispatcher3d = nullptr; }
