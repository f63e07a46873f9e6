// The generic projection and search algorithms of CCurve: they use nothing of a curve but its evaluation, seeds
// and break parameters, and drive the local solvers from several starts.

#include "engine/curves/CurveProjection.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/CAffine.h"
#include "engine/core/CRealArray.h"
#include "engine/core/CVector.h"
#include "engine/core/Geo3d.h"
#include "engine/curves/CCurve.h"
#include "engine/curves/CPlane.h"
#include "engine/curves/CUnboundedLine.h"
#include "engine/pairs/CurveIntersection.h"
#include "engine/solvers/CAngleToTangent.h"
#include "engine/solvers/CCurvesXYDistance.h"
#include "engine/solvers/CPullBack.h"

namespace {

// Parameters this close to the excluded one are no answer.
constexpr double kExcludedParam = 1e-6;
// Self-crossings whose two parameters agree this closely are the trivial solution t1 = t2.
constexpr double kSameParam = 1e-9;
// Crossings within this of zero on the other curve keep the bound they would replace (flagged searches).
constexpr double kAtOrigin = 1e-9;
// A viewing direction within this of +Z per component needs no change of frame.
constexpr double kViewTiltFromZ = 1e-9;

// Whether a candidate at parameter t is allowed when `excluded` is to be avoided.
bool Allowed(double t, double excluded) { return std::abs(t - excluded) > kExcludedParam; }

}  // namespace

// Works on squared distances in two rounds: the break parameters as they stand, then a local solve
// from each seed. Either round stops once a candidate lies closer than `tolerance`, so the answer
// is near enough but not necessarily the nearest; with tolerance 0 the search runs to its end.
// `point` and `t` are written only when a candidate is accepted.
GeoStatus CCurve::ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, double tolerance,
                               double excluded) const {
  const double accept = tolerance * tolerance;
  CPullBack solver(this, q, accept);
  double best = std::numeric_limits<double>::max();
  bool found = false;
  GeoStatus status = kGeoOk;

  // The break parameters (the ends of an open curve) first: they are candidates the local search may miss.
  CRealArray* rawBreaks = nullptr;
  status = BreakParams(0, rawBreaks);
  // Takes ownership before the status is looked at, so an array handed back along with an error is
  // still freed.
  std::unique_ptr<CRealArray> breaks(rawBreaks);
  if (status == kGeoOk && breaks) {
    for (double candidate : *breaks) {
      ZqGePoint3d p;
      status = Evaluate(candidate, p);
      // A break that cannot be evaluated is passed over; if the search goes on, the status of
      // `SeedParams` replaces this one.
      if (status != kGeoOk) continue;
      const double squared = (p - q).lengthSqrd();
      if (squared < best && Allowed(candidate, excluded)) {
        best = squared;
        point = p;
        t = candidate;
        found = true;
      }
      if (accept > best) break;
    }
  }

  if (!(accept > best)) {
    CRealArray seeds;
    status = SeedParams(seeds, nullptr, nullptr);
    for (double seed : seeds) {
      if (solver.Solve(seed) != kGeoOk) continue;
      const double squared = solver.LastSquaredDistance();
      // The exclusion is tested on the solved parameter, not on the seed, because a distant seed
      // can still converge to the excluded place.
      if (squared < best && Allowed(solver.Param(), excluded)) {
        best = squared;
        solver.CurrentPoint(point);
        t = solver.Param();
        found = true;
      }
      if (accept > best) break;
    }
  }

  // With nothing found this is the root of the largest double, about 1.3e154, so `distance` has a
  // meaning only with kGeoOk.
  distance = std::sqrt(best);
  // An accepted candidate outweighs failures along the way; kGeoNoResult means that seeds were
  // available but none led to an allowed point.
  if (found) return kGeoOk;
  return status != kGeoOk ? status : kGeoNoResult;
}

// Makes a single solve from the caller's seed, so the foot found is the one this seed leads to. It
// gives the squared distance, where `ProjectPoint` gives the distance itself, and leaves the
// outputs alone when the solve fails.
GeoStatus CCurve::ProjectPointNear(const ZqGePoint3d& q, double seed, ZqGePoint3d& point, double& t,
                                   double& squaredDistance, double tolerance) const {
  CPullBack solver(this, q, tolerance * tolerance);
  const GeoStatus status = solver.Solve(seed);
  if (status != kGeoOk) return status;
  solver.CurrentPoint(point);
  t = solver.Param();
  squaredDistance = solver.LastSquaredDistance();
  return kGeoOk;
}

// Compares the projection with the curve's ends. An end wins only when strictly closer, and it can
// turn a failed projection into kGeoOk. `skipStart` drops just the start; the end remains a
// candidate.
GeoStatus CCurve::ClosestPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, bool skipStart) const {
  distance = kGeoInfinity;
  // Skipping the start also keeps the projection from answering with it.
  GeoStatus status = ProjectPoint(q, point, t, distance, 1e-9, skipStart ? StartParam() : kGeoInfinity);
  if (status != kGeoOk) distance = kGeoInfinity;
  ZqGePoint3d end;
  if (!skipStart && StartPoint(end) == kGeoOk) {
    const double d = Distance3(end, q);
    if (d < distance) {
      point = end;
      t = StartParam();
      distance = d;
      status = kGeoOk;
    }
  }
  if (EndPoint(end) == kGeoOk) {
    const double d = Distance3(end, q);
    if (d < distance) {
      point = end;
      t = EndParam();
      distance = d;
      status = kGeoOk;
    }
  }
  return status;
}

// `ProjectPoint` may stop at a point within tolerance that is not the nearest, which is enough for
// a yes or no. A distance equal to the tolerance still counts as on the curve.
bool CCurve::IsOnCurve(const ZqGePoint3d& point, double tolerance) const {
  ZqGePoint3d foot;
  double t = 0.0, distance = 0.0;
  return ProjectPoint(point, foot, t, distance, tolerance, kGeoInfinity) == kGeoOk && distance <= tolerance;
}

// The parameter found on a transformed copy is returned as it is, so the copy has to keep this
// curve's parameterization. `t` is written only on a hit.
bool CCurve::HitTestAlongDirection(const ZqGePoint3d& point, const ZqGeVector3d& direction, double tolerance,
                                   double& t) const {
  // Seen along +Z the curve is used as it is; otherwise it is copied into the frame whose third axis is the view.
  const CCurve* view = this;
  std::unique_ptr<CCurve> copy;
  ZqGePoint3d target = point;
  // The test is on components, not on the angle: (0, 0, 2) points along +Z but fails on z and
  // takes the copying path, as does (0, 0, -1).
  if (std::abs(direction.x) > kViewTiltFromZ || std::abs(direction.y) > kViewTiltFromZ ||
      std::abs(direction.z - 1.0) > kViewTiltFromZ) {
    CAffine toView;
    if (toView.Invert(CAffine(direction)) != kGeoOk) return false;
    if (toView.TransformPoint(point, target) != kGeoOk) return false;
    CCurve* raw = nullptr;
    if (TransformedCopy(toView, raw) != kGeoOk || raw == nullptr) return false;
    copy.reset(raw);
    view = raw;
  }
  const CUnboundedLine sightLine(target, ZqGeVector3d(0.0, 0.0, 1.0));
  CCurvesXYDistance solver(view, &sightLine, tolerance);
  CRealArray curveSeeds, lineSeeds;
  if (view->SeedParams(curveSeeds, nullptr, nullptr) != kGeoOk) return false;
  if (sightLine.SeedParams(lineSeeds, nullptr, nullptr) != kGeoOk) return false;
  const double squaredTolerance = tolerance * tolerance;
  double best = kGeoInfinity;
  bool hit = false;
  for (double curveSeed : curveSeeds) {
    for (double lineSeed : lineSeeds) {
      if (solver.Solve(curveSeed, lineSeed) != kGeoOk) continue;
      const double squared = solver.LastSquaredDistance();
      if (squared > squaredTolerance || squared > best) continue;
      double param = solver.Param1();
      // The range is checked before `best` moves, so a closer approach beyond the curve's ends
      // cannot hide a valid hit.
      if (!view->NormalizeParameter(param)) continue;
      best = squared;
      t = param;
      hit = true;
    }
  }
  return hit;
}

// Finds the self-crossings of the curve's image on a plane facing `direction`. The image's
// parameters are handed back as the curve's own, without lifting.
GeoStatus CCurve::ApparentSelfIntersections(CRealArray& params, double tolerance, const ZqGeVector3d& direction,
                                            const ZqGePoint3d* point) const {
  params.Clear();
  const ZqGeVector3d normal = -direction;
  const CPlane plane(point != nullptr ? *point : ZqGePoint3d(), normal);
  std::unique_ptr<CCurve> projected(ProjectOntoPlane(plane, nullptr, 1));
  if (!projected) return kGeoInvalid;
  return projected->SelfIntersections(params, tolerance);
}

GeoStatus CCurve::SelfIntersections(CRealArray& params, double tolerance) const {
  CRealArray seeds;
  const GeoStatus status = SeedParams(seeds, nullptr, nullptr);
  if (status != kGeoOk) return status;
  for (double first : seeds) {
    for (double second : seeds) {
      double t1 = 0.0, t2 = 0.0;
      const GeoStatus refined = RefineIntersection(*this, *this, first, second, t1, t2, tolerance);
      // No result from one pair of seeds is normal and only moves on; another error ends the
      // search, with the crossings gathered so far left in `params`.
      if (refined == kGeoNoResult) continue;
      if (refined != kGeoOk) return refined;
      if (std::abs(t1 - t2) <= kSameParam) continue;
      GeoStatus added = params.AddUnique(t1);
      if (added == kGeoOk) added = params.AddUnique(t2);
      if (added != kGeoOk) return added;
    }
  }
  return kGeoOk;
}

// The four bounds are read as well as written, so the caller must set them first; null ones are
// skipped. With `flag` 0, crossings at -3, 2 and 5 on `other` turn p = 100, q = 0, r = -100, s = 0
// into p = 2, q = 5, r = -3, s = -3. A crossing at exactly 0 counts on both sides.
GeoStatus CCurve::NearestIntersection(const CCurve& other, int flag, double* p, double* q, double* r, double* s) const {
  CRealArray onOther, onThis;
  const GeoStatus status = IntersectCurves(other, *this, onOther, onThis, 1e-9);
  auto replace = [flag](double* bound, double a) {
    if (bound == nullptr) return;
    // With `flag` set, a bound already within 1e-9 of zero is frozen, including one that the
    // caller started at 0.
    if (flag && std::abs(*bound) <= kAtOrigin) return;
    *bound = a;
  };
  for (double a : onOther) {
    if (a >= 0.0) {
      if (p != nullptr && a < *p) replace(p, a);
      if (q != nullptr && a > *q) replace(q, a);
    }
    if (a <= 0.0) {
      if (r != nullptr && a > *r) replace(r, a);
      if (s != nullptr && a < *s) replace(s, a);
    }
  }
  return status;
}

// Only the given seed is tried, so where several tangents pass through the point it decides which
// one is found.
GeoStatus CCurve::TangentThroughPoint(const ZqGePoint3d& point, double seed, double& t) const {
  const CAngleToTangent function(*this, point);
  return function.SolveNewton(seed, t);
}

// The product is a first-order estimate of the chord: |D| = 50, x = 0.2 and y = 0.2001 give 0.005,
// which snaps at tolerance 0.01. The points at x and y are not compared, so the two ends of a
// closed curve normally stay distinct.
bool SnapParameterPair(const CCurve& curve, double x, double tolerance, double& y) {
  ZqGePoint3d middle;
  ZqGeVector3d derivative;
  if (curve.EvaluateWithTangent(0.5 * (x + y), middle, derivative) != kGeoOk) return false;
  if (Length3(derivative) * std::abs(y - x) > tolerance) return false;
  y = x;
  return true;
}
