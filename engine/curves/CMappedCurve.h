#pragma once

#include <memory>

#include "engine/curves/CCurve.h"
#include "engine/solvers/CRealFunction.h"

/// A curve with its parameter replaced through a real function f: the point at t is the underlying curve's point at
/// f(t), over f's domain. It is what `CCurve::Reparametrize` gives (f maps arc length to the curve's own parameter).
/// It views the underlying curve, which must outlive it, and owns the function.
///
/// Points and first derivatives are available; second derivatives are not (`EvaluateDerivatives` answers -1).
class CMappedCurve : public CCurve {
 public:
  /// Takes ownership of `function` (which may be null: every evaluation then answers -1).
  CMappedCurve(const CCurve* curve, CRealFunction* function);
  /// The same underlying curve and a clone of the function.
  CMappedCurve(const CMappedCurve& other);
  ~CMappedCurve() override = default;

  /// A new view with a cloned function; null when memory runs out.
  CCurve* Clone() const override;
  /// The lower end of the function's domain.
  double StartParam() const override;
  /// The upper end of the function's domain.
  double EndParam() const override;
  /// 0.
  double Period() const override;
  /// The underlying point and derivative at s = f(t), the derivative multiplied by ds/dt.
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override;
  /// The underlying point at f(t); a failing f is returned.
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override;
  CurveType TypeCode() const override;
  bool IsPlanar() const override;

  const CCurve* BaseCurve() const { return curve_; }
  const CRealFunction* Function() const { return function_.get(); }

 private:
  const CCurve* curve_;
  std::unique_ptr<CRealFunction> function_;
};
