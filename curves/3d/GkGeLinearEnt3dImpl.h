#pragma once

// The straight 3D curves share one representation: a point P and a direction D (not normalised; its length is the
// parameter scale); parameter t is the point P + t * D. The kinds differ in their interval (line: unbounded; ray:
// [0, +inf); segment: its two parameters) and in a few operations. Evaluation and `paramOf` ignore the ranges.

#include "foundation/entity/GkGeCurve3dImpl.h"

class GkGeLinearEnt3d;
class GkGePlanarEnt;
class GkGePlanarEntImpl;

class GkGeLinearEnt3dImpl : public GkGeCurve3dImpl {
 public:
  /// Point and direction zero.
  GkGeLinearEnt3dImpl() = default;
  GkGeLinearEnt3dImpl(const GkGePoint3d& point, const GkGeVector3d& direction) : point_(point), direction_(direction) {}
  GkGeLinearEnt3dImpl(const GkGeLinearEnt3dImpl&) = default;
  GkGeLinearEnt3dImpl& operator=(const GkGeLinearEnt3dImpl&) = default;
  ~GkGeLinearEnt3dImpl() override;

  /// kLinearEnt3d, else the curve base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  /// The abstract kind has no copy: not-implemented report.
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Same type, points equal within tol, directions componentwise within GkGeContext::gTol.equalVector.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// The point through `matrix`, the direction through its linear part.
  GkGeLinearEnt3dImpl& transformBy(const GkGeMatrix3d& matrix) override;
  /// Within tol.equalPoint of the supporting line (of P itself when D is shorter than tol.equalVector).
  bool isOn(const GkGePoint3d& point, const GkGeTol& tol) const override;
  /// `isOn` of the point at `parameter`.
  bool isOn(double parameter, const GkGeTol& tol) const override;
  /// `isOn(point, tol)`; `parameter` gets `paramOf(point)` when on, else 0.
  bool isOn(const GkGePoint3d& point, double& parameter, const GkGeTol& tol) const override;
  /// The linear entity's test against a plane. Not implemented.
  virtual bool isOn(const GkGePlanarEnt& plane, const GkGeTol& tol) const;

  /// Negates the direction: the entity runs the other way from the same point.
  GkGeLinearEnt3dImpl& reverseParam() override;
  /// The point of the entity nearest to `point`: its projection on the supporting line, held to the interval.
  GkGePoint3d closestPointTo(const GkGePoint3d& point, const GkGeTol& tol) const override;
  using GkGeCurve3dImpl::closestPointTo;
  /// The box of P and P + D.
  void orthoBoundBlock(GkGeBoundBlock3d& block) const override;
  using GkGeCurve3dImpl::orthoBoundBlock;
  /// The projection parameter ((point - P) . D) / (D . D); 0 for D shorter than GkGeContext::gTol.equalVector.
  double paramOf(const GkGePoint3d& point, const GkGeTol& tol) const override;
  /// Straight curves are not closed and do not repeat.
  bool isClosed(const GkGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  /// True; `plane` gets a plane through P that contains the line (normal perpendicular to D). A zero D raises
  /// kGeInvalidInput.
  bool isPlanar(GkGePlane& plane, const GkGeTol& tol) const override;
  /// True; `line` gets (P, D).
  bool isLinear(GkGeLine3d& line, const GkGeTol& tol) const override;
  /// Exact: datum + length / |D| forwards, datum - length / |D| backwards, not held to the interval. A zero D raises
  /// kGeInvalidInput and gives the datum.
  double paramAtLength(double datum, double length, bool positiveDirection, double tol) const override;
  /// The point at `parameter`; with derivatives, the first is D and the others are zero.
  GkGePoint3d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives) const override;
  /// P + parameter * D.
  GkGePoint3d evalPoint(double parameter) const override;

  /// Where the entity meets the planar entity (the planar entity's `intersectLinearEnt`).
  virtual bool intersectWith(const GkGePlanarEntImpl& plane, GkGePoint3d& point, const GkGeTol& tol) const;
  /// The crossing of the two entities, written to `point` once the lines are known to cross (coplanar, not
  /// parallel); true when it lies on both entities. Parallel, skew or degenerate entities give false with `point`
  /// untouched.
  virtual bool intersectWith(const GkGeLinearEnt3dImpl& other, GkGePoint3d& point, const GkGeTol& tol) const;
  /// The crossing seen along `direction`. Not implemented.
  virtual bool projIntersectWith(const GkGeLinearEnt3dImpl& other, const GkGeVector3d& direction,
                                 GkGePoint3d& pointOnThis, GkGePoint3d& pointOnOther, const GkGeTol& tol) const;
  /// Whether two collinear entities share a piece. Not implemented here; the segment answers it (without writing
  /// `overlap`).
  virtual bool overlap(const GkGeLinearEnt3dImpl& other, GkGeLinearEnt3d*& overlap, const GkGeTol& tol) const;
  /// Parallel to a planar entity. Not implemented.
  virtual bool isParallelTo(const GkGePlanarEnt& plane, const GkGeTol& tol) const;
  /// The unit directions agree or are opposite within tol.equalVector; a direction shorter than tol.equalVector
  /// gives false.
  virtual bool isParallelTo(const GkGeLinearEnt3dImpl& other, const GkGeTol& tol) const;
  /// Perpendicular to a planar entity. Not implemented.
  virtual bool isPerpendicularTo(const GkGePlanarEnt& plane, const GkGeTol& tol) const;
  /// The direction is perpendicular to the other's unit direction within tol.
  virtual bool isPerpendicularTo(const GkGeLinearEnt3dImpl& other, const GkGeTol& tol) const;
  /// On one line. Not implemented.
  virtual bool isColinearTo(const GkGeLinearEnt3dImpl& other, const GkGeTol& tol) const;
  /// `plane` gets the plane through `point` with the direction as its normal.
  virtual void getPerpPlane(const GkGePoint3d& point, GkGePlane& plane) const;
  /// P.
  virtual GkGePoint3d pointOnLine() const;
  /// The unit direction; D itself when it is shorter than GkGeContext::gTol.equalVector.
  virtual GkGeVector3d direction() const;
  /// `line` gets (P, unit direction).
  virtual void getLine(GkGeLine3d& line) const;

  /// The stored direction as it is (not normalised).
  const GkGeVector3d& rawDirection() const noexcept { return direction_; }

  /// (offset . direction) / (direction . direction), worked out on the unit direction where the square overflows
  /// (beyond about 1e154) or underflows; 0 for a zero direction.
  static double projectionParameter(const GkGeVector3d& offset, const GkGeVector3d& direction);

 protected:
  /// The linear entity's `isOn`: on the supporting line within tol.equalPoint.
  bool isOnSupportingLine(const GkGePoint3d& point, const GkGeTol& tol) const;
  /// The parameter of the foot of `point` on the supporting line (projectionParameter of point - P along D).
  double projectionParameter(const GkGePoint3d& point) const { return projectionParameter(point - point_, direction_); }
  void setPointAndDirection(const GkGePoint3d& point, const GkGeVector3d& direction) {
    point_ = point;
    direction_ = direction;
  }

  GkGePoint3d point_;
  GkGeVector3d direction_;
};
