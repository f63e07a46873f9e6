#pragma once

// Shared input of the curve-pair tests: the pair routines installed for the whole program, output arrays that start
// with one sentinel entry each (so that a routine that clears instead of appending shows), and a brute-force count of
// the crossings of two curves that lie in one plane.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/entity/GkGeCurve3d.h"
#include "intersect/GkGeCurvePairs3d.h"

namespace kvge_pairs_test {

class PairsInstalled : public testing::Environment {
 public:
  void SetUp() override { GkGeCurvePairs3d::install(); }
  void TearDown() override { GkGeCurvePairs3d::uninstall(); }
};

// The sentinel each output array starts with.
inline const GkGePoint3d kSentinelPoint(-555.0, 666.0, -444.0);
constexpr double kSentinelParam = -777.0;

struct Outputs {
  Outputs() {
    points.append(kSentinelPoint);
    onA.append(kSentinelParam);
    onB.append(kSentinelParam);
    overlapsA.append(GkGeInterval(-777.0, -776.0));
    overlapsB.append(GkGeInterval(-777.0, -776.0));
  }
  GkArray<GkGePoint3d> points;
  GkArray<double> onA, onB;
  GkArray<GkGeInterval> overlapsA, overlapsB;

  bool intersect(const GkGeCurve3d& a, const GkGeCurve3d& b, const GkGeTol& tol = GkGeContext::gTol) {
    return a.intersectWith(b, points, onA, onB, overlapsA, overlapsB, tol);
  }
  /// The number of points found (the sentinel aside).
  int found() const { return points.length() - 1; }
  /// True when the sentinels are still first and the point and parameter arrays grew together.
  bool appendedOnly() const {
    return points[0].isEqualTo(kSentinelPoint, GkGeTol()) && onA[0] == kSentinelParam && onB[0] == kSentinelParam &&
           overlapsA[0].lowerBound() == -777.0 && overlapsB[0].lowerBound() == -777.0 &&
           onA.length() == points.length() && onB.length() == points.length() &&
           overlapsA.length() == overlapsB.length();
  }
};

// The crossings of two curves that lie in the plane through `origin` spanned by the unit vectors `u` and `v`, counted
// by brute force: both are sampled densely and the chords are crossed in the plane's coordinates.
inline int bruteForceCrossings(const GkGeCurve3d& a, const GkGeCurve3d& b, const GkGePoint3d& origin,
                               const GkGeVector3d& u, const GkGeVector3d& v, int samples = 4000) {
  const auto chain = [&](const GkGeCurve3d& curve) {
    GkGeInterval range;
    curve.getInterval(range);
    const double lo = range.isBoundedBelow() ? range.lowerBound() : -50.0;
    const double hi = range.isBoundedAbove() ? range.upperBound() : 50.0;
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i <= samples; ++i) {
      const GkGeVector3d d = curve.evalPoint(lo + (hi - lo) * i / samples) - origin;
      out.emplace_back(d.dotProduct(u), d.dotProduct(v));
    }
    return out;
  };
  const auto pa = chain(a);
  const auto pb = chain(b);
  const auto side = [](std::pair<double, double> p, std::pair<double, double> q, std::pair<double, double> r) {
    return (q.first - p.first) * (r.second - p.second) - (q.second - p.second) * (r.first - p.first);
  };
  int count = 0;
  for (size_t i = 1; i < pa.size(); ++i)
    for (size_t j = 1; j < pb.size(); ++j) {
      const double s1 = side(pa[i - 1], pa[i], pb[j - 1]), s2 = side(pa[i - 1], pa[i], pb[j]);
      const double s3 = side(pb[j - 1], pb[j], pa[i - 1]), s4 = side(pb[j - 1], pb[j], pa[i]);
      if (((s1 > 0) != (s2 > 0)) && ((s3 > 0) != (s4 > 0))) ++count;
    }
  return count;
}

}  // namespace kvge_pairs_test
