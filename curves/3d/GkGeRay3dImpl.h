#pragma once

// The 3D ray: the points P + t * D for t >= 0. Reversing it turns it round about P.

#include "curves/3d/GkGeLinearEnt3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeRay3dImpl : public GkGeLinearEnt3dImpl {
 public:
  KVGE_POOLED(GkGeRay3dImpl)

  /// Point and direction zero.
  GkGeRay3dImpl() = default;
  /// The ray from `point` along `direction`.
  GkGeRay3dImpl(const GkGePoint3d& point, const GkGeVector3d& direction) : GkGeLinearEnt3dImpl(point, direction) {}
  GkGeRay3dImpl(const GkGeRay3dImpl&) = default;
  GkGeRay3dImpl& operator=(const GkGeRay3dImpl&) = default;
  ~GkGeRay3dImpl() override;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// On the supporting line, and P itself or ahead of it.
  bool isOn(const GkGePoint3d& point, const GkGeTol& tol) const override;
  using GkGeLinearEnt3dImpl::isOn;
  /// Bounded below at 0, unbounded above.
  void getInterval(GkGeInterval& interval) const override;
  using GkGeLinearEnt3dImpl::getInterval;
  /// P; a ray has no end point.
  bool hasStartPoint(GkGePoint3d& point) const override;
  bool hasEndPoint(GkGePoint3d& point) const override;

  /// point := p1, direction := p2 - p1.
  virtual GkGeRay3dImpl& set(const GkGePoint3d& p1, const GkGePoint3d& p2);
  /// Stores both.
  virtual GkGeRay3dImpl& set(const GkGePoint3d& point, const GkGeVector3d& direction);
};
