#include "engine/pairs/CLineLine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CRealArray.h"
#include "engine/core/Geo3d.h"
#include "engine/curves/CLine.h"
#include "engine/pairs/CurveIntersection.h"

namespace {

// Unit directions whose |cosine| is within this of 0 are perpendicular.
constexpr double kPerpendicularCosine = 1e-9;
// A unit-direction component at or below this cannot carry a parameter.
constexpr double kUsableComponent = 1e-9;
// The carrier lines must pass within this fraction of the longer line of each other (of unit length at most, so
// that long lines are judged as strictly as lines of unit size), and within no less than a few roundings of their
// coordinates, to meet.
constexpr double kMeetingTolerance = 1e-6;
// A fillet at a turn this close to a full reversal has no setback.
constexpr double kReversal = 1e-9;
// Projection tolerance and "no excluded parameter" for the point projections.
constexpr double kFootTolerance = 1e-9;
constexpr double kNoExcludedParameter = 1e30;

double Det3(const ZqGeVector3d& a, const ZqGeVector3d& b, const ZqGeVector3d& c) {
  return a.dotProduct(b.crossProduct(c));
}

// A direction of any length but zero is normalised: a short segment has a direction like a long one.
ZqGeVector3d UnitOrAsIs(const ZqGeVector3d& v, double length) { return length > 0.0 ? v / length : v; }

// The parameter on `line` of a point known to lie on it, read from the coordinate in which the line moves most: a
// nearly axis-parallel line thus never divides a coordinate difference by a rounding-sized component.
double ParameterOfPointOn(const ZqGeVector3d& unit, const ZqGeVector3d& direction, const ZqGeVector3d& offset) {
  int best = 0;
  for (int k = 1; k < 3; ++k)
    if (std::abs(unit[static_cast<unsigned>(k)]) > std::abs(unit[static_cast<unsigned>(best)])) best = k;
  const auto k = static_cast<unsigned>(best);
  return std::abs(unit[k]) > kUsableComponent ? offset[k] / direction[k] : 0.0;
}

}  // namespace

GeoStatus CLineLine::Intersect(CRealArray& params1, CRealArray& params2, double /*tolerance*/) {
  params1.Clear();
  params2.Clear();
  const auto& line1 = static_cast<const CLine&>(Curve1());
  const auto& line2 = static_cast<const CLine&>(Curve2());
  const ZqGeVector3d d1 = line1.Direction();
  const ZqGeVector3d d2 = line2.Direction();
  const double length1 = Length3(d1);
  const double length2 = Length3(d2);
  const ZqGeVector3d u1 = UnitOrAsIs(d1, length1);
  const ZqGeVector3d u2 = UnitOrAsIs(d2, length2);
  const double cosine = std::abs(u1.dotProduct(u2));
  // Lines are parallel only when the sine of their angle is lost in the rounding of their unit directions: lines
  // that cross at a small angle still cross.
  const ZqGeVector3d across = u1.crossProduct(u2);
  const double sine = Length3(across);
  if (IsRoundingSized(sine, 1.0)) return kGeoOk;  // parallel or collinear: nothing reported

  const ZqGePoint3d& base1 = line1.BasePoint();
  const ZqGePoint3d& base2 = line2.BasePoint();
  const ZqGeVector3d w = base2 - base1;
  const ZqGeVector3d n = across / sine;
  // The carrier lines meet when the gap between them along their common normal is within the tolerance; the error
  // of the crossing along the lines, which grows as they turn parallel, does not count.
  const double meeting = std::max(kMeetingTolerance * std::min(1.0, std::max(length1, length2)),
                                  kFewRoundings * std::max(MaxAbs3(base1), MaxAbs3(base2)));
  if (!(std::abs(w.dotProduct(n)) <= meeting)) return kGeoOk;  // skew lines
  double t1 = 0.0;
  double t2 = 0.0;
  if (cosine <= kPerpendicularCosine) {
    // At a right angle the foot of line 2's base point on line 1 is the crossing, if there is one.
    ZqGePoint3d foot;
    double distance = 0.0;
    if (line1.ProjectPoint(base2, foot, t1, distance, kFootTolerance, kNoExcludedParameter) != kGeoOk) return kGeoOk;
    t2 = ParameterOfPointOn(u2, d2, foot - base2);
  } else {
    const double h = Det3(u1, u2, n);
    t1 = Det3(w, u2, n) / (h * length1);
    t2 = -Det3(u1, w, n) / (h * length2);
  }
  if (!line1.NormalizeParameter(t1) || !line2.NormalizeParameter(t2)) return kGeoOk;
  return RecordIntersection(t1, t2, IsSwapped(), params1, params2);
}

GeoStatus CLineLine::Fillet(double a, double b, double& radius, double& t1, double& t2) {
  const CCurve& first = CallerFirst();
  const CCurve& second = CallerSecond();
  ZqGeVector3d u1;
  ZqGeVector3d u2;
  double length1 = 0.0;
  double length2 = 0.0;
  GeoStatus status = LineUnitDirection(first, u1, length1);
  if (status != kGeoOk) return status;
  status = LineUnitDirection(second, u2, length2);
  if (status != kGeoOk) return status;
  const double c = u1.dotProduct(u2);
  if (c + 1.0 < kReversal) return kGeoNoResult;
  const double halfTurnTangent = std::sqrt(std::max(1.0 - c, 0.0) / (c + 1.0));
  double setback = halfTurnTangent * radius;
  const double room = std::min(a * length1, b * length2);
  if (room < setback) {
    setback = room;
    radius = room / halfTurnTangent;
  }
  t1 = first.EndParam() - setback / length1;
  t2 = second.StartParam() + setback / length2;
  return kGeoOk;
}
