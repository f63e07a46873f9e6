#include "foundation/values/GkGeVector2d.h"

#include <cmath>
#include <numbers>

#include "foundation/context/GkGeContext.h"
#include "foundation/values/GkGeMatrix2d.h"
#include "foundation/values/GkGeVectorMath.h"

namespace {
// Below this magnitude a coordinate counts as zero when atan2 cannot tell the direction apart.
constexpr double kAxisDeadZone = 1e-10;
}  // namespace

constinit const GkGeVector2d GkGeVector2d::kXAxis{1.0, 0.0};
constinit const GkGeVector2d GkGeVector2d::kYAxis{0.0, 1.0};

double GkGeVector2d::length() const { return GkGeVectorMath::scaledLength(x, y); }

GkGeVector2d& GkGeVector2d::rotateBy(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double xx = x * c - y * s;
  y = y * c + x * s;
  x = xx;
  return *this;
}

GkGeVector2d& GkGeVector2d::transformBy(const GkGeMatrix2d& m) {
  return *this = GkGeMatrix2d::multiplyVector(m, *this);
}

bool GkGeVector2d::isEqualTo(const GkGeVector2d& v, const GkGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

GkGeVector2d& GkGeVector2d::normalize(double tol, ZqGe::ErrorCondition& status) {
  GkGeVectorMath::normalizeWithin(*this, tol, status);
  return *this;
}

double GkGeVector2d::normalizeGetLength(double tol) {
  ZqGe::ErrorCondition status;
  return GkGeVectorMath::normalizeWithin(*this, tol, status);
}

GkGeVector2d& GkGeVector2d::normalize(const GkGeTol& tol) {
  ZqGe::ErrorCondition status;
  normalize(tol.equalVector(), status);
  if (status != ZqGe::kOk) GkGeContext::gErrorFunc(kGeInvalidInput);
  return *this;
}

GkGeVector2d GkGeVector2d::normal(const GkGeTol& tol) const {
  GkGeVector2d copy = *this;
  return copy.normalize(tol);
}

double GkGeVector2d::angle() const {
  const double a = std::atan2(y, x);
  if (a < 0.0) return a + 2.0 * std::numbers::pi;
  if (a != 0.0) return a;
  if (x > kAxisDeadZone) return 0.0;
  if (x < -kAxisDeadZone) return std::numbers::pi;
  return y > kAxisDeadZone ? std::numbers::pi / 2.0 : 3.0 * std::numbers::pi / 2.0;
}

double GkGeVector2d::angleTo(const GkGeVector2d& v) const {
  // Both are normalised so that only an exactly zero vector is refused; the angle then comes from the sine and
  // cosine together, which keeps its accuracy where acos of the cosine alone would lose half the digits.
  const GkGeVector2d w = v.normal(kGeZeroTol);
  const GkGeVector2d u = normal(kGeZeroTol);
  return std::atan2(std::abs(u.crossProduct(w)), u.dotProduct(w));
}
