#pragma once

/// The engine's tolerance object: one global instance, holding 1e-10. Most engine algorithms use fixed
/// tolerances of their own instead; this one is for tests of parameters against their ends.
class CGeoTol {
 public:
  constexpr CGeoTol() = default;
  constexpr explicit CGeoTol(double tolerance) : tolerance_(tolerance) {}

  /// -tolerance <= a - b <= tolerance.
  constexpr bool IsEqual(double a, double b) const {
    const double d = a - b;
    return -tolerance_ <= d && d <= tolerance_;
  }
  constexpr double Tolerance() const { return tolerance_; }

 private:
  /// Default: differences below this are rounding noise at the engine's everyday coordinate sizes.
  double tolerance_ = 1e-10;
};

/// The global engine tolerance (1e-10). Constant-initialised; only read.
const CGeoTol& GetGeoTol();
