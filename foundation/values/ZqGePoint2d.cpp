/*
 * Implements comparison and transformation of exported 2D points. Transforming runs through
 * setToProduct, which bit copies matrix and point into kernel types, lets the kernel multiply and
 * copies the image back.
 */
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePoint2d.h>

#include <bit>
#include <cstddef>

#include "foundation/values/GkGeMatrix2d.h"
#include "foundation/values/GkGePoint2d.h"
#include "foundation/values/ZqGeValueRules.h"

// Equal size alone would let x and y change places unnoticed, so the offsets are asserted as well.
static_assert(sizeof(ZqGePoint2d) == sizeof(GkGePoint2d) && alignof(ZqGePoint2d) == alignof(GkGePoint2d));
static_assert(offsetof(ZqGePoint2d, x) == offsetof(GkGePoint2d, x) &&
              offsetof(ZqGePoint2d, y) == offsetof(GkGePoint2d, y));

constinit const ZqGePoint2d ZqGePoint2d::kOrigin{};

// Compares the straight distance, limit included: (0, 0) and (3, 4) are equal for an equalPoint of
// 5.
bool ZqGePoint2d::isEqualTo(const ZqGePoint2d& p, const ZqGeTol& tol) const {
  return ZqGeValueRules::isWithinEqualPoint(distanceTo(p), tol);
}

bool ZqGePoint2d::operator==(const ZqGePoint2d& p) const { return isEqualTo(p, ZqGeContext::gTol); }

bool ZqGePoint2d::operator!=(const ZqGePoint2d& p) const { return !(*this == p); }

ZqGePoint2d& ZqGePoint2d::transformBy(const ZqGeMatrix2d& matrix) { return setToProduct(matrix, *this); }

// The image is complete before *this is assigned, so `p` may be this point, as it is when
// transformBy calls.
ZqGePoint2d& ZqGePoint2d::setToProduct(const ZqGeMatrix2d& matrix, const ZqGePoint2d& p) {
  const GkGePoint2d image =
      GkGeMatrix2d::multiplyPoint(std::bit_cast<GkGeMatrix2d>(matrix), std::bit_cast<GkGePoint2d>(p));
  return *this = std::bit_cast<ZqGePoint2d>(image);
}

ZqGePoint2d operator*(const ZqGeMatrix2d& matrix, const ZqGePoint2d& p) {
  ZqGePoint2d image;
  return image.setToProduct(matrix, p);
}

ZqGePoint2d& ZqGePoint2d::rotateBy(double /*angle*/, const ZqGePoint2d& /*centre*/) { return *this; }

ZqGePoint2d& ZqGePoint2d::scaleBy(double /*factor*/, const ZqGePoint2d& /*centre*/) { return *this; }

ZqGePoint2d& ZqGePoint2d::mirror(const ZqGeLine2d& /*line*/) { return *this; }
