/*
 * Exported 2D line whose geometry lives in a kernel line behind the holder; construction and set
 * convert the points and leave the rest to the kernel. Points may also come in 3D, converted by
 * toKernel2d. The mirroring factory of the exported matrix is defined here too, because it needs
 * the line's holder.
 */
#include <KvGe/ZqGeLine2d.h>
#include <KvGe/ZqGeMatrix2d.h>

#include "api/WqGeEntity2dHolders.h"
#include "api/WqGeKernelTwins.h"
#include "curves/2d/GkGeLine2d.h"

using WqGeKernelTwins::toExported;
using WqGeKernelTwins::toKernel;
using WqGeKernelTwins::toKernel2d;

ZqGeLine2d::ZqGeLine2d() : ZqGeLinearEnt2d(std::make_unique<ZqGeEntity2dImp>(ZqGe::kLine2d)) {}

ZqGeLine2d::ZqGeLine2d(const ZqGePoint2d& p1, const ZqGePoint2d& p2)
    : ZqGeLinearEnt2d(WqGeEntity2dHolders::make<GkGeLine2d>(ZqGe::kLine2d, toKernel(p1), toKernel(p2))) {}

ZqGeLine2d::ZqGeLine2d(const ZqGePoint3d& p1, const ZqGePoint3d& p2)
    : ZqGeLinearEnt2d(WqGeEntity2dHolders::make<GkGeLine2d>(ZqGe::kLine2d, toKernel2d(p1), toKernel2d(p2))) {}

ZqGeLine2d::ZqGeLine2d(const ZqGeLine2d& other) = default;

ZqGeLine2d::~ZqGeLine2d() = default;

ZqGeLine2d& ZqGeLine2d::operator=(const ZqGeLine2d& other) {
  ZqGeEntity2d::operator=(other);
  return *this;
}

ZqGeLine2d& ZqGeLine2d::set(const ZqGePoint2d& p1, const ZqGePoint2d& p2) {
  // Rewrites the held kernel line in place, so the holder and its id stay the same.
  holder().GetGkGeLine2d().set(toKernel(p1), toKernel(p2));
  return *this;
}

ZqGeLine2d& ZqGeLine2d::set(const ZqGePoint3d& p1, const ZqGePoint3d& p2) {
  holder().GetGkGeLine2d().set(toKernel2d(p1), toKernel2d(p2));
  return *this;
}

// Declared with the exported matrices, which may not see the exported lines.
ZqGeMatrix2d ZqGeMatrix2d::mirroring(const ZqGeLine2d& line) {
  // Needs a line with a holder, since imp() is dereferenced directly.
  return toExported(GkGeMatrix2d::mirroring(line.imp()->GetGkGeLinearEnt2d()));
}
