#pragma once

// The public handle of the 2D segment.

#include "curves/2d/GkGeLineSeg2dImpl.h"
#include "curves/2d/GkGeLinearEnt2d.h"

class GkGeLineSeg2d : public GkGeLinearEnt2d {
 public:
  /// Point and direction zero, parameters [0, 1].
  GkGeLineSeg2d();
  /// From `start` (parameter 0) to `end` (parameter 1).
  GkGeLineSeg2d(const GkGePoint2d& start, const GkGePoint2d& end);
  GkGeLineSeg2d(const GkGeLineSeg2d& other) = default;
  /// Copies the segment in place when both hold segments; else the generic assignment.
  GkGeLineSeg2d& operator=(const GkGeLineSeg2d& other);

  /// From `start` to `end`, parameters [0, 1]; returns this handle.
  GkGeLineSeg2d& set(const GkGePoint2d& start, const GkGePoint2d& end);
  /// The points at the two ends and halfway between them.
  GkGePoint2d startPoint() const;
  GkGePoint2d midPoint() const;
  GkGePoint2d endPoint() const;

  /// The object held (checked to be a segment).
  GkGeLineSeg2dImpl& segmentImpl() const { return implAs<GkGeLineSeg2dImpl>(ZqGe::kLineSeg2d); }
};
