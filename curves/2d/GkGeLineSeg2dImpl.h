#pragma once

// The 2D segment: the points of its supporting line between two parameters, normally [0, 1] from its start point to
// its end point.

#include "curves/2d/GkGeLinearEnt2dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeLineSeg2dImpl : public GkGeLinearEnt2dImpl {
 public:
  KVGE_POOLED(GkGeLineSeg2dImpl)

  /// Point and direction zero, parameters [0, 1].
  GkGeLineSeg2dImpl() = default;
  /// From `start` (t = 0) to `end` (t = 1).
  GkGeLineSeg2dImpl(const GkGePoint2d& start, const GkGePoint2d& end) : GkGeLinearEnt2dImpl(start, end - start) {}
  GkGeLineSeg2dImpl(const GkGeLineSeg2dImpl&) = default;
  GkGeLineSeg2dImpl& operator=(const GkGeLineSeg2dImpl&) = default;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// As the linear entity's, and both parameters exactly equal.
  bool isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const override;
  /// On the supporting line and between the start and end points (either end within tol counts).
  bool isOn(const GkGePoint2d& point, const GkGeTol& tol) const override;
  using GkGeLinearEnt2dImpl::isOn;
  /// [startParam, endParam], start = `startPoint()`, end = `endPoint()`.
  void getInterval(GkGeInterval& interval, GkGePoint2d& start, GkGePoint2d& end) const override;
  /// [startParam, endParam].
  void getInterval(GkGeInterval& interval) const override;
  /// Runs from the end point back to the start point over the same parameters: parameter t of the result is the
  /// old point at startParam + endParam - t.
  GkGeLineSeg2dImpl& reverseParam() override;
  /// The parameters become the interval's bounds; false (nothing changes) unless it is bounded at both ends.
  bool setInterval(const GkGeInterval& interval) override;
  /// Parameters [0, 1].
  bool setInterval() override;
  /// |direction| * (endParam - startParam).
  double length(double tol) const override;
  /// |direction| * (to - from): negative when to < from.
  double length(double from, double to, double tol) const override;
  /// `startPoint()` / `endPoint()`.
  bool hasStartPoint(GkGePoint2d& point) const override;
  bool hasEndPoint(GkGePoint2d& point) const override;

  /// point := start, direction := end - start, parameters [0, 1].
  virtual GkGeLineSeg2dImpl& set(const GkGePoint2d& start, const GkGePoint2d& end);
  /// Stores both, parameters [0, 1].
  virtual GkGeLineSeg2dImpl& set(const GkGePoint2d& point, const GkGeVector2d& direction);
  /// Sets `line` to the line through `midPoint()` along the direction turned a quarter counter-clockwise.
  virtual void perpendicularBisector(GkGeLine2d& line) const;
  /// The point at the fraction `t` of the way from startParam to endParam.
  virtual GkGePoint2d pointAtFraction(double t) const;
  /// The point at startParam (the stored point when it is exactly 0).
  virtual GkGePoint2d startPoint() const;
  /// The point halfway between startParam and endParam.
  virtual GkGePoint2d midPoint() const;
  /// The point at endParam (point + direction when it is exactly 1).
  virtual GkGePoint2d endPoint() const;

  double startParam() const noexcept { return startParam_; }
  double endParam() const noexcept { return endParam_; }

 private:
  double startParam_ = 0.0;
  double endParam_ = 1.0;
};
