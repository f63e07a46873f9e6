#pragma once

#include <cstddef>
#include <vector>

// An evaluator of rational B-splines for tests, written apart from the library: de Boor's triangle on homogeneous
// points. It knows nothing of periodic wrapping or clamping; give it a full knot vector (n + degree + 1 knots).

namespace kvge_test {

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

struct SplineData {
  int degree = 0;
  std::vector<double> knots;
  std::vector<PlanePoint> points;
  std::vector<double> weights;  // empty: all 1
};

/// The curve point at `t`, which lies in [knot degree, knot n].
inline PlanePoint DeBoor(const SplineData& s, double t) {
  const int p = s.degree;
  const int n = static_cast<int>(s.points.size());
  const auto knot = [&](int i) { return s.knots[static_cast<std::size_t>(i)]; };
  int span = p;
  while (span + 1 < n && knot(span + 1) <= t) ++span;
  struct H {
    double x, y, w;
  };
  std::vector<H> d;
  for (int j = 0; j <= p; ++j) {
    const auto i = static_cast<std::size_t>(span - p + j);
    const double w = s.weights.empty() ? 1.0 : s.weights[i];
    d.push_back({s.points[i].x * w, s.points[i].y * w, w});
  }
  for (int r = 1; r <= p; ++r) {
    for (int j = p; j >= r; --j) {
      const int i = span - p + j;
      const double denominator = knot(i + p - r + 1) - knot(i);
      const double a = denominator > 0.0 ? (t - knot(i)) / denominator : 0.0;
      const auto k = static_cast<std::size_t>(j);
      d[k] = {(1 - a) * d[k - 1].x + a * d[k].x, (1 - a) * d[k - 1].y + a * d[k].y, (1 - a) * d[k - 1].w + a * d[k].w};
    }
  }
  const H& h = d[static_cast<std::size_t>(p)];
  return {h.x / h.w, h.y / h.w};
}

}  // namespace kvge_test
