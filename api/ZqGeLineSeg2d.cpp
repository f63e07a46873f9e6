/*
 * Exported 2D line segment that forwards to a kernel segment behind its holder, converting points
 * in both directions. Start, middle and end are asked of the kernel on each call, so nothing
 * cached here has to be refreshed after set or an assignment.
 */
#include <KvGe/ZqGeLineSeg2d.h>

#include "api/WqGeEntity2dHolders.h"
#include "api/WqGeKernelTwins.h"
#include "curves/2d/GkGeLineSeg2d.h"

using WqGeKernelTwins::toExported;
using WqGeKernelTwins::toKernel;

ZqGeLineSeg2d::ZqGeLineSeg2d() : ZqGeLinearEnt2d(std::make_unique<ZqGeEntity2dImp>(ZqGe::kLineSeg2d)) {}

// The untyped pointer must be a kernel segment, because the accessor casts to that class without
// checking, and a holder with this id deletes its object.
ZqGeLineSeg2d::ZqGeLineSeg2d(void* kernelSegment)
    : ZqGeLinearEnt2d(WqGeEntity2dHolders::adopt(ZqGe::kLineSeg2d, kernelSegment)) {}

ZqGeLineSeg2d::ZqGeLineSeg2d(const ZqGePoint2d& start, const ZqGePoint2d& end)
    : ZqGeLinearEnt2d(WqGeEntity2dHolders::make<GkGeLineSeg2d>(ZqGe::kLineSeg2d, toKernel(start), toKernel(end))) {}

ZqGeLineSeg2d::ZqGeLineSeg2d(const ZqGeLineSeg2d& other) = default;

ZqGeLineSeg2d::~ZqGeLineSeg2d() = default;

ZqGeLineSeg2d& ZqGeLineSeg2d::operator=(const ZqGeLineSeg2d& other) {
  ZqGeEntity2d::operator=(other);
  return *this;
}

ZqGeLineSeg2d& ZqGeLineSeg2d::set(const ZqGePoint2d& start, const ZqGePoint2d& end) {
  holder().GetGkGeLineSeg2d().set(toKernel(start), toKernel(end));
  return *this;
}

ZqGePoint2d ZqGeLineSeg2d::startPoint() const { return toExported(holder().GetGkGeLineSeg2d().startPoint()); }
ZqGePoint2d ZqGeLineSeg2d::midPoint() const { return toExported(holder().GetGkGeLineSeg2d().midPoint()); }
ZqGePoint2d ZqGeLineSeg2d::endPoint() const { return toExported(holder().GetGkGeLineSeg2d().endPoint()); }
