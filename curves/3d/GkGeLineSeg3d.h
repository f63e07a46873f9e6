#pragma once

// The public handle of the 3D segment.

#include "curves/3d/GkGeLineSeg3dImpl.h"
#include "curves/3d/GkGeLinearEnt3d.h"

class GkGeLineSeg3d : public GkGeLinearEnt3d {
 public:
  /// Point and direction zero, over [0, 1].
  GkGeLineSeg3d();
  /// From `start` to `end`.
  GkGeLineSeg3d(const GkGePoint3d& start, const GkGePoint3d& end);
  /// A copy of the other's segment.
  GkGeLineSeg3d(const GkGeLineSeg3d& other) = default;
  GkGeLineSeg3d& operator=(const GkGeLineSeg3d& other) = default;

  GkGeLineSeg3d& set(const GkGePoint3d& start, const GkGePoint3d& end) {
    segmentImpl().set(start, end);
    return *this;
  }
  GkGePoint3d startPoint() const { return segmentImpl().startPoint(); }
  GkGePoint3d midPoint() const { return segmentImpl().midPoint(); }
  GkGePoint3d endPoint() const { return segmentImpl().endPoint(); }
  /// Restricts the segment to `interval` (bounded; else false and nothing changes).
  bool setInterval(const GkGeInterval& interval) { return segmentImpl().setInterval(interval); }

  /// The object held (checked to be a segment).
  GkGeLineSeg3dImpl& segmentImpl() const { return implAs<GkGeLineSeg3dImpl>(ZqGe::kLineSeg3d); }
};
