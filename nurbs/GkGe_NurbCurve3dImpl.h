#pragma once

// The kernel's rational B-spline curve. The curve itself is one spline-library record (nurbs/SislCalls.h); beside it
// the object keeps what the record can be rebuilt from: fit points with optional end tangents, or a definition given
// as degree and knots alone. The 2D NURBS curve runs this class with dimension 2: every computation then uses two
// coordinates, and points come back with z = 0.
//
// Lazy building: an object with fit data but no record builds the record (a cubic interpolating the fit points) the
// first time an operation needs the curve; every change of the fit data drops the record again, and every operation
// that changes the curve itself first drops the fit data ("purge"), leaving a curve held by its definition. Without a
// record the queries give neutral answers: parameters 0, points at the origin, empty arrays, false.
//
// Bad data never reaches the record: a definition, a control point, a weight, a knot or a transform that would give a
// non-finite value, decreasing knots, knots spanning more than the largest double or a weight <= 0 raises
// kGeInvalidNurbsData (144) and leaves the curve as it was; an edit given a non-finite or out-of-range parameter raises
// kGeInvalidInput (5) and leaves it too. With a replaced error function that returns, the operation returns without
// change.
//
// Parameters are those of the record: knot[degree] to knot[count of control points]. A bounded interval set with
// `setInterval` only changes what `startParam`, `endParam` and `getInterval` report; evaluation clamps to the
// record's own range, and on a closed record first moves the parameter by whole periods.
//
// One object must not be used from two threads at once; distinct objects may be.

#include <utility>
#include <vector>

#include "curves/3d/GkGeSplineEnt3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"
#include "foundation/values/GkGeInterval.h"
#include "foundation/values/GkGeKnotVector.h"
#include "nurbs/SislCalls.h"
#include "platform/GkArray.h"

class GkGeEllipArc3dImpl;
class GkGeLinearEnt3d;
class GkGeNurbCurve3d;

/// How fit points get their parameters (u0 = 0): by chord length, by the square root of the chord length, by their
/// index, from the stored knot vector (u(i) = knot[i + 3]), or not at all (no curve is built from the fit data). Any
/// other value is taken as chord length.
enum GkGeKnotParameterization : int {
  kKnotsByChordLength = 0,
  kKnotsBySqrtChordLength = 1,
  kKnotsUniform = 2,
  kKnotsStored = 15,
  kKnotsUndefined = 16,
};

/// A piece of fit data. Nothing in the library makes one; the array of them is copied and emptied only.
struct GkGeNurbFitSegment {
  GkArray<GkGePoint3d> fitPoints;
  GkGeVector3d startTangent;
  GkGeVector3d endTangent;
  unsigned char reserved[16] = {};
  unsigned char flag = 0;
  GkGeKnotVector knots;
};

class GkGe_NurbCurve3dImpl : public GkGeSplineEnt3dImpl {
 public:
  KVGE_POOLED(GkGe_NurbCurve3dImpl)

  /// An empty curve of `dimension` (3, or 2 for the 2D curve).
  explicit GkGe_NurbCurve3dImpl(int dimension = 3);
  /// A deep copy, fit data included.
  GkGe_NurbCurve3dImpl(const GkGe_NurbCurve3dImpl& other);
  /// `setFromDefinition` with these arguments (errors as there).
  GkGe_NurbCurve3dImpl(int dimension, int degree, const GkGeKnotVector& knots,
                       const GkArray<GkGePoint3d>& controlPoints, const GkArray<double>& weights, bool periodic);
  /// Fit data: `replaceFitData`, then the parameterisation, then the two defined flags as given. Points or tangents
  /// that are not finite raise kGeInvalidInput and leave the curve empty.
  GkGe_NurbCurve3dImpl(int dimension, const GkArray<GkGePoint3d>& fitPoints, const GkGeVector3d& startTangent,
                       const GkGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                       GkGeKnotParameterization parameterization, const GkGeTol& fitTolerance);
  /// The straight curve of order 2 from the entity's start point to its end point over the entity's interval, so that
  /// it has the entity's parameters (a segment: [0, 1]). A segment of no length gives a curve that stays at its
  /// point. An interval without extent leaves the curve empty; an entity without end points (a line, a ray) gets the
  /// not-implemented report of its interval.
  GkGe_NurbCurve3dImpl(int dimension, const GkGeLinearEnt3d& entity);
  /// `curve` as a NURBS curve: the straight curve of a linear entity (as above), `setFromArc` for a circular or
  /// elliptical arc. Other kinds raise kGeInvalidInput and leave the curve empty.
  GkGe_NurbCurve3dImpl(int dimension, const GkGeCurve3d& curve, int minimumSpans);
  /// `assign(other, true)`.
  GkGe_NurbCurve3dImpl& operator=(const GkGe_NurbCurve3dImpl& other);
  ~GkGe_NurbCurve3dImpl() override;

  /// Takes `other`'s dimension, a deep copy of its record, its stored knots and degree-only state; with
  /// `withFitData` also its fit data, periodic flag, interval, parameterisation and evaluation mode, else it only
  /// empties its own fit segments.
  void assign(const GkGe_NurbCurve3dImpl& other, bool withFitData);

  // --- Entity and curve operations ---
  /// kNurbCurve3d, else the spline base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Same type and dimension, equal intervals, periodic flags and evaluation modes; then equal fit data (when this
  /// curve has fit data), or equal definitions: degree, control points within gTol, identical weights, knots within
  /// tol.equalPoint.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// Maps the control points (a rational record in homogeneous form), and the fit points and tangents with them when
  /// the map is a uniform scaling with rotation; another map drops the fit data. A map that gives a non-finite point
  /// or a weight <= 0 raises 144 and changes nothing.
  GkGe_NurbCurve3dImpl& transformBy(const GkGeMatrix3d& matrix) override;
  using GkGeSplineEnt3dImpl::getInterval;
  void getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const override;
  /// [startParam, endParam], bounded at both ends; the caller's tolerance stays.
  void getInterval(GkGeInterval& interval) const override;
  /// Reverses the record (knots mirrored within their range) and the fit data with it.
  GkGe_NurbCurve3dImpl& reverseParam() override;
  using GkGeSplineEnt3dImpl::setInterval;
  /// Stores a bounded interval; one beyond the record's range is refused (false) unless the record is closed.
  bool setInterval(const GkGeInterval& interval) override;
  using GkGeSplineEnt3dImpl::orthoBoundBlock;
  /// The box of the samples at 1e-6; GkError_InvalidIndex when there is no curve.
  void orthoBoundBlock(GkGeBoundBlock3d& block) const override;
  using GkGeSplineEnt3dImpl::isOn;
  /// Strictly inside (startParam + tol.equalPoint, endParam - tol.equalPoint): the ends are not on the curve.
  bool isOn(double parameter, const GkGeTol& tol) const override;
  /// The parameter of the curve point nearest to `point`; 0 without a curve or for a non-finite point.
  double paramOf(const GkGePoint3d& point, const GkGeTol& tol) const override;
  /// Fit data with an unbounded interval: the first and last fit points coincide within tol; otherwise the start
  /// and end points do. False without a curve.
  bool isClosed(const GkGeTol& tol) const override;
  /// Dimension 2: true (the plane is not written). Else true when the control points lie in one plane, which
  /// `plane` gets; all on one line or one point is not planar.
  bool isPlanar(GkGePlane& plane, const GkGeTol& tol) const override;
  /// True when the curve is open and every control point lies on the line through its end points, which `line` gets.
  bool isLinear(GkGeLine3d& line, const GkGeTol& tol) const override;
  /// The periodic flag; `period` gets endParam - startParam, or 0.
  bool isPeriodic(double& period) const override;
  using GkGeSplineEnt3dImpl::length;
  /// The arc length from `from` to `to`, integrated from the speed span by span by adaptive Gauss quadrature, to
  /// about 1e-12 relative whatever `tol`. From below the start or to beyond the end raises kGeInvalidInput (the
  /// length of the part inside, should the error function return); from >= to gives 0, and so do a non-finite
  /// end and a curve without record.
  double length(double from, double to, double tol) const override;
  using GkGeSplineEnt3dImpl::isDegenerate;
  /// The kind of entity the curve collapses to (kPosition3d), when it does. Without control points: true, and the
  /// type is left alone.
  bool isDegenerate(ZqGe::EntityId& degenerateType, const GkGeTol& tol) const override;
  /// When the curve collapses to a point within tol: true, and `degenerateEntity` gets a new position at control
  /// point 0 (the caller owns it). A null `degenerateEntity` on entry answers false at once; a curve without control
  /// points answers true and leaves it.
  bool isDegenerate(GkGeEntity3d*& degenerateEntity, const GkGeTol& tol) const override;
  /// New NURBS handles for the pieces before and after `parameter` (either may be null); a parameter outside the
  /// record's range by more than 1e-9 raises kGeInvalidInput and gives none.
  void getSplitCurves(double parameter, GkGeCurve3d*& piece1, GkGeCurve3d*& piece2) const override;
  /// The start / end point, always (the origin without a curve).
  bool hasStartPoint(GkGePoint3d& point) const override;
  bool hasEndPoint(GkGePoint3d& point) const override;
  /// The point at the clamped parameter, and its first `derivativeCount` derivatives (a negative count is 0). A
  /// non-finite parameter gives the origin and zero derivatives.
  GkGePoint3d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives) const override;
  GkGePoint3d evalPoint(double parameter) const override;
  /// Adaptive samples from `from` to `to` (a closed record may wrap: `to` below `from` goes on by whole periods).
  /// `approxEps` 0 takes a thousandth of the control points' extent, a negative value its magnitude; either is
  /// raised to 1e-8 of that extent at least, which bounds the samples to a few thousand a span (finer ones ran the
  /// sampling to its two million points). Far from the origin the curve is sampled moved next to it, so the steps
  /// do not drown in the coordinates, and a curve larger than 1e100 scaled to unit size.
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                     GkArray<double>* parameters) const override;
  using GkGeSplineEnt3dImpl::appendSamples;

  // --- Spline interface ---
  bool isRational() const override;
  int degree() const override;
  int order() const override;
  int numKnots() const override;
  /// The record's knots (stored in the object, tolerance 1e-9); in the degree-only state the stored knots.
  GkGeKnotVector knots() const override;
  int numControlPoints() const override;
  double startParam() const override;
  double endParam() const override;
  GkGePoint3d startPoint() const override;
  GkGePoint3d endPoint() const override;
  bool hasFitData() const override;
  /// GkError_InvalidIndex outside the knots.
  double knotAt(int index) const override;
  /// Writes one knot in place (fit data purged). GkError_InvalidIndex outside the knots; a value that is not
  /// finite or would make the knots decrease raises 144 and changes nothing.
  GkGe_NurbCurve3dImpl& setKnotAt(int index, double value) override;
  /// GkError_InvalidIndex outside the control points; z is 0 in dimension 2.
  GkGePoint3d controlPointAt(int index) const override;
  /// Moves one control point (fit data purged; the weight stays). GkError_InvalidIndex outside; a non-finite
  /// point raises 144 and changes nothing.
  GkGe_NurbCurve3dImpl& setControlPointAt(int index, const GkGePoint3d& point) override;

  // --- NURBS interface ---
  virtual int numFitPoints() const;
  virtual bool getFitKnotParameterization(GkGeKnotParameterization& parameterization) const;
  virtual bool getFitPointAt(int index, GkGePoint3d& point) const;
  virtual bool getFitTolerance(GkGeTol& tol) const;
  virtual bool getFitTangents(GkGeVector3d& start, GkGeVector3d& end, bool& startDefined, bool& endDefined) const;
  virtual bool getFitTangents(GkGeVector3d& start, GkGeVector3d& end) const;
  /// False without fit points (nothing written).
  virtual bool getFitData(GkArray<GkGePoint3d>& points, GkGeTol& tol, bool& tangentsExist, GkGeVector3d& start,
                          GkGeVector3d& end, GkGeKnotParameterization& parameterization) const;
  /// Writes everything, `tangentsExist` always true; answers hasFitData.
  virtual bool getFitData(GkArray<GkGePoint3d>& points, GkGeTol& tol, bool& tangentsExist, GkGeVector3d& start,
                          GkGeVector3d& end) const;
  /// The three arrays are replaced by the curve's knots, control points and (for a rational curve) weights; a
  /// polynomial curve empties the weights. Without a curve: degree 0, not rational, all three arrays emptied.
  virtual void getDefinitionData(int& degree, bool& rational, bool& periodic, GkGeKnotVector& knots,
                                 GkArray<GkGePoint3d>& controlPoints, GkArray<double>& weights) const;
  /// What `getDefinitionData` gives (degree, the full knot sequence, control points with z = 0 in dimension 2, the
  /// weights or none for a polynomial curve) in plain arrays, for the engine's copy of the curve.
  void getDefinitionArrays(int& degree, std::vector<double>& knots, std::vector<GkGePoint3d>& controlPoints,
                           std::vector<double>& weights) const {
    ensureRecord();
    readDefinition(degree, knots, controlPoints, weights);
  }
  virtual int numWeights() const;
  /// GkError_InvalidIndex unless rational and 0 <= index < numControlPoints().
  virtual double weightAt(int index) const;
  virtual int evalMode() const;
  /// Not implemented.
  virtual bool getParamsOfC1Discontinuity(GkArray<double>& params, const GkGeTol& tol) const;
  virtual bool getParamsOfG1Discontinuity(GkArray<double>& params, const GkGeTol& tol) const;
  // The fit-data setters refuse points, tangents and knots that are not finite: kGeInvalidInput, nothing changes,
  // and false should the error function return.
  virtual bool setFitPointAt(int index, const GkGePoint3d& point);
  /// Inserts before `index` (index == count appends); a point equal within the fit tolerance to its neighbour there
  /// is not added, and the answer is still true.
  virtual bool addFitPointAt(int index, const GkGePoint3d& point);
  /// Inserts a control point near `parameter` (strictly inside the knots) and the parameter as a knot.
  virtual bool addControlPointAt(double parameter, const GkGePoint3d& point, double weight);
  /// Removes a control point and one knot; false when only degree + 1 points are left.
  virtual bool deleteControlPointAt(int index);
  virtual bool deleteFitPointAt(int index);
  virtual bool setFitTolerance(const GkGeTol& tol);
  /// Stores any value; kKnotsStored first keeps the present knots.
  virtual bool setFitKnotParameterization(GkGeKnotParameterization parameterization);
  virtual bool setFitTangents(const GkGeVector3d& start, const GkGeVector3d& end, bool startDefined, bool endDefined);
  /// A tangent of zero length (within gTol) is left undefined (the natural end condition).
  virtual bool setFitTangents(const GkGeVector3d& start, const GkGeVector3d& end);
  virtual bool setFitData(const GkArray<GkGePoint3d>& points, const GkGeVector3d& start, const GkGeVector3d& end,
                          GkGeKnotParameterization parameterization, const GkGeTol& tol);
  /// The first argument is not used; the tangents and their flags stay as they are.
  virtual bool setFitData(int degree, const GkArray<GkGePoint3d>& points, const GkGeTol& tol);
  /// The fit knots given with the points (points + 6 of them, else kGeInvalidInput and nothing changes).
  virtual bool setFitData(const GkGeKnotVector& knots, const GkArray<GkGePoint3d>& points, const GkGeVector3d& start,
                          const GkGeVector3d& end, const GkGeTol& tol, bool periodic);
  /// Builds the record when missing, then drops the fit points and tangents; false without fit data.
  virtual bool purgeFitData();
  /// `insertKnot` unless a knot lies within 1e-9 of `parameter`.
  virtual GkGe_NurbCurve3dImpl& addKnot(double parameter);
  /// One more knot at `parameter`; outside the range, not finite, or refused by the library: kGeInvalidInput and
  /// no change. The fit data stays.
  virtual GkGe_NurbCurve3dImpl& insertKnot(double parameter);
  /// Sets one weight (a polynomial curve first becomes rational with weights 1); a weight <= 0 or not finite
  /// raises 144 and changes nothing.
  virtual GkGe_NurbCurve3dImpl& setWeightAt(int index, double weight);
  virtual GkGe_NurbCurve3dImpl& setEvalMode(int mode);
  /// Appends `other` at this curve's end, which must meet its start within gTol, neither curve closed. The other's
  /// weights are scaled so that they agree at the joint. Failures raise kGeInvalidInput and change nothing.
  virtual GkGe_NurbCurve3dImpl& joinWith(const GkGe_NurbCurve3dImpl& other);
  /// Keeps the piece from `from` to `to` (fit data purged); `from == to` empties the curve. A range beyond the
  /// record's, from > to, or a failed cut raises kGeInvalidInput and changes nothing.
  virtual GkGe_NurbCurve3dImpl& trimByParams(double from, double to);
  /// Every weight := `weight` (also on a rational curve).
  virtual GkGe_NurbCurve3dImpl& makeRational(double weight);
  /// Closes an open curve: fit data gets its first point again, a definition gets a cubic closing piece attached at
  /// its end, leaving the curve before it as it was. Then periodic.
  virtual GkGe_NurbCurve3dImpl& makeClosed();
  virtual GkGe_NurbCurve3dImpl& makePeriodic();
  /// Not implemented.
  virtual GkGe_NurbCurve3dImpl& makeNonPeriodic();
  virtual GkGe_NurbCurve3dImpl& makeOpen();
  /// The highest degree that `elevateDegree` raises a curve to: the spline library's work in raising the order grows
  /// as the fourth power of the degree (a cubic raised to degree 100 takes half a second, to 400 two minutes).
  static constexpr int kLargestDegree = 32;
  /// The order raised by `amount` (the fit data stays); a negative amount, one that would pass kLargestDegree, or a
  /// failure raises kGeInvalidInput, the curve unchanged.
  virtual GkGe_NurbCurve3dImpl& elevateDegree(int amount);

  // --- Intersection and conversion (GkGeNurbsIntersections.cpp) ---
  /// The curve of `arc`, a circular or elliptical arc (other kinds raise kGeInvalidInput), exactly, as a rational
  /// quadratic of at least `minimumSpans` spans and at least one per quarter turn of sweep: the parameter runs from
  /// the start angle to the end angle and meets the arc at the span ends, though in between it does not follow the
  /// angle (an arc of negative sweep is taken from its end angle up). An arc of no sweep raises kGeInvalidNurbsData
  /// (144). The fit data is dropped.
  GkGe_NurbCurve3dImpl& setFromArc(const GkGeCurve3d& arc, int minimumSpans);
  /// The form in which the spline library crosses `arc`'s object, a sound circular or elliptical arc (see
  /// `intersectCurve`): its points over no more than its first turn, which holds them all, in spans of at most an
  /// eighth of a turn.
  void setCrossingFormOf(const GkGeCurve3dImpl& arc);
  /// The crossings with `other` (a NURBS curve, a segment, or a circular or elliptical arc taken as its NURBS form)
  /// within tol.equalPoint: `points` and `overlaps` are emptied, then get the crossing points and the stretches where
  /// the curves coincide, each as an interval of this curve's parameters (lower <= upper, tolerance 1e-12). False
  /// when nothing is found, for a curve without record, a degenerate arc (of no sweep, or narrower than tol.equalPoint
  /// or than the rounding of its coordinates), any other kind of `other`, and when the spline library fails.
  /// The library misses a few per cent of the crossings of general splines, and tangencies often: rely on clear
  /// crossings. A pair is intersected moved next to the origin when it lies far from it, and scaled to about unit
  /// size; where 64 roundings of the coordinates exceed tol.equalPoint, the crossings are taken within those; a pair
  /// whose control points reach beyond 1e60 from that origin gives false. A closed curve whose ends lie on the other
  /// is intersected as its two halves.
  bool intersectCurve(const GkGeCurve3d& other, GkArray<GkGePoint3d>& points, GkArray<GkGeInterval>& overlaps,
                      const GkGeTol& tol) const;
  /// For a curve of dimension 2: appends the parameters where it crosses or touches the line through `point` along
  /// `direction` (both of two coordinates, the direction not zero), found within `tolerance`, or within 64
  /// roundings of the coordinates where that is more; the curve is taken moved and scaled as in `intersectCurve`, its
  /// weights lightened by a power of two where they are heavier than 2^128. A crossing whose point lies farther than
  /// four such tolerances from the line is dropped. False when the spline library fails or there is no record.
  bool lineCrossings2d(const double (&point)[2], const double (&direction)[2], double tolerance,
                       std::vector<double>& params) const;
  /// Appends the crossings with `other`: each point with its parameter on this curve and on `other` (`paramOf`),
  /// each overlap as an interval on this curve (from `intersectCurve`) and one on `other` (the parameters of the
  /// overlap's end points, in that order). A segment, an arc or a NURBS curve through `intersectCurve`; a polyline
  /// edge by edge, its parameter being the arc length, a point on a vertex counted once, overlaps with edges not
  /// reported; an unbounded line through the pair routines installed at start-up (GkGeCurvePairDispatch3d.h,
  /// false without them). Other kinds: false, nothing appended.
  bool intersectWith(const GkGeCurve3d& other, GkArray<GkGePoint3d>& points, GkArray<double>& paramsOnThis,
                     GkArray<double>& paramsOnOther, GkArray<GkGeInterval>& overlapsOnThis,
                     GkArray<GkGeInterval>& overlapsOnOther, const GkGeTol& tol) const override;

  // --- Definition and building (used inside the kernel) ---
  /// A definition in plain arrays: the full knot sequence, the control points (z = 0 in dimension 2) and their
  /// weights, or no weights for a polynomial curve.
  struct Definition {
    int degree = 0;
    std::vector<double> knots;
    std::vector<GkGePoint3d> points;
    std::vector<double> weights;
  };
  /// Sets the curve from raw arrays. With `periodic` and one knot more than points, the last `degree` points are
  /// repeated in front and the knot spacing at both ends, and the curve then closed; with as many knots as points,
  /// the ends are clamped at the first and last knot (the knots 1 .. degree - 1 are not used); otherwise there must
  /// be points + degree + 1 knots. Unclamped ends are cut to [knot degree, knot points]. No control points: degree
  /// and knots are stored alone. `purge` drops the fit data on success; `weights` null means polynomial.
  /// Checks everything first: a negative degree, too few points, decreasing or non-finite knots, knots that span more
  /// than the largest double, non-finite points, weights <= 0 or counts that do not fit raise 144 and keep the
  /// previous curve.
  void setDefinition(int degree, const double* knots, int knotCount, const GkGePoint3d* controlPoints,
                     int controlPointCount, const double* weights, bool periodic, bool purge);
  /// The validating setter of the constructors and handles: counts checked (144), then `setDefinition` with purge.
  void setFromDefinition(int degree, const GkGeKnotVector& knots, const GkArray<GkGePoint3d>& controlPoints,
                         const GkArray<double>& weights, bool periodic);
  /// The same from plain arrays, read in place: `weightCount` weights (0 for a polynomial curve, `weights` then
  /// unused).
  void setFromDefinition(int degree, const double* knots, int knotCount, const GkGePoint3d* controlPoints,
                         int controlPointCount, const double* weights, int weightCount, bool periodic);
  /// Drops the record (keeping fit knots when they give the parameters); periodic and degree-only cleared.
  void invalidateCurve();
  /// Builds the record from the fit data when there is none (at least two fit points, a parameterisation other than
  /// kKnotsUndefined).
  void updateSislCurve();
  /// Replaces fit points (duplicates dropped), tangents (defined when not of zero length) and tolerance.
  void replaceFitData(const GkArray<GkGePoint3d>& points, const GkGeVector3d& start, const GkGeVector3d& end,
                      const GkGeTol& tol);
  /// The fit points := `points` without consecutive duplicates (within gTol); each duplicate drops its own fit knot.
  void setFitPointsUnique(const GkArray<GkGePoint3d>& points);
  /// The polynomial first derivative at `parameter` (weights not used), clamped into the knots.
  GkGeVector3d firstDerivAt(double parameter) const;

  int dimension() const noexcept { return dimension_; }
  /// The record's own range (0, 0 without one), ignoring the interval.
  double curveStartParam() const;
  double curveEndParam() const;
  /// `parameter` moved by whole periods onto a closed record, then clamped into the record's range; 0 without one
  /// and for a non-finite parameter.
  double clampParam(double parameter) const;
  /// True when the periodic flag is set or the record's ends meet within tol.equalPoint.
  bool isRecordClosed(const GkGeTol& tol) const;
  /// The record, or null; built first when missing. For the 2D adapter and the intersection routines.
  const SISLCurve* record() const;

 private:
  friend class GkGeNurbCurve3d;

  // Builds the record lazily from the fit data. The object is never defined const, so a const query may build it.
  void ensureRecord() const {
    if (!record_) const_cast<GkGe_NurbCurve3dImpl*>(this)->updateSislCurve();
  }
  // Drops the fit points and tangents without building anything first: for setters whose new record replaces
  // whatever the fit data would have built.
  void dropFitData();
  // The record's control points and weights (empty weights when polynomial).
  void readDefinition(int& degree, std::vector<double>& knots, std::vector<GkGePoint3d>& points,
                      std::vector<double>& weights) const;
  Definition definition() const;
  // The record rebuilt from an edited definition, the fit data purged; an edit that is not `sound`, or a definition
  // the library refuses, raises 144 and keeps the curve.
  GkGe_NurbCurve3dImpl& replaceDefinition(const Definition& edited, bool sound);
  // A record from a checked definition: `count` points, `knotCount` knots (which must be count + degree + 1) and
  // `count` weights, or null weights for a polynomial curve. Null when it is not sound.
  sisl::Curve makeRecord(int degree, const double* knots, int knotCount, const GkGePoint3d* points, int count,
                         const double* weights) const;
  sisl::Curve makeRecord(int degree, const std::vector<double>& knots, const std::vector<GkGePoint3d>& points,
                         const std::vector<double>* weights) const {
    return makeRecord(degree, knots.data(), static_cast<int>(knots.size()), points.data(),
                      static_cast<int>(points.size()), weights != nullptr ? weights->data() : nullptr);
  }
  sisl::Curve makeRecord(const Definition& definition) const {
    return makeRecord(definition.degree, definition.knots, definition.points,
                      definition.weights.empty() ? nullptr : &definition.weights);
  }
  // The phases of `setDefinition`. A definition without control points: the degree and knots stored alone.
  void storeDegreeOnly(int degree, const double* knots, int knotCount, bool purge);
  // The record of checked arrays, laid out as `setDefinition` describes; null when the counts do not fit.
  sisl::Curve laidOutRecord(int degree, const double* knots, int knotCount, const GkGePoint3d* points, int count,
                            const double* weights, bool periodic) const;
  // A periodic record whose end points differ only by rounding, with the two made one; null when that fails.
  sisl::Curve joinRoundedEnds(sisl::Curve curve) const;
  // The new record in place: fit data dropped when `purge`, the interval reset, closed when periodic.
  void takeDefinedRecord(sisl::Curve curve, bool periodic, bool purge);
  // The phases of `updateSislCurve`: enough finite fit points and a parameterisation to build from; the fit knots
  // (the stored ones when they fit the points); the cubic through the fit points over them, false when there is none.
  bool canInterpolate() const;
  GkGeKnotVector fitKnots() const;
  bool interpolateFitPoints(const GkGeKnotVector& t);
  // Smoothing within the fit tolerance: the inner fit points moved towards one cubic Bezier arc between the end
  // points with the fit's end tangents (by no more than `smoothingReach`), then interpolated again over knots `t`.
  void smoothFit(const GkGeKnotVector& t);
  bool smoothedFitPoints(const GkGeVector3d& startTangent, const GkGeVector3d& endTangent,
                         GkArray<GkGePoint3d>& moved) const;
  // The fit tolerance, and on a closed fit no more than a share of its farthest point from the start.
  double smoothingReach() const;
  // The parameter nearest to `point` by samples, 32 to a knot span, and golden-section steps between the neighbours
  // of the best one: for curves whose knots the library's searches cannot take. A span whose weights lie far apart is
  // also sampled at its halvings in from each end, down to the parameter next to the end, where the curve leaves a
  // light point. Needs a record.
  double nearestSample(const GkGePoint3d& point) const;
  // `u`, or a parameter nearer to `point` found along the curve's own sampling to `eps` (however small beside unit
  // size, so that the search is as fine on small curves as on others), whose chords follow the curve
  // however fast it runs through a span: the foot on the nearest chord, polished by golden-section steps between the
  // chords next to it. Even samples miss the stretch where a span races out to a far control point and back. Needs a
  // record.
  double searchedChords(const GkGePoint3d& point, double u, double eps) const;
  // `u`, or a parameter nearer to `point` among those that steps from it reach: far from zero the parameters lie so
  // far apart that one moves the curve far (knots near -3.1e15, half a unit apart, with weights 5.7e9 beside 1: 1.8e6
  // a parameter on a curve 3e8 across), and a search's last halvings round to a neighbour of the nearest. Needs a
  // record.
  double nearestNeighbour(const GkGePoint3d& point, double u) const;
  // The record's point and `derivatives` derivatives at `t` (clamped to its range) into `values`, as the library
  // evaluates them; where the curve's weight sum at `t` is so small that the library would leave the point undivided
  // by it, with the record's weights scaled up by a power of two for the call (and back). Needs a record.
  void evaluateRecord(int derivatives, double t, double* values) const;
  // The record cut to [knot degree, knot count] when its ends are not clamped; null when a cut gives no piece.
  sisl::Curve clampEnds(sisl::Curve curve) const;
  // The pieces of `record` before and after t, by knot insertion; on a record whose weights lie among the
  // subnormals, inserted on a copy whose weights a power of two lifts out of them, and each piece brought back as far
  // as keeps its weighted points normal. Defined with the editing operations.
  static void subdivideLifted(const SISLCurve& record, double t, sisl::Curve& first, sisl::Curve& second);
  // The distinct knots strictly between `from` and `to`, ascending. Needs a record.
  std::vector<double> innerKnots(double from, double to) const;
  // The generic adaptive sampling, with each chord that passes over knots sampled again span by span.
  void appendSamplesBySpan(double from, double to, double eps, GkArray<GkGePoint3d>& points,
                           GkArray<double>* parameters) const;
  // The generic sampling's points strictly between `from` and `to`.
  void appendInnerSamples(double from, double to, double eps, GkArray<GkGePoint3d>& points,
                          GkArray<double>* parameters) const;
  // Samples the curve moved next to the origin (for curves far from it), and scaled to unit size when its control
  // points span more than kLargestSampledSize (`boxSize`).
  void appendSamplesNearOrigin(double from, double to, double eps, double boxSize, GkArray<GkGePoint3d>& points,
                               GkArray<double>* parameters) const;
  // The largest extent of the control points' box; 0 without control points.
  double controlPointBoxSize() const;
  // The closing cubic of `makeClosed` for a curve held by its definition.
  void closeDefinition();
  // The record closed by a cubic from its end back to its start, built apart; null when the library cannot join
  // the two.
  sisl::Curve closedRecord() const;
  // `curve` as it is when its ends meet, else closed as above (null when that fails).
  sisl::Curve closedDefinedRecord(sisl::Curve curve) const;
  // The straight curve of a linear entity's object (see the constructor).
  void setStraight(const GkGeCurve3dImpl& linear);
  // `setFromArc` for an ellipse object.
  void setFromEllipse(const GkGeEllipArc3dImpl& ellipse, int minimumSpans);
  // The crossings of this record with `other` as `intersectCurve` reports them (outputs emptied first).
  bool intersectRecord(const SISLCurve& other, GkArray<GkGePoint3d>& points, GkArray<GkGeInterval>& overlaps,
                       const GkGeTol& tol) const;

  sisl::Curve record_;
  int dimension_ = 3;
  GkGeInterval interval_;
  GkGeKnotVector knots_;
  GkArray<GkGePoint3d> fitPoints_;
  GkGeVector3d startTangent_;
  GkGeVector3d endTangent_;
  GkGeTol fitTolerance_;
  bool periodic_ = false;
  bool startTangentDefined_ = false;
  bool endTangentDefined_ = false;
  GkGeKnotParameterization parameterization_ = kKnotsByChordLength;
  unsigned char evalMode_ = 0;
  bool degreeOnly_ = false;
  int storedDegree_ = 0;
  std::vector<GkGeNurbFitSegment> fitSegments_;
};

// The B-spline basis (Cox-de Boor) over `knots` with the knot vector's tolerance: a quotient whose denominator is
// within the tolerance of zero is 0.

/// The knot span of `x` for degree p: p <= span < m - p - 1, the last span for x at (or within 1e-10 of) the end;
/// -1 outside [knot p, knot m - p - 1].
int findKnotSpan(double x, const GkGeKnotVector& knots, int degree);
double basisValue(const GkGeKnotVector& knots, int i, int p, double x);
double basisFirstDerivative(const GkGeKnotVector& knots, int i, int p, double x);
double basisSecondDerivative(const GkGeKnotVector& knots, int i, int p, double x);
/// The non-zero basis functions at x and their derivatives up to order n: table[k][j] is the k-th derivative of
/// N(span - p + j, p). Returns the span (table untouched when negative).
int basisDerivatives(const GkGeKnotVector& knots, int degree, double x, int n, std::vector<std::vector<double>>& table);
/// Solves a tridiagonal system of N rows held as a band of 3N - 2 values (row 0: diagonal, upper; row j: lower,
/// diagonal, upper at 3j - 1 ..; the last row: lower, diagonal) for vector right-hand sides; `solution` gets N
/// vectors. False for a pivot within 1e-16 of zero.
bool solveBanded(const std::vector<double>& band, const std::vector<GkGeVector3d>& rhs,
                 std::vector<GkGeVector3d>& solution);
