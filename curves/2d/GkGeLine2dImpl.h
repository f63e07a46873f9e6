#pragma once

// The unbounded 2D line: every parameter lies on it, it has no end points.

#include "curves/2d/GkGeLinearEnt2dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeLine2dImpl : public GkGeLinearEnt2dImpl {
 public:
  KVGE_POOLED(GkGeLine2dImpl)

  /// Point and direction zero.
  GkGeLine2dImpl() = default;
  /// The line through `point` along `direction` (a zero direction is stored as it is).
  GkGeLine2dImpl(const GkGePoint2d& point, const GkGeVector2d& direction) : GkGeLinearEnt2dImpl(point, direction) {}
  /// The supporting line of any linear entity.
  explicit GkGeLine2dImpl(const GkGeLinearEnt2dImpl& entity)
      : GkGeLinearEnt2dImpl(entity.pointOnLine(), entity.rawDirection()) {}
  GkGeLine2dImpl(const GkGeLine2dImpl&) = default;
  GkGeLine2dImpl& operator=(const GkGeLine2dImpl&) = default;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// Unbounded at both ends.
  void getInterval(GkGeInterval& interval) const override;
  using GkGeLinearEnt2dImpl::getInterval;
  /// The distance from `point` to the line.
  double distanceTo(const GkGePoint2d& point, const GkGeTol& tol) const override;
  using GkGeLinearEnt2dImpl::distanceTo;
  /// A line has no end points.
  bool hasStartPoint(GkGePoint2d& point) const override;
  bool hasEndPoint(GkGePoint2d& point) const override;
  /// Every point of the supporting line is in range.
  bool isOnWithinInterval(const GkGePoint2d& point, const GkGeTol& tol) const override;

  /// point := p1, direction := p2 - p1.
  virtual GkGeLine2dImpl& set(const GkGePoint2d& p1, const GkGePoint2d& p2);
  /// Stores both.
  virtual GkGeLine2dImpl& set(const GkGePoint2d& point, const GkGeVector2d& direction);
};
