#pragma once

// A knot vector of the exported API: the knot values in a ZqArray<double> and a knot tolerance (1e-9 unless
// given). It has a virtual destructor, so its layout (table pointer, array, tolerance) differs from the kernel's
// knot vector; the library converts between the two by copying values.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - append returns the new length, not the index of the new knot, and does not keep the knots sorted.
// - The index of operator[] is not checked: it needs 0 <= i < length().

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqArray.h>

class KVGE_API ZqGeKnotVector {
 public:
  /// The knot tolerance of a knot vector made without one.
  static constexpr double kDefaultTolerance = 1e-9;

  /// No knots, tolerance 1e-9.
  ZqGeKnotVector();
  /// A copy of `knots` (the buffer sized to their number, grow length 8) with the tolerance `tol`.
  explicit ZqGeKnotVector(const ZqArray<double>& knots, double tol = kDefaultTolerance);
  /// A copy of the knots (with the other's physical length and grow length) and of the tolerance.
  ZqGeKnotVector(const ZqGeKnotVector& other);
  /// Copies the knots (as ZqArray assignment) and the tolerance.
  ZqGeKnotVector& operator=(const ZqGeKnotVector& other);
  virtual ~ZqGeKnotVector();

  int length() const { return knots_.length(); }
  /// Knot i; not checked.
  double operator[](int i) const { return knots_[i]; }
  double& operator[](int i) { return knots_[i]; }

  /// Appends `value` at the end and returns the new length.
  int append(double value);

  /// The knot values and the knot tolerance.
  const ZqArray<double>& knots() const { return knots_; }
  double tolerance() const { return tolerance_; }

 protected:
  ZqArray<double> knots_;
  double tolerance_;
};
