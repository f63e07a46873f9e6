#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include "engine/core/CGeoObject.h"
#include "engine/core/GeoStatus.h"

class CPointArray;  // engine/spline/CPointArray.h

/// A map of 3D space. Every concrete transform maps points; affine ones map vectors too.
class CTransform : public CGeoObject {
 public:
  ~CTransform() override = default;

  /// True for an affine transform (which maps straight lines to straight lines and vectors consistently).
  virtual bool IsAffine() const;
  /// The image of `point` into `out`.
  virtual GeoStatus TransformPoint(ZqGePoint3d point, ZqGePoint3d& out) const = 0;
  /// The image of the vector `vector` into `out`; the base cannot map vectors: kGeoInvalid, `out` untouched.
  virtual GeoStatus TransformVector(ZqGeVector3d vector, ZqGeVector3d& out) const;
  /// Maps every point of `points` in place. Returns the first failing status (the points before it are
  /// mapped), else 0.
  virtual GeoStatus TransformPoints(CPointArray& points) const;
  /// Maps each point of `source` into the matching point of `destination`; kGeoBadInput, nothing written,
  /// when the destination holds fewer points than the source. Returns the first failing status, else 0.
  virtual GeoStatus TransformPointsInto(const CPointArray& source, CPointArray& destination) const;
};
