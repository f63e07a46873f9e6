/*
 * Builds rays on a holder of kind kRay2d, which gets the type alone by default, or a kernel ray
 * made from two converted points.
 */
#include <KvGe/ZqGeRay2d.h>

#include "api/WqGeEntity2dHolders.h"
#include "api/WqGeKernelTwins.h"
#include "curves/2d/GkGeRay2d.h"

using WqGeKernelTwins::toKernel;

ZqGeRay2d::ZqGeRay2d() : ZqGeLinearEnt2d(std::make_unique<ZqGeEntity2dImp>(ZqGe::kRay2d)) {}

ZqGeRay2d::ZqGeRay2d(const ZqGePoint2d& p1, const ZqGePoint2d& p2)
    : ZqGeLinearEnt2d(WqGeEntity2dHolders::make<GkGeRay2d>(ZqGe::kRay2d, toKernel(p1), toKernel(p2))) {}

ZqGeRay2d::ZqGeRay2d(const ZqGeRay2d& other) = default;

ZqGeRay2d::~ZqGeRay2d() = default;

ZqGeRay2d& ZqGeRay2d::operator=(const ZqGeRay2d& other) {
  // Assignment goes straight to ZqGeEntity2d, past ZqGeLinearEnt2d.
  ZqGeEntity2d::operator=(other);
  return *this;
}
