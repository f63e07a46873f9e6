#pragma once

#include <cmath>
#include <numbers>
#include <random>

// Seeded random input for tests: every test that draws numbers makes its own generator from a fixed seed, so that a
// failure repeats. Sizes are drawn log-uniformly.

namespace kvge_test {

using Generator = std::mt19937_64;

/// A number whose logarithm is uniform between those of `low` and `high` (both positive).
inline double LogUniform(Generator& random, double low, double high) {
  std::uniform_real_distribution<double> exponent(std::log(low), std::log(high));
  return std::exp(exponent(random));
}

inline double Uniform(Generator& random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}

/// An angle in [0, 2 pi).
inline double RandomAngle(Generator& random) { return Uniform(random, 0.0, 2 * std::numbers::pi); }

/// A point of type P (with x, y[, z]) in the cube [-size, size] on each axis.
template <class P>
P RandomPoint(Generator& random, double size) {
  P p;
  p.x = Uniform(random, -size, size);
  p.y = Uniform(random, -size, size);
  if constexpr (requires { p.z; }) p.z = Uniform(random, -size, size);
  return p;
}

}  // namespace kvge_test

using kvge_test::LogUniform;
using kvge_test::RandomAngle;
using kvge_test::RandomPoint;
using kvge_test::Uniform;
