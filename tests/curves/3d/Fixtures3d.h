#pragma once

// Shared input of the 3D kernel tests: matrices of every kind a caller transforms by, and owning pointers for
// implementation objects made in tests.

#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "foundation/entity/GkGeEntity3dImpl.h"
#include "foundation/values/GkGeMatrix3d.h"

namespace kvge_test3d {

struct Release {
  void operator()(GkGeEntity3dImpl* impl) const noexcept { impl->destroy(); }
};
template <class T>
using ImplPtr = std::unique_ptr<T, Release>;

// A rigid motion in general position, that motion scaled, a shear and a reflection through a tilted plane.
inline std::vector<std::pair<std::string, GkGeMatrix3d>> affineMaps() {
  const GkGeMatrix3d rigid =
      GkGeMatrix3d::translation({1.5, -2.0, 0.7}) * GkGeMatrix3d::rotation(0.9, {1.0, 2.0, -0.5}, {0.3, 0.1, -1.2});
  GkGeMatrix3d shear;
  shear(0, 1) = 0.8;
  shear(2, 0) = -0.3;
  shear(1, 3) = 4.0;
  const GkGeMatrix3d mirror = GkGeMatrix3d::mirroringInPlane({1.0, 1.0, 1.0}, {0.2, -0.7, 1.1});
  return {{"rigid", rigid},
          {"rigid and scaled", rigid * GkGeMatrix3d::scaling(2.5, {0.4, 0.4, 0.4})},
          {"sheared", shear},
          {"mirrored", mirror * rigid}};
}

}  // namespace kvge_test3d
