#pragma once

// The unbounded 3D line: every parameter lies on it, it has no end points.

#include "curves/3d/GkGeLinearEnt3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeLine3dImpl : public GkGeLinearEnt3dImpl {
 public:
  KVGE_POOLED(GkGeLine3dImpl)

  /// Point and direction zero.
  GkGeLine3dImpl() = default;
  /// The line through `point` along `direction` (stored as given; zero is accepted).
  GkGeLine3dImpl(const GkGePoint3d& point, const GkGeVector3d& direction) : GkGeLinearEnt3dImpl(point, direction) {}
  /// The line through `p1` along p2 - p1.
  GkGeLine3dImpl(const GkGePoint3d& p1, const GkGePoint3d& p2) : GkGeLinearEnt3dImpl(p1, p2 - p1) {}
  GkGeLine3dImpl(const GkGeLine3dImpl&) = default;
  GkGeLine3dImpl& operator=(const GkGeLine3dImpl&) = default;
  ~GkGeLine3dImpl() override;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Within tol.equalPoint of the line; a zero direction raises kGeInvalidInput.
  bool isOn(const GkGePoint3d& point, const GkGeTol& tol) const override;
  using GkGeLinearEnt3dImpl::isOn;
  /// Unbounded at both ends.
  void getInterval(GkGeInterval& interval) const override;
  using GkGeLinearEnt3dImpl::getInterval;
  /// The parameters of the nearest points of two lines, written to the two results (their curves are left as the
  /// caller attached them). The other curve must be a line (else not implemented); parallel lines, or one without
  /// a direction, pair the other's point with its foot.
  void getClosestPointTo(const GkGeCurve3d& other, GkGePointOnCurve3d& pointOnThis, GkGePointOnCurve3d& pointOnOther,
                         const GkGeTol& tol) const override;
  /// The parameter of the foot of `point` (0 when the point or the direction is within 1e-10 of zero).
  void getClosestPointTo(const GkGePoint3d& point, GkGePointOnCurve3d& pointOnCurve, const GkGeTol& tol) const override;
  /// A line has no end points.
  bool hasStartPoint(GkGePoint3d& point) const override;
  bool hasEndPoint(GkGePoint3d& point) const override;
  /// The points at `from` and at `to` (and the two parameters); nothing is emptied.
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                     GkArray<double>* parameters) const override;
  using GkGeLinearEnt3dImpl::appendSamples;

  /// point := p1, direction := p2 - p1.
  virtual GkGeLine3dImpl& set(const GkGePoint3d& p1, const GkGePoint3d& p2);
  /// Stores both.
  virtual GkGeLine3dImpl& set(const GkGePoint3d& point, const GkGeVector3d& direction);
};
