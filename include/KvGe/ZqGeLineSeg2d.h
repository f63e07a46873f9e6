#pragma once

// The exported 2D segment: from its start point (parameter 0) to its end point (parameter 1).

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeLinearEnt2d.h>
#include <KvGe/ZqGePoint2d.h>

class KVGE_API ZqGeLineSeg2d : public ZqGeLinearEnt2d {
 public:
  /// Both ends at the origin.
  ZqGeLineSeg2d();
  /// Takes over `kernelSegment`, a kernel segment handle made on the heap (null: a new default one).
  explicit ZqGeLineSeg2d(void* kernelSegment);
  /// From `start` to `end` (equal points give a segment of length zero).
  ZqGeLineSeg2d(const ZqGePoint2d& start, const ZqGePoint2d& end);
  /// Has the other's id and a copy of its geometry.
  ZqGeLineSeg2d(const ZqGeLineSeg2d& other);
  ~ZqGeLineSeg2d() override;

  /// The entity rule: the geometry is copied when both have the same id; nothing happens otherwise.
  ZqGeLineSeg2d& operator=(const ZqGeLineSeg2d& other);

  /// From `start` to `end`, parameters [0, 1]; returns this segment.
  ZqGeLineSeg2d& set(const ZqGePoint2d& start, const ZqGePoint2d& end);
  /// The points at the two ends and halfway between them.
  ZqGePoint2d startPoint() const;
  ZqGePoint2d midPoint() const;
  ZqGePoint2d endPoint() const;
};
