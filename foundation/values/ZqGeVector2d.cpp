/*
 * Implements the exported 2D vectors: angles, normalising, tolerance tests and transforms. Angles
 * are computed here, the length and equality rules are shared with 3D through ZqGeValueRules, and
 * transforms go to the kernel by bit copy. The tests for parallel vectors rest on angleTo, so its
 * treatment of zero vectors reaches them too.
 */
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGeVector2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "foundation/values/GkGeMatrix2d.h"
#include "foundation/values/GkGeVector2d.h"
#include "foundation/values/ZqGeValueRules.h"
#include "platform/KvBase.h"

// Together with the offsets below, this is what lets setToProduct hand vectors to the kernel as
// raw bits.
static_assert(sizeof(ZqGeVector2d) == sizeof(GkGeVector2d) && alignof(ZqGeVector2d) == alignof(GkGeVector2d));
static_assert(offsetof(ZqGeVector2d, x) == offsetof(GkGeVector2d, x) &&
              offsetof(ZqGeVector2d, y) == offsetof(GkGeVector2d, y));

// The zero vector, which is the identity of addition; adding it changes nothing.
constinit const ZqGeVector2d ZqGeVector2d::kIdentity{};
constinit const ZqGeVector2d ZqGeVector2d::kXAxis{1.0, 0.0};
constinit const ZqGeVector2d ZqGeVector2d::kYAxis{0.0, 1.0};

ZqGeVector2d& ZqGeVector2d::transformBy(const ZqGeMatrix2d& matrix) { return setToProduct(matrix, *this); }

ZqGeVector2d& ZqGeVector2d::setToProduct(const ZqGeMatrix2d& matrix, const ZqGeVector2d& v) {
  const GkGeVector2d image =
      GkGeMatrix2d::multiplyVector(std::bit_cast<GkGeMatrix2d>(matrix), std::bit_cast<GkGeVector2d>(v));
  return *this = std::bit_cast<ZqGeVector2d>(image);
}

ZqGeVector2d operator*(const ZqGeMatrix2d& matrix, const ZqGeVector2d& v) {
  ZqGeVector2d image;
  return image.setToProduct(matrix, v);
}

// The angle runs counter-clockwise from the x axis and grows from 0 through the four quadrants.
// Each branch finds an acute angle from the axis that begins its quadrant and adds that axis's own
// angle.
double ZqGeVector2d::angle() const {
  // Quadrant by quadrant from the arc tangent of a ratio below 1 in magnitude where possible; the axes are
  // told apart by the base library's epsilon, and the zero vector gives 0.
  if (x > 0.0 && y > 0.0) return std::atan(y / x);
  // Measured from the y axis, hence x over y: (-1, 1) gives atan(1) + pi / 2 = 3 pi / 4.
  if (x < 0.0 && y > 0.0) return std::atan(-x / y) + KvBase::kPIDiv2;
  // Both signs cancel in the ratio, so half a turn has to be added: (-1, -1) gives pi / 4 + pi = 5
  // pi / 4.
  if (x < 0.0 && y < 0.0) return std::atan(y / x) + KvBase::kPI;
  // Measured from the negative y axis: (1, -1) gives pi / 4 + 3 pi / 2 = 7 pi / 4.
  if (x > 0.0 && y < 0.0) return std::atan(-x / y) + KvBase::k270PI;
  // For ordinary numbers, this point is reached only when a coordinate is exactly zero, because
  // the quadrant tests above are strict.
  const bool xIsZero = KvT::IsEqual(x, 0.0, KvBase::kDblEpsilon);
  if (xIsZero && y > 0.0) return KvBase::kPIDiv2;
  if (x < 0.0 && KvT::IsEqual(y, 0.0, KvBase::kDblEpsilon)) return KvBase::kPI;
  if (xIsZero && y < 0.0) return KvBase::k270PI;
  // The positive x axis ends here together with the zero vector.
  return 0.0;
}

// The angle has no sign and lies from 0 to pi, the same in either order of the vectors. For (2, 0)
// and (-3, 3) the scaled vectors are (1, 0) and (-1, 1), the cross product is 1 and the dot
// product -1, so the result is atan2(1, -1) = 3 pi / 4.
double ZqGeVector2d::angleTo(const ZqGeVector2d& v) const {
  // From the sine and cosine together: acos of the cosine alone loses half the digits near 0 and pi and made
  // a vector not parallel to itself. Each vector is first scaled by its larger coordinate, so that neither the
  // products nor the ratio can overflow or underflow.
  const double scaleThis = std::max(std::abs(x), std::abs(y));
  const double scaleOther = std::max(std::abs(v.x), std::abs(v.y));
  // Stops a division by zero below. A zero vector thus counts as at a right angle to everything,
  // which agrees with its zero dot product in isPerpendicularTo. Only exact zeros are caught,
  // since any other finite vector can be scaled.
  if (scaleThis == 0.0 || scaleOther == 0.0) return KvBase::kPIDiv2;
  const ZqGeVector2d a = *this / scaleThis, b = v / scaleOther;
  // Both products carry the same positive factor from the scaled lengths, and atan2 depends only
  // on their ratio and signs, so the factor drops out.
  return std::atan2(std::abs(a.x * b.y - a.y * b.x), a.dotProduct(b));
}

// The cut-off for a zero vector is the fixed epsilon of normalizeOrZero; the tolerance argument
// has no influence.
ZqGeVector2d& ZqGeVector2d::normalize(const ZqGeTol& /*tol*/) { return ZqGeValueRules::normalizeOrZero(*this); }

ZqGeVector2d& ZqGeVector2d::normalize(const ZqGeTol& tol, ZqGe::ErrorCondition& /*status*/) { return normalize(tol); }

ZqGeVector2d ZqGeVector2d::normal(const ZqGeTol& tol) const {
  ZqGeVector2d copy = *this;
  return copy.normalize(tol);
}

bool ZqGeVector2d::isUnitLength(const ZqGeTol& tol) const { return ZqGeValueRules::hasLength(*this, 1.0, tol); }

bool ZqGeVector2d::isZeroLength(const ZqGeTol& tol) const { return ZqGeValueRules::hasLength(*this, 0.0, tol); }

// equalVector acts as an angle in radians here, so the lengths of the vectors do not matter.
bool ZqGeVector2d::isParallelTo(const ZqGeVector2d& v, const ZqGeTol& tol) const {
  return KvT::IsZero(angleTo(v), tol.equalVector());
}

bool ZqGeVector2d::isParallelTo(const ZqGeVector2d& v, const ZqGeTol& tol, ZqGe::ErrorCondition& /*status*/) const {
  return isParallelTo(v, tol);
}

bool ZqGeVector2d::isCodirectionalTo(const ZqGeVector2d& v, const ZqGeTol& tol) const { return isParallelTo(v, tol); }

bool ZqGeVector2d::isCodirectionalTo(const ZqGeVector2d& v, const ZqGeTol& tol,
                                     ZqGe::ErrorCondition& /*status*/) const {
  return isParallelTo(v, tol);
}

// The dot product is not divided by the lengths, so they count: (1, 0) and (1e-4, 1) give 1e-4,
// while (1000, 0) and the same vector give 0.1.
bool ZqGeVector2d::isPerpendicularTo(const ZqGeVector2d& v, const ZqGeTol& tol) const {
  return KvT::IsZero(dotProduct(v), tol.equalVector());
}

bool ZqGeVector2d::isPerpendicularTo(const ZqGeVector2d& v, const ZqGeTol& tol,
                                     ZqGe::ErrorCondition& /*status*/) const {
  return isPerpendicularTo(v, tol);
}

// The squared length is what meets equalPoint: a difference of (0.3, 0.4) is 0.5 long and passes
// from an equalPoint of about 0.25 upwards.
bool ZqGeVector2d::isEqualTo(const ZqGeVector2d& v, const ZqGeTol& tol) const {
  return ZqGeValueRules::isWithinEqualPoint((*this - v).lengthSqrd(), tol);
}

bool ZqGeVector2d::operator==(const ZqGeVector2d& v) const { return isEqualTo(v, ZqGeContext::gTol); }

bool ZqGeVector2d::operator!=(const ZqGeVector2d& v) const { return !(*this == v); }

// Turns the vector into the matrix that moves points by it; the remaining entries keep the
// identity of a default matrix.
ZqGeVector2d::operator ZqGeMatrix2d() const {
  ZqGeMatrix2d translation;
  translation.entry[0][2] = x;
  translation.entry[1][2] = y;
  return translation;
}

ZqGeVector2d& ZqGeVector2d::mirror(const ZqGeVector2d& /*line*/) { return *this; }
