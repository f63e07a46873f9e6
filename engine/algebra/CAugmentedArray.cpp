/*
 * Solves a bordered banded system by block elimination, in place throughout. Factorize must
 * succeed before either solve, since SolveVector reads the blocks as factors and checks nothing.
 * Each solve goes down through core and corner, then back up from corner to core.
 */
#include "engine/algebra/CAugmentedArray.h"

#include <algorithm>

#include "engine/algebra/LuSteps.h"
#include "engine/core/CRealArray.h"
#include "engine/spline/CPointArray.h"

namespace {

// A null core counts as size 0, because the constructor's initialisers need the size before its
// body can reject the core.
int CoreSizeOf(const CBandedArray* core) { return core ? core->Size() : 0; }

}  // namespace

CAugmentedArray::CAugmentedArray(CBandedArray* core, int k, GeoStatus& status)
    : borderRows_(k, CoreSizeOf(core), status), borderColumns_(k, CoreSizeOf(core), status), corner_(k, status) {
  const int n = CoreSizeOf(core);
  if (n < 1 || k < 1) {
    status = kGeoOutOfMemory;
    return;
  }
  status = kGeoOk;
  core_ = core;
  borderCount_ = k;
  size_ = n + k;
}

double* CAugmentedArray::Element(int i, int j) {
  i = WrapIndex(i);
  j = WrapIndex(j);
  const int n = CoreSize();
  if (i < n && j < n) return core_->Element(i, j);
  // Border columns are stored transposed, hence the swapped indices: with n = 4, element (2, 5) is
  // borderColumns_ (1, 2).
  if (i < n) return &borderColumns_.At(j - n, i);
  if (j < n) return &borderRows_.At(i - n, j);
  return &corner_.At(i - n, j - n);
}

GeoStatus CAugmentedArray::Factorize() {
  if (factorised_) return kGeoOk;
  if (!core_) return kGeoInvalid;
  const GeoStatus coreStatus = core_->Factorize();
  if (coreStatus != kGeoOk) return coreStatus;
  const int n = CoreSize();
  const int w = core_->HalfBandWidth();
  const int k = borderCount_;
  // Border columns: L^-1 C.
  for (int r = 0; r < k; ++r)
    lu::ForwardBand([this](int i, int j) -> double& { return core_->At(i, j); }, n, w,
                    [this, r](int j) -> double& { return borderColumns_.At(r, j); });
  // Border rows: R U^-1, solved from the left.
  for (int r = 0; r < k; ++r) {
    // Columns go upwards because column j uses the entries already solved to its left; the core
    // must already hold U.
    for (int j = 0; j < n; ++j) {
      double sum = borderRows_.At(r, j);
      for (int m = std::max(0, j - w); m < j; ++m) sum -= core_->At(m, j) * borderRows_.At(r, m);
      borderRows_.At(r, j) = sum / core_->At(j, j);
    }
  }
  // The Schur complement.
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) {
      double sum = corner_.At(i, j);
      // With core 2, border column 1, border row 4 and corner 5, the row is now 4 / 2 = 2 and the
      // corner becomes 5 - 2 * 1 = 3.
      for (int m = 0; m < n; ++m) sum -= borderRows_.At(i, m) * borderColumns_.At(j, m);
      corner_.At(i, j) = sum;
    }
  }
  const GeoStatus cornerStatus = corner_.Factorize();
  if (cornerStatus == kGeoOk) factorised_ = true;
  return cornerStatus;
}

// `b` is a callable giving a reference to right-hand side entry i; entries 0 to n - 1 belong to
// the core, the next k to the border.
template <class Vector>
void CAugmentedArray::SolveVector(Vector&& b) {
  const int n = CoreSize();
  const int w = core_->HalfBandWidth();
  const int k = borderCount_;
  auto a = [this](int i, int j) -> double& { return core_->At(i, j); };
  lu::ForwardBand(a, n, w, b);
  for (int i = 0; i < k; ++i) {
    double sum = b(n + i);
    for (int j = 0; j < n; ++j) sum -= b(j) * borderRows_.At(i, j);
    // No division follows, as the corner's L has a unit diagonal.
    for (int j = 0; j < i; ++j) sum -= b(n + j) * corner_.At(i, j);
    b(n + i) = sum;
  }
  // The border unknowns must be final before the core's backward pass, whose callable below
  // multiplies them by the border columns.
  for (int i = k - 1; i >= 0; --i) {
    double sum = b(n + i);
    for (int j = i + 1; j < k; ++j) sum -= b(n + j) * corner_.At(i, j);
    b(n + i) = sum / corner_.At(i, i);
  }
  lu::BackwardBand(a, n, w, b, [this, &b, n, k](int i) {
    double sum = 0.0;
    for (int j = 0; j < k; ++j) sum += b(n + j) * borderColumns_.At(j, i);
    return sum;
  });
}

GeoStatus CAugmentedArray::Solve(CRealArray& values) {
  SolveVector([&values](int i) -> double& { return values[i]; });
  return kGeoOk;
}

GeoStatus CAugmentedArray::SolvePoints(CPointArray& points) {
  for (unsigned c = 0; c < 3; ++c) SolveVector([&points, c](int i) -> double& { return points.At(i)[c]; });
  return kGeoOk;
}
