/*
 * Walks samples in curve order past a line and reports where the signed distance changes sign.
 * Crosses stores the first and the latest sample off the line, and CrossesSeam, called after the
 * last sample, compares these two. Distances carry the length of the direction as a factor, which
 * cancels in the interpolation.
 */
#include "engine/spline/CInterceptor.h"

#include <cmath>

#include "engine/core/Geo3d.h"
#include "engine/curves/CLine.h"

namespace {

// A direction with a smaller squared length gives no line.
constexpr double kShortestDirection = 1e-9;
// Distances that sum to less than this are split evenly.
constexpr double kTinyDistances = 1e-9;

}  // namespace

CInterceptor::CInterceptor(const CCurve& line, GeoStatus& status) : line_(line) {
  // The cast is unchecked, so `line` must really be a CLine.
  const CLine& straight = static_cast<const CLine&>(line);
  direction_ = straight.Direction();
  base_ = straight.BasePoint();
  normal_ = Cross3(ZqGeVector3d(0.0, 0.0, 1.0), direction_);
  offset_ = Dot3(normal_, base_);
  squaredLength_ = Dot3(direction_, direction_);
  status = squaredLength_ < kShortestDirection ? kGeoDegenerate : kGeoOk;
}

bool CInterceptor::Crosses(const ZqGePoint3d& point, double& lineParam, double& weight, bool& kept) {
  lineParam = 0.0;
  weight = 0.0;
  const double distance = Dot3(normal_, point) - offset_;
  kept = distance != 0.0;
  if (!kept) return false;
  bool crossing = false;
  if (first_) {
    firstKept_ = point;
    firstDistance_ = distance;
  } else if (distance * previousDistance_ < 0.0) {
    lineParam = Interpolate(previous_, previousDistance_, point, distance, weight);
    crossing = true;
  }
  previous_ = point;
  previousDistance_ = distance;
  first_ = false;
  return crossing;
}

double CInterceptor::Interpolate(const ZqGePoint3d& from, double dFrom, const ZqGePoint3d& to, double dTo,
                                 double& weight) const {
  const double sum = std::abs(dFrom) + std::abs(dTo);
  // The nearer sample gets the larger share: distances 1 and -3 give a weight of 0.75, a quarter
  // of the way from `from` to `to`.
  weight = sum <= kTinyDistances ? 0.5 : std::abs(dTo) / sum;
  const double along = weight * Dot3(from, direction_) + (1.0 - weight) * Dot3(to, direction_);
  // Dividing by d . d makes the parameter 0 at the base point and 1 at base + d.
  return (along - Dot3(base_, direction_)) / squaredLength_;
}

bool CInterceptor::CrossesSeam(double& lineParam, double& weight) const {
  lineParam = 0.0;
  weight = 0.0;
  // A single kept sample is compared with itself, and its squared distance is never negative.
  if (first_ || !(previousDistance_ * firstDistance_ < 0.0)) return false;
  lineParam = Interpolate(previous_, previousDistance_, firstKept_, firstDistance_, weight);
  return true;
}
