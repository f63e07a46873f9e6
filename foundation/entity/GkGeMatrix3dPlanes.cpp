// The members of the kernel's 3D matrix that take a plane. The matrix is a value type below the planes, so these are
// defined here, where the planes are seen.

#include "foundation/entity/GkGePlane.h"
#include "foundation/values/GkGeMatrix3d.h"

GkGeMatrix3d& GkGeMatrix3d::setToPlaneToWorld(const GkGePlane& plane) {
  GkGePoint3d origin;
  GkGeVector3d axis1;
  GkGeVector3d axis2;
  plane.getCoordSystem(origin, axis1, axis2);
  return setCoordSystem(origin, axis1, axis2, plane.normal());
}

GkGeMatrix3d GkGeMatrix3d::planeToWorld(const GkGePlane& plane) {
  GkGeMatrix3d result;
  result.setToPlaneToWorld(plane);
  return result;
}

GkGeMatrix3d& GkGeMatrix3d::setToWorldToPlane(const GkGePlane& plane) {
  *this = planeToWorld(plane).inverse();
  return *this;
}

GkGeMatrix3d GkGeMatrix3d::worldToPlane(const GkGePlane& plane) { return planeToWorld(plane).inverse(); }

GkGeMatrix3d GkGeMatrix3d::mirroring(const GkGePlane& plane) {
  // The constant planes are known by their address and get exact matrices; any other plane, even one equal to a
  // constant, goes the general way.
  GkGeMatrix3d result;
  if (&plane == &GkGePlane::kXYPlane) {
    result(2, 2) = -1.0;
  } else if (&plane == &GkGePlane::kYZPlane) {
    result(0, 0) = -1.0;
  } else if (&plane == &GkGePlane::kZXPlane) {
    result(1, 1) = -1.0;
  } else {
    result = mirroringInPlane(plane.pointOnPlane(), plane.normal());
  }
  return result;
}

GkGeMatrix3d& GkGeMatrix3d::setToMirroring(const GkGePlane& plane) {
  *this = mirroring(plane);
  return *this;
}
