#pragma once

// The exported unbounded 2D line: a point and a direction; parameter t is the point point + t * direction.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeLinearEnt2d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>

class KVGE_API ZqGeLine2d : public ZqGeLinearEnt2d {
 public:
  /// Point and direction zero.
  ZqGeLine2d();
  /// The line through `p1` along p2 - p1 (not normalised; equal points give a zero direction, and nothing is
  /// raised here).
  ZqGeLine2d(const ZqGePoint2d& p1, const ZqGePoint2d& p2);
  /// The same with the x and y of each point; z is dropped.
  ZqGeLine2d(const ZqGePoint3d& p1, const ZqGePoint3d& p2);
  /// Has the other's id and a copy of its geometry.
  ZqGeLine2d(const ZqGeLine2d& other);
  ~ZqGeLine2d() override;

  /// The entity rule: the geometry is copied when both have the same id; nothing happens otherwise.
  ZqGeLine2d& operator=(const ZqGeLine2d& other);

  /// The line through `p1` along p2 - p1; returns this line.
  ZqGeLine2d& set(const ZqGePoint2d& p1, const ZqGePoint2d& p2);
  /// The same with the x and y of each point; returns this line.
  ZqGeLine2d& set(const ZqGePoint3d& p1, const ZqGePoint3d& p2);
};
