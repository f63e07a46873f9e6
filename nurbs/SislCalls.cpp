#include "nurbs/SislCalls.h"

#include <sisl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include <KvGe/GkError.h>

#include "foundation/context/GkGeErrorCode.h"

// The library reports its failures through this routine. Its own version cannot go into a shared library, so the
// kernel supplies it: one line on the standard error stream, as the library writes it.
extern "C" void s6err(const char* routine, int error, int position) {
  std::fprintf(stderr, "spline library: error %d in %s, at %d\n", error, routine ? routine : "?", position);
}

namespace sisl {
namespace {

// The intersection routines keep process-wide recursion counters: one caller at a time.
std::mutex gIntersectionLock;

// The library's status for an allocation that failed. It is no answer about the curve: the kernel reports it as
// memory running out.
constexpr int kLibraryOutOfMemory = -101;

int passOnOutOfMemory(int status) {
  if (status == kLibraryOutOfMemory) throw GkError(kGeOutOfMemory);
  return status;
}

bool allFinite(const double* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// The library takes two parameters for one when they differ by no more than this, relative to the larger of their
// magnitudes and 1.
constexpr double kParameterResolution = 1e-12;

// Whether the library takes `t` for two knots of the curve that differ from each other. Cutting there, it sizes the
// new arrays by the one and copies them by the other, past the arrays' ends.
bool nearDistinctKnots(const SISLCurve& curve, double t) {
  bool found = false;
  double near = 0.0;
  for (int i = 0; i < curve.in + curve.ik; ++i) {
    const double knot = curve.et[i];
    const double scale = std::fmax(std::fmax(std::fabs(knot), std::fabs(t)), 1.0);
    if (!(std::fabs(knot - t) <= kParameterResolution * scale)) continue;
    if (found && knot != near) return true;
    found = true;
    near = knot;
  }
  return false;
}

// Releases what a closest-point or intersection routine hands back.
struct IntersectionResults {
  double* params1 = nullptr;
  double* params2 = nullptr;
  SISLIntcurve** curves = nullptr;
  int curveCount = 0;
  ~IntersectionResults() {
    std::free(params1);
    std::free(params2);
    if (curves) freeIntcrvlist(curves, curveCount);
  }

  /// The parameters on the first curve of the first `pointCount` crossings, and of every guide point of each
  /// coincident stretch, appended to `params`.
  void appendFirstParams(int pointCount, std::vector<double>& params) const {
    for (int i = 0; i < pointCount && params1; ++i) params.push_back(params1[i]);
    for (int i = 0; i < curveCount && curves; ++i) {
      const SISLIntcurve* stretch = curves[i];
      if (!stretch || !stretch->epar1) continue;
      for (int j = 0; j < stretch->ipoint; ++j)
        params.push_back(stretch->epar1[static_cast<std::ptrdiff_t>(j) * stretch->ipar1]);
    }
  }
};

// A result record is kept only when it is as sound as the ones we make.
Curve checked(SISLCurve* raw) {
  Curve curve(raw);
  if (!curve) return curve;
  const CurveData d = data(*curve);
  const double* coefficients = d.rational ? d.weighted : d.coefficients;
  if (!isSoundDefinition(d.count, d.order, d.knots, coefficients, d.rational, d.dimension)) curve.reset();
  return curve;
}

// A record whose control points all lie within a box no wider than this many tolerances is a point to the library's
// curve/curve search: its coincidence tests against the other curve march and subdivide without end (a unit circle
// beside a segment 1e30 long, whose tolerance follows its coordinates). Such a pair is refused.
constexpr double kPointLikeWidths = 2.0;

// Whether every control point of the record lies within a box no wider than kPointLikeWidths * `eps` along any
// axis (the curve lies in its control points' box).
bool isPointLike(const SISLCurve& curve, double eps) {
  const CurveData d = data(curve);
  for (int k = 0; k < d.dimension; ++k) {
    double low = d.coefficients[k], high = d.coefficients[k];
    for (int i = 1; i < d.count; ++i) {
      low = std::fmin(low, d.coefficients[i * d.dimension + k]);
      high = std::fmax(high, d.coefficients[i * d.dimension + k]);
    }
    // Halved first, so that the width cannot overflow.
    if (!(high / 2 - low / 2 <= kPointLikeWidths * eps / 2)) return false;
  }
  return true;
}

// Whether the record's knots are order-fold at both ends of its range.
bool isClamped(const SISLCurve& curve) {
  return curve.et[0] == curve.et[curve.ik - 1] && curve.et[curve.in] == curve.et[curve.in + curve.ik - 1];
}

// A record with the same points over the same parameters and none of the library's caches, clamped at both ends.
// The library's implicit forms of a point or a curve (behind its closest points and its curve/curve search) rebuild
// the knots from the range on: where the knots before the range differ while no knot lies inside it ({0, 0, 1e-300,
// 1, 1, 1}), they come out one short, the library fails, and it loses the arrays made so far. End knots within the
// library's parameter resolution of the range's ends are taken for them (as the library itself takes them, and the
// curve moves by no more than that resolution relative to its first span); a record still not clamped is cut to its
// range, and none is made where that cut would fall within the resolution of two knots that differ.
Curve rebuilt(const SISLCurve& curve) {
  const CurveData d = data(curve);
  std::vector<double> knots(d.knots, d.knots + d.count + d.order);
  const double start = knots[d.order - 1];
  const double end = knots[d.count];
  const auto near = [](double a, double b) {
    return std::fabs(a - b) <= kParameterResolution * std::fmax(std::fmax(std::fabs(a), std::fabs(b)), 1.0);
  };
  for (int i = 0; i < d.order - 1; ++i) {
    if (near(knots[i], start)) knots[i] = start;
  }
  for (int i = d.count + 1; i < d.count + d.order; ++i) {
    if (near(knots[i], end)) knots[i] = end;
  }
  Curve made =
      create(d.count, d.order, knots.data(), d.rational ? d.weighted : d.coefficients, d.rational, d.dimension);
  if (!made || isClamped(*made)) return made;
  if (nearDistinctKnots(*made, start) || nearDistinctKnots(*made, end)) return Curve();
  SISLCurve* part = nullptr;
  int status = 0;
  s1712(made.get(), start, end, &part, &status);
  Curve result = checked(part);
  if (passOnOutOfMemory(status) < 0) result.reset();
  return result;
}

// The library's implicit forms merge knots that lie within this fraction of the range of each other.
constexpr double kImplicitKnotResolution = 1e-11;

// Whether two knots of the record that differ lie within kImplicitKnotResolution of its range of each other: the
// library's implicit forms then come out a knot short, fail, and lose the arrays made so far.
bool hasMergedKnots(const SISLCurve& curve) {
  const double resolution = (curve.et[curve.in] - curve.et[curve.ik - 1]) * kImplicitKnotResolution;
  for (int i = 0; i + 1 < curve.in + curve.ik; ++i) {
    const double gap = curve.et[i + 1] - curve.et[i];
    if (gap > 0.0 && gap <= resolution) return true;
  }
  return false;
}

// The record itself when it is clamped, else its clamped form held by `holder`; null when none can be made.
const SISLCurve* clampedForm(const SISLCurve& curve, Curve& holder) {
  if (isClamped(curve)) return &curve;
  holder = rebuilt(curve);
  return holder.get();
}

// The library takes a tangent no longer than this (in parameter units) for none, and then marches on by its
// parameter resolution alone. Speeds within a hundred times of it count as stalled.
constexpr double kStalledSpeed = 1e-10;

// Whether the record has a stretch of its range where its speed stays so low that the library's marching along it,
// which checks whether two curves coincide between two crossings, takes steps of its parameter resolution and does
// not end in bounded work. The derivative's coefficients bound the speed: a span whose points coincide (two equal
// points of a first-degree record) stands still, and two stalled coefficients in a row (three equal points) keep
// the speed below the library's zero over about a millionth of the range about them (the square root of its
// zero).
bool hasStalledStretch(const SISLCurve& curve) {
  const CurveData d = data(curve);
  const int degree = d.order - 1;
  if (degree < 1) return false;
  const int needed = std::min(2, degree);
  int run = 0;
  for (int i = 0; i + 1 < d.count; ++i) {
    const double span = d.knots[i + d.order] - d.knots[i + 1];
    if (!(span > 0.0)) {
      run = 0;
      continue;
    }
    double largest = 0.0;
    for (int k = 0; k < d.dimension; ++k) {
      const double step = d.coefficients[(i + 1) * d.dimension + k] - d.coefficients[i * d.dimension + k];
      largest = std::fmax(largest, std::fabs(step));
    }
    run = degree * largest / span <= kStalledSpeed ? run + 1 : 0;
    if (run >= needed) return true;
  }
  return false;
}

// Whether a step `after` that follows `before` turns back along it: the two point opposite ways and the shorter lies
// within `eps` of the longer one's line.
bool turnsBackAlong(const double (&before)[3], const double (&after)[3], double eps) {
  const double beforeLength = std::hypot(before[0], before[1], before[2]);
  const double afterLength = std::hypot(after[0], after[1], after[2]);
  // The longer step's direction, and the shorter step itself: its far end's distance from the longer one's line.
  const double* longer = beforeLength >= afterLength ? before : after;
  const double* shorter = beforeLength >= afterLength ? after : before;
  const double length = std::fmax(beforeLength, afterLength);
  if (!(length > 0.0)) return false;
  const double u[3] = {longer[0] / length, longer[1] / length, longer[2] / length};
  const double along = u[0] * shorter[0] + u[1] * shorter[1] + u[2] * shorter[2];
  const double off = std::hypot(u[1] * shorter[2] - u[2] * shorter[1], u[2] * shorter[0] - u[0] * shorter[2],
                                u[0] * shorter[1] - u[1] * shorter[0]);
  return along < 0.0 && off <= eps;
}

// Whether a first-degree record runs back along itself: two of its spans in a row turn back along each other. The
// library's curve/curve search takes each stretch where the curves coincide to run one way along both; along such a
// fold the stretches it follows overlap on the record, so it reports stretches that shrink to a point or crossings
// in their place, and where the other curve folds back along the same line too its subdivision does not end. Spans
// between points within `eps` of each other are gone by then (see withoutStillSpans), so both spans at a point have
// a direction.
bool foldsBack(const SISLCurve& curve, double eps) {
  const CurveData d = data(curve);
  if (d.order != 2) return false;
  const auto at = [&](int i, int k) { return d.coefficients[i * d.dimension + k]; };
  for (int i = 1; i + 1 < d.count; ++i) {
    double before[3] = {0.0, 0.0, 0.0};
    double after[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < d.dimension; ++k) {
      before[k] = at(i, k) - at(i - 1, k);
      after[k] = at(i + 1, k) - at(i, k);
    }
    if (turnsBackAlong(before, after, eps)) return true;
  }
  return false;
}

// Samples per knot span in the search for the turns of a curved record.
constexpr int kTurnSamplesPerSpan = 16;

// The arms of a fold are judged this many tolerances from its tip: a sharp turn whose way back runs within the
// tolerance of its way out for a few tolerances only (a cusp, as the tolerance sees it) is searched as it is.
constexpr double kFoldArmTolerances = 1024.0;

// Whether a curved record runs back along itself where it may meet `other` (its turn's tip within `eps` of the box
// of the other's control points): between two samples of a knot span its direction turns by more than a right
// angle, and the points kFoldArmTolerances away from the turn's tip on either side lie on one line through the tip,
// within `eps`. Along such a fold the library's search follows the other curve out and back; where the other curve
// runs along the fold, its march between the two crossings there does not end (a fit through points repeated along
// a line, crossed with a polyline edge on that line).
bool foldsBackNear(const SISLCurve& curve, const SISLCurve& other, double eps) {
  const CurveData d = data(curve);
  const CurveData o = data(other);
  if (d.order <= 2 || d.dimension > 3 || o.dimension != d.dimension) return false;
  const int dim = d.dimension;
  double low[3] = {0.0, 0.0, 0.0};
  double high[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < dim; ++k) {
    low[k] = high[k] = o.coefficients[k];
    for (int i = 1; i < o.count; ++i) {
      low[k] = std::fmin(low[k], o.coefficients[i * dim + k]);
      high[k] = std::fmax(high[k], o.coefficients[i * dim + k]);
    }
  }
  const auto nearOther = [&](const double(&p)[3]) {
    for (int k = 0; k < dim; ++k) {
      if (!(low[k] - eps <= p[k] && p[k] <= high[k] + eps)) return false;
    }
    return true;
  };
  // The point and the first derivative at a parameter, unused dimensions zero.
  struct Jet {
    double point[3] = {0.0, 0.0, 0.0};
    double speed[3] = {0.0, 0.0, 0.0};
  };
  int hint = 0;
  const auto jetAt = [&](double t, Jet& jet) {
    double values[6];
    if (!evaluate(curve, 1, t, hint, values)) return false;
    for (int k = 0; k < dim; ++k) {
      jet.point[k] = values[k];
      jet.speed[k] = values[dim + k];
    }
    return true;
  };
  const auto dot = [](const double(&a)[3], const double(&b)[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const double start = d.knots[d.order - 1];
  const double end = d.knots[d.count];
  // The tip of a turn between the parameters `from` and `to`: where the direction stops running along the one at
  // `from`.
  const auto tipBetween = [&](double from, double to, const Jet& before, double& at, Jet& tip) {
    for (int i = 0; i < 64; ++i) {
      const double middle = from / 2 + to / 2;
      if (!(from < middle && middle < to)) break;
      Jet jet;
      if (!jetAt(middle, jet)) return false;
      (dot(jet.speed, before.speed) > 0.0 ? from : to) = middle;
    }
    at = from;
    return jetAt(from, tip);
  };
  // The step from the tip (at the parameter `at`) to the first point `reach` or more away from it on the side `way`
  // (-1 before it, +1 after it), by steps along the parameter that double; false where the range ends first.
  const double reach = kFoldArmTolerances * eps;
  const auto armOf = [&](double at, const Jet& tip, double way, double(&arm)[3]) {
    double step = (end - start) * 0x1p-52;
    for (int i = 0; i < 128; ++i, step *= 2) {
      const double t = at + way * step;
      if (!(start <= t && t <= end)) return false;
      Jet jet;
      if (!jetAt(t, jet)) return false;
      for (int k = 0; k < 3; ++k) arm[k] = jet.point[k] - tip.point[k];
      if (std::hypot(arm[0], arm[1], arm[2]) >= reach) return true;
    }
    return false;
  };
  for (int span = d.order - 1; span < d.count; ++span) {
    const double a = d.knots[span];
    const double b = d.knots[span + 1];
    if (!(a < b)) continue;
    Jet previous;
    if (!jetAt(a, previous)) return false;
    double previousT = a;
    for (int j = 1; j <= kTurnSamplesPerSpan; ++j) {
      const double t = j == kTurnSamplesPerSpan ? b : a + (b - a) * j / kTurnSamplesPerSpan;
      Jet next;
      if (!jetAt(t, next)) return false;
      double at = 0.0;
      Jet tip;
      double out[3], back[3];
      if (dot(previous.speed, next.speed) < 0.0 && tipBetween(previousT, t, previous, at, tip) &&
          nearOther(tip.point) && armOf(at, tip, -1.0, out) && armOf(at, tip, 1.0, back)) {
        for (double& x : out) x = -x;
        if (turnsBackAlong(out, back, eps)) return true;
      }
      previous = next;
      previousT = t;
    }
  }
  return false;
}

// A record as the curve/curve search can take it: a first-degree record without its spans between points that lie
// within the tolerance of each other (which stand still, see hasStalledStretch), and the way back to the parameters
// of the record as given. Dropping such a span moves the curve by no more than the tolerance.
struct Searched {
  Curve curve;
  // Where a span was dropped, in the new parameters, and its length: parameters beyond lie that much further on.
  std::vector<std::pair<double, double>> drops;

  double original(double t) const {
    double shift = 0.0;
    for (const auto& [at, length] : drops) {
      if (t > at) shift += length;
    }
    return t + shift;
  }
};

Searched withoutStillSpans(Curve curve, double eps) {
  Searched searched;
  const CurveData d = data(*curve);
  if (d.order != 2) {
    searched.curve = std::move(curve);
    return searched;
  }
  const int stride = d.rational ? d.dimension + 1 : d.dimension;
  const double* source = d.rational ? d.weighted : d.coefficients;
  std::vector<double> knots{d.knots[0], d.knots[1]};
  std::vector<double> coefficients(source, source + stride);
  double dropped = 0.0;
  int kept = 0;  // the last point kept
  for (int i = 1; i < d.count; ++i) {
    const double span = d.knots[i + 1] - d.knots[i];
    double apart = 0.0;
    for (int k = 0; k < d.dimension; ++k)
      apart = std::fmax(apart, std::fabs(d.coefficients[i * d.dimension + k] - d.coefficients[kept * d.dimension + k]));
    // The last point stays, so that the record keeps its end.
    if (span > 0.0 && apart <= eps && i + 1 < d.count) {
      searched.drops.emplace_back(d.knots[i] - dropped, span);
      dropped += span;
      continue;
    }
    if (span > 0.0 && apart <= eps && kept > 0) {
      // The last span stands still: the point before it goes instead, the end staying where it is.
      searched.drops.emplace_back(d.knots[i] - dropped, span);
      dropped += span;
      coefficients.resize(coefficients.size() - stride);
      knots.pop_back();
    }
    knots.push_back(d.knots[i + 1] - dropped);
    coefficients.insert(coefficients.end(), source + static_cast<std::ptrdiff_t>(i) * stride,
                        source + static_cast<std::ptrdiff_t>(i + 1) * stride);
    kept = i;
  }
  if (searched.drops.empty()) {
    searched.curve = std::move(curve);
    return searched;
  }
  knots.push_back(knots.back());
  const int count = static_cast<int>(coefficients.size()) / stride;
  if (count < 2) return searched;
  searched.curve = create(count, 2, knots.data(), coefficients.data(), d.rational, d.dimension);
  return searched;
}

// Weights are scaled by a common power of two for the library's crossing search: the lightest to 2^-30 or more, the
// heaviest below 2^129.
constexpr int kLightestSearchedWeightExponent = -30;
constexpr int kHeaviestSearchedWeightExponent = 128;

// How many powers of two a rational record's weights span, from the lightest to the heaviest; 0 for a polynomial
// record and for weights that are not all positive and finite.
int weightExponentSpan(const CurveData& d) {
  if (!d.rational || d.count < 1) return 0;
  const int stride = d.dimension + 1;
  double lightest = std::numeric_limits<double>::infinity();
  double heaviest = 0.0;
  for (int i = 0; i < d.count; ++i) {
    lightest = std::fmin(lightest, d.weighted[i * stride + d.dimension]);
    heaviest = std::fmax(heaviest, d.weighted[i * stride + d.dimension]);
  }
  if (!(lightest > 0.0 && std::isfinite(heaviest))) return 0;
  return std::ilogb(heaviest) - std::ilogb(lightest);
}

// Whether no common power of two brings the weights of a rational record within those bounds.
bool weightsSpanTooFar(const CurveData& d) {
  return weightExponentSpan(d) > kHeaviestSearchedWeightExponent - kLightestSearchedWeightExponent;
}

// The record cut at its corners: at each inner knot as many times over as the order less one, or more, the curve
// only passes through a point (or jumps), and the pieces either side hold their own points. Between pieces whose
// weights lie far apart (a factor of about 1e155), the library's search for the crossings with a line walks over
// such a corner into parameters it cannot evaluate, fails, and loses the arrays made so far; each piece alone it
// answers. The pieces keep the record's parameters.
std::vector<Curve> cornerPieces(const SISLCurve& curve) {
  const CurveData d = data(curve);
  const int stride = d.rational ? d.dimension + 1 : d.dimension;
  const double* source = d.rational ? d.weighted : d.coefficients;
  std::vector<Curve> pieces;
  // The current piece's first coefficient, and its first knot past those at its start.
  int firstPoint = 0;
  int firstInner = d.order;
  const auto cutAt = [&](int innerEnd, double start, double end) {
    std::vector<double> knots(static_cast<std::size_t>(d.order), start);
    knots.insert(knots.end(), d.knots + firstInner, d.knots + innerEnd);
    knots.insert(knots.end(), static_cast<std::size_t>(d.order), end);
    const int count = static_cast<int>(knots.size()) - d.order;
    const double* from = source + static_cast<std::ptrdiff_t>(firstPoint) * stride;
    std::vector<double> points(from, from + static_cast<std::ptrdiff_t>(count) * stride);
    if (d.rational) {
      // A piece's weights scaled as the record's were before: the lightest to [1, 2) when lighter than 2^-30, the
      // heaviest kept below 2^129, so that the library takes none of their sums for zero.
      double lightest = std::numeric_limits<double>::infinity();
      double heaviest = 0.0;
      for (int i = 0; i < count; ++i) {
        lightest = std::fmin(lightest, points[i * stride + d.dimension]);
        heaviest = std::fmax(heaviest, points[i * stride + d.dimension]);
      }
      if (lightest > 0.0 && std::isfinite(heaviest) && std::ilogb(lightest) < kLightestSearchedWeightExponent) {
        const int exponent = std::min(-std::ilogb(lightest), kHeaviestSearchedWeightExponent - std::ilogb(heaviest));
        for (double& c : points) c = std::ldexp(c, exponent);
      }
    }
    pieces.push_back(create(count, d.order, knots.data(), points.data(), d.rational, d.dimension));
  };
  double start = d.knots[d.order - 1];
  for (int j = d.order; j < d.count;) {
    int multiplicity = 1;
    while (j + multiplicity < d.count && d.knots[j + multiplicity] == d.knots[j]) ++multiplicity;
    if (multiplicity >= d.order - 1 && d.knots[j] > start && d.knots[j] < d.knots[d.count]) {
      cutAt(j, start, d.knots[j]);
      start = d.knots[j];
      firstInner = j + multiplicity;
      firstPoint = firstInner - d.order;
    }
    j += multiplicity;
  }
  if (pieces.empty()) return pieces;
  cutAt(d.count, start, d.knots[d.count]);
  return pieces;
}

// The library's search for the crossings of a rational record with a line misses crossings far from a light end
// where the record's weights lie far apart, while the polynomial record of the same weighted points finds them: a
// cubic of weights 1, h, h, h across the middle of its heavy part, from h = 1e6 on at a tolerance of 64 roundings of
// its coordinates, from 1e15 at one of 1e-10 on a curve of unit size (and at none up to 1e5). Records whose weights
// lie more than this many powers of two apart take that way, well short of where the misses begin; conics and other
// records of ordinary weights take the library's own.
constexpr int kLopsidedWeightExponents = 8;

bool hasLopsidedWeights(const CurveData& d) { return weightExponentSpan(d) > kLopsidedWeightExponents; }

// The polynomial record of a rational record's weighted points taken about `point` and divided by a power of two
// near its heaviest weight: at each parameter its point is the curve's point less `point`, times the weight there
// over that power. A line through `point` is a line through the origin, which that factor maps onto itself, so that
// its crossings with the line through the origin (of the same direction) are the curve's, at the same parameters.
// Where the weight is light the point nears the origin, and the search finds points there that lie off the line on
// the curve itself, for the caller to judge. Null when the library makes no record.
Curve weightedAbout(const SISLCurve& curve, const double point[2]) {
  const CurveData d = data(curve);
  const int stride = d.dimension + 1;
  double heaviest = 0.0;
  for (int i = 0; i < d.count; ++i) heaviest = std::fmax(heaviest, d.weighted[i * stride + d.dimension]);
  const int exponent = -std::ilogb(heaviest);
  std::vector<double> points(static_cast<std::size_t>(d.count) * 2);
  for (int i = 0; i < d.count; ++i) {
    const double* a = d.weighted + static_cast<std::ptrdiff_t>(i) * stride;
    for (int k = 0; k < 2; ++k) points[i * 2 + k] = std::ldexp(a[k] - a[d.dimension] * point[k], exponent);
  }
  return create(d.count, d.order, d.knots, points.data(), false, 2);
}

// The library's thresholds are absolute and suit a curve of about unit size. A knot span far smaller than the
// curve that runs along the line close to it keeps its subdivision going without end, in a tree that covers the
// span down to its parameter resolution: a span of a millionth of the curve, a few millionths of its own length
// from the line, did so at every tolerance from a few of those distances down to a thousandth of one. Such a
// record goes to it span by span, each span that may meet the line moved next to it and scaled to about unit size
// on its own, so that it is searched at its own size (there the same span ends at every tolerance). A span smaller
// than this fraction of the record's size counts as small.
constexpr double kSmallSpan = 1e-3;
// Two crossings that the span-wise search finds this close, as a fraction of the range, are one, at a span's end.
constexpr double kSameSpanEnd = 1e-9;

// How far the control points `first` to `last` of a record reach from the centre of their box along its longest
// axis, and that centre.
double reachOf(const SISLCurve& curve, int first, int last, double (&centre)[2]) {
  const CurveData d = data(curve);
  double reach = 0.0;
  for (int k = 0; k < 2; ++k) {
    double low = d.coefficients[first * d.dimension + k], high = low;
    for (int i = first + 1; i <= last; ++i) {
      low = std::fmin(low, d.coefficients[i * d.dimension + k]);
      high = std::fmax(high, d.coefficients[i * d.dimension + k]);
    }
    // Halved first, so that nothing overflows.
    centre[k] = low / 2 + high / 2;
    reach = std::fmax(reach, high / 2 - low / 2);
  }
  return reach;
}

// Where control points lie across the line through `point` with the normal `normal`: the least and the largest of
// their signed distances from it. The curve lies in its control points' hull (weights are positive).
struct Across {
  double low = 0.0;
  double high = 0.0;

  bool clearOf(double eps) const { return low > eps || high < -eps; }
  bool within(double eps) const { return -eps <= low && high <= eps; }
};

Across acrossLine(const SISLCurve& curve, int first, int last, const double point[2], const double normal[2]) {
  const CurveData d = data(curve);
  const double length = std::hypot(normal[0], normal[1]);
  Across across;
  for (int i = first; i <= last; ++i) {
    const double* p = d.coefficients + static_cast<std::ptrdiff_t>(i) * d.dimension;
    const double s = ((p[0] - point[0]) * normal[0] + (p[1] - point[1]) * normal[1]) / length;
    across.low = i == first ? s : std::fmin(across.low, s);
    across.high = i == first ? s : std::fmax(across.high, s);
  }
  return across;
}

// Whether the record has a small span (see kSmallSpan) that may meet the line within `eps`. A span lies in the box
// and the hull of the order control points that it rests on, so it is judged by them, without cutting the record.
bool hasSmallSpanNearLine(const SISLCurve& curve, const double point[2], const double normal[2], double eps) {
  const CurveData d = data(curve);
  if (d.count == d.order) return false;
  double centre[2];
  const double reach = reachOf(curve, 0, d.count - 1, centre);
  for (int j = d.order - 1; j < d.count; ++j) {
    if (!(d.knots[j] < d.knots[j + 1])) continue;
    const int first = j - d.order + 1;
    if (reachOf(curve, first, j, centre) < kSmallSpan * reach &&
        !acrossLine(curve, first, j, point, normal).clearOf(eps)) {
      return true;
    }
  }
  return false;
}

// Each knot span of a clamped record as a record of its own, over its own parameters; empty when the library makes
// none of one.
std::vector<Curve> knotSpans(const SISLCurve& curve) {
  const CurveData d = data(curve);
  std::vector<Curve> spans;
  for (int j = d.order - 1; j < d.count; ++j) {
    const double low = d.knots[j];
    const double high = d.knots[j + 1];
    if (!(low < high)) continue;
    SISLCurve* part = nullptr;
    int status = 0;
    s1712(const_cast<SISLCurve*>(&curve), low, high, &part, &status);
    Curve span = checked(part);
    if (passOnOutOfMemory(status) < 0 || !span) return {};
    spans.push_back(std::move(span));
  }
  return spans;
}

// The span moved by -`centre` and shrunk by `scale`, as prepared for two curves; null when the library makes none.
Curve movedSpan(const SISLCurve& span, const double (&centre)[2], double scale) {
  const CurveData d = data(span);
  const int stride = d.rational ? d.dimension + 1 : d.dimension;
  const double* source = d.rational ? d.weighted : d.coefficients;
  std::vector<double> moved(source, source + static_cast<std::ptrdiff_t>(d.count) * stride);
  for (int i = 0; i < d.count; ++i) {
    const double weight = d.rational ? moved[i * stride + d.dimension] : 1.0;
    for (int k = 0; k < 2; ++k) moved[i * stride + k] = (moved[i * stride + k] - centre[k] * weight) / scale;
  }
  return create(d.count, d.order, d.knots, moved.data(), d.rational, d.dimension);
}

}  // namespace

void CurveRelease::operator()(SISLCurve* curve) const noexcept {
  if (curve) freeCurve(curve);
}

CurveData data(const SISLCurve& curve) {
  CurveData d;
  d.order = curve.ik;
  d.count = curve.in;
  d.dimension = curve.idim;
  d.rational = curve.ikind == 2 || curve.ikind == 4;
  d.knots = curve.et;
  d.coefficients = curve.ecoef;
  d.weighted = d.rational ? curve.rcoef : nullptr;
  return d;
}

bool isSoundDefinition(int count, int order, const double* knots, const double* coefficients, bool rational,
                       int dimension) {
  if (order < 1 || count < order || (dimension != 2 && dimension != 3) || !knots || !coefficients) return false;
  const int knotCount = count + order;
  if (!allFinite(knots, knotCount)) return false;
  for (int i = 1; i < knotCount; ++i) {
    if (knots[i] < knots[i - 1]) return false;
  }
  if (!(knots[order - 1] < knots[count])) return false;
  // Evaluation divides by differences of knots: from the largest negative double to the largest positive one they
  // overflow, and every point of the curve would be NaN.
  if (!std::isfinite(knots[knotCount - 1] - knots[0])) return false;
  const int stride = rational ? dimension + 1 : dimension;
  if (!allFinite(coefficients, count * stride)) return false;
  if (rational) {
    for (int i = 0; i < count; ++i) {
      if (!(coefficients[i * stride + dimension] > 0.0)) return false;
    }
  }
  return true;
}

Curve create(int count, int order, const double* knots, const double* coefficients, bool rational, int dimension) {
  if (!isSoundDefinition(count, order, knots, coefficients, rational, dimension)) return Curve();
  const int stride = rational ? dimension + 1 : dimension;
  // Knots beyond an order-fold one at either end carry nothing: they are left out with their coefficients.
  int first = 0;
  while (count > order && knots[first + order] == knots[first]) {
    ++first;
    --count;
  }
  while (count > order && knots[first + count - 1] == knots[first + count + order - 1]) --count;
  // The library copies both arrays (and only reads them), and a record of sound arrays is sound: no second check.
  Curve curve(newCurve(count, order, const_cast<double*>(knots + first),
                       const_cast<double*>(coefficients + static_cast<std::ptrdiff_t>(first) * stride),
                       rational ? 2 : 1, dimension, 1));
  // The library refuses a sound definition only when it cannot allocate the record.
  if (!curve) throw GkError(kGeOutOfMemory);
  return curve;
}

Curve copy(const SISLCurve& curve) { return checked(copyCurve(const_cast<SISLCurve*>(&curve))); }

void reverse(SISLCurve& curve) { s1706(&curve); }

void range(const SISLCurve& curve, double& start, double& end) {
  start = 0.0;
  end = 0.0;
  // Read from the knots, as the library's own range query does once it has checked the record: every record here
  // was checked when it was made, and the check would cost more than the evaluation it guards.
  if (curve.et == nullptr || curve.ik < 1 || curve.in < curve.ik) return;
  start = curve.et[curve.ik - 1];
  end = curve.et[curve.in];
}

bool isClosed(const SISLCurve& curve, double eps) {
  if (!std::isfinite(eps)) return false;
  int status = 0;
  s1364(const_cast<SISLCurve*>(&curve), eps, &status);
  return status == 1;
}

// The library evaluates a rational record with two blocks of memory and loses the first when the second cannot be
// had; a polynomial record takes one. A rational record is evaluated as the polynomial curve of its weighted points
// (one dimension more, the weight last), viewed in place, and its point and derivatives follow by the quotient rule:
// with A the weighted point and w the weight, C^(k) = (A^(k) - sum over i = 1..k of binomial(k, i) w^(i) C^(k-i)) / w.
bool evaluateWeighted(const SISLCurve& curve, int derivatives, double t, int& hint, double* values) {
  const int dim = curve.idim;
  const int stride = dim + 1;
  SISLCurve weighted = curve;
  weighted.ikind = curve.ikind - 1;
  weighted.idim = stride;
  weighted.ecoef = curve.rcoef;
  weighted.rcoef = nullptr;
  constexpr std::size_t kOnStack = 64;
  const auto count = static_cast<std::size_t>(derivatives + 1) * static_cast<std::size_t>(stride);
  double small[kOnStack];
  std::vector<double> large;
  double* h = small;
  if (count > kOnStack) {
    large.resize(count);
    h = large.data();
  }
  int status = 0;
  s1221(&weighted, derivatives, t, &hint, h, &status);
  if (passOnOutOfMemory(status) < 0) return false;
  const double w = h[dim];
  for (int k = 0; k <= derivatives; ++k) {
    double* c = values + static_cast<std::ptrdiff_t>(k) * dim;
    for (int a = 0; a < dim; ++a) c[a] = h[static_cast<std::ptrdiff_t>(k) * stride + a];
    double binomial = 1.0;
    for (int i = 1; i <= k; ++i) {
      binomial = binomial * (k - i + 1) / i;
      const double wi = h[static_cast<std::ptrdiff_t>(i) * stride + dim];
      const double* before = values + static_cast<std::ptrdiff_t>(k - i) * dim;
      for (int a = 0; a < dim; ++a) c[a] -= binomial * wi * before[a];
    }
    for (int a = 0; a < dim; ++a) c[a] /= w;
  }
  return true;
}

bool evaluate(const SISLCurve& curve, int derivatives, double t, int& hint, double* values) {
  if (!std::isfinite(t) || derivatives < 0) return false;
  if ((curve.ikind == 2 || curve.ikind == 4) && curve.rcoef != nullptr)
    return evaluateWeighted(curve, derivatives, t, hint, values);
  int status = 0;
  s1221(const_cast<SISLCurve*>(&curve), derivatives, t, &hint, values, &status);
  return passOnOutOfMemory(status) >= 0;
}

bool closestPoints(const SISLCurve& curve, const double* point, double eps, std::vector<double>& params) {
  if (!allFinite(point, curve.idim) || !(eps > 0.0) || !std::isfinite(eps)) return false;
  Curve clamped;
  const SISLCurve* given = clampedForm(curve, clamped);
  if (!given || hasMergedKnots(*given)) return false;
  IntersectionResults results;
  int pointCount = 0;
  int status = 0;
  s1953(const_cast<SISLCurve*>(given), const_cast<double*>(point), curve.idim, 0.0, eps, &pointCount, &results.params1,
        &results.curveCount, &results.curves, &status);
  if (passOnOutOfMemory(status) < 0) return false;
  results.appendFirstParams(pointCount, params);
  return true;
}

bool isDegenerate(const SISLCurve& curve, double eps) {
  if (!std::isfinite(eps) || eps < 0.0) return false;
  int degenerate = 0;
  int status = 0;
  s1451(const_cast<SISLCurve*>(&curve), eps, &degenerate, &status);
  return status >= 0 && degenerate != 0;
}

bool subdivide(const SISLCurve& curve, double t, Curve& first, Curve& second) {
  first.reset();
  second.reset();
  if (!std::isfinite(t) || nearDistinctKnots(curve, t)) return false;
  SISLCurve* a = nullptr;
  SISLCurve* b = nullptr;
  int status = 0;
  s1710(const_cast<SISLCurve*>(&curve), t, &a, &b, &status);
  first = checked(a);
  second = checked(b);
  return status >= 0;
}

Curve join(const SISLCurve& first, const SISLCurve& second) {
  if (first.idim != second.idim) return Curve();
  SISLCurve* joined = nullptr;
  int status = 0;
  s1715(const_cast<SISLCurve*>(&first), const_cast<SISLCurve*>(&second), 1, 0, &joined, &status);
  Curve result = checked(joined);
  if (status < 0) result.reset();
  return result;
}

Curve raiseOrder(const SISLCurve& curve, int order) {
  if (order < curve.ik) return Curve();
  SISLCurve* raised = nullptr;
  int status = 0;
  s1750(const_cast<SISLCurve*>(&curve), order, &raised, &status);
  Curve result = checked(raised);
  if (status < 0) result.reset();
  return result;
}

Curve insertKnot(const SISLCurve& curve, double t) {
  if (!std::isfinite(t)) return Curve();
  SISLCurve* inserted = nullptr;
  int status = 0;
  s1017(const_cast<SISLCurve*>(&curve), &inserted, t, &status);
  Curve result = checked(inserted);
  if (status < 0) result.reset();
  return result;
}

bool intersect(const SISLCurve& first, const SISLCurve& second, double eps, std::vector<CrossingParams>& crossings,
               std::vector<CoincidentStretch>& stretches) {
  if (first.idim != second.idim || !(eps > 0.0) || !std::isfinite(eps)) return false;
  if (isPointLike(first, eps) || isPointLike(second, eps)) return false;
  Curve fresh = rebuilt(first);
  Curve other = rebuilt(second);
  if (!fresh || !other) return false;
  const Searched a = withoutStillSpans(std::move(fresh), eps);
  const Searched b = withoutStillSpans(std::move(other), eps);
  if (!a.curve || !b.curve || hasStalledStretch(*a.curve) || hasStalledStretch(*b.curve) || hasMergedKnots(*a.curve) ||
      hasMergedKnots(*b.curve) || foldsBack(*a.curve, eps) || foldsBack(*b.curve, eps) ||
      foldsBackNear(*a.curve, *b.curve, eps) || foldsBackNear(*b.curve, *a.curve, eps)) {
    return false;
  }
  IntersectionResults results;
  int pointCount = 0;
  int status = 0;
  {
    std::lock_guard<std::mutex> guard(gIntersectionLock);
    s1857(a.curve.get(), b.curve.get(), 0.0, eps, &pointCount, &results.params1, &results.params2, &results.curveCount,
          &results.curves, &status);
  }
  if (status < 0) return false;
  for (int i = 0; i < pointCount && results.params1 && results.params2; ++i) {
    crossings.push_back({a.original(results.params1[i]), b.original(results.params2[i])});
  }
  for (int i = 0; i < results.curveCount && results.curves; ++i) {
    const SISLIntcurve* stretch = results.curves[i];
    if (!stretch || !stretch->epar1 || !stretch->epar2 || stretch->ipoint < 1) continue;
    // A stretch of one guide point starts and ends there.
    const int last = stretch->ipoint > 1 ? 1 : 0;
    stretches.push_back({{a.original(stretch->epar1[0]), b.original(stretch->epar2[0])},
                         {a.original(stretch->epar1[static_cast<std::ptrdiff_t>(last) * stretch->ipar1]),
                          b.original(stretch->epar2[static_cast<std::ptrdiff_t>(last) * stretch->ipar2])}});
  }
  return true;
}

bool intersectLine2d(const SISLCurve& curve, const double point[2], const double direction[2], double eps,
                     std::vector<double>& params) {
  if (curve.idim != 2 || !allFinite(point, 2) || !allFinite(direction, 2) || !(eps > 0.0) || !std::isfinite(eps)) {
    return false;
  }
  if (direction[0] == 0.0 && direction[1] == 0.0) return false;
  Curve clamped;
  const SISLCurve* given = clampedForm(curve, clamped);
  if (!given || hasMergedKnots(*given)) return false;
  const double origin[2] = {0.0, 0.0};
  // The library's search on one piece, the line through `at`, within `within`.
  const auto crossOnce = [&](const SISLCurve& piece, const double* at, double within) {
    // A piece of lopsided weights goes to the library as the polynomial record of its weighted points.
    Curve weighted;
    const SISLCurve* searched = &piece;
    const double* through = at;
    if (hasLopsidedWeights(data(piece))) {
      weighted = weightedAbout(piece, at);
      if (!weighted) return false;
      searched = weighted.get();
      through = origin;
    }
    IntersectionResults results;
    int pointCount = 0;
    int status = 0;
    {
      std::lock_guard<std::mutex> guard(gIntersectionLock);
      s1850(const_cast<SISLCurve*>(searched), const_cast<double*>(through), const_cast<double*>(direction), 2, 0.0,
            within, &pointCount, &results.params1, &results.curveCount, &results.curves, &status);
    }
    if (status < 0) return false;
    results.appendFirstParams(pointCount, params);
    return true;
  };
  // A piece with a small span near the line goes to the library span by span (see kSmallSpan): a span clear of the
  // line by more than `eps` holds no crossing, one within `eps` of it all along is a stretch on the line, given by
  // its ends as the library gives its own stretches, and every other one is searched at its own size. A crossing
  // where two spans meet is found by both and kept once.
  const auto cross = [&](const SISLCurve& piece) {
    if (!hasSmallSpanNearLine(piece, point, direction, eps)) return crossOnce(piece, point, eps);
    const std::vector<Curve> spans = knotSpans(piece);
    if (spans.empty()) return false;
    const std::size_t before = params.size();
    for (const Curve& span : spans) {
      const int last = span->in - 1;
      const Across across = acrossLine(*span, 0, last, point, direction);
      if (across.clearOf(eps)) continue;
      if (across.within(eps)) {
        double low = 0.0;
        double high = 0.0;
        range(*span, low, high);
        params.push_back(low);
        params.push_back(high);
        continue;
      }
      double middle[2];
      const double spanReach = reachOf(*span, 0, last, middle);
      const double scale = spanReach > 0.0 ? std::ldexp(1.0, std::ilogb(spanReach)) : 1.0;
      const Curve moved = movedSpan(*span, middle, scale);
      const double through[2] = {(point[0] - middle[0]) / scale, (point[1] - middle[1]) / scale};
      if (!moved || !crossOnce(*moved, through, eps / scale)) {
        params.resize(before);
        return false;
      }
    }
    double start = 0.0;
    double end = 0.0;
    range(piece, start, end);
    const double same = (end - start) * kSameSpanEnd;
    std::sort(params.begin() + static_cast<std::ptrdiff_t>(before), params.end());
    params.erase(std::unique(params.begin() + static_cast<std::ptrdiff_t>(before), params.end(),
                             [same](double a, double b) { return b - a <= same; }),
                 params.end());
    return true;
  };
  // Pieces whose weights one scaling cannot hold together go to the library each on its own.
  const std::vector<Curve> pieces = weightsSpanTooFar(data(*given)) ? cornerPieces(*given) : std::vector<Curve>();
  if (pieces.empty()) return cross(*given);
  const std::size_t first = params.size();
  for (const Curve& piece : pieces) {
    // A crossing at a corner where the pieces meet is found by both: the later piece leaves it out.
    const double start = piece ? piece->et[piece->ik - 1] : 0.0;
    const bool found =
        std::find(params.begin() + static_cast<std::ptrdiff_t>(first), params.end(), start) != params.end();
    const std::size_t before = params.size();
    if (!piece || !cross(*piece)) {
      params.resize(first);
      return false;
    }
    if (found) {
      params.erase(std::remove(params.begin() + static_cast<std::ptrdiff_t>(before), params.end(), start),
                   params.end());
    }
  }
  return true;
}

}  // namespace sisl
