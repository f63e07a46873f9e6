#include <KvGe/GkError.h>
#include <KvGe/ZqGeLinearEnt2d.h>

#include <cmath>

#include "api/WqGeEntity2dHolders.h"
#include "api/WqGeKernelTwins.h"
#include "curves/2d/GkGeLinearEnt2d.h"
#include "platform/KvDebug.h"

using WqGeKernelTwins::toExported;
using WqGeKernelTwins::toKernel;

ZqGeLinearEnt2d::ZqGeLinearEnt2d() noexcept = default;

ZqGeLinearEnt2d::ZqGeLinearEnt2d(std::unique_ptr<ZqGeEntity2dImp> imp) noexcept : ZqGeCurve2d(std::move(imp)) {}

ZqGeLinearEnt2d::ZqGeLinearEnt2d(const ZqGeLinearEnt2d& other) = default;

ZqGeLinearEnt2d::~ZqGeLinearEnt2d() = default;

ZqGeLinearEnt2d& ZqGeLinearEnt2d::operator=(const ZqGeLinearEnt2d& other) {
  ZqGeEntity2d::operator=(other);
  return *this;
}

bool ZqGeLinearEnt2d::holdsStraightEntity() const { return WqGeEntity2dHolders::holdsKind(*this, ZqGe::kLinearEnt2d); }

ZqGeLinearEnt2d& ZqGeLinearEnt2d::transformBy(const ZqGeMatrix2d& matrix) {
  holder().GetGkGeLinearEnt2d().transformBy(toKernel(matrix));
  return *this;
}

bool ZqGeLinearEnt2d::intersectWith(const ZqGeLinearEnt2d& other, ZqGePoint2d& point, const ZqGeTol& tol) const {
  if (!holdsStraightEntity() || !other.holdsStraightEntity()) return false;
  GkGePoint2d crossing = toKernel(point);  // the kernel leaves it untouched for parallel entities
  const bool within =
      holder().GetGkGeLinearEnt2d().intersectWith(other.holder().GetGkGeLinearEnt2d(), crossing, toKernel(tol));
  // Entities through points at infinity can meet at no point that a double holds: no crossing, point untouched.
  if (!std::isfinite(crossing.x) || !std::isfinite(crossing.y)) return false;
  point = toExported(crossing);
  return within;
}

bool ZqGeLinearEnt2d::isParallelTo(const ZqGeLinearEnt2d& other, const ZqGeTol& tol) const {
  // Callers read "true" as the safe answer here: a direction that cannot be normalised is taken as parallel.
  try {
    if (!holdsStraightEntity() || !other.holdsStraightEntity()) return false;
    return holder().GetGkGeLinearEnt2d().isParallelTo(other.holder().GetGkGeLinearEnt2d(), toKernel(tol));
  } catch (const GkError&) {
    KV_DEBUG_REPORT(L"ZqGeLinearEnt2d::isParallelTo 出现异常，被捕获，并做了特殊处理");
    return true;
  } catch (...) {
    return true;
  }
}
