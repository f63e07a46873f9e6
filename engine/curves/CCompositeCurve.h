#pragma once

#include <memory>

#include "engine/core/CGeoObjectArray.h"
#include "engine/core/CRealArray.h"
#include "engine/curves/CCurve.h"

/// A curve made of sub-curves run one after the other, read by the curve pairs as one curve of kind 9. Its parameter
/// starts at 0 and runs through each sub-curve's parameter interval in turn: on sub-curve k (numbered from 1) the
/// composite parameter is the sub-curve's own parameter less its start, plus the parameter lengths of the sub-curves
/// before it. The composite owns its sub-curves.
///
/// This is the least holder the pair code needs: evaluation, domain and seeds. The sub-curves need not meet; the
/// composite does not check that they do.
class CCompositeCurve : public CCurve {
 public:
  CCompositeCurve() = default;
  /// A deep copy: every sub-curve is cloned.
  CCompositeCurve(const CCompositeCurve& other);
  ~CCompositeCurve() override = default;

  /// Appends `curve`, which the composite then owns. kGeoBadInput for a null curve (nothing added).
  GeoStatus AddSubCurve(CCurve* curve);
  int SubCurveCount() const { return subCurves_.Count(); }
  /// Sub-curve k, numbered from 1; null outside [1, count].
  const CCurve* SubCurve(int k) const;
  /// The cumulative parameter lengths: entry k - 1 is the parameter length of sub-curves 1 to k.
  const CRealArray& CumulativeLengths() const { return cumulative_; }
  /// The composite parameter of the sub-curve parameter x on sub-curve k (numbered from 1). -1 when k is outside
  /// [1, count].
  GeoStatus MapParameter(int k, double x, double& t) const;
  /// The sub-curve (numbered from 1) and its own parameter at composite parameter t; parameters before the start
  /// or past the end fall on the first or last sub-curve. -1 for an empty composite.
  GeoStatus Locate(double t, int& k, double& x) const;

  /// Null when a sub-curve cannot be cloned or memory runs out.
  CCurve* Clone() const override;
  /// 0.
  double StartParam() const override { return 0.0; }
  /// The total parameter length (0 when empty).
  double EndParam() const override;
  double Period() const override { return 0.0; }
  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override;
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override;
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override;
  CurveType TypeCode() const override { return kCompositeType; }
  /// Every sub-curve's seeds, mapped to the composite parameter and kept within [*from, *to] when given.
  GeoStatus SeedParams(CRealArray& params, const double* from, const double* to) const override;

 private:
  CGeoObjectArray subCurves_;
  CRealArray cumulative_;
};
