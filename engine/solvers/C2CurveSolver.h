#pragma once

#include "engine/core/GeoStatus.h"
#include "engine/solvers/SolverSupport.h"

class CCurve;

/// Moves a parameter pair (t1, t2) on two curves until the two curve points meet, or come as close as the local
/// geometry allows. Each pass replaces both curves by their local models (fixed point, tangent line or osculating
/// circle, see ClassifyCurvePoint), solves the model problem in closed form and turns the answer into parameter
/// steps. Turning directions are taken about +Z, so the steps are planar in XY.
///
/// The base class takes no steps; CCurvesDistance supplies them. A solver does not own its curves, which must
/// outlive it. It may be run several times from different start pairs.
class C2CurveSolver {
 public:
  /// Curve indices used by the step operations: which curve plays which role.
  static constexpr int kFirst = 0;
  static constexpr int kSecond = 1;

  C2CurveSolver(const CCurve* curve1, const CCurve* curve2);
  virtual ~C2CurveSolver() = default;

  /// Runs at most 21 passes from (t1, t2). The steps are limited to the period of a periodic curve and to 100
  /// times the domain length otherwise; a larger step ends the run before it is applied. Evaluation failures are
  /// returned; a final parameter outside its curve's domain gives kGeoNoResult. Not converging is not an error:
  /// callers judge the run by LastSquaredDistance(). Afterwards the models and the last squared distance describe
  /// the final parameters. The degenerate mark is reset at the start of every run.
  GeoStatus Solve(double t1, double t2);

  /// True when the contact found is not a transversal one: the mark was raised during the run, both points are
  /// fixed, two straight pieces run parallel the same way, or two circular pieces touch with equal radii and
  /// parallel tangents.
  int IsDegenerateContact();

  double Param1() const { return t_[kFirst]; }
  double Param2() const { return t_[kSecond]; }
  int DegenerateMark() const { return mark_; }
  /// The squared distance of the final points as the last convergence test measured it; 1e30 before any test.
  double LastSquaredDistance() const { return lastSquaredDistance_; }

 protected:
  /// Step with curve `p` a fixed point and curve `l` straight.
  virtual GeoStatus StepPointLine(int p, int l);
  /// Step with curve `p` a fixed point and curve `c` circular.
  virtual GeoStatus StepPointCircle(int p, int c);
  /// Step with both curves straight.
  virtual GeoStatus StepLineLine();
  /// Step with curve `l` straight and curve `c` circular.
  virtual GeoStatus StepLineCircle(int l, int c);
  /// Step with both curves circular.
  virtual GeoStatus StepCircleCircle();
  /// 1 when the current points are close enough; the base class never converges.
  virtual int IsConverged();

  /// Classifies both curves at the current parameters.
  GeoStatus ClassifyBoth();

  const CCurve* curve_[2];
  double t_[2] = {0.0, 0.0};
  double dt_[2] = {0.0, 0.0};
  CurvePointModel model_[2];
  int mark_ = 0;
  double lastSquaredDistance_ = 1e30;
};
