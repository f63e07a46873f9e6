// The circular arc's intersections with a plane, a straight curve and another circular arc.

#include <cmath>
#include <memory>

#include "curves/3d/GkGeCircArc3dImpl.h"
#include "curves/3d/GkGeEllipArc3dIntersections.h"
#include "curves/3d/GkGeLinearEnt3dImpl.h"
#include "curves/3d/GkGeSphereImpl.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGeCurve3d.h"
#include "foundation/entity/GkGePlanarEntImpl.h"
#include "foundation/entity/GkGePlane.h"

namespace {

// Keeps `point` as the next result when `accept` holds: the first kept goes to `point1`, the second to `point2`.
// Keeps an accepted point that is finite: circles too large to square overflow to points at infinity, which are no
// answer.
void keep(const GkGePoint3d& point, bool accept, int& count, GkGePoint3d& point1, GkGePoint3d& point2) {
  if (!accept || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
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
  // Scaled by the radius, so that circles too large to square keep their points.
  const double ratio = r > 0.0 ? d / r : 0.0;
  const double halfChord = r * std::sqrt(std::max(0.0, (1.0 - ratio) * (1.0 + ratio)));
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
  // A point of the sphere's line is placed along it only to the rounding of the circle's centre and radius, which for
  // a circle far larger than a segment or a ray may exceed their length: an accepted point is the straight curve's
  // own point nearest to it.
  keep(line.closestPointTo(a, tol), found > 0 && isOn(a, tol) && line.isOn(a, tol), count, point1, point2);
  keep(line.closestPointTo(b, tol), found > 1 && isOn(b, tol) && line.isOn(b, tol), count, point1, point2);
  return count > 0;
}

bool GkGeCircArc3dImpl::intersectWith(const GkGeCircArc3dImpl& other, int& count, GkGePoint3d& point1,
                                      GkGePoint3d& point2, const GkGeTol& tol) const {
  // The common points are placed on the circle whose coordinates resolve them better: one far from the origin or
  // large knows its points only to the rounding of its centre and radius, which may exceed the other circle's size.
  const auto reach = [](const GkGeCircArc3dImpl& arc) {
    return arc.centre_.largestCoordinate() + std::abs(arc.radius_);
  };
  if (reach(other) < reach(*this)) return other.intersectWith(*this, count, point1, point2, tol);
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

  // A candidate in this circle's plane, put on the circle itself: where the other circle is much larger, the offsets
  // along its centre line carry its rounding.
  const auto candidate = [&](double u, double v) {
    const double length = std::hypot(u, v);
    const double onCircle = length > 0.0 ? rA / length : 1.0;
    const GkGePoint3d point = centre_ + xAxis * (u * onCircle) + yAxis * (v * onCircle);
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

namespace {

// Below this a fillet radius is not taken as positive, and a reference point this far behind a side counts as on it.
constexpr double kFilletEps = 1e-10;

// The point of `arc`'s circle in the direction of `towards` from its centre.
GkGePoint3d footOnCircle(const GkGeCircArc3dImpl& arc, const GkGePoint3d& towards) {
  return arc.center() + (towards - arc.center()).normal(GkGeContext::gTol) * std::abs(arc.radius());
}

// True when the angle of `point` lies within the arc's range.
bool inAngularRange(const GkGeCircArc3dImpl& arc, const GkGePoint3d& point) {
  GkGeInterval range(1e-12);
  arc.getInterval(range);
  const double angle = arc.paramOf(point, GkGeContext::gTol);
  return angle >= range.lowerBound() - range.tolerance() && angle <= range.upperBound() + range.tolerance();
}

// Sets `fillet` to the circle about `centre` of `radius` from `from` to `to` the short way round `normal`.
void setShortArc(GkGeCircArc3dImpl& fillet, const GkGePoint3d& centre, GkGeVector3d normal, double radius,
                 const GkGePoint3d& from, const GkGePoint3d& to) {
  const GkGeVector3d u = (from - centre).normal(GkGeContext::gTol);
  const GkGeVector3d w = (to - centre).normal(GkGeContext::gTol);
  double sweep = std::atan2(u.crossProduct(w).dotProduct(normal), u.dotProduct(w));
  if (sweep < 0.0) {
    normal = -normal;
    sweep = -sweep;
  }
  fillet.set(centre, normal, u, radius, 0.0, sweep);
}

// A copy of the straight curve moved by `offset`.
std::unique_ptr<GkGeLinearEnt3dImpl, void (*)(GkGeLinearEnt3dImpl*)> movedCopy(const GkGeLinearEnt3dImpl& line,
                                                                               const GkGeVector3d& offset) {
  auto* copy = static_cast<GkGeLinearEnt3dImpl*>(line.copy());
  copy->translateBy(offset);
  return {copy, [](GkGeLinearEnt3dImpl* p) { p->destroy(); }};
}

// The fillet of `radius` inside both of two coplanar arcs, from `a` to `b`, touching them nearest the points at
// `param1` and `param2` within their ranges; the parameters become those of the touching points.
bool filletBetweenArcs(GkGeCircArc3dImpl& fillet, const GkGeCircArc3dImpl& a, const GkGeCircArc3dImpl& b, double radius,
                       double& param1, double& param2) {
  const GkGeTol& tol = GkGeContext::gTol;
  // The centres of fillets inside both arcs lie on both circles shrunk by the radius.
  const double inward = radius > kFilletEps ? -radius : radius;
  const GkGeCircArc3dImpl shrunkA(a.center(), a.normal(), std::abs(a.radius()) + inward);
  const GkGeCircArc3dImpl shrunkB(b.center(), b.normal(), std::abs(b.radius()) + inward);
  int count = 0;
  GkGePoint3d centres[2];
  shrunkA.intersectWith(shrunkB, count, centres[0], centres[1], tol);
  const GkGePoint3d ref1 = a.evalPoint(param1);
  const GkGePoint3d ref2 = b.evalPoint(param2);
  int best = -1;
  double bestScore = 0.0;
  for (int k = 0; k < count; ++k) {
    const GkGePoint3d t1 = footOnCircle(a, centres[k]);
    const GkGePoint3d t2 = footOnCircle(b, centres[k]);
    if (!inAngularRange(a, t1) || !inAngularRange(b, t2)) continue;
    const double score = t1.distanceTo(ref1) + t2.distanceTo(ref2);
    if (best < 0 || score < bestScore) {
      best = k;
      bestScore = score;
    }
  }
  if (best < 0) return false;
  const GkGePoint3d t1 = footOnCircle(a, centres[best]);
  const GkGePoint3d t2 = footOnCircle(b, centres[best]);
  setShortArc(fillet, centres[best], a.normal(), std::abs(inward), t1, t2);
  param1 = a.paramOf(t1, tol);
  param2 = b.paramOf(t2, tol);
  return true;
}

// The fillet of radius `r` between an arc and a straight curve in its plane, on the side of the straight curve where
// the arc's centre lies, from the first curve to the second (`arcFirst` says which the arc is); the centre nearest
// the straight curve's point at `lineParam` wins. The parameters become those of the touching points.
bool filletBetweenArcAndLine(GkGeCircArc3dImpl& fillet, const GkGeCircArc3dImpl& arc, const GkGeLinearEnt3dImpl& line,
                             bool arcFirst, double r, double& arcParam, double& lineParam) {
  const GkGeTol& tol = GkGeContext::gTol;
  if (!arc.normal().isPerpendicularTo(line.direction(), tol)) return false;
  // The side of the straight curve where the arc's centre lies.
  GkGeVector3d side = arc.normal().crossProduct(line.direction()).normal(tol);
  if ((arc.center() - line.pointOnLine()).dotProduct(side) < -kFilletEps) side = -side;
  const double d = arc.center().distanceTo(line.closestPointTo(arc.center(), tol));
  const double rArc = std::abs(arc.radius());
  const GkGeCircArc3dImpl offsetCircle(arc.center(), arc.normal(), d > r ? rArc - r : rArc + r);
  const auto offsetLine = movedCopy(line, side * r);
  int count = 0;
  GkGePoint3d centres[2];
  offsetCircle.intersectWith(*offsetLine, count, centres[0], centres[1], tol);
  const GkGePoint3d ref = line.evalPoint(lineParam);
  int best = -1;
  for (int k = 0; k < count; ++k) {
    if (!inAngularRange(arc, footOnCircle(arc, centres[k]))) continue;
    if (best < 0 || centres[k].distanceTo(ref) < centres[best].distanceTo(ref)) best = k;
  }
  if (best < 0) return false;
  const GkGePoint3d onArc = footOnCircle(arc, centres[best]);
  const GkGePoint3d onLine = centres[best] - side * r;
  setShortArc(fillet, centres[best], arc.normal(), r, arcFirst ? onArc : onLine, arcFirst ? onLine : onArc);
  arcParam = arc.paramOf(onArc, tol);
  lineParam = line.paramOf(onLine, tol);
  return true;
}

// The fillet of radius `r` between two crossing straight curves, in the quarter of their points at `param1` and
// `param2`, from `a` to `b`; the parameters become those of the touching points.
bool filletBetweenLines(GkGeCircArc3dImpl& fillet, const GkGeLinearEnt3dImpl& a, const GkGeLinearEnt3dImpl& b, double r,
                        double& param1, double& param2) {
  const GkGeTol& tol = GkGeContext::gTol;
  if (a.isParallelTo(b, tol)) return false;
  const GkGeVector3d da = a.direction();
  const GkGeVector3d db = b.direction();
  const GkGeVector3d n = da.crossProduct(db).normal(tol);
  GkGeVector3d va = da.crossProduct(n).normal(tol);
  GkGeVector3d vb = db.crossProduct(n).normal(tol);
  // Both offsets point into the quarter of the two reference points.
  const GkGePoint3d qa = a.evalPoint(param1);
  const GkGePoint3d qb = b.evalPoint(param2);
  if ((qb - qa).dotProduct(va) < -kFilletEps) va = -va;
  if ((qa - qb).dotProduct(vb) < -kFilletEps) vb = -vb;
  GkGePoint3d centre;
  if (!movedCopy(a, va * r)->intersectWith(*movedCopy(b, vb * r), centre, tol)) return false;
  const GkGePoint3d ta = centre - va * r;
  const GkGePoint3d tb = centre - vb * r;
  if (!a.isOn(ta, tol) || !b.isOn(tb, tol)) return false;
  setShortArc(fillet, centre, n, r, ta, tb);
  param1 = a.paramOf(ta, tol);
  param2 = b.paramOf(tb, tol);
  return true;
}

}  // namespace

GkGeCircArc3dImpl& GkGeCircArc3dImpl::setTangentToCurves(const GkGeCurve3d& curve1, const GkGeCurve3d& curve2,
                                                         double radius, double& param1, double& param2, bool& success) {
  const bool arc1 = curve1.isKindOf(ZqGe::kCircArc3d);
  const bool arc2 = curve2.isKindOf(ZqGe::kCircArc3d);
  const bool line1 = curve1.isKindOf(ZqGe::kLinearEnt3d);
  const bool line2 = curve2.isKindOf(ZqGe::kLinearEnt3d);
  const auto arcOf = [](const GkGeCurve3d& curve) -> const auto& {
    return static_cast<const GkGeCircArc3dImpl&>(*curve.impl());
  };
  const auto lineOf = [](const GkGeCurve3d& curve) -> const auto& {
    return static_cast<const GkGeLinearEnt3dImpl&>(*curve.impl());
  };

  success = false;
  if (arc1 && arc2) {
    GkGePlane common;
    success = arcOf(curve1).isCoplanarWith(curve2, common, GkGeContext::gTol) &&
              filletBetweenArcs(*this, arcOf(curve1), arcOf(curve2), radius, param1, param2);
  } else if (arc1 && line2) {
    success = filletBetweenArcAndLine(*this, arcOf(curve1), lineOf(curve2), true, std::abs(radius), param1, param2);
  } else if (line1 && arc2) {
    success = filletBetweenArcAndLine(*this, arcOf(curve2), lineOf(curve1), false, std::abs(radius), param2, param1);
  } else if (line1 && line2) {
    success = filletBetweenLines(*this, lineOf(curve1), lineOf(curve2), std::abs(radius), param1, param2);
  }
  return *this;
}
