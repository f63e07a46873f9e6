#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <cstddef>
#include <memory>

#include "engine/core/CGeoObject.h"
#include "engine/core/GeoStatus.h"
#include "engine/curves/CExtents.h"

class CCache;             // engine/core/CCache.h
class CCurveVisitor;      // engine/curves/CCurveVisitor.h
class CKnots;             // engine/spline/CKnots.h
class CPlane;             // engine/curves/CPlane.h
class CPointArray;        // engine/spline/CPointArray.h
class CRealArray;         // engine/core/CRealArray.h
class CRealFunction;      // engine/solvers/CRealFunction.h
class CTransform;         // engine/core/CTransform.h
class CNURBS;             // engine/spline/CNURBS.h
class CLine;              // engine/curves/CLine.h
class CRay;               // engine/curves/CRay.h
class CUnboundedLine;     // engine/curves/CUnboundedLine.h
class CEllipArc;          // engine/curves/CEllipArc.h
class CEllipse;           // engine/curves/CEllipse.h
class CPath;              // engine/curves/CPath.h
class CTransformedCurve;  // engine/curves/CTransformedCurve.h
class CMappedCurve;       // engine/curves/CMappedCurve.h
class COffsetCurve;       // engine/curves/COffsetCurve.h

/// The kind of an engine curve, as `CCurve::TypeCode` reports it.
enum CurveType : int {
  kLineType = 0,
  kRayType = 1,
  kUnboundedLineType = 2,
  kEllipArcType = 4,
  kNURBSType = 5,
  kTransformedType = 8,
  /// Reserved for a chain read as one curve by the curve-pair code; no engine curve reports it.
  kCompositeType = 9,
  kMappedType = 10,
  /// Any other curve (the base answer).
  kOtherType = 11,
};

/// The abstract parametric curve of the engine: a map from a parameter interval [StartParam, EndParam] to 3D
/// points.
///
/// Conventions shared by every operation:
/// - Operations return a `GeoStatus` (0 success) unless said otherwise, and write their out-parameters only
///   as each contract says. Optional inputs and outputs are pointers that may be null.
/// - A new object handed back through a `CCurve*&` (or a `CKnots*&`, `CRealArray*&`) belongs to the caller,
///   who deletes it. `SubCurve` and `ToLine` may consume the curve they are called on: when they hand back a
///   different object, the curve was deleted and the caller replaces its pointer by the result.
/// - 1e30 stands for infinity. Parameters within 1e-9 of an end snap onto it (`NormalizeParameter`).
/// - Every turning direction (left normal, signed curvature, side) is taken about +Z unless a normal is
///   given.
/// - The tolerances of the algorithms are fixed numbers given in each contract, not `CGeoTol`.
///
/// The box cache: `GetExtents` computes the box once, on first request, and never refreshes it; a curve that
/// is changed later keeps its old box.
///
/// Some base bodies run the generic numerical algorithms of other files; their declarations say where.
class CCurve : public CGeoObject {
 public:
  /// Deletes the cached box.
  ~CCurve() override;

  // ---- Identity and domain -------------------------------------------------------------------------------

  /// A new copy owned by the caller (without a cached box), or null when out of memory.
  virtual CCurve* Clone() const = 0;
  virtual double StartParam() const = 0;
  virtual double EndParam() const = 0;
  /// The period for a periodic curve, else 0.
  virtual double Period() const = 0;

  // ---- Evaluation ----------------------------------------------------------------------------------------

  /// Point, unit tangent and signed curvature at `t`, from the first two derivatives; curvature is taken
  /// about `normal` (+Z when null): det(T, C'', n) / |C'|^2. `speed` (optional) receives |C'|.
  /// At a zero-speed point (|C'| <= 1e-9) the curvature is 1e30; when |C''| > 1e-9 the tangent is C''/|C''|
  /// and the status 0 (a cusp), else the tangent is 0 and the status kGeoDegenerate. A failing evaluation is
  /// returned with nothing written.
  virtual GeoStatus EvaluateCurvature(double t, ZqGePoint3d& point, ZqGeVector3d& unitTangent, double& curvature,
                                      double* speed, const ZqGeVector3d* normal) const;
  /// The point and the first `count` derivatives at `t` into values[0 .. count] (the point as a vector
  /// first). `values` must hold count + 1 vectors. Base: kGeoInvalid.
  virtual GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const;
  /// Point and first derivative at `t`. Base: kGeoInvalid.
  virtual GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const;
  /// Point at `t`. Base: kGeoInvalid.
  virtual GeoStatus Evaluate(double t, ZqGePoint3d& point) const;

  // ---- Classification ------------------------------------------------------------------------------------

  /// Base: kOtherType.
  virtual CurveType TypeCode() const;
  /// A cost estimate used by the curve-pair solvers. Base: 10,000,000.
  virtual int ComplexityBound() const;
  /// Brings `t` into the domain: a periodic curve wraps it by whole periods (not when it lies 1000 periods or
  /// more from the start); a t within 1e-9 of an end snaps onto the end. True, with t written back, when the
  /// result lies in [start, end]; false, t unchanged, otherwise (NaN included).
  virtual bool NormalizeParameter(double& t) const;
  /// Base: false.
  virtual bool IsPlanar() const;
  /// True for curves that transform themselves in place (lines, arcs, splines). Base: false.
  virtual bool IsPrimitive() const;
  /// Base: false.
  virtual bool IsRational() const;
  /// Base: true when start + 1e-9 > end.
  virtual bool IsDegenerate() const;
  /// The homogeneous point and its weight at `t`. Base: weight 1 and `Evaluate`.
  virtual GeoStatus EvaluateWeighted(double t, ZqGePoint3d& point, double& weight) const;
  /// Moves the start point (`which` == -1) or the end point (any other value). Base: 0, nothing changed.
  virtual GeoStatus SetEndPoint(int which, const ZqGePoint3d& point);

  // ---- Box -----------------------------------------------------------------------------------------------

  /// Adds the curve's points that bound it to `extents`, each through `transform` when given; the start
  /// point is left out when `skipStart` is set. `wholeCurve` asks for the extremes along the curve (else a
  /// class may add only its defining points). Base: kGeoInvalid.
  virtual GeoStatus AddExtents(bool wholeCurve, bool skipStart, CExtents& extents, const CTransform* transform) const;
  /// Base: `AddExtents` with the whole-curve flag.
  virtual GeoStatus AddFullExtents(bool skipStart, CExtents& extents, const CTransform* transform) const;

  // ---- Measuring -----------------------------------------------------------------------------------------

  /// Arc length of the whole curve. Base: ten 6-point Gauss-Legendre pieces of |C'|, the last ending exactly
  /// at the end, each split further where the speed has a kink (`IntegrateInPieces`); within about 1e-10
  /// relative for curves of moderate curvature, 1e-8 for an ellipse of axes 2:1 and 2e-4 at 10:1. On failure
  /// `length` holds the sum so far.
  virtual GeoStatus Length(double& length) const;
  /// Adds the integral of det(C, C', n) over the domain (in ten Gauss-Legendre pieces, as the lengths) to
  /// `accumulator` (n = `normal`, +Z when null). Over
  /// the pieces of a closed chain the sum is twice the signed enclosed area, positive counter-clockwise seen
  /// from n. On failure the accumulator is unchanged.
  virtual GeoStatus SignedArea(double& accumulator, const ZqGeVector3d* normal) const;

  // ---- Projection (base bodies in engine/curves/CurveProjection.cpp) -------------------------------------

  /// The nearest point of the curve to `q` among the end points and the local minima found from the seeds;
  /// `distance` receives its distance. A parameter within 1e-6 of `excluded` is never the answer (pass 1e30
  /// to exclude nothing); the search stops early once a squared distance below tolerance^2 is found.
  virtual GeoStatus ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, double tolerance,
                                 double excluded) const;
  /// One local foot-point search from `seed`: on success the point, its parameter and the SQUARED distance
  /// (not the distance); on failure nothing is written.
  virtual GeoStatus ProjectPointNear(const ZqGePoint3d& q, double seed, ZqGePoint3d& point, double& t,
                                     double& squaredDistance, double tolerance) const;
  /// `ProjectPoint` (tolerance 1e-9), then the end points when nearer; the start point is not considered
  /// when `skipStart` is set. `distance` is 1e30 when nothing was found.
  virtual GeoStatus ClosestPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, bool skipStart) const;
  /// True when `ProjectPoint` finds a point within `tolerance` of `point`.
  virtual bool IsOnCurve(const ZqGePoint3d& point, double tolerance) const;
  /// True when the curve passes within `tolerance` of the line through `point` along `direction`; `t`
  /// receives the curve parameter of the nearest such place.
  virtual bool HitTestAlongDirection(const ZqGePoint3d& point, const ZqGeVector3d& direction, double tolerance,
                                     double& t) const;

  // ---- Tessellation --------------------------------------------------------------------------------------

  /// `Tessellate` over the whole domain.
  virtual GeoStatus TessellateWhole(double chordTolerance, const CTransform* transform, CCache& sink) const;
  /// Feeds points of the curve over [t0, t1], in order and with their parameters, into `sink`, so that every
  /// chord stays within `chordTolerance` of the curve (each point mapped by `transform` when given). The
  /// first point is left out when the sink asks so (`CCache::OmitsStart`). Base body in
  /// engine/curves/CurveProjection.cpp.
  virtual GeoStatus Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                               CCache& sink) const;

  // ---- Shape ---------------------------------------------------------------------------------------------

  /// Base: the start and end points agree within 1e-9 in every coordinate.
  virtual bool IsClosed() const;
  /// Appends start parameters for the numerical searches over [*from, *to] (the domain ends when null).
  /// Base: five equally spaced values from the start to the end.
  virtual GeoStatus SeedParams(CRealArray& params, const double* from, const double* to) const;
  /// Restricts the domain to [a, b]. Base: kGeoInvalid.
  virtual GeoStatus SetInterval(double a, double b);
  /// Moves the start to `t`. Base: kGeoInvalid.
  virtual GeoStatus TrimStart(double t);
  /// Moves the end to `t`. Base: kGeoInvalid.
  virtual GeoStatus TrimEnd(double t);
  /// The piece over [a, b]. Base: `SetInterval` (a, b) in place, `out` = this curve (null on failure).
  /// May consume the curve (see the class comment).
  virtual GeoStatus SubCurve(double a, double b, CCurve*& out);
  /// A new array (owned by the caller) of the parameters where the curve may break: start and end, or none
  /// for a periodic curve. `unused` is not read. Out of memory: kGeoOutOfMemory, null.
  virtual GeoStatus BreakParams(int unused, CRealArray*& out) const;
  /// A new curve (owned by the caller) parametrised by arc length: from 0 at `a` to the length of [a, b] at
  /// `b`. Base: a `CMappedCurve` of this curve through a `CRationalFunction` fitted to 33 samples of the
  /// length; the new curve views this one, which must outlive it. A speed of 1e-9 or less at a sample:
  /// kGeoInvalid. On failure `out` is null.
  virtual GeoStatus Reparametrize(double a, double b, CCurve*& out) const;
  /// The next parameter after `t` where the tangent breaks. Base: `next` = end, kGeoNoResult.
  virtual GeoStatus NextCorner(double t, double& next) const;
  /// A new cubic knot vector (owned by the caller) whose spans let a cubic approximate the curve within
  /// `tolerance`. Base body in engine/curves/CurveProjection.cpp.
  virtual GeoStatus ApproximationKnots(double tolerance, CKnots*& out) const;
  /// Flatness sample of [a, a + span]: points[0] is the caller's (the point at a); points[1 .. 8] receive the
  /// points at a + k span / 8; `error` the largest scaled fourth difference. 0 when flat within `tolerance`,
  /// kGeoNoResult when not. `points` holds 9 points. Base body in engine/curves/CurveProjection.cpp.
  virtual GeoStatus SampleFlatness(double a, double span, double tolerance, ZqGePoint3d* points, double& error) const;

  // ---- Transformation ------------------------------------------------------------------------------------

  /// Maps the curve in place. Base: kGeoInvalid.
  virtual GeoStatus TransformBy(const CTransform& transform);
  /// A new curve (owned by the caller): the image of this curve under `transform`. A primitive curve under an
  /// affine transform is cloned and transformed; otherwise the result is a `CTransformedCurve` that views
  /// this curve and the transform, which must both outlive it. On failure `out` is null.
  virtual GeoStatus TransformedCopy(const CTransform& transform, CCurve*& out) const;
  /// Reverses the direction of travel (the point set stays). Base: kGeoInvalid.
  virtual GeoStatus Reverse();

  // ---- Self-intersection (base bodies in engine/curves/CurveProjection.cpp) ------------------------------

  /// Adds the parameters where the curve crosses itself to `params` (sorted, no two within 1e-6).
  virtual GeoStatus SelfIntersections(CRealArray& params, double tolerance) const;
  /// The self-crossings seen along `direction`: of the curve projected onto the plane through `point` (the
  /// origin when null) with normal -direction. `params` is emptied first. kGeoInvalid when the curve cannot
  /// be projected.
  virtual GeoStatus ApparentSelfIntersections(CRealArray& params, double tolerance, const ZqGeVector3d& direction,
                                              const ZqGePoint3d* point) const;

  // ---- Integration and writing ---------------------------------------------------------------------------

  /// The integral of `function` over [a, b] (negative when b < a) by the 6-point Gauss-Legendre rule. A
  /// failing evaluation stops the sum: `value` holds the partial sum times (b - a) and the failure is
  /// returned.
  virtual GeoStatus Integrate(const CRealFunction& function, double a, double b, double& value) const;
  /// Writes a byte image of the curve at `cursor` and advances it by `WriteSize` bytes. Base: kGeoInvalid.
  virtual GeoStatus Write(std::byte*& cursor) const;
  /// Bytes that `Write` needs. Base: 0.
  virtual int WriteSize() const;

  // ---- Derived quantities --------------------------------------------------------------------------------

  /// The signed curvature at `t` about `normal` (+Z when null), with the status of `EvaluateCurvature`.
  virtual GeoStatus Curvature(double t, double& curvature, const ZqGeVector3d* normal) const;
  /// Moves the curve by `v`. Base: kGeoInvalid.
  virtual GeoStatus Translate(const ZqGeVector3d& v);
  /// A new curve (owned by the caller) that approximates this one as a spline within `tolerance`; classes
  /// whose curve a spline holds exactly hand back a copy. The curve must be bounded. On failure `out` is null.
  virtual GeoStatus ToNURBS(double tolerance, CCurve*& out) const;
  /// A new curve (owned by the caller) at the constant distance `distance` about `normal` (+Z when null): for
  /// a positive distance to the left of the direction of travel seen from the normal. Base: a `COffsetCurve`
  /// view of this curve, which must outlive it. On failure `out` is null.
  virtual GeoStatus Offset(double distance, CCurve*& out, const ZqGeVector3d* normal) const;
  /// Hands the curve to `visitor.VisitCurve`; returns its status.
  virtual GeoStatus Accept(CCurveVisitor& visitor);
  /// Hands the curve to the visitor member of its own kind. Base: kGeoInvalid.
  virtual GeoStatus AcceptTyped(CCurveVisitor& visitor);
  /// Whether a straight curve runs along the x axis (or, unless `flag`, vertically through x = 0 or x = `x`).
  /// Base: false.
  virtual bool IsAxisParallel(int flag, double x) const;
  /// kGeoOutOfRange when offsetting by `distance` about `normal` would pass a centre of curvature (the curve
  /// turns tighter than 1/|distance| towards the offset side); 0 when it would not. The two ints are not
  /// read. Base: kGeoInvalid.
  virtual GeoStatus CheckOffsetCurvature(double distance, int unused1, int unused2, const ZqGeVector3d* normal) const;
  /// Base: `Evaluate` at `StartParam`.
  virtual GeoStatus StartPoint(ZqGePoint3d& point) const;
  /// Base: `Evaluate` at `EndParam`.
  virtual GeoStatus EndPoint(ZqGePoint3d& point) const;
  /// Both ends finite: start > -1e30 and end < 1e30.
  virtual bool IsBounded() const;
  /// A parameter near `seed` where the tangent line passes through `point`. Base body in
  /// engine/curves/CurveProjection.cpp (a Newton solve of `CAngleToTangent`).
  virtual GeoStatus TangentThroughPoint(const ZqGePoint3d& point, double seed, double& t) const;
  /// The foot of `q` on the curve by the class's closed form; `reference` (optional) selects among several
  /// feet the one nearest to it. Base: the nearest foot by `ProjectPoint` (tolerance 1e-9, `reference` not
  /// used), with its status.
  virtual GeoStatus NearestParam(const ZqGePoint3d& q, const ZqGePoint3d* reference, ZqGePoint3d& point,
                                 double& t) const;
  /// Updates bounds from the crossings of `other` with this curve, taken as parameters a on `other`: for
  /// a >= 0, *p = min and *q = max; for a <= 0, *r = max and *s = min (each bound optional). With `flag` set,
  /// a bound within 1e-9 of zero is never replaced. Base body in engine/curves/CurveProjection.cpp.
  virtual GeoStatus NearestIntersection(const CCurve& other, int flag, double* p, double* q, double* r,
                                        double* s) const;
  /// Adds to `count` the crossings of this curve with the straight curve `lineLike` that lie ahead of its
  /// start. kGeoNoResult when a crossing is a tangency or sits at an end. Base: kGeoInvalid.
  virtual GeoStatus IntersectionCount(const CCurve& lineLike, int& count) const;
  /// The curve as bulge-polyline vertices: `points` and `bulges` (room for 2 each) receive the vertices from
  /// the start on and the bulge of the piece after each; `count` the number written. The end point is not
  /// part of the output. Base: kGeoInvalid.
  virtual GeoStatus ToBulgeVertices(ZqGePoint3d* points, double* bulges, int& count) const;
  /// Splits off the first straight (or smooth) piece into `out` and raises `count` by one. Base: `out` = this
  /// curve, kGeoNoResult. May consume the curve (see the class comment).
  virtual GeoStatus ToLine(int& count, CCurve*& out);
  /// Extends this curve by `next` when the two are collinear and continue each other; true when merged.
  /// Base: false.
  virtual bool MergeCollinear(const CCurve& next);
  /// A new curve (owned by the caller), the projection onto `plane` along `direction` (along the plane's
  /// normal when null); `mark` tags the result as a projection. Base: null.
  virtual CCurve* ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int mark) const;

  // ---- Lengths -------------------------------------------------------------------------------------------

  /// Arc length from `a` to `b` (negative when b < a; exactly 0 without evaluation when a == b). Base: as
  /// `Length`, over [a, b].
  virtual GeoStatus LengthBetween(double a, double b, double& length) const;
  /// The parameter and point at arc length `s` from the start. s outside [0, Length] or a curve of no length:
  /// kGeoInvalid. s = 0 or s = Length give the end points and parameters. Otherwise a Newton iteration on the
  /// length to within 1e-6 (a millionth of the length below unit length); kGeoNoResult when it does not converge
  /// in 50 steps.
  virtual GeoStatus PointAtLength(double s, double& t, ZqGePoint3d& point) const;
  /// Empties `points` (and `params`), then appends the points at start + i (end - start) / n for i = 1 .. n-1,
  /// and the end point when the curve is closed. n <= 1 gives none. On failure both are empty.
  virtual GeoStatus DivideEqually(int n, CPointArray& points, CRealArray* params) const;
  /// The same with equal arc-length steps. A failing length: kGeoInvalid.
  virtual GeoStatus DivideByLength(int n, CPointArray& points, CRealArray* params) const;
  /// Arc length from the start to `t`. Base: as `Length`, over [start, t].
  virtual GeoStatus ArcLengthAt(double t, double& length) const;
  /// The parameter at arc length `s` from the start by the class's closed form. Base: kGeoNoResult.
  virtual GeoStatus ParamAtLength(double s, double& t) const;

  // ---- Non-virtual ---------------------------------------------------------------------------------------

  /// Copies the curve's box into `out`. The box is computed on the first request by
  /// `AddExtents` (whole curve, no transform) and then kept: later changes of the curve do not refresh it.
  void GetExtents(CExtents& out) const;

 protected:
  /// No cached box.
  CCurve();
  /// The copy starts without a cached box.
  CCurve(const CCurve& other);
  /// Drops this curve's cached box; copies nothing of the other's.
  CCurve& operator=(const CCurve& other);

  /// Integrates `function` over [a, b] by `Integrate` on ten pieces of equal width, the last one ending
  /// exactly at b; a piece whose two halves do not agree with it to about 1e-11 of the whole integral is split
  /// further (where the integrand has a kink); an integral that is not finite is not refined. On failure `value`
  /// holds the sum so far, the failing piece's partial sum included.
  GeoStatus IntegrateInPieces(const CRealFunction& function, double a, double b, double& value) const;
  /// The integral over [a, b] of a piece whose plain rule gave `whole`: the rule over its halves, each split
  /// again while it differs from its halves by more than `tolerance` (halved with each split).
  GeoStatus RefinePiece(const CRealFunction& function, double a, double b, double whole, double tolerance, int depth,
                        double& value) const;
  /// `IntegrateInPieces` of the speed |C'|: the arc length from a to b.
  GeoStatus IntegrateSpeed(double a, double b, double& length) const;

 private:
  mutable std::unique_ptr<CExtents> extents_;
};
