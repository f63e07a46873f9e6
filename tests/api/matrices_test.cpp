// The exported matrices and scale factors as a caller sees them, through the shared library.

#include <KvGe/GkError.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGeMatrix3d.h>
#include <KvGe/ZqGeScale3d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "support/GeMatchers.h"
#include "support/Random.h"

using std::numbers::pi;

namespace {

// Being stricter than ==, this tells 0.0 from -0.0 and shows a difference in the last bit. It
// relies on entry being an array member, so that sizeof covers all the elements and not a pointer.
template <class Matrix>
bool sameBits(const Matrix& a, const Matrix& b) {
  // The same bits, not equal values: the test is that two roads give the identical result.
  return std::memcmp(a.entry, b.entry, sizeof a.entry) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

using kvge_test::entriesNear;

// The determinant is 8.6, so the matrix can be inverted, and no two rows or entries are alike
// enough to hide a swapped index.
ZqGeMatrix2d general2d() {
  ZqGeMatrix2d m;
  const double e[3][3] = {{2, -1, 3}, {0.5, 4, -2}, {0.1, 0.2, 1}};  // not affine: the bottom row counts
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m(r, c) = e[r][c];
  return m;
}

// The same with the affine bottom row, so that it acts on points as a whole.
ZqGeMatrix2d affine2d() {
  ZqGeMatrix2d m = general2d();
  // The corner entry (2, 2) is already 1, so clearing these two completes the bottom row 0, 0, 1.
  m(2, 0) = 0.0;
  m(2, 1) = 0.0;
  return m;
}

// The scaling stands on the right and so acts first. The linear part is a rotation times 1.5,
// which the test of scale() relies on.
ZqGeMatrix3d general3d() {
  return ZqGeMatrix3d::rotation(0.8, ZqGeVector3d(1, -2, 0.5), ZqGePoint3d(3, 0, -1)) *
         ZqGeMatrix3d::scaling(1.5, ZqGePoint3d(0, 2, 0));
}

}  // namespace

// ---- products and the identity shortcut ----

TEST(ZqGeMatrix2d, ProductsComposeMaps) {
  const ZqGeMatrix2d a = ZqGeMatrix2d::rotation(0.5, ZqGePoint2d(1, 2)), b = affine2d();
  const ZqGePoint2d p(-3, 4);
  // transformBy changes the point in place, so it works on a copy and p stays available for the
  // product.
  ZqGePoint2d viaB = p;
  viaB.transformBy(b);
  // In a * b the right factor acts first: b moves the point, then a. The two sides round
  // differently, hence a tolerance instead of equal bits.
  EXPECT_THAT((a * b) * p, IsNear(a * viaB, 1e-13));

  // The operands do not commute, so a mix-up of order shows: postMultBy(b) has to give a * b and
  // preMultBy(b) has to give b * a.
  ZqGeMatrix2d post = a, pre = a, product;
  post.postMultBy(b);
  pre.preMultBy(b);
  product.setToProduct(a, b);
  // Equal bits mean that the in-place forms add up the same terms in the same order as the
  // operator, and that they do not read entries they have already overwritten.
  EXPECT_TRUE(sameBits(post, a * b));
  EXPECT_TRUE(sameBits(pre, b * a));
  EXPECT_TRUE(sameBits(product, a * b));
  ZqGeMatrix2d compound = a;
  compound *= b;
  EXPECT_TRUE(sameBits(compound, a * b));
}

TEST(ZqGeMatrix3d, ProductsComposeMaps) {
  const ZqGeMatrix3d a = general3d(), b = ZqGeMatrix3d::translation(ZqGeVector3d(1, 2, 3));
  const ZqGePoint3d p(-3, 4, 5);
  // Grouping the product differently changes the rounding, so this holds only within a tolerance,
  // while the in-place forms below must match bit for bit.
  EXPECT_THAT((a * b) * p, IsNear(a * (b * p), 1e-13));
  ZqGeMatrix3d post = a, pre = a, product;
  post.postMultBy(b);
  pre.preMultBy(b);
  product.setToProduct(a, b);
  EXPECT_TRUE(sameBits(post, a * b));
  EXPECT_TRUE(sameBits(pre, b * a));
  EXPECT_TRUE(sameBits(product, a * b));
}

// A factor within ZqGeContext::gTol (1e-11) of the identity in every entry acts as the exact identity.
TEST(ZqGeMatrix2d, NearIdentityFactorsActAsTheIdentity) {
  const ZqGeMatrix2d m = general2d();
  // A new matrix is the identity, so one changed entry sets the whole distance from it.
  ZqGeMatrix2d near;
  near(0, 1) = 1e-12;
  // A full multiplication would give -1 + 2 * 1e-12 at (0, 1), which a double can tell from -1.
  // Unchanged bits therefore show that the factor was skipped and not just rounded away.
  EXPECT_TRUE(sameBits(m * near, m));
  EXPECT_TRUE(sameBits(near * m, m));
  ZqGeMatrix2d compound = m;
  compound *= near;
  EXPECT_TRUE(sameBits(compound, m));
  ZqGeMatrix2d pre = m;
  EXPECT_TRUE(sameBits(pre.preMultBy(near), m));

  ZqGeMatrix2d beyond;
  // This is a hundred times the tolerance, so the product must be worked out: entry (0, 1) goes
  // from -1 to -1 + 2e-9.
  beyond(0, 1) = 1e-9;
  EXPECT_FALSE(sameBits(m * beyond, m));
  EXPECT_NEAR((m * beyond)(0, 1), m(0, 1) + 1e-9 * m(0, 0), 1e-15);
}

TEST(ZqGeMatrix3d, NearIdentityFactorsActAsTheIdentity) {
  const ZqGeMatrix3d m = general3d();
  ZqGeMatrix3d near;
  // The negative sign makes sure that the distance is taken as an absolute value.
  near(2, 3) = -1e-12;
  EXPECT_TRUE(sameBits(m * near, m));
  EXPECT_TRUE(sameBits(near * m, m));
  ZqGeMatrix3d product;
  // setToProduct has to take the same shortcut as the operator, or the two would differ in the
  // last digits for such factors.
  EXPECT_TRUE(sameBits(product.setToProduct(near, m), m));
  ZqGeMatrix3d beyond;
  beyond(2, 3) = 1e-9;
  EXPECT_FALSE(sameBits(m * beyond, m));
}

// ---- inverse, transpose, comparison ----

TEST(ZqGeMatrix2d, InverseCoversTheWholeMatrix) {
  const ZqGeMatrix2d m = general2d();
  // The bottom row 0.1, 0.2, 1 makes this a check of the full 3 by 3 inverse. A formula that
  // assumed an affine matrix would ignore that row and miss the identity.
  EXPECT_TRUE(entriesNear(m * m.inverse(), ZqGeMatrix2d::kIdentity, 1e-15));
  ZqGeMatrix2d inverted = m;
  inverted.invert();
  EXPECT_TRUE(sameBits(inverted, m.inverse()));
  EXPECT_TRUE(entriesNear(inverted * m, ZqGeMatrix2d::kIdentity, 1e-15));
}

TEST(ZqGeMatrix3d, InverseUndoesTheMap) {
  const ZqGeMatrix3d m = general3d();
  EXPECT_TRUE(entriesNear(m.inverse() * m, ZqGeMatrix3d::kIdentity, 1e-14));
  ZqGeMatrix3d singular;
  // With a zero here the map flattens y and has no inverse. invert() then leaves the matrix bit
  // for bit as it was and throws nothing, so a caller gets no signal from it.
  singular(1, 1) = 0.0;
  const ZqGeMatrix3d before = singular;
  EXPECT_TRUE(sameBits(singular.invert(), before));
}

TEST(ZqGeMatrix2d, TransposeAndEquality) {
  const ZqGeMatrix2d a = general2d(), b = ZqGeMatrix2d::rotation(1.0);
  // Transposing a product reverses the order of its factors.
  EXPECT_TRUE(entriesNear((a * b).transpose(), b.transpose() * a.transpose(), 1e-15));
  ZqGeMatrix2d t = a;
  // Transposing only moves entries, so doing it twice must restore the exact bits.
  EXPECT_TRUE(sameBits(t.transposeIt().transposeIt(), a));
  EXPECT_EQ(a.transpose()(2, 0), a(0, 2));

  ZqGeMatrix2d close = a, apart = a;
  // The default tolerance of 1e-11 lies between the two changes, 0.9e-11 here and 2e-11 on the
  // next line. Both are made in the bottom row, so the comparison has to cover that row as well.
  close(2, 1) += 1e-11 * 0.9;
  apart(2, 1) += 2e-11;
  EXPECT_TRUE(close == a);
  EXPECT_FALSE(close != a);
  EXPECT_TRUE(apart != a);
  // The same difference of 2e-11 passes once the caller allows 1e-10.
  EXPECT_TRUE(apart.isEqualTo(a, ZqGeTol(1e-10, 0.0)));
}

TEST(ZqGeMatrix3d, TransposeAndEquality) {
  const ZqGeMatrix3d a = general3d();
  EXPECT_EQ(a.transpose()(3, 0), a(0, 3));
  ZqGeMatrix3d t = a;
  EXPECT_TRUE(sameBits(t.transposeIt().transposeIt(), a));
  ZqGeMatrix3d apart = a;
  // The corner entry takes part in the comparison too.
  apart(3, 3) += 2e-11;
  EXPECT_TRUE(apart != a);
  EXPECT_TRUE(apart.isEqualTo(a, ZqGeTol(1e-10, 1e-10)));
}

// ---- factories and frames ----

TEST(ZqGeMatrix2d, Factories) {
  // The point is 1 to the right of the centre, and a quarter turn counterclockwise puts it 1
  // above, at (1, 1). The small tolerance is there because the cosine of the rounded pi / 2 is not
  // exactly zero.
  EXPECT_THAT(ZqGeMatrix2d::rotation(pi / 2, ZqGePoint2d(1, 0)) * ZqGePoint2d(2, 0), IsNear(ZqGePoint2d(1, 1), 1e-15));
  // Starting from a matrix with no default entries shows that the setter writes every entry, the
  // bottom row included.
  ZqGeMatrix2d rotation = general2d();
  rotation.setToRotation(pi / 2, ZqGePoint2d(1, 0));
  EXPECT_TRUE(sameBits(rotation, ZqGeMatrix2d::rotation(pi / 2, ZqGePoint2d(1, 0))));

  const ZqGePoint2d centre(2, -1);
  // The offset from the centre is (1, 1), three times that is (3, 3), and adding the centre gives
  // (5, 2).
  EXPECT_THAT(ZqGeMatrix2d::scaling(3.0, centre) * ZqGePoint2d(3, 0), IsNear(ZqGePoint2d(5, 2), 1e-15));
  EXPECT_THAT(ZqGeMatrix2d::translation(ZqGeVector2d(1, 2)) * ZqGePoint2d(3, 4), IsNear(ZqGePoint2d(4, 6), 0.0));
  ZqGeMatrix2d moved = general2d();
  EXPECT_TRUE(sameBits(moved.setToTranslation(ZqGeVector2d(1, 2)), ZqGeMatrix2d::translation(ZqGeVector2d(1, 2))));

  // A shear moves each point along x by a times its height over the centre, and along y by b times its offset.
  EXPECT_THAT(ZqGeMatrix2d::shear(2, 0) * ZqGePoint2d(0, 1), IsNear(ZqGePoint2d(2, 1), 0.0));
  const ZqGeMatrix2d shear = ZqGeMatrix2d::shear(0.5, -0.25, centre);
  EXPECT_THAT(shear * centre, IsNear(centre, 1e-15));
  // Both terms use the offset before the shear. For (2, 4), x becomes 2 + 0.5 * 4 = 4 and y
  // becomes 4 - 0.25 * 2 = 3.5. Shearing one axis first and then the other would give a different
  // y.
  EXPECT_THAT(shear * (centre + ZqGeVector2d(2, 4)), IsNear(centre + ZqGeVector2d(2 + 0.5 * 4, -0.25 * 2 + 4), 1e-15));

  // The rotation must not disturb the factor, and the comparison is exact.
  EXPECT_EQ((ZqGeMatrix2d::rotation(0.7) * ZqGeMatrix2d::scaling(3.0)).scale(), 3.0);
}

TEST(ZqGeMatrix2d, TranslationAndCoordSystem) {
  ZqGeMatrix2d m = ZqGeMatrix2d::rotation(0.3);
  const ZqGeMatrix2d turned = m;
  // Unlike its 3D namesake, which is tested further down, this one replaces only the translation
  // and keeps the rotation.
  m.setTranslation(ZqGeVector2d(5, 6));
  EXPECT_THAT(m.translation(), IsNear(ZqGeVector2d(5, 6), 0.0));
  EXPECT_EQ(m(0, 1), turned(0, 1));  // the rest is kept
  EXPECT_EQ(m(1, 0), turned(1, 0));

  const ZqGePoint2d origin(1, 2);
  // The axes are neither of length 1 nor perpendicular: setCoordSystem takes them as they are, and
  // getCoordSystem has to return them without normalising.
  const ZqGeVector2d x(0, 2), y(-3, 1);
  ZqGeMatrix2d frame = general2d();
  frame.setCoordSystem(origin, x, y);
  // The axes and the origin act as the columns of the matrix: (1, 2) + 2 * (0, 2) - (-3, 1) = (4,
  // 5).
  EXPECT_THAT(frame * ZqGePoint2d(2, -1), IsNear(origin + x * 2 - y, 0.0));
  // The matrix held 0.1 in this place before, so the call has to reset the bottom row.
  EXPECT_EQ(frame(2, 0), 0.0);
  EXPECT_EQ(frame(2, 2), 1.0);
  ZqGePoint2d o;
  ZqGeVector2d rx, ry;
  frame.getCoordSystem(o, rx, ry);
  EXPECT_THAT(o, IsNear(origin, 0.0));
  EXPECT_THAT(rx, IsNear(x, 0.0));
  EXPECT_THAT(ry, IsNear(y, 0.0));
}

TEST(ZqGeMatrix3d, Factories) {
  const ZqGeMatrix3d quarter = ZqGeMatrix3d::rotation(pi / 2, ZqGeVector3d(0, 0, 1), ZqGePoint3d(1, 0, 0));
  EXPECT_THAT(quarter * ZqGePoint3d(2, 0, 0), IsNear(ZqGePoint3d(1, 1, 0), 1e-15));
  ZqGeMatrix3d set = general3d();
  // The target is reused from a general matrix here and from this rotation in the scaling check
  // below, so leftovers of an earlier map would show.
  EXPECT_TRUE(sameBits(set.setToRotation(pi / 2, ZqGeVector3d(0, 0, 1), ZqGePoint3d(1, 0, 0)), quarter));

  const ZqGePoint3d centre(1, 2, 3);
  // The offset from the centre is (1, 0, 0). Doubled and added back, it gives (3, 2, 3).
  EXPECT_THAT(ZqGeMatrix3d::scaling(2.0, centre) * ZqGePoint3d(2, 2, 3), IsNear(ZqGePoint3d(3, 2, 3), 0.0));
  EXPECT_TRUE(sameBits(set.setToScaling(2.0, centre), ZqGeMatrix3d::scaling(2.0, centre)));
  EXPECT_THAT(ZqGeMatrix3d::translation(ZqGeVector3d(1, 2, 3)) * ZqGePoint3d(1, 1, 1),
              IsNear(ZqGePoint3d(2, 3, 4), 0.0));
  EXPECT_NEAR(general3d().scale(), 1.5, 1e-15);

  try {
    // An angle this large is refused with a GkError, not reduced to a full turn. The result is
    // dropped because reaching the next line is already a failure.
    ZqGeMatrix3d::rotation(2e10, ZqGeVector3d(0, 0, 1));
    ADD_FAILURE() << "an angle of 2e10 was accepted";
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), 5);
  }
}

TEST(ZqGeMatrix3d, HalfTurnAboutTheLineThroughTwoPoints) {
  // With two points the name means a half turn about their line, not a reflection in a plane:
  // about the x axis both y and z change sign.
  EXPECT_THAT(ZqGeMatrix3d::mirroring(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 0, 0)) * ZqGePoint3d(0, 1, 1),
              IsNear(ZqGePoint3d(0, -1, -1), 1e-15));
  const ZqGePoint3d p(1, 2, 3);
  // Equal points give no axis, and the answer is the identity, not an error. The next line shows
  // that points 5e-7 apart are treated the same way.
  EXPECT_TRUE(sameBits(ZqGeMatrix3d::mirroring(p, p), ZqGeMatrix3d::kIdentity));
  EXPECT_TRUE(sameBits(ZqGeMatrix3d::mirroring(p, p + ZqGeVector3d(0, 5e-7, 0)), ZqGeMatrix3d::kIdentity));

  kvge_test::Generator random(41);
  for (int i = 0; i < 100; ++i) {
    const auto a = kvge_test::RandomPoint<ZqGePoint3d>(random, 50.0),
               b = kvge_test::RandomPoint<ZqGePoint3d>(random, 50.0);
    const auto q = kvge_test::RandomPoint<ZqGePoint3d>(random, 50.0);
    const ZqGePoint3d image = ZqGeMatrix3d::mirroring(a, b) * q;
    // With u of length 1, the cross product below is the distance of the midpoint from the line,
    // and the dot product is the part of the move that runs along it.
    const ZqGeVector3d u = (b - a) / (b - a).length();
    const ZqGePoint3d mid = q + (image - q) * 0.5;
    EXPECT_NEAR((mid - a).crossProduct(u).length(), 0.0, 1e-11) << i;  // the midpoint lies on the line
    EXPECT_NEAR((image - q).dotProduct(u), 0.0, 1e-11) << i;           // and the move crosses it
  }
}

TEST(ZqGeMatrix3d, CoordSystemAndLocal2d) {
  const ZqGePoint3d origin(1, 2, 3);
  // The axes are deliberately not orthonormal, so the round trip through getCoordSystem would
  // expose any normalising.
  const ZqGeVector3d x(0, 2, 0), y(-1, 0, 0), z(0, 1, 3);
  ZqGeMatrix3d frame = general3d();
  frame.setCoordSystem(origin, x, y, z);
  // By columns this is (1, 2, 3) + (0, 2, 0) - (-1, 0, 0) + 2 * (0, 1, 3) = (2, 6, 9).
  EXPECT_THAT(frame * ZqGePoint3d(1, -1, 2), IsNear(origin + x - y + z * 2, 0.0));
  ZqGePoint3d o;
  ZqGeVector3d rx, ry, rz;
  frame.getCoordSystem(o, rx, ry, rz);
  EXPECT_THAT(o, IsNear(origin, 0.0));
  EXPECT_THAT(rx, IsNear(x, 0.0));
  EXPECT_THAT(ry, IsNear(y, 0.0));
  EXPECT_THAT(rz, IsNear(z, 0.0));

  // The local matrix acts on the XY plane as the 3D map does, seen from above.
  const ZqGeMatrix3d m = ZqGeMatrix3d::rotation(0.6, ZqGeVector3d(0, 0, 1), ZqGePoint3d(2, 1, 0)) *
                         ZqGeMatrix3d::translation(ZqGeVector3d(1, -1, 7));
  // The normal and the elevation start at odd values because convertToLocal leaves both arguments
  // untouched, as the last two checks confirm. A caller must not read a plane from them.
  ZqGeVector3d normal(9, 9, 9);
  double elevation = 4.0;
  const ZqGeMatrix2d local = m.convertToLocal(normal, elevation);
  const ZqGePoint3d image = m * ZqGePoint3d(3, 5, 0);
  // Only x and y are compared: the shift of 7 along z has no place in a 2D matrix.
  EXPECT_THAT(local * ZqGePoint2d(3, 5), IsNear(ZqGePoint2d(image.x, image.y), 1e-14));
  EXPECT_EQ(local(2, 0), 0.0);
  EXPECT_EQ(local(2, 2), 1.0);
  EXPECT_THAT(normal, IsNear(ZqGeVector3d(9, 9, 9), 0.0));
  EXPECT_EQ(elevation, 4.0);
}

// ---- fixed results ----

TEST(ZqGeMatrix2d, FixedResults) {
  ZqGeMatrix2d zero;
  for (auto& row : zero.entry)
    for (double& e : row) e = 0.0;
  EXPECT_FALSE(zero.isSingular());
  EXPECT_FALSE(ZqGeMatrix2d::kIdentity.isScaledOrtho());
  EXPECT_FALSE(ZqGeMatrix2d::kIdentity.isUniScaledOrtho());
  // The four outputs start at recognisable values, so the checks can show that a false answer
  // writes none of them.
  double scale = 7, angle = 8;
  bool mirror = true;
  ZqGeVector2d reflex(1, 2);
  EXPECT_FALSE(ZqGeMatrix2d::kIdentity.isConformal(scale, angle, mirror, reflex));
  EXPECT_EQ(scale, 7);
  EXPECT_EQ(angle, 8);
  EXPECT_TRUE(mirror);
  EXPECT_THAT(reflex, IsNear(ZqGeVector2d(1, 2), 0.0));

  const ZqGeMatrix2d m = general2d();
  // The three setters below leave the matrix as it is, while the factories of the same maps return
  // the identity. The general start matrix keeps these two outcomes apart.
  ZqGeMatrix2d unchanged = m;
  unchanged.setToScaling(2.0, ZqGePoint2d(1, 1));
  unchanged.setToMirroring(ZqGePoint2d(1, 1));
  unchanged.setToAlignCoordSys({}, {1, 0}, {0, 1}, {5, 5}, {0, 1}, {-1, 0});
  EXPECT_TRUE(sameBits(unchanged, m));
  EXPECT_TRUE(sameBits(ZqGeMatrix2d::mirroring(ZqGePoint2d(1, 1)), ZqGeMatrix2d::kIdentity));
  EXPECT_TRUE(
      sameBits(ZqGeMatrix2d::alignCoordSys({}, {1, 0}, {0, 1}, {5, 5}, {0, 1}, {-1, 0}), ZqGeMatrix2d::kIdentity));
}

TEST(ZqGeMatrix3d, FixedResults) {
  const ZqGeMatrix3d m = general3d();
  EXPECT_EQ(ZqGeMatrix3d::kIdentity.det(), 0.0);
  EXPECT_EQ(m.norm(), 0.0);
  EXPECT_THAT(ZqGeMatrix3d::translation(ZqGeVector3d(1, 2, 3)).translation(), IsNear(ZqGeVector3d(), 0.0));
  EXPECT_FALSE(ZqGeMatrix3d().isSingular());
  EXPECT_FALSE(ZqGeMatrix3d::kIdentity.isScaledOrtho());
  EXPECT_FALSE(ZqGeMatrix3d::kIdentity.isUniScaledOrtho());
  // The overload with a tolerance reports failure through its result and leaves the output matrix
  // alone, so the output is filled beforehand to make that visible.
  ZqGeMatrix3d result = m;
  EXPECT_FALSE(ZqGeMatrix3d::kIdentity.inverse(result, 1e-10));
  EXPECT_TRUE(sameBits(result, m));

  // setTranslation replaces the whole matrix, rotation included.
  ZqGeMatrix3d turned = m;
  EXPECT_TRUE(sameBits(turned.setTranslation(ZqGeVector3d(1, 2, 3)), ZqGeMatrix3d::translation(ZqGeVector3d(1, 2, 3))));

  // Again a general matrix, so that leaving it alone and setting it to the identity cannot be
  // confused.
  ZqGeMatrix3d unchanged = m;
  unchanged.setToMirroring(ZqGePoint3d(1, 1, 1));
  unchanged.setToPlaneToWorld(ZqGeVector3d(0, 0, 1));
  unchanged.setToWorldToPlane(ZqGeVector3d(0, 1, 0));
  unchanged.setToAlignCoordSys({}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
  EXPECT_TRUE(sameBits(unchanged, m));
  for (const ZqGeMatrix3d& identity :
       {ZqGeMatrix3d::mirroring(ZqGePoint3d(1, 1, 1)), ZqGeMatrix3d::planeToWorld(ZqGeVector3d(1, 0, 0)),
        ZqGeMatrix3d::worldToPlane(ZqGeVector3d(1, 0, 0)),
        ZqGeMatrix3d::alignCoordSys({}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1})})
    EXPECT_TRUE(sameBits(identity, ZqGeMatrix3d::kIdentity));
}

// ---- scale factors ----

TEST(ZqGeScale3d, ProductsAndComparison) {
  EXPECT_TRUE(ZqGeScale3d() == ZqGeScale3d::kIdentity);
  EXPECT_EQ(ZqGeScale3d::kIdentity[2], 1.0);
  // One number stands for the same factor on all three axes, so the product is 2, 4, 6.
  const ZqGeScale3d product = ZqGeScale3d(2) * ZqGeScale3d(1, 2, 3);
  EXPECT_EQ(product.sx, 2.0);
  EXPECT_EQ(product.sy, 4.0);
  EXPECT_EQ(product.sz, 6.0);
  ZqGeScale3d s(1, 2, 3);
  s *= ZqGeScale3d(3, 2, 1);
  EXPECT_TRUE(s == ZqGeScale3d(3, 4, 3));
  // The product with a number on the left is a new value. s keeps 3, 4, 3, which the next line
  // needs to reach 6, 8, 6.
  EXPECT_TRUE(0.5 * s == ZqGeScale3d(1.5, 2, 1.5));
  EXPECT_TRUE((s *= 2.0) == ZqGeScale3d(6, 8, 6));
  // The index operator gives write access: index 1 is sy.
  s[1] = 5.0;
  EXPECT_EQ(s.sy, 5.0);

  // Factors compare absolutely within 1e-13.
  EXPECT_TRUE(ZqGeScale3d(0, 0, 0) == ZqGeScale3d(0, 1e-13, 0));
  EXPECT_TRUE(ZqGeScale3d(0, 0, 0) != ZqGeScale3d(0, 0, 2e-13));
}
