/*
 * Forwards the public segment operations to the segment object held, which does the arithmetic.
 */
#include "curves/2d/GkGeLineSeg2d.h"

GkGeLineSeg2d::GkGeLineSeg2d() : GkGeLinearEnt2d(new GkGeLineSeg2dImpl) {}

GkGeLineSeg2d::GkGeLineSeg2d(const GkGePoint2d& start, const GkGePoint2d& end)
    : GkGeLinearEnt2d(new GkGeLineSeg2dImpl(start, end)) {}

GkGeLineSeg2d& GkGeLineSeg2d::operator=(const GkGeLineSeg2d& other) {
  // Both types are tested before `segmentImpl()` is used, since that accessor requires a segment.
  // The in-place copy carries the two parameters along with the point and direction.
  if (type() == ZqGe::kLineSeg2d && other.type() == ZqGe::kLineSeg2d)
    segmentImpl() = other.segmentImpl();
  else
    GkGeEntity2d::operator=(other);
  return *this;
}

GkGeLineSeg2d& GkGeLineSeg2d::set(const GkGePoint2d& start, const GkGePoint2d& end) {
  segmentImpl().set(start, end);
  return *this;
}

GkGePoint2d GkGeLineSeg2d::startPoint() const { return segmentImpl().startPoint(); }

GkGePoint2d GkGeLineSeg2d::midPoint() const { return segmentImpl().midPoint(); }

GkGePoint2d GkGeLineSeg2d::endPoint() const { return segmentImpl().endPoint(); }
