/*
 * Supplies the defaults for a general transform: vectors are refused, and arrays are mapped one
 * point at a time through the concrete class's TransformPoint.
 */
#include "engine/core/CTransform.h"

#include "engine/spline/CPointArray.h"

bool CTransform::IsAffine() const { return false; }

GeoStatus CTransform::TransformVector(ZqGeVector3d /*vector*/, ZqGeVector3d& /*out*/) const { return kGeoInvalid; }

GeoStatus CTransform::TransformPoints(CPointArray& points) const {
  for (int i = 0; i < points.Count(); ++i) {
    ZqGePoint3d image;
    const GeoStatus status = TransformPoint(points.GetAt(i), image);
    if (status != kGeoOk) return status;
    // Stored only after the status test, so a failing point keeps its old coordinates.
    points.SetAt(i, image);
  }
  return kGeoOk;
}

GeoStatus CTransform::TransformPointsInto(const CPointArray& source, CPointArray& destination) const {
  // A longer destination is accepted; its surplus points are left alone.
  if (destination.Count() < source.Count()) return kGeoBadInput;
  for (int i = 0; i < source.Count(); ++i) {
    ZqGePoint3d image;
    const GeoStatus status = TransformPoint(source.GetAt(i), image);
    if (status != kGeoOk) return status;
    destination.SetAt(i, image);
  }
  return kGeoOk;
}
