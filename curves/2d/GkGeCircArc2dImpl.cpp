#include "curves/2d/GkGeCircArc2dImpl.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

#include "curves/2d/GkGeBoundBlock2d.h"
#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLine2dImpl.h"
#include "curves/2d/GkGeLinearEnt2dImpl.h"
#include "curves/GkGeArcMath.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/GkGeCurve2d.h"
#include "foundation/values/GkGeAngles.h"

namespace {

// A distance from the circle, or a sweep magnitude from a half turn, that counts as none: the kernel's point
// tolerance, also where a caller passes a looser one, since these decide the shape of a construction.
constexpr double kExactness = 1e-10;

// Vectors at most this long are left as they are by the normalisations that must not fail.
constexpr double kTinyLength = 1e-300;

GkGeVector2d unitOrSelf(const GkGeVector2d& v) {
  const double length = v.length();
  return length > kTinyLength ? v / length : v;
}

// The signed angle of `v` from `reference`, in (-pi, pi]; positive counter-clockwise. A zero `v` raises
// kGeInvalidInput (through angleTo).
double signedAngleFrom(const GkGeVector2d& reference, const GkGeVector2d& v) {
  const double unsignedAngle = reference.angleTo(v);
  return reference.crossProduct(v) > 0.0 ? unsignedAngle : -unsignedAngle;
}

// The points where the line through `onLine` along the unit vector `u` meets the circle (`centre`, `radius`), in
// the order of the line's direction. A line within kExactness of tangency meets it once, at the foot of the centre.
int lineCircleRoots(const GkGePoint2d& centre, double radius, const GkGePoint2d& onLine, const GkGeVector2d& u,
                    GkGePoint2d (&roots)[2]) {
  const GkGePoint2d foot = onLine + u * (centre - onLine).dotProduct(u);
  const double distance = foot.distanceTo(centre);
  const double r = std::abs(radius);
  const double magnitude = std::max(centre.largestCoordinate(), onLine.largestCoordinate()) + r;
  if (std::abs(distance - r) <= atLeastRoundings(kExactness, magnitude)) {
    roots[0] = foot;
    return 1;
  }
  if (distance > r) return 0;
  const double half = std::sqrt((r - distance) * (r + distance));
  roots[0] = foot - u * half;
  roots[1] = foot + u * half;
  return 2;
}

// Adds `point` as the next kept point (the first into p1, the second into p2).
void keep(const GkGePoint2d& point, int& count, GkGePoint2d& p1, GkGePoint2d& p2) {
  (count == 0 ? p1 : p2) = point;
  ++count;
}

using ImplHolder = std::unique_ptr<GkGeEntity2dImpl, decltype([](GkGeEntity2dImpl* impl) { impl->destroy(); })>;

// A fillet found: the centre of the fillet circle and its tangent points on the two curves.
struct Fillet {
  GkGePoint2d centre;
  GkGePoint2d onFirst;
  GkGePoint2d onSecond;
};

const GkGeCircArc2dImpl& asArc(const GkGeCurve2d& curve) {
  return static_cast<const GkGeCircArc2dImpl&>(*curve.impl());
}

const GkGeLinearEnt2dImpl& asLinear(const GkGeCurve2d& curve) {
  return static_cast<const GkGeLinearEnt2dImpl&>(*curve.impl());
}

// `q` moved by -offset along the unit vector from the arc's centre to `q` lies on the arc: the circle of that radius
// about `q` touches the arc there. Returns that touching point.
std::optional<GkGePoint2d> touchingPoint(const GkGePoint2d& q, double offset, const GkGeCircArc2dImpl& arc) {
  const GkGeVector2d outwards = (q - arc.center()).normal(GkGeContext::gTol);
  const GkGePoint2d touch = q - outwards * offset;
  if (!arc.isOn(touch, GkGeContext::gTol)) return std::nullopt;
  return touch;
}

// Two arcs: the fillet circle lies inside both of their circles, its centre on both circles shrunk by the fillet
// radius; of the candidates, the one whose direction from each centre best matches the hints wins.
std::optional<Fillet> filletArcs(const GkGeCircArc2dImpl& a, const GkGeCircArc2dImpl& b, double radius, double hintA,
                                 double hintB) {
  const double r = radius > kExactness ? -radius : radius;
  const GkGeCircArc2dImpl shrunkA(a.center(), std::abs(a.radius()) + r);
  const GkGeCircArc2dImpl shrunkB(b.center(), std::abs(b.radius()) + r);
  int count = 0;
  GkGePoint2d crossings[2];
  if (!shrunkA.intersectWith(shrunkB, count, crossings[0], crossings[1], GkGeContext::gTol)) return std::nullopt;
  const GkGeVector2d hintDirA = unitOrSelf(a.evalPoint(hintA) - a.center());
  const GkGeVector2d hintDirB = unitOrSelf(b.evalPoint(hintB) - b.center());
  std::optional<Fillet> best;
  double bestScore = 0.0;
  for (int i = 0; i < count; ++i) {
    const GkGePoint2d& m = crossings[i];
    const auto onA = touchingPoint(m, r, a);
    const auto onB = touchingPoint(m, r, b);
    if (!onA || !onB) continue;
    const double score =
        unitOrSelf(m - a.center()).dotProduct(hintDirA) + unitOrSelf(m - b.center()).dotProduct(hintDirB);
    if (!best || score > bestScore) {
      best = Fillet{m, *onA, *onB};
      bestScore = score;
    }
  }
  return best;
}

// An arc and a linear entity: the fillet centre lies on the line moved by the radius towards the arc's hint point
// and on the arc's circle grown or shrunk by the radius; of the candidates, the one nearest the line's hint wins.
std::optional<Fillet> filletArcAndLine(const GkGeCircArc2dImpl& arc, const GkGeLinearEnt2dImpl& line, double radius,
                                       double hintArc, double hintLine) {
  const GkGeVector2d u = line.direction();
  GkGeVector2d n = u.perpVector();
  if (n.dotProduct(arc.evalPoint(hintArc) - line.pointOnLine()) < -kExactness) n.negate();
  const GkGePoint2d foot = line.evalPoint(line.paramOf(arc.center(), GkGeContext::gTol));
  const double d = foot.distanceTo(arc.center());
  const double r = std::abs(radius);
  const double arcRadius = std::abs(arc.radius());
  const GkGeCircArc2dImpl offsetCircle(arc.center(), d > radius ? arcRadius - radius : arcRadius + radius);
  // The moved entity keeps its kind and range: a segment only finds fillets alongside itself.
  const ImplHolder offsetLine(line.copy());
  if (!offsetLine) return std::nullopt;
  offsetLine->translateBy(n * r);
  int count = 0;
  GkGePoint2d crossings[2];
  if (!offsetCircle.intersectWith(static_cast<const GkGeLinearEnt2dImpl&>(*offsetLine), count, crossings[0],
                                  crossings[1], GkGeContext::gTol)) {
    return std::nullopt;
  }
  const double touchOffset = radius > d ? radius : -radius;
  const GkGePoint2d lineHint = line.evalPoint(hintLine);
  std::optional<Fillet> best;
  double bestDistance = 0.0;
  for (int i = 0; i < count; ++i) {
    const GkGePoint2d& m = crossings[i];
    const auto onArc = touchingPoint(m, touchOffset, arc);
    if (!onArc) continue;
    const double distance = m.distanceTo(lineHint);
    if (!best || distance < bestDistance) {
      best = Fillet{m, *onArc, m - n * r};
      bestDistance = distance;
    }
  }
  return best;
}

// Two linear entities: the fillet centre is where both, moved by the radius towards each other's hint point, cross;
// both tangent points must lie on their entities.
std::optional<Fillet> filletLines(const GkGeLinearEnt2dImpl& line1, const GkGeLinearEnt2dImpl& line2, double radius,
                                  double hint1, double hint2) {
  if (line1.isParallelTo(line2, GkGeContext::gTol)) return std::nullopt;
  GkGeVector2d normal1 = line1.direction().perpVector();
  GkGeVector2d normal2 = line2.direction().perpVector();
  const GkGePoint2d h1 = line1.evalPoint(hint1);
  const GkGePoint2d h2 = line2.evalPoint(hint2);
  if (normal1.dotProduct(h2 - h1) < -kExactness) normal1.negate();
  if (normal2.dotProduct(h1 - h2) < -kExactness) normal2.negate();
  const double r = std::abs(radius);
  const ImplHolder moved1(line1.copy());
  const ImplHolder moved2(line2.copy());
  if (!moved1 || !moved2) return std::nullopt;
  moved1->translateBy(normal1 * r);
  moved2->translateBy(normal2 * r);
  GkGePoint2d centre;
  if (!static_cast<const GkGeLinearEnt2dImpl&>(*moved1).intersectWith(static_cast<const GkGeLinearEnt2dImpl&>(*moved2),
                                                                      centre, GkGeContext::gTol)) {
    return std::nullopt;
  }
  const GkGePoint2d t1 = centre - normal1 * r;
  const GkGePoint2d t2 = centre - normal2 * r;
  if (!line1.isOn(t1, GkGeContext::gTol) || !line2.isOn(t2, GkGeContext::gTol)) return std::nullopt;
  return Fillet{centre, t1, t2};
}

}  // namespace

GkGeCircArc2dImpl::GkGeCircArc2dImpl(const GkGePoint2d& start, const GkGePoint2d& end, double bulge,
                                     bool bulgeIsHeight) {
  set(start, end, bulge, bulgeIsHeight);
}

bool GkGeCircArc2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kCircArc2d || GkGeCurve2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGeCircArc2dImpl::type() const { return ZqGe::kCircArc2d; }

GkGeEntity2dImpl* GkGeCircArc2dImpl::copy() const { return new GkGeCircArc2dImpl(*this); }

bool GkGeCircArc2dImpl::isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kCircArc2d) return false;
  const auto& arc = static_cast<const GkGeCircArc2dImpl&>(other);
  return std::abs(startAng_ - arc.startAng_) <= tol.equalPoint() && std::abs(sweep_ - arc.sweep_) <= tol.equalPoint() &&
         centre_.isEqualTo(arc.centre_, tol) && refVec_.isEqualTo(arc.refVec_, tol) &&
         std::abs(radius_ - arc.radius_) <= tol.equalVector();
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::transformBy(const GkGeMatrix2d& matrix) {
  const GkGePoint2d centre = GkGeMatrix2d::multiplyPoint(matrix, centre_);
  // The image of the unit reference is as long as the map scales: it is judged at unit size, so that a map however
  // small that keeps the arc keeps its direction too.
  const double scale = matrix.scale();
  const GkGeVector2d image = GkGeMatrix2d::multiplyVector(matrix, refVec_);
  const GkGeVector2d refVec = unitDirection(scale > 0.0 ? image / scale : image, GkGeContext::gTol);
  GkGePoint2d origin;
  GkGeVector2d xAxis;
  GkGeVector2d yAxis;
  matrix.getCoordSystem(origin, xAxis, yAxis);
  const bool mirrors = xAxis.crossProduct(yAxis) < 0.0;
  centre_ = centre;
  setReference(refVec);
  radius_ *= scale;
  if (mirrors) {
    startAng_ = -startAng_;
    sweep_ = -sweep_;
  }
  return *this;
}

bool GkGeCircArc2dImpl::isOn(const GkGePoint2d& point, const GkGeTol& tol) const {
  const GkGeVector2d fromCentre = point - centre_;
  const double pointTol = pointTolAt(tol, circleMagnitude(point));
  if (std::abs(fromCentre.length() - size()) > pointTol) return false;
  if (size() <= tol.equalVector()) return true;
  if (fromCentre.lengthSqrd() == 0.0) return true;  // the centre of a circle within tolerance of it
  // The range is widened at both ends by the point tolerance measured along the circle; a point just before the
  // start has a parameter just below a full turn.
  const double slack = pointTol / size();
  const double t = paramOf(point, tol);
  return t <= std::abs(sweep_) + slack || t >= kTwoPi - slack;
}

void GkGeCircArc2dImpl::getInterval(GkGeInterval& interval, GkGePoint2d& start, GkGePoint2d& end) const {
  getInterval(interval);
  start = startPoint();
  end = endPoint();
}

void GkGeCircArc2dImpl::getInterval(GkGeInterval& interval) const { interval.set(0.0, std::abs(sweep_)); }

GkGeCircArc2dImpl& GkGeCircArc2dImpl::reverseParam() {
  startAng_ = reduceAngle(startAng_ + sweep_);
  sweep_ = -sweep_;
  return *this;
}

bool GkGeCircArc2dImpl::setInterval(const GkGeInterval& interval) {
  if (!interval.isBounded()) return false;
  const double lower = interval.lowerBound();
  const double upper = interval.upperBound();
  if (!requireFiniteAngles(lower, upper) || upper < lower) return false;
  const double s = direction();
  startAng_ = s * lower;  // the public start angle runs in the arc's own direction
  sweep_ = s * (upper - lower);
  return true;
}

bool GkGeCircArc2dImpl::setInterval() {
  startAng_ = 0.0;
  sweep_ = direction() * kTwoPi;
  return true;
}

double GkGeCircArc2dImpl::paramOf(const GkGePoint2d& point, const GkGeTol&) const {
  double t = signedAngleFrom(angleZeroDirection(), point - centre_) - startTurn();
  if (sweep_ < 0.0) t = -t;
  t = reduceAngle(t);
  // The arc's own start must come back as 0, not as a full turn lost in rounding.
  return kTwoPi - t <= fullTurnSnap(radius_, startTurn()) ? 0.0 : t;
}

bool GkGeCircArc2dImpl::isClosed(const GkGeTol& tol) const {
  return std::abs(std::abs(sweep_) - kTwoPi) * size() <= tol.equalPoint();
}

bool GkGeCircArc2dImpl::isPeriodic(double& period) const {
  period = kTwoPi;
  return isClosed(GkGeContext::gTol);
}

double GkGeCircArc2dImpl::length(double) const { return std::abs(sweep_) * size(); }

double GkGeCircArc2dImpl::length(double from, double to, double) const { return (to - from) * size(); }

double GkGeCircArc2dImpl::paramAtLength(double datum, double length, bool positiveDirection, const GkGeTol&) const {
  return positiveDirection ? datum + length / size() : datum - length / size();
}

bool GkGeCircArc2dImpl::area(double from, double to, double& value, const GkGeTol&) const {
  double theta = std::abs(to - from);
  if (theta > kTwoPi) theta -= std::trunc(theta / kTwoPi) * kTwoPi;
  if (std::abs(theta) <= kExactness) theta = sweep_;  // the whole arc
  value = (theta - std::sin(theta)) * radius_ * radius_ / 2.0;
  return true;
}

GkGeBoundBlock2d GkGeCircArc2dImpl::boundBlock() const {
  GkGeBoundBlock2d block;
  // An arc of a turn or more covers its whole circle.
  if (isClosed(GkGeContext::gTol) || std::abs(sweep_) >= kTwoPi) {
    const GkGeVector2d corner(size(), size());
    block.set(centre_ - corner, centre_ + corner);
    return block;
  }
  const GkGePoint2d start = startPoint();
  const GkGePoint2d end = endPoint();
  const GkGePoint2d mid(0.5 * (start.x + end.x), 0.5 * (start.y + end.y));
  const double span = std::abs(sweep_);
  if (std::abs(span - std::numbers::pi) <= kExactness) {
    GkGeVector2d across = start - centre_;
    across.rotateBy(sweep_ >= 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
    block.set(start, end - start, across);
  } else if (span < std::numbers::pi) {
    const GkGeVector2d towardsMid = mid - centre_;
    block.set(start, end - start, unitOrSelf(towardsMid) * (size() - towardsMid.length()));
  } else {
    const GkGeVector2d chord = end - start;
    const double chordLength = chord.length();
    const GkGeVector2d u = chordLength > kTinyLength ? chord / chordLength : chord;
    const double g = chordLength > kTinyLength ? chordLength : 0.0;
    const double h = size() - g / 2.0;
    const GkGePoint2d base = start - u * h;
    const GkGeVector2d towardsCentre = centre_ - mid;
    block.set(base, (end + u * h) - base, unitOrSelf(towardsCentre) * (towardsCentre.length() + size()));
  }
  return block;
}

bool GkGeCircArc2dImpl::hasStartPoint(GkGePoint2d& point) const {
  point = startPoint();
  return true;
}

bool GkGeCircArc2dImpl::hasEndPoint(GkGePoint2d& point) const {
  point = endPoint();
  return true;
}

GkGePoint2d GkGeCircArc2dImpl::evalPoint(double parameter, int derivativeCount,
                                         GkArray<GkGeVector2d>& derivatives) const {
  const GkGeVector2d& u = refVec_;
  const GkGeVector2d w = u.perpVector();
  const double s = direction();
  const double a = angleAt(parameter);
  const double x = radius_ * std::cos(a);
  const double y = radius_ * std::sin(a);
  const int count = derivativeCount > 0 ? derivativeCount : 0;
  derivatives.setLogicalLength(count);
  double sign = 1.0;
  for (int k = 0; k < count; ++k) {
    sign *= s;
    // Each derivative turns the radius vector a further quarter turn (and the chain rule brings a factor s).
    GkGeVector2d d;
    switch (k % 4) {
      case 0:
        d = w * x - u * y;
        break;
      case 1:
        d = -(u * x) - w * y;
        break;
      case 2:
        d = u * y - w * x;
        break;
      default:
        d = u * x + w * y;
        break;
    }
    derivatives[k] = d * sign;
  }
  return centre_ + u * x + w * y;
}

GkGePoint2d GkGeCircArc2dImpl::evalPoint(double parameter) const { return pointAtAngle(angleAt(parameter)); }

void GkGeCircArc2dImpl::appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                                      GkArray<double>* parameters) const {
  double first = startTurn();
  double span = sweep_;
  if (from != 0.0 || to != 0.0) {
    first = angleAt(from);
    span = sweep_ >= 0.0 ? to - from : from - to;
  }
  if (!requireFiniteAngles(first, span)) return;
  int steps = 1;
  if (size() > kExactness) {
    steps = arcStepCount(span, arcStepAngle(approxEps / size()));
  }
  const double step = span / steps;
  const double c = std::cos(step);
  const double s = std::sin(step);
  GkGeVector2d radiusVector = refVec_ * radius_;
  radiusVector.rotateBy(first);
  points.setPhysicalLength(points.length() + steps + 1);
  if (parameters != nullptr) parameters->setPhysicalLength(parameters->length() + steps + 1);
  for (int k = 0; k <= steps; ++k) {
    points.append(centre_ + radiusVector);
    if (parameters != nullptr) parameters->append(first + k * step);
    radiusVector.set(c * radiusVector.x - s * radiusVector.y, s * radiusVector.x + c * radiusVector.y);
  }
}

bool GkGeCircArc2dImpl::intersectWith(const GkGeCircArc2dImpl& other, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                                      const GkGeTol& tol) const {
  count = 0;
  p1 = GkGePoint2d();
  p2 = GkGePoint2d();
  const double r1 = size();
  const double r2 = other.size();
  const GkGeVector2d v = other.centre_ - centre_;
  const double distance = v.length();
  // Distances of centres and sums of radii round with the coordinates of the larger circle.
  const double e =
      atLeastRoundings(tol.equalVector(), std::max(circleMagnitude(other.centre_), other.circleMagnitude(centre_)));
  if (distance <= e && std::abs(r1 - r2) <= e) return false;  // one circle
  if (distance - (r1 + r2) > e) return false;                 // apart
  if (distance < std::abs(r1 - r2) - e) return false;         // one inside the other

  // Tangencies first: near them the two-crossing formula loses its square root to rounding.
  GkGePoint2d candidates[2];
  int found = 0;
  if (std::abs(distance - (r1 + r2)) <= e) {
    candidates[found++] = centre_ + v * (r1 / (r1 + r2));
  } else if (std::abs(distance - std::abs(r1 - r2)) <= e) {
    candidates[found++] = centre_ + v * (r1 / (r1 - r2));
  } else {
    const double d2 = distance * distance;
    const double a = ((r1 * r1 - r2 * r2) / d2 + 1.0) / 2.0;
    const GkGePoint2d mid = centre_ + v * a;
    const double h = std::sqrt(std::max(0.0, r1 * r1 / d2 - a * a));
    const GkGeVector2d n(v.y, -v.x);
    candidates[found++] = mid + n * h;
    candidates[found++] = mid - n * h;
  }
  for (int i = 0; i < found; ++i)
    if (isOn(candidates[i], tol) && other.isOn(candidates[i], tol)) keep(candidates[i], count, p1, p2);
  return count > 0;
}

bool GkGeCircArc2dImpl::intersectWith(const GkGeLinearEnt2dImpl& line, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                                      const GkGeTol& tol) const {
  count = 0;
  GkGePoint2d start;
  GkGePoint2d end;
  const bool hasStart = line.hasStartPoint(start);
  const bool hasEnd = line.hasEndPoint(end);
  if (hasStart && hasEnd) {
    if (start.isEqualTo(end, GkGeContext::gTol)) return false;
    // A segment wholly inside the circle cannot reach it.
    const double inner = std::abs(radius_) - atLeastRoundings(kExactness, circleMagnitude(start));
    if (start.distanceTo(centre_) < inner && end.distanceTo(centre_) < inner) return false;
  }
  const GkGeVector2d u = line.direction();
  if (u.isZeroLength(GkGeContext::gTol.equalVector())) return false;
  GkGePoint2d roots[2];
  const int rootCount = lineCircleRoots(centre_, radius_, line.pointOnLine(), u, roots);

  GkGeInterval range(GkGeInterval::kBoundTolerance);
  line.getInterval(range);
  const GkGeTol endTol(kExactness, kExactness);
  // The roots lie on the circle: they round with its centre and radius.
  const double exactness = atLeastRoundings(kExactness, circleMagnitude(centre_));
  const double arcSlack = std::abs(radius_) > 0.0 ? exactness / std::abs(radius_) : 0.0;
  for (int i = 0; i < rootCount; ++i) {
    const GkGePoint2d& q = roots[i];
    // A root at the centre itself (a circle of no radius) has no angle; the point circle holds it.
    const bool onArc =
        (q - centre_).lengthSqrd() == 0.0 || paramOf(q, GkGeContext::gTol) <= std::abs(sweep_) + arcSlack;
    const bool inRange = range.contains(line.paramOf(q, GkGeContext::gTol)) ||
                         (hasStart && q.isEqualTo(start, endTol)) || (hasEnd && q.isEqualTo(end, endTol));
    if (onArc && inRange) keep(q, count, p1, p2);
  }
  if (count == 2 && p1.isEqualTo(p2, tol)) count = 1;
  return count > 0;
}

bool GkGeCircArc2dImpl::tangent(const GkGePoint2d& point, GkGeLine2d& line, const GkGeTol& tol,
                                ZqGe::ErrorCondition& status) const {
  const GkGeVector2d fromCentre = point - centre_;
  const double distance = fromCentre.length();
  if (std::abs(distance - size()) <= pointTolAt(tol, circleMagnitude(point))) {
    line.set(point, fromCentre.perpVector());
    status = ZqGe::kPointOnCircle;
    return true;
  }
  status = distance < size() ? ZqGe::kPointInside : ZqGe::kPointOutside;
  return false;
}

bool GkGeCircArc2dImpl::tangent(const GkGePoint2d& point, GkGeLine2d& line, const GkGeTol& tol) const {
  ZqGe::ErrorCondition status = ZqGe::kOk;
  return tangent(point, line, tol, status);
}

bool GkGeCircArc2dImpl::isInside(const GkGePoint2d& point, const GkGeTol& tol) const {
  return point.distanceTo(centre_) < size() + tol.equalPoint();
}

GkGePoint2d GkGeCircArc2dImpl::center() const { return centre_; }

double GkGeCircArc2dImpl::radius() const { return radius_; }

double GkGeCircArc2dImpl::startAng() const { return sweep_ < 0.0 ? reduceAngle(-startAng_) : startAng_; }

double GkGeCircArc2dImpl::endAng() const { return startAng() + std::abs(sweep_); }

bool GkGeCircArc2dImpl::isClockWise() const { return sweep_ < 0.0; }

GkGeVector2d GkGeCircArc2dImpl::refVec() const { return refVec_; }

GkGeCircArc2dImpl::Placement GkGeCircArc2dImpl::placement() const {
  const double start = GkGeCircArc2dImpl::startAng();
  return {centre_, radius_, refAngle_, start, start + std::abs(sweep_), std::abs(sweep_), sweep_ < 0.0};
}

void GkGeCircArc2dImpl::setReference(const GkGeVector2d& unit) {
  refVec_ = unit;
  // The x axis, the reference of most arcs, has the angle 0 (as angle() gives it) without an arc tangent.
  refAngle_ = unit.x == 1.0 && unit.y == 0.0 ? 0.0 : unit.angle();
}

GkGePoint2d GkGeCircArc2dImpl::startPoint() const { return pointAtAngle(angleAt(0.0)); }

GkGePoint2d GkGeCircArc2dImpl::endPoint() const { return pointAtAngle(angleAt(std::abs(sweep_))); }

GkGeCircArc2dImpl& GkGeCircArc2dImpl::setCenter(const GkGePoint2d& centre) {
  centre_ = centre;
  return *this;
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::setRadius(double radius) {
  radius_ = radius;
  return *this;
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::setAngles(double a, double b) {
  if (!requireFiniteAngles(a, b)) return *this;
  startAng_ = a;
  sweep_ = b - a;
  return *this;
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::setToComplement() {
  if (isClosed(GkGeContext::gTol)) {
    sweep_ = -sweep_;
  } else {
    sweep_ += sweep_ >= 0.0 ? -kTwoPi : kTwoPi;
  }
  return *this;
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::setRefVec(const GkGeVector2d& v) {
  setReference(unitDirection(v, GkGeContext::gTol));
  return *this;
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::set(const GkGeCurve2d&, const GkGeCurve2d&, const GkGeCurve2d&, double&, double&,
                                          double&, bool&) {
  return geNotImplemented("GkGeCircArc2dImpl::set", type(), *this);
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::setTangentToCurves(const GkGeCurve2d& curve1, const GkGeCurve2d& curve2,
                                                         double radius, double& param1, double& param2, bool& success) {
  success = false;
  const bool arc1 = curve1.type() == ZqGe::kCircArc2d;
  const bool arc2 = curve2.type() == ZqGe::kCircArc2d;
  const bool linear1 = curve1.isKindOf(ZqGe::kLinearEnt2d);
  const bool linear2 = curve2.isKindOf(ZqGe::kLinearEnt2d);
  std::optional<Fillet> fillet;
  if (arc1 && arc2) {
    fillet = filletArcs(asArc(curve1), asArc(curve2), radius, param1, param2);
  } else if (arc1 && linear2) {
    fillet = filletArcAndLine(asArc(curve1), asLinear(curve2), radius, param1, param2);
  } else if (linear1 && arc2) {
    fillet = filletArcAndLine(asArc(curve2), asLinear(curve1), radius, param2, param1);
    if (fillet) std::swap(fillet->onFirst, fillet->onSecond);
  } else if (linear1 && linear2) {
    fillet = filletLines(asLinear(curve1), asLinear(curve2), radius, param1, param2);
  }
  if (!fillet) return *this;
  // The arc starts at its tangent point on the first curve and runs counter-clockwise to the one on the second.
  const double r = std::abs(radius);
  set(fillet->centre, r, 0.0, kTwoPi, fillet->onFirst - fillet->centre, false);
  setAngles(0.0, paramOf(fillet->onSecond, GkGeContext::gTol));
  param1 = curve1.curveImpl().paramOf(fillet->onFirst, GkGeContext::gTol);
  param2 = curve2.curveImpl().paramOf(fillet->onSecond, GkGeContext::gTol);
  success = true;
  return *this;
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::set(const GkGePoint2d& start, const GkGePoint2d& end, double bulge,
                                          bool bulgeIsHeight) {
  if (start.isEqualTo(end, GkGeContext::gTol) || !std::isfinite(bulge)) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  const GkGeVector2d halfChord = (start - end) / 2.0;
  const double c = bulgeIsHeight ? bulge / halfChord.length() : bulge;
  if (std::abs(c) <= GkGeContext::gTol.equalVector()) {
    GkGeContext::gErrorFunc(kGeInvalidInput);  // a straight segment is no arc
    return *this;
  }
  // The vector from the centre to the start: the half chord plus the perpendicular from the chord's middle to the
  // centre, whose length follows from the bulge tan(sweep / 4).
  const GkGeVector2d toStart = halfChord + halfChord.perpVector() * ((1.0 / c - c) / 2.0);
  centre_ = start - toStart;
  radius_ = toStart.length();
  setReference(toStart / radius_);
  startAng_ = 0.0;
  sweep_ = 4.0 * std::atan(c);
  return *this;
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::set(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3,
                                          ZqGe::ErrorCondition& status) {
  // The centre is where the perpendicular bisectors of p1-p2 and p2-p3 cross.
  const GkGeLine2dImpl bisector1(p1 + (p2 - p1) / 2.0, (p2 - p1).perpVector());
  const GkGeLine2dImpl bisector2(p2 + (p3 - p2) / 2.0, (p3 - p2).perpVector());
  GkGePoint2d centre;
  bool crossed = false;
  if (!(p2 - p1).isZeroLength(GkGeContext::gTol.equalVector()) &&
      !(p3 - p2).isZeroLength(GkGeContext::gTol.equalVector())) {
    crossed = bisector1.intersectWith(bisector2, centre, GkGeContext::gTol);
  }
  if (!crossed) {
    status = ZqGe::kPointsCollinear;
    return *this;
  }
  const GkGeVector2d toStart = p1 - centre;
  const GkGeVector2d toEnd = p3 - centre;
  double sweep = std::atan2(toStart.crossProduct(toEnd), toStart.dotProduct(toEnd));
  const bool counterClockwise = (p2 - p1).crossProduct(p3 - p2) > 0.0;
  if (counterClockwise && sweep < 0.0) sweep += kTwoPi;
  if (!counterClockwise && sweep > 0.0) sweep -= kTwoPi;
  centre_ = centre;
  radius_ = toStart.length();
  setReference(unitOrSelf(toStart));
  startAng_ = 0.0;
  sweep_ = sweep;
  status = ZqGe::kOk;
  return *this;
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::set(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3) {
  ZqGe::ErrorCondition status = ZqGe::kOk;
  set(p1, p2, p3, status);
  if (status == ZqGe::kOk) return *this;
  const double e = GkGeContext::gTol.equalVector();
  if ((p1 - p3).isZeroLength(e) && (p1 - p2).isZeroLength(e)) {
    *this = GkGeCircArc2dImpl();
    return *this;
  }
  const GkGeVector2d half = (p1 - p3).isZeroLength(e) ? (p1 - p2) / 2.0 : (p1 - p3) / 2.0;
  return set(p1 - half, half.length(), 0.0, std::numbers::pi, half, false);
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::set(const GkGePoint2d& centre, double radius, double startAngle, double endAngle,
                                          const GkGeVector2d& refVec, bool isClockWise) {
  if (!requireFiniteAngles(startAngle, endAngle)) return *this;
  const GkGeVector2d unitRef = unitDirection(refVec, GkGeContext::gTol);
  double start = startAngle;
  double sweep = endAngle - startAngle;
  if (!isClockWise && sweep < 0.0) sweep = std::fmod(sweep, kTwoPi) + kTwoPi;
  if (isClockWise) {
    start = -startAngle;
    sweep = startAngle - endAngle;
    if (sweep > 0.0) sweep = std::fmod(sweep, kTwoPi) - kTwoPi;
  }
  centre_ = centre;
  radius_ = radius;
  setReference(unitRef);
  startAng_ = start;
  sweep_ = sweep;
  return *this;
}

GkGeCircArc2dImpl& GkGeCircArc2dImpl::set(const GkGePoint2d& centre, double radius) {
  setCenter(centre);
  return setRadius(radius);
}

double GkGeCircArc2dImpl::startTurn() const noexcept { return withinOneTurn(startAng_); }

double GkGeCircArc2dImpl::circleMagnitude(const GkGePoint2d& point) const {
  return std::max(centre_.largestCoordinate(), point.largestCoordinate()) + std::abs(radius_);
}

GkGePoint2d GkGeCircArc2dImpl::pointAtAngle(double angle) const {
  GkGeVector2d radiusVector = refVec_ * radius_;
  radiusVector.rotateBy(angle);
  return centre_ + radiusVector;
}
