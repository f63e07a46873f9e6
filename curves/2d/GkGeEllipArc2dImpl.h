#pragma once

// The kernel's 2D ellipse and elliptical arc: a centre, two unit axis directions, the two semi-axis lengths and a
// range of the ellipse angle a, at which the point is centre + majorAxis * majorRadius * cos a + minorAxis *
// minorRadius * sin a (an ellipse angle, not the polar angle of the point).
//
// Parameter: t runs from 0 at the start to |sweep| at the end, at ellipse angle startAng + t (startAng - t for a
// negative sweep, which no setter makes). The direction of travel lives in the frame: the arc runs clockwise when
// minorAxis lies clockwise of majorAxis. The axes are normally perpendicular; nothing enforces it.

#include <numbers>

#include "foundation/entity/GkGeCurve2dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class Box2dExtents;
class GkGeCircArc2dImpl;
class GkGeLinearEnt2dImpl;

class GkGeEllipArc2dImpl : public GkGeCurve2dImpl {
 public:
  KVGE_POOLED(GkGeEllipArc2dImpl)

  /// The unit circle about the origin, axes along x and y, angles 0 to 2 pi.
  GkGeEllipArc2dImpl() = default;
  GkGeEllipArc2dImpl(const GkGeEllipArc2dImpl&) = default;
  GkGeEllipArc2dImpl& operator=(const GkGeEllipArc2dImpl&) = default;
  ~GkGeEllipArc2dImpl() override = default;

  /// kEllipArc2d, else the curve base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// Same type; centres and both axes within tol, radii within tol.equalVector, start angles and sweeps within
  /// tol.equalPoint. The stored description is compared, so the same ellipse from another start is not equal.
  bool isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const override;
  /// The image under the affine map: an ellipse whose semi-axes are the principal axes of the mapped conjugate
  /// semi-axes (the longer one first), with the angles moved so that every parameter maps to the image of its point.
  /// A mirroring map leaves a clockwise frame. A map that collapses an axis leaves that radius 0.
  GkGeEllipArc2dImpl& transformBy(const GkGeMatrix2d& matrix) override;

  /// [0, |sweep|].
  void getInterval(GkGeInterval& interval) const override;
  using GkGeCurve2dImpl::getInterval;
  /// The same points run the other way (the minor axis turns round).
  GkGeEllipArc2dImpl& reverseParam() override;
  /// 0 <= parameter <= |sweep|, no tolerance.
  bool isOn(double parameter, const GkGeTol& tol) const override;
  using GkGeCurve2dImpl::isOn;
  /// The parameter of the point of the ellipse in the direction of `point` from the centre, in [0, 2 pi) (within
  /// 1e-10 / the larger radius of a full turn it is 0). The centre raises kGeInvalidInput. `tol` is not used.
  double paramOf(const GkGePoint2d& point, const GkGeTol& tol) const override;
  /// max(radii) * ||sweep| - 2 pi| <= tol.equalPoint.
  bool isClosed(const GkGeTol& tol) const override;
  /// `period` := 2 pi; true when closed within GkGeContext::gTol.
  bool isPeriodic(double& period) const override;
  /// The length of the arc between the parameters `from` and `to` (in either order), to a few roundings relative to
  /// it whatever the ratio of the radii; `tol` is not used.
  double length(double from, double to, double tol) const override;
  using GkGeCurve2dImpl::length;
  /// The parameter at distance `length` along the samples from `datum` (as the curve base walks them), answered as
  /// a curve parameter: forwards beyond the end the upper bound, backwards beyond the start the lower bound (short by
  /// more than tol.equalPoint: kGeInvalidInput). Within the sampling's chord error (minorRadius / 500 for tol 0).
  double paramAtLength(double datum, double length, bool positiveDirection, const GkGeTol& tol) const override;
  /// `startPoint()` / `endPoint()`; always true.
  bool hasStartPoint(GkGePoint2d& point) const override;
  bool hasEndPoint(GkGePoint2d& point) const override;
  /// The point at `parameter` (any real number).
  GkGePoint2d evalPoint(double parameter) const override;
  using GkGeCurve2dImpl::evalPoint;
  /// Appends points from parameter `from` to `to` (from == to: the whole arc) in equal steps of ellipse angle, a fifth
  /// of arcStepAngle(approxEps / minorRadius) each (approxEps <= 0 means minorRadius / 500); both ends included.
  /// `parameters` gets the ellipse angle of each point in the counter-clockwise frame of the major axis (a curve
  /// parameter only for a counter-clockwise arc from angle 0). Non-finite bounds or too many steps raise
  /// kGeInvalidInput and append nothing.
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                     GkArray<double>* parameters) const override;

  /// The crossings with a line, ray or segment (count := 0 first), in the order of the line's direction. A point
  /// counts where it lies on both within tol. A degenerate arc (no sweep, a zero axis or radius) gives none. A
  /// tangency gives one point. True when count > 0.
  virtual bool intersectWith(const GkGeLinearEnt2dImpl& line, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                             const GkGeTol& tol) const;
  /// Perpendicular axes within tol.equalVector and equal radii within tol.equalPoint.
  virtual bool isCircular(const GkGeTol& tol) const;
  /// Strictly inside the ellipse grown by tol.equalPoint (whatever the arc's range).
  virtual bool isInside(const GkGePoint2d& point, const GkGeTol& tol) const;
  virtual GkGePoint2d center() const;
  virtual double minorRadius() const;
  virtual double majorRadius() const;
  virtual GkGeVector2d minorAxis() const;
  virtual GkGeVector2d majorAxis() const;
  /// The stored start angle; for a negative sweep, its negation reduced into [0, 2 pi).
  virtual double startAng() const;
  /// startAng() + |sweep|.
  virtual double endAng() const;
  /// The points at parameter 0 / |sweep|.
  virtual GkGePoint2d startPoint() const;
  virtual GkGePoint2d endPoint() const;
  /// The frame is clockwise: majorAxis x minorAxis < 0.
  virtual bool isClockWise() const;
  virtual GkGeEllipArc2dImpl& setCenter(const GkGePoint2d& centre);
  virtual GkGeEllipArc2dImpl& setMinorRadius(double radius);
  virtual GkGeEllipArc2dImpl& setMajorRadius(double radius);
  /// Both normalised; an axis no longer than GkGeContext::gTol.equalVector raises kGeInvalidInput and nothing
  /// changes.
  virtual GkGeEllipArc2dImpl& setAxes(const GkGeVector2d& majorAxis, const GkGeVector2d& minorAxis);
  /// Start := a; sweep := b - a, an end behind the start moved forward by whole turns. Non-finite angles raise
  /// kGeInvalidInput and nothing changes.
  virtual GkGeEllipArc2dImpl& setAngles(double a, double b);
  /// The ellipse of the circular arc: the same points at the same parameters.
  virtual GkGeEllipArc2dImpl& set(const GkGeCircArc2dImpl& arc);
  /// All fields; the axes normalised (only exactly zero ones raise kGeInvalidInput), then `setAngles`.
  virtual GkGeEllipArc2dImpl& set(const GkGePoint2d& centre, const GkGeVector2d& majorAxis,
                                  const GkGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                  double startAngle, double endAngle);
  /// The full ellipse; the axes normalised with GkGeContext::gTol (too short raises kGeInvalidInput).
  virtual GkGeEllipArc2dImpl& set(const GkGePoint2d& centre, const GkGeVector2d& majorAxis,
                                  const GkGeVector2d& minorAxis, double majorRadius, double minorRadius);

  /// Grows `box` to contain the arc: its end points and the points where x or y is extreme within the range.
  void getOrthoExtents(Box2dExtents& box) const;

  /// The stored start angle and the sweep.
  double storedStartAngle() const noexcept { return startAng_; }
  double sweep() const noexcept { return sweep_; }

 private:
  /// The stored start angle less its whole turns: the arc's angles are measured from it.
  double startTurn() const noexcept;
  /// The ellipse angle of parameter t.
  double angleAt(double t) const noexcept { return sweep_ < 0.0 ? startTurn() - t : startTurn() + t; }
  /// The semi-axis vectors: the point at angle a is centre + semiMajor cos a + semiMinor sin a, whatever the axes'
  /// angle and the radii's signs.
  GkGeVector2d semiMajor() const { return majorAxis_ * majorRadius_; }
  GkGeVector2d semiMinor() const { return minorAxis_ * minorRadius_; }
  /// The ellipse angle of the point centre + `w` when it lies on the curve; off it, that of the point of the curve
  /// in the same direction in the frame of the semi-axes (on a flat ellipse, of a point at the foot of `w`).
  double angleOfOffset(const GkGeVector2d& w) const;
  /// `angle` taken to the foot of centre + `offset` near it when the point lies near the curve; else `angle`.
  double nearbyFootAngle(const GkGeVector2d& offset, double angle) const;
  /// The number of equal sampling steps over `span` (of the ellipse angle) that keep the chords within `approxEps`.
  int sampleSteps(double span, double approxEps) const;
  /// The curve parameter of ellipse angle `angle`, reduced into [0, 2 pi).
  double parameterOfAngle(double angle) const;
  GkGePoint2d pointAtAngle(double angle) const;
  /// The components (u, v) of `w` in the ellipse's frame: w = u * majorAxis + v * minorAxis.
  void frameComponents(const GkGeVector2d& w, double& u, double& v) const;

  GkGePoint2d centre_;
  GkGeVector2d majorAxis_{1.0, 0.0};
  GkGeVector2d minorAxis_{0.0, 1.0};
  double majorRadius_ = 1.0;
  double minorRadius_ = 1.0;
  double startAng_ = 0.0;
  double sweep_ = 2 * std::numbers::pi;
};
