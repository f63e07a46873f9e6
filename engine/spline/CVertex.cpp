/*
 * Creates zeroed vertices of at most four values and scales or adds them entry by entry, leaving
 * the count unchanged.
 */
#include "engine/spline/CVertex.h"

#include <algorithm>

CVertex::CVertex(int count) : count_(std::clamp(count, 0, kMaxValues)) {}

CVertex CVertex::Scaled(double factor) const {
  CVertex result(*this);
  for (int i = 0; i < count_; ++i) result[i] *= factor;
  return result;
}

CVertex& CVertex::AddInPlace(const CVertex& other) {
  for (int i = 0; i < count_; ++i) (*this)[i] += other[i];
  return *this;
}
