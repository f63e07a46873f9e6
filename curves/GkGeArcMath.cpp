#include "curves/GkGeArcMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "foundation/context/GkGeContext.h"
#include "foundation/values/GkGeAngles.h"

namespace {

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
  if (!std::isfinite(angle)) return angle;
  // The remainder is exact at every magnitude; moving a negative one up by a turn can round onto 2 pi itself.
  double reduced = std::fmod(angle, kTwoPi);
  if (reduced < 0.0) reduced += kTwoPi;
  return reduced < kTwoPi ? reduced : 0.0;
}

double withinOneTurn(double angle) { return std::abs(angle) < kTwoPi ? angle : std::fmod(angle, kTwoPi); }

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

namespace {

// The 6-point Gauss-Legendre rule on [-1, 1] in symmetric pairs: nodes -x and x share the weight.
constexpr double kGaussNodes[3] = {0.2386191860831969, 0.6612093864662645, 0.9324695142031521};
constexpr double kGaussWeights[3] = {0.4679139345726910, 0.3607615730481386, 0.1713244923791704};

// An ellipse's length is summed over pieces of at most an eighth of a turn, where its speed is smooth enough for
// the rule; a piece whose halves disagree with it by more than a few roundings of their sum is halved, at most this
// often (the speed of a very flat ellipse turns sharply near its major vertices).
constexpr double kLengthPiece = std::numbers::pi / 4;
constexpr double kLengthAgreement = 16 * std::numeric_limits<double>::epsilon();
constexpr int kLengthHalvings = 16;

// The speed of the ellipse (a cos t, b sin t) at angle t.
double ellipseSpeed(double a, double b, double t) { return std::hypot(a * std::sin(t), b * std::cos(t)); }

double gaussLength(double a, double b, double from, double to) {
  const double middle = 0.5 * (from + to);
  const double half = 0.5 * (to - from);
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    sum += kGaussWeights[i] *
           (ellipseSpeed(a, b, middle - half * kGaussNodes[i]) + ellipseSpeed(a, b, middle + half * kGaussNodes[i]));
  return sum * half;
}

double refinedLength(double a, double b, double from, double to, double whole, int halvings) {
  const double middle = 0.5 * (from + to);
  const double left = gaussLength(a, b, from, middle);
  const double right = gaussLength(a, b, middle, to);
  if (halvings == 0 || std::abs(left + right - whole) <= kLengthAgreement * (left + right)) return left + right;
  return refinedLength(a, b, from, middle, left, halvings - 1) + refinedLength(a, b, middle, to, right, halvings - 1);
}

// The length from `low` to `high` piece by piece.
double lengthByPieces(double a, double b, double low, double high) {
  // The speed is extreme at the vertices, the multiples of a quarter turn: a flat ellipse's speed turns sharply
  // there, so the pieces end at them rather than straddle them.
  constexpr double kQuarterTurn = std::numbers::pi / 2;
  double length = 0.0;
  double start = low;
  while (start < high) {
    const double vertex = (std::floor(start / kQuarterTurn) + 1.0) * kQuarterTurn;
    const double end = std::min(vertex > start ? vertex : start + kQuarterTurn, high);
    const double middle = 0.5 * (start + end);
    for (const auto& [pieceStart, pieceEnd] : {std::pair{start, middle}, std::pair{middle, end}})
      length += refinedLength(a, b, pieceStart, pieceEnd, gaussLength(a, b, pieceStart, pieceEnd), kLengthHalvings);
    start = end;
  }
  return length;
}

}  // namespace

double ellipseArcLength(double majorRadius, double minorRadius, double from, double to) {
  if (!requireFiniteAngles(from, to) || !requireFiniteAngles(majorRadius, minorRadius)) return 0.0;
  const double a = std::abs(majorRadius);
  const double b = std::abs(minorRadius);
  const double low = std::min(from, to);
  const double high = std::max(from, to);
  // Spans of impractically many turns are refused (kGeInvalidInput), as their sampling is.
  if (arcStepCount(high - low, kLengthPiece) == 1 && high - low > kLengthPiece) return 0.0;
  // Every whole turn is as long as the first: a span of many turns is its whole turns times one turn, plus the rest
  // taken from the start's place in its own turn. Summed piece by piece far from zero, where the rounded vertices miss
  // the zeros of a flat ellipse's speed, nearly every piece would be halved to the limit, turn after turn.
  const double turns = std::floor((high - low) / kTwoPi);
  if (turns < 1) return lengthByPieces(a, b, low, high);
  const double start = low - std::floor(low / kTwoPi) * kTwoPi;
  const double rest = std::max((high - low) - turns * kTwoPi, 0.0);
  return turns * lengthByPieces(a, b, 0.0, kTwoPi) + lengthByPieces(a, b, start, start + rest);
}

GkGeVector2d unitDirection(const GkGeVector2d& v, const GkGeTol& tol) {
  const double largest = std::max(std::abs(v.x), std::abs(v.y));
  return (largest > 1.0 && std::isfinite(largest) ? v / largest : v).normal(tol);
}
