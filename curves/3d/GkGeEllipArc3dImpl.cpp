#include "curves/3d/GkGeEllipArc3dImpl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeCircArc3dImpl.h"
#include "curves/GkGeArcMath.h"
#include "curves/GkGeWrapAngle.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlane.h"
#include "foundation/values/Box2dExtents.h"
#include "foundation/values/GkGeAngles.h"

namespace {

// The two-angle constructor makes an arc of no extent, rather than a full ellipse, of angles closer than this.
constexpr double kLeastExtent = 1e-6;

// Vectors at most this long are left as they are by the normalisations that must not fail.
constexpr double kTinyLength = 1e-300;

// A semi-axis at most this long counts as collapsed when the box is taken.
constexpr double kCollapsedRadius = 1e-10;

double lengthOrZeroAndNormalize(GkGeVector3d& v) {
  const double length = v.length();
  if (length > kTinyLength) {
    v /= length;
  } else {
    v = GkGeVector3d();
  }
  return length;
}

// The angle of `v` from the x axis turning counter-clockwise, in [0, 2 pi).
double fullTurnAngle(double x, double y) { return reduceAngle(std::atan2(y, x)); }

}  // namespace

GkGeEllipArc3dImpl::GkGeEllipArc3dImpl(const GkGeCircArc3dImpl& arc) { set(arc); }

GkGeEllipArc3dImpl::GkGeEllipArc3dImpl(const GkGePoint3d& centre, const GkGeVector3d& majorAxis,
                                       const GkGeVector3d& minorAxis, double majorRadius, double minorRadius) {
  set(centre, majorAxis, minorAxis, majorRadius, minorRadius);
}

GkGeEllipArc3dImpl::GkGeEllipArc3dImpl(const GkGePoint3d& centre, const GkGeVector3d& majorAxis,
                                       const GkGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                       double angle1, double angle2) {
  const double s = std::min(angle1, angle2);
  double e = std::max(angle1, angle2);
  if (e - s < kLeastExtent) e = s;
  set(centre, majorAxis, minorAxis, majorRadius, minorRadius, s, e);
}

bool GkGeEllipArc3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kEllipArc3d || GkGeCurve3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeEllipArc3dImpl::type() const { return ZqGe::kEllipArc3d; }

GkGeEntity3dImpl* GkGeEllipArc3dImpl::copy() const { return new GkGeEllipArc3dImpl(*this); }

bool GkGeEllipArc3dImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kEllipArc3d) return false;
  const auto& arc = static_cast<const GkGeEllipArc3dImpl&>(other);
  return centre_.isEqualTo(arc.centre_, tol) && majorAxis_.isEqualTo(arc.majorAxis_, tol) &&
         std::abs(majorRadius_ - arc.majorRadius_) <= tol.equalVector() && minorAxis_.isEqualTo(arc.minorAxis_, tol) &&
         std::abs(minorRadius_ - arc.minorRadius_) <= tol.equalVector() &&
         std::abs(startAng_ - arc.startAng_) <= tol.equalPoint() && std::abs(sweep_ - arc.sweep_) <= tol.equalPoint();
}

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::transformBy(const GkGeMatrix3d& matrix) {
  centre_.transformBy(matrix);
  GkGeVector3d a = GkGeMatrix3d::multiplyVector(matrix, majorAxis_ * majorRadius_);
  GkGeVector3d b = GkGeMatrix3d::multiplyVector(matrix, minorAxis_ * minorRadius_);
  if (a.lengthSqrd() < b.lengthSqrd()) {
    // The point at t is then the one at t - pi/2 of the frame (b, -a).
    const GkGeVector3d longer = b;
    b = -a;
    a = longer;
    startAng_ -= std::numbers::pi / 2;
    if (startAng_ < 0.0) startAng_ += kTwoPi;
  }
  majorRadius_ = lengthOrZeroAndNormalize(a);
  minorRadius_ = lengthOrZeroAndNormalize(b);
  majorAxis_ = a;
  minorAxis_ = b;
  return *this;
}

bool GkGeEllipArc3dImpl::isOn(const GkGePoint3d& point, const GkGeTol& tol) const {
  if (point.isEqualTo(startPoint(), tol) || point.isEqualTo(endPoint(), tol)) return true;
  // Points of the ellipse round with the coordinates of its centre and the length of its major radius.
  const double magnitude =
      std::max(centre_.largestCoordinate(), point.largestCoordinate()) + std::max(majorRadius_, minorRadius_);
  const double pointTol = pointTolAt(tol, magnitude);
  if (std::abs((point - centre_).dotProduct(normal())) > pointTol) return false;
  const double theta = ellipseAngleOf(point);
  if (evalPoint(theta).distanceTo(point) > pointTol) return false;
  return lowerAngleTo(raiseAngleTo(theta, lowAngle()), highAngle()) >= lowAngle();
}

void GkGeEllipArc3dImpl::getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const {
  getInterval(interval);
  if (interval.isBoundedBelow()) start = startPoint();
  if (interval.isBoundedAbove()) end = endPoint();
}

void GkGeEllipArc3dImpl::getInterval(GkGeInterval& interval) const { interval.set(startAng_, startAng_ + sweep_); }

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::reverseParam() {
  const double start = startAng_;
  const double end = startAng_ + sweep_;
  majorAxis_.negate();
  return setAngles(std::numbers::pi - end, std::numbers::pi - start);
}

bool GkGeEllipArc3dImpl::setInterval(const GkGeInterval& interval) {
  if (!interval.isBounded()) return false;
  if (!requireFiniteAngles(interval.lowerBound(), interval.upperBound())) return false;
  setAngles(interval.lowerBound(), interval.upperBound());
  return true;
}

double GkGeEllipArc3dImpl::paramOf(const GkGePoint3d& point, const GkGeTol&) const {
  const GkGeVector3d n = normal();
  const GkGeVector3d fromCentre = point - centre_;
  // Over the centre the point has no angle. The offset across the axis is judged by its own length: it is exact
  // where the ellipse lies far out along its own axis.
  const GkGeVector3d across = fromCentre - n * fromCentre.dotProduct(n);
  if (across.isZeroLength(GkGeContext::gTol.equalPoint())) return 0.0;
  const double start = lowAngle();
  const double end = highAngle();
  const double a = raiseAngleTo(ellipseAngleOf(point), start);
  const double below = lowerAngleTo(a, end);
  if (below >= start) return below;
  // In the gap: the turn above the end, or the one below the start, whichever is nearer.
  const double above = below + kTwoPi;
  return above - end < start - below ? above : below;
}

bool GkGeEllipArc3dImpl::isClosed(const GkGeTol& tol) const {
  return std::max(majorRadius_, minorRadius_) * std::abs(sweep_ - kTwoPi) <= tol.equalPoint();
}

bool GkGeEllipArc3dImpl::isPlanar(GkGePlane& plane, const GkGeTol&) const {
  getPlane(plane);
  return true;
}

bool GkGeEllipArc3dImpl::isLinear(GkGeLine3d&, const GkGeTol&) const { return false; }

bool GkGeEllipArc3dImpl::isPeriodic(double& period) const {
  period = kTwoPi;
  return isClosed(GkGeContext::gTol);
}

bool GkGeEllipArc3dImpl::area(double from, double to, double& value, const GkGeTol&) const {
  const double d = to - from;
  if (!(std::abs(d) <= kTwoPi)) return false;  // also NaN
  const double parallelogram = majorAxis_.crossProduct(minorAxis_).length();
  value = (d - std::sin(d)) * 0.5 * majorRadius_ * minorRadius_ * parallelogram;
  return true;
}

bool GkGeEllipArc3dImpl::hasStartPoint(GkGePoint3d& point) const {
  point = startPoint();
  return true;
}

bool GkGeEllipArc3dImpl::hasEndPoint(GkGePoint3d& point) const {
  point = endPoint();
  return true;
}

double GkGeEllipArc3dImpl::length(double from, double to, double) const {
  return ellipseArcLength(majorRadius_, minorRadius_, from, to);
}

GkGePoint3d GkGeEllipArc3dImpl::evalPoint(double parameter, int derivativeCount,
                                          GkArray<GkGeVector3d>& derivatives) const {
  const GkGeVector3d a = majorAxis_ * majorRadius_;
  const GkGeVector3d b = minorAxis_ * minorRadius_;
  const double c = std::cos(parameter);
  const double s = std::sin(parameter);
  if (derivativeCount >= 0) {
    derivatives.setLogicalLength(derivativeCount);
    // The derivatives of (a cos t + b sin t) repeat every fourth order.
    const GkGeVector3d cycle[4] = {a * c + b * s, b * c - a * s, -(a * c) - b * s, a * s - b * c};
    for (int k = 1; k <= derivativeCount; ++k) derivatives[k - 1] = cycle[k % 4];
  }
  return centre_ + a * c + b * s;
}

GkGePoint3d GkGeEllipArc3dImpl::evalPoint(double parameter) const {
  return centre_ + majorAxis_ * (majorRadius_ * std::cos(parameter)) +
         minorAxis_ * (minorRadius_ * std::sin(parameter));
}

void GkGeEllipArc3dImpl::appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                                       GkArray<double>* parameters) const {
  if (!requireFiniteAngles(from, to)) return;
  const double d = to - from;
  // The chords follow the larger semi-axis, whichever of the two it is (the first may even be of no length).
  const double largest = std::max(std::abs(majorRadius_), std::abs(minorRadius_));
  int steps = 0;
  if (largest != 0.0 && d != 0.0) steps = arcStepCount(d, arcStepAngle(approxEps / largest));
  const GkGeVector3d a = majorAxis_ * majorRadius_;
  const GkGeVector3d b = minorAxis_ * minorRadius_;
  const double delta = steps > 0 ? d / steps : 0.0;
  const double cosDelta = std::cos(delta);
  const double sinDelta = std::sin(delta);
  // Each further point is the previous one turned by delta in the ellipse's frame; the last is taken exactly at `to`.
  double c = std::cos(from);
  double s = std::sin(from);
  points.setPhysicalLength(points.length() + steps + 1);
  if (parameters) parameters->setPhysicalLength(parameters->length() + steps + 1);
  for (int i = 0; i <= steps; ++i) {
    const bool last = i == steps && steps > 0;
    if (last) {
      c = std::cos(to);
      s = std::sin(to);
    }
    points.append(centre_ + a * c + b * s);
    if (parameters) parameters->append(last ? to : from + i * delta);
    const double turned = c * cosDelta - s * sinDelta;
    s = c * sinDelta + s * cosDelta;
    c = turned;
  }
}

void GkGeEllipArc3dImpl::orthoBoundBlock(GkGeBoundBlock3d& block) const {
  GkGePoint3d minPoint(Box2dExtents::kEmptyBound, Box2dExtents::kEmptyBound, Box2dExtents::kEmptyBound);
  GkGePoint3d maxPoint = minPoint - GkGeVector3d(2, 2, 2) * Box2dExtents::kEmptyBound;
  orthoBox(minPoint, maxPoint);
  block.set(minPoint, maxPoint);
}

void GkGeEllipArc3dImpl::getPlane(GkGePlane& plane) const {
  if (majorAxis_.isParallelTo(minorAxis_, GkGeContext::gTol)) {
    plane.set(centre_, normal());
  } else {
    plane.set(centre_, majorAxis_, minorAxis_);
  }
}

bool GkGeEllipArc3dImpl::isCircular(const GkGeTol& tol) const {
  return std::abs(minorAxis_.dotProduct(majorAxis_)) <= tol.equalVector() &&
         std::abs(majorRadius_ - minorRadius_) <= tol.equalPoint();
}

bool GkGeEllipArc3dImpl::isInside(const GkGePoint3d& point, const GkGeTol& tol) const {
  const double distance = point.distanceTo(centre_);
  if (distance <= tol.equalPoint()) return true;
  if (std::abs((point - centre_).dotProduct(normal())) > tol.equalPoint()) return false;
  const GkGePoint3d onCurve = evalPoint(paramOf(point, tol));
  return onCurve.distanceTo(centre_) + tol.equalPoint() > distance;
}

GkGePoint3d GkGeEllipArc3dImpl::center() const { return centre_; }
double GkGeEllipArc3dImpl::minorRadius() const { return minorRadius_; }
double GkGeEllipArc3dImpl::majorRadius() const { return majorRadius_; }
GkGeVector3d GkGeEllipArc3dImpl::minorAxis() const { return minorAxis_; }
GkGeVector3d GkGeEllipArc3dImpl::majorAxis() const { return majorAxis_; }

GkGeVector3d GkGeEllipArc3dImpl::normal() const {
  GkGeVector3d n = majorAxis_.crossProduct(minorAxis_);
  const double length = n.length();
  if (length > kTinyLength) return n / length;
  return majorAxis_.perpVector();
}

double GkGeEllipArc3dImpl::startAng() const { return startAng_; }
double GkGeEllipArc3dImpl::endAng() const { return startAng_ + sweep_; }
GkGePoint3d GkGeEllipArc3dImpl::startPoint() const { return evalPoint(startAng_); }
GkGePoint3d GkGeEllipArc3dImpl::endPoint() const { return evalPoint(startAng_ + sweep_); }

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::setCenter(const GkGePoint3d& centre) {
  centre_ = centre;
  return *this;
}

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::setMinorRadius(double radius) {
  minorRadius_ = radius;
  return *this;
}

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::setMajorRadius(double radius) {
  majorRadius_ = radius;
  return *this;
}

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::setAxes(const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis) {
  const double e = GkGeContext::gTol.equalVector();
  if (majorAxis.isZeroLength(e) || minorAxis.isZeroLength(e)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  majorAxis_ = majorAxis.normal(GkGeContext::gTol);
  minorAxis_ = minorAxis.normal(GkGeContext::gTol);
  return *this;
}

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::setAngles(double start, double end) {
  if (!requireFiniteAngles(start, end)) return *this;
  startAng_ = start;
  sweep_ = raiseAngleTo(end, start) - start;
  return *this;
}

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::set(const GkGeCircArc3dImpl& arc) {
  const GkGeVector3d ref = arc.refVec();
  const GkGeVector3d second = arc.normal().crossProduct(ref);
  const double e = GkGeContext::gTol.equalVector();
  if (ref.isZeroLength(e) || second.isZeroLength(e)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  // The arc's points are centre + radius (cos t ref + sin t second) with the vectors as stored, which need be neither
  // of unit length nor (when ref leaves the plane) perpendicular: the ellipse keeps their lengths in its radii.
  centre_ = arc.center();
  majorAxis_ = ref.normal(GkGeContext::gTol);
  minorAxis_ = second.normal(GkGeContext::gTol);
  majorRadius_ = arc.radius() * ref.length();
  minorRadius_ = arc.radius() * second.length();
  startAng_ = arc.startAng();
  sweep_ = arc.sweep();
  return *this;
}

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::set(const GkGePoint3d& centre, const GkGeVector3d& majorAxis,
                                            const GkGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                            double startAngle, double endAngle) {
  if (!requireFiniteAngles(startAngle, endAngle)) return *this;
  const double e = GkGeContext::gTol.equalVector();
  if (majorAxis.isZeroLength(e) || minorAxis.isZeroLength(e)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  centre_ = centre;
  setAxes(majorAxis, minorAxis);
  majorRadius_ = majorRadius;
  minorRadius_ = minorRadius;
  return setAngles(startAngle, endAngle);
}

GkGeEllipArc3dImpl& GkGeEllipArc3dImpl::set(const GkGePoint3d& centre, const GkGeVector3d& majorAxis,
                                            const GkGeVector3d& minorAxis, double majorRadius, double minorRadius) {
  return set(centre, majorAxis, minorAxis, majorRadius, minorRadius, 0.0, kTwoPi);
}

bool GkGeEllipArc3dImpl::isOnWithinInterval(const GkGePoint3d& point, const GkGeTol& tol) const {
  const double t = lowerAngleTo(raiseAngleTo(paramOf(point, GkGeContext::gTol), lowAngle()), highAngle());
  if (t >= lowAngle()) return true;
  return point.isEqualTo(startPoint(), tol) || point.isEqualTo(endPoint(), tol);
}

GkGeVector3d GkGeEllipArc3dImpl::tangentAtAngle(double parameter) const {
  const GkGeVector3d tangent =
      minorAxis_ * (minorRadius_ * std::cos(parameter)) - majorAxis_ * (majorRadius_ * std::sin(parameter));
  return tangent.normal(GkGeContext::gTol);
}

int GkGeEllipArc3dImpl::tangentAngles(const GkGeVector3d& direction, double lo, double extent,
                                      double (&angles)[2]) const {
  // The tangent at theta is b cos theta - a sin theta; writing the direction's part in the plane as p b - q a, the
  // tangent is parallel to it where (cos theta, sin theta) is along (p, q). (p, q) solve the normal equations of
  // the frame (b, -a), so a direction out of the plane is taken by its projection onto it.
  const GkGeVector3d a = majorAxis_ * majorRadius_;
  const GkGeVector3d b = minorAxis_ * minorRadius_;
  const double aa = a.lengthSqrd();
  const double bb = b.lengthSqrd();
  const double ab = a.dotProduct(b);
  const double det = aa * bb - ab * ab;
  if (!(det > 0.0)) return -1;
  const double bd = b.dotProduct(direction);
  const double ad = -a.dotProduct(direction);
  const double scale = std::max(majorRadius_, minorRadius_);
  const double p = (aa * bd + ab * ad) / det * scale;
  const double q = (ab * bd + bb * ad) / det * scale;
  if (GkGeVector3d(p, q, 0.0).isZeroLength(GkGeContext::gTol.equalVector())) return -1;
  const double first = fullTurnAngle(p, q);
  const double s = reduceAngle(lo);
  int count = 0;
  for (const double theta : {first, reduceAngle(first + std::numbers::pi)}) {
    const double r = reduceAngle(theta - s);
    if (r <= extent) angles[count++] = theta;
  }
  return count;
}

int GkGeEllipArc3dImpl::tangentParams(const GkGeVector3d& direction, GkArray<double>& params) const {
  double angles[2];
  const int count = tangentAngles(direction, startAng_, sweep_, angles);
  if (count < 0) return kGeSingularMatrix;
  for (int i = 0; i < count; ++i) params.append(angles[i]);
  return 0;
}

int GkGeEllipArc3dImpl::extremeParams(const GkGePlane& plane, GkArray<double>& params) const {
  return tangentParams(plane.normal().crossProduct(normal()), params);
}

void GkGeEllipArc3dImpl::orthoBox(GkGePoint3d& minPoint, GkGePoint3d& maxPoint) const {
  const double e = GkGeContext::gTol.equalVector();
  const bool majorCollapsed = majorAxis_.isZeroLength(e) || std::abs(majorRadius_) <= kCollapsedRadius;
  const bool minorCollapsed = minorAxis_.isZeroLength(e) || std::abs(minorRadius_) <= kCollapsedRadius;
  // An ellipse made from a circle may run backwards; its points are those of the forward arc over the same range.
  const double lo = lowAngle();
  const double extent = std::abs(sweep_);
  double params[8];
  int count = 0;
  if (majorCollapsed && minorCollapsed) {
    extendMinMaxBox3d(minPoint, maxPoint, centre_);
    return;
  }
  if (majorCollapsed || minorCollapsed) {
    // A segment: its two ends are the extremes, whatever the arc's range.
    params[count++] = majorCollapsed ? std::numbers::pi / 2 : 0.0;
    params[count++] = majorCollapsed ? -std::numbers::pi / 2 : std::numbers::pi;
  } else if (majorAxis_.isParallelTo(minorAxis_, GkGeContext::gTol)) {
    // Along one line: the extremes of (majorRadius cos t +- minorRadius sin t), the sign that of their dot product.
    const double signedMinor = majorAxis_.dotProduct(minorAxis_) < 0.0 ? -minorRadius_ : minorRadius_;
    params[count++] = std::atan2(signedMinor, majorRadius_);
    params[count++] = params[0] + std::numbers::pi;
  } else {
    const GkGeVector3d n = normal();
    for (const GkGeVector3d& axis : {GkGeVector3d::kZAxis, GkGeVector3d::kXAxis, GkGeVector3d::kYAxis}) {
      double angles[2];
      const int found = tangentAngles(axis.crossProduct(n), lo, extent, angles);
      for (int i = 0; i < found; ++i) params[count++] = angles[i];
    }
  }
  if (extent < kTwoPi) {
    params[count++] = lo;
    params[count++] = lo + extent;
  }
  for (int i = 0; i < count; ++i) {
    if (i > 0 && params[i] == params[i - 1]) continue;
    extendMinMaxBox3d(minPoint, maxPoint, evalPoint(params[i]));
  }
}

double GkGeEllipArc3dImpl::ellipseAngleOf(const GkGePoint3d& point) const {
  // With k = majorAxis . minorAxis, the dot products x, y of the offset with the two axes mix the coordinates
  // (p, q) of the offset in the axes: x = p + k q, y = k p + q. Then x - k y and y - k x are (p, q) times 1 - k^2,
  // a positive factor, which the angle does not see.
  const GkGeVector3d v = point - centre_;
  const double x = v.dotProduct(majorAxis_);
  const double y = v.dotProduct(minorAxis_);
  const double k = majorAxis_.dotProduct(minorAxis_);
  const double p = x - k * y;
  const double q = y - k * x;
  // A collapsed semi-axis contributes no coordinate (a point of a collapsed ellipse gets 0 or pi, or 0).
  const double along = majorRadius_ != 0.0 ? p / majorRadius_ : 0.0;
  const double across = minorRadius_ != 0.0 ? q / minorRadius_ : 0.0;
  return std::atan2(across, along);
}
