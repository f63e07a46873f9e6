#pragma once

// The exported 2D ray: from its base point along its direction, parameters [0, +inf).

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeLinearEnt2d.h>
#include <KvGe/ZqGePoint2d.h>

class KVGE_API ZqGeRay2d : public ZqGeLinearEnt2d {
 public:
  /// From the origin along (1, 0).
  ZqGeRay2d();
  /// From `p1` along p2 - p1 (not normalised).
  ZqGeRay2d(const ZqGePoint2d& p1, const ZqGePoint2d& p2);
  /// Has the other's id and a copy of its geometry.
  ZqGeRay2d(const ZqGeRay2d& other);
  ~ZqGeRay2d() override;

  /// The entity rule: the geometry is copied when both have the same id; nothing happens otherwise.
  ZqGeRay2d& operator=(const ZqGeRay2d& other);
};
