/*
 * Exports a kernel bounding block as an entity of its own: the base class keeps the holder, and
 * the corners are converted to exported points as they are read.
 */
#include <KvGe/ZqGeBoundBlock2d.h>

#include "api/WqGeEntity2dHolders.h"
#include "api/WqGeKernelTwins.h"
#include "curves/2d/GkGeBoundBlock2d.h"

using WqGeKernelTwins::toExported;

ZqGeBoundBlock2d::ZqGeBoundBlock2d() : ZqGeEntity2d(std::make_unique<ZqGeEntity2dImp>(ZqGe::kBoundBlock2d)) {}

// Ownership of `kernelBlock` passes to the new holder, so the caller must not delete it
// afterwards.
ZqGeBoundBlock2d::ZqGeBoundBlock2d(void* kernelBlock)
    : ZqGeEntity2d(WqGeEntity2dHolders::adopt(ZqGe::kBoundBlock2d, kernelBlock)) {}

ZqGeBoundBlock2d::ZqGeBoundBlock2d(const ZqGeBoundBlock2d& other) = default;

ZqGeBoundBlock2d::~ZqGeBoundBlock2d() = default;

ZqGeBoundBlock2d& ZqGeBoundBlock2d::operator=(const ZqGeBoundBlock2d& other) {
  ZqGeEntity2d::operator=(other);
  return *this;
}

void ZqGeBoundBlock2d::getMinMaxPoints(ZqGePoint2d& minPoint, ZqGePoint2d& maxPoint) const {
  GkGePoint2d low, high;
  holder().GetGkGeBoundBlock2d().getMinMaxPoints(low, high);
  minPoint = toExported(low);
  maxPoint = toExported(high);
}
