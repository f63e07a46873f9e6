#include <KvGe/GkError.h>
#include <KvGe/ZqGeBoundBlock2d.h>
#include <KvGe/ZqGeCurve2d.h>
#include <KvGe/ZqGeEntity2dImp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

#include "api/WqGeCurve2d.h"
#include "api/WqGeKernelTwins.h"
#include "curves/2d/GkGeBoundBlock2d.h"
#include "engine/curves/CExtents.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeErrorCode.h"
#include "foundation/entity/GkGeCurve2d.h"
#include "foundation/entity/GkGeEntity2d.h"
#include "foundation/values/GkGeInterval.h"
#include "foundation/values/GkGeTol.h"
#include "platform/GkArray.h"

using WqGeKernelTwins::toExported;
using WqGeKernelTwins::toKernel;

static_assert(sizeof(ZqGeInterval) == sizeof(GkGeInterval));
static_assert(std::is_trivially_copyable_v<ZqGeInterval> && std::is_trivially_copyable_v<GkGeInterval>);

namespace {

// Intervals that the queries build for the kernel carry this tolerance.
constexpr double kIntervalTolerance = 1e-12;
// A NURBS curve's box: a first box from this many samples sets the sampling tolerance of the second, at this
// fraction of the first box's larger side.
constexpr int kRoughSampleCount = 5;
constexpr double kSampleToleranceFraction = 1.0 / 50;

// A point comparison never asks for less than this many roundings of the coordinates compared.
constexpr double kPointRoundings = 8.0;

void report(bool* ok, bool success) {
  if (ok != nullptr) *ok = success;
}

// No query takes NaN or infinity, or reports them as a success.
bool isUsable(bool) { return true; }
bool isUsable(int) { return true; }
bool isUsable(double v) { return std::isfinite(v); }
bool isUsable(const ZqGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool isUsable(const ZqGeVector2d& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Runs `ask` on the curve's kernel object; a kernel error (GkError) or a result that is not finite gives `fallback`.
// `ok`, when given, says which. Memory running out is no answer of the curve's: that error reaches the caller.
template <class Result, class Ask>
Result askKernel(const ZqGeCurve2d& curve, Result fallback, bool* ok, Ask&& ask) {
  report(ok, false);
  const ZqGeEntity2dImp* holder = curve.imp();
  if (holder == nullptr) return fallback;
  try {
    Result result = ask(holder->GetGkGeCurve2d());
    if (!isUsable(result)) return fallback;
    report(ok, true);
    return result;
  } catch (const GkError& error) {
    if (error.code() == kGeOutOfMemory) throw;
    return fallback;
  }
}

bool isLineOrRay(ZqGe::EntityId id) { return id == ZqGe::kLine2d || id == ZqGe::kRay2d; }

ZqGeBoundBlock2d blockOf(const GkGePoint2d& minPoint, const GkGePoint2d& maxPoint) {
  auto block = std::make_unique<GkGeBoundBlock2d>();
  block->set(minPoint, maxPoint);
  ZqGeBoundBlock2d result(block.get());
  (void)block.release();  // the handle owns it now
  return result;
}

// The box of sample points, as min and max corners; false when there are none.
bool boxOfSamples(const GkArray<GkGePoint2d>& points, GkGePoint2d& minPoint, GkGePoint2d& maxPoint) {
  if (points.isEmpty()) return false;
  minPoint = maxPoint = points[0];
  for (const GkGePoint2d& p : points) {
    minPoint = GkGePoint2d(std::min(minPoint.x, p.x), std::min(minPoint.y, p.y));
    maxPoint = GkGePoint2d(std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y));
  }
  return true;
}

ZqGeBoundBlock2d sampledBlock(const GkGeCurve2d& curve) {
  try {
    GkArray<GkGePoint2d> rough;
    curve.getSamplePoints(kRoughSampleCount, rough);
    GkGePoint2d minPoint;
    GkGePoint2d maxPoint;
    if (!boxOfSamples(rough, minPoint, maxPoint)) return blockOf(GkGePoint2d(), GkGePoint2d());
    // An extent within the roundings of its coordinates (a curve along y = 3e47, whose points round by 3e31) is their
    // noise: a fraction of it would let the sampling pass over any feature along the other axis.
    const auto extent = [](double low, double high) { return isWithinRoundings(low, high) ? 0.0 : high - low; };
    const double approxEps =
        std::max(extent(minPoint.x, maxPoint.x), extent(minPoint.y, maxPoint.y)) * kSampleToleranceFraction;
    GkGeInterval interval(kIntervalTolerance);
    curve.getInterval(interval);
    GkArray<GkGePoint2d> fine;
    GkArray<double> params;
    curve.getSamplePoints(interval.lowerBound(), interval.upperBound(), approxEps, fine, params);
    (void)boxOfSamples(fine, minPoint, maxPoint);
    return blockOf(minPoint, maxPoint);
  } catch (const GkError& error) {
    if (error.code() == kGeOutOfMemory) throw;
    return blockOf(GkGePoint2d(), GkGePoint2d());
  }
}

// The point at `t` of a curve that is not a circular arc, or at a `t` that is not finite (see
// ZqGeCurve2d::evalPoint); out of line, so that the arc's answer shares no return with it.
[[gnu::noinline]] ZqGePoint2d pointOfOtherKinds(const ZqGeCurve2d& curve, double t, bool* ok) {
  report(ok, false);
  if (!isUsable(t)) return ZqGePoint2d(0, 0);
  if (const WqGeCurve2d engine(curve); engine) {
    ZqGePoint2d point(0, 0);
    const bool success = engine.pointAt(t, point);
    report(ok, success);
    return success ? point : ZqGePoint2d(0, 0);
  }
  return askKernel(curve, ZqGePoint2d(0, 0), ok,
                   [&](const GkGeCurve2d& kernel) { return toExported(kernel.evalPoint(t)); });
}

}  // namespace

ZqGeCurve2d::ZqGeCurve2d() noexcept = default;

ZqGeCurve2d::ZqGeCurve2d(std::unique_ptr<ZqGeEntity2dImp> imp) noexcept : ZqGeEntity2d(std::move(imp)) {}

ZqGeCurve2d::ZqGeCurve2d(const ZqGeCurve2d& other) = default;

ZqGeCurve2d::~ZqGeCurve2d() = default;

ZqGeCurve2d& ZqGeCurve2d::operator=(const ZqGeCurve2d& other) {
  ZqGeEntity2d::operator=(other);
  return *this;
}

ZqGePoint2d ZqGeCurve2d::evalPoint(double t, bool* ok) const {
  // A circular arc answers without a wrapper: its point needs no engine arc. Its answer has a return of its own, so
  // that the point stays in registers.
  if (const GkGeCircArc2dImpl* arc = isUsable(t) ? InnerCircArcOf(*this) : nullptr) {
    ZqGePoint2d point(0, 0);
    if (InnerArcPointAt(*arc, t, point)) {
      report(ok, true);
      return point;
    }
    report(ok, false);
    return ZqGePoint2d(0, 0);
  }
  return pointOfOtherKinds(*this, t, ok);
}

double ZqGeCurve2d::paramOf(const ZqGePoint2d& point, const ZqGeTol& /*tol*/, bool* ok) const {
  report(ok, false);
  if (!isUsable(point)) return 0.0;
  if (const WqGeCurve2d engine(*this); engine) {
    double t = 0.0;
    report(ok, engine.paramOf(point, t));
    return std::isfinite(t) ? t : 0.0;  // beyond an end: the unclamped parameter, flagged false
  }
  return askKernel(*this, 0.0, ok, [&](const GkGeCurve2d& kernel) { return kernel.paramOf(toKernel(point)); });
}

double ZqGeCurve2d::distanceTo(const ZqGePoint2d& point, const ZqGeTol& /*tol*/, bool* ok) const {
  report(ok, false);
  if (!isUsable(point)) return 0.0;
  if (const WqGeCurve2d engine(*this); engine) {
    double length = 0.0;
    const bool success = engine.lengthToPoint(point, length);
    report(ok, success);
    return success ? length : 0.0;
  }
  if (const std::unique_ptr<WqGeCurve2d> nurbs = InnerNewNurbsCurve(*this); nurbs && *nurbs) {
    double length = 0.0;
    const bool success = nurbs->lengthToPoint(point, length);
    report(ok, success);
    return success ? length : 0.0;
  }
  return askKernel(*this, 0.0, ok, [&](const GkGeCurve2d& kernel) { return kernel.distanceTo(toKernel(point)); });
}

double ZqGeCurve2d::paramOfDis(double s, bool* ok) const {
  report(ok, false);
  const WqGeCurve2d engine(*this);
  double t = 0.0;
  if (!engine || !engine.paramAtLength(s, t)) return 0.0;
  report(ok, true);
  return t;
}

double ZqGeCurve2d::distanceOfParam(double t, bool* ok) const {
  report(ok, false);
  if (!isUsable(t)) return 0.0;
  if (const WqGeCurve2d engine(*this); engine) {
    double length = 0.0;
    const bool success = engine.lengthAt(t, length);
    report(ok, success);
    return success ? length : 0.0;
  }
  return askKernel(*this, 0.0, ok, [&](const GkGeCurve2d& kernel) {
    GkGeInterval interval(kIntervalTolerance);
    kernel.getInterval(interval);
    return kernel.length(interval.lowerBound(), t, GkGeContext::gTol.equalPoint());
  });
}

ZqGeVector2d ZqGeCurve2d::getFirstDeriv(double t, bool* ok) const {
  report(ok, false);
  if (!isUsable(t)) return ZqGeVector2d(0, 0);
  if (const WqGeCurve2d engine(*this); engine) {
    ZqGeVector2d derivative(0, 0);
    const bool success = engine.firstDerivative(t, derivative);
    report(ok, success);
    return success ? derivative : ZqGeVector2d(0, 0);
  }
  bool asked = false;
  GkArray<GkGeVector2d> derivatives;
  (void)askKernel(*this, 0, &asked, [&](const GkGeCurve2d& kernel) {
    (void)kernel.evalPoint(t, 1, derivatives);
    return 0;
  });
  const bool success = asked && derivatives.length() >= 1 && isUsable(toExported(derivatives[0]));
  report(ok, success);
  return success ? toExported(derivatives[0]) : ZqGeVector2d(0, 0);
}

ZqGePoint2d ZqGeCurve2d::closestPointTo(const ZqGePoint2d& point, const ZqGeTol& /*tol*/, bool* ok) const {
  report(ok, false);
  if (!isUsable(point)) return ZqGePoint2d(0, 0);
  if (const WqGeCurve2d engine(*this); engine) {
    ZqGePoint2d closest(0, 0);
    const bool success = engine.closestPoint(point, closest);
    report(ok, success);
    return success ? closest : ZqGePoint2d(0, 0);
  }
  if (const std::unique_ptr<WqGeCurve2d> nurbs = InnerNewNurbsCurve(*this); nurbs && *nurbs) {
    ZqGePoint2d closest(0, 0);
    const bool success = nurbs->closestPoint(point, closest);
    report(ok, success);
    return success ? closest : ZqGePoint2d(0, 0);
  }
  return askKernel(*this, ZqGePoint2d(0, 0), ok,
                   [&](const GkGeCurve2d& kernel) { return toExported(kernel.closestPointTo(toKernel(point))); });
}

bool ZqGeCurve2d::hasStartPoint(ZqGePoint2d& point) const {
  if (const WqGeCurve2d engine(*this); engine) return engine.startPoint(point);
  return askKernel(*this, false, nullptr, [&](const GkGeCurve2d& kernel) {
    GkGePoint2d start;
    if (!kernel.hasStartPoint(start) || !isUsable(toExported(start))) return false;
    point = toExported(start);
    return true;
  });
}

bool ZqGeCurve2d::hasEndPoint(ZqGePoint2d& point) const {
  if (const WqGeCurve2d engine(*this); engine) return engine.endPoint(point);
  return askKernel(*this, false, nullptr, [&](const GkGeCurve2d& kernel) {
    GkGePoint2d end;
    if (!kernel.hasEndPoint(end) || !isUsable(toExported(end))) return false;
    point = toExported(end);
    return true;
  });
}

void ZqGeCurve2d::getInterval(ZqGeInterval& interval) const {
  if (const WqGeCurve2d engine(*this); engine) {
    interval.set(engine.curve()->StartParam(), engine.curve()->EndParam());
    return;
  }
  InnerGetInterval(interval);
}

bool ZqGeCurve2d::isOn(const ZqGePoint2d& point, const ZqGeTol& tol) const {
  if (imp() != nullptr && isLineOrRay(imp()->Type())) {
    bool answered = false;
    const bool on = askKernel(*this, false, &answered, [&](const GkGeCurve2d& kernel) {
      return static_cast<const GkGeEntity2d&>(kernel).isOn(toKernel(point), toKernel(tol));
    });
    return answered && on;
  }
  bool found = false;
  const ZqGePoint2d closest = closestPointTo(point, tol, &found);
  if (!found) return false;
  // The point and its foot are known only to the rounding of their coordinates: a tolerance below that would
  // reject the curve's own points far from the origin.
  const double magnitude = std::max({std::abs(point.x), std::abs(point.y), std::abs(closest.x), std::abs(closest.y)});
  const double least = kPointRoundings * std::numeric_limits<double>::epsilon() * magnitude;
  return std::hypot(closest.x - point.x, closest.y - point.y) < std::max(tol.equalPoint(), least);
}

bool ZqGeCurve2d::getPointAtDist_NurbCurve2d(double s, ZqGePoint2d& point) const {
  if (imp() == nullptr || imp()->Type() != ZqGe::kNurbCurve2d) return false;
  const std::unique_ptr<WqGeCurve2d> nurbs = InnerNewNurbsCurve(*this);
  double t = 0.0;
  if (!nurbs || !*nurbs || !nurbs->paramAtLength(s, t)) return false;
  return nurbs->pointAt(t, point);
}

ZqGePoint2d ZqGeCurve2d::InnerEvalPoint(double t) const { return toExported(holder().GetGkGeCurve2d().evalPoint(t)); }

void ZqGeCurve2d::InnerGetInterval(ZqGeInterval& interval) const {
  try {
    GkGeInterval kernelInterval(kIntervalTolerance);
    holder().GetGkGeCurve2d().getInterval(kernelInterval);
    interval = std::bit_cast<ZqGeInterval>(kernelInterval);
  } catch (const GkError& error) {
    if (error.code() == kGeOutOfMemory) throw;
    interval.set(0.0, 0.0);
  }
}

void ZqGeCurve2d::InnerGetSamplePoints(double from, double to, double approxEps, ZqArray<ZqGePoint2d>& points,
                                       ZqArray<double>& params) const {
  GkArray<GkGePoint2d> kernelPoints;
  GkArray<double> kernelParams;
  try {
    holder().GetGkGeCurve2d().getSamplePoints(from, to, approxEps, kernelPoints, kernelParams);
  } catch (const GkError& error) {
    if (error.code() == kGeOutOfMemory) throw;
    return;
  }
  for (const GkGePoint2d& p : kernelPoints) points.append(toExported(p));
  for (double t : kernelParams) params.append(t);
}

void ZqGeCurve2d::InnerGetSamplePoints(double approxEps, ZqArray<ZqGePoint2d>& points, ZqArray<double>& params) const {
  ZqGeInterval interval;
  InnerGetInterval(interval);
  InnerGetSamplePoints(interval.lowerBound(), interval.upperBound(), approxEps, points, params);
}

ZqGeBoundBlock2d ZqGeCurve2d::orthoBoundBlock() const {
  if (const WqGeCurve2d engine(*this); engine) {
    CExtents extents;
    if (engine.curve()->AddExtents(true, false, extents, nullptr) == kGeoOk && !extents.IsEmpty())
      return blockOf(GkGePoint2d(extents.XMin(), extents.YMin()), GkGePoint2d(extents.XMax(), extents.YMax()));
    return ZqGeBoundBlock2d();
  }
  if (imp() != nullptr && imp()->Type() == ZqGe::kNurbCurve2d) return sampledBlock(holder().GetGkGeCurve2d());
  return ZqGeBoundBlock2d();
}
