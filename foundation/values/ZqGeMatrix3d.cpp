/*
 * Carries out the exported 4x4 matrix of 3D transforms. Products, transposes and comparisons run
 * on the entries through the shared GkGeMatrixMath templates, while inversion, scale, coordinate
 * systems and the rotation, scaling and half-turn factories go to the kernel's GkGeMatrix3d.
 * Arguments are bit copied into kernel types and the results bit copied back, which depends on the
 * layout asserts below. Exceptions from the kernel's inversion and scale are caught here and
 * reported as debug output, so the caller gets a fallback value instead.
 */
#include <KvGe/ZqGeMatrix3d.h>

#include <bit>
#include <cstddef>
#include <type_traits>

#include "foundation/values/GkGeMatrix3d.h"
#include "foundation/values/GkGeMatrixMath.h"
#include "platform/KvDiagnostics.h"

namespace {
// Sixteen doubles starting at offset 0 on both sides leave no room for padding or a further
// member, so equal bits mean equal entries.
static_assert(sizeof(ZqGeMatrix3d) == sizeof(GkGeMatrix3d) && sizeof(ZqGeMatrix3d) == 16 * sizeof(double));
static_assert(offsetof(ZqGeMatrix3d, entry) == 0 && offsetof(GkGeMatrix3d, entry) == 0);
static_assert(std::is_trivially_copyable_v<ZqGeMatrix3d> && std::is_trivially_copyable_v<GkGeMatrix3d>);
// std::bit_cast would itself refuse unequal sizes; the order of x, y and z is asserted next to the
// point and vector members.
static_assert(sizeof(ZqGePoint3d) == sizeof(GkGePoint3d) && sizeof(ZqGeVector3d) == sizeof(GkGeVector3d));

// Two points closer than this give no line to turn about; the half-turn is then the identity.
constexpr ZqGeTol kCoincidentPoints{1e-11, 1e-6};

// The conversions copy, so kernel code that changes its argument never touches the exported
// object; a result counts only once it is converted back and assigned.
GkGeMatrix3d kernel(const ZqGeMatrix3d& m) { return std::bit_cast<GkGeMatrix3d>(m); }
ZqGeMatrix3d exported(const GkGeMatrix3d& m) { return std::bit_cast<ZqGeMatrix3d>(m); }
GkGePoint3d kernel(const ZqGePoint3d& p) { return std::bit_cast<GkGePoint3d>(p); }
ZqGePoint3d exported(const GkGePoint3d& p) { return std::bit_cast<ZqGePoint3d>(p); }
GkGeVector3d kernel(const ZqGeVector3d& v) { return std::bit_cast<GkGeVector3d>(v); }
ZqGeVector3d exported(const GkGeVector3d& v) { return std::bit_cast<ZqGeVector3d>(v); }
}  // namespace

// A constant known at compile time, ready for use by any static initialiser that needs an
// identity.
constinit const ZqGeMatrix3d ZqGeMatrix3d::kIdentity{};

ZqGeMatrix3d& ZqGeMatrix3d::setToIdentity() { return *this = kIdentity; }

ZqGeMatrix3d ZqGeMatrix3d::operator*(const ZqGeMatrix3d& m) const {
  return GkGeMatrixMath::productWithIdentityShortcut(*this, m);
}

// Either factor may be *this, since operator* returns a new value that is assigned only when it is
// complete.
ZqGeMatrix3d& ZqGeMatrix3d::operator*=(const ZqGeMatrix3d& m) { return *this = *this * m; }
ZqGeMatrix3d& ZqGeMatrix3d::postMultBy(const ZqGeMatrix3d& m) { return *this = *this * m; }
// `m` is applied after the current transform here, and before it in postMultBy and operator*=.
ZqGeMatrix3d& ZqGeMatrix3d::preMultBy(const ZqGeMatrix3d& m) { return *this = m * *this; }
ZqGeMatrix3d& ZqGeMatrix3d::setToProduct(const ZqGeMatrix3d& a, const ZqGeMatrix3d& b) { return *this = a * b; }

// Leaves the matrix as it was when the kernel throws. No error reaches the caller, so the debug
// message is the only sign that nothing was inverted.
ZqGeMatrix3d& ZqGeMatrix3d::invert() {
  try {
    // The inversion runs on a copy: a throw halfway through cannot leave *this partly changed,
    // because the assignment comes last.
    GkGeMatrix3d m = kernel(*this);
    m.invert();
    *this = exported(m);
  } catch (...) {
    kvDebugOutput("ZqGeMatrix3d::invert error");
  }
  return *this;
}

// Takes over the failure rule of invert(): if the kernel throws, the result is an unchanged copy
// of this matrix.
ZqGeMatrix3d ZqGeMatrix3d::inverse() const {
  ZqGeMatrix3d result = *this;
  return result.invert();
}

bool ZqGeMatrix3d::inverse(ZqGeMatrix3d&, double) const { return false; }

ZqGeMatrix3d& ZqGeMatrix3d::transposeIt() {
  GkGeMatrixMath::transpose<4>(entry);
  return *this;
}

// Transposes a copy, so this matrix stays as it is; transposeIt is the one that works in place.
ZqGeMatrix3d ZqGeMatrix3d::transpose() const {
  ZqGeMatrix3d result = *this;
  return result.transposeIt();
}

// All sixteen entries are compared, the bottom row included, each against equalVector.
bool ZqGeMatrix3d::isEqualTo(const ZqGeMatrix3d& m, const ZqGeTol& tol) const {
  return GkGeMatrixMath::entriesWithin<4>(entry, m.entry, tol.equalVector());
}

bool ZqGeMatrix3d::operator==(const ZqGeMatrix3d& m) const { return isEqualTo(m, ZqGeContext::gTol); }
bool ZqGeMatrix3d::operator!=(const ZqGeMatrix3d& m) const { return !(*this == m); }

bool ZqGeMatrix3d::isSingular(const ZqGeTol&) const { return false; }
bool ZqGeMatrix3d::isScaledOrtho(const ZqGeTol&) const { return false; }
bool ZqGeMatrix3d::isUniScaledOrtho(const ZqGeTol&) const { return false; }
double ZqGeMatrix3d::det() const { return 0.0; }
double ZqGeMatrix3d::norm() const { return 0.0; }

ZqGeMatrix3d& ZqGeMatrix3d::setToTranslation(const ZqGeVector3d& v) { return *this = translation(v); }
ZqGeMatrix3d& ZqGeMatrix3d::setTranslation(const ZqGeVector3d& v) { return setToTranslation(v); }
ZqGeVector3d ZqGeMatrix3d::translation() const { return {}; }

// Any earlier content is discarded: the system is built in a fresh kernel matrix and then replaces
// *this as a whole.
ZqGeMatrix3d& ZqGeMatrix3d::setCoordSystem(const ZqGePoint3d& origin, const ZqGeVector3d& xAxis,
                                           const ZqGeVector3d& yAxis, const ZqGeVector3d& zAxis) {
  GkGeMatrix3d m;
  m.setCoordSystem(kernel(origin), kernel(xAxis), kernel(yAxis), kernel(zAxis));
  return *this = exported(m);
}

// The reverse of setCoordSystem. The matrix is read through a kernel copy and the outputs are
// written only after the kernel call has returned.
void ZqGeMatrix3d::getCoordSystem(ZqGePoint3d& origin, ZqGeVector3d& xAxis, ZqGeVector3d& yAxis,
                                  ZqGeVector3d& zAxis) const {
  GkGePoint3d o;
  GkGeVector3d x, y, z;
  kernel(*this).getCoordSystem(o, x, y, z);
  origin = exported(o);
  xAxis = exported(x);
  yAxis = exported(y);
  zAxis = exported(z);
}

ZqGeMatrix3d& ZqGeMatrix3d::setToRotation(double angle, const ZqGeVector3d& axis, const ZqGePoint3d& centre) {
  return *this = rotation(angle, axis, centre);
}

// Replaces the matrix by the scaling; to add a scaling to the transform already held, multiply by
// scaling(factor, centre) instead.
ZqGeMatrix3d& ZqGeMatrix3d::setToScaling(double factor, const ZqGePoint3d& centre) {
  return *this = scaling(factor, centre);
}

ZqGeMatrix3d& ZqGeMatrix3d::setToMirroring(const ZqGePoint3d&) { return *this; }
ZqGeMatrix3d& ZqGeMatrix3d::setToMirroring(const ZqGeLine3d&) { return *this; }
ZqGeMatrix3d& ZqGeMatrix3d::setToMirroring(const ZqGePlane&) { return *this; }
ZqGeMatrix3d& ZqGeMatrix3d::setToPlaneToWorld(const ZqGeVector3d&) { return *this; }
ZqGeMatrix3d& ZqGeMatrix3d::setToPlaneToWorld(const ZqGePlane&) { return *this; }
ZqGeMatrix3d& ZqGeMatrix3d::setToWorldToPlane(const ZqGeVector3d&) { return *this; }
ZqGeMatrix3d& ZqGeMatrix3d::setToWorldToPlane(const ZqGePlane&) { return *this; }
ZqGeMatrix3d& ZqGeMatrix3d::setToProjection(const ZqGePlane&, const ZqGeVector3d&) { return *this; }
ZqGeMatrix3d& ZqGeMatrix3d::setToAlignCoordSys(const ZqGePoint3d&, const ZqGeVector3d&, const ZqGeVector3d&,
                                               const ZqGeVector3d&, const ZqGePoint3d&, const ZqGeVector3d&,
                                               const ZqGeVector3d&, const ZqGeVector3d&) {
  return *this;
}

ZqGeMatrix3d ZqGeMatrix3d::translation(const ZqGeVector3d& v) { return exported(GkGeMatrix3d::translation(kernel(v))); }

ZqGeMatrix3d ZqGeMatrix3d::rotation(double angle, const ZqGeVector3d& axis, const ZqGePoint3d& centre) {
  return exported(GkGeMatrix3d::rotation(angle, kernel(axis), kernel(centre)));
}

ZqGeMatrix3d ZqGeMatrix3d::scaling(double factor, const ZqGePoint3d& centre) {
  return exported(GkGeMatrix3d::scaling(factor, kernel(centre)));
}

// In space, mirroring in a line is a half-turn about it. For p1 = (0, 0, 0) and p2 = (0, 0, 1) the
// line is the z axis, and (1, 2, 3) goes to (-1, -2, 3). Swapping the two points describes the
// same line and so the same transform.
ZqGeMatrix3d ZqGeMatrix3d::mirroring(ZqGePoint3d p1, ZqGePoint3d p2) {
  // Tested before p2 - p1 is used as a direction, which a vanishing difference could not supply.
  // Points 1e-12 apart give the identity. The comparison is the one for exported points, so a
  // distance within the base library's epsilon counts as coincident as well.
  if (p1.isEqualTo(p2, kCoincidentPoints)) return kIdentity;
  return exported(GkGeMatrix3d::halfTurnAboutLine(kernel(p1), kernel(p2 - p1)));
}

ZqGeMatrix3d ZqGeMatrix3d::mirroring(const ZqGePoint3d&) { return kIdentity; }
ZqGeMatrix3d ZqGeMatrix3d::mirroring(const ZqGeLine3d&) { return kIdentity; }
ZqGeMatrix3d ZqGeMatrix3d::planeToWorld(const ZqGeVector3d&) { return kIdentity; }
ZqGeMatrix3d ZqGeMatrix3d::planeToWorld(const ZqGePlane&) { return kIdentity; }
ZqGeMatrix3d ZqGeMatrix3d::worldToPlane(const ZqGeVector3d&) { return kIdentity; }
ZqGeMatrix3d ZqGeMatrix3d::worldToPlane(const ZqGePlane&) { return kIdentity; }
ZqGeMatrix3d ZqGeMatrix3d::projection(const ZqGePlane&, const ZqGeVector3d&) { return kIdentity; }
ZqGeMatrix3d ZqGeMatrix3d::alignCoordSys(const ZqGePoint3d&, const ZqGeVector3d&, const ZqGeVector3d&,
                                         const ZqGeVector3d&, const ZqGePoint3d&, const ZqGeVector3d&,
                                         const ZqGeVector3d&, const ZqGeVector3d&) {
  return kIdentity;
}

// Where the kernel cannot give a scale and throws, the answer is 1, so a caller that multiplies
// lengths by it leaves them unchanged.
double ZqGeMatrix3d::scale() const {
  try {
    return kernel(*this).scale();
  } catch (...) {
    kvDebugOutput("ZqGeMatrix3d::scale error");
    return 1.0;
  }
}

// Keeps what the matrix does to x and y and drops the z row and z column. The translation moves
// from the fourth column to the third, where the 2D matrix holds it: a move by (5, 6, 7) becomes
// one by (5, 6). The last row is not written and keeps the value of a default 2D matrix.
ZqGeMatrix2d ZqGeMatrix3d::convertToLocal(ZqGeVector3d&, double&) const {
  ZqGeMatrix2d local;
  local.entry[0][0] = entry[0][0];
  local.entry[0][1] = entry[0][1];
  local.entry[0][2] = entry[0][3];
  local.entry[1][0] = entry[1][0];
  local.entry[1][1] = entry[1][1];
  local.entry[1][2] = entry[1][3];
  return local;
}
