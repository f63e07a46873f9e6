#pragma once

// The steps of an LU factorisation without pivoting and of the substitutions that use it, written once for every
// storage kind. `a(i, j)` gives a reference to element (i, j) of an n x n matrix whose non-zero elements all lie in
// the band |j - i| <= w (w = n - 1 for a full matrix); `b(i)` a reference to element i of a right-hand side.

#include <algorithm>
#include <cmath>

#include "engine/core/GeoStatus.h"

namespace lu {

// A pivot this small in magnitude ends the factorisation: there is no pivoting, so a tiny leading element fails
// even when the matrix is regular.
inline constexpr double kSmallestPivot = 1e-9;

/// Doolittle order, row by row: the strictly lower part becomes L (unit diagonal, not stored), the rest U.
/// kGeoInvalid at the first pivot of magnitude kSmallestPivot or less; the storage is then partly reduced.
template <class Matrix>
GeoStatus FactorizeBand(Matrix&& a, int n, int w) {
  if (std::abs(a(0, 0)) <= kSmallestPivot) return kGeoInvalid;
  for (int i = 1; i < n; ++i) {
    for (int j = std::max(0, i - w); j < i; ++j) {
      double& lower = a(i, j);
      if (lower == 0.0) continue;
      lower /= a(j, j);
      const int last = std::min(j + w, n - 1);
      for (int k = j + 1; k <= last; ++k) {
        const double upper = a(j, k);
        if (upper != 0.0) a(i, k) -= upper * lower;
      }
    }
    if (std::abs(a(i, i)) <= kSmallestPivot) return kGeoInvalid;
  }
  return kGeoOk;
}

/// b := L^-1 b.
template <class Matrix, class Vector>
void ForwardBand(Matrix&& a, int n, int w, Vector&& b) {
  for (int i = 1; i < n; ++i) {
    double sum = b(i);
    for (int j = std::max(0, i - w); j < i; ++j) sum -= a(i, j) * b(j);
    b(i) = sum;
  }
}

/// b := U^-1 b, less the extra terms that `extra(i)` gives for row i (the bordered kind's border columns).
template <class Matrix, class Vector, class Extra>
void BackwardBand(Matrix&& a, int n, int w, Vector&& b, Extra&& extra) {
  for (int i = n - 1; i >= 0; --i) {
    double sum = b(i);
    const int last = std::min(i + w, n - 1);
    for (int j = i + 1; j <= last; ++j) sum -= a(i, j) * b(j);
    sum -= extra(i);
    b(i) = sum / a(i, i);
  }
}

template <class Matrix, class Vector>
void BackwardBand(Matrix&& a, int n, int w, Vector&& b) {
  BackwardBand(a, n, w, b, [](int) { return 0.0; });
}

}  // namespace lu
