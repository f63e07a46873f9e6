#pragma once

// A parameter interval of the exported API, as curve queries fill it for their callers. The layout is part of
// the exported interface and equals that of the kernel's interval: the tolerance, the upper bound (stored before
// the lower one), the lower bound, then the bounded-above and bounded-below flags.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - set(lower, upper) stores the bounds only: the two flags keep their values, and no member sets them after
//   construction, so an interval made here reads as unbounded to the kernel.
// - isPeriodicallyOn has a fixed result and carries KVGE_FIXED_RESULT.

#include <KvGe/KvGeExport.h>

class KVGE_API ZqGeInterval {
 public:
  /// Both bounds 0, both flags false, tolerance ZqGeContext::gTol.equalPoint() as it is at construction.
  ZqGeInterval();
  ZqGeInterval(const ZqGeInterval&) = default;
  ZqGeInterval& operator=(const ZqGeInterval&) = default;
  ~ZqGeInterval() = default;

  /// Stores both bounds (no check that lower <= upper); the flags and the tolerance keep their values.
  ZqGeInterval& set(double lower, double upper) {
    lowerBound_ = lower;
    upperBound_ = upper;
    return *this;
  }

  double lowerBound() const { return lowerBound_; }
  double upperBound() const { return upperBound_; }

  KVGE_FIXED_RESULT("always false")
  bool isPeriodicallyOn(double period, double& param) const;

 protected:
  double tolerance_;
  double upperBound_;
  double lowerBound_;
  bool isBoundedAbove_;
  bool isBoundedBelow_;
};
