#pragma once

// The abstract 2D point entity: an entity that stands for one point. Every member is defined here, inline, so that
// the class's virtual table is emitted only where a concrete point class is built (see GkGeEntity2dImpl.h).

#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/GkGeEntity2dImpl.h"

class GkGePointEnt2dImpl : public GkGeEntity2dImpl {
 public:
  GkGePointEnt2dImpl() = default;
  GkGePointEnt2dImpl(const GkGePointEnt2dImpl&) = default;
  GkGePointEnt2dImpl& operator=(const GkGePointEnt2dImpl&) = default;

  /// kPointEnt2d, else the root's answer.
  bool isKindOf(ZqGe::EntityId id) const override { return id == ZqGe::kPointEnt2d || GkGeEntity2dImpl::isKindOf(id); }
  ZqGe::EntityId type() const override { return ZqGe::kPointEnt2d; }
  /// The abstract kind has no copy: not-implemented report, null if the error function returns.
  [[nodiscard]] GkGeEntity2dImpl* copy() const override {
    return geNotImplemented("GkGePointEnt2dImpl::copy", type(), nullptr);
  }
  /// The point the entity stands for. Not implemented here: (0, 0) if the error function returns.
  virtual GkGePoint2d point2d() const { return geNotImplemented("GkGePointEnt2dImpl::point2d", type(), GkGePoint2d()); }
};
