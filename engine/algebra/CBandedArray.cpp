/*
 * Factorises a band matrix in place and solves with the factors, overwriting the right-hand side
 * with the solution. The solves do not check that Factorize has succeeded; before that they would
 * read plain matrix values as L and U. Points in one contiguous run take a combined pass over x, y
 * and z, others one pass per coordinate.
 */
#include "engine/algebra/CBandedArray.h"

#include <algorithm>

#include "engine/algebra/LuSteps.h"
#include "engine/core/CRealArray.h"
#include "engine/spline/CPointArray.h"

CBandedArray::CBandedArray(int n, int halfBandWidth, GeoStatus& status) {
  if (halfBandWidth >= n) halfBandWidth = n - 1;
  status = AllocateBand(n, halfBandWidth);
  halfBandWidth_ = status == kGeoOk ? halfBandWidth : 0;
}

double* CBandedArray::WrappedElement(int i, int j) {
  const int n = Rows();
  const int column = WrapIndex(j);
  // The reduced column must itself lie in row i's band. With w = 2 and n = 10, (0, -1) becomes
  // column 9, beyond 2, and yields the zero; with n = 3 it becomes column 2, which is stored.
  if (column < std::max(0, i - halfBandWidth_) || column > std::min(i + halfBandWidth_, n - 1)) return &zero_;
  return &At(i, column);
}

GeoStatus CBandedArray::Factorize() {
  // The band already holds L and U here, and eliminating it again would destroy them.
  if (factorised_) return kGeoOk;
  if (Rows() < 1) return kGeoInvalid;
  const GeoStatus status =
      lu::FactorizeBand([this](int i, int j) -> double& { return At(i, j); }, Size(), halfBandWidth_);
  if (status == kGeoOk) factorised_ = true;
  return status;
}

GeoStatus CBandedArray::Solve(CRealArray& values) {
  auto a = [this](int i, int j) -> double& { return At(i, j); };
  auto b = [&values](int i) -> double& { return values[i]; };
  lu::ForwardBand(a, Size(), halfBandWidth_, b);
  lu::BackwardBand(a, Size(), halfBandWidth_, b);
  return kGeoOk;
}

GeoStatus CBandedArray::SolvePoints(ZqGePoint3d* points) {
  // The steps of lu::ForwardBand and lu::BackwardBand, taken for the three coordinates side by side: each
  // coordinate sees exactly the operations of a solve of its own, and the three chains of dependent operations can
  // overlap.
  const int n = Rows();
  const int w = halfBandWidth_;
  // Row 0 needs no step because L has a unit diagonal; later rows subtract points already reduced.
  for (int i = 1; i < n; ++i) {
    double x = points[i].x;
    double y = points[i].y;
    double z = points[i].z;
    for (int j = std::max(0, i - w); j < i; ++j) {
      const double lower = At(i, j);
      x -= lower * points[j].x;
      y -= lower * points[j].y;
      z -= lower * points[j].z;
    }
    points[i] = ZqGePoint3d(x, y, z);
  }
  // Runs upwards from the last row, since row i needs the finished points after it; the diagonal
  // holds U's pivots.
  for (int i = n - 1; i >= 0; --i) {
    double x = points[i].x;
    double y = points[i].y;
    double z = points[i].z;
    const int last = std::min(i + w, n - 1);
    for (int j = i + 1; j <= last; ++j) {
      const double upper = At(i, j);
      x -= upper * points[j].x;
      y -= upper * points[j].y;
      z -= upper * points[j].z;
    }
    const double pivot = At(i, i);
    points[i] = ZqGePoint3d(x / pivot, y / pivot, z / pivot);
  }
  return kGeoOk;
}

GeoStatus CBandedArray::SolvePoints(CPointArray& points, int first) {
  const int n = Rows();
  if (n < 1) return kGeoOk;
  // The points a solve reads lie side by side when no index needs the array's wrapping.
  if (first >= 0 && first + n <= points.Count()) return SolvePoints(&points.At(first));
  // Reached, for example, with first = 7, n = 5 and 10 points: 12 exceeds 10, so each access goes
  // through the array's own indexing.
  auto a = [this](int i, int j) -> double& { return At(i, j); };
  for (unsigned c = 0; c < 3; ++c) {
    auto b = [&points, first, c](int i) -> double& { return points.At(first + i)[c]; };
    lu::ForwardBand(a, n, halfBandWidth_, b);
    lu::BackwardBand(a, n, halfBandWidth_, b);
  }
  return kGeoOk;
}
