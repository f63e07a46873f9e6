// The exported 3D matrix catches the kernel's errors and reports them on the debug output; the exported 2D matrix
// inverts without any test and so reports nothing.

#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGeMatrix3d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/KvDiagnostics.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

ZqGeMatrix3d zero3d() {
  ZqGeMatrix3d m;
  for (auto& row : m.entry)
    for (double& e : row) e = 0.0;
  return m;
}

bool sameEntries(const ZqGeMatrix3d& a, const ZqGeMatrix3d& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (a(r, c) != b(r, c)) return false;
  return true;
}

}  // namespace

TEST(ZqGeMatrix3dDiagnostics, SingularInvertKeepsTheMatrixAndSaysSoOnce) {
  const ScopedDiagnosticCapture capture;
  ZqGeMatrix3d m = zero3d();
  m.invert();
  EXPECT_TRUE(sameEntries(m, zero3d()));
  EXPECT_THAT(capture.lines(), ElementsAre("ZqGeMatrix3d::invert error"));
}

TEST(ZqGeMatrix3dDiagnostics, SingularInverseReturnsTheCopyUnchanged) {
  const ScopedDiagnosticCapture capture;
  ZqGeMatrix3d flat;  // a projection onto the XY plane, moved: its linear part is singular
  flat(2, 2) = 0.0;
  flat(0, 3) = 4.0;
  const ZqGeMatrix3d inverse = flat.inverse();
  EXPECT_TRUE(sameEntries(inverse, flat));
  EXPECT_THAT(capture.lines(), ElementsAre("ZqGeMatrix3d::invert error"));
}

TEST(ZqGeMatrix3dDiagnostics, RegularInvertAndScaleSayNothing) {
  const ScopedDiagnosticCapture capture;
  ZqGeMatrix3d m = ZqGeMatrix3d::scaling(2.0, ZqGePoint3d(1, 1, 1));
  m.invert();
  EXPECT_EQ(m(0, 0), 0.5);
  EXPECT_EQ(m(0, 3), 0.5);  // the inverse scaling about the same centre
  EXPECT_EQ(m.scale(), 0.5);
  EXPECT_THAT(capture.lines(), IsEmpty());
}

TEST(ZqGeMatrix2dDiagnostics, SingularInvertGivesNonFiniteEntriesSilently) {
  const ScopedDiagnosticCapture capture;
  ZqGeMatrix2d m;
  for (auto& row : m.entry)
    for (double& e : row) e = 0.0;
  m.invert();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(std::isfinite(m(r, c))) << r << ", " << c;
  EXPECT_THAT(capture.lines(), IsEmpty());
}
