/*
 * Restricts a supporting line to the parameters between startParam_ and endParam_. The ends are
 * not stored as points but evaluated from the point, direction and parameters, so a change to any
 * of these moves them. Both `set` overloads also restore [0, 1], dropping an earlier
 * `setInterval`.
 */
#include "curves/2d/GkGeLineSeg2dImpl.h"

#include "curves/2d/GkGeLine2d.h"

bool GkGeLineSeg2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kLineSeg2d || GkGeLinearEnt2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeLineSeg2dImpl::type() const { return ZqGe::kLineSeg2d; }

GkGeEntity2dImpl* GkGeLineSeg2dImpl::copy() const { return new GkGeLineSeg2dImpl(*this); }

bool GkGeLineSeg2dImpl::isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const {
  if (!GkGeLinearEnt2dImpl::isEqualTo(other, tol)) return false;
  // The base has already compared the types, which is what makes this cast valid.
  const auto& segment = static_cast<const GkGeLineSeg2dImpl&>(other);
  return startParam_ == segment.startParam_ && endParam_ == segment.endParam_;
}

bool GkGeLineSeg2dImpl::isOn(const GkGePoint2d& point, const GkGeTol& tol) const {
  if (!isOnSupportingLine(point, tol)) return false;
  const GkGePoint2d start = startPoint();
  const GkGePoint2d end = endPoint();
  if (point.isEqualTo(start, tol) || point.isEqualTo(end, tol)) return true;
  // Between the ends the vectors to them point in opposite ways. For ends (0, 0) and (4, 0), the
  // point (1, 0) gives 1 * -3 = -3, while (5, 0) gives 5 * 1 = 5.
  return (point - start).dotProduct(point - end) < 0.0;
}

void GkGeLineSeg2dImpl::getInterval(GkGeInterval& interval, GkGePoint2d& start, GkGePoint2d& end) const {
  getInterval(interval);
  start = startPoint();
  end = endPoint();
}

void GkGeLineSeg2dImpl::getInterval(GkGeInterval& interval) const { interval.set(startParam_, endParam_); }

GkGeLineSeg2dImpl& GkGeLineSeg2dImpl::reverseParam() {
  // The point must move before the direction is negated. With point (0, 0), direction (1, 0) and
  // parameters [1, 3], the point becomes (4, 0), and parameter 1 then gives the old end (3, 0).
  point_ += (endParam_ + startParam_) * direction_;
  direction_.negate();
  return *this;
}

bool GkGeLineSeg2dImpl::setInterval(const GkGeInterval& interval) {
  if (!interval.isBounded()) return false;  // a segment keeps finite ends
  startParam_ = interval.lowerBound();
  endParam_ = interval.upperBound();
  return true;
}

bool GkGeLineSeg2dImpl::setInterval() {
  startParam_ = 0.0;
  endParam_ = 1.0;
  return true;
}

double GkGeLineSeg2dImpl::length(double) const { return direction_.length() * (endParam_ - startParam_); }

double GkGeLineSeg2dImpl::length(double from, double to, double) const { return direction_.length() * (to - from); }

bool GkGeLineSeg2dImpl::hasStartPoint(GkGePoint2d& point) const {
  point = startPoint();
  return true;
}

bool GkGeLineSeg2dImpl::hasEndPoint(GkGePoint2d& point) const {
  point = endPoint();
  return true;
}

GkGeLineSeg2dImpl& GkGeLineSeg2dImpl::set(const GkGePoint2d& start, const GkGePoint2d& end) {
  setPointAndDirection(start, end - start);
  setInterval();
  return *this;
}

GkGeLineSeg2dImpl& GkGeLineSeg2dImpl::set(const GkGePoint2d& point, const GkGeVector2d& direction) {
  setPointAndDirection(point, direction);
  setInterval();
  return *this;
}

void GkGeLineSeg2dImpl::perpendicularBisector(GkGeLine2d& line) const {
  line.set(midPoint(), direction_.perpVector());  // a quarter turn counter-clockwise, exactly
}

GkGePoint2d GkGeLineSeg2dImpl::pointAtFraction(double t) const {
  // The fraction is not clamped: over [2, 6], 0.25 gives parameter 3 and 1.5 gives 8, beyond the
  // end.
  return evalPoint(startParam_ + (endParam_ - startParam_) * t);
}

GkGePoint2d GkGeLineSeg2dImpl::startPoint() const { return startParam_ == 0.0 ? point_ : evalPoint(startParam_); }

GkGePoint2d GkGeLineSeg2dImpl::midPoint() const { return evalPoint((endParam_ + startParam_) * 0.5); }

GkGePoint2d GkGeLineSeg2dImpl::endPoint() const {
  // The end is recomputed from the difference of the points, so rounding can make it differ
  // slightly from the point passed to `set`.
  return endParam_ == 1.0 ? point_ + direction_ : evalPoint(endParam_);
}
