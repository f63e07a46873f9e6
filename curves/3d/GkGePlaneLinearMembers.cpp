// The members of the planes that need the 3D lines, and the value-type members that build lines. The planes are
// declared in foundation/entity/, which may not see the curves, so these are defined here; with them the planes'
// destructors (their key functions, so their virtual tables), their constructors and the constant planes.

#include <cmath>
#include <new>

#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLinearEnt3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlane.h"
#include "foundation/pool/GkGeStaticImpl.h"

// The planar entity's members that take a linear entity.

GkGePlanarEntImpl::~GkGePlanarEntImpl() = default;

bool GkGePlanarEntImpl::intersectLinearEnt(const GkGeLinearEnt3dImpl& line, GkGePoint3d& point,
                                           const GkGeTol& tol) const {
  const GkGePoint3d start = line.pointOnLine();
  const GkGeVector3d along = line.direction();
  const double rate = along.dotProduct(normal_);
  if (std::abs(rate) <= tol.equalPoint()) return false;
  point = start + along * ((origin_ - start).dotProduct(normal_) / rate);
  return line.isOn(point, tol);
}

GkGePoint3d GkGePlanarEntImpl::closestPointTo(const GkGeLinearEnt3dImpl& line, GkGePoint3d& pointOnLine,
                                              const GkGeTol& tol) const {
  GkGePoint3d crossing;
  if (intersectLinearEnt(line, crossing, tol)) {
    pointOnLine = crossing;
    return crossing;
  }
  // The entity stays on one side of the plane: its end nearer to the plane, or either end of one that runs
  // parallel to it.
  const GkGeInterval range = line.interval();
  const double lower = range.lowerBound();
  const double upper = range.upperBound();
  const double lowerDistance = std::abs(signedDistanceTo(line.evalPoint(lower)));
  const double upperDistance = std::abs(signedDistanceTo(line.evalPoint(upper)));
  pointOnLine = line.evalPoint(lowerDistance < upperDistance ? lower : upper);
  GkGePoint3d foot;
  projectPoint(pointOnLine, foot, GkGeContext::gTol);
  return foot;
}

bool GkGePlanarEntImpl::isParallelTo(const GkGeLinearEnt3dImpl& line, const GkGeTol& tol) const {
  return normal_.isPerpendicularTo(line.rawDirection().normal(tol), tol);
}

bool GkGePlanarEntImpl::isPerpendicularTo(const GkGeLinearEnt3d& line, const GkGeTol& tol) const {
  return normal_.isParallelTo(line.direction(), tol);
}

bool GkGePlanarEnt::intersectLinearEnt(const GkGeLinearEnt3d& line, GkGePoint3d& point, const GkGeTol& tol) const {
  return planarImpl().intersectLinearEnt(line.linearImpl(), point, tol);
}

bool GkGePlanarEnt::isPerpendicularTo(const GkGeLinearEnt3d& line, const GkGeTol& tol) const {
  return planarImpl().isPerpendicularTo(line, tol);
}

// The plane's constructors, copy and its intersection with another plane.

GkGePlaneImpl::GkGePlaneImpl() { setFromAxes(GkGePoint3d::kOrigin, GkGeVector3d::kXAxis, GkGeVector3d::kYAxis); }

GkGePlaneImpl::GkGePlaneImpl(const GkGePlaneImpl& other) : GkGePlanarEntImpl(other) {}

GkGePlaneImpl::GkGePlaneImpl(const GkGePoint3d& point, const GkGeVector3d& normal) { setFromNormal(point, normal); }

GkGePlaneImpl::GkGePlaneImpl(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis) {
  setFromAxes(origin, uAxis, vAxis);
}

GkGePlaneImpl::~GkGePlaneImpl() = default;

GkGeEntity3dImpl* GkGePlaneImpl::copy() const { return new GkGePlaneImpl(*this); }

bool GkGePlaneImpl::intersectWith(const GkGePlaneImpl& other, GkGeLine3d& line, const GkGeTol& tol) const {
  const GkGeVector3d direction = normal_.crossProduct(other.normal_);
  if (direction.isZeroLength(tol.equalVector())) return false;  // parallel planes
  // From this plane's origin along the in-plane direction that points across the line, to the other plane.
  const GkGeVector3d across = normal_.crossProduct(direction).normal(GkGeContext::gTol);
  const double reach = (other.origin_ - origin_).dotProduct(other.normal_) / across.dotProduct(other.normal_);
  line.set(origin_ + across * reach, direction);
  return true;
}

// The plane handle's constructors.

GkGePlane::GkGePlane() : GkGePlanarEnt(new GkGePlaneImpl) {}

GkGePlane::GkGePlane(const GkGePoint3d& origin, const GkGeVector3d& normal)
    : GkGePlanarEnt(new GkGePlaneImpl(origin, normal)) {}

GkGePlane::GkGePlane(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis)
    : GkGePlanarEnt(new GkGePlaneImpl(origin, uAxis, vAxis)) {}

// The constant planes.

namespace {

// The static object of one constant plane; it belongs to no pool. Its storage is never destroyed by itself: the
// handles that hold it are defined elsewhere, so they may be destroyed after anything of this file, and they must
// find it alive. `destroy` ends it explicitly, after the handles have let go.
class StaticPlaneSlot {
 public:
  GkGePlaneImpl* make(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis) {
    const GkGePlaneImpl prototype(origin, uAxis, vAxis);
    built_ = ::new (storage_) GkGeStaticImpl<GkGePlaneImpl>(prototype);
    return built_;
  }
  void destroy() noexcept {
    if (built_ != nullptr) built_->~GkGeStaticImpl<GkGePlaneImpl>();
    built_ = nullptr;
  }
  bool isBuilt() const noexcept { return built_ != nullptr; }

 private:
  alignas(GkGeStaticImpl<GkGePlaneImpl>) unsigned char storage_[sizeof(GkGeStaticImpl<GkGePlaneImpl>)] = {};
  GkGeStaticImpl<GkGePlaneImpl>* built_ = nullptr;
};

constinit StaticPlaneSlot gXYPlaneImpl;
constinit StaticPlaneSlot gYZPlaneImpl;
constinit StaticPlaneSlot gZXPlaneImpl;

}  // namespace

void GkGePlaneConstants::make() {
  if (gXYPlaneImpl.isBuilt()) return;
  const GkGePoint3d& origin = GkGePoint3d::kOrigin;
  GkGePlaneImpl* xy = gXYPlaneImpl.make(origin, GkGeVector3d::kXAxis, GkGeVector3d::kYAxis);
  GkGePlaneImpl* yz = gYZPlaneImpl.make(origin, GkGeVector3d::kYAxis, GkGeVector3d::kZAxis);
  GkGePlaneImpl* zx = gZXPlaneImpl.make(origin, GkGeVector3d::kZAxis, GkGeVector3d::kXAxis);
  xyPlane_.setImpl(xy);
  yzPlane_.setImpl(yz);
  zxPlane_.setImpl(zx);
}

void GkGePlaneConstants::destroy() noexcept {
  zxPlane_.setImpl(nullptr);
  yzPlane_.setImpl(nullptr);
  xyPlane_.setImpl(nullptr);
  gZXPlaneImpl.destroy();
  gYZPlaneImpl.destroy();
  gXYPlaneImpl.destroy();
}

// The value-type members that build a line: declared with the point and the matrix (foundation/values).

GkGePoint3d GkGePoint3d::project(const GkGePlane& plane, const GkGeVector3d& direction) const {
  const GkGeLine3dImpl line(*this, direction);
  GkGePoint3d result;
  if (!plane.planarImpl().intersectLinearEnt(line, result, GkGeContext::gTol)) {
    GkGeContext::gErrorFunc(kGeNoIntersection);
    return *this;
  }
  return result;
}

GkGeMatrix3d GkGeMatrix3d::mirroring(const GkGeLinearEnt3d& line) {
  return halfTurnAboutLine(line.pointOnLine(), line.linearImpl().rawDirection());
}
