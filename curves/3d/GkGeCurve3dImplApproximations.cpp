// The members of the 3D curve base that need concrete curve classes: the base is declared in foundation/entity/,
// which may not see the curves, so these are defined here. The destructor is the class's key function: defining it
// here keeps the base's virtual table, which names these members, out of the foundation.
//
// The generic answers work on the curve's samples taken as a chain of points (GkGePointChain3d.h): its box, its
// straightness, its plane and its area, and the crossings of its chords with those of another curve.

#include <algorithm>
#include <cmath>
#include <limits>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeChainMeeting3d.h"
#include "curves/3d/GkGeCurvePairDispatch3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3dImpl.h"
#include "curves/3d/GkGePointChain3d.h"
#include "curves/3d/GkGePointOnCurve3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/GkGeCurve3d.h"
#include "foundation/entity/GkGeCurve3dImpl.h"
#include "foundation/entity/GkGePlane.h"
#include "foundation/values/Box2dExtents.h"

GkGeCurve3dImpl::~GkGeCurve3dImpl() = default;

namespace {

// The point that a point-on-curve result stands for: the curve's point at its parameter. A result filled without a
// curve handle (the implementation objects do not know their handles) is evaluated on `curve`.
GkGePoint3d pointOf(const GkGePointOnCurve3d& result, const GkGeCurve3dImpl& curve) {
  return result.curve() != nullptr ? result.point() : curve.evalPoint(result.parameter());
}

// The samples of the curve's whole interval at `approxEps`; an unbounded curve cannot be approximated and raises
// kGeInvalidInput (nothing is sampled should the error function return).
GkArray<GkGePoint3d> samplesOfWhole(const GkGeCurve3dImpl& curve, double approxEps) {
  GkArray<GkGePoint3d> samples;
  const GkGeInterval interval = curve.interval();
  if (!interval.isBounded()) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return samples;
  }
  curve.getSamplePoints(interval.lowerBound(), interval.upperBound(), approxEps, samples, nullptr);
  return samples;
}

// Two straight curves lie in one plane unless they are skew; `plane` gets one that holds both.
bool lineCoplanarity(const GkGeLine3d& a, const GkGeLine3d& b, GkGePlane& plane, const GkGeTol& tol) {
  const GkGePoint3d pa = a.pointOnLine();
  const GkGeVector3d da = a.lineImpl().rawDirection();
  const GkGeVector3d db = b.lineImpl().rawDirection();
  const GkGeVector3d across = b.pointOnLine() - pa;
  GkGeVector3d normal = da.crossProduct(db);
  if (normal.isZeroLength(tol.equalVector() * da.length() * db.length())) {
    // Parallel: the plane through one line and a point of the other, or any plane through a single line.
    normal = da.crossProduct(across);
    if (normal.isZeroLength(tol.equalPoint() * da.length())) normal = da.perpVector();
    plane.set(pa, normal);
    return true;
  }
  normal = normal.normal(GkGeContext::gTol);
  if (std::abs(across.dotProduct(normal)) > tol.equalPoint()) return false;  // skew
  plane.set(pa, normal);
  return true;
}

// A straight curve lies in a plane when both of its defining points do and it runs along the plane.
bool lineLiesIn(const GkGeLine3d& line, const GkGePlane& plane, const GkGeTol& tol) {
  const GkGePoint3d p = line.pointOnLine();
  return plane.isOn(p, tol) && plane.isOn(p + line.direction(), tol);
}

bool isFinite(const GkGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Squared distances of points brought near unit size by a power of two: the scaling is exact, so they rank as the
// distances do, yet they neither overflow where the coordinates pass 1e154 nor need a square root for each pair.
class ScaledSquaredDistance {
 public:
  // The scale brings `magnitude`, the largest coordinate in play, to between 1 and 2.
  explicit ScaledSquaredDistance(double magnitude)
      : factor_(std::isnormal(magnitude) ? std::ldexp(1.0, -std::ilogb(magnitude)) : 1.0) {}
  double operator()(const GkGePoint3d& a, const GkGePoint3d& b) const {
    const double dx = a.x * factor_ - b.x * factor_;
    const double dy = a.y * factor_ - b.y * factor_;
    const double dz = a.z * factor_ - b.z * factor_;
    return dx * dx + dy * dy + dz * dz;
  }

 private:
  double factor_;
};

// The largest coordinate of `point` and of all the samples.
double largestCoordinateOf(const GkArray<GkGePoint3d>& samples, const GkGePoint3d& point) {
  double largest = point.largestCoordinate();
  for (const GkGePoint3d& sample : samples) largest = std::max(largest, sample.largestCoordinate());
  return largest;
}

// The chord of the samples nearest to a point: the index of its end sample, its foot and the parameter there. The
// chords are ranked by the distance from the point to the curve's own point at that parameter: seen from near the
// centre of a circle the chords' distances differ more by their sagittas than the curve's distances do.
struct NearestChord {
  int index = 1;
  GkGePoint3d foot;
  double parameter = 0.0;
};

NearestChord nearestChord(const GkGeCurve3dImpl& curve, const GkArray<GkGePoint3d>& samples,
                          const GkArray<double>& parameters, const GkGePoint3d& point, const GkGeTol& tol,
                          const ScaledSquaredDistance& squaredDistance) {
  NearestChord nearest;
  double best = std::numeric_limits<double>::max();
  for (int i = 1; i < samples.length(); ++i) {
    const GkGeLineSeg3dImpl chord(samples[i - 1], samples[i]);
    const GkGePoint3d candidate = chord.closestPointTo(point, tol);
    const double fraction = std::clamp(chord.paramOf(candidate, tol), 0.0, 1.0);
    const double parameter = parameters[i - 1] + fraction * (parameters[i] - parameters[i - 1]);
    // Squares at unit scale: plain squares of a curve that reaches beyond 1e154 from the point are all infinite,
    // and no chord would be nearer than another.
    const double distance = squaredDistance(curve.evalPoint(parameter), point);
    if (distance < best) {
      best = distance;
      nearest = {i, candidate, parameter};
    }
  }
  return nearest;
}

// Newton's method for a foot needs a few steps from a chord's foot; more mean the range holds no clear foot.
constexpr int kMostFootSteps = 50;

// The parameter in [low, high] where the curve comes nearest to `point`, starting from `guess`: Newton steps on the
// root of g(t) = (C(t) - point) . C'(t), each held to the range, until a step moves the curve's point by at most
// `tol`. Where the steps end farther from the point than `guess` (no derivatives, a corner, a point at the centre of
// curvature), `guess` stays.
double refineFoot(const GkGeCurve3dImpl& curve, const GkGePoint3d& point, double low, double high, double guess,
                  double tol) {
  GkArray<GkGeVector3d> derivatives;
  const GkGePoint3d start = curve.evalPoint(guess, 2, derivatives);
  if (derivatives.length() < 2) return guess;
  double t = guess;
  for (int step = 0; step < kMostFootSteps; ++step) {
    const GkGeVector3d offset = curve.evalPoint(t, 2, derivatives) - point;
    const GkGeVector3d& first = derivatives[0];
    const double rate = first.dotProduct(first) + offset.dotProduct(derivatives[1]);
    if (!(rate > 0.0)) break;  // not near a minimum of the distance
    const double next = std::clamp(t - offset.dotProduct(first) / rate, low, high);
    const double moved = std::abs(next - t) * first.length();
    t = next;
    if (!(moved > tol)) break;
  }
  // Near the foot the distance changes only to second order, below the rounding: the steps are kept unless they
  // end farther away by more than the tolerance.
  return curve.evalPoint(t).distanceTo(point) <= start.distanceTo(point) + tol ? t : guess;
}

}  // namespace

GkGePoint3d GkGeCurve3dImpl::closestPointTo(const GkGeCurve3d& other, GkGePoint3d& pointOnOther,
                                            const GkGeTol& tol) const {
  GkGePointOnCurve3d onThis;
  GkGePointOnCurve3d onOther;
  getClosestPointTo(other, onThis, onOther, tol);
  pointOnOther = pointOf(onOther, other.curveImpl());
  return pointOf(onThis, *this);
}

GkGePoint3d GkGeCurve3dImpl::closestPointTo(const GkGePoint3d& point, const GkGeTol& tol) const {
  const GkGeInterval range = interval();
  if (!range.isBounded()) {
    return geNotImplemented("GkGeCurve3dImpl::closestPointTo", type(), GkGePoint3d());
  }
  if (!isFinite(point)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);  // no point of the curve is nearest to nowhere
    return {};
  }
  GkArray<GkGePoint3d> samples;
  GkArray<double> parameters;
  getSamplePoints(range.lowerBound(), range.upperBound(), tol.equalPoint(), samples, &parameters);
  if (samples.length() == 0) {
    GkGeContext::gErrorFunc(kGeSingularMatrix);
    return {};
  }
  if (samples.length() == 1) return samples[0];  // a curve that samples to one point is that point
  const ScaledSquaredDistance squaredDistance(largestCoordinateOf(samples, point));
  const NearestChord nearest = nearestChord(*this, samples, parameters, point, tol, squaredDistance);
  // The chord's foot is off the curve by up to the sampling's deviation; the curve's own foot lies within the
  // chords next to it.
  const int n = samples.length();
  const double low = parameters[std::max(nearest.index - 2, 0)];
  const double high = parameters[std::min(nearest.index + 1, n - 1)];
  const double magnitude = std::max(point.largestCoordinate(), nearest.foot.largestCoordinate());
  const GkGePoint3d foot =
      evalPoint(refineFoot(*this, point, low, high, nearest.parameter, pointTolAt(tol, magnitude)));
  // Where the distance has no minimum inside the chords (seen from near the centre of an arc, it falls towards an
  // end), the steps stop at the chord's foot, which may lie farther than a sample: the nearest sample then answers,
  // when it is nearer by more than the rounding of the coordinates (the caller's tolerance may be coarser than the
  // curve itself).
  int nearestSample = 0;
  double nearestSquare = squaredDistance(samples[0], point);
  for (int i = 1; i < n; ++i) {
    const double square = squaredDistance(samples[i], point);
    if (square < nearestSquare) {
      nearestSquare = square;
      nearestSample = i;
    }
  }
  const GkGePoint3d sample = evalPoint(parameters[nearestSample]);
  return sample.distanceTo(point) + atLeastRoundings(0.0, magnitude) < foot.distanceTo(point) ? sample : foot;
}

GkGePoint3d GkGeCurve3dImpl::projClosestPointTo(const GkGeCurve3d& other, const GkGeVector3d& direction,
                                                GkGePoint3d& pointOnOther, const GkGeTol& tol) const {
  GkGePointOnCurve3d onThis;
  GkGePointOnCurve3d onOther;
  getProjClosestPointTo(other, direction, onThis, onOther, tol);
  pointOnOther = pointOf(onOther, other.curveImpl());
  return pointOf(onThis, *this);
}

GkGePoint3d GkGeCurve3dImpl::projClosestPointTo(const GkGePoint3d& point, const GkGeVector3d& direction,
                                                const GkGeTol& tol) const {
  GkGePointOnCurve3d onCurve;
  getProjClosestPointTo(point, direction, onCurve, tol);
  return pointOf(onCurve, *this);
}

void GkGeCurve3dImpl::orthoBoundBlock(GkGeBoundBlock3d& block) const {
  const GkArray<GkGePoint3d> samples = samplesOfWhole(*this, 0.0);
  chainBox(samples, block);
}

bool GkGeCurve3dImpl::isLinear(GkGeLine3d& line, const GkGeTol& tol) const {
  const GkArray<GkGePoint3d> samples = samplesOfWhole(*this, tol.equalPoint());
  return chainIsLinear(samples, line, tol);
}

bool GkGeCurve3dImpl::isPlanar(GkGePlane& plane, const GkGeTol& tol) const {
  GkArray<GkGePoint3d> samples = samplesOfWhole(*this, tol.equalPoint());
  if (samples.length() == 2) {
    // The chord alone says nothing of the curve between its ends: three evenly spaced points decide whether it
    // turns, and a straight one gets a plane that contains it.
    GkArray<GkGePoint3d> three;
    getSamplePoints(3, three);
    const GkGeVector3d firstChord = three[1] - three[0];
    const GkGeVector3d secondChord = three[2] - three[1];
    if (secondChord.isCodirectionalTo(firstChord, GkGeContext::gTol)) {
      plane.set(three[0], firstChord.perpVector());
      return true;
    }
    samples = three;
  }
  return chainIsPlanar(samples, plane, tol);
}

bool GkGeCurve3dImpl::isCoplanarWith(const GkGeCurve3d& other, GkGePlane& plane, const GkGeTol& tol) const {
  GkGeLine3d thisLine;
  GkGeLine3d otherLine;
  const bool thisStraight = isLinear(thisLine, tol);
  const bool otherStraight = other.curveImpl().isLinear(otherLine, tol);
  if (thisStraight && otherStraight) return lineCoplanarity(thisLine, otherLine, plane, tol);
  GkGePlane thisPlane;
  GkGePlane otherPlane;
  if (thisStraight) {
    // A straight curve lies in many planes: the question is whether it lies in the other's.
    if (!other.curveImpl().isPlanar(otherPlane, tol) || !lineLiesIn(thisLine, otherPlane, tol)) return false;
    plane = otherPlane;
    return true;
  }
  if (!isPlanar(thisPlane, tol)) return false;
  if (otherStraight) {
    if (!lineLiesIn(otherLine, thisPlane, tol)) return false;
  } else if (!other.curveImpl().isPlanar(otherPlane, tol) || !thisPlane.isCoplanarTo(otherPlane, tol)) {
    return false;
  }
  plane = thisPlane;
  return true;
}

bool GkGeCurve3dImpl::area(double from, double to, double& value, const GkGeTol& tol) const {
  if (from > to) return false;  // the piece runs backwards: no figure to measure
  GkArray<GkGePoint3d> samples;
  if (from == to) {
    // The whole figure. For a closed curve the ends of its interval bound the whole loop as well, so that
    // case needs nothing of its own: sampling [lower, upper] gives the same polygon.
    samples = samplesOfWhole(*this, tol.equalPoint());
  } else {
    getSamplePoints(from, to, tol.equalPoint(), samples, nullptr);
  }
  if (samples.length() == 0) return false;
  GkGePlane scratch;
  if (!chainIsPlanar(samples, scratch, tol)) return false;
  value = chainArea(samples);
  return true;
}

GkGeCurvePairDispatcher3d gkGeCurvePairDispatcher3d = nullptr;

bool GkGeCurve3dImpl::intersectWith(const GkGeCurve3d& other, GkArray<GkGePoint3d>& points,
                                    GkArray<double>& paramsOnThis, GkArray<double>& paramsOnOther,
                                    GkArray<GkGeInterval>& overlapsOnThis, GkArray<GkGeInterval>& overlapsOnOther,
                                    const GkGeTol& tol) const {
  if (gkGeCurvePairDispatcher3d != nullptr) {
    bool handled = false;
    const bool found = gkGeCurvePairDispatcher3d(
        *this, other, {points, paramsOnThis, paramsOnOther, overlapsOnThis, overlapsOnOther}, tol, handled);
    if (handled) return found;
  }

  GkArray<GkGePoint3d> thisSamples;
  GkArray<GkGePoint3d> otherSamples;
  GkArray<double> thisParameters;
  getSamplePoints(nullptr, tol.equalPoint(), thisSamples, &thisParameters);
  other.getSamplePoints(nullptr, tol.equalPoint(), otherSamples, nullptr);
  if (thisSamples.length() < 2 || otherSamples.length() < 2) return false;

  // Each chain lies within the sampling tolerance of its curve, and curves that run together lie within tol of each
  // other: a point of this chain on the other curve is within twice the tolerance of the other chain.
  double magnitude = 0.0;
  for (int i = 0; i < thisSamples.length(); ++i) magnitude = std::max(magnitude, thisSamples[i].largestCoordinate());
  const double band = 2.0 * pointTolAt(tol, magnitude);
  const ChainMeeting meeting = meetChains(thisSamples, otherSamples, band, tol);
  if (meeting.overlaps.empty() && meeting.crossings.empty()) return false;
  // What the caller's arrays held before stays as it was: the new results are appended after it.
  for (const ChainOverlap& overlap : meeting.overlaps) {
    GkGeInterval onThis(GkGeInterval::kBoundTolerance);
    onThis.set(thisParameters[overlap.first], thisParameters[overlap.last]);
    const double a = other.paramOf(thisSamples[overlap.first], tol);
    const double b = other.paramOf(thisSamples[overlap.last], tol);
    GkGeInterval onOther(GkGeInterval::kBoundTolerance);
    onOther.set(std::min(a, b), std::max(a, b));
    overlapsOnThis.append(onThis);
    overlapsOnOther.append(onOther);
  }
  for (const ChainCrossing& crossing : meeting.crossings) {
    points.append(crossing.point);
    paramsOnThis.append(paramOf(crossing.point, tol));
    paramsOnOther.append(other.paramOf(crossing.point, tol));
  }
  return true;
}
