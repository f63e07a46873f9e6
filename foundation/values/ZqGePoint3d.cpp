/*
 * Implements comparison, transformation and rotation of exported 3D points. The tolerance test is
 * shared with the 2D points through ZqGeValueRules, and the arithmetic of transforms and rotations
 * is the kernel's, reached by bit copies in both directions.
 */
#include <KvGe/ZqGeMatrix3d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>

#include <bit>
#include <cstddef>

#include "foundation/values/GkGeMatrix3d.h"
#include "foundation/values/GkGePoint3d.h"
#include "foundation/values/ZqGeValueRules.h"

// The bit copies below match coordinates by position, so each of x, y and z must have the same
// offset in both types.
static_assert(sizeof(ZqGePoint3d) == sizeof(GkGePoint3d) && alignof(ZqGePoint3d) == alignof(GkGePoint3d));
static_assert(offsetof(ZqGePoint3d, x) == offsetof(GkGePoint3d, x) &&
              offsetof(ZqGePoint3d, y) == offsetof(GkGePoint3d, y) &&
              offsetof(ZqGePoint3d, z) == offsetof(GkGePoint3d, z));

constinit const ZqGePoint3d ZqGePoint3d::kOrigin{};

// Simply drops z, whatever its value: (1, 2, 3) gives (1, 2).
ZqGePoint2d ZqGePoint3d::convertXYPlanar2d() const { return {x, y}; }

// convert2d compares its argument with the exported planes, so it is defined with them.

bool ZqGePoint3d::isEqualTo(const ZqGePoint3d& p, const ZqGeTol& tol) const {
  return ZqGeValueRules::isWithinEqualPoint(distanceTo(p), tol);
}

// Uses the global tolerance, so two points that compare equal may still differ slightly in their
// coordinates.
bool ZqGePoint3d::operator==(const ZqGePoint3d& p) const { return isEqualTo(p, ZqGeContext::gTol); }

bool ZqGePoint3d::operator!=(const ZqGePoint3d& p) const { return !(*this == p); }

ZqGePoint3d& ZqGePoint3d::transformBy(const ZqGeMatrix3d& matrix) { return setToProduct(matrix, *this); }

// transformBy passes this same point as `p`; that works because the kernel multiplies copies and
// the assignment comes last.
ZqGePoint3d& ZqGePoint3d::setToProduct(const ZqGeMatrix3d& matrix, const ZqGePoint3d& p) {
  const GkGePoint3d image =
      GkGeMatrix3d::multiplyPoint(std::bit_cast<GkGeMatrix3d>(matrix), std::bit_cast<GkGePoint3d>(p));
  return *this = std::bit_cast<ZqGePoint3d>(image);
}

ZqGePoint3d operator*(const ZqGeMatrix3d& matrix, const ZqGePoint3d& p) {
  ZqGePoint3d image;
  return image.setToProduct(matrix, p);
}

// Turns a copy and assigns it back. The centre is copied too before anything changes, so a point
// may be given as its own centre.
ZqGePoint3d& ZqGePoint3d::rotateBy(double angle, const ZqGeVector3d& axis, const ZqGePoint3d& centre) {
  GkGePoint3d image = std::bit_cast<GkGePoint3d>(*this);
  image.rotateBy(angle, std::bit_cast<GkGeVector3d>(axis), std::bit_cast<GkGePoint3d>(centre));
  return *this = std::bit_cast<ZqGePoint3d>(image);
}

ZqGePoint3d ZqGePoint3d::project(const ZqGePlane& /*plane*/, const ZqGeVector3d& /*direction*/) const { return {}; }

ZqGePoint3d ZqGePoint3d::orthoProject(const ZqGePlane& /*plane*/) const { return {}; }

ZqGePoint3d& ZqGePoint3d::mirror(const ZqGePlane& /*plane*/) { return *this; }
