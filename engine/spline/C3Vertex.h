#pragma once

#include <KvGe/ZqGePoint3d.h>

#include "engine/spline/CVertex.h"

/// A vertex of three values: the control point of a non-rational spline.
class C3Vertex : public CVertex {
 public:
  explicit C3Vertex(const ZqGePoint3d& point) : CVertex(3) {
    (*this)[0] = point.x;
    (*this)[1] = point.y;
    (*this)[2] = point.z;
  }
};
