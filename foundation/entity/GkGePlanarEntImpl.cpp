/*
 * Keeps a plane as an origin, two axes and a unit normal, and computes distances, projections,
 * parameters and intersections from them. Points and parameters are converted through the axes,
 * while distances, projections and coefficients use the stored normal, so the two must describe
 * the same plane. setFromAxes and setFromNormal write the whole frame together, and transformBy
 * goes through the first of them. reverseNormal changes the normal alone, which is why evaluation
 * and isNormalReversed go back to the axes for the direction.
 */
#include "foundation/entity/GkGePlanarEntImpl.h"

#include <algorithm>
#include <cmath>

#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/GkGePlanarEnt.h"

// The destructor and the members that take a linear entity are defined in curves/3d/GkGePlaneLinearMembers.cpp.

namespace {

// The unit normal of two axes; axes too short, or parallel, raise kGeInvalidInput and give the zero vector.
GkGeVector3d unitNormalOf(const GkGeVector3d& uAxis, const GkGeVector3d& vAxis) {
  // The context's tolerance decides here, since the setters that lead to this function take none
  // from their callers.
  const GkGeTol& tol = GkGeContext::gTol;
  if (uAxis.isZeroLength(tol.equalVector()) || vAxis.isZeroLength(tol.equalVector())) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return {};
  }
  // The axes are made unit first, so that the test for parallel axes does not depend on their lengths.
  const GkGeVector3d cross = uAxis.normal(tol).crossProduct(vAxis.normal(tol));
  // For unit axes this length is the sine of the angle between them. Axes (0.001, 0, 0) and (0,
  // 0.001, 0) give 1, where the product of the raw axes would have length 0.000001 and could pass
  // for parallel.
  if (cross.isZeroLength(tol.equalVector())) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return {};
  }
  return cross.normal(tol);
}

}  // namespace

bool GkGePlanarEntImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kPlanarEnt || GkGeSurfaceImpl::isKindOf(id);
}

ZqGe::EntityId GkGePlanarEntImpl::type() const { return ZqGe::kPlanarEnt; }

GkGeEntity3dImpl* GkGePlanarEntImpl::copy() const {
  return geNotImplemented("GkGePlanarEntImpl::copy", type(), nullptr);
}

// Compares the frames, not the sets of points: two planes that coincide but have different origins
// or axes are unequal here, though isCoplanarTo can accept them. The type test must come first, as
// it justifies the cast. The parameter intervals take no part.
bool GkGePlanarEntImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& plane = static_cast<const GkGePlanarEntImpl&>(other);
  return origin_.isEqualTo(plane.origin_, tol) && uAxis_.isEqualTo(plane.uAxis_, tol) &&
         vAxis_.isEqualTo(plane.vAxis_, tol) && normal_.isEqualTo(plane.normal_, tol);
}

GkGePlanarEntImpl& GkGePlanarEntImpl::transformBy(const GkGeMatrix3d& matrix) {
  GkGePoint3d origin = origin_;
  GkGeVector3d uAxis = uAxis_;
  GkGeVector3d vAxis = vAxis_;
  // The normal is rebuilt from the mapped axes instead of being mapped itself, so it stays
  // perpendicular to them under shear or uneven scaling. Mirroring the XY plane in z leaves both
  // axes alone, and the normal stays (0, 0, 1).
  setFromAxes(origin.transformBy(matrix), uAxis.transformBy(matrix), vAxis.transformBy(matrix));
  return *this;
}

bool GkGePlanarEntImpl::isOn(const GkGePoint3d& point, const GkGeTol& tol) const {
  // The tolerance is taken at the larger coordinate size of the two points, because the rounding
  // error of their difference grows with their coordinates.
  const double magnitude = std::max(point.largestCoordinate(), origin_.largestCoordinate());
  return std::abs(signedDistanceTo(point)) <= pointTolAt(tol, magnitude);
}

GkGePoint2d GkGePlanarEntImpl::paramOf(const GkGePoint3d& point, const GkGeTol&) const {
  // The foot of the point on the plane is origin + s u + t v with (s, t) the solution of the normal equations
  // [u.u u.v; u.v v.v] (s, t) = (w.u, w.v): dividing by u.u and v.v alone holds only for perpendicular axes.
  const GkGeVector3d w = point - origin_;
  const double uu = uAxis_.dotProduct(uAxis_);
  const double uv = uAxis_.dotProduct(vAxis_);
  const double vv = vAxis_.dotProduct(vAxis_);
  const double wu = w.dotProduct(uAxis_);
  const double wv = w.dotProduct(vAxis_);
  const double det = uu * vv - uv * uv;
  if (det == 0.0) return {};  // no frame yet: a planar entity that was never set
  // With origin 0, u = (1, 0, 0), v = (1, 1, 0) and the point (3, 2, 5): uu = 1, uv = 1, vv = 2,
  // wu = 3, wv = 5 and det = 1. That gives (1, 2), which evaluates to the foot (3, 2, 0).
  return {(wu * vv - uv * wv) / det, (uu * wv - uv * wu) / det};
}

// No flag records a reversal; the direction of the axes' product is worked out again on each call,
// so setting new axes also ends a reversal.
bool GkGePlanarEntImpl::isNormalReversed() const {
  const GkGeVector3d cross = uAxis_.crossProduct(vAxis_);
  ZqGe::ErrorCondition status = ZqGe::kOk;
  GkGeVector3d along = cross;
  along.normalize(0.0, status);
  return !normal_.isEqualTo(along, GkGeContext::gTol);
}

// The axes stay, so evalPoint and paramOf give the same answers as before, while signedDistanceTo
// and all four coefficients change sign.
GkGePlanarEntImpl& GkGePlanarEntImpl::reverseNormal() {
  normal_.negate();
  return *this;
}

void GkGePlanarEntImpl::getEnvelope(GkGeInterval& uInterval, GkGeInterval& vInterval) const {
  uInterval = uInterval_;
  vInterval = vInterval_;
}

bool GkGePlanarEntImpl::isClosedInU(const GkGeTol&) const { return false; }

bool GkGePlanarEntImpl::isClosedInV(const GkGeTol&) const { return false; }

GkGePoint3d GkGePlanarEntImpl::evalPoint(const GkGePoint2d& parameter, int, GkArray<GkGeVector3d>& derivatives,
                                         GkGeVector3d& normal) const {
  normal = isNormalReversed() ? -normal_ : normal_;
  ZqGe::ErrorCondition status = ZqGe::kOk;
  normal.normalize(0.0, status);
  derivatives.setLogicalLength(0);
  return evalPoint(parameter);
}

GkGePoint3d GkGePlanarEntImpl::evalPoint(const GkGePoint2d& parameter) const {
  return origin_ + uAxis_ * parameter.x + vAxis_ * parameter.y;
}

bool GkGePlanarEntImpl::projectPoint(const GkGePoint3d& point, GkGePoint3d& projected, const GkGeTol&) const {
  // The normal appears twice, so its sign does not matter, but it must have unit length. For the
  // plane z = 2 and the point (1, 1, 5) the product is -3, and the foot is (1, 1, 2).
  projected = point + normal_ * (origin_ - point).dotProduct(normal_);
  return true;
}

GkGePoint3d GkGePlanarEntImpl::closestPointTo(const GkGePlanarEntImpl& other, GkGePoint3d& pointOnOther,
                                              const GkGeTol& tol) const {
  double a = 0, b = 0, c = 0, dThis = 0;
  getCoefficients(a, b, c, dThis);
  const GkGeVector3d nThis(a, b, c);
  double dOther = 0;
  other.getCoefficients(a, b, c, dOther);
  const GkGeVector3d nOther(a, b, c);
  const double ee = nThis.dotProduct(nThis);
  const double ll = nOther.dotProduct(nOther);
  const double bb = nThis.dotProduct(nOther);
  // Both normals are unit vectors, so this is the squared sine of the angle between the planes,
  // and it nears zero as they become parallel. The divisions below depend on the test that
  // follows.
  const double m = ee * ll - bb * bb;
  if (std::abs(m) > tol.equalPoint()) {
    // The point of the line of intersection that lies in the span of the two normals, nearest the world origin.
    const double kThis = (ll * dThis - bb * dOther) / m;
    // For z = 2 and x = 3, dThis = -2, dOther = -3, bb = 0 and m = 1, so the factors are -2 and -3
    // and the common point is (3, 0, 2).
    const double kOther = (ee * dOther - bb * dThis) / m;
    const GkGePoint3d common = GkGePoint3d::kOrigin - (nThis * kThis + nOther * kOther);
    pointOnOther = common;
    return common;
  }
  const double distanceOfOther = std::abs(signedDistanceTo(other.pointOnPlane()));
  const double distanceOfThis = std::abs(other.signedDistanceTo(origin_));
  if (distanceOfOther - distanceOfThis < -tol.equalPoint()) {
    other.projectPoint(origin_, pointOnOther, GkGeContext::gTol);
    return origin_;
  }
  pointOnOther = other.pointOnPlane();
  GkGePoint3d result;
  projectPoint(pointOnOther, result, GkGeContext::gTol);
  return result;
}

bool GkGePlanarEntImpl::isParallelTo(const GkGePlanarEntImpl& other, const GkGeTol& tol) const {
  return normal_.isParallelTo(other.normal(), tol);
}

bool GkGePlanarEntImpl::isPerpendicularTo(const GkGePlanarEnt& other, const GkGeTol& tol) const {
  return normal_.isPerpendicularTo(other.normal(), tol);
}

bool GkGePlanarEntImpl::isCoplanarTo(const GkGePlanarEnt& other, const GkGeTol& tol) const {
  if (!normal_.isParallelTo(other.normal(), tol)) return false;
  // Once the normals are parallel, one point of the other plane settles the matter. The bound is
  // the plain point tolerance, not scaled by coordinate size as in isOn.
  return std::abs((origin_ - other.pointOnPlane()).dotProduct(normal_)) <= tol.equalPoint();
}

// The points come in the order that GkGePlaneImpl::set takes them, so passing them back restores
// the axes, up to rounding, but not a reversed normal.
void GkGePlanarEntImpl::get(GkGePoint3d& uPoint, GkGePoint3d& origin, GkGePoint3d& vPoint) const {
  uPoint = origin_ + uAxis_;
  origin = origin_;
  vPoint = origin_ + vAxis_;
}

void GkGePlanarEntImpl::get(GkGePoint3d& origin, GkGeVector3d& uAxis, GkGeVector3d& vAxis) const {
  origin = origin_;
  uAxis = uAxis_;
  vAxis = vAxis_;
}

GkGePoint3d GkGePlanarEntImpl::pointOnPlane() const { return origin_; }

GkGeVector3d GkGePlanarEntImpl::normal() const { return normal_; }

void GkGePlanarEntImpl::getCoefficients(double& a, double& b, double& c, double& d) const {
  a = normal_.x;
  b = normal_.y;
  c = normal_.z;
  // With this sign, a x + b y + c z + d equals signedDistanceTo for the point (x, y, z).
  d = -normal_.dotProduct(origin_.asVector());
}

void GkGePlanarEntImpl::getCoordSystem(GkGePoint3d& origin, GkGeVector3d& axis1, GkGeVector3d& axis2) const {
  const GkGeVector3d unitU = uAxis_.normal(GkGeContext::gTol);
  origin = origin_;
  axis1 = unitU;
  // Built from the normal rather than from vAxis_, so the two axes and the normal form a
  // right-handed perpendicular frame even when the stored axes are skew.
  // GkGeMatrix3d::setToPlaneToWorld builds its matrix from this frame. After reverseNormal this
  // axis turns round as well.
  axis2 = normal_.crossProduct(unitU);
}

GkGePlanarEntImpl& GkGePlanarEntImpl::setEnvelope(const GkGeInterval& uInterval, const GkGeInterval& vInterval) {
  uInterval_ = uInterval;
  vInterval_ = vInterval;
  return *this;
}

double GkGePlanarEntImpl::signedDistanceTo(const GkGePoint3d& point) const {
  return (point - origin_).dotProduct(normal_);
}

bool GkGePlanarEntImpl::intersectRay(const GkGePoint3d& point, const GkGeVector3d& direction, GkGePoint3d& result,
                                     const GkGeTol& tol) const {
  const double rate = normal_.dotProduct(direction);
  // The rate grows with the length of the direction, so a very short direction also counts as
  // parallel. The result is not written in that case.
  if (std::abs(rate) < tol.equalVector()) return false;
  // For the plane z = 2, the point (0, 0, 6) and the direction (1, 0, -2), the rate is -2 and the
  // factor -4 / -2 = 2, which gives (2, 0, 2).
  result = point + direction * ((origin_ - point).dotProduct(normal_) / rate);
  return true;
}

void GkGePlanarEntImpl::setFromAxes(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis) {
  origin_ = origin;
  uAxis_ = uAxis;
  vAxis_ = vAxis;
  normal_ = unitNormalOf(uAxis, vAxis);
}

void GkGePlanarEntImpl::setFromNormal(const GkGePoint3d& point, const GkGeVector3d& normal) {
  origin_ = point;
  const GkGeVector3d unitNormal = normal.normal(GkGeContext::gTol);
  normal_ = unitNormal;
  uAxis_ = normal.perpVector();
  // The unscaled normal is used, so for (0, 0, 2) this axis has length 2 and one step in t moves
  // two units. uAxis_ x vAxis_ still points along the normal, so the plane does not count as
  // reversed.
  vAxis_ = normal.crossProduct(uAxis_);
}
