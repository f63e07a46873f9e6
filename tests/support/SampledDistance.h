#pragma once

// Brute force for closest points: the distance that tests expect, found without the code under test.

#include <algorithm>
#include <cmath>

// The smallest distance from q to the curve at(t) over [a, b]: dense sampling, then a golden-section search about the
// best sample. `at` gives a point with distanceTo(q), 2D or 3D.
template <typename At, typename Point>
double sampledDistance(const At& at, double a, double b, const Point& q) {
  constexpr int kSamples = 100000;
  const auto distanceAt = [&](double t) { return at(t).distanceTo(q); };
  int best = 0;
  for (int i = 1; i <= kSamples; ++i)
    if (distanceAt(a + (b - a) * i / kSamples) < distanceAt(a + (b - a) * best / kSamples)) best = i;
  double lo = a + (b - a) * std::max(0, best - 1) / kSamples;
  double hi = a + (b - a) * std::min(kSamples, best + 1) / kSamples;
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int i = 0; i < 100; ++i) {
    const double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    if (distanceAt(x1) < distanceAt(x2))
      hi = x2;
    else
      lo = x1;
  }
  return std::min(distanceAt(a + (b - a) * best / kSamples), distanceAt(0.5 * (lo + hi)));
}
