/*
 * Solves linear systems whose answer is known beforehand. A random diagonally dominant matrix is
 * multiplied with a chosen solution to give the right-hand side, and the solver has to return that
 * solution. A system is used in a fixed order: construct it and check the status, write its
 * elements, factorise, then solve in place as often as needed. Banded, full and bordered storage
 * are all filled by the same helper through their common base class. Further tests pin down the
 * storage sizes and the matrices that factorisation refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/algebra/CAugmentedArray.h"
#include "engine/algebra/CBandedArray.h"
#include "engine/algebra/CFullSqArray.h"
#include "engine/algebra/CMatrix.h"
#include "engine/core/CRealArray.h"
#include "engine/spline/CPointArray.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;

// A dense copy of a system, to multiply the solution back.
using Dense = std::vector<std::vector<double>>;

// Each row of a needs at least x.size() entries; the result has one value for each row.
std::vector<double> Multiply(const Dense& a, const std::vector<double>& x) {
  std::vector<double> b(a.size(), 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < x.size(); ++j) b[i] += a[i][j] * x[j];
  return b;
}

// A diagonally dominant matrix (so that no pivoting is needed) whose non-zeros lie in the band |i - j| <= w, plus
// any cyclic entries that wrap around within the band.
Dense BandMatrix(kvge_test::Generator& random, int n, int w, bool cyclic) {
  Dense a(n, std::vector<double>(n, 0.0));
  for (int i = 0; i < n; ++i) {
    for (int d = -w; d <= w; ++d) {
      int j = i + d;
      // With n = 4 and i = 0, the neighbour d = -1 becomes column 3. Adding n first keeps the
      // operand of % from being negative, as long as w <= n.
      if (cyclic) j = (j + n) % n;
      if (j < 0 || j >= n) continue;
      a[i][j] = d == 0 ? 0.0 : kvge_test::Uniform(random, -1, 1);
    }
    // A row has at most 2w other entries, each at most 1 in size, so their sum stays below this
    // diagonal of at least 2w + 1. That keeps the pivots away from zero.
    a[i][i] = 2.0 * w + 1.0 + kvge_test::Uniform(random, 0, 1);
  }
  return a;
}

// Copies the non-zeros of a into the system. With throughWrappedNeighbours the column is passed as
// i + d, which may be -1 or n, so the system itself has to wrap it.
void Fill(CRealSqArray& system, const Dense& a, bool throughWrappedNeighbours, int w) {
  const int n = static_cast<int>(a.size());
  for (int i = 0; i < n; ++i)
    for (int d = -w; d <= w; ++d) {
      // In C++ the remainder keeps the sign of the dividend: for n = 5, -1 % 5 is -1, and adding 5
      // before the second % gives column 4.
      const int j = ((i + d) % n + n) % n;
      // In a matrix that is not cyclic, wrapped positions outside the band hold 0; skipping them
      // avoids writes outside the stored band.
      if (a[i][j] == 0.0) continue;
      *system.Element(i, throughWrappedNeighbours ? i + d : j) = a[i][j];
    }
}

TEST(CBandedArray, StoresOnlyTheBand) {
  GeoStatus status = kGeoInvalid;
  CBandedArray narrow(4, 1, status);
  EXPECT_EQ(status, kGeoOk);
  // Four diagonal entries plus three on either side make 10.
  EXPECT_EQ(narrow.StoredCount(), 10u);
  CBandedArray wide(4, 7, status);
  EXPECT_EQ(status, kGeoOk);
  // A half width of 7 is cut to n - 1 = 3, at which the band is the whole 4 by 4 matrix.
  EXPECT_EQ(wide.HalfBandWidth(), 3);
  EXPECT_EQ(wide.StoredCount(), 16u);
  // Outside the band reads 0, and a stray write there does not stick.
  *narrow.Element(0, 3) = 5.0;
  EXPECT_EQ(*narrow.Element(0, 3), 0.0);
  EXPECT_EQ(*narrow.Element(3, 0), 0.0);
  CBandedArray empty(0, 1, status);
  // A system of size 0 is reported as an error, not as an empty success.
  EXPECT_EQ(status, kGeoOutOfMemory);
}

TEST(LinearSystems, SolutionsReproduceTheRightHandSide) {
  kvge_test::Generator random(3);
  for (int n : {1, 2, 5, 17, 60}) {
    for (int w : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " w " << w);
      // For small n the band is cut to the matrix: n = 1 and w = 3 leave only the diagonal. The
      // band array below gets the uncut w and has to cut it itself.
      const Dense a = BandMatrix(random, n, std::min(w, n - 1), false);
      std::vector<double> x(n);
      for (double& v : x) v = kvge_test::Uniform(random, -10, 10);
      const std::vector<double> b = Multiply(a, x);
      GeoStatus status = kGeoInvalid;
      CBandedArray band(n, w, status);
      ASSERT_EQ(status, kGeoOk);
      CFullSqArray full(n, status);
      ASSERT_EQ(status, kGeoOk);
      Fill(band, a, false, std::min(w, n - 1));
      Fill(full, a, false, std::min(w, n - 1));
      for (CRealSqArray* system : {static_cast<CRealSqArray*>(&band), static_cast<CRealSqArray*>(&full)}) {
        ASSERT_EQ(system->Factorize(), kGeoOk);
        CRealArray values(n, status);
        // The array goes in as the right-hand side and comes back as the solution.
        for (int i = 0; i < n; ++i) values[i] = b[i];
        ASSERT_EQ(system->Solve(values), kGeoOk);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(values[i], x[i], 1e-10);
      }
    }
  }
}

// The banded solve of points takes the three coordinates side by side; each must come out exactly as a solve of
// that coordinate alone, whether the points start at the array's first one or further in.
TEST(CBandedArray, PointSolveEqualsCoordinateSolves) {
  kvge_test::Generator random(11);
  for (int n : {1, 2, 7, 33}) {
    for (int w : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " w " << w);
      const Dense a = BandMatrix(random, n, std::min(w, n - 1), false);
      GeoStatus status = kGeoInvalid;
      CBandedArray band(n, w, status);
      ASSERT_EQ(status, kGeoOk);
      Fill(band, a, false, std::min(w, n - 1));
      ASSERT_EQ(band.Factorize(), kGeoOk);
      // Gives the offsets 1, 2, 1 and 0 for n = 1, 2, 7 and 33.
      const int first = n % 3;
      CPointArray points(first + n, status);
      for (int i = 0; i < first + n; ++i) points.At(i) = kvge_test::RandomPoint<ZqGePoint3d>(random, 100);
      // The solve overwrites the points, so the right-hand sides are kept for the solves by
      // coordinate.
      const CPointArray given = points;
      ASSERT_EQ(band.SolvePoints(points, first), kGeoOk);
      for (int c = 0; c < 3; ++c) {
        CRealArray column(n, status);
        for (int i = 0; i < n; ++i) column[i] = given.GetAt(first + i)[c];
        ASSERT_EQ(band.Solve(column), kGeoOk);
        // The comparison is exact, so both solves must do the same operations in the same order;
        // regrouping sums in one of them could break it.
        for (int i = 0; i < n; ++i) EXPECT_EQ(points.GetAt(first + i)[c], column[i]) << "row " << i << " axis " << c;
      }
      // Points before the offset do not belong to the system and must stay as they were.
      for (int i = 0; i < first; ++i) EXPECT_EQ(points.GetAt(i), given.GetAt(i));
    }
  }
}

TEST(CAugmentedArray, CyclicSystemSolvesLikeTheFullMatrix) {
  kvge_test::Generator random(5);
  for (int n : {3, 4, 9, 40}) {
    for (int k : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "size " << n + k << " border " << k);
      const int size = n + k;
      // Entries wrap by at most k places, so they land in the last k rows or columns. The leading
      // n by n block is therefore a plain band that the core can store.
      const Dense a = BandMatrix(random, size, k, true);
      GeoStatus status = kGeoInvalid;
      CBandedArray core(n, k, status);
      ASSERT_EQ(status, kGeoOk);
      CAugmentedArray bordered(&core, k, status);
      ASSERT_EQ(status, kGeoOk);
      EXPECT_EQ(bordered.Size(), size);
      // Written by wrapped neighbours (i, i - 1), (i, i + 1), as a cyclic band.
      Fill(bordered, a, true, k);
      ASSERT_EQ(bordered.Factorize(), kGeoOk);
      EXPECT_EQ(bordered.Factorize(), kGeoOk);  // a second call does nothing

      CPointArray points(size, status);
      std::vector<ZqGePoint3d> expected(size);
      for (auto& p : expected) p = kvge_test::RandomPoint<ZqGePoint3d>(random, 100);
      for (int c = 0; c < 3; ++c) {
        std::vector<double> column(size);
        for (int i = 0; i < size; ++i) column[i] = expected[i][c];
        const std::vector<double> b = Multiply(a, column);
        // Each axis is multiplied out separately, so the points now hold three right-hand sides.
        for (int i = 0; i < size; ++i) points.At(i)[c] = b[i];
      }
      ASSERT_EQ(bordered.SolvePoints(points), kGeoOk);
      for (int i = 0; i < size; ++i) EXPECT_THAT(points.GetAt(i), IsNear(expected[i], 1e-9));
    }
  }
}

TEST(LinearSystems, SmallLeadingPivotFailsWithoutPivoting) {
  GeoStatus status = kGeoInvalid;
  CFullSqArray swap(2, status);
  *swap.Element(0, 1) = 1.0;  // the regular matrix ((0, 1), (1, 0))
  *swap.Element(1, 0) = 1.0;
  // The determinant is -1, but the first pivot is 0 and no rows are exchanged.
  EXPECT_EQ(swap.Factorize(), kGeoInvalid);
  EXPECT_FALSE(swap.IsFactorised());

  CBandedArray singular(3, 1, status);
  for (int i = 0; i < 3; ++i)
    for (int j = std::max(0, i - 1); j <= std::min(2, i + 1); ++j) *singular.Element(i, j) = 1.0;
  // The second pivot becomes 1 - 1*1 = 0. The determinant is -1, so it is again the fixed order of
  // elimination that fails.
  EXPECT_EQ(singular.Factorize(), kGeoInvalid);

  // A bordered system whose corner vanishes after elimination fails and is not marked factorised.
  CBandedArray core(2, 1, status);
  *core.Element(0, 0) = 1.0;
  *core.Element(1, 1) = 1.0;
  CAugmentedArray bordered(&core, 1, status);
  *bordered.Element(0, 2) = 1.0;
  *bordered.Element(2, 0) = 1.0;
  *bordered.Element(2, 2) = 1.0;
  // With the identity as core, eliminating the border leaves 1 - 1*1 = 0 in the corner.
  EXPECT_EQ(bordered.Factorize(), kGeoInvalid);
  EXPECT_FALSE(bordered.IsFactorised());
}

TEST(CMatrix, HoldsItsFill) {
  CMatrix m(2, 3, 0.5);
  EXPECT_EQ(m.Rows(), 2);
  EXPECT_EQ(m.Columns(), 3);
  m.At(1, 2) = 4.0;
  EXPECT_EQ(m.At(0, 0), 0.5);
  EXPECT_EQ(m.At(1, 2), 4.0);
}

}  // namespace
