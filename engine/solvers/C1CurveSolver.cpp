/*
 * Iterates one curve parameter: each pass classifies the curve at t_, asks IsConverged, and
 * otherwise lets StepLine or StepCircle put the next step in dt_. Subclasses supply these hooks,
 * which share model_, t_, dt_ and mark_ with the loop.
 */
#include "engine/solvers/C1CurveSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/curves/CCurve.h"

namespace {

// As for the two-curve solver: pass count, negligible step, and step limit in domain lengths.
constexpr int kMaxPasses = 21;
constexpr double kNegligibleStep = 1e-15;
constexpr double kStepLimitInDomains = 100.0;

}  // namespace

C1CurveSolver::C1CurveSolver(const CCurve* curve) : curve_(curve) {}

GeoStatus C1CurveSolver::Solve(double t) {
  mark_ = 0;
  const double period = curve_->Period();
  const double limit = period != 0.0 ? period : kStepLimitInDomains * (curve_->EndParam() - curve_->StartParam());
  t_ = t;
  GeoStatus status = kGeoOk;
  bool modelCurrent = false;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    status = ClassifyCurvePoint(*curve_, t_, model_);
    if (status != kGeoOk) break;
    modelCurrent = true;
    if (IsConverged()) break;
    if (model_.radius == kFixedPointModel) break;
    const GeoStatus step = model_.radius == kStraightModel ? StepLine() : StepCircle();
    if (step != kGeoOk) {
      status = step;
      break;
    }
    // A marked step is not applied, so t_ and model_ still match.
    if (mark_) break;
    // An oversized step is dropped, not clamped, and status stays kGeoOk; a non-periodic domain
    // from 0 to 2 gives limit 200.
    if (std::abs(dt_) > limit) break;
    t_ += dt_;
    modelCurrent = false;
    if (std::abs(dt_) <= kNegligibleStep * std::max(1.0, std::abs(t_))) break;
  }
  // Also runs after a failed pass, so kGeoNoResult here replaces that earlier status.
  if (!curve_->NormalizeParameter(t_)) return kGeoNoResult;
  if (status == kGeoOk && !modelCurrent) {
    status = ClassifyCurvePoint(*curve_, t_, model_);
    // The answer is ignored; the call only lets an override see the final model.
    if (status == kGeoOk) IsConverged();
  }
  return status;
}

GeoStatus C1CurveSolver::StepLine() {
  dt_ = 0.0;
  return kGeoNoResult;
}

GeoStatus C1CurveSolver::StepCircle() {
  dt_ = 0.0;
  return kGeoNoResult;
}

int C1CurveSolver::IsConverged() { return 0; }
