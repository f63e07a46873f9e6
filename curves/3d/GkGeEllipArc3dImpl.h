#pragma once

// The kernel's 3D ellipse and elliptical arc: a centre, two unit axis directions, the two semi-axis lengths, a start
// parameter and a sweep (never negative from this class's own setters).
//
// Parameter: the ellipse angle t; the point at t is centre + majorRadius cos t majorAxis + minorRadius sin t
// minorAxis, and the arc runs over [startAng, startAng + sweep]. The axes need not be perpendicular, nor the major
// radius the larger: a mapped ellipse keeps the images of its two semi-axes, which are conjugate semi-diameters
// rather than principal axes, and still describes its curve exactly, parameter for parameter. The operations that
// invert the formula (`paramOf`, `isOn`) take the skew of the axes into account.
//
// The ellipse is also the kernel's general conic: the 3D circular arc samples and boxes itself through a temporary
// ellipse of the same points at the same parameters.

#include <KvGe/ZqGe.h>

#include <numbers>

#include "foundation/entity/GkGeCurve3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeCircArc3dImpl;
class GkGeLinearEnt3d;
class GkGeLinearEnt3dImpl;
class GkGePlanarEntImpl;

class GkGeEllipArc3dImpl : public GkGeCurve3dImpl {
 public:
  KVGE_POOLED(GkGeEllipArc3dImpl)

  /// The unit circle about the origin in the XY plane, axes x and y, parameters 0 to 2 pi.
  GkGeEllipArc3dImpl() = default;
  GkGeEllipArc3dImpl(const GkGeEllipArc3dImpl&) = default;
  GkGeEllipArc3dImpl& operator=(const GkGeEllipArc3dImpl&) = default;
  /// The ellipse of `arc` (see `set(arc)`).
  explicit GkGeEllipArc3dImpl(const GkGeCircArc3dImpl& arc);
  /// The full ellipse (the five-value `set`).
  GkGeEllipArc3dImpl(const GkGePoint3d& centre, const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis,
                     double majorRadius, double minorRadius);
  /// The arc between the two angles taken in increasing order (swapped, not wrapped, when given decreasing); angles
  /// less than 1e-6 apart make an arc of no extent, not a full ellipse.
  GkGeEllipArc3dImpl(const GkGePoint3d& centre, const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis,
                     double majorRadius, double minorRadius, double angle1, double angle2);
  ~GkGeEllipArc3dImpl() override = default;

  /// kEllipArc3d, else the curve base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Same type; centres and axes within tol, radii within tol.equalVector, start parameters and sweeps within
  /// tol.equalPoint. The same ellipse from another start is not equal.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// Centre through the map, the two semi-axes through its linear part. Should the minor image come out longer,
  /// the two exchange roles (the new major is the old minor, the new minor the negated old major) and the start
  /// moves back a quarter turn, so that every parameter keeps the image of its point. A semi-axis that the map
  /// collapses stays zero with radius 0. The axes are not made perpendicular again.
  GkGeEllipArc3dImpl& transformBy(const GkGeMatrix3d& matrix) override;
  /// True when `point` equals an end within tol, or lies in the ellipse's plane, evaluates back to itself at its
  /// own ellipse angle and that angle lies within the arc, all within tol.
  bool isOn(const GkGePoint3d& point, const GkGeTol& tol) const override;
  using GkGeCurve3dImpl::isOn;

  /// [startAng, startAng + sweep] and the points there.
  void getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const override;
  /// [startAng, startAng + sweep].
  void getInterval(GkGeInterval& interval) const override;
  /// The same points run the other way: the major axis turns round and the angles mirror (the new point at t is the
  /// old one at pi - t); the normal flips.
  GkGeEllipArc3dImpl& reverseParam() override;
  /// `setAngles(lower, upper)`; false and nothing changed unless bounded at both ends.
  bool setInterval(const GkGeInterval& interval) override;
  using GkGeCurve3dImpl::setInterval;
  /// The ellipse angle of `point` (its position in the ellipse's frame, the skew of the axes undone), raised next to
  /// the arc: within the arc when it lies there, else beside the nearer end (below the start on a tie). A point on
  /// the normal through the centre gives 0. `tol` is not used.
  double paramOf(const GkGePoint3d& point, const GkGeTol& tol) const override;
  /// max(radii) |sweep - 2 pi| <= tol.equalPoint.
  bool isClosed(const GkGeTol& tol) const override;
  /// `plane` := the ellipse's plane (see `getPlane`); always true.
  bool isPlanar(GkGePlane& plane, const GkGeTol& tol) const override;
  /// Always false; `line` untouched.
  bool isLinear(GkGeLine3d& line, const GkGeTol& tol) const override;
  /// `period` := 2 pi; true when closed within GkGeContext::gTol.
  bool isPeriodic(double& period) const override;
  /// The signed area between the piece from `from` to `to` and its chord: (d - sin d) / 2 times the area of the
  /// ellipse's unit parallelogram (majorRadius minorRadius |majorAxis x minorAxis|), d = to - from; the whole
  /// ellipse for d = 2 pi. False when |d| exceeds a full turn.
  bool area(double from, double to, double& value, const GkGeTol& tol) const override;
  /// The length of the arc between the angles `from` and `to` (in either order), to a few roundings relative to it
  /// whatever the ratio of the radii; `tol` is not used.
  double length(double from, double to, double tol) const override;
  using GkGeCurve3dImpl::length;
  /// The start / end point; always true.
  bool hasStartPoint(GkGePoint3d& point) const override;
  bool hasEndPoint(GkGePoint3d& point) const override;
  /// The point at `parameter`; `derivatives` is resized to `derivativeCount` and gets derivatives 1 to that count
  /// (left alone when the count is negative).
  GkGePoint3d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives) const override;
  GkGePoint3d evalPoint(double parameter) const override;
  /// Appends points from `from` to `to` in equal parameter steps of at most arcStepAngle(approxEps / majorRadius)
  /// (approxEps 0: 32 steps a turn), both ends included, and their parameters when asked. Equal ends, or a major
  /// radius of exactly 0, append the single point at `from`. Non-finite ends, or more steps than an int holds,
  /// raise kGeInvalidInput and append nothing.
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                     GkArray<double>* parameters) const override;
  using GkGeCurve3dImpl::appendSamples;
  /// The axis-aligned box of the arc (see `orthoBox`).
  void orthoBoundBlock(GkGeBoundBlock3d& block) const override;
  using GkGeCurve3dImpl::orthoBoundBlock;

  /// `plane` := the plane through the centre with the ellipse's axes as its axes (for parallel axes, the plane
  /// through the centre with `normal()`).
  virtual void getPlane(GkGePlane& plane) const;

  /// Axes perpendicular within tol.equalVector and radii equal within tol.equalPoint.
  virtual bool isCircular(const GkGeTol& tol) const;
  /// True at the centre (within tol.equalPoint); otherwise when `point` lies in the plane within tol.equalPoint and
  /// strictly nearer the centre, by more than tol.equalPoint, than the curve point at its own parameter. The arc's
  /// range plays no part.
  virtual bool isInside(const GkGePoint3d& point, const GkGeTol& tol) const;
  virtual GkGePoint3d center() const;
  virtual double minorRadius() const;
  virtual double majorRadius() const;
  virtual GkGeVector3d minorAxis() const;
  virtual GkGeVector3d majorAxis() const;
  /// majorAxis x minorAxis normalised; for parallel axes the perpendicular of the major axis.
  virtual GkGeVector3d normal() const;
  virtual double startAng() const;
  /// startAng + sweep.
  virtual double endAng() const;
  virtual GkGePoint3d startPoint() const;
  virtual GkGePoint3d endPoint() const;
  /// Stored as given.
  virtual GkGeEllipArc3dImpl& setCenter(const GkGePoint3d& centre);
  virtual GkGeEllipArc3dImpl& setMinorRadius(double radius);
  virtual GkGeEllipArc3dImpl& setMajorRadius(double radius);
  /// Both normalised; an axis no longer than GkGeContext::gTol.equalVector raises kGeInvalidInput and nothing
  /// changes.
  virtual GkGeEllipArc3dImpl& setAxes(const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis);
  /// startAng := start; sweep := end - start, an end below the start raised by whole turns until it is not.
  /// Non-finite angles raise kGeInvalidInput and nothing changes.
  virtual GkGeEllipArc3dImpl& setAngles(double start, double end);
  /// The ellipse of the circular arc: the same points at the same parameters (axes its unit reference direction and
  /// unit normal x refVec, both radii its radius, its start and sweep).
  virtual GkGeEllipArc3dImpl& set(const GkGeCircArc3dImpl& arc);
  /// All seven values: the axes normalised as by `setAxes`, the angles by `setAngles`.
  virtual GkGeEllipArc3dImpl& set(const GkGePoint3d& centre, const GkGeVector3d& majorAxis,
                                  const GkGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                  double startAngle, double endAngle);
  /// The full ellipse.
  virtual GkGeEllipArc3dImpl& set(const GkGePoint3d& centre, const GkGeVector3d& majorAxis,
                                  const GkGeVector3d& minorAxis, double majorRadius, double minorRadius);
  /// True when the parameter of `point` lies within the arc, or the point equals an end within tol. Its distance
  /// from the curve is not tested: pass points of the full ellipse.
  virtual bool isOnWithinInterval(const GkGePoint3d& point, const GkGeTol& tol) const;

  // Intersections with a second entity (defined in GkGeEllipArc3dIntersections.cpp). Each sets `count` to 0 and
  // both points to the origin first, writes the points it keeps in order, and answers count > 0. Ellipses with a
  // radius within the tolerance of zero, or of no sweep, give false.

  /// Where the arc crosses the planar entity's whole plane; a tangent plane gives its point twice. A plane parallel
  /// to the ellipse's (coincident included) gives false; one through the centre gives the two points on the line
  /// common to both planes.
  virtual bool intersectWith(const GkGePlanarEntImpl& plane, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                             const GkGeTol& tol) const;
  /// Where the linear entity meets the arc. A line or a ray is taken as its whole line and meets the ellipse where
  /// its orthogonal projection onto the ellipse's plane does (a line along the normal meets it at its foot); a
  /// segment's points must lie on the segment itself. A tangent gives one point.
  virtual bool intersectWith(const GkGeLinearEnt3dImpl& line, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                             const GkGeTol& tol) const;

  /// The arc projected onto `plane` along `direction`, as a new handle the caller owns: a segment (GkGeLineSeg3d)
  /// when the ellipse is seen edge-on, else an elliptical arc (GkGeEllipArc3d) whose axes are the images of this
  /// one's, so that it is parameterised as this arc is (up to a quarter turn, when the images exchange roles). A
  /// direction parallel to the plane raises kGeNoIntersection (null should the error function return).
  [[nodiscard]] GkGeEntity3d* project(const GkGePlane& plane, const GkGeVector3d& direction,
                                      const GkGeTol& tol) const override;
  /// `project` along the plane's normal.
  [[nodiscard]] GkGeEntity3d* orthoProject(const GkGePlane& plane, const GkGeTol& tol) const override;
  /// The points of the arc and of the linear entity that coincide seen along `direction`: up to two pairs, each an
  /// arc point (`onArc1`, `onArc2`) with the line point in front of or behind it (`onLine1`, `onLine2`), both
  /// within their own ranges. Seen edge-on the arc gives false.
  virtual bool projIntersectWith(const GkGeLinearEnt3d& line, const GkGeVector3d& direction, int& count,
                                 GkGePoint3d& onArc1, GkGePoint3d& onArc2, GkGePoint3d& onLine1, GkGePoint3d& onLine2,
                                 const GkGeTol& tol) const;
  /// The point of the arc nearest to the planar entity's plane (where it crosses the plane, the first crossing);
  /// `onPlane` gets its orthogonal projection. A plane parallel to the ellipse gives the start point.
  virtual GkGePoint3d closestPointToPlanarEnt(const GkGePlanarEntImpl& plane, GkGePoint3d& onPlane,
                                              const GkGeTol& tol) const;

  /// The unit tangent direction at `parameter`; a zero tangent raises kGeInvalidInput.
  GkGeVector3d tangentAtAngle(double parameter) const;
  /// Appends the parameters within the arc, in [0, 2 pi), at which the tangent is parallel to `direction` (at most
  /// two). Returns 0, or kGeSingularMatrix with nothing appended when no tangent can be parallel to it (the
  /// direction is along the normal, or the ellipse is flat).
  int tangentParams(const GkGeVector3d& direction, GkArray<double>& params) const;
  /// The parameters within the arc where it is extreme along `plane`'s normal: `tangentParams` of the plane's normal
  /// x the ellipse's normal.
  int extremeParams(const GkGePlane& plane, GkArray<double>& params) const;
  /// Grows the box {minPoint, maxPoint} (empty when min exceeds max) to contain the arc: its ends and the points
  /// within it where a coordinate is extreme.
  void orthoBox(GkGePoint3d& minPoint, GkGePoint3d& maxPoint) const;

  double sweep() const noexcept { return sweep_; }

 private:
  /// The tangent parameters in [0, 2 pi) parallel to `direction` that lie within the arc over [lo, lo + extent]
  /// (extent >= 0); returns their count, or -1 when none can be parallel.
  int tangentAngles(const GkGeVector3d& direction, double lo, double extent, double (&angles)[2]) const;
  /// The ellipse angle of `point`'s position in the ellipse's frame (the skew of the axes undone), in [-pi, pi].
  double ellipseAngleOf(const GkGePoint3d& point) const;

  /// The smaller and the larger end parameter (they differ from start and end only for the backward arc an ellipse
  /// of a backward circular arc inherits).
  double lowAngle() const noexcept { return sweep_ < 0.0 ? startAng_ + sweep_ : startAng_; }
  double highAngle() const noexcept { return sweep_ < 0.0 ? startAng_ : startAng_ + sweep_; }

  GkGePoint3d centre_;
  GkGeVector3d majorAxis_{1.0, 0.0, 0.0};
  GkGeVector3d minorAxis_{0.0, 1.0, 0.0};
  double majorRadius_ = 1.0;
  double minorRadius_ = 1.0;
  double startAng_ = 0.0;
  double sweep_ = 2 * std::numbers::pi;
};
