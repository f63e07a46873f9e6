/*
 * Strings sub-curves along one parameter axis by keeping a running sum of their parameter lengths.
 * Locate turns a composite parameter into a sub-curve and its own parameter, and the evaluators
 * hand the call on with that pair; MapParameter goes the other way, for the seeds. Entry k - 1 of
 * both arrays belongs to sub-curve k, so the two must grow together.
 */
#include "engine/curves/CCompositeCurve.h"

#include <new>

CCompositeCurve::CCompositeCurve(const CCompositeCurve& other) : CCurve(other) {
  for (int k = 1; k <= other.SubCurveCount(); ++k) {
    CCurve* copy = other.SubCurve(k)->Clone();
    if (copy == nullptr) break;  // Clone() sees the shortfall and answers null
    AddSubCurve(copy);
  }
}

GeoStatus CCompositeCurve::AddSubCurve(CCurve* curve) {
  if (curve == nullptr) return kGeoBadInput;
  const double before = cumulative_.Count() > 0 ? cumulative_.Last() : 0.0;
  // The length is read once, here: a later change to the sub-curve's interval would leave this sum
  // stale.
  GeoStatus status = cumulative_.Add(before + (curve->EndParam() - curve->StartParam()));
  if (status != kGeoOk) return status;
  status = subCurves_.Append(curve);
  // Takes the length back so that both arrays keep equal counts.
  if (status != kGeoOk) cumulative_.RemoveAt(cumulative_.Count() - 1, 1);
  return status;
}

const CCurve* CCompositeCurve::SubCurve(int k) const { return static_cast<const CCurve*>(subCurves_.GetAt(k - 1)); }

GeoStatus CCompositeCurve::MapParameter(int k, double x, double& t) const {
  const CCurve* curve = SubCurve(k);
  if (curve == nullptr) return kGeoInvalid;
  t = x - curve->StartParam() + (k > 1 ? cumulative_[k - 2] : 0.0);
  return kGeoOk;
}

GeoStatus CCompositeCurve::Locate(double t, int& k, double& x) const {
  const int count = SubCurveCount();
  if (count == 0) return kGeoInvalid;
  // With intervals [2, 5] and [10, 14] the sums are 3 and 7: t = 4 gives k = 2, x = 4 - 3 + 10 =
  // 11. The joint t = 3 stays on sub-curve 1, at x = 5.
  k = 1;
  while (k < count && t > cumulative_[k - 1]) ++k;
  // Not clamped: t = 8 in that example gives x = 15, past the sub-curve's end.
  x = t - (k > 1 ? cumulative_[k - 2] : 0.0) + SubCurve(k)->StartParam();
  return kGeoOk;
}

CCurve* CCompositeCurve::Clone() const {
  auto* copy = new (std::nothrow) CCompositeCurve(*this);
  if (copy != nullptr && copy->SubCurveCount() != SubCurveCount()) {
    delete copy;
    return nullptr;
  }
  return copy;
}

double CCompositeCurve::EndParam() const { return cumulative_.Count() > 0 ? cumulative_.Last() : 0.0; }

GeoStatus CCompositeCurve::EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const {
  int k = 0;
  double x = 0.0;
  const GeoStatus status = Locate(t, k, x);
  // Derivatives need no scaling, since the two parameters differ only by a shift.
  return status != kGeoOk ? status : SubCurve(k)->EvaluateDerivatives(x, count, values);
}

GeoStatus CCompositeCurve::EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const {
  int k = 0;
  double x = 0.0;
  const GeoStatus status = Locate(t, k, x);
  return status != kGeoOk ? status : SubCurve(k)->EvaluateWithTangent(x, point, derivative);
}

GeoStatus CCompositeCurve::Evaluate(double t, ZqGePoint3d& point) const {
  int k = 0;
  double x = 0.0;
  const GeoStatus status = Locate(t, k, x);
  return status != kGeoOk ? status : SubCurve(k)->Evaluate(x, point);
}

GeoStatus CCompositeCurve::SeedParams(CRealArray& params, const double* from, const double* to) const {
  for (int k = 1; k <= SubCurveCount(); ++k) {
    CRealArray seeds;
    // The limits are composite parameters, so they are applied after mapping, not passed down.
    GeoStatus status = SubCurve(k)->SeedParams(seeds, nullptr, nullptr);
    if (status != kGeoOk) return status;
    for (double x : seeds) {
      double t = 0.0;
      MapParameter(k, x, t);
      // Both limits are inclusive, and equal seeds from either side of a joint are both kept.
      if ((from != nullptr && t < *from) || (to != nullptr && t > *to)) continue;
      status = params.Add(t);
      if (status != kGeoOk) return status;
    }
  }
  return kGeoOk;
}
