#pragma once

// The 2D ray: the half line from its point along its direction, parameters [0, +inf).

#include "curves/2d/GkGeLinearEnt2dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeRay2dImpl : public GkGeLinearEnt2dImpl {
 public:
  KVGE_POOLED(GkGeRay2dImpl)

  /// From the origin along (1, 0).
  GkGeRay2dImpl() : GkGeLinearEnt2dImpl(GkGePoint2d::kOrigin, GkGeVector2d::kXAxis) {}
  /// From `point` along `direction`.
  GkGeRay2dImpl(const GkGePoint2d& point, const GkGeVector2d& direction) : GkGeLinearEnt2dImpl(point, direction) {}
  GkGeRay2dImpl(const GkGeRay2dImpl&) = default;
  GkGeRay2dImpl& operator=(const GkGeRay2dImpl&) = default;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// On the supporting line and not behind the base point (the base itself within tol counts).
  bool isOn(const GkGePoint2d& point, const GkGeTol& tol) const override;
  using GkGeLinearEnt2dImpl::isOn;
  /// [0, +inf): bounded below only.
  void getInterval(GkGeInterval& interval) const override;
  using GkGeLinearEnt2dImpl::getInterval;
  /// The base point.
  bool hasStartPoint(GkGePoint2d& point) const override;
  /// A ray has no end.
  bool hasEndPoint(GkGePoint2d& point) const override;
  /// As the linear entity's, except that a crossing behind the base point is refused unless it is the base point
  /// within tol (then `point` stays).
  bool intersectWith(const GkGeLinearEnt2dImpl& other, GkGePoint2d& point, const GkGeTol& tol) const override;

  /// point := p1, direction := p2 - p1.
  virtual GkGeRay2dImpl& set(const GkGePoint2d& p1, const GkGePoint2d& p2);
  /// Stores both.
  virtual GkGeRay2dImpl& set(const GkGePoint2d& point, const GkGeVector2d& direction);
};
