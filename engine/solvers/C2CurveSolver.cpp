#include "engine/solvers/C2CurveSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/curves/CCurve.h"

namespace {

// The solvers give up after this many passes; a good start converges in a handful.
constexpr int kMaxPasses = 21;
// A step this small relative to the parameter (at least 1) can no longer change the point.
constexpr double kNegligibleStep = 1e-15;
// Without a period, a step may not exceed this many domain lengths.
constexpr double kStepLimitInDomains = 100.0;

double StepLimit(const CCurve& curve) {
  const double period = curve.Period();
  if (period != 0.0) return period;
  return kStepLimitInDomains * (curve.EndParam() - curve.StartParam());
}

bool IsFixed(const CurvePointModel& m) { return m.radius == kFixedPointModel; }
bool IsStraight(const CurvePointModel& m) { return m.radius == kStraightModel; }

}  // namespace

C2CurveSolver::C2CurveSolver(const CCurve* curve1, const CCurve* curve2) : curve_{curve1, curve2} {}

GeoStatus C2CurveSolver::ClassifyBoth() {
  GeoStatus status = ClassifyCurvePoint(*curve_[kFirst], t_[kFirst], model_[kFirst]);
  if (status == kGeoOk) status = ClassifyCurvePoint(*curve_[kSecond], t_[kSecond], model_[kSecond]);
  return status;
}

GeoStatus C2CurveSolver::Solve(double t1, double t2) {
  mark_ = 0;
  const double limit[2] = {StepLimit(*curve_[kFirst]), StepLimit(*curve_[kSecond])};
  t_[kFirst] = t1;
  t_[kSecond] = t2;
  GeoStatus status = kGeoOk;
  bool modelsCurrent = false;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    status = ClassifyBoth();
    if (status != kGeoOk) break;
    modelsCurrent = true;
    if (IsConverged()) break;
    const CurvePointModel& m1 = model_[kFirst];
    const CurvePointModel& m2 = model_[kSecond];
    GeoStatus step;
    if (IsFixed(m1)) {
      if (IsFixed(m2)) break;
      step = IsStraight(m2) ? StepPointLine(kFirst, kSecond) : StepPointCircle(kFirst, kSecond);
    } else if (IsStraight(m1)) {
      if (IsFixed(m2))
        step = StepPointLine(kSecond, kFirst);
      else
        step = IsStraight(m2) ? StepLineLine() : StepLineCircle(kFirst, kSecond);
    } else {
      if (IsFixed(m2))
        step = StepPointCircle(kSecond, kFirst);
      else
        step = IsStraight(m2) ? StepLineCircle(kSecond, kFirst) : StepCircleCircle();
    }
    if (step != kGeoOk) {
      status = step;
      break;
    }
    if (mark_) break;
    if (std::abs(dt_[kFirst]) > limit[kFirst] || std::abs(dt_[kSecond]) > limit[kSecond]) break;
    t_[kFirst] += dt_[kFirst];
    t_[kSecond] += dt_[kSecond];
    modelsCurrent = false;
    if (std::abs(dt_[kFirst]) <= kNegligibleStep * std::max(1.0, std::abs(t_[kFirst])) &&
        std::abs(dt_[kSecond]) <= kNegligibleStep * std::max(1.0, std::abs(t_[kSecond])))
      break;
  }
  const bool inside1 = curve_[kFirst]->NormalizeParameter(t_[kFirst]) != 0;
  const bool inside2 = curve_[kSecond]->NormalizeParameter(t_[kSecond]) != 0;
  if (!inside1 || !inside2) return kGeoNoResult;
  if (status == kGeoOk && !modelsCurrent) {
    // Report the models and the distance of the parameters actually handed back.
    status = ClassifyBoth();
    if (status == kGeoOk) IsConverged();
  }
  return status;
}

int C2CurveSolver::IsDegenerateContact() {
  if (mark_) return mark_;
  if (ClassifyBoth() != kGeoOk) return mark_;
  const CurvePointModel& m1 = model_[kFirst];
  const CurvePointModel& m2 = model_[kSecond];
  // Tangents this close to parallel (sine of their angle) make a touching, not a crossing, contact.
  constexpr double kTouchingSine = 5e-6;
  // Radii that agree this closely (relative) make two circular pieces indistinguishable at a touch.
  constexpr double kEqualRadii = 1e-4;
  const double sine = m1.tangent.x * m2.tangent.y - m1.tangent.y * m2.tangent.x;
  if (IsFixed(m1) && IsFixed(m2)) {
    mark_ = 1;
  } else if (IsStraight(m1) && IsStraight(m2)) {
    mark_ = (std::abs(sine) <= kTouchingSine && m1.tangent.dotProduct(m2.tangent) > 0.0) ? 1 : 0;
  } else if (IsFixed(m1) || IsStraight(m2) || IsFixed(m2)) {
    return 0;
  } else {
    const double bigger = std::max(std::abs(m1.radius), std::abs(m2.radius));
    mark_ = (std::abs(m1.radius - m2.radius) <= kEqualRadii * bigger && std::abs(sine) <= kTouchingSine) ? 1 : 0;
  }
  return mark_;
}

GeoStatus C2CurveSolver::StepPointLine(int, int) {
  dt_[kFirst] = dt_[kSecond] = 0.0;
  return kGeoNoResult;
}

GeoStatus C2CurveSolver::StepPointCircle(int, int) {
  dt_[kFirst] = dt_[kSecond] = 0.0;
  return kGeoNoResult;
}

GeoStatus C2CurveSolver::StepLineLine() {
  dt_[kFirst] = dt_[kSecond] = 0.0;
  return kGeoNoResult;
}

GeoStatus C2CurveSolver::StepLineCircle(int, int) {
  dt_[kFirst] = dt_[kSecond] = 0.0;
  return kGeoNoResult;
}

GeoStatus C2CurveSolver::StepCircleCircle() {
  dt_[kFirst] = dt_[kSecond] = 0.0;
  return kGeoNoResult;
}

int C2CurveSolver::IsConverged() { return 0; }
