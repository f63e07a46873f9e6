#pragma once

// Fixtures shared by the tests of the 3D circular arc, elliptical arc and polyline: random frames in general
// position, the kinds of affine map, and containment in a box.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/values/GkGeMatrix3d.h"
#include "support/Random.h"

namespace arc3d_test {

/// A unit vector uniformly distributed on the sphere.
inline GkGeVector3d randomUnit(kvge_test::Generator& random) {
  const double z = Uniform(random, -1.0, 1.0);
  const double a = RandomAngle(random);
  const double r = std::sqrt(1.0 - z * z);
  return {r * std::cos(a), r * std::sin(a), z};
}

/// A right-handed orthonormal frame (u, v, n) in general position.
struct Frame {
  GkGeVector3d u, v, n;
};

inline Frame randomFrame(kvge_test::Generator& random) {
  const GkGeVector3d n = randomUnit(random);
  GkGeVector3d u = randomUnit(random).crossProduct(n);
  u /= u.length();
  return {u, n.crossProduct(u), n};
}

/// The map given by the images of the three unit axes and of the origin.
inline GkGeMatrix3d frameMap(GkGePoint3d origin, GkGeVector3d x, GkGeVector3d y, GkGeVector3d z) {
  GkGeMatrix3d m;
  m.setCoordSystem(origin, x, y, z);
  return m;
}

struct NamedMap {
  std::string name;
  GkGeMatrix3d matrix;
  bool similar;  // keeps shapes: a circle maps to a circle
};

/// Rigid, uniformly scaled, mirrored, sheared and non-uniformly scaled maps, none of them about a coordinate axis.
inline std::vector<NamedMap> kindsOfMaps() {
  const GkGeMatrix3d turn = GkGeMatrix3d::rotation(0.7, GkGeVector3d(1, -2, 0.5), GkGePoint3d(1, 2, 3));
  const GkGeMatrix3d mirror = GkGeMatrix3d::mirroringInPlane(GkGePoint3d(0.5, -1, 2), GkGeVector3d(0.3, 1, -0.8));
  return {
      {"rigid", turn, true},
      {"uniformly scaled", GkGeMatrix3d::scaling(2.5, GkGePoint3d(-1, 4, 0.5)) * turn, true},
      {"mirrored", mirror * GkGeMatrix3d::scaling(0.3), true},
      {"scaled down a millionfold", GkGeMatrix3d::scaling(1e-6, GkGePoint3d(2, 1, -1)) * turn, true},
      {"sheared", frameMap({1, 1, -2}, {1, 0, 0}, {1, 1, 0}, {0.5, -0.25, 1}), false},
      {"non-uniformly scaled", turn * frameMap({0, 0, 0}, {0.5, 0, 0}, {0, 2, 0}, {0, 0, 1.5}), false},
  };
}

/// `p` lies in the box {lo, hi} grown by `slack` on every side.
inline bool boxContains(const GkGePoint3d& lo, const GkGePoint3d& hi, const GkGePoint3d& p, double slack) {
  return p.x >= lo.x - slack && p.y >= lo.y - slack && p.z >= lo.z - slack && p.x <= hi.x + slack &&
         p.y <= hi.y + slack && p.z <= hi.z + slack;
}

}  // namespace arc3d_test
