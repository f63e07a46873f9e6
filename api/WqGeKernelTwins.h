#pragma once

// Conversions between the exported 2D values and their kernel twins. Each pair has the same layout (two or nine
// doubles, no virtual table), so a value converts by std::bit_cast; the asserts below keep the layouts in step.

#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector2d.h>

#include <bit>
#include <type_traits>

#include "foundation/values/GkGeMatrix2d.h"
#include "foundation/values/GkGePoint2d.h"
#include "foundation/values/GkGeTol.h"
#include "foundation/values/GkGeVector2d.h"

static_assert(sizeof(ZqGePoint2d) == sizeof(GkGePoint2d) && sizeof(ZqGePoint2d) == 2 * sizeof(double));
static_assert(sizeof(ZqGeVector2d) == sizeof(GkGeVector2d) && sizeof(ZqGeVector2d) == 2 * sizeof(double));
static_assert(sizeof(ZqGeMatrix2d) == sizeof(GkGeMatrix2d) && sizeof(ZqGeMatrix2d) == 9 * sizeof(double));
static_assert(std::is_trivially_copyable_v<ZqGePoint2d> && std::is_trivially_copyable_v<GkGePoint2d>);
static_assert(std::is_trivially_copyable_v<ZqGeVector2d> && std::is_trivially_copyable_v<GkGeVector2d>);
static_assert(std::is_trivially_copyable_v<ZqGeMatrix2d> && std::is_trivially_copyable_v<GkGeMatrix2d>);

namespace WqGeKernelTwins {

inline GkGePoint2d toKernel(const ZqGePoint2d& p) { return std::bit_cast<GkGePoint2d>(p); }
inline GkGeVector2d toKernel(const ZqGeVector2d& v) { return std::bit_cast<GkGeVector2d>(v); }
inline GkGeMatrix2d toKernel(const ZqGeMatrix2d& m) { return std::bit_cast<GkGeMatrix2d>(m); }
inline GkGeTol toKernel(const ZqGeTol& tol) { return GkGeTol::from(tol); }
/// The x and y of a 3D point; z is dropped.
inline GkGePoint2d toKernel2d(const ZqGePoint3d& p) { return GkGePoint2d(p.x, p.y); }

inline ZqGePoint2d toExported(const GkGePoint2d& p) { return std::bit_cast<ZqGePoint2d>(p); }
inline ZqGeVector2d toExported(const GkGeVector2d& v) { return std::bit_cast<ZqGeVector2d>(v); }
inline ZqGeMatrix2d toExported(const GkGeMatrix2d& m) { return std::bit_cast<ZqGeMatrix2d>(m); }

}  // namespace WqGeKernelTwins
