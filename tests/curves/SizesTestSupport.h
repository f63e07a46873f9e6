#pragma once

// The places where the size tests put each kernel curve: sizes from 1e-6 to 1e6, centred at the origin and 1e6 away
// from it, and the accuracy that rounding allows there.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace sizes_test {

/// A curve of size `size` (its radius, or its half length) centred `offset` from the origin on every axis.
struct Place {
  double size;
  double offset;
  std::string name() const { return "size " + std::to_string(size) + " at " + std::to_string(offset); }
  /// What a coordinate of a point on the curve may be off by after a few dozen roundings: the unit of the
  /// comparisons of positions in the size tests.
  double rounding() const { return 64 * std::numeric_limits<double>::epsilon() * (size + offset); }
};

inline std::vector<Place> places() {
  std::vector<Place> result;
  for (double offset : {0.0, 1e6})
    for (double size : {1e-6, 1e-3, 1.0, 1e3, 1e6}) result.push_back({size, offset});
  return result;
}

/// `count` + 1 evenly spaced values from `from` to `to`.
inline std::vector<double> steps(double from, double to, int count) {
  std::vector<double> values;
  for (int k = 0; k <= count; ++k) values.push_back(from + (to - from) * k / count);
  return values;
}

}  // namespace sizes_test
