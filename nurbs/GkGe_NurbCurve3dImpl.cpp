// Construction, copying, the definition setters and getters and the spline accessors of the NURBS curve.

#include "nurbs/GkGe_NurbCurve3dImpl.h"

#include <KvGe/GkError.h>

#include <algorithm>
#include <cmath>

#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"

namespace {

// Ends whose knots differ by no more than this count as clamped (absolutely, or relative to the knots' size).
constexpr double kClampedAbsolute = 1e-10;
constexpr double kClampedRelative = 1e-12;
// The ends of a periodic curve that differ by no more than this fraction of its largest coordinate are one point:
// rounding near large coordinates must not make the closing step add a loop.
constexpr double kPeriodicEndsRelative = 1e-14;

bool finitePoint(const GkGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The relative bound takes over once the knots exceed 100 in size: near 1e6 a gap of 1e-6 still
// counts as clamped.
bool clampedPair(double a, double b) {
  return std::abs(a - b) <= kClampedAbsolute ||
         std::abs(a - b) <= kClampedRelative * std::max({1.0, std::abs(a), std::abs(b)});
}

// Changes nothing itself. Being void, it lets setDefinition report and leave in one return
// statement.
void refuseDefinition() { GkGeContext::gErrorFunc(kGeInvalidNurbsData); }

// A knot array wherever the count asks for one, and every knot finite.
bool finiteKnots(const double* knots, int count) {
  // A null array is fine when the count is zero; the test below then runs over an empty range and
  // holds.
  if (count > 0 && !knots) return false;
  return std::all_of(knots, knots + count, [](double t) { return std::isfinite(t); });
}

// Every decrease is reported on its own, so that a returning error function hears of each.
bool knotsIncrease(const double* knots, int count) {
  bool increasing = true;
  for (int i = 1; i < count; ++i) {
    // Equal neighbours pass, since repeated knots are what clamps an end.
    if (knots[i] < knots[i - 1]) {
      increasing = false;
      refuseDefinition();
    }
  }
  return increasing;
}

// Finite control points, and weights (when given) that are finite and positive.
bool soundControlPoints(const GkGePoint3d* points, const double* weights, int count) {
  for (int i = 0; i < count; ++i) {
    if (!finitePoint(points[i])) return false;
    // The negated form also turns away a NaN weight, for which every comparison is false.
    if (weights && !(weights[i] > 0.0 && std::isfinite(weights[i]))) return false;
  }
  return true;
}

// The periodic wrap of `count` points and count + 1 knots: the last `degree` points (and weights) go in front again,
// and the knot spacing repeats at both ends. False when there are fewer points than the degree.
bool wrapPeriodic(int degree, const double* knots, const GkGePoint3d* points, int count, const double* weights,
                  GkGe_NurbCurve3dImpl::Definition& wrapped) {
  const int d = degree;
  const int m = count + 1;
  // With fewer points than the degree, both the copy of the last points and the spacings read
  // below would run out of their arrays.
  if (count < d) return false;
  wrapped.degree = d;
  // Four points of degree 3 become P1, P2, P3, P0, P1, P2, P3: seven points, which go with 4 + 2 *
  // 3 + 1 = 11 knots.
  wrapped.points.assign(points + (count - d), points + count);
  wrapped.points.insert(wrapped.points.end(), points, points + count);
  if (weights) {
    wrapped.weights.assign(weights + (count - d), weights + count);
    wrapped.weights.insert(wrapped.weights.end(), weights, weights + count);
  }
  std::vector<double>& t = wrapped.knots;
  t.assign(static_cast<std::size_t>(count) + 2 * static_cast<std::size_t>(d) + 1, 0.0);
  for (int i = 0; i < m; ++i) t[d + i] = knots[i];
  for (int i = 0; i < d; ++i) {
    // Each new knot builds on its neighbour, so the loop must run outwards from the given range.
    // With degree 3 the knots 0, 1, 3, 4, 6 continue as 7, 9, 10 on the right and as -2, -3, -5 on
    // the left.
    t[d + m + i] = t[d + m + i - 1] + (knots[i + 1] - knots[i]);
    t[d - 1 - i] = t[d - i] - (knots[m - 1 - i] - knots[m - 2 - i]);
  }
  return true;
}

// As many knots as points: clamped ends at the first and last knot, the inner knots from index `degree` on. False
// when there are too few points for the degree.
bool clampKnotsAtEnds(int degree, const double* knots, int count, std::vector<double>& clamped) {
  // The result has count + degree + 1 knots. For degree 3 the six knots 0 to 5 turn into 0 four
  // times, 3, 4, and 5 four times, which makes 10; the knots 1 and 2 are left out.
  if (count < degree + 1) return false;
  clamped.assign(static_cast<std::size_t>(degree) + 1, knots[0]);
  for (int i = degree; i <= count - 2; ++i) clamped.push_back(knots[i]);
  clamped.insert(clamped.end(), static_cast<std::size_t>(degree) + 1, knots[count - 1]);
  return true;
}

// The first and last control points differ, but by no more than rounding of the larger coordinates.
bool endsApartByRounding(const sisl::CurveData& d) {
  // Needs at least one control point. Ends that are exactly equal give false, because there is
  // nothing to join; with coordinates near 1e6 a gap of up to 1e-8 counts as rounding.
  const int stride = d.dimension;
  const double* first = d.coefficients;
  const double* last = d.coefficients + static_cast<std::ptrdiff_t>(d.count - 1) * stride;
  double largest = 0.0, gap = 0.0;
  for (int j = 0; j < stride; ++j) {
    largest = std::max({largest, std::abs(first[j]), std::abs(last[j])});
    gap = std::max(gap, std::abs(first[j] - last[j]));
  }
  return gap > 0.0 && gap <= kPeriodicEndsRelative * largest;
}

}  // namespace

// Every value other than 2 makes a spatial curve, so the rest of the class deals with just 2 and
// 3.
GkGe_NurbCurve3dImpl::GkGe_NurbCurve3dImpl(int dimension) : dimension_(dimension == 2 ? 2 : 3) {}

GkGe_NurbCurve3dImpl::GkGe_NurbCurve3dImpl(const GkGe_NurbCurve3dImpl& other)
    : GkGeSplineEnt3dImpl(other), dimension_(other.dimension_) {
  assign(other, true);
}

// A definition that setFromDefinition refuses leaves the curve without a record; the report goes
// through the error function, so the caller must check the result if that function returns.
GkGe_NurbCurve3dImpl::GkGe_NurbCurve3dImpl(int dimension, int degree, const GkGeKnotVector& knots,
                                           const GkArray<GkGePoint3d>& controlPoints, const GkArray<double>& weights,
                                           bool periodic)
    : GkGe_NurbCurve3dImpl(dimension) {
  setFromDefinition(degree, knots, controlPoints, weights, periodic);
}

GkGe_NurbCurve3dImpl::GkGe_NurbCurve3dImpl(int dimension, const GkArray<GkGePoint3d>& fitPoints,
                                           const GkGeVector3d& startTangent, const GkGeVector3d& endTangent,
                                           bool startTangentDefined, bool endTangentDefined,
                                           GkGeKnotParameterization parameterization, const GkGeTol& fitTolerance)
    : GkGe_NurbCurve3dImpl(dimension) {
  // Fit data that is not finite leaves the curve empty.
  if (!setFitData(fitPoints, startTangent, endTangent, parameterization, fitTolerance)) return;
  // Replaces the flags that setFitData has just derived from the tangent lengths, so here the
  // caller's word counts even for a zero vector.
  startTangentDefined_ = startTangentDefined;
  endTangentDefined_ = endTangentDefined;
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::operator=(const GkGe_NurbCurve3dImpl& other) {
  assign(other, true);
  return *this;
}

GkGe_NurbCurve3dImpl::~GkGe_NurbCurve3dImpl() = default;

void GkGe_NurbCurve3dImpl::assign(const GkGe_NurbCurve3dImpl& other, bool withFitData) {
  // Without this test the record would be copied onto itself for nothing.
  if (&other == this) return;
  // The record is copied before any member changes, so a failed copy throws with this curve still
  // as it was.
  sisl::Curve copied;
  if (other.record_) {
    copied = sisl::copy(*other.record_);
    if (!copied) throw std::bad_alloc();
  }
  dimension_ = other.dimension_;
  record_ = std::move(copied);
  knots_ = other.knots_;
  degreeOnly_ = other.degreeOnly_;
  storedDegree_ = other.storedDegree_;
  // Without the fit data this curve also keeps its own periodic flag, interval, parameterization
  // and evaluation mode; only the segments are cleared.
  if (withFitData) {
    fitPoints_ = other.fitPoints_;
    startTangent_ = other.startTangent_;
    endTangent_ = other.endTangent_;
    periodic_ = other.periodic_;
    startTangentDefined_ = other.startTangentDefined_;
    endTangentDefined_ = other.endTangentDefined_;
    fitTolerance_ = other.fitTolerance_;
    interval_ = other.interval_;
    parameterization_ = other.parameterization_;
    evalMode_ = other.evalMode_;
    fitSegments_ = other.fitSegments_;
  } else {
    fitSegments_.clear();
  }
}

bool GkGe_NurbCurve3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kNurbCurve3d || GkGeSplineEnt3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGe_NurbCurve3dImpl::type() const { return ZqGe::kNurbCurve3d; }

// The new object belongs to the caller.
GkGeEntity3dImpl* GkGe_NurbCurve3dImpl::copy() const { return new GkGe_NurbCurve3dImpl(*this); }

// Builds the record first if it is due. The pointer stays owned by the curve and is good only
// until the record is replaced or dropped; it is null when there is no curve.
const SISLCurve* GkGe_NurbCurve3dImpl::record() const {
  ensureRecord();
  return record_.get();
}

// --- Definition ---

void GkGe_NurbCurve3dImpl::readDefinition(int& degree, std::vector<double>& knots, std::vector<GkGePoint3d>& points,
                                          std::vector<double>& weights) const {
  // Reads the record as it stands and does not have it built, so public callers run ensureRecord
  // first. Without a record the outputs are emptied and the degree is 0.
  knots.clear();
  points.clear();
  weights.clear();
  degree = 0;
  if (!record_) return;
  const sisl::CurveData d = sisl::data(*record_);
  degree = d.order - 1;
  knots.assign(d.knots, d.knots + d.count + d.order);
  for (int i = 0; i < d.count; ++i) {
    // These coordinates are free of the weight and `dimension` apart, so makeRecord can multiply
    // the weight in again when an edited definition is written back.
    const double* c = d.coefficients + static_cast<std::ptrdiff_t>(i) * d.dimension;
    points.emplace_back(c[0], c[1], d.dimension == 3 ? c[2] : 0.0);
    // The weighted array has the weight behind the coordinates of each point: in space, point 2
    // has its weight at 2 * 4 + 3 = 11.
    if (d.rational) weights.push_back(d.weighted[i * (d.dimension + 1) + d.dimension]);
  }
}

GkGe_NurbCurve3dImpl::Definition GkGe_NurbCurve3dImpl::definition() const {
  Definition read;
  readDefinition(read.degree, read.knots, read.points, read.weights);
  return read;
}

// The common end of the single-value setters: they edit a copy of the definition and pass it in
// with their own verdict. When that is false or no record can be made, the error is reported and
// the present curve stays.
GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::replaceDefinition(const Definition& edited, bool sound) {
  sisl::Curve curve = sound ? makeRecord(edited) : sisl::Curve();
  if (!curve) {
    refuseDefinition();
    return *this;
  }
  // An edited curve no longer is the interpolation of its fit points, so these go. This happens
  // before the new record is stored and only once it is known to exist.
  purgeFitData();
  record_ = std::move(curve);
  return *this;
}

sisl::Curve GkGe_NurbCurve3dImpl::makeRecord(int degree, const double* knots, int knotCount, const GkGePoint3d* points,
                                             int count, const double* weights) const {
  // An empty curve is how this function reports failure; the callers test for it.
  if (knotCount != count + degree + 1) return sisl::Curve();
  const int n = count;
  const bool rational = weights != nullptr;
  const int stride = rational ? dimension_ + 1 : dimension_;
  std::vector<double> coefficients(static_cast<std::size_t>(n * stride));
  for (int i = 0; i < n; ++i) {
    const double w = rational ? weights[i] : 1.0;
    const double xyz[3] = {points[i].x, points[i].y, points[i].z};
    // Rational points are stored with the weight multiplied in and then appended: (2, 4, 6) with
    // weight 0.5 becomes 1, 2, 3, 0.5. In the plane z is not stored.
    for (int j = 0; j < dimension_; ++j) coefficients[i * stride + j] = xyz[j] * w;
    if (rational) coefficients[i * stride + dimension_] = w;
  }
  return sisl::create(n, degree + 1, knots, coefficients.data(), rational, dimension_);
}

// Turns unclamped ends into clamped ones by cutting the curve at both ends of its valid range.
// Needs a curve that is not empty, and returns an empty one when a cut yields no piece.
sisl::Curve GkGe_NurbCurve3dImpl::clampEnds(sisl::Curve curve) const {
  const sisl::CurveData d = sisl::data(*curve);
  const int degree = d.order - 1;
  const double* t = d.knots;
  const int n = d.count;
  if (clampedPair(t[0], t[degree]) && clampedPair(t[n], t[n + degree])) return curve;
  // The curve is defined from knot `degree` to knot n only: in the wrapped example -5, -3, -2, 0,
  // 1, 3, 4, 6, 7, 9, 10 with seven points that is 0 to 6.
  const double start = t[degree];
  const double end = t[n];
  sisl::Curve before, after;
  // The end is cut off first and the start is then cut from what is left, so the piece returned
  // lies between the two.
  subdivideLifted(*curve, end, before, after);
  if (!before) return sisl::Curve();
  sisl::Curve head, tail;
  subdivideLifted(*before, start, head, tail);
  return tail;
}

// The new curve is prepared completely in a local variable and taken over in the last statement.
// Each earlier refusal therefore leaves the present curve and its fit data unchanged.
void GkGe_NurbCurve3dImpl::setDefinition(int degree, const double* knots, int knotCount,
                                         const GkGePoint3d* controlPoints, int controlPointCount, const double* weights,
                                         bool periodic, bool purge) {
  // Negative counts are treated as zero.
  const int m = std::max(knotCount, 0);
  const int n = std::max(controlPointCount, 0);
  if (degree < 0 || !finiteKnots(knots, m)) return refuseDefinition();
  // Having no control points is not an error: the degree and the knots are then kept on their own.
  if (n == 0) return storeDegreeOnly(degree, knots, m, purge);
  // Decreasing knots have been reported one by one inside knotsIncrease, so no further report is
  // made here.
  if (!knotsIncrease(knots, m) || !controlPoints) return;
  if (!soundControlPoints(controlPoints, weights, n)) return refuseDefinition();
  sisl::Curve curve = laidOutRecord(degree, knots, m, controlPoints, n, weights, periodic);
  // Each stage needs a curve to work on, so an empty result skips the remaining ones and ends in
  // the single refusal below.
  if (curve) curve = clampEnds(std::move(curve));
  // Follows the clamping, because only then does the curve start and end at its outer control
  // points, which are what gets compared.
  if (curve && periodic) curve = joinRoundedEnds(std::move(curve));
  // Closed before it is taken, so that a curve that cannot be closed is refused and the previous one kept.
  if (curve && periodic) curve = closedDefinedRecord(std::move(curve));
  if (!curve) return refuseDefinition();
  takeDefinedRecord(std::move(curve), periodic, purge);
}

void GkGe_NurbCurve3dImpl::storeDegreeOnly(int degree, const double* knots, int knotCount, bool purge) {
  if (purge) dropFitData();
  interval_.set();
  // Must come before the assignments below: it resets degreeOnly_ and may empty knots_.
  invalidateCurve();
  degreeOnly_ = true;
  storedDegree_ = degree;
  knots_ = GkGeKnotVector(knotCount, knots, GkGeKnotVector::kDefaultTolerance);
}

sisl::Curve GkGe_NurbCurve3dImpl::laidOutRecord(int degree, const double* knots, int knotCount,
                                                const GkGePoint3d* points, int count, const double* weights,
                                                bool periodic) const {
  // The knot count selects the layout. For degree 3 and six points, 7 knots mean a periodic curve
  // to be wrapped, 6 knots have their ends clamped, and 10 are taken as they are.
  if (periodic && knotCount == count + 1) {
    Definition wrapped;
    if (!wrapPeriodic(degree, knots, points, count, weights, wrapped)) return sisl::Curve();
    return makeRecord(wrapped);
  }
  if (knotCount == count) {
    std::vector<double> clamped;
    if (!clampKnotsAtEnds(degree, knots, count, clamped)) return sisl::Curve();
    return makeRecord(degree, clamped.data(), static_cast<int>(clamped.size()), points, count, weights);
  }
  // A full knot vector still needs at least degree + 1 points, the number that one span depends
  // on.
  if (knotCount != count + degree + 1 || count < degree + 1) return sisl::Curve();
  return makeRecord(degree, knots, knotCount, points, count, weights);
}

sisl::Curve GkGe_NurbCurve3dImpl::joinRoundedEnds(sisl::Curve curve) const {
  // Ends that coincide exactly, or that are clearly apart, are returned without rebuilding the
  // curve.
  if (!endsApartByRounding(sisl::data(*curve))) return curve;
  // The scratch curve only serves to read the record through definition(); it gives the record up
  // when it goes out of scope.
  GkGe_NurbCurve3dImpl scratch(dimension_);
  scratch.record_ = std::move(curve);
  Definition joined = scratch.definition();
  // Only the point moves: the curve ends at its last control point whatever the weight there, and the weight shapes
  // the last span (a piece split off a closed rational curve would take the weight of its first point, and another
  // length).
  joined.points.back() = joined.points.front();
  return makeRecord(joined);
}

void GkGe_NurbCurve3dImpl::takeDefinedRecord(sisl::Curve curve, bool periodic, bool purge) {
  // The fit data is dropped without building its curve first, as purgeFitData would, because the
  // record is about to be replaced anyway.
  if (purge) dropFitData();
  interval_.set();
  // A record and the degree-only state exclude each other; degree() and numKnots() look at this
  // flag before the record.
  degreeOnly_ = false;
  record_ = std::move(curve);
  periodic_ = periodic;
}

void GkGe_NurbCurve3dImpl::setFromDefinition(int degree, const GkGeKnotVector& knots,
                                             const GkArray<GkGePoint3d>& controlPoints, const GkArray<double>& weights,
                                             bool periodic) {
  setFromDefinition(degree, knots.getArray().data(), knots.length(), controlPoints.data(), controlPoints.length(),
                    weights.data(), weights.length(), periodic);
}

void GkGe_NurbCurve3dImpl::setFromDefinition(int degree, const double* knots, int knotCount,
                                             const GkGePoint3d* controlPoints, int controlPointCount,
                                             const double* weights, int weightCount, bool periodic) {
  const int m = knotCount;
  const int n = controlPointCount;
  // Without control points the counts are not compared, which lets a degree and knots alone
  // through to setDefinition.
  if (n > 0) {
    // For degree 2 and five points the accepted knot counts are 8 and 5, and also 6 if the curve
    // is periodic.
    const bool countsFit = n == m - degree - 1 || n == m || (periodic && n == m - 1);
    if (!countsFit) return GkGeContext::gErrorFunc(kGeInvalidNurbsData);
    // Either no weights at all or one for each control point; a partial list is refused.
    if (weightCount != 0 && weightCount != n) return GkGeContext::gErrorFunc(kGeInvalidNurbsData);
  }
  // A null pointer and not an empty array tells setDefinition that the curve is not rational,
  // since the weight count is not passed on.
  setDefinition(degree, knots, m, controlPoints, n, weightCount == 0 ? nullptr : weights, periodic, true);
}

// Drops everything derived from the fit data. The setters call it before they change the points,
// because it may still have to read the old curve.
void GkGe_NurbCurve3dImpl::invalidateCurve() {
  if (parameterization_ != kKnotsStored) {
    // Under any other rule the knots follow from the points, so the old ones are worthless; only
    // their tolerance is kept.
    knots_ = GkGeKnotVector(knots_.tolerance());
  } else if (knots_.isEmpty()) {
    // Called for its side effect of filling knots_ from the record, which has to happen before the
    // reset below.
    knots();
  }
  record_.reset();
  periodic_ = false;
  degreeOnly_ = false;
}

void GkGe_NurbCurve3dImpl::getDefinitionData(int& degree, bool& rational, bool& periodic, GkGeKnotVector& knots,
                                             GkArray<GkGePoint3d>& controlPoints, GkArray<double>& weights) const {
  ensureRecord();
  // Reported even if no record exists; all other outputs then describe an empty curve, also for
  // one that holds just a degree and knots.
  periodic = periodic_;
  if (!record_) {
    rational = false;
    degree = 0;
    knots.setLogicalLength(0);
    controlPoints = GkArray<GkGePoint3d>();
    weights = GkArray<double>();
    return;
  }
  const sisl::CurveData d = sisl::data(*record_);
  rational = d.rational;
  degree = d.order - 1;
  controlPoints = GkArray<GkGePoint3d>();
  weights = GkArray<double>();
  for (int i = 0; i < d.count; ++i) {
    const double* c = d.coefficients + static_cast<std::ptrdiff_t>(i) * d.dimension;
    controlPoints.append(GkGePoint3d(c[0], c[1], d.dimension == 3 ? c[2] : 0.0));
  }
  if (rational) {
    for (int i = 0; i < d.count; ++i) weights.append(d.weighted[i * (d.dimension + 1) + d.dimension]);
  }
  // The caller's vector keeps its own tolerance and takes only the knot values.
  knots.set(d.count + d.order, d.knots, knots.tolerance());
}

// --- Accessors ---

int GkGe_NurbCurve3dImpl::degree() const {
  ensureRecord();
  // A degree without control points has no record to be read from.
  if (degreeOnly_) return storedDegree_;
  return record_ ? sisl::data(*record_).order - 1 : 0;
}

int GkGe_NurbCurve3dImpl::order() const { return degree() + 1; }

int GkGe_NurbCurve3dImpl::numKnots() const {
  ensureRecord();
  if (degreeOnly_) return knots_.length();
  if (!record_) return 0;
  const sisl::CurveData d = sisl::data(*record_);
  return d.count + d.order;
}

GkGeKnotVector GkGe_NurbCurve3dImpl::knots() const {
  ensureRecord();
  // knots_ doubles as a cache that this const method refreshes, so even reading the knots writes
  // to the object; two threads must not do so on one curve at the same time.
  auto& stored = const_cast<GkGeKnotVector&>(knots_);
  if (record_) {
    const sisl::CurveData d = sisl::data(*record_);
    stored.set(d.count + d.order, d.knots, GkGeKnotVector::kDefaultTolerance);
  } else if (!degreeOnly_) {
    // With neither a record nor the degree-only state the cached knots are emptied too, so the
    // caller does not get those of an earlier curve.
    stored = GkGeKnotVector(stored.tolerance());
  }
  return knots_;
}

double GkGe_NurbCurve3dImpl::knotAt(int index) const {
  ensureRecord();
  if (degreeOnly_) return knots_[index];
  if (record_) {
    const sisl::CurveData d = sisl::data(*record_);
    if (index >= 0 && index < d.count + d.order) return d.knots[index];
  }
  // Reached for an index out of range as well as for a curve with no record.
  throw GkError_InvalidIndex();
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::setKnotAt(int index, double value) {
  ensureRecord();
  // The knots of a degree-only curve can be read with knotAt but not changed here, as there is no
  // record to rebuild.
  if (!record_) throw GkError_InvalidIndex();
  const sisl::CurveData d = sisl::data(*record_);
  if (index < 0 || index >= d.count + d.order) throw GkError_InvalidIndex();
  Definition edited = definition();
  edited.knots[index] = value;
  // A wrong index throws, whereas a value that is not finite goes to the error function and leaves
  // the curve as it is.
  return replaceDefinition(edited, std::isfinite(value));
}

int GkGe_NurbCurve3dImpl::numControlPoints() const {
  ensureRecord();
  // A degree-only curve counts as having no control points.
  return record_ ? sisl::data(*record_).count : 0;
}

GkGePoint3d GkGe_NurbCurve3dImpl::controlPointAt(int index) const {
  ensureRecord();
  if (record_) {
    const sisl::CurveData d = sisl::data(*record_);
    if (index >= 0 && index < d.count) {
      const double* c = d.coefficients + static_cast<std::ptrdiff_t>(index) * d.dimension;
      return {c[0], c[1], d.dimension == 3 ? c[2] : 0.0};
    }
  }
  throw GkError_InvalidIndex();
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::setControlPointAt(int index, const GkGePoint3d& point) {
  ensureRecord();
  if (!record_ || index < 0 || index >= sisl::data(*record_).count) throw GkError_InvalidIndex();
  Definition edited = definition();
  edited.points[index] = point;
  // The point is tested below as it was passed, so a planar curve ignores a finite z but refuses
  // one that is not.
  if (dimension_ == 2) edited.points[index].z = 0.0;
  return replaceDefinition(edited, finitePoint(point));
}

bool GkGe_NurbCurve3dImpl::isRational() const {
  ensureRecord();
  return record_ && sisl::data(*record_).rational;
}

// isRational has already had the record built, so it can be read directly.
int GkGe_NurbCurve3dImpl::numWeights() const { return isRational() ? sisl::data(*record_).count : 0; }

double GkGe_NurbCurve3dImpl::weightAt(int index) const {
  // A curve without weights throws for each index; it does not answer with 1.
  if (isRational()) {
    const sisl::CurveData d = sisl::data(*record_);
    if (index >= 0 && index < d.count) return d.weighted[index * (d.dimension + 1) + d.dimension];
  }
  throw GkError_InvalidIndex();
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::setWeightAt(int index, double weight) {
  ensureRecord();
  if (!record_ || index < 0 || index >= sisl::data(*record_).count) throw GkError_InvalidIndex();
  Definition edited = definition();
  // A curve without weights first gets 1 everywhere, which does not alter its shape, so that the
  // edit affects one point only.
  if (edited.weights.empty()) edited.weights.assign(edited.points.size(), 1.0);
  edited.weights[index] = weight;
  return replaceDefinition(edited, true);
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::makeRational(double weight) {
  ensureRecord();
  // Tested before the purge, so a refused weight leaves the fit data in place.
  if (!(weight > 0.0 && std::isfinite(weight))) {
    GkGeContext::gErrorFunc(kGeInvalidNurbsData);
    return *this;
  }
  // Turns a fitted curve into a plain definition first, because a rebuild from the fit points
  // would lose the weights.
  purgeFitData();
  if (!record_) return *this;
  Definition reweighted = definition();
  // Equal weights cancel out, so a curve that had none keeps its shape; weights already present
  // are overwritten.
  reweighted.weights.assign(reweighted.points.size(), weight);
  const int count = static_cast<int>(reweighted.points.size());
  // Goes through the full definition path with the record's own knots, whose count is points +
  // degree + 1 and so is taken without wrapping or clamping by count.
  setFromDefinition(reweighted.degree, reweighted.knots.data(), static_cast<int>(reweighted.knots.size()),
                    reweighted.points.data(), count, reweighted.weights.data(), count, periodic_);
  return *this;
}

int GkGe_NurbCurve3dImpl::evalMode() const { return evalMode_; }

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::setEvalMode(int mode) {
  // Only the low eight bits are kept, so evalMode returns the value unchanged just for modes from
  // 0 to 255.
  evalMode_ = static_cast<unsigned char>(mode);
  return *this;
}

bool GkGe_NurbCurve3dImpl::getParamsOfC1Discontinuity(GkArray<double>&, const GkGeTol&) const {
  return geNotImplemented("GkGe_NurbCurve3dImpl::getParamsOfC1Discontinuity", type(), false);
}

bool GkGe_NurbCurve3dImpl::getParamsOfG1Discontinuity(GkArray<double>&, const GkGeTol&) const {
  return geNotImplemented("GkGe_NurbCurve3dImpl::getParamsOfG1Discontinuity", type(), false);
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::makeNonPeriodic() {
  return geNotImplemented("GkGe_NurbCurve3dImpl::makeNonPeriodic", type(), *this);
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::makeOpen() {
  return geNotImplemented("GkGe_NurbCurve3dImpl::makeOpen", type(), *this);
}
