#pragma once

// A fixed position in space: the point entity that a curve degenerates to.

#include "foundation/entity/GkGePointEnt3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGePosition3dImpl : public GkGePointEnt3dImpl {
 public:
  KVGE_POOLED(GkGePosition3dImpl)

  explicit GkGePosition3dImpl(const GkGePoint3d& point) : point_(point) {}
  GkGePosition3dImpl(const GkGePosition3dImpl&) = default;
  GkGePosition3dImpl& operator=(const GkGePosition3dImpl&) = default;
  ~GkGePosition3dImpl() override;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Both positions, within tol.equalPoint.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// The stored point.
  GkGePoint3d point3d() const override;
  using GkGePointEnt3dImpl::point3d;

  virtual GkGePosition3dImpl& set(double x, double y, double z);
  virtual GkGePosition3dImpl& set(const GkGePoint3d& point);

 private:
  GkGePoint3d point_;
};
