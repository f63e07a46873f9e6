/*
 * Maps between points in space and (latitude, longitude) on a sphere, and intersects the sphere
 * with a line. Evaluation builds a point in local axes and carries it out through frame(); paramOf
 * goes back through the inverse, so the two must keep the same sign conventions. The stored radius
 * may be negative: geometry uses its absolute value, and its sign, combined with the reversal
 * flag, only decides which way the normal points. The setters store ranges as given, without
 * ordering or clamping them.
 */
#include "curves/3d/GkGeSphereImpl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "curves/3d/GkGeLinearEnt3dImpl.h"
#include "curves/GkGeWrapAngle.h"
#include "foundation/context/GkGeContext.h"

namespace {

// Below this a local coordinate counts as zero: the point lies on the polar axis, or on the seam's plane.
constexpr double kNegligible = 1e-10;

// Inclusive: a difference of exactly tol still counts as equal, while a NaN on either side makes
// the comparison false.
bool within(double a, double b, double tol) { return std::abs(a - b) <= tol; }

}  // namespace

// A virtual call made during construction resolves to this class's own set, even when a derived
// object is being built.
GkGeSphereImpl::GkGeSphereImpl(double radius, const GkGePoint3d& centre) { set(radius, centre); }

GkGeSphereImpl::~GkGeSphereImpl() = default;

bool GkGeSphereImpl::isKindOf(ZqGe::EntityId id) const { return id == ZqGe::kSphere || GkGeSurfaceImpl::isKindOf(id); }

ZqGe::EntityId GkGeSphereImpl::type() const { return ZqGe::kSphere; }

GkGeEntity3dImpl* GkGeSphereImpl::copy() const { return new GkGeSphereImpl(*this); }

bool GkGeSphereImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kSphere) return false;
  const auto& s = static_cast<const GkGeSphereImpl&>(other);
  const double t = tol.equalPoint();
  // Stored radii are compared with their sign, so at ordinary tolerances 5 and -5 differ although
  // both describe the same set of points.
  return within(radius_, s.radius_, t) && within(latitudeStart_, s.latitudeStart_, t) &&
         within(latitudeEnd_, s.latitudeEnd_, t) && within(longitudeStart_, s.longitudeStart_, t) &&
         within(longitudeEnd_, s.longitudeEnd_, t) && centre_.isEqualTo(s.centre_, tol) &&
         north_.isEqualTo(s.north_, tol) && reference_.isEqualTo(s.reference_, tol);
}

// Rebuilt from the centre and axes on each call, so nothing cached has to be refreshed after a
// setter. With the default axes the third axis is X x Y = Z.
GkGeMatrix3d GkGeSphereImpl::frame() const {
  GkGeMatrix3d m;
  m.setCoordSystem(centre_, reference_, north_, reference_.crossProduct(north_));
  return m;
}

GkGePoint2d GkGeSphereImpl::paramOf(const GkGePoint3d& point, const GkGeTol&) const {
  GkGePoint3d local = point;
  local.transformBy(frame().inverse());
  const GkGeVector3d unit = local.asVector().normal(GkGeContext::gTol);
  // Rounding can leave a component just outside [-1, 1], where asin would give NaN; hence the
  // clamp, here and for acos below.
  const double latitude = std::asin(std::clamp(unit.y, -1.0, 1.0));
  double longitude = 0.0;
  const double across = std::hypot(unit.x, unit.z);
  // Near the polar axis the division by across would turn rounding noise into an arbitrary
  // longitude, so it stays 0.
  if (across > kNegligible) {
    double angle = std::acos(std::clamp(unit.x / across, -1.0, 1.0));
    if (angle >= std::numbers::pi - kNegligible)
      angle -= 2 * std::numbers::pi;  // the seam at pi belongs to the range's upper end
    // acos gives only the size of the angle; the sign comes from z, which evalPoint makes negative
    // for positive v. With u = 0 and v = pi/2 the local direction is (0, 0, -1), so acos(0) = pi/2
    // is kept as it is.
    longitude = unit.z < -kNegligible ? angle : -angle;
  }
  return {latitude, GkGeWrapAngle(longitudeStart_, longitudeEnd_, longitude)};
}

void GkGeSphereImpl::getEnvelope(GkGeInterval& uInterval, GkGeInterval& vInterval) const {
  uInterval.set(latitudeStart_, latitudeEnd_);
  vInterval.set(longitudeStart_, longitudeEnd_);
}

bool GkGeSphereImpl::isClosedInU(const GkGeTol&) const { return false; }

bool GkGeSphereImpl::isClosedInV(const GkGeTol&) const {
  // The tolerance plays no part. The default range gives pi - (-pi) = 2 pi and is closed; a range
  // whose end lies below its start is open.
  return longitudeEnd_ - longitudeStart_ >= 2 * std::numbers::pi;
}

GkGePoint3d GkGeSphereImpl::evalPoint(const GkGePoint2d& parameter, int, GkArray<GkGeVector3d>& derivatives,
                                      GkGeVector3d& normal) const {
  const GkGePoint3d point = evalPoint(parameter);
  normal = isOuterNormal() ? point - centre_ : centre_ - point;
  // A sphere of radius zero has its point at the centre, so the normal stays the zero vector
  // instead of being divided by zero.
  if (normal.lengthSqrd() != 0.0) normal /= normal.length();
  derivatives.setLogicalLength(0);
  return point;
}

GkGePoint3d GkGeSphereImpl::evalPoint(const GkGePoint2d& parameter) const {
  const double r = std::abs(radius_);
  const double u = parameter.x;
  const double v = parameter.y;
  GkGePoint3d point(r * std::cos(u) * std::cos(v), r * std::sin(u), -r * std::cos(u) * std::sin(v));
  return point.transformBy(frame());
}

double GkGeSphereImpl::radius() const { return isNormalReversed() ? -radius_ : radius_; }

GkGePoint3d GkGeSphereImpl::center() const { return centre_; }

void GkGeSphereImpl::latitudeRange(double& start, double& end) const {
  start = latitudeStart_;
  end = latitudeEnd_;
}

void GkGeSphereImpl::longitudeRange(double& start, double& end) const {
  start = longitudeStart_;
  end = longitudeEnd_;
}

GkGeVector3d GkGeSphereImpl::northAxis() const { return north_; }

GkGeVector3d GkGeSphereImpl::refAxis() const { return reference_; }

// The absolute value keeps north and south from changing places when the radius is negative.
GkGePoint3d GkGeSphereImpl::northPole() const { return centre_ + north_ * std::abs(radius_); }

GkGePoint3d GkGeSphereImpl::southPole() const { return centre_ - north_ * std::abs(radius_); }

// The two sign sources cancel: a stored radius of -2 with a reversed normal gives radius() = 2,
// hence an outward normal.
bool GkGeSphereImpl::isOuterNormal() const { return radius() > 0.0; }

bool GkGeSphereImpl::isClosed(const GkGeTol& tol) const { return isClosedInV(tol); }

GkGeSphereImpl& GkGeSphereImpl::setRadius(double radius) {
  // Stored as given, sign included; while the normal is reversed, radius() returns the negated
  // value.
  radius_ = radius;
  return *this;
}

GkGeSphereImpl& GkGeSphereImpl::setLatitudeRange(double start, double end) {
  latitudeStart_ = start;
  latitudeEnd_ = end;
  return *this;
}

GkGeSphereImpl& GkGeSphereImpl::setLongitudeRange(double start, double end) {
  longitudeStart_ = start;
  longitudeEnd_ = end;
  return *this;
}

GkGeSphereImpl& GkGeSphereImpl::set(double radius, const GkGePoint3d& centre, const GkGeVector3d& north,
                                    const GkGeVector3d& reference, double latitudeStart, double latitudeEnd,
                                    double longitudeStart, double longitudeEnd) {
  radius_ = radius;
  centre_ = centre;
  north_ = north;
  north_.normalize(GkGeContext::gTol);
  reference_ = reference;
  reference_.normalize(GkGeContext::gTol);
  setLatitudeRange(latitudeStart, latitudeEnd);
  return setLongitudeRange(longitudeStart, longitudeEnd);
}

GkGeSphereImpl& GkGeSphereImpl::set(double radius, const GkGePoint3d& centre) {
  return set(radius, centre, GkGeVector3d::kYAxis, GkGeVector3d::kXAxis, -std::numbers::pi / 2, std::numbers::pi / 2,
             -std::numbers::pi, std::numbers::pi);
}

bool GkGeSphereImpl::intersectWith(const GkGeLinearEnt3dImpl& line, int& count, GkGePoint3d& point1,
                                   GkGePoint3d& point2, const GkGeTol& tol) const {
  count = 0;
  const GkGePoint3d start = line.pointOnLine();
  const GkGeVector3d along = line.direction();
  if (along.isZeroLength(GkGeContext::gTol.equalVector())) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return false;
  }
  const GkGeVector3d fromCentre = start - centre_;
  // For a unit direction, the foot of the perpendicular from the centre is start - along * e.
  const double e = along.dotProduct(fromCentre);
  // The distance of the line from the centre, compared with the radius: e^2 - (|w|^2 - r^2) would lose every digit
  // to cancellation once the line's point lies far from the centre. Half the chord is then sqrt(r^2 - d^2).
  const double d = (fromCentre - along * e).length();
  const double r = std::abs(radius_);
  // The tolerance is taken at the size of the coordinates involved, since rounding in d grows with
  // them.
  const double t = pointTolAt(tol, std::max(centre_.largestCoordinate(), start.largestCoordinate()) + r);
  // A line passing outside by no more than t falls through to the touching case; on a miss neither
  // point is written.
  if (d - r > t) return false;
  if (r - d > t) {
    // The factored form avoids subtracting two nearly equal squares. For r = 5 about the origin,
    // start (-10, 3, 0) and direction +x: e = -10, d = 3, half = sqrt(2 * 8) = 4, so the points
    // lie 14 and 6 along the line, at x = 4 and x = -4.
    const double half = std::sqrt((r - d) * (r + d));
    count = 2;
    point1 = start + along * (half - e);
    point2 = start + along * (-e - half);
    return true;
  }
  // Only point1 is written here; point2 keeps whatever the caller had in it.
  count = 1;
  point1 = start - along * e;
  return true;
}
