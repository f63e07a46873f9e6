#include "foundation/values/GkGeInterval.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

// The exported twin keeps its fields protected; a class derived from it without fields of its own reads their
// offsets.
struct GkGeIntervalLayout : ZqGeInterval {
  static constexpr bool matches() {
    return sizeof(ZqGeInterval) == sizeof(GkGeInterval) && alignof(ZqGeInterval) == alignof(GkGeInterval) &&
           offsetof(GkGeIntervalLayout, tolerance_) == offsetof(GkGeInterval, tolerance_) &&
           offsetof(GkGeIntervalLayout, upperBound_) == offsetof(GkGeInterval, upperBound_) &&
           offsetof(GkGeIntervalLayout, lowerBound_) == offsetof(GkGeInterval, lowerBound_) &&
           offsetof(GkGeIntervalLayout, isBoundedAbove_) == offsetof(GkGeInterval, isBoundedAbove_) &&
           offsetof(GkGeIntervalLayout, isBoundedBelow_) == offsetof(GkGeInterval, isBoundedBelow_);
  }
};
static_assert(GkGeIntervalLayout::matches(), "the kernel interval must have the exported interval's layout");

namespace {
// One end of two intervals: equal when both are open there, or both bounded with bounds within the tolerance.
bool endsAgree(bool boundedA, double boundA, bool boundedB, double boundB, double tol) {
  if (!boundedA || !boundedB) return boundedA == boundedB;
  return std::abs(boundA - boundB) <= tol;
}
}  // namespace

GkGeInterval GkGeInterval::from(const ZqGeInterval& interval) { return std::bit_cast<GkGeInterval>(interval); }

ZqGeInterval GkGeInterval::toExported() const { return std::bit_cast<ZqGeInterval>(*this); }

GkGeInterval& GkGeInterval::set(double lower, double upper) {
  lowerBound_ = lower;
  upperBound_ = upper;
  isBoundedAbove_ = isBoundedBelow_ = true;
  return *this;
}

GkGeInterval& GkGeInterval::set(bool boundedBelow, double bound) {
  upperBound_ = bound;
  if (boundedBelow) lowerBound_ = bound;
  isBoundedBelow_ = boundedBelow;
  isBoundedAbove_ = !boundedBelow;
  return *this;
}

GkGeInterval& GkGeInterval::set() {
  lowerBound_ = upperBound_ = 0.0;
  isBoundedAbove_ = isBoundedBelow_ = false;
  return *this;
}

GkGeInterval& GkGeInterval::setUpper(double upper) {
  upperBound_ = upper;
  isBoundedAbove_ = true;
  return *this;
}

GkGeInterval& GkGeInterval::setLower(double lower) {
  lowerBound_ = lower;
  isBoundedBelow_ = true;
  return *this;
}

double GkGeInterval::length() const { return isBounded() ? upperBound_ - lowerBound_ : -1.0; }

bool GkGeInterval::contains(double x) const {
  return (!isBoundedBelow_ || x >= lowerBound_ - tolerance_) && (!isBoundedAbove_ || x <= upperBound_ + tolerance_);
}

bool GkGeInterval::isEqualAtUpper(const GkGeInterval& other) const {
  return endsAgree(isBoundedAbove_, upperBound_, other.isBoundedAbove_, other.upperBound_,
                   std::max(tolerance_, other.tolerance_));
}

bool GkGeInterval::isEqualAtLower(const GkGeInterval& other) const {
  return endsAgree(isBoundedBelow_, lowerBound_, other.isBoundedBelow_, other.lowerBound_,
                   std::max(tolerance_, other.tolerance_));
}
