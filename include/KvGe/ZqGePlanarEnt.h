#pragma once

// The exported planar entity: the base of the plane. It adds nothing to the surface; the exported points and vectors
// take one to name the coordinate plane they are converted on.

#include <KvGe/ZqGeSurface.h>

class KVGE_API ZqGePlanarEnt : public ZqGeSurface {
 public:
  ~ZqGePlanarEnt() override;
  ZqGePlanarEnt& operator=(const ZqGePlanarEnt& other) = default;

 protected:
  constexpr ZqGePlanarEnt() noexcept = default;
  explicit ZqGePlanarEnt(ZqGeEntity3dImp* imp) noexcept;
  ZqGePlanarEnt(const ZqGePlanarEnt& other) = default;
};
