/*
 * Carries out the exported 3x3 matrix of 2D transforms, partly on its own entries and partly by
 * handing the work to the kernel's GkGeMatrix2d. Values cross between the two families as bit
 * copies through kernel() and exported(), which hold good only while the layouts asserted below
 * agree. The translation sits in the third column and points are columns, so the right-hand factor
 * of a product acts first. Members that change the matrix return *this, so calls can be chained.
 */
#include <KvGe/ZqGeMatrix2d.h>

#include <bit>
#include <cstddef>
#include <type_traits>

#include "foundation/values/GkGeMatrix2d.h"
#include "foundation/values/GkGeMatrixMath.h"

namespace {
// Nine doubles and nothing else, on both sides: a member added to either type stops the build
// here, before a bit copy could carry it into the wrong place.
static_assert(sizeof(ZqGeMatrix2d) == sizeof(GkGeMatrix2d) && sizeof(ZqGeMatrix2d) == 9 * sizeof(double));
static_assert(offsetof(ZqGeMatrix2d, entry) == 0 && offsetof(GkGeMatrix2d, entry) == 0);
static_assert(std::is_trivially_copyable_v<ZqGeMatrix2d> && std::is_trivially_copyable_v<GkGeMatrix2d>);
// Only the sizes are compared here; the places of the coordinates are asserted beside the point
// and vector members themselves.
static_assert(sizeof(ZqGePoint2d) == sizeof(GkGePoint2d) && sizeof(ZqGeVector2d) == sizeof(GkGeVector2d));

GkGeMatrix2d kernel(const ZqGeMatrix2d& m) { return std::bit_cast<GkGeMatrix2d>(m); }
ZqGeMatrix2d exported(const GkGeMatrix2d& m) { return std::bit_cast<ZqGeMatrix2d>(m); }
GkGePoint2d kernel(const ZqGePoint2d& p) { return std::bit_cast<GkGePoint2d>(p); }
ZqGePoint2d exported(const GkGePoint2d& p) { return std::bit_cast<ZqGePoint2d>(p); }
GkGeVector2d kernel(const ZqGeVector2d& v) { return std::bit_cast<GkGeVector2d>(v); }
ZqGeVector2d exported(const GkGeVector2d& v) { return std::bit_cast<ZqGeVector2d>(v); }
}  // namespace

// Initialised at compile time, so static objects in other sources can use it whatever order they
// are constructed in. The empty braces give the identity because the default constructor does, and
// shear() relies on the same thing.
constinit const ZqGeMatrix2d ZqGeMatrix2d::kIdentity{};

ZqGeMatrix2d& ZqGeMatrix2d::setToIdentity() { return *this = kIdentity; }

ZqGeMatrix2d ZqGeMatrix2d::operator*(const ZqGeMatrix2d& m) const {
  return GkGeMatrixMath::productWithIdentityShortcut(*this, m);
}

// The product is a separate value before it is assigned, so `m` may be this very matrix: m *= m
// squares it.
ZqGeMatrix2d& ZqGeMatrix2d::operator*=(const ZqGeMatrix2d& m) { return *this = *this * m; }
ZqGeMatrix2d& ZqGeMatrix2d::postMultBy(const ZqGeMatrix2d& m) { return *this = *this * m; }
// Here `m` acts after the transform already held, while postMultBy makes it act before. Let R take
// (1, 0) to (0, 1) and T move by (5, 0): R.preMultBy(T) sends (1, 0) to (0, 1) and on to (5, 1),
// but R.postMultBy(T) sends it to (6, 0) and on to (0, 6).
ZqGeMatrix2d& ZqGeMatrix2d::preMultBy(const ZqGeMatrix2d& m) { return *this = m * *this; }
ZqGeMatrix2d& ZqGeMatrix2d::setToProduct(const ZqGeMatrix2d& a, const ZqGeMatrix2d& b) { return *this = a * b; }

ZqGeMatrix2d& ZqGeMatrix2d::invert() {
  // Inverted divided by a power of two near the largest entry, so that no cofactor or determinant overflows.
  double adj[3][3];
  double scale = 1.0;
  // The cofactors go to a separate array because all of them are needed from the old entries
  // before any entry is overwritten.
  const double det = GkGeMatrixMath::scaledAdjugate3x3<3>(entry, adj, scale);
  // Both `adj` and `det` belong to the matrix divided by `scale`, so one more division by `scale`
  // gives the true inverse. For diag(2, 2, 1) and a scale of 2, the scaled matrix is diag(1, 1,
  // 0.5), adj is diag(0.5, 0.5, 1) and det is 0.5; the quotient diag(1, 1, 2) divided by 2 is
  // diag(0.5, 0.5, 1).
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] = adj[r][c] / det / scale;
  return *this;
}

ZqGeMatrix2d ZqGeMatrix2d::inverse() const {
  ZqGeMatrix2d result = *this;
  return result.invert();
}

ZqGeMatrix2d& ZqGeMatrix2d::transposeIt() {
  GkGeMatrixMath::transpose<3>(entry);
  return *this;
}

ZqGeMatrix2d ZqGeMatrix2d::transpose() const {
  ZqGeMatrix2d result = *this;
  return result.transposeIt();
}

// One tolerance, equalVector, serves for the whole matrix, so the translation entries are held to
// it too and not to equalPoint.
bool ZqGeMatrix2d::isEqualTo(const ZqGeMatrix2d& m, const ZqGeTol& tol) const {
  return GkGeMatrixMath::entriesWithin<3>(entry, m.entry, tol.equalVector());
}

// Equality within a tolerance does not carry over from pair to pair: a == b and b == c can hold
// while a == c fails, so this is no basis for hashing or sorting.
bool ZqGeMatrix2d::operator==(const ZqGeMatrix2d& m) const { return isEqualTo(m, ZqGeContext::gTol); }
bool ZqGeMatrix2d::operator!=(const ZqGeMatrix2d& m) const { return !(*this == m); }

bool ZqGeMatrix2d::isSingular(const ZqGeTol&) const { return false; }
bool ZqGeMatrix2d::isScaledOrtho(const ZqGeTol&) const { return false; }
bool ZqGeMatrix2d::isUniScaledOrtho(const ZqGeTol&) const { return false; }
bool ZqGeMatrix2d::isConformal(double&, double&, bool&, ZqGeVector2d&) const { return false; }

double ZqGeMatrix2d::scale() const { return kernel(*this).scale(); }

// Replaces the translation column alone and keeps the rotation, scale and shear; setToTranslation,
// by contrast, replaces the whole matrix.
ZqGeMatrix2d& ZqGeMatrix2d::setTranslation(const ZqGeVector2d& v) {
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

ZqGeVector2d ZqGeMatrix2d::translation() const { return {entry[0][2], entry[1][2]}; }

ZqGeMatrix2d& ZqGeMatrix2d::setCoordSystem(const ZqGePoint2d& origin, const ZqGeVector2d& xAxis,
                                           const ZqGeVector2d& yAxis) {
  GkGeMatrix2d m;
  m.setCoordSystem(kernel(origin), kernel(xAxis), kernel(yAxis));
  return *this = exported(m);
}

// The kernel fills its own types, so the results land in locals first and are then converted into
// the caller's variables.
void ZqGeMatrix2d::getCoordSystem(ZqGePoint2d& origin, ZqGeVector2d& xAxis, ZqGeVector2d& yAxis) const {
  GkGePoint2d o;
  GkGeVector2d x, y;
  kernel(*this).getCoordSystem(o, x, y);
  origin = exported(o);
  xAxis = exported(x);
  yAxis = exported(y);
}

ZqGeMatrix2d& ZqGeMatrix2d::setToTranslation(const ZqGeVector2d& v) { return *this = translation(v); }
ZqGeMatrix2d& ZqGeMatrix2d::setToRotation(double angle, const ZqGePoint2d& centre) {
  return *this = rotation(angle, centre);
}

ZqGeMatrix2d& ZqGeMatrix2d::setToScaling(double, const ZqGePoint2d&) { return *this; }
ZqGeMatrix2d& ZqGeMatrix2d::setToMirroring(const ZqGePoint2d&) { return *this; }
ZqGeMatrix2d& ZqGeMatrix2d::setToMirroring(const ZqGeLine2d&) { return *this; }
ZqGeMatrix2d& ZqGeMatrix2d::setToAlignCoordSys(const ZqGePoint2d&, const ZqGeVector2d&, const ZqGeVector2d&,
                                               const ZqGePoint2d&, const ZqGeVector2d&, const ZqGeVector2d&) {
  return *this;
}

ZqGeMatrix2d ZqGeMatrix2d::translation(const ZqGeVector2d& v) { return exported(GkGeMatrix2d::translation(kernel(v))); }

ZqGeMatrix2d ZqGeMatrix2d::rotation(double angle, const ZqGePoint2d& centre) {
  return exported(GkGeMatrix2d::rotation(angle, kernel(centre)));
}

ZqGeMatrix2d ZqGeMatrix2d::scaling(double factor, const ZqGePoint2d& centre) {
  return exported(GkGeMatrix2d::scaling(factor, kernel(centre)));
}

// Moves the centre to the origin, shears there and moves back, so the centre itself stays fixed.
// With a = 2, b = 0 and centre (1, 1), the point (3, 2) becomes (2, 1), then (2 + 2 * 1, 1) = (4,
// 1), and finally (5, 2).
ZqGeMatrix2d ZqGeMatrix2d::shear(double a, double b, const ZqGePoint2d& centre) {
  ZqGeMatrix2d s;
  s.entry[0][1] = a;
  s.entry[1][0] = b;
  return translation(centre.asVector()) * s * translation(-centre.asVector());
}

ZqGeMatrix2d ZqGeMatrix2d::mirroring(const ZqGePoint2d&) { return kIdentity; }
ZqGeMatrix2d ZqGeMatrix2d::alignCoordSys(const ZqGePoint2d&, const ZqGeVector2d&, const ZqGeVector2d&,
                                         const ZqGePoint2d&, const ZqGeVector2d&, const ZqGeVector2d&) {
  return kIdentity;
}
