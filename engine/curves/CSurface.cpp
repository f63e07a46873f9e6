#include "engine/curves/CSurface.h"

GeoStatus CSurface::TransformBy(const CTransform& /*transform*/) { return kGeoInvalid; }

GeoStatus CSurface::TransformedCopy(const CTransform& /*transform*/, CSurface*& out) const {
  out = nullptr;
  return kGeoInvalid;
}

GeoStatus CSurface::PointAt(double /*u*/, double /*v*/, ZqGePoint3d& /*point*/) const { return kGeoInvalid; }

GeoStatus CSurface::ProjectPoint(const ZqGePoint3d& /*point*/, ZqGePoint3d& /*projected*/, double& /*u*/, double& /*v*/,
                                 double& /*h*/) const {
  return kGeoInvalid;
}

int CSurface::LineDistance(const CLine& /*line*/, double& /*distance*/) const { return 0; }

GeoStatus CSurface::ProjectAlong(const ZqGePoint3d& /*point*/, const ZqGeVector3d& /*direction*/, ZqGePoint3d& /*out*/,
                                 int /*planeCoords*/) const {
  return kGeoInvalid;
}

GeoStatus CSurface::ProjectVectorAlong(const ZqGeVector3d& /*vector*/, const ZqGeVector3d& /*direction*/,
                                       ZqGeVector3d& /*out*/, int /*planeCoords*/) const {
  return kGeoInvalid;
}

int CSurface::IsEqual(const CSurface& /*other*/) const { return 0; }

double CSurface::SignedDistance(const ZqGePoint3d& /*point*/) const { return -1.0; }
