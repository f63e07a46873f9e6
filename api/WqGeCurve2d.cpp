#include "api/WqGeCurve2d.h"

#include <KvGe/GkError.h>
#include <KvGe/ZqGeEntity2dImp.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "api/nurbs/WqGeNurbsEngine.h"
#include "api/polyline/WqGePolylineCompanion.h"
#include "curves/2d/GkGeCircArc2d.h"
#include "curves/2d/GkGeEllipArc2d.h"
#include "curves/2d/GkGeLineSeg2d.h"
#include "foundation/values/GkGeAngles.h"

namespace {

// Projections of the queries look for feet to this tolerance and exclude no parameter.
constexpr double kProjectionTolerance = 1e-9;

ZqGePoint3d lifted(const ZqGePoint2d& p) { return ZqGePoint3d(p.x, p.y, 0.0); }
ZqGePoint3d lifted(const GkGePoint2d& p) { return ZqGePoint3d(p.x, p.y, 0.0); }
ZqGePoint2d flattened(const ZqGePoint3d& p) { return ZqGePoint2d(p.x, p.y); }

// No query takes or reports NaN or infinity as a success.
bool isUsable(double v) { return std::isfinite(v); }
bool isUsable(const ZqGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool isUsable(const ZqGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool isUsable(const ZqGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whether the engine succeeded. Memory running out is no answer of the curve's: it goes to the caller as such.
bool succeeded(GeoStatus status) {
  if (status == kGeoOutOfMemory) throw std::bad_alloc();
  return status == kGeoOk;
}

// An angle brought into [0, 2 pi).
double reducedAngle(double angle) {
  // Within a turn of zero the remainder is the angle itself: no division is needed.
  double reduced = std::abs(angle) < kTwoPi ? angle : std::fmod(angle, kTwoPi);
  if (reduced < 0) reduced += kTwoPi;
  return reduced >= kTwoPi ? 0.0 : reduced;
}

// The five values of an engine elliptical arc, so that the wrapper builds its arc in place from them.
struct ArcValues {
  ZqGePoint3d centre;
  ZqGeVector3d u;
  ZqGeVector3d v;
  double start;
  double end;
};

// A circular arc runs counter-clockwise over the same points, from its start angle reduced to [0, 2 pi) through its
// sweep (at most a full turn). Built from its axes, so that a radius however small keeps its own geometry.
WqGeCurve2d::InPlace arcForm(const GkGeCircArc2d& arc) {
  const GkGeCircArc2dImpl::Placement a = arc.placement();
  // A clockwise arc covers, counter-clockwise, the angles from reference - end to reference - start.
  // Each angle loses its whole turns before the sum, so that a start of any magnitude keeps the reference's digits.
  const double start = reducedAngle(a.clockwise ? a.referenceAngle - reducedAngle(a.endAngle)
                                                : a.referenceAngle + reducedAngle(a.startAngle));
  const double sweep = std::min(a.sweep, kTwoPi);
  return WqGeCurve2d::InPlace(std::in_place_type<CEllipArc>, a.centre.x, a.centre.y, a.radius, start, start + sweep);
}

// An elliptical arc keeps its sweep.
ArcValues valuesOf(const GkGeEllipArc2d& arc) {
  const GkGeVector2d major = arc.majorAxis() * arc.majorRadius();
  const GkGeVector2d minor = arc.minorAxis() * arc.minorRadius();
  // The engine evaluates angles within a few turns of 0 only: the start loses its whole turns first, and the end
  // follows from the sweep itself, which the difference of the angles would lose to a start of any magnitude.
  const double start = reducedAngle(arc.startAng());
  return {lifted(arc.center()), ZqGeVector3d(major.x, major.y, 0), ZqGeVector3d(minor.x, minor.y, 0), start,
          start + std::abs(arc.ellipImpl().sweep())};
}

WqGeCurve2d::InPlace arcForm(const ArcValues& a) {
  return WqGeCurve2d::InPlace(std::in_place_type<CEllipArc>, a.centre, a.u, a.v, a.start, a.end);
}

// The engine form held in place for a segment or an arc, built where it is kept; nothing for any other kind, and
// nothing for a holder whose object is not of its id's kind (the kernel answers then).
WqGeCurve2d::InPlace inPlaceFormOf(const ZqGeEntity2dImp& holder) {
  try {
    switch (holder.Type()) {
      case ZqGe::kCircArc2d:
        return arcForm(holder.GetGkGeCircArc2d());
      case ZqGe::kEllipArc2d:
        return arcForm(valuesOf(holder.GetGkGeEllipArc2d()));
      case ZqGe::kLineSeg2d: {
        const GkGeLineSeg2d& segment = holder.GetGkGeLineSeg2d();
        return WqGeCurve2d::InPlace(std::in_place_type<CLine>, lifted(segment.startPoint()),
                                    lifted(segment.endPoint()));
      }
      default:
        return {};
    }
  } catch (const GkError&) {
    return {};
  }
}

}  // namespace

WqGeCurve2d::WqGeCurve2d(const ZqGeCurve2d& curve)
    : inPlace_(curve.imp() != nullptr ? inPlaceFormOf(*curve.imp()) : InPlace()) {
  if (auto* arc = std::get_if<CEllipArc>(&inPlace_)) {
    curve_ = arc;
  } else if (auto* line = std::get_if<CLine>(&inPlace_)) {
    curve_ = line;
  } else if (curve.imp() != nullptr && curve.imp()->Type() == ZqGe::kPolyline2d) {
    curve_ = WqGePolylineCompanion::of(curve);
  }
}

WqGeCurve2d::WqGeCurve2d(std::unique_ptr<CCurve> curve) noexcept : owned_(std::move(curve)), curve_(owned_.get()) {}

WqGeCurve2d::~WqGeCurve2d() = default;

bool WqGeCurve2d::pointAt(double t, ZqGePoint2d& point) const {
  ZqGePoint3d p;
  // An arc held in place is exactly an engine arc: its evaluation needs no look-up.
  const CEllipArc* arc = std::get_if<CEllipArc>(&inPlace_);
  if (!isUsable(t) || !succeeded(arc != nullptr ? arc->CEllipArc::Evaluate(t, p) : curve_->Evaluate(t, p)) ||
      !isUsable(p))
    return false;
  point = flattened(p);
  return true;
}

bool WqGeCurve2d::paramOf(const ZqGePoint2d& point, double& t) const {
  ZqGePoint3d foot;
  double distance = 0.0;
  if (!isUsable(point)) return false;
  return succeeded(curve_->ProjectPoint(lifted(point), foot, t, distance, kProjectionTolerance, kGeoInfinity)) &&
         isUsable(t);
}

bool WqGeCurve2d::lengthToPoint(const ZqGePoint2d& point, double& length) const {
  double t = 0.0;
  if (!paramOf(point, t)) return false;
  return lengthAt(t, length);
}

bool WqGeCurve2d::firstDerivative(double t, ZqGeVector2d& derivative) const {
  ZqGePoint3d p;
  ZqGeVector3d d;
  if (!isUsable(t) || !succeeded(curve_->EvaluateWithTangent(t, p, d)) || !isUsable(d)) return false;
  derivative = ZqGeVector2d(d.x, d.y);
  return true;
}

bool WqGeCurve2d::closestPoint(const ZqGePoint2d& point, ZqGePoint2d& closest) const {
  ZqGePoint3d foot;
  double t = 0.0;
  double distance = 0.0;
  if (!isUsable(point) || !succeeded(curve_->ClosestPoint(lifted(point), foot, t, distance, false)) || !isUsable(foot))
    return false;
  closest = flattened(foot);
  return true;
}

bool WqGeCurve2d::startPoint(ZqGePoint2d& point) const {
  ZqGePoint3d p;
  if (!succeeded(curve_->StartPoint(p)) || !isUsable(p)) return false;
  point = flattened(p);
  return true;
}

bool WqGeCurve2d::endPoint(ZqGePoint2d& point) const {
  ZqGePoint3d p;
  if (!succeeded(curve_->EndPoint(p)) || !isUsable(p)) return false;
  point = flattened(p);
  return true;
}

bool WqGeCurve2d::lengthAt(double t, double& length) const {
  return isUsable(t) && succeeded(curve_->ArcLengthAt(t, length)) && isUsable(length);
}

bool WqGeCurve2d::paramAtLength(double s, double& t) const {
  return isUsable(s) && succeeded(curve_->ParamAtLength(s, t)) && isUsable(t);
}

std::unique_ptr<CCurve> InnerNewCCurve(const ZqGeCurve2d& curve) {
  const WqGeCurve2d view(curve);
  if (!view) return nullptr;
  return std::unique_ptr<CCurve>(view.curve()->Clone());
}

std::unique_ptr<WqGeCurve2d> InnerNewNurbsCurve(const ZqGeCurve2d& curve) {
  return WqGeNurbsEngine::newNurbsCurve(curve);
}
