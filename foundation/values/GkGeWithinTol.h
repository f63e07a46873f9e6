#pragma once

// Tolerance tests of the kernel. Both are written as the negation of "outside", so a NaN counts as within.

/// |value| <= tol.
constexpr bool isWithinTol(double value, double tol) { return !(value > tol || value < -tol); }
/// |a - b| <= tol.
constexpr bool isWithinTol(double a, double b, double tol) { return isWithinTol(a - b, tol); }
