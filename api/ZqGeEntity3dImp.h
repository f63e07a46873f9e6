#pragma once

// The holder inside every exported 3D entity (internal to the library): the entity-type id, the kernel plane doing
// the geometry, and which coordinate plane the plane was set to by `ZqGePlane::Init`. The library makes holders of
// planes only; a holder of any other id holds nothing.

#include <KvGe/ZqGe.h>

#include <memory>

#include "foundation/entity/GkGePlane.h"

class ZqGeEntity3dImp {
 public:
  /// Which coordinate plane the held plane was set to.
  enum class StandardPlane : int { kNone = 0, kXY = 1, kYZ = 2, kZX = 3, kBuilding = 4 };

  /// A plane holder with its own copy of the XY plane, marked as no coordinate plane.
  ZqGeEntity3dImp();
  /// The same id; for a plane a plane of its own with `other`'s geometry and mark.
  ZqGeEntity3dImp(const ZqGeEntity3dImp& other);
  virtual ~ZqGeEntity3dImp();
  ZqGeEntity3dImp& operator=(const ZqGeEntity3dImp&) = delete;

  ZqGe::EntityId Type() const noexcept { return id_; }
  StandardPlane standardPlane() const noexcept { return standardPlane_; }
  void setStandardPlane(StandardPlane plane) noexcept { standardPlane_ = plane; }
  /// The held plane, or null for a holder of another id.
  GkGePlane* plane() const noexcept { return plane_.get(); }

 private:
  ZqGe::EntityId id_ = ZqGe::kPlane;
  std::unique_ptr<GkGePlane> plane_;
  StandardPlane standardPlane_ = StandardPlane::kBuilding;
};
