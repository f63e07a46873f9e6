#include "engine/spline/CNearestIntercept.h"

#include <cmath>

namespace {

// A bound this close to zero is held at zero when the caller asks so.
constexpr double kZeroBound = 1e-9;

}  // namespace

GeoStatus CNearestIntercept::Found(double x) {
  auto offer = [this, x](double* bound, bool better) {
    if (!bound || !better) return;
    if (keepZero_ && std::abs(*bound) <= kZeroBound) return;
    *bound = x;
  };
  if (x >= 0.0) {
    if (p_) offer(p_, x < *p_);
    if (q_) offer(q_, x > *q_);
  }
  if (x <= 0.0) {
    if (r_) offer(r_, x > *r_);
    if (s_) offer(s_, x < *s_);
  }
  return kGeoOk;
}
