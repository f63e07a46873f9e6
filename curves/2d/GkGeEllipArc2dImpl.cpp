#include "curves/2d/GkGeEllipArc2dImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "curves/2d/GkGeCircArc2dImpl.h"
#include "curves/2d/GkGeLinearEnt2dImpl.h"
#include "curves/GkGeArcMath.h"
#include "curves/GkGeSolveQuadratic.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/values/Box2dExtents.h"
#include "foundation/values/GkGeAngles.h"

namespace {

// Angles, radii and sweeps this close to a boundary case count as on it.
constexpr double kExactness = 1e-10;

// Vectors at most this long are left as they are by the normalisations that must not fail.
constexpr double kTinyLength = 1e-300;

// The default chord error is this fraction of the minor radius; and the ellipse takes this many times more steps
// than a circle of its minor radius would, since its curvature varies along it.
constexpr double kDefaultEpsPerMinorRadius = 1.0 / 500;
constexpr double kStepsPerCircleStep = 5.0;

double lengthOrZeroAndNormalize(GkGeVector2d& v) {
  const double length = v.length();
  if (length > kTinyLength) v /= length;
  return length;
}

// The two ellipse angles where the point's coordinate along the normal of `direction` is extreme (they come from
// the half-angle tangent of the zero of its derivative).
void extremeAngles(const GkGeVector2d& semiMajor, const GkGeVector2d& semiMinor, const GkGeVector2d& direction,
                   double (&angles)[2]) {
  const double e = direction.x * semiMajor.y - direction.y * semiMajor.x;
  const double f = direction.y * semiMinor.x - direction.x * semiMinor.y;
  const double h = std::sqrt(e * e + f * f);
  if (std::abs(f) > kExactness) {
    angles[0] = 2.0 * std::atan2(h + e, f);
    angles[1] = 2.0 * std::atan2(e - h, f);
  } else {
    angles[0] = 0.0;
    angles[1] = std::numbers::pi;
  }
}

// Turns the conjugate semi-axes `u`, `v` by the ellipse angle theta into the principal ones (perpendicular; left as
// they are when they already are, to within rounding) and returns theta: the point at angle a is then the one that
// was at angle a + theta.
double principalTurn(GkGeVector2d& u, GkGeVector2d& v) {
  // Axes this close to perpendicular are taken as they are: turning them would only add rounding.
  constexpr double kPerpendicular = 1e-12;
  const double uv = u.dotProduct(v);
  if (!(std::abs(uv) > kPerpendicular * u.length() * v.length())) return 0.0;
  const double theta = std::atan2(2.0 * uv, u.lengthSqrd() - v.lengthSqrd()) / 2.0;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const GkGeVector2d turnedU = u * c + v * s;
  const GkGeVector2d turnedV = v * c - u * s;
  u = turnedU;
  v = turnedV;
  return theta;
}

}  // namespace

bool GkGeEllipArc2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kEllipArc2d || GkGeCurve2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeEllipArc2dImpl::type() const { return ZqGe::kEllipArc2d; }

GkGeEntity2dImpl* GkGeEllipArc2dImpl::copy() const { return new GkGeEllipArc2dImpl(*this); }

bool GkGeEllipArc2dImpl::isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kEllipArc2d) return false;
  const auto& arc = static_cast<const GkGeEllipArc2dImpl&>(other);
  return centre_.isEqualTo(arc.centre_, tol) && majorAxis_.isEqualTo(arc.majorAxis_, tol) &&
         minorAxis_.isEqualTo(arc.minorAxis_, tol) && std::abs(majorRadius_ - arc.majorRadius_) <= tol.equalVector() &&
         std::abs(minorRadius_ - arc.minorRadius_) <= tol.equalVector() &&
         std::abs(startAng_ - arc.startAng_) <= tol.equalPoint() && std::abs(sweep_ - arc.sweep_) <= tol.equalPoint();
}

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::transformBy(const GkGeMatrix2d& matrix) {
  // The images of two conjugate semi-axes are conjugate semi-axes of the image; turning them by theta in the
  // ellipse angle gives the principal ones, and a parameter keeps its point when the start angle turns back by it.
  GkGeVector2d u = GkGeMatrix2d::multiplyVector(matrix, majorAxis_ * majorRadius_);
  GkGeVector2d v = GkGeMatrix2d::multiplyVector(matrix, minorAxis_ * minorRadius_);
  double theta = principalTurn(u, v);
  if (v.lengthSqrd() > u.lengthSqrd()) {
    const GkGeVector2d longer = v;
    v = -u;
    u = longer;
    theta += std::numbers::pi / 2;
  }
  centre_ = GkGeMatrix2d::multiplyPoint(matrix, centre_);
  majorRadius_ = lengthOrZeroAndNormalize(u);
  minorRadius_ = lengthOrZeroAndNormalize(v);
  majorAxis_ = u;
  minorAxis_ = v;
  startAng_ = reduceAngle(startTurn() - theta);  // whole turns first, so that a start of any size keeps theta
  return *this;
}

void GkGeEllipArc2dImpl::getInterval(GkGeInterval& interval) const { interval.set(0.0, std::abs(sweep_)); }

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::reverseParam() {
  minorAxis_.negate();
  startAng_ = kTwoPi - (startAng_ + sweep_);
  return *this;
}

bool GkGeEllipArc2dImpl::isOn(double parameter, const GkGeTol&) const {
  return parameter >= 0.0 && parameter <= std::abs(sweep_);
}

double GkGeEllipArc2dImpl::paramOf(const GkGePoint2d& point, const GkGeTol&) const {
  if ((point - centre_).lengthSqrd() == 0.0) {
    GkGeContext::gErrorFunc(kGeInvalidInput);  // the centre has no direction
    return 0.0;
  }
  const double t = parameterOfAngle(nearbyFootAngle(point - centre_, angleOfOffset(point - centre_)));
  // The arc's own start must come back as 0, not as a full turn lost in rounding.
  const double largest = std::max(std::abs(majorRadius_), std::abs(minorRadius_));
  return kTwoPi - t <= fullTurnSnap(largest, startTurn()) ? 0.0 : t;
}

double GkGeEllipArc2dImpl::length(double from, double to, double) const {
  // Skew semi-axes are conjugate ones: turned by theta in the ellipse angle they become the principal ones, whose
  // closed form measures the length.
  GkGeVector2d u = semiMajor();
  GkGeVector2d v = semiMinor();
  const double theta = principalTurn(u, v);
  return ellipseArcLength(u.length(), v.length(), angleAt(from) - theta, angleAt(to) - theta);
}

bool GkGeEllipArc2dImpl::isClosed(const GkGeTol& tol) const {
  return std::max(majorRadius_, minorRadius_) * std::abs(std::abs(sweep_) - kTwoPi) <= tol.equalPoint();
}

bool GkGeEllipArc2dImpl::isPeriodic(double& period) const {
  period = kTwoPi;
  return isClosed(GkGeContext::gTol);
}

double GkGeEllipArc2dImpl::paramAtLength(double datum, double length, bool positiveDirection,
                                         const GkGeTol& tol) const {
  // The samples carry ellipse angles; the walk answers in curve parameters, so they are turned into those first.
  const double upper = std::abs(sweep_);
  const double from = positiveDirection ? datum : 0.0;
  const double to = positiveDirection ? upper : datum;
  GkArray<GkGePoint2d> points;
  GkArray<double> angles;
  if (from != to) getSamplePoints(from, to, positiveDirection ? tol.equalPoint() : 0.0, points, &angles);
  const int count = std::min(points.length(), angles.length());
  const double anglesStart = angles.isEmpty() ? 0.0 : angles[0];
  auto parameterAt = [&](int i) { return from + std::abs(angles[i] - anglesStart); };
  double walked = 0.0;
  for (int step = 1; step < count; ++step) {
    const int near = positiveDirection ? step - 1 : count - step;
    const int far = positiveDirection ? step : count - step - 1;
    const double before = walked;
    walked += points[far].distanceTo(points[near]);
    if (walked > length && walked > before) {
      const double fraction = (length - before) / (walked - before);
      return parameterAt(near) + (parameterAt(far) - parameterAt(near)) * fraction;
    }
  }
  if (positiveDirection) return upper;
  if (walked + tol.equalPoint() < length) GkGeContext::gErrorFunc(kGeInvalidInput);
  return 0.0;
}

bool GkGeEllipArc2dImpl::hasStartPoint(GkGePoint2d& point) const {
  point = startPoint();
  return true;
}

bool GkGeEllipArc2dImpl::hasEndPoint(GkGePoint2d& point) const {
  point = endPoint();
  return true;
}

GkGePoint2d GkGeEllipArc2dImpl::evalPoint(double parameter) const { return pointAtAngle(angleAt(parameter)); }

void GkGeEllipArc2dImpl::appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                                       GkArray<double>* parameters) const {
  const double minor = std::abs(minorRadius_);
  if (approxEps <= 0.0) approxEps = minor * kDefaultEpsPerMinorRadius;
  if (from == to) {
    from = 0.0;
    to = std::abs(sweep_);
  }
  const double first = angleAt(from);
  const double last = angleAt(to);
  if (!requireFiniteAngles(first, last)) return;
  const int steps = sampleSteps(last - first, approxEps);
  const double step = (last - first) / steps;
  // The angles are reported as measured in the counter-clockwise frame of the major axis, where a clockwise frame
  // runs them the other way.
  const double reported = isClockWise() ? -1.0 : 1.0;
  points.setPhysicalLength(points.length() + steps + 1);
  if (parameters != nullptr) parameters->setPhysicalLength(parameters->length() + steps + 1);
  // The point centre + u cos a + v sin a moves by one fixed rotation of (cos a, sin a) per step, for any semi-axes.
  const GkGeVector2d u = semiMajor();
  const GkGeVector2d v = semiMinor();
  const double c = std::cos(step);
  const double s = std::sin(step);
  double x = std::cos(first);
  double y = std::sin(first);
  for (int k = 0; k <= steps; ++k) {
    points.append(centre_ + u * x + v * y);
    if (parameters != nullptr) parameters->append(reported * (first + k * step));
    const double nextX = c * x - s * y;
    y = s * x + c * y;
    x = nextX;
  }
}

int GkGeEllipArc2dImpl::sampleSteps(double span, double approxEps) const {
  // The steps of a circle of the minor radius, several times over since the curvature varies along the ellipse; and
  // never fewer than keep the chords of the whole ellipse within approxEps: a chord over a step h of the angle leaves
  // the curve by at most (1 - cos(h / 2)) times the largest semi-axis, as on the circle that the ellipse is an affine
  // image of.
  const double minor = std::abs(minorRadius_);
  int steps = 1;
  if (minor > kExactness) steps = arcStepCount(span, arcStepAngle(approxEps / minor) / kStepsPerCircleStep);
  GkGeVector2d u = semiMajor();
  GkGeVector2d v = semiMinor();
  principalTurn(u, v);
  const double largest = std::max(u.length(), v.length());
  if (largest > 0.0) steps = std::max(steps, arcStepCount(span, arcStepAngle(approxEps / largest)));
  return steps;
}

bool GkGeEllipArc2dImpl::intersectWith(const GkGeLinearEnt2dImpl& line, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                                       const GkGeTol& tol) const {
  count = 0;
  const double e = tol.equalVector();
  if (std::abs(sweep_) <= kExactness || majorAxis_.isZeroLength(e) || minorAxis_.isZeroLength(e) ||
      std::abs(majorRadius_) <= e || std::abs(minorRadius_) <= e || !(majorAxis_.crossProduct(minorAxis_) != 0.0)) {
    return false;  // parallel axes leave no frame to solve in
  }
  const GkGePoint2d onLine = line.pointOnLine();
  const GkGeVector2d d = line.direction();
  GkGePoint2d candidates[2];
  int found = 0;
  if (d.isZeroLength(tol.equalPoint())) {
    candidates[found++] = onLine;
  } else {
    // The line from the foot of the centre, X(s) = foot + s d, in the ellipse's coordinates; (u/R)^2 + (v/r)^2 = 1
    // is a quadratic in s whose coefficients stay well scaled for any slope. Everything is taken relative to the
    // centre, so that an ellipse far from the origin keeps the digits of its own size.
    const GkGeVector2d fromCentre = onLine - centre_;
    const GkGeVector2d toFoot = fromCentre - d * fromCentre.dotProduct(d);
    const GkGePoint2d foot = centre_ + toFoot;
    double fu = 0.0;
    double fv = 0.0;
    double du = 0.0;
    double dv = 0.0;
    frameComponents(toFoot, fu, fv);
    frameComponents(d, du, dv);
    const double a2 = majorRadius_ * majorRadius_;
    const double b2 = minorRadius_ * minorRadius_;
    double roots[2] = {0.0, 0.0};
    const int kind = GkGeSolveQuadratic(roots, du * du / a2 + dv * dv / b2, 2.0 * (fu * du / a2 + fv * dv / b2),
                                        fu * fu / a2 + fv * fv / b2 - 1.0);
    if (kind == kGeQuadraticTwo) {
      if (roots[1] < roots[0]) std::swap(roots[0], roots[1]);
      candidates[found++] = foot + d * roots[0];
      candidates[found++] = foot + d * roots[1];
    } else if (kind == kGeQuadraticDouble || kind == kGeQuadraticComplex || kind == kGeQuadraticLinear) {
      // A tangency, or a line that passes the ellipse: the nearest approach is kept if it touches within tol.
      candidates[found++] = foot + d * roots[0];
    }
  }
  for (int i = 0; i < found; ++i) {
    const GkGePoint2d& q = candidates[i];
    if (!line.isOn(q, tol) || !isOn(q, tol)) continue;
    if (count == 1 && q.isEqualTo(p1, tol)) continue;  // a tangency counts once
    (count == 0 ? p1 : p2) = q;
    ++count;
  }
  return count > 0;
}

bool GkGeEllipArc2dImpl::isCircular(const GkGeTol& tol) const {
  return std::abs(majorAxis_.dotProduct(minorAxis_)) <= tol.equalVector() &&
         std::abs(majorRadius_ - minorRadius_) <= tol.equalPoint();
}

bool GkGeEllipArc2dImpl::isInside(const GkGePoint2d& point, const GkGeTol& tol) const {
  const GkGeVector2d w = point - centre_;
  const double a = angleOfOffset(w);
  const GkGeVector2d onEllipse = semiMajor() * std::cos(a) + semiMinor() * std::sin(a);
  return onEllipse.length() + tol.equalPoint() > w.length();
}

GkGePoint2d GkGeEllipArc2dImpl::center() const { return centre_; }
double GkGeEllipArc2dImpl::minorRadius() const { return minorRadius_; }
double GkGeEllipArc2dImpl::majorRadius() const { return majorRadius_; }
GkGeVector2d GkGeEllipArc2dImpl::minorAxis() const { return minorAxis_; }
GkGeVector2d GkGeEllipArc2dImpl::majorAxis() const { return majorAxis_; }

double GkGeEllipArc2dImpl::startAng() const { return sweep_ < 0.0 ? reduceAngle(-startAng_) : startAng_; }

double GkGeEllipArc2dImpl::endAng() const { return startAng() + std::abs(sweep_); }

GkGePoint2d GkGeEllipArc2dImpl::startPoint() const { return evalPoint(0.0); }

GkGePoint2d GkGeEllipArc2dImpl::endPoint() const { return evalPoint(std::abs(sweep_)); }

bool GkGeEllipArc2dImpl::isClockWise() const { return majorAxis_.crossProduct(minorAxis_) < 0.0; }

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::setCenter(const GkGePoint2d& centre) {
  centre_ = centre;
  return *this;
}

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::setMinorRadius(double radius) {
  minorRadius_ = radius;
  return *this;
}

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::setMajorRadius(double radius) {
  majorRadius_ = radius;
  return *this;
}

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::setAxes(const GkGeVector2d& majorAxis, const GkGeVector2d& minorAxis) {
  const GkGeVector2d major = unitDirection(majorAxis, GkGeContext::gTol);
  const GkGeVector2d minor = unitDirection(minorAxis, GkGeContext::gTol);
  majorAxis_ = major;
  minorAxis_ = minor;
  return *this;
}

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::setAngles(double a, double b) {
  if (!requireFiniteAngles(a, b)) return *this;
  startAng_ = a;
  // An end behind the start moves forward by the whole turns that bring it level or ahead.
  sweep_ = b >= a ? b - a : reduceAngle(b - a);
  return *this;
}

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::set(const GkGeCircArc2dImpl& arc) {
  centre_ = arc.center();
  majorAxis_ = GkGeVector2d::kXAxis;
  minorAxis_ = GkGeVector2d::kYAxis;
  majorRadius_ = minorRadius_ = arc.radius();
  double phi = arc.refVec().angle();
  if (arc.isClockWise()) {
    minorAxis_ = -GkGeVector2d::kYAxis;
    phi = -phi;
  }
  return setAngles(arc.startAng() + phi, arc.endAng() + phi);
}

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::set(const GkGePoint2d& centre, const GkGeVector2d& majorAxis,
                                            const GkGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                            double startAngle, double endAngle) {
  if (!requireFiniteAngles(startAngle, endAngle)) return *this;
  const GkGeVector2d major = unitDirection(majorAxis, kGeZeroTol);
  const GkGeVector2d minor = unitDirection(minorAxis, kGeZeroTol);
  centre_ = centre;
  majorAxis_ = major;
  minorAxis_ = minor;
  majorRadius_ = majorRadius;
  minorRadius_ = minorRadius;
  return setAngles(startAngle, endAngle);
}

GkGeEllipArc2dImpl& GkGeEllipArc2dImpl::set(const GkGePoint2d& centre, const GkGeVector2d& majorAxis,
                                            const GkGeVector2d& minorAxis, double majorRadius, double minorRadius) {
  const GkGeVector2d major = unitDirection(majorAxis, GkGeContext::gTol);
  const GkGeVector2d minor = unitDirection(minorAxis, GkGeContext::gTol);
  centre_ = centre;
  majorAxis_ = major;
  minorAxis_ = minor;
  majorRadius_ = majorRadius;
  minorRadius_ = minorRadius;
  return setAngles(0.0, kTwoPi);
}

void GkGeEllipArc2dImpl::getOrthoExtents(Box2dExtents& box) const {
  const double upper = std::abs(sweep_);
  const GkGeVector2d semiMajor = majorAxis_ * majorRadius_;
  const GkGeVector2d semiMinor = minorAxis_ * minorRadius_;
  double parameters[6];
  int count = 0;
  for (const GkGeVector2d& direction : {GkGeVector2d::kXAxis, GkGeVector2d::kYAxis}) {
    double angles[2];
    extremeAngles(semiMajor, semiMinor, direction, angles);
    for (double angle : angles) {
      const double t = parameterOfAngle(angle);
      if (t <= upper) parameters[count++] = t;
    }
  }
  parameters[count++] = 0.0;
  parameters[count++] = upper;
  for (int i = 0; i < count; ++i) box.addPoint(evalPoint(parameters[i]));
}

double GkGeEllipArc2dImpl::startTurn() const noexcept { return withinOneTurn(startAng_); }

double GkGeEllipArc2dImpl::parameterOfAngle(double angle) const {
  const double t = angle - startTurn();
  return reduceAngle(sweep_ < 0.0 ? -t : t);
}

GkGePoint2d GkGeEllipArc2dImpl::pointAtAngle(double angle) const {
  return centre_ + majorAxis_ * (majorRadius_ * std::cos(angle)) + minorAxis_ * (minorRadius_ * std::sin(angle));
}

namespace {

// The ellipse in units of its longer semi-axis, so that no product of its vectors overflows or underflows: the point
// at angle a is centre + scale (u cos a + v sin a).
struct UnitEllipse {
  GkGeVector2d u, v;
  double scale = 0.0;
  GkGeVector2d at(double a) const { return u * std::cos(a) + v * std::sin(a); }
};

UnitEllipse unitEllipse(const GkGeVector2d& semiMajor, const GkGeVector2d& semiMinor) {
  const double scale = std::max(semiMajor.length(), semiMinor.length());
  if (!(scale > 0.0)) return {};
  return {semiMajor / scale, semiMinor / scale, scale};
}

// The angle whose point is w when w lies on the ellipse: w = u cos a + v sin a solved for its components (the common
// factor 1 / det keeps only its sign). NaN for parallel semi-axes.
double conjugateAngle(const UnitEllipse& e, const GkGeVector2d& w) {
  const double det = e.u.crossProduct(e.v);
  if (det == 0.0) return std::numeric_limits<double>::quiet_NaN();
  const double side = det > 0.0 ? 1.0 : -1.0;
  return std::atan2(side * e.u.crossProduct(w), side * w.crossProduct(e.v));
}

// The ellipse taken as the segment it is when flat: the point at angle a is d (alpha cos a + beta sin a) = d reach
// cos(a - phi) along the longer semi-axis d; the two angles whose point is the foot of w on it.
void segmentAngles(const UnitEllipse& e, const GkGeVector2d& w, double (&angles)[2]) {
  const GkGeVector2d d = e.u.lengthSqrd() >= e.v.lengthSqrd() ? e.u / e.u.length() : e.v / e.v.length();
  const double alpha = e.u.dotProduct(d);
  const double beta = e.v.dotProduct(d);
  const double phi = std::atan2(beta, alpha);
  const double turn = std::acos(std::clamp(w.dotProduct(d) / std::hypot(alpha, beta), -1.0, 1.0));
  angles[0] = phi + turn;
  angles[1] = phi - turn;
}

// Newton's method on the foot equation (P(a) - w) . P'(a) = 0 from `angle`; the angle where it ends, or `angle` when
// that is no nearer to w.
double refinedFootAngle(const UnitEllipse& e, const GkGeVector2d& w, double angle) {
  // From a start within a part of a turn of the foot this many steps reach full precision.
  constexpr int kMostSteps = 32;
  double a = angle;
  for (int step = 0; step < kMostSteps; ++step) {
    const GkGeVector2d radial = e.at(a);
    const GkGeVector2d tangent = e.v * std::cos(a) - e.u * std::sin(a);
    const GkGeVector2d off = radial - w;
    const double rate = tangent.lengthSqrd() - off.dotProduct(radial);
    if (!(rate > 0.0)) break;  // not near a minimum of the distance
    const double move = off.dotProduct(tangent) / rate;
    a -= move;
    if (!(std::abs(move) > std::numeric_limits<double>::epsilon())) break;
  }
  return (e.at(a) - w).length() <= (e.at(angle) - w).length() ? a : angle;
}

}  // namespace

double GkGeEllipArc2dImpl::angleOfOffset(const GkGeVector2d& offset) const {
  // An ellipse whose principal semi-axes' product is below this part of its larger one's square is flat: solving for
  // the components of a point along its semi-axes would lose more digits than taking it as the segment it nearly is.
  constexpr double kFlat = 1e-8;
  const UnitEllipse e = unitEllipse(semiMajor(), semiMinor());
  if (!(e.scale > 0.0)) return startTurn();  // a point: every angle is at it
  const GkGeVector2d w = offset / e.scale;
  if (std::abs(e.u.crossProduct(e.v)) > kFlat) return conjugateAngle(e, w);
  double angles[2];
  segmentAngles(e, w, angles);
  // Of the two, the earlier along the arc.
  return parameterOfAngle(angles[0]) <= parameterOfAngle(angles[1]) ? angles[0] : angles[1];
}

double GkGeEllipArc2dImpl::nearbyFootAngle(const GkGeVector2d& offset, double angle) const {
  // Points this near the curve (a part of its larger semi-axis) are taken to their foot; farther ones keep the angle
  // of their direction.
  constexpr double kFootReach = 0.25;
  const UnitEllipse e = unitEllipse(semiMajor(), semiMinor());
  if (!(e.scale > 0.0)) return angle;
  const GkGeVector2d w = offset / e.scale;
  const auto away = [&](double a) { return (e.at(a) - w).length(); };
  // The angle from the components has lost digits on a nearly flat ellipse, the one from the segment on a nearly
  // round one; the foot nearest to w of those reached from all three wins.
  double segment[2];
  segmentAngles(e, w, segment);
  const double seeds[3] = {angle, segment[0], segment[1]};
  if (!(std::min({away(seeds[0]), away(seeds[1]), away(seeds[2])}) <= kFootReach)) return angle;
  double best = refinedFootAngle(e, w, seeds[0]);
  for (int i = 1; i < 3; ++i) {
    const double candidate = refinedFootAngle(e, w, seeds[i]);
    if (away(candidate) < away(best)) best = candidate;
  }
  return best;
}

void GkGeEllipArc2dImpl::frameComponents(const GkGeVector2d& w, double& u, double& v) const {
  const double det = majorAxis_.crossProduct(minorAxis_);
  u = w.crossProduct(minorAxis_) / det;
  v = majorAxis_.crossProduct(w) / det;
}
