#pragma once

// Small spline fixtures for the spline tests, and brute-force references that take nothing from the code under test
// but point evaluation.

#include <KvGe/ZqGePoint3d.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/spline/CNURBS.h"
#include "support/Random.h"

namespace nurbs_test {

/// A spline from its stored knots, span, control points (unweighted) and optional weights.
inline std::unique_ptr<CNURBS> MakeSpline(int degree, const std::vector<double>& knots, double span,
                                          const std::vector<ZqGePoint3d>& points,
                                          const std::vector<double>& weights = {}) {
  GeoStatus status = kGeoOk;
  auto k = std::make_unique<CKnots>(degree, static_cast<int>(knots.size()), status);
  for (double v : knots) k->Add(v);
  k->SetKnot(k->Count(), k->KnotAt(0) + span);
  auto p = std::make_unique<CControlPoints>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double w = weights.empty() ? 1.0 : weights[i];
    p->Add(ZqGePoint3d(points[i].x * w, points[i].y * w, points[i].z * w));
  }
  std::unique_ptr<CRealArray> w;
  if (!weights.empty()) {
    w = std::make_unique<CRealArray>();
    for (double v : weights) w->Add(v);
  }
  auto curve = std::make_unique<CNURBS>(k.release(), p.release(), w.release(), status);
  if (status != kGeoOk) return nullptr;
  return curve;
}

/// The unit quarter circle from (r, 0) to (0, r) about the origin, over [0, 1], as a rational quadratic.
inline std::unique_ptr<CNURBS> QuarterCircle(double r = 1.0) {
  return MakeSpline(2, {0, 0, 0}, 1, {{r, 0, 0}, {r, r, 0}, {0, r, 0}}, {1, std::numbers::sqrt2 / 2, 1});
}

/// The whole circle of radius r about `centre` as four rational quadratic quarters over [0, 4].
inline std::unique_ptr<CNURBS> Circle(double r, ZqGePoint3d centre = {}) {
  const double c = std::numbers::sqrt2 / 2;
  std::vector<ZqGePoint3d> points;
  const double xs[] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
  const double ys[] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
  for (int i = 0; i < 9; ++i) points.push_back({centre.x + r * xs[i], centre.y + r * ys[i], centre.z});
  return MakeSpline(2, {0, 0, 0, 1, 1, 2, 2, 3, 3}, 4, points, {1, c, 1, c, 1, c, 1, c, 1});
}

/// An open cubic with `count` random control points in a box of half size `size` and uniform interior knots over
/// [0, count - 3].
inline std::unique_ptr<CNURBS> RandomCubic(kvge_test::Generator& random, int count, double size, bool planar = true) {
  std::vector<ZqGePoint3d> points;
  for (int i = 0; i < count; ++i) {
    ZqGePoint3d p = kvge_test::RandomPoint<ZqGePoint3d>(random, size);
    if (planar) p.z = 0;
    points.push_back(p);
  }
  std::vector<double> knots{0, 0, 0, 0};
  for (int i = 1; i < count - 3; ++i) knots.push_back(i);
  return MakeSpline(3, knots, count - 3, points);
}

/// The nearest point of `curve` to `q` over [a, b] by dense sampling and a golden-section search around the best
/// sample.
inline double BruteForceNearest(const CCurve& curve, const ZqGePoint3d& q, double a, double b, int samples,
                                double* at = nullptr) {
  auto distance = [&](double t) {
    ZqGePoint3d p;
    curve.Evaluate(t, p);
    return p.distanceTo(q);
  };
  double best = std::numeric_limits<double>::infinity();
  int bestIndex = 0;
  for (int i = 0; i <= samples; ++i) {
    const double d = distance(a + (b - a) * i / samples);
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  double lo = a + (b - a) * std::max(0, bestIndex - 1) / samples;
  double hi = a + (b - a) * std::min(samples, bestIndex + 1) / samples;
  const double golden = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 200; ++i) {
    const double m1 = hi - golden * (hi - lo);
    const double m2 = lo + golden * (hi - lo);
    if (distance(m1) < distance(m2))
      hi = m2;
    else
      lo = m1;
  }
  const double t = 0.5 * (lo + hi);
  if (at) *at = t;
  return std::min(best, distance(t));
}

}  // namespace nurbs_test
