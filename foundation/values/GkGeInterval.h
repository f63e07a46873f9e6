#pragma once

// The kernel's parameter interval: a tolerance, the upper bound (stored before the lower one), the lower bound
// and a flag for each end that says whether that end bounds the interval. The layout of the exported
// ZqGeInterval; the two convert by std::bit_cast.

#include <KvGe/ZqGeInterval.h>

class GkGeInterval {
 public:
  /// The tolerance of the intervals that the kernel builds.
  static constexpr double kBoundTolerance = 1e-12;

  /// Unbounded at both ends, both bounds 0.
  constexpr explicit GkGeInterval(double tol = kBoundTolerance)
      : tolerance_(tol), upperBound_(0.0), lowerBound_(0.0), isBoundedAbove_(false), isBoundedBelow_(false) {}
  /// [lower, upper], bounded at both ends (no check that lower <= upper).
  constexpr GkGeInterval(double lower, double upper, double tol = kBoundTolerance)
      : tolerance_(tol), upperBound_(upper), lowerBound_(lower), isBoundedAbove_(true), isBoundedBelow_(true) {}

  /// The exported interval, field for field, and back.
  static GkGeInterval from(const ZqGeInterval& interval);
  ZqGeInterval toExported() const;

  constexpr double tolerance() const { return tolerance_; }
  constexpr double lowerBound() const { return lowerBound_; }
  constexpr double upperBound() const { return upperBound_; }
  constexpr bool isBoundedAbove() const { return isBoundedAbove_; }
  constexpr bool isBoundedBelow() const { return isBoundedBelow_; }
  constexpr bool isBounded() const { return isBoundedAbove_ && isBoundedBelow_; }

  /// [lower, upper], bounded at both ends; the tolerance stays.
  GkGeInterval& set(double lower, double upper);
  /// Bounded at one end only: below by `bound` when `boundedBelow`, else above by `bound`. The upper bound is
  /// always set to `bound`, and the lower bound too when `boundedBelow`.
  GkGeInterval& set(bool boundedBelow, double bound);
  /// Unbounded at both ends, both bounds 0.
  GkGeInterval& set();
  /// Sets one bound and marks that end bounded.
  GkGeInterval& setUpper(double upper);
  GkGeInterval& setLower(double lower);

  /// upper - lower when bounded at both ends, else -1.
  double length() const;
  /// True when `x` lies within the tolerance of the interval; an unbounded end admits everything.
  bool contains(double x) const;
  /// True when both intervals are unbounded above, or both bounded above with upper bounds within the larger
  /// of the two tolerances.
  bool isEqualAtUpper(const GkGeInterval& other) const;
  /// As isEqualAtUpper for the lower ends.
  bool isEqualAtLower(const GkGeInterval& other) const;

 private:
  friend struct GkGeIntervalLayout;

  double tolerance_;
  double upperBound_;
  double lowerBound_;
  bool isBoundedAbove_;
  bool isBoundedBelow_;
};
