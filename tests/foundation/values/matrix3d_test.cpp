/*
 * Checks the 4x4 matrix of space mainly by what its maps preserve: distances and heights under a
 * rotation, midpoints on the plane or line of a mirroring or half turn. The helpers extract
 * columns, measure a signed angle about an axis and draw directions of very different lengths, so
 * that a result depending on the length of an axis or normal shows up. Tests that write single
 * entries start from a default-constructed matrix and count on it being the identity. The random
 * loops use fixed seeds and a failure repeats.
 */
#include "foundation/values/GkGeMatrix3d.h"

#include <KvGe/GkError.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/context/GkGeContext.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

using std::numbers::pi;

namespace {

GkGePoint3d apply(const GkGeMatrix3d& m, const GkGePoint3d& p) { return GkGeMatrix3d::multiplyPoint(m, p); }

using kvge_test::entriesNear;

// Columns 0 to 2 are the images of the axes and column 3 is the translation; the bottom row is
// left out.
GkGeVector3d column(const GkGeMatrix3d& m, int c) { return {m(0, c), m(1, c), m(2, c)}; }

// The signed angle from `a` to `b` about the unit `axis`, both taken perpendicular to it.
double angleAbout(const GkGeVector3d& axis, const GkGeVector3d& a, const GkGeVector3d& b) {
  // Subtracting the part along the axis leaves the components that turn, which is right only for a
  // unit axis. About z, (1, 0, 5) and (0, 1, 5) become (1, 0, 0) and (0, 1, 0), and atan2(1, 0)
  // gives pi / 2.
  const GkGeVector3d pa = a - axis * a.dotProduct(axis), pb = b - axis * b.dotProduct(axis);
  return std::atan2(axis.dotProduct(pa.crossProduct(pb)), pa.dotProduct(pb));
}

GkGeVector3d randomDirection(kvge_test::Generator& random) {
  for (;;) {
    const auto v = kvge_test::RandomPoint<GkGePoint3d>(random, 1.0).asVector();
    // Vectors shorter than 0.1 are drawn again, so the result is at least about 1e-4 long. That is
    // far above the 1e-11 that planeToWorld refuses as a normal.
    if (v.lengthSqrd() > 0.01) return v * LogUniform(random, 1e-3, 1e3);
  }
}

// Expects `call` to raise the kernel error `code`.
template <class Call>
void expectKernelError(int code, Call call) {
  try {
    call();
    ADD_FAILURE() << "no error raised";
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), code);
  }
}

}  // namespace

TEST(GkGeMatrix3d, RotationTurnsAboutItsAxisThroughItsCentre) {
  kvge_test::Generator random(31);
  for (int i = 0; i < 200; ++i) {
    const GkGeVector3d axis = randomDirection(random);
    const GkGeVector3d unitAxis = axis / axis.length();
    const GkGePoint3d centre = kvge_test::RandomPoint<GkGePoint3d>(random, 100.0);
    // Stays within -pi to pi, since `angleAbout` cannot return anything beyond.
    const double angle = kvge_test::Uniform(random, -3.0, 3.0);
    const GkGeMatrix3d m = GkGeMatrix3d::rotation(angle, axis, centre);
    SCOPED_TRACE(i);

    EXPECT_THAT(apply(m, centre + axis), IsNear(centre + axis, 1e-9));
    const GkGePoint3d p = kvge_test::RandomPoint<GkGePoint3d>(random, 100.0);
    const GkGePoint3d image = apply(m, p);
    // This distance, the height along the axis and the signed angle below together determine the
    // image of `p` completely; each one alone would let a wrong map pass.
    EXPECT_NEAR(image.distanceTo(centre), p.distanceTo(centre), 1e-9);
    EXPECT_NEAR((image - centre).dotProduct(unitAxis), (p - centre).dotProduct(unitAxis), 1e-9);
    EXPECT_NEAR(angleAbout(unitAxis, p - centre, image - centre), angle, 1e-9);
    // A determinant of 1 excludes a mirroring, which isUniScaledOrtho on the next line would
    // accept.
    EXPECT_NEAR(m.det(), 1.0, 1e-14);
    EXPECT_TRUE(m.isUniScaledOrtho());
  }
}

TEST(GkGeMatrix3d, QuarterTurnAboutZ) {
  // About the unit z axis the exact turn is used; (0, 0, 2) goes the general way and must agree.
  for (const GkGeVector3d& axis : {GkGeVector3d(0, 0, 1), GkGeVector3d(0, 0, 2)}) {
    const GkGeMatrix3d m = GkGeMatrix3d::rotation(pi / 2, axis, GkGePoint3d(1, 0, 0));
    EXPECT_THAT(apply(m, GkGePoint3d(2, 0, 0)), IsNear(GkGePoint3d(1, 1, 0), 1e-15));
  }
  const GkGeMatrix3d exact = GkGeMatrix3d::rotation(0.3, GkGeVector3d(0, 0, 1));
  // The entries outside the turning plane must be exactly 1 and 0, not merely close.
  EXPECT_EQ(exact(2, 2), 1.0);
  EXPECT_EQ(exact(0, 2), 0.0);
  EXPECT_EQ(exact(2, 0), 0.0);
}

TEST(GkGeMatrix3d, RotationAnglesOutsideTheRange) {
  // Below 1e-10 nothing turns, whatever the axis; above 1e10 the angle is refused.
  EXPECT_TRUE(entriesNear(GkGeMatrix3d::rotation(1e-11, GkGeVector3d(0, 0, 0), GkGePoint3d(5, 6, 7)),
                          GkGeMatrix3d::kIdentity, 0.0));
  // The limit applies to the size of the angle, so the negative angle on the next line is refused
  // as well.
  expectKernelError(kGeInvalidInput, [] { GkGeMatrix3d::rotation(2e10, GkGeVector3d(0, 0, 1)); });
  expectKernelError(kGeInvalidInput, [] { GkGeMatrix3d().setToRotation(-2e10, GkGeVector3d(1, 0, 0)); });
  // With an angle that does turn, the zero axis is refused. The tiny angle above was accepted with
  // the same axis, so the angle has to be examined before the axis.
  expectKernelError(kGeInvalidInput, [] { GkGeMatrix3d::rotation(1.0, GkGeVector3d(0, 0, 0)); });
}

TEST(GkGeMatrix3d, PlaneToWorldIsARightHandedFrameOfTheNormal) {
  struct Case {
    GkGeVector3d normal, u;  // u: the expected first axis, unnormalised
  };
  // `u` is the cross product of a starting axis with the normal. For (0.02, 0, 1) the z axis gives
  // (0, 0.02, 0), along y. For (0.01, 0, 1) the y axis gives (1, 0, -0.01). The switch between
  // them lies between these two tilts, and the frame jumps there, so nearly equal normals can have
  // very different first axes.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}},    {{1, 0, 0}, {0, 1, 0}},
      {{0, 0, -3}, {-1, 0, 0}},  {{0.01, 0, 1}, {1, 0, -0.01}},  // nearly along z: the frame starts from the y axis
      {{0.02, 0, 1}, {0, 1, 0}},                                 // far enough from z: from the z axis
      {{1, 2, 3}, {-2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.normal.x << ", " << c.normal.y << ", " << c.normal.z);
    const GkGeMatrix3d m = GkGeMatrix3d::planeToWorld(c.normal);
    const GkGeVector3d n = c.normal / c.normal.length();
    EXPECT_THAT(column(m, 0), IsNear(c.u / c.u.length(), 1e-15));
    // The second axis is the normal crossed with the first, which makes the frame right-handed and
    // the determinant 1.
    EXPECT_THAT(column(m, 1), IsNear(n.crossProduct(column(m, 0)), 1e-15));
    EXPECT_THAT(column(m, 2), IsNear(n, 1e-15));
    // The plane passes through the origin, so there is no translation.
    EXPECT_THAT(column(m, 3), IsNear(GkGeVector3d(0, 0, 0), 0.0));
    EXPECT_NEAR(m.det(), 1.0, 1e-15);
    EXPECT_TRUE(entriesNear(GkGeMatrix3d::worldToPlane(c.normal) * m, GkGeMatrix3d::kIdentity, 1e-15));
  }
  expectKernelError(kGeInvalidInput, [] { GkGeMatrix3d::planeToWorld(GkGeVector3d(0, 0, 1e-11)); });
}

TEST(GkGeMatrix3d, InverseUndoesTheAffineMap) {
  kvge_test::Generator random(7);
  for (int i = 0; i < 200; ++i) {
    GkGeMatrix3d m;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) m(r, c) = kvge_test::Uniform(random, -10.0, 10.0);
    if (std::fabs(m.det()) < 1.0) continue;  // keep the check's error bound simple
    const GkGeMatrix3d inverse = m.inverse();
    EXPECT_TRUE(entriesNear(inverse * m, GkGeMatrix3d::kIdentity, 1e-12)) << i;
    // The in-place form must agree bit for bit with the one that returns a new matrix.
    GkGeMatrix3d inverted = m;
    inverted.invert();
    EXPECT_TRUE(entriesNear(inverted, inverse, 0.0)) << i;
  }
}

TEST(GkGeMatrix3d, InverseIgnoresTheBottomRow) {
  GkGeMatrix3d m = GkGeMatrix3d::translation(GkGeVector3d(1, 2, 3));
  // A full 4x4 inverse would differ here. The expected result is the inverse of the affine part
  // alone, with a regular bottom row.
  m(3, 2) = 1.0;  // bottom row (0, 0, 1, 1)
  const GkGeMatrix3d inverse = m.inverse();
  EXPECT_TRUE(entriesNear(inverse, GkGeMatrix3d::translation(GkGeVector3d(-1, -2, -3)), 0.0));
}

TEST(GkGeMatrix3d, SingularLinearPartIsRefused) {
  // The determinant of the linear part is the product of the diagonal here.
  GkGeMatrix3d nearlySingular = GkGeMatrix3d::scaling(1e-100);
  nearlySingular(2, 2) = 1e-101;  // det 1e-301
  // The code is kGeSingularMatrix, whereas the 2D matrix reports kGeInvalidInput for the same
  // condition.
  expectKernelError(kGeSingularMatrix, [&] { nearlySingular.inverse(); });
  // Kept for comparison: a refused `invert` must leave the matrix untouched and not half
  // overwritten.
  const GkGeMatrix3d before = nearlySingular;
  expectKernelError(kGeSingularMatrix, [&] { nearlySingular.invert(); });
  EXPECT_TRUE(entriesNear(nearlySingular, before, 0.0));

  GkGeMatrix3d invertible = nearlySingular;
  // Accepted again, so the limit for the determinant lies between 1e-301 and 1e-299.
  invertible(2, 2) = 1e-99;  // det 1e-299
  EXPECT_NEAR(invertible.inverse()(0, 0), 1e100, 1e86);
}

TEST(GkGeMatrix3d, MirroringInAPlaneFixesItAndSwapsItsSides) {
  kvge_test::Generator random(11);
  for (int i = 0; i < 200; ++i) {
    const GkGePoint3d origin = kvge_test::RandomPoint<GkGePoint3d>(random, 100.0);
    const GkGeVector3d normal = randomDirection(random);
    const GkGeVector3d n = normal / normal.length();
    const GkGeMatrix3d m = GkGeMatrix3d::mirroringInPlane(origin, normal);
    SCOPED_TRACE(i);

    const GkGePoint3d p = kvge_test::RandomPoint<GkGePoint3d>(random, 100.0);
    const GkGePoint3d image = apply(m, p);
    const GkGePoint3d mid = p + (image - p) * 0.5;
    EXPECT_NEAR((mid - origin).dotProduct(n), 0.0, 1e-11);          // the midpoint lies on the plane
    EXPECT_NEAR((image - p).crossProduct(n).length(), 0.0, 1e-11);  // along the normal
    // The signed distance to the plane changes its sign, which excludes a map that leaves every
    // point in place; the two checks above would accept that one.
    EXPECT_NEAR((image - origin).dotProduct(n), -(p - origin).dotProduct(n), 1e-11);
    EXPECT_THAT(apply(m, image), IsNear(p, 1e-11));  // its own inverse
    EXPECT_NEAR(m.det(), -1.0, 1e-14);
  }
}

TEST(GkGeMatrix3d, MirroringInCoordinatePlanesIsExact) {
  GkGeMatrix3d yz;
  yz(0, 0) = -1.0;
  // The normal has length 2, and the result must still be exact.
  EXPECT_TRUE(entriesNear(GkGeMatrix3d::mirroringInPlane(GkGePoint3d::kOrigin, GkGeVector3d(2, 0, 0)), yz, 0.0));
  GkGeMatrix3d raised;  // the plane z = 5
  raised(2, 2) = -1.0;
  // A mirroring in z = 5 maps z to 10 - z, which leaves 5 fixed. The normal points down here, and
  // its sense must not matter.
  raised(2, 3) = 10.0;
  EXPECT_TRUE(entriesNear(GkGeMatrix3d::mirroringInPlane(GkGePoint3d(1, 2, 5), GkGeVector3d(0, 0, -1)), raised, 0.0));
  expectKernelError(kGeInvalidInput, [] { GkGeMatrix3d::mirroringInPlane(GkGePoint3d::kOrigin, GkGeVector3d()); });
}

TEST(GkGeMatrix3d, HalfTurnAboutALine) {
  // About the x axis y and z only change sign, so the result is expected without rounding.
  EXPECT_THAT(apply(GkGeMatrix3d::halfTurnAboutLine(GkGePoint3d::kOrigin, GkGeVector3d(1, 0, 0)), GkGePoint3d(0, 1, 1)),
              IsNear(GkGePoint3d(0, -1, -1), 0.0));

  kvge_test::Generator random(5);
  for (int i = 0; i < 200; ++i) {
    const GkGePoint3d base = kvge_test::RandomPoint<GkGePoint3d>(random, 100.0);
    const GkGeVector3d direction = randomDirection(random);
    const GkGeVector3d u = direction / direction.length();
    const GkGeMatrix3d m = GkGeMatrix3d::halfTurnAboutLine(base, direction);
    SCOPED_TRACE(i);

    EXPECT_THAT(apply(m, base + u * 7.0), IsNear(base + u * 7.0, 1e-11));
    const GkGePoint3d p = kvge_test::RandomPoint<GkGePoint3d>(random, 100.0);
    const GkGePoint3d image = apply(m, p);
    const GkGePoint3d mid = p + (image - p) * 0.5;
    EXPECT_NEAR((mid - base).crossProduct(u).length(), 0.0, 1e-11);  // the midpoint lies on the line
    EXPECT_NEAR((image - p).dotProduct(u), 0.0, 1e-11);              // across it
    EXPECT_THAT(apply(m, image), IsNear(p, 1e-11));                  // its own inverse
    // A half turn keeps handedness, so the determinant is 1, where a mirroring in a plane has -1.
    EXPECT_NEAR(m.det(), 1.0, 1e-14);
  }
  expectKernelError(kGeInvalidInput, [] { GkGeMatrix3d::halfTurnAboutLine(GkGePoint3d::kOrigin, GkGeVector3d()); });
}

TEST(GkGeMatrix3d, ScalingScaleAndOrthogonality) {
  const GkGePoint3d centre(1, -2, 3);
  const GkGeMatrix3d scaling = GkGeMatrix3d::scaling(2.5, centre);
  EXPECT_THAT(apply(scaling, centre), IsNear(centre, 0.0));
  // The point lies 1 from the centre in x, so its image lies 2.5 from it, at 3.5.
  EXPECT_THAT(apply(scaling, GkGePoint3d(2, -2, 3)), IsNear(GkGePoint3d(3.5, -2, 3), 1e-15));

  const GkGeMatrix3d turned = GkGeMatrix3d::rotation(0.7, GkGeVector3d(1, 2, 3)) * scaling;
  EXPECT_NEAR(turned.scale(), 2.5, 1e-15);
  EXPECT_TRUE(turned.isUniScaledOrtho());
  // A mirroring reverses handedness but keeps lengths and right angles, so it must not affect the
  // answer.
  EXPECT_TRUE((turned * GkGeMatrix3d::mirroringInPlane(centre, GkGeVector3d(0, 1, 1))).isUniScaledOrtho());

  GkGeMatrix3d stretched = turned;
  stretched(0, 0) += 1e-3;
  EXPECT_FALSE(stretched.isUniScaledOrtho());
  GkGeMatrix3d unequal;  // perpendicular columns of lengths 1, 2, 1
  // Right angles are not enough: the columns must also have equal lengths. The scale is then the
  // longest of them, 2.
  unequal(1, 1) = 2.0;
  EXPECT_FALSE(unequal.isUniScaledOrtho());
  EXPECT_NEAR(unequal.scale(), 2.0, 0.0);
}

TEST(GkGeMatrix3d, PointsDivideByTheHomogeneousRow) {
  GkGeMatrix3d m = GkGeMatrix3d::translation(GkGeVector3d(2, 4, 6));
  // The translation alone gives (4, 6, 8), and dividing by the 2 in the corner gives (2, 3, 4).
  // This differs from the 2D matrix, where the bottom row is ignored. A corner other than 1 does
  // not yet count as perspective, but 1e-9 next to it does.
  m(3, 3) = 2.0;
  EXPECT_THAT(apply(m, GkGePoint3d(2, 2, 2)), IsNear(GkGePoint3d(2, 3, 4), 0.0));
  EXPECT_FALSE(m.isPerspective());
  m(3, 1) = 1e-9;
  EXPECT_TRUE(m.isPerspective());
  // Vectors see only the upper-left 3x3 part.
  EXPECT_THAT(GkGeMatrix3d::multiplyVector(m, GkGeVector3d(1, 2, 3)), IsNear(GkGeVector3d(1, 2, 3), 0.0));
}

TEST(GkGeMatrix3d, CoordSystemMapsFrameCoordinatesToTheWorld) {
  const GkGePoint3d origin(1, 2, 3);
  const GkGeVector3d x(0, 2, 0), y(-1, 0, 0), z(0, 0, 3);
  GkGeMatrix3d m;
  // If the setter left this entry, the point (1, 1, 1) below would be divided by 10.
  m(3, 0) = 9.0;  // replaced by the setter
  m.setCoordSystem(origin, x, y, z);
  // Sums to (0, 4, 6), as the axes keep their lengths of 2, 1 and 3.
  EXPECT_THAT(apply(m, GkGePoint3d(1, 1, 1)), IsNear(origin + x + y + z, 0.0));
  GkGePoint3d o;
  GkGeVector3d rx, ry, rz;
  m.getCoordSystem(o, rx, ry, rz);
  EXPECT_THAT(o, IsNear(origin, 0.0));
  EXPECT_THAT(rx, IsNear(x, 0.0));
  EXPECT_THAT(ry, IsNear(y, 0.0));
  EXPECT_THAT(rz, IsNear(z, 0.0));
}

TEST(GkGeMatrix3d, ProductsComposeMaps) {
  const GkGeMatrix3d a = GkGeMatrix3d::rotation(0.4, GkGeVector3d(0, 1, 1), GkGePoint3d(1, 0, 0));
  const GkGeMatrix3d b = GkGeMatrix3d::scaling(3.0, GkGePoint3d(0, 2, 0));
  const GkGePoint3d p(1, 2, 3);
  EXPECT_THAT(apply(a * b, p), IsNear(apply(a, apply(b, p)), 1e-14));
  GkGeMatrix3d inPlace = a;
  // The target is the left factor here, so the product must not overwrite entries that it still
  // has to read.
  inPlace.setToProduct(inPlace, b);
  EXPECT_TRUE(entriesNear(inPlace, a * b, 0.0));
}
