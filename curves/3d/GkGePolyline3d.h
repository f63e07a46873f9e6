#pragma once

// The public handle of the 3D polyline (GkGePolyline3dImpl: parameters and conventions are described there). The
// pair routines of other curves read a polyline through `numVertices` and `vertexAt`.

#include "curves/3d/GkGePolyline3dImpl.h"
#include "foundation/entity/GkGeCurve3d.h"

class GkGePolyline3d : public GkGeCurve3d {
 public:
  /// The polyline through `vertices`, which it shares (copy-on-write).
  explicit GkGePolyline3d(const GkArray<GkGePoint3d>& vertices);
  GkGePolyline3d(const GkGePolyline3d& other) = default;
  GkGePolyline3d& operator=(const GkGePolyline3d& other) = default;

  int numVertices() const { return polylineImpl().numVertices(); }
  /// GkError_InvalidIndex outside [0, numVertices()).
  GkGePoint3d vertexAt(int index) const { return polylineImpl().vertexAt(index); }

  /// The object held (checked to be a polyline).
  GkGePolyline3dImpl& polylineImpl() const { return implAs<GkGePolyline3dImpl>(ZqGe::kPolyline3d); }
};
