#pragma once

#include "engine/core/CGeoObject.h"
#include "engine/core/GeoStatus.h"

/// A real function of one parameter on a domain [lo, hi], optionally periodic, that reports its value, or its
/// value and derivative. The engine integrates such functions (arc length, signed area), solves them for a
/// root (`SolveNewton`) and composes curves with them (mapped curves).
class CRealFunction : public CGeoObject {
 public:
  CRealFunction(const CRealFunction& other) = default;
  CRealFunction& operator=(const CRealFunction& other) = default;
  ~CRealFunction() override = default;

  /// A new copy owned by the caller, or null when out of memory.
  virtual CRealFunction* Clone() const = 0;
  /// The period, or 0 for a function that is not periodic. Base: 0.
  virtual double Period() const;
  /// The value and the derivative at `x`. Base: kGeoInvalid.
  virtual GeoStatus ValueAndDerivative(double x, double& value, double& derivative) const;
  /// The value at `x`. Base: kGeoInvalid.
  virtual GeoStatus Value(double x, double& value) const;

  /// 1 / `Value` (x). A failing value is returned; a value within 1e-9 of 0: kGeoInvalid. `value` is written
  /// only on success.
  GeoStatus ReciprocalValue(double x, double& value) const;
  /// A root near `seed` by a guarded Newton iteration on `ValueAndDerivative`, at most `MaxIterations` steps.
  /// The iterate is kept in the domain: a periodic function wraps it, any other is clamped to the bound it
  /// passed, and the search ends when it is pushed past the same bound twice in a row. `x` receives the last
  /// iterate. 0 when the last |f| is at most the acceptance tolerance (1e-9 by default), else kGeoNoResult; a
  /// failing evaluation is returned at once.
  GeoStatus SolveNewton(double seed, double& x) const;

  double Lower() const { return lo_; }
  double Upper() const { return hi_; }
  void SetDomain(double lo, double hi) {
    lo_ = lo;
    hi_ = hi;
  }
  /// |f| at or below this accepts a root (default 1e-9).
  double AcceptanceTolerance() const { return acceptance_; }
  void SetAcceptanceTolerance(double tolerance) { acceptance_ = tolerance; }
  /// The Newton iteration stops when |f| or the step is at most this (default 1e-15).
  double ConvergenceTolerance() const { return convergence_; }
  void SetConvergenceTolerance(double tolerance) { convergence_ = tolerance; }
  /// Most Newton steps (default 20).
  int MaxIterations() const { return maxIterations_; }
  void SetMaxIterations(int count) { maxIterations_ = count; }

 protected:
  /// Domain [0, 0].
  CRealFunction() = default;
  CRealFunction(double lo, double hi) : lo_(lo), hi_(hi) {}

 private:
  double lo_ = 0.0;
  double hi_ = 0.0;
  double acceptance_ = 1e-9;
  double convergence_ = 1e-15;
  int maxIterations_ = 20;
};
