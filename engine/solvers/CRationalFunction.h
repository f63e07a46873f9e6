#pragma once

#include <memory>

#include "engine/solvers/CRealFunction.h"

class CNURBS;
class CRealArray;

/// A monotone piecewise linear-fractional function t(s) through given points (s_i, t_i) with given slopes
/// m_i: a degree-1 spline of homogeneous pairs (X, W), evaluated as X / W. It interpolates the points and
/// the slopes exactly and is monotone between them. Used to turn arc length back into a curve parameter.
class CRationalFunction : public CRealFunction {
 public:
  /// No spline: every evaluation fails.
  CRationalFunction();
  /// Through the points (s[i], t[i]) with slopes m[i], i < s.Count(). kGeoBadInput when t or m is shorter than
  /// s, fewer than two points are given, the first slope is within 1e-9 of 0, or the data is not strictly
  /// monotone (each of m[i] g, (t[i] - t[i-1]) g and s[i] - s[i-1] must be at least 1e-9, g the sign of
  /// m[0]). On failure the function holds no spline. The domain becomes [s[0], s[last]].
  CRationalFunction(const CRealArray& s, const CRealArray& t, const CRealArray& m, GeoStatus& status);
  CRationalFunction(const CRationalFunction& other) = delete;
  CRationalFunction& operator=(const CRationalFunction& other) = delete;
  ~CRationalFunction() override;

  /// A copy with a cloned spline; null when the spline cannot be cloned.
  CRealFunction* Clone() const override;
  /// X / W at s, s clamped into the domain. No spline: kGeoInvalid; |W| <= 1e-9: status 1 (the value is not
  /// written).
  GeoStatus Value(double s, double& value) const override;
  /// X / W and its derivative (X' - (X / W) W') / W at s (not clamped). |W| <= 1e-9: kGeoNearZero.
  GeoStatus ValueAndDerivative(double s, double& value, double& derivative) const override;

  /// The spline, or null when none was built.
  const CNURBS* Spline() const { return spline_.get(); }

 private:
  /// The base fields of `base` with `spline`.
  CRationalFunction(const CRealFunction& base, std::unique_ptr<CNURBS> spline);
  /// Builds the spline through the data; on failure spline_ stays null.
  GeoStatus Build(const CRealArray& s, const CRealArray& t, const CRealArray& m);

  std::unique_ptr<CNURBS> spline_;
};
