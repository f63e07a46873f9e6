/*
 * Stores one period of a knot vector plus its length `span_`, and derives every other knot by
 * shifting whole periods. A lookup reduces the parameter into the period, finds the stored span
 * and adds the periods back to the index; EvaluateBasis then reads the knots around that index.
 * Insertion first measures the multiplicity at the parameter, then opens a gap. The non-const
 * lookups remember their last span as a hint for the next one.
 */
#include "engine/spline/CKnots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Geo3d.h"

namespace {

// Knots this close are one knot: runs are measured with it and `Validate` snaps them together.
constexpr double kSameKnot = 1e-9;
// The smallest span a valid knot vector may have.
constexpr double kSmallestSpan = 1e-9;
// A periodic parameter is reduced by at most this many periods; farther ones are refused.
constexpr int kMostPeriods = 8;

using BasisRow = std::array<double, CKnots::kMaxDegree + 1>;

// Unrolls the loop that follows completely when its bounds are known at compile time.
#define KVGE_UNROLL _Pragma("GCC unroll 10")

// The degree + 1 basis values at t and optionally their first and second derivatives, from the knots before[j] =
// KnotAt(span + 1 - j) and after[j] = KnotAt(span + j), j = 1 .. degree. kDegree is the degree when it is known at
// compile time, else 0 and `degree` holds it.
template <int kDegree>
void BasisFunctions(int degree, double t, const BasisRow& before, const BasisRow& after, double* basis, double* first,
                    double* second) {
  const int p = kDegree != 0 ? kDegree : degree;
  // The triangle of basis values of rising degree (upper part) and knot differences (lower part). Only the
  // (p + 1) x (p + 1) corner is used, and every entry read is written first.
  std::array<BasisRow, CKnots::kMaxDegree + 1> table;
  BasisRow left{};
  BasisRow right{};
  KVGE_UNROLL
  for (int j = 1; j <= p; ++j) {
    left[j] = t - before[j];
    right[j] = after[j] - t;
  }
  table[0][0] = 1.0;
  KVGE_UNROLL
  for (int j = 1; j <= p; ++j) {
    double saved = 0.0;
    KVGE_UNROLL
    for (int r = 0; r < j; ++r) {
      // The knot difference, from the two distances to t; where their sum rounds past the largest double (a span
      // of nearly that length), from the knots themselves.
      table[j][r] = right[r + 1] + left[j - r];
      if (!std::isfinite(table[j][r])) table[j][r] = after[r + 1] - before[j - r];
      // Repeated knots give a zero difference, whose term counts as 0 instead of dividing by zero.
      const double temp = table[j][r] != 0.0 ? table[r][j - 1] / table[j][r] : 0.0;
      // Each degree splits the values of the one below between two neighbours. For degree 1 at t =
      // 0.25 in the span [0, 1], `temp` is 1, this entry becomes 0.75 and `saved` 0.25.
      table[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    table[j][j] = saved;
  }
  KVGE_UNROLL
  for (int j = 0; j <= p; ++j) basis[j] = table[j][p];
  if (!first && !second) return;

  auto quotient = [](double a, double b) { return b != 0.0 ? a / b : 0.0; };
  // Orders above the degree are not computed; a second derivative asked of degree 1 is read from
  // the zeros that initialise `derivatives`.
  const int orders = std::min(second ? 2 : 1, p);
  std::array<BasisRow, 3> derivatives{};
  KVGE_UNROLL
  for (int r = 0; r <= p; ++r) {
    // Two rows of coefficients, the one of order k - 1 and the one of order k; entries 0 .. orders are read.
    std::array<std::array<double, 3>, 2> a{};
    int s1 = 0;
    int s2 = 1;
    a[0][0] = 1.0;
    KVGE_UNROLL
    for (int k = 1; k <= orders; ++k) {
      double d = 0.0;
      const int rk = r - k;
      const int pk = p - k;
      if (r >= k) {
        a[s2][0] = quotient(a[s1][0], table[pk + 1][rk]);
        d = a[s2][0] * table[rk][pk];
      }
      // The limits keep rk + j within 0 .. pk, the functions of degree pk that exist. For p = 3, r
      // = 0, k = 2 they are 2 and 1, so the loop does not run.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = r - 1 <= pk ? k - 1 : p - r;
      KVGE_UNROLL
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = quotient(a[s1][j] - a[s1][j - 1], table[pk + 1][rk + j]);
        d += a[s2][j] * table[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = quotient(-a[s1][k - 1], table[pk + 1][r]);
        d += a[s2][k] * table[r][pk];
      }
      derivatives[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // The recurrence leaves out the factors p and p (p - 1): for degree 3 the first derivatives are
  // multiplied by 3 and the second by 6.
  double factor = p;
  KVGE_UNROLL
  for (int k = 1; k <= orders; ++k) {
    KVGE_UNROLL
    for (int j = 0; j <= p; ++j) derivatives[k][j] *= factor;
    factor *= p - k;
  }
  if (first) KVGE_UNROLL
  for (int j = 0; j <= p; ++j) first[j] = derivatives[1][j];
  if (second) KVGE_UNROLL
  for (int j = 0; j <= p; ++j) second[j] = derivatives[2][j];
}

}  // namespace

CKnots::CKnots(int degree, int capacity, GeoStatus& status) : degree_(degree) {
  if (capacity > kMaxKnots || degree < 1 || degree > kMaxDegree) {
    status = kGeoBadKnotVector;
    return;
  }
  if (capacity > 0) SetCapacity(capacity);
  status = kGeoOk;
}

CKnots::CKnots(const CKnots& other)
    : CRealArray(other), degree_(other.degree_), cachedSpan_(other.cachedSpan_), span_(other.span_) {}

CKnots& CKnots::operator=(const CKnots& other) {
  if (this != &other) {
    CRealArray::operator=(other);
    degree_ = other.degree_;
    cachedSpan_ = other.cachedSpan_;
    span_ = other.span_;
  }
  return *this;
}

// Removal runs on past the last knot to the front: with 6 knots, index 4 and n = 3, knots 4 and 5
// go first, then knot 0. The remembered span is reset because the indices have shifted; `span_`
// stays as it was.
int CKnots::RemoveAt(int index, int n) {
  const int count = Count();
  if (count == 0 || n <= 0) return count;
  if (n >= count) {
    CRealArray::RemoveAt(0, n);
  } else {
    WrapIndex(index, count);
    const int tail = std::min(n, count - index);
    CRealArray::RemoveAt(index, tail);
    if (n > tail) CRealArray::RemoveAt(0, n - tail);
  }
  cachedSpan_ = std::max(0, Count() - 1);
  return Count();
}

// With stored knots 0, 1, 2, 3 and `span_` 4, index 5 gives 1 + 4 = 5 and index -1 gives 3 - 4 =
// -1.
double CKnots::KnotAt(int i) const {
  const int n = Count();
  if (n == 0) return 0.0;
  const int periods = WrapIndex(i, n);
  return (*this)[i] + periods * span_;
}

void CKnots::SetKnot(int i, double x) {
  const int n = Count();
  if (i == n) {
    // Index Count() is the end of the period, which is kept only as a length. Knot 0 must be set
    // before it, since the length is measured from there.
    span_ = x - (n > 0 ? (*this)[0] : 0.0);
  } else if (i >= 0 && i < n) {
    (*this)[i] = x;
  }
}

// The comparison is exact and relies on the start run holding identical values, which Validate
// establishes by snapping.
bool CKnots::IsOpen() const { return degree_ < Count() && (*this)[0] == (*this)[degree_]; }

void CKnots::Domain(double& start, double& end) const {
  start = KnotAt(0);
  end = start + span_;
}

void CKnots::DomainAndPeriod(double& start, double& end, double& period) const {
  Domain(start, end);
  period = Period();
}

// An open vector does not store its end run. Degree 2 with stored knots 0, 0, 0, 1 and `span_` 2
// stands for 0, 0, 0, 1, 2, 2, 2, so 4 + 3 = 7 knots.
int CKnots::FullKnotCount() const { return IsOpen() ? Count() + degree_ + 1 : Count(); }

GeoStatus CKnots::Validate() {
  const int n = Count();
  // The negated comparison also refuses a `span_` that is not a number.
  if (degree_ < 1 || degree_ > kMaxDegree || !(span_ >= kSmallestSpan) || n < std::min(degree_, 3) || n < 1)
    return kGeoBadKnotVector;
  double* k = Data();
  int runStart = 0;
  for (int i = 1; i < n; ++i) {
    // Measuring from the start of the run keeps small steps from adding up: of 0, 0.6e-9 and
    // 1.2e-9 the second snaps to 0 and the third starts a new run.
    if (std::abs(k[i] - k[runStart]) <= kSameKnot) {
      k[i] = k[runStart];
      if (i - runStart + 1 > degree_ + 1) return kGeoBadKnotVector;
    } else {
      if (k[i] < k[i - 1]) return kGeoBadKnotVector;
      runStart = i;
    }
  }
  if (k[n - 1] > k[0] + span_ || n > kMaxKnots) return kGeoBadKnotVector;
  cachedSpan_ = n - 1;
  return kGeoOk;
}

// With start 0 and `span_` 4, t = 9 becomes 1 with 2 periods. The end itself is not reduced, so it
// stays in the last span. On refusal `t` is left partly reduced and must not be used.
bool CKnots::ReduceIntoPeriod(double& t, int& periods) const {
  periods = 0;
  if (IsOpen() || !(span_ > 0.0)) return true;
  const double start = (*this)[0];
  while (t > start + span_) {
    if (++periods > kMostPeriods) return false;
    t -= span_;
  }
  while (t < start) {
    if (--periods < -kMostPeriods) return false;
    t += span_;
  }
  return true;
}

int CKnots::StoredSpan(double t, int hint) const {
  const int n = Count();
  const double* k = Data();
  int s = hint;
  // The hint is used only if `t` lies in its half-open span; -1 forces the binary search. The last
  // stored span has no stored upper knot, so it takes everything from its knot on.
  if (s < 0 || s >= n || !(k[s] <= t) || (s + 1 < n && !(t < k[s + 1]))) {
    s = static_cast<int>(std::upper_bound(k, k + n, t) - k) - 1;
    if (s < 0) s = 0;
  }
  while (s < n - 1 && k[s + 1] <= k[s]) ++s;
  return s;
}

GeoStatus CKnots::FindSpan(double t, int& span) {
  const int n = Count();
  if (n < 1) return kGeoBadKnotVector;
  int periods = 0;
  if (!ReduceIntoPeriod(t, periods)) return kGeoInvalid;
  const int s = StoredSpan(t, cachedSpan_);
  cachedSpan_ = s;
  // The periods go back into the index, so the span matches the caller's unreduced t. With knots
  // 0, 1, 2, 3 and `span_` 4, t = 9 gives 1 + 2 * 4 = 9, and KnotAt(9) is 9.
  span = s + periods * n;
  return kGeoOk;
}

GeoStatus CKnots::SpanOf(double t, int& span) const {
  const int n = Count();
  if (n < 1) return kGeoBadKnotVector;
  int periods = 0;
  if (!ReduceIntoPeriod(t, periods)) return kGeoInvalid;
  // Searches without a hint, so that a const call neither reads nor changes the remembered span.
  span = StoredSpan(t, -1) + periods * n;
  return kGeoOk;
}

// Expects the span found for this same `t`, periods included. `basis`, and `first` and `second`
// when given, must each hold degree + 1 values.
void CKnots::EvaluateBasis(int span, double t, double* basis, double* first, double* second) const {
  BasisRow before;
  BasisRow after;
  KnotsAround(span, before, after);
  // The low degrees, which nearly all curves have, get their loops unrolled; the arithmetic is the same.
  switch (degree_) {
    case 1:
      BasisFunctions<1>(1, t, before, after, basis, first, second);
      return;
    case 2:
      BasisFunctions<2>(2, t, before, after, basis, first, second);
      return;
    case 3:
      BasisFunctions<3>(3, t, before, after, basis, first, second);
      return;
    default:
      BasisFunctions<0>(degree_, t, before, after, basis, first, second);
  }
}

void CKnots::KnotsAround(int span, BasisRow& before, BasisRow& after) const {
  const int p = degree_;
  const int n = Count();
  if (span + 1 - p >= 0 && span + p < n) {
    // Inside the stored values: no wrapping.
    const double* k = Data();
    for (int j = 1; j <= p; ++j) {
      before[j] = k[span + 1 - j];
      after[j] = k[span + j];
    }
    return;
  }
  for (int j = 1; j <= p; ++j) {
    before[j] = KnotAt(span + 1 - j);
    after[j] = KnotAt(span + j);
  }
}

GeoStatus CKnots::InsertKnot(double x, int index, int m) {
  if (m < 0) return kGeoBadKnotVector;
  if (Count() + m > kMaxKnots) return kGeoKnotOverflow;
  if (m == 0) return kGeoOk;
  // Only the range of the index is enforced. The caller must pick the position that keeps the
  // knots ascending, as InsertToFullMultiplicity does with the end of the run.
  index = std::clamp(index, 0, Count());
  const GeoStatus status = InsertGap(index, m);
  if (status != kGeoOk) return status;
  for (int i = 0; i < m; ++i) (*this)[index + i] = x;
  return kGeoOk;
}

void CKnots::MeasureRun(int index, int& first, int& last) const {
  const double value = KnotAt(index);
  const bool open = IsOpen();
  // An open vector stops at the ends of its full sequence, while a periodic run may cross the
  // seam, so `first` can be negative and `last` can reach past the stored knots.
  const int lowest = open ? 0 : index - Count();
  const int highest = open ? FullKnotCount() - 1 : index + Count();
  first = index;
  while (first > lowest && std::abs(KnotAt(first - 1) - value) <= kSameKnot) --first;
  last = index;
  while (last < highest && std::abs(KnotAt(last + 1) - value) <= kSameKnot) ++last;
}

GeoStatus CKnots::KnotMultiplicity(double& t, int& first, int& last, int& multiplicity) {
  const int n = Count();
  if (n < 1) return kGeoBadKnotVector;
  int periods = 0;
  if (!ReduceIntoPeriod(t, periods)) return kGeoInvalid;
  const int span = StoredSpan(t, cachedSpan_);
  cachedSpan_ = span;
  int index = -1;
  if (std::abs(t - KnotAt(span)) <= kSameKnot) {
    index = span;
  } else if (std::abs(t - KnotAt(span + 1)) <= kSameKnot) {
    index = span + 1;
  }
  if (index < 0) {
    first = last = span;
    multiplicity = 0;
    return kGeoOk;
  }
  // Hands back the exact knot value, reduced into the period, so that an insertion repeats the
  // knot instead of creating a tiny span.
  t = KnotAt(index);
  MeasureRun(index, first, last);
  multiplicity = last - first + 1;
  return kGeoOk;
}

GeoStatus CKnots::InsertToFullMultiplicity(double& t, int c, int& index, int& count) {
  int first = 0;
  int last = 0;
  int multiplicity = 0;
  const GeoStatus status = KnotMultiplicity(t, first, last, multiplicity);
  if (status != kGeoOk) return status;
  index = std::clamp(last + 1, 0, Count());
  // Counts the copies still missing for continuity c: degree 3, c = 0 and multiplicity 1 need 2
  // more, which makes a triple knot.
  count = degree_ - multiplicity - c;
  if (count < 1) {
    count = 0;
    return kGeoOk;
  }
  const GeoStatus inserted = InsertKnot(t, index, count);
  if (inserted != kGeoOk) count = 0;
  return inserted;
}

GeoStatus CKnots::BreakParams(double a, double b, int c, CRealArray*& out) const {
  out = nullptr;
  auto result = std::make_unique<CRealArray>();
  auto addOnce = [&result](double value) {
    // Compares with the last value only, which is enough because the knots are visited in
    // ascending order.
    if (result->Count() > 0 && std::abs(result->Last() - value) <= kSameKnot) return kGeoOk;
    return result->Add(value);
  };
  GeoStatus status = kGeoOk;
  if (KnotAt(degree_) < a) status = addOnce(a);
  const int n = Count();
  if (n > 0 && status == kGeoOk) {
    // The full sequence from the run at or before a on, up to the first knot beyond b.
    int i = 0;
    int end = FullKnotCount();
    if (!IsOpen() && span_ > 0.0) {
      const double periods = std::floor((a - (*this)[0]) / span_);
      if (std::abs(periods) > kMostPeriods + 1) return kGeoInvalid;
      // Starts one period before the one holding `a`, so that a run crossing the seam is seen
      // whole. With 4 knots, start 0, `span_` 4 and a = 9, the walk begins at index 4.
      i = (static_cast<int>(periods) - 1) * n;
      end = i + (kMostPeriods + 3) * n;
    }
    while (i < end && KnotAt(i) <= b + kSameKnot && status == kGeoOk) {
      int first = i;
      int last = i;
      const double value = KnotAt(i);
      while (last + 1 < end && std::abs(KnotAt(last + 1) - value) <= kSameKnot) ++last;
      // A knot of multiplicity m leaves degree - m continuous derivatives, so this picks those
      // with fewer than c. For degree 3 and c = 1, a triple knot is a break and a double one is
      // not.
      if (value >= a - kSameKnot && last - first + 1 > degree_ - c) status = addOnce(value);
      i = last + 1;
    }
  }
  if (status == kGeoOk && b > KnotAt(degree_) + span_) status = addOnce(b);
  if (status != kGeoOk) return status;
  result->SetSorted(true);
  // The caller takes ownership; on every earlier return `out` is null.
  out = result.release();
  return kGeoOk;
}

// Appends to `values` and returns its whole count, earlier entries included. Only runs of exactly
// m knots match.
int CKnots::KnotsOfMultiplicity(int m, CRealArray& values) const {
  if (m > degree_ + 1) return values.Count();
  const int n = Count();
  for (int i = 0; i < n;) {
    int last = i;
    while (last + 1 < n && std::abs((*this)[last + 1] - (*this)[i]) <= kSameKnot) ++last;
    if (last - i + 1 == m) values.Add((*this)[i]);
    i = last + 1;
  }
  // The end run of an open vector is not stored, so the loop cannot meet it.
  if (IsOpen() && m == degree_ + 1) values.Add((*this)[0] + span_);
  return values.Count();
}

// Mirrors the knots and moves the start to 0. Degree 1 with stored knots 0, 0, 1 and `span_` 3
// becomes 0, 0, 2. The values are gathered in a separate vector because KnotAt still reads the old
// ones.
void CKnots::Reverse() {
  const int n = Count();
  if (n == 0) return;
  const double end = KnotAt(degree_ + n);
  std::vector<double> reversed(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) reversed[static_cast<std::size_t>(i)] = end - KnotAt(degree_ + n - i);
  std::copy(reversed.begin(), reversed.end(), Data());
  cachedSpan_ = n - 1;
  SetSorted(false);
}

void CKnots::Write(std::byte*& cursor) const {
  // The count goes first, telling a reader how many knots follow the degree and the length.
  WriteInt32(Count(), cursor);
  WriteInt32(degree_, cursor);
  WriteDouble(span_, cursor);
  for (int i = 0; i < Count(); ++i) WriteDouble((*this)[i], cursor);
}
