/*
 * Builds a smooth monotone function from samples of value and slope, then evaluates it by dividing
 * the two coordinates of a degree-1 spline. Build places two linear pieces between neighbouring
 * samples, which gives enough freedom to match the slopes at both ends. The evaluators depend on
 * the spline it stores and fail without one.
 */
#include "engine/solvers/CRationalFunction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CRealArray.h"
#include "engine/core/Geo3d.h"
#include "engine/spline/CControlPoints.h"
#include "engine/spline/CKnots.h"
#include "engine/spline/CNURBS.h"

namespace {

// Slopes, parameter steps and length steps must be at least this: the function must be strictly monotone.
constexpr double kMonotone = 1e-9;
// A homogeneous weight this small gives no finite value.
constexpr double kNoWeight = 1e-9;
// Status of a vanishing weight in `Value`.
constexpr GeoStatus kWeightVanishes = 1;

}  // namespace

CRationalFunction::CRationalFunction() = default;

// Copying the base carries the domain, tolerances and iteration limit over to the clone.
CRationalFunction::CRationalFunction(const CRealFunction& base, std::unique_ptr<CNURBS> spline)
    : CRealFunction(base), spline_(std::move(spline)) {}

CRationalFunction::CRationalFunction(const CRealArray& s, const CRealArray& t, const CRealArray& m, GeoStatus& status) {
  status = Build(s, t, m);
  if (status != kGeoOk) spline_.reset();
}

CRationalFunction::~CRationalFunction() = default;

GeoStatus CRationalFunction::Build(const CRealArray& s, const CRealArray& t, const CRealArray& m) {
  const int n = s.Count();
  if (t.Count() < n || m.Count() < n || n < 2) return kGeoBadInput;
  GeoStatus status = kGeoOk;
  auto knots = std::make_unique<CKnots>(1, 2 * n - 1, status);
  if (status != kGeoOk) return status;
  auto points = std::make_unique<CControlPoints>();
  // The comparisons here and in the loop are negated so that a NaN is rejected too.
  if (!(std::abs(m[0]) > kMonotone)) return kGeoBadInput;
  const double sign = m[0] > 0.0 ? 1.0 : -1.0;

  // Homogeneous pairs (X, W) = (c t, c); the scale factors c make the slopes at the data points match.
  double scale = 1.0;
  knots->Add(s[0]);
  knots->Add(s[0]);
  points->Add(ZqGePoint3d(t[0], 1.0, 0.0));
  for (int i = 1; i < n; ++i) {
    const double ds = s[i] - s[i - 1];
    const double dt = t[i] - t[i - 1];
    // This must precede the arithmetic below: it keeps dt away from zero and gives m and dt one
    // sign, so the square root is defined and every weight comes out positive.
    if (!(m[i] * sign >= kMonotone) || !(dt * sign >= kMonotone) || !(ds >= kMonotone)) return kGeoBadInput;
    const double previousScale = scale;
    // For ds = 1, t from 0 to 2 and slopes 4 to 1, the scale goes from 1 to 2. The middle weight
    // is then 1 * (4 + 2) / 4 = 1.5 and middleX is 1.5 * 4 / 3 = 2, so the function passes 4/3
    // half way and leaves and arrives with slopes 4 and 1.
    scale = previousScale * std::sqrt(m[i - 1] / m[i]);
    const double middleWeight = ds * (previousScale * m[i - 1] + scale * m[i]) / (2.0 * dt);
    const double middleX = middleWeight * (previousScale * t[i - 1] + scale * t[i]) / (previousScale + scale);
    knots->Add(0.5 * (s[i - 1] + s[i]));
    if (i < n - 1) {
      knots->Add(s[i]);
    } else {
      knots->SetKnot(knots->Count(), s[i]);  // the last knot closes the domain
    }
    points->Add(ZqGePoint3d(middleX, middleWeight, 0.0));
    points->Add(ZqGePoint3d(t[i] * scale, scale, 0.0));
  }
  auto spline = std::make_unique<CNURBS>(knots.release(), points.release(), nullptr, status);
  if (status != kGeoOk) return status;
  // Reached only on success; after rejected data the domain is still [0, 0].
  SetDomain(spline->StartParam(), spline->EndParam());
  spline_ = std::move(spline);
  return kGeoOk;
}

CRealFunction* CRationalFunction::Clone() const {
  std::unique_ptr<CNURBS> spline;
  if (spline_) {
    spline.reset(static_cast<CNURBS*>(spline_->Clone()));
    if (!spline) return nullptr;
  }
  return new CRationalFunction(*this, std::move(spline));
}

GeoStatus CRationalFunction::Value(double s, double& value) const {
  if (!spline_) return kGeoInvalid;
  ZqGePoint3d homogeneous;
  // Because of the clamp, an s beyond either end returns the value at that end.
  const GeoStatus status = spline_->Evaluate(std::clamp(s, Lower(), Upper()), homogeneous);
  if (status != kGeoOk) return status;
  if (std::abs(homogeneous.y) <= kNoWeight) return kWeightVanishes;
  value = homogeneous.x / homogeneous.y;
  return kGeoOk;
}

GeoStatus CRationalFunction::ValueAndDerivative(double s, double& value, double& derivative) const {
  if (!spline_) return kGeoInvalid;
  ZqGePoint3d homogeneous;
  ZqGeVector3d rate;
  const GeoStatus status = spline_->EvaluateWithTangent(s, homogeneous, rate);
  if (status != kGeoOk) return status;
  if (std::abs(homogeneous.y) <= kNoWeight) return kGeoNearZero;
  value = homogeneous.x / homogeneous.y;
  derivative = (rate.x - value * rate.y) / homogeneous.y;
  return kGeoOk;
}
