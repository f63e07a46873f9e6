#pragma once

// The exported surface: the base of the planar entities. It adds nothing to the 3D entity.

#include <KvGe/ZqGeEntity3d.h>

class KVGE_API ZqGeSurface : public ZqGeEntity3d {
 public:
  ~ZqGeSurface() override;
  ZqGeSurface& operator=(const ZqGeSurface& other) = default;

 protected:
  constexpr ZqGeSurface() noexcept = default;
  explicit ZqGeSurface(ZqGeEntity3dImp* imp) noexcept;
  ZqGeSurface(const ZqGeSurface& other) = default;
};
