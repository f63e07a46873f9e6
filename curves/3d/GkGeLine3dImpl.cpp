/*
 * Implements the unbounded line as a stored point and a direction of any length, with parameter t
 * standing for point + t * direction. Closest-point queries deliver parameters only, and all of
 * them rest on the foot of a perpendicular, found directly for a point and through a two-by-two
 * system for a pair of skew lines. Because the direction is not normalised, parameters are counted
 * in direction lengths, not in units of distance.
 */
#include "curves/3d/GkGeLine3dImpl.h"

#include <cmath>

#include "curves/3d/GkGePointOnCurve3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/CurveChords.h"
#include "foundation/entity/GkGeCurve3d.h"

GkGeLine3dImpl::~GkGeLine3dImpl() = default;

bool GkGeLine3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kLine3d || GkGeLinearEnt3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeLine3dImpl::type() const { return ZqGe::kLine3d; }

GkGeEntity3dImpl* GkGeLine3dImpl::copy() const { return new GkGeLine3dImpl(*this); }

bool GkGeLine3dImpl::isOn(const GkGePoint3d& point, const GkGeTol& tol) const {
  const GkGeVector3d unit = direction_.normal(GkGeContext::gTol);
  // The cross product of the unit direction with the offset is as long as the distance from the
  // line, so the squares can be compared without a root.
  return unit.crossProduct(point - point_).lengthSqrd() <= tol.equalPoint() * tol.equalPoint();
}

void GkGeLine3dImpl::getInterval(GkGeInterval& interval) const { interval.set(); }

namespace {

// The parameter of the foot of `point` on the line through `origin` along `direction`; 0 when either the offset or
// the direction is too short to give one.
double footParameter(const GkGePoint3d& origin, const GkGeVector3d& direction, const GkGePoint3d& point) {
  constexpr double kNegligible = 1e-10;
  const GkGeVector3d offset = point - origin;
  if (offset.length() <= kNegligible || direction.length() <= kNegligible) return 0.0;
  // Dividing by the squared length gives a parameter for the unnormalised direction: with
  // direction (2, 0, 0) and offset (3, 4, 0) it is 6 / 4 = 1.5, the point (3, 0, 0) from the
  // origin.
  return direction.dotProduct(offset) / direction.lengthSqrd();
}

}  // namespace

void GkGeLine3dImpl::getClosestPointTo(const GkGeCurve3d& other, GkGePointOnCurve3d& pointOnThis,
                                       GkGePointOnCurve3d& pointOnOther, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kLine3d) {
    GkGeLinearEnt3dImpl::getClosestPointTo(other, pointOnThis, pointOnOther, tol);
    return;
  }
  const auto& line = static_cast<const GkGeLine3dImpl&>(*other.impl());
  // Without a direction the other line counts as its stored point.
  if (line.direction_.length() < tol.equalVector()) {
    pointOnOther.setParameter(0.0);
    pointOnThis.setParameter(footParameter(point_, direction_, line.point_));
    return;
  }
  // Parallel lines are equally near everywhere, so this line's stored point is chosen and its foot
  // taken on the other.
  if (direction_.length() < tol.equalVector() || isParallelTo(line, tol)) {
    pointOnThis.setParameter(0.0);
    pointOnOther.setParameter(footParameter(line.point_, line.direction_, point_));
    return;
  }
  // The common perpendicular: w + t D2 - s D1 is perpendicular to both directions.
  const GkGeVector3d d1 = (point_ + direction_) - point_;
  const GkGeVector3d d2 = (line.point_ + line.direction_) - line.point_;
  const GkGeVector3d w = line.point_ - point_;
  const double a = d1.dotProduct(d1);
  const double b = d1.dotProduct(d2);
  const double c = -d2.dotProduct(d2);
  const double e = d1.dotProduct(w);
  const double f = d2.dotProduct(w);
  // In exact arithmetic this is minus the squared length of d1 x d2, hence the absolute value in
  // the test below. For the x axis with direction (1, 0, 0) and a line through (2, 3, 5) along (0,
  // 1, 0), a = 1, b = 0, c = -1, e = 2, f = 3 and det = -1, giving parameters 2 and -3: the points
  // (2, 0, 0) and (2, 0, 5).
  const double det = a * c + b * b;
  // Below this the two directions are too close to parallel for the system to give a meaningful answer.
  constexpr double kSmallestDeterminant = 1e-16;
  if (std::abs(det) >= kSmallestDeterminant) {
    pointOnThis.setParameter((e * c + b * f) / det);
    pointOnOther.setParameter((a * f - b * e) / det);
  } else {
    // Here the other line's stored point is the fixed one, the reverse of the parallel case above.
    pointOnOther.setParameter(0.0);
    pointOnThis.setParameter(footParameter(point_, direction_, line.point_));
  }
}

void GkGeLine3dImpl::getClosestPointTo(const GkGePoint3d& point, GkGePointOnCurve3d& pointOnCurve,
                                       const GkGeTol&) const {
  pointOnCurve.setParameter(footParameter(point_, direction_, point));
}

bool GkGeLine3dImpl::hasStartPoint(GkGePoint3d&) const { return false; }

bool GkGeLine3dImpl::hasEndPoint(GkGePoint3d&) const { return false; }

void GkGeLine3dImpl::appendSamples(double from, double to, double, GkArray<GkGePoint3d>& points,
                                   GkArray<double>* parameters) const {
  // A straight piece is its own chord, so the two ends suffice whatever the approximation
  // tolerance.
  curve_chords::appendEnds(*this, from, to, points, parameters);
}

GkGeLine3dImpl& GkGeLine3dImpl::set(const GkGePoint3d& p1, const GkGePoint3d& p2) { return set(p1, p2 - p1); }

GkGeLine3dImpl& GkGeLine3dImpl::set(const GkGePoint3d& point, const GkGeVector3d& direction) {
  setPointAndDirection(point, direction);
  return *this;
}
