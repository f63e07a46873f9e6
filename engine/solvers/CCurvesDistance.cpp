#include "engine/solvers/CCurvesDistance.h"

#include <algorithm>
#include <cmath>

namespace {

double CrossZ(const ZqGeVector3d& a, const ZqGeVector3d& b) { return a.x * b.y - a.y * b.x; }

// The signed angle turning a into b about +Z.
double TurnAngle(const ZqGeVector3d& a, const ZqGeVector3d& b) { return std::atan2(CrossZ(a, b), a.dotProduct(b)); }

ZqGeVector3d LeftNormal(const ZqGeVector3d& v) { return {-v.y, v.x, 0.0}; }

// A fixed point closer than this fraction of the speeds to a circle's centre has no direction to turn to.
constexpr double kCentreFraction = 0.001;
// Tangents whose sine is below this are parallel for the line/line step.
constexpr double kParallelTangents = 1e-9;
// Slack (squared length) before a line counts as crossing a circle.
constexpr double kSecantSlack = 1e-9;
// Relative size below which two circle centres coincide.
constexpr double kConcentricShare = 1e-9;
// Two circles closer to touching than this count as apart or nested, not crossing.
constexpr double kTouchGap = 1e-6;

}  // namespace

CCurvesDistance::CCurvesDistance(const CCurve* curve1, const CCurve* curve2, double tolerance)
    : C2CurveSolver(curve1, curve2), squaredTolerance_(tolerance * tolerance) {}

GeoStatus CCurvesDistance::StepPointLine(int p, int l) {
  const CurvePointModel& line = model_[l];
  dt_[p] = 0.0;
  dt_[l] = (model_[p].point - line.point).dotProduct(line.tangent) / line.speed;
  return kGeoOk;
}

GeoStatus CCurvesDistance::StepPointCircle(int p, int c) {
  dt_[kFirst] = dt_[kSecond] = 0.0;
  const CurvePointModel& circle = model_[c];
  const ZqGeVector3d q = model_[p].point - circle.centre;
  if (q.length() < kCentreFraction * std::max(model_[kFirst].speed, model_[kSecond].speed)) {
    mark_ = 1;
    return kGeoOk;
  }
  dt_[c] = TurnAngle(circle.point - circle.centre, q) * circle.radius / circle.speed;
  return kGeoOk;
}

GeoStatus CCurvesDistance::StepLineLine() {
  const CurvePointModel& m1 = model_[kFirst];
  const CurvePointModel& m2 = model_[kSecond];
  const ZqGeVector3d w = m2.point - m1.point;
  const double a = CrossZ(m1.tangent, m2.tangent);
  if (std::abs(a) <= kParallelTangents) {
    // Parallel lines: meet half way along each.
    dt_[kFirst] = w.dotProduct(m1.tangent) / 2.0;
    dt_[kSecond] = -w.dotProduct(m2.tangent) / 2.0;
  } else {
    dt_[kFirst] = CrossZ(w, m2.tangent) / a;
    dt_[kSecond] = CrossZ(w, m1.tangent) / a;
  }
  dt_[kFirst] /= m1.speed;
  dt_[kSecond] /= m2.speed;
  return kGeoOk;
}

GeoStatus CCurvesDistance::StepLineCircle(int l, int c) {
  dt_[kFirst] = dt_[kSecond] = 0.0;
  const CurvePointModel& line = model_[l];
  const CurvePointModel& circle = model_[c];
  const ZqGeVector3d v = circle.point - circle.centre;
  const ZqGeVector3d w = line.point - circle.centre;
  const double m = w.dotProduct(line.tangent);
  const ZqGeVector3d foot = w - line.tangent * m;  // the foot of the centre on the line, from the centre
  const double r2 = circle.radius * circle.radius;
  double lineStep = -m;
  double angle = TurnAngle(v, foot);
  if (foot.lengthSqrd() < r2 - kSecantSlack) {
    const double r = std::sqrt(r2 - foot.lengthSqrd());
    lineStep = -m - r;
    angle = TurnAngle(v, w + line.tangent * lineStep);
    const double otherAngle = TurnAngle(v, w + line.tangent * (-m + r));
    if (std::abs(otherAngle) < std::abs(angle)) {
      angle = otherAngle;
      lineStep = -m + r;
    }
  }
  dt_[l] = lineStep == 0.0 ? 0.0 : lineStep / line.speed;
  dt_[c] = angle * circle.radius / circle.speed;
  return kGeoOk;
}

GeoStatus CCurvesDistance::StepCircleCircle() {
  dt_[kFirst] = dt_[kSecond] = 0.0;
  const CurvePointModel& m1 = model_[kFirst];
  const CurvePointModel& m2 = model_[kSecond];
  const ZqGeVector3d between = m2.centre - m1.centre;
  const double d = between.length();
  const double r1 = std::abs(m1.radius), r2 = std::abs(m2.radius);
  const double big = std::max(r1, r2), small = std::min(r1, r2);
  const double eps = (r1 + r2) * kConcentricShare;
  if (d < eps) {
    mark_ = 1;
    return kGeoOk;
  }
  ZqGeVector3d u1, u2;
  const bool firstIsBigger = r1 > r2;
  if (d < r1 + r2 - kTouchGap && d > eps + (big - small)) {
    if (2.0 * d * big < eps) {
      mark_ = 1;
      return kGeoOk;
    }
    const double cosTheta = ((big - small) * (big + small) + d * d) / (2.0 * d * big);
    const double sinTheta = std::sqrt(std::max(0.0, 1.0 - cosTheta * cosTheta));
    const ZqGePoint3d& w = firstIsBigger ? m1.centre : m2.centre;
    const ZqGeVector3d u = (firstIsBigger ? between : -between) * (big / d);
    const ZqGeVector3d n = LeftNormal(u);
    const ZqGePoint3d xPlus = w + u * cosTheta + n * sinTheta;
    const ZqGePoint3d xMinus = w + u * cosTheta - n * sinTheta;
    // Prefer the crossing that lies on the side of both current points.
    auto score = [&](const ZqGePoint3d& x) {
      return (x - m2.centre).dotProduct(m2.point - m2.centre) + (x - m1.centre).dotProduct(m1.point - m1.centre);
    };
    const ZqGePoint3d& x = score(xPlus) > score(xMinus) ? xPlus : xMinus;
    u1 = x - m1.centre;
    u2 = x - m2.centre;
  } else if (d < r1 + r2 - kTouchGap) {
    // One circle inside the other: both aim along the line from the bigger centre to the smaller one.
    u1 = u2 = firstIsBigger ? between : -between;
  } else {
    u1 = between;
    u2 = -between;
  }
  dt_[kFirst] = TurnAngle(m1.point - m1.centre, u1) * m1.radius / m1.speed;
  dt_[kSecond] = TurnAngle(m2.point - m2.centre, u2) * m2.radius / m2.speed;
  return kGeoOk;
}

int CCurvesDistance::IsConverged() {
  lastSquaredDistance_ = (model_[kFirst].point - model_[kSecond].point).lengthSqrd();
  return lastSquaredDistance_ <= squaredTolerance_ ? 1 : 0;
}
