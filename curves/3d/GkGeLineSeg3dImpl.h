#pragma once

// The 3D segment: the points P + t * D for t in [lower, upper], by default [0, 1], so that a segment built from two
// points starts at the first (t = 0) and ends at the second (t = 1).

#include "curves/3d/GkGeLinearEnt3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeLineSeg3dImpl : public GkGeLinearEnt3dImpl {
 public:
  KVGE_POOLED(GkGeLineSeg3dImpl)

  /// Point and direction zero, over [0, 1].
  GkGeLineSeg3dImpl() = default;
  /// From `start` to `end`, over [0, 1].
  GkGeLineSeg3dImpl(const GkGePoint3d& start, const GkGePoint3d& end) : GkGeLinearEnt3dImpl(start, end - start) {}
  GkGeLineSeg3dImpl(const GkGeLineSeg3dImpl&) = default;
  GkGeLineSeg3dImpl& operator=(const GkGeLineSeg3dImpl&) = default;
  ~GkGeLineSeg3dImpl() override;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// As the linear entity's, and both bounds exactly equal.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// The point through `matrix`; the direction through its linear part unless it is of zero length.
  GkGeLineSeg3dImpl& transformBy(const GkGeMatrix3d& matrix) override;
  /// On the supporting line, and an end point or strictly between the two.
  bool isOn(const GkGePoint3d& point, const GkGeTol& tol) const override;
  using GkGeLinearEnt3dImpl::isOn;
  /// [lower, upper], with the start and end points.
  void getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const override;
  void getInterval(GkGeInterval& interval) const override;
  /// The same points in the other order over the same interval.
  GkGeLineSeg3dImpl& reverseParam() override;
  /// lower, upper := the interval's bounds; an interval unbounded at either end gives false and changes nothing.
  bool setInterval(const GkGeInterval& interval) override;
  /// [0, 1].
  bool setInterval() override;
  /// The distance to the nearest point of the segment (to its point when it has no length).
  double distanceTo(const GkGePoint3d& point, const GkGeTol& tol) const override;
  using GkGeLinearEnt3dImpl::distanceTo;
  /// The box of the start and end points.
  void orthoBoundBlock(GkGeBoundBlock3d& block) const override;
  using GkGeLinearEnt3dImpl::orthoBoundBlock;
  /// |D| * (upper - lower).
  double length(double tol) const override;
  /// |D| * (to - from), signed.
  double length(double from, double to, double tol) const override;
  /// The start / end point; always true.
  bool hasStartPoint(GkGePoint3d& point) const override;
  bool hasEndPoint(GkGePoint3d& point) const override;
  /// The points at `from` and at `to` (and the two parameters); nothing is emptied.
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                     GkArray<double>* parameters) const override;
  using GkGeLinearEnt3dImpl::appendSamples;
  /// Whether the other entity runs along this segment and shares a piece of it: false for a segment without length
  /// or an other entity not parallel; true when the other contains an end of this segment, or this segment the
  /// other's start (its point when it has none). `overlap` is not written.
  bool overlap(const GkGeLinearEnt3dImpl& other, GkGeLinearEnt3d*& overlap, const GkGeTol& tol) const override;
  /// The unit direction; only an exactly zero D stays as it is.
  GkGeVector3d direction() const override;

  /// `plane` gets the plane through the midpoint with the direction as its normal.
  virtual void perpendicularBisector(GkGePlane& plane) const;
  /// The point at fraction `t` of the way from start to end.
  virtual GkGePoint3d pointAtFraction(double t) const;
  virtual GkGePoint3d startPoint() const;
  virtual GkGePoint3d midPoint() const;
  virtual GkGePoint3d endPoint() const;
  /// Two further forms of `set`. Not implemented.
  virtual GkGeLineSeg3dImpl& set(const GkGeCurve3d& curve, const GkGePoint3d& point, double& parameter,
                                 const GkGeTol& tol);
  virtual GkGeLineSeg3dImpl& set(const GkGeCurve3d& curve1, const GkGeCurve3d& curve2, double& parameter1,
                                 double& parameter2, const GkGeTol& tol);
  /// From `start` to `end`, over [0, 1].
  virtual GkGeLineSeg3dImpl& set(const GkGePoint3d& start, const GkGePoint3d& end);
  /// Point and direction as given, over [0, 1].
  virtual GkGeLineSeg3dImpl& set(const GkGePoint3d& point, const GkGeVector3d& direction);

  double lowerParam() const noexcept { return lower_; }
  double upperParam() const noexcept { return upper_; }

 private:
  double lower_ = 0.0;
  double upper_ = 1.0;
};
