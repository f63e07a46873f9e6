// The read-only operations of the NURBS curve: range, evaluation, parameter of a point, closedness, planarity,
// linearity, degeneracy, equality, arc length, sampling and the box.

#include <KvGe/GkError.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGePosition3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlane.h"
#include "nurbs/GkGe_NurbCurve3dImpl.h"

namespace {

// Gauss-Legendre nodes and weights on [-1, 1], seven points: exact for polynomials up to degree 13.
constexpr std::array<double, 7> kGaussNodes = {-0.9491079123427585, -0.7415311855993945, -0.4058451513773972, 0.0,
                                               0.4058451513773972,  0.7415311855993945,  0.9491079123427585};
constexpr std::array<double, 7> kGaussWeights = {0.1294849661688697, 0.2797053914892766, 0.3818300505051189,
                                                 0.4179591836734694, 0.3818300505051189, 0.2797053914892766,
                                                 0.1294849661688697};
// Halving a span for the arc length stops when the two halves agree with the whole to this fraction, or within the
// rounding of the speed. Every piece that does not agree is halved down to kLengthSureDepth; below it, pieces are
// halved on to kLengthMaxDepth while the span has halvings of kLengthDeeperHalvings left. Where weights far apart
// crowd nearly all of a span's length into a sliver of its parameters (weights 0.5, 30.5 and 8.25e6 put 99% of it
// within the span's first 1/200, turning about 2^-12 from its start), the pieces about the sliver go as deep as it
// needs. The speed comes from differences of control points: it is off by a few roundings of their size over the
// knot span's width, far more than the fraction where the curve lies far from the origin for its size.
constexpr double kLengthRelative = 1e-14;
constexpr double kSpeedRoundings = 64.0;
constexpr int kLengthSureDepth = 12;
constexpr int kLengthMaxDepth = 48;
constexpr int kLengthDeeperHalvings = 256;
// The length asks for the speed and for its change (where the curve slows down most).
constexpr int kLengthDerivatives = 2;
// A piece's chord is known to this many roundings of its ends' coordinates.
constexpr double kChordRoundings = 16.0;
// The fractions of a piece in from either end through which its shortest path also runs: far enough in that a point
// resting on a weight more than the precision below its neighbours' has been left, near enough that the way from
// there adds nothing that counts.
constexpr std::array<double, 2> kSliverFractions{0x1p-40, 0x1p-20};
// The slowest points of a knot span are looked for in this many steps per order, and placed by this many halvings
// (past the 53 bits of a double's mantissa).
constexpr int kSlowestScanStepsPerOrder = 4;
constexpr int kSlowestHalvings = 60;
// The nearest point's parameter is moved to a nearer neighbour in at most this many steps (they double from one
// parameter while they come nearer).
constexpr int kMostNeighbourSteps = 128;
// The library takes two parameters for one when they differ by no more than the first, relative to the larger of
// their magnitudes and 1; a slowest point is kept this many such resolutions off the ends of its span.
constexpr double kLibraryParameterResolution = 1e-12;
constexpr double kResolutionsOffTheEnds = 2.0;
// Knots closer than the second (relative to their range) are crowded; the point search then follows the curve's own
// sampling, as closely as on a copy of unit size scaled about the point, and at least to the first tolerance. So it
// does when the curve's weights lie so far apart that, with the heaviest scaled to the third (a power of two), the
// lightest would be taken for zero. Elsewhere it samples each knot span this many times.
constexpr double kSmallestScaledEps = 1e-15;
constexpr double kCrowdedKnots = 1e-9;
constexpr int kMostSearchedWeightExponent = 64;
constexpr int kSamplesPerSpan = 32;
constexpr int kGoldenSteps = 60;
// A rational span whose weights lie far apart makes its moves next to its ends, within parameters that shrink with
// the ratio of the weights (a quadratic whose middle weight is 1e7 times its first goes most of the way to its middle
// control point within 1e-7 of its range, and rests there): evenly spaced samples miss them. Already a ratio of 40
// puts the move into the last hundredth of a span, between its last two evenly spaced samples. Where its weights
// differ by more than this factor, a span is also sampled at shrinking distances from each end, eight to a halving:
// a move that spans a few halvings then gets samples all along it, not two or three.
constexpr double kEvenlySampledWeightRatio = 4.0;
constexpr double kTowardsEndsStep = 0.91700404320467122;  // 2^(-1/8)
// The search that follows the curve's own sampling halves such a span towards each end at most this many times: past
// the least exponent of a double and its digits, where the parameter next to any end has been reached.
constexpr int kMostEndHalvings = 1100;
// The search for a foot samples each knot span that could hold a nearer point than the best foot so far (its
// control points' box comes nearer to the point than that foot, by more than this many roundings of the box's
// distance) and steps to the feet between its samples by the tangent. It needs no allocation: the spline library's
// searches lose memory when one of their allocations fails, and take the failure for a fault of their own. It stops
// after this many steps: halving the bracket about a foot at least every other step, it reaches the resolution of
// the parameters within about a hundred.
constexpr double kBoxDistanceRoundings = 64.0;
// A span whose box comes no nearer than the best foot less this many roundings of that foot's distance could hold a
// foot nearer only by the rounding: from a point as far again as the curve lies from the origin, every span is that
// near, and each would be searched.
constexpr double kFootDistanceRoundings = 2 * kBoxDistanceRoundings;
// A span whose control points' box holds the point may still be passed over where the box of its Bezier points lies
// no nearer than the best foot by more than this many roundings of the coordinates per order.
constexpr double kBezierRoundings = 16.0;
constexpr int kMostFootSteps = 240;
// A gap between two samples over which the curve turns by more than a quarter turn is halved, at most this many times
// over (a cusp or a stop keeps turning however closely it is looked at).
constexpr int kMostTurnHalvings = 40;
// Control points farther from the origin than this (squared) are sampled moved next to it, and a curve whose
// control points span more than the second (where the sampling's squares of lengths overflow) scaled to unit size.
constexpr double kFarSquared = 1e20;
constexpr double kLargestSampledSize = 1e100;
// Sampling tolerances: a thousandth of the extent when none is given, never below this fraction of the extent nor
// below an absolute floor.
constexpr double kDefaultSampleFraction = 1e-3;
constexpr double kMinSampleFraction = 1e-8;
constexpr double kMinSampleEps = 5e-10;
// The box is sampled to this fraction of the control points' extent below unit size, with no absolute floor, so that
// it is as tight on a curve of size 1e-6 as on one of unit size; above unit size to this length, or the sampling's
// own floor of a fraction of the extent.
constexpr double kBoxSampleFraction = 1e-6;
constexpr double kBoxUnitSize = 1.0;
// The sampling tests a piece for flatness at three inner points, which a whole knot span can lie between (a curve
// that rests on repeated control points and then leaves them): where a chord passes over knots, each knot span under
// it is sampled on its own, over the record's range and over one period beyond it for a closed curve.
constexpr int kSampledTurns = 2;

// The spline library takes a weight sum within 1e-12 of zero for zero and then leaves the point undivided by it (the
// weighted point comes back, far from the curve, as the last point of a span whose end weight is 6e-14). Points
// near control points whose weights lie below this are evaluated on a copy with heavier weights.
constexpr double kLightWeight = 0x1p-30;

// Next to a weight far lighter than its neighbours the curve leaves it within a sliver of the span's parameters, over
// which the spline library's evaluation loses the parameter against the span's ends: a cubic of weights 1 and 1e12
// came back 5e-6 off at 1e-12 of its span, and at its first point at 1e-20. Points of a span whose weights lie more
// than this factor apart are evaluated by de Boor's algorithm, whose blends keep such parameters.
constexpr double kLopsidedSpanRatio = 0x1p8;

// The knot span [u[i], u[i + 1]) of a record that holds t (within its range), with p <= i < count.
int spanHolding(const sisl::CurveData& d, double t) {
  const int p = d.order - 1;
  const double* u = d.knots;
  return std::clamp(static_cast<int>(std::upper_bound(u + p + 1, u + d.count, t) - u) - 1, p, d.count - 1);
}

// The lightest weight of a rational record, and the lightest that its point at t (within its range) depends on: those
// of the knot span that holds t, and the next one's, for the library moves a parameter within its resolution of a knot
// onto the knot. The weight sum there is a mean of these weights, and no smaller than the lightest.
double lightestWeight(const sisl::CurveData& d) {
  double lightest = std::numeric_limits<double>::infinity();
  for (int j = 0; j < d.count; ++j)
    lightest = std::min(lightest, d.weighted[static_cast<std::ptrdiff_t>(j) * (d.dimension + 1) + d.dimension]);
  return lightest;
}

double lightestWeightNear(const sisl::CurveData& d, double t) {
  const int i = spanHolding(d, t);
  double lightest = std::numeric_limits<double>::infinity();
  for (int j = i - (d.order - 1); j <= std::min(i + 1, d.count - 1); ++j)
    lightest = std::min(lightest, d.weighted[static_cast<std::ptrdiff_t>(j) * (d.dimension + 1) + d.dimension]);
  return lightest;
}

// The ratio of the heaviest to the lightest weight that the knot span holding t depends on; 1 for a polynomial.
double weightRatioNear(const sisl::CurveData& d, double t) {
  if (!d.rational) return 1.0;
  const int i = spanHolding(d, t);
  double lightest = std::numeric_limits<double>::infinity(), heaviest = 0.0;
  for (int j = i - (d.order - 1); j <= i; ++j) {
    const double w = d.weighted[static_cast<std::ptrdiff_t>(j) * (d.dimension + 1) + d.dimension];
    lightest = std::min(lightest, w);
    heaviest = std::max(heaviest, w);
  }
  return heaviest / lightest;
}

// The narrowest knot span that is not empty among the spans from the one holding `from` to the one holding `to`
// (both within the range); infinity where all are empty.
double narrowestSpan(const sisl::CurveData& d, double from, double to) {
  double narrowest = std::numeric_limits<double>::infinity();
  for (int i = spanHolding(d, from); i <= spanHolding(d, to); ++i) {
    const double width = d.knots[i + 1] - d.knots[i];
    if (width > 0.0) narrowest = std::min(narrowest, width);
  }
  return narrowest;
}

// The narrowest span that the point at t and its derivatives depend on: the one holding t and the next one, as for
// the lightest weight.
double narrowestSpanNear(const sisl::CurveData& d, double t) {
  const int i = spanHolding(d, t);
  return narrowestSpan(d, d.knots[i], d.knots[std::min(i + 1, d.count - 1)]);
}

// The power of two by which a rational record's weighted points are scaled so that `lightest` becomes at least 1, or
// as near to 1 as the largest weighted point allows without coming within kHeavierHeadroom binary orders of overflow
// (a point is a mean of weighted points: weights from 2.25 down to 5e-308 cannot all be scaled by 2^1021, but 2^990
// lifts the lightest well above the library's zero). Zero where `lightest` is not light or nothing can be scaled.
//
// The library's derivatives of a rational curve start from those of its weighted points, which are differences of
// weighted points over the knot spans, times the degree, once per derivative: on spans no narrower than `narrowest`,
// each derivative is at most 2 x degree / narrowest times the one before. It then takes away products of the weight
// sum's derivatives with the curve's point, which lies among the control points. Room is left for both, for up to
// `derivatives` derivatives, or the scaled derivatives overflow and the curve's come back as NaN (a weight of 7.5e-310
// beside one of 3.4e-5, on a span 1.5e-5 wide, scaled by 2^1027 to bring the lightest to 1).
constexpr int kHeavierHeadroom = 4;

int heavierExponent(const sisl::CurveData& d, double lightest, int derivatives = 0,
                    double narrowest = std::numeric_limits<double>::infinity()) {
  if (!(lightest < kLightWeight) || !(lightest > 0.0)) return 0;
  const int stride = d.dimension + 1;
  double largest = 0.0, heaviest = 0.0, farthest = 0.0;
  for (int j = 0; j < d.count; ++j) {
    const double* c = d.weighted + static_cast<std::ptrdiff_t>(j) * stride;
    for (int a = 0; a < stride; ++a) largest = std::max(largest, std::abs(c[a]));
    heaviest = std::max(heaviest, c[d.dimension]);
    for (int a = 0; a < d.dimension; ++a)
      farthest = std::max(farthest, std::abs(d.coefficients[static_cast<std::ptrdiff_t>(j) * d.dimension + a]));
  }
  // Beyond the degree the weighted points' derivatives vanish.
  const int orders = std::min(derivatives, d.order - 1);
  if (orders > 0) largest = std::max(largest, heaviest * farthest);
  if (!std::isfinite(largest)) return 0;
  int room = std::numeric_limits<double>::max_exponent - 1 - kHeavierHeadroom - std::ilogb(largest);
  if (orders > 0) {
    if (!std::isfinite(narrowest)) return 0;
    // Binary orders gained per derivative, rounded up: the exponent of 2 x degree, plus one, less that of the span.
    // Over spans wider than that a derivative is smaller than the weighted points, which still need their room: the
    // room never grows (it grew by 19 a derivative over spans of 6e6, and weighted points of 1e306 scaled by 2^22
    // overflowed, and stayed infinite when scaled back).
    const int growth = std::max(0, std::ilogb(2.0 * (d.order - 1)) + 1 - std::ilogb(narrowest));
    for (int k = 0; k < orders && room > 0; ++k) room -= growth;
  }
  return std::max(0, std::min(-std::ilogb(lightest), room));
}

// A copy of a rational record whose weights are scaled by a power of two so that `lightest` becomes at least 1 (room
// left for `derivatives` derivatives on spans no narrower than `narrowest`): a common factor of the weights leaves the
// curve as it is, and a power of two changes only their exponents. Null where `lightest` is not light, or where no
// weighted point can be scaled up without overflow.
sisl::Curve heavierCopy(const sisl::CurveData& d, double lightest, int derivatives, double narrowest) {
  const int exponent = d.rational ? heavierExponent(d, lightest, derivatives, narrowest) : 0;
  if (exponent <= 0) return sisl::Curve();
  const int stride = d.dimension + 1;
  std::vector<double> heavier(d.weighted, d.weighted + static_cast<std::ptrdiff_t>(d.count) * stride);
  for (double& c : heavier) c = std::ldexp(c, exponent);
  return sisl::create(d.count, d.order, d.knots, heavier.data(), true, d.dimension);
}

// The point and velocity at u of the piece of a record over its knot span [knots[k], knots[k + 1]] (a span of
// positive width), by de Boor's algorithm on the weighted points; at the span's ends, the limits from within it.
// Each blend takes both of its factors as quotients of knot differences, so that every term keeps its relative
// precision and the weight sum, a sum of positive terms, never cancels. The spline library's basis values are off by
// a rounding of 1, which weights lying farther apart than the precision magnify beyond the curve: a quadratic whose
// middle weight is 1e155 times its ends' starts there at its middle control point, and has the speed of its start
// at parameters up to 1e138 of a range of 3e155. The velocity is p / width (w0 / w) (w1 / w) (Q1 - Q0), where Q0
// and Q1 are the last two de Boor points, w0 and w1 their weights and w the point's: it forms no difference of
// weighted points and no square of a weight. The same without the division by the width is the velocity along the
// span's own fraction from 0 to 1: the size of the curve, whatever the width, where the velocity itself underflows
// for a tiny curve on a wide span (points of 1e-23 on a span of 1e300 move at 1e-323, of which only the first digit
// is kept) or overflows for a large one on a narrow span. The parameter is `u + offset`: a parameter far from zero
// for the span's width rounds to a coarse grid (knots near 3e15 are half a unit apart, three steps across a span of
// 1.5), which the offset from the span's start, added to differences of knots, does not. The length takes a polynomial
// span's points about its first one (`aboutFirstPoint`): differences of nearby coordinates are exact, so that the de
// Boor points, and the velocity that is their difference, keep their digits where the curve lies far out for its size
// (points near 1e6 a millionth apart, whose velocity was off by a ten-thousandth). Weighted points keep their place:
// weights of 4.9e-324 would round the weighted differences to their spacing.
struct SpanJet {
  std::array<double, 3> point{};
  std::array<double, 3> velocity{};
  std::array<double, 3> velocityAlongSpan{};
};

constexpr int kJetOrderOnStack = 16;

// The largest extent in any coordinate of the control points that shape knot span `k`.
double spanSpread(const sisl::CurveData& d, int k) {
  double spread = 0.0;
  for (int a = 0; a < d.dimension; ++a) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (int j = k - d.order + 1; j <= k; ++j) {
      const double c = d.coefficients[static_cast<std::ptrdiff_t>(j) * d.dimension + a];
      lo = std::min(lo, c);
      hi = std::max(hi, c);
    }
    spread = std::max(spread, hi - lo);
  }
  return spread;
}

SpanJet jetInSpan(const sisl::CurveData& d, int k, double u, double offset = 0.0, bool aboutFirstPoint = false) {
  using Weighted = std::array<double, 4>;  // weighted coordinates, then the weight
  const int p = d.order - 1;
  const int stride = d.rational ? d.dimension + 1 : d.dimension;
  const double* const source = d.rational ? d.weighted : d.coefficients;
  const double* const t = d.knots;
  std::array<Weighted, kJetOrderOnStack> onStack{};
  std::vector<Weighted> large;
  Weighted* h = onStack.data();
  if (d.order > kJetOrderOnStack) {
    large.resize(static_cast<std::size_t>(d.order));
    h = large.data();
  }
  std::array<double, 3> origin{};
  if (aboutFirstPoint && !d.rational) {
    for (int a = 0; a < d.dimension; ++a) origin[a] = source[static_cast<std::ptrdiff_t>(k - p) * stride + a];
    for (int j = 0; j <= p; ++j)
      for (int a = 0; a < d.dimension; ++a)
        if (!std::isfinite(source[static_cast<std::ptrdiff_t>(k - p + j) * stride + a] - origin[a])) origin = {};
  }
  for (int j = 0; j <= p; ++j) {
    const double* c = source + static_cast<std::ptrdiff_t>(k - p + j) * stride;
    h[j] = {0.0, 0.0, 0.0, d.rational ? c[d.dimension] : 1.0};
    for (int a = 0; a < d.dimension; ++a) h[j][a] = c[a] - origin[a];
  }
  SpanJet jet;
  Weighted before{}, after{};
  for (int r = 1; r <= p; ++r) {
    if (r == p) {
      before = h[p - 1];
      after = h[p];
    }
    for (int j = p; j >= r; --j) {
      const int i = k - p + j;
      const double width = t[i + p + 1 - r] - t[i];
      const double alpha = ((u - t[i]) + offset) / width;
      const double beta = ((t[i + p + 1 - r] - u) - offset) / width;
      for (int a = 0; a < 4; ++a) h[j][a] = beta * h[j - 1][a] + alpha * h[j][a];
    }
  }
  const double w = h[p][3];
  for (int a = 0; a < d.dimension; ++a) jet.point[a] = h[p][a] / w + origin[a];
  if (p == 0) return jet;
  const double rate = p / (t[k + 1] - t[k]) * (before[3] / w) * (after[3] / w);
  const double rateAlongSpan = p * (before[3] / w) * (after[3] / w);
  for (int a = 0; a < d.dimension; ++a) {
    const double step = after[a] / after[3] - before[a] / before[3];
    jet.velocity[a] = rate * step;
    jet.velocityAlongSpan[a] = rateAlongSpan * step;
  }
  return jet;
}

// Knot span `k` of a record (a span of positive width) as a record of its own, its parameters moved to start at zero
// and scaled by a power of two to a width from 1 to 2: the derivatives there are those along the span, of the
// curve's size whatever the span's width, where those of the record underflow for a tiny curve on a wide span (the
// second derivative of points of 1e-23 on a span of 1e300 is 1e-623) or overflow for a large one on a narrow span.
struct SpanRecord {
  sisl::Curve curve;
  double start = 0.0;
  int exponent = 0;

  /// The record's parameter for the parameter `u` of the span.
  double at(double u) const { return std::ldexp(u - start, -exponent); }
};

SpanRecord spanRecord(const sisl::CurveData& d, int k) {
  const int p = d.order - 1;
  SpanRecord span;
  span.start = d.knots[k];
  span.exponent = std::ilogb(d.knots[k + 1] - d.knots[k]);
  std::vector<double> knots(static_cast<std::size_t>(2 * d.order));
  for (int j = 0; j < 2 * d.order; ++j) knots[j] = span.at(d.knots[k - p + j]);
  const int stride = d.rational ? d.dimension + 1 : d.dimension;
  const double* const source = d.rational ? d.weighted : d.coefficients;
  span.curve = sisl::create(d.order, d.order, knots.data(), source + static_cast<std::ptrdiff_t>(k - p) * stride,
                            d.rational, d.dimension);
  return span;
}

// The largest binary exponent among the first `count` values; 0 where all are zero.
int largestExponent(const double* values, int count) {
  double largest = 0.0;
  for (int j = 0; j < count; ++j) largest = std::max(largest, std::abs(values[j]));
  return largest > 0.0 ? std::ilogb(largest) : 0;
}

bool finitePoint(const GkGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void appendSample(const GkGePoint3d& point, double parameter, GkArray<GkGePoint3d>& points,
                  GkArray<double>* parameters) {
  points.append(point);
  if (parameters != nullptr) parameters->append(parameter);
}

// Return codes of the plane fit through control points.
enum PlaneFit { kPlaneFound = 0, kPlaneOnPoints = 12, kPlaneLinear = 13, kPlanePoint = 14 };

PlaneFit planeThroughPoints(const std::vector<GkGePoint3d>& points, GkGePlane& plane, const GkGeTol& tol) {
  if (points.empty()) return kPlaneLinear;
  std::array<int, 3> lowest = {0, 0, 0}, highest = {0, 0, 0};
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const double c[3] = {points[i].x, points[i].y, points[i].z};
    for (int a = 0; a < 3; ++a) {
      const double lo[3] = {points[lowest[a]].x, points[lowest[a]].y, points[lowest[a]].z};
      const double hi[3] = {points[highest[a]].x, points[highest[a]].y, points[highest[a]].z};
      if (c[a] < lo[a]) lowest[a] = i;
      if (c[a] > hi[a]) highest[a] = i;
    }
  }
  const double ex = points[highest[0]].x - points[lowest[0]].x;
  const double ey = points[highest[1]].y - points[lowest[1]].y;
  const double ez = points[highest[2]].z - points[lowest[2]].z;
  const int axis = (ex > ey && ex > ez) ? 0 : (ey > ez ? 1 : 2);
  const GkGePoint3d a = points[lowest[axis]];
  const GkGePoint3d b = points[highest[axis]];
  if (a.isEqualTo(b, GkGeContext::gTol)) return kPlanePoint;
  const GkGeVector3d u = b - a;
  GkGeVector3d c;
  double largest = -1.0;
  for (const GkGePoint3d& p : points) {
    const GkGeVector3d cross = u.crossProduct(p - a);
    if (cross.lengthSqrd() > largest) {
      largest = cross.lengthSqrd();
      c = cross;
    }
  }
  if (largest <= u.lengthSqrd() * tol.equalPoint() * tol.equalPoint()) return kPlaneLinear;
  const double normalTol = u.length() * tol.equalPoint();
  const GkGePoint3d middle = a + u * 0.5;
  plane.set(middle, c.normal(GkGeTol(normalTol, normalTol)));
  for (const GkGePoint3d& p : points) {
    if (!plane.isOn(p, tol)) return kPlaneOnPoints;
  }
  return kPlaneFound;
}

}  // namespace

// --- Range ---

double GkGe_NurbCurve3dImpl::curveStartParam() const {
  ensureRecord();
  if (!record_) return 0.0;
  double s, e;
  sisl::range(*record_, s, e);
  return s;
}

double GkGe_NurbCurve3dImpl::curveEndParam() const {
  ensureRecord();
  if (!record_) return 0.0;
  double s, e;
  sisl::range(*record_, s, e);
  return e;
}

double GkGe_NurbCurve3dImpl::startParam() const {
  if (interval_.isBoundedBelow()) return interval_.lowerBound();
  return curveStartParam();
}

double GkGe_NurbCurve3dImpl::endParam() const {
  if (interval_.isBoundedAbove()) return interval_.upperBound();
  return curveEndParam();
}

void GkGe_NurbCurve3dImpl::getInterval(GkGeInterval& interval) const { interval.set(startParam(), endParam()); }

void GkGe_NurbCurve3dImpl::getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const {
  getInterval(interval);
  start = startPoint();
  end = endPoint();
}

double GkGe_NurbCurve3dImpl::clampParam(double x) const {
  ensureRecord();
  if (!record_ || !std::isfinite(x)) return 0.0;
  double s, e;
  sisl::range(*record_, s, e);
  if (s > e) {
    GkGeContext::gErrorFunc(kGeBadParameterRange);
    return 0.0;
  }
  if ((x < s || x > e) && isRecordClosed(fitTolerance_)) x += std::ceil((s - x) / (e - s)) * (e - s);
  return std::clamp(x, s, e);
}

bool GkGe_NurbCurve3dImpl::isRecordClosed(const GkGeTol& tol) const {
  ensureRecord();
  if (!record_) return false;
  if (periodic_) return true;
  return sisl::isClosed(*record_, tol.equalPoint());
}

// --- Evaluation ---

GkGePoint3d GkGe_NurbCurve3dImpl::evalPoint(double parameter) const {
  ensureRecord();
  if (!record_ || !std::isfinite(parameter)) return GkGePoint3d();
  double values[3] = {0.0, 0.0, 0.0};
  evaluateRecord(0, clampParam(parameter), values);
  return {values[0], values[1], dimension_ == 3 ? values[2] : 0.0};
}

void GkGe_NurbCurve3dImpl::evaluateRecord(int derivatives, double t, double* values) const {
  const sisl::CurveData d = sisl::data(*record_);
  int hint = 0;
  const double lightest = d.rational ? lightestWeightNear(d, t) : 1.0;
  const int exponent =
      d.rational ? heavierExponent(d, lightest, derivatives,
                                   derivatives > 0 ? narrowestSpanNear(d, t) : std::numeric_limits<double>::infinity())
                 : 0;
  // Where no scaling lifts the lightest weight above the library's zero, the weights lie more than the whole range
  // of exponents apart, and the library's basis values, off by a rounding, let a heavy neighbour outweigh the light
  // point even where its basis vanishes: the first piece of a split whose first weight is 4.9e-324 beside 0.33
  // started at its second control point. The point is then found by de Boor's algorithm on the scaled weighted
  // points, which is exact at the ends of a span and never takes a weight sum for zero; the scaling keeps the blends
  // of subnormal weighted points from rounding to their spacing.
  const bool tooLight = derivatives == 0 && lightest > 0.0 && !(std::ldexp(lightest, exponent) >= kLightWeight);
  const bool lopsided = derivatives == 0 && d.rational && weightRatioNear(d, t) > kLopsidedSpanRatio;
  const int k = tooLight || lopsided ? spanHolding(d, t) : 0;
  const bool byDeBoor = (tooLight || lopsided) && d.knots[k + 1] > d.knots[k];
  if (exponent <= 0 && !byDeBoor) {
    sisl::evaluate(*record_, derivatives, t, hint, values);
  } else {
    // A common factor of the weights leaves the curve as it is, and a power of two changes only their exponents, and
    // changes them back exactly (the exponent keeps every weighted point finite): the record's weighted points are
    // scaled, evaluated and scaled back, without a copy; also when memory runs out during the evaluation.
    struct ScaledWeights {
      double* first;
      double* last;
      int exponent;
      ScaledWeights(double* from, double* to, int by) : first(from), last(to), exponent(by) { scale(exponent); }
      ~ScaledWeights() { scale(-exponent); }
      ScaledWeights(const ScaledWeights&) = delete;
      ScaledWeights& operator=(const ScaledWeights&) = delete;
      void scale(int by) const {
        for (double* c = first; c != last; ++c) *c = std::ldexp(*c, by);
      }
    };
    const ScaledWeights scaled(d.weighted, d.weighted + static_cast<std::ptrdiff_t>(d.count) * (d.dimension + 1),
                               std::max(exponent, 0));
    if (byDeBoor) {
      const std::array<double, 3> point = jetInSpan(d, k, t).point;
      std::copy_n(point.begin(), d.dimension, values);
      return;
    }
    sisl::evaluate(*record_, derivatives, t, hint, values);
  }
  // The library multiplies by the reciprocals of knot spans' widths, which overflow on a span narrower than the
  // reciprocal of the largest double (a subnormal width such as 4.9e-324): its points there come back NaN. There the
  // point is the span's own, by de Boor's algorithm, whose blends are quotients of knot differences.
  if (std::all_of(values, values + d.dimension, [](double v) { return std::isfinite(v); })) return;
  const int span = spanHolding(d, t);
  if (std::isinf(1.0 / (d.knots[span + 1] - d.knots[span]))) {
    const SpanJet jet = jetInSpan(d, span, t);
    std::copy_n(jet.point.begin(), d.dimension, values);
  }
}

GkGePoint3d GkGe_NurbCurve3dImpl::evalPoint(double parameter, int derivativeCount,
                                            GkArray<GkGeVector3d>& derivatives) const {
  ensureRecord();
  derivativeCount = std::max(derivativeCount, 0);
  if (!record_) {
    derivatives = GkArray<GkGeVector3d>();
    return GkGePoint3d();
  }
  if (!std::isfinite(parameter)) {
    derivatives = GkArray<GkGeVector3d>();
    derivatives.setLogicalLength(derivativeCount);
    return GkGePoint3d();
  }
  const int dim = dimension_;
  constexpr int kOnStack = 4;
  std::array<double, static_cast<std::size_t>(kOnStack) * 3> small{};
  std::vector<double> large;
  double* values = small.data();
  if (derivativeCount >= kOnStack) {
    large.assign((static_cast<std::size_t>(derivativeCount) + 1) * static_cast<std::size_t>(dim), 0.0);
    values = large.data();
  }
  evaluateRecord(derivativeCount, clampParam(parameter), values);
  derivatives.setLogicalLength(derivativeCount);
  for (int i = 1; i <= derivativeCount; ++i) {
    const double* v = values + static_cast<std::ptrdiff_t>(i) * dim;
    derivatives[i - 1] = GkGeVector3d(v[0], v[1], dim == 3 ? v[2] : 0.0);
  }
  return {values[0], values[1], dim == 3 ? values[2] : 0.0};
}

GkGePoint3d GkGe_NurbCurve3dImpl::startPoint() const { return evalPoint(startParam()); }

GkGePoint3d GkGe_NurbCurve3dImpl::endPoint() const { return evalPoint(endParam()); }

bool GkGe_NurbCurve3dImpl::hasStartPoint(GkGePoint3d& point) const {
  point = startPoint();
  return true;
}

bool GkGe_NurbCurve3dImpl::hasEndPoint(GkGePoint3d& point) const {
  point = endPoint();
  return true;
}

bool GkGe_NurbCurve3dImpl::isOn(double parameter, const GkGeTol& tol) const {
  return startParam() + tol.equalPoint() < parameter && parameter < endParam() - tol.equalPoint();
}

// --- Parameter of a point ---

namespace {

// The start of the knot span of the control point nearest to `point` (the first of equals), for a curve of degree 0:
// one point per span. Empty spans show no point.
double nearestSpanStart(const std::vector<double>& knots, const std::vector<GkGePoint3d>& points,
                        const GkGePoint3d& point) {
  int nearest = -1;
  double nearestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!(knots[i + 1] > knots[i])) continue;
    const double d = points[i].distanceTo(point);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest < 0 ? 0.0 : knots[static_cast<std::size_t>(nearest)];
}

// Whether two distinct knots lie within the spline library's parameter resolution of each other, relative to the
// whole knot range: there it sees a run of knots longer than the order.
bool hasCrowdedKnots(const std::vector<double>& knots) {
  if (knots.empty()) return false;
  const double size = std::max({1.0, knots.back() - knots.front(), std::abs(knots.front()), std::abs(knots.back())});
  for (std::size_t i = 1; i < knots.size(); ++i) {
    const double gap = knots[i] - knots[i - 1];
    if (gap > 0.0 && gap <= kCrowdedKnots * size) return true;
  }
  return false;
}

// Scales the weights by a power of two (a common factor leaves the curve as it is) so that the lightest lies in
// [1, 2), or, where that would take the heaviest past 2^kMostSearchedWeightExponent, so that the heaviest lies there.
// False when the lightest then vanishes for the library, which would leave points undivided by their weight sum.
bool scaleWeightsForSearch(std::vector<double>& weights) {
  if (weights.empty()) return true;
  const auto [low, high] = std::minmax_element(weights.begin(), weights.end());
  int exponent = -std::ilogb(*low);
  if (std::ilogb(*high) + exponent > kMostSearchedWeightExponent)
    exponent = kMostSearchedWeightExponent - std::ilogb(*high);
  for (double& weight : weights) weight = std::ldexp(weight, exponent);
  return !(*std::min_element(weights.begin(), weights.end()) < kLightWeight);
}

// Evenly spaced samples of `distance` over [from, to]: a sample nearer than `bestDistance` becomes `best`, and `low`
// and `high` its neighbouring samples, between which golden-section steps can then look.
template <class Distance>
void sampleSpan(const Distance& distance, double from, double to, double& best, double& bestDistance, double& low,
                double& high) {
  for (int j = 0; j <= kSamplesPerSpan; ++j) {
    const double u = j == kSamplesPerSpan ? to : from + (to - from) * j / kSamplesPerSpan;
    const double sample = distance(u);
    if (sample < bestDistance) {
      bestDistance = sample;
      best = u;
      low = j == 0 ? u : from + (to - from) * (j - 1) / kSamplesPerSpan;
      high = j == kSamplesPerSpan ? u : from + (to - from) * (j + 1) / kSamplesPerSpan;
    }
  }
}

// Samples of `distance` at the halvings of [from, to] in from each end (half the span, a quarter, an eighth, ...), as
// deep as the span's weights call for, or down to the parameter next to the end: beside a light weight the curve
// leaves the light point (or reaches it) within a sliver of the span that shrinks with the ratio of the weights, and
// next to a subnormal weight within a step or two of the parameter. A sample nearer than `bestDistance` becomes `best`,
// and `low` and `high` the samples a halving farther out and in, between which golden-section steps can then look.
template <class Distance>
void sampleTowardsEnds(const Distance& distance, double from, double to, double weightRatio, double& best,
                       double& bestDistance, double& low, double& high) {
  // No weight moves the curve by a rounding of its size closer to its end than the precision over the ratio.
  const int halvings =
      std::isfinite(weightRatio)
          ? std::min(kMostEndHalvings, std::numeric_limits<double>::digits + std::ilogb(weightRatio) + 1)
          : kMostEndHalvings;
  for (const auto& [end, other] : {std::pair{from, to}, std::pair{to, from}}) {
    double outer = other;
    for (int k = 1; k <= halvings; ++k) {
      const double u = end + std::ldexp(other - end, -k);
      if (u == end) break;
      const double sample = distance(u);
      if (sample < bestDistance) {
        bestDistance = sample;
        best = u;
        const double inner = end + std::ldexp(other - end, -k - 1);
        low = std::min(outer, inner);
        high = std::max(outer, inner);
      }
      outer = u;
    }
  }
}

// Golden-section steps between `low` and `high` for the least of `distance`; `best` keeps the best point seen.
template <class Distance>
void goldenSteps(const Distance& distance, double low, double high, double& best, double& bestDistance) {
  const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int k = 0; k < kGoldenSteps && high > low; ++k) {
    const double a = high - golden * (high - low);
    const double b = low + golden * (high - low);
    const double da = distance(a);
    const double db = distance(b);
    if (da < bestDistance) {
      bestDistance = da;
      best = a;
    }
    if (db < bestDistance) {
      bestDistance = db;
      best = b;
    }
    if (da < db)
      high = b;
    else
      low = a;
  }
}

// How far the box of the control points of the knot span [knots[i], knots[i + 1]] lies from `point`, less its own
// rounding: no point of the span (the weights are positive) is nearer than that. Each gap is the difference of two
// stored numbers and rounds to its own size, however far out the box lies.
double boxDistanceBelow(const sisl::CurveData& d, int i, const GkGePoint3d& point) {
  const int dim = d.dimension;
  const auto coordinate = [&](int j, int axis) {
    return axis < dim ? d.coefficients[static_cast<std::ptrdiff_t>(j) * dim + axis] : 0.0;
  };
  const double target[3] = {point.x, point.y, point.z};
  std::array<double, 3> gaps{};
  for (int axis = 0; axis < 3; ++axis) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (int j = i - d.order + 1; j <= i; ++j) {
      low = std::min(low, coordinate(j, axis));
      high = std::max(high, coordinate(j, axis));
    }
    gaps[axis] = std::max({low - target[axis], target[axis] - high, 0.0});
  }
  // The plain root is the quicker; the scaled one where the squares overflow.
  double distance = std::sqrt(gaps[0] * gaps[0] + gaps[1] * gaps[1] + gaps[2] * gaps[2]);
  if (!std::isfinite(distance)) distance = std::hypot(gaps[0], gaps[1], gaps[2]);
  return (1.0 - kBoxDistanceRoundings * std::numeric_limits<double>::epsilon()) * distance;
}

// How far the box of the Bezier points of knot span k (the span's own control polygon, which for a curve that
// zigzags lies far inside the box of the spline's control points) lies from `point`, less the rounding of those
// points: no point of the span is nearer. Each Bezier point is the de Boor recursion with the span's ends as its
// parameters, convex combinations of the control points that round to a few of their roundings each step; dividing
// by a weight sum below the heaviest weight scales that rounding up by their ratio. Zero where nothing is known.
double bezierBoxDistanceBelow(const sisl::CurveData& d, int k, const GkGePoint3d& point) {
  using Weighted = std::array<double, 4>;  // weighted coordinates, then the weight
  if (d.order > kJetOrderOnStack) return 0.0;
  const int p = d.order - 1;
  const int dim = d.dimension;
  const int stride = d.rational ? dim + 1 : dim;
  const double* const source = d.rational ? d.weighted : d.coefficients;
  const double* const t = d.knots;
  const double target[3] = {point.x, point.y, point.z};
  double magnitude = std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
  double heaviest = 1.0;
  for (int j = k - p; j <= k; ++j) {
    for (int a = 0; a < dim; ++a)
      magnitude = std::max(magnitude, std::abs(d.coefficients[static_cast<std::ptrdiff_t>(j) * dim + a]));
    if (d.rational) heaviest = std::max(heaviest, source[static_cast<std::ptrdiff_t>(j) * stride + dim]);
  }
  std::array<double, 3> low{}, high{};
  low.fill(std::numeric_limits<double>::infinity());
  high.fill(-std::numeric_limits<double>::infinity());
  double lightest = d.rational ? std::numeric_limits<double>::infinity() : 1.0;
  for (int i = 0; i <= p; ++i) {
    std::array<Weighted, kJetOrderOnStack> h{};
    for (int j = 0; j <= p; ++j) {
      const double* c = source + static_cast<std::ptrdiff_t>(k - p + j) * stride;
      h[j] = {0.0, 0.0, 0.0, d.rational ? c[dim] : 1.0};
      for (int a = 0; a < dim; ++a) h[j][a] = c[a];
    }
    // Bezier point i takes the span's start as its first p - i parameters and its end as the others.
    for (int r = 1; r <= p; ++r) {
      const double u = r <= p - i ? t[k] : t[k + 1];
      for (int j = p; j >= r; --j) {
        const int m = k - p + j;
        const double width = t[m + p + 1 - r] - t[m];
        const double alpha = (u - t[m]) / width;
        const double beta = (t[m + p + 1 - r] - u) / width;
        for (int a = 0; a < 4; ++a) h[j][a] = beta * h[j - 1][a] + alpha * h[j][a];
      }
    }
    const double w = h[p][3];
    if (d.rational) lightest = std::min(lightest, w);
    for (int a = 0; a < dim; ++a) {
      low[a] = std::min(low[a], h[p][a] / w);
      high[a] = std::max(high[a], h[p][a] / w);
    }
  }
  std::array<double, 3> gaps{};
  for (int a = 0; a < dim; ++a) gaps[a] = std::max({low[a] - target[a], target[a] - high[a], 0.0});
  const double distance = std::hypot(gaps[0], gaps[1], gaps[2]);
  const double rounding =
      kBezierRoundings * d.order * std::numeric_limits<double>::epsilon() * magnitude * (heaviest / lightest);
  // Also false where a weight sum vanished or a coordinate is not a number.
  if (!(lightest > 0.0) || !(distance > rounding)) return 0.0;
  return distance - rounding;
}

// The curve at a parameter of a knot span as the search for a foot sees it: the distance from the point, the sign of
// the slope of that distance (negative where the curve comes nearer as the parameter grows), and the parameter step
// that the tangent proposes towards the foot (Newton's step on the slope of the squared distance, without the
// curvature's term). The offset from the point and the velocity are scaled by powers of two before they are
// multiplied, so that no square overflows.
struct FootProbe {
  double distance = 0.0;
  double slope = 0.0;
  double step = 0.0;
  std::array<double, 3> heading{};  // the velocity scaled by a power of two; zero where the curve stops
};

FootProbe probeAt(const sisl::CurveData& d, int k, double u, const GkGePoint3d& point) {
  const SpanJet jet = jetInSpan(d, k, u);
  const std::array<double, 3> offset = {jet.point[0] - point.x, jet.point[1] - point.y, jet.point[2] - point.z};
  const double reach = std::max({std::abs(offset[0]), std::abs(offset[1]), std::abs(offset[2])});
  const double speed = std::max({std::abs(jet.velocity[0]), std::abs(jet.velocity[1]), std::abs(jet.velocity[2])});
  FootProbe probe;
  if (!std::isfinite(reach) || !std::isfinite(speed)) {
    probe.distance = std::numeric_limits<double>::infinity();
    return probe;
  }
  const int reachExponent = reach > 0.0 ? std::ilogb(reach) : 0;
  const int speedExponent = speed > 0.0 ? std::ilogb(speed) : 0;
  double squared = 0.0, dot = 0.0, speedSquared = 0.0;
  for (int a = 0; a < 3; ++a) {
    const double o = std::ldexp(offset[a], -reachExponent);
    const double v = std::ldexp(jet.velocity[a], -speedExponent);
    probe.heading[a] = v;
    squared += o * o;
    dot += o * v;
    speedSquared += v * v;
  }
  probe.distance = std::ldexp(std::sqrt(squared), reachExponent);
  if (speed == 0.0 || reach == 0.0) return probe;
  probe.slope = dot;
  probe.step = std::ldexp(-dot / speedSquared, reachExponent - speedExponent);
  return probe;
}

// Steps from `u` (an end of the bracket [a, b], on which the slope of the distance rises through zero; `at` the probe
// there) to the foot: the tangent's step while it stays within the bracket and halves it at least every other step,
// else the bracket's middle; until the bracket or the step no longer moves. `best` and `bestDistance` keep the
// nearest point seen.
template <class Probe>
void stepWithin(const Probe& probe, double a, double b, double u, FootProbe at, double& best, double& bestDistance) {
  double widthBefore = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kMostFootSteps; ++i) {
    const double width = b - a;
    double next = u + at.step;
    if (!(next > a && next < b) || width > 0.5 * widthBefore) next = a + 0.5 * width;
    if (next == u || !(next > a && next < b)) break;
    widthBefore = width;
    at = probe(next);
    u = next;
    if (at.distance < bestDistance) {
      bestDistance = at.distance;
      best = u;
    }
    if (at.slope < 0.0) {
      a = u;
    } else if (at.slope > 0.0) {
      b = u;
    } else {
      break;
    }
  }
}

// A sample of a knot span for the search of a foot.
struct FootSample {
  double u;
  FootProbe probe;
};

// Whether the curve turns by more than a quarter turn from one sample to the next: the distance from a point can then
// fall, rise and fall again between them (by a hairpin), unseen by the samples.
bool turnsBetween(const FootSample& a, const FootSample& b) {
  double dot = 0.0;
  for (int i = 0; i < 3; ++i) dot += a.probe.heading[i] * b.probe.heading[i];
  return dot < 0.0;
}

// The samples of the knot span k for the search of a foot of `point`, in order: evenly spaced, towards each end where
// the span's weights lie far apart, and halving every gap over which the curve turns by more than a quarter turn.
std::vector<FootSample> footSamples(const sisl::CurveData& d, int k, const GkGePoint3d& point) {
  const double from = d.knots[k];
  const double to = d.knots[k + 1];
  std::vector<double> parameters;
  for (int j = 0; j <= kSamplesPerSpan; ++j)
    parameters.push_back(j == kSamplesPerSpan ? to : from + (to - from) * j / kSamplesPerSpan);
  const double ratio = weightRatioNear(d, from);
  if (ratio > kEvenlySampledWeightRatio) {
    const double deepest = std::numeric_limits<double>::epsilon() / ratio;
    for (double fraction = 0.5; fraction >= deepest; fraction *= kTowardsEndsStep) {
      const double nearStart = from + (to - from) * fraction;
      const double nearEnd = to - (to - from) * fraction;
      if (nearStart != from) parameters.push_back(nearStart);
      if (nearEnd != to) parameters.push_back(nearEnd);
    }
    std::sort(parameters.begin(), parameters.end());
    parameters.erase(std::unique(parameters.begin(), parameters.end()), parameters.end());
  }
  std::vector<FootSample> samples;
  for (double u : parameters) samples.push_back({u, probeAt(d, k, u, point)});
  std::vector<FootSample> refined{samples.front()};
  for (std::size_t j = 1; j < samples.size(); ++j) {
    // The gaps still to look at, the nearest to the last refined sample on top.
    std::vector<std::pair<FootSample, int>> pending{{samples[j], 0}};
    while (!pending.empty()) {
      const auto [next, depth] = pending.back();
      const FootSample& last = refined.back();
      const double middle = last.u + 0.5 * (next.u - last.u);
      if (depth < kMostTurnHalvings && middle > last.u && middle < next.u && turnsBetween(last, next)) {
        pending.push_back({{middle, probeAt(d, k, middle, point)}, depth + 1});
        continue;
      }
      refined.push_back(next);
      pending.pop_back();
    }
  }
  return refined;
}

// The nearest point to `point` of the knot span k: its nearest sample, or the foot between two neighbouring samples
// on which the slope of the distance rises through zero, stepped to from the nearer end. Where the curve stops at a
// sample (its speed vanishes, and with it the slope), the foot may lie on either side of it.
std::pair<double, double> nearestInSpan(const std::vector<FootSample>& samples, const sisl::CurveData& d, int k,
                                        const GkGePoint3d& point) {
  const auto probe = [&](double u) { return probeAt(d, k, u, point); };
  double best = samples.front().u;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const FootSample& s : samples) {
    if (s.probe.distance < bestDistance) {
      bestDistance = s.probe.distance;
      best = s.u;
    }
  }
  for (std::size_t j = 1; j < samples.size() && bestDistance > 0.0; ++j) {
    const FootSample& a = samples[j - 1];
    const FootSample& b = samples[j];
    const bool rises = (a.probe.slope < 0.0 && b.probe.slope >= 0.0) || (a.probe.slope <= 0.0 && b.probe.slope > 0.0);
    if (!rises) continue;
    const FootSample& start = a.probe.distance <= b.probe.distance ? a : b;
    stepWithin(probe, a.u, b.u, start.u, start.probe, best, bestDistance);
  }
  return {best, bestDistance};
}

// The parameter of the point of the record nearest to `point`: the knot spans are sampled and searched for their
// feet in the order of the distance of their control points' boxes from the point, until a box lies no nearer than
// the best foot so far. The boxes bound the exact curve; the best foot's distance is off from its exact one by the
// rounding of its evaluation, so a span past that box holds no foot nearer than the best by more than the rounding
// that tells the best apart. (Allowing each box the rounding of its own coordinates as well visited every span of a
// curve lying so far out that this rounding exceeds all its distances.) The answer is the nearest foot, the first
// in that order among equals. Where the control points zigzag, nearly every span's control box holds the point while
// the span itself passes it by: once a foot is found, a span whose Bezier points' box lies beyond it is passed over
// unsampled, as it cannot hold the answer. That box is found only for the spans that the control boxes let through.
double nearestByTangentSteps(const sisl::CurveData& d, const GkGePoint3d& point) {
  std::vector<std::pair<double, int>> spans;
  for (int k = d.order - 1; k < d.count; ++k)
    if (d.knots[k + 1] > d.knots[k]) spans.push_back({boxDistanceBelow(d, k, point), k});
  std::sort(spans.begin(), spans.end());
  double best = d.knots[d.order - 1];
  double bestDistance = std::numeric_limits<double>::infinity();
  const double nearer = 1.0 - kFootDistanceRoundings * std::numeric_limits<double>::epsilon();
  for (const auto& [box, k] : spans) {
    if (!(box < nearer * bestDistance)) break;
    if (std::isfinite(bestDistance) && bezierBoxDistanceBelow(d, k, point) > nearer * bestDistance) continue;
    const auto [u, distance] = nearestInSpan(footSamples(d, k, point), d, k, point);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = u;
    }
  }
  return best;
}

}  // namespace

double GkGe_NurbCurve3dImpl::paramOf(const GkGePoint3d& point, const GkGeTol& tol) const {
  ensureRecord();
  if (!record_ || !finitePoint(point)) return 0.0;
  int deg = 0;
  std::vector<double> t, w;
  std::vector<GkGePoint3d> p;
  readDefinition(deg, t, p, w);
  // The search steps along the tangent, which a curve of degree 0 has not.
  if (deg == 0) return nearestSpanStart(t, p, point);

  // Where knots crowd, or weights lie so far apart that the lightest vanishes beside the heaviest, a span can race out
  // to a far control point and back between even samples: the search follows the curve's own sampling there, to the
  // tolerance, or where that is finer, as closely as on a copy scaled about the point to unit size.
  if (hasCrowdedKnots(t) || !scaleWeightsForSearch(w)) {
    double largest = 0.0;
    for (const GkGePoint3d& q : p)
      largest = std::max({largest, std::abs(q.x - point.x), std::abs(q.y - point.y), std::abs(q.z - point.z)});
    double eps = tol.equalPoint() > 0.0 ? tol.equalPoint() : GkGeContext::gTol.equalPoint();
    if (largest > 0.0 && std::isfinite(largest)) {
      const double scale = std::ldexp(1.0, -std::ilogb(largest));
      eps = std::max(std::min(eps, eps * scale), kSmallestScaledEps) / scale;
    }
    return nearestNeighbour(point, searchedChords(point, nearestSample(point), eps));
  }
  return nearestNeighbour(point, nearestByTangentSteps(sisl::data(*record_), point));
}

double GkGe_NurbCurve3dImpl::nearestNeighbour(const GkGePoint3d& point, double u) const {
  const auto distance = [&](double v) { return evalPoint(v).distanceTo(point); };
  const double low = curveStartParam(), high = curveEndParam();
  double bestDistance = distance(u);
  // Steps counted in parameters: the first to either neighbour, then doubling while they come nearer and halving
  // while they do not.
  double step = 1.0;
  for (int i = 0; i < kMostNeighbourSteps && step >= 1.0 && bestDistance > 0.0; ++i) {
    const double up = std::min(u + step * (std::nextafter(u, high + 1.0) - u), high);
    const double down = std::max(u - step * (u - std::nextafter(u, low - 1.0)), low);
    const double before = bestDistance;
    for (const double v : {up, down}) {
      const double d = distance(v);
      if (d < bestDistance) {
        bestDistance = d;
        u = v;
      }
    }
    step = bestDistance < before ? 2.0 * step : 0.5 * step;
  }
  return u;
}

double GkGe_NurbCurve3dImpl::searchedChords(const GkGePoint3d& point, double u, double eps) const {
  const auto distance = [&](double v) { return evalPoint(v).distanceTo(point); };
  double best = u;
  double bestDistance = distance(u);
  GkArray<GkGePoint3d> samples;
  GkArray<double> parameters;
  appendSamples(curveStartParam(), curveEndParam(), -eps, samples, &parameters);
  const int n = samples.length();
  int nearest = 0;
  double nearestDistance = std::numeric_limits<double>::infinity();
  for (int i = 1; i < n; ++i) {
    // The chord's direction as a unit: the squares of chords beyond 1e154 overflow.
    const GkGeVector3d along = samples[i] - samples[i - 1];
    const double chord = along.length();
    const double reach = chord > 0.0 ? (point - samples[i - 1]).dotProduct(along / chord) / chord : 0.0;
    const double fraction = std::isfinite(reach) ? std::clamp(reach, 0.0, 1.0) : 0.0;
    const double v = parameters[i - 1] + fraction * (parameters[i] - parameters[i - 1]);
    if (!std::isfinite(v)) continue;
    const double d = distance(v);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = i;
      if (d < bestDistance) {
        bestDistance = d;
        best = v;
      }
    }
  }
  if (nearest == 0) return best;
  goldenSteps(distance, parameters[std::max(nearest - 2, 0)], parameters[std::min(nearest + 1, n - 1)], best,
              bestDistance);
  return best;
}

double GkGe_NurbCurve3dImpl::nearestSample(const GkGePoint3d& point) const {
  const sisl::CurveData d = sisl::data(*record_);
  const auto distance = [&](double u) { return evalPoint(u).distanceTo(point); };
  double best = curveStartParam();
  double bestDistance = std::numeric_limits<double>::infinity();
  double low = best;
  double high = best;
  for (int i = d.order - 1; i < d.count; ++i) {
    const double from = d.knots[i];
    const double to = d.knots[i + 1];
    if (!(to > from)) continue;
    sampleSpan(distance, from, to, best, bestDistance, low, high);
    const double ratio = weightRatioNear(d, from);
    if (ratio > kEvenlySampledWeightRatio) sampleTowardsEnds(distance, from, to, ratio, best, bestDistance, low, high);
  }
  goldenSteps(distance, low, high, best, bestDistance);
  return best;
}

// --- Shape queries ---

bool GkGe_NurbCurve3dImpl::isClosed(const GkGeTol& tol) const {
  ensureRecord();
  if (!record_) return false;
  if (!interval_.isBounded() && hasFitData()) {
    return fitPoints_.first().distanceTo(fitPoints_.last()) <= tol.equalPoint();
  }
  return startPoint().isEqualTo(endPoint(), tol);
}

bool GkGe_NurbCurve3dImpl::isPeriodic(double& period) const {
  if (periodic_) {
    period = endParam() - startParam();
    return true;
  }
  period = 0.0;
  return false;
}

bool GkGe_NurbCurve3dImpl::isPlanar(GkGePlane& plane, const GkGeTol& tol) const {
  if (dimension_ == 2) return true;
  ensureRecord();
  int deg = 0;
  std::vector<double> t, w;
  std::vector<GkGePoint3d> p;
  readDefinition(deg, t, p, w);
  return planeThroughPoints(p, plane, tol) == kPlaneFound;
}

bool GkGe_NurbCurve3dImpl::isLinear(GkGeLine3d& line, const GkGeTol& tol) const {
  if (isClosed(GkGeContext::gTol)) return false;
  const GkGePoint3d start = startPoint();
  const GkGePoint3d end = endPoint();
  const GkGeVector3d along = end - start;
  if (along.isZeroLength(tol.equalPoint())) return false;
  const GkGeLine3d candidate(start, end);
  const int count = numControlPoints();
  for (int i = 0; i < count; ++i) {
    if (!candidate.isOn(controlPointAt(i), tol)) return false;
  }
  line = candidate;
  return true;
}

bool GkGe_NurbCurve3dImpl::isDegenerate(GkGeEntity3d*& degenerateEntity, const GkGeTol& tol) const {
  if (!degenerateEntity) return false;
  ensureRecord();
  if (numControlPoints() == 0) return true;
  if (!sisl::isDegenerate(*record_, tol.equalPoint())) return false;
  degenerateEntity = new GkGePosition3d(controlPointAt(0));
  return true;
}

bool GkGe_NurbCurve3dImpl::isDegenerate(ZqGe::EntityId& degenerateType, const GkGeTol& tol) const {
  GkGePosition3d placeholder(GkGePoint3d::kOrigin);
  GkGeEntity3d* entity = &placeholder;
  if (!isDegenerate(entity, tol)) return false;
  if (entity != &placeholder) {
    degenerateType = entity->type();
    delete entity;
  }
  return true;
}

bool GkGe_NurbCurve3dImpl::isEqualTo(const GkGeEntity3dImpl& entity, const GkGeTol& tol) const {
  if (entity.type() != ZqGe::kNurbCurve3d) return false;
  const auto& other = static_cast<const GkGe_NurbCurve3dImpl&>(entity);
  if (other.dimension_ != dimension_ || !interval_.isEqualAtLower(other.interval_) ||
      !interval_.isEqualAtUpper(other.interval_) || periodic_ != other.periodic_ || evalMode_ != other.evalMode_) {
    return false;
  }
  if (hasFitData()) {
    if (!other.hasFitData() || fitPoints_.length() != other.fitPoints_.length()) return false;
    for (int i = 0; i < fitPoints_.length(); ++i) {
      if (!fitPoints_[i].isEqualTo(other.fitPoints_[i], GkGeContext::gTol)) return false;
    }
    return startTangent_.isEqualTo(other.startTangent_, tol) && endTangent_.isEqualTo(other.endTangent_, tol) &&
           std::abs(fitTolerance_.equalPoint() - other.fitTolerance_.equalPoint()) <= tol.equalPoint() &&
           startTangentDefined_ == other.startTangentDefined_ && endTangentDefined_ == other.endTangentDefined_ &&
           parameterization_ == other.parameterization_;
  }
  ensureRecord();
  other.ensureRecord();
  int d1 = 0, d2 = 0;
  std::vector<double> t1, t2, w1, w2;
  std::vector<GkGePoint3d> p1, p2;
  readDefinition(d1, t1, p1, w1);
  other.readDefinition(d2, t2, p2, w2);
  if (d1 != d2 || p1.size() != p2.size() || w1 != w2 || t1.size() != t2.size()) return false;
  for (std::size_t i = 0; i < p1.size(); ++i) {
    if (!p1[i].isEqualTo(p2[i], GkGeContext::gTol)) return false;
  }
  for (std::size_t i = 0; i < t1.size(); ++i) {
    if (std::abs(t1[i] - t2[i]) > tol.equalPoint()) return false;
  }
  return true;
}

// --- Length ---

double GkGe_NurbCurve3dImpl::length(double from, double to, double /*tol*/) const {
  ensureRecord();
  if (!record_) return 0.0;
  if (!std::isfinite(from) || !std::isfinite(to)) return 0.0;
  double s, e;
  sisl::range(*record_, s, e);
  if (from < s || to > e) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    from = std::max(from, s);
    to = std::min(to, e);
  }
  if (!(to - from > 1e-10)) return 0.0;

  // Weights so light that the library would leave points undivided are scaled up on a copy, as in evaluation, with
  // room for the speed and its change on the spans measured.
  const sisl::CurveData recorded = sisl::data(*record_);
  const sisl::Curve heavier = recorded.rational ? heavierCopy(recorded, lightestWeight(recorded), kLengthDerivatives,
                                                              narrowestSpan(recorded, from, to))
                                                : sisl::Curve();
  const SISLCurve& curve = heavier ? *heavier : *record_;
  const sisl::CurveData d = sisl::data(curve);
  int hint = 0;
  // Points and speeds are those of the knot span at hand: its ends are the limits from within.
  int span = 0;
  // The speed along the span's fraction, and so the rule's step as that fraction: neither underflows nor overflows
  // with the span's width.
  double spanWidth = 1.0;
  // The rule works in offsets from the span's start, which keep every digit of its nodes where the parameters lie
  // far from zero for the span's width; on a span too wide for a finite offset, in the parameters themselves.
  double spanStart = 0.0;
  // The span's point and velocity at offset x, its polynomial points taken about the first one.
  const auto jetAt = [&](double x) { return jetInSpan(d, span, spanStart, x, /*aboutFirstPoint=*/true); };
  const auto speed = [&](double x) {
    const std::array<double, 3> v = jetAt(x).velocityAlongSpan;
    return GkGeVector3d(v[0], v[1], v[2]).length();  // scaled: no overflow
  };
  // Halved before the sum and the difference, which stay finite for parameters near the largest double.
  const auto gauss = [&](double a, double b) {
    const double half = 0.5 * b - 0.5 * a, mid = std::midpoint(a, b);
    double sum = 0.0;
    for (std::size_t i = 0; i < kGaussNodes.size(); ++i) sum += kGaussWeights[i] * speed(mid + half * kGaussNodes[i]);
    return sum * (half / spanWidth);
  };
  // The chord between two parameters, less the rounding of its ends' coordinates: no arc between them is shorter.
  // The end is the span's: where the piece ends at a knot at which the curve jumps, the point after the jump is not
  // on the piece.
  const auto chord = [&](const std::array<double, 3>& p, const std::array<double, 3>& q) {
    double magnitude = 0.0;
    for (int j = 0; j < dimension_; ++j) magnitude = std::max({magnitude, std::abs(p[j]), std::abs(q[j])});
    return std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]) -
           kChordRoundings * std::numeric_limits<double>::epsilon() * magnitude;
  };
  const auto shortestArc = [&](double a, double b) { return chord(jetAt(a).point, jetAt(b).point); };
  // A point that rests on a weight far below its neighbours' is left within a sliver of the parameters, and the curve
  // may then turn back (a first weight of 4.9e-324 beside 0.75): the chord cuts that corner by twice the way back,
  // and the pieces at the halving's last depth left the whole 3e-4 short. There the path through points a fraction
  // kSliverFractions in from either end counts as well, each stretch less its rounding: no arc is shorter either.
  const auto shortestPath = [&](double a, double b) {
    std::array<double, 2 * kSliverFractions.size() + 2> at{};
    std::size_t n = 0;
    at[n++] = a;
    for (const double f : kSliverFractions) at[n++] = a + (b - a) * f;
    for (auto f = kSliverFractions.rbegin(); f != kSliverFractions.rend(); ++f) at[n++] = b - (b - a) * *f;
    at[n++] = b;
    double path = 0.0;
    std::array<double, 3> p = jetAt(a).point;
    for (std::size_t i = 1; i < n; ++i) {
      const std::array<double, 3> q = jetAt(at[i]).point;
      path += chord(p, q);
      p = q;
    }
    return path;
  };
  // Adaptive halving of one span, bounded in depth; `noise` is the rounding of the length of the whole span, taken
  // as a fraction of its width so that it does not underflow where tiny points lie on wide spans. Where weights
  // far apart crowd nearly all of a piece's length into a sliver of its parameters, the rule's nodes miss it: no
  // piece is taken shorter than its chord, and the halves are compared with the whole as such, so that a piece
  // whose slivers lie on either side of a corner is halved until its chords follow the corner.
  double noise = 0.0;
  // A piece along which the curve moves no more than the rounding of its coordinates (it rests on a weight far above
  // its neighbours': weights 0.5 beside 5.9e201 on a curve reaching 3e7) has no length to tell apart, and its halves'
  // rounding noise would never agree: it is not halved.
  double atRest = 0.0;
  int halvingsLeft = 0;
  const auto measured = [&](double a, double b) { return std::max(gauss(a, b), shortestArc(a, b)); };
  const auto adaptive = [&](auto&& self, double a, double b, double whole, int depth) -> double {
    const double m = std::midpoint(a, b);
    const double left = measured(a, m), right = measured(m, b);
    if (std::max({whole, left, right}) <= atRest) return left + right;
    const double agreed = std::max(kLengthRelative * std::abs(left + right), noise * ((b - a) / spanWidth));
    const bool deeper = depth < kLengthMaxDepth && (depth < kLengthSureDepth || halvingsLeft-- > 0);
    if (!deeper) return std::max(left, shortestPath(a, m)) + std::max(right, shortestPath(m, b));
    if (std::abs(left + right - whole) <= agreed) return left + right;
    return self(self, a, m, left, depth + 1) + self(self, m, b, right, depth + 1);
  };

  // Where the curve slows down and turns (a hairpin), the speed has a dip far narrower than any piece, which the
  // halving may take for a smooth stretch: the span is cut at its slowest points, so that every dip lies at the end
  // of a piece, where the rule's nodes crowd. They are the roots at which C' . C'' rises through zero. A root within
  // the library's parameter resolution of the span's ends makes no cut: the library takes every node of the sliver
  // between them for the end and measures the speed there, which weights far apart make as much as 1e305 where the
  // curve leaves the end within 1e-300 of its parameters (a length of 1e290 for a segment of 2e-5).
  // Only the sign counts: the derivatives are taken along the span, and each is scaled by a power of two before
  // they are multiplied, so that the product neither underflows nor overflows.
  SpanRecord spanAlone;
  const auto slowing = [&](double u) {
    double values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    sisl::evaluate(*spanAlone.curve, 2, spanAlone.at(u), hint, values);
    const double* d1 = values + dimension_;
    const double* d2 = values + std::ptrdiff_t{2} * dimension_;
    const int e1 = largestExponent(d1, dimension_), e2 = largestExponent(d2, dimension_);
    double sum = 0.0;
    for (int j = 0; j < dimension_; ++j) sum += std::ldexp(d1[j], -e1) * std::ldexp(d2[j], -e2);
    return sum;
  };
  const auto slowestPoints = [&](double a, double b, std::vector<double>& cuts) {
    spanAlone = spanRecord(d, span);
    hint = 0;
    if (!spanAlone.curve) return;
    const int steps = kSlowestScanStepsPerOrder * d.order;
    // On a span reaching the largest doubles the scan's products overflow: there it steps by halves.
    const bool wide = !std::isfinite((b - a) * steps);
    const auto scanned = [&](int j) {
      return wide ? a + 2.0 * ((0.5 * b - 0.5 * a) / steps * j) : a + (b - a) * j / steps;
    };
    double previous = a;
    double before = slowing(a);
    for (int j = 1; j <= steps; ++j) {
      const double u = j == steps ? b : scanned(j);
      const double now = slowing(u);
      if (before < 0.0 && now >= 0.0) {
        double lo = previous, hi = u;
        for (int k = 0; k < kSlowestHalvings && hi - lo > 0.0; ++k) {
          const double m = std::midpoint(lo, hi);
          if (!(m > lo && m < hi)) break;
          (slowing(m) < 0.0 ? lo : hi) = m;
        }
        const double resolution =
            kResolutionsOffTheEnds * kLibraryParameterResolution * std::max({std::abs(a), std::abs(b), 1.0});
        if (hi - a > resolution && b - hi > resolution) cuts.push_back(hi);
      }
      previous = u;
      before = now;
    }
  };

  // Span by span: the speed is smooth inside each knot interval.
  std::vector<double> cuts;
  double largest = 0.0;
  for (int i = 0; i < d.count * d.dimension; ++i) largest = std::max(largest, std::abs(d.coefficients[i]));
  atRest = kChordRoundings * std::numeric_limits<double>::epsilon() * largest;
  double total = 0.0;
  double a = from;
  for (int i = d.order; i <= d.count && a < to; ++i) {
    const double b = std::min(d.knots[i], to);
    if (b > a) {
      span = i - 1;
      const double width = d.knots[i] - d.knots[i - 1];
      spanStart = std::isfinite(width) ? d.knots[i - 1] : 0.0;
      // The length rounds with the points and with the nodes: a node is off by a rounding of its size (an offset
      // within the span, or a parameter on a span too wide for offsets), which moves the curve by that fraction of
      // the width along the span's points, and halving below that cannot make two halves agree with their whole.
      const double spread = spanSpread(d, span);
      const double far = std::max(std::abs(d.knots[i - 1] - spanStart), std::abs(d.knots[i] - spanStart));
      spanWidth = width;
      noise =
          kSpeedRoundings * std::numeric_limits<double>::epsilon() * (d.order - 1) * (largest + spread * (far / width));
      cuts.clear();
      slowestPoints(a, b, cuts);
      cuts.push_back(b);
      for (const double cut : cuts) {
        const double x = a - spanStart, y = cut - spanStart;
        halvingsLeft = kLengthDeeperHalvings;
        total += adaptive(adaptive, x, y, measured(x, y), 0);
        a = cut;
      }
    }
  }
  return total;
}

// --- Sampling and box ---

double GkGe_NurbCurve3dImpl::controlPointBoxSize() const {
  if (!record_) return 0.0;
  const sisl::CurveData d = sisl::data(*record_);
  double size = 0.0;
  for (int j = 0; j < d.dimension; ++j) {
    double lo = d.coefficients[j], hi = d.coefficients[j];
    for (int i = 1; i < d.count; ++i) {
      lo = std::min(lo, d.coefficients[i * d.dimension + j]);
      hi = std::max(hi, d.coefficients[i * d.dimension + j]);
    }
    // Control points that agree on a coordinate to within its roundings span nothing along it, but the noise.
    if (!isWithinRoundings(lo, hi)) size = std::max(size, hi - lo);
  }
  return size;
}

void GkGe_NurbCurve3dImpl::appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                                         GkArray<double>* parameters) const {
  ensureRecord();
  if (!record_ || !std::isfinite(from) || !std::isfinite(to) || std::isnan(approxEps)) return;
  const double boxSize = controlPointBoxSize();
  double eps = approxEps;
  if (eps < 0.0) {
    eps = std::max(-eps, boxSize * kMinSampleFraction);
  } else {
    if (eps == 0.0) eps = boxSize * kDefaultSampleFraction;
    eps = std::max(eps, boxSize * kMinSampleFraction);
    eps = std::max(eps, kMinSampleEps);
  }
  const double period = curveEndParam() - curveStartParam();
  if (period <= 1e-10) return;
  if (from > to && isRecordClosed(GkGeTol(eps, eps))) to += std::ceil((from - to) / period) * period;
  if (boxSize == 0.0) {
    points.append(evalPoint(from));
    points.append(evalPoint(to));
    if (parameters) {
      parameters->append(from);
      parameters->append(to);
    }
    return;
  }
  if (controlPointAt(0).asVector().lengthSqrd() <= kFarSquared && boxSize <= kLargestSampledSize) {
    appendSamplesBySpan(from, to, eps, points, parameters);
    return;
  }
  appendSamplesNearOrigin(from, to, eps, boxSize, points, parameters);
}

std::vector<double> GkGe_NurbCurve3dImpl::innerKnots(double from, double to) const {
  const sisl::CurveData d = sisl::data(*record_);
  const double start = curveStartParam();
  const double period = curveEndParam() - start;
  std::vector<double> knots;
  // The knots of the record's range, and of the one period after it that a closed curve's samples may run into.
  for (int turn = 0; turn < kSampledTurns; ++turn)
    for (int i = d.order - 1; i <= d.count; ++i) {
      const double knot = d.knots[i] + turn * period;
      if (knot > from && knot < to && (knots.empty() || knot > knots.back())) knots.push_back(knot);
    }
  return knots;
}

void GkGe_NurbCurve3dImpl::appendSamplesBySpan(double from, double to, double eps, GkArray<GkGePoint3d>& points,
                                               GkArray<double>* parameters) const {
  GkArray<GkGePoint3d> run;
  GkArray<double> at;
  GkGeSplineEnt3dImpl::appendSamples(from, to, eps, run, &at);
  const std::vector<double> knots = to > from ? innerKnots(from, to) : std::vector<double>();
  std::size_t next = 0;
  for (int i = 0; i < run.length(); ++i) {
    appendSample(run[i], at[i], points, parameters);
    if (i + 1 == run.length()) break;
    // A chord that passes over knots is sampled again span by span; its ends are samples already.
    while (next < knots.size() && knots[next] <= at[i]) ++next;
    double low = at[i];
    for (; next < knots.size() && knots[next] < at[i + 1]; ++next) {
      appendInnerSamples(low, knots[next], eps, points, parameters);
      appendSample(evalPoint(knots[next]), knots[next], points, parameters);
      low = knots[next];
    }
    if (low != at[i]) appendInnerSamples(low, at[i + 1], eps, points, parameters);
  }
}

void GkGe_NurbCurve3dImpl::appendInnerSamples(double from, double to, double eps, GkArray<GkGePoint3d>& points,
                                              GkArray<double>* parameters) const {
  GkArray<GkGePoint3d> run;
  GkArray<double> at;
  GkGeSplineEnt3dImpl::appendSamples(from, to, eps, run, &at);
  for (int i = 1; i + 1 < run.length(); ++i) appendSample(run[i], at[i], points, parameters);
}

void GkGe_NurbCurve3dImpl::appendSamplesNearOrigin(double from, double to, double eps, double boxSize,
                                                   GkArray<GkGePoint3d>& points, GkArray<double>* parameters) const {
  // The move keeps the coordinates on which the control points agree to within their roundings (a curve 8e9 long
  // along y = 3e47, where a rounding is 3e31), and those whose roundings the tolerance is finer than (the same line
  // with its points 60 roundings apart across it): moved, they would be a zigzag of those roundings, far coarser than
  // the tolerance, and every piece would be halved to the deepest level; in place, the flatness test allows them
  // their roundings, as it does any far coordinate, and no sample can be placed finer than they anyway.
  const GkGePoint3d first = controlPointAt(0);
  GkGePoint3d low = first, high = first;
  for (int i = 1; i < numControlPoints(); ++i) {
    const GkGePoint3d p = controlPointAt(i);
    low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  const auto moves = [eps](double coordinate, double lo, double hi) {
    const double roundings =
        kCoordinateRoundings * std::numeric_limits<double>::epsilon() * std::max(std::abs(lo), std::abs(hi));
    return isWithinRoundings(lo, hi) || eps < roundings ? 0.0 : coordinate;
  };
  const GkGeVector3d offset(moves(first.x, low.x, high.x), moves(first.y, low.y, high.y),
                            moves(first.z, low.z, high.z));
  // Scaled by a power of two, which changes only the exponents of the coordinates.
  const double scale =
      boxSize > kLargestSampledSize && std::isfinite(boxSize) ? std::ldexp(1.0, -std::ilogb(boxSize)) : 1.0;
  GkGe_NurbCurve3dImpl moved(*this);
  moved.purgeFitData();
  moved.transformBy(GkGeMatrix3d::translation(-offset));
  if (scale != 1.0) moved.transformBy(GkGeMatrix3d::scaling(scale));
  const int firstSample = points.length();
  moved.appendSamplesBySpan(from, to, eps * scale, points, parameters);
  for (int i = firstSample; i < points.length(); ++i) points[i] = points[i] / scale + offset;
}

void GkGe_NurbCurve3dImpl::orthoBoundBlock(GkGeBoundBlock3d& block) const {
  ensureRecord();
  GkArray<GkGePoint3d> samples;
  // A negative tolerance is taken as it is, without the sampling's absolute floor.
  appendSamples(startParam(), endParam(), -kBoxSampleFraction * std::min(controlPointBoxSize(), kBoxUnitSize), samples,
                nullptr);
  if (samples.isEmpty()) throw GkError_InvalidIndex();
  block.set(samples[0], samples[0]);
  for (const GkGePoint3d& p : samples) block.extend(p);
}
