/*
 * Checks the plane's 3x3 matrix through the images of points and vectors, compared with values
 * worked out by another route: the turn recovered with atan2, a reflection built from the foot of
 * the perpendicular, or small cases done by hand. The random loops use fixed seeds, so a failure
 * repeats, and most name the iteration that failed. A tolerance of 0.0 marks results that must
 * come out exactly. Refused input is checked by the kernel error code, and a call that raises
 * nothing counts as a failure.
 */
#include "foundation/values/GkGeMatrix2d.h"

#include <KvGe/GkError.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/context/GkGeContext.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

using std::numbers::pi;

namespace {

// Points are columns to the right of the matrix, so in `apply(a * b, p)` the factor `b` acts
// first.
GkGePoint2d apply(const GkGeMatrix2d& m, const GkGePoint2d& p) { return GkGeMatrix2d::multiplyPoint(m, p); }

using kvge_test::entriesNear;

template <class Call>
void expectKernelError(int code, Call call) {
  try {
    call();
    // Reached only if `call` returns normally; without it a call that accepts bad input would pass
    // unnoticed.
    ADD_FAILURE() << "no error raised";
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), code);
  }
}

// The reflection of `p` in the line through `base` along `direction`, from the foot of the perpendicular.
GkGePoint2d reflected(const GkGePoint2d& p, const GkGePoint2d& base, const GkGeVector2d& direction) {
  // The direction is made a unit vector, so that the dot product is the distance along the line.
  // For (2, 3) and the x axis the foot is (2, 0) and the image (2, -3). The direction must not be
  // zero, as its length is a divisor.
  const GkGeVector2d u = direction / direction.length();
  const GkGePoint2d foot = base + u * (p - base).dotProduct(u);
  return foot + (foot - p);
}

}  // namespace

TEST(GkGeMatrix2d, RotationTurnsAboutItsCentre) {
  EXPECT_THAT(apply(GkGeMatrix2d::rotation(pi / 2, GkGePoint2d(1, 0)), GkGePoint2d(2, 0)),
              IsNear(GkGePoint2d(1, 1), 1e-15));
  kvge_test::Generator random(3);
  for (int i = 0; i < 200; ++i) {
    const GkGePoint2d centre = kvge_test::RandomPoint<GkGePoint2d>(random, 100.0);
    const GkGePoint2d p = kvge_test::RandomPoint<GkGePoint2d>(random, 100.0);
    // Kept inside -pi to pi, the range of atan2. A larger angle would be recovered a full turn off
    // and fail although the matrix is right.
    const double angle = kvge_test::Uniform(random, -3.0, 3.0);
    GkGeMatrix2d m;
    m.setToRotation(angle, centre);
    const GkGePoint2d image = apply(m, p);
    SCOPED_TRACE(i);
    EXPECT_THAT(apply(m, centre), IsNear(centre, 1e-12));
    EXPECT_NEAR(image.distanceTo(centre), p.distanceTo(centre), 1e-11);
    const GkGeVector2d before = p - centre, after = image - centre;
    // Cross product and dot product together give the signed turn, so a rotation in the wrong
    // sense is caught, which the distance check above cannot do.
    EXPECT_NEAR(std::atan2(before.crossProduct(after), before.dotProduct(after)), angle, 1e-12);
  }
}

TEST(GkGeMatrix2d, ScalingAndTranslation) {
  const GkGePoint2d centre(3, -1);
  const GkGeMatrix2d scaling = GkGeMatrix2d::scaling(-2.0, centre);
  EXPECT_THAT(apply(scaling, centre), IsNear(centre, 0.0));
  // The offset from the centre is (1, 2); times -2 it is (-2, -4), which leads to (1, -5).
  EXPECT_THAT(apply(scaling, GkGePoint2d(4, 1)), IsNear(GkGePoint2d(1, -5), 0.0));
  // The scale is a length, so the sign of the factor is lost.
  EXPECT_EQ(scaling.scale(), 2.0);

  GkGeMatrix2d moved = scaling;
  // Replaces the translation that came from the centre and leaves the linear part alone, as the
  // entry of -2 shows.
  moved.setTranslation(GkGeVector2d(7, 8));
  EXPECT_THAT(moved.translation(), IsNear(GkGeVector2d(7, 8), 0.0));
  EXPECT_EQ(moved(0, 0), -2.0);
  EXPECT_THAT(apply(GkGeMatrix2d::translation(GkGeVector2d(7, 8)), GkGePoint2d(1, 1)), IsNear(GkGePoint2d(8, 9), 0.0));
  // Vectors are not translated.
  EXPECT_THAT(GkGeMatrix2d::multiplyVector(moved, GkGeVector2d(1, 0)), IsNear(GkGeVector2d(-2, 0), 0.0));
}

TEST(GkGeMatrix2d, ScaleIsTheLongestImageOfAnAxisWithoutOverflow) {
  GkGeMatrix2d m;
  m(0, 0) = 3.0;
  m(1, 0) = 4.0;  // column 0 has length 5
  m(0, 1) = 1.0;
  m(0, 2) = 100.0;  // the translation does not count
  EXPECT_EQ(m.scale(), 5.0);
  // The second column becomes the longer one, and the square of 1e200 overflows. The allowed 1e186
  // is a relative error of about 1e-14.
  m(0, 1) = 1e200;
  m(1, 1) = 1e200;
  EXPECT_NEAR(m.scale(), std::sqrt(2.0) * 1e200, 1e186);
}

TEST(GkGeMatrix2d, InverseUndoesTheAffineMap) {
  kvge_test::Generator random(17);
  for (int i = 0; i < 200; ++i) {
    GkGeMatrix2d m;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) m(r, c) = kvge_test::Uniform(random, -10.0, 10.0);
    const double det = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
    // The entries of the inverse grow as the determinant shrinks, and the bound of 1e-11 would no
    // longer hold.
    if (std::fabs(det) < 1.0) continue;
    // `apply(m, p)` sees this row as well, so both the inverse and multiplyPoint must ignore it.
    // The inverse gets a regular bottom row again.
    m(2, 0) = 5.0;  // the bottom row is not read
    m(2, 2) = -3.0;
    const GkGeMatrix2d inverse = m.inverse();
    const GkGePoint2d p = kvge_test::RandomPoint<GkGePoint2d>(random, 10.0);
    EXPECT_THAT(apply(inverse, apply(m, p)), IsNear(p, 1e-11)) << i;
    EXPECT_EQ(inverse(2, 0), 0.0);
    EXPECT_EQ(inverse(2, 2), 1.0);
  }
}

TEST(GkGeMatrix2d, SingularLinearPartIsRefused) {
  GkGeMatrix2d m;
  m(0, 0) = 1e-50;
  m(1, 1) = 1e-50;  // det 1e-100
  expectKernelError(kGeInvalidInput, [&] { m.inverse(); });
  // The determinant is now 1e-99 and is accepted, which puts the limit between this value and the
  // 1e-100 refused above.
  m(1, 1) = 1e-49;
  EXPECT_NEAR(m.inverse()(0, 0), 1e50, 1e36);
}

TEST(GkGeMatrix2d, MirroringInALine) {
  struct Case {
    const char* name;
    GkGePoint2d base;
    GkGeVector2d direction;
    GkGePoint2d point, image;
  };
  // The directions differ in length and sense, as with (0, -5), since only the line itself may
  // matter.
  const Case cases[] = {
      {"x axis", {0, 0}, {1, 0}, {2, 3}, {2, -3}},
      {"y = x", {0, 0}, {1, 1}, {1, 0}, {0, 1}},
      {"y = 3", {-4, 3}, {2, 0}, {0, 0}, {0, 6}},
      {"x = -1, downwards", {-1, 9}, {0, -5}, {1, 2}, {-3, 2}},
      // Nearly horizontal through (0, 5): the origin goes to about (0, 10), not to itself.
      {"y = 5 + 1e-9 x", {0, 5}, {1, 1e-9}, {0, 0}, reflected({0, 0}, {0, 5}, {1, 1e-9})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GkGeMatrix2d m = GkGeMatrix2d::mirroringInLine(c.base, c.direction);
    EXPECT_THAT(apply(m, c.point), IsNear(c.image, 1e-15));
    // A point three directions along the line from its base must stay where it is.
    EXPECT_THAT(apply(m, c.base + c.direction * 3.0), IsNear(c.base + c.direction * 3.0, 1e-14));
  }
  // Checked against a plain number too, because the table's expected image comes from `reflected`.
  // The true image is about (-1e-8, 10), hence the wider tolerance.
  EXPECT_THAT(apply(GkGeMatrix2d::mirroringInLine({0, 5}, {1, 1e-9}), GkGePoint2d(0, 0)),
              IsNear(GkGePoint2d(0, 10), 1e-7));
  expectKernelError(kGeInvalidInput, [] { GkGeMatrix2d::mirroringInLine({1, 1}, {0, 0}); });
}

TEST(GkGeMatrix2d, MirroringFixesTheLineAndSwapsItsSides) {
  kvge_test::Generator random(23);
  for (int i = 0; i < 300; ++i) {
    const GkGePoint2d base = kvge_test::RandomPoint<GkGePoint2d>(random, 100.0);
    // Slopes from nearly flat to nearly vertical, each way.
    const double slope = LogUniform(random, 1e-12, 1e12) * (i % 2 ? 1.0 : -1.0);
    // The remainder of i by 4 picks the form and, through the sign of the slope, its sense, so
    // both forms occur with both signs. Slopes near 1e-12 and 1e12 test lines almost along an
    // axis.
    const GkGeVector2d direction = i % 4 < 2 ? GkGeVector2d(1, slope) : GkGeVector2d(1 / slope, 1);
    // Only the matrix gets the rescaled direction, while `reflected` below gets the plain one, so
    // a result that depends on the direction's length shows up.
    const GkGeMatrix2d m = GkGeMatrix2d::mirroringInLine(base, direction * LogUniform(random, 1e-3, 1e3));
    const GkGePoint2d p = kvge_test::RandomPoint<GkGePoint2d>(random, 100.0);
    SCOPED_TRACE(i);
    EXPECT_THAT(apply(m, p), IsNear(reflected(p, base, direction), 1e-12));
    EXPECT_TRUE(entriesNear(m * m, GkGeMatrix2d::kIdentity, 1e-13));
  }
}

TEST(GkGeMatrix2d, CoordSystemAndProducts) {
  const GkGePoint2d origin(1, 2);
  // The axes have lengths 2 and 3, so the setter must store them as given and not normalise them.
  // The point (2, -1) then maps to (1, 2) + (0, 4) + (3, 0) = (4, 6).
  const GkGeVector2d x(0, 2), y(-3, 0);
  GkGeMatrix2d frame;
  frame(2, 0) = 4.0;  // replaced by the setter
  frame.setCoordSystem(origin, x, y);
  EXPECT_THAT(apply(frame, GkGePoint2d(2, -1)), IsNear(origin + x * 2.0 - y, 0.0));
  EXPECT_EQ(frame(2, 0), 0.0);
  EXPECT_EQ(frame(2, 2), 1.0);
  GkGePoint2d o;
  GkGeVector2d rx, ry;
  frame.getCoordSystem(o, rx, ry);
  EXPECT_THAT(o, IsNear(origin, 0.0));
  EXPECT_THAT(rx, IsNear(x, 0.0));
  EXPECT_THAT(ry, IsNear(y, 0.0));

  const GkGeMatrix2d turn = GkGeMatrix2d::rotation(0.3, GkGePoint2d(5, 5));
  const GkGePoint2d p(-2, 7);
  EXPECT_THAT(apply(turn * frame, p), IsNear(apply(turn, apply(frame, p)), 1e-13));
  GkGeMatrix2d inPlace = turn;
  // The target is also the right factor, so its entries must not be overwritten before they have
  // been read. The comparison is exact, as the arithmetic should be that of the plain product.
  inPlace.setToProduct(frame, inPlace);
  EXPECT_TRUE(entriesNear(inPlace, frame * turn, 0.0));
}
