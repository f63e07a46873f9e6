/*
 * Exported elliptical arc that stores no geometry here: each call reaches the kernel arc through
 * the holder, and points, vectors and matrices are converted with toKernel on the way in and
 * toExported on the way out. The constructors differ only in how the holder gets its arc: a
 * default one made for the id, an existing one handed over, or one built from the given
 * parameters.
 */
#include <KvGe/ZqGeEllipArc2d.h>

#include "api/WqGeEntity2dHolders.h"
#include "api/WqGeKernelTwins.h"
#include "curves/2d/GkGeEllipArc2d.h"
#include "platform/KvDiagnostics.h"

using WqGeKernelTwins::toExported;
using WqGeKernelTwins::toKernel;

ZqGeEllipArc2d::ZqGeEllipArc2d() : ZqGeCurve2d(std::make_unique<ZqGeEntity2dImp>(ZqGe::kEllipArc2d)) {}

// The pointer arrives untyped, so it must really point to a kernel arc: the id is fixed here, and
// the accessor later casts by static_cast alone. A holder with this id also deletes its object in
// its destructor.
ZqGeEllipArc2d::ZqGeEllipArc2d(void* kernelArc)
    : ZqGeCurve2d(WqGeEntity2dHolders::adopt(ZqGe::kEllipArc2d, kernelArc)) {}

ZqGeEllipArc2d::ZqGeEllipArc2d(const ZqGePoint2d& center, const ZqGeVector2d& majorAxis, const ZqGeVector2d& minorAxis,
                               double majorRadius, double minorRadius, double startAngle, double endAngle)
    : ZqGeCurve2d(WqGeEntity2dHolders::make<GkGeEllipArc2d>(ZqGe::kEllipArc2d, toKernel(center), toKernel(majorAxis),
                                                            toKernel(minorAxis), majorRadius, minorRadius, startAngle,
                                                            endAngle)) {}

ZqGeEllipArc2d::ZqGeEllipArc2d(const ZqGeEllipArc2d& other) = default;

ZqGeEllipArc2d::~ZqGeEllipArc2d() = default;

ZqGeEllipArc2d& ZqGeEllipArc2d::operator=(const ZqGeEllipArc2d& other) {
  // Goes straight to the root entity, whose holder assignment overwrites the kernel arc in place
  // when both ids match.
  ZqGeEntity2d::operator=(other);
  return *this;
}

ZqGeEllipArc2d& ZqGeEllipArc2d::transformBy(const ZqGeMatrix2d& matrix) {
  try {
    holder().GetGkGeEllipArc2d().transformBy(toKernel(matrix));
  } catch (...) {
    // Every exception stops here, including the kGeNotInitialized error thrown when the holder has
    // no object. The caller gets the arc back as usual and learns of a failure only from the debug
    // output.
    kvDebugOutput("Kv ZqGeEllipArc2d::transformBy error");
  }
  return *this;
}

// The queries from here on have no try block, so an empty holder's GkError reaches the caller.
ZqGePoint2d ZqGeEllipArc2d::center() const { return toExported(holder().GetGkGeEllipArc2d().center()); }
double ZqGeEllipArc2d::minorRadius() const { return holder().GetGkGeEllipArc2d().minorRadius(); }
double ZqGeEllipArc2d::majorRadius() const { return holder().GetGkGeEllipArc2d().majorRadius(); }
ZqGeVector2d ZqGeEllipArc2d::minorAxis() const { return toExported(holder().GetGkGeEllipArc2d().minorAxis()); }
ZqGeVector2d ZqGeEllipArc2d::majorAxis() const { return toExported(holder().GetGkGeEllipArc2d().majorAxis()); }
double ZqGeEllipArc2d::startAng() const { return holder().GetGkGeEllipArc2d().startAng(); }
double ZqGeEllipArc2d::endAng() const { return holder().GetGkGeEllipArc2d().endAng(); }
ZqGePoint2d ZqGeEllipArc2d::startPoint() const { return toExported(holder().GetGkGeEllipArc2d().startPoint()); }
ZqGePoint2d ZqGeEllipArc2d::endPoint() const { return toExported(holder().GetGkGeEllipArc2d().endPoint()); }
bool ZqGeEllipArc2d::isClockWise() const { return holder().GetGkGeEllipArc2d().isClockWise(); }
