// The kernel's points, vectors, intervals, knot vectors and boxes.

#include <KvGe/GkError.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeInterval.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "foundation/context/GkGeErrorCode.h"
#include "foundation/values/Box2dExtents.h"
#include "foundation/values/GkGeInterval.h"
#include "foundation/values/GkGeKnotVector.h"
#include "foundation/values/GkGePoint2d.h"
#include "foundation/values/GkGePoint3d.h"
#include "foundation/values/GkGeVector2d.h"
#include "foundation/values/GkGeVector3d.h"
#include "foundation/values/GkGeWithinTol.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

// Both parts are equal, so a test that passes this pair does not show which part a method reads.
// Where that matters the tests build their own pair: the first part governs vectors, the second
// points.
const GkGeTol kTol(1e-10, 1e-10);

// Runs `f` and turns a raised GkError into its code, so a raise can be compared inside one
// EXPECT_EQ. A result of 0 stands for "nothing was raised", so an expected code must not be 0. An
// exception of another type is not caught here and fails the test through gtest.
template <class F>
int errorCodeOf(F&& f) {
  try {
    f();
  } catch (const GkError& error) {
    return error.code();
  }
  return 0;
}

// Copies the knots into a std::vector, so that one EXPECT_EQ compares the count and each value
// exactly. The parameter is a const reference, so the read goes through the const index operator
// and cannot be taken for a write to a shared buffer.
std::vector<double> knotsOf(const GkGeKnotVector& knots) {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(knots.length()));
  for (int i = 0; i < knots.length(); ++i) values.push_back(knots[i]);
  return values;
}

// Squaring the components directly would fail at both ends: 1e200 squared is infinite and 1e-300
// squared is 0 in a double. The results are divided by the scale again, so that 1e-15 bounds the
// relative error.
TEST(KernelVectors, LengthNeitherOverflowsNorUnderflows) {
  EXPECT_NEAR(GkGeVector2d(1e200, 1e200).length() / 1e200, std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(GkGeVector3d(1e-300, -1e-300, 1e-300).length() / 1e-300, std::sqrt(3.0), 1e-15);
  EXPECT_EQ(GkGeVector3d(0, 0, 0).length(), 0.0);
  EXPECT_DOUBLE_EQ(GkGeVector3d(2, 3, 6).length(), 7.0);
  EXPECT_DOUBLE_EQ(GkGePoint2d(1, 1).distanceTo(GkGePoint2d(4, 5)), 5.0);
}

// The angle runs counterclockwise from the x axis and is not negative: (1, -1) must give 7 pi / 4,
// where a bare atan2 gives -pi / 4.
TEST(KernelVectors, Vector2dAngleByAtan2WithDeadZoneOnTheAxis) {
  struct Case {
    GkGeVector2d v;
    double angle;
  };
  // The last four rows fix the behaviour near zero, which is not symmetric. With y = 0, an x of
  // 5e-11 or 1e-11 gives 3 pi / 2, the same as the zero vector and (0, -1), while -5e-11 still
  // gives pi. A caller therefore cannot read 3 pi / 2 as proof that the vector points down.
  const Case cases[] = {
      {{1, 0}, 0.0},
      {{0, 1}, std::numbers::pi / 2},
      {{-1, 0}, std::numbers::pi},
      {{0, -1}, 3 * std::numbers::pi / 2},
      {{1, -1}, 7 * std::numbers::pi / 4},
      {{-1, 1}, 3 * std::numbers::pi / 4},
      {{0, 0}, 3 * std::numbers::pi / 2},
      {{5e-11, 0}, 3 * std::numbers::pi / 2},
      {{-5e-11, 0}, std::numbers::pi},
      {{1e-11, 0.0}, 3 * std::numbers::pi / 2},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.v.angle(), c.angle) << c.v.x << ", " << c.v.y;
}

TEST(KernelVectors, Vector2dAngleToIsAccurateAndRefusesZero) {
  // Only an exactly zero vector is expected to raise; a length of 1e-300 still has a direction and
  // must give the full right angle.
  EXPECT_DOUBLE_EQ(GkGeVector2d(1e-300, 0).angleTo(GkGeVector2d(0, 1)), std::numbers::pi / 2);
  // acos of the cosine would answer 0 here: the cosine of 1e-9 rounds to 1.
  EXPECT_NEAR(GkGeVector2d(1, 0).angleTo(GkGeVector2d(std::cos(1e-9), std::sin(1e-9))), 1e-9, 1e-22);
  EXPECT_DOUBLE_EQ(GkGeVector2d(1, 1).angleTo(GkGeVector2d(-2, -2)), std::numbers::pi);
  EXPECT_EQ(GkGeVector2d(1, 1).angleTo(GkGeVector2d(1, 1)), 0.0);
  // Either operand being zero is refused, so both positions are tried.
  EXPECT_EQ(errorCodeOf([] { GkGeVector2d(0, 0).angleTo(GkGeVector2d(1, 0)); }), kGeInvalidInput);
  EXPECT_EQ(errorCodeOf([] { GkGeVector2d(1, 0).angleTo(GkGeVector2d(0, 0)); }), kGeInvalidInput);
}

TEST(KernelVectors, NormalizeRaisesOnlyThroughTheTolerancePairOverloads) {
  // A length of 1e-11 lies below the 1e-10 of `kTol`, so each normalising call on this vector must
  // fail, and must leave it as it was.
  GkGeVector3d shortVector(1e-11, 0, 0);
  EXPECT_EQ(errorCodeOf([&] { shortVector.normalize(kTol); }), kGeInvalidInput);
  EXPECT_EQ(shortVector.x, 1e-11);  // unchanged
  EXPECT_EQ(errorCodeOf([] { GkGeVector2d(0, 5e-11).normal(kTol); }), kGeInvalidInput);
  // Starts as kOk, so the expected kZeroLengthThis can only have been written by the call. This
  // overload takes a plain number as tolerance and reports through the status instead of raising.
  ZqGe::ErrorCondition status = ZqGe::kOk;
  shortVector.normalize(1e-10, status);
  EXPECT_EQ(status, ZqGe::kZeroLengthThis);
  EXPECT_EQ(shortVector.x, 1e-11);
  GkGeVector2d v(3, 4);
  // Returns the length from before the call and normalises in place: (3, 4) gives 5 and becomes
  // (0.6, 0.8).
  EXPECT_DOUBLE_EQ(v.normalizeGetLength(1e-10), 5.0);
  EXPECT_THAT(v, IsNear(GkGeVector2d(0.6, 0.8), 1e-16));
  GkGeVector3d w(0, 0, 1e-12);
  // A vector that is too short yields 0, not its real length of 1e-12, and stays unnormalised. A
  // caller has to test the result for 0 before using the vector as a direction.
  EXPECT_EQ(w.normalizeGetLength(1e-10), 0.0);
  EXPECT_EQ(w.z, 1e-12);
  // The length that 1e-10 rejected just above is accepted with kGeZeroTol, so that constant has to
  // let 1e-12 through.
  EXPECT_THAT(GkGeVector3d(0, 0, 1e-12).normal(kGeZeroTol), IsNear(GkGeVector3d(0, 0, 1), 0.0));
}

TEST(KernelVectors, ParallelAndPerpendicularRulesWithStatus) {
  struct Case {
    const char* name;
    GkGeVector3d a, b;
    bool parallel, codirectional, perpendicular;
    ZqGe::ErrorCondition status;
  };
  // Two zero vectors satisfy all three relations, while a zero and a nonzero vector are only
  // perpendicular. The status names the zero operand, and this vector comes first when both are
  // zero. Opposite vectors are parallel but not codirectional. In the last row the directions
  // differ by about 1e-9, ten times the tolerance, so neither parallel nor codirectional holds.
  const Case cases[] = {
      {"both zero", {0, 0, 0}, {0, 0, 0}, true, true, true, ZqGe::kZeroLengthThis},
      {"this zero", {0, 0, 0}, {1, 0, 0}, false, false, true, ZqGe::kZeroLengthThis},
      {"argument zero", {1, 0, 0}, {0, 0, 0}, false, false, true, ZqGe::kZeroLengthArg},
      {"same direction", {1, 2, 3}, {2, 4, 6}, true, true, false, ZqGe::kOk},
      {"opposite", {1, 2, 3}, {-0.5, -1, -1.5}, true, false, false, ZqGe::kOk},
      {"perpendicular", {1, 1, 0}, {-3, 3, 7}, false, false, true, ZqGe::kOk},
      {"slightly off", {1, 0, 0}, {1, 1e-9, 0}, false, false, false, ZqGe::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No row expects kPointInside, so a call that forgets to write the status is caught, even
    // where kOk is expected. It is set again before each call, as otherwise the value left by the
    // previous relation could hide the omission.
    ZqGe::ErrorCondition status = ZqGe::kPointInside;
    EXPECT_EQ(c.a.isParallelTo(c.b, kTol, status), c.parallel);
    EXPECT_EQ(status, c.status);
    status = ZqGe::kPointInside;
    EXPECT_EQ(c.a.isCodirectionalTo(c.b, kTol, status), c.codirectional);
    EXPECT_EQ(status, c.status);
    status = ZqGe::kPointInside;
    EXPECT_EQ(c.a.isPerpendicularTo(c.b, kTol, status), c.perpendicular);
    EXPECT_EQ(status, c.status);
    // The overload without a status must answer the same, and must not raise for the rows with a
    // zero vector.
    EXPECT_EQ(c.a.isParallelTo(c.b, kTol), c.parallel);
  }
  // The dot product is not divided by both lengths. Here it is 1e6 * 1e-17 = 1e-11, within 1e-10;
  // on the next line it is 1e-9 and fails, although the cosine there is only 1e-15. For long
  // vectors the test is therefore stricter than a limit on the angle.
  EXPECT_TRUE(GkGeVector2d(1e6, 0).isPerpendicularTo(GkGeVector2d(1e-17, 1), 1e-10));
  EXPECT_FALSE(GkGeVector2d(1e6, 0).isPerpendicularTo(GkGeVector2d(1e-15, 1), 1e-10));
}

TEST(KernelVectors, Vector3dAnglesAndPerpendicular) {
  const GkGeVector3d z(0, 0, 1);
  // With a reference vector the angle is measured counterclockwise as seen from its tip, over a
  // full turn: from x to -y about z is three quarters, not one quarter.
  EXPECT_DOUBLE_EQ(GkGeVector3d(1, 0, 0).angleTo(GkGeVector3d(0, -1, 0), z), 3 * std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(GkGeVector3d(1, 0, 0).angleTo(GkGeVector3d(0, 1, 0), z), std::numbers::pi / 2);
  // Without a reference vector a zero operand gives 0 here, whereas the 2D angleTo raises for it.
  EXPECT_EQ(GkGeVector3d(0, 0, 0).angleTo(GkGeVector3d(0, 1, 0)), 0.0);
  EXPECT_DOUBLE_EQ(GkGeVector3d(1, 1, 0).angleTo(GkGeVector3d(-1, -1, 0)), std::numbers::pi);
  kvge_test::Generator random(201);
  for (int i = 0; i < 100; ++i) {
    // The lengths are spread over about ten decades, since the perpendicular must come out with
    // length 1 whatever the length of `v`.
    const GkGeVector3d v = kvge_test::RandomPoint<GkGeVector3d>(random, 1.0) * kvge_test::LogUniform(random, 1e-5, 1e5);
    const GkGeVector3d p = v.perpVector();
    EXPECT_NEAR(p.length(), 1.0, 1e-15);
    // Divided by the length of `v`, so the bound applies to the cosine and not to a product that
    // grows with the vector.
    EXPECT_NEAR(p.dotProduct(v) / v.length(), 0.0, 1e-15);
  }
  EXPECT_EQ(errorCodeOf([] { GkGeVector3d(0, 0, 0).perpVector(); }), kGeInvalidInput);
}

TEST(KernelVectors, EqualityRules) {
  // 3D vectors compare componentwise with equalVector; 2D vectors by the length of the difference.
  EXPECT_TRUE(GkGeVector3d(0, 0, 0).isEqualTo(GkGeVector3d(0.9, 0.9, 0.9), GkGeTol(1.0, 0.0)));
  // Each component differs by 0.9, less than 1, but the difference is about 1.27 long. The same
  // offsets count as equal in the 3D case above.
  EXPECT_FALSE(GkGeVector2d(0, 0).isEqualTo(GkGeVector2d(0.9, 0.9), GkGeTol(1.0, 0.0)));
  // The operators use a built-in tolerance, which these two lines place between 5e-11 and 2e-10.
  EXPECT_TRUE(GkGeVector3d(1, 2, 3) == GkGeVector3d(1, 2, 3 + 5e-11));
  EXPECT_TRUE(GkGeVector3d(1, 2, 3) != GkGeVector3d(1, 2, 3 + 2e-10));
  // Points compare their distance with equalPoint, without an epsilon shortcut.
  EXPECT_TRUE(GkGePoint3d(0, 0, 0).isEqualTo(GkGePoint3d(0.5, 0.5, 0.5), GkGeTol(0.0, 1.0)));
  EXPECT_FALSE(GkGePoint3d(0, 0, 0).isEqualTo(GkGePoint3d(0.6, 0.6, 0.6), GkGeTol(0.0, 1.0)));
  // The vector part of 1.0 must have no influence on points; with a point part of 0 even a
  // distance of 1e-300 separates them.
  EXPECT_FALSE(GkGePoint2d(0, 0).isEqualTo(GkGePoint2d(1e-300, 0), GkGeTol(1.0, 0.0)));
}

// Where the tolerance's square overflows (or vanishes), a point with every coordinate within the tolerance but
// farther than it counted as equal. Moved and scaled; the distances are 0.87 and 1.04 of the tolerance.
TEST(KernelVectors, PointEqualityGoesByDistanceAtEverySize) {
  // The two extreme sizes make the squares of the distance and the tolerance leave the range of a
  // double; the middle ones check that ordinary sizes follow the same rule.
  for (const double scale : {1e-200, 1e-6, 1.0, 1e6, 1e200}) {
    SCOPED_TRACE(scale);
    // The base grows with the scale. A fixed base would swallow an offset of 1e-200 by rounding,
    // and the points would be identical.
    const GkGePoint3d base(3 * scale, -2 * scale, scale);
    const GkGeTol tol(0.0, scale);
    EXPECT_TRUE(base.isEqualTo(base + GkGeVector3d(0.5, 0.5, 0.5) * scale, tol));
    EXPECT_FALSE(base.isEqualTo(base + GkGeVector3d(0.6, 0.6, 0.6) * scale, tol));
    EXPECT_FALSE(base.isEqualTo(base + GkGeVector3d(0.6, -0.6, 0.6) * scale, tol));
  }
}

// A comparison with NaN is false, so a check that asks whether the value exceeds the tolerance
// lets NaN pass. Code that must reject NaN cannot leave it to this function.
TEST(KernelValues, WithinTolCountsNaNAsWithin) {
  EXPECT_TRUE(isWithinTol(1e-3, 1e-3));
  EXPECT_TRUE(isWithinTol(-1e-3, 1e-3));
  EXPECT_FALSE(isWithinTol(1.1e-3, 1e-3));
  // The three-argument form tests the difference of the first two. 5.0, 5.5 and 0.5 are exact in
  // binary, so this hits the limit itself and shows that it is included.
  EXPECT_TRUE(isWithinTol(5.0, 5.5, 0.5));
  EXPECT_FALSE(isWithinTol(5.0, 5.6, 0.5));
  EXPECT_TRUE(isWithinTol(std::numeric_limits<double>::quiet_NaN(), 1e-3));
}

TEST(KernelIntervals, BoundsFlagsAndContainment) {
  // The tolerance widens both ends: 1e-13 beyond a bound is still inside, 1e-11 is not.
  const GkGeInterval closed(1, 2, 1e-12);
  EXPECT_TRUE(closed.contains(2 + 1e-13));
  EXPECT_FALSE(closed.contains(2 + 1e-11));
  EXPECT_TRUE(closed.contains(1 - 1e-13));
  EXPECT_FALSE(closed.contains(1 - 1e-11));
  EXPECT_DOUBLE_EQ(closed.length(), 1.0);

  GkGeInterval halfOpen;
  halfOpen.set(true, 3.0);  // bounded below by 3
  EXPECT_TRUE(halfOpen.isBoundedBelow());
  EXPECT_FALSE(halfOpen.isBoundedAbove());
  EXPECT_TRUE(halfOpen.contains(1e300));
  EXPECT_FALSE(halfOpen.contains(2.9));
  // An interval lacking a bound reports -1 as its length, so the result needs a check before it
  // enters arithmetic.
  EXPECT_EQ(halfOpen.length(), -1.0);
  halfOpen.set(false, 3.0);  // bounded above by 3
  EXPECT_TRUE(halfOpen.contains(-1e300));
  EXPECT_FALSE(halfOpen.contains(3.1));
  // Adds the missing lower bound and keeps the upper one, giving -1 to 3 and a length of 4.
  halfOpen.setLower(-1.0);
  EXPECT_TRUE(halfOpen.isBounded());
  EXPECT_DOUBLE_EQ(halfOpen.length(), 4.0);
  // Without arguments `set` removes the bounds again.
  EXPECT_FALSE(halfOpen.set().isBoundedAbove());
  EXPECT_TRUE(GkGeInterval().contains(-7.0));
}

TEST(KernelIntervals, EqualityAtEachEnd) {
  // `b` is off by 1e-9 at both ends but brings a tolerance of 1e-8, whereas `c` is off by the same
  // amount at the top with only 1e-12. So `a` matches `b` at both ends and `c` only at the lower
  // one.
  const GkGeInterval a(0, 1, 1e-12), b(1e-9, 1 + 1e-9, 1e-8), c(0, 1 + 1e-9, 1e-12);
  EXPECT_TRUE(a.isEqualAtUpper(b));  // within the larger tolerance
  EXPECT_TRUE(b.isEqualAtLower(a));
  EXPECT_FALSE(a.isEqualAtUpper(c));
  EXPECT_TRUE(a.isEqualAtLower(c));
  // Built from a tolerance alone, an interval has no bounds. Two missing bounds are equal to each
  // other, and a missing one never equals a present one, in whichever order they are compared.
  GkGeInterval openAbove(1e-12), openAbove2(1e-12);
  openAbove.setLower(0.0);
  EXPECT_TRUE(openAbove.isEqualAtUpper(openAbove2));
  EXPECT_FALSE(openAbove.isEqualAtUpper(a));
  EXPECT_FALSE(a.isEqualAtUpper(openAbove));
  EXPECT_FALSE(openAbove2.isEqualAtLower(a));
}

TEST(KernelIntervals, ReadsTheExportedIntervalFieldByField) {
  ZqGeInterval exported;
  exported.set(1.0, 2.0);
  // The two numbers are carried over and the tolerance is the global point tolerance, yet both
  // flags read false. Numbers and flags are separate state, so finding a bound value does not mean
  // that the interval is bounded there.
  const GkGeInterval kernel = GkGeInterval::from(exported);
  EXPECT_EQ(kernel.lowerBound(), 1.0);
  EXPECT_EQ(kernel.upperBound(), 2.0);
  EXPECT_EQ(kernel.tolerance(), ZqGeContext::gTol.equalPoint());
  EXPECT_FALSE(kernel.isBoundedAbove());
  EXPECT_FALSE(kernel.isBoundedBelow());
  const ZqGeInterval back = GkGeInterval(-3.0, 4.0).toExported();
  EXPECT_EQ(back.lowerBound(), -3.0);
  EXPECT_EQ(back.upperBound(), 4.0);
}

TEST(KernelKnotVectors, InsertKeepsTheKnotsSorted) {
  struct Case {
    std::vector<double> knots;
    double value;
    std::vector<double> expected;
  };
  // Covers a value before the first knot, equal to a knot, between two, after the last, and
  // insertion into one knot and into none. An equal value is kept as a further copy, not dropped.
  const Case cases[] = {
      {{1, 2, 3}, 0.5, {0.5, 1, 2, 3}},
      {{1, 2, 3}, 2, {1, 2, 2, 3}},
      {{1, 2, 3}, 2.5, {1, 2, 2.5, 3}},
      {{1, 2, 3}, 4, {1, 2, 3, 4}},
      {{1}, 0, {0, 1}},
      {{}, 7, {7}},
  };
  for (const Case& c : cases) {
    // In the row without knots the count is 0 and data() may be null, so the constructor has to
    // accept that pair.
    GkGeKnotVector knots(static_cast<int>(c.knots.size()), c.knots.data());
    knots.insert(c.value);
    EXPECT_EQ(knotsOf(knots), c.expected) << c.value;
  }
  // Brute force: any order of insertion ends sorted.
  kvge_test::Generator random(202);
  GkGeKnotVector knots;
  std::vector<double> expected;
  for (int i = 0; i < 200; ++i) {
    // Rounding leaves at most 101 different values for 200 insertions, so duplicates are certain
    // to occur.
    const double value = std::round(kvge_test::Uniform(random, -50, 50));
    knots.insert(value);
    expected.insert(std::upper_bound(expected.begin(), expected.end(), value), value);
  }
  EXPECT_EQ(knotsOf(knots), expected);
}

TEST(KernelKnotVectors, ContainsMeansWithinTheToleranceOfAKnot) {
  const double values[] = {0, 1, 2};
  const GkGeKnotVector knots(3, values, 1e-9);
  EXPECT_FALSE(knots.contains(-5));
  EXPECT_FALSE(knots.contains(0.5));
  EXPECT_FALSE(knots.contains(2 + 2e-9));
  EXPECT_TRUE(knots.contains(1 + 1e-10));
  EXPECT_TRUE(knots.contains(1 - 1e-10));
  // Just outside the first or last knot still counts, so a range check against the end knots has
  // to allow for the tolerance.
  EXPECT_TRUE(knots.contains(-1e-10));
  EXPECT_TRUE(knots.contains(2 + 1e-10));
  EXPECT_FALSE(knots.contains(1 + 1e-9));  // strictly closer than the tolerance
  const double one[] = {4};
  // With one knot or none there is no pair of neighbours to search between.
  EXPECT_FALSE(GkGeKnotVector(1, one).contains(-5));
  EXPECT_FALSE(GkGeKnotVector().contains(0));
}

TEST(KernelKnotVectors, DistinctKnotsAndMultiplicities) {
  const double values[] = {0, 0, 0, 1, 1, 2};
  GkArray<double> distinct{9};
  GkArray<int> multiplicities{9, 9};
  GkGeKnotVector(6, values, 1e-9).collectDistinctKnots(distinct, &multiplicities);
  EXPECT_EQ(std::vector<double>(distinct.begin(), distinct.end()), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(std::vector<int>(multiplicities.begin(), multiplicities.end()), (std::vector<int>{3, 2, 1}));
  // A slowly rising run within the tolerance of its first knot collapses to it.
  const double creeping[] = {0, 0.6e-9, 1.2e-9, 1.8e-9, 5};
  // The arrays still hold the previous results, so they must be overwritten, not appended to.
  // 0.6e-9 joins 0; 1.2e-9 is too far from 0 and opens a new run, which 1.8e-9 joins. Comparing
  // each knot with the one before it would merge all four, as each gap is 0.6e-9.
  GkGeKnotVector(5, creeping, 1e-9).collectDistinctKnots(distinct, &multiplicities);
  EXPECT_EQ(std::vector<double>(distinct.begin(), distinct.end()), (std::vector<double>{0, 1.2e-9, 5}));
  EXPECT_EQ(std::vector<int>(multiplicities.begin(), multiplicities.end()), (std::vector<int>{2, 2, 1}));
  // No knots: nothing is written.
  GkGeKnotVector().collectDistinctKnots(distinct);
  // The three values from the call before are still there, so an empty knot vector cannot be
  // recognised by the output array.
  EXPECT_EQ(distinct.length(), 3);
}

TEST(KernelKnotVectors, CopiesShareUntilOneWrites) {
  const double values[] = {0, 1, 2};
  GkGeKnotVector original(3, values, 1e-9);
  GkGeKnotVector copy = original;
  EXPECT_TRUE(copy.getArray().sharesBufferWith(original.getArray()));
  // Writing through the index operator has to detach the copy first, otherwise `original` would
  // change as well.
  copy[1] = 5;
  EXPECT_EQ(knotsOf(original), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(knotsOf(copy), (std::vector<double>{0, 5, 2}));
  GkGeKnotVector other = original;
  *other.getPtr() = -1;
  // Indices 7 and -1 are outside and are ignored without an error; only the last call removes a
  // knot, turning {-1, 1, 2} into {-1, 1}.
  other.removeAt(7).removeAt(-1).removeAt(2);
  EXPECT_EQ(knotsOf(other), (std::vector<double>{-1, 1}));
  EXPECT_EQ(knotsOf(original), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(GkGeKnotVector().getPtr(), nullptr);
  try {
    // Two knots are left, so index 2 is the first invalid one. Unlike removeAt, the index operator
    // raises for it.
    other[2] = 0;
    ADD_FAILURE() << "writing past the end was accepted";
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), kGeInvalidIndex);
  }
  // Replaces the knots and the tolerance together, reading two values from the second array
  // element on.
  other.set(2, values + 1, 1e-6);
  EXPECT_EQ(knotsOf(other), (std::vector<double>{1, 2}));
  EXPECT_EQ(other.tolerance(), 1e-6);
}

TEST(KernelBoxes, Box2dGrowsFromEmpty) {
  Box2dExtents box;
  // The first point after setEmpty becomes both corners, so no trace of the empty state may remain
  // in them.
  box.setEmpty().addPoint(GkGePoint2d(3, -1));
  EXPECT_THAT(box.minPoint, IsNear(GkGePoint2d(3, -1), 0.0));
  EXPECT_THAT(box.maxPoint, IsNear(GkGePoint2d(3, -1), 0.0));
  box.addPoint(GkGePoint2d(-2, 4)).addPoint(GkGePoint2d(0, -7));
  EXPECT_THAT(box.minPoint, IsNear(GkGePoint2d(-2, -7), 0.0));
  EXPECT_THAT(box.maxPoint, IsNear(GkGePoint2d(3, 4), 0.0));
  EXPECT_TRUE(Box2dExtents().isEmpty());
  // A box empty in one coordinate only is empty too.
  Box2dExtents flat(GkGePoint2d(0, 1), GkGePoint2d(5, 0));
  // The y range of `flat` runs from 1 down to 0, so the box is empty and its valid x range from 0
  // to 5 must be dropped too. Otherwise the minimum would keep x = 0.
  flat.addPoint(GkGePoint2d(9, 9));
  EXPECT_THAT(flat.minPoint, IsNear(GkGePoint2d(9, 9), 0.0));
}

TEST(KernelBoxes, Box3dGrowsFromEmpty) {
  // The array holds the three minima, then the three maxima. Starting them at 1e20 and -1e20 lets
  // the first point replace all six, which works only for coordinates inside that range.
  double box[6] = {1e20, 1e20, 1e20, -1e20, -1e20, -1e20};
  extendMinMaxBox3d(box, GkGePoint3d(1, 2, 3));
  EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{1, 2, 3, 1, 2, 3}));
  extendMinMaxBox3d(box, GkGePoint3d(0, 5, 3));
  extendMinMaxBox3d(box, GkGePoint3d(4, -1, -2));
  EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{0, -1, -2, 4, 5, 3}));
  // Brute force over random points: the box is the componentwise min and max.
  kvge_test::Generator random(203);
  // Declarators are initialised from left to right, so `low` and `high` are ready when the
  // expected corners copy them.
  GkGePoint3d low(1e20, 1e20, 1e20), high(-1e20, -1e20, -1e20), expectedLow = low, expectedHigh = high;
  for (int i = 0; i < 100; ++i) {
    const GkGePoint3d p = kvge_test::RandomPoint<GkGePoint3d>(random, 100.0);
    extendMinMaxBox3d(low, high, p);
    expectedLow.set(std::min(expectedLow.x, p.x), std::min(expectedLow.y, p.y), std::min(expectedLow.z, p.z));
    expectedHigh.set(std::max(expectedHigh.x, p.x), std::max(expectedHigh.y, p.y), std::max(expectedHigh.z, p.z));
  }
  // Exact, because a minimum or maximum picks one of the given values and computes nothing.
  EXPECT_THAT(low, IsNear(expectedLow, 0.0));
  EXPECT_THAT(high, IsNear(expectedHigh, 0.0));
}

}  // namespace
