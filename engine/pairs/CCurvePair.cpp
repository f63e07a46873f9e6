/*
 * Intersects two curves numerically, and builds apparent intersection and filleting on the same
 * pair. `Intersect` tries every combination of the curves' seeds through `RefineNear`, which
 * accepts a solution only when it is close enough and inside both ranges. `ApparentIntersect`
 * crosses the curves' plane images and lifts the crossings back along sight lines, while `Fillet`
 * runs `RefineNear` on two offset curves. The pair may store its curves in the opposite order to
 * the caller's; `swapped_` records this, and results have to go back in the caller's order.
 */
#include "engine/pairs/CCurvePair.h"

#include <cmath>
#include <memory>

#include "engine/core/CRealArray.h"
#include "engine/curves/CCurve.h"
#include "engine/curves/COffsetCurve.h"
#include "engine/curves/CPlane.h"
#include "engine/curves/CUnboundedLine.h"
#include "engine/pairs/CurveIntersection.h"
#include "engine/solvers/CCurvesDistance.h"

namespace {

// The numerical intersection refuses to start the solver from more seed pairs than this.
constexpr long kMostSeedPairs = 8000;
// Apparent intersections are found and lifted with this tolerance.
constexpr double kApparentTolerance = 1e-6;
// Fillet fractions must lie in (kLeastFraction, 1].
constexpr double kLeastFraction = 1e-6;
// Tolerance of the fillet's refinement of the two offset curves' crossing.
constexpr double kFilletTolerance = 1e-9;
// The fillet halves its radius at most this many times looking for a fit.
constexpr int kFilletAttempts = 3;

bool InRange(double x, double lo, double hi) { return lo <= x && x <= hi; }

}  // namespace

// Results are in stored order, whatever `swapped_` says. They stay untouched when the solve or the
// distance test fails, but are written even when a parameter falls outside its range and the
// answer is kGeoNoResult.
GeoStatus CCurvePair::RefineNear(double a, double b, double& t1, double& t2, double tolerance) {
  CCurvesDistance solver(curve1_, curve2_, tolerance);
  const GeoStatus status = solver.Solve(a, b);
  if (status != kGeoOk) return status;
  if (solver.IsDegenerateContact() != 0 || solver.LastSquaredDistance() > tolerance * tolerance) return kGeoNoResult;
  double u1 = solver.Param1();
  double u2 = solver.Param2();
  const bool inside1 = curve1_->NormalizeParameter(u1);
  const bool inside2 = curve2_->NormalizeParameter(u2);
  t1 = u1;
  t2 = u2;
  return inside1 && inside2 ? kGeoOk : kGeoNoResult;
}

GeoStatus CCurvePair::IntersectNumerically(const CCurve& curve1, const CCurve& curve2, int swapped, CRealArray& params1,
                                           CRealArray& params2, double tolerance) {
  params1.Clear();
  params2.Clear();
  CRealArray seeds1;
  CRealArray seeds2;
  GeoStatus status = curve1.SeedParams(seeds1, nullptr, nullptr);
  if (status != kGeoOk) return status;
  status = curve2.SeedParams(seeds2, nullptr, nullptr);
  if (status != kGeoOk) return status;
  // 100 by 80 seeds just pass; 100 by 81 are refused, with both arrays empty.
  if (static_cast<long>(seeds1.Count()) * seeds2.Count() > kMostSeedPairs) return kGeoInvalid;
  // Built with 0 because the swap is applied once, in `RecordIntersection`.
  CCurvePair pair(curve1, curve2, 0);
  for (double s1 : seeds1) {
    for (double s2 : seeds2) {
      double t1 = 0.0;
      double t2 = 0.0;
      if (pair.RefineNear(s1, s2, t1, t2, tolerance) != kGeoOk) continue;
      ZqGePoint3d p1;
      ZqGePoint3d p2;
      // Normalizing may have moved the parameters, for instance onto an end, so the gap is
      // measured again at the points that will be reported.
      if (curve1.Evaluate(t1, p1) != kGeoOk || curve2.Evaluate(t2, p2) != kGeoOk) continue;
      if (p1.distanceTo(p2) > tolerance) continue;
      status = RecordIntersection(t1, t2, swapped, params1, params2);
      if (status != kGeoOk) return status;
    }
  }
  return kGeoOk;
}

GeoStatus CCurvePair::Intersect(CRealArray& params1, CRealArray& params2, double tolerance) {
  return IntersectNumerically(*curve1_, *curve2_, swapped_, params1, params2, tolerance);
}

GeoStatus CCurvePair::ApparentIntersect(const ZqGeVector3d& direction, CRealArray& params1, CRealArray& params2,
                                        double tolerance) {
  (void)tolerance;  // the images are intersected and lifted with a fixed tolerance
  params1.Clear();
  params2.Clear();
  const CPlane plane(direction);
  const std::unique_ptr<CCurve> image1(curve1_->ProjectOntoPlane(plane, nullptr, 1));
  const std::unique_ptr<CCurve> image2(curve2_->ProjectOntoPlane(plane, nullptr, 1));
  if (!image1 || !image2) return kGeoInvalid;
  CRealArray crossings1;
  CRealArray crossings2;
  // A failing status is held until the end; crossings that came with it are still lifted.
  const GeoStatus status = IntersectCurves(*image1, *image2, crossings1, crossings2, kApparentTolerance);
  // The lifted parameters of the pair's first curve belong to the caller's first array unless the pair was swapped.
  CRealArray& lifted1 = swapped_ ? params2 : params1;
  CRealArray& lifted2 = swapped_ ? params1 : params2;
  bool liftFailed = false;
  for (double t : crossings1) {
    ZqGePoint3d seen;
    if (image1->Evaluate(t, seen) != kGeoOk) {
      liftFailed = true;
      continue;
    }
    const CUnboundedLine sightLine(seen, plane.Normal());
    // A curve that meets the sight line more than once gets several parameters from one crossing,
    // and nothing is merged here, so equal indices in the two arrays need not belong together.
    for (const auto& [curve, lifted] : {std::pair<const CCurve*, CRealArray*>(curve1_, &lifted1),
                                        std::pair<const CCurve*, CRealArray*>(curve2_, &lifted2)}) {
      CRealArray onCurve;
      CRealArray onLine;
      if (IntersectCurves(*curve, sightLine, onCurve, onLine, kApparentTolerance) != kGeoOk) {
        liftFailed = true;
        continue;
      }
      for (double u : onCurve)
        if (lifted->Add(u) != kGeoOk) liftFailed = true;
    }
  }
  return liftFailed ? kGeoInvalid : status;
}

// `radius` holds the wanted radius on entry and the one that fitted on success; otherwise it is
// unchanged and `t1` and `t2` are 0.
GeoStatus CCurvePair::Fillet(double a, double b, double& radius, double& t1, double& t2) {
  t1 = 0.0;
  t2 = 0.0;
  // Written as negated ranges so that a NaN fraction is refused too.
  if (!(a > kLeastFraction && a <= 1.0) || !(b > kLeastFraction && b <= 1.0)) return kGeoInvalid;
  const CCurve& first = CallerFirst();
  const CCurve& second = CallerSecond();
  const double start1 = first.StartParam();
  const double end1 = first.EndParam();
  const double start2 = second.StartParam();
  const double end2 = second.EndParam();
  int side = 0;
  const GeoStatus status = CornerTurnSide(first, second, end1, start2, side);
  if (status != kGeoOk) return status;
  // The fillet's centre lies on both curves offset towards the inside of the turn by the radius.
  COffsetCurve offset1(&first, 0.0, nullptr);
  COffsetCurve offset2(&second, 0.0, nullptr);
  CCurvePair offsets(offset1, offset2, 0);
  // The fractions limit how much of each curve the fillet may use up from the corner: a = 0.25 on
  // [0, 4] allows u1 in [3, 4], b = 0.5 on [0, 10] allows u2 in [0, 5].
  const double lo1 = end1 - a * (end1 - start1);
  const double hi2 = start2 + b * (end2 - start2);
  const auto acceptable = [&](double u1, double u2) { return InRange(u1, lo1, end1) && InRange(u2, start2, hi2); };
  double distance = side * radius;
  // Halving keeps the sign, and so the side of the turn: a radius of 8 is tried as 8, 4 and 2.
  for (int attempt = 0; attempt < kFilletAttempts; ++attempt, distance *= 0.5) {
    offset1.SetDistance(distance);
    offset2.SetDistance(distance);
    double u1 = 0.0;
    double u2 = 0.0;
    // Starts at the corner and, if that gives no acceptable crossing, from the far ends of the
    // allowed stretches. The offsets' parameters are used directly as those of the curves.
    bool found = offsets.RefineNear(end1, start2, u1, u2, kFilletTolerance) == kGeoOk && acceptable(u1, u2);
    if (!found) found = offsets.RefineNear(lo1, hi2, u1, u2, kFilletTolerance) == kGeoOk && acceptable(u1, u2);
    if (found) {
      radius = std::abs(distance);
      t1 = u1;
      t2 = u2;
      return kGeoOk;
    }
  }
  return kGeoNoResult;
}
