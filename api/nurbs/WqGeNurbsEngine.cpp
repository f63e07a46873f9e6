#include "api/nurbs/WqGeNurbsEngine.h"

#include <KvGe/GkError.h>
#include <KvGe/ZqGeCurve2d.h>
#include <KvGe/ZqGeEntity2dImp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "api/WqGeCurve2d.h"
#include "engine/algebra/CBandedArray.h"
#include "engine/spline/CNURBS.h"
#include "foundation/context/GkGeErrorCode.h"
#include "nurbs/GkGeNurbCurve2d.h"

namespace WqGeNurbsEngine {
namespace {

// Fit points closer than this to the last kept one are the same point, whatever smaller tolerance is asked for.
constexpr double kSmallestFitTolerance = 1e-9;
// A tangent no longer than this is no tangent.
constexpr double kShortestTangent = 1e-9;
// Knots closer than this (relative to the range of the knots) are one knot when the ends are clamped. Relative to
// the knots' own size, it would take knots far from zero for one where the spans are narrower than the gap, and
// answer for another curve over another range.
constexpr double kSameClampedKnot = 1e-10;

bool isFinite(const ZqGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool isFinite(const ZqGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Appends knots 0 .. count - 1 of the engine curve's full sequence and its control points.
void appendDefinition(const CNURBS& curve, int knotCount, ZqArray<double>& knots, ZqArray<ZqGePoint3d>& points) {
  for (int i = 0; i < knotCount; ++i) knots.append(curve.Knots().KnotAt(i));
  for (int i = 0; i < curve.ControlPointCount(); ++i) points.append(curve.ControlPoint(i));
}

// --- The cubic through fit points ---

// Kernel and exported points, 2D (z = 0) or 3D, as the engine's points.
ZqGePoint3d enginePoint(const ZqGePoint3d& p) { return p; }
ZqGePoint3d enginePoint(const ZqGePoint2d& p) { return {p.x, p.y, 0.0}; }
ZqGePoint3d enginePoint(const GkGePoint3d& p) { return {p.x, p.y, p.z}; }

// The fit points that take part, and their chord-length parameters (the first 0).
struct KeptPoints {
  std::vector<ZqGePoint3d> points;
  std::vector<double> params;
};

template <class Point>
KeptPoints keepDistinct(const Point* fitPoints, int count, double tolerance, bool closed) {
  KeptPoints kept;
  // Room for every point and the closing one, so that the lists never move while they grow.
  const auto room = static_cast<std::size_t>(count) + 1;
  kept.points.reserve(room);
  kept.params.reserve(room);
  kept.points.push_back(enginePoint(fitPoints[0]));
  kept.params.push_back(0.0);
  double chord = 0.0;
  for (int i = 1; i < count; ++i) {
    const ZqGePoint3d point = enginePoint(fitPoints[i]);
    const double step = point.distanceTo(kept.points.back());
    if (step <= tolerance) continue;
    chord += step;
    kept.points.push_back(point);
    kept.params.push_back(chord);
  }
  if (closed && kept.points.size() > 1) {
    // A closed curve ends where it starts: without this its last span would run back to the start as a spike.
    const double gap = kept.points.back().distanceTo(kept.points.front());
    if (gap <= tolerance) {
      kept.points.back() = kept.points.front();
    } else {
      kept.points.push_back(kept.points.front());
      kept.params.push_back(chord + gap);
    }
  }
  return kept;
}

// The tangent at the start of the periodic cubic through the kept points (which end at their start).
bool periodicStartTangent(const CKnots& knots, const KeptPoints& kept, ZqGeVector3d& tangent) {
  CPointArray data;
  for (const ZqGePoint3d& p : kept.points) data.Add(p);
  CNURBS* raw = nullptr;
  if (CNURBS::InterpolateCubic(knots, data, raw) != kGeoOk || raw == nullptr) return false;
  const std::unique_ptr<CNURBS> periodic(raw);
  ZqGePoint3d point;
  return periodic->EvaluateWithTangent(periodic->StartParam(), point, tangent) == kGeoOk && isFinite(tangent);
}

// The control points of the clamped cubic over `knots` (the start knot four times, then the kept points'
// parameters): the first and last are the end points; the rows between interpolate the inner points; the second and
// the last but one carry the end conditions, with a tangent P(1) - P(0) = tangent x (first span) / 3 (likewise at the
// end), without one P(1) a chord-weighted mean of P(0) and P(2) (likewise at the end).
bool solveCubic(const CKnots& knots, const KeptPoints& kept, const ZqGeVector3d* start, const ZqGeVector3d* end,
                std::vector<ZqGePoint3d>& solution) {
  const int m = static_cast<int>(kept.points.size());
  const int n = m + 2;
  auto k = [&knots](int i) { return knots.KnotAt(i); };
  GeoStatus status = kGeoOk;
  CBandedArray system(n, 2, status);
  if (status != kGeoOk) return false;
  // Every element written lies inside the band and inside the matrix, where the storage is addressed directly.
  const auto setRow = [&system](int row, int column, double value) { system.At(row, column) = value; };
  // Rows without a point of their own (the end conditions without a tangent) have a zero right-hand side.
  solution.assign(static_cast<std::size_t>(n), ZqGePoint3d::kOrigin);
  const auto rhs = [&solution](int row) -> ZqGePoint3d& { return solution[static_cast<std::size_t>(row)]; };

  setRow(0, 0, 1.0);
  rhs(0) = kept.points[0];

  const double a = k(4) - k(3);
  if (start != nullptr) {
    setRow(1, 0, -1.0);
    setRow(1, 1, 1.0);
    rhs(1) = ZqGePoint3d::kOrigin + *start * (a / 3.0);
  } else {
    const double b = k(5) - k(3);
    setRow(1, 0, -b / (a + b));
    setRow(1, 1, 1.0);
    setRow(1, 2, -a / (a + b));
  }

  std::array<double, CKnots::kMaxDegree + 1> basis{};
  for (int r = 2; r <= m - 1; ++r) {
    knots.EvaluateBasis(r + 1, k(r + 2), basis.data(), nullptr, nullptr);
    for (int j = 0; j <= 3; ++j) setRow(r, r - 2 + j, basis[static_cast<std::size_t>(j)]);
    rhs(r) = kept.points[static_cast<std::size_t>(r - 1)];
  }

  const double c = k(m + 2) - k(m + 1);
  if (end != nullptr) {
    setRow(m, m, -1.0);
    setRow(m, m + 1, 1.0);
    rhs(m) = ZqGePoint3d::kOrigin + *end * (c / 3.0);
  } else {
    const double d = k(m + 2) - k(m);
    setRow(m, m - 1, -c / (c + d));
    setRow(m, m, 1.0);
    setRow(m, m + 1, -d / (c + d));
  }

  setRow(m + 1, m + 1, 1.0);
  rhs(m + 1) = kept.points.back();

  if (system.Factorize() != kGeoOk || system.SolvePoints(solution.data()) != kGeoOk) return false;
  return std::all_of(solution.begin(), solution.end(), [](const ZqGePoint3d& p) { return isFinite(p); });
}

// How far the cubic may pass from a point it interpolates, in roundings of the points' largest coordinate: the
// banded solve and the evaluation each lose a few of them, and control points driven far out by huge end tangents
// lose them in proportion to their own size, which is what this catches.
constexpr double kFitRoundings = 1024.0;

// Whether the cubic over `knots` with `controlPoints` passes through every inner kept point within `tolerance`, or
// within kFitRoundings roundings of the points' coordinates when that is more (the end points are its first and
// last control points).
bool passesThroughPoints(const CKnots& knots, const KeptPoints& kept, const std::vector<ZqGePoint3d>& controlPoints,
                         double tolerance) {
  const auto largestOf = [](const std::vector<ZqGePoint3d>& points) {
    double largest = 0.0;
    for (const ZqGePoint3d& p : points) largest = std::max({largest, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    return largest;
  };
  const double rounding = kFitRoundings * std::numeric_limits<double>::epsilon();
  const double allowed = std::max(tolerance, rounding * largestOf(kept.points));
  // Control points no larger than that cannot lose the points to rounding: the common case needs no evaluation.
  if (rounding * largestOf(controlPoints) <= allowed) return true;
  const int m = static_cast<int>(kept.points.size());
  std::array<double, CKnots::kMaxDegree + 1> basis{};
  for (int r = 2; r <= m - 1; ++r) {
    knots.EvaluateBasis(r + 1, knots.KnotAt(r + 2), basis.data(), nullptr, nullptr);
    ZqGeVector3d sum;
    for (int j = 0; j <= 3; ++j) {
      const int point = r - 2 + j;
      sum += controlPoints[static_cast<std::size_t>(point)].asVector() * basis[static_cast<std::size_t>(j)];
    }
    if (!(kept.points[static_cast<std::size_t>(r - 1)].distanceTo(ZqGePoint3d::kOrigin + sum) <= allowed)) return false;
  }
  return true;
}

// The cubic through `count` fit points (see buildFitData): its full knot sequence and its control points replace
// those of `knots` and `controlPoints` on success. False, the outputs in an unspecified state, on failure.
template <class Point>
FitOutcome fitCubic(const Point* fitPoints, int count, bool closed, double tolerance, const ZqGeVector3d& startTangent,
                    const ZqGeVector3d& endTangent, std::vector<double>& knots,
                    std::vector<ZqGePoint3d>& controlPoints) {
  if (std::any_of(fitPoints, fitPoints + count, [](const Point& p) { return !isFinite(enginePoint(p)); }) ||
      !isFinite(startTangent) || !isFinite(endTangent) || std::isnan(tolerance))
    return FitOutcome::kNotMade;
  tolerance = std::max(tolerance, kSmallestFitTolerance);

  const KeptPoints kept = keepDistinct(fitPoints, count, tolerance, closed);
  const int m = static_cast<int>(kept.points.size());
  if (m < 2) return FitOutcome::kNotMade;

  GeoStatus status = kGeoOk;
  CKnots cubicKnots(3, m, status);
  if (status != kGeoOk) return FitOutcome::kNotMade;
  for (int i = 0; i < m - 1; ++i)
    if (cubicKnots.Add(kept.params[static_cast<std::size_t>(i)]) != kGeoOk) return FitOutcome::kNotMade;
  cubicKnots.SetKnot(m - 1, kept.params.back());

  ZqGeVector3d start = startTangent;
  ZqGeVector3d end = endTangent;
  bool hasStart = start.length() > kShortestTangent;
  bool hasEnd = end.length() > kShortestTangent;
  if (closed) {
    if (!periodicStartTangent(cubicKnots, kept, start)) return FitOutcome::kNotMade;
    end = start;
    hasStart = hasEnd = true;
  }

  if (cubicKnots.InsertKnot(0.0, 0, 3) != kGeoOk) return FitOutcome::kNotMade;
  if (!solveCubic(cubicKnots, kept, hasStart ? &start : nullptr, hasEnd ? &end : nullptr, controlPoints))
    return FitOutcome::kNotMade;
  if (!passesThroughPoints(cubicKnots, kept, controlPoints, tolerance)) return FitOutcome::kCannotFit;

  // The checks (and the snapping of nearly equal knots) that an engine curve on these knots makes.
  if (cubicKnots.Validate() != kGeoOk) return FitOutcome::kNotMade;
  const int knotCount = static_cast<int>(controlPoints.size()) + 4;
  knots.resize(static_cast<std::size_t>(knotCount));
  for (int i = 0; i < knotCount; ++i) knots[static_cast<std::size_t>(i)] = cubicKnots.KnotAt(i);
  return FitOutcome::kFitted;
}

// --- Clamping an engine definition ---

// A definition in homogeneous form (w x, w y, w z, w) that knot insertion works on.
struct Homogeneous {
  int degree = 0;
  std::vector<double> knots;
  std::vector<std::array<double, 4>> points;
};

// How far apart two of `knots` may lie and still be one knot.
double sameKnotWidth(const std::vector<double>& knots) { return kSameClampedKnot * (knots.back() - knots.front()); }

bool sameKnot(double a, double b, double width) { return std::abs(a - b) <= width; }

// One more knot at `u` (Boehm's insertion), which lies in [knot degree, knot n].
void insertKnot(Homogeneous& curve, double u) {
  const int p = curve.degree;
  const int n = static_cast<int>(curve.points.size());
  int span = p;
  while (span + 1 < n && curve.knots[static_cast<std::size_t>(span) + 1] <= u) ++span;
  std::vector<std::array<double, 4>> points;
  points.reserve(curve.points.size() + 1);
  for (int i = 0; i <= n; ++i) {
    const auto at = [&](int j) { return curve.points[static_cast<std::size_t>(j)]; };
    if (i <= span - p) {
      points.push_back(at(i));
    } else if (i > span) {
      points.push_back(at(i - 1));
    } else {
      const double low = curve.knots[static_cast<std::size_t>(i)];
      const double high = curve.knots[static_cast<std::size_t>(i) + static_cast<std::size_t>(p)];
      const double alpha = high > low ? (u - low) / (high - low) : 0.0;
      std::array<double, 4> mixed{};
      for (std::size_t c = 0; c < 4; ++c) mixed[c] = alpha * at(i)[c] + (1.0 - alpha) * at(i - 1)[c];
      points.push_back(mixed);
    }
  }
  curve.points = std::move(points);
  curve.knots.insert(curve.knots.begin() + span + 1, u);
}

// Clamps the start at knot degree: that knot is raised to multiplicity degree, the control points and knots before
// the curve's range are dropped, and the first knot becomes the start.
void clampStart(Homogeneous& curve) {
  const int p = curve.degree;
  const double a = curve.knots[static_cast<std::size_t>(p)];
  const double width = sameKnotWidth(curve.knots);
  if (sameKnot(curve.knots.front(), a, width)) {
    std::fill_n(curve.knots.begin(), p, a);
    return;
  }
  const auto multiplicity = [&] {
    return static_cast<int>(
        std::count_if(curve.knots.begin(), curve.knots.end(), [&](double k) { return sameKnot(k, a, width); }));
  };
  for (int s = multiplicity(); s < p; ++s) insertKnot(curve, a);
  const auto first = static_cast<int>(
      std::find_if(curve.knots.begin(), curve.knots.end(), [&](double k) { return sameKnot(k, a, width); }) -
      curve.knots.begin());
  const int drop = multiplicity() > p ? first : first - 1;
  curve.knots.erase(curve.knots.begin(), curve.knots.begin() + drop);
  curve.points.erase(curve.points.begin(), curve.points.begin() + drop);
  for (int i = 0; i <= p; ++i) curve.knots[static_cast<std::size_t>(i)] = a;
}

void reverse(Homogeneous& curve) {
  std::reverse(curve.knots.begin(), curve.knots.end());
  for (double& k : curve.knots) k = -k;
  std::reverse(curve.points.begin(), curve.points.end());
}

void clampEnds(Homogeneous& curve) {
  clampStart(curve);
  reverse(curve);
  clampStart(curve);
  reverse(curve);
}

}  // namespace

bool buildFromPoints(const ZqArray<ZqGePoint2d>& points, int& degree, bool& closed, ZqArray<double>& knots,
                     ZqArray<ZqGePoint3d>& controlPoints) {
  std::vector<ZqGePoint3d> wide;
  wide.reserve(static_cast<std::size_t>(points.length()));
  for (const ZqGePoint2d& p : points) wide.emplace_back(p.x, p.y, 0.0);
  if (std::any_of(wide.begin(), wide.end(), [](const ZqGePoint3d& p) { return !isFinite(p); })) return false;
  CNURBS* raw = nullptr;
  if (CNURBS::CreateThroughPoints(static_cast<int>(wide.size()), wide.data(), raw) != kGeoOk || raw == nullptr)
    return false;
  const std::unique_ptr<CNURBS> curve(raw);
  degree = curve->Degree();
  closed = !curve->Knots().IsOpen();
  const int n = curve->ControlPointCount();
  appendDefinition(*curve, closed ? n + 1 : n + degree + 1, knots, controlPoints);
  return true;
}

bool buildFitData(ZqArray<double>& knots, ZqArray<ZqGePoint3d>& controlPoints, const ZqArray<ZqGePoint3d>& fitPoints,
                  bool closed, double tolerance, const ZqGeVector3d& startTangent, const ZqGeVector3d& endTangent) {
  if (fitPoints.length() < 2) return false;
  knots.removeAll();
  controlPoints.removeAll();
  std::vector<double> fittedKnots;
  std::vector<ZqGePoint3d> fittedPoints;
  if (fitCubic(fitPoints.asArrayPtr(), fitPoints.length(), closed, tolerance, startTangent, endTangent, fittedKnots,
               fittedPoints) != FitOutcome::kFitted)
    return false;
  knots.setLogicalLength(static_cast<int>(fittedKnots.size()));
  std::copy(fittedKnots.begin(), fittedKnots.end(), knots.begin());
  controlPoints.setLogicalLength(static_cast<int>(fittedPoints.size()));
  std::copy(fittedPoints.begin(), fittedPoints.end(), controlPoints.begin());
  return true;
}

FitOutcome buildFitData(std::vector<double>& knots, std::vector<ZqGePoint3d>& controlPoints,
                        const ZqArray<ZqGePoint2d>& fitPoints, bool closed, double tolerance,
                        const ZqGeVector3d& startTangent, const ZqGeVector3d& endTangent) {
  knots.clear();
  controlPoints.clear();
  if (fitPoints.length() < 2) return FitOutcome::kNotMade;
  const FitOutcome outcome = fitCubic(fitPoints.asArrayPtr(), fitPoints.length(), closed, tolerance, startTangent,
                                      endTangent, knots, controlPoints);
  if (outcome == FitOutcome::kFitted) return outcome;
  knots.clear();
  controlPoints.clear();
  return outcome;
}

namespace {

// The heaviest weight that the engine is given, as a power of two: its cube stays far from overflow beside the
// squares of coordinates.
constexpr int kMostWeightExponent = 64;

// engineNurbsOf over plain arrays: `weights` null for a polynomial curve, else n of them.
template <class Point>
std::unique_ptr<CNURBS> engineNurbsFrom(int degree, const double* knots, int knotCount, const Point* points, int n,
                                        const double* weights) {
  const bool rational = weights != nullptr;
  if (degree < 1 || n < 2 || knotCount < n + degree + 1) return nullptr;
  // A common factor of the weights leaves the curve as it is, while the engine refuses weights below a fixed floor
  // and its rational arithmetic multiplies up to three weights together: the weights are scaled by a power of two
  // (exactly) so that the lightest lies in [1, 2), or, where that would take the heaviest past 2^64, so that the
  // heaviest does (the engine then refuses the lightest). Weights near 1e155 overflowed the polynomials of the feet
  // and left the closest point at an end of the curve.
  std::vector<double> scaledWeights;
  if (rational) {
    const auto [lightest, heaviest] = std::minmax_element(weights, weights + n);
    if (*lightest > 0.0 && std::isfinite(*heaviest)) {
      int exponent = -std::ilogb(*lightest);
      if (std::ilogb(*heaviest) + exponent > kMostWeightExponent) exponent = -std::ilogb(*heaviest);
      scaledWeights.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) scaledWeights.push_back(std::ldexp(weights[i], exponent));
      weights = scaledWeights.data();
    }
  }
  const int m = n + degree + 1;
  // The engine stores weighted points and divides the weights out again; the points it is given are the weighted
  // ones divided by their weights, as the clamping below leaves them.
  std::vector<ZqGePoint3d> euclidean;
  euclidean.reserve(static_cast<std::size_t>(n));
  std::vector<double> plainWeights;
  const double* curveKnots = knots;
  int curveKnotCount = m;
  Homogeneous curve;
  const double width = kSameClampedKnot * (knots[m - 1] - knots[0]);
  std::vector<double> endKnots;
  if (sameKnot(knots[0], knots[degree], width) && sameKnot(knots[m - 1], knots[m - 1 - degree], width)) {
    // Clamped at both ends: the clamping would change nothing but the end knots, which take the values of the
    // range's ends. The engine's range runs from its first knot to its last: end knots 1.5 apart on a range of 6.5e91
    // are one knot, and left apart they started the engine's range before the curve's, off the curve.
    endKnots.assign(knots, knots + m);
    std::fill_n(endKnots.begin(), degree, knots[degree]);
    std::fill_n(endKnots.end() - degree, degree, knots[m - 1 - degree]);
    curveKnots = endKnots.data();
    for (int i = 0; i < n; ++i) {
      const ZqGePoint3d p = enginePoint(points[i]);
      if (!rational) {
        euclidean.push_back(p);
        continue;
      }
      const double w = weights[i];
      euclidean.emplace_back(p.x * w / w, p.y * w / w, p.z * w / w);
    }
    if (rational) plainWeights.assign(weights, weights + n);
  } else {
    curve = Homogeneous{degree, std::vector<double>(knots, knots + m), {}};
    curve.points.reserve(static_cast<std::size_t>(n) + 2 * static_cast<std::size_t>(degree));
    for (int i = 0; i < n; ++i) {
      const ZqGePoint3d p = enginePoint(points[i]);
      const double w = rational ? weights[i] : 1.0;
      curve.points.push_back({p.x * w, p.y * w, p.z * w, w});
    }
    clampEnds(curve);
    for (const auto& p : curve.points) {
      euclidean.emplace_back(p[0] / p[3], p[1] / p[3], p[2] / p[3]);
      plainWeights.push_back(p[3]);
    }
    curveKnots = curve.knots.data();
    curveKnotCount = static_cast<int>(curve.knots.size());
  }
  CNURBS* raw = nullptr;
  if (CNURBS::CreateFromData(static_cast<int>(euclidean.size()), euclidean.data(), degree, curveKnotCount, curveKnots,
                             rational ? plainWeights.data() : nullptr, raw) != kGeoOk)
    return nullptr;
  return std::unique_ptr<CNURBS>(raw);
}

}  // namespace

std::unique_ptr<CNURBS> engineNurbsOf(int degree, const ZqArray<double>& knots, const ZqArray<ZqGePoint3d>& points,
                                      const ZqArray<double>& weights) {
  const bool rational = !weights.isEmpty();
  if (rational && weights.length() != points.length()) return nullptr;
  return engineNurbsFrom(degree, knots.asArrayPtr(), knots.length(), points.asArrayPtr(), points.length(),
                         rational ? weights.asArrayPtr() : nullptr);
}

std::unique_ptr<WqGeCurve2d> newNurbsCurve(const ZqGeCurve2d& curve) {
  const ZqGeEntity2dImp* holder = curve.imp();
  if (holder == nullptr || holder->Type() != ZqGe::kNurbCurve2d || !holder->HoldsKindOf(ZqGe::kNurbCurve2d))
    return nullptr;
  int degree = 0;
  std::vector<double> knots;
  std::vector<GkGePoint3d> points;
  std::vector<double> weights;
  try {
    holder->GetGkGeNurbCurve2d().nurbImpl().curve3d().getDefinitionArrays(degree, knots, points, weights);
  } catch (const GkError& error) {
    if (error.code() == kGeOutOfMemory) throw;  // no fault of the curve's: the caller hears of it
    return nullptr;
  }
  if (!weights.empty() && weights.size() != points.size()) return nullptr;
  std::unique_ptr<CNURBS> engine =
      engineNurbsFrom(degree, knots.data(), static_cast<int>(knots.size()), points.data(),
                      static_cast<int>(points.size()), weights.empty() ? nullptr : weights.data());
  if (!engine) return nullptr;
  return std::make_unique<WqGeCurve2d>(std::unique_ptr<CCurve>(engine.release()));
}

}  // namespace WqGeNurbsEngine
