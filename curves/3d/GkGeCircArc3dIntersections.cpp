// The circular arc's intersections with a plane, a straight curve and another circular arc.

#include <cmath>

#include "curves/3d/GkGeCircArc3dImpl.h"
#include "curves/3d/GkGeEllipArc3dIntersections.h"
#include "curves/3d/GkGeLinearEnt3dImpl.h"
#include "curves/3d/GkGeSphereImpl.h"
#include "foundation/entity/GkGePlanarEntImpl.h"
#include "foundation/entity/GkGePlane.h"

namespace {

// Keeps `point` as the next result when `accept` holds: the first kept goes to `point1`, the second to `point2`.
void keep(const GkGePoint3d& point, bool accept, int& count, GkGePoint3d& point1, GkGePoint3d& point2) {
  if (!accept) return;
  (count == 0 ? point1 : point2) = point;
  ++count;
}

void clear(int& count, GkGePoint3d& point1, GkGePoint3d& point2) {
  count = 0;
  point1 = GkGePoint3d();
  point2 = GkGePoint3d();
}

}  // namespace

bool GkGeCircArc3dImpl::intersectWith(const GkGePlanarEntImpl& plane, int& count, GkGePoint3d& point1,
                                      GkGePoint3d& point2, const GkGeTol& tol) const {
  clear(count, point1, point2);
  const GkGeVector3d planeNormal = plane.normal();
  if (planeNormal.isParallelTo(normal_, tol)) return false;

  // The in-plane direction towards the other plane, and the foot of the centre on the line common to both planes.
  // Moving along `towards` by s changes the distance to the plane by s * slope.
  const GkGeVector3d towards = (planeNormal - normal_ * planeNormal.dotProduct(normal_)).normal(GkGeContext::gTol);
  const double slope = towards.dotProduct(planeNormal);
  const double signedDistance = (centre_ - plane.pointOnPlane()).dotProduct(planeNormal);
  const double offset = -signedDistance / slope;
  const double r = std::abs(radius_);
  // A plane that only grazes the circle, within the tolerance, touches it.
  if (std::abs(offset) > r + tol.equalPoint()) return false;
  const double d = std::min(std::abs(offset), r);
  const double halfChord = std::sqrt(std::max(0.0, r * r - d * d));
  const GkGePoint3d foot = centre_ + towards * (offset < 0.0 ? -d : d);
  const GkGeVector3d along = normal_.crossProduct(towards);

  const GkGePoint3d first = foot + along * halfChord;
  const GkGePoint3d second = foot - along * halfChord;
  keep(first, isOn(first, tol), count, point1, point2);
  keep(second, isOn(second, tol), count, point1, point2);
  return count > 0;
}

bool GkGeCircArc3dImpl::intersectWith(const GkGeLinearEnt3dImpl& line, int& count, GkGePoint3d& point1,
                                      GkGePoint3d& point2, const GkGeTol& tol) const {
  clear(count, point1, point2);
  const GkGeSphereImpl sphere(std::abs(radius_), centre_);
  int found = 0;
  GkGePoint3d a, b;
  if (!sphere.intersectWith(line, found, a, b, tol)) return false;
  keep(a, found > 0 && isOn(a, tol) && line.isOn(a, tol), count, point1, point2);
  keep(b, found > 1 && isOn(b, tol) && line.isOn(b, tol), count, point1, point2);
  return count > 0;
}

bool GkGeCircArc3dImpl::intersectWith(const GkGeCircArc3dImpl& other, int& count, GkGePoint3d& point1,
                                      GkGePoint3d& point2, const GkGeTol& tol) const {
  clear(count, point1, point2);
  const double rA = std::abs(radius_);
  const double rB = std::abs(other.radius_);
  if (rA + rB + tol.equalPoint() < centre_.distanceTo(other.centre_)) return false;

  // In this circle's frame (x along the reference direction, z along the normal) the other arc's sphere meets this
  // plane in a circle of radius rho about (x, y); the common points of the two circles are the candidates.
  const GkGeVector3d xAxis = refVec_.normal(GkGeContext::gTol);
  const GkGeVector3d yAxis = normal_.crossProduct(xAxis);
  const GkGeVector3d offset = other.centre_ - centre_;
  const double x = offset.dotProduct(xAxis);
  const double y = offset.dotProduct(yAxis);
  const double z = offset.dotProduct(normal_);
  const bool parallelPlanes = normal_.isParallelTo(other.normal_, tol);

  const auto candidate = [&](double u, double v) {
    const GkGePoint3d point = centre_ + xAxis * u + yAxis * v;
    keep(point, isOn(point, tol) && other.isOn(point, tol), count, point1, point2);
  };
  if (rB >= std::abs(z)) {
    const double rho = std::sqrt(rB * rB - z * z);
    const double d2 = x * x + y * y;
    const bool concentric = d2 <= tol.equalVector() && std::abs(rA - rho) <= tol.equalVector();
    const auto compare = [](double a, double b, double t) { return a - b > t ? 1 : (a - b < -t ? -1 : 0); };
    const double t2 = 2 * tol.equalPoint();
    if (!concentric && compare(d2, (rA + rho) * (rA + rho), t2) <= 0 && compare(d2, (rA - rho) * (rA - rho), t2) >= 0) {
      if (d2 >= (rA + rho) * (rA + rho)) {
        candidate(x * rA / (rA + rho), y * rA / (rA + rho));
      } else if (d2 <= (rA - rho) * (rA - rho)) {
        candidate(x * rA / (rA - rho), y * rA / (rA - rho));
      } else {
        const double lambda = (1 + (rA * rA - rho * rho) / d2) / 2;
        const double mu = std::sqrt(std::max(0.0, rA * rA / d2 - lambda * lambda));
        candidate(lambda * x - mu * y, lambda * y + mu * x);
        candidate(lambda * x + mu * y, lambda * y - mu * x);
      }
    }
  }
  if (count > 0 || parallelPlanes) return count > 0;

  // Circles in different planes whose spheres coincide in this plane (the same sphere, cut by two planes): their
  // common points lie on the line common to the two planes. A tangency keeps its point once.
  const GkGePlane otherPlane(other.centre_, other.normal_);
  int onPlane = 0;
  GkGePoint3d a, b;
  if (!intersectWith(otherPlane.planarImpl(), onPlane, a, b, tol)) return false;
  keep(a, other.isOn(a, tol), count, point1, point2);
  keep(b, onPlane > 1 && other.isOn(b, tol) && !(count == 1 && point1.isEqualTo(b, tol)), count, point1, point2);
  return count > 0;
}

bool GkGeCircArc3dImpl::projIntersectWith(const GkGeLinearEnt3d& line, const GkGeVector3d& direction, int& count,
                                          GkGePoint3d& onArc1, GkGePoint3d& onArc2, GkGePoint3d& onLine1,
                                          GkGePoint3d& onLine2, const GkGeTol& tol) const {
  return projectedIntersection(GkGeEllipArc3dImpl(*this), *this, line, direction, count, onArc1, onArc2, onLine1,
                               onLine2, tol, [](const GkGeCurve3dImpl& curve, const GkGePoint3d& p) {
                                 const auto& arc = static_cast<const GkGeCircArc3dImpl&>(curve);
                                 const GkGeVector3d out = p - arc.center();
                                 return out.isZeroLength(GkGeContext::gTol.equalPoint())
                                            ? p
                                            : arc.center() + out * (std::abs(arc.radius()) / out.length());
                               });
}

GkGePoint3d GkGeCircArc3dImpl::closestPointToPlanarEnt(const GkGePlanarEntImpl& plane, GkGePoint3d& onPlane,
                                                       const GkGeTol& tol) const {
  return closestPointOfEllipseToPlane(GkGeEllipArc3dImpl(*this), *this, plane, onPlane, tol);
}
