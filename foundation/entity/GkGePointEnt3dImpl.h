#pragma once

// The abstract 3D point entity: an entity that stands for one point. Every member is defined here, inline, so that
// the class's virtual table is emitted only where a concrete point class is built.

#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/GkGeEntity3dImpl.h"

class GkGePointEnt3dImpl : public GkGeEntity3dImpl {
 public:
  GkGePointEnt3dImpl() = default;
  GkGePointEnt3dImpl(const GkGePointEnt3dImpl&) = default;
  GkGePointEnt3dImpl& operator=(const GkGePointEnt3dImpl&) = default;

  /// kPointEnt3d, else the root's answer.
  bool isKindOf(ZqGe::EntityId id) const override { return id == ZqGe::kPointEnt3d || GkGeEntity3dImpl::isKindOf(id); }
  ZqGe::EntityId type() const override { return ZqGe::kPointEnt3d; }
  /// The abstract kind has no copy: not-implemented report, null if the error function returns.
  [[nodiscard]] GkGeEntity3dImpl* copy() const override {
    return geNotImplemented("GkGePointEnt3dImpl::copy", type(), nullptr);
  }
  /// The point the entity stands for. Not implemented here: (0, 0, 0) if the error function returns.
  virtual GkGePoint3d point3d() const { return geNotImplemented("GkGePointEnt3dImpl::point3d", type(), GkGePoint3d()); }
  /// `point3d()`, also written to `point`.
  virtual GkGePoint3d point3d(GkGePoint3d& point) const {
    point = point3d();
    return point;
  }
};
