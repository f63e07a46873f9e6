#include "engine/pairs/CLineEllipArc.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CRealArray.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "engine/pairs/CurveIntersection.h"

namespace {

// A line whose unit direction is within this of the arc's normal (|cos| within it of 1) runs along the normal.
constexpr double kAlongNormal = 5e-6;
// A line along the normal whose base point is this close to the arc's plane (d . (C - B)) crosses it there.
constexpr double kBaseInPlane = 1e-6;
// A grazing touch is accepted within this fraction of the arc's size even below the caller's tolerance: the tangent
// angle is only known to rounding, and the miss grows with the radius.
constexpr double kGrazingRelative = 1e-9;
// Projection tolerance and "no excluded parameter" for the point projections.
constexpr double kFootTolerance = 1e-9;
constexpr double kNoExcludedParameter = 1e30;

}  // namespace

GeoStatus CLineEllipArc::Intersect(CRealArray& params1, CRealArray& params2, double tolerance) {
  params1.Clear();
  params2.Clear();
  const auto& line = static_cast<const CLine&>(Curve1());
  const auto& arc = static_cast<const CEllipArc&>(Curve2());
  const ZqGeVector3d d = line.Direction();
  const ZqGePoint3d& base = line.BasePoint();
  const ZqGePoint3d& centre = arc.Center();
  const ZqGeVector3d& u = arc.UAxis();
  const ZqGeVector3d& v = arc.VAxis();
  ZqGeVector3d normal = u.crossProduct(v);
  const double normalLength = normal.length();
  const double directionLength = d.length();
  if (normalLength > 0) normal /= normalLength;

  if (normalLength > 0 && directionLength > 0 &&
      std::abs(std::abs(normal.dotProduct(d) / directionLength) - 1.0) <= kAlongNormal) {
    // The line pierces the arc's plane at one point: that point must lie on both curves.
    ZqGePoint3d pierce = base;
    if (std::abs(d.dotProduct(centre - base)) > kBaseInPlane)
      pierce = base + d * ((centre - base).dotProduct(normal) / d.dotProduct(normal));
    ZqGePoint3d onArc;
    ZqGePoint3d onLine;
    double arcT = 0.0;
    double lineT = 0.0;
    double arcDistance = 0.0;
    double lineDistance = 0.0;
    if (arc.ClosestPoint(pierce, onArc, arcT, arcDistance, false) != kGeoOk ||
        line.ProjectPoint(pierce, onLine, lineT, lineDistance, kFootTolerance, kNoExcludedParameter) != kGeoOk ||
        arcDistance > tolerance || lineDistance > tolerance)
      return kGeoInvalid;
    return RecordIntersection(lineT, arcT, IsSwapped(), params1, params2);
  }

  // The arc points in the plane that holds the line and the arc's normal: m . (P(a) - B) = 0 with m normal to both.
  // For an arc in the XY plane m is the line's normal in XY.
  const ZqGeVector3d m = normalLength > 0 ? normal.crossProduct(d) : ZqGeVector3d(0, 0, 1).crossProduct(d);
  int count = 0;
  double angles[2] = {0.0, 0.0};
  const GeoStatus status = SolveTrigLinear(m.dotProduct(u), m.dotProduct(v), m.dotProduct(centre - base), count,
                                           angles[0], angles[1], TrigLinearRounding(m, centre, u, v, base));
  if (status != kGeoOk) return status;
  const double accepted = count == 1 ? std::max(tolerance, kGrazingRelative * arc.MajorRadius()) : tolerance;
  for (int i = 0; i < count; ++i) {
    double a = angles[i];
    if (!arc.NormalizeParameter(a)) continue;
    ZqGePoint3d p;
    GeoStatus evaluated = arc.Evaluate(a, p);
    if (evaluated != kGeoOk) return evaluated;
    ZqGePoint3d foot;
    double lineT = 0.0;
    double distance = 0.0;
    if (line.ProjectPoint(p, foot, lineT, distance, kFootTolerance, kNoExcludedParameter) != kGeoOk) continue;
    if (!(distance < accepted)) continue;
    evaluated = RecordIntersection(lineT, a, IsSwapped(), params1, params2);
    if (evaluated != kGeoOk) return evaluated;
  }
  return kGeoOk;
}
