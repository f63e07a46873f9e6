#include <gtest/gtest.h>

#include <cmath>

#include "curves/GkGeSolveQuadratic.h"
#include "support/Random.h"

namespace {

TEST(SolveQuadratic, EveryKindOfEquation) {
  struct Case {
    const char* name;
    double a, b, c;
    int kind;
    double root0, root1;  // as the kind defines them; NaN: left untouched
  };
  const double untouched = std::nan("");
  const Case cases[] = {
      {"two roots, larger first", 1, -3, 2, kGeQuadraticTwo, 2, 1},
      {"double root", 1, 2, 1, kGeQuadraticDouble, -1, -1},
      {"complex pair: real and imaginary parts", 1, 2, 5, kGeQuadraticComplex, -1, 2},
      {"linear", 0, 2, 4, kGeQuadraticLinear, -2, untouched},
      {"every x", 0, 0, 0, kGeQuadraticEveryX, untouched, untouched},
      {"no x", 0, 0, 1, kGeQuadraticNoX, untouched, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double roots[2] = {untouched, untouched};
    EXPECT_EQ(GkGeSolveQuadratic(roots, c.a, c.b, c.c), c.kind);
    for (int i = 0; i < 2; ++i) {
      const double expected = i == 0 ? c.root0 : c.root1;
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(roots[i])) << i;
      } else {
        EXPECT_DOUBLE_EQ(roots[i], expected) << i;
      }
    }
  }
}

// Roots of (x - p)(x - q) built from random p, q of very different sizes come back to a few ulps each, the small one
// too (the textbook formula loses it to cancellation).
TEST(SolveQuadratic, BothRootsAccurateWhenTheyDifferGreatlyInSize) {
  kvge_test::Generator random(5);
  for (int i = 0; i < 2000; ++i) {
    const double p = LogUniform(random, 1e-8, 1e8) * (Uniform(random, 0, 1) < 0.5 ? -1 : 1);
    const double q = LogUniform(random, 1e-8, 1e8) * (Uniform(random, 0, 1) < 0.5 ? -1 : 1);
    if (std::abs(p - q) < 1e-6 * std::max(std::abs(p), std::abs(q))) continue;
    const double scale = LogUniform(random, 1e-3, 1e3);
    double roots[2];
    ASSERT_EQ(GkGeSolveQuadratic(roots, scale, -scale * (p + q), scale * p * q), kGeQuadraticTwo);
    const bool straight = std::abs(roots[0] - p) <= 1e-12 * std::abs(p);
    const double first = straight ? p : q;
    const double second = straight ? q : p;
    EXPECT_NEAR(roots[0], first, 1e-12 * std::abs(first)) << p << " " << q;
    EXPECT_NEAR(roots[1], second, 1e-12 * std::abs(second)) << p << " " << q;
  }
}

}  // namespace
