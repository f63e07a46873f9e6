#pragma once

#include "engine/curves/CCurve.h"

/// A curve seen through a transform: the point at t is the transform's image of the underlying curve's point. It is
/// what `CCurve::TransformedCopy` gives for curves that cannot transform themselves, or for transforms that are not
/// affine. It views both the curve and the transform, which must outlive it (clones share them).
///
/// Only points are available: derivatives are not (`EvaluateWithTangent` and `EvaluateDerivatives` answer -1), so
/// operations that need a tangent fail on it.
class CTransformedCurve : public CCurve {
 public:
  /// `status` receives 0, or 2100 for a null curve or transform (the view is then empty and every evaluation
  /// answers -1).
  CTransformedCurve(const CCurve* curve, const CTransform* transform, GeoStatus& status);
  CTransformedCurve(const CTransformedCurve& other) = default;
  ~CTransformedCurve() override = default;

  /// A new view of the same curve and transform; null when this view is empty or memory runs out.
  CCurve* Clone() const override;
  double StartParam() const override;
  double EndParam() const override;
  double Period() const override;
  /// The underlying point mapped by the transform. An underlying failure is returned, and so is the transform's
  /// (a point it cannot map, such as one on the vanishing plane of a perspective).
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override;
  CurveType TypeCode() const override;
  bool IsPlanar() const override;

  const CCurve* BaseCurve() const { return curve_; }
  const CTransform* Transform() const { return transform_; }

 private:
  const CCurve* curve_ = nullptr;
  const CTransform* transform_ = nullptr;
};
