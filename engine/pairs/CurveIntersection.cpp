#include "engine/pairs/CurveIntersection.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/algebra/CPolynomial.h"
#include "engine/core/CRealArray.h"
#include "engine/core/Geo3d.h"
#include "engine/core/GeoAngles.h"
#include "engine/curves/CCurve.h"
#include "engine/pairs/CCurveCompositeCompositeCurve.h"
#include "engine/pairs/CCurveCompositeCurve.h"
#include "engine/pairs/CCurvePair.h"
#include "engine/pairs/CEllipArcEllipArc.h"
#include "engine/pairs/CLineEllipArc.h"
#include "engine/pairs/CLineLine.h"

namespace {

// Two intersections whose parameters on either curve differ by no more than this are one intersection.
constexpr double kSameParameter = 1e-6;
// Projection tolerance of the end-point touches: the feet are computed to full precision.
constexpr double kFootTolerance = 1e-9;
// "No parameter excluded" for the point projections.
constexpr double kNoExcludedParameter = 1e30;
// The least tolerance a refinement works with.
constexpr double kLeastRefineTolerance = 1e-9;
// |b| beyond 1 by more than this has no solution; up to it beyond 1 the equation grazes its extreme value, a
// tangency.
constexpr double kTrigBeyondOne = 1.000000001;
// A conic residual below this fraction of a^4 + b^4 counts as on the ellipse.
constexpr double kConicResidual = 0.001;
// Two crossings of aligned ellipses this close in every coordinate, in units of the larger axis, are one.
constexpr double kSamePoint = 1e-9;

bool IsLineKind(int kind) { return kind == kLineType || kind == kRayType || kind == kUnboundedLineType; }

enum class PairClass { kGeneric, kLineLine, kLineEllipArc, kEllipArcEllipArc, kCurveComposite, kCompositeComposite };

// The pair class for two curves in stored order, and whether they were exchanged to get there.
struct PairChoice {
  PairClass pairClass = PairClass::kGeneric;
  const CCurve* first = nullptr;
  const CCurve* second = nullptr;
  int swapped = 0;
};

PairChoice ChoosePair(const CCurve& curve1, const CCurve& curve2, int swapAllowed) {
  PairChoice choice{PairClass::kGeneric, &curve1, &curve2, 0};
  int k1 = curve1.TypeCode();
  int k2 = curve2.TypeCode();
  if (k1 > k2) {
    if (!swapAllowed) return choice;
    std::swap(choice.first, choice.second);
    std::swap(k1, k2);
    choice.swapped = 1;
  }
  if (IsLineKind(k1) && IsLineKind(k2))
    choice.pairClass = PairClass::kLineLine;
  else if (IsLineKind(k1) && k2 == kEllipArcType)
    choice.pairClass = PairClass::kLineEllipArc;
  else if (k1 == kEllipArcType && k2 == kEllipArcType)
    choice.pairClass = PairClass::kEllipArcEllipArc;
  else if (k1 == kCompositeType && k2 == kCompositeType)
    choice.pairClass = PairClass::kCompositeComposite;
  else if (k2 == kCompositeType)
    choice.pairClass = PairClass::kCurveComposite;
  return choice;
}

// Builds the chosen pair on the stack and hands it to `visit`: the everyday intersections of lines and arcs then
// never touch the heap for the pair itself.
template <class Visit>
GeoStatus WithPair(const CCurve& curve1, const CCurve& curve2, int swapAllowed, Visit&& visit) {
  const PairChoice c = ChoosePair(curve1, curve2, swapAllowed);
  switch (c.pairClass) {
    case PairClass::kLineLine: {
      CLineLine pair(*c.first, *c.second, c.swapped);
      return visit(pair);
    }
    case PairClass::kLineEllipArc: {
      CLineEllipArc pair(*c.first, *c.second, c.swapped);
      return visit(pair);
    }
    case PairClass::kEllipArcEllipArc: {
      CEllipArcEllipArc pair(*c.first, *c.second, c.swapped);
      return visit(pair);
    }
    case PairClass::kCurveComposite: {
      CCurveCompositeCurve pair(*c.first, *c.second, c.swapped);
      return visit(pair);
    }
    case PairClass::kCompositeComposite: {
      CCurveCompositeCompositeCurve pair(*c.first, *c.second, c.swapped);
      return visit(pair);
    }
    case PairClass::kGeneric:
      break;
  }
  CCurvePair pair(*c.first, *c.second, c.swapped);
  return visit(pair);
}

// One end point of `endCurve` against `otherCurve`: recorded when it lies within the tolerance. Only a failing record
// is returned; a missing point or foot is no touch.
GeoStatus AddEndTouch(const CCurve& endCurve, bool atStart, const CCurve& otherCurve, CRealArray& endParams,
                      CRealArray& otherParams, double tolerance) {
  ZqGePoint3d end;
  const GeoStatus status = atStart ? endCurve.StartPoint(end) : endCurve.EndPoint(end);
  if (status != kGeoOk) return kGeoOk;
  ZqGePoint3d foot;
  double t = 0.0;
  double distance = 0.0;
  if (otherCurve.ProjectPoint(end, foot, t, distance, kFootTolerance, kNoExcludedParameter) != kGeoOk) return kGeoOk;
  if (distance > tolerance) return kGeoOk;
  return RecordIntersection(atStart ? endCurve.StartParam() : endCurve.EndParam(), t, 0, endParams, otherParams);
}

// The two coefficient lists of an aligned ellipse written as a quadratic in x whose coefficients depend on y:
// A x^2 + B x + C(y), C(y) = c0 + c1 y + c2 y^2.
struct AlignedConic {
  double a = 0.0;  // semi-axis along X
  double b = 0.0;  // semi-axis along Y
  double xx = 0.0, x = 0.0;
  double c0 = 0.0, c1 = 0.0, c2 = 0.0;

  AlignedConic(double cx, double cy, double ax, double by) : a(ax), b(by) {
    const double a2 = ax * ax;
    const double b2 = by * by;
    xx = b2;
    x = -2 * b2 * cx;
    c2 = a2;
    c1 = -2 * a2 * cy;
    c0 = b2 * cx * cx + a2 * cy * cy - a2 * b2;
  }
  double Value(double px, double py) const { return xx * px * px + x * px + c0 + c1 * py + c2 * py * py; }
  double SlopeX(double px) const { return 2 * xx * px + x; }
  double SlopeY(double py) const { return c1 + 2 * c2 * py; }
  double ResidualLimit() const { return kConicResidual * (a * a * a * a + b * b * b * b); }
};

// Newton steps on the two conics from a root of the eliminated quartic. The closed-form quartic loses half the digits
// of a double root (two ellipses with their centres on one vertical meet in pairs of such roots); a few steps of the
// full system win them back. A step that does not lower the residual is not taken.
void PolishCrossing(const AlignedConic& p, const AlignedConic& q, double& px, double& py) {
  constexpr int kPolishSteps = 4;
  const auto residual = [&](double x, double y) { return std::abs(p.Value(x, y)) + std::abs(q.Value(x, y)); };
  for (int i = 0; i < kPolishSteps; ++i) {
    const double f = p.Value(px, py);
    const double g = q.Value(px, py);
    const double fx = p.SlopeX(px), fy = p.SlopeY(py);
    const double gx = q.SlopeX(px), gy = q.SlopeY(py);
    const double det = fx * gy - fy * gx;
    if (det == 0) return;
    const double nx = px - (f * gy - fy * g) / det;
    const double ny = py - (fx * g - f * gx) / det;
    if (!(residual(nx, ny) < residual(px, py))) return;
    px = nx;
    py = ny;
  }
}

// Product of two polynomials given constant-first, into `out` (sized for the result).
void MultiplyInto(const double* p, int np, const double* q, int nq, double* out) {
  for (int i = 0; i < np; ++i)
    for (int j = 0; j < nq; ++j) out[i + j] += p[i] * q[j];
}

}  // namespace

GeoStatus CreateCurvePair(const CCurve& curve1, const CCurve& curve2, int swapAllowed, CCurvePair*& out) {
  const PairChoice c = ChoosePair(curve1, curve2, swapAllowed);
  switch (c.pairClass) {
    case PairClass::kLineLine:
      out = new (std::nothrow) CLineLine(*c.first, *c.second, c.swapped);
      break;
    case PairClass::kLineEllipArc:
      out = new (std::nothrow) CLineEllipArc(*c.first, *c.second, c.swapped);
      break;
    case PairClass::kEllipArcEllipArc:
      out = new (std::nothrow) CEllipArcEllipArc(*c.first, *c.second, c.swapped);
      break;
    case PairClass::kCurveComposite:
      out = new (std::nothrow) CCurveCompositeCurve(*c.first, *c.second, c.swapped);
      break;
    case PairClass::kCompositeComposite:
      out = new (std::nothrow) CCurveCompositeCompositeCurve(*c.first, *c.second, c.swapped);
      break;
    case PairClass::kGeneric:
      out = new (std::nothrow) CCurvePair(*c.first, *c.second, c.swapped);
      break;
  }
  return out != nullptr ? kGeoOk : kGeoOutOfMemory;
}

GeoStatus IntersectCurves(const CCurve& curve1, const CCurve& curve2, CRealArray& params1, CRealArray& params2,
                          double tolerance) {
  return WithPair(curve1, curve2, 1, [&](CCurvePair& pair) {
    GeoStatus status = pair.Intersect(params1, params2, tolerance);
    // The closed forms of a segment see its ends already; any other curve may end on the other curve unseen.
    if (status == kGeoOk && curve1.TypeCode() != kLineType)
      status = AddEndPointTouches(curve1, curve2, params1, params2, tolerance);
    if (status == kGeoOk && curve2.TypeCode() != kLineType)
      status = AddEndPointTouches(curve2, curve1, params2, params1, tolerance);
    return status;
  });
}

GeoStatus ApparentIntersectCurves(const CCurve& curve1, const CCurve& curve2, const ZqGeVector3d& direction,
                                  CRealArray& params1, CRealArray& params2, double tolerance) {
  return WithPair(curve1, curve2, 1,
                  [&](CCurvePair& pair) { return pair.ApparentIntersect(direction, params1, params2, tolerance); });
}

GeoStatus RefineIntersection(const CCurve& curve1, const CCurve& curve2, double t1, double t2, double& t1Out,
                             double& t2Out, double tolerance) {
  CCurvePair pair(curve1, curve2, 0);
  return pair.RefineNear(t1, t2, t1Out, t2Out, std::max(tolerance, kLeastRefineTolerance));
}

GeoStatus RecordIntersection(double t1, double t2, int swapped, CRealArray& params1, CRealArray& params2) {
  if (swapped) std::swap(t1, t2);
  if (params1.Locate(t1, kSameParameter) || params2.Locate(t2, kSameParameter)) return kGeoOk;
  GeoStatus status = params1.Add(t1);
  if (status != kGeoOk) return status;
  status = params2.Add(t2);
  if (status != kGeoOk) params1.RemoveAt(params1.Count() - 1, 1);  // keep the two arrays aligned
  return status;
}

GeoStatus AddEndPointTouches(const CCurve& endCurve, const CCurve& otherCurve, CRealArray& endParams,
                             CRealArray& otherParams, double tolerance) {
  const GeoStatus status = AddEndTouch(endCurve, true, otherCurve, endParams, otherParams, tolerance);
  if (status != kGeoOk) return status;
  return AddEndTouch(endCurve, false, otherCurve, endParams, otherParams, tolerance);
}

GeoStatus SolveTrigLinear(double x, double y, double c, int& count, double& a1, double& a2, double rounding) {
  count = 0;
  const double h = std::hypot(x, y);
  if (!(h > rounding) || !(h > 0.0)) return kGeoInvalid;
  const double phi = std::atan2(y, x);
  const double b = -c / h;  // cos(a - phi) = b
  if (std::abs(b) > kTrigBeyondOne) return kGeoOk;
  // Within the rounding of b from +-1 the two solutions cannot be told apart: one tangency. Farther, however close
  // the two are, they are two crossings.
  const double tangency = 1.0 - (kFewRoundings + rounding / h);
  if (b > tangency) {
    count = 1;
    a1 = phi;
  } else if (b < -tangency) {
    count = 1;
    a1 = phi + kRoundedPi;
  } else {
    count = 2;
    const double half = std::acos(b);
    a1 = phi - half;
    a2 = phi + half;
  }
  return kGeoOk;
}

double TrigLinearRounding(const ZqGeVector3d& m, const ZqGePoint3d& centre, const ZqGeVector3d& u,
                          const ZqGeVector3d& v, const ZqGePoint3d& base) {
  // Coordinate magnitudes stand in for lengths: within a factor of two, which a rounding estimate does not feel.
  return 2.0 * kFewRoundings * MaxAbs3(m) * (MaxAbs3(centre) + MaxAbs3(base) + MaxAbs3(u) + MaxAbs3(v));
}

GeoStatus CornerTurnSide(const CCurve& curve1, const CCurve& curve2, double t1, double t2, int& side) {
  // A turn whose cross product of the two derivatives is this small is judged by the curvatures instead.
  constexpr double kStraightOn = 1e-9;
  side = 0;
  ZqGePoint3d point;
  ZqGeVector3d d1;
  ZqGeVector3d d2;
  GeoStatus status = curve1.EvaluateWithTangent(t1, point, d1);
  if (status != kGeoOk) return status;
  status = curve2.EvaluateWithTangent(t2, point, d2);
  if (status != kGeoOk) return status;
  double turn = d1.x * d2.y - d1.y * d2.x;
  if (std::abs(turn) <= kStraightOn) {
    double k2 = 0.0;
    status = curve2.Curvature(t2, k2, nullptr);
    if (status != kGeoOk) return status;
    turn = k2;
    if (d1.dotProduct(d2) < 0) {
      double k1 = 0.0;
      status = curve1.Curvature(t1, k1, nullptr);
      if (status != kGeoOk) return status;
      turn = k1 - k2;
    }
  }
  side = turn > 0 ? 1 : -1;
  return kGeoOk;
}

GeoStatus LineUnitDirection(const CCurve& line, ZqGeVector3d& unit, double& length) {
  // A line shorter than this has no direction to speak of.
  constexpr double kShortestLine = 1e-6;
  ZqGePoint3d start;
  ZqGePoint3d end;
  if (line.StartPoint(start) != kGeoOk || line.EndPoint(end) != kGeoOk) return kGeoNoResult;
  const ZqGeVector3d chord = end - start;
  const double l = chord.length();
  if (l <= kShortestLine) return kGeoNoResult;
  unit = chord / l;
  length = l;
  return kGeoOk;
}

std::vector<ZqGePoint3d> IntersectAlignedEllipses(double x1, double y1, double a1, double b1, double x2, double y2,
                                                  double a2, double b2) {
  std::vector<ZqGePoint3d> points;
  // Solved in the frame centred on the first ellipse at the scale of the larger axis: the conics' coefficients then
  // carry the ellipses' own shape and not the digits of where they lie.
  const double size = std::max({std::abs(a1), std::abs(b1), std::abs(a2), std::abs(b2)});
  if (!(size > 0.0) || !std::isfinite(size)) return points;
  const AlignedConic p(0.0, 0.0, a1 / size, b1 / size);
  const AlignedConic q((x2 - x1) / size, (y2 - y1) / size, a2 / size, b2 / size);
  // Resultant of two quadratics in x: (A1 C2 - A2 C1)^2 - (A1 B2 - A2 B1)(B1 C2 - B2 C1), a quartic in y.
  const double u[3] = {p.xx * q.c0 - q.xx * p.c0, p.xx * q.c1 - q.xx * p.c1, p.xx * q.c2 - q.xx * p.c2};
  const double w = p.xx * q.x - q.xx * p.x;
  const double v[3] = {p.x * q.c0 - q.x * p.c0, p.x * q.c1 - q.x * p.c1, p.x * q.c2 - q.x * p.c2};
  double quartic[5] = {0, 0, 0, 0, 0};
  MultiplyInto(u, 3, u, 3, quartic);
  for (int i = 0; i < 3; ++i) quartic[i] -= w * v[i];
  // The root finder trims leading coefficients by an absolute threshold, so the quartic is solved with its largest
  // coefficient 1.
  double largest = 0.0;
  for (double c : quartic) largest = std::max(largest, std::abs(c));
  if (largest == 0.0) return points;
  CPolynomial resultant(quartic[0] / largest, quartic[1] / largest, quartic[2] / largest, quartic[3] / largest,
                        quartic[4] / largest);
  std::vector<double> roots;
  if (!resultant.RealRoots(roots)) return points;
  // Crossings closer than this are one: a touch moved by the rounding of the ellipses' places splits into two
  // crossings about the square root of that rounding apart.
  const double place = std::max({std::abs(x1), std::abs(y1), std::abs(x2), std::abs(y2)});
  const double same = std::max(kSamePoint, std::sqrt(kFewRoundings * place / size));
  std::vector<ZqGePoint3d> local;
  for (double y : roots) {
    // Conic 1 as a quadratic in x at this y.
    const double qa = p.xx;
    const double qb = p.x;
    const double qc = p.c0 + p.c1 * y + p.c2 * y * y;
    double discriminant = qb * qb - 4 * qa * qc;
    // A tangency rounds to a slightly negative discriminant; within rounding it is a double root.
    if (discriminant < 0 && discriminant > -1e-9 * (qb * qb + std::abs(4 * qa * qc))) discriminant = 0;
    if (discriminant < 0 || qa == 0) continue;
    const double root = std::sqrt(discriminant);
    for (double px : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
      double py = y;
      PolishCrossing(p, q, px, py);
      if (!(std::abs(p.Value(px, py)) < p.ResidualLimit() && std::abs(q.Value(px, py)) < q.ResidualLimit())) continue;
      const bool known = std::any_of(local.begin(), local.end(), [&](const ZqGePoint3d& k) {
        return std::abs(k.x - px) <= same && std::abs(k.y - py) <= same;
      });
      if (!known) local.emplace_back(px, py, 0.0);
    }
  }
  for (const ZqGePoint3d& k : local) points.emplace_back(x1 + k.x * size, y1 + k.y * size, 0.0);
  return points;
}
