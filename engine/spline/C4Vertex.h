#pragma once

#include <KvGe/ZqGePoint3d.h>

#include "engine/spline/CVertex.h"

/// A vertex of four values: the homogeneous control point (x w, y w, z w) of a rational spline and its weight w.
class C4Vertex : public CVertex {
 public:
  /// `weighted` is the point already multiplied by `weight`.
  C4Vertex(const ZqGePoint3d& weighted, double weight) : CVertex(4) {
    (*this)[0] = weighted.x;
    (*this)[1] = weighted.y;
    (*this)[2] = weighted.z;
    (*this)[3] = weight;
  }
};
