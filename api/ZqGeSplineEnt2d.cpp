/*
 * Answers a spline's parameter range and end points from the kernel spline in its holder, but only
 * when the entity's type is kNurbCurve2d. Other kinds get 0.0 and the origin, so these values
 * alone don't show that a curve was read.
 */
#include <KvGe/GkError.h>
#include <KvGe/ZqGeSplineEnt2d.h>

#include "api/WqGeKernelTwins.h"
#include "curves/2d/GkGeSplineEnt2d.h"
#include "foundation/context/GkGeErrorCode.h"

using WqGeKernelTwins::toExported;

ZqGeSplineEnt2d::ZqGeSplineEnt2d() noexcept = default;

ZqGeSplineEnt2d::ZqGeSplineEnt2d(std::unique_ptr<ZqGeEntity2dImp> imp) noexcept : ZqGeCurve2d(std::move(imp)) {}

ZqGeSplineEnt2d::ZqGeSplineEnt2d(const ZqGeSplineEnt2d& other) = default;

ZqGeSplineEnt2d::~ZqGeSplineEnt2d() = default;

ZqGeSplineEnt2d& ZqGeSplineEnt2d::operator=(const ZqGeSplineEnt2d& other) {
  ZqGeEntity2d::operator=(other);
  return *this;
}

namespace {

bool holdsNurbs(const ZqGeEntity2d& entity) { return entity.Type() == ZqGe::kNurbCurve2d; }

// A NURBS curve's end point, or the origin when the kernel cannot give it.
template <class End>
ZqGePoint2d nurbsEnd(const ZqGeEntity2dImp& holder, End end) {
  try {
    // The kernel call and the conversion both run inside the try, so a GkError from either is
    // handled below.
    return toExported(end(holder.GetGkGeSplineEnt2d()));
  } catch (const GkError& error) {
    if (error.code() == kGeOutOfMemory) throw;  // no fault of the curve's: the caller hears of it
    return ZqGePoint2d::kOrigin;
  }
}

}  // namespace

double ZqGeSplineEnt2d::startParam() const {
  // Unlike the end points, the parameters have no fallback for a kernel error: a GkError goes on
  // to the caller.
  return holdsNurbs(*this) ? holder().GetGkGeSplineEnt2d().startParam() : 0.0;
}

double ZqGeSplineEnt2d::endParam() const { return holdsNurbs(*this) ? holder().GetGkGeSplineEnt2d().endParam() : 0.0; }

ZqGePoint2d ZqGeSplineEnt2d::startPoint() const {
  // The type is checked before the holder is asked for its spline.
  if (!holdsNurbs(*this)) return ZqGePoint2d::kOrigin;
  return nurbsEnd(holder(), [](const GkGeSplineEnt2d& curve) { return curve.startPoint(); });
}

ZqGePoint2d ZqGeSplineEnt2d::endPoint() const {
  if (!holdsNurbs(*this)) return ZqGePoint2d::kOrigin;
  return nurbsEnd(holder(), [](const GkGeSplineEnt2d& curve) { return curve.endPoint(); });
}
