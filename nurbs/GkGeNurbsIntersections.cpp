// The NURBS curve's intersections, and the conversion of segments and arcs into NURBS curves for them.

#include "nurbs/GkGeNurbsIntersections.h"

#include <KvGe/GkError.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "curves/3d/GkGeCircArc3dImpl.h"
#include "curves/3d/GkGeCurvePairDispatch3d.h"
#include "curves/3d/GkGeEllipArc3dImpl.h"
#include "curves/3d/GkGeEllipArc3dIntersections.h"
#include "curves/3d/GkGeLineSeg3dImpl.h"
#include "curves/3d/GkGeLinearEnt3d.h"
#include "curves/3d/GkGePolyline3dImpl.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/values/GkGeAngles.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "nurbs/GkGe_NurbCurve3dImpl.h"

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
// Two crossings with a polyline whose arc-length parameters lie this close are one point at a vertex, found by both
// edges that meet there.
constexpr double kSameVertex = 1e-10;

bool finitePoint(const GkGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool isArc(ZqGe::EntityId type) { return type == ZqGe::kCircArc3d || type == ZqGe::kEllipArc3d; }

// An arc goes to the spline library in spans of at most an eighth of a turn: on quarter-turn spans its curve/curve
// search missed about one in two hundred clear crossings of two conics (a circle and an ellipse crossing at 57
// degrees, say), and none of a few thousand on spans this short.
constexpr double kCrossingSpanSweep = std::numbers::pi / 4;

// The arc as an ellipse over no more than its first turn, which holds all its points: spans for every eighth of
// every turn of a long sweep would exhaust the memory, and their count overflow.
GkGeEllipArc3dImpl firstTurnOf(const GkGeCurve3dImpl& arc) {
  GkGeEllipArc3dImpl ellipse = arc.type() == ZqGe::kCircArc3d
                                   ? GkGeEllipArc3dImpl(static_cast<const GkGeCircArc3dImpl&>(arc))
                                   : static_cast<const GkGeEllipArc3dImpl&>(arc);
  const double low = std::min(ellipse.startAng(), ellipse.endAng());
  if (std::abs(ellipse.endAng() - ellipse.startAng()) > kTwoPi) ellipse.setAngles(low, low + kTwoPi);
  return ellipse;
}

int crossingSpans(const GkGeEllipArc3dImpl& turn) {
  return static_cast<int>(std::ceil(std::abs(turn.endAng() - turn.startAng()) / kCrossingSpanSweep));
}

// How far a tolerance must stand clear of the rounding of the coordinates, in units of the rounding of one double.
constexpr double kRoundingUnits = 64.0;

// Whether the arc can be handed to the spline library as a record. One whose angles do not differ is a point, of
// which no NURBS curve can be made. One whose narrower principal semi-axis is within the tolerance, or within the
// rounding of its coordinates, is a point or a segment run back and forth: the library's coincidence tests between
// such a record and the other curve subdivide without end where it turns back. Both are degenerate arcs.
bool isSoundArc(const GkGeCurve3dImpl& arc, const GkGeTol& tol) {
  GkGeInterval range;
  arc.getInterval(range);
  if (!(std::abs(range.upperBound() - range.lowerBound()) > 0.0)) return false;
  GkGePoint3d centre;
  GkGeVector3d first, second;  // two conjugate semi-diameters
  if (arc.type() == ZqGe::kCircArc3d) {
    const auto& circle = static_cast<const GkGeCircArc3dImpl&>(arc);
    centre = circle.center();
    first = circle.refVec() * circle.radius();
    second = circle.normal().crossProduct(circle.refVec()) * circle.radius();
  } else {
    const auto& ellipse = static_cast<const GkGeEllipArc3dImpl&>(arc);
    centre = ellipse.center();
    first = ellipse.majorAxis() * ellipse.majorRadius();
    second = ellipse.minorAxis() * ellipse.minorRadius();
  }
  return !isFlatEllipse(centre, first, second, tol.equalPoint());
}

// True when `param` lies within kSameVertex of one of `params` from index `first` on.
bool foundBefore(double param, const GkArray<double>& params, int first) {
  for (int k = first; k < params.length(); ++k) {
    if (std::abs(params[k] - param) <= kSameVertex) return true;
  }
  return false;
}

// Where the spline library cannot work, it fails, and a failure deep in its curve/curve search loses the work arrays
// and edge records of the levels it unwinds. Its Newton step multiplies four lengths together; lengths near 1e77, or
// rounding noise of that size in the derivatives of a rational record far from the origin, overflow it to infinity
// and then to a NaN parameter. That step also starts on the second curve at the middle of the first curve's
// parameter range, so that for ranges far apart it evaluates the second curve far outside its own and overflows
// there. A tolerance finer than the spacing of doubles at the coordinates is never met: the boxes of its
// subdivision do not shrink below it, and it subdivides until the parameter range runs out; and one within a few
// dozen of those spacings keeps its marching where curves touch going without end (an ellipse fifty thousand times
// longer than wide touching another, in an oblique plane). Its own thresholds are absolute, so that pairs much
// smaller than unit size lose their crossings. So the records go to it moved next to the origin when they lie far
// from it and shrunk or grown to about unit size (unitScale), a record whose knots are not moderate (kLargestKnot)
// over the parameters [0, 1] instead, with a tolerance no finer than kRoundingUnits roundings of their coordinates
// as given, and not at all when they reach farther than kLargestReach: no crossing of curves that large is
// resolved within any usable tolerance.
constexpr double kLargestReach = 1e60;
// Knots within this of zero, over a range no shorter than its inverse, keep the start on the second curve within
// 2e12 ranges of that curve; with lengths below kLargestReach the step's products stay finite.
constexpr double kLargestKnot = 1e6;

// The centre of the box about the control points of both records, and how far the box reaches from it along its
// longest axis (both finite for finite coordinates).
void jointBox(const SISLCurve& first, const SISLCurve& second, double (&centre)[3], double& reach) {
  double low[3] = {0.0, 0.0, 0.0};
  double high[3] = {0.0, 0.0, 0.0};
  bool empty = true;
  for (const SISLCurve* curve : {&first, &second}) {
    const sisl::CurveData d = sisl::data(*curve);
    for (int i = 0; i < d.count; ++i) {
      for (int k = 0; k < d.dimension; ++k) {
        const double v = d.coefficients[i * d.dimension + k];
        low[k] = empty ? v : std::min(low[k], v);
        high[k] = empty ? v : std::max(high[k], v);
      }
      empty = false;
    }
  }
  reach = 0.0;
  for (int k = 0; k < 3; ++k) {
    // Halved before they are added or subtracted, so that nothing overflows.
    centre[k] = low[k] / 2 + high[k] / 2;
    reach = std::max(reach, high[k] / 2 - low[k] / 2);
  }
}

// The power of two nearest below the reach of a pair's box, by which the pair is shrunk to about unit size: the
// library's own thresholds are absolute and suit curves near unit size (below about 1e-4 it finds no crossing at
// all). A pair of no reach keeps its size.
double unitScale(double reach) {
  if (!(reach > 0.0) || !std::isfinite(reach)) return 1.0;
  return std::ldexp(1.0, std::ilogb(reach));
}

// The largest magnitude of a control point's coordinate.
double farthest(const SISLCurve& curve) {
  const sisl::CurveData d = sisl::data(curve);
  double largest = 0.0;
  for (int i = 0; i < d.count * d.dimension; ++i) largest = std::max(largest, std::abs(d.coefficients[i]));
  return largest;
}

// True when the record's knots lie within kLargestKnot of zero over a range no shorter than 1 / kLargestKnot.
bool hasModerateKnots(const SISLCurve& curve) {
  double start = 0.0;
  double end = 0.0;
  sisl::range(curve, start, end);
  return std::max(std::abs(start), std::abs(end)) <= kLargestKnot && end - start >= 1 / kLargestKnot;
}

// The library's search for a curve's crossings with a line squares the weighted coordinates of a rational record: on
// a curve of unit size they overflow from a weight near 1.3e154 (the square root of the largest double) on, and a
// single point then lies on every line; and where every weight is light (a point of weight 1e-300) its subdivision
// goes on without end. So the weights go to it scaled by a common power of two, which leaves the curve as it is:
// heavier than 2^kHeaviestWeightExponent, the heaviest to within a factor of two of that bound (where squares and
// products of a few stay far from overflow); lighter than 2^kLightestWeightExponent, the lightest to [1, 2), as far
// as that bound on the heaviest allows.
constexpr int kHeaviestWeightExponent = 128;
constexpr int kLightestWeightExponent = -30;

// How far from a line, in tolerances of the search, a crossing that the library reports may lie: its answers come
// within one, and the point is evaluated again on the record as it is given.
constexpr double kCrossingSlack = 4.0;

// The power of two by which the weighted points of `curve` go to that search.
int weightExponent(const SISLCurve& curve) {
  const sisl::CurveData d = sisl::data(curve);
  if (!d.rational) return 0;
  double lightest = std::numeric_limits<double>::infinity();
  double heaviest = 0.0;
  for (int i = 0; i < d.count; ++i) {
    const double w = d.weighted[i * (d.dimension + 1) + d.dimension];
    lightest = std::min(lightest, w);
    heaviest = std::max(heaviest, w);
  }
  if (!(lightest > 0.0) || !std::isfinite(heaviest)) return 0;
  const int exponent = std::ilogb(lightest) < kLightestWeightExponent ? -std::ilogb(lightest) : 0;
  return std::min(exponent, kHeaviestWeightExponent - std::ilogb(heaviest));
}

// The record carried by -offset and shrunk by `scale` (a power of two, so that the coordinates only change their
// exponents), and with `unitKnots` its knots mapped linearly onto [0, 1]: the point at u is then the old one at
// (1 - u) start + u end. The weighted coefficients of a rational record move as the library holds them, by the
// weight times the offset, after they are scaled by 2^`weightExponent`. Null when the library makes no record.
sisl::Curve prepared(const SISLCurve& curve, const double (&offset)[3], double scale, bool unitKnots,
                     int weightExponent = 0) {
  const sisl::CurveData d = sisl::data(curve);
  std::vector<double> knots(d.knots, d.knots + d.count + d.order);
  if (unitKnots) {
    double start = 0.0;
    double end = 0.0;
    sisl::range(curve, start, end);
    // Halved, so that nothing overflows.
    for (double& t : knots) t = (t / 2 - start / 2) / (end / 2 - start / 2);
  }
  const int stride = d.rational ? d.dimension + 1 : d.dimension;
  const double* source = d.rational ? d.weighted : d.coefficients;
  std::vector<double> moved(source, source + static_cast<std::ptrdiff_t>(d.count) * stride);
  if (weightExponent != 0) {
    for (double& c : moved) c = std::ldexp(c, weightExponent);
  }
  for (int i = 0; i < d.count; ++i) {
    const double weight = d.rational ? moved[i * stride + d.dimension] : 1.0;
    for (int k = 0; k < d.dimension; ++k) moved[i * stride + k] = (moved[i * stride + k] - offset[k] * weight) / scale;
  }
  return sisl::create(d.count, d.order, knots.data(), moved.data(), d.rational, d.dimension);
}

// The spline library's test for a coincidence between two crossings marches along the curves from one to the other.
// Where both ends of a closed record meet the other curve in one point, it marches from one end of the record to
// the other and never arrives; where the other curve touches the record at its ends, its relaxation there runs
// without end, also when the record is cut in two there. So a closed record whose ends lie on the other curve,
// within kSeamClearance times the tolerance, goes to it turned to start at one of kTurnPlaces of its range that
// stands that far clear of the other curve (it arrives once the ends are a tolerance or two away); where none
// does, as its two halves, a crossing at a cut being found by both pieces that end there and kept once.
constexpr double kSeamClearance = 100.0;
constexpr double kTurnPlaces[] = {0.5, 0.25, 0.75, 0.125, 0.375, 0.625, 0.875};

struct Piece {
  sisl::Curve owned;  // null when the piece is the whole record
  const SISLCurve* record = nullptr;
  double start = 0.0;
  double end = 0.0;
  bool cut = false;  // true for the halves of a closed record

  // Whether `t` lies at one of the piece's ends, where the record was cut (or closes on itself).
  bool endsAt(double t) const {
    const double near = (end - start) * 1e-9;
    return cut && (std::abs(t - start) <= near || std::abs(t - end) <= near);
  }
};

// Whether the record's point at `start` lies on `other`, within kSeamClearance times `eps` (also when that cannot be
// told).
bool seamOn(const SISLCurve& record, double start, const SISLCurve& other, double eps) {
  double point[3] = {0.0, 0.0, 0.0};
  int hint = 0;
  std::vector<double> nearest;
  if (sisl::data(record).dimension > 3 || !sisl::evaluate(record, 0, start, hint, point) ||
      !sisl::closestPoints(other, point, eps, nearest)) {
    return true;
  }
  // Every local nearest point, for the library's single search may settle on one that is not the nearest.
  int otherHint = 0;
  return std::any_of(nearest.begin(), nearest.end(), [&](double t) {
    double q[3] = {0.0, 0.0, 0.0};
    return !sisl::evaluate(other, 0, t, otherHint, q) ||
           std::hypot(q[0] - point[0], q[1] - point[1], q[2] - point[2]) <= kSeamClearance * eps;
  });
}

// A closed record turned to start at its parameter `from` and run once round, over [from, from + (end - start)];
// parameters beyond the old end lie, shifted by the period, before `from` on the record itself.
struct Turned {
  sisl::Curve owned;  // null when the record is not turned
  const SISLCurve* record = nullptr;
  double end = 0.0;
  double period = 0.0;

  double original(double t) const { return owned && t > end ? t - period : t; }
};

// The pieces [at, end] and [start, at] of a clamped closed record put end to end into one record, the second
// shifted by the period and its homogeneous coefficients scaled so that its first matches the first piece's last
// (which stands for both); null when the pieces are not clamped or the library makes no record.
sisl::Curve turnedAt(const SISLCurve& record, double at) {
  sisl::Curve low, high;
  if (!sisl::subdivide(record, at, low, high) || !low || !high) return sisl::Curve();
  const sisl::CurveData a = sisl::data(*high);
  const sisl::CurveData b = sisl::data(*low);
  const int k = a.order;
  if (b.order != k || b.rational != a.rational || b.dimension != a.dimension || a.knots[0] != a.knots[k - 1] ||
      b.knots[b.count] != b.knots[b.count + k - 1]) {
    return sisl::Curve();
  }
  double start = 0.0;
  double end = 0.0;
  sisl::range(record, start, end);
  std::vector<double> knots(a.knots, a.knots + a.count + k - 1);
  for (int i = k; i < b.count + k; ++i) knots.push_back(b.knots[i] + (end - start));
  const int stride = a.rational ? a.dimension + 1 : a.dimension;
  const double* first = a.rational ? a.weighted : a.coefficients;
  const double* second = b.rational ? b.weighted : b.coefficients;
  std::vector<double> coefficients(first, first + static_cast<std::ptrdiff_t>(a.count) * stride);
  const double ratio = a.rational ? first[(a.count - 1) * stride + a.dimension] / second[a.dimension] : 1.0;
  for (int i = stride; i < b.count * stride; ++i) coefficients.push_back(second[i] * ratio);
  return sisl::create(a.count + b.count - 1, k, knots.data(), coefficients.data(), a.rational, a.dimension);
}

// The record, turned when it is closed and its ends lie on the other curve (see kSeamClearance) and some place of
// kTurnPlaces stands clear of it.
Turned turnedClear(const SISLCurve& record, const SISLCurve& other, double eps) {
  Turned turned;
  turned.record = &record;
  double start = 0.0;
  double end = 0.0;
  sisl::range(record, start, end);
  if (!sisl::isClosed(record, eps) || !seamOn(record, start, other, eps)) return turned;
  for (const double place : kTurnPlaces) {
    const double at = start + place * (end - start);
    if (!(start < at && at < end) || seamOn(record, at, other, eps)) continue;
    sisl::Curve made = turnedAt(record, at);
    if (!made) continue;
    turned.owned = std::move(made);
    turned.record = turned.owned.get();
    turned.end = end;
    turned.period = end - start;
    return turned;
  }
  return turned;
}

// The record as one piece, or as its two halves when it closes on the other curve (see kSeamClearance); empty when
// it cannot be cut.
std::vector<Piece> piecesOf(const SISLCurve& record, const SISLCurve& other, double eps) {
  double start = 0.0;
  double end = 0.0;
  sisl::range(record, start, end);
  std::vector<Piece> pieces;
  if (!sisl::isClosed(record, eps) || !seamOn(record, start, other, eps)) {
    pieces.push_back({nullptr, &record, start, end, false});
    return pieces;
  }
  const double middle = start / 2 + end / 2;
  sisl::Curve low, high;
  if (!(start < middle && middle < end) || !sisl::subdivide(record, middle, low, high) || !low || !high) return pieces;
  pieces.push_back({std::move(low), nullptr, start, middle, true});
  pieces.push_back({std::move(high), nullptr, middle, end, true});
  for (Piece& piece : pieces) piece.record = piece.owned.get();
  return pieces;
}

// The point of `record` at `t` (zeros beyond its dimension); false where the library cannot evaluate it.
bool pointAt(const SISLCurve& record, double t, double (&point)[3]) {
  point[0] = point[1] = point[2] = 0.0;
  int hint = 0;
  return sisl::evaluate(record, 0, t, hint, point);
}

double gap(const double (&a)[3], const double (&b)[3]) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Whether the record's points at `s` and `t` lie within `eps` of each other.
bool samePoint(const SISLCurve& record, double s, double t, double eps) {
  double p[3], q[3];
  if (sisl::data(record).dimension > 3 || !pointAt(record, s, p) || !pointAt(record, t, q)) return false;
  return gap(p, q) <= eps;
}

// One end of a stretch where the curves coincide.
using StretchEnd = sisl::CrossingParams sisl::CoincidentStretch::*;
constexpr StretchEnd kStretchEnds[] = {&sisl::CoincidentStretch::from, &sisl::CoincidentStretch::to};

// Puts the pieces' answers together where records were cut (see Piece): two stretches that meet where a record was
// cut in two are one stretch, and a crossing at a cut is kept once, and not at all where a stretch holds it.
class CutAnswers {
 public:
  CutAnswers(const SISLCurve& first, const std::vector<Piece>& firstPieces, const SISLCurve& second,
             const std::vector<Piece>& secondPieces, double eps)
      : first_(first), second_(second), firstPieces_(firstPieces), secondPieces_(secondPieces), eps_(eps) {}

  void addCrossing(const sisl::CrossingParams& crossing, bool atCut) { crossings_.push_back({crossing, atCut}); }
  void addStretch(const sisl::CoincidentStretch& stretch) { stretches_.push_back(stretch); }

  void appendTo(std::vector<sisl::CrossingParams>& crossings, std::vector<sisl::CoincidentStretch>& stretches) {
    joinStretches();
    std::vector<sisl::CrossingParams> kept;
    for (const Found& found : crossings_) {
      const sisl::CrossingParams& crossing = found.crossing;
      if (found.atCut) {
        const auto same = [&](const sisl::CrossingParams& other) { return samePlace(crossing, other); };
        if (std::any_of(kept.begin(), kept.end(), same) || onStretch(crossing)) continue;
        kept.push_back(crossing);
      }
      crossings.push_back(crossing);
    }
    stretches.insert(stretches.end(), stretches_.begin(), stretches_.end());
  }

 private:
  // The same point on both curves.
  bool samePlace(const sisl::CrossingParams& a, const sisl::CrossingParams& b) const {
    return samePoint(first_, a.onFirst, b.onFirst, eps_) && samePoint(second_, a.onSecond, b.onSecond, eps_);
  }

  bool onStretch(const sisl::CrossingParams& crossing) const {
    const auto within = [](double t, double a, double b) { return std::min(a, b) <= t && t <= std::max(a, b); };
    return std::any_of(stretches_.begin(), stretches_.end(), [&](const sisl::CoincidentStretch& s) {
      return samePlace(crossing, s.from) || samePlace(crossing, s.to) ||
             (within(crossing.onFirst, s.from.onFirst, s.to.onFirst) &&
              within(crossing.onSecond, s.from.onSecond, s.to.onSecond));
    });
  }

  // Whether `t` is the parameter where the record of `pieces` was cut in two (not its closing ends).
  static bool atMiddle(const std::vector<Piece>& pieces, double t) {
    return pieces.size() == 2 && std::abs(t - pieces[0].end) <= (pieces[1].end - pieces[0].start) * 1e-9;
  }

  // Joins two stretches that share an end where a record was cut in two, until no two do.
  void joinStretches() {
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t i = 0; i < stretches_.size() && !joined; ++i) {
        for (std::size_t j = i + 1; j < stretches_.size() && !joined; ++j) {
          for (const StretchEnd a : kStretchEnds) {
            for (const StretchEnd b : kStretchEnds) {
              const sisl::CrossingParams& end = stretches_[i].*a;
              if (joined || !(atMiddle(firstPieces_, end.onFirst) || atMiddle(secondPieces_, end.onSecond)) ||
                  !samePlace(end, stretches_[j].*b)) {
                continue;
              }
              const StretchEnd otherOfA = a == kStretchEnds[0] ? kStretchEnds[1] : kStretchEnds[0];
              const StretchEnd otherOfB = b == kStretchEnds[0] ? kStretchEnds[1] : kStretchEnds[0];
              stretches_[i] = {stretches_[i].*otherOfA, stretches_[j].*otherOfB};
              stretches_.erase(stretches_.begin() + static_cast<std::ptrdiff_t>(j));
              joined = true;
            }
          }
        }
      }
    }
  }

  struct Found {
    sisl::CrossingParams crossing;
    bool atCut;
  };
  const SISLCurve& first_;
  const SISLCurve& second_;
  const std::vector<Piece>& firstPieces_;
  const std::vector<Piece>& secondPieces_;
  double eps_;
  std::vector<Found> crossings_;
  std::vector<sisl::CoincidentStretch> stretches_;
};

// sisl::intersect, with closed records cut into halves where their ends lie on the other curve (see kSeamClearance).
bool crossPieces(const SISLCurve& first, const SISLCurve& second, double eps,
                 std::vector<sisl::CrossingParams>& crossings, std::vector<sisl::CoincidentStretch>& stretches) {
  const std::vector<Piece> firstPieces = piecesOf(first, second, eps);
  const std::vector<Piece> secondPieces = piecesOf(second, first, eps);
  if (firstPieces.empty() || secondPieces.empty()) return false;
  if (firstPieces.size() == 1 && secondPieces.size() == 1) {
    return sisl::intersect(first, second, eps, crossings, stretches);
  }
  CutAnswers answers(first, firstPieces, second, secondPieces, eps);
  std::vector<sisl::CrossingParams> found;
  std::vector<sisl::CoincidentStretch> along;
  for (const Piece& a : firstPieces) {
    for (const Piece& b : secondPieces) {
      found.clear();
      along.clear();
      if (!sisl::intersect(*a.record, *b.record, eps, found, along)) return false;
      for (const sisl::CrossingParams& crossing : found)
        answers.addCrossing(crossing, a.endsAt(crossing.onFirst) || b.endsAt(crossing.onSecond));
      for (const sisl::CoincidentStretch& stretch : along) answers.addStretch(stretch);
    }
  }
  answers.appendTo(crossings, stretches);
  return true;
}

// The parameter on `record` of its nearest point to `point` that lies between `low` and `high`, or of the nearest of
// all where none does; the middle of the two when the library finds none.
double nearestBetween(const SISLCurve& record, const double (&point)[3], double low, double high, double eps) {
  std::vector<double> nearest;
  if (!sisl::closestPoints(record, point, eps, nearest) || nearest.empty()) return low / 2 + high / 2;
  const auto inside = [&](double t) { return std::min(low, high) <= t && t <= std::max(low, high); };
  const auto distance = [&](double t) {
    double q[3];
    return pointAt(record, t, q) ? gap(q, point) : std::numeric_limits<double>::infinity();
  };
  double best = nearest.front();
  for (const double t : nearest) {
    if (inside(t) != inside(best) ? inside(t) : distance(t) < distance(best)) best = t;
  }
  return best;
}

// Coincident stretches of a turned record (on its side `side` of the answers) back on the record as given: one that
// runs over the old ends is cut there in two, the other curve's parameter at the cut found on `other` (the record
// whose parameters the stretches hold on their other side).
std::vector<sisl::CoincidentStretch> atSeam(const std::vector<sisl::CoincidentStretch>& parts, const Turned& turned,
                                            double sisl::CrossingParams::*side, const SISLCurve& other,
                                            double sisl::CrossingParams::*otherSide, double eps) {
  std::vector<sisl::CoincidentStretch> out;
  for (sisl::CoincidentStretch part : parts) {
    const double from = part.from.*side;
    const double to = part.to.*side;
    if (!turned.owned || !(std::min(from, to) < turned.end && turned.end < std::max(from, to))) {
      part.from.*side = turned.original(from);
      part.to.*side = turned.original(to);
      out.push_back(part);
      continue;
    }
    double point[3] = {0.0, 0.0, 0.0};
    int hint = 0;
    sisl::evaluate(*turned.record, 0, turned.end, hint, point);
    const double across = nearestBetween(other, point, part.from.*otherSide, part.to.*otherSide, eps);
    // The piece up to the old end, then the piece from the old start.
    sisl::CrossingParams before = from < to ? part.from : part.to;
    sisl::CrossingParams after = from < to ? part.to : part.from;
    sisl::CrossingParams atEnd = before;
    atEnd.*side = turned.end;
    atEnd.*otherSide = across;
    sisl::CrossingParams atStart = atEnd;
    atStart.*side = turned.end - turned.period;
    after.*side = turned.original(after.*side);
    out.push_back({before, atEnd});
    out.push_back({atStart, after});
  }
  return out;
}

// The library's crossing, checked: its two points lie within `allowed` of each other. Where they do not (beside a
// curve that touches a straight piece, the library found the right point on one curve and a parameter far along the
// straight piece on the other), the parameter of whichever point lies on the other curve is taken afresh there as
// its nearest point. False where neither point lies on the other curve: that is no crossing.
bool settled(const SISLCurve& first, const SISLCurve& second, double eps, double allowed,
             sisl::CrossingParams& crossing) {
  double onFirst[3], onSecond[3];
  if (!pointAt(first, crossing.onFirst, onFirst) || !pointAt(second, crossing.onSecond, onSecond)) return false;
  if (gap(onFirst, onSecond) <= allowed) return true;
  // `t` is set only where the nearest point lies within `allowed`: a failed try on one curve leaves the crossing as
  // it was for the try on the other.
  const auto nearest = [&](const SISLCurve& record, const double(&point)[3], double& t) {
    std::vector<double> found;
    if (!sisl::closestPoints(record, point, eps, found)) return false;
    double best = std::numeric_limits<double>::infinity();
    double bestParam = t;
    for (const double u : found) {
      double q[3];
      if (!pointAt(record, u, q)) continue;
      const double away = gap(q, point);
      if (away < best) {
        best = away;
        bestParam = u;
      }
    }
    if (!(best <= allowed)) return false;
    t = bestParam;
    return true;
  };
  return nearest(second, onFirst, crossing.onSecond) || nearest(first, onSecond, crossing.onFirst);
}

// sisl::intersect, with closed records turned, or cut into halves, where their ends lie on the other curve (see
// kSeamClearance); the parameters are those of the records as given.
bool crossRecords(const SISLCurve& first, const SISLCurve& second, double eps,
                  std::vector<sisl::CrossingParams>& crossings, std::vector<sisl::CoincidentStretch>& stretches) {
  const Turned a = turnedClear(first, second, eps);
  const Turned b = turnedClear(second, first, eps);
  const std::size_t firstCrossing = crossings.size();
  const std::size_t firstStretch = stretches.size();
  if (!crossPieces(*a.record, *b.record, eps, crossings, stretches)) return false;
  std::size_t kept = firstCrossing;
  for (std::size_t i = firstCrossing; i < crossings.size(); ++i) {
    sisl::CrossingParams crossing = crossings[i];
    if (!settled(*a.record, *b.record, eps, kCrossingSlack * eps, crossing)) continue;
    crossing.onFirst = a.original(crossing.onFirst);
    crossing.onSecond = b.original(crossing.onSecond);
    crossings[kept++] = crossing;
  }
  crossings.resize(kept);
  std::vector<sisl::CoincidentStretch> found(stretches.begin() + static_cast<std::ptrdiff_t>(firstStretch),
                                             stretches.end());
  stretches.resize(firstStretch);
  for (const sisl::CoincidentStretch& stretch : found) {
    std::vector<sisl::CoincidentStretch> parts{stretch};
    // The first side taken back first, so that the second is cut against the first record as given.
    parts = atSeam(parts, a, &sisl::CrossingParams::onFirst, *b.record, &sisl::CrossingParams::onSecond, eps);
    parts = atSeam(parts, b, &sisl::CrossingParams::onSecond, first, &sisl::CrossingParams::onFirst, eps);
    stretches.insert(stretches.end(), parts.begin(), parts.end());
  }
  return true;
}

}  // namespace

// --- Conversion ---

GkGe_NurbCurve3dImpl::GkGe_NurbCurve3dImpl(int dimension, const GkGeLinearEnt3d& entity)
    : GkGe_NurbCurve3dImpl(dimension) {
  setStraight(entity.linearImpl());
}

GkGe_NurbCurve3dImpl::GkGe_NurbCurve3dImpl(int dimension, const GkGeCurve3d& curve, int minimumSpans)
    : GkGe_NurbCurve3dImpl(dimension) {
  const GkGeCurve3dImpl& source = curve.curveImpl();
  if (source.isKindOf(ZqGe::kLinearEnt3d)) {
    setStraight(source);
  } else {
    setFromArc(curve, minimumSpans);
  }
}

void GkGe_NurbCurve3dImpl::setStraight(const GkGeCurve3dImpl& linear) {
  GkGeInterval range;
  GkGePoint3d start, end;
  linear.getInterval(range, start, end);
  const double lower = range.lowerBound();
  const double upper = range.upperBound();
  if (!range.isBounded() || !(lower < upper) || !std::isfinite(upper) || !std::isfinite(lower) || !finitePoint(start) ||
      !finitePoint(end)) {
    return;
  }
  // Two control points, also when they coincide: a segment of no length stays at its point.
  const double knots[4] = {lower, lower, upper, upper};
  const GkGePoint3d ends[2] = {start, end};
  setDefinition(1, knots, 4, ends, 2, nullptr, false, true);
}

GkGe_NurbCurve3dImpl& GkGe_NurbCurve3dImpl::setFromArc(const GkGeCurve3d& arc, int minimumSpans) {
  const GkGeCurve3dImpl& source = arc.curveImpl();
  if (source.type() == ZqGe::kCircArc3d) {
    setFromEllipse(GkGeEllipArc3dImpl(static_cast<const GkGeCircArc3dImpl&>(source)), minimumSpans);
  } else if (source.type() == ZqGe::kEllipArc3d) {
    setFromEllipse(static_cast<const GkGeEllipArc3dImpl&>(source), minimumSpans);
  } else {
    GkGeContext::gErrorFunc(kGeInvalidInput);
  }
  return *this;
}

void GkGe_NurbCurve3dImpl::setCrossingFormOf(const GkGeCurve3dImpl& arc) {
  const GkGeEllipArc3dImpl turn = firstTurnOf(arc);
  setFromEllipse(turn, crossingSpans(turn));
}

void GkGe_NurbCurve3dImpl::setFromEllipse(const GkGeEllipArc3dImpl& ellipse, int minimumSpans) {
  // A negative sweep runs over the same points backwards; the curve takes them in increasing angle.
  const double start = std::min(ellipse.startAng(), ellipse.endAng());
  const double end = std::max(ellipse.startAng(), ellipse.endAng());
  const double sweep = end - start;
  int spans = sweep <= kQuarterTurn ? 1 : sweep <= 2 * kQuarterTurn ? 2 : sweep <= 3 * kQuarterTurn ? 3 : 4;
  spans = std::max(spans, minimumSpans);
  const double half = sweep / spans / 2;
  const double innerWeight = std::cos(half);

  // Each span is the exact rational quadratic of its piece of the ellipse: its inner control point is where the end
  // tangents meet, which is the mid-angle point pushed out from the centre by 1 / cos(half). Taken this way it stays
  // exact where intersecting two nearly parallel tangents would drown in rounding (large circles).
  const GkGePoint3d centre = ellipse.center();
  const GkGeVector3d major = ellipse.majorAxis() * ellipse.majorRadius();
  const GkGeVector3d minor = ellipse.minorAxis() * ellipse.minorRadius();
  const auto angleAt = [&](int k) { return k == spans ? end : start + sweep * k / spans; };

  std::vector<GkGePoint3d> points{ellipse.evalPoint(start)};
  std::vector<double> weights{1.0};
  std::vector<double> knots(3, start);
  for (int k = 0; k < spans; ++k) {
    const double middle = angleAt(k) + half;
    points.push_back(centre + (major * std::cos(middle) + minor * std::sin(middle)) / innerWeight);
    weights.push_back(innerWeight);
    points.push_back(ellipse.evalPoint(angleAt(k + 1)));
    weights.push_back(1.0);
    if (k + 1 < spans) knots.insert(knots.end(), 2, angleAt(k + 1));
  }
  knots.insert(knots.end(), 3, end);
  setDefinition(2, knots.data(), static_cast<int>(knots.size()), points.data(), static_cast<int>(points.size()),
                weights.data(), false, true);
}

// --- Intersection ---

bool GkGe_NurbCurve3dImpl::intersectRecord(const SISLCurve& other, GkArray<GkGePoint3d>& points,
                                           GkArray<GkGeInterval>& overlaps, const GkGeTol& tol) const {
  points = GkArray<GkGePoint3d>();
  overlaps = GkArray<GkGeInterval>();
  if (!record_) return false;
  // The records as the spline library can take them (see kLargestReach): both moved when the box about them lies
  // farther from the origin than its size, both scaled to about unit size, each over [0, 1] when its knots are not
  // moderate; as they are when none of that changes them.
  double centre[3];
  double reach = 0.0;
  jointBox(*record_, other, centre, reach);
  const bool far = std::max({std::abs(centre[0]), std::abs(centre[1]), std::abs(centre[2])}) > reach;
  // The tolerance stands clear of the rounding of the coordinates as they are given, wherever they lie.
  const double given = std::max(farthest(*record_), farthest(other));
  if (!far) centre[0] = centre[1] = centre[2] = 0.0;
  if (!((far ? reach : given) <= kLargestReach)) return false;
  const double scale = unitScale(reach);
  const bool unitKnots = !hasModerateKnots(*record_);
  sisl::Curve movedFirst, movedSecond;
  const auto take = [&](const SISLCurve& record, bool unit, sisl::Curve& copy) -> const SISLCurve* {
    if (!far && scale == 1.0 && !unit) return &record;
    copy = prepared(record, centre, scale, unit);
    return copy.get();
  };
  const SISLCurve* first = take(*record_, unitKnots, movedFirst);
  const SISLCurve* second = take(other, !hasModerateKnots(other), movedSecond);
  if (!first || !second) return false;
  // A tolerance that is not positive stays as it is, for the library's call to refuse.
  const double asked = tol.equalPoint();
  const double eps =
      asked > 0.0 ? std::max(asked, kRoundingUnits * given * std::numeric_limits<double>::epsilon()) / scale : asked;
  std::vector<sisl::CrossingParams> crossings;
  std::vector<sisl::CoincidentStretch> stretches;
  if (!crossRecords(*first, *second, eps, crossings, stretches)) return false;
  // Back to this record's parameters, where the points are evaluated.
  double start = 0.0;
  double end = 0.0;
  sisl::range(*record_, start, end);
  const auto onThis = [&](double t) { return unitKnots ? (1 - t) * start + t * end : t; };
  for (const sisl::CrossingParams& crossing : crossings) points.append(evalPoint(onThis(crossing.onFirst)));
  for (const sisl::CoincidentStretch& stretch : stretches) {
    overlaps.append(GkGeInterval(onThis(std::min(stretch.from.onFirst, stretch.to.onFirst)),
                                 onThis(std::max(stretch.from.onFirst, stretch.to.onFirst))));
  }
  return !crossings.empty() || !stretches.empty();
}

bool GkGe_NurbCurve3dImpl::lineCrossings2d(const double (&point)[2], const double (&direction)[2], double tolerance,
                                           std::vector<double>& params) const {
  if (!record_ || sisl::data(*record_).dimension != 2) return false;
  const double length = std::max(std::abs(direction[0]), std::abs(direction[1]));
  if (!(length > 0.0) || !std::isfinite(length)) return false;
  // The curve moved and scaled as a pair is (intersectRecord), and the line's point taken at the foot of the box's
  // centre, so that it moves with the curve.
  double centre[3];
  double reach = 0.0;
  jointBox(*record_, *record_, centre, reach);
  const bool far = std::max(std::abs(centre[0]), std::abs(centre[1])) > reach;
  const double given = std::max({farthest(*record_), std::abs(point[0]), std::abs(point[1])});
  if (!far) centre[0] = centre[1] = 0.0;
  // No farther than a pair of curves goes (kLargestReach): beyond, the library subdivided a curve that runs to and
  // fro across the line without end.
  if (!((far ? reach : given) <= kLargestReach)) return false;
  const double scale = unitScale(reach);
  const double dx = direction[0] / length;  // divided first, so that the length neither overflows nor vanishes
  const double dy = direction[1] / length;
  const double u[2] = {dx / std::hypot(dx, dy), dy / std::hypot(dx, dy)};
  const double r[2] = {point[0] - centre[0], point[1] - centre[1]};
  const double along = r[0] * u[0] + r[1] * u[1];
  const double foot[2] = {(r[0] - u[0] * along) / scale, (r[1] - u[1] * along) / scale};
  // Knots that are not moderate go over [0, 1], as for two curves: far out the library's searches lose memory.
  const bool unitKnots = !hasModerateKnots(*record_);
  sisl::Curve moved;
  const SISLCurve* record = record_.get();
  const int weighed = weightExponent(*record_);
  if (far || scale != 1.0 || unitKnots || weighed != 0) {
    moved = prepared(*record_, centre, scale, unitKnots, weighed);
    record = moved.get();
  }
  if (!record) return false;
  // The spline library takes a line in 2D as a point and the line's normal. A tolerance that is not positive stays
  // as it is, for the library's call to refuse.
  const double normal[2] = {-u[1], u[0]};
  const double eps = tolerance > 0.0
                         ? std::max(tolerance, kRoundingUnits * given * std::numeric_limits<double>::epsilon()) / scale
                         : tolerance;
  const std::size_t first = params.size();
  if (!sisl::intersectLine2d(*record, foot, normal, eps, params)) return false;
  if (unitKnots) {
    double start = 0.0;
    double end = 0.0;
    sisl::range(*record_, start, end);
    for (std::size_t i = first; i < params.size(); ++i) params[i] = (1 - params[i]) * start + params[i] * end;
  }
  // The library judges its crossings on the weighted record, where the distance of a point that rests on a light
  // weight shrinks by that weight against the heaviest (weights 1e17 apart put the light end on lines 0.01 away),
  // and a crossing within the rounding of a parameter next to a knot takes the knot's point. What lies farther from
  // the line than kCrossingSlack tolerances is no crossing.
  const double allowed = kCrossingSlack * eps * scale;
  const auto offTheLine = [&](double t) {
    const GkGePoint3d p = evalPoint(t);
    return !(std::abs((p.x - point[0]) * u[1] - (p.y - point[1]) * u[0]) <= allowed);
  };
  params.erase(std::remove_if(params.begin() + static_cast<std::ptrdiff_t>(first), params.end(), offTheLine),
               params.end());
  return true;
}

bool GkGe_NurbCurve3dImpl::intersectCurve(const GkGeCurve3d& other, GkArray<GkGePoint3d>& points,
                                          GkArray<GkGeInterval>& overlaps, const GkGeTol& tol) const {
  points = GkArray<GkGePoint3d>();
  overlaps = GkArray<GkGeInterval>();
  if (!record()) return false;
  const GkGeCurve3dImpl& source = other.curveImpl();
  if (source.type() == ZqGe::kNurbCurve3d) {
    const SISLCurve* theirs = static_cast<const GkGe_NurbCurve3dImpl&>(source).record();
    return theirs && intersectRecord(*theirs, points, overlaps, tol);
  }
  GkGe_NurbCurve3dImpl converted(3);
  if (source.type() == ZqGe::kLineSeg3d) {
    converted.setStraight(source);
  } else if (isArc(source.type()) && isSoundArc(source, tol)) {
    converted.setCrossingFormOf(source);
  } else {
    return false;
  }
  return converted.record_ && intersectRecord(*converted.record_, points, overlaps, tol);
}

bool GkGe_NurbCurve3dImpl::intersectWith(const GkGeCurve3d& other, GkArray<GkGePoint3d>& points,
                                         GkArray<double>& paramsOnThis, GkArray<double>& paramsOnOther,
                                         GkArray<GkGeInterval>& overlapsOnThis, GkArray<GkGeInterval>& overlapsOnOther,
                                         const GkGeTol& tol) const {
  const GkGeCurve3dImpl& source = other.curveImpl();
  GkArray<GkGePoint3d> found;
  GkArray<GkGeInterval> stretches;
  switch (source.type()) {
    case ZqGe::kCircArc3d:
    case ZqGe::kEllipArc3d:
    case ZqGe::kLineSeg3d:
    case ZqGe::kNurbCurve3d: {
      if (!intersectCurve(other, found, stretches, tol)) return false;
      for (const GkGePoint3d& point : found) {
        points.append(point);
        paramsOnThis.append(paramOf(point, GkGeContext::gTol));
        paramsOnOther.append(other.paramOf(point, GkGeContext::gTol));
      }
      for (const GkGeInterval& stretch : stretches) {
        overlapsOnThis.append(stretch);
        overlapsOnOther.append(GkGeInterval(other.paramOf(evalPoint(stretch.lowerBound()), tol),
                                            other.paramOf(evalPoint(stretch.upperBound()), tol)));
      }
      return true;
    }
    case ZqGe::kLine3d: {
      // The line/NURBS routine lives with the pair routines; this curve is its second operand.
      if (gkGeCurvePairDispatcher3d == nullptr) return false;
      const GkGeNurbCurve3d self(static_cast<GkGe_NurbCurve3dImpl*>(copy()));
      bool handled = false;
      const bool crossed = gkGeCurvePairDispatcher3d(
          source, self, {points, paramsOnOther, paramsOnThis, overlapsOnOther, overlapsOnThis}, tol, handled);
      return handled && crossed;
    }
    case ZqGe::kPolyline3d: {
      if (!record()) return false;
      const auto& polyline = static_cast<const GkGePolyline3dImpl&>(source);
      const int first = paramsOnOther.length();
      double lengthBefore = 0.0;
      for (int i = 0; i + 1 < polyline.numVertices(); ++i) {
        const GkGePoint3d from = polyline.vertexAt(i);
        const GkGePoint3d to = polyline.vertexAt(i + 1);
        GkGe_NurbCurve3dImpl edge(3);
        edge.setStraight(GkGeLineSeg3dImpl(from, to));
        if (edge.record_ && intersectRecord(*edge.record_, found, stretches, tol)) {
          for (const GkGePoint3d& point : found) {
            const double along = lengthBefore + from.distanceTo(point);
            if (foundBefore(along, paramsOnOther, first)) continue;
            points.append(point);
            paramsOnThis.append(paramOf(point, GkGeContext::gTol));
            paramsOnOther.append(along);
          }
        }
        lengthBefore += from.distanceTo(to);
      }
      return paramsOnOther.length() > first;
    }
    default:
      return false;
  }
}

bool intersectAsNurbs3d(const GkGeCurve3d& first, const GkGeCurve3d& second, const GkGeTol& tol,
                        GkGeNurbsCrossings3d& crossings) {
  crossings.points = GkArray<GkGePoint3d>();
  crossings.overlaps = GkArray<GkGeInterval>();
  crossings.overlapEnds = GkArray<GkGePoint3d>();
  const GkGeCurve3dImpl& source = first.curveImpl();
  std::optional<GkGe_NurbCurve3dImpl> converted;
  const GkGe_NurbCurve3dImpl* nurbs = nullptr;
  if (source.type() == ZqGe::kNurbCurve3d) {
    nurbs = &static_cast<const GkGe_NurbCurve3dImpl&>(source);
  } else if (isArc(source.type()) && isSoundArc(source, tol)) {
    nurbs = &converted.emplace(3);
    converted->setCrossingFormOf(source);
  } else {
    return false;
  }
  if (!nurbs->intersectCurve(second, crossings.points, crossings.overlaps, tol)) return false;
  for (const GkGeInterval& overlap : crossings.overlaps) {
    crossings.overlapEnds.append(nurbs->evalPoint(overlap.lowerBound()));
    crossings.overlapEnds.append(nurbs->evalPoint(overlap.upperBound()));
  }
  return true;
}
