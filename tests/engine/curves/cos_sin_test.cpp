// The inline cosine and sine of the circle evaluations, against the long double functions of the standard library.

#include "engine/curves/CosSin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "support/Random.h"

namespace {

// The bound that the header promises: about a rounding of a value near 1.
constexpr double kBound = 1.3e-16;

// The angles where the quarter turns meet (each with its neighbours a few roundings away), the multiples of an eighth
// turn, and angles drawn at random within two turns of zero and out to the largest angle the arcs evaluate.
std::vector<double> Angles() {
  std::vector<double> angles;
  for (int k = -16; k <= 16; ++k) {
    const double eighth = k * (std::numbers::pi / 4);
    for (double at = eighth, step = 0; step < 4; ++step, at = std::nextafter(at, 10.0)) angles.push_back(at);
    for (double at = eighth, step = 0; step < 4; ++step, at = std::nextafter(at, -10.0)) angles.push_back(at);
  }
  kvge_test::Generator random(17);
  for (int i = 0; i < 200000; ++i) angles.push_back(Uniform(random, -2 * std::numbers::pi, 2 * std::numbers::pi));
  for (int i = 0; i < 20000; ++i) angles.push_back(Uniform(random, -1000.0, 1000.0));
  return angles;
}

TEST(CosSin, EachIsWithinARoundingOfTheTrueValue) {
  double worst = 0.0;
  for (const double t : Angles()) {
    const CosSin turn = CosSinOf(t);
    const long double lt = t;
    const double cosError = static_cast<double>(std::abs(turn.cos - std::cos(lt)));
    const double sinError = static_cast<double>(std::abs(turn.sin - std::sin(lt)));
    worst = std::max({worst, cosError, sinError});
    ASSERT_LE(cosError, kBound) << "cos " << t;
    ASSERT_LE(sinError, kBound) << "sin " << t;
  }
  // The bound is not loose either: it is what the worst case comes near.
  EXPECT_GT(worst, kBound / 4);
}

// A point at a quarter turn lies on its axis to the last digit: the unit values come out exact (the other value is
// the small remainder of the rounded angle, which the test above bounds).
TEST(CosSin, ZeroAndTheQuarterTurnsGiveTheirUnitValues) {
  constexpr double kPi = std::numbers::pi;
  EXPECT_EQ(CosSinOf(0.0).cos, 1.0);
  EXPECT_EQ(CosSinOf(0.0).sin, 0.0);
  EXPECT_EQ(CosSinOf(kPi / 2).sin, 1.0);
  EXPECT_EQ(CosSinOf(-kPi / 2).sin, -1.0);
  EXPECT_EQ(CosSinOf(kPi).cos, -1.0);
  EXPECT_EQ(CosSinOf(-kPi).cos, -1.0);
  EXPECT_EQ(CosSinOf(3 * kPi / 2).sin, -1.0);
  EXPECT_EQ(CosSinOf(2 * kPi).cos, 1.0);
  EXPECT_EQ(CosSinOf(-2 * kPi).cos, 1.0);
}

}  // namespace
