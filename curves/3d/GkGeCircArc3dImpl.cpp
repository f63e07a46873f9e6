#include "curves/3d/GkGeCircArc3dImpl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeEllipArc3dImpl.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/GkGeArcMath.h"
#include "curves/GkGeWrapAngle.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlane.h"
#include "foundation/values/Box2dExtents.h"
#include "foundation/values/GkGeAngles.h"

namespace {

// A point counts as on the arc when its angle lies within this of the arc's range (the kernel's interval tolerance).
constexpr double kAngleTolerance = GkGeInterval::kBoundTolerance;

// Far from the origin a point is only known to within a few ulps of the radius; a point test never asks for less.
constexpr double kRelativePointResolution = 8.881784197001252e-16;  // 2^-50

// A circle no larger than this is boxed as its centre.
constexpr double kPointRadius = 1e-10;

// A sweep this close below a full turn still counts as a full turn when the arc is mapped.
constexpr double kFullTurnSlack = 1e-10;

// The cofactor of the linear part applied to `v`: the image of a plane's normal under the map, det(M) M^-T v, which
// for a rotation is M v, for a mirroring -M v, and for any invertible map stays perpendicular to the mapped plane.
GkGeVector3d mapNormal(const GkGeMatrix3d& m, const GkGeVector3d& v) {
  const GkGeVector3d c0(m(0, 0), m(1, 0), m(2, 0));
  const GkGeVector3d c1(m(0, 1), m(1, 1), m(2, 1));
  const GkGeVector3d c2(m(0, 2), m(1, 2), m(2, 2));
  return c1.crossProduct(c2) * v.x + c2.crossProduct(c0) * v.y + c0.crossProduct(c1) * v.z;
}

}  // namespace

GkGeCircArc3dImpl::GkGeCircArc3dImpl(const GkGePoint3d& centre, const GkGeVector3d& normal, double radius) {
  set(centre, normal, radius);
}

GkGeCircArc3dImpl::GkGeCircArc3dImpl(const GkGePoint3d& centre, const GkGeVector3d& normal, const GkGeVector3d& refVec,
                                     double radius, double startAngle, double endAngle) {
  set(centre, normal, refVec, radius, startAngle, endAngle);
}

bool GkGeCircArc3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kCircArc3d || GkGeCurve3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeCircArc3dImpl::type() const { return ZqGe::kCircArc3d; }

GkGeEntity3dImpl* GkGeCircArc3dImpl::copy() const { return new GkGeCircArc3dImpl(*this); }

bool GkGeCircArc3dImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kCircArc3d) return false;
  const auto& arc = static_cast<const GkGeCircArc3dImpl&>(other);
  return std::abs(startAng_ - arc.startAng_) <= tol.equalPoint() && std::abs(sweep_ - arc.sweep_) <= tol.equalPoint() &&
         centre_.isEqualTo(arc.centre_, tol) && refVec_.isEqualTo(arc.refVec_, tol) &&
         normal_.isEqualTo(arc.normal_, tol) && std::abs(radius_ - arc.radius_) <= tol.equalVector();
}

GkGeCircArc3dImpl& GkGeCircArc3dImpl::transformBy(const GkGeMatrix3d& matrix) {
  // Everything is mapped into locals first, so that a map that collapses the circle changes nothing when the error
  // function throws.
  GkGePoint3d centre = centre_;
  centre.transformBy(matrix);
  // The cofactor grows with the square of the map's scale; dividing that out keeps the collapse test relative.
  const double scale = matrix.scale();
  GkGeVector3d normal = scale > 0.0 ? mapNormal(matrix, normal_) / (scale * scale) : GkGeVector3d();
  GkGeVector3d refVec = GkGeMatrix3d::multiplyVector(matrix, refVec_);
  normal.normalize(GkGeContext::gTol);
  refVec.normalize(GkGeContext::gTol);
  const GkGeVector3d oldStart = refVec_ * std::cos(startAng_) + normal_.crossProduct(refVec_) * std::sin(startAng_);
  centre_ = centre;
  normal_ = normal;
  refVec_ = refVec;
  radius_ *= scale;
  // Only a full turn has no start of its own; every other sweep, one of more than a turn too, keeps its start point.
  if (std::abs(sweep_ - kTwoPi) <= kFullTurnSlack) {
    startAng_ = 0.0;
    sweep_ = kTwoPi;
  } else {
    startAng_ = refVec_.angleTo(GkGeMatrix3d::multiplyVector(matrix, oldStart), normal_);
  }
  return *this;
}

bool GkGeCircArc3dImpl::isOn(const GkGePoint3d& point, const GkGeTol& tol) const {
  double parameter = 0.0;
  return isOn(point, parameter, tol);
}

void GkGeCircArc3dImpl::getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const {
  getInterval(interval);
  start = startPoint();
  end = endPoint();
}

void GkGeCircArc3dImpl::getInterval(GkGeInterval& interval) const { interval.set(startAng_, startAng_ + sweep_); }

GkGeCircArc3dImpl& GkGeCircArc3dImpl::reverseParam() {
  // The old point at angle t is the new one at pi - t, so the new arc starts where the old one ended. The sweep is
  // kept as it is (re-deriving it from the two ends would add a turn to a negative one).
  normal_.negate();
  refVec_.negate();
  startAng_ = std::numbers::pi - (startAng_ + sweep_);
  return *this;
}

bool GkGeCircArc3dImpl::setInterval(const GkGeInterval& interval) {
  if (!interval.isBounded()) return false;
  if (!requireFiniteAngles(interval.lowerBound(), interval.upperBound())) return false;
  setAngles(interval.lowerBound(), interval.upperBound());
  return true;
}

bool GkGeCircArc3dImpl::setInterval() {
  startAng_ = 0.0;
  sweep_ = kTwoPi;
  return true;
}

bool GkGeCircArc3dImpl::isOn(const GkGePoint3d& point, double& parameter, const GkGeTol& tol) const {
  if (point.isEqualTo(startPoint(), tol)) {
    parameter = startAng_;
    return true;
  }
  if (point.isEqualTo(endPoint(), tol)) {
    parameter = startAng_ + sweep_;
    return true;
  }
  const double t = paramOf(point, GkGeContext::gTol);
  if (t < lowAngle() - kAngleTolerance || t > highAngle() + kAngleTolerance) return false;
  GkGeTol relaxed = tol;
  relaxed.setEqualPoint(std::max(tol.equalPoint(), std::abs(radius_) * kRelativePointResolution));
  if (!evalPoint(t).isEqualTo(point, relaxed)) return false;
  parameter = t;
  return true;
}

double GkGeCircArc3dImpl::paramOf(const GkGePoint3d& point, const GkGeTol& tol) const {
  const GkGeVector3d n = normal_.normal(GkGeContext::gTol);
  GkGeVector3d v = point - centre_;
  v -= n * v.dotProduct(n);
  if (v.isZeroLength(tol.equalVector())) return 0.0;
  return GkGeWrapAngle(lowAngle(), highAngle(), refVec_.angleTo(v, n));
}

bool GkGeCircArc3dImpl::isClosed(const GkGeTol& tol) const {
  return std::abs(radius_) * std::abs(sweep_ - kTwoPi) <= tol.equalPoint();
}

bool GkGeCircArc3dImpl::isPlanar(GkGePlane& plane, const GkGeTol&) const {
  getPlane(plane);
  return true;
}

bool GkGeCircArc3dImpl::isLinear(GkGeLine3d&, const GkGeTol&) const { return false; }

bool GkGeCircArc3dImpl::isPeriodic(double& period) const {
  period = kTwoPi;
  return isClosed(GkGeContext::gTol);
}

double GkGeCircArc3dImpl::length(double) const { return std::abs(sweep_) * radius_; }

double GkGeCircArc3dImpl::length(double from, double to, double) const { return (to - from) * radius_; }

double GkGeCircArc3dImpl::paramAtLength(double datum, double length, bool positiveDirection, double) const {
  if (radius_ == 0.0) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return datum;
  }
  return positiveDirection ? datum + length / radius_ : datum - length / radius_;
}

bool GkGeCircArc3dImpl::hasStartPoint(GkGePoint3d& point) const {
  point = startPoint();
  return true;
}

bool GkGeCircArc3dImpl::hasEndPoint(GkGePoint3d& point) const {
  point = endPoint();
  return true;
}

GkGePoint3d GkGeCircArc3dImpl::evalPoint(double parameter, int derivativeCount,
                                         GkArray<GkGeVector3d>& derivatives) const {
  // The vectors of the point formula as they are stored, so that the derivatives are those of evalPoint(t); vectors
  // too short to be normalised are refused as before.
  const GkGeVector3d u = refVec_;
  const GkGeVector3d v = normal_.crossProduct(refVec_);
  (void)u.normal(GkGeContext::gTol);
  (void)v.normal(GkGeContext::gTol);
  const double a = radius_ * std::cos(parameter);
  const double b = radius_ * std::sin(parameter);
  if (derivativeCount >= 0) {
    derivatives.setLogicalLength(derivativeCount);
    // The derivatives of (a u + b v) repeat every fourth order.
    const GkGeVector3d cycle[4] = {u * a + v * b, v * a - u * b, -(u * a) - v * b, u * b - v * a};
    for (int i = 0; i < derivativeCount; ++i) derivatives[i] = cycle[(i + 1) % 4];
  }
  return centre_ + u * a + v * b;
}

GkGePoint3d GkGeCircArc3dImpl::evalPoint(double parameter) const {
  return centre_ + refVec_ * (radius_ * std::cos(parameter)) +
         normal_.crossProduct(refVec_) * (radius_ * std::sin(parameter));
}

void GkGeCircArc3dImpl::appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                                      GkArray<double>* parameters) const {
  const GkGeEllipArc3dImpl ellipse(*this);
  ellipse.appendSamples(from, to, approxEps, points, parameters);
}

void GkGeCircArc3dImpl::orthoBox(GkGePoint3d& minPoint, GkGePoint3d& maxPoint) const {
  if (std::abs(radius_) > kPointRadius) {
    GkGeEllipArc3dImpl(*this).orthoBox(minPoint, maxPoint);
  } else {
    extendMinMaxBox3d(minPoint, maxPoint, centre_);
  }
}

void GkGeCircArc3dImpl::orthoBoundBlock(GkGeBoundBlock3d& block) const {
  GkGePoint3d minPoint(Box2dExtents::kEmptyBound, Box2dExtents::kEmptyBound, Box2dExtents::kEmptyBound);
  GkGePoint3d maxPoint = minPoint - GkGeVector3d(2, 2, 2) * Box2dExtents::kEmptyBound;
  orthoBox(minPoint, maxPoint);
  block.set(minPoint, maxPoint);
}

bool GkGeCircArc3dImpl::tangent(const GkGePoint3d& point, GkGeLine3d& line, const GkGeTol& tol,
                                ZqGe::ErrorCondition& status) const {
  const GkGeVector3d n = normal_.normal(GkGeContext::gTol);
  const GkGeVector3d radial = point - centre_;
  const double d = radial.length();
  // Points of the circle round with the coordinates of its centre and its radius.
  const double pointTol =
      pointTolAt(tol, std::max(centre_.largestCoordinate(), point.largestCoordinate()) + std::abs(radius_));
  if (std::abs(radial.dotProduct(n)) > pointTol) {
    status = ZqGe::kPointOutside;
    return false;
  }
  if (d - radius_ > pointTol || d - radius_ < -pointTol) {
    status = d < radius_ ? ZqGe::kPointInside : ZqGe::kPointOutside;
    return false;
  }
  line.set(point, n.crossProduct(radial));
  status = ZqGe::kPointOnCircle;
  return true;
}

bool GkGeCircArc3dImpl::tangent(const GkGePoint3d& point, GkGeLine3d& line, const GkGeTol& tol) const {
  ZqGe::ErrorCondition status = ZqGe::kOk;
  return tangent(point, line, tol, status);
}

void GkGeCircArc3dImpl::getPlane(GkGePlane& plane) const { plane.set(centre_, normal_); }

bool GkGeCircArc3dImpl::isInside(const GkGePoint3d& point, const GkGeTol& tol) const {
  const GkGeVector3d n = normal_.normal(GkGeContext::gTol);
  const GkGeVector3d v = point - centre_;
  if (std::abs(v.dotProduct(n)) > tol.equalPoint()) return false;
  return v.length() < radius_ + tol.equalPoint();
}

GkGePoint3d GkGeCircArc3dImpl::center() const { return centre_; }
GkGeVector3d GkGeCircArc3dImpl::normal() const { return normal_; }
GkGeVector3d GkGeCircArc3dImpl::refVec() const { return refVec_; }
double GkGeCircArc3dImpl::radius() const { return radius_; }
double GkGeCircArc3dImpl::startAng() const { return startAng_; }
double GkGeCircArc3dImpl::endAng() const { return startAng_ + sweep_; }
GkGePoint3d GkGeCircArc3dImpl::startPoint() const { return evalPoint(startAng_); }
GkGePoint3d GkGeCircArc3dImpl::endPoint() const { return evalPoint(startAng_ + sweep_); }

GkGeCircArc3dImpl& GkGeCircArc3dImpl::setCenter(const GkGePoint3d& centre) {
  centre_ = centre;
  return *this;
}

GkGeCircArc3dImpl& GkGeCircArc3dImpl::setRadius(double radius) {
  radius_ = radius;
  return *this;
}

GkGeCircArc3dImpl& GkGeCircArc3dImpl::setAxes(const GkGeVector3d& normal, const GkGeVector3d& refVec) {
  normal_ = normal;
  refVec_ = refVec;
  return *this;
}

GkGeCircArc3dImpl& GkGeCircArc3dImpl::setAngles(double start, double end) {
  if (!requireFiniteAngles(start, end)) return *this;
  startAng_ = start;
  sweep_ = (end < start ? end + kTwoPi : end) - start;
  return *this;
}

GkGeCircArc3dImpl& GkGeCircArc3dImpl::set(const GkGeCurve3d&, const GkGeCurve3d&, const GkGeCurve3d&, double&, double&,
                                          double&, bool&) {
  return *this;
}

GkGeCircArc3dImpl& GkGeCircArc3dImpl::set(const GkGePoint3d& p1, const GkGePoint3d& p2, const GkGePoint3d& p3,
                                          ZqGe::ErrorCondition& status) {
  const GkGeVector3d turn = (p2 - p1).crossProduct(p3 - p2);
  const double turnLength = turn.length();
  // |turn| is the longest side times the height of the triangle over it: the points lie on one line when that
  // height is within the point tolerance, whatever their size.
  const double longestSide = std::max({p1.distanceTo(p2), p2.distanceTo(p3), p3.distanceTo(p1)});
  if (!(turnLength > GkGeContext::gTol.equalPoint() * longestSide)) {  // also NaN
    status = ZqGe::kPointsCollinear;
    return *this;
  }
  // The circumcentre, from p3: with a = p1 - p3 and b = p2 - p3 it lies at (|a|^2 b - |b|^2 a) x (a x b) over
  // 2 |a x b|^2, and a x b is the turn of the three points.
  const GkGeVector3d a = p1 - p3;
  const GkGeVector3d b = p2 - p3;
  const GkGeVector3d axb = a.crossProduct(b);
  const GkGePoint3d centre =
      p3 + (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb) / (2.0 * axb.lengthSqrd());
  // The normal is taken from the same cross product as the centre's offset, so that the radius to the start is
  // perpendicular to it: for nearly collinear points two cross products of the same sides differ in direction by
  // far more than a rounding, and a start radius tilted out of the plane gives the start point a parameter other
  // than its own.
  const GkGeVector3d n = axb / axb.length();
  const GkGeVector3d toStart = p1 - centre;
  const double radius = toStart.length();
  const GkGeVector3d ref = toStart / radius;
  centre_ = centre;
  normal_ = n;
  refVec_ = ref;
  radius_ = radius;
  startAng_ = 0.0;
  sweep_ = ref.angleTo(p3 - centre, n);
  status = ZqGe::kOk;
  return *this;
}

GkGeCircArc3dImpl& GkGeCircArc3dImpl::set(const GkGePoint3d& p1, const GkGePoint3d& p2, const GkGePoint3d& p3) {
  ZqGe::ErrorCondition status = ZqGe::kOk;
  set(p1, p2, p3, status);
  if (status != ZqGe::kOk) GkGeContext::gErrorFunc(kGeInvalidInput);
  return *this;
}

GkGeCircArc3dImpl& GkGeCircArc3dImpl::set(const GkGePoint3d& centre, const GkGeVector3d& normal,
                                          const GkGeVector3d& refVec, double radius, double startAngle,
                                          double endAngle) {
  if (!requireFiniteAngles(startAngle, endAngle)) return *this;
  if (normal.isZeroLength(0.0) || refVec.isZeroLength(0.0)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  centre_ = centre;
  normal_ = normal.normal(kGeZeroTol);
  refVec_ = refVec.normal(kGeZeroTol);
  radius_ = radius;
  return setAngles(startAngle, endAngle);
}

GkGeCircArc3dImpl& GkGeCircArc3dImpl::set(const GkGePoint3d& centre, const GkGeVector3d& normal, double radius) {
  if (normal.isZeroLength(GkGeContext::gTol.equalVector())) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  centre_ = centre;
  normal_ = normal.normal(GkGeContext::gTol);
  refVec_ = normal_.perpVector();
  radius_ = radius;
  startAng_ = 0.0;
  sweep_ = kTwoPi;
  return *this;
}
