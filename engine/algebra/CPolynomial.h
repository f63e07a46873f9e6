#pragma once

#include <vector>

/// A dense real polynomial, coefficient i belonging to x^i (constant first).
///
/// The real roots of degree one to four come from `RealRoots`: in closed form up to degree two, and by splitting the
/// line at the turning points beyond; roots of any degree inside an interval come from splitting the interval at the
/// roots of the derivative and bisecting each piece (`Roots`). Root lists are owned by the caller; roots are appended
/// in the order the algorithms produce them, and a multiple root may be listed more than once.
class CPolynomial {
 public:
  /// A polynomial of degree `degree` with every coefficient 0; degree -1 gives the empty polynomial (no coefficients).
  explicit CPolynomial(int degree = -1);
  /// c0 + c1 x + c2 x^2.
  CPolynomial(double c0, double c1, double c2);
  /// c0 + c1 x + c2 x^2 + c3 x^3.
  CPolynomial(double c0, double c1, double c2, double c3);
  /// c0 + c1 x + c2 x^2 + c3 x^3 + c4 x^4.
  CPolynomial(double c0, double c1, double c2, double c3, double c4);
  CPolynomial(const CPolynomial& other) = default;
  CPolynomial& operator=(const CPolynomial& other) { return Assign(other); }
  virtual ~CPolynomial() = default;

  /// The value at x by Horner's rule; 0 for the empty polynomial.
  virtual double Evaluate(double x) const;
  /// Lowering the degree zeroes the coefficients above d (the storage stays); raising it keeps the old coefficients
  /// and zeroes the new ones. d = -1 empties the polynomial.
  virtual void SetDegree(int d);
  /// The number of coefficients less one (-1 for the empty polynomial). Leading zeros count until `RealRoots` trims
  /// them.
  virtual int Degree() const { return count_ - 1; }
  /// A new polynomial, owned by the caller: the derivative (a constant gives the empty polynomial).
  virtual CPolynomial* Derivative() const;
  /// Clears `roots` and lists every real root of the polynomial when it trims to degree 1 to 4; true when at least
  /// one root was listed. Trimming drops leading coefficients of magnitude 1e-6 or less and changes the polynomial.
  /// Quadratics list their roots as the two signs of the square root give them, a double root once. Cubics and
  /// quartics list theirs in increasing order, each narrowed to rounding, whatever their size against the
  /// coefficients; a root where the polynomial only touches zero (within the rounding of its terms) is listed twice.
  virtual bool RealRoots(std::vector<double>& roots);
  /// Appends the real roots in [lo, hi] (within 1e-6 in value) to `roots`, which is not cleared; true when this call
  /// appended any. A root on a turning point can be listed twice. Needs degree 1 or more; otherwise false.
  virtual bool Roots(std::vector<double>& roots, double lo, double hi) const;
  /// The same count, at least one coefficient, and every coefficient exactly equal.
  virtual bool IsEqual(const CPolynomial& other) const;
  virtual bool IsNotEqual(const CPolynomial& other) const { return !IsEqual(other); }
  /// Takes the other's coefficients.
  virtual CPolynomial& Assign(const CPolynomial& other);
  /// Multiplies every coefficient by s.
  virtual void Scale(double s);
  /// This becomes the product with `other`; empty when either is empty.
  virtual CPolynomial& Multiply(const CPolynomial& other);

  /// Coefficient of x^i, 0 <= i <= `Degree`.
  double Coefficient(int i) const { return coefficients_[static_cast<std::size_t>(i)]; }
  double& Coefficient(int i) { return coefficients_[static_cast<std::size_t>(i)]; }

  /// Drops leading coefficients of magnitude 1e-6 or less.
  void Trim();
  /// Searches [lo, hi] for a root by bisection: an end whose value is within 1e-6 of zero, else a sign change halved
  /// to a bracket of 1e-6. False when the ends have the same sign or either is not finite.
  bool Bisect(double lo, double hi, double& root) const;

 private:
  bool SolveLinear(std::vector<double>& roots) const;
  bool SolveQuadratic(std::vector<double>& roots) const;
  bool SolveCubic(std::vector<double>& roots) const;
  bool SolveQuartic(std::vector<double>& roots) const;

  std::vector<double> coefficients_;  // the storage; only the first count_ are the polynomial's
  int count_ = 0;
};
