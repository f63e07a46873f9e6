/*
 * Solves by exact case: no x term, linear, then the sign of the discriminant.
 */
#include "curves/GkGeSolveQuadratic.h"

#include <cmath>

int GkGeSolveQuadratic(double (&roots)[2], double a, double b, double c) {
  if (a == 0.0) {
    if (b == 0.0) return c == 0.0 ? kGeQuadraticEveryX : kGeQuadraticNoX;
    roots[0] = -c / b;
    return kGeQuadraticLinear;
  }
  const double disc = b * b - 4.0 * a * c;
  if (disc == 0.0) {
    roots[0] = roots[1] = -b / (2.0 * a);
    return kGeQuadraticDouble;
  }
  if (disc < 0.0) {
    roots[0] = -b * 0.5 / a;
    roots[1] = std::sqrt(-disc) * 0.5 / a;
    return kGeQuadraticComplex;
  }
  // Both terms share b's sign, so nothing cancels and q is not 0. For 1, -5, 6: q = -6, half = 3,
  // roots 3 and 2.
  const double q = b >= 0.0 ? b + std::sqrt(disc) : b - std::sqrt(disc);
  const double half = -0.5 * q;
  roots[0] = half / a;
  roots[1] = c / half;
  return kGeQuadraticTwo;
}
