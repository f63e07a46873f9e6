#pragma once

// The straight 2D curves share one representation: a point and a direction vector (not normalised); parameter t is
// the point `point + t * direction`. The kinds differ in their interval (line: unbounded; ray: [0, +inf); segment:
// its two parameters) and in a few operations.

#include "foundation/entity/GkGeCurve2dImpl.h"

class GkGeLine2d;
class GkGeLine2dImpl;
class GkGeLinearEnt2d;

class GkGeLinearEnt2dImpl : public GkGeCurve2dImpl {
 public:
  /// Point and direction zero.
  GkGeLinearEnt2dImpl() = default;
  GkGeLinearEnt2dImpl(const GkGePoint2d& point, const GkGeVector2d& direction) : point_(point), direction_(direction) {}
  GkGeLinearEnt2dImpl(const GkGeLinearEnt2dImpl&) = default;
  GkGeLinearEnt2dImpl& operator=(const GkGeLinearEnt2dImpl&) = default;
  ~GkGeLinearEnt2dImpl() override = default;

  /// kLinearEnt2d, else the curve base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  /// The abstract kind has no copy: not-implemented report.
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// Same type, points equal within tol.equalPoint, directions within tol.equalVector.
  bool isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const override;
  /// The point through `matrix`, the direction through its linear part.
  GkGeLinearEnt2dImpl& transformBy(const GkGeMatrix2d& matrix) override;
  /// Within tol.equalPoint of the supporting line (of the point itself when the direction is zero).
  bool isOn(const GkGePoint2d& point, const GkGeTol& tol) const override;
  using GkGeCurve2dImpl::isOn;

  /// The interval, start = the point at t = 0, end = the point at t = 1.
  void getInterval(GkGeInterval& interval, GkGePoint2d& start, GkGePoint2d& end) const override;
  using GkGeCurve2dImpl::getInterval;
  /// Negates the direction: the entity runs the other way from the same point.
  GkGeLinearEnt2dImpl& reverseParam() override;
  /// The projection parameter ((p - point) . direction) / |direction|^2; 0 for a zero direction. `tol` is not used.
  double paramOf(const GkGePoint2d& point, const GkGeTol& tol) const override;
  /// Straight lines are not closed.
  bool isClosed(const GkGeTol& tol) const override;
  /// Straight lines do not repeat.
  bool isPeriodic(double& period) const override;
  /// Always straight: `line` gets the supporting line.
  bool isLinear(GkGeLine2d& line, const GkGeTol& tol) const override;
  /// Exact: datum +- length / |direction|, held to the interval: forwards beyond the end gives the upper bound;
  /// backwards beyond the start gives the lower bound when short by at most tol.equalPoint, else kGeInvalidInput.
  double paramAtLength(double datum, double length, bool positiveDirection, const GkGeTol& tol) const override;
  /// point + parameter * direction.
  GkGePoint2d evalPoint(double parameter) const override;
  using GkGeCurve2dImpl::evalPoint;
  /// The two points at `from` and `to` (and the two parameters). Nothing is emptied; approxEps is not needed.
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                     GkArray<double>* parameters) const override;

  /// The intersection point of the two supporting lines, written to `point`, and whether it lies within both
  /// entities' ranges (`isOnWithinInterval`). Parallel within tol.equalVector (relative to both directions), or
  /// a crossing that is not finite (input that is not): false and `point` untouched.
  virtual bool intersectWith(const GkGeLinearEnt2dImpl& other, GkGePoint2d& point, const GkGeTol& tol) const;
  /// The common piece of two collinear entities. Not implemented (false if the error function returns).
  virtual bool overlap(const GkGeLinearEnt2dImpl& other, GkGeLinearEnt2d*& overlap, const GkGeTol& tol) const;
  /// The unit directions agree or are opposite within tol.equalVector. A direction no longer than tol.equalVector
  /// raises kGeInvalidInput.
  virtual bool isParallelTo(const GkGeLinearEnt2dImpl& other, const GkGeTol& tol) const;
  /// |cos| of the angle between the directions is at most tol.equalVector; false for a zero direction.
  virtual bool isPerpendicularTo(const GkGeLinearEnt2dImpl& other, const GkGeTol& tol) const;
  /// Parallel and on one supporting line (the other's point within tol.equalPoint of this line).
  virtual bool isColinearTo(const GkGeLinearEnt2dImpl& other, const GkGeTol& tol) const;
  /// Writes into `line` the line through `point` along this direction turned a quarter clockwise (not normalised).
  virtual void getPerpLine(const GkGePoint2d& point, GkGeLine2dImpl& line) const;
  /// The stored point (parameter 0).
  virtual GkGePoint2d pointOnLine() const;
  /// The unit direction (the stored one when its length is 1e-300 or less).
  virtual GkGeVector2d direction() const;
  /// Sets `line` to the supporting line (the same point and direction).
  virtual void getLine(GkGeLine2d& line) const;
  /// True when `point`, taken to lie on the supporting line, is within the entity's range: its parameter lies in
  /// the interval (bounds inclusive), or it equals an end point within tol.
  virtual bool isOnWithinInterval(const GkGePoint2d& point, const GkGeTol& tol) const;

  /// The stored direction as it is (not normalised).
  const GkGeVector2d& rawDirection() const noexcept { return direction_; }

 protected:
  /// The supporting line's test of `isOn`.
  bool isOnSupportingLine(const GkGePoint2d& point, const GkGeTol& tol) const;
  /// The supporting lines cross at `point`; false when parallel within tol or when the crossing is not finite
  /// (`point` then stays).
  bool crossSupportingLines(const GkGeLinearEnt2dImpl& other, GkGePoint2d& point, double& parameter,
                            const GkGeTol& tol) const;
  void setPointAndDirection(const GkGePoint2d& point, const GkGeVector2d& direction) {
    point_ = point;
    direction_ = direction;
  }

  GkGePoint2d point_;
  GkGeVector2d direction_;
};
