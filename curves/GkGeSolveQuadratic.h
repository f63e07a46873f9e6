#pragma once

/// What GkGeSolveQuadratic found, as its integer result.
enum GkGeQuadraticRoots : int {
  kGeQuadraticEveryX = -3,  ///< a = b = c = 0: every x solves it; roots untouched
  kGeQuadraticNoX = -2,     ///< a = b = 0, c != 0: no x solves it; roots untouched
  kGeQuadraticLinear = -1,  ///< a = 0: one root, roots[0]
  kGeQuadraticComplex = 0,  ///< negative discriminant: roots[0] the real part, roots[1] the imaginary part
  kGeQuadraticDouble = 1,   ///< zero discriminant: one double root in both entries
  kGeQuadraticTwo = 2,      ///< two distinct real roots, not sorted
};

/// The roots of a x^2 + b x + c = 0. Every test against zero is exact (no tolerance): a nearly degenerate equation is
/// solved as it stands. Two distinct roots come from the form that avoids cancellation (q = -(b + sign(b) sqrt(disc))
/// / 2; roots q / a and c / q), so each is accurate to a few ulps relative to itself; they are not sorted. Returns
/// one of GkGeQuadraticRoots; see there for what `roots` holds.
int GkGeSolveQuadratic(double (&roots)[2], double a, double b, double c);
