/*
 * Implements the segment as a stored point, a direction and two parameter bounds, covering point +
 * t * direction between the bounds. The ends are worked out from these on request, and the
 * containment, overlap and bounding-box queries build on them. Setting new geometry puts the
 * bounds back to 0 and 1, while setting an interval leaves point and direction alone, so a caller
 * who wants both must set the geometry first.
 */
#include "curves/3d/GkGeLineSeg3dImpl.h"

#include <algorithm>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/CurveChords.h"
#include "foundation/entity/GkGePlane.h"

GkGeLineSeg3dImpl::~GkGeLineSeg3dImpl() = default;

bool GkGeLineSeg3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kLineSeg3d || GkGeLinearEnt3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeLineSeg3dImpl::type() const { return ZqGe::kLineSeg3d; }

GkGeEntity3dImpl* GkGeLineSeg3dImpl::copy() const { return new GkGeLineSeg3dImpl(*this); }

bool GkGeLineSeg3dImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  if (!GkGeLinearEnt3dImpl::isEqualTo(other, tol)) return false;
  const auto& segment = static_cast<const GkGeLineSeg3dImpl&>(other);
  // The tolerance does not reach the bounds, which must match exactly: segments over [0, 1] and
  // [0, 2] are unequal even if they cover the same points.
  return lower_ == segment.lower_ && upper_ == segment.upper_;
}

GkGeLineSeg3dImpl& GkGeLineSeg3dImpl::transformBy(const GkGeMatrix3d& matrix) {
  point_.transformBy(matrix);
  // A direction within the global tolerance of zero is kept as it is. The bounds need no change,
  // since point and direction are mapped together and each point keeps its parameter.
  if (!direction_.isZeroLength(GkGeContext::gTol.equalVector())) direction_.transformBy(matrix);
  return *this;
}

bool GkGeLineSeg3dImpl::isOn(const GkGePoint3d& point, const GkGeTol& tol) const {
  if (!isOnSupportingLine(point, tol)) return false;
  const GkGePoint3d start = startPoint();
  const GkGePoint3d end = endPoint();
  // The ends are tested with the tolerance first, because a point slightly beyond one of them
  // would fail the sign test below.
  if (point.isEqualTo(start, tol) || point.isEqualTo(end, tol)) return true;
  // The vectors from the two ends to the point oppose each other only between the ends: on a
  // segment from 0 to 10, the point 4 gives 4 * -6 = -24, while 12 gives 12 * 2 = 24.
  return (point - start).dotProduct(point - end) < 0.0;
}

void GkGeLineSeg3dImpl::getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const {
  getInterval(interval);
  start = startPoint();
  end = endPoint();
}

void GkGeLineSeg3dImpl::getInterval(GkGeInterval& interval) const { interval.set(lower_, upper_); }

GkGeLineSeg3dImpl& GkGeLineSeg3dImpl::reverseParam() {
  // The new point P' and direction -D give P' - t D = P + (lower + upper - t) D: the interval keeps its bounds and
  // each end moves to the other.
  point_ += direction_ * (lower_ + upper_);
  // The direction may turn only after the point has moved, as that step uses the old one. With
  // point 0, direction 1 and bounds 1 and 3 the point becomes 4, so parameter 1 now gives 3 and
  // parameter 3 gives 1.
  direction_.negate();
  return *this;
}

bool GkGeLineSeg3dImpl::setInterval(const GkGeInterval& interval) {
  if (!interval.isBounded()) return false;  // a segment has two ends
  lower_ = interval.lowerBound();
  upper_ = interval.upperBound();
  return true;
}

bool GkGeLineSeg3dImpl::setInterval() {
  lower_ = 0.0;
  upper_ = 1.0;
  return true;
}

double GkGeLineSeg3dImpl::distanceTo(const GkGePoint3d& point, const GkGeTol&) const {
  // Without a direction the whole segment is its stored point, and there is no line to project
  // onto.
  if (direction_.length() == 0.0) return point.distanceTo(point_);
  // The bounds are put in order because setInterval stores them as given and std::clamp needs the
  // low limit not above the high one.
  const double t = std::clamp(projectionParameter(point), std::min(lower_, upper_), std::max(lower_, upper_));
  return point.distanceTo(evalPoint(t));
}

void GkGeLineSeg3dImpl::orthoBoundBlock(GkGeBoundBlock3d& block) const {
  const GkGePoint3d start = startPoint();
  block.set(start, start);
  block.extend(endPoint());
}

// One unit of parameter covers one direction length: a direction of length 5 over [0, 2] measures
// 10.
double GkGeLineSeg3dImpl::length(double) const { return direction_.length() * (upper_ - lower_); }

// The range is taken as given and not cut to the segment's bounds.
double GkGeLineSeg3dImpl::length(double from, double to, double) const { return direction_.length() * (to - from); }

bool GkGeLineSeg3dImpl::hasStartPoint(GkGePoint3d& point) const {
  point = startPoint();
  return true;
}

bool GkGeLineSeg3dImpl::hasEndPoint(GkGePoint3d& point) const {
  point = endPoint();
  return true;
}

void GkGeLineSeg3dImpl::appendSamples(double from, double to, double, GkArray<GkGePoint3d>& points,
                                      GkArray<double>* parameters) const {
  curve_chords::appendEnds(*this, from, to, points, parameters);
}

bool GkGeLineSeg3dImpl::overlap(const GkGeLinearEnt3dImpl& other, GkGeLinearEnt3d*&, const GkGeTol& tol) const {
  const GkGePoint3d start = startPoint();
  const GkGePoint3d end = endPoint();
  if (start.isEqualTo(end, tol)) return false;
  const GkGeVector3d otherDirection = other.direction();
  if (otherDirection.isZeroLength(tol.equalVector()) || !otherDirection.isParallelTo(direction(), tol)) return false;
  if (other.isOn(start, tol) || other.isOn(end, tol)) return true;
  // The other's start lies on it whatever its interval; its stored point need not.
  GkGePoint3d otherStart = other.pointOnLine();
  other.hasStartPoint(otherStart);
  // If neither end of this segment lies on the other, the two can still meet when the other lies
  // wholly inside, and then its start is enough to tell: for 0 to 10 against 3 to 5, the point 3
  // is found here.
  return isOn(otherStart, tol);
}

GkGeVector3d GkGeLineSeg3dImpl::direction() const {
  // A zero direction is returned unchanged to avoid dividing by zero, so callers cannot count on a
  // unit vector.
  if (direction_.lengthSqrd() == 0.0) return direction_;
  return direction_ / direction_.length();
}

void GkGeLineSeg3dImpl::perpendicularBisector(GkGePlane& plane) const { plane.set(midPoint(), direction()); }

// The fraction is not limited to 0 to 1; with bounds 2 and 6, a fraction of 0.25 gives parameter
// 3.
GkGePoint3d GkGeLineSeg3dImpl::pointAtFraction(double t) const { return evalPoint(lower_ + (upper_ - lower_) * t); }

// With the usual bounds 0 and 1 both ends come straight from the stored values, without evaluating
// a parameter.
GkGePoint3d GkGeLineSeg3dImpl::startPoint() const { return lower_ == 0.0 ? point_ : evalPoint(lower_); }

GkGePoint3d GkGeLineSeg3dImpl::midPoint() const { return evalPoint((lower_ + upper_) * 0.5); }

GkGePoint3d GkGeLineSeg3dImpl::endPoint() const { return upper_ == 1.0 ? point_ + direction_ : evalPoint(upper_); }

GkGeLineSeg3dImpl& GkGeLineSeg3dImpl::set(const GkGeCurve3d&, const GkGePoint3d&, double&, const GkGeTol&) {
  return geNotImplemented("GkGeLineSeg3dImpl::set", type(), *this);
}

GkGeLineSeg3dImpl& GkGeLineSeg3dImpl::set(const GkGeCurve3d&, const GkGeCurve3d&, double&, double&, const GkGeTol&) {
  return geNotImplemented("GkGeLineSeg3dImpl::set", type(), *this);
}

GkGeLineSeg3dImpl& GkGeLineSeg3dImpl::set(const GkGePoint3d& start, const GkGePoint3d& end) {
  return set(start, end - start);
}

GkGeLineSeg3dImpl& GkGeLineSeg3dImpl::set(const GkGePoint3d& point, const GkGeVector3d& direction) {
  setPointAndDirection(point, direction);
  // Bounds left from an earlier interval, say [2, 3], would place the ends away from the given
  // point and point + direction.
  setInterval();
  return *this;
}
