#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <memory>

#include "engine/core/CRealArray.h"
#include "engine/curves/CCurve.h"
#include "engine/spline/CControlPoints.h"
#include "engine/spline/CKnots.h"

/// The engine's rational B-spline curve: a knot vector (`CKnots`), one control point per stored knot and, for a
/// rational curve, one weight (at least 1e-9) per control point.
///
/// The control points of a rational curve are stored multiplied by their weights (homogeneous form); `ControlPoint`
/// divides the weight out and `SetControlPoint` multiplies it in. The domain is normally the knot vector's
/// [k0, k0 + T]; `SetInterval` and the trims may narrow it (the knots stay). A periodic knot vector gives a closed,
/// periodic curve.
///
/// A curve whose construction fails is left empty (no arrays, domain [0, 0]); callers check the status.
class CNURBS : public CCurve {
 public:
  /// An empty curve.
  CNURBS();
  /// Takes ownership of the three arrays (`weights` may be null for a non-rational curve) and validates them:
  /// kGeoBadInput when knots or points are missing, kGeoBadKnotVector when the counts differ, the knots are
  /// invalid (`CKnots::Validate`) or a weight is below 1e-9. Equal weights are dropped (their factor divided out of
  /// the points), leaving a non-rational curve. On failure the curve is empty.
  CNURBS(CKnots* knots, CControlPoints* points, CRealArray* weights, GeoStatus& status);
  /// The form used by splitting: the domain and period given are replaced by the knots' own on validation.
  CNURBS(CKnots* knots, CControlPoints* points, CRealArray* weights, double start, double end, double period,
         GeoStatus& status);
  /// A non-rational curve; as the first form.
  CNURBS(CKnots* knots, CControlPoints* points, GeoStatus& status);
  /// A cubic approximation of a bounded curve within `tolerance` (the engine behind `CCurve::ToNURBS`): knots from
  /// the curve's `ApproximationKnots`, end points and end tangents taken from the curve (an open result), the other
  /// control points interpolating the curve at their Greville parameters. kGeoBadInput for an unbounded curve; the
  /// statuses of the steps otherwise. On failure the curve is empty.
  CNURBS(const CCurve& curve, double tolerance, GeoStatus& status);
  /// Deep copy.
  CNURBS(const CNURBS& other);
  CNURBS& operator=(const CNURBS&) = delete;
  ~CNURBS() override;

  /// The closed cubic through `points` (the last repeating the first) at the parameters `knots` (one knot per point
  /// but the last; the knots' span is the parameter of the last point): a periodic cubic with one control point per
  /// knot, found from a cyclic tridiagonal system. `out` (owned by the caller) is null on failure.
  static GeoStatus InterpolateCubic(const CKnots& knots, const CPointArray& points, CNURBS*& out);
  /// A spline from definition data: `n` control points, `degree` 1 .. 9, `knotCount` knots of which the first n are
  /// stored and knot n gives the domain end, and `weights` (n values, null when not rational). kGeoBadInput when
  /// knotCount <= n or the degree is out of range; the construction's status otherwise. `out` is null on failure.
  static GeoStatus CreateFromData(int n, const ZqGePoint3d* points, int degree, int knotCount, const double* knots,
                                  const double* weights, CNURBS*& out);
  /// A spline of degree min(count - 1, 3) with `points` as its control points: uniform clamped knots, or uniform
  /// periodic knots when the last point repeats the first (within 1e-11 relative per coordinate; it is dropped).
  /// kGeoBadInput when fewer than three points remain. `out` is null on failure.
  static GeoStatus CreateThroughPoints(int count, const ZqGePoint3d* points, CNURBS*& out);

  // ---- Data ------------------------------------------------------------------------------------------------

  int Degree() const { return knots_ ? knots_->Degree() : 0; }
  /// The knot vector; the curve must not be empty.
  const CKnots& Knots() const { return *knots_; }
  /// The stored (for a rational curve, weighted) control points; the curve must not be empty.
  const CControlPoints& ControlPoints() const { return *points_; }
  /// The weights, or null for a non-rational curve.
  const CRealArray* Weights() const { return weights_.get(); }
  int ControlPointCount() const { return points_ ? points_->Count() : 0; }
  /// Weight i (1 for a non-rational curve), the index wrapped.
  double Weight(int i) const;
  /// Control point i with its weight divided out, the index wrapped.
  ZqGePoint3d ControlPoint(int i) const;
  /// Stores control point i, multiplied by its weight.
  void SetControlPoint(int i, const ZqGePoint3d& point);
  bool IsEmpty() const { return !knots_ || !points_; }

  // ---- Curve operations ------------------------------------------------------------------------------------

  CCurve* Clone() const override;
  double StartParam() const override { return start_; }
  double EndParam() const override { return end_; }
  double Period() const override { return period_; }
  /// Point and up to two derivatives; kGeoInvalid for count > 2, kGeoDegenerate when the weight sum is below 1e-9.
  /// Every evaluation refuses a parameter that is not finite with kGeoBadInput; finite parameters outside the domain
  /// are evaluated on the nearest span (the solvers step there).
  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override;
  /// `EvaluateDerivatives` by the polynomial of knot span `span` (a span that `Knots().SpanOf` gives), also at its
  /// end knot, where the curve itself continues with the next span: the one-sided values there.
  GeoStatus EvaluateDerivativesInSpan(int span, double t, int count, ZqGeVector3d* values) const;
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override;
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override;
  CurveType TypeCode() const override { return kNURBSType; }
  /// 12 x degree^2 x the number of control points.
  int ComplexityBound() const override;
  bool IsPlanar() const override { return planar_; }
  bool IsPrimitive() const override { return true; }
  bool IsRational() const override { return weights_ != nullptr; }
  /// The homogeneous point sum N_i P_i^w and the weight sum N_i w_i (1 without weights).
  GeoStatus EvaluateWeighted(double t, ZqGePoint3d& point, double& weight) const override;
  /// Overwrites the first (`which` == -1) or the last control point.
  GeoStatus SetEndPoint(int which, const ZqGePoint3d& point) override;
  /// Without `wholeCurve` the control points (a box that holds the curve); with it the curve's own extremes: the
  /// samples of a tessellation at 1/100 of the control box, each extreme in x and y polished by a Newton search.
  GeoStatus AddExtents(bool wholeCurve, bool skipStart, CExtents& extents, const CTransform* transform) const override;
  /// The nearest point over the whole domain: each knot span is scanned in 8 x degree steps for the places where
  /// (C - q) . C' turns from <= 0 to >= 0, each refined to full precision; those and the span ends compete, a
  /// parameter within 1e-6 of `excluded` never wins. The `tolerance` is not used. kGeoInvalid for an empty curve,
  /// kGeoNoResult when every candidate was excluded.
  GeoStatus ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, double tolerance,
                         double excluded) const override;
  /// Samples every knot span of [t0, t1] evenly, densely enough for the chord tolerance by the span's control
  /// polygon; the point at t1 comes last. A range narrower than 1e-6 emits nothing (0). kGeoNearZero at a weight
  /// sum below 1e-9.
  GeoStatus Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                       CCache& sink) const override;
  /// Periodic, or the first and last control points (weights divided out) equal within 1e-9 per coordinate.
  bool IsClosed() const override;
  /// degree equally spaced interior parameters in every knot span of [from, to]; before an open curve's start
  /// k0 - T/2 and k0, beyond its end the end and end + T/2.
  GeoStatus SeedParams(CRealArray& params, const double* from, const double* to) const override;
  /// kGeoInvalid unless b - 1e-6 > a.
  GeoStatus SetInterval(double a, double b) override;
  /// kGeoInvalid when t lies after the end.
  GeoStatus TrimStart(double t) override;
  /// kGeoInvalid when t lies before the start.
  GeoStatus TrimEnd(double t) override;
  /// The piece over [a, b] as a new curve that replaces this one (this curve is deleted on success). kGeoInvalid
  /// when [a, b] leaves the domain by more than 1e-9, when b - a <= 1e-6, or when the curve cannot be split.
  GeoStatus SubCurve(double a, double b, CCurve*& out) override;
  /// The domain ends (of an open curve) and every knot where the tangent may break (multiplicity >= degree).
  GeoStatus BreakParams(int unused, CRealArray*& out) const override;
  /// An arc-length view from a to b: degree nodes per knot span, lengths by the span-wise Gauss rule.
  GeoStatus Reparametrize(double a, double b, CCurve*& out) const override;
  /// The first knot strictly after t and before the end whose multiplicity is at least the degree and where the
  /// control polygon turns (not collinear within 1e-6); kGeoNoResult when there is none.
  GeoStatus NextCorner(double t, double& next) const override;
  GeoStatus TransformBy(const CTransform& transform) override;
  GeoStatus Reverse() override;
  /// Pairs of parameters where the curve meets itself: seeds on every pair of knot spans whose control boxes meet
  /// in XY, refined and kept when not trivial; then the ends against the rest of the curve (within `tolerance`).
  GeoStatus SelfIntersections(CRealArray& params, double tolerance) const override;
  /// Gauss-Legendre per knot span. kGeoBadInput when [a, b] leaves the knots' domain (open curves only).
  GeoStatus Integrate(const CRealFunction& function, double a, double b, double& value) const override;
  /// An int32 5, start, end and period as doubles, the knots, then the stored (weighted) points; no weights.
  GeoStatus Write(std::byte*& cursor) const override;
  int WriteSize() const override;
  GeoStatus Translate(const ZqGeVector3d& v) override;
  /// A plain copy.
  GeoStatus ToNURBS(double tolerance, CCurve*& out) const override;
  GeoStatus Accept(CCurveVisitor& visitor) override;
  GeoStatus AcceptTyped(CCurveVisitor& visitor) override;
  /// kGeoOutOfRange when, at a sample of some knot span, the curve turns towards the offset side tighter than
  /// 1/|distance|; kGeoBadInput for a curve without degree.
  GeoStatus CheckOffsetCurvature(double distance, int unused1, int unused2, const ZqGeVector3d* normal) const override;
  /// Refines the closest point by Newton steps on the squared XY distance, kept inside the domain. kGeoInvalid when
  /// it does not settle.
  GeoStatus NearestParam(const ZqGePoint3d& q, const ZqGePoint3d* reference, ZqGePoint3d& point,
                         double& t) const override;
  /// The crossings with a line, ray or unbounded line (found by sampling the spans and refining each sign change
  /// of the distance to the line), offered to the four bounds. kGeoInvalid when `other` is not straight.
  GeoStatus NearestIntersection(const CCurve& other, int flag, double* p, double* q, double* r,
                                double* s) const override;
  /// Adds the number of distinct crossings with `lineLike` ahead of its start (line parameter above 1e-9).
  /// kGeoInvalid when it is not straight; kGeoDegenerate when its direction is shorter than about 3e-5.
  GeoStatus IntersectionCount(const CCurve& lineLike, int& count) const override;
  /// Splits off the first smooth piece (up to the first corner) into `out`; this curve keeps the rest.
  GeoStatus ToLine(int& count, CCurve*& out) override;
  /// A copy with the control points projected onto the plane (`CPointArray::ProjectToPlane`, `mark` keeping world
  /// coordinates for the coordinate planes); a rational curve projects its points with the weights divided out.
  CCurve* ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int mark) const override;

  // ---- Spline operations -----------------------------------------------------------------------------------

  /// Raises the multiplicity of the knot t to degree - c without changing the shape; `first` receives the stored
  /// index of the first new knot and `count` how many were inserted.
  virtual GeoStatus InsertFullKnot(double t, int c, int& first, int& count);
  /// Exchanges everything with `other` but the cached boxes.
  virtual void Swap(CNURBS& other);
  /// Destroys the arrays; domain and period 0, planar.
  virtual void Reset();

  /// Which parts `Split` hands back.
  enum SplitPart { kPartBefore = -1, kPartAfter = 1, kBothParts = 2 };
  /// Splits the knots' domain at t into new curves before and after it (owned by the caller; each null unless asked
  /// for and built). A t within 1e-6 of an end gives a copy on the side that has length. A periodic curve is cut
  /// at its domain's start as well, so that both pieces are open. kGeoInvalid for a t outside the knots' domain;
  /// kGeoBadInput for a `which` that names no part.
  GeoStatus Split(double t, int which, CNURBS*& before, CNURBS*& after) const;

 private:
  /// Runs the checks of the constructors and refreshes domain, period and planar flag; resets on failure.
  GeoStatus Validate();
  /// The span of t and the basis values there (and their derivatives when asked).
  GeoStatus Basis(double t, int& span, double* basis, double* first, double* second) const;
  /// Sum over the span of basis x stored point and basis x weight; the stored points are taken relative to
  /// `reference` where one is given (each less its weight times it), which leaves the sums of derivatives of the
  /// basis as they are.
  void Combine(int span, const double* basis, ZqGeVector3d& point, double& weight,
               const ZqGeVector3d* reference = nullptr) const;
  /// Fills the control points first .. first + count - 1 (wrapped) by interpolating `source` at their Greville
  /// parameters, the other control points fixed.
  GeoStatus InterpolateAtGreville(const CCurve& source, int first, int count);
  /// The open (clamped) curve that traces this one from `at` once round to at + T (`at` reduced into the base
  /// period first), for a periodic curve.
  GeoStatus Opened(double at, std::unique_ptr<CNURBS>& out) const;
  /// The control points with their weights divided out.
  CControlPoints UnweightedPoints() const;
  /// The knot values that bound the non-empty spans inside [a, b], a and b included.
  void SpanBreaks(double a, double b, CRealArray& breaks) const;

  double start_ = 0.0;
  double end_ = 0.0;
  double period_ = 0.0;
  bool planar_ = true;
  std::unique_ptr<CKnots> knots_;
  std::unique_ptr<CControlPoints> points_;
  std::unique_ptr<CRealArray> weights_;
};
