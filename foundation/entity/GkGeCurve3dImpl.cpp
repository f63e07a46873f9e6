#include "foundation/entity/GkGeCurve3dImpl.h"

#include <KvGe/GkError.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/CurveChords.h"

// The destructor, the closest points, the approximations through polylines (linearity, planarity, coplanarity, area,
// the axis-aligned box) and the intersection fallback are defined in curves/3d/GkGeCurve3dImplApproximations.cpp.

namespace {

// Sampling at this tolerance asks a class for its finest regular sampling.
constexpr double kFinestSampling = 0.0;
// What an approximation tolerance of 0 stands for in the adaptive sampling.
constexpr double kSmallestApproxEps = 1e-15;
// A piece is halved at most this often: deep enough for any flatness a double can show, and it bounds the work at
// 2^21 + 1 points.
constexpr int kMaxSubdivisionDepth = 20;
// The two inner points at which a piece is tested for flatness besides its middle: irrational fractions, so that a
// periodic wiggle cannot hide in all three at once.
constexpr double kInnerFraction = 0.3102637180713;
constexpr double kOuterFraction = 0.6897362819287;

void appendSample(const GkGePoint3d& point, double parameter, GkArray<GkGePoint3d>& points,
                  GkArray<double>* parameters) {
  points.append(point);
  if (parameters != nullptr) parameters->append(parameter);
}

// The samples of one adaptive run, gathered before they go to the caller's arrays in one step: those arrays grow by
// a fixed step, so appending up to 2^21 points one by one would copy them over and over.
struct SampleRun {
  std::vector<GkGePoint3d> points;
  std::vector<double> parameters;
  void add(const GkGePoint3d& point, double parameter) {
    points.push_back(point);
    parameters.push_back(parameter);
  }
};

// The difference from `q` to `p` without the coordinates in which the two agree to within their roundings. A
// coordinate far from zero comes back a few roundings off the chord however finely the curve is halved (on a curve
// along y = 3.2e7 whose x wiggles by 1e-9, y is off by 4e-9), which alone exceeds a tolerance finer than those
// roundings while the other coordinates still have a real distance to close.
GkGeVector3d differenceBeyondRoundings(const GkGePoint3d& p, const GkGePoint3d& q) {
  const auto beyond = [](double a, double b) { return isWithinRoundings(a, b) ? 0.0 : a - b; };
  return {beyond(p.x, q.x), beyond(p.y, q.y), beyond(p.z, q.z)};
}

// True when the curve between a and b lies within `eps` of the chord at its middle and at the two inner points. Each
// point is compared with the chord at the fraction of the parameter it was evaluated at, not the fraction asked for:
// far from zero the parameters lie on a coarse grid (a piece of width 0.5 near 1.2e9 holds about two million), and the
// curve at a rounded parameter strays from the chord at the fraction asked for by its speed times the rounding, more
// than any fine tolerance, so that no piece would ever be flat. The comparison lets each coordinate be off by a few of
// its roundings whatever the tolerance, and takes the distance over the coordinates that are off by more.
bool isFlat(const GkGeCurve3dImpl& curve, double a, double b, double m, const GkGePoint3d& pa, const GkGePoint3d& pb,
            const GkGePoint3d& pm, double eps) {
  const GkGeTol tol(eps, eps);
  const GkGeVector3d chord = pb - pa;
  // Halved before the differences, which stay finite for parameters near the largest double.
  const double halfWidth = 0.5 * b - 0.5 * a;
  const auto onChord = [&](double u, const GkGePoint3d& p) {
    const GkGePoint3d q = pa + chord * ((0.5 * u - 0.5 * a) / halfWidth);
    return p.isEqualTo(q, tol) || differenceBeyondRoundings(p, q).length() <= eps;
  };
  if (!onChord(m, pm)) return false;
  const double inner = kInnerFraction * a + kOuterFraction * b;
  if (!onChord(inner, curve.evalPoint(inner))) return false;
  const double outer = kOuterFraction * a + kInnerFraction * b;
  return onChord(outer, curve.evalPoint(outer));
}

bool isFinitePoint(const GkGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void subdivide(const GkGeCurve3dImpl& curve, double a, double b, const GkGePoint3d& pa, const GkGePoint3d& pb,
               double eps, int depth, SampleRun& run) {
  if (depth > kMaxSubdivisionDepth) return;
  // Halved before the sum, which is then the same rounding as halving the sum, but stays finite for parameters
  // near the largest double.
  const double m = 0.5 * a + 0.5 * b;
  // Halving finds nothing new in a piece with no parameter between its ends, nor where the curve has no finite
  // point to offer: no chord can come near a point that is not finite, and every further half would fail again.
  if (m == a || m == b) return;
  const GkGePoint3d pm = curve.evalPoint(m);
  if (!isFinitePoint(pm)) return;
  if (isFlat(curve, a, b, m, pa, pb, pm, eps)) return;
  subdivide(curve, a, m, pa, pm, eps, depth + 1, run);
  run.add(pm, m);
  subdivide(curve, m, b, pm, pb, eps, depth + 1, run);
}

}  // namespace

using curve_chords::ChordWalk;
using curve_chords::intervalOf;
using curve_chords::walkChords;

bool GkGeCurve3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kCurve3d || GkGeEntity3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeCurve3dImpl::type() const { return ZqGe::kCurve3d; }

GkGeEntity3dImpl* GkGeCurve3dImpl::copy() const { return geNotImplemented("GkGeCurve3dImpl::copy", type(), nullptr); }

bool GkGeCurve3dImpl::isOn(const GkGePoint3d& point, const GkGeTol& tol) const {
  double parameter = 0.0;
  return isOn(point, parameter, tol);
}

void GkGeCurve3dImpl::getInterval(GkGeInterval&, GkGePoint3d&, GkGePoint3d&) const {
  geNotImplemented("GkGeCurve3dImpl::getInterval", type());
}

void GkGeCurve3dImpl::getInterval(GkGeInterval&) const { geNotImplemented("GkGeCurve3dImpl::getInterval", type()); }

GkGeCurve3dImpl& GkGeCurve3dImpl::reverseParam() {
  return geNotImplemented("GkGeCurve3dImpl::reverseParam", type(), *this);
}

bool GkGeCurve3dImpl::setInterval(const GkGeInterval&) {
  return geNotImplemented("GkGeCurve3dImpl::setInterval", type(), false);
}

bool GkGeCurve3dImpl::setInterval() { return geNotImplemented("GkGeCurve3dImpl::setInterval", type(), false); }

double GkGeCurve3dImpl::distanceTo(const GkGeCurve3d&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve3dImpl::distanceTo", type(), 0.0);
}

double GkGeCurve3dImpl::distanceTo(const GkGePoint3d& point, const GkGeTol& tol) const {
  return point.distanceTo(closestPointTo(point, tol));
}

void GkGeCurve3dImpl::getClosestPointTo(const GkGeCurve3d&, GkGePointOnCurve3d&, GkGePointOnCurve3d&,
                                        const GkGeTol&) const {
  geNotImplemented("GkGeCurve3dImpl::getClosestPointTo", type());
}

void GkGeCurve3dImpl::getClosestPointTo(const GkGePoint3d&, GkGePointOnCurve3d&, const GkGeTol&) const {
  geNotImplemented("GkGeCurve3dImpl::getClosestPointTo", type());
}

void GkGeCurve3dImpl::getProjClosestPointTo(const GkGeCurve3d&, const GkGeVector3d&, GkGePointOnCurve3d&,
                                            GkGePointOnCurve3d&, const GkGeTol&) const {
  geNotImplemented("GkGeCurve3dImpl::getProjClosestPointTo", type());
}

void GkGeCurve3dImpl::getProjClosestPointTo(const GkGePoint3d&, const GkGeVector3d&, GkGePointOnCurve3d&,
                                            const GkGeTol&) const {
  geNotImplemented("GkGeCurve3dImpl::getProjClosestPointTo", type());
}

bool GkGeCurve3dImpl::getNormalPoint(const GkGePoint3d&, GkGePointOnCurve3d&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve3dImpl::getNormalPoint", type(), false);
}

void GkGeCurve3dImpl::boundBlock(const GkGeInterval&, GkGeBoundBlock3d&) const {
  geNotImplemented("GkGeCurve3dImpl::boundBlock", type());
}

void GkGeCurve3dImpl::boundBlock(GkGeBoundBlock3d&) const { geNotImplemented("GkGeCurve3dImpl::boundBlock", type()); }

void GkGeCurve3dImpl::orthoBoundBlock(const GkGeInterval&, GkGeBoundBlock3d&) const {
  geNotImplemented("GkGeCurve3dImpl::orthoBoundBlock", type());
}

GkGeEntity3d* GkGeCurve3dImpl::project(const GkGePlane&, const GkGeVector3d&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve3dImpl::project", type(), nullptr);
}

GkGeEntity3d* GkGeCurve3dImpl::orthoProject(const GkGePlane&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve3dImpl::orthoProject", type(), nullptr);
}

bool GkGeCurve3dImpl::isOn(double, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve3dImpl::isOn", type(), false);
}

bool GkGeCurve3dImpl::isOn(const GkGePoint3d& point, double& parameter, const GkGeTol& tol) const {
  parameter = paramOf(point, GkGeContext::gTol);
  GkGePoint3d end;
  // The curve's points are computed from coordinates as large as its ends, so they are judged at that size.
  double magnitude = point.largestCoordinate();
  if (hasStartPoint(end)) {
    if (end.isEqualTo(point, tol)) return true;
    magnitude = std::max(magnitude, end.largestCoordinate());
  }
  if (hasEndPoint(end)) {
    if (end.isEqualTo(point, tol)) return true;
    magnitude = std::max(magnitude, end.largestCoordinate());
  }
  if (!isOn(parameter, tol)) return false;
  const GkGePoint3d onCurve = evalPoint(parameter);
  return onCurve.distanceTo(point) <= pointTolAt(tol, std::max(magnitude, onCurve.largestCoordinate()));
}

double GkGeCurve3dImpl::paramOf(const GkGePoint3d&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve3dImpl::paramOf", type(), 0.0);
}

void GkGeCurve3dImpl::getTrimmedOffset(double, const GkGeVector3d&, std::vector<GkGeCurve3d*>&, int,
                                       const GkGeTol&) const {
  geNotImplemented("GkGeCurve3dImpl::getTrimmedOffset", type());
}

bool GkGeCurve3dImpl::isClosed(const GkGeTol& tol) const {
  GkGePoint3d start;
  GkGePoint3d end;
  return hasStartPoint(start) && hasEndPoint(end) && start.isEqualTo(end, tol);
}

bool GkGeCurve3dImpl::isPeriodic(double&) const {
  return geNotImplemented("GkGeCurve3dImpl::isPeriodic", type(), false);
}

double GkGeCurve3dImpl::length(double tol) const {
  const GkGeInterval interval = intervalOf(*this);
  if (!interval.isBounded()) {
    return geNotImplemented("GkGeCurve3dImpl::length", type(), 0.0);
  }
  return length(interval.lowerBound(), interval.upperBound(), tol);
}

double GkGeCurve3dImpl::length(double from, double to, double) const {
  GkArray<GkGePoint3d> points;
  getSamplePoints(from, to, kFinestSampling, points, nullptr);
  return curve_chords::chordLength(points);
}

double GkGeCurve3dImpl::paramAtLength(double datum, double length, bool positiveDirection, double tol) const {
  const GkGeInterval interval = intervalOf(*this);
  GkArray<GkGePoint3d> points;
  GkArray<double> parameters;
  if (positiveDirection) {
    getSamplePoints(datum, interval.upperBound(), tol, points, &parameters);
    const ChordWalk walk = walkChords(points, parameters, length, /*fromFirst=*/true);
    return walk.reached ? walk.parameter : interval.upperBound();
  }
  getSamplePoints(interval.lowerBound(), datum, kFinestSampling, points, &parameters);
  const ChordWalk walk = walkChords(points, parameters, length, /*fromFirst=*/false);
  if (walk.reached) return walk.parameter;
  if (length > walk.walked + tol) GkGeContext::gErrorFunc(kGeInvalidInput);
  return interval.lowerBound();
}

bool GkGeCurve3dImpl::isDegenerate(ZqGe::EntityId&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve3dImpl::isDegenerate", type(), false);
}

bool GkGeCurve3dImpl::isDegenerate(GkGeEntity3d*&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve3dImpl::isDegenerate", type(), false);
}

void GkGeCurve3dImpl::getSplitCurves(double, GkGeCurve3d*&, GkGeCurve3d*&) const {
  geNotImplemented("GkGeCurve3dImpl::getSplitCurves", type());
}

bool GkGeCurve3dImpl::explode(std::vector<GkGeCurve3d*>&, std::vector<int>&, const GkGeInterval*) const {
  return geNotImplemented("GkGeCurve3dImpl::explode", type(), false);
}

void GkGeCurve3dImpl::getLocalClosestPoints(const GkGeCurve3d&, GkGePointOnCurve3d&, GkGePointOnCurve3d&,
                                            const GkGeInterval*, const GkGeInterval*, const GkGeTol&) const {
  geNotImplemented("GkGeCurve3dImpl::getLocalClosestPoints", type());
}

void GkGeCurve3dImpl::getLocalClosestPoints(const GkGePoint3d&, GkGePointOnCurve3d&, const GkGeInterval*,
                                            const GkGeTol&) const {
  geNotImplemented("GkGeCurve3dImpl::getLocalClosestPoints", type());
}

bool GkGeCurve3dImpl::hasStartPoint(GkGePoint3d&) const {
  return geNotImplemented("GkGeCurve3dImpl::hasStartPoint", type(), false);
}

bool GkGeCurve3dImpl::hasEndPoint(GkGePoint3d&) const {
  return geNotImplemented("GkGeCurve3dImpl::hasEndPoint", type(), false);
}

GkGePoint3d GkGeCurve3dImpl::evalPoint(double, int, GkArray<GkGeVector3d>&) const {
  return geNotImplemented("GkGeCurve3dImpl::evalPoint", type(), GkGePoint3d());
}

GkGePoint3d GkGeCurve3dImpl::evalPoint(double parameter) const {
  GkArray<GkGeVector3d> noDerivatives;
  return evalPoint(parameter, 0, noDerivatives);
}

void GkGeCurve3dImpl::getSamplePoints(const GkGeInterval* interval, double approxEps, GkArray<GkGePoint3d>& points,
                                      GkArray<double>* parameters) const {
  points.setLogicalLength(0);
  if (parameters != nullptr) parameters->setLogicalLength(0);
  appendSamples(interval, approxEps, points, parameters);
}

void GkGeCurve3dImpl::getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                                      GkArray<double>* parameters) const {
  points.setLogicalLength(0);
  if (parameters != nullptr) parameters->setLogicalLength(0);
  appendSamples(from, to, approxEps, points, parameters);
}

void GkGeCurve3dImpl::getSamplePoints(int count, GkArray<GkGePoint3d>& points, GkArray<double>& parameters) const {
  points.setLogicalLength(0);
  parameters.setLogicalLength(0);
  appendSamplesByCount(count, points, &parameters);
}

void GkGeCurve3dImpl::getSamplePoints(int count, GkArray<GkGePoint3d>& points) const {
  points.setLogicalLength(0);
  appendSamplesByCount(count, points, nullptr);
}

void GkGeCurve3dImpl::getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                                      GkArray<double>& parameters) const {
  getSamplePoints(from, to, approxEps, points, &parameters);
}

void GkGeCurve3dImpl::appendSamples(const GkGeInterval* interval, double approxEps, GkArray<GkGePoint3d>& points,
                                    GkArray<double>* parameters) const {
  const GkGeInterval range = interval != nullptr ? *interval : intervalOf(*this);
  if (!range.isBounded()) return;
  appendSamples(range.lowerBound(), range.upperBound(), approxEps, points, parameters);
}

void GkGeCurve3dImpl::appendSamplesByCount(int count, GkArray<GkGePoint3d>& points, GkArray<double>* parameters) const {
  const GkGeInterval interval = intervalOf(*this);
  if (!interval.isBounded() || count < 1) return;
  const double lower = interval.lowerBound();
  appendSample(evalPoint(lower), lower, points, parameters);
  if (count == 1) return;
  // Each inner parameter is computed from the lower bound, so no rounding accumulates along the curve.
  const double step = (interval.upperBound() - lower) / (count - 1);
  for (int i = 1; i < count - 1; ++i) appendSample(evalPoint(lower + i * step), lower + i * step, points, parameters);
  // A closed curve's end repeats its start.
  if (!isClosed(GkGeContext::gTol))
    appendSample(evalPoint(interval.upperBound()), interval.upperBound(), points, parameters);
}

void GkGeCurve3dImpl::appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                                    GkArray<double>* parameters) const {
  if (!std::isfinite(from) || !std::isfinite(to)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return;
  }
  const double eps = approxEps == 0.0 ? kSmallestApproxEps : approxEps;
  const GkGePoint3d start = evalPoint(from);
  const GkGePoint3d end = evalPoint(to);
  SampleRun run;
  run.add(start, from);
  subdivide(*this, from, to, start, end, eps, 0, run);
  run.add(end, to);
  const int count = static_cast<int>(run.points.size());
  points.setPhysicalLength(points.length() + count);
  if (parameters != nullptr) parameters->setPhysicalLength(parameters->length() + count);
  for (int i = 0; i < count; ++i) appendSample(run.points[i], run.parameters[i], points, parameters);
}

GkGeInterval GkGeCurve3dImpl::interval() const { return intervalOf(*this); }
