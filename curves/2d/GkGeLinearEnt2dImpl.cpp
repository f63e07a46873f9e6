/*
 * Implements the geometry that straight curves share, all of it on `point_ + t * direction_`. The
 * direction keeps its length, which is the distance covered per unit of parameter, so tests of
 * angle and distance normalise a copy or divide by the lengths. Tests that depend on the range go
 * through the virtual `getInterval`, `hasStartPoint` and `hasEndPoint`, which lets the derived
 * kinds reuse them.
 */
#include "curves/2d/GkGeLinearEnt2dImpl.h"

#include <algorithm>
#include <cmath>

#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLine2dImpl.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/CurveChords.h"

namespace {

// Directions no longer than this are taken as they are: dividing by their length would overflow.
constexpr double kNormalizableLength = 1e-300;

}  // namespace

// Derived kinds fall back to this after testing their own id, so a line or a segment also answers
// to kLinearEnt2d.
bool GkGeLinearEnt2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kLinearEnt2d || GkGeCurve2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeLinearEnt2dImpl::type() const { return ZqGe::kLinearEnt2d; }

GkGeEntity2dImpl* GkGeLinearEnt2dImpl::copy() const {
  return geNotImplemented("GkGeLinearEnt2dImpl::copy", type(), nullptr);
}

bool GkGeLinearEnt2dImpl::isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const {
  // The types must match exactly, so a line never equals a segment. What follows compares the
  // representation: the lines from (0, 0) and from (5, 0), both along (1, 0), are unequal though
  // they cover the same points.
  if (other.type() != type()) return false;
  const auto& line = static_cast<const GkGeLinearEnt2dImpl&>(other);
  return point_.isEqualTo(line.point_, tol) && direction_.isEqualTo(line.direction_, tol);
}

GkGeLinearEnt2dImpl& GkGeLinearEnt2dImpl::transformBy(const GkGeMatrix2d& matrix) {
  point_.transformBy(matrix);
  direction_ = GkGeMatrix2d::multiplyVector(matrix, direction_);
  return *this;
}

bool GkGeLinearEnt2dImpl::isOnSupportingLine(const GkGePoint2d& point, const GkGeTol& tol) const {
  GkGeVector2d unit = direction_;
  if (unit.normalizeGetLength(kNormalizableLength) == 0.0) return point.isEqualTo(point_, tol);
  const double magnitude = std::max(point.largestCoordinate(), point_.largestCoordinate());
  // The product with the unit normal is the signed distance. For the line through (0, 0) along (0,
  // 2) and the point (3, 7), the normal is (-1, 0) and the distance |-3| = 3. The tolerance is
  // asked for at the size of the coordinates involved.
  return std::abs((point - point_).dotProduct(unit.perpVector())) <= pointTolAt(tol, magnitude);
}

bool GkGeLinearEnt2dImpl::isOn(const GkGePoint2d& point, const GkGeTol& tol) const {
  return isOnSupportingLine(point, tol);
}

void GkGeLinearEnt2dImpl::getInterval(GkGeInterval& interval, GkGePoint2d& start, GkGePoint2d& end) const {
  getInterval(interval);
  start = point_;
  end = point_ + direction_;
}

GkGeLinearEnt2dImpl& GkGeLinearEnt2dImpl::reverseParam() {
  // The point stays, so parameter t now gives what -t gave before.
  direction_.negate();
  return *this;
}

double GkGeLinearEnt2dImpl::paramOf(const GkGePoint2d& point, const GkGeTol&) const {
  const double squared = direction_.lengthSqrd();
  if (squared == 0.0) return 0.0;  // every parameter gives the same point
  // Dividing by the squared length gives a parameter, not a distance: from (1, 1) along (0, 4),
  // the point (5, 3) gives 8 / 16 = 0.5.
  return (point - point_).dotProduct(direction_) / squared;
}

bool GkGeLinearEnt2dImpl::isClosed(const GkGeTol&) const { return false; }

bool GkGeLinearEnt2dImpl::isPeriodic(double&) const { return false; }

bool GkGeLinearEnt2dImpl::isLinear(GkGeLine2d& line, const GkGeTol&) const {
  getLine(line);
  return true;
}

double GkGeLinearEnt2dImpl::paramAtLength(double datum, double length, bool positiveDirection,
                                          const GkGeTol& tol) const {
  GkGeInterval interval(GkGeInterval::kBoundTolerance);
  getInterval(interval);
  const double speed = direction_.length();
  // Turns a length into a parameter step: along (3, 4) the speed is 5, so length 10 is a step of
  // 2. With a zero direction the step is 0, which avoids a division by zero.
  const double step = speed > 0.0 ? length / speed : 0.0;
  if (positiveDirection) {
    const double parameter = datum + step;
    return interval.isBoundedAbove() && parameter > interval.upperBound() ? interval.upperBound() : parameter;
  }
  const double parameter = datum - step;
  if (!interval.isBoundedBelow() || parameter >= interval.lowerBound()) return parameter;
  // The shortfall is compared as a length, because the tolerance is a distance. On a segment [0,
  // 1] of speed 5, going back from 0.5 leaves 2.5 to cover, so length 10 raises the error. If the
  // error function returns, the lower bound is still the result.
  if ((datum - interval.lowerBound()) * speed + tol.equalPoint() < length) GkGeContext::gErrorFunc(kGeInvalidInput);
  return interval.lowerBound();
}

GkGePoint2d GkGeLinearEnt2dImpl::evalPoint(double parameter) const { return point_ + parameter * direction_; }

void GkGeLinearEnt2dImpl::appendSamples(double from, double to, double, GkArray<GkGePoint2d>& points,
                                        GkArray<double>* parameters) const {
  curve_chords::appendEnds(*this, from, to, points, parameters);
}

bool GkGeLinearEnt2dImpl::crossSupportingLines(const GkGeLinearEnt2dImpl& other, GkGePoint2d& point, double& parameter,
                                               const GkGeTol& tol) const {
  const GkGeVector2d& d1 = direction_;
  const GkGeVector2d& d2 = other.direction_;
  // The cross product with d2 removes the other line's parameter from the equation. For (0, 0)
  // along (2, 0) and (3, -1) along (0, 1), f = -2 and t = -3 / -2 = 1.5, which gives the point (3,
  // 0).
  const double f = d1.y * d2.x - d1.x * d2.y;
  // Parallel when the sine of the angle between the directions is within equalVector (|f| = |d1| |d2| sin, taken
  // without squares, which overflow for long directions).
  if (!(std::abs(f) > d1.length() * d2.length() * tol.equalVector())) return false;
  const GkGeVector2d between = other.point_ - point_;
  const double t = (between.y * d2.x - between.x * d2.y) / f;
  if (!std::isfinite(t)) return false;  // points or directions that are not finite meet nowhere
  parameter = t;
  point = point_ + t * d1;
  return true;
}

bool GkGeLinearEnt2dImpl::intersectWith(const GkGeLinearEnt2dImpl& other, GkGePoint2d& point,
                                        const GkGeTol& tol) const {
  double parameter = 0.0;
  if (!crossSupportingLines(other, point, parameter, tol)) return false;
  // The crossing lies on both supporting lines, which is what `isOnWithinInterval` takes for
  // granted, so only the ranges are left to test.
  return isOnWithinInterval(point, tol) && other.isOnWithinInterval(point, tol);
}

bool GkGeLinearEnt2dImpl::overlap(const GkGeLinearEnt2dImpl&, GkGeLinearEnt2d*&, const GkGeTol&) const {
  return geNotImplemented("GkGeLinearEnt2dImpl::overlap", type(), false);
}

bool GkGeLinearEnt2dImpl::isParallelTo(const GkGeLinearEnt2dImpl& other, const GkGeTol& tol) const {
  GkGeVector2d u1 = direction_;
  GkGeVector2d u2 = other.direction_;
  u1.normalize(tol);
  u2.normalize(tol);
  // The difference vanishes for equal directions and the sum for opposite ones: (3, 0) and (-5, 0)
  // become (1, 0) and (-1, 0), whose sum is zero.
  return (u1 - u2).length() <= tol.equalVector() || (u1 + u2).length() <= tol.equalVector();
}

bool GkGeLinearEnt2dImpl::isPerpendicularTo(const GkGeLinearEnt2dImpl& other, const GkGeTol& tol) const {
  const double lengths = direction_.length() * other.direction_.length();
  if (lengths == 0.0) return false;
  return std::abs(direction_.dotProduct(other.direction_) / lengths) <= tol.equalVector();
}

bool GkGeLinearEnt2dImpl::isColinearTo(const GkGeLinearEnt2dImpl& other, const GkGeTol& tol) const {
  // Once the directions are parallel, one point of the other entity is enough to decide. The
  // ranges are not looked at, so two segments far apart on one line are colinear.
  return isParallelTo(other, tol) && isOnSupportingLine(other.point_, tol);
}

void GkGeLinearEnt2dImpl::getPerpLine(const GkGePoint2d& point, GkGeLine2dImpl& line) const {
  // Direction (1, 0) gives (0, -1), the opposite sense to the segment's `perpendicularBisector`,
  // which gives (0, 1).
  line.set(point, GkGeVector2d(direction_.y, -direction_.x));
}

GkGePoint2d GkGeLinearEnt2dImpl::pointOnLine() const { return point_; }

GkGeVector2d GkGeLinearEnt2dImpl::direction() const {
  // Works on a copy, since rescaling the stored direction would change the point that each
  // parameter stands for.
  GkGeVector2d unit = direction_;
  unit.normalizeGetLength(kNormalizableLength);
  return unit;
}

void GkGeLinearEnt2dImpl::getLine(GkGeLine2d& line) const { line.set(point_, direction_); }

bool GkGeLinearEnt2dImpl::isOnWithinInterval(const GkGePoint2d& point, const GkGeTol& tol) const {
  GkGeInterval interval(0.0);
  getInterval(interval);
  const double parameter = paramOf(point, tol);
  const bool aboveLower = !interval.isBoundedBelow() || parameter >= interval.lowerBound();
  const bool belowUpper = !interval.isBoundedAbove() || parameter <= interval.upperBound();
  // The parameter bounds are tested without a tolerance; the end points below make up for it. On a
  // segment from (0, 0) to (10, 0) with a point tolerance of 0.001, (10.0005, 0) has parameter
  // 1.00005 but still counts as its end point.
  if (aboveLower && belowUpper) return true;
  GkGePoint2d end;
  if (hasStartPoint(end) && end.isEqualTo(point, tol)) return true;
  return hasEndPoint(end) && end.isEqualTo(point, tol);
}
