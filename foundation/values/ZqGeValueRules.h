#pragma once

// The tolerance rules of the exported points and vectors, written once for 2D and 3D.

#include <KvGe/ZqGeTol.h>

#include "platform/KvBase.h"

namespace ZqGeValueRules {

/// The equality rule of the exported values: `measure` (a distance for points, the squared length of the
/// difference for vectors) is within the base library's epsilon of zero or at most tol.equalPoint.
inline bool isWithinEqualPoint(double measure, const ZqGeTol& tol) {
  return KvT::IsZero(measure, KvBase::kDblEpsilon) || measure <= tol.equalPoint();
}

/// Divides `v` by its length, or makes it the zero vector when the length is within the epsilon of zero.
template <class Vector>
Vector& normalizeOrZero(Vector& v) {
  const double length = v.length();
  if (KvT::IsZero(length, KvBase::kDblEpsilon)) return v = Vector();
  return v /= length;
}

/// The length of `v` is within tol.equalVector of `expected`.
template <class Vector>
bool hasLength(const Vector& v, double expected, const ZqGeTol& tol) {
  const double length = v.length();
  const double eps = tol.equalVector();
  return KvT::IsEqual(length, expected, eps);
}

}  // namespace ZqGeValueRules
