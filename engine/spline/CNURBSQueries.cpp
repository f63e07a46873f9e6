// The queries of the spline curve: projection, box, tessellation, seeds and corners, self-intersections, integrals,
// arc-length views and the approximation of other curves.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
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
// Relative to the size of the coordinates, how far rounding may move an evaluated point out of its control box.
constexpr double kControlBoxRounding = 1e-12;
// Steps per degree in which the projection scans each knot span for the turns of the distance.
constexpr int kScanStepsPerDegree = 8;
// Halvings and Newton steps allowed to polish a foot point; far more than the 53 bits of a double need.
constexpr int kMostRefinements = 80;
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

using BasisValues = std::array<double, CKnots::kMaxDegree + 1>;

double SquaredDistance(const ZqGePoint3d& a, const ZqGePoint3d& b) {
  const ZqGeVector3d d = Sub3(a, b);
  return Dot3(d, d);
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

// The signs of the distance slope inside one knot span of a polynomial spline, read from the span's piece written
// as polynomials in s = (u - a) / (b - a) over the span [a, b], moved by -q. This costs a few multiplications a
// parameter where the B-spline evaluation costs a basis triangle. A value whose size lies within a wide bound of
// the rounding of either computation is not trusted: the caller evaluates the curve there instead, so that every
// sign it acts on is the one the evaluation gives.
class SpanSlopeSigns {
 public:
  // False when the span cannot be taken this way: a rational curve, or data that are not finite.
  bool Build(const CNURBS& curve, int span, const ZqGePoint3d& q) {
    if (curve.IsRational()) return false;
    const CKnots& knots = curve.Knots();
    const int p = knots.Degree();
    if (p < 1 || p > CKnots::kMaxDegree) return false;
    std::array<double, CKnots::kMaxDegree + 1> before;
    std::array<double, CKnots::kMaxDegree + 1> after;
    knots.KnotsAround(span, before, after);
    // Full-sequence knot i, for span - degree < i <= span + degree.
    auto knotAt = [&](int i) {
      return i <= span ? before[static_cast<unsigned>(span + 1 - i)] : after[static_cast<unsigned>(i - span)];
    };
    start_ = knotAt(span);
    width_ = knotAt(span + 1) - start_;
    if (!(width_ > 0.0) || !std::isfinite(width_) || !std::isfinite(start_)) return false;
    // The span's Bezier points, each the blossom of p arguments, a repeated p - k times and b k times, moved by -q.
    std::array<ZqGeVector3d, CKnots::kMaxDegree + 1> bezier;
    double largest = Length3(AsVector3(q));
    for (int k = 0; k <= p; ++k) {
      std::array<ZqGeVector3d, CKnots::kMaxDegree + 1> d;
      for (int i = 0; i <= p; ++i) {
        const ZqGePoint3d& point = curve.ControlPoints().GetAt(span - p + i);
        d[static_cast<unsigned>(i)] = AsVector3(point);
        if (k == 0) largest = std::max(largest, Length3(AsVector3(point)));
      }
      for (int r = 1; r <= p; ++r) {
        const double argument = r <= p - k ? start_ : start_ + width_;
        for (int i = p; i >= r; --i) {
          const double low = knotAt(span - p + i);
          const double alpha = (argument - low) / (knotAt(span + 1 + i - r) - low);
          d[static_cast<unsigned>(i)] =
              Add3(Scale3(d[static_cast<unsigned>(i - 1)], 1.0 - alpha), Scale3(d[static_cast<unsigned>(i)], alpha));
        }
      }
      bezier[static_cast<unsigned>(k)] = Sub3(d[static_cast<unsigned>(p)], q);
    }
    // Power form: coefficient k is binomial(p, k) times the k-th forward difference of the Bezier points.
    degree_ = p;
    double binomial = 1.0;
    for (int k = 0; k <= p; ++k) {
      for (int i = p; i >= k + 1; --i)
        bezier[static_cast<unsigned>(i)] = Sub3(bezier[static_cast<unsigned>(i)], bezier[static_cast<unsigned>(i - 1)]);
      position_[static_cast<unsigned>(k)] = Scale3(bezier[static_cast<unsigned>(k)], binomial);
      binomial = binomial * (p - k) / (k + 1);
    }
    for (int k = 1; k <= p; ++k)
      velocity_[static_cast<unsigned>(k - 1)] = Scale3(position_[static_cast<unsigned>(k)], static_cast<double>(k));
    // With |P| the largest of the control points and q, the evaluation errs by a small multiple of p eps |P|^2 in
    // (C - q) . dC/ds, and the power form, whose coefficients reach 3^p |P|, by a small multiple of p 3^p eps |P|^2.
    // The band is ten thousand times wider than either.
    margin_ = kUntrustedSlope * p * std::pow(4.0, p) * largest * largest;
    return std::isfinite(margin_);
  }

  // The sign of (C(u) - q) . C'(u) as -1 or +1 when it is certain, else 0.
  int SignAt(double u) const {
    const double s = (u - start_) / width_;
    ZqGeVector3d position = position_[static_cast<unsigned>(degree_)];
    ZqGeVector3d velocity = velocity_[static_cast<unsigned>(degree_ - 1)];
    for (int k = degree_ - 1; k >= 0; --k) position = Add3(Scale3(position, s), position_[static_cast<unsigned>(k)]);
    for (int k = degree_ - 2; k >= 0; --k) velocity = Add3(Scale3(velocity, s), velocity_[static_cast<unsigned>(k)]);
    const double value = Dot3(position, velocity);
    if (value > margin_) return 1;
    if (value < -margin_) return -1;
    return 0;
  }

 private:
  // Relative width of the band around zero in which a sign is left to the evaluation.
  static constexpr double kUntrustedSlope = 1e-10;

  int degree_ = 0;
  double start_ = 0.0;
  double width_ = 0.0;
  double margin_ = 0.0;
  std::array<ZqGeVector3d, CKnots::kMaxDegree + 1> position_;
  std::array<ZqGeVector3d, CKnots::kMaxDegree> velocity_;
};

// A root of the slope in [lo, hi] where it rises through zero (slope(lo) <= 0 <= slope(hi)): Newton steps kept in
// the shrinking bracket, halving where Newton leaves it.
double RefineFoot(const DistanceSlope& slope, double lo, double hi, double slopeLo, double slopeHi) {
  if (slopeLo == 0.0) return lo;
  if (slopeHi == 0.0) return hi;
  double x = lo - slopeLo * (hi - lo) / (slopeHi - slopeLo);
  if (!(x > lo && x < hi)) x = 0.5 * (lo + hi);
  for (int i = 0; i < kMostRefinements; ++i) {
    double value = 0.0;
    double change = 0.0;
    if (slope(x, value, change) != kGeoOk) return x;
    if (value == 0.0) return x;
    if (value < 0.0)
      lo = x;
    else
      hi = x;
    double next = change > 0.0 ? x - value / change : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::abs(next - x) <= 4.0 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(x))) return next;
    x = next;
  }
  return x;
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

// Scans the piece [u0, u1] of knot span `span` in 8 x degree equal steps for the turns of the distance, where its
// slope rises through zero, and offers the refined foot of each. The slope at the piece's end is the span's own,
// one-sided where the curve turns a corner there: the next span's slope would hide a turn in the last step. Where the
// curve jumps at that end and the distance still falls there, the piece's last parameter before the jump is offered.
// Inside a span of a polynomial curve the signs come from the span's polynomials where they are certain; the slope is
// evaluated at the piece's ends, where the sign is unsure, and at both ends of a bracket.
void ScanPiece(const DistanceSlope& slope, double u0, double u1, int span, NearestCandidate& nearest) {
  const CNURBS& curve = slope.curve;
  const CKnots& knots = curve.Knots();
  const int p = curve.Degree();
  const int steps = kScanStepsPerDegree * p;
  const bool jump = u1 < curve.EndParam() && std::abs(knots.KnotAt(span + 1 + p) - u1) <= kSameKnot;
  SpanSlopeSigns signs;
  const bool closedForm = knots.KnotAt(span) <= u0 && u1 <= knots.KnotAt(span + 1) && signs.Build(curve, span, slope.q);
  double previous = u0;
  double slopePrevious = 0.0;
  bool previousExact = true;
  if (slope(u0, slopePrevious) != kGeoOk) return;
  for (int j = 1; j <= steps; ++j) {
    const bool last = j == steps;
    const double u = last ? u1 : u0 + (u1 - u0) * j / steps;
    double value = 0.0;
    const int sign = closedForm && !last ? signs.SignAt(u) : 0;
    const bool exact = sign == 0;
    if (exact) {
      if (slope(u, value, last ? span : -1) != kGeoOk) return;
    } else {
      value = sign;
    }
    if (last && jump && value <= 0.0) nearest.Offer(std::nextafter(u1, u0));
    if (slopePrevious <= 0.0 && value >= 0.0) {
      if (!previousExact) slope(previous, slopePrevious);
      if (!exact) slope(u, value);
      nearest.Offer(RefineFoot(slope, previous, u, slopePrevious, value));
    }
    previous = u;
    slopePrevious = value;
    previousExact = exact;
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
  SpanBreaks(start_, end_, breaks);
  const int p = Degree();
  const int pieces = breaks.Count() - 1;
  // Each piece lies in the box of its span's control points: no point of the piece is nearer to q than that box.
  std::vector<int> spans(static_cast<std::size_t>(std::max(pieces, 0)), -1);
  std::vector<double> reach(spans.size(), 0.0);
  double largest = std::max({std::abs(q.x), std::abs(q.y), std::abs(q.z)});
  for (int piece = 0; piece < pieces; ++piece) {
    int span = 0;
    if (knots_->SpanOf(0.5 * (breaks[piece] + breaks[piece + 1]), span) != kGeoOk) continue;
    spans[static_cast<std::size_t>(piece)] = span;
    reach[static_cast<std::size_t>(piece)] = SquaredDistanceToControlBox(*this, span - p, p + 1, q, largest);
  }
  // A break point lies in the box of the span that evaluates it: mostly the piece after it, the piece before it at
  // the domain end. It is passed over only when that box is farther than the best point by more than rounding could
  // move an evaluated point out of its box, so that it could not have won.
  const double slack = kControlBoxRounding * largest;
  for (int k = 0; k < breaks.Count(); ++k) {
    int span = 0;
    if (nearest.Found() && knots_->SpanOf(breaks[k], span) == kGeoOk) {
      double lower = -1.0;
      if (k < pieces && spans[static_cast<std::size_t>(k)] == span)
        lower = reach[static_cast<std::size_t>(k)];
      else if (k > 0 && spans[static_cast<std::size_t>(k - 1)] == span)
        lower = reach[static_cast<std::size_t>(k - 1)];
      if (lower >= 0.0 && std::sqrt(lower) > std::sqrt(nearest.BestSquared()) + slack) continue;
    }
    nearest.Offer(breaks[k]);
  }
  // The pieces, but those whose box is farther than the best point found so far.
  const DistanceSlope slope{*this, q};
  for (int piece = 0; piece < pieces; ++piece) {
    const int span = spans[static_cast<std::size_t>(piece)];
    if (span < 0) continue;
    if (nearest.Found() && reach[static_cast<std::size_t>(piece)] >= nearest.BestSquared()) continue;
    ScanPiece(slope, breaks[piece], breaks[piece + 1], span, nearest);
  }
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
    status = knots_->SpanOf(0.5 * (u0 + u1), span);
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
    if (knots_->SpanOf(0.5 * (breaks[b] + breaks[b + 1]), span) != kGeoOk) return kGeoInvalid;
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
          if (EvaluateWithTangent(0.5 * (t1 + t2), middle, speed) == kGeoOk &&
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
