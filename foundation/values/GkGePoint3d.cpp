#include "foundation/values/GkGePoint3d.h"

#include "foundation/values/GkGeMatrix3d.h"

constinit const GkGePoint3d GkGePoint3d::kOrigin{};

GkGePoint3d& GkGePoint3d::transformBy(const GkGeMatrix3d& m) { return *this = GkGeMatrix3d::multiplyPoint(m, *this); }

GkGePoint3d& GkGePoint3d::rotateBy(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre) {
  return transformBy(GkGeMatrix3d::rotation(angle, axis, centre));
}

// project(plane, direction) is defined with the 3D lines: it intersects a line through this point with the plane.
