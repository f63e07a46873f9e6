/*
 * Implements the 3D vector operations that need a length, a matrix or the kernel's context.
 * Transforms and rotations go through GkGeMatrix3d, while the parallel, codirectional,
 * perpendicular and angle computations first divide by the lengths, so that only directions count.
 * A vector too short for that is handled by each caller's own rule: the direction tests set a
 * status, normalize(tol) calls GkGeContext::gErrorFunc, and the unsigned angleTo gives 0.
 */
#include "foundation/values/GkGeVector3d.h"

#include <cmath>
#include <numbers>

#include "foundation/context/GkGeContext.h"
#include "foundation/values/GkGeMatrix3d.h"
#include "foundation/values/GkGePoint3d.h"
#include "foundation/values/GkGeVectorMath.h"

namespace {
// Vectors no longer than this have no direction to measure an angle from.
constexpr double kAngleMinLength = 1e-10;
// How far the unit normal of the turn may point away from the unit reference (the sine of the angle between the
// vectors times the cosine to the reference) before the turn counts as clockwise.
constexpr double kReferenceSideTol = 1e-10;

enum class Direction { kSameOnly, kSameOrOpposite };

// The parallel rule of isParallelTo and isCodirectionalTo: short vectors first, then the unit vectors compared
// componentwise.
bool unitVectorsAgree(const GkGeVector3d& a, const GkGeVector3d& b, const GkGeTol& tol, Direction direction,
                      ZqGe::ErrorCondition& status) {
  const double t = tol.equalVector();
  const double la = a.length(), lb = b.length();
  if (la <= t) {
    status = ZqGe::kZeroLengthThis;
    return lb <= t;
  }
  if (lb <= t) {
    status = ZqGe::kZeroLengthArg;
    return false;
  }
  status = ZqGe::kOk;
  const GkGeVector3d u = a / la, w = b / lb;
  // With a tolerance of 1e-10, (2, 0, 0) and (-5, 0, 0) become (1, 0, 0) and (-1, 0, 0): only the
  // comparison with -w succeeds, so they are parallel but not codirectional.
  return u.isEqualTo(w, tol) || (direction == Direction::kSameOrOpposite && u.isEqualTo(-w, tol));
}
}  // namespace

constinit const GkGeVector3d GkGeVector3d::kXAxis{1.0, 0.0, 0.0};
constinit const GkGeVector3d GkGeVector3d::kYAxis{0.0, 1.0, 0.0};
constinit const GkGeVector3d GkGeVector3d::kZAxis{0.0, 0.0, 1.0};

double GkGeVector3d::length() const { return GkGeVectorMath::scaledLength(x, y, z); }

GkGeVector3d GkGeVector3d::perpVector() const {
  GkGeVector3d result;
  return GkGeContext::gOrthoVector(*this, result);
}

GkGeVector3d& GkGeVector3d::transformBy(const GkGeMatrix3d& m) {
  return *this = GkGeMatrix3d::multiplyVector(m, *this);
}

GkGeVector3d& GkGeVector3d::rotateBy(double angle, const GkGeVector3d& axis) {
  // The choice of centre cannot affect the result, because transformBy uses no translation.
  return transformBy(GkGeMatrix3d::rotation(angle, axis, GkGePoint3d::kOrigin));
}

bool GkGeVector3d::isEqualTo(const GkGeVector3d& v, const GkGeTol& tol) const {
  const double t = tol.equalVector();
  // This bounds a box, not a length: a difference of (t, t, t) passes although it is about 1.73 t
  // long. A NaN coordinate makes the result false.
  return std::abs(x - v.x) <= t && std::abs(y - v.y) <= t && std::abs(z - v.z) <= t;
}

// Not transitive: at a tolerance of 1e-10, x values 0, 0.8e-10 and 1.6e-10 each equal their
// neighbour, but the first differs from the last.
bool GkGeVector3d::operator==(const GkGeVector3d& v) const { return isEqualTo(v, GkGeContext::gTol); }

GkGeVector3d& GkGeVector3d::normalize(double tol, ZqGe::ErrorCondition& status) {
  GkGeVectorMath::normalizeWithin(*this, tol, status);
  return *this;
}

double GkGeVector3d::normalizeGetLength(double tol) {
  ZqGe::ErrorCondition status;
  return GkGeVectorMath::normalizeWithin(*this, tol, status);
}

GkGeVector3d& GkGeVector3d::normalize(const GkGeTol& tol) {
  ZqGe::ErrorCondition status;
  normalize(tol.equalVector(), status);
  // If the error function returns, the caller gets the unchanged vector, which need not have unit
  // length.
  if (status != ZqGe::kOk) GkGeContext::gErrorFunc(kGeInvalidInput);
  return *this;
}

GkGeVector3d GkGeVector3d::normal(const GkGeTol& tol) const {
  GkGeVector3d copy = *this;
  return copy.normalize(tol);
}

double GkGeVector3d::angleTo(const GkGeVector3d& v) const {
  const double la = length(), lb = v.length();
  if (la <= kAngleMinLength || lb <= kAngleMinLength) return 0.0;
  const GkGeVector3d u = *this / la, w = v / lb;
  // At an angle of 1e-9 the cosine rounds to 1 and acos would give 0, while the cross product
  // still carries the 1e-9.
  return std::atan2(u.crossProduct(w).length(), u.dotProduct(w));
}

double GkGeVector3d::angleTo(const GkGeVector3d& v, const GkGeVector3d& reference) const {
  const double a = angleTo(v);
  const double la = length(), lb = v.length(), lr = reference.length();
  if (la <= kAngleMinLength || lb <= kAngleMinLength || lr == 0.0) return a;
  // The side is taken from the unit vectors, so that no length of the three decides it.
  const double side = (*this / la).crossProduct(v / lb).dotProduct(reference / lr);
  // From x to y about -z, side is -1 and a quarter turn becomes 3 pi/2. The dead zone keeps
  // rounding noise between nearly parallel vectors from turning an angle near 0 into one near 2
  // pi.
  return side < -kReferenceSideTol ? 2.0 * std::numbers::pi - a : a;
}

bool GkGeVector3d::isParallelTo(const GkGeVector3d& v, const GkGeTol& tol) const {
  ZqGe::ErrorCondition status;
  return isParallelTo(v, tol, status);
}

bool GkGeVector3d::isParallelTo(const GkGeVector3d& v, const GkGeTol& tol, ZqGe::ErrorCondition& status) const {
  return unitVectorsAgree(*this, v, tol, Direction::kSameOrOpposite, status);
}

bool GkGeVector3d::isCodirectionalTo(const GkGeVector3d& v, const GkGeTol& tol) const {
  ZqGe::ErrorCondition status;
  return isCodirectionalTo(v, tol, status);
}

bool GkGeVector3d::isCodirectionalTo(const GkGeVector3d& v, const GkGeTol& tol, ZqGe::ErrorCondition& status) const {
  return unitVectorsAgree(*this, v, tol, Direction::kSameOnly, status);
}

bool GkGeVector3d::isPerpendicularTo(const GkGeVector3d& v, const GkGeTol& tol) const {
  ZqGe::ErrorCondition status;
  return isPerpendicularTo(v, tol, status);
}

bool GkGeVector3d::isPerpendicularTo(const GkGeVector3d& v, const GkGeTol& tol, ZqGe::ErrorCondition& status) const {
  const double t = tol.equalVector();
  const double la = length(), lb = v.length();
  // A short vector counts as perpendicular to everything, so callers that need a real direction
  // must look at the status.
  if (la <= t) {
    status = ZqGe::kZeroLengthThis;
    return true;
  }
  if (lb <= t) {
    status = ZqGe::kZeroLengthArg;
    return true;
  }
  status = ZqGe::kOk;
  // The dot product of unit vectors is the cosine, so the tolerance is roughly the allowed
  // deviation from a right angle in radians.
  return std::abs((*this / la).dotProduct(v / lb)) <= t;
}
