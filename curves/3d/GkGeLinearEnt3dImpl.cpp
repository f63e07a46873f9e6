/*
 * Does the geometry the straight 3D curves share, working on P + t * D with D kept at its given
 * length. Members that concern the supporting line use point_ and direction_ directly. Where the
 * kind matters they go through the virtual `isOn`, `interval` and `type`, so a bounded kind
 * narrows the results by overriding those. Only `transformBy` and `reverseParam` change the entity
 * here, and nothing is cached between calls.
 */
#include "curves/3d/GkGeLinearEnt3dImpl.h"

#include <algorithm>
#include <cmath>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/GkGePlane.h"

GkGeLinearEnt3dImpl::~GkGeLinearEnt3dImpl() = default;

bool GkGeLinearEnt3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kLinearEnt3d || GkGeCurve3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeLinearEnt3dImpl::type() const { return ZqGe::kLinearEnt3d; }

GkGeEntity3dImpl* GkGeLinearEnt3dImpl::copy() const {
  return geNotImplemented("GkGeLinearEnt3dImpl::copy", type(), nullptr);
}

bool GkGeLinearEnt3dImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  // The types must match exactly, which also makes the cast below valid.
  if (other.type() != type()) return false;
  const auto& line = static_cast<const GkGeLinearEnt3dImpl&>(other);
  // This compares representations, not point sets: D = (1, 0, 0) and D = (2, 0, 0) from one point
  // trace the same line but are unequal.
  return point_.isEqualTo(line.point_, tol) && direction_.isEqualTo(line.direction_, GkGeContext::gTol);
}

GkGeLinearEnt3dImpl& GkGeLinearEnt3dImpl::transformBy(const GkGeMatrix3d& matrix) {
  point_.transformBy(matrix);
  // D takes any scaling too, so a point keeps its parameter: doubling about the origin moves the
  // point at t = 3 of D = (1, 0, 0) from x = 3 to x = 6.
  direction_.transformBy(matrix);
  return *this;
}

bool GkGeLinearEnt3dImpl::isOnSupportingLine(const GkGePoint3d& point, const GkGeTol& tol) const {
  if (direction_.isZeroLength(tol.equalVector())) return point.isEqualTo(point_, tol);
  if (point.isEqualTo(point_, tol)) return true;
  // |w x D| = distance * |D|.
  const double pointTol = pointTolAt(tol, std::max(point.largestCoordinate(), point_.largestCoordinate()));
  // Multiplying the tolerance by |D| avoids a division. With P at the origin, D = (2, 0, 0) and
  // point (5, 0.1, 0), the product has length 0.2, which is the distance 0.1 times 2.
  return (point - point_).crossProduct(direction_).length() <= pointTol * direction_.length();
}

bool GkGeLinearEnt3dImpl::isOn(const GkGePoint3d& point, const GkGeTol& tol) const {
  return isOnSupportingLine(point, tol);
}

// `evalPoint` accepts a parameter outside the interval; it is the virtual point test that lets a
// bounded kind refuse it.
bool GkGeLinearEnt3dImpl::isOn(double parameter, const GkGeTol& tol) const { return isOn(evalPoint(parameter), tol); }

bool GkGeLinearEnt3dImpl::isOn(const GkGePoint3d& point, double& parameter, const GkGeTol& tol) const {
  const bool on = isOn(point, tol);
  // The parameter is written either way, so a 0 means the start only when the result is true.
  parameter = on ? paramOf(point, tol) : 0.0;
  return on;
}

bool GkGeLinearEnt3dImpl::isOn(const GkGePlanarEnt&, const GkGeTol&) const {
  return geNotImplemented("GkGeLinearEnt3dImpl::isOn", type(), false);
}

GkGeLinearEnt3dImpl& GkGeLinearEnt3dImpl::reverseParam() {
  // The point that was at t is now at -t. No interval is adjusted here, so a bounded kind has to
  // do that itself.
  direction_.negate();
  return *this;
}

GkGePoint3d GkGeLinearEnt3dImpl::closestPointTo(const GkGePoint3d& point, const GkGeTol& tol) const {
  if (direction_.isZeroLength(tol.equalVector())) return point_;
  double t = projectionParameter(point);
  const GkGeInterval range = interval();
  // A segment over [0, 1] with t = 1.7 is held to 1. A ray with t = -2 has no upper bound, so it
  // falls through to its lower bound 0.
  if (!range.contains(t))
    t = range.isBoundedAbove() && range.upperBound() < t ? range.upperBound() : range.lowerBound();
  return point_ + direction_ * t;
}

void GkGeLinearEnt3dImpl::orthoBoundBlock(GkGeBoundBlock3d& block) const {
  block.set(point_, point_);
  // The interval is not consulted; the box fits the piece from t = 0 to t = 1.
  block.extend(point_ + direction_);
}

double GkGeLinearEnt3dImpl::paramOf(const GkGePoint3d& point, const GkGeTol&) const {
  if (direction_.isZeroLength(GkGeContext::gTol.equalVector())) return 0.0;
  return projectionParameter(point);
}

double GkGeLinearEnt3dImpl::projectionParameter(const GkGeVector3d& offset, const GkGeVector3d& direction) {
  const double squared = direction.lengthSqrd();
  // `isnormal` refuses zero, infinity, NaN and also subnormal squares, which have already lost
  // digits. Ordinary case: offset (6, 8, 0) on D = (2, 0, 0) gives 12 / 4 = 3.
  if (std::isnormal(squared)) return offset.dotProduct(direction) / squared;
  // Beyond about 1e154 (or below 1e-154) the square is lost: the projection is taken on the unit direction and then
  // divided by the length, which neither overflows nor vanishes.
  const double length = direction.length();
  if (length == 0.0) return 0.0;
  return offset.dotProduct(direction / length) / length;
}

bool GkGeLinearEnt3dImpl::isClosed(const GkGeTol&) const { return false; }

bool GkGeLinearEnt3dImpl::isPeriodic(double&) const { return false; }

bool GkGeLinearEnt3dImpl::isPlanar(GkGePlane& plane, const GkGeTol&) const {
  plane.set(point_, direction_.perpVector());
  return true;
}

bool GkGeLinearEnt3dImpl::isLinear(GkGeLine3d& line, const GkGeTol&) const {
  line.set(point_, direction_);
  return true;
}

double GkGeLinearEnt3dImpl::paramAtLength(double datum, double length, bool positiveDirection, double) const {
  const double scale = direction_.length();
  // Only an exact zero is refused; a tiny D still divides.
  if (scale == 0.0) {
    GkGeContext::gErrorFunc(kGeInvalidInput);  // no length is covered by any change of parameter
    return datum;
  }
  // With |D| = 2, datum 1 and length 6, the result is 4 forwards and -2 backwards.
  return positiveDirection ? datum + length / scale : datum - length / scale;
}

GkGePoint3d GkGeLinearEnt3dImpl::evalPoint(double parameter, int derivativeCount,
                                           GkArray<GkGeVector3d>& derivatives) const {
  // With a count of zero or less the array keeps whatever it held.
  if (derivativeCount > 0) {
    derivatives.setLogicalLength(derivativeCount);
    derivatives[0] = direction_;
    for (int i = 1; i < derivativeCount; ++i) derivatives[i] = GkGeVector3d();
  }
  return evalPoint(parameter);
}

GkGePoint3d GkGeLinearEnt3dImpl::evalPoint(double parameter) const { return point_ + direction_ * parameter; }

bool GkGeLinearEnt3dImpl::intersectWith(const GkGePlanarEntImpl& plane, GkGePoint3d& point, const GkGeTol& tol) const {
  // The plane finds the point and then asks this entity's `isOn`, so the range is still respected.
  return plane.intersectLinearEnt(*this, point, tol);
}

bool GkGeLinearEnt3dImpl::intersectWith(const GkGeLinearEnt3dImpl& other, GkGePoint3d& point,
                                        const GkGeTol& tol) const {
  // Collinear entities leave here too, even when they share points.
  if (isParallelTo(other, tol)) return false;
  // The other's stored point counts only where it belongs to the other: a segment whose interval does not start at
  // 0 does not pass through its stored point.
  if (isOn(other.point_, tol) && other.isOn(other.point_, tol)) {
    point = other.point_;
    return true;
  }
  // `isParallelTo` answers false for a direction that is too short, so such entities reach this
  // line and must stop before `normal`.
  if (direction_.isZeroLength(tol.equalVector()) || other.direction_.isZeroLength(tol.equalVector())) return false;
  const GkGeVector3d normal = direction_.normal(GkGeContext::gTol)
                                  .crossProduct(other.direction_.normal(GkGeContext::gTol))
                                  .normal(GkGeContext::gTol);
  const GkGeVector3d between = other.point_ - point_;
  const double magnitude = std::max(point_.largestCoordinate(), other.point_.largestCoordinate());
  // The normal is the unit common perpendicular, so this product is the gap between the lines. The
  // x axis and a line along y through (0, 0, 5) give 5.
  if (std::abs(between.dotProduct(normal)) > pointTolAt(tol, magnitude)) return false;  // skew
  // The lines lie in one plane and cross where P1 + s D1 = P2 + t D2; crossed with D2, s (D1 x D2) = W x D2. The
  // cross products keep their digits at small angles, where the normal equations cancel.
  const GkGeVector3d across = direction_.crossProduct(other.direction_);
  const double acrossSquared = across.lengthSqrd();
  // Guards the division: a very small cross product can square to zero.
  if (acrossSquared == 0.0) return false;
  // With P1 = (0, 0, 0), D1 = (2, 0, 0), P2 = (3, -1, 0) and D2 = (0, 1, 0), `across` is (0, 0,
  // 2), so s = 6 / 4 = 1.5 and the crossing is (3, 0, 0).
  point = point_ + direction_ * (between.crossProduct(other.direction_).dotProduct(across) / acrossSquared);
  // Directions too long to square overflow the equations; no crossing is then claimed.
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
  // An unbounded line contains the crossing by construction, so it skips a test that rounding
  // could fail. Other kinds check their range.
  const bool onThis = type() == ZqGe::kLine3d || isOn(point, tol);
  const bool onOther = other.type() == ZqGe::kLine3d || other.isOn(point, tol);
  return onThis && onOther;
}

bool GkGeLinearEnt3dImpl::projIntersectWith(const GkGeLinearEnt3dImpl&, const GkGeVector3d&, GkGePoint3d&, GkGePoint3d&,
                                            const GkGeTol&) const {
  return geNotImplemented("GkGeLinearEnt3dImpl::projIntersectWith", type(), false);
}

bool GkGeLinearEnt3dImpl::overlap(const GkGeLinearEnt3dImpl&, GkGeLinearEnt3d*&, const GkGeTol&) const {
  return geNotImplemented("GkGeLinearEnt3dImpl::overlap", type(), false);
}

bool GkGeLinearEnt3dImpl::isParallelTo(const GkGePlanarEnt&, const GkGeTol&) const {
  return geNotImplemented("GkGeLinearEnt3dImpl::isParallelTo", type(), false);
}

bool GkGeLinearEnt3dImpl::isParallelTo(const GkGeLinearEnt3dImpl& other, const GkGeTol& tol) const {
  if (direction_.isZeroLength(tol.equalVector()) || other.direction_.isZeroLength(tol.equalVector())) return false;
  const GkGeVector3d u1 = direction_.normal(tol);
  const GkGeVector3d u2 = other.direction_.normal(tol);
  // The sum catches opposite directions: (1, 0, 0) and (-1, 0, 0) add to zero. For small angles
  // either length is close to the angle in radians.
  return (u1 - u2).length() <= tol.equalVector() || (u1 + u2).length() <= tol.equalVector();
}

bool GkGeLinearEnt3dImpl::isPerpendicularTo(const GkGePlanarEnt&, const GkGeTol&) const {
  return geNotImplemented("GkGeLinearEnt3dImpl::isPerpendicularTo", type(), false);
}

bool GkGeLinearEnt3dImpl::isPerpendicularTo(const GkGeLinearEnt3dImpl& other, const GkGeTol& tol) const {
  // Only directions count; the entities need not meet.
  return direction_.isPerpendicularTo(other.direction(), tol);
}

bool GkGeLinearEnt3dImpl::isColinearTo(const GkGeLinearEnt3dImpl&, const GkGeTol&) const {
  return geNotImplemented("GkGeLinearEnt3dImpl::isColinearTo", type(), false);
}

void GkGeLinearEnt3dImpl::getPerpPlane(const GkGePoint3d& point, GkGePlane& plane) const {
  plane.set(point, direction_);
}

GkGePoint3d GkGeLinearEnt3dImpl::pointOnLine() const { return point_; }

GkGeVector3d GkGeLinearEnt3dImpl::direction() const {
  // Callers cannot rely on length 1, since a short D comes back unscaled.
  if (direction_.isZeroLength(GkGeContext::gTol.equalVector())) return direction_;
  return direction_.normal(GkGeContext::gTol);
}

// The unit direction makes the line's parameter a distance from P, unlike `isLinear`, which passes
// D: for D = (2, 0, 0), t = 3 there is t = 6 here.
void GkGeLinearEnt3dImpl::getLine(GkGeLine3d& line) const { line.set(pointOnLine(), direction()); }
