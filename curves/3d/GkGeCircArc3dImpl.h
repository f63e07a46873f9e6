#pragma once

// The kernel's 3D circle and circular arc: a centre, a unit normal, a unit reference direction in the circle's
// plane, a radius, a start angle and a signed sweep.
//
// Parameter: the angle t itself, measured from the reference direction counter-clockwise seen from the tip of the
// normal; the point at t is centre + radius (cos t refVec + sin t (normal x refVec)), and the arc runs over
// [startAng, startAng + sweep]. The end angle is always startAng + sweep and is not stored. Nothing ties the
// reference direction to the plane: the setters store what they are given (some normalise it), so keep it
// perpendicular to the normal. The radius is stored as given, sign included.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGe.h>

#include <numbers>

#include "foundation/entity/GkGeCurve3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeCurve3d;
class GkGeEllipArc3dImpl;
class GkGeLinearEnt3d;
class GkGeLinearEnt3dImpl;
class GkGePlanarEntImpl;

class GkGeCircArc3dImpl : public GkGeCurve3dImpl {
 public:
  KVGE_POOLED(GkGeCircArc3dImpl)

  /// The full circle about `centre` in the plane of `normal` (normalised; too short raises kGeInvalidInput), its
  /// reference direction the context's perpendicular of the normal.
  GkGeCircArc3dImpl(const GkGePoint3d& centre, const GkGeVector3d& normal, double radius);
  /// The six-value `set`.
  GkGeCircArc3dImpl(const GkGePoint3d& centre, const GkGeVector3d& normal, const GkGeVector3d& refVec, double radius,
                    double startAngle, double endAngle);
  GkGeCircArc3dImpl(const GkGeCircArc3dImpl&) = default;
  GkGeCircArc3dImpl& operator=(const GkGeCircArc3dImpl&) = default;
  ~GkGeCircArc3dImpl() override = default;

  /// kCircArc3d, else the curve base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Same type; start angles and sweeps within tol.equalPoint, centres within tol, reference directions and normals
  /// componentwise within tol.equalVector, radii within tol.equalVector. The stored description is compared: the
  /// same circle from another start, or with the opposite normal, is not equal.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// Centre through the map; reference direction through its linear part; normal through its cofactor (the normal
  /// of the image plane, flipped by a mirroring map); radius times the map's largest axis scale, so a non-uniform
  /// map keeps a circle. An arc of a full turn becomes the full circle from angle 0; any other, one of more than a
  /// turn too, keeps its sweep and gets the start angle of its mapped start point. A map that collapses the normal or
  /// the reference direction raises kGeInvalidInput.
  GkGeCircArc3dImpl& transformBy(const GkGeMatrix3d& matrix) override;
  using GkGeCurve3dImpl::isOn;
  /// `isOn(point, parameter, tol)` with the parameter dropped.
  bool isOn(const GkGePoint3d& point, const GkGeTol& tol) const override;

  /// [startAng, startAng + sweep] and the points there.
  void getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const override;
  /// [startAng, startAng + sweep]; the interval's tolerance stays.
  void getInterval(GkGeInterval& interval) const override;
  /// The same points run the other way: normal and reference direction negated, the angles mirrored (the point at
  /// the new angle t is the old one at pi - t); the sweep stays.
  GkGeCircArc3dImpl& reverseParam() override;
  /// `setAngles(lower, upper)`; false and nothing changed unless bounded at both ends.
  bool setInterval(const GkGeInterval& interval) override;
  /// The full circle from angle 0.
  bool setInterval() override;
  /// True when `point` lies on the arc: equal within tol to an end (`parameter` := that end's angle), or its
  /// angle (`paramOf`) lies within the arc's range and evaluates to the point within tol.equalPoint (at least
  /// radius * 2^-50, for large circles). `parameter` is written only on success.
  bool isOn(const GkGePoint3d& point, double& parameter, const GkGeTol& tol) const override;
  /// The angle of `point`'s projection onto the plane, on the turn of the arc's range, or beside its nearer end
  /// (GkGeWrapAngle). A point on the axis (within tol.equalVector of it) gives 0.
  double paramOf(const GkGePoint3d& point, const GkGeTol& tol) const override;
  /// |radius| |sweep - 2 pi| <= tol.equalPoint.
  bool isClosed(const GkGeTol& tol) const override;
  /// `plane` := the circle's plane (centre, normal); always true.
  bool isPlanar(GkGePlane& plane, const GkGeTol& tol) const override;
  /// Always false; `line` untouched.
  bool isLinear(GkGeLine3d& line, const GkGeTol& tol) const override;
  /// `period` := 2 pi; true when closed within GkGeContext::gTol.
  bool isPeriodic(double& period) const override;
  /// The length of the whole arc, |sweep| * radius, also for a clockwise (negative) sweep; `tol` is not used.
  double length(double tol) const override;
  /// (to - from) radius: signed, exact, not held to the arc.
  double length(double from, double to, double tol) const override;
  /// datum + length / radius forwards, datum - length / radius backwards; not held to the arc. A zero radius raises
  /// kGeInvalidInput (then datum).
  double paramAtLength(double datum, double length, bool positiveDirection, double tol) const override;
  /// The start / end point; always true.
  bool hasStartPoint(GkGePoint3d& point) const override;
  bool hasEndPoint(GkGePoint3d& point) const override;
  /// The point at angle `parameter`; `derivatives` is resized to `derivativeCount` (left alone when negative) and
  /// entry i gets derivative i + 1, from the unit reference direction and unit normal x refVec. A zero reference
  /// direction raises kGeInvalidInput.
  GkGePoint3d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives) const override;
  /// The point at angle `parameter`, from the stored vectors as they are.
  GkGePoint3d evalPoint(double parameter) const override;
  /// Appends points from angle `from` to `to` in equal steps, both ends included, as the ellipse of this circle
  /// samples (GkGeEllipArc3dImpl::appendSamples).
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                     GkArray<double>* parameters) const override;
  using GkGeCurve3dImpl::appendSamples;
  /// The axis-aligned box of the arc (see `orthoBox`).
  void orthoBoundBlock(GkGeBoundBlock3d& block) const override;
  using GkGeCurve3dImpl::orthoBoundBlock;

  /// The tangent line at `point` when it lies on the circle (in its plane and at the radius, within
  /// tol.equalPoint, or a few roundings of the circle's coordinates and radius where that is larger): `line` through
  /// the point along the radius vector turned a quarter about the normal (its length that of the radius vector), status
  /// kPointOnCircle, true. Otherwise false with `line` untouched and status kPointInside (nearer the centre) or
  /// kPointOutside (farther, or off the plane).
  virtual bool tangent(const GkGePoint3d& point, GkGeLine3d& line, const GkGeTol& tol,
                       ZqGe::ErrorCondition& status) const;
  virtual bool tangent(const GkGePoint3d& point, GkGeLine3d& line, const GkGeTol& tol) const;
  /// `plane` := the circle's plane (centre, normal).
  virtual void getPlane(GkGePlane& plane) const;

  /// True when `point` lies in the circle's plane within tol.equalPoint and strictly nearer the centre than
  /// radius + tol.equalPoint (whatever the arc's range).
  virtual bool isInside(const GkGePoint3d& point, const GkGeTol& tol) const;
  virtual GkGePoint3d center() const;
  virtual GkGeVector3d normal() const;
  virtual GkGeVector3d refVec() const;
  virtual double radius() const;
  virtual double startAng() const;
  /// startAng + sweep.
  virtual double endAng() const;
  /// The points at startAng and at startAng + sweep.
  virtual GkGePoint3d startPoint() const;
  virtual GkGePoint3d endPoint() const;
  /// Stored as given.
  virtual GkGeCircArc3dImpl& setCenter(const GkGePoint3d& centre);
  virtual GkGeCircArc3dImpl& setRadius(double radius);
  /// Both stored as given (not normalised).
  virtual GkGeCircArc3dImpl& setAxes(const GkGeVector3d& normal, const GkGeVector3d& refVec);
  /// startAng := start; sweep := end - start, plus one turn when end < start (so an end more than a turn behind
  /// leaves a negative sweep, and one more than a turn ahead a sweep beyond a turn). Non-finite angles raise
  /// kGeInvalidInput and nothing changes.
  virtual GkGeCircArc3dImpl& setAngles(double start, double end);
  /// Makes this arc the fillet of radius |radius| between `curve1` and `curve2`, each a circular arc or a straight
  /// curve: of the candidate circles, the one whose tangent points lie nearest the points at `param1` on curve1 and
  /// `param2` on curve2; the arc runs the short way from the tangent point on curve1 to the one on curve2, and the
  /// two parameters become theirs. Two arcs must be coplanar, an arc and a straight curve must lie in one plane,
  /// two straight curves must cross; between two arcs the fillet lies inside both. `success` tells; on failure
  /// nothing changes. Defined in GkGeCircArc3dIntersections.cpp.
  virtual GkGeCircArc3dImpl& setTangentToCurves(const GkGeCurve3d& curve1, const GkGeCurve3d& curve2, double radius,
                                                double& param1, double& param2, bool& success);
  /// The arc tangent to three curves: not built; nothing changes.
  KVGE_FIXED_RESULT("the arc unchanged")
  virtual GkGeCircArc3dImpl& set(const GkGeCurve3d& curve1, const GkGeCurve3d& curve2, const GkGeCurve3d& curve3,
                                 double& param1, double& param2, double& param3, bool& success);
  /// The arc from `p1` through `p2` to `p3`: normal (p2 - p1) x (p3 - p2) normalised, so the points run
  /// counter-clockwise about it; reference direction towards p1, start angle 0, sweep in (0, 2 pi). Points whose
  /// triangle is no higher over its longest side than GkGeContext::gTol.equalPoint (at any size) give
  /// kPointsCollinear and change nothing; else kOk.
  virtual GkGeCircArc3dImpl& set(const GkGePoint3d& p1, const GkGePoint3d& p2, const GkGePoint3d& p3,
                                 ZqGe::ErrorCondition& status);
  /// As above; points that make no arc raise kGeInvalidInput.
  virtual GkGeCircArc3dImpl& set(const GkGePoint3d& p1, const GkGePoint3d& p2, const GkGePoint3d& p3);
  /// All six values: the two vectors normalised (only exactly zero ones raise kGeInvalidInput, and then nothing
  /// changes), the angles by `setAngles`.
  virtual GkGeCircArc3dImpl& set(const GkGePoint3d& centre, const GkGeVector3d& normal, const GkGeVector3d& refVec,
                                 double radius, double startAngle, double endAngle);
  /// The full circle; see the matching constructor.
  virtual GkGeCircArc3dImpl& set(const GkGePoint3d& centre, const GkGeVector3d& normal, double radius);

  // Intersections with a second entity (defined in GkGeCircArc3dIntersections.cpp). Each sets `count` to 0 and both
  // points to the origin first, writes the points it keeps in order, and answers count > 0.

  /// Where the arc crosses the planar entity's whole plane: the two points of the circle on the line common to both
  /// planes that lie on the arc; a tangent plane gives its point twice. A plane parallel to the arc's (coincident
  /// included) gives false; one through the centre gives the two points a radius away along the common line.
  virtual bool intersectWith(const GkGePlanarEntImpl& plane, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                             const GkGeTol& tol) const;
  /// The points common to both arcs. A tangency gives its point once; coincident circles give false (no overlap
  /// is reported). Arcs in different planes meet only on the line common to the planes.
  virtual bool intersectWith(const GkGeCircArc3dImpl& other, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                             const GkGeTol& tol) const;
  /// The points where the linear entity (within its own range) meets the arc: a secant gives two, a tangent one.
  virtual bool intersectWith(const GkGeLinearEnt3dImpl& line, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                             const GkGeTol& tol) const;

  /// The points of the arc and of the linear entity that coincide seen along `direction` (see the elliptical arc's
  /// `projIntersectWith`); the arc points are put back onto the circle. Seen edge-on the arc gives false.
  virtual bool projIntersectWith(const GkGeLinearEnt3d& line, const GkGeVector3d& direction, int& count,
                                 GkGePoint3d& onArc1, GkGePoint3d& onArc2, GkGePoint3d& onLine1, GkGePoint3d& onLine2,
                                 const GkGeTol& tol) const;
  /// The point of the arc nearest to the planar entity's plane (where it crosses the plane, the first crossing);
  /// `onPlane` gets its orthogonal projection. A plane parallel to the arc's gives the start point.
  virtual GkGePoint3d closestPointToPlanarEnt(const GkGePlanarEntImpl& plane, GkGePoint3d& onPlane,
                                              const GkGeTol& tol) const;

  /// Grows the box {minPoint, maxPoint} (empty when min exceeds max) to contain the arc, as its ellipse does; a
  /// radius within 1e-10 of zero adds the centre alone.
  void orthoBox(GkGePoint3d& minPoint, GkGePoint3d& maxPoint) const;

  /// The signed sweep.
  double sweep() const noexcept { return sweep_; }

 private:
  /// The smaller and the larger end angle (they differ from start and end for a negative sweep).
  double lowAngle() const noexcept { return sweep_ < 0.0 ? startAng_ + sweep_ : startAng_; }
  double highAngle() const noexcept { return sweep_ < 0.0 ? startAng_ : startAng_ + sweep_; }

  GkGePoint3d centre_;
  GkGeVector3d normal_{0.0, 0.0, 1.0};
  GkGeVector3d refVec_{1.0, 0.0, 0.0};
  double radius_ = 0.0;
  double startAng_ = 0.0;
  double sweep_ = 2 * std::numbers::pi;
};
