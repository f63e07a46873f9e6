#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <cmath>
#include <numbers>

#include "engine/curves/CCurve.h"
#include "engine/curves/CosSin.h"

class C3Vector;

/// An elliptical or circular arc parametrised by angle: the point at t is C + U cos t + V sin t over
/// [start, end] (radians). The arc turns from U towards V as t grows; U and V need not be perpendicular or of
/// equal length (`TransformBy` makes them perpendicular again).
///
/// Angles of magnitude above 1000 are not evaluated (they are taken as 0 and reported with kGeoInvalid).
/// Evaluation, projection onto circular arcs, the crossing count and the tessellation allocate nothing.
class CEllipArc : public CCurve {
 public:
  /// The all-zero arc.
  CEllipArc() = default;
  CEllipArc(const CEllipArc& other) = default;
  CEllipArc& operator=(const CEllipArc& other) = default;
  /// The five values as given.
  CEllipArc(const ZqGePoint3d& centre, const ZqGeVector3d& u, const ZqGeVector3d& v, double start, double end);
  /// The circular arc of radius `radius` about (cx, cy, 0) in the XY plane, counter-clockwise over [start, end]: the
  /// five values with U = (radius, 0, 0) and V = (0, radius, 0), for any radius. The values travel in registers.
  CEllipArc(double cx, double cy, double radius, double start, double end);
  /// A whole ellipse in the XY plane with semi-axes a (along the direction `rotation` from +X) and b; [0, 2 pi].
  CEllipArc(const ZqGePoint3d& centre, double a, double b, double rotation, GeoStatus& status);
  /// The circular arc from p1 to p2 with the bulge x = tan(sweep / 4): counter-clockwise about `normal` (+Z when
  /// null) for a positive bulge, clockwise for a negative one. A sweep below 1e-9 or above 2 pi - 1e-9 gives
  /// kGeoBadInput and the all-zero arc.
  CEllipArc(const ZqGePoint3d& p1, const ZqGePoint3d& p2, double bulge, GeoStatus& status,
            const ZqGeVector3d* normal = nullptr);
  /// The circular arc in the XY plane that starts at p tangent to `startDirection` and ends at the angle of q,
  /// with radius |radius|. kGeoNoResult (all-zero arc) when q lies on the tangent line or the radius is 1e-6 or
  /// less; kGeoInvalid when p or q sits at the centre or the arc has no length; kGeoDegenerate for a zero
  /// direction. A clockwise arc keeps its angles increasing by a negated V.
  CEllipArc(const ZqGePoint3d& p, const ZqGeVector3d& startDirection, const ZqGePoint3d& q, double radius,
            GeoStatus& status);
  /// The circular arc in the XY plane of radius `radius` about `centre` from `startAngle` through `sweep`
  /// (clockwise when negative, by a negated V). kGeoNearZero for a radius of 1e-6 or less.
  CEllipArc(double radius, const ZqGePoint3d& centre, double startAngle, double sweep, GeoStatus& status);
  ~CEllipArc() override = default;

  CCurve* Clone() const override;
  double StartParam() const override { return start_; }
  double EndParam() const override { return end_; }
  /// 2 pi.
  double Period() const override;

  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override;
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override;
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override;
  /// What `Evaluate` gives at `t` for a circular arc of radius `radius` about `centre` in the XY plane (U along +X,
  /// V along +Y), the sign of a zero coordinate aside, without an arc to hold the values. Both take the cosine and
  /// the sine from CosSinOf.
  static GeoStatus EvaluateCircle(const ZqGePoint3d& centre, double radius, double t, ZqGePoint3d& point) {
    // An angle within a turn of zero is its own remainder.
    const GeoStatus status = std::abs(t) < 2 * std::numbers::pi ? kGeoOk : ReduceAngle(t);
    // The terms of the axes that are zero add nothing.
    const CosSin turn = CosSinOf(t);
    point = ZqGePoint3d(centre.x + radius * turn.cos, centre.y + radius * turn.sin, centre.z);
    return status;
  }

  CurveType TypeCode() const override { return kEllipArcType; }
  int ComplexityBound() const override { return 4; }
  bool IsPlanar() const override { return true; }
  bool IsPrimitive() const override { return true; }

  /// The end points and the extremes along x, y and z that lie in the arc, each through `transform` (which must
  /// then be affine). `wholeCurve` is not used.
  GeoStatus AddExtents(bool wholeCurve, bool skipStart, CExtents& extents, const CTransform* transform) const override;
  /// Exact for circular arcs; the curve's numerical length otherwise.
  GeoStatus Length(double& length) const override;
  /// Closed form of the integral of det(C, C', n).
  GeoStatus SignedArea(double& accumulator, const ZqGeVector3d* normal) const override;

  /// The nearest foot of `q` on the arc, at any size. Circular arcs: closed form (a q at the centre gives the middle
  /// of the arc). True ellipses: the foot-point equation (C - q) . C' = 0 is scanned in 64 steps, split until no
  /// step can hide a pair of feet, and every minimum is refined to full precision; the nearest wins. A foot outside the
  /// arc gives kGeoNoResult (no clamping), and so does a foot within 1e-9 of `excluded`. Axes whose squares
  /// overflow are measured at unit size. `tolerance` is not used.
  GeoStatus ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, double tolerance,
                         double excluded) const override;
  /// True when the arc, seen along `direction`, passes within `tolerance` of `point`.
  bool HitTestAlongDirection(const ZqGePoint3d& point, const ZqGeVector3d& direction, double tolerance,
                             double& t) const override;
  /// Equal angular steps no larger than the angle whose sagitta on the major radius is half the chord
  /// tolerance; each point is added with its angle, the last exactly at t1. A negative or NaN tolerance, or a
  /// NaN range: kGeoBadInput, nothing emitted.
  GeoStatus Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                       CCache& sink) const override;
  /// The sweep is 2 pi within 1e-9.
  bool IsClosed() const override;
  /// [start, end] = [a, b]; kGeoInvalid unless b - 1e-6 > a.
  GeoStatus SetInterval(double a, double b) override;
  /// start = t; kGeoInvalid when t > end.
  GeoStatus TrimStart(double t) override;
  /// end = t; kGeoInvalid when t < start.
  GeoStatus TrimEnd(double t) override;
  /// Circular arcs: a mapped view through the linear map from [0, radius (b - a)] onto [a, b]; otherwise the
  /// curve's arc-length form.
  GeoStatus Reparametrize(double a, double b, CCurve*& out) const override;
  /// Cubic knots for an approximation within `tolerance`: spans of at most 64 tolerance lengths of the major
  /// radius (at least two spans beyond a quarter turn). kGeoNearZero for a tolerance of 1e-9 or less,
  /// kGeoBadKnotVector when more knots than a knot vector holds would be needed.
  GeoStatus ApproximationKnots(double tolerance, CKnots*& out) const override;
  /// C by the point operation, U and V by the vector operation, then the axes are made perpendicular (the angles
  /// shift so that every parameter keeps its point). A failing transform is returned with the arc unchanged;
  /// kGeoInvalid for a transform that is not affine.
  GeoStatus TransformBy(const CTransform& transform) override;
  /// [s, e] becomes [-e, -s] and V is negated: the same points in the opposite direction.
  GeoStatus Reverse() override;
  /// An arc never crosses itself: 0, nothing added.
  GeoStatus SelfIntersections(CRealArray& params, double tolerance) const override;
  /// kGeoInvalid.
  GeoStatus ApparentSelfIntersections(CRealArray& params, double tolerance, const ZqGeVector3d& direction,
                                      const ZqGePoint3d* point) const override;
  GeoStatus Translate(const ZqGeVector3d& v) override;
  /// A copy (the arc is kept as an arc).
  GeoStatus ToNURBS(double tolerance, CCurve*& out) const override;
  /// Circular arcs: the concentric copy at the offset radius (to the left for a positive distance seen from
  /// `normal`; an offset past the centre flips the axes). Ellipses: the curve's offset view.
  GeoStatus Offset(double distance, CCurve*& out, const ZqGeVector3d* normal) const override;
  /// `visitor.VisitCurve` for an arc of at most a full turn, else 0.
  GeoStatus Accept(CCurveVisitor& visitor) override;
  /// `visitor.VisitEllipArc` for an arc of at most a full turn, else `visitor.VisitEllipse` with a whole-ellipse
  /// copy.
  GeoStatus AcceptTyped(CCurveVisitor& visitor) override;
  /// kGeoOutOfRange when the offset by `distance` towards the centre side would pass a centre of curvature.
  GeoStatus CheckOffsetCurvature(double distance, int unused1, int unused2, const ZqGeVector3d* normal) const override;
  /// The angle near `seed` whose tangent line passes through `point` (XY, about +Z); kGeoNoResult when no such
  /// angle lies in the arc.
  GeoStatus TangentThroughPoint(const ZqGePoint3d& point, double seed, double& t) const override;
  /// Without `reference`: `ProjectPoint`. With it: among the feet of `q` on the arc, the one nearest in angle to
  /// the foot of `reference`. kGeoNoResult when the arc holds no foot.
  GeoStatus NearestParam(const ZqGePoint3d& q, const ZqGePoint3d* reference, ZqGePoint3d& point,
                         double& t) const override;
  /// Adds the crossings with the straight curve `lineLike` (in XY) that lie in the arc and not behind the
  /// line's base point. A tangency or a crossing within 1e-9 of an end of the arc gives kGeoNoResult.
  GeoStatus IntersectionCount(const CCurve& lineLike, int& count) const override;
  /// One bulge vertex (two for a sweep above 2 pi - 0.001); kGeoInvalid for a true ellipse.
  GeoStatus ToBulgeVertices(ZqGePoint3d* points, double* bulges, int& count) const override;
  /// A new arc projected along `direction` (the plane's normal when null); an arc seen edge-on becomes the
  /// segment it covers. Null when a projection fails or the direction runs along the plane.
  CCurve* ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int mark) const override;
  /// Circular arcs: (t - start) radius, negative before the start; else the curve's numerical form.
  GeoStatus ArcLengthAt(double t, double& length) const override;
  /// Circular arcs: start + s / radius (extrapolating); kGeoNoResult for true ellipses.
  GeoStatus ParamAtLength(double s, double& t) const override;

  // ---- Arc operations -----------------------------------------------------------------------------------

  const ZqGePoint3d& Center() const { return centre_; }
  const ZqGeVector3d& UAxis() const { return u_; }
  const ZqGeVector3d& VAxis() const { return v_; }
  /// The larger of |U| and |V|.
  double MajorRadius() const;
  /// True when |U| and |V| agree within 1e-6 and |U . V| <= 1e-6 radius (within a millionth of the radius and
  /// |U . V| <= 1e-6 radius^2 below unit radius); `radius` receives the larger length either way.
  bool IsCircular(double& radius) const;
  /// U x V normalised, for axes of any length; kGeoDegenerate (out untouched) when the axes are parallel within
  /// rounding or vanish.
  GeoStatus Normal(C3Vector& out) const;
  /// U becomes V and V becomes -U; the angles decrease by a quarter turn (not for a closed arc).
  void SwapAxes();
  /// True when C, U and V have z within 1e-6 of 0.
  bool IsInXYPlane() const;
  /// True when the other arc's centre and axes lie in this arc's plane (within 1e-6).
  bool IsCoplanarWith(const CEllipArc& other) const;
  /// The angle of `point` seen in the arc's frame: atan2((v . V) / (V . V), (v . U) / (U . U)) with v = point - C
  /// (exact for a point on an ellipse with perpendicular axes). kGeoInvalid when v is exactly perpendicular to both
  /// axes (a point at the centre).
  GeoStatus AngleOfPoint(const ZqGePoint3d& point, double& angle) const;
  /// Makes U and V perpendicular by turning them within their plane by theta (given out); the point at t is then
  /// the point at t - theta. False, nothing changed, when they already are (|U . V| <= 1e-9).
  bool Orthogonalise(double& theta);

 protected:
  /// Reduces an angle before evaluation: |t| <= 1000 is taken modulo 2 pi (0), larger ones become 0 (kGeoInvalid).
  static GeoStatus ReduceAngle(double& t);

  double start_ = 0.0;
  double end_ = 0.0;
  ZqGePoint3d centre_;
  ZqGeVector3d u_;
  ZqGeVector3d v_;
};
