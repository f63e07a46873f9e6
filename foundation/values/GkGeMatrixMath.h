#pragma once

// Computations that the 3x3 and 4x4 matrices of both families share, written once over square arrays of
// doubles (row-major, a[row][column]).

#include <KvGe/ZqGe.h>
#include <KvGe/ZqGeContext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/context/GkGeContext.h"
#include "platform/KvBase.h"

namespace GkGeMatrixMath {

template <std::size_t N>
using Square = double[N][N];

/// out := a * b, the full product over all rows and columns. `out` may be `a` or `b`.
template <std::size_t N>
void multiply(const Square<N>& a, const Square<N>& b, Square<N>& out) {
  double product[N][N];
  for (std::size_t r = 0; r < N; ++r) {
    for (std::size_t c = 0; c < N; ++c) {
      double sum = 0.0;
      for (std::size_t k = 0; k < N; ++k) sum += a[r][k] * b[k][c];
      product[r][c] = sum;
    }
  }
  for (std::size_t r = 0; r < N; ++r)
    for (std::size_t c = 0; c < N; ++c) out[r][c] = product[r][c];
}

/// Transposes `m` in place.
template <std::size_t N>
void transpose(Square<N>& m) {
  for (std::size_t r = 0; r < N; ++r) {
    for (std::size_t c = r + 1; c < N; ++c) {
      const double t = m[r][c];
      m[r][c] = m[c][r];
      m[c][r] = t;
    }
  }
}

/// True when every entry of `a` passes KvT::IsEqual with the matching entry of `b` and `tol`.
template <std::size_t N>
bool entriesWithin(const Square<N>& a, const Square<N>& b, double tol) {
  for (std::size_t r = 0; r < N; ++r)
    for (std::size_t c = 0; c < N; ++c)
      if (!KvT::IsEqual(a[r][c], b[r][c], tol)) return false;
  return true;
}

/// The adjugate of the upper-left 3x3 part of `m` (N >= 3): the transposed cofactors, so that
/// m3 * adj = det(m3) * I. Returns the determinant of that part, expanded along row 0.
template <std::size_t N>
double adjugate3x3(const Square<N>& m, double (&adj)[3][3]) {
  static_assert(N >= 3);
  // Cofactor (r, c) is stored at adj[c][r].
  adj[0][0] = m[1][1] * m[2][2] - m[2][1] * m[1][2];
  adj[1][0] = m[1][2] * m[2][0] - m[2][2] * m[1][0];
  adj[2][0] = m[2][1] * m[1][0] - m[1][1] * m[2][0];
  adj[0][1] = m[2][1] * m[0][2] - m[0][1] * m[2][2];
  adj[1][1] = m[0][0] * m[2][2] - m[2][0] * m[0][2];
  adj[2][1] = m[2][0] * m[0][1] - m[0][0] * m[2][1];
  adj[0][2] = m[0][1] * m[1][2] - m[1][1] * m[0][2];
  adj[1][2] = m[1][0] * m[0][2] - m[0][0] * m[1][2];
  adj[2][2] = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  return m[0][0] * adj[0][0] + m[0][1] * adj[1][0] + m[0][2] * adj[2][0];
}

/// A power of two near the largest magnitude among the upper-left `size` x `size` entries of `m`: dividing by it
/// is exact and brings the entries near 1, so that determinants and cofactors of matrices with entries of any size
/// neither overflow nor underflow. 1 for a zero part or one with an entry that is not finite.
template <std::size_t N>
double entryScale(const Square<N>& m, std::size_t size) {
  double largest = 0.0;
  for (std::size_t r = 0; r < size; ++r)
    for (std::size_t c = 0; c < size; ++c) largest = std::max(largest, std::fabs(m[r][c]));
  return largest > 0.0 && std::isfinite(largest) ? std::ldexp(1.0, std::ilogb(largest)) : 1.0;
}

/// The adjugate and determinant (returned) of the upper-left 3x3 part of `m` divided by `scale`, the entryScale of
/// that part: the inverse of the part is adj / det / scale, for entries of any size.
template <std::size_t N>
double scaledAdjugate3x3(const Square<N>& m, double (&adj)[3][3], double& scale) {
  scale = entryScale<N>(m, 3);
  double scaled[3][3];
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c) scaled[r][c] = m[r][c] / scale;
  return adjugate3x3<3>(scaled, adj);
}

/// left * right for the exported matrices, with their identity shortcut: when `right` is within
/// ZqGeContext::gTol of the identity (isEqualTo) the result is `left` bit for bit, else when `left` is, `right`;
/// otherwise the full product.
template <class Matrix>
Matrix productWithIdentityShortcut(const Matrix& left, const Matrix& right) {
  if (right.isEqualTo(Matrix::kIdentity, ZqGeContext::gTol)) return left;
  if (left.isEqualTo(Matrix::kIdentity, ZqGeContext::gTol)) return right;
  Matrix product;
  multiply(left.entry, right.entry, product.entry);
  return product;
}

/// Normalises `v` in place with GkGeContext::gTol. A vector no longer than its equalVector is left as it is and
/// reported as kGeInvalidInput through the error function; the result then says false (when that function
/// returns), so that the caller can give its neutral result.
template <class Vector>
bool normalizeOrReport(Vector& v) {
  ZqGe::ErrorCondition status = ZqGe::kOk;
  v.normalize(GkGeContext::gTol.equalVector(), status);
  if (status == ZqGe::kOk) return true;
  GkGeContext::gErrorFunc(kGeInvalidInput);
  return false;
}

}  // namespace GkGeMatrixMath
