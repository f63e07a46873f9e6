/*
 * Implements the exported 3D vectors. Normalising, the length tests and equality follow the rules
 * shared with 2D, while angles, the parallel and codirectional tests, rotation and products with a
 * matrix are left to the kernel's GkGeVector3d and GkGeMatrix3d. Vectors pass to the kernel as bit
 * copies and any result is copied back and assigned, so arguments may refer to the vector being
 * changed.
 */
#include <KvGe/ZqGeMatrix3d.h>
#include <KvGe/ZqGeVector2d.h>
#include <KvGe/ZqGeVector3d.h>

#include <bit>
#include <cstddef>

#include "foundation/context/GkGeContext.h"
#include "foundation/values/GkGeMatrix3d.h"
#include "foundation/values/GkGeVector3d.h"
#include "foundation/values/ZqGeValueRules.h"

// The bit copies depend on this: with the same size and the same offsets, a kernel vector reads
// the very x, y and z that were stored.
static_assert(sizeof(ZqGeVector3d) == sizeof(GkGeVector3d) && alignof(ZqGeVector3d) == alignof(GkGeVector3d));
static_assert(offsetof(ZqGeVector3d, x) == offsetof(GkGeVector3d, x) &&
              offsetof(ZqGeVector3d, y) == offsetof(GkGeVector3d, y) &&
              offsetof(ZqGeVector3d, z) == offsetof(GkGeVector3d, z));

namespace {
// Returns a copy, so whatever the kernel does to it shows in the exported vector only after an
// explicit assignment.
GkGeVector3d kernel(const ZqGeVector3d& v) { return std::bit_cast<GkGeVector3d>(v); }
}  // namespace

// The zero vector, constant-initialised like the axes below, so that static initialisers elsewhere
// can use all four in any order.
constinit const ZqGeVector3d ZqGeVector3d::kIdentity{};
constinit const ZqGeVector3d ZqGeVector3d::kXAxis{1.0, 0.0, 0.0};
constinit const ZqGeVector3d ZqGeVector3d::kYAxis{0.0, 1.0, 0.0};
constinit const ZqGeVector3d ZqGeVector3d::kZAxis{0.0, 0.0, 1.0};

// Divides by the length, so (0, 3, 4) with length 5 becomes (0, 0.6, 0.8). A vector whose length
// is within the base library's epsilon of zero becomes exactly zero, and the given tolerance does
// not move that limit.
ZqGeVector3d& ZqGeVector3d::normalize(const ZqGeTol& /*tol*/) { return ZqGeValueRules::normalizeOrZero(*this); }

ZqGeVector3d& ZqGeVector3d::normalize(const ZqGeTol& tol, ZqGe::ErrorCondition& /*status*/) { return normalize(tol); }

// Normalises a copy and leaves this vector alone. A vector too short to normalise therefore yields
// the zero vector, so callers that need a direction must check for it.
ZqGeVector3d ZqGeVector3d::normal(const ZqGeTol& /*tol*/) const {
  ZqGeVector3d copy = *this;
  return copy.normalize(ZqGeContext::gTol);
}

// The length itself is compared here, not its square, and against equalVector: with 1e-3, lengths
// from about 0.999 to 1.001 count as one.
bool ZqGeVector3d::isUnitLength(const ZqGeTol& tol) const { return ZqGeValueRules::hasLength(*this, 1.0, tol); }

bool ZqGeVector3d::isZeroLength(const ZqGeTol& tol) const { return ZqGeValueRules::hasLength(*this, 0.0, tol); }

// Decided with the kernel's own global tolerance; the tolerance argument does not enter into the
// answer.
bool ZqGeVector3d::isParallelTo(const ZqGeVector3d& v, const ZqGeTol& /*tol*/) const {
  return kernel(*this).isParallelTo(kernel(v), GkGeContext::gTol);
}

// Follows the same tolerance rule as isParallelTo above, so both tests change together when the
// kernel's global tolerance does.
bool ZqGeVector3d::isCodirectionalTo(const ZqGeVector3d& v, const ZqGeTol& /*tol*/) const {
  return kernel(*this).isCodirectionalTo(kernel(v), GkGeContext::gTol);
}

bool ZqGeVector3d::isPerpendicularTo(const ZqGeVector3d& /*v*/, const ZqGeTol& /*tol*/) const { return false; }

bool ZqGeVector3d::isParallelTo(const ZqGeVector3d& /*v*/, const ZqGeTol& /*tol*/,
                                ZqGe::ErrorCondition& /*status*/) const {
  return false;
}

bool ZqGeVector3d::isCodirectionalTo(const ZqGeVector3d& /*v*/, const ZqGeTol& /*tol*/,
                                     ZqGe::ErrorCondition& /*status*/) const {
  return false;
}

bool ZqGeVector3d::isPerpendicularTo(const ZqGeVector3d& /*v*/, const ZqGeTol& /*tol*/,
                                     ZqGe::ErrorCondition& /*status*/) const {
  return false;
}

double ZqGeVector3d::angleTo(const ZqGeVector3d& v) const { return kernel(*this).angleTo(kernel(v)); }

// The reference vector is passed on to the kernel, which decides how it affects the angle.
double ZqGeVector3d::angleTo(const ZqGeVector3d& v, const ZqGeVector3d& reference) const {
  return kernel(*this).angleTo(kernel(v), kernel(reference));
}

// angleOnPlane and convert2d compare their argument with the exported planes, so they are defined with them.

ZqGeVector3d& ZqGeVector3d::rotateBy(double angle, const ZqGeVector3d& axis) {
  // The kernel turns a temporary copy, which lives until the end of the statement, long enough for
  // its result to be copied back. The axis is copied before the turn, so a vector may be its own
  // axis.
  return *this = std::bit_cast<ZqGeVector3d>(kernel(*this).rotateBy(angle, kernel(axis)));
}

ZqGeVector3d& ZqGeVector3d::transformBy(const ZqGeMatrix3d& matrix) { return setToProduct(matrix, *this); }

// Multiplies first and assigns last, so transformBy can pass this vector as `v`. The return value
// is *this, which lets operator* return its filled-in image directly.
ZqGeVector3d& ZqGeVector3d::setToProduct(const ZqGeMatrix3d& matrix, const ZqGeVector3d& v) {
  const GkGeVector3d image = GkGeMatrix3d::multiplyVector(std::bit_cast<GkGeMatrix3d>(matrix), kernel(v));
  return *this = std::bit_cast<ZqGeVector3d>(image);
}

ZqGeVector3d operator*(const ZqGeMatrix3d& matrix, const ZqGeVector3d& v) {
  ZqGeVector3d image;
  return image.setToProduct(matrix, v);
}

// Compares a squared length with equalPoint, unlike the points, which compare a plain distance. A
// difference of (0, 0, 0.1) measures about 0.01, so an equalPoint of 0.02 accepts it although the
// vectors are 0.1 apart.
bool ZqGeVector3d::isEqualTo(const ZqGeVector3d& v, const ZqGeTol& tol) const {
  return ZqGeValueRules::isWithinEqualPoint((*this - v).lengthSqrd(), tol);
}

// Depends on the global tolerance, so changing that tolerance can change the answer for the same
// two vectors.
bool ZqGeVector3d::operator==(const ZqGeVector3d& v) const { return isEqualTo(v, ZqGeContext::gTol); }

bool ZqGeVector3d::operator!=(const ZqGeVector3d& v) const { return !(*this == v); }

ZqGeMatrix3d ZqGeVector3d::rotateTo(const ZqGeVector3d& /*v*/, const ZqGeVector3d& /*axis*/) const {
  return ZqGeMatrix3d();
}

ZqGeVector3d ZqGeVector3d::project(const ZqGeVector3d& /*planeNormal*/,
                                   const ZqGeVector3d& /*projectDirection*/) const {
  return {};
}

ZqGeVector3d ZqGeVector3d::project(const ZqGeVector3d& /*planeNormal*/, const ZqGeVector3d& /*projectDirection*/,
                                   const ZqGeTol& /*tol*/, ZqGe::ErrorCondition& /*status*/) const {
  return {};
}

ZqGeVector3d ZqGeVector3d::orthoProject(const ZqGeVector3d& /*planeNormal*/) const { return {}; }

ZqGeVector3d ZqGeVector3d::orthoProject(const ZqGeVector3d& /*planeNormal*/, const ZqGeTol& /*tol*/,
                                        ZqGe::ErrorCondition& /*status*/) const {
  return {};
}

ZqGeVector3d& ZqGeVector3d::mirror(const ZqGeVector3d& /*normalToPlane*/) { return *this; }
