#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include "engine/curves/CCurve.h"

/// A straight segment from P0 to P1, parametrised as P0 + t (P1 - P0) over [0, 1].
///
/// Rays and unbounded lines derive from it and reuse the two point fields as origin and direction vector; the
/// operations that they inherit read the direction through the virtual `Direction`, so they hold for all three.
/// Evaluation, projection and the crossing count are closed forms that allocate nothing.
class CLine : public CCurve {
 public:
  /// The degenerate segment at the origin.
  CLine() = default;
  CLine(const ZqGePoint3d& p0, const ZqGePoint3d& p1) : p0_(p0), p1_(p1) {}
  CLine(const CLine& other) = default;
  CLine& operator=(const CLine& other) = default;
  /// The bounded piece of an unbounded line: its start and end points become P0 and P1. `status` receives the
  /// first failure (kGeoNoResult when the line is infinite at an end; the missing point stays at the origin).
  CLine(const CUnboundedLine& line, GeoStatus& status);
  ~CLine() override = default;

  CCurve* Clone() const override;
  double StartParam() const override { return 0.0; }
  double EndParam() const override { return 1.0; }
  double Period() const override { return 0.0; }

  /// The point, then P1 - P0, then zero vectors; any t (no range check).
  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override;
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override;
  /// P0 + t (P1 - P0) for any t.
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override;

  CurveType TypeCode() const override { return kLineType; }
  int ComplexityBound() const override { return 1; }
  bool IsPrimitive() const override { return true; }
  /// True when the segment is shorter than 1e-9.
  bool IsDegenerate() const override;
  /// `SetStartPoint` when `which` is -1, else `SetSecondPoint`: P0 or P1 of a segment; the origin, or a
  /// direction towards the point, of a ray or an unbounded line.
  GeoStatus SetEndPoint(int which, const ZqGePoint3d& point) override;

  /// P0 (unless `skipStart`) and P1, each through `transform`; the first failing transform is returned.
  GeoStatus AddExtents(bool wholeCurve, bool skipStart, CExtents& extents, const CTransform* transform) const override;
  /// |P1 - P0|, at any size.
  GeoStatus Length(double& length) const override;
  /// Adds det(P0, P1 - P0, n), n = `normal` or +Z.
  GeoStatus SignedArea(double& accumulator, const ZqGeVector3d* normal) const override;

  /// The foot of `q` on the line through the curve, at any size. Only a zero direction gives the base point with
  /// t = 0. A foot outside the domain (beyond 1e-9) gives kGeoNoResult with only `t` written (no
  /// clamping: `ClosestPoint` supplies the end point). A foot within 1e-6 of `excluded` gives kGeoNoResult.
  /// `tolerance` is not used: the answer is exact.
  GeoStatus ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, double tolerance,
                         double excluded) const override;
  /// True when the curve, seen along `direction` (flattened onto the plane normal to it), passes within
  /// `tolerance` of `point`; `t` receives the parameter of the foot.
  bool HitTestAlongDirection(const ZqGePoint3d& point, const ZqGeVector3d& direction, double tolerance,
                             double& t) const override;

  /// The two end points: no subdivision is ever needed.
  GeoStatus TessellateWhole(double chordTolerance, const CTransform* transform, CCache& sink) const override;
  /// The points at t0 (unless the sink omits the start) and t1, with those parameters.
  GeoStatus Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                       CCache& sink) const override;

  /// The single seed 0.
  GeoStatus SeedParams(CRealArray& params, const double* from, const double* to) const override;
  /// Segments keep their [0, 1] domain: kGeoInvalid.
  GeoStatus SetInterval(double a, double b) override;
  /// P0 becomes the point at t.
  GeoStatus TrimStart(double t) override;
  /// P1 becomes the point at t.
  GeoStatus TrimEnd(double t) override;
  /// The segment becomes the piece from the point at a to the point at b (both evaluated before either is
  /// stored) and is itself the result; b < a gives kGeoBadInput and null.
  GeoStatus SubCurve(double a, double b, CCurve*& out) override;
  /// A mapped view of this segment through the linear map from [0, |P1 - P0| (b - a)] onto [a, b].
  GeoStatus Reparametrize(double a, double b, CCurve*& out) const override;

  /// Both points by the point operation; kGeoInvalid for a transform that is not affine.
  GeoStatus TransformBy(const CTransform& transform) override;
  /// P0 and P1 exchange.
  GeoStatus Reverse() override;
  /// A straight curve never crosses itself: 0, nothing added.
  GeoStatus SelfIntersections(CRealArray& params, double tolerance) const override;
  /// kGeoInvalid: a straight curve has no apparent self-crossings to offer.
  GeoStatus ApparentSelfIntersections(CRealArray& params, double tolerance, const ZqGeVector3d& direction,
                                      const ZqGePoint3d* point) const override;

  /// An int32 0, then the two point fields as three doubles each (52 bytes).
  GeoStatus Write(std::byte*& cursor) const override;
  int WriteSize() const override;

  GeoStatus Translate(const ZqGeVector3d& v) override;
  /// A copy: a spline is not needed to hold a straight curve exactly.
  GeoStatus ToNURBS(double tolerance, CCurve*& out) const override;
  /// A translated copy, moved by n x D d / |D| (n = `normal` or +Z): to the left for a positive distance.
  /// kGeoDegenerate and null when |D| <= 1e-6.
  GeoStatus Offset(double distance, CCurve*& out, const ZqGeVector3d* normal) const override;
  /// `visitor.VisitLine`.
  GeoStatus AcceptTyped(CCurveVisitor& visitor) override;
  /// True when the segment is horizontal (|dy| <= 1e-9); otherwise, unless `flag`, true when it is vertical
  /// and runs through x = 0 or x = `x` (within 1e-9).
  bool IsAxisParallel(int flag, double x) const override;
  /// A straight curve has no centre of curvature: 0.
  GeoStatus CheckOffsetCurvature(double distance, int unused1, int unused2, const ZqGeVector3d* normal) const override;
  GeoStatus StartPoint(ZqGePoint3d& point) const override;
  GeoStatus EndPoint(ZqGePoint3d& point) const override;
  /// The foot of `q` (the reference point is not needed: a line has one foot). kGeoNoResult, with t and the
  /// point written, when the foot lies outside the domain.
  GeoStatus NearestParam(const ZqGePoint3d& q, const ZqGePoint3d* reference, ZqGePoint3d& point,
                         double& t) const override;
  /// Adds one to `count` when the two straight curves cross inside both domains. Parallel curves, or a crossing
  /// within 1e-9 of this curve's start or end parameter, give kGeoNoResult; kGeoInvalid when `lineLike` is not
  /// straight.
  GeoStatus IntersectionCount(const CCurve& lineLike, int& count) const override;
  /// One vertex P0 with bulge 0, or none for a segment of length 1e-6 or less.
  GeoStatus ToBulgeVertices(ZqGePoint3d* points, double* bulges, int& count) const override;
  /// Replaces the segment by an unbounded line through it (domain [0, 1]): `out` receives the new line, `count`
  /// goes up by one and this segment is deleted. kGeoNoResult as for every curve that hands itself on.
  GeoStatus ToLine(int& count, CCurve*& out) override;
  /// Extends P1 to the end of `next` when `next` is straight, its end lies within 1e-6 of this line (seen along
  /// z) and it does not run backwards.
  bool MergeCollinear(const CCurve& next) override;
  /// The segment between the projections of both end points along `direction`; without a direction a
  /// coordinate plane drops the matching coordinate and any other plane projects along its normal. Null when a
  /// projection fails.
  CCurve* ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int mark) const override;

  /// The distance between the points at a and b (never negative).
  GeoStatus LengthBetween(double a, double b, double& length) const override;
  /// Only the open interval (0, Length) is accepted (else kGeoInvalid); t = start + s / |D|, the parameter at
  /// that distance from the start point.
  GeoStatus PointAtLength(double s, double& t, ZqGePoint3d& point) const override;
  /// On a segment equal arc-length steps are equal parameter steps.
  GeoStatus DivideByLength(int n, CPointArray& points, CRealArray* params) const override;
  /// Length t for t in [0, 1] (within the engine tolerance 1e-10 of an end it snaps); kGeoInvalid outside.
  GeoStatus ArcLengthAt(double t, double& length) const override;
  /// s / Length, or 0 for a segment of length 0 (extrapolates beyond the ends).
  GeoStatus ParamAtLength(double s, double& t) const override;

  // ---- Straight-curve operations ------------------------------------------------------------------------

  /// Moves P0 (the origin of a ray or unbounded line).
  virtual void SetBasePoint(const ZqGePoint3d& point) { p0_ = point; }
  /// P0, or the origin of a ray or unbounded line.
  virtual const ZqGePoint3d& BasePoint() const { return p0_; }
  /// (P1 - P0) normalised; (1, 0, 0) when its length is 1e-9 or less.
  virtual ZqGeVector3d UnitDirection() const;
  /// P0 and P1.
  virtual GeoStatus GetEndPoints(ZqGePoint3d& start, ZqGePoint3d& end) const;
  /// P1 - P0: the derivative with respect to the parameter.
  virtual ZqGeVector3d Direction() const { return p1_ - p0_; }
  /// P0 = point (as `SetBasePoint`).
  virtual void SetStartPoint(const ZqGePoint3d& point) { p0_ = point; }
  /// P1 = point.
  virtual void SetSecondPoint(const ZqGePoint3d& point) { p1_ = point; }
  /// The point at t, the unit direction and curvature 0; kGeoDegenerate (unit direction untouched) when the
  /// direction is 1e-9 or shorter.
  virtual GeoStatus EvaluateUnitTangent(double t, ZqGePoint3d& point, ZqGeVector3d& unitTangent,
                                        double& curvature) const;
  /// Sets z of both point fields to 0; true.
  virtual bool FlattenToXY();
  /// True when P0 and P1 agree within 1e-6 in every coordinate.
  virtual bool IsZeroLength() const;

 protected:
  /// The foot of `q` on the line `base` + t `d` under this curve's domain, by the rules of `ProjectPoint`.
  GeoStatus ProjectOntoLine(const ZqGePoint3d& base, const ZqGeVector3d& d, const ZqGePoint3d& q, ZqGePoint3d& point,
                            double& t, double& distance, double excluded) const;

  /// P0, or the origin O of a ray or unbounded line.
  ZqGePoint3d p0_;
  /// P1, or the direction vector V (stored as a point) of a ray or unbounded line.
  ZqGePoint3d p1_;
};
