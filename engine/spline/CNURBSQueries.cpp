// The queries of the spline curve: projection, box, tessellation, seeds and corners, self-intersections, integrals,
// arc-length views and the approximation of other curves.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/algebra/CAugmentedArray.h"
#include "engine/algebra/CBandedArray.h"
#include "engine/algebra/CFullSqArray.h"
#include "engine/core/CCache.h"
#include "engine/core/CTransform.h"
#include "engine/core/Geo3d.h"
#include "engine/curves/CExtents.h"
#include "engine/curves/CMappedCurve.h"
#include "engine/pairs/CurveIntersection.h"
#include "engine/solvers/CRationalFunction.h"
#include "engine/solvers/CSpeed.h"
#include "engine/spline/CNURBS.h"
#include "engine/spline/CNURBSExtentsCache.h"

namespace {

// Knot values closer than this are one break of the domain.
constexpr double kSameKnot = 1e-9;
// Parameters this close to a domain end are inside it; spans shorter than this are empty.
constexpr double kInsideDomain = 1e-9;
// A parameter this close to the excluded one is not an answer of the projection.
constexpr double kExcludedWidth = 1e-6;
// Relative to the size of the coordinates, how far rounding may move an evaluated point out of its control box, or
// out of the cylinder about its control points.
constexpr double kControlBoxRounding = 1e-12;
// Steps per degree in which the projection scans a knot span whose polynomial cannot be formed.
constexpr int kScanStepsPerDegree = 8;
// Halvings of a knot span that part the turns of the distance: past the 53 bits of a double's mantissa.
constexpr int kMostHalvings = 60;
// Roundings, per coefficient, that the slope's Bernstein coefficients may be off by.
constexpr double kSlopeRoundings = 16.0;
// Parts of a knot span looked at, at most, in parting those turns: a few dozen for each of the slope's roots.
constexpr int kMostParts = 1024;
// Halvings and Newton steps allowed to polish a foot point; far more than the 53 bits of a double need.
constexpr int kMostRefinements = 80;
// The nearest foot is polished by the distance in steps that start at this many roundings of its parameter (of 1
// below unit size), at most this many of them.
constexpr double kRefinedRoundings = 4.0;
constexpr int kMostPolishSteps = 400;
// Weight sums below this cannot be divided out.
constexpr double kSmallestWeight = 1e-9;
// The tessellation never takes more samples per span than this many over four times the control points.
constexpr int kMostSamples = 32767;
// The box tessellation works at this fraction of the control box.
constexpr double kBoxChordFraction = 0.01;
// Samples per degree and knot span for the offset curvature test.
constexpr int kCurvatureSamplesPerDegree = 10;
// Newton steps of the XY foot-point refinement, their damping and their limits.
constexpr int kMostFootSteps = 50;
constexpr double kFootDamping = 0.9;
constexpr double kLargestFootStep = 0.1;
constexpr double kFootSettled = 1e-6;
constexpr double kFlatFoot = 1e-6;
// Control polygon turns below this (in the sine) are no corner.
constexpr double kStraightTurn = 1e-6;
// The uniqueness tolerance of self-intersection parameters.
constexpr double kSameSelfCrossing = 1e-6;

// The parameter halfway between a and b: each halved before the sum, which rounds as the halved sum does but stays
// finite for knots near the largest double.
double Midway(double a, double b) { return 0.5 * a + 0.5 * b; }

using BasisValues = std::array<double, CKnots::kMaxDegree + 1>;

double SquaredDistance(const ZqGePoint3d& a, const ZqGePoint3d& b) {
  const ZqGeVector3d d = Sub3(a, b);
  return Dot3(d, d);
}

// A lower bound on the distance from q to a span whose control points are first .. first + count - 1 of `curve`
// (weights divided out): the span lies in their convex hull, and so in the cylinder about the line through the two
// of them farthest apart whose radius reaches the farthest of the others. The box of the control points holds q for
// every span of a curve that runs to and fro across q, and bounds nothing; the cylinder follows the span's own
// direction, so that such thin spans are told apart by how far they pass from q. 0 when the points span no line.
double DistanceBelowControlCylinder(const CNURBS& curve, int first, int count, const ZqGePoint3d& q) {
  std::array<ZqGePoint3d, CKnots::kMaxDegree + 1> points;
  for (int i = 0; i < count; ++i) points[static_cast<unsigned>(i)] = curve.ControlPoint(first + i);
  unsigned from = 0;
  unsigned to = 0;
  double widest = 0.0;
  for (unsigned i = 0; i < static_cast<unsigned>(count); ++i)
    for (unsigned j = i + 1; j < static_cast<unsigned>(count); ++j) {
      const double squared = SquaredDistance(points[i], points[j]);
      if (squared > widest) {
        widest = squared;
        from = i;
        to = j;
      }
    }
  const ZqGeVector3d d = Sub3(points[to], points[from]);
  const double length = Length3(d);
  if (!(length > 0.0) || !std::isfinite(length)) return 0.0;
  double radius = 0.0;
  for (unsigned i = 0; i < static_cast<unsigned>(count); ++i)
    radius = std::max(radius, Length3(Cross3(Sub3(points[i], points[from]), d)) / length);
  const double away = Length3(Cross3(Sub3(q, points[from]), d)) / length;
  return std::isfinite(away) ? std::max(away - radius, 0.0) : 0.0;
}

// Squared distance from q to the box of points first .. first + count - 1 of `curve` (weights divided out).
// `largest` is raised to the largest absolute coordinate of those points.
double SquaredDistanceToControlBox(const CNURBS& curve, int first, int count, const ZqGePoint3d& q, double& largest) {
  CExtents box;
  for (int i = 0; i < count; ++i) box.Add(curve.ControlPoint(first + i));
  double sum = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    const double v = q[static_cast<unsigned>(axis)];
    const double below = box.Min(axis) - v;
    const double above = v - box.Max(axis);
    const double gap = std::max({below, above, 0.0});
    sum += gap * gap;
    largest = std::max({largest, std::abs(box.Min(axis)), std::abs(box.Max(axis))});
  }
  return sum;
}

// The slope of the squared distance to q along the curve, (C - q) . C', and its derivative.
struct DistanceSlope {
  const CNURBS& curve;
  ZqGePoint3d q;

  // The slope alone, as the operator below computes it; by the polynomial of `span` when one is given.
  GeoStatus operator()(double t, double& slope, int span = -1) const {
    std::array<ZqGeVector3d, 2> d;
    const GeoStatus status =
        span < 0 ? curve.EvaluateDerivatives(t, 1, d.data()) : curve.EvaluateDerivativesInSpan(span, t, 1, d.data());
    if (status != kGeoOk) return status;
    slope = Dot3(Sub3(d[0], q), d[1]);
    return kGeoOk;
  }

  GeoStatus operator()(double t, double& slope, double& change) const {
    std::array<ZqGeVector3d, 3> d;
    const GeoStatus status = curve.EvaluateDerivatives(t, 2, d.data());
    if (status != kGeoOk) return status;
    const ZqGeVector3d offset = Sub3(d[0], q);
    slope = Dot3(offset, d[1]);
    change = Dot3(d[1], d[1]) + Dot3(offset, d[2]);
    return kGeoOk;
  }
};

// A polynomial in Bernstein form on a piece [lo, hi] of the parameter: its coefficients bound it, and the number of
// their sign changes bounds the number of its roots there (and has the same parity), so that a piece with one sign
// change holds exactly one root and a piece without any holds none.
struct BernsteinPiece {
  static constexpr int kMostCoefficients = 3 * CKnots::kMaxDegree;
  std::array<double, kMostCoefficients> c{};
  int count = 0;
  double lo = 0.0;
  double hi = 0.0;
  // How far rounding may move a coefficient: values within this of zero have no sign to go by.
  double noise = 0.0;

  // Whether the polynomial's value at each end of the piece, its first and last coefficient, has a sign.
  bool EndsAreSigned() const { return std::abs(c[0]) > noise && std::abs(c[static_cast<unsigned>(count - 1)]) > noise; }

  int SignChanges() const {
    int changes = 0;
    double previous = 0.0;
    for (int i = 0; i < count; ++i) {
      const double v = c[static_cast<unsigned>(i)];
      if (v == 0.0) continue;
      if (previous != 0.0 && (v > 0.0) != (previous > 0.0)) ++changes;
      previous = v;
    }
    return changes;
  }
  // Whether the polynomial starts below zero: its first coefficient that is not zero is negative.
  bool Rises() const {
    for (int i = 0; i < count; ++i)
      if (c[static_cast<unsigned>(i)] != 0.0) return c[static_cast<unsigned>(i)] < 0.0;
    return false;
  }
  // The two halves, by de Casteljau's construction.
  void Halve(BernsteinPiece& left, BernsteinPiece& right) const {
    left.count = right.count = count;
    left.noise = right.noise = noise;
    left.lo = lo;
    left.hi = right.lo = Midway(lo, hi);
    right.hi = hi;
    std::array<double, kMostCoefficients> d = c;
    for (int r = 0; r < count; ++r) {
      left.c[static_cast<unsigned>(r)] = d[0];
      right.c[static_cast<unsigned>(count - 1 - r)] = d[static_cast<unsigned>(count - 1 - r)];
      for (int i = 0; i + 1 < count - r; ++i)
        d[static_cast<unsigned>(i)] = 0.5 * (d[static_cast<unsigned>(i)] + d[static_cast<unsigned>(i + 1)]);
    }
  }
};

// The product of two Bernstein polynomials of degrees m and n (m + 1 and n + 1 coefficients), of degree m + n.
template <class A, class B, class Product>
void MultiplyBernstein(const A& a, int m, const B& b, int n, Product&& product, double* out) {
  for (int k = 0; k <= m + n; ++k) out[k] = 0.0;
  for (int i = 0; i <= m; ++i) {
    double binomialI = 1.0;
    for (int r = 0; r < i; ++r) binomialI = binomialI * (m - r) / (r + 1);
    for (int j = 0; j <= n; ++j) {
      double binomialJ = 1.0;
      for (int r = 0; r < j; ++r) binomialJ = binomialJ * (n - r) / (r + 1);
      out[i + j] += binomialI * binomialJ * product(a[static_cast<unsigned>(i)], b[static_cast<unsigned>(j)]);
    }
  }
  for (int k = 0; k <= m + n; ++k) {
    double binomialK = 1.0;
    for (int r = 0; r < k; ++r) binomialK = binomialK * (m + n - r) / (r + 1);
    out[k] /= binomialK;
  }
}

// A polynomial with the sign of the distance slope (C - q) . C' on the piece [u0, u1] of knot span `span`, in
// Bernstein form. With the curve moved by -q and written as N / w (N its weighted points, w its weight), the slope
// is (w N . N' - w' N . N) / w^3, and w > 0; for a polynomial curve it is N . N'. False when the span's numbers are
// not finite.
bool SlopeSignPolynomial(const CNURBS& curve, int span, double u0, double u1, const ZqGePoint3d& q,
                         BernsteinPiece& piece, double& hullSquared) {
  const CKnots& knots = curve.Knots();
  const int p = knots.Degree();
  if (p < 1 || p > CKnots::kMaxDegree || !(u1 > u0)) return false;
  std::array<double, CKnots::kMaxDegree + 1> before;
  std::array<double, CKnots::kMaxDegree + 1> after;
  knots.KnotsAround(span, before, after);
  // Full-sequence knot i, for span - degree < i <= span + degree.
  auto knotAt = [&](int i) {
    return i <= span ? before[static_cast<unsigned>(span + 1 - i)] : after[static_cast<unsigned>(i - span)];
  };
  const bool rational = curve.IsRational();
  // The piece's Bezier points, each the blossom of p arguments, u0 repeated p - k times and u1 k times.
  using Homogeneous = std::array<double, 4>;
  std::array<Homogeneous, CKnots::kMaxDegree + 1> bezier;
  for (int k = 0; k <= p; ++k) {
    std::array<Homogeneous, CKnots::kMaxDegree + 1> d;
    for (int i = 0; i <= p; ++i) {
      const ZqGePoint3d& point = curve.ControlPoints().GetAt(span - p + i);
      const double w = rational ? curve.Weight(span - p + i) : 1.0;
      d[static_cast<unsigned>(i)] = {point.x - q.x * w, point.y - q.y * w, point.z - q.z * w, w};
    }
    for (int r = 1; r <= p; ++r) {
      const double argument = r <= p - k ? u0 : u1;
      for (int i = p; i >= r; --i) {
        const double low = knotAt(span - p + i);
        const double alpha = (argument - low) / (knotAt(span + 1 + i - r) - low);
        for (int axis = 0; axis < 4; ++axis)
          d[static_cast<unsigned>(i)][static_cast<unsigned>(axis)] =
              (1.0 - alpha) * d[static_cast<unsigned>(i - 1)][static_cast<unsigned>(axis)] +
              alpha * d[static_cast<unsigned>(i)][static_cast<unsigned>(axis)];
      }
    }
    bezier[static_cast<unsigned>(k)] = d[static_cast<unsigned>(p)];
  }
  // The derivative's Bezier points (a factor p left out: it does not change the sign).
  std::array<Homogeneous, CKnots::kMaxDegree> derivative;
  for (int k = 0; k < p; ++k)
    for (int axis = 0; axis < 4; ++axis)
      derivative[static_cast<unsigned>(k)][static_cast<unsigned>(axis)] =
          bezier[static_cast<unsigned>(k + 1)][static_cast<unsigned>(axis)] -
          bezier[static_cast<unsigned>(k)][static_cast<unsigned>(axis)];
  const auto dot = [](const Homogeneous& a, const Homogeneous& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const auto size = [](const Homogeneous& a) { return std::max({std::abs(a[0]), std::abs(a[1]), std::abs(a[2])}); };
  // The moved points are rounded to the size of the points themselves and of q: every product of the slope errs
  // by a few roundings of that size times the derivative's, and, on a rational curve, the weights'.
  double reach = 0.0;
  double weight = 0.0;
  double step = 0.0;
  double weightStep = 0.0;
  const double qSize = std::max({std::abs(q.x), std::abs(q.y), std::abs(q.z)});
  for (int i = 0; i <= p; ++i) {
    const ZqGePoint3d& point = curve.ControlPoints().GetAt(span - p + i);
    const double w = rational ? curve.Weight(span - p + i) : 1.0;
    reach = std::max(reach, std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)}) + qSize * w);
    weight = std::max(weight, w);
  }
  for (int k = 0; k < p; ++k) {
    step = std::max(step, size(derivative[static_cast<unsigned>(k)]) + std::numeric_limits<double>::epsilon() * reach);
    weightStep = std::max(weightStep, std::abs(derivative[static_cast<unsigned>(k)][3]));
  }
  // The piece lies in the box of its Bezier points (weights divided out), moved by -q: mostly a far tighter box than
  // that of the span's control points.
  hullSquared = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (int k = 0; k <= p; ++k) {
      const double w = bezier[static_cast<unsigned>(k)][3];
      if (!(w > 0.0)) return false;
      const double v = bezier[static_cast<unsigned>(k)][static_cast<unsigned>(axis)] / w;
      low = std::min(low, v);
      high = std::max(high, v);
    }
    const double gap = std::max({low, -high, 0.0});
    hullSquared += gap * gap;
  }
  piece.lo = u0;
  piece.hi = u1;
  if (!rational) {
    MultiplyBernstein(bezier, p, derivative, p - 1, dot, piece.c.data());
    piece.count = 2 * p;
  } else {
    // w (N . N') - w' (N . N), each product taken to degree 3p - 1.
    std::array<double, std::size_t{2} * CKnots::kMaxDegree> along;
    std::array<double, 2 * CKnots::kMaxDegree + 1> square;
    MultiplyBernstein(bezier, p, derivative, p - 1, dot, along.data());
    MultiplyBernstein(bezier, p, bezier, p, dot, square.data());
    std::array<double, CKnots::kMaxDegree + 1> weight;
    std::array<double, CKnots::kMaxDegree> weightChange;
    for (int k = 0; k <= p; ++k) weight[static_cast<unsigned>(k)] = bezier[static_cast<unsigned>(k)][3];
    for (int k = 0; k < p; ++k) weightChange[static_cast<unsigned>(k)] = derivative[static_cast<unsigned>(k)][3];
    const auto times = [](double a, double b) { return a * b; };
    std::array<double, BernsteinPiece::kMostCoefficients> second;
    MultiplyBernstein(weight, p, along, 2 * p - 1, times, piece.c.data());
    MultiplyBernstein(weightChange, p - 1, square, 2 * p, times, second.data());
    piece.count = 3 * p;
    for (int k = 0; k < piece.count; ++k) piece.c[static_cast<unsigned>(k)] -= second[static_cast<unsigned>(k)];
  }
  piece.noise = kSlopeRoundings * piece.count * std::numeric_limits<double>::epsilon() * reach *
                (weight * step + weightStep * reach);
  for (int k = 0; k < piece.count; ++k)
    if (!std::isfinite(piece.c[static_cast<unsigned>(k)])) return false;
  return std::isfinite(piece.noise);
}

// A root of the slope in [lo, hi] where it rises through zero (slope(lo) <= 0 <= slope(hi)): Newton steps kept in
// the shrinking bracket, halving where Newton leaves it, until a step no longer moves the root. The parameters to
// offer: the root, and the ends of the last bracket. Far from zero a knot span holds only a few parameters; the
// bracket then closes on two neighbours with the foot between them, and either may be the nearer. Stopping within a
// few roundings of the parameter instead left the root there several parameters from the foot, each of which moves
// the curve far (knots near -3.1e15, half a unit apart, with weights 1 beside 5e6: 1.4 of a curve 50 across), and
// the nearest point came back from another span, 1.42 from a point of the curve.
std::array<double, 3> RefineFoot(const DistanceSlope& slope, double lo, double hi, double slopeLo, double slopeHi) {
  if (slopeLo == 0.0) return {lo, lo, lo};
  if (slopeHi == 0.0) return {hi, hi, hi};
  double x = lo - slopeLo * (hi - lo) / (slopeHi - slopeLo);
  if (!(x > lo && x < hi)) x = Midway(lo, hi);
  for (int i = 0; i < kMostRefinements; ++i) {
    double value = 0.0;
    double change = 0.0;
    if (slope(x, value, change) != kGeoOk) return {x, lo, hi};
    if (value == 0.0) return {x, x, x};
    if (value < 0.0)
      lo = x;
    else
      hi = x;
    double next = change > 0.0 ? x - value / change : Midway(lo, hi);
    if (!(next > lo && next < hi)) next = Midway(lo, hi);
    if (next == x) return {next, lo, hi};
    x = next;
  }
  return {x, lo, hi};
}

// Evaluates the spline at t as the tessellation emits it: the weighted point divided by its weight.
GeoStatus SamplePoint(const CNURBS& curve, double t, const CTransform* transform, ZqGePoint3d& point) {
  double weight = 1.0;
  GeoStatus status = curve.EvaluateWeighted(t, point, weight);
  if (status != kGeoOk) return status;
  if (weight < kSmallestWeight) return kGeoNearZero;
  if (curve.IsRational()) point = Divide3(point, weight);
  if (transform) status = transform->TransformPoint(point, point);
  return status;
}

// The nearest of the parameters offered (the first of equal distances), leaving out those next to `excluded`.
class NearestCandidate {
 public:
  NearestCandidate(const CNURBS& curve, const ZqGePoint3d& q, double excluded)
      : curve_(curve), q_(q), excluded_(excluded) {}

  void Offer(double u) {
    if (std::abs(u - excluded_) <= kExcludedWidth) return;
    ZqGePoint3d p;
    if (curve_.Evaluate(u, p) != kGeoOk) return;
    const double d2 = SquaredDistance(p, q_);
    if (d2 < best_) {
      best_ = d2;
      point_ = p;
      param_ = u;
      found_ = true;
    }
  }
  bool Found() const { return found_; }
  double BestSquared() const { return best_; }
  const ZqGePoint3d& Point() const { return point_; }
  double Param() const { return param_; }

 private:
  const CNURBS& curve_;
  ZqGePoint3d q_;
  double excluded_;
  double best_ = std::numeric_limits<double>::infinity();
  ZqGePoint3d point_;
  double param_ = 0.0;
  bool found_ = false;
};

// Moves the nearest parameter found, unless it is an end of [from, to], to the nearest that steps from it reach: steps
// that start at the feet's resolution, double while they come nearer and halve while they do not, until they no
// longer move it. The feet are placed to a few roundings of the parameter by the slope's sign, which is as good as a
// parameter gets where the curve's speed is of the size of the curve; but a rational span whose weights lie far apart
// makes its moves within a minute part of its range (a segment with weights 1 and 1.25e7 over a range of 2.8e-5 near
// -29 moves 2.7e-4 per rounding of the parameter), and there a point of the curve came back as a neighbouring one,
// 2.5e-4 from itself. An end stays: it answers as an end, and moving it could only walk towards an excluded parameter.
void PolishNearest(double from, double to, NearestCandidate& nearest) {
  if (!nearest.Found() || nearest.Param() == from || nearest.Param() == to) return;
  double step = kRefinedRoundings * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(nearest.Param()));
  for (int i = 0; i < kMostPolishSteps; ++i) {
    const double u = nearest.Param();
    if (!std::isfinite(step) || !(u + step != u || u - step != u)) break;
    const double before = nearest.BestSquared();
    nearest.Offer(std::min(u + step, to));
    nearest.Offer(std::max(u - step, from));
    step = nearest.BestSquared() < before ? 2.0 * step : 0.5 * step;
  }
}

// The parameters in [a, b] where the curve's polynomial pieces meet: every distinct knot value, however close to the
// next. Each piece then lies in one knot span, which bounds it by that span's control points and gives it that span's
// polynomial. Knots merged by a width would leave a piece reaching into its neighbour span, which the box does not
// bound and whose feet only the coarse scan would look for (it takes a curve at rest at the piece's start for a foot).
void PolynomialBreaks(const CNURBS& curve, double a, double b, CRealArray& breaks) {
  breaks.Clear();
  breaks.Add(a);
  int span = 0;
  if (!curve.IsEmpty() && b > a && curve.Knots().SpanOf(a, span) == kGeoOk) {
    const CKnots& knots = curve.Knots();
    const int most = knots.Count() * 20 + curve.Degree() + 2;
    for (int i = span + 1, steps = 0; steps < most; ++i, ++steps) {
      const double knot = knots.KnotAt(i);
      if (knot >= b) break;
      if (knot > breaks.Last()) breaks.Add(knot);
    }
  }
  if (b > breaks.Last()) breaks.Add(b);
  breaks.SetSorted(true);
}

// Whether the curve jumps at the end u1 of a piece of knot span `span`: a knot of full multiplicity inside the domain.
bool JumpsAtEnd(const CNURBS& curve, double u1, int span) {
  return u1 < curve.EndParam() && std::abs(curve.Knots().KnotAt(span + 1 + curve.Degree()) - u1) <= kSameKnot;
}

// Offers the feet of q on the piece [u0, u1] of knot span `span`: the roots where the distance slope rises through
// zero, isolated by halving the slope's Bernstein form until each part holds at most one sign change, then refined
// on the curve itself. However close two turns of the distance lie, the halving parts them. Where the curve jumps at
// the piece's end and the distance still falls there, the piece's last parameter before the jump is offered. False
// when the span's polynomial cannot be formed (numbers that are not finite), or the halving does not settle.
bool OfferFeet(const DistanceSlope& slope, double u0, double u1, int span, double slack, NearestCandidate& nearest) {
  std::array<BernsteinPiece, kMostHalvings + 2> stack;
  double hullSquared = 0.0;
  if (!SlopeSignPolynomial(slope.curve, span, u0, u1, slope.q, stack[0], hullSquared)) return false;
  // A piece whose hull lies farther than the best point by more than rounding could move a point out of it has
  // nothing nearer to offer.
  if (nearest.Found() && std::sqrt(hullSquared) > std::sqrt(nearest.BestSquared()) + slack) return true;
  const BernsteinPiece& whole = stack[0];
  if (JumpsAtEnd(slope.curve, u1, span) && whole.c[static_cast<unsigned>(whole.count - 1)] <= 0.0)
    nearest.Offer(std::nextafter(u1, u0));
  std::array<int, kMostHalvings + 2> depths{};
  int top = 1;
  for (int parts = 0; top > 0; ++parts) {
    // A slope that is zero throughout (the centre of a circular arc) leaves rounding noise in every part.
    if (parts > kMostParts) return false;
    --top;
    const BernsteinPiece piece = stack[static_cast<unsigned>(top)];
    const int depth = depths[static_cast<unsigned>(top)];
    const int changes = piece.SignChanges();
    if (changes == 0) continue;
    const double middle = Midway(piece.lo, piece.hi);
    if (changes == 1) {
      // One root: a foot where the slope rises through it, a farthest point where it falls. Where the slope at an
      // end of the part is zero or within rounding of it, or the evaluation disagrees with the polynomial on its
      // sign, the part is halved further: the root inside then parts from that end.
      if (!piece.Rises()) continue;
      double slopeLo = 0.0;
      double slopeHi = 0.0;
      if (piece.EndsAreSigned() && slope(piece.lo, slopeLo, span) == kGeoOk &&
          slope(piece.hi, slopeHi, span) == kGeoOk && slopeLo < 0.0 && slopeHi > 0.0) {
        for (const double u : RefineFoot(slope, piece.lo, piece.hi, slopeLo, slopeHi)) nearest.Offer(u);
        continue;
      }
    }
    if (depth >= kMostHalvings || !(middle > piece.lo && middle < piece.hi)) {
      // Far from zero the part's ends may be neighbouring parameters, with the root between them: either may be the
      // nearer.
      nearest.Offer(middle);
      nearest.Offer(piece.lo);
      nearest.Offer(piece.hi);
      continue;
    }
    BernsteinPiece& left = stack[static_cast<unsigned>(top)];
    BernsteinPiece& right = stack[static_cast<unsigned>(top + 1)];
    piece.Halve(left, right);
    // A root on the halving point is the end of both halves, where neither counts it.
    if (left.c[static_cast<unsigned>(left.count - 1)] == 0.0) nearest.Offer(middle);
    depths[static_cast<unsigned>(top)] = depths[static_cast<unsigned>(top + 1)] = depth + 1;
    top += 2;
  }
  return true;
}

// Scans the piece [u0, u1] of knot span `span` in 8 x degree equal steps for the turns of the distance, where its
// slope rises through zero, and offers the refined foot of each: for spans whose polynomial cannot be formed. The
// slope at the piece's end is the span's own, one-sided where the curve turns a corner there: the next span's slope
// would hide a turn in the last step.
void ScanPiece(const DistanceSlope& slope, double u0, double u1, int span, NearestCandidate& nearest) {
  const int steps = kScanStepsPerDegree * slope.curve.Degree();
  const bool jump = JumpsAtEnd(slope.curve, u1, span);
  double previous = u0;
  double slopePrevious = 0.0;
  if (slope(u0, slopePrevious) != kGeoOk) return;
  for (int j = 1; j <= steps; ++j) {
    const bool last = j == steps;
    const double u = last ? u1 : u0 + (u1 - u0) * j / steps;
    double value = 0.0;
    if (slope(u, value, last ? span : -1) != kGeoOk) return;
    if (last && jump && value <= 0.0) nearest.Offer(std::nextafter(u1, u0));
    if (slopePrevious <= 0.0 && value >= 0.0)
      for (const double foot : RefineFoot(slope, previous, u, slopePrevious, value)) nearest.Offer(foot);
    previous = u;
    slopePrevious = value;
  }
}

}  // namespace

// ---- Spans --------------------------------------------------------------------------------------------------------

void CNURBS::SpanBreaks(double a, double b, CRealArray& breaks) const {
  breaks.Clear();
  breaks.Add(a);
  int span = 0;
  if (!IsEmpty() && b > a && knots_->SpanOf(a, span) == kGeoOk) {
    const int most = knots_->Count() * 20 + Degree() + 2;
    for (int i = span + 1, steps = 0; steps < most; ++i, ++steps) {
      const double knot = knots_->KnotAt(i);
      if (knot >= b - kSameKnot) break;
      if (knot > breaks.Last() + kSameKnot) breaks.Add(knot);
    }
  }
  if (b > breaks.Last()) breaks.Add(b);
  breaks.SetSorted(true);
}

// ---- Projection ---------------------------------------------------------------------------------------------------

GeoStatus CNURBS::ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, double /*tolerance*/,
                               double excluded) const {
  if (IsEmpty() || ControlPointCount() == 0) return kGeoInvalid;
  NearestCandidate nearest(*this, q, excluded);
  CRealArray breaks;
  PolynomialBreaks(*this, start_, end_, breaks);
  const int p = Degree();
  const int pieces = breaks.Count() - 1;
  // Each piece lies in the hull of its span's control points, and so in their box and in the cylinder about them: no
  // point of the piece is nearer to q than either. Its span is the one that starts at its first parameter: far from
  // zero a piece may hold no parameter but its ends, and its middle rounds to one of them (to the next span's start,
  // whose box then stood for it, and the search passed over the piece).
  std::vector<int> spans(static_cast<std::size_t>(std::max(pieces, 0)), -1);
  std::vector<double> reach(spans.size(), 0.0);
  double largest = std::max({std::abs(q.x), std::abs(q.y), std::abs(q.z)});
  for (int piece = 0; piece < pieces; ++piece) {
    int span = 0;
    if (knots_->SpanOf(breaks[piece], span) != kGeoOk) continue;
    spans[static_cast<std::size_t>(piece)] = span;
    double& bound = reach[static_cast<std::size_t>(piece)];
    bound = SquaredDistanceToControlBox(*this, span - p, p + 1, q, largest);
    // A box that holds q bounds nothing; the cylinder about the same points may.
    if (bound == 0.0) {
      const double pass = DistanceBelowControlCylinder(*this, span - p, p + 1, q);
      bound = pass * pass;
    }
  }
  // The pieces nearest box first. A break point lies in the box of the span that evaluates it: the piece after it,
  // the last piece for the domain's end, which is offered with the start first, so that they keep their precedence.
  // A piece's start is passed over only when its box is farther than the best point by more than rounding could move
  // an evaluated point out of its box (or its cylinder), and its feet when the box is farther at all; the pieces
  // after the first passed over lie farther still.
  const double slack = kControlBoxRounding * largest;
  nearest.Offer(breaks[0]);
  nearest.Offer(breaks.Last());
  std::vector<int> order(spans.size());
  std::iota(order.begin(), order.end(), 0);
  // A box distance that is not a number comes first and is never passed over.
  const auto key = [&](int piece) {
    const double r = reach[static_cast<std::size_t>(piece)];
    return std::isnan(r) ? 0.0 : r;
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  const DistanceSlope slope{*this, q};
  for (const int piece : order) {
    const int span = spans[static_cast<std::size_t>(piece)];
    const double box = reach[static_cast<std::size_t>(piece)];
    if (span >= 0 && std::sqrt(box) > std::sqrt(nearest.BestSquared()) + slack) break;
    if (piece > 0) nearest.Offer(breaks[piece]);
    if (span < 0 || box >= nearest.BestSquared()) continue;
    const bool inSpan = knots_->KnotAt(span) <= breaks[piece] && breaks[piece + 1] <= knots_->KnotAt(span + 1);
    if (!inSpan || !OfferFeet(slope, breaks[piece], breaks[piece + 1], span, slack, nearest))
      ScanPiece(slope, breaks[piece], breaks[piece + 1], span, nearest);
  }
  PolishNearest(start_, end_, nearest);
  if (!nearest.Found()) return kGeoNoResult;
  point = nearest.Point();
  t = nearest.Param();
  distance = std::sqrt(nearest.BestSquared());
  return kGeoOk;
}

GeoStatus CNURBS::NearestParam(const ZqGePoint3d& q, const ZqGePoint3d* /*reference*/, ZqGePoint3d& point,
                               double& t) const {
  double u = 0.0;
  double distance = 0.0;
  ZqGePoint3d foot;
  GeoStatus status = ClosestPoint(q, foot, u, distance, false);
  if (status != kGeoOk) return status;
  int pushedOut = 0;  // steps in a row that the domain ends stopped
  for (int i = 0; i < kMostFootSteps; ++i) {
    std::array<ZqGeVector3d, 3> d;
    status = EvaluateDerivatives(u, 2, d.data());
    if (status != kGeoOk) return status;
    const double wx = q.x - d[0].x;
    const double wy = q.y - d[0].y;
    const double e = d[2].x * wx + d[2].y * wy - (d[1].x * d[1].x + d[1].y * d[1].y);
    if (std::abs(e) <= kFlatFoot) return kGeoInvalid;
    const double step = std::clamp(-(d[1].x * wx + d[1].y * wy) / e, -kLargestFootStep, kLargestFootStep);
    u += kFootDamping * step;
    if (period_ != 0.0) {
      while (u >= start_ + period_) u -= period_;
      while (u < start_) u += period_;
    } else if (u < start_ || u > end_) {
      u = std::clamp(u, start_, end_);
      if (++pushedOut > 1) break;
    } else {
      pushedOut = 0;
    }
    if (std::abs(step) <= kFootSettled) break;
    if (i + 1 == kMostFootSteps) return kGeoInvalid;
  }
  status = Evaluate(u, point);
  if (status == kGeoOk) t = u;
  return status;
}

// ---- Box and tessellation -----------------------------------------------------------------------------------------

GeoStatus CNURBS::AddExtents(bool wholeCurve, bool /*skipStart*/, CExtents& extents,
                             const CTransform* transform) const {
  if (IsEmpty()) return kGeoInvalid;
  auto addControlPoints = [&](CExtents& box) {
    for (int i = 0; i < ControlPointCount(); ++i) {
      const GeoStatus status = box.Add(ControlPoint(i), transform);
      if (status != kGeoOk) return status;
    }
    return kGeoOk;
  };
  if (!wholeCurve) return addControlPoints(extents);
  CExtents controlBox;
  GeoStatus status = addControlPoints(controlBox);
  if (status != kGeoOk) return status;
  double size = 0.0;
  for (int axis = 0; axis < 3; ++axis) size = std::max(size, controlBox.Max(axis) - controlBox.Min(axis));
  CExtents curveBox;
  CNURBSExtentsCache sink(*this, curveBox, transform);
  status = TessellateWhole(kBoxChordFraction * size, transform, sink);
  if (status != kGeoOk) return addControlPoints(extents);
  extents.Add(curveBox);
  return kGeoOk;
}

GeoStatus CNURBS::Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                             CCache& sink) const {
  if (IsEmpty()) return kGeoInvalid;
  if (t0 + kExcludedWidth > t1) return kGeoOk;
  const int p = Degree();
  const int cap = std::max(1, kMostSamples / (4 * std::max(1, ControlPointCount())));
  // Samples for one span: enough that the second differences of its control polygon stay within the tolerance.
  auto samplesFor = [&](int span) {
    double most = 1.0;
    for (int a = span - p; a + 2 <= span; ++a) {
      const ZqGePoint3d& p0 = points_->GetAt(a);
      const ZqGePoint3d& p1 = points_->GetAt(a + 1);
      const ZqGePoint3d& p2 = points_->GetAt(a + 2);
      const double w0 = Weight(a), w1 = Weight(a + 1), w2 = Weight(a + 2);
      const ZqGeVector3d bend(0.5 * (p0.x + p2.x) - p1.x, 0.5 * (p0.y + p2.y) - p1.y, 0.5 * (p0.z + p2.z) - p1.z);
      const double weightBend = w1 - 0.5 * (w0 + w2);
      const double g = std::sqrt(Dot3(bend, bend) + weightBend * weightBend);
      const double scale = chordTolerance * std::max({w0, w1, w2});
      const double term = (g <= kSmallestWeight || scale < kSmallestWeight) ? 1.0 : std::floor(std::sqrt(g / scale));
      most = std::max(most, term);
    }
    return static_cast<int>(std::min<double>(most + p, cap));
  };
  ZqGePoint3d point;
  GeoStatus status = kGeoOk;
  if (!sink.OmitsStart()) {
    status = SamplePoint(*this, t0, transform, point);
    if (status == kGeoOk) status = sink.AddPoint(point, t0);
    if (status != kGeoOk) return status;
  }
  CRealArray breaks;
  SpanBreaks(t0, t1, breaks);
  for (int piece = 0; piece + 1 < breaks.Count(); ++piece) {
    const double u0 = breaks[piece];
    const double u1 = breaks[piece + 1];
    int span = 0;
    status = knots_->SpanOf(Midway(u0, u1), span);
    if (status != kGeoOk) return status;
    const int samples = samplesFor(span);
    for (int j = 1; j <= samples; ++j) {
      const double u = j == samples ? u1 : u0 + (u1 - u0) * j / samples;
      status = SamplePoint(*this, u, transform, point);
      if (status == kGeoOk) status = sink.AddPoint(point, u);
      if (status != kGeoOk) return status;
    }
  }
  return kGeoOk;
}

// ---- Seeds, breaks and corners -------------------------------------------------------------------------------------

GeoStatus CNURBS::SeedParams(CRealArray& params, const double* from, const double* to) const {
  if (IsEmpty()) return kGeoInvalid;
  const double lo = from ? *from : start_;
  const double hi = to ? *to : end_;
  double k0 = 0.0;
  double kEnd = 0.0;
  knots_->Domain(k0, kEnd);
  const double span = knots_->Span();
  const bool open = period_ == 0.0;
  GeoStatus status = kGeoOk;
  if (open && lo < k0) {
    status = params.Add(k0 - 0.5 * span);
    if (status == kGeoOk) status = params.Add(k0);
  }
  const int p = Degree();
  CRealArray breaks;
  SpanBreaks(open ? std::max(lo, k0) : lo, open ? std::min(hi, kEnd) : hi, breaks);
  for (int piece = 0; piece + 1 < breaks.Count() && status == kGeoOk; ++piece) {
    const double u0 = breaks[piece];
    const double u1 = breaks[piece + 1];
    for (int j = 1; j <= p && status == kGeoOk; ++j) status = params.Add(u0 + (u1 - u0) * j / (p + 1));
  }
  if (status == kGeoOk && open && hi > kEnd) {
    status = params.Add(kEnd);
    if (status == kGeoOk) status = params.Add(kEnd + 0.5 * span);
  }
  return status;
}

GeoStatus CNURBS::BreakParams(int /*unused*/, CRealArray*& out) const {
  out = nullptr;
  if (IsEmpty()) return kGeoInvalid;
  // Breaks where the tangent may turn: knots whose run reaches the degree.
  constexpr int kTangentContinuity = 1;
  CRealArray* found = nullptr;
  const GeoStatus status = knots_->BreakParams(start_, end_, kTangentContinuity, found);
  if (status != kGeoOk) return status;
  std::unique_ptr<CRealArray> breaks(found);
  if (period_ == 0.0) {
    // An open curve breaks at both ends of its domain, narrowed or not.
    if (breaks->Count() == 0 || std::abs((*breaks)[0] - start_) > kSameKnot) breaks->InsertAt(start_, 0);
    if (std::abs(breaks->Last() - end_) > kSameKnot) breaks->Add(end_);
  }
  out = breaks.release();
  return kGeoOk;
}

GeoStatus CNURBS::NextCorner(double t, double& next) const {
  next = end_;
  if (IsEmpty()) return kGeoInvalid;
  const int p = Degree();
  int span = 0;
  GeoStatus status = knots_->SpanOf(t, span);
  if (status != kGeoOk) return status;
  const int most = knots_->Count() * 20 + p + 2;
  for (int i = span + 1, steps = 0; steps < most; ++steps) {
    const double value = knots_->KnotAt(i);
    if (value >= end_ - kInsideDomain) break;
    int last = i;
    while (std::abs(knots_->KnotAt(last + 1) - value) <= kSameKnot && last - i < p + 1) ++last;
    const int multiplicity = last - i + 1;
    if (value > t + kInsideDomain && multiplicity >= p) {
      bool corner = multiplicity > p;
      if (!corner) {
        ZqGeVector3d incoming = Sub3(ControlPoint(i - 1), ControlPoint(i - 2));
        ZqGeVector3d outgoing = Sub3(ControlPoint(i), ControlPoint(i - 1));
        if (Normalize3(incoming) == kGeoOk && Normalize3(outgoing) == kGeoOk) {
          const ZqGeVector3d turn = Cross3(incoming, outgoing);
          corner = std::sqrt(Dot3(turn, turn)) > kStraightTurn || Dot3(incoming, outgoing) < 0.0;
        }
      }
      if (corner) {
        next = value;
        return kGeoOk;
      }
    }
    i = last + 1;
  }
  return kGeoNoResult;
}

GeoStatus CNURBS::CheckOffsetCurvature(double distance, int /*unused1*/, int /*unused2*/,
                                       const ZqGeVector3d* normal) const {
  if (Degree() < 1) return kGeoBadInput;
  if (std::abs(distance) <= kInsideDomain) return kGeoOk;
  const double limit = 1.0 / distance;
  const int samples = kCurvatureSamplesPerDegree * Degree();
  CRealArray breaks;
  SpanBreaks(start_, end_, breaks);
  for (int piece = 0; piece + 1 < breaks.Count(); ++piece) {
    const double u0 = breaks[piece];
    const double u1 = breaks[piece + 1];
    for (int j = 0; j <= samples; ++j) {
      if (j == samples && piece + 2 < breaks.Count()) break;  // the next span starts here
      const double u = u0 + (u1 - u0) * j / samples;
      double curvature = 0.0;
      if (Curvature(u, curvature, normal) != kGeoOk || std::abs(curvature) >= 1e30) continue;
      if (curvature * limit > 0.0 && std::abs(curvature) >= std::abs(limit)) return kGeoOutOfRange;
    }
  }
  return kGeoOk;
}

GeoStatus CNURBS::ToLine(int& count, CCurve*& out) {
  ++count;
  double corner = 0.0;
  const GeoStatus status = NextCorner(StartParam(), corner);
  if (status == kGeoNoResult) {
    out = this;
    return kGeoNoResult;
  }
  if (status != kGeoOk) {
    out = nullptr;
    return status;
  }
  std::unique_ptr<CCurve> first(Clone());
  if (!first) {
    out = nullptr;
    return kGeoOutOfMemory;
  }
  TrimStart(corner);
  first->TrimEnd(corner);
  out = first.release();
  return kGeoOk;
}

// ---- Self-intersections ---------------------------------------------------------------------------------------------

GeoStatus CNURBS::SelfIntersections(CRealArray& params, double tolerance) const {
  if (IsEmpty()) return kGeoInvalid;
  const int p = Degree();
  const int k = p + 1;
  CRealArray breaks;
  SpanBreaks(start_, end_, breaks);
  const int pieces = breaks.Count() - 1;
  // The control boxes of the pieces, for the overlap test.
  std::vector<CExtents> boxes(static_cast<std::size_t>(std::max(0, pieces)));
  std::vector<int> spans(boxes.size());
  for (int b = 0; b < pieces; ++b) {
    int span = 0;
    if (knots_->SpanOf(Midway(breaks[b], breaks[b + 1]), span) != kGeoOk) return kGeoInvalid;
    spans[static_cast<std::size_t>(b)] = span;
    for (int i = span - p; i <= span; ++i) boxes[static_cast<std::size_t>(b)].Add(ControlPoint(i));
  }
  for (int b = 0; b < pieces; ++b) {
    for (int e = 0; e < pieces; ++e) {
      const std::size_t sb = static_cast<std::size_t>(b), se = static_cast<std::size_t>(e);
      if (std::abs(spans[sb] - spans[se]) > p && !boxes[sb].Overlaps(boxes[se], true)) continue;
      const double u0 = breaks[b], h1 = (breaks[b + 1] - u0) / k;
      const double v0 = breaks[e], h2 = (breaks[e + 1] - v0) / k;
      for (int j = 1; j < k; ++j) {
        for (int i = 1; i < k; ++i) {
          double t1 = 0.0;
          double t2 = 0.0;
          const GeoStatus status = RefineIntersection(*this, *this, u0 + j * h1, v0 + i * h2, t1, t2, tolerance);
          if (status == kGeoNoResult) continue;
          if (status != kGeoOk) return status;
          // A pair that meets at one place of the curve is the trivial solution.
          ZqGePoint3d middle;
          ZqGeVector3d speed;
          if (EvaluateWithTangent(Midway(t1, t2), middle, speed) == kGeoOk &&
              std::sqrt(Dot3(speed, speed)) * std::abs(t2 - t1) <= tolerance)
            continue;
          int index = 0;
          GeoStatus added = params.AddUnique(t1, kSameSelfCrossing, index);
          if (added == kGeoOk) added = params.AddUnique(t2, kSameSelfCrossing, index);
          if (added != kGeoOk) return added;
        }
      }
    }
  }
  const double length = end_ - start_;
  if (std::abs(Period() - length) <= kInsideDomain * length) return kGeoOk;
  // Each end against the rest of the curve: its own parameter is excluded, so only another part can answer.
  for (double own : {start_, end_}) {
    ZqGePoint3d end;
    if (Evaluate(own, end) != kGeoOk) continue;
    ZqGePoint3d foot;
    double t = 0.0;
    double distance = 0.0;
    if (ProjectPoint(end, foot, t, distance, tolerance, own) != kGeoOk || !(distance < tolerance)) continue;
    int index = 0;
    GeoStatus added = params.AddUnique(own, kSameSelfCrossing, index);
    if (added == kGeoOk) added = params.AddUnique(t, kSameSelfCrossing, index);
    if (added != kGeoOk) return added;
  }
  return kGeoOk;
}

// ---- Integrals and arc length -----------------------------------------------------------------------------------

GeoStatus CNURBS::Integrate(const CRealFunction& function, double a, double b, double& value) const {
  if (IsEmpty()) return kGeoInvalid;
  value = 0.0;
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  if (period_ == 0.0) {
    double k0 = 0.0;
    double kEnd = 0.0;
    knots_->Domain(k0, kEnd);
    if (lo < k0 - kInsideDomain || hi > kEnd + kInsideDomain) return kGeoBadInput;
  }
  const double sign = b < a ? -1.0 : 1.0;
  CRealArray breaks;
  SpanBreaks(lo, hi, breaks);
  double sum = 0.0;
  for (int piece = 0; piece + 1 < breaks.Count(); ++piece) {
    double part = 0.0;
    const GeoStatus status = CCurve::Integrate(function, breaks[piece], breaks[piece + 1], part);
    sum += part;
    if (status != kGeoOk) {
      value = sign * sum;
      return status;
    }
  }
  value = sign * sum;
  return kGeoOk;
}

GeoStatus CNURBS::Reparametrize(double a, double b, CCurve*& out) const {
  out = nullptr;
  if (IsEmpty()) return kGeoInvalid;
  const int p = Degree();
  const CSpeed speed(*this);
  CRealArray nodes;
  CRealArray lengths;
  CRealArray slopes;
  double slope = 0.0;
  GeoStatus status = speed.ReciprocalValue(a, slope);
  if (status != kGeoOk) return status;
  nodes.Add(a);
  lengths.Add(0.0);
  slopes.Add(slope);
  CRealArray breaks;
  SpanBreaks(a, b, breaks);
  for (int piece = 0; piece + 1 < breaks.Count(); ++piece) {
    const double c = breaks[piece];
    const double e = breaks[piece + 1];
    if (e - c < kInsideDomain || p < 1) continue;
    const double h = (e - c) / p;
    for (int j = 1; j <= p; ++j) {
      const double from = nodes.Last();
      const double to = j == p ? e : from + h;
      double part = 0.0;
      status = Integrate(speed, from, to, part);
      if (status == kGeoOk) status = speed.ReciprocalValue(to, slope);
      if (status == kGeoOk) status = nodes.Add(to);
      if (status == kGeoOk) status = lengths.Add(lengths.Last() + part);
      if (status == kGeoOk) status = slopes.Add(slope);
      if (status != kGeoOk) return status;
    }
  }
  auto function = std::make_unique<CRationalFunction>(lengths, nodes, slopes, status);
  if (status != kGeoOk) return status;
  out = new CMappedCurve(this, function.release());
  return kGeoOk;
}

// ---- Approximation of other curves --------------------------------------------------------------------------------

GeoStatus CNURBS::InterpolateAtGreville(const CCurve& source, int first, int count) {
  const int p = Degree();
  const int n = ControlPointCount();
  if (count < 1) return kGeoOk;
  const bool periodic = period_ != 0.0 || !knots_->IsOpen();
  const bool rational = weights_ != nullptr;
  GeoStatus status = kGeoOk;
  // The collocation system: full when small, else banded, bordered for the wrapped rows of a periodic curve.
  std::unique_ptr<CFullSqArray> full;
  std::unique_ptr<CBandedArray> band;
  std::unique_ptr<CAugmentedArray> bordered;
  CRealSqArray* system = nullptr;
  if (count < 2 * p + 1) {
    full = std::make_unique<CFullSqArray>(count, status);
    system = full.get();
  } else if (periodic && count == n) {
    band = std::make_unique<CBandedArray>(count - p, p, status);
    if (status == kGeoOk) bordered = std::make_unique<CAugmentedArray>(band.get(), p, status);
    system = bordered.get();
  } else {
    band = std::make_unique<CBandedArray>(count, p, status);
    system = band.get();
  }
  if (status != kGeoOk) return status;
  CPointArray rhs(count, status);
  if (status != kGeoOk) return status;
  CRealArray weightRhs(count, status);
  if (status != kGeoOk) return status;
  double domainStart = 0.0;
  double domainEnd = 0.0;
  knots_->Domain(domainStart, domainEnd);
  const double span = knots_->Span();
  BasisValues basis{};
  for (int r = 0; r < count; ++r) {
    const int j = first + r;
    double greville = 0.0;
    for (int i = 1; i <= p; ++i) greville += knots_->KnotAt(j + i);
    greville /= p;
    double at = greville;
    if (periodic && span > 0.0) {
      while (at > domainEnd) at -= span;
      while (at < domainStart) at += span;
    }
    ZqGePoint3d value;
    double weight = 1.0;
    status = rational ? source.EvaluateWeighted(at, value, weight) : source.Evaluate(at, value);
    if (status != kGeoOk) return status;
    int knotSpan = 0;
    status = knots_->SpanOf(at, knotSpan);
    if (status != kGeoOk) return status;
    knots_->EvaluateBasis(knotSpan, at, basis.data(), nullptr, nullptr);
    ZqGeVector3d right = AsVector3(value);
    for (int l = 0; l <= p; ++l) {
      const double b = basis[static_cast<std::size_t>(l)];
      if (b == 0.0) continue;
      int index = (knotSpan - p + l) % n;
      if (index < 0) index += n;
      int column = (index - first) % n;
      if (column < 0) column += n;
      if (column < count) {
        *system->Element(r, column) += b;
      } else {
        right = Sub3(right, Scale3(AsVector3(points_->GetAt(index)), b));
        weight -= b * Weight(index);
      }
    }
    rhs.At(r) = AsPoint3(right);
    weightRhs[r] = weight;
  }
  status = system->Factorize();
  if (status == kGeoOk) status = system->SolvePoints(rhs);
  if (status == kGeoOk && rational) status = system->Solve(weightRhs);
  if (status != kGeoOk) return status;
  for (int r = 0; r < count; ++r) {
    points_->At(first + r) = rhs.At(r);
    if (rational) (*weights_)[(first + r) % n] = weightRhs[r];
  }
  return kGeoOk;
}

CNURBS::CNURBS(const CCurve& curve, double tolerance, GeoStatus& status) {
  if (!curve.IsBounded()) {
    status = kGeoBadInput;
    return;
  }
  CKnots* knots = nullptr;
  status = curve.ApproximationKnots(tolerance, knots);
  if (status != kGeoOk) {
    delete knots;
    Reset();
    return;
  }
  knots_.reset(knots);
  const int n = knots_->Count();
  points_ = std::make_unique<CControlPoints>(n, status);
  if (status == kGeoOk && n < 2) status = kGeoBadKnotVector;
  if (status == kGeoOk) {
    knots_->DomainAndPeriod(start_, end_, period_);
    if (knots_->IsOpen()) {
      if (n < 4) status = kGeoBadKnotVector;
      ZqGePoint3d startPoint, endPoint;
      ZqGeVector3d startTangent, endTangent;
      const double s = curve.StartParam();
      const double e = curve.EndParam();
      if (status == kGeoOk) status = curve.EvaluateWithTangent(s, startPoint, startTangent);
      if (status == kGeoOk) status = curve.EvaluateWithTangent(e, endPoint, endTangent);
      if (status == kGeoOk) {
        points_->At(0) = startPoint;
        points_->At(1) = startPoint + Scale3(startTangent, (knots_->KnotAt(4) - s) / 3.0);
        points_->At(n - 1) = endPoint;
        points_->At(n - 2) = endPoint + Scale3(endTangent, (knots_->KnotAt(n - 1) - e) / 3.0);
        if (n > 4) status = InterpolateAtGreville(curve, 2, n - 4);
      }
    } else {
      status = InterpolateAtGreville(curve, 0, n);
    }
  }
  if (status == kGeoOk) status = Validate();
  if (status != kGeoOk) {
    Reset();
    return;
  }
  planar_ = curve.IsPlanar();
}
