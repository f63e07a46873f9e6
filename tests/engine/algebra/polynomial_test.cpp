/*
 * Checks polynomial arithmetic and two ways of finding real roots: closed forms up to degree four,
 * and a search within an interval for higher degrees. Most tests start from chosen roots, multiply
 * out the factors and expect the solver to return those roots. Coefficients are stored from the
 * constant term upwards. RealRoots replaces the caller's list and may lower the degree of the
 * polynomial it is called on, whereas Roots appends to the list and works on a const polynomial.
 */
#include "engine/algebra/CPolynomial.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "support/Random.h"

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The monic polynomial with the given roots, built by multiplying out its linear factors.
CPolynomial FromRoots(const std::vector<double>& roots, double scale = 1.0) {
  // Starts from the constant scale, which ends up as the leading coefficient. Roots 1 and 2 with
  // scale 1 give 1, then -1 + x, then 2 - 3x + x^2.
  CPolynomial product(0);
  product.Coefficient(0) = scale;
  for (double r : roots) {
    CPolynomial factor(1);
    factor.Coefficient(0) = -r;
    factor.Coefficient(1) = 1.0;
    product.Multiply(factor);
  }
  return product;
}

// The order in which roots are returned depends on the degree, so tests that care only about the
// values sort both sides.
std::vector<double> Sorted(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values;
}

TEST(CPolynomial, RootsComeInTheOrderOfTheirDegree) {
  struct Case {
    const char* name;
    CPolynomial polynomial;
    std::vector<double> roots;
  };
  // The number of times a repeated root is listed depends on the case: (x - 1)^2 gives 1 once, x^3
  // gives 0 twice, and (x^2 - 1)^2 gives each root twice. Two distinct roots of a quadratic come
  // larger first.
  const Case cases[] = {
      {"two real", CPolynomial(2, -3, 1), {2, 1}},
      {"double", CPolynomial(1, -2, 1), {1}},
      {"none", CPolynomial(1, 0, 1), {}},
      {"three real", CPolynomial(-6, 11, -6, 1), {1, 2, 3}},
      {"zero and complex pair", CPolynomial(0, 1, 0, 1), {0}},
      {"triple zero", CPolynomial(0, 0, 0, 1), {0, 0}},
      {"biquadratic", CPolynomial(4, 0, -5, 0, 1), {-2, -1, 1, 2}},
      {"two double", CPolynomial(1, 0, -2, 0, 1), {-1, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // RealRoots can change the polynomial, so it runs on a copy of the const case.
    CPolynomial p = c.polynomial;
    // The stale value must be gone afterwards, also when there are no roots.
    std::vector<double> roots{42.0};
    EXPECT_EQ(p.RealRoots(roots), !c.roots.empty());
    ASSERT_EQ(roots.size(), c.roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) EXPECT_NEAR(roots[i], c.roots[i], 1e-9);
  }
}

TEST(CPolynomial, CloseCubicRootsStaySeparate) {
  // (x - 1)(x - 1.1)(x - 1.2): an absolute test on the discriminant would merge the outer two into a double root.
  CPolynomial p = FromRoots({1.0, 1.1, 1.2});
  std::vector<double> roots;
  ASSERT_TRUE(p.RealRoots(roots));
  EXPECT_THAT(Sorted(roots), ElementsAre(DoubleNear(1.0, 1e-9), DoubleNear(1.1, 1e-9), DoubleNear(1.2, 1e-9)));
}

TEST(CPolynomial, QuarticsWithSeparateRootsAreSolvedAtAnyScale) {
  kvge_test::Generator random(7);
  for (int n = 0; n < 2000; ++n) {
    std::vector<double> expected(4);
    for (double& r : expected) r = kvge_test::Uniform(random, -1.0, 1.0);
    expected = Sorted(expected);
    bool separate = true;
    for (int i = 0; i < 3; ++i) separate = separate && expected[i + 1] - expected[i] > 1e-3;
    // Roots closer than 1e-3 are left out, because rounding in the coefficients moves close roots
    // much further than the 1e-7 allowed below.
    if (!separate) continue;
    // The factor changes all coefficients but no root, so a solver with absolute thresholds would
    // fail at one end of the range.
    CPolynomial p = FromRoots(expected, LogUniform(random, 1e-3, 1e3));
    std::vector<double> roots;
    ASSERT_TRUE(p.RealRoots(roots));
    const std::vector<double> found = Sorted(roots);
    ASSERT_EQ(found.size(), 4u) << "case " << n;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(found[i], expected[i], 1e-7) << "case " << n;
  }
}

TEST(CPolynomial, CubicsWithSeparateRootsAreSolved) {
  kvge_test::Generator random(11);
  for (int n = 0; n < 2000; ++n) {
    std::vector<double> expected(3);
    const double size = LogUniform(random, 0.1, 1e3);
    for (double& r : expected) r = kvge_test::Uniform(random, -size, size);
    expected = Sorted(expected);
    // Both the smallest gap and the allowed error grow with the size: for size 1000 the gaps are
    // at least 10 and the error at most 1e-5.
    if (expected[1] - expected[0] < 1e-2 * size || expected[2] - expected[1] < 1e-2 * size) continue;
    CPolynomial p = FromRoots(expected);
    std::vector<double> roots;
    ASSERT_TRUE(p.RealRoots(roots));
    const std::vector<double> found = Sorted(roots);
    ASSERT_EQ(found.size(), 3u) << "case " << n;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(found[i], expected[i], 1e-8 * size) << "case " << n;
  }
}

// Roots far smaller than the leading coefficient, and roots at any size, are found as well as roots near 1.
TEST(CPolynomial, RootsAreFoundWhateverTheirSize) {
  for (double size : {1e-6, 1e-3, 1.0, 1e3}) {
    SCOPED_TRACE(size);
    const std::vector<double> expected{1 * size, 2 * size, 3 * size, 4 * size};
    // At size 1e-6 the constant term is 24e-24 beside a leading 1, so a fixed cut-off for small
    // coefficients would turn real roots into zeros.
    CPolynomial quartic = FromRoots(expected);
    std::vector<double> roots;
    ASSERT_TRUE(quartic.RealRoots(roots));
    ASSERT_EQ(roots.size(), 4u);
    const std::vector<double> found = Sorted(roots);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(found[i], expected[i], 1e-9 * size);
    CPolynomial cubic = FromRoots({-size, 0.5 * size, 3 * size});
    // The list still holds the four roots of the quartic, which this call has to replace.
    ASSERT_TRUE(cubic.RealRoots(roots));
    EXPECT_THAT(Sorted(roots), ElementsAre(DoubleNear(-size, 1e-9 * size), DoubleNear(0.5 * size, 1e-9 * size),
                                           DoubleNear(3 * size, 1e-9 * size)));
  }
}

// A double root a with further roots b and c near 2a = b + c, where the closed forms lost it: every root is found,
// and nothing else.
TEST(CPolynomial, DoubleRootsBesideOthersAreFound) {
  kvge_test::Generator random(15);
  for (int n = 0; n < 20000; ++n) {
    const double b = kvge_test::Uniform(random, -1, 1);
    const double c = kvge_test::Uniform(random, -1, 1);
    // Roots closer than this to one another are not separable in double precision next to a double root.
    if (std::abs(b - c) < 0.1) continue;
    // Puts a within 1e-3 of the middle of b and c. As these are at least 0.1 apart, a keeps a
    // distance of at least 0.049 from both.
    const double a = 0.5 * (b + c) + kvge_test::Uniform(random, -1e-3, 1e-3);
    const bool quartic = n % 2 == 0;
    // In the cubic case c is not a root; it has only served to place a.
    const std::vector<double> expected = quartic ? std::vector<double>{a, a, b, c} : std::vector<double>{a, a, b};
    CPolynomial p = FromRoots(expected);
    std::vector<double> roots;
    ASSERT_TRUE(p.RealRoots(roots)) << "case " << n;
    // A double root is known to about the square root of the rounding.
    constexpr double kDoubleRootAccuracy = 1e-6;
    // Matching by nearness, not by position or count, lets a double root be reported once or
    // twice.
    const auto near = [&](double x, const std::vector<double>& list) {
      return std::any_of(list.begin(), list.end(), [&](double y) { return std::abs(x - y) <= kDoubleRootAccuracy; });
    };
    for (double r : expected) EXPECT_TRUE(near(r, roots)) << "case " << n << ": root " << r << " missed";
    // Together with the loop above this checks both directions: no root is missed and none is
    // invented.
    for (double r : roots) EXPECT_TRUE(near(r, expected)) << "case " << n << ": " << r << " is no root";
  }
}

TEST(CPolynomial, TrimDropsANegligibleLeadingCoefficient) {
  CPolynomial p(2, -3, 1, 1e-7);
  std::vector<double> roots;
  ASSERT_TRUE(p.RealRoots(roots));
  EXPECT_EQ(p.Degree(), 2);
  // Keeping the cubic term would move the root at 2 by about 1e-7 * 8 = 8e-7, so a tolerance of
  // 1e-12 passes only if the term was really dropped.
  EXPECT_THAT(roots, ElementsAre(DoubleNear(2, 1e-12), DoubleNear(1, 1e-12)));
}

TEST(CPolynomial, DegreesWithoutAClosedFormGiveNothing) {
  std::vector<double> roots{1.0};
  CPolynomial constant(0);
  constant.Coefficient(0) = 3.0;
  EXPECT_FALSE(constant.RealRoots(roots));
  EXPECT_THAT(roots, IsEmpty());
  // This quintic has five real roots, so the empty result means that the degree is not handled,
  // not that there are none.
  CPolynomial quintic = FromRoots({-2, -1, 0, 1, 2});
  roots = {1.0};
  EXPECT_FALSE(quintic.RealRoots(roots));
  EXPECT_THAT(roots, IsEmpty());
}

TEST(CPolynomial, RootsInAnIntervalFindAnyDegree) {
  const std::vector<double> expected{-2.5, -1, 0.25, 1.5, 3};
  const CPolynomial p = FromRoots(expected);
  std::vector<double> roots{99.0};  // the list is appended to, not cleared
  ASSERT_TRUE(p.Roots(roots, -4, 4));
  ASSERT_EQ(roots.size(), 6u);
  EXPECT_EQ(roots[0], 99.0);
  const std::vector<double> found(roots.begin() + 1, roots.end());
  // The found roots are compared without sorting, so they must come in ascending order.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(found[i], expected[i], 1e-6);

  std::vector<double> none;
  // The largest root is 3, so the interval holds none: the call returns false and adds nothing.
  EXPECT_FALSE(p.Roots(none, 3.5, 4.0));
  EXPECT_THAT(none, IsEmpty());
  // An infinite bracket has no midpoint to halve: nothing is found, and the search ends.
  EXPECT_FALSE(p.Roots(none, -std::numeric_limits<double>::infinity(), 4.0));
  EXPECT_THAT(none, IsEmpty());
}

TEST(CPolynomial, ArithmeticAgreesWithEvaluation) {
  const CPolynomial a(1, -2, 3);
  const CPolynomial b(-1, 0.5, 0, 2);
  CPolynomial product = a;
  product.Multiply(b);
  // Derivative hands back a new object that the caller has to delete.
  const std::unique_ptr<CPolynomial> derivative(b.Derivative());
  for (double x : {-2.0, -0.3, 0.0, 1.7}) {
    EXPECT_NEAR(product.Evaluate(x), a.Evaluate(x) * b.Evaluate(x), 1e-12);
    EXPECT_NEAR(derivative->Evaluate(x), 0.5 + 6 * x * x, 1e-12);
  }
  CPolynomial scaled = a;
  scaled.Scale(-2);
  EXPECT_NEAR(scaled.Evaluate(1.5), -2 * a.Evaluate(1.5), 1e-12);
  EXPECT_TRUE(CPolynomial(a).IsEqual(a));
  EXPECT_TRUE(scaled.IsNotEqual(a));
  EXPECT_FALSE(CPolynomial(-1).IsEqual(CPolynomial(-1)));  // the empty polynomial equals nothing

  CPolynomial raised = a;
  // Raising the degree adds zero coefficients and keeps the value; lowering it to 1 below cuts 1 -
  // 2x + 3x^2 down to 1 - 2x.
  raised.SetDegree(4);
  EXPECT_EQ(raised.Degree(), 4);
  EXPECT_NEAR(raised.Evaluate(2.0), a.Evaluate(2.0), 0.0);
  raised.SetDegree(1);
  EXPECT_EQ(raised.Evaluate(2.0), 1 - 2 * 2.0);
}

// Degree -1 stands for a polynomial without coefficients. It behaves like zero: it evaluates to 0,
// and a product with it is empty again.
TEST(CPolynomial, EmptyPolynomialEvaluatesToZero) {
  CPolynomial empty(-1);
  EXPECT_EQ(empty.Degree(), -1);
  EXPECT_EQ(empty.Evaluate(3.0), 0.0);
  CPolynomial other(1, 1, 1);
  other.Multiply(empty);
  EXPECT_EQ(other.Degree(), -1);
}

}  // namespace
