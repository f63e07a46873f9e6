#pragma once

#include <array>
#include <cstddef>

#include "engine/core/CRealArray.h"
#include "engine/core/GeoStatus.h"

/// The knot vector of a spline of degree 1 to 9, stored in a compact periodic form: n values k0 <= ... <= k(n-1)
/// and a span T. The full knot sequence is the periodic extension
///
///     KnotAt(i) = k(i mod n) + floor(i / n) T     (for any integer i, negative ones too),
///
/// and the curve's domain is [k0, k0 + T]. The vector is open (clamped) when k0 = k(degree), the first value
/// repeated degree + 1 times; its full sequence then has n + degree + 1 entries, the last degree + 1 of them equal
/// to the domain end. Otherwise it is periodic with period T. A curve has one control point per stored value either
/// way; the span for parameters in [KnotAt(s), KnotAt(s + 1)) is s, and its control points are s - degree ... s
/// (wrapped for a periodic curve).
class CKnots : public CRealArray {
 public:
  /// At most this many stored values.
  static constexpr int kMaxKnots = 1640;
  /// Highest degree; the basis tables hold degree + 1 values.
  static constexpr int kMaxDegree = 9;

  /// An empty vector (no values, span 0) with room for `capacity` values. `status` 0, or kGeoBadKnotVector when the
  /// capacity exceeds 1640 or the degree lies outside 1 .. 9.
  CKnots(int degree, int capacity, GeoStatus& status);
  CKnots(const CKnots& other);
  CKnots& operator=(const CKnots& other);
  ~CKnots() override = default;

  /// Removes n values from the wrapped index on; values past the end are removed from the start instead. The
  /// cached span becomes the last one. Returns the new count.
  int RemoveAt(int index, int n) override;

  int Degree() const { return degree_; }
  /// The full knot sequence by the periodic extension; 0 for an empty vector.
  double KnotAt(int i) const;
  /// i == count sets the span to x - k0 (x is the domain end); i < count stores k(i) = x; other indices are ignored.
  void SetKnot(int i, double x);
  /// True when the first value is repeated degree + 1 times (k0 == k(degree), degree < count).
  bool IsOpen() const;
  /// 0 for an open vector, else the span T.
  double Period() const { return IsOpen() ? 0.0 : span_; }
  /// The span T, open or not.
  double Span() const { return span_; }
  /// [k0, k0 + T].
  void Domain(double& start, double& end) const;
  /// [k0, k0 + T] and the period (0 when open).
  void DomainAndPeriod(double& start, double& end, double& period) const;
  /// n + degree + 1 for an open vector, n for a periodic one.
  int FullKnotCount() const;

  /// Snaps values within 1e-9 of the first of their run onto it and checks the vector: degree 1 .. 9, T >= 1e-9,
  /// n >= min(degree, 3), no run longer than degree + 1, no value below its predecessor, the last value at most
  /// k0 + T and n <= 1640. 0, or kGeoBadKnotVector.
  GeoStatus Validate();

  /// The span of `t`: the largest s with KnotAt(s) <= t < KnotAt(s + 1) among the non-empty spans. A t before the
  /// first value gives the first non-empty span, one at or beyond the last value the last span (so the domain end
  /// of an open vector gives the last non-empty span). For a periodic vector t is first reduced by whole periods
  /// into [k0, k0 + T] and the span is shifted by n per period. kGeoBadKnotVector for an empty vector; kGeoInvalid
  /// for a t more than 8 periods away.
  GeoStatus FindSpan(double t, int& span);
  /// `FindSpan` without remembering the span (safe for concurrent readers of one vector).
  GeoStatus SpanOf(double t, int& span) const;
  /// The degree + 1 non-zero basis values at `t` in span `span` (N[j] belongs to control point span - degree + j),
  /// and optionally their first and second derivatives (null to skip). A zero knot difference contributes nothing.
  void EvaluateBasis(int span, double t, double* basis, double* first, double* second) const;
  /// KnotAt(span + 1 - j) into before[j] and KnotAt(span + j) into after[j], for j = 1 .. degree.
  void KnotsAround(int span, std::array<double, kMaxDegree + 1>& before,
                   std::array<double, kMaxDegree + 1>& after) const;

  /// Inserts `m` copies of `x` before stored index `index`. kGeoBadKnotVector for m < 0, kGeoKnotOverflow when the
  /// count would pass 1640 (nothing changes then).
  GeoStatus InsertKnot(double x, int index, int m);
  /// Finds the span of `t`; when t lies within 1e-9 of that span's knot or the next one it snaps onto it and the
  /// run of equal knots is measured: its first and last index in the full sequence and its length. Otherwise the
  /// multiplicity is 0 and both indices are the span. For a periodic vector t is reduced into the base period.
  GeoStatus KnotMultiplicity(double& t, int& first, int& last, int& multiplicity);
  /// Raises the multiplicity of `t` to degree - c: inserts degree - m - c copies of t (m its multiplicity) right
  /// after its run, or after its span when t is no knot. `index` receives the stored index of the first copy and
  /// `count` the number inserted (0, nothing changed, when none is needed).
  GeoStatus InsertToFullMultiplicity(double& t, int c, int& index, int& count);
  /// A new array (owned by the caller) of the parameters in [a, b] where the continuity drops below c: every
  /// knot value whose run is longer than degree - c, once, ascending; a is added first when it lies after
  /// KnotAt(degree), and b last when it lies beyond KnotAt(degree) + T. The ends of an open vector have full
  /// runs, so both are included.
  GeoStatus BreakParams(double a, double b, int c, CRealArray*& out) const;
  /// Adds every distinct knot value (runs within 1e-9) whose run has exactly m values to `values`; for an open
  /// vector with m = degree + 1 the domain end too. Nothing when m > degree + 1. Returns the count of `values`.
  int KnotsOfMultiplicity(int m, CRealArray& values) const;
  /// Reverses the parameter direction: the new values are e - KnotAt(degree + n - i), e = KnotAt(degree + n).
  void Reverse();

  /// The count and the degree as 32-bit integers, T, then the values as doubles; the cursor moves past them.
  void Write(std::byte*& cursor) const;
  /// 8 n + 16.
  int WriteSize() const { return 8 * Count() + 16; }

 private:
  /// Reduces t of a periodic vector by whole periods into [k0, k0 + T]; false beyond 8 periods. `periods` receives
  /// the number of periods taken off. Open vectors keep t.
  bool ReduceIntoPeriod(double& t, int& periods) const;
  /// The span of t within the stored values (no periodic reduction): the last non-empty span s with k(s) <= t.
  /// `hint` is tried first.
  int StoredSpan(double t, int hint) const;
  /// Measures the run of knots equal to KnotAt(index) (within 1e-9) in the full sequence.
  void MeasureRun(int index, int& first, int& last) const;

  int degree_ = 1;
  int cachedSpan_ = 0;  // the span found last, without its periodic shift
  double span_ = 0.0;   // T
};
