#pragma once

// The NURBS kernel's one door to the spline library. Every call into the library goes through these functions and
// nothing else includes its header. Records are owned by `sisl::Curve`, which releases them on every path; the
// functions check their inputs first, so that nothing that could make the library loop, read out of bounds or divide
// by zero reaches it: a record can only be made from finite knots that never decrease and span a range, finite
// coefficients and positive weights, and every parameter or point handed over is finite.
//
// Records created here are open (non-periodic in the library's sense) and own their arrays.

#include <memory>
#include <vector>

struct SISLCurve;

namespace sisl {

struct CurveRelease {
  void operator()(SISLCurve* curve) const noexcept;
};
/// An owned record; null stands for "no curve".
using Curve = std::unique_ptr<SISLCurve, CurveRelease>;

/// The arrays of a record, read in place; valid while the record lives unchanged. The coefficients are Euclidean,
/// point i at i * dimension; when rational, `weighted` holds (w x, w y[, w z], w) at i * (dimension + 1).
struct CurveData {
  int order = 0;
  int count = 0;
  int dimension = 0;
  bool rational = false;
  double* knots = nullptr;
  double* coefficients = nullptr;
  double* weighted = nullptr;
};
CurveData data(const SISLCurve& curve);

/// True when a record of `count` coefficients of order `order` can be made from these arrays: order >= 1,
/// count >= order, dimension 2 or 3, count + order finite knots that never decrease with knot[order - 1] < knot[count]
/// and lie within a finite width of each other, finite coefficients and, when rational, positive weights (the last
/// value of each point).
bool isSoundDefinition(int count, int order, const double* knots, const double* coefficients, bool rational,
                       int dimension);

/// A new record with its own copies of the arrays, which are only read. `coefficients` are
/// the Euclidean points for a polynomial curve and the weighted ones (w x, .., w) for a rational curve. Surplus end
/// knots (beyond an order-fold one) are dropped together with their coefficients. Null when the data is not sound;
/// raises kGeOutOfMemory when the library cannot allocate the record.
Curve create(int count, int order, const double* knots, const double* coefficients, bool rational, int dimension);
/// A deep copy; null when the library makes none.
Curve copy(const SISLCurve& curve);
/// Reverses the parameter direction in place: the new knots are start + end - the old ones.
void reverse(SISLCurve& curve);

/// The parameter range, knot[order - 1] to knot[count].
void range(const SISLCurve& curve, double& start, double& end);
/// True when the two ends of the record coincide within `eps`.
bool isClosed(const SISLCurve& curve, double eps);
/// Position and `derivatives` derivatives at `t` (which must lie in the range) into `values`, position first,
/// (derivatives + 1) * dimension values. `hint` speeds up the search of the knot interval; start it at 0. False (and
/// `values` untouched) for a non-finite t or a failure; throws GkError(kGeOutOfMemory) when the library's memory
/// ran out (it allocates for a rational record).
bool evaluate(const SISLCurve& curve, int derivatives, double t, int& hint, double* values);
/// The parameters of every closest point the library reports for `point`, appended to `params`: the isolated
/// points and the guide points of the stretches at equal distance. False on failure or non-finite input, and for a
/// record with two knots that differ by no more than 1e-11 of its range (the library's search fails on them and
/// loses memory).
bool closestPoints(const SISLCurve& curve, const double* point, double eps, std::vector<double>& params);
/// True when the curve collapses to a point within `eps`.
bool isDegenerate(const SISLCurve& curve, double eps);

/// The pieces before and after `t`; either may come back null (at an end the library may give one piece only).
/// False when the library fails, t is not finite, or t lies within the library's parameter resolution of two knots
/// that differ (where the library would cut wrongly); nothing is made then.
bool subdivide(const SISLCurve& curve, double t, Curve& first, Curve& second);
/// The end of `first` joined to the start of `second`; null on failure.
Curve join(const SISLCurve& first, const SISLCurve& second);
/// The same curve at order `order` (not below the present one); null on failure.
Curve raiseOrder(const SISLCurve& curve, int order);
/// The same curve with one more knot at `t`; null on failure.
Curve insertKnot(const SISLCurve& curve, double t);

/// One crossing of two curves: a parameter on each.
struct CrossingParams {
  double onFirst;
  double onSecond;
};
/// A stretch where two curves coincide, given by the parameters at its first two guide points on each curve, in
/// the library's order: on either curve the second may lie below the first.
struct CoincidentStretch {
  CrossingParams from;
  CrossingParams to;
};
/// The crossings of two records of one dimension within `eps`: the isolated ones appended to `crossings`, the
/// stretches where the curves coincide to `stretches`. The library caches a box in each record it intersects and
/// trusts it later, so a record changed in place would be missed; it is therefore given fresh copies, and the records
/// passed here are left untouched. The library keeps process-wide state in this routine: calls are serialised by
/// one lock. False on failure (nothing appended), for an `eps` that is not positive and finite, for a record
/// that lies within a box of about two `eps` (a point at this tolerance, on which the library's search does not end),
/// and for a record that stands still over a stretch of its range, where the library's search creeps on by its
/// parameter resolution: three equal points in a row, or a span of a first-degree record between two equal points
/// that is longer than `eps` (its speed, in parameter units, no more than 1e-10 there; the records are meant to come
/// at about unit size). A first-degree record's spans between points within `eps` of each other are left out of the
/// search, which moves the curve by no more than `eps`; the parameters reported are those of the record as given.
/// A first-degree record that runs back along itself (two spans in a row pointing opposite ways, the shorter within
/// `eps` of the longer one's line) is refused: the library's stretches there shrink to points, and against another
/// such record its search may not end.
/// Records whose knots are not clamped go to the library clamped, over the same parameters; records with two knots
/// that differ by no more than 1e-11 of their range are refused, as for `closestPoints`.
bool intersect(const SISLCurve& first, const SISLCurve& second, double eps, std::vector<CrossingParams>& crossings,
               std::vector<CoincidentStretch>& stretches);
/// The crossings of a 2D record with the line through `point` along `direction` (their parameters on the curve
/// appended to `params`); serialised like `intersect`. A rational record whose weights lie too far apart for one
/// scaling, with corners (inner knots as many times over as the order less one, or more), goes to the library piece
/// by piece between them, each piece's weights scaled to a moderate size on their own. A record (or piece) with a knot
/// span smaller than a thousandth of its size that may come within `eps` of the line goes to the library span by
/// span, each span moved and scaled to about unit size on its own; a span that lies within `eps` of the line all
/// along is reported by its two ends, as the library reports a coincident stretch, and a crossing where two spans
/// meet once. False on failure or non-finite input, `params` then as it was.
bool intersectLine2d(const SISLCurve& curve, const double point[2], const double direction[2], double eps,
                     std::vector<double>& params);

}  // namespace sisl
