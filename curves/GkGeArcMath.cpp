#include "curves/GkGeArcMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/context/GkGeContext.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// With no tolerance asked for, a full turn takes 32 steps.
constexpr double kDefaultStep = std::numbers::pi / 16;
// Below this relative tolerance 1 - e is too close to 1 for acos to resolve; a thousandth of a turn is used instead
// (its chord deviation, about 5e-6 of the radius, is the finest the rule promises).
constexpr double kFinestRelativeEps = 5e-6;
constexpr double kFinestStep = kTwoPi / 1000;
// The widest step of an ordinary tolerance, and of one that lets the chord go anywhere within the circle.
constexpr double kWidestStep = std::numbers::pi / 4;
constexpr double kLooseStep = std::numbers::pi / 2;

// More steps than this (hundreds of turns at the finest step) is no arc that anyone samples, but a sampling that
// takes seconds and hundreds of megabytes, again for each query that samples the curve.
constexpr int kMostArcSteps = 1 << 18;

// A point this far from where it should be is where it should be.
constexpr double kPointTolerance = 1e-10;
// The rounding of an angle computed from a direction and a start angle: atan2 and the subtraction each leave an ulp
// or two of the larger of the angles; this many ulps cover both with room.
constexpr double kAngleRoundingUlps = 16;

}  // namespace

double arcStepAngle(double relativeEps) {
  if (relativeEps <= 0.0) return kDefaultStep;
  if (relativeEps < kFinestRelativeEps) return kFinestStep;
  if (1.0 - relativeEps <= -1.0) return kLooseStep;
  return std::min(2.0 * std::acos(1.0 - relativeEps), kWidestStep);
}

double reduceAngle(double angle) {
  if (angle >= 0.0 && angle < kTwoPi) return angle;
  const double reduced = angle - std::floor(angle / kTwoPi) * kTwoPi;
  // The subtraction can land on 2 pi itself (or, for huge angles, just outside the turn).
  return reduced >= 0.0 && reduced < kTwoPi ? reduced : 0.0 * angle;
}

double wrapAngleNear(double angle, double reference) {
  const double distance = reference - angle;
  if (std::abs(distance) < std::numbers::pi) return angle;
  return angle + std::round(distance / kTwoPi) * kTwoPi;
}

double fullTurnSnap(double radius, double startAngle) {
  const double r = std::abs(radius);
  const double alongCircle = r > 0.0 ? kPointTolerance / r : 0.0;
  const double rounding = kAngleRoundingUlps * std::numeric_limits<double>::epsilon() * (kTwoPi + std::abs(startAngle));
  return std::max(alongCircle, rounding);
}

bool requireFiniteAngles(double a, double b) {
  if (std::isfinite(a) && std::isfinite(b)) return true;
  GkGeContext::gErrorFunc(kGeInvalidInput);
  return false;
}

int arcStepCount(double span, double step) {
  const double count = std::ceil(std::abs(span) / step);
  if (!(count <= static_cast<double>(kMostArcSteps))) {  // also NaN
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return 1;
  }
  return std::max(static_cast<int>(count), 1);
}
