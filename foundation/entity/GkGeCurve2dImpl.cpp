/*
 * Supplies the base behaviour of 2D curves in two kinds of body: reports that an operation is not
 * implemented, with a fixed fallback result, and generic answers computed from other virtual
 * operations. The generic answers rest on the concrete class's interval, end points, `paramOf`,
 * `evalPoint` and `appendSamples`. If a class leaves one of these unimplemented, the generic
 * bodies that reach it raise the same error. Lengths and parameters at a length come from summing
 * chords between samples, so their accuracy is that of the class's sampling. Nothing is cached, so
 * each call samples or evaluates afresh.
 */
#include "foundation/entity/GkGeCurve2dImpl.h"

#include <KvGe/GkError.h>

#include <algorithm>

#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/CurveChords.h"

// The destructor, the closest points, `isLinear`, `area` and the bound-block reports are defined in
// curves/2d/GkGeCurve2dImplApproximations.cpp.

namespace {

// A parameter counts as inside the interval up to this far beyond either bound: the tolerance of the intervals
// the kernel builds, whatever tolerance the caller asked for.
constexpr double kParameterSlack = GkGeInterval::kBoundTolerance;

// Sampling at this tolerance asks a class for its finest regular sampling.
constexpr double kFinestSampling = 0.0;

}  // namespace

using curve_chords::ChordWalk;
using curve_chords::intervalOf;
using curve_chords::walkChords;

bool GkGeCurve2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kCurve2d || GkGeEntity2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeCurve2dImpl::type() const { return ZqGe::kCurve2d; }

// `type()` is virtual, so the report gives the entity type of the concrete class, while the method
// text names this base class.
GkGeEntity2dImpl* GkGeCurve2dImpl::copy() const { return geNotImplemented("GkGeCurve2dImpl::copy", type(), nullptr); }

// Answers without any report, so a class that does not override this compares unequal even to
// itself.
bool GkGeCurve2dImpl::isEqualTo(const GkGeEntity2dImpl&, const GkGeTol&) const { return false; }

bool GkGeCurve2dImpl::isOn(const GkGePoint2d& point, const GkGeTol& tol) const {
  double parameter = 0.0;
  return isOn(point, parameter, tol);
}

void GkGeCurve2dImpl::getInterval(GkGeInterval&, GkGePoint2d&, GkGePoint2d&) const {
  geNotImplemented("GkGeCurve2dImpl::getInterval", type());
}

void GkGeCurve2dImpl::getInterval(GkGeInterval&) const { geNotImplemented("GkGeCurve2dImpl::getInterval", type()); }

GkGeCurve2dImpl& GkGeCurve2dImpl::reverseParam() {
  return geNotImplemented("GkGeCurve2dImpl::reverseParam", type(), *this);
}

bool GkGeCurve2dImpl::setInterval(const GkGeInterval&) {
  return geNotImplemented("GkGeCurve2dImpl::setInterval", type(), false);
}

bool GkGeCurve2dImpl::setInterval() { return geNotImplemented("GkGeCurve2dImpl::setInterval", type(), false); }

double GkGeCurve2dImpl::distanceTo(const GkGeCurve2d&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve2dImpl::distanceTo", type(), 0.0);
}

double GkGeCurve2dImpl::distanceTo(const GkGePoint2d&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve2dImpl::distanceTo", type(), 0.0);
}

void GkGeCurve2dImpl::getClosestPointTo(const GkGeCurve2d&, GkGePointOnCurve2d&, GkGePointOnCurve2d&,
                                        const GkGeTol&) const {
  geNotImplemented("GkGeCurve2dImpl::getClosestPointTo", type());
}

void GkGeCurve2dImpl::getClosestPointTo(const GkGePoint2d&, GkGePointOnCurve2d&, const GkGeTol&) const {
  geNotImplemented("GkGeCurve2dImpl::getClosestPointTo", type());
}

bool GkGeCurve2dImpl::getNormalPoint(const GkGePoint2d&, GkGePointOnCurve2d&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve2dImpl::getNormalPoint", type(), false);
}

// Each bound is compared only when it exists, since the interval may be open on that side. With
// the interval [0, 1], a parameter of 1 + 5e-13 is accepted and 1 + 2e-12 refused, however loose
// the caller's tolerance.
bool GkGeCurve2dImpl::isOn(double parameter, const GkGeTol&) const {
  const GkGeInterval interval = intervalOf(*this);
  const bool aboveLower = !interval.isBoundedBelow() || parameter >= interval.lowerBound() - kParameterSlack;
  const bool belowUpper = !interval.isBoundedAbove() || parameter <= interval.upperBound() + kParameterSlack;
  return aboveLower && belowUpper;
}

// Finds the parameter first, then tries the two ends, and only then checks the range and measures
// the distance to the evaluated point.
bool GkGeCurve2dImpl::isOn(const GkGePoint2d& point, double& parameter, const GkGeTol& tol) const {
  double found = 0.0;
  try {
    found = paramOf(point, tol);
  } catch (const GkError& error) {
    // Only kGeInvalidInput means "not on the curve". A not-implemented error (code 3) goes on to
    // the caller, so a missing operation is not mistaken for a miss.
    if (error.code() == kGeInvalidInput) return false;  // a point the class cannot place is not on the curve
    throw;
  }
  // Stored before the verdict, so once `paramOf` has succeeded the caller gets the parameter even
  // when the answer is false.
  parameter = found;
  GkGePoint2d end;
  // The curve's points are computed from coordinates as large as its ends, so they are judged at that size.
  double magnitude = point.largestCoordinate();
  // The ends come before the range check because a point within `tol` of an end can have a
  // parameter outside the interval. On a line with unit direction over [0, 1], a point 5e-11 past
  // the end gets the parameter 1 + 5e-11; the 1e-12 slack would refuse it, but a `tol` of 1e-10
  // accepts it here. The parameter is not pulled back to the bound.
  if (hasStartPoint(end)) {
    if (end.isEqualTo(point, tol)) return true;
    magnitude = std::max(magnitude, end.largestCoordinate());
  }
  if (hasEndPoint(end)) {
    if (end.isEqualTo(point, tol)) return true;
    magnitude = std::max(magnitude, end.largestCoordinate());
  }
  // Refuses parameters outside the interval before evaluating: a point on the extension of the
  // curve would otherwise evaluate to itself and pass.
  if (!isOn(found, tol)) return false;
  const GkGePoint2d onCurve = evalPoint(found);
  // The size used is the largest among the point, the existing ends and the evaluated point. With
  // largest coordinates of 3 for the point and 1e6 for an end, the distance is judged at 1e6.
  return onCurve.distanceTo(point) <= pointTolAt(tol, std::max(magnitude, onCurve.largestCoordinate()));
}

double GkGeCurve2dImpl::paramOf(const GkGePoint2d&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve2dImpl::paramOf", type(), 0.0);
}

void GkGeCurve2dImpl::getTrimmedOffset(double, std::vector<GkGeCurve2d*>&, int, const GkGeTol&) const {
  geNotImplemented("GkGeCurve2dImpl::getTrimmedOffset", type());
}

// A curve without a start or an end is not closed, and the end is asked for only when there is a
// start.
bool GkGeCurve2dImpl::isClosed(const GkGeTol& tol) const {
  GkGePoint2d start;
  GkGePoint2d end;
  return hasStartPoint(start) && hasEndPoint(end) && start.isEqualTo(end, tol);
}

bool GkGeCurve2dImpl::isPeriodic(double&) const {
  return geNotImplemented("GkGeCurve2dImpl::isPeriodic", type(), false);
}

double GkGeCurve2dImpl::length(double tol) const {
  const GkGeInterval interval = intervalOf(*this);
  if (!interval.isBounded()) geNotImplemented("GkGeCurve2dImpl::length", type());
  return length(interval.lowerBound(), interval.upperBound(), tol);
}

double GkGeCurve2dImpl::length(double from, double to, double) const {
  if (from == to) return 0.0;  // an empty piece, not the whole curve that sampling would give
  GkArray<GkGePoint2d> points;
  // Tolerance 0 makes the result independent of the caller's `tol`. Chords cut corners, so the sum
  // does not exceed the true length: a quarter of a unit circle sampled at its ends and middle
  // gives about 1.5307 instead of 1.5708.
  getSamplePoints(from, to, kFinestSampling, points, nullptr);
  return curve_chords::chordLength(points);
}

// Samples only the part of the curve on the asked side of `datum`, then walks its chords away from
// `datum`. Forwards the sampling follows `tol.equalPoint()`; backwards it is the finest the class
// offers.
double GkGeCurve2dImpl::paramAtLength(double datum, double length, bool positiveDirection, const GkGeTol& tol) const {
  const GkGeInterval interval = intervalOf(*this);
  GkArray<GkGePoint2d> points;
  GkArray<double> parameters;
  if (positiveDirection) {
    // Sampling from a parameter to itself would give the whole curve; from the upper bound there is nothing.
    if (datum != interval.upperBound())
      getSamplePoints(datum, interval.upperBound(), tol.equalPoint(), points, &parameters);
    // Take samples at parameters 0, 2 and 4, each chord 3 long, and a length of 4 from datum 0.
    // The first chord brings the total to 3, the second to 6, so the fraction is (4 - 3) / 3 and
    // the parameter 2 + 2/3. Backwards from 4 the same length gives 2 - 2/3.
    const ChordWalk walk = walkChords(points, parameters, length, /*fromFirst=*/true);
    // A length equal to the sampled total does not count as reached, yet the upper bound is then
    // the right answer. Longer lengths stop there too, with no error.
    return walk.reached ? walk.parameter : interval.upperBound();
  }
  // At the lower bound the arrays stay empty and the walked length is 0, so a `length` above
  // `tol.equalPoint()` ends in the error below.
  if (datum != interval.lowerBound())
    getSamplePoints(interval.lowerBound(), datum, kFinestSampling, points, &parameters);
  const ChordWalk walk = walkChords(points, parameters, length, /*fromFirst=*/false);
  if (walk.reached) return walk.parameter;
  // With 6 sampled and a tolerance of 1e-10, a length of 6 + 5e-11 still gives the lower bound,
  // while 6.5 raises kGeInvalidInput. Should the error function return, the lower bound is
  // answered as well.
  if (walk.walked + tol.equalPoint() < length) GkGeContext::gErrorFunc(kGeInvalidInput);
  return interval.lowerBound();
}

bool GkGeCurve2dImpl::isDegenerate(ZqGe::EntityId&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve2dImpl::isDegenerate", type(), false);
}

bool GkGeCurve2dImpl::isDegenerate(GkGeEntity2d*&, const GkGeTol&) const {
  return geNotImplemented("GkGeCurve2dImpl::isDegenerate", type(), false);
}

void GkGeCurve2dImpl::getSplitCurves(double, GkGeCurve2d*&, GkGeCurve2d*&) const {
  geNotImplemented("GkGeCurve2dImpl::getSplitCurves", type());
}

bool GkGeCurve2dImpl::explode(std::vector<GkGeCurve2d*>&, std::vector<int>&, const GkGeInterval*) const {
  return geNotImplemented("GkGeCurve2dImpl::explode", type(), false);
}

void GkGeCurve2dImpl::getLocalClosestPoints(const GkGeCurve2d&, GkGePointOnCurve2d&, GkGePointOnCurve2d&,
                                            const GkGeInterval*, const GkGeInterval*, const GkGeTol&) const {
  geNotImplemented("GkGeCurve2dImpl::getLocalClosestPoints", type());
}

void GkGeCurve2dImpl::getLocalClosestPoints(const GkGePoint2d&, GkGePointOnCurve2d&, const GkGeInterval*,
                                            const GkGeTol&) const {
  geNotImplemented("GkGeCurve2dImpl::getLocalClosestPoints", type());
}

// Reports instead of quietly answering false, so `isClosed` and the point form of `isOn` raise for
// a class that does not supply its ends.
bool GkGeCurve2dImpl::hasStartPoint(GkGePoint2d&) const {
  return geNotImplemented("GkGeCurve2dImpl::hasStartPoint", type(), false);
}

bool GkGeCurve2dImpl::hasEndPoint(GkGePoint2d&) const {
  return geNotImplemented("GkGeCurve2dImpl::hasEndPoint", type(), false);
}

GkGePoint2d GkGeCurve2dImpl::evalPoint(double, int, GkArray<GkGeVector2d>&) const {
  return geNotImplemented("GkGeCurve2dImpl::evalPoint", type(), GkGePoint2d());
}

GkGePoint2d GkGeCurve2dImpl::evalPoint(double parameter) const {
  GkArray<GkGeVector2d> noDerivatives;
  return evalPoint(parameter, 0, noDerivatives);
}

void GkGeCurve2dImpl::getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                                      GkArray<double>* parameters) const {
  points.setLogicalLength(0);
  if (parameters != nullptr) parameters->setLogicalLength(0);
  appendSamples(from, to, approxEps, points, parameters);
}

void GkGeCurve2dImpl::getSamplePoints(int count, GkArray<GkGePoint2d>& points) const {
  points.setLogicalLength(0);
  appendSamplesByCount(count, points);
}

// Calls `appendSamples` itself and not the pointer form above, so a class that overrides only one
// of the two forms leaves the other as it is.
void GkGeCurve2dImpl::getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                                      GkArray<double>& parameters) const {
  points.setLogicalLength(0);
  parameters.setLogicalLength(0);
  appendSamples(from, to, approxEps, points, &parameters);
}

void GkGeCurve2dImpl::appendSamplesByCount(int count, GkArray<GkGePoint2d>& points) const {
  const GkGeInterval interval = intervalOf(*this);
  // Fewer than two points would make the division by `count - 1` below meaningless, and by zero
  // for a count of 1.
  if (!interval.isBounded() || count < 2) return;
  const double lower = interval.lowerBound();
  const double step = (interval.upperBound() - lower) / (count - 1);
  // Stops one point short so that the end is evaluated at the upper bound itself, without rounding
  // from `lower + i * step`. Over [0, 10] with a count of 5 the step is 2.5: the loop gives 0,
  // 2.5, 5 and 7.5, and an open curve then adds 10.
  for (int i = 0; i < count - 1; ++i) points.append(evalPoint(lower + i * step));
  // A closed curve's end repeats its start.
  if (!isClosed(GkGeContext::gTol)) points.append(evalPoint(interval.upperBound()));
}
