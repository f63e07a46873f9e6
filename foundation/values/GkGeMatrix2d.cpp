#include "foundation/values/GkGeMatrix2d.h"

#include <algorithm>
#include <cmath>

#include "foundation/context/GkGeContext.h"
#include "foundation/values/GkGeMatrixMath.h"

namespace {
// A linear part whose determinant is this small in magnitude has no usable inverse.
constexpr double kSingular2x2Determinant = 1e-100;
}  // namespace

constinit const GkGeMatrix2d GkGeMatrix2d::kIdentity{};

GkGeMatrix2d& GkGeMatrix2d::setToIdentity() { return *this = kIdentity; }

GkGeMatrix2d& GkGeMatrix2d::setToProduct(const GkGeMatrix2d& a, const GkGeMatrix2d& b) {
  GkGeMatrixMath::multiply<3>(a.entry, b.entry, entry);
  return *this;
}

GkGeMatrix2d GkGeMatrix2d::operator*(const GkGeMatrix2d& m) const {
  GkGeMatrix2d product;
  return product.setToProduct(*this, m);
}

GkGeMatrix2d GkGeMatrix2d::inverse() const {
  GkGeMatrix2d result;
  // The linear part is taken divided by a power of two near its largest entry, so that its determinant neither
  // overflows nor underflows; the determinant of the part itself is d * scale^2.
  const double scale = GkGeMatrixMath::entryScale<3>(entry, 2);
  const double a = entry[0][0] / scale;
  const double b = entry[0][1] / scale;
  const double c = entry[1][0] / scale;
  const double e = entry[1][1] / scale;
  const double d = a * e - c * b;
  if (!(std::fabs(d) > kSingular2x2Determinant / (scale * scale))) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return result;
  }
  const double x = entry[0][2];
  const double y = entry[1][2];
  result.entry[0][0] = e / d / scale;
  result.entry[0][1] = -b / d / scale;
  result.entry[0][2] = (y * b - e * x) / d / scale;
  result.entry[1][0] = -c / d / scale;
  result.entry[1][1] = a / d / scale;
  result.entry[1][2] = -(a * y - c * x) / d / scale;
  return result;
}

GkGeMatrix2d& GkGeMatrix2d::setTranslation(const GkGeVector2d& v) {
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

GkGeVector2d GkGeMatrix2d::translation() const { return {entry[0][2], entry[1][2]}; }

GkGeMatrix2d& GkGeMatrix2d::setCoordSystem(const GkGePoint2d& origin, const GkGeVector2d& xAxis,
                                           const GkGeVector2d& yAxis) {
  setToIdentity();
  entry[0][0] = xAxis.x;
  entry[1][0] = xAxis.y;
  entry[0][1] = yAxis.x;
  entry[1][1] = yAxis.y;
  entry[0][2] = origin.x;
  entry[1][2] = origin.y;
  return *this;
}

void GkGeMatrix2d::getCoordSystem(GkGePoint2d& origin, GkGeVector2d& xAxis, GkGeVector2d& yAxis) const {
  xAxis.set(entry[0][0], entry[1][0]);
  yAxis.set(entry[0][1], entry[1][1]);
  origin.set(entry[0][2], entry[1][2]);
}

GkGeMatrix2d& GkGeMatrix2d::setToRotation(double angle, const GkGePoint2d& centre) {
  const double c = std::cos(angle), s = std::sin(angle);
  setToIdentity();
  entry[0][0] = c;
  entry[0][1] = -s;
  entry[1][0] = s;
  entry[1][1] = c;
  entry[0][2] = centre.x - c * centre.x + s * centre.y;
  entry[1][2] = centre.y - s * centre.x - c * centre.y;
  return *this;
}

double GkGeMatrix2d::scale() const {
  return std::max(GkGeVector2d(entry[0][0], entry[1][0]).length(), GkGeVector2d(entry[0][1], entry[1][1]).length());
}

GkGeMatrix2d GkGeMatrix2d::translation(const GkGeVector2d& v) {
  GkGeMatrix2d result;
  return result.setTranslation(v);
}

GkGeMatrix2d GkGeMatrix2d::rotation(double angle, const GkGePoint2d& centre) {
  GkGeMatrix2d result;
  return result.setToRotation(angle, centre);
}

GkGeMatrix2d GkGeMatrix2d::scaling(double factor, const GkGePoint2d& centre) {
  GkGeMatrix2d result;
  result.entry[0][0] = factor;
  result.entry[1][1] = factor;
  result.entry[0][2] = centre.x - factor * centre.x;
  result.entry[1][2] = centre.y - factor * centre.y;
  return result;
}

GkGeMatrix2d GkGeMatrix2d::mirroringInLine(const GkGePoint2d& pointOnLine, const GkGeVector2d& direction) {
  GkGeMatrix2d result;
  GkGeVector2d u = direction;
  if (!GkGeMatrixMath::normalizeOrReport(u)) return result;
  // The linear part is the reflection (cos 2a, sin 2a; sin 2a, -cos 2a) for the line's angle a. Dividing by the
  // squared length of the unit vector removes its rounding, so that axis-parallel and diagonal lines come out
  // exact. The translation keeps the line's point fixed.
  const double lengthSqrd = u.lengthSqrd();
  const double cos2a = (u.x * u.x - u.y * u.y) / lengthSqrd;
  const double sin2a = 2.0 * u.x * u.y / lengthSqrd;
  result.entry[0][0] = cos2a;
  result.entry[0][1] = sin2a;
  result.entry[1][0] = sin2a;
  result.entry[1][1] = -cos2a;
  result.entry[0][2] = pointOnLine.x - (cos2a * pointOnLine.x + sin2a * pointOnLine.y);
  result.entry[1][2] = pointOnLine.y - (sin2a * pointOnLine.x - cos2a * pointOnLine.y);
  return result;
}

GkGePoint2d GkGeMatrix2d::multiplyPoint(const GkGeMatrix2d& m, const GkGePoint2d& p) {
  return {m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2],
          m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2]};
}

GkGeVector2d GkGeMatrix2d::multiplyVector(const GkGeMatrix2d& m, const GkGeVector2d& v) {
  return {m.entry[0][0] * v.x + m.entry[0][1] * v.y, m.entry[1][0] * v.x + m.entry[1][1] * v.y};
}
