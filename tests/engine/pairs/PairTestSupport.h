#pragma once

// Shared helpers of the curve-pair tests: random rigid frames to place a planar configuration anywhere in space, and
// a check that a list of intersections is exactly a given set of points.

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/CRealArray.h"
#include "engine/curves/CCurve.h"
#include "support/Random.h"

namespace pair_test {

/// An orthonormal frame with a scale: maps plane coordinates (x, y) to origin + size (x e1 + y e2).
struct Placement {
  ZqGePoint3d origin;
  ZqGeVector3d e1{1, 0, 0};
  ZqGeVector3d e2{0, 1, 0};
  double size = 1.0;

  ZqGePoint3d Point(double x, double y) const { return origin + (e1 * x + e2 * y) * size; }
  ZqGeVector3d Vector(double x, double y) const { return (e1 * x + e2 * y) * size; }
};

/// A random placement of size log-uniform in [0.1, 1e4]; in the XY plane when `planar`, else in a random plane.
inline Placement RandomPlacement(kvge_test::Generator& random, bool planar) {
  Placement p;
  p.size = LogUniform(random, 0.1, 1e4);
  p.origin = RandomPoint<ZqGePoint3d>(random, p.size);
  const double turn = RandomAngle(random);
  p.e1 = {std::cos(turn), std::sin(turn), 0};
  p.e2 = {-std::sin(turn), std::cos(turn), 0};
  if (!planar) {
    // Tilt the plane about e1 by a random angle.
    const double tilt = Uniform(random, 0.2, 3.0);
    const ZqGeVector3d z(0, 0, 1);
    p.e2 = p.e2 * std::cos(tilt) + z * std::sin(tilt);
  }
  return p;
}

/// Checks that the intersections (params1 on curve1, params2 on curve2) pair up points that coincide within
/// `tolerance`, and that they are exactly the `expected` points (each found once).
inline void ExpectCrossings(const CCurve& curve1, const CCurve& curve2, const CRealArray& params1,
                            const CRealArray& params2, const std::vector<ZqGePoint3d>& expected, double tolerance) {
  ASSERT_EQ(params1.Count(), params2.Count());
  EXPECT_EQ(params1.Count(), static_cast<int>(expected.size()));
  std::vector<bool> seen(expected.size(), false);
  for (int i = 0; i < params1.Count(); ++i) {
    ZqGePoint3d p1;
    ZqGePoint3d p2;
    ASSERT_EQ(curve1.Evaluate(params1[i], p1), kGeoOk);
    ASSERT_EQ(curve2.Evaluate(params2[i], p2), kGeoOk);
    EXPECT_LE(p1.distanceTo(p2), tolerance) << "intersection " << i << " pairs two different points";
    bool matched = false;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      if (!seen[k] && p1.distanceTo(expected[k]) <= tolerance) {
        seen[k] = matched = true;
        break;
      }
    }
    EXPECT_TRUE(matched) << "intersection " << i << " at (" << p1.x << ", " << p1.y << ", " << p1.z
                         << ") is not an expected point";
  }
}

}  // namespace pair_test
