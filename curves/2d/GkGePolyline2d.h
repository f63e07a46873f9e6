#pragma once

// The public handle of the 2D bulge polyline (GkGePolyline2dImpl: parameters and conventions are described there).
// The handle owns one polyline object; its members forward to it.

#include "curves/2d/GkGePolyline2dImpl.h"
#include "curves/2d/GkGeSplineEnt2d.h"

class GkGePolyline2d : public GkGeSplineEnt2d {
 public:
  /// No vertices.
  GkGePolyline2d();
  /// The vertices joined by segments with the given bulges (missing ones are 0); shares both arrays.
  explicit GkGePolyline2d(const GkArray<GkGePoint2d>& vertices, const GkArray<double>& bulges = {});
  GkGePolyline2d(const GkGePolyline2d& other) = default;
  /// Copies in place (sharing the arrays) when both hold polylines; otherwise holds a copy of `other`'s object.
  GkGePolyline2d& operator=(const GkGePolyline2d& other);

  int numVertices() const;
  GkGePoint2d vertexAt(int index) const;
  GkGePolyline2d& setVertexAt(int index, const GkGePoint2d& point);
  const GkArray<GkGePoint2d>& vertices() const;
  const GkArray<double>& bulges() const;

  /// The polyline object held (checked to be a polyline).
  GkGePolyline2dImpl& polylineImpl() const { return implAs<GkGePolyline2dImpl>(ZqGe::kPolyline2d); }
};
