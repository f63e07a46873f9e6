// The members of the exported value types that take an exported plane. The value types stand below the exported
// entities, so these are defined here, where the planes are seen.

#include <KvGe/ZqGeMatrix3d.h>
#include <KvGe/ZqGePlane.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <KvGe/GkError.h>

#include <bit>

#include "api/ZqGeEntity3dImp.h"
#include "foundation/context/GkGeErrorCode.h"
#include "foundation/values/GkGeMatrix3d.h"
#include "foundation/values/NamedPlaneCoordinates.h"
#include "platform/KvDiagnostics.h"

namespace {

// Which of the exported coordinate planes `plane` equals (by the entities' comparison), if any.
NamedPlane namedPlaneOf(const ZqGePlanarEnt& plane) {
  if (plane == ZqGePlane::kXYPlane) return NamedPlane::kXY;
  if (plane == ZqGePlane::kYZPlane) return NamedPlane::kYZ;
  if (plane == ZqGePlane::kZXPlane) return NamedPlane::kZX;
  return NamedPlane::kOther;
}

}  // namespace

ZqGePoint2d ZqGePoint3d::convert2d(const ZqGePlanarEnt& plane) const {
  return coordinatesOnNamedPlane(*this, namedPlaneOf(plane));
}

ZqGeVector2d ZqGeVector3d::convert2d(const ZqGePlanarEnt& plane) const {
  return coordinatesOnNamedPlane(*this, namedPlaneOf(plane));
}

double ZqGeVector3d::angleOnPlane(const ZqGePlanarEnt& plane) const {
  return namedPlaneOf(plane) == NamedPlane::kXY ? angleOnXYPlane(*this) : 0.0;
}

ZqGeMatrix3d ZqGeMatrix3d::mirroring(const ZqGePlane& plane) {
  try {
    const GkGePlane* held = plane.imp() != nullptr ? plane.imp()->plane() : nullptr;
    if (held == nullptr) throw GkError(kGeNotInitialized);
    return std::bit_cast<ZqGeMatrix3d>(GkGeMatrix3d::mirroring(*held));
  } catch (...) {
    kvDebugOutput("Error GkGeMatrix3d::mirroring");
    return kIdentity;
  }
}
