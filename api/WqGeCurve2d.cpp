#include "api/WqGeCurve2d.h"

#include <KvGe/GkError.h>
#include <KvGe/ZqGeEntity2dImp.h>

#include <algorithm>
#include <cmath>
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

// An angle brought into [0, 2 pi).
double reducedAngle(double angle) {
  double reduced = std::fmod(angle, kTwoPi);
  if (reduced < 0) reduced += kTwoPi;
  return reduced >= kTwoPi ? 0.0 : reduced;
}

}  // namespace

CEllipArc engineArcOf(const GkGeCircArc2d& arc) {
  const GkGePoint2d centre = arc.center();
  const double radius = arc.radius();
  const double reference = arc.refVec().angle();
  const double startAngle = arc.startAng();
  const double endAngle = arc.endAng();
  // A clockwise arc covers, counter-clockwise, the angles from reference - end to reference - start.
  const double start = reducedAngle(arc.isClockWise() ? reference - endAngle : reference + startAngle);
  double sweep = endAngle - startAngle;
  if (sweep < 0) sweep += kTwoPi;
  sweep = std::min(sweep, kTwoPi);
  // Built from its axes, so that a radius however small keeps its own geometry.
  return CEllipArc(lifted(centre), ZqGeVector3d(radius, 0, 0), ZqGeVector3d(0, radius, 0), start, start + sweep);
}

CEllipArc engineArcOf(const GkGeEllipArc2d& arc) {
  const GkGeVector2d major = arc.majorAxis() * arc.majorRadius();
  const GkGeVector2d minor = arc.minorAxis() * arc.minorRadius();
  return CEllipArc(lifted(arc.center()), ZqGeVector3d(major.x, major.y, 0), ZqGeVector3d(minor.x, minor.y, 0),
                   arc.startAng(), arc.endAng());
}

WqGeCurve2d::WqGeCurve2d(const ZqGeCurve2d& curve) {
  const ZqGeEntity2dImp* holder = curve.imp();
  if (holder == nullptr) return;
  try {
    switch (holder->Type()) {
      case ZqGe::kCircArc2d:
        curve_ = &inPlace_.emplace<CEllipArc>(engineArcOf(holder->GetGkGeCircArc2d()));
        break;
      case ZqGe::kEllipArc2d:
        curve_ = &inPlace_.emplace<CEllipArc>(engineArcOf(holder->GetGkGeEllipArc2d()));
        break;
      case ZqGe::kLineSeg2d: {
        const GkGeLineSeg2d& segment = holder->GetGkGeLineSeg2d();
        curve_ = &inPlace_.emplace<CLine>(lifted(segment.startPoint()), lifted(segment.endPoint()));
        break;
      }
      case ZqGe::kPolyline2d:
        curve_ = WqGePolylineCompanion::of(curve);
        break;
      default:
        break;
    }
  } catch (const GkError&) {
    // A holder whose object is not of its id's kind: the kernel answers instead.
    inPlace_.emplace<std::monostate>();
    curve_ = nullptr;
  }
}

WqGeCurve2d::WqGeCurve2d(std::unique_ptr<CCurve> curve) noexcept : owned_(std::move(curve)), curve_(owned_.get()) {}

WqGeCurve2d::~WqGeCurve2d() = default;

bool WqGeCurve2d::pointAt(double t, ZqGePoint2d& point) const {
  ZqGePoint3d p;
  if (!isUsable(t) || curve_->Evaluate(t, p) != kGeoOk || !isUsable(p)) return false;
  point = flattened(p);
  return true;
}

bool WqGeCurve2d::paramOf(const ZqGePoint2d& point, double& t) const {
  ZqGePoint3d foot;
  double distance = 0.0;
  if (!isUsable(point)) return false;
  return curve_->ProjectPoint(lifted(point), foot, t, distance, kProjectionTolerance, kGeoInfinity) == kGeoOk &&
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
  if (!isUsable(t) || curve_->EvaluateWithTangent(t, p, d) != kGeoOk || !isUsable(d)) return false;
  derivative = ZqGeVector2d(d.x, d.y);
  return true;
}

bool WqGeCurve2d::closestPoint(const ZqGePoint2d& point, ZqGePoint2d& closest) const {
  ZqGePoint3d foot;
  double t = 0.0;
  double distance = 0.0;
  if (!isUsable(point) || curve_->ClosestPoint(lifted(point), foot, t, distance, false) != kGeoOk || !isUsable(foot))
    return false;
  closest = flattened(foot);
  return true;
}

bool WqGeCurve2d::startPoint(ZqGePoint2d& point) const {
  ZqGePoint3d p;
  if (curve_->StartPoint(p) != kGeoOk || !isUsable(p)) return false;
  point = flattened(p);
  return true;
}

bool WqGeCurve2d::endPoint(ZqGePoint2d& point) const {
  ZqGePoint3d p;
  if (curve_->EndPoint(p) != kGeoOk || !isUsable(p)) return false;
  point = flattened(p);
  return true;
}

bool WqGeCurve2d::lengthAt(double t, double& length) const {
  return isUsable(t) && curve_->ArcLengthAt(t, length) == kGeoOk && isUsable(length);
}

bool WqGeCurve2d::paramAtLength(double s, double& t) const {
  return isUsable(s) && curve_->ParamAtLength(s, t) == kGeoOk && isUsable(t);
}

std::unique_ptr<CCurve> InnerNewCCurve(const ZqGeCurve2d& curve) {
  const WqGeCurve2d view(curve);
  if (!view) return nullptr;
  return std::unique_ptr<CCurve>(view.curve()->Clone());
}

std::unique_ptr<WqGeCurve2d> InnerNewNurbsCurve(const ZqGeCurve2d& curve) {
  return WqGeNurbsEngine::newNurbsCurve(curve);
}
