/*
 * Treats the full matrix as a band wide enough to cover it, so the band routines do the
 * factorising and solving. Factorize replaces the elements with L and U, which both solves then
 * read without checking that it has run.
 */
#include "engine/algebra/CFullSqArray.h"

#include "engine/algebra/LuSteps.h"
#include "engine/core/CRealArray.h"
#include "engine/spline/CPointArray.h"

CFullSqArray::CFullSqArray(int n, GeoStatus& status) : CReal2DArray(n, n, status) {}

double* CFullSqArray::Element(int i, int j) { return &At(WrapIndex(i), WrapIndex(j)); }

GeoStatus CFullSqArray::Factorize() {
  if (factorised_) return kGeoOk;
  const int n = Size();
  // Half width n - 1 reaches every element: for n = 3, width 2 joins column 0 to row 2.
  const GeoStatus status = lu::FactorizeBand([this](int i, int j) -> double& { return At(i, j); }, n, n - 1);
  if (status == kGeoOk) factorised_ = true;
  return status;
}

GeoStatus CFullSqArray::Solve(CRealArray& values) {
  const int n = Size();
  auto a = [this](int i, int j) -> double& { return At(i, j); };
  auto b = [&values](int i) -> double& { return values[i]; };
  lu::ForwardBand(a, n, n - 1, b);
  lu::BackwardBand(a, n, n - 1, b);
  return kGeoOk;
}

GeoStatus CFullSqArray::SolvePoints(CPointArray& points) {
  const int n = Size();
  auto a = [this](int i, int j) -> double& { return At(i, j); };
  // Each coordinate is a separate right-hand side, solved in place with the same factors.
  for (unsigned c = 0; c < 3; ++c) {
    auto b = [&points, c](int i) -> double& { return points.At(i)[c]; };
    lu::ForwardBand(a, n, n - 1, b);
    lu::BackwardBand(a, n, n - 1, b);
  }
  return kGeoOk;
}
