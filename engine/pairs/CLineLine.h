#pragma once

#include "engine/pairs/CCurvePair.h"

/// Two line-like curves (segments, rays, unbounded lines): crossings and fillets in closed form.
class CLineLine : public CCurvePair {
 public:
  using CCurvePair::CCurvePair;

  /// Fillet of two straight pieces: the setback along each line is tan(turn / 2) x radius, shortened (and the radius
  /// with it) when it would take more than the allowed fraction of either line. 14 at a reversal or for a line shorter
  /// than 1e-6.
  GeoStatus Fillet(double a, double b, double& radius, double& t1, double& t2) override;

  /// The crossing of the two carrier lines when it lies within both domains. Parallel and collinear lines give
  /// nothing; skew lines give nothing when their closest points differ by 1e-6 x max(1, distance from the origin) or
  /// more in any coordinate. The tolerance argument is not used: the answer is exact up to rounding.
  GeoStatus Intersect(CRealArray& params1, CRealArray& params2, double tolerance) override;
};
