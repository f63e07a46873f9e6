#pragma once

// The kernel's 2D circle and circular arc: a centre, a unit reference direction, a radius, a start angle measured
// counter-clockwise from the reference direction and a signed sweep (> 0 counter-clockwise, < 0 clockwise).
//
// Parameter: t runs from 0 at the start point to |sweep| at the end point; the point at t lies at the angle
// startAng + t (counter-clockwise arcs) or startAng - t (clockwise arcs) from the reference direction, so the
// parameter always grows along the arc. The stored start angle is always counter-clockwise; the public start angle of
// a clockwise arc (`startAng()`) is measured clockwise. Setters other than `set` from angles keep the sweep as they
// compute it, possibly beyond one turn.

#include <KvGe/ZqGe.h>

#include <cmath>
#include <numbers>

#include "foundation/entity/GkGeCurve2dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeCurve2d;
class GkGeLinearEnt2dImpl;
class GkGeLine2d;

class GkGeCircArc2dImpl : public GkGeCurve2dImpl {
 public:
  KVGE_POOLED(GkGeCircArc2dImpl)

  /// The unit circle about the origin, starting on the x axis, counter-clockwise.
  GkGeCircArc2dImpl() = default;
  /// The full circle about `centre`, starting along the x axis, counter-clockwise.
  GkGeCircArc2dImpl(const GkGePoint2d& centre, double radius) : centre_(centre), radius_(radius) {}
  /// The arc from `start` to `end` with `bulge` (see the bulge `set`); coincident points or a zero bulge raise
  /// kGeInvalidInput.
  GkGeCircArc2dImpl(const GkGePoint2d& start, const GkGePoint2d& end, double bulge, bool bulgeIsHeight);
  GkGeCircArc2dImpl(const GkGeCircArc2dImpl&) = default;
  GkGeCircArc2dImpl& operator=(const GkGeCircArc2dImpl&) = default;
  ~GkGeCircArc2dImpl() override = default;

  /// kCircArc2d, else the curve base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// Same type; the stored start angles and sweeps within tol.equalPoint, centres and reference directions within
  /// tol, radii within tol.equalVector. An arc that only looks the same from another start is not equal.
  bool isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const override;
  /// Centre through the affine map, reference direction through its linear part (normalised; a map that squashes it
  /// raises kGeInvalidInput), radius times the larger axis scale: a non-uniform map keeps a circle. A mirroring map
  /// negates the angles, so the image runs the other way round.
  GkGeCircArc2dImpl& transformBy(const GkGeMatrix2d& matrix) override;
  /// Within tol.equalPoint of the circle and within the angular range, widened at each end by tol.equalPoint along
  /// the circle; the tolerance is never less than a few roundings of the coordinates of the centre and the point
  /// plus the radius. A circle of radius within tol.equalVector contains every point near its centre.
  bool isOn(const GkGePoint2d& point, const GkGeTol& tol) const override;
  using GkGeCurve2dImpl::isOn;

  /// [0, |sweep|] with the start and end points.
  void getInterval(GkGeInterval& interval, GkGePoint2d& start, GkGePoint2d& end) const override;
  /// [0, |sweep|].
  void getInterval(GkGeInterval& interval) const override;
  /// The same points run the other way: starts at the old end point.
  GkGeCircArc2dImpl& reverseParam() override;
  /// The arc from the angle `interval.lowerBound()` (public, measured in the arc's own direction) over
  /// upper - lower, keeping the direction. False (nothing changes) unless bounded at both ends with lower <= upper;
  /// non-finite bounds raise kGeInvalidInput.
  bool setInterval(const GkGeInterval& interval) override;
  /// The full circle from the reference direction, keeping the direction.
  bool setInterval() override;
  /// The parameter of the point of the arc's circle in the direction of `point` from the centre, in [0, 2 pi)
  /// (within 1e-10 / radius of a full turn it is 0). The centre itself raises kGeInvalidInput. `tol` is not used.
  double paramOf(const GkGePoint2d& point, const GkGeTol& tol) const override;
  /// The arc covers a full turn: ||sweep| - 2 pi| * radius <= tol.equalPoint.
  bool isClosed(const GkGeTol& tol) const override;
  /// `period` := 2 pi; true when closed within GkGeContext::gTol.
  bool isPeriodic(double& period) const override;
  /// |sweep| * radius, exact.
  double length(double tol) const override;
  /// (to - from) * radius: signed, exact.
  double length(double from, double to, double tol) const override;
  /// datum + length / radius forwards, datum - length / radius backwards; not held to the interval.
  double paramAtLength(double datum, double length, bool positiveDirection, const GkGeTol& tol) const override;
  /// The circular segment between the arc over |to - from| (whole turns removed) and its chord:
  /// (theta - sin theta) r^2 / 2. When that angle is 0 (from == to, or whole turns) the whole arc is meant, with
  /// its signed sweep: a clockwise full circle gives -pi r^2. Always true.
  bool area(double from, double to, double& value, const GkGeTol& tol) const override;
  /// A parallelogram that contains the arc: the chord and the sagitta for arcs up to a half turn, the chord widened
  /// to the diameter for longer ones, the square centre +- radius for a closed arc.
  GkGeBoundBlock2d boundBlock() const override;
  using GkGeCurve2dImpl::boundBlock;
  /// `startPoint()` / `endPoint()`; always true.
  bool hasStartPoint(GkGePoint2d& point) const override;
  bool hasEndPoint(GkGePoint2d& point) const override;
  /// The point at `parameter`, and the first `derivativeCount` derivatives with respect to it (the first has length
  /// radius). `derivatives` is resized to the count (none for a count <= 0).
  GkGePoint2d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector2d>& derivatives) const override;
  /// The point at `parameter` (any real number; the circle repeats).
  GkGePoint2d evalPoint(double parameter) const override;
  /// Appends points from parameter `from` to `to` in equal angle steps (arcStepAngle(approxEps / radius)), both
  /// ends included; from == to == 0 means the whole arc. `parameters` gets the counter-clockwise angle of each point
  /// from the reference direction, not reduced (equal to the curve parameter only for a counter-clockwise arc
  /// starting at angle 0; negative along a clockwise arc that does). Non-finite bounds, or more steps than an int
  /// holds, raise kGeInvalidInput and append nothing.
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                     GkArray<double>* parameters) const override;

  /// The crossings of the two arcs (count := 0 and both points := (0, 0) first). Circles whose centres' distance is
  /// within tol.equalVector (or a few roundings of the circles' size) of the sum or the difference of the radii
  /// touch at one point (tested before the crossings, whose square root rounding spoils near a tangency); equal
  /// circles, nested or separate ones give none. A point counts only where it lies on both arcs (`isOn` with tol). True
  /// when count > 0.
  virtual bool intersectWith(const GkGeCircArc2dImpl& other, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                             const GkGeTol& tol) const;
  /// The crossings with a line, ray or segment (count := 0 first). A line within 1e-10 of tangency gives one point,
  /// the foot of the centre. A point counts where it lies on the arc (its parameter up to |sweep| + 1e-10 / r) and
  /// within the entity's range (1e-12 in parameter, or within 1e-10 of a segment's end). A segment with both ends
  /// nearer the centre than r - 1e-10, or with coincident ends, gives nothing; a circle of no radius is met at its
  /// centre by a line through it. True when count > 0.
  virtual bool intersectWith(const GkGeLinearEnt2dImpl& line, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                             const GkGeTol& tol) const;
  /// The tangent line at `point` when it lies on the circle within tol.equalPoint (never less than a few roundings
  /// of the circle's coordinates and radius): `line` through the point along
  /// the radius vector turned a quarter counter-clockwise (not normalised), status kPointOnCircle, true. Otherwise
  /// kPointInside or kPointOutside, false, `line` untouched.
  virtual bool tangent(const GkGePoint2d& point, GkGeLine2d& line, const GkGeTol& tol,
                       ZqGe::ErrorCondition& status) const;
  virtual bool tangent(const GkGePoint2d& point, GkGeLine2d& line, const GkGeTol& tol) const;
  /// Strictly nearer the centre than radius + tol.equalPoint.
  virtual bool isInside(const GkGePoint2d& point, const GkGeTol& tol) const;
  virtual GkGePoint2d center() const;
  virtual double radius() const;
  /// The public start angle: the stored one for sweep >= 0; for a clockwise arc, measured clockwise and reduced
  /// into [0, 2 pi).
  virtual double startAng() const;
  /// startAng() + |sweep|.
  virtual double endAng() const;
  /// sweep < 0.
  virtual bool isClockWise() const;
  virtual GkGeVector2d refVec() const;
  /// The point at parameter 0 / |sweep|.
  virtual GkGePoint2d startPoint() const;
  virtual GkGePoint2d endPoint() const;
  virtual GkGeCircArc2dImpl& setCenter(const GkGePoint2d& centre);
  virtual GkGeCircArc2dImpl& setRadius(double radius);
  /// Stored start := a, sweep := b - a: no wrapping, the sign of b - a decides the direction. Non-finite angles
  /// raise kGeInvalidInput and nothing changes.
  virtual GkGeCircArc2dImpl& setAngles(double a, double b);
  /// The rest of the circle, run from the same start the other way round (within one turn); a closed arc only turns
  /// round.
  virtual GkGeCircArc2dImpl& setToComplement();
  /// The reference direction := `v` normalised; too short raises kGeInvalidInput.
  virtual GkGeCircArc2dImpl& setRefVec(const GkGeVector2d& v);
  /// The arc tangent to three curves. Not implemented.
  virtual GkGeCircArc2dImpl& set(const GkGeCurve2d& curve1, const GkGeCurve2d& curve2, const GkGeCurve2d& curve3,
                                 double& param1, double& param2, double& param3, bool& success);
  /// The fillet arc of radius |radius| tangent to two circular arcs, an arc and a linear entity, or two linear
  /// entities. `param1`, `param2` come in as parameters near the wanted tangent points and go out as those of the
  /// tangent points; `success` says whether an arc was built (false leaves this arc unchanged). The arc starts at its
  /// tangent point on `curve1` and sweeps counter-clockwise, within one turn, to the one on `curve2`.
  virtual GkGeCircArc2dImpl& setTangentToCurves(const GkGeCurve2d& curve1, const GkGeCurve2d& curve2, double radius,
                                                double& param1, double& param2, bool& success);
  /// The arc from `start` to `end` whose bulge (tan of a quarter of the sweep, > 0 counter-clockwise) is `bulge`, or,
  /// with `bulgeIsHeight`, whose height over the chord is `bulge` (signed alike). Starts at `start` with angle 0.
  /// Coincident points (within gTol), a bulge within 1e-10 of zero or a non-finite one raise kGeInvalidInput and
  /// nothing changes.
  virtual GkGeCircArc2dImpl& set(const GkGePoint2d& start, const GkGePoint2d& end, double bulge, bool bulgeIsHeight);
  /// The arc from `p1` through `p2` to `p3`, starting at `p1` with angle 0. Collinear or coincident points give
  /// kPointsCollinear and change nothing; otherwise kOk.
  virtual GkGeCircArc2dImpl& set(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3,
                                 ZqGe::ErrorCondition& status);
  /// As the three-point `set`; points it cannot take give the half circle on the chord from p1 to p3 (or to p2 when
  /// p1 and p3 coincide), starting at p1, or the unit circle when all three coincide.
  virtual GkGeCircArc2dImpl& set(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3);
  /// The arc about `centre` from public angle `startAngle` to `endAngle`, measured from `refVec` (normalised; too
  /// short raises kGeInvalidInput) counter-clockwise, or clockwise when `isClockWise`; an end angle behind the start
  /// wraps forward to make the sweep lie within one turn. Non-finite angles raise kGeInvalidInput.
  virtual GkGeCircArc2dImpl& set(const GkGePoint2d& centre, double radius, double startAngle, double endAngle,
                                 const GkGeVector2d& refVec, bool isClockWise);
  /// `setCenter` and `setRadius`; the reference direction and the angles stay.
  virtual GkGeCircArc2dImpl& set(const GkGePoint2d& centre, double radius);

  /// The stored (counter-clockwise) start angle and the signed sweep.
  double storedStartAngle() const noexcept { return startAng_; }
  double sweep() const noexcept { return sweep_; }

  /// The arc's defining values as its public getters give them, read in one call for the queries that need them
  /// all; `referenceAngle` is refVec().angle(), `sweep` the angle that the arc covers (never negative), kept apart
  /// from the difference of the angles, which a start of any magnitude would swallow.
  struct Placement {
    GkGePoint2d centre;
    double radius;
    double referenceAngle;
    double startAngle;
    double endAngle;
    double sweep;
    bool clockwise;
  };
  Placement placement() const;
  /// The centre and the stored radius as `placement` gives them, read in place for the queries that need nothing
  /// else (a point at an angle measured from +x).
  const GkGePoint2d& storedCentre() const noexcept { return centre_; }
  double storedRadius() const noexcept { return radius_; }

 private:
  /// +1 for counter-clockwise arcs (sweep >= 0), -1 for clockwise ones.
  double direction() const noexcept { return sweep_ < 0.0 ? -1.0 : 1.0; }
  /// The stored start angle less its whole turns: the arc's angles are measured from it.
  double startTurn() const noexcept;
  /// The counter-clockwise angle from the reference direction of the point at parameter t.
  double angleAt(double t) const noexcept { return startTurn() + direction() * t; }
  /// The circle's radius, which a negative stored radius gives with the opposite reference direction.
  double size() const noexcept { return std::abs(radius_); }
  /// The direction from the centre to the point at angle 0: the reference direction, reversed by a negative radius.
  GkGeVector2d angleZeroDirection() const noexcept { return radius_ < 0.0 ? -refVec_ : refVec_; }
  /// The point at counter-clockwise angle `angle` from the reference direction.
  GkGePoint2d pointAtAngle(double angle) const;
  /// The size that the rounding of a point on this circle, or of its distance from the centre, follows: the larger
  /// coordinate magnitude of the centre and of `point`, plus the radius.
  double circleMagnitude(const GkGePoint2d& point) const;
  /// Makes `unit` the reference direction and keeps its angle beside it.
  void setReference(const GkGeVector2d& unit);

  GkGePoint2d centre_;
  GkGeVector2d refVec_{1.0, 0.0};
  // The angle of refVec_ from +x, kept with it so that a query reads it instead of computing it.
  double refAngle_ = 0.0;
  double radius_ = 1.0;
  double startAng_ = 0.0;
  double sweep_ = 2 * std::numbers::pi;
};
