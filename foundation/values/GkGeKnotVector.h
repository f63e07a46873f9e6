#pragma once

// The kernel's knot vector: the knots in a copy-on-write GkArray<double> (copies share the buffer until one of
// them writes) and the knot tolerance, 1e-9 as the kernel builds it. No virtual table; not the exported
// ZqGeKnotVector's layout.

#include "platform/GkArray.h"

class GkGeKnotVector {
 public:
  /// The knot tolerance of the knot vectors the kernel builds.
  static constexpr double kDefaultTolerance = 1e-9;

  /// No knots (the shared empty buffer).
  explicit GkGeKnotVector(double tol = kDefaultTolerance) : tolerance_(tol) {}
  /// Shares the buffer of `knots`.
  GkGeKnotVector(const GkArray<double>& knots, double tol) : knots_(knots), tolerance_(tol) {}
  /// The count values at `knots` (none when count <= 0 or `knots` is null).
  GkGeKnotVector(int count, const double* knots, double tol = kDefaultTolerance);
  GkGeKnotVector(const GkGeKnotVector&) = default;
  GkGeKnotVector& operator=(const GkGeKnotVector&) = default;

  int length() const { return knots_.length(); }
  bool isEmpty() const { return knots_.isEmpty(); }
  double tolerance() const { return tolerance_; }
  GkGeKnotVector& setTolerance(double tol) {
    tolerance_ = tol;
    return *this;
  }
  /// The knots; shares the buffer.
  const GkArray<double>& getArray() const { return knots_; }

  /// Knot i; an index outside [0, length()) throws GkError_InvalidIndex. Writing makes the buffer this
  /// vector's own first.
  double operator[](int i) const { return knots_[i]; }
  double& operator[](int i) { return knots_[i]; }
  double startParam() const { return knots_.first(); }
  double endParam() const { return knots_.last(); }

  /// Removes knot i when 0 <= i < length(), else does nothing.
  GkGeKnotVector& removeAt(int i);
  /// Sets the number of knots; new knots are 0.
  GkGeKnotVector& setLogicalLength(int n);
  /// The first knot, writable (the buffer is made this vector's own); null when there are none.
  double* getPtr();
  /// The knots become the count values at `knots` (none when count <= 0 or `knots` is null), the tolerance
  /// `tol`.
  GkGeKnotVector& set(int count, const double* knots, double tol);
  /// Appends `value` at the end, whatever the order.
  GkGeKnotVector& append(double value);

  /// Inserts `value` at its sorted place, before the first knot not below it: 0.5 into (1, 2, 3) gives
  /// (0.5, 1, 2, 3), and 2 gives (1, 2, 2, 3). The knots must be sorted.
  GkGeKnotVector& insert(double value);
  /// True when a knot lies closer than the tolerance to `value` (strictly). The knots must be sorted.
  bool contains(double value) const;
  /// The distinct knots into `values`, and the number of knots of each into `multiplicities` when given. A
  /// knot starts a new value when it lies more than the tolerance above the last value kept, so a slowly rising
  /// run within the tolerance collapses to its first knot. Nothing is written when there are no knots.
  void collectDistinctKnots(GkArray<double>& values, GkArray<int>* multiplicities = nullptr) const;

 private:
  // The index before which `value` belongs: the first knot not below it.
  int sortedPlace(double value) const;

  GkArray<double> knots_;
  double tolerance_;
};
