#include "engine/curves/CCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/CRealArray.h"
#include "engine/core/CTransform.h"
#include "engine/core/Geo3d.h"
#include "engine/curves/CCurveVisitor.h"
#include "engine/curves/CMappedCurve.h"
#include "engine/curves/COffsetCurve.h"
#include "engine/curves/CTransformedCurve.h"
#include "engine/solvers/CCurl.h"
#include "engine/solvers/CRationalFunction.h"
#include "engine/solvers/CSpeed.h"
#include "engine/spline/CNURBS.h"
#include "engine/spline/CPointArray.h"

namespace {

// Parameters this close to an end of the domain are taken as the end.
constexpr double kEndSnap = 1e-9;
// A periodic parameter this many periods or more away from the start is not wrapped: it is taken as garbage.
constexpr double kMaxWrapPeriods = 1000.0;
// Enough single-period steps to wrap any such parameter into a domain of at least one period.
constexpr int kMaxWrapSteps = 2 * static_cast<int>(kMaxWrapPeriods) + 2;
// Below this speed a curve point does not move with its parameter.
constexpr double kZeroSpeed = 1e-9;
// Stands for an infinite curvature at a point of zero speed.
constexpr double kInfiniteCurvature = 1e30;
// The measuring algorithms split an interval into this many pieces of equal width.
constexpr int kLengthPieces = 10;
// A piece is split in two while the rule over its halves differs from the rule over the whole by more than this
// fraction of the interval's integral (shared out by width). The 6-point rule is exact to rounding for smooth
// integrands at these widths, so only pieces over a kink of the integrand are split: a knot of a spline, where the
// speed changes its curvature abruptly, or a vertex of a chain. Each split gains about a factor of eight there.
constexpr double kPieceAgreement = 1e-11;
// Pieces are split at most this many times (a thousandth of their width).
constexpr int kMaxPieceSplits = 10;
// Seeds of the numerical searches: five values, the ends and three between.
constexpr int kSeedCount = 5;
// Samples of the arc-length reparametrisation: 32 pieces give 33 points with slopes.
constexpr int kReparametrizePieces = 32;
// PointAtLength stops when the length error is below this, taken absolutely from unit length up and as a fraction
// of the length below it (never below a few roundings of the length), and gives up after this many corrections.
constexpr double kLengthConverged = 1e-6;
constexpr int kMaxLengthSteps = 50;
// A speed below this fraction of the curve's mean speed gives no usable Newton step on the length.
constexpr double kNoDerivative = 5e-6;
// The projection tolerance of the generic foot search of NearestParam.
constexpr double kNearestParamTolerance = 1e-9;

// The 6-point Gauss-Legendre rule on [0, 1] in symmetric pairs: nodes x and 1 - x share the weight.
constexpr double kGaussNodes[3] = {0.033765242898423986, 0.16939530676686776, 0.38069040695840156};
constexpr double kGaussWeights[3] = {0.085662246189585173, 0.18038078652406930, 0.23395696728634552};

double Norm(const ZqGeVector3d& v) { return std::sqrt(Dot3(v, v)); }

/// `x` kept within the interval between `a` and `b` (either may be the larger). Accumulated parameter steps
/// use it so that rounding never carries them past the far end of a domain.
double ClampBetween(double x, double a, double b) { return a <= b ? std::clamp(x, a, b) : std::clamp(x, b, a); }

// Adds the n - 1 inner points of a division, the i-th as `pointAt(i, t, point)` gives it, then the end of a closed
// curve. On any failure both arrays are left empty and the failure is returned.
template <class PointAt>
GeoStatus AddDivisionPoints(const CCurve& curve, int n, PointAt pointAt, CPointArray& points, CRealArray* params) {
  const auto add = [&](GeoStatus status, double t, const ZqGePoint3d& point) {
    if (status == kGeoOk) status = points.Add(point);
    if (status == kGeoOk && params != nullptr) status = params->Add(t);
    if (status != kGeoOk) {
      points.Clear();
      if (params != nullptr) params->Clear();
    }
    return status;
  };
  for (int i = 1; i < n; ++i) {
    double t = 0.0;
    ZqGePoint3d point;
    const GeoStatus found = pointAt(i, t, point);
    const GeoStatus status = add(found, t, point);
    if (status != kGeoOk) return status;
  }
  if (!curve.IsClosed()) return kGeoOk;
  ZqGePoint3d end;
  const GeoStatus found = curve.EndPoint(end);
  return add(found, curve.EndParam(), end);
}

}  // namespace

CCurve::CCurve() = default;

CCurve::CCurve(const CCurve& other) : CGeoObject(other) {}

CCurve& CCurve::operator=(const CCurve& other) {
  CGeoObject::operator=(other);
  extents_.reset();
  return *this;
}

CCurve::~CCurve() = default;

GeoStatus CCurve::EvaluateCurvature(double t, ZqGePoint3d& point, ZqGeVector3d& unitTangent, double& curvature,
                                    double* speed, const ZqGeVector3d* normal) const {
  curvature = kInfiniteCurvature;
  ZqGeVector3d values[3];
  const GeoStatus status = EvaluateDerivatives(t, 2, values);
  if (status != kGeoOk) return status;
  point = AsPoint3(values[0]);
  const ZqGeVector3d& first = values[1];
  const ZqGeVector3d& second = values[2];
  const double sigma = Norm(first);
  if (sigma <= kZeroSpeed) {
    unitTangent = ZqGeVector3d();
    const double bend = Norm(second);
    if (!(bend > kZeroSpeed)) return kGeoDegenerate;
    // A cusp: the curve leaves the point along its second derivative.
    unitTangent = second / bend;
    if (speed != nullptr) *speed = sigma;
    return kGeoOk;
  }
  unitTangent = first / sigma;
  curvature = SignedCross3(unitTangent, second, normal) / (sigma * sigma);
  if (speed != nullptr) *speed = sigma;
  return kGeoOk;
}

GeoStatus CCurve::EvaluateDerivatives(double /*t*/, int /*count*/, ZqGeVector3d* /*values*/) const {
  return kGeoInvalid;
}

GeoStatus CCurve::EvaluateWithTangent(double /*t*/, ZqGePoint3d& /*point*/, ZqGeVector3d& /*derivative*/) const {
  return kGeoInvalid;
}

GeoStatus CCurve::Evaluate(double /*t*/, ZqGePoint3d& /*point*/) const { return kGeoInvalid; }

CurveType CCurve::TypeCode() const { return kOtherType; }

int CCurve::ComplexityBound() const {
  // Unknown curves are taken as the most expensive kind.
  constexpr int kUnknownCost = 10000000;
  return kUnknownCost;
}

bool CCurve::NormalizeParameter(double& t) const {
  if (std::isnan(t)) return false;
  const double lo = StartParam();
  const double hi = EndParam();
  const double period = Period();
  double x = t;
  if (period != 0.0) {
    if (!(std::abs(x - lo) < kMaxWrapPeriods * period)) return false;
    // Bounded loops: far from zero a tiny period may be lost in rounding and leave x where it was.
    for (int step = 0; x >= hi + kEndSnap && step < kMaxWrapSteps; ++step) x -= period;
    for (int step = 0; x <= lo - kEndSnap && step < kMaxWrapSteps; ++step) x += period;
  }
  if (std::abs(x - lo) <= kEndSnap) {
    x = lo;
  } else if (std::abs(x - hi) <= kEndSnap) {
    x = hi;
  }
  if (x < lo || x > hi) return false;
  t = x;
  return true;
}

bool CCurve::IsPlanar() const { return false; }

bool CCurve::IsPrimitive() const { return false; }

bool CCurve::IsRational() const { return false; }

bool CCurve::IsDegenerate() const { return StartParam() + kEndSnap > EndParam(); }

GeoStatus CCurve::EvaluateWeighted(double t, ZqGePoint3d& point, double& weight) const {
  weight = 1.0;
  return Evaluate(t, point);
}

GeoStatus CCurve::SetEndPoint(int /*which*/, const ZqGePoint3d& /*point*/) { return kGeoOk; }

GeoStatus CCurve::AddExtents(bool /*wholeCurve*/, bool /*skipStart*/, CExtents& /*extents*/,
                             const CTransform* /*transform*/) const {
  return kGeoInvalid;
}

GeoStatus CCurve::AddFullExtents(bool skipStart, CExtents& extents, const CTransform* transform) const {
  return AddExtents(true, skipStart, extents, transform);
}

GeoStatus CCurve::IntegrateSpeed(double a, double b, double& length) const {
  return IntegrateInPieces(CSpeed(*this), a, b, length);
}

GeoStatus CCurve::IntegrateInPieces(const CRealFunction& function, double a, double b, double& value) const {
  value = 0.0;
  // The ten pieces by the plain rule first: their sizes set the accuracy that the refinement aims at.
  double ends[kLengthPieces + 1];
  double parts[kLengthPieces];
  const double width = (b - a) / kLengthPieces;
  ends[0] = a;
  double scale = 0.0;
  for (int piece = 0; piece < kLengthPieces; ++piece) {
    // The ends are accumulated, but never pass b and the last one is b exactly: on a short domain far from
    // zero the rounded sums would otherwise step past the end, where a curve may refuse to evaluate.
    ends[piece + 1] = piece == kLengthPieces - 1 ? b : ClampBetween(ends[piece] + width, a, b);
    const GeoStatus status = Integrate(function, ends[piece], ends[piece + 1], parts[piece]);
    if (status != kGeoOk) {
      value += parts[piece];
      return status;
    }
    value += parts[piece];
    scale += std::abs(parts[piece]);
  }
  // Then each piece is checked against the sum over its two halves and split where they disagree. An integral
  // that overflowed stays infinite, however finely it is split.
  const double span = std::abs(b - a);
  if (!(span > 0.0) || !(scale > 0.0) || !std::isfinite(scale)) return kGeoOk;
  value = 0.0;
  for (int piece = 0; piece < kLengthPieces; ++piece) {
    const double tolerance = kPieceAgreement * scale * std::abs(ends[piece + 1] - ends[piece]) / span;
    double refined = 0.0;
    const GeoStatus status = RefinePiece(function, ends[piece], ends[piece + 1], parts[piece], tolerance, 0, refined);
    value += refined;
    if (status != kGeoOk) return status;
  }
  return kGeoOk;
}

GeoStatus CCurve::RefinePiece(const CRealFunction& function, double a, double b, double whole, double tolerance,
                              int depth, double& value) const {
  const double middle = 0.5 * (a + b);
  double left = 0.0;
  double right = 0.0;
  GeoStatus status = Integrate(function, a, middle, left);
  if (status == kGeoOk) status = Integrate(function, middle, b, right);
  if (status != kGeoOk || depth >= kMaxPieceSplits || std::abs(left + right - whole) <= tolerance ||
      !std::isfinite(left + right)) {
    value = left + right;
    return status;
  }
  double first = 0.0;
  status = RefinePiece(function, a, middle, left, 0.5 * tolerance, depth + 1, first);
  value = first;
  if (status != kGeoOk) return status;
  double second = 0.0;
  status = RefinePiece(function, middle, b, right, 0.5 * tolerance, depth + 1, second);
  value += second;
  return status;
}

GeoStatus CCurve::Length(double& length) const { return IntegrateSpeed(StartParam(), EndParam(), length); }

GeoStatus CCurve::SignedArea(double& accumulator, const ZqGeVector3d* normal) const {
  double integral = 0.0;
  const GeoStatus status = IntegrateInPieces(CCurl(*this, normal), StartParam(), EndParam(), integral);
  if (status != kGeoOk) return status;
  accumulator += integral;
  return kGeoOk;
}

GeoStatus CCurve::TessellateWhole(double chordTolerance, const CTransform* transform, CCache& sink) const {
  return Tessellate(StartParam(), EndParam(), chordTolerance, transform, sink);
}

bool CCurve::IsClosed() const {
  ZqGePoint3d start;
  ZqGePoint3d end;
  if (StartPoint(start) != kGeoOk || EndPoint(end) != kGeoOk) return false;
  return PointsEqual3(start, end);
}

GeoStatus CCurve::SeedParams(CRealArray& params, const double* from, const double* to) const {
  const double first = from != nullptr ? *from : StartParam();
  const double last = to != nullptr ? *to : EndParam();
  const double step = (last - first) / (kSeedCount - 1);
  double seed = first;
  for (int i = 0; i < kSeedCount; ++i) {
    const GeoStatus status = params.Add(i == kSeedCount - 1 ? last : ClampBetween(seed, first, last));
    if (status != kGeoOk) return status;
    seed += step;
  }
  return kGeoOk;
}

GeoStatus CCurve::SetInterval(double /*a*/, double /*b*/) { return kGeoInvalid; }

GeoStatus CCurve::TrimStart(double /*t*/) { return kGeoInvalid; }

GeoStatus CCurve::TrimEnd(double /*t*/) { return kGeoInvalid; }

GeoStatus CCurve::SubCurve(double a, double b, CCurve*& out) {
  const GeoStatus status = SetInterval(a, b);
  out = status == kGeoOk ? this : nullptr;
  return status;
}

GeoStatus CCurve::BreakParams(int /*unused*/, CRealArray*& out) const {
  auto params = std::make_unique<CRealArray>();
  if (Period() == 0.0) {
    GeoStatus status = params->Add(StartParam());
    if (status == kGeoOk) status = params->Add(EndParam());
    if (status != kGeoOk) {
      out = nullptr;
      return status;
    }
  }
  out = params.release();
  return kGeoOk;
}

GeoStatus CCurve::Reparametrize(double a, double b, CCurve*& out) const {
  out = nullptr;
  const CSpeed speed(*this);
  constexpr int kSamples = kReparametrizePieces + 1;
  GeoStatus status = kGeoOk;
  CRealArray params(kSamples, status);
  if (status != kGeoOk) return status;
  CRealArray lengths(kSamples, status);
  if (status != kGeoOk) return status;
  CRealArray slopes(kSamples, status);
  if (status != kGeoOk) return status;

  // Sample the length and the slope dt/ds = 1/|C'| at 33 equally spaced parameters.
  const double step = (b - a) / kReparametrizePieces;
  params[0] = a;
  lengths[0] = 0.0;
  status = speed.ReciprocalValue(a, slopes[0]);
  if (status != kGeoOk) return status;
  for (int i = 1; i < kSamples; ++i) {
    params[i] = i == kReparametrizePieces ? b : ClampBetween(params[i - 1] + step, a, b);
    double piece = 0.0;
    status = Integrate(speed, params[i - 1], params[i], piece);
    if (status != kGeoOk) return status;
    lengths[i] = lengths[i - 1] + piece;
    status = speed.ReciprocalValue(params[i], slopes[i]);
    if (status != kGeoOk) return status;
  }

  auto paramOfLength = std::make_unique<CRationalFunction>(lengths, params, slopes, status);
  if (status != kGeoOk) return status;
  out = new CMappedCurve(this, paramOfLength.release());
  return kGeoOk;
}

GeoStatus CCurve::NextCorner(double /*t*/, double& next) const {
  next = EndParam();
  return kGeoNoResult;
}

GeoStatus CCurve::TransformBy(const CTransform& /*transform*/) { return kGeoInvalid; }

GeoStatus CCurve::TransformedCopy(const CTransform& transform, CCurve*& out) const {
  out = nullptr;
  if (IsPrimitive() && transform.IsAffine()) {
    std::unique_ptr<CCurve> copy(Clone());
    if (!copy) return kGeoOutOfMemory;
    const GeoStatus status = copy->TransformBy(transform);
    if (status != kGeoOk) return status;
    out = copy.release();
    return kGeoOk;
  }
  GeoStatus status = kGeoOk;
  auto view = std::make_unique<CTransformedCurve>(this, &transform, status);
  if (status != kGeoOk) return status;
  out = view.release();
  return kGeoOk;
}

GeoStatus CCurve::Reverse() { return kGeoInvalid; }

GeoStatus CCurve::Integrate(const CRealFunction& function, double a, double b, double& value) const {
  const double h = b - a;
  double sum = 0.0;
  GeoStatus status = kGeoOk;
  for (int i = 0; i < 3 && status == kGeoOk; ++i) {
    double low = 0.0;
    double high = 0.0;
    status = function.Value(a + kGaussNodes[i] * h, low);
    if (status == kGeoOk) status = function.Value(b - kGaussNodes[i] * h, high);
    if (status == kGeoOk) sum += kGaussWeights[i] * (low + high);
  }
  value = sum * h;
  return status;
}

GeoStatus CCurve::Write(std::byte*& /*cursor*/) const { return kGeoInvalid; }

int CCurve::WriteSize() const { return 0; }

GeoStatus CCurve::Curvature(double t, double& curvature, const ZqGeVector3d* normal) const {
  ZqGePoint3d point;
  ZqGeVector3d tangent;
  return EvaluateCurvature(t, point, tangent, curvature, nullptr, normal);
}

GeoStatus CCurve::Translate(const ZqGeVector3d& /*v*/) { return kGeoInvalid; }

GeoStatus CCurve::ToNURBS(double tolerance, CCurve*& out) const {
  out = nullptr;
  GeoStatus status = kGeoOk;
  auto spline = std::make_unique<CNURBS>(*this, tolerance, status);
  if (status != kGeoOk) return status;
  out = spline.release();
  return kGeoOk;
}

GeoStatus CCurve::Offset(double distance, CCurve*& out, const ZqGeVector3d* normal) const {
  out = new COffsetCurve(this, distance, normal);
  return kGeoOk;
}

GeoStatus CCurve::Accept(CCurveVisitor& visitor) { return visitor.VisitCurve(*this); }

GeoStatus CCurve::AcceptTyped(CCurveVisitor& /*visitor*/) { return kGeoInvalid; }

bool CCurve::IsAxisParallel(int /*flag*/, double /*x*/) const { return false; }

GeoStatus CCurve::CheckOffsetCurvature(double /*distance*/, int /*unused1*/, int /*unused2*/,
                                       const ZqGeVector3d* /*normal*/) const {
  return kGeoInvalid;
}

GeoStatus CCurve::StartPoint(ZqGePoint3d& point) const { return Evaluate(StartParam(), point); }

GeoStatus CCurve::EndPoint(ZqGePoint3d& point) const { return Evaluate(EndParam(), point); }

bool CCurve::IsBounded() const { return StartParam() > -kGeoInfinity && EndParam() < kGeoInfinity; }

GeoStatus CCurve::NearestParam(const ZqGePoint3d& q, const ZqGePoint3d* /*reference*/, ZqGePoint3d& point,
                               double& t) const {
  // Without a closed form of its own a curve answers with its nearest foot, so that success always comes with a
  // point and a parameter.
  double distance = 0.0;
  return ProjectPoint(q, point, t, distance, kNearestParamTolerance, kGeoInfinity);
}

GeoStatus CCurve::IntersectionCount(const CCurve& /*lineLike*/, int& /*count*/) const { return kGeoInvalid; }

GeoStatus CCurve::ToBulgeVertices(ZqGePoint3d* /*points*/, double* /*bulges*/, int& /*count*/) const {
  return kGeoInvalid;
}

GeoStatus CCurve::ToLine(int& count, CCurve*& out) {
  out = this;
  ++count;
  return kGeoNoResult;
}

bool CCurve::MergeCollinear(const CCurve& /*next*/) { return false; }

CCurve* CCurve::ProjectOntoPlane(const CPlane& /*plane*/, const ZqGeVector3d* /*direction*/, int /*mark*/) const {
  return nullptr;
}

GeoStatus CCurve::LengthBetween(double a, double b, double& length) const {
  if (a == b) {
    length = 0.0;
    return kGeoOk;
  }
  return IntegrateSpeed(a, b, length);
}

GeoStatus CCurve::PointAtLength(double s, double& t, ZqGePoint3d& point) const {
  double total = 0.0;
  const GeoStatus lengthStatus = Length(total);
  if (lengthStatus != kGeoOk) return lengthStatus;
  if (!(total > 0.0) || !std::isfinite(total)) return kGeoInvalid;
  if (!(s >= 0.0 && s <= total)) return kGeoInvalid;
  if (s == 0.0) {
    t = StartParam();
    return StartPoint(point);
  }
  if (s == total) {
    t = EndParam();
    return EndPoint(point);
  }

  const double start = StartParam();
  const double fraction = s / total;
  const double converged = std::max(kLengthConverged * std::min(total, 1.0), kFewRoundings * total);
  const double leastRate = kNoDerivative * total / std::abs(EndParam() - start);
  double x = start * (1.0 - fraction) + EndParam() * fraction;
  for (int step = 0; step < kMaxLengthSteps; ++step) {
    double along = 0.0;
    GeoStatus status = LengthBetween(start, x, along);
    if (status != kGeoOk) return status;
    ZqGeVector3d derivative;
    status = EvaluateWithTangent(x, point, derivative);
    if (status != kGeoOk) return status;
    const double error = along - s;
    if (std::abs(error) < converged) {
      t = x;
      return kGeoOk;
    }
    const double rate = Norm(derivative);
    if (!(rate > leastRate)) return kGeoInvalid;
    x -= error / rate;
  }
  return kGeoNoResult;
}

GeoStatus CCurve::DivideEqually(int n, CPointArray& points, CRealArray* params) const {
  points.Clear();
  if (params != nullptr) params->Clear();
  if (n <= 1) return kGeoOk;
  const double start = StartParam();
  const double step = (EndParam() - start) / n;
  return AddDivisionPoints(
      *this, n,
      [&](int i, double& t, ZqGePoint3d& point) {
        t = start + i * step;
        return Evaluate(t, point);
      },
      points, params);
}

GeoStatus CCurve::DivideByLength(int n, CPointArray& points, CRealArray* params) const {
  points.Clear();
  if (params != nullptr) params->Clear();
  if (n <= 1) return kGeoOk;
  double total = 0.0;
  if (Length(total) != kGeoOk) return kGeoInvalid;
  return AddDivisionPoints(
      *this, n, [&](int i, double& t, ZqGePoint3d& point) { return PointAtLength(i * total / n, t, point); }, points,
      params);
}

GeoStatus CCurve::ArcLengthAt(double t, double& length) const { return IntegrateSpeed(StartParam(), t, length); }

GeoStatus CCurve::ParamAtLength(double /*s*/, double& /*t*/) const { return kGeoNoResult; }

void CCurve::GetExtents(CExtents& out) const {
  if (!extents_) {
    extents_ = std::make_unique<CExtents>();
    AddExtents(true, false, *extents_, nullptr);
  }
  out = *extents_;
}
