// The operations that change the NURBS curve: transformation, reversal, interval, splitting, trimming, joining,
// knot insertion, order raising, closing and the insertion or removal of control points. Each one computes its new
// record apart and installs it only when it is sound, so that a failure leaves the curve as it was.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/context/GkGeContext.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "nurbs/GkGe_NurbCurve3dImpl.h"

namespace {

// A cut this close to an end of the range is made at that end.
constexpr double kSplitSnap = 1e-9;
// Trim bounds this close to each other or to an end count as equal.
constexpr double kTrimSnap = 1e-10;
// A curve whose ends meet this closely is closed already, or within this many roundings of its largest coordinate
// where those are larger: far out the evaluated ends of a closed curve differ by their rounding.
constexpr double kClosedTol = 1e-10;
constexpr double kClosedRoundings = 64.0;
// The closing piece's inner control points lie this fraction of the way to where the end tangents meet, or this
// far along them when they do not meet ahead of the ends.
constexpr double kClosingTangentShare = 0.64;
constexpr double kClosingFallback = 4.0;

// The tolerance within which the ends of the record meet when the curve is closed.
GkGeTol closedTolerance(const SISLCurve& record) {
  const sisl::CurveData d = sisl::data(record);
  double largest = 0.0;
  for (int i = 0; i < d.count * d.dimension; ++i) largest = std::max(largest, std::abs(d.coefficients[i]));
  const double tol = std::max(kClosedTol, kClosedRoundings * std::numeric_limits<double>::epsilon() * largest);
  return GkGeTol(tol, tol);
}

// Weights below this are lifted by a power of two before knots are inserted on them.
constexpr double kLightWeight = 0x1p-30;
// The lifted weighted points stay this many binary orders below overflow.
constexpr int kLiftHeadroom = 4;

// The power of two that lifts the lightest weight of a rational record to at least 1, or as near to it as the
// largest weighted point allows; zero for a polynomial record or one whose weights are not light.
int liftingExponent(const sisl::CurveData& d) {
  if (!d.rational) return 0;
  const int stride = d.dimension + 1;
  double lightest = std::numeric_limits<double>::infinity(), largest = 0.0;
  for (int j = 0; j < d.count; ++j) {
    const double* c = d.weighted + static_cast<std::ptrdiff_t>(j) * stride;
    lightest = std::min(lightest, c[d.dimension]);
    for (int a = 0; a < stride; ++a) largest = std::max(largest, std::abs(c[a]));
  }
  if (!(lightest < kLightWeight) || !(lightest > 0.0) || !std::isfinite(largest)) return 0;
  const int room = std::numeric_limits<double>::max_exponent - 1 - kLiftHeadroom - std::ilogb(largest);
  return std::max(0, std::min(-std::ilogb(lightest), room));
}

// A record with the weighted points of `record` times 2^exponent: a common factor of the weights leaves the curve
// as it is, and a power of two changes only their exponents where nothing becomes subnormal.
sisl::Curve scaledRecord(const SISLCurve& record, int exponent) {
  const sisl::CurveData d = sisl::data(record);
  const int stride = d.dimension + 1;
  std::vector<double> scaled(d.weighted, d.weighted + static_cast<std::ptrdiff_t>(d.count) * stride);
  for (double& c : scaled) c = std::ldexp(c, exponent);
  return sisl::create(d.count, d.order, d.knots, scaled.data(), true, d.dimension);
}

// Brings a piece cut from a lifted record back towards the weights of the record, by as much of `exponent` as keeps
// every weighted point normal: a subnormal one would keep only its leading digits, and the piece's control point with
// it. A piece of ordinary weights reads as the record's own; one on subnormal weights keeps them lifted.
void lowerPiece(sisl::Curve& piece, int exponent) {
  if (!piece) return;
  const sisl::CurveData d = sisl::data(*piece);
  const int stride = d.dimension + 1;
  int down = exponent;
  for (int i = 0; i < d.count * stride; ++i) {
    if (d.weighted[i] != 0.0)
      down = std::min(down, std::ilogb(d.weighted[i]) - (std::numeric_limits<double>::min_exponent - 1));
  }
  if (down <= 0) return;
  if (sisl::Curve lowered = scaledRecord(*piece, -down)) piece = std::move(lowered);
}

bool finitePoint(const GkGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool finiteMatrix(const GkGeMatrix3d& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (!std::isfinite(m(r, c))) return false;
    }
  }
  return true;
}

// The parameters of the nearest points of the lines p + a u and q + b v; parallel lines give a = 0.
void nearestOnLines(const GkGePoint3d& p, const GkGeVector3d& u, const GkGePoint3d& q, const GkGeVector3d& v, double& a,
                    double& b) {
  const GkGeVector3d w = p - q;
  const double uu = u.dotProduct(u), uv = u.dotProduct(v), vv = v.dotProduct(v);
  const double uw = u.dotProduct(w), vw = v.dotProduct(w);
  const double denominator = uu * vv - uv * uv;
  if (!(std::abs(denominator) > 1e-300) || uu == 0.0 || vv == 0.0) {
    a = 0.0;
    b = vv > 0.0 ? vw / vv : 0.0;
    return;
  }
  a = (uv * vw - vv * uw) / denominator;
  b = (uu * vw - uv * uw) / denominator;
}

}  // namespace

// Insertion blends weighted points; on weights among the subnormals the blends round to their spacing, and the
// pieces' control points with them (a cubic of size 25 on weights of 4.9e-324 gave pieces 0.5 off the curve, or none),
// so a light record is cut lifted out of them.
void GkGe_NurbCurve3dImpl::subdivideLifted(const SISLCurve& record, double t, sisl::Curve& first, sisl::Curve& second) {
  const int exponent = liftingExponent(sisl::data(record));
  const sisl::Curve lifted = exponent > 0 ? scaledRecord(record, exponent) : sisl::Curve();
  sisl::subdivide(lifted ? static_cast<const SISLCurve&>(*lifted) : record, t, first, second);
  if (!lifted) return;
  lowerPiece(first, exponent);
  lowerPiece(second, exponent);
}

// --- Transform ---

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::transformBy(const GkGeMatrix3d& m) {
  ensureRecord();
  if (!finiteMatrix(m)) {
    GkGeContext::gErrorFunc(kGeInvalidNurbsData);
    return *this;
  }
  const bool keepFitData = hasFitData() && m.isUniScaledOrtho(GkGeContext::gTol) && !m.isPerspective(GkGeContext::gTol);

  sisl::Curve moved;
  if (record_) {
    int deg = 0;
    std::vector<double> t, w;
    std::vector<GkGePoint3d> p;
    readDefinition(deg, t, p, w);
    const bool rational = !w.empty();
    const double tol = GkGeContext::gTol.equalVector();
    const bool perspective =
        std::abs(m(3, 0)) > tol || std::abs(m(3, 1)) > tol || std::abs(m(3, 2)) > tol || std::abs(m(3, 3) - 1.0) > tol;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const double x = p[i].x, y = p[i].y, z = dimension_ == 3 ? p[i].z : 0.0;
      if (rational) {
        // Homogeneous form: the weight goes through the bottom row with the point.
        const double h[4] = {w[i] * x, w[i] * y, w[i] * z, w[i]};
        const auto row = [&](int r) { return m(r, 0) * h[0] + m(r, 1) * h[1] + m(r, 2) * h[2] + m(r, 3) * h[3]; };
        const double weight = row(3);
        p[i].set(row(0) / weight, row(1) / weight, dimension_ == 3 ? row(2) / weight : 0.0);
        w[i] = weight;
      } else {
        const auto row = [&](int r) { return m(r, 0) * x + m(r, 1) * y + m(r, 2) * z + m(r, 3); };
        const double divisor = perspective ? row(3) : 1.0;
        p[i].set(row(0) / divisor, row(1) / divisor, dimension_ == 3 ? row(2) / divisor : 0.0);
      }
    }
    moved = makeRecord(deg, t, p, rational ? &w : nullptr);
    if (!moved) {
      GkGeContext::gErrorFunc(kGeInvalidNurbsData);
      return *this;
    }
  }

  if (keepFitData) {
    GkArray<GkGePoint3d> points = fitPoints_;
    for (int i = 0; i < points.length(); ++i) {
      points[i].transformBy(m);
      if (dimension_ == 2) points[i].z = 0.0;
      if (!finitePoint(points[i])) {
        GkGeContext::gErrorFunc(kGeInvalidNurbsData);
        return *this;
      }
    }
    // The tangents take the new directions and keep their lengths.
    const auto turn = [&](GkGeVector3d& tangent) {
      const double length = tangent.length();
      if (length == 0.0) return;
      tangent.transformBy(m);
      if (dimension_ == 2) tangent.z = 0.0;
      const double turned = tangent.length();
      if (turned > 0.0) tangent *= length / turned;
    };
    fitPoints_ = points;
    turn(startTangent_);
    turn(endTangent_);
  } else {
    purgeFitData();
  }
  if (moved) record_ = std::move(moved);
  return *this;
}

// --- Direction and interval ---

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::reverseParam() {
  ensureRecord();
  fitSegments_.clear();
  if (!record_) return *this;
  sisl::reverse(*record_);
  if (knots_.length() > 1) {
    // The stored knots run the other way too, mirrored within their range.
    const int m = knots_.length();
    const double a = knots_[0], b = knots_[m - 1];
    GkGeKnotVector mirrored(knots_.tolerance());
    for (int i = m - 1; i >= 0; --i) mirrored.append(a + b - knots_[i]);
    knots_ = mirrored;
  }
  const GkGeVector3d start = startTangent_;
  startTangent_ = -endTangent_;
  endTangent_ = -start;
  std::swap(startTangentDefined_, endTangentDefined_);
  GkArray<GkGePoint3d> reversed;
  for (int i = fitPoints_.length() - 1; i >= 0; --i) reversed.append(fitPoints_[i]);
  fitPoints_ = reversed;
  return *this;
}

bool GkGe_NurbCurve3dImpl::setInterval(const GkGeInterval& interval) {
  ensureRecord();
  if (!interval.isBounded() || !std::isfinite(interval.lowerBound()) || !std::isfinite(interval.upperBound())) {
    return false;
  }
  if (!isRecordClosed(fitTolerance_) &&
      (interval.lowerBound() < curveStartParam() || interval.upperBound() > curveEndParam())) {
    return false;
  }
  interval_ = interval;
  return true;
}

// --- Splitting, trimming, joining ---

void GkGe_NurbCurve3dImpl::getSplitCurves(double parameter, GkGeCurve3d*& piece1, GkGeCurve3d*& piece2) const {
  ensureRecord();
  piece1 = nullptr;
  piece2 = nullptr;
  if (!record_) return;
  double s, e;
  sisl::range(*record_, s, e);
  double cut = parameter;
  if (std::abs(parameter - s) <= kSplitSnap) {
    cut = s;
  } else if (std::abs(parameter - e) <= kSplitSnap) {
    cut = e;
  } else if (!(parameter >= s && parameter <= e)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return;
  }
  sisl::Curve first, second;
  subdivideLifted(*record_, cut, first, second);
  const auto wrap = [&](sisl::Curve piece) -> GkGeCurve3d* {
    if (!piece) return nullptr;
    auto impl = std::make_unique<GkGe_NurbCurve3dImpl>(dimension_);
    impl->record_ = std::move(piece);
    if (periodic_ && impl->isClosed(GkGeContext::gTol)) impl->periodic_ = true;
    auto* handle = new GkGeNurbCurve3d(impl.get());
    (void)impl.release();  // the handle owns the object now
    return handle;
  };
  piece1 = wrap(std::move(first));
  std::unique_ptr<GkGeCurve3d> keep(piece1);
  piece2 = wrap(std::move(second));
  (void)keep.release();  // both pieces made: the caller owns them
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::trimByParams(double from, double to) {
  ensureRecord();
  if (!std::isfinite(from) || !std::isfinite(to)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  double s = 0.0, e = 0.0;
  if (record_) sisl::range(*record_, s, e);
  if (from < s || to > e || from > to + kTrimSnap) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  if (std::abs(from - to) <= kTrimSnap) {
    purgeFitData();
    invalidateCurve();
    return *this;
  }
  if (!record_) return *this;
  sisl::Curve piece = sisl::copy(*record_);
  bool cut = false;
  if (piece && std::abs(from - s) > kTrimSnap) {
    sisl::Curve before, after;
    subdivideLifted(*piece, from, before, after);
    piece = std::move(after);
    cut = true;
  }
  if (piece && std::abs(to - e) > kTrimSnap) {
    sisl::Curve before, after;
    subdivideLifted(*piece, to, before, after);
    piece = std::move(before);
    cut = true;
  }
  if (!piece) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  purgeFitData();
  record_ = std::move(piece);
  if (cut) periodic_ = false;
  return *this;
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::joinWith(const GkGe_NurbCurve3dImpl& other) {
  ensureRecord();
  other.ensureRecord();
  const GkGeTol& tol = GkGeContext::gTol;
  if (!record_ || !other.record_ || other.dimension_ != dimension_ || isClosed(tol) || other.isClosed(tol) ||
      !other.startPoint().isEqualTo(endPoint(), tol)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  // With weights on either side both become rational, and the other's weights are scaled to agree at the joint:
  // scaling all weights of a curve leaves its shape alone.
  int d1 = 0, d2 = 0;
  std::vector<double> t1, t2, w1, w2;
  std::vector<GkGePoint3d> p1, p2;
  readDefinition(d1, t1, p1, w1);
  other.readDefinition(d2, t2, p2, w2);
  sisl::Curve first = sisl::copy(*record_);
  sisl::Curve second = sisl::copy(*other.record_);
  if (!w1.empty() || !w2.empty()) {
    if (w1.empty()) w1.assign(p1.size(), 1.0);
    if (w2.empty()) w2.assign(p2.size(), 1.0);
    const double ratio = w1.back() / w2.front();
    for (double& w : w2) w *= ratio;
    first = makeRecord(d1, t1, p1, &w1);
    second = makeRecord(d2, t2, p2, &w2);
  }
  sisl::Curve joined = first && second ? sisl::join(*first, *second) : sisl::Curve();
  if (!joined) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  purgeFitData();
  record_ = std::move(joined);
  return *this;
}

// --- Knots and order ---

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::insertKnot(double parameter) {
  ensureRecord();
  if (!record_) return *this;
  double s, e;
  sisl::range(*record_, s, e);
  sisl::Curve inserted =
      std::isfinite(parameter) && parameter >= s && parameter <= e ? sisl::insertKnot(*record_, parameter) : nullptr;
  if (!inserted) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  record_ = std::move(inserted);
  return *this;
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::addKnot(double parameter) {
  ensureRecord();
  if (!record_) return *this;
  const sisl::CurveData d = sisl::data(*record_);
  const GkGeKnotVector present(d.count + d.order, d.knots, GkGeKnotVector::kDefaultTolerance);
  if (!present.contains(parameter)) insertKnot(parameter);
  return *this;
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::elevateDegree(int amount) {
  ensureRecord();
  if (amount < 0 || (record_ && amount > kLargestDegree + 1 - sisl::data(*record_).order)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  if (!record_ || amount == 0) return *this;
  sisl::Curve raised = sisl::raiseOrder(*record_, sisl::data(*record_).order + amount);
  if (!raised) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  record_ = std::move(raised);
  return *this;
}

// --- Closing ---

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::makePeriodic() { return makeClosed(); }

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::makeClosed() {
  ensureRecord();
  if (isClosed(record_ ? closedTolerance(*record_) : GkGeTol(kClosedTol, kClosedTol))) return *this;
  if (hasFitData()) {
    const int n = fitPoints_.length();
    if (n < 2) return *this;
    fitSegments_.clear();
    GkGeVector3d tangent = startTangent_;
    if (!startTangentDefined_) {
      tangent = fitPoints_[1] - fitPoints_[n - 1];
      tangent.normalize(GkGeContext::gTol);
    }
    startTangent_ = tangent;
    startTangentDefined_ = true;
    endTangent_ = tangent;
    endTangentDefined_ = true;
    fitPoints_.append(fitPoints_[0]);
    invalidateCurve();
    purgeFitData();
    periodic_ = true;
    return *this;
  }
  if (!record_) return *this;
  closeDefinition();
  return *this;
}

void GkGe_NurbCurve3dImpl::closeDefinition() {
  sisl::Curve joined = closedRecord();
  if (!joined) {
    GkGeContext::gErrorFunc(kGeInvalidNurbsData);
    return;
  }
  purgeFitData();
  interval_.set();
  record_ = std::move(joined);
  periodic_ = true;
}

sisl::Curve GkGe_NurbCurve3dImpl::closedDefinedRecord(sisl::Curve curve) const {
  GkGe_NurbCurve3dImpl defined(dimension_);
  defined.record_ = std::move(curve);
  if (defined.isClosed(closedTolerance(*defined.record_))) return std::move(defined.record_);
  return defined.closedRecord();
}

sisl::Curve GkGe_NurbCurve3dImpl::closedRecord() const {
  // The closing is worked out on a copy, so that a curve the library cannot close keeps its degree and shape.
  GkGe_NurbCurve3dImpl work(dimension_);
  work.record_ = sisl::copy(*record_);
  if (!work.record_) return sisl::Curve();
  if (work.degree() < 3) work.elevateDegree(3 - work.degree());
  GkArray<GkGeVector3d> derivatives;
  work.evalPoint(work.curveStartParam(), 1, derivatives);
  const GkGeVector3d d0 = derivatives[0];
  work.evalPoint(work.curveEndParam(), 1, derivatives);
  const GkGeVector3d d1 = derivatives[0];

  int deg = 0;
  std::vector<double> t, w;
  std::vector<GkGePoint3d> p;
  work.readDefinition(deg, t, p, w);
  const GkGePoint3d first = p.front();
  const GkGePoint3d last = p.back();

  // How far the closing piece leans along the end tangents: a share of the way to where they meet.
  double a = 0.0, b = 0.0;
  nearestOnLines(first, -d0, last, d1, a, b);
  double s = 0.0;
  if (a != 0.0 || b != 0.0) {
    double m = 0.0;
    if (a >= 0.0 && b >= 0.0) {
      m = std::min(a, b);
    } else if (a >= 0.0) {
      m = std::min(a, 1.0);
    } else {
      m = b;
    }
    s = m > 0.0 ? kClosingTangentShare * m : kClosingFallback;
  }

  // The closing cubic, built apart and attached at the end, so the curve before it stays as it is.
  const double gap = first.distanceTo(last);
  const std::vector<GkGePoint3d> closingPoints = {last, last + d1 * s, first - d0 * s, first};
  const std::vector<double> closingKnots = {0.0, 0.0, 0.0, 0.0, gap, gap, gap, gap};
  const std::vector<double> closingWeights(4, w.empty() ? 1.0 : w.back());
  sisl::Curve closing = makeRecord(3, closingKnots, closingPoints, w.empty() ? nullptr : &closingWeights);
  if (closing && deg > 3) closing = sisl::raiseOrder(*closing, deg + 1);
  return closing ? sisl::join(*work.record_, *closing) : sisl::Curve();
}

// --- Control points ---

bool GkGe_NurbCurve3dImpl::addControlPointAt(double parameter, const GkGePoint3d& point, double weight) {
  ensureRecord();
  if (!record_) return false;
  if (!std::isfinite(parameter) || !finitePoint(point)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return false;
  }
  int d = 0;
  std::vector<double> t, w;
  std::vector<GkGePoint3d> p;
  readDefinition(d, t, p, w);
  const int m = static_cast<int>(t.size());
  if (!(t.front() < parameter && parameter < t.back())) return false;
  const GkGeKnotVector knots(m, t.data());
  const int span = findKnotSpan(parameter, knots, d);
  if (span < 0) return false;
  const double h = t[span + 1] - t[span];
  int index = span - d + 1;
  if ((span == d && parameter - t[d] > h / 3.0) || (span == m - d - 2 && t[m - d - 1] - parameter < h / 3.0)) {
    ++index;
  }
  GkArray<GkGePoint3d> points;
  GkArray<double> weights;
  for (const GkGePoint3d& q : p) points.append(q);
  for (double v : w) weights.append(v);
  points.insertAt(index, point);
  if (!w.empty()) weights.insertAt(index, weight);
  GkGeKnotVector newKnots = knots;
  newKnots.insert(parameter);
  setFromDefinition(d, newKnots, points, weights, periodic_);
  return true;
}

bool GkGe_NurbCurve3dImpl::deleteControlPointAt(int index) {
  ensureRecord();
  if (!record_) return false;
  int d = 0;
  std::vector<double> t, w;
  std::vector<GkGePoint3d> p;
  readDefinition(d, t, p, w);
  const int count = static_cast<int>(p.size());
  const int m = static_cast<int>(t.size());
  if (index < 0 || index >= count || count <= d + 1) return false;
  int j = d + 1 + index;
  j = j < d + 3 ? d + 1 : std::min(j, m - d - 2);
  GkArray<GkGePoint3d> points;
  GkArray<double> weights;
  for (int i = 0; i < count; ++i) {
    if (i == index) continue;
    points.append(p[i]);
    if (!w.empty()) weights.append(w[i]);
  }
  GkGeKnotVector knots(m, t.data());
  knots.removeAt(j);
  setFromDefinition(d, knots, points, weights, periodic_);
  return true;
}
