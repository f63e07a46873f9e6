/*
 * Implements a piecewise polynomial curve, rational when it has weights, on a knot vector that is
 * either open or periodic. Control points are stored already multiplied by their weights, so
 * evaluation sums them with the basis values and divides by the summed weight at the end. The
 * constructors take over the arrays they are given and run Validate, which sets the domain from
 * the knots or leaves the curve empty. Start and end can then be narrowed without touching the
 * knots, so operations that rebuild a curve put the interval back where it must survive. Knot
 * insertion refines a copy; splitting and opening a loop cut their pieces out of such refined
 * knots and points.
 */
#include "engine/spline/CNURBS.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/algebra/CAugmentedArray.h"
#include "engine/algebra/CBandedArray.h"
#include "engine/algebra/CFullSqArray.h"
#include "engine/core/CTransform.h"
#include "engine/core/Geo3d.h"
#include "engine/curves/CCurveVisitor.h"
#include "engine/spline/CControlVertices.h"

namespace {

// Weights (and weight sums in evaluation) below this are refused: they would put the curve at infinity.
constexpr double kSmallestWeight = 1e-9;
// Split and sub-curve parameters this close to a domain end are the end.
constexpr double kSplitAtEnd = 1e-6;
// Parameters this close to a domain end are inside it.
constexpr double kInsideDomain = 1e-9;
// Two points of a closed point list are the same when every coordinate agrees to this relative tolerance.
constexpr double kSamePointRelative = 1e-11;

using BasisValues = std::array<double, CKnots::kMaxDegree + 1>;

// Declared ahead because HasThreeDistinct calls it before its definition.
bool PointsNearRelative3(double tolerance, const ZqGePoint3d& a, const ZqGePoint3d& b);

// Whether the first `count` points hold three that differ (by kSamePointRelative); a closed curve through fewer has
// no loop to run round.
bool HasThreeDistinct(int count, const ZqGePoint3d* points) {
  // Pointers into the caller's array; entries from `found` on are still null, so the search below
  // must stop at begin + found.
  std::array<const ZqGePoint3d*, 3> distinct{};
  int found = 0;
  for (int i = 0; i < count && found < 3; ++i) {
    const auto same = [&](const ZqGePoint3d* kept) {
      return PointsNearRelative3(kSamePointRelative, *kept, points[i]);
    };
    // For points A, A, B, C the count goes 1, 1, 2, 3. The loop condition stops at three, so the
    // index written here is at most 2.
    if (std::none_of(distinct.begin(), distinct.begin() + found, same))
      distinct[static_cast<std::size_t>(found++)] = &points[i];
  }
  return found == 3;
}

// Equality of points coordinate by coordinate, relative to the first point's coordinate.
bool PointsNearRelative3(double tolerance, const ZqGePoint3d& a, const ZqGePoint3d& b) {
  for (unsigned c = 0; c < 3; ++c) {
    // Coordinates of a no larger than the tolerance cannot serve as a divisor; for them b's
    // coordinate must be that small too. With tolerance 1e-11, 1000 and 1000.000000001 differ by a
    // ratio of 1e-12 and match, while 1000 and 1000.0000001 (1e-10) do not.
    if (std::abs(a[c]) > tolerance) {
      // Written as a negation so that a NaN ratio counts as different.
      if (!(std::abs(b[c] / a[c] - 1.0) < tolerance)) return false;
    } else if (std::abs(b[c]) > tolerance) {
      return false;
    }
  }
  return true;
}

// A new knot vector of the given degree holding full-sequence knots first .. first + count - 1 of `source` and the
// span `span`.
std::unique_ptr<CKnots> KnotsFrom(const CKnots& source, int degree, int first, int count, double span,
                                  GeoStatus& status) {
  auto knots = std::make_unique<CKnots>(degree, count, status);
  if (status != kGeoOk) return nullptr;
  // KnotAt reads the periodic extension, so the copied range may run past the stored values of
  // `source`.
  for (int i = 0; i < count && status == kGeoOk; ++i) status = knots->Add(source.KnotAt(first + i));
  if (status != kGeoOk) return nullptr;
  // Setting the knot at index `count` stores no value but the span x - k0; k0 is added here so
  // that exactly `span` remains.
  knots->SetKnot(count, knots->KnotAt(0) + span);
  return knots;
}

// Control points (and weights when the vertices have four values) from vertices first .. first + count - 1.
GeoStatus PointsFrom(const CControlVertices& vertices, int first, int count, std::unique_ptr<CControlPoints>& points,
                     std::unique_ptr<CRealArray>& weights) {
  GeoStatus status = kGeoOk;
  points = std::make_unique<CControlPoints>(count, status);
  if (status != kGeoOk) return status;
  // The first vertex decides for all of them whether a weight array is made.
  const bool rational = vertices.Count() > 0 && vertices.At(0).Count() == 4;
  if (rational) {
    weights = std::make_unique<CRealArray>(count, status);
    if (status != kGeoOk) return status;
  }
  for (int i = 0; i < count; ++i) {
    const CVertex& v = vertices.At(first + i);
    // The three values are copied without dividing by the fourth, since the CNURBS constructors
    // expect points that carry their weights.
    points->At(i) = ZqGePoint3d(v[0], v[1], v[2]);
    if (rational) (*weights)[i] = v.Count() > 3 ? v[3] : 1.0;
  }
  return kGeoOk;
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------------------------

CNURBS::CNURBS() = default;

// Takes ownership of all three arrays at once, whatever the outcome: on failure they are freed and
// the curve is empty, so the caller must not touch them again. The points must already be
// multiplied by the weights; null weights make a plain polynomial curve.
CNURBS::CNURBS(CKnots* knots, CControlPoints* points, CRealArray* weights, GeoStatus& status)
    : knots_(knots), points_(points), weights_(weights) {
  if (!knots_ || !points_) {
    status = kGeoBadInput;
    Reset();
    return;
  }
  status = Validate();
}

CNURBS::CNURBS(CKnots* knots, CControlPoints* points, CRealArray* weights, double start, double end, double period,
               GeoStatus& status)
    : start_(start), end_(end), period_(period), knots_(knots), points_(points), weights_(weights) {
  if (!knots_ || !points_) {
    status = kGeoBadInput;
    Reset();
    return;
  }
  status = Validate();
}

CNURBS::CNURBS(CKnots* knots, CControlPoints* points, GeoStatus& status) : CNURBS(knots, points, nullptr, status) {}

// A deep copy that skips Validate: the source was checked when it was built, and validating again
// would replace a trimmed interval by the full knot domain.
CNURBS::CNURBS(const CNURBS& other)
    : CCurve(other),
      start_(other.start_),
      end_(other.end_),
      period_(other.period_),
      planar_(other.planar_),
      knots_(other.knots_ ? std::make_unique<CKnots>(*other.knots_) : nullptr),
      points_(other.points_ ? std::make_unique<CControlPoints>(*other.points_) : nullptr),
      weights_(other.weights_ ? std::make_unique<CRealArray>(*other.weights_) : nullptr) {}

CNURBS::~CNURBS() = default;

// Needs knots and points to be present. It may change what it checks: knots are snapped within
// their runs, equal weights are removed and the interval is reset to the knot domain. Any failure
// empties the curve, so a non-empty curve has matching counts and weights of at least 1e-9.
GeoStatus CNURBS::Validate() {
  const int n = points_->Count();
  // Open and periodic vectors alike store one knot value per control point, the domain end being
  // held in the span; hence equal counts and not n + degree + 1.
  GeoStatus status = knots_->Count() == n ? knots_->Validate() : kGeoBadKnotVector;
  if (status == kGeoOk && weights_) {
    if (weights_->Count() != n) status = kGeoBadKnotVector;
    // The negated comparison also refuses a NaN weight.
    for (int i = 0; i < n && status == kGeoOk; ++i)
      if (!((*weights_)[i] >= kSmallestWeight)) status = kGeoBadKnotVector;
    if (status == kGeoOk) {
      const double first = (*weights_)[0];
      const bool allEqual = std::all_of(weights_->begin(), weights_->end(), [first](double w) { return w == first; });
      // Example: weights 2, 2, 2 and a stored point (4, 0, 0) stand for the point (2, 0, 0). The
      // division stores that value itself, after which the weights can go. The comparison is
      // exact, so nearly equal weights keep the curve rational.
      if (allEqual) {
        // The common factor cancels in the curve; the stored points still carry it.
        for (int i = 0; i < n; ++i) DivideInPlace3(points_->At(i), first);
        // A null array means weight 1 everywhere below, which holds just because the points were
        // divided first.
        weights_.reset();
      } else {
        status = weights_->Trim();
      }
    }
  }
  if (status == kGeoOk) {
    // Has to follow the knot check, which may move knot values by snapping them.
    knots_->DomainAndPeriod(start_, end_, period_);
    status = points_->Trim();
  }
  if (status == kGeoOk) status = knots_->Trim();
  if (status != kGeoOk) {
    Reset();
    return status;
  }
  // Stored points of different weights lie off the curve's plane in general, so flatness is judged
  // on the divided ones.
  planar_ = UnweightedPoints().IsPlanar();
  return kGeoOk;
}

// Returns a copy in every case; an empty curve gives an empty list.
CControlPoints CNURBS::UnweightedPoints() const {
  CControlPoints result;
  if (!points_) return result;
  if (!weights_) return *points_;
  for (int i = 0; i < points_->Count(); ++i) result.Add(ControlPoint(i));
  return result;
}

void CNURBS::Reset() {
  knots_.reset();
  points_.reset();
  weights_.reset();
  start_ = end_ = period_ = 0.0;
  planar_ = true;
}

// Exchanges the members without copying or failing, which lets InsertFullKnot commit its result as
// the last step. Whatever the CCurve base holds stays with each object.
void CNURBS::Swap(CNURBS& other) {
  std::swap(start_, other.start_);
  std::swap(end_, other.end_);
  std::swap(period_, other.period_);
  std::swap(planar_, other.planar_);
  std::swap(knots_, other.knots_);
  std::swap(points_, other.points_);
  std::swap(weights_, other.weights_);
}

CCurve* CNURBS::Clone() const { return new CNURBS(*this); }

// Finds the control points of a periodic cubic that takes the given points at its knots. With n
// knots it wants n + 1 points, of which the last is not read. The n conditions form a narrow band
// plus the entries that wrap round the loop, which is why a banded core of size n - 1 is bordered
// by one extra row and column. The basis loop assumes degree 3.
GeoStatus CNURBS::InterpolateCubic(const CKnots& knots, const CPointArray& points, CNURBS*& out) {
  out = nullptr;
  auto k = std::make_unique<CKnots>(knots);
  const int n = k->Count();
  if (points.Count() != n + 1 || n < 2) return kGeoBadInput;
  auto p = std::make_unique<CControlPoints>();
  for (int i = 0; i < n; ++i) p->Add(points.GetAt(i));
  // Row i of the system is set up at KnotAt(i + 2), so the right-hand side has to be shifted by
  // two places as well.
  p->Rotate(2);
  GeoStatus status = kGeoOk;
  CBandedArray core(n - 1, 1, status);
  if (status != kGeoOk) return status;
  CAugmentedArray system(&core, 1, status);
  if (status != kGeoOk) return status;
  BasisValues basis{};
  for (int i = 0; i < n; ++i) {
    int span = 0;
    // Offset 2 centres the row on its diagonal. At a simple knot the span is i + 2 and the last
    // basis value is 0, leaving columns i - 1, i, i + 1; for evenly spaced knots they hold 1/6,
    // 2/3, 1/6. The column index is passed unwrapped, so row 0 asks for column -1 and row n - 1
    // for column n.
    const double t = k->KnotAt(i + 2);
    status = k->FindSpan(t, span);
    if (status != kGeoOk) return status;
    k->EvaluateBasis(span, t, basis.data(), nullptr, nullptr);
    // Row i holds the control points span - 3 .. span, which are i - 1 .. i + 2 for a simple knot.
    for (int j = 0; j <= 3; ++j)
      if (basis[static_cast<std::size_t>(j)] != 0.0)
        *system.Element(i, span - 3 + j) += basis[static_cast<std::size_t>(j)];
  }
  // Solving works in place: `p` goes in as the points to meet and comes out as the control points.
  status = system.Factorize();
  if (status == kGeoOk) status = system.SolvePoints(*p);
  if (status != kGeoOk) return status;
  // A new-expression allocates before it evaluates its arguments: when the allocation fails, the parts are still
  // owned here and freed (make_unique would have released them first and leaked them).
  auto curve = std::unique_ptr<CNURBS>(new CNURBS(k.release(), p.release(), status));
  if (status != kGeoOk) return status;
  out = curve.release();
  return kGeoOk;
}

// Builds a curve from plain arrays that stay with the caller. `points` are true positions, and the
// weights are multiplied in here. Of the knots the first n + 1 are read: for a cubic with n = 4
// and knots 0, 0, 0, 0, 1, 1, 1, 1, the stored values are four zeros and the fifth entry ends the
// domain at 1.
GeoStatus CNURBS::CreateFromData(int n, const ZqGePoint3d* points, int degree, int knotCount, const double* knots,
                                 const double* weights, CNURBS*& out) {
  out = nullptr;
  // knotCount must exceed n because knots[n] is read below as the domain end.
  if (n < 1 || knotCount <= n || degree < 1 || degree > CKnots::kMaxDegree || !points || !knots) return kGeoBadInput;
  GeoStatus status = kGeoOk;
  auto k = std::make_unique<CKnots>(degree, n, status);
  if (status != kGeoOk) return status;
  auto p = std::make_unique<CControlPoints>(n, status);
  if (status != kGeoOk) return status;
  std::unique_ptr<CRealArray> w;
  if (weights) {
    w = std::make_unique<CRealArray>(n, status);
    if (status != kGeoOk) return status;
  }
  for (int i = 0; i < n; ++i) {
    status = k->Add(knots[i]);
    if (status != kGeoOk) return status;
    p->At(i) = weights ? Scale3(points[i], weights[i]) : points[i];
    if (weights) (*w)[i] = weights[i];
  }
  k->SetKnot(n, knots[n]);
  auto curve = std::unique_ptr<CNURBS>(new CNURBS(k.release(), p.release(), w.release(), status));
  if (status != kGeoOk) return status;
  out = curve.release();
  return kGeoOk;
}

// Uses the points themselves as control points on evenly spaced knots; no system is solved. An
// open list gives a clamped curve that starts and ends at its outer points, a list whose last
// point repeats the first gives a periodic one.
GeoStatus CNURBS::CreateThroughPoints(int count, const ZqGePoint3d* points, CNURBS*& out) {
  out = nullptr;
  if (count < 1 || !points) return kGeoBadInput;
  const bool closed = PointsNearRelative3(kSamePointRelative, points[count - 1], points[0]);
  // The repeated last point is dropped because the periodic knots close the loop themselves. A
  // single point matches itself, becomes count 0 and is refused next.
  if (closed) --count;
  if (count < 3 || (closed && !HasThreeDistinct(count, points))) return kGeoBadInput;
  const int degree = std::min(count - 1, 3);
  GeoStatus status = kGeoOk;
  auto k = std::make_unique<CKnots>(degree, count, status);
  if (status != kGeoOk) return status;
  auto p = std::make_unique<CControlPoints>(count, status);
  if (status != kGeoOk) return status;
  for (int i = 0; i < count; ++i) {
    p->At(i) = points[i];
    // Five open points give degree 3 and knots 0, 0, 0, 0, 1 with the end at 5 - 3 = 2. Four
    // points left of a closed list give 0, 1, 2, 3 with period 4.
    status = k->Add(closed ? i : std::max(0, i - degree));
    if (status != kGeoOk) return status;
  }
  k->SetKnot(count, closed ? count : count - degree);
  auto curve = std::unique_ptr<CNURBS>(new CNURBS(k.release(), p.release(), status));
  if (status != kGeoOk) return status;
  out = curve.release();
  return kGeoOk;
}

// ---- Data -------------------------------------------------------------------------------------------------------

double CNURBS::Weight(int i) const {
  if (!weights_) return 1.0;
  const int n = weights_->Count();
  // The remainder of a negative index is negative in C++: with n = 5, index -1 stays -1 and the
  // next line turns it into 4.
  i %= n;
  return (*weights_)[i < 0 ? i + n : i];
}

ZqGePoint3d CNURBS::ControlPoint(int i) const {
  return weights_ ? Divide3(points_->GetAt(i), Weight(i)) : points_->GetAt(i);
}

// Multiplies the weight back in, the reverse of ControlPoint; the weight itself is unchanged, so
// just the position moves.
void CNURBS::SetControlPoint(int i, const ZqGePoint3d& point) {
  points_->SetAt(i, weights_ ? Scale3(point, Weight(i)) : point);
}

int CNURBS::ComplexityBound() const { return 12 * Degree() * Degree() * ControlPointCount(); }

// ---- Evaluation -------------------------------------------------------------------------------------------------

GeoStatus CNURBS::Basis(double t, int& span, double* basis, double* first, double* second) const {
  if (IsEmpty()) return kGeoInvalid;
  if (!std::isfinite(t)) return kGeoBadInput;  // no span holds it; the sums would only spread the NaN
  // For a periodic curve t is left as it is: the span comes back shifted by n per period, which
  // fits the extended knots and the wrapped control points. On an open curve a t outside the
  // domain gets the first or last span and so extends that end polynomial.
  const GeoStatus status = knots_->SpanOf(t, span);
  if (status != kGeoOk) return status;
  knots_->EvaluateBasis(span, t, basis, first, second);
  return kGeoOk;
}

// Sums the degree + 1 control points of a span with the given factors, which may be basis values
// or their derivatives. The result is still weighted; the caller divides. With a reference r each
// term becomes basis times (stored point - weight * r), the weighted point as seen from r.
void CNURBS::Combine(int span, const double* basis, ZqGeVector3d& point, double& weight,
                     const ZqGeVector3d* reference) const {
  const int p = Degree();
  point = ZqGeVector3d(0.0, 0.0, 0.0);
  weight = 0.0;
  const int first = span - p;
  // With 6 points and degree 3, span 5 uses points 2 to 5 directly, while span 7 needs 4, 5, 0, 1
  // and takes the wrapping loop at the end.
  if (first >= 0 && span < points_->Count() && (!weights_ || span < weights_->Count())) {
    // The span's points lie in the stored order: no wrapping.
    const ZqGePoint3d* points = points_->Data() + first;
    const double* weights = weights_ ? weights_->Data() + first : nullptr;
    if (reference == nullptr) {
      for (int j = 0; j <= p; ++j) {
        point = Add3(point, Scale3(AsVector3(points[j]), basis[j]));
        weight += basis[j] * (weights ? weights[j] : 1.0);
      }
      return;
    }
    const ZqGeVector3d r = *reference;
    if (weights == nullptr) {
      for (int j = 0; j <= p; ++j) {
        point = Add3(point, Scale3(Sub3(AsVector3(points[j]), r), basis[j]));
        weight += basis[j];
      }
      return;
    }
    for (int j = 0; j <= p; ++j) {
      // The stored point already contains its weight, so r must be scaled by the same weight
      // before it is subtracted.
      point = Add3(point, Scale3(Sub3(AsVector3(points[j]), Scale3(r, weights[j])), basis[j]));
      weight += basis[j] * weights[j];
    }
    return;
  }
  for (int j = 0; j <= p; ++j) {
    const int i = first + j;
    const ZqGeVector3d stored = AsVector3(points_->GetAt(i));
    point = Add3(point, Scale3(reference ? Sub3(stored, Scale3(*reference, Weight(i))) : stored, basis[j]));
    weight += basis[j] * Weight(i);
  }
}

GeoStatus CNURBS::EvaluateWeighted(double t, ZqGePoint3d& point, double& weight) const {
  BasisValues basis{};
  int span = 0;
  const GeoStatus status = Basis(t, span, basis.data(), nullptr, nullptr);
  if (status != kGeoOk) return status;
  ZqGeVector3d sum;
  Combine(span, basis.data(), sum, weight);
  point = AsPoint3(sum);
  return kGeoOk;
}

GeoStatus CNURBS::Evaluate(double t, ZqGePoint3d& point) const {
  ZqGePoint3d weighted;
  double weight = 1.0;
  const GeoStatus status = EvaluateWeighted(t, weighted, weight);
  if (status != kGeoOk) return status;
  // Without weights the basis values add up to 1 apart from rounding, so no division is made.
  if (!weights_) {
    point = weighted;
    return kGeoOk;
  }
  if (weight < kSmallestWeight) return kGeoDegenerate;
  point = Divide3(weighted, weight);
  return kGeoOk;
}

// `count` is the highest derivative wanted, 0 to 2, and `values` must have room for count + 1
// vectors.
GeoStatus CNURBS::EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const {
  if (count > 2 || count < 0 || IsEmpty()) return kGeoInvalid;
  if (!std::isfinite(t)) return kGeoBadInput;  // no span holds it; the sums would only spread the NaN
  int span = 0;
  const GeoStatus status = knots_->SpanOf(t, span);
  if (status != kGeoOk) return status;
  return EvaluateDerivativesInSpan(span, t, count, values);
}

// Evaluates the polynomial piece of the given span, even for a t on its border. At a knot the
// caller can thus get the derivatives from the left or the right by passing the span before or
// after it.
GeoStatus CNURBS::EvaluateDerivativesInSpan(int span, double t, int count, ZqGeVector3d* values) const {
  if (count > 2 || count < 0 || IsEmpty()) return kGeoInvalid;
  if (!std::isfinite(t)) return kGeoBadInput;
  BasisValues n0{}, n1{}, n2{};
  knots_->EvaluateBasis(span, t, n0.data(), count >= 1 ? n1.data() : nullptr, count >= 2 ? n2.data() : nullptr);
  ZqGeVector3d a0, a1, a2;
  double w0 = 1.0, w1 = 0.0, w2 = 0.0;
  Combine(span, n0.data(), a0, w0);
  if (weights_ && w0 < kSmallestWeight) return kGeoDegenerate;
  const ZqGeVector3d point = weights_ ? Divide3(a0, w0) : a0;
  values[0] = point;
  if (count == 0) return kGeoOk;
  // The derivatives are sums of control points whose basis weights add up to nothing: far from the origin for its
  // size, the curve's coordinates cancel in them and leave their roundings. The points are taken relative to the
  // curve's point, so that the sums see only the differences, which lose nothing to the coordinates' size.
  Combine(span, n1.data(), a1, w1, &point);
  if (count >= 2) Combine(span, n2.data(), a2, w2, &point);
  if (!weights_) {
    values[1] = a1;
    if (count >= 2) values[2] = a2;
    return kGeoOk;
  }
  // Replaces a0 by the sum relative to the point, since the quotient rule below needs numerator
  // and derivatives measured from one origin. Moving the origin changes no derivative.
  Combine(span, n0.data(), a0, w0, &point);
  const ZqGeVector3d p = Divide3(a0, w0);  // next to zero: the point less itself, rounded
  const ZqGeVector3d d1 = Divide3(Sub3(a1, Scale3(p, w1)), w0);
  values[1] = d1;
  // Quotient rule solved for the second derivative, which needs d1 first. With w0 = 2, w1 = 1, w2
  // = 0, a1 = 4, a2 = 6 and p = 0 in one coordinate, d1 is 2 and the result (6 - 2 * 1 * 2) / 2 =
  // 1.
  if (count >= 2) values[2] = Divide3(Sub3(Sub3(a2, Scale3(d1, 2.0 * w1)), Scale3(p, w2)), w0);
  return kGeoOk;
}

GeoStatus CNURBS::EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const {
  std::array<ZqGeVector3d, 2> values;
  const GeoStatus status = EvaluateDerivatives(t, 1, values.data());
  if (status != kGeoOk) return status;
  // The outputs are written after success alone, and the derivative keeps its length; it is not a
  // unit tangent.
  point = AsPoint3(values[0]);
  derivative = values[1];
  return kGeoOk;
}

// ---- Shape and domain -------------------------------------------------------------------------------------------

bool CNURBS::IsClosed() const {
  // A periodic curve is closed by construction. Otherwise the first and last control points are
  // compared, divided by their weights; a trimmed interval plays no part.
  if (period_ != 0.0) return true;
  if (ControlPointCount() < 2) return false;
  return PointsEqual3(ControlPoint(0), ControlPoint(-1));
}

GeoStatus CNURBS::SetEndPoint(int which, const ZqGePoint3d& point) {
  if (IsEmpty()) return kGeoInvalid;
  // A `which` of -1 means the start; any other value means the end, addressed as control point -1.
  SetControlPoint(which == -1 ? 0 : -1, point);
  return kGeoOk;
}

GeoStatus CNURBS::SetInterval(double a, double b) {
  // Requires the interval to be longer than 1e-6, and the negated form refuses NaN. The knots are
  // neither consulted nor changed.
  if (!(b - kSplitAtEnd > a)) return kGeoInvalid;
  start_ = a;
  end_ = b;
  return kGeoOk;
}

GeoStatus CNURBS::TrimStart(double t) {
  // Compared with the other end alone: t may equal it, and may also lie before the present start,
  // which widens the interval.
  if (!(t <= end_)) return kGeoInvalid;
  start_ = t;
  return kGeoOk;
}

GeoStatus CNURBS::TrimEnd(double t) {
  if (!(t >= start_)) return kGeoInvalid;
  end_ = t;
  return kGeoOk;
}

// ---- Transformation ---------------------------------------------------------------------------------------------

GeoStatus CNURBS::TransformBy(const CTransform& transform) {
  if (IsEmpty()) return kGeoInvalid;
  // Works on the true positions and multiplies the weights back in, so the weights stay as they
  // were.
  for (int i = 0; i < ControlPointCount(); ++i) {
    ZqGePoint3d image;
    const GeoStatus status = transform.TransformPoint(ControlPoint(i), image);
    if (status != kGeoOk) return status;
    SetControlPoint(i, image);
  }
  planar_ = UnweightedPoints().IsPlanar();
  return kGeoOk;
}

GeoStatus CNURBS::Translate(const ZqGeVector3d& v) {
  if (IsEmpty()) return kGeoInvalid;
  // Adding v to the stored values would move a point by v divided by its weight. A stored (4, 0,
  // 0) of weight 2 is the point (2, 0, 0); moved by (1, 0, 0) it is stored as (6, 0, 0). Flatness
  // does not change, so the flag is kept.
  for (int i = 0; i < ControlPointCount(); ++i) SetControlPoint(i, ControlPoint(i) + v);
  return kGeoOk;
}

GeoStatus CNURBS::Reverse() {
  if (IsEmpty()) return kGeoInvalid;
  const int n = knots_->Count();
  // Must be read before the knots are reversed, as the interval below is mirrored about it.
  const double top = knots_->KnotAt(n + Degree());
  const double length = end_ - start_;
  const double oldEnd = end_;
  knots_->Reverse();
  points_->Reverse();
  if (weights_) weights_->Reverse();
  // Parameter t becomes top - t, counted from the new first knot 0. An open curve on [0, 5]
  // trimmed to [1, 3] ends up with start 0 + (5 - 3) = 2 and end 2 + 2 = 4.
  start_ = knots_->KnotAt(0) + (top - oldEnd);
  end_ = start_ + length;
  return kGeoOk;
}

// Returns a new curve owned by the caller, or null when the curve is empty or a step fails.
CCurve* CNURBS::ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int mark) const {
  if (IsEmpty()) return nullptr;
  std::unique_ptr<CControlPoints> projected(UnweightedPoints().ProjectToPlane(plane, direction, mark != 0));
  if (!projected) return nullptr;
  std::unique_ptr<CRealArray> weights;
  if (weights_) {
    weights = std::make_unique<CRealArray>(*weights_);
    // The projection was made from divided points, so the weights go back in before the
    // constructor sees them.
    for (int i = 0; i < projected->Count(); ++i) ScaleInPlace3(projected->At(i), (*weights_)[i]);
  }
  GeoStatus status = kGeoOk;
  auto knots = std::make_unique<CKnots>(*knots_);
  auto curve = std::unique_ptr<CNURBS>(new CNURBS(knots.release(), projected.release(), weights.release(), status));
  if (status != kGeoOk) return nullptr;
  // The constructor set the full knot domain; this restores the trimmed interval.
  curve->start_ = start_;
  curve->end_ = end_;
  return curve.release();
}

// The curve already has the wanted form, so an exact copy meets any tolerance.
GeoStatus CNURBS::ToNURBS(double /*tolerance*/, CCurve*& out) const {
  out = Clone();
  return out ? kGeoOk : kGeoOutOfMemory;
}

// ---- Writing and visiting ---------------------------------------------------------------------------------------

GeoStatus CNURBS::Write(std::byte*& cursor) const {
  if (IsEmpty()) return kGeoInvalid;
  WriteInt32(kNURBSType, cursor);
  WriteDouble(start_, cursor);
  WriteDouble(end_, cursor);
  WriteDouble(period_, cursor);
  knots_->Write(cursor);
  points_->Write(cursor);
  return kGeoOk;
}

// The 28 bytes are the 4-byte type and the three doubles for start, end and period; they have to
// change together with Write.
int CNURBS::WriteSize() const { return IsEmpty() ? 0 : points_->WriteSize() + knots_->WriteSize() + 28; }

GeoStatus CNURBS::Accept(CCurveVisitor& visitor) { return visitor.VisitSpline(*this); }

GeoStatus CNURBS::AcceptTyped(CCurveVisitor& visitor) { return visitor.VisitSplineTyped(*this); }

// ---- Knot insertion and splitting -------------------------------------------------------------------------------

GeoStatus CNURBS::InsertFullKnot(double t, int c, int& first, int& count) {
  first = 0;
  count = 0;
  if (IsEmpty()) return kGeoInvalid;
  // All work is done on copies until the swap, so a failure leaves this curve as it was.
  auto refined = std::make_unique<CKnots>(*knots_);
  GeoStatus status = refined->InsertToFullMultiplicity(t, c, first, count);
  if (status != kGeoOk || count == 0) return status;
  // The refined knots span a space that holds the curve; the Oslo coefficients give its control points there.
  const CControlVertices vertices =
      CControlVertices(*points_, weights_.get()).Refined(KnotRefinementMatrix(*knots_, *refined, Degree() + 1));
  std::unique_ptr<CControlPoints> points;
  std::unique_ptr<CRealArray> weights;
  status = PointsFrom(vertices, 0, vertices.Count(), points, weights);
  if (status != kGeoOk) return status;
  CNURBS copy(refined.release(), points.release(), weights.release(), status);
  if (status != kGeoOk) return status;
  // The constructor widened the interval to the knot domain; the old one must be in place before
  // the swap carries it over.
  copy.start_ = start_;
  copy.end_ = end_;
  Swap(copy);
  return kGeoOk;
}

// Turns a periodic curve into an open one that runs once round from `at`. The result covers the
// whole period, whatever interval this curve was trimmed to.
GeoStatus CNURBS::Opened(double at, std::unique_ptr<CNURBS>& out) const {
  out.reset();
  if (IsEmpty()) return kGeoInvalid;
  const int p = Degree();
  CNURBS full(*this);
  int index = 0;
  int inserted = 0;
  GeoStatus status = full.InsertFullKnot(at, 0, index, inserted);
  if (status != kGeoOk) return status;
  // The run of `at` (reduced into the base period) now holds at least `degree` knots; the curve passes through the
  // control point before it, and the next period's copy of the run closes the loop.
  CKnots& knots = *full.knots_;
  int first = 0;
  int last = 0;
  int multiplicity = 0;
  // Also reduces and snaps `at` itself, which becomes the first knot of the new curve.
  status = knots.KnotMultiplicity(at, first, last, multiplicity);
  if (status != kGeoOk) return status;
  if (multiplicity < p) return kGeoInvalid;
  const int n = knots.Count();
  // Example: cubic with knots 0, 1, 2, 3, period 4, opened at 0. Insertion gives 0, 0, 0, 1, 2, 3,
  // so n = 6, first = 0, last = 2, interior = 3 and count = 7. The new knots are 0, 0, 0, 0, 1, 2,
  // 3 with the end at 4, on points -1 to 5, whose ends are one point a period apart.
  const int interior = first + n - 1 - last;  // the knots strictly inside (at, at + T)
  const int count = p + 1 + interior;
  auto open = std::make_unique<CKnots>(p, count, status);
  for (int i = 0; i <= p && status == kGeoOk; ++i) status = open->Add(at);
  for (int j = last + 1; j < first + n && status == kGeoOk; ++j) status = open->Add(knots.KnotAt(j));
  if (status != kGeoOk) return status;
  open->SetKnot(count, at + knots.Span());
  std::unique_ptr<CControlPoints> points;
  std::unique_ptr<CRealArray> weights;
  status = PointsFrom(CControlVertices(*full.points_, full.weights_.get()), last - p, count, points, weights);
  if (status != kGeoOk) return status;
  auto curve = std::make_unique<CNURBS>(open.release(), points.release(), weights.release(), status);
  if (status != kGeoOk) return status;
  out = std::move(curve);
  return kGeoOk;
}

// Cuts at t, measured against the knot domain and not the trimmed interval. The pieces are new
// curves owned by the caller. Within 1e-6 of an end one piece is a copy of the whole curve and the
// other stays null with kGeoOk, so callers have to test the pointers too.
GeoStatus CNURBS::Split(double t, int which, CNURBS*& before, CNURBS*& after) const {
  before = nullptr;
  after = nullptr;
  if (IsEmpty()) return kGeoInvalid;
  if (which != kPartBefore && which != kPartAfter && which != kBothParts) return kGeoBadInput;
  double s = 0.0;
  double e = 0.0;
  knots_->Domain(s, e);
  const bool wantBefore = which == kPartBefore || which == kBothParts;
  const bool wantAfter = which == kPartAfter || which == kBothParts;
  if (std::abs(t - s) < kSplitAtEnd) {
    if (wantAfter) after = new CNURBS(*this);
    return kGeoOk;
  }
  if (std::abs(t - e) < kSplitAtEnd) {
    if (wantBefore) before = new CNURBS(*this);
    return kGeoOk;
  }
  if (!(t > s && t < e)) return kGeoInvalid;
  if (period_ != 0.0) {
    // A closed curve is split as the open curve that runs once round from the domain's start.
    std::unique_ptr<CNURBS> open;
    // Opening at the domain start keeps the parameters, so t means the same there. The opened
    // curve has period 0, which ends the recursion after one level.
    const GeoStatus status = Opened(s, open);
    return status != kGeoOk ? status : open->Split(t, which, before, after);
  }

  const int p = Degree();
  CKnots refined(*knots_);
  int index = 0;
  int inserted = 0;
  GeoStatus status = refined.InsertToFullMultiplicity(t, 0, index, inserted);
  if (status != kGeoOk) return status;
  const int full = refined.FullKnotCount();
  int last = 0;  // the index of the last copy of t in the refined knots
  CControlVertices vertices(*points_, weights_.get());
  if (inserted > 0) {
    // The new copies were placed right after the existing run, so the last of them ends it.
    last = index + inserted - 1;
    vertices = vertices.Refined(KnotRefinementMatrix(*knots_, refined, p + 1));
  } else {
    // With nothing inserted, t already has its full run, and its span index is that of the run's
    // last knot.
    status = refined.FindSpan(t, last);
    if (status != kGeoOk) return status;
  }
  // Both the index of the first copy of t and the number of control points before the cut. A cubic
  // with knots 0, 0, 0, 0 on [0, 1] cut at 0.5 gets three copies at 4 to 6, so last = 6 and m = 4:
  // points 0 to 3 make the head and 3 to 6 the tail.
  const int m = last - p + 1;

  std::unique_ptr<CNURBS> head;
  if (wantBefore) {
    std::unique_ptr<CKnots> knots = KnotsFrom(refined, p, 0, m, refined.KnotAt(last) - refined.KnotAt(0), status);
    std::unique_ptr<CControlPoints> points;
    std::unique_ptr<CRealArray> weights;
    if (status == kGeoOk) status = PointsFrom(vertices, 0, m, points, weights);
    if (status != kGeoOk) return status;
    head = std::unique_ptr<CNURBS>(new CNURBS(knots.release(), points.release(), weights.release(), status));
    if (status != kGeoOk) return status;
  }
  std::unique_ptr<CNURBS> tail;
  if (wantAfter) {
    const int a = full - last - 1;
    GeoStatus made = kGeoOk;
    auto knots = std::make_unique<CKnots>(p, a, made);
    // The refined knots hold `degree` copies of t, but an open vector starts with degree + 1, so
    // the first one is added twice.
    if (made == kGeoOk) made = knots->Add(refined.KnotAt(m));
    for (int j = 1; j < a && made == kGeoOk; ++j) made = knots->Add(refined.KnotAt(m - 1 + j));
    std::unique_ptr<CControlPoints> points;
    std::unique_ptr<CRealArray> weights;
    if (made == kGeoOk) {
      knots->SetKnot(a, refined.KnotAt(full - 1));
      // The tail starts at m - 1, the head's last point: at full multiplicity the curve passes
      // through it, and both pieces share it.
      made = PointsFrom(vertices, m - 1, a, points, weights);
    }
    if (made == kGeoOk)
      tail = std::unique_ptr<CNURBS>(new CNURBS(knots.release(), points.release(), weights.release(), made));
    if (made != kGeoOk) tail.reset();
    status = made;
  }
  before = head.release();
  after = tail.release();
  return status;
}

// On success the curve deletes itself, so it must have been created with new and must not be used
// afterwards; `out` then belongs to the caller. On failure it is left as it was and keeps its
// owner.
GeoStatus CNURBS::SubCurve(double a, double b, CCurve*& out) {
  if (IsEmpty() || a < StartParam() - kInsideDomain || b > EndParam() + kInsideDomain || !(b - a > kSplitAtEnd))
    return kGeoInvalid;
  double s = 0.0;
  double e = 0.0;
  knots_->Domain(s, e);
  std::unique_ptr<CNURBS> result;
  // The range covers the whole knot domain, so no cut is needed and a copy will do.
  if (std::abs(a - s) <= kInsideDomain && std::abs(b - e) <= kInsideDomain) {
    result = std::make_unique<CNURBS>(*this);
  } else {
    CNURBS* before = nullptr;
    CNURBS* unused = nullptr;
    // Cutting at b first leaves the start of the domain and its parameters unchanged, so a is
    // still valid for the second cut. A b slightly past the domain end falls into Split's end
    // tolerance and yields a copy.
    GeoStatus status = Split(b, kPartBefore, before, unused);
    std::unique_ptr<CNURBS> head(before);
    if (status != kGeoOk || !head) return status != kGeoOk ? status : kGeoInvalid;
    CNURBS* after = nullptr;
    status = head->Split(a, kPartAfter, unused, after);
    result.reset(after);
    if (status != kGeoOk || !result) return status != kGeoOk ? status : kGeoInvalid;
  }
  out = result.release();
  delete this;
  return kGeoOk;
}
