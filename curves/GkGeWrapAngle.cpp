#include "curves/GkGeWrapAngle.h"

#include <cmath>
#include <numbers>

#include "foundation/values/GkGeAngles.h"

// The turn counts come from a ceiling; one more turn corrects a sum that rounding left on the wrong side.
double raiseAngleTo(double angle, double lo) {
  if (angle >= lo) return angle;
  angle += std::ceil((lo - angle) / kTwoPi) * kTwoPi;
  return angle < lo ? angle + kTwoPi : angle;
}

double lowerAngleTo(double angle, double hi) {
  if (angle <= hi) return angle;
  angle -= std::ceil((angle - hi) / kTwoPi) * kTwoPi;
  return angle > hi ? angle - kTwoPi : angle;
}

double GkGeWrapAngle(double lo, double hi, double angle) {
  angle = lowerAngleTo(raiseAngleTo(angle, lo), hi);
  if (angle < lo && lo - angle > std::abs(hi - angle - kTwoPi)) angle += kTwoPi;
  return angle;
}
