// The elliptical arc's intersections with a plane and with a straight curve.
//
// Both reduce to one equation. A plane with unit normal m through O holds the ellipse point at t exactly when
//   alpha cos t + beta sin t = -gamma,  alpha = a (A . m),  beta = b (B . m),  gamma = (C - O) . m,
// with C the centre, a A and b B the two semi-axes (which need not be perpendicular). With r = |(alpha, beta)| the
// left side swings between -r and r, so |gamma| - r is how far the plane passes beyond the ellipse.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <memory>

#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeEllipArc3dIntersections.h"
#include "curves/3d/GkGeLine3dImpl.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGeLinearEnt3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlanarEntImpl.h"
#include "foundation/entity/GkGePlane.h"

namespace {

void clear(int& count, GkGePoint3d& point1, GkGePoint3d& point2) {
  count = 0;
  point1 = GkGePoint3d();
  point2 = GkGePoint3d();
}

// The ellipse parameters where the plane (origin, unit normal) meets the whole ellipse: 0, 1 (the plane touches it
// within tol.equalPoint) or 2 of them in `angles`.
int planeCrossingAngles(const GkGeEllipArc3dImpl& ellipse, const GkGePoint3d& origin, const GkGeVector3d& normal,
                        const GkGeTol& tol, double (&angles)[2]) {
  const double alpha = ellipse.majorRadius() * ellipse.majorAxis().dotProduct(normal);
  const double beta = ellipse.minorRadius() * ellipse.minorAxis().dotProduct(normal);
  const double gamma = (ellipse.center() - origin).dotProduct(normal);
  const double r = std::hypot(alpha, beta);
  if (r == 0.0 || std::abs(gamma) - r > tol.equalPoint()) return 0;
  // alpha cos t + beta sin t = r cos(t - phi).
  const double phi = std::atan2(beta, alpha);
  const double c = std::clamp(-gamma / r, -1.0, 1.0);
  const double spread = std::acos(c);
  if (r - std::abs(gamma) <= tol.equalPoint()) {
    angles[0] = gamma > 0.0 ? phi + std::numbers::pi : phi;
    return 1;
  }
  angles[0] = phi + spread;
  angles[1] = phi - spread;
  return 2;
}

bool hasNoExtent(const GkGeEllipArc3dImpl& ellipse, double tolerance) {
  return isFlatEllipse(ellipse.center(), ellipse.majorAxis() * ellipse.majorRadius(),
                       ellipse.minorAxis() * ellipse.minorRadius(), tolerance);
}

// How far a width must stand clear of the rounding of the coordinates, in units of the rounding of one double.
constexpr double kRoundingUnits = 64.0;

}  // namespace

bool isFlatEllipse(const GkGePoint3d& centre, const GkGeVector3d& first, const GkGeVector3d& second, double tolerance) {
  // The principal semi-axes lie at the angle t where the distance from the centre is extreme (tan 2t = 2 u.v /
  // (u.u - v.v)) and a quarter turn later; worked out on the diameters scaled to unit size so that nothing
  // overflows.
  const double size = std::max(first.length(), second.length());
  if (!(size > 0.0) || !std::isfinite(size)) return true;
  const GkGeVector3d u = first / size;
  const GkGeVector3d v = second / size;
  const double t = std::atan2(2 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd()) / 2;
  const GkGeVector3d p = u * std::cos(t) + v * std::sin(t);
  const GkGeVector3d q = v * std::cos(t) - u * std::sin(t);
  const GkGeVector3d across = p.lengthSqrd() < q.lengthSqrd() ? p : q;
  const double narrower = size * across.length();
  if (!(narrower > tolerance)) return true;
  const GkGeVector3d n = across / across.length();
  const double spread = std::abs(n.x * centre.x) + std::abs(n.y * centre.y) + std::abs(n.z * centre.z) + 2 * size;
  return !(narrower > kRoundingUnits * std::numeric_limits<double>::epsilon() * spread);
}

bool GkGeEllipArc3dImpl::intersectWith(const GkGePlanarEntImpl& plane, int& count, GkGePoint3d& point1,
                                       GkGePoint3d& point2, const GkGeTol& tol) const {
  clear(count, point1, point2);
  if (hasNoExtent(*this, tol.equalPoint())) return false;
  const GkGeVector3d planeNormal = plane.normal().normal(GkGeContext::gTol);
  if (planeNormal.isParallelTo(normal(), tol)) return false;
  double angles[2];
  const int found = planeCrossingAngles(*this, plane.pointOnPlane(), planeNormal, tol, angles);
  if (found == 0) return false;
  // A tangent plane gives its point twice.
  const GkGePoint3d first = evalPoint(angles[0]);
  const GkGePoint3d second = found == 2 ? evalPoint(angles[1]) : first;
  for (const GkGePoint3d& point : {first, second}) {
    // An ellipse too large to evaluate overflows to points at infinity, which are no answer.
    const bool finite = std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
    if (!finite || !isOn(point, tol)) continue;
    (count == 0 ? point1 : point2) = point;
    ++count;
  }
  return count > 0;
}

bool GkGeEllipArc3dImpl::intersectWith(const GkGeLinearEnt3dImpl& line, int& count, GkGePoint3d& point1,
                                       GkGePoint3d& point2, const GkGeTol& tol) const {
  clear(count, point1, point2);
  if (std::abs(sweep_) <= 1e-10 || majorAxis_.isZeroLength(tol.equalVector()) ||
      minorAxis_.isZeroLength(tol.equalVector()) || hasNoExtent(*this, tol.equalVector()))
    return false;
  const GkGeVector3d planeNormal = normal();
  const GkGePoint3d start = line.pointOnLine();
  const GkGeVector3d direction = line.rawDirection();
  // A segment's points must lie on it; a line or a ray stands for its whole line, seen along the normal.
  const bool bounded = line.isKindOf(ZqGe::kLineSeg3d);
  const auto accept = [&](const GkGePoint3d& point) {
    if (!isOn(point, tol) || (bounded && !line.isOn(point, tol))) return;
    (count == 0 ? point1 : point2) = point;
    ++count;
  };

  const GkGeVector3d inPlane = direction - planeNormal * direction.dotProduct(planeNormal);
  if (inPlane.isZeroLength(tol.equalPoint())) {
    // Along the normal: the foot of the line in the ellipse's plane.
    accept(start - planeNormal * (start - centre_).dotProduct(planeNormal));
    return count > 0;
  }
  // The plane through the line perpendicular to the ellipse's plane.
  const GkGeVector3d across = inPlane.crossProduct(planeNormal).normal(GkGeContext::gTol);
  double angles[2];
  const int found = planeCrossingAngles(*this, start, across, tol, angles);
  for (int i = 0; i < found; ++i) accept(evalPoint(angles[i]));
  return count > 0;
}

namespace {

// `point` moved along `direction` onto the plane (origin, unit normal); the caller has checked that the direction
// crosses the plane.
GkGePoint3d alongOnto(const GkGePoint3d& point, const GkGeVector3d& direction, const GkGePoint3d& origin,
                      const GkGeVector3d& normal) {
  return point + direction * ((origin - point).dotProduct(normal) / direction.dotProduct(normal));
}

}  // namespace

GkGeEntity3d* GkGeEllipArc3dImpl::project(const GkGePlane& plane, const GkGeVector3d& direction,
                                          const GkGeTol& tol) const {
  const GkGePlanarEntImpl& target = plane.planarImpl();
  const GkGeVector3d planeNormal = target.normal().normal(GkGeContext::gTol);
  const GkGePoint3d origin = target.pointOnPlane();
  GkGePoint3d centreImage;
  if (!target.intersectRay(centre_, direction, centreImage, GkGeContext::gTol)) {
    GkGeContext::gErrorFunc(kGeNoIntersection);
    return nullptr;
  }
  const auto image = [&](const GkGePoint3d& p) { return alongOnto(p, direction, origin, planeNormal); };

  if (direction.isPerpendicularTo(normal(), tol)) {
    // Edge-on: the image is the segment between the extremes across the direction that lie within the arc.
    GkArray<double> extremes;
    tangentParams(direction, extremes);
    const GkGePoint3d start = image(startPoint());
    const GkGePoint3d end = image(endPoint());
    switch (extremes.length()) {
      case 0:
        return new GkGeLineSeg3d(start, end);
      case 1: {
        const GkGePoint3d turn = image(evalPoint(extremes[0]));
        return turn.distanceTo(end) <= turn.distanceTo(start) ? new GkGeLineSeg3d(start, turn)
                                                              : new GkGeLineSeg3d(turn, end);
      }
      default:
        return new GkGeLineSeg3d(image(evalPoint(extremes[0])), image(evalPoint(extremes[1])));
    }
  }

  // The images of the two semi-axes are conjugate semi-diameters of the image: each point keeps its parameter
  // (shifted by a quarter turn when the minor image is the longer and the two exchange roles).
  GkGeVector3d major = image(centre_ + majorAxis_ * majorRadius_) - centreImage;
  GkGeVector3d minor = image(centre_ + minorAxis_ * minorRadius_) - centreImage;
  if (!(minor.length() < major.length())) {
    const GkGeVector3d oldMajor = major;
    major = minor;
    minor = -oldMajor;
  }
  auto result = std::make_unique<GkGeEllipArc3d>(centreImage, major, minor, major.length(), minor.length());
  if (!isClosed(GkGeContext::gTol)) {
    double s = result->paramOf(image(startPoint()), GkGeContext::gTol);
    double e = result->paramOf(image(endPoint()), GkGeContext::gTol);
    if (s < 0.0) {
      s += 2 * std::numbers::pi;
      e += 2 * std::numbers::pi;
    }
    result->setAngles(s, e);
  }
  return result.release();
}

GkGeEntity3d* GkGeEllipArc3dImpl::orthoProject(const GkGePlane& plane, const GkGeTol& tol) const {
  return project(plane, plane.normal(), tol);
}

bool projectedIntersection(const GkGeEllipArc3dImpl& ellipse, const GkGeCurve3dImpl& arc, const GkGeLinearEnt3d& line,
                           const GkGeVector3d& direction, int& count, GkGePoint3d& onArc1, GkGePoint3d& onArc2,
                           GkGePoint3d& onLine1, GkGePoint3d& onLine2, const GkGeTol& tol,
                           GkGePoint3d (*ontoArc)(const GkGeCurve3dImpl&, const GkGePoint3d&)) {
  count = 0;
  onArc1 = onArc2 = onLine1 = onLine2 = GkGePoint3d();
  // Everything is seen in the plane through the origin across the direction.
  const GkGePlane screen(GkGePoint3d(), direction);
  GkGeEllipArc3dImpl full = ellipse;
  full.setAngles(0.0, 2 * std::numbers::pi);
  const std::unique_ptr<GkGeEntity3d> seen(full.project(screen, direction, tol));
  if (!seen || seen->type() != ZqGe::kEllipArc3d) return false;
  const GkGeEllipArc3dImpl& flat = static_cast<const GkGeEllipArc3dImpl&>(*seen->impl());

  // The line's image keeps the line's parameters: its points at 0 and 1 go to the image's points at 0 and 1.
  const GkGeVector3d screenNormal = screen.normal();
  const auto image = [&](const GkGePoint3d& p) { return alongOnto(p, direction, GkGePoint3d(), screenNormal); };
  const GkGePoint3d lineStart = image(line.evalPoint(0.0));
  const GkGeLine3dImpl lineImage(lineStart, image(line.evalPoint(1.0)));
  int found = 0;
  GkGePoint3d hits[2];
  flat.intersectWith(lineImage, found, hits[0], hits[1], tol);

  GkGePlane arcPlane;
  ellipse.getPlane(arcPlane);
  for (int k = 0; k < found; ++k) {
    GkGePoint3d behind;
    if (!arcPlane.planarImpl().intersectRay(hits[k], direction, behind, tol)) continue;
    const GkGePoint3d arcPoint = ontoArc(arc, behind);
    const GkGePoint3d linePoint = line.evalPoint(lineImage.paramOf(hits[k], tol));
    if (!arc.isOn(arcPoint, tol) || !line.isOn(linePoint, tol)) continue;
    (count == 0 ? onArc1 : onArc2) = arcPoint;
    (count == 0 ? onLine1 : onLine2) = linePoint;
    ++count;
  }
  return count > 0;
}

bool GkGeEllipArc3dImpl::projIntersectWith(const GkGeLinearEnt3d& line, const GkGeVector3d& direction, int& count,
                                           GkGePoint3d& onArc1, GkGePoint3d& onArc2, GkGePoint3d& onLine1,
                                           GkGePoint3d& onLine2, const GkGeTol& tol) const {
  return projectedIntersection(*this, *this, line, direction, count, onArc1, onArc2, onLine1, onLine2, tol,
                               [](const GkGeCurve3dImpl&, const GkGePoint3d& p) { return p; });
}

GkGePoint3d closestPointOfEllipseToPlane(const GkGeEllipArc3dImpl& ellipse, const GkGeCurve3dImpl& arc,
                                         const GkGePlanarEntImpl& plane, GkGePoint3d& onPlane, const GkGeTol& tol) {
  const auto answer = [&](const GkGePoint3d& p) {
    plane.projectPoint(p, onPlane, GkGeContext::gTol);
    return p;
  };
  const double a = std::abs(ellipse.majorRadius());
  const double b = std::abs(ellipse.minorRadius());
  const GkGePoint3d centre = ellipse.center();
  if (a <= tol.equalPoint() && b <= tol.equalPoint()) return answer(centre);
  const GkGeVector3d planeNormal = plane.normal().normal(GkGeContext::gTol);
  if (planeNormal.isParallelTo(ellipse.normal(), tol)) return answer(ellipse.startPoint());

  // Where the arc crosses the plane it touches it.
  double angles[2];
  const int crossings = planeCrossingAngles(ellipse, plane.pointOnPlane(), planeNormal, tol, angles);
  for (int k = 0; k < crossings; ++k) {
    const GkGePoint3d crossing = ellipse.evalPoint(angles[k]);
    if (!arc.isOn(crossing, tol)) continue;
    onPlane = crossing;
    return crossing;
  }
  // Else, when the whole ellipse stays on one side, its point nearest the plane if the arc holds it; otherwise
  // (also when only the rest of the ellipse crosses) the nearer end, as the distance to the plane changes steadily
  // with the angle from that point.
  const double alpha = ellipse.majorRadius() * ellipse.majorAxis().dotProduct(planeNormal);
  const double beta = ellipse.minorRadius() * ellipse.minorAxis().dotProduct(planeNormal);
  const double gamma = (centre - plane.pointOnPlane()).dotProduct(planeNormal);
  if (std::abs(gamma) > std::hypot(alpha, beta)) {
    const GkGePoint3d extreme = ellipse.evalPoint(std::atan2(beta, alpha) + (gamma > 0.0 ? std::numbers::pi : 0.0));
    if (arc.isOn(extreme, tol)) return answer(extreme);
  }
  const GkGePoint3d start = ellipse.startPoint();
  const GkGePoint3d end = ellipse.endPoint();
  return answer(std::abs(plane.signedDistanceTo(end)) < std::abs(plane.signedDistanceTo(start)) ? end : start);
}

GkGePoint3d GkGeEllipArc3dImpl::closestPointToPlanarEnt(const GkGePlanarEntImpl& plane, GkGePoint3d& onPlane,
                                                        const GkGeTol& tol) const {
  return closestPointOfEllipseToPlane(*this, *this, plane, onPlane, tol);
}
