// The value types at every size: lengths and normalisations whose squares would overflow or underflow, turns about
// a reference whatever the lengths, inverses of matrices with huge or tiny entries, and angles that are not numbers.

#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGeMatrix3d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector2d.h>
#include <KvGe/ZqGeVector3d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/values/GkGeMatrix2d.h"
#include "foundation/values/GkGeMatrix3d.h"
#include "foundation/values/GkGePoint3d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"

namespace {

using kvge_test::entriesNear;
using std::numbers::pi;

constexpr double kSizes[] = {1e-200, 1e-160, 1e-6, 1.0, 1e6, 1e160, 1e200};

TEST(ValueSizes, ExportedLengthsAndNormalsAtEverySize) {
  for (double s : kSizes) {
    SCOPED_TRACE(s);
    EXPECT_DOUBLE_EQ(ZqGeVector2d(3 * s, 4 * s).length() / s, 5.0);
    EXPECT_DOUBLE_EQ(ZqGeVector3d(2 * s, 3 * s, 6 * s).length() / s, 7.0);
    EXPECT_DOUBLE_EQ(ZqGePoint2d(s, s).distanceTo(ZqGePoint2d(-2 * s, -3 * s)) / s, 5.0);
    EXPECT_DOUBLE_EQ(ZqGePoint3d(s, 0, 0).distanceTo(ZqGePoint3d(-s, 3 * s, 6 * s)) / s, 7.0);
    if (s < 1e-13) continue;  // shorter vectors normalise to the zero vector by the exported rule
    ZqGeVector2d v2(s, s);
    v2.normalize();
    EXPECT_THAT(v2, IsNear(ZqGeVector2d(std::sqrt(0.5), std::sqrt(0.5)), 1e-15));
    ZqGeVector3d v3(2 * s, -3 * s, 6 * s);
    EXPECT_THAT(v3.normal(), IsNear(ZqGeVector3d(2.0 / 7, -3.0 / 7, 6.0 / 7), 1e-15));
  }
}

TEST(ValueSizes, TurnAboutAReferenceIgnoresEveryLength) {
  for (double s : {1e-9, 1e-6, 1.0, 1e6})
    for (double r : {1e-8, 1.0, 1e8}) {
      SCOPED_TRACE(testing::Message() << "vectors " << s << ", reference " << r);
      const GkGeVector3d x(s, 0, 0);
      const GkGeVector3d reference(0, 0, r);
      EXPECT_DOUBLE_EQ(x.angleTo(GkGeVector3d(0, -s, 0), reference), 1.5 * pi);
      EXPECT_DOUBLE_EQ(x.angleTo(GkGeVector3d(0, s, 0), reference), 0.5 * pi);
      // A turn of a thousandth of a radian clockwise is nearly a full turn counter-clockwise.
      EXPECT_NEAR(x.angleTo(GkGeVector3d(s * std::cos(1e-3), -s * std::sin(1e-3), 0), reference), 2 * pi - 1e-3, 1e-12);
    }
}

// A matrix of every kind of entry: a rotation, a shear and unequal scales of size `scale`, and a translation of unit
// size, so that the product with the inverse has entries near 1 throughout.
GkGeMatrix3d generalMatrix(double scale) {
  GkGeMatrix3d m = GkGeMatrix3d::rotation(0.7, GkGeVector3d(1, 2, 3));
  m.entry[0][1] += 0.3;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.entry[r][c] *= scale * (1 + 0.5 * c);
    m.entry[r][3] = r + 1.0;
  }
  return m;
}

TEST(ValueSizes, InversesOfMatricesWithHugeOrTinyEntries) {
  // Down to where the determinants reach the fixed limits of a singular matrix (1e-300 in 3D, 1e-100 in 2D).
  for (double s : {1e-40, 1e-6, 1.0, 1e6, 1e103, 1e110, 1e150, 1e200}) {
    SCOPED_TRACE(s);
    const GkGeMatrix3d m = generalMatrix(s);
    EXPECT_TRUE(entriesNear(m * m.inverse(), GkGeMatrix3d::kIdentity, 1e-14));
    GkGeMatrix3d inverted = m;
    inverted.invert();
    EXPECT_TRUE(entriesNear(inverted * m, GkGeMatrix3d::kIdentity, 1e-14));
    EXPECT_DOUBLE_EQ(ZqGeMatrix3d::scaling(s).inverse()(0, 0), 1 / s);

    GkGeMatrix2d m2 = GkGeMatrix2d::rotation(0.4, GkGePoint2d(1, 2));
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) m2.entry[r][c] *= s * (1 + 0.5 * c);
    EXPECT_TRUE(entriesNear(m2 * m2.inverse(), GkGeMatrix2d::kIdentity, 1e-14));
    ZqGeMatrix2d exported = ZqGeMatrix2d::scaling(s, ZqGePoint2d(1, 1));
    EXPECT_DOUBLE_EQ(exported.inverse()(0, 0), 1 / s);
  }
}

TEST(ValueSizes, RotationByAnAngleThatIsNotANumberIsRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(kvge_test::ErrorCodeOf([&] { GkGeMatrix3d::rotation(nan, GkGeVector3d::kZAxis); }), kGeInvalidInput);
  EXPECT_EQ(kvge_test::ErrorCodeOf([&] { GkGeMatrix3d::rotation(nan, GkGeVector3d(1, 1, 0)); }), kGeInvalidInput);
}

}  // namespace
