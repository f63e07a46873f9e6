#pragma once

#include "engine/core/GeoStatus.h"
#include "engine/solvers/SolverSupport.h"

class CCurve;

/// Moves one parameter t on a curve until the curve point satisfies the subclass's target (for CPullBack: the foot
/// of a given point). Each pass replaces the curve by its local model (fixed point, tangent line or osculating
/// circle) and steps in closed form; turning directions are about +Z. The base class takes no steps. A solver does
/// not own its curve and may be run several times.
class C1CurveSolver {
 public:
  explicit C1CurveSolver(const CCurve* curve);
  virtual ~C1CurveSolver() = default;

  /// Runs at most 21 passes from `t`; steps are limited as for the two-curve solver (the period, or 100 domain
  /// lengths). A fixed point ends the run. Evaluation failures are returned; a final parameter outside the domain
  /// gives kGeoNoResult. Afterwards the model describes the final parameter. The degenerate mark is reset first.
  GeoStatus Solve(double t);

  double Param() const { return t_; }
  int DegenerateMark() const { return mark_; }

 protected:
  /// Step for a straight model.
  virtual GeoStatus StepLine();
  /// Step for a circular model.
  virtual GeoStatus StepCircle();
  /// 1 when the current point satisfies the target; the base class never converges.
  virtual int IsConverged();

  const CCurve* curve_;
  double t_ = 0.0;
  double dt_ = 0.0;
  CurvePointModel model_;
  int mark_ = 0;
};
