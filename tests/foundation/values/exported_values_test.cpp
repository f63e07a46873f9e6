// The exported points and vectors: the equality rules, angles, the parallel tests, the members that run
// kernel code (rotations, matrix products) and the coordinates on the named planes.

#include <KvGe/GkError.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGeMatrix3d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector2d.h>
#include <KvGe/ZqGeVector3d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/values/NamedPlaneCoordinates.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

// Rotation of `v` by `angle` about the unit axis `k` (Rodrigues' formula), the expected value of rotateBy.
ZqGeVector3d rodrigues(const ZqGeVector3d& v, const ZqGeVector3d& k, double angle) {
  // The axis must have unit length, because k enters the last term twice and would scale the
  // result. The first two terms turn the part of v across the axis, and the last restores the part
  // along it.
  return v * std::cos(angle) + k.crossProduct(v) * std::sin(angle) + k * (k.dotProduct(v) * (1 - std::cos(angle)));
}

// The unsigned difference of two directions, folded into [0, pi].
double angleBetweenDirections(double a, double b) {
  // Example: directions 0.1 and 6.2 differ by 6.1, which is more than pi, so the result is 2 pi -
  // 6.1, about 0.183.
  const double d = std::fmod(std::abs(a - b), 2 * std::numbers::pi);
  return d > std::numbers::pi ? 2 * std::numbers::pi - d : d;
}

TEST(ExportedValues, EqualityUsesDistanceForPointsAndSquaredLengthForVectors) {
  // With the default 1e-11: points compare their distance, vectors the squared length of their difference.
  struct Case {
    const char* name;
    // Added to a single coordinate, so it is also the distance between the two values compared.
    double offset;
    bool pointsEqual;
    bool vectorsEqual;
  };
  const Case cases[] = {
      {"half the tolerance", 0.5e-11, true, true},
      {"twice the tolerance", 2e-11, false, true},
      {"3e-6: squared 9e-12", 3e-6, false, true},
      {"4e-6: squared 1.6e-11", 4e-6, false, false},
  };
  for (const Case& c : cases) {
    // Adds the name of the row to any failure message, since all rows share the same checks.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZqGePoint2d(1, 2) == ZqGePoint2d(1 + c.offset, 2), c.pointsEqual);
    EXPECT_EQ(ZqGePoint3d(1, 2, 3) == ZqGePoint3d(1, 2, 3 + c.offset), c.pointsEqual);
    EXPECT_EQ(ZqGePoint3d(1, 2, 3) != ZqGePoint3d(1, 2, 3 + c.offset), !c.pointsEqual);
    EXPECT_EQ(ZqGeVector2d(1, 2) == ZqGeVector2d(1, 2 + c.offset), c.vectorsEqual);
    EXPECT_EQ(ZqGeVector3d(1, 2, 3) == ZqGeVector3d(1 + c.offset, 2, 3), c.vectorsEqual);
    EXPECT_EQ(ZqGeVector3d(1, 2, 3) != ZqGeVector3d(1 + c.offset, 2, 3), !c.vectorsEqual);
  }
  // The caller's tolerance: its equalPoint decides, for vectors too; its equalVector plays no part.
  const ZqGeTol wideVectorNarrowPoint(1.0, 1e-20);
  // The squared difference is 1e-6, far above the equalPoint of 1e-20, while the equalVector of
  // 1.0 would have accepted it.
  EXPECT_FALSE(ZqGeVector2d(0, 0).isEqualTo(ZqGeVector2d(1e-3, 0), wideVectorNarrowPoint));
  EXPECT_FALSE(ZqGePoint3d(0, 0, 0).isEqualTo(ZqGePoint3d(1e-3, 0, 0), wideVectorNarrowPoint));
  // The squared difference is 0.5 * 0.5 = 0.25, exactly the tolerance, so the limit itself counts
  // as equal.
  EXPECT_TRUE(ZqGeVector3d(0, 0, 0).isEqualTo(ZqGeVector3d(0.5, 0, 0), ZqGeTol(0.0, 0.25)));
  // Differences within the base library's epsilon are equal even with a zero tolerance.
  EXPECT_TRUE(ZqGePoint2d(0, 0).isEqualTo(ZqGePoint2d(5e-14, 0), ZqGeTol(0.0, 0.0)));
}

TEST(ExportedValues, Vector2dAngleIsCounterClockwiseFromXAxis) {
  kvge_test::Generator random(101);
  for (int i = 0; i < 200; ++i) {
    const double a = kvge_test::RandomAngle(random);
    const double r = kvge_test::LogUniform(random, 1e-6, 1e6);
    EXPECT_NEAR(ZqGeVector2d(r * std::cos(a), r * std::sin(a)).angle(), a, 1e-12) << a;
  }
  struct Case {
    ZqGeVector2d v;
    double angle;
  };
  // The angle runs from 0 up to 2 pi. A bare atan2 would give -pi/2 for (0, -2), where 3 pi/2 is
  // expected. The zero vector has no direction and answers 0.
  const Case onAxes[] = {{{5, 0}, 0.0},
                         {{0, 4}, std::numbers::pi / 2},
                         {{-3, 0}, std::numbers::pi},
                         {{0, -2}, 3 * std::numbers::pi / 2},
                         {{0, 0}, 0.0}};
  for (const Case& c : onAxes) EXPECT_DOUBLE_EQ(c.v.angle(), c.angle) << c.v.x << ", " << c.v.y;
}

TEST(ExportedValues, Vector2dAngleToIsAccurateAndParallelVectorsAreParallel) {
  kvge_test::Generator random(102);
  for (int i = 0; i < 500; ++i) {
    const double a = kvge_test::RandomAngle(random), b = kvge_test::RandomAngle(random);
    // Squared lengths stay representable, between about 1e-300 and 1e300, but the product of two
    // of them can overflow or vanish. The angle and parallel tests must therefore not form that
    // product.
    const double ra = kvge_test::LogUniform(random, 1e-150, 1e150);
    const double rb = kvge_test::LogUniform(random, 1e-150, 1e150);
    const ZqGeVector2d u(ra * std::cos(a), ra * std::sin(a)), w(rb * std::cos(b), rb * std::sin(b));
    EXPECT_NEAR(u.angleTo(w), angleBetweenDirections(a, b), 1e-12);
    // A vector and a positive multiple of it point the same way, however long either is.
    const ZqGeVector2d multiple = u * kvge_test::LogUniform(random, 1e-3, 1e3);
    EXPECT_TRUE(u.isParallelTo(multiple)) << u.x << ", " << u.y;
    EXPECT_TRUE(u.isCodirectionalTo(multiple));
    // Opposite vectors are not parallel by this test.
    EXPECT_FALSE(u.isParallelTo(-multiple));
  }
  EXPECT_TRUE(ZqGeVector2d(1, 1).isParallelTo(ZqGeVector2d(1, 1)));
  // The result must be exactly zero. The dot product of two rounded unit vectors can miss 1 by a
  // last digit, and its arc cosine would then be about 2e-8 or not a number.
  EXPECT_EQ(ZqGeVector2d(1, 1).angleTo(ZqGeVector2d(1, 1)), 0.0);
  // A zero vector makes a quarter turn with anything and is parallel to nothing.
  EXPECT_DOUBLE_EQ(ZqGeVector2d(0, 0).angleTo(ZqGeVector2d(3, 1)), std::numbers::pi / 2);
  // The zero vector gives the same answer on either side of the call.
  EXPECT_DOUBLE_EQ(ZqGeVector2d(3, 1).angleTo(ZqGeVector2d(0, 0)), std::numbers::pi / 2);
  EXPECT_FALSE(ZqGeVector2d(0, 0).isParallelTo(ZqGeVector2d(0, 0)));
  EXPECT_FALSE(ZqGeVector2d(-1, 0).isParallelTo(ZqGeVector2d(1, 0)));
}

TEST(ExportedValues, PerpendicularTestsAndLengthTests) {
  // 2D: the raw dot product against equalVector, so long near-perpendicular vectors fail.
  EXPECT_TRUE(ZqGeVector2d(1, 0).isPerpendicularTo(ZqGeVector2d(0, 5)));
  // The dot product is 1e6 * 1e-12 = 1e-6, too large for the default tolerance, although the
  // cosine of the angle is only 1e-18.
  EXPECT_FALSE(ZqGeVector2d(1e6, 0).isPerpendicularTo(ZqGeVector2d(1e-12, 1e6)));
  // 3D: always false.
  EXPECT_FALSE(ZqGeVector3d(1, 0, 0).isPerpendicularTo(ZqGeVector3d(0, 1, 0)));
  const ZqGeTol tol(1e-3, 1e-11);
  // The length is about 1.0004, within the equalVector of 1e-3; the next vector's is about 1.0016,
  // outside it.
  EXPECT_TRUE(ZqGeVector2d(0.6, 0.8005).isUnitLength(tol));
  EXPECT_FALSE(ZqGeVector2d(0.6, 0.802).isUnitLength(tol));
  EXPECT_TRUE(ZqGeVector3d(5e-4, 0, 0).isZeroLength(tol));
  // The length itself is compared: 2e-3 exceeds 1e-3, whereas its square of 4e-6 would have
  // passed.
  EXPECT_FALSE(ZqGeVector3d(0, 2e-3, 0).isZeroLength(tol));
}

TEST(ExportedValues, NormalizeDividesByLengthAndZeroStaysZero) {
  EXPECT_THAT(ZqGeVector2d(3, 4).normal(), IsNear(ZqGeVector2d(0.6, 0.8), 1e-15));
  EXPECT_THAT(ZqGeVector3d(0, -3, 4).normalize(), IsNear(ZqGeVector3d(0, -0.6, 0.8), 1e-15));
  // The tolerance of 0.0 demands exact zeros, so a division by the zero length, which gives
  // not-a-number values, would fail here.
  EXPECT_THAT(ZqGeVector2d(0, 0).normal(), IsNear(ZqGeVector2d(0, 0), 0.0));
  EXPECT_THAT(ZqGeVector3d(0, 0, 0).normal(), IsNear(ZqGeVector3d(0, 0, 0), 0.0));
  // Lengths within the base library's epsilon of zero give the zero vector.
  EXPECT_THAT(ZqGeVector3d(5e-14, 0, 0).normal(), IsNear(ZqGeVector3d(0, 0, 0), 0.0));
  ZqGe::ErrorCondition status = ZqGe::kZeroLengthArg;
  ZqGeVector2d v(0, 0);
  v.normalize(ZqGeContext::gTol, status);
  EXPECT_EQ(status, ZqGe::kZeroLengthArg);  // the caller's value stays
}

TEST(ExportedValues, Vector3dParallelTestsAcceptOppositeDirections) {
  // The 3D test differs from the 2D one, which rejects this same opposite pair. Code moved between
  // the two must allow for that; isCodirectionalTo is the 3D test that tells the directions apart.
  EXPECT_TRUE(ZqGeVector3d(-1, 0, 0).isParallelTo(ZqGeVector3d(1, 0, 0)));
  EXPECT_FALSE(ZqGeVector3d(-1, 0, 0).isCodirectionalTo(ZqGeVector3d(1, 0, 0)));
  EXPECT_TRUE(ZqGeVector3d(1, 2, 3).isCodirectionalTo(ZqGeVector3d(2, 4, 6)));
  // These directions are only about 1.6e-4 radians apart, which is already too much.
  EXPECT_FALSE(ZqGeVector3d(1, 2, 3).isParallelTo(ZqGeVector3d(1, 2, 3.001)));
  // The caller's tolerance does not widen the test.
  EXPECT_FALSE(ZqGeVector3d(1, 2, 3).isParallelTo(ZqGeVector3d(1, 2, 3.001), ZqGeTol(0.1, 0.1)));
  ZqGe::ErrorCondition status = ZqGe::kOk;
  // The overload that takes a status answers false even for two equal vectors, unlike the forms
  // without it.
  EXPECT_FALSE(ZqGeVector3d(1, 0, 0).isParallelTo(ZqGeVector3d(1, 0, 0), ZqGeContext::gTol, status));
}

TEST(ExportedValues, Vector3dAngles) {
  kvge_test::Generator random(103);
  const ZqGeVector3d z(0, 0, 1);
  for (int i = 0; i < 200; ++i) {
    // Two directions in the XY plane: the unsigned angle, and the counter-clockwise one seen from +z.
    const double a = kvge_test::RandomAngle(random), b = kvge_test::RandomAngle(random);
    const ZqGeVector3d u(std::cos(a), std::sin(a), 0), w(std::cos(b), std::sin(b), 0);
    const double r = kvge_test::LogUniform(random, 1e-6, 1e6);
    // Only one vector is scaled, which shows that the angle does not depend on length.
    EXPECT_NEAR((u * r).angleTo(w), angleBetweenDirections(a, b), 1e-12);
    // Adding a full turn before fmod keeps the value from going negative: a = 6 and b = 1 give -5
    // + 6.283, about 1.283.
    double counterClockwise = std::fmod(b - a + 2 * std::numbers::pi, 2 * std::numbers::pi);
    // Close to half a turn the cross product of u and w nearly vanishes and no longer tells on
    // which side w lies, so such pairs are left out.
    if (std::abs(counterClockwise - std::numbers::pi) > 1e-9) {
      EXPECT_NEAR(u.angleTo(w, z), counterClockwise, 1e-12);
    }
  }
  // Seen from +z this is a quarter turn clockwise, so the counter-clockwise angle is three
  // quarters of a turn.
  EXPECT_DOUBLE_EQ(ZqGeVector3d(1, 0, 0).angleTo(ZqGeVector3d(0, -1, 0), z), 3 * std::numbers::pi / 2);
  // A length of 1e-11 counts as zero, and in 3D the angle is then 0, not the quarter turn that the
  // 2D version gives.
  EXPECT_EQ(ZqGeVector3d(1e-11, 0, 0).angleTo(ZqGeVector3d(0, 1, 0)), 0.0);
  // The cosine of 1e-9 rounds to 1, so an arc cosine would return 0. Passing needs a method that
  // also uses the sine, such as the cross product.
  EXPECT_NEAR(ZqGeVector3d(1, 0, 0).angleTo(ZqGeVector3d(std::cos(1e-9), std::sin(1e-9), 0)), 1e-9, 1e-20);
}

TEST(ExportedValues, RotationsMatchRodrigues) {
  kvge_test::Generator random(104);
  for (int i = 0; i < 100; ++i) {
    // The axis is deliberately not of unit length, so rotateBy has to normalise it; the expected
    // value uses unitAxis.
    const ZqGeVector3d axis = kvge_test::RandomPoint<ZqGeVector3d>(random, 1.0) * 3.0;
    const ZqGeVector3d v = kvge_test::RandomPoint<ZqGeVector3d>(random, 10.0);
    const ZqGePoint3d centre = kvge_test::RandomPoint<ZqGePoint3d>(random, 10.0);
    const double angle = kvge_test::Uniform(random, -10.0, 10.0);
    const ZqGeVector3d unitAxis = axis / axis.length();
    // rotateBy changes its object, so v is copied and stays available for the expected value and
    // for the point below.
    ZqGeVector3d rotated = v;
    EXPECT_THAT(rotated.rotateBy(angle, axis), IsNear(rodrigues(v, unitAxis, angle), 1e-12));
    // Placed so that its offset from the centre is v; only that offset turns, and the centre is
    // added back.
    ZqGePoint3d p = centre + v;
    EXPECT_THAT(p.rotateBy(angle, axis, centre), IsNear(centre + rodrigues(v, unitAxis, angle), 1e-12));
  }
  // The offset from the centre is (1, 0, 0); a quarter turn makes it (0, 1, 0), and adding the
  // centre gives (1, 1, 0).
  ZqGePoint3d p(2, 0, 0);
  EXPECT_THAT(p.rotateBy(std::numbers::pi / 2, ZqGeVector3d(0, 0, 1), ZqGePoint3d(1, 0, 0)),
              IsNear(ZqGePoint3d(1, 1, 0), 1e-15));
  try {
    ZqGeVector3d(1, 0, 0).rotateBy(2e10, ZqGeVector3d(0, 0, 1));
    ADD_FAILURE() << "an angle above 1e10 was accepted";
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), 5);
  }
}

TEST(ExportedValues, MatrixProducts) {
  // 3D points go through all four rows and are divided by the fourth result; vectors ignore translation.
  ZqGeMatrix3d halving;
  // A new matrix is the identity, so the fourth result is now 2 and dividing by it halves each
  // coordinate.
  halving.entry[3][3] = 2.0;
  EXPECT_THAT(ZqGePoint3d(2, -4, 6).transformBy(halving), IsNear(ZqGePoint3d(1, -2, 3), 0.0));
  ZqGeMatrix3d m;
  // A quarter turn in x and y, a doubling of z and a translation by (5, 6, 7). The point (1, 2, 3)
  // goes to (-2, 1, 6) and then to (3, 7, 13), while the vector stops at (-2, 1, 6).
  const double rows[4][4] = {{0, -1, 0, 5}, {1, 0, 0, 6}, {0, 0, 2, 7}, {0, 0, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.entry[r][c] = rows[r][c];
  EXPECT_THAT(m * ZqGePoint3d(1, 2, 3), IsNear(ZqGePoint3d(-2 + 5, 1 + 6, 6 + 7), 0.0));
  EXPECT_THAT(m * ZqGeVector3d(1, 2, 3), IsNear(ZqGeVector3d(-2, 1, 6), 0.0));
  ZqGeVector3d v;
  EXPECT_THAT(v.setToProduct(m, ZqGeVector3d(0, 0, 1)), IsNear(ZqGeVector3d(0, 0, 2), 0.0));

  // 2D: the conversion of a vector is its translation; points move by it, vectors do not.
  const ZqGeMatrix2d shift = ZqGeVector2d(2, 3);
  EXPECT_THAT(shift * ZqGePoint2d(1, 1), IsNear(ZqGePoint2d(3, 4), 0.0));
  EXPECT_THAT(shift * ZqGeVector2d(1, 1), IsNear(ZqGeVector2d(1, 1), 0.0));
  ZqGeMatrix2d turn;
  turn.entry[0][0] = 0, turn.entry[0][1] = -1, turn.entry[1][0] = 1, turn.entry[1][1] = 0;
  turn.entry[2][0] = 9;  // the bottom row is not used
  ZqGePoint2d p(1, 2);
  EXPECT_THAT(p.transformBy(turn), IsNear(ZqGePoint2d(-2, 1), 0.0));
}

TEST(ExportedValues, ArithmeticAndConversions) {
  const ZqGePoint3d p(1, 2, 3);
  const ZqGeVector3d v(4, -5, 6);
  // Small whole numbers are exact in double arithmetic, which is why a tolerance of zero works in
  // this test.
  EXPECT_THAT((p + v) - v, IsNear(p, 0.0));
  EXPECT_THAT((p + v) - p, IsNear(v, 0.0));
  EXPECT_THAT(ZqGePoint3d().setToSum(p, v), IsNear(ZqGePoint3d(5, -3, 9), 0.0));
  // The offset has length sqrt(4 + 9 + 36) = 7.
  EXPECT_DOUBLE_EQ(p.distanceTo(p + ZqGeVector3d(2, 3, 6)), 7.0);
  EXPECT_DOUBLE_EQ(v.crossProduct(ZqGeVector3d(1, 1, 1)).dotProduct(v), 0.0);
  EXPECT_THAT(ZqGeVector3d(1, 0, 0).crossProduct(ZqGeVector3d(0, 1, 0)), IsNear(ZqGeVector3d(0, 0, 1), 0.0));
  // In 3D, x and y turn as they do in 2D and z is carried over unchanged.
  EXPECT_THAT(ZqGeVector3d(1, 2, 3).perpVector(), IsNear(ZqGeVector3d(-2, 1, 3), 0.0));
  EXPECT_THAT(ZqGeVector2d(1, 2).perpVector(), IsNear(ZqGeVector2d(-2, 1), 0.0));
  // The weights put each coordinate in its own decimal place, so two swapped indices would change
  // the sum.
  EXPECT_EQ(p[0] + p[1] * 10 + p[2] * 100, 321.0);
  // The offset from the centre, (0, 1, 2), doubles to (0, 2, 4), and adding the centre gives (1,
  // 3, 5).
  EXPECT_THAT(ZqGePoint3d(1, 2, 3).scaleBy(2, ZqGePoint3d(1, 1, 1)), IsNear(ZqGePoint3d(1, 3, 5), 0.0));
  EXPECT_THAT(ZqGePoint2d(1, 2).Point3d(), IsNear(ZqGePoint3d(1, 2, 0), 0.0));
  EXPECT_THAT(p.convertXYPlanar2d(), IsNear(ZqGePoint2d(1, 2), 0.0));
  ZqGeVector2d r(1, 0);
  // The cosine of the rounded pi/2 is about 6e-17 and not 0, hence a small tolerance here.
  EXPECT_THAT(r.rotateBy(std::numbers::pi / 2), IsNear(ZqGeVector2d(0, 1), 1e-16));
  EXPECT_THAT(ZqGeVector3d::kZAxis, IsNear(ZqGeVector3d(0, 0, 1), 0.0));
  EXPECT_THAT(ZqGeVector2d::kYAxis, IsNear(ZqGeVector2d(0, 1), 0.0));
}

// The results pinned here do not follow the arguments: the 2D point and vector keep their values,
// both projections give the zero vector, and rotateTo gives the identity. Callers must not expect
// a transformed value from these members.
TEST(ExportedValues, FixedResults) {
  ZqGePoint2d p(1, 2);
  EXPECT_THAT(p.rotateBy(1.0), IsNear(ZqGePoint2d(1, 2), 0.0));
  EXPECT_THAT(p.scaleBy(3.0, ZqGePoint2d(5, 5)), IsNear(ZqGePoint2d(1, 2), 0.0));
  ZqGeVector2d v(1, 2);
  EXPECT_THAT(v.mirror(ZqGeVector2d(1, 0)), IsNear(ZqGeVector2d(1, 2), 0.0));
  const ZqGeVector3d w(1, 2, 3);
  EXPECT_THAT(w.project(ZqGeVector3d(0, 0, 1), ZqGeVector3d(0, 0, 1)), IsNear(ZqGeVector3d(), 0.0));
  EXPECT_THAT(w.orthoProject(ZqGeVector3d(0, 0, 1)), IsNear(ZqGeVector3d(), 0.0));
  EXPECT_EQ(w.rotateTo(ZqGeVector3d(0, 1, 0), ZqGeVector3d(0, 0, 1)), ZqGeMatrix3d::kIdentity);
}

TEST(NamedPlaneCoordinates, CoordinatesInEachNamedPlane) {
  const ZqGePoint3d p(1, 2, 3);
  const ZqGeVector3d v(4, 5, 6);
  EXPECT_THAT(coordinatesOnNamedPlane(p, NamedPlane::kXY), IsNear(ZqGePoint2d(1, 2), 0.0));
  EXPECT_THAT(coordinatesOnNamedPlane(p, NamedPlane::kYZ), IsNear(ZqGePoint2d(2, 3), 0.0));
  // The axes follow the cyclic order, so on the ZX plane z comes first and x second: (3, 1) and
  // not (1, 3).
  EXPECT_THAT(coordinatesOnNamedPlane(p, NamedPlane::kZX), IsNear(ZqGePoint2d(3, 1), 0.0));
  // A plane without a name of its own is treated like XY.
  EXPECT_THAT(coordinatesOnNamedPlane(p, NamedPlane::kOther), IsNear(ZqGePoint2d(1, 2), 0.0));
  EXPECT_THAT(coordinatesOnNamedPlane(v, NamedPlane::kYZ), IsNear(ZqGeVector2d(5, 6), 0.0));
  EXPECT_THAT(coordinatesOnNamedPlane(v, NamedPlane::kZX), IsNear(ZqGeVector2d(6, 4), 0.0));
}

TEST(NamedPlaneCoordinates, AngleOnXYPlaneIgnoresZAndLength) {
  EXPECT_DOUBLE_EQ(angleOnXYPlane(ZqGeVector3d(0, 1, 0)), std::numbers::pi / 2);
  // As with the 2D angle, the result lies between 0 and 2 pi and is never negative.
  EXPECT_DOUBLE_EQ(angleOnXYPlane(ZqGeVector3d(0, -1, 0)), 3 * std::numbers::pi / 2);
  EXPECT_EQ(angleOnXYPlane(ZqGeVector3d(1, 0, 1)), 0.0);
  // A vector along z has no direction in the XY plane, and the answer is 0.
  EXPECT_EQ(angleOnXYPlane(ZqGeVector3d(0, 0, 1)), 0.0);
  kvge_test::Generator random(105);
  for (int i = 0; i < 200; ++i) {
    const double a = kvge_test::RandomAngle(random);
    const double r = kvge_test::LogUniform(random, 1e-9, 1e9);
    const double z = kvge_test::Uniform(random, -1e3, 1e3);
    // The planar part can be as short as 1e-9 beside a z of up to 1000, so it must not be
    // dismissed as zero by comparing it with the whole length.
    EXPECT_NEAR(angleOnXYPlane(ZqGeVector3d(r * std::cos(a), r * std::sin(a), z)), a, 1e-12) << a << " " << r;
  }
}

}  // namespace
