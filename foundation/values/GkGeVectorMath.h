#pragma once

// Computations that the kernel's 2D and 3D vectors share, written once over the coordinates.

#include <KvGe/ZqGe.h>

#include <algorithm>
#include <cmath>

namespace GkGeVectorMath {

/// The Euclidean length of the vector with the given coordinates, scaled by the largest magnitude first so that
/// neither overflow nor underflow occurs before the square root: (1e200, 1e200) gives about 1.414e200. 0 for the
/// zero vector.
template <class... Coordinates>
double scaledLength(Coordinates... c) {
  const double largest = std::max({std::abs(c)...});
  if (largest == 0.0) return 0.0;
  return largest * std::sqrt((((c / largest) * (c / largest)) + ...));
}

/// Divides `v` by its length when the length exceeds `tol` and sets `status` to kOk; otherwise leaves `v` as it
/// is and sets `status` to kZeroLengthThis. Returns the length divided by, or 0 when `v` stays.
template <class Vector>
double normalizeWithin(Vector& v, double tol, ZqGe::ErrorCondition& status) {
  const double length = v.length();
  if (length > tol) {
    v /= length;
    status = ZqGe::kOk;
    return length;
  }
  status = ZqGe::kZeroLengthThis;
  return 0.0;
}

}  // namespace GkGeVectorMath
