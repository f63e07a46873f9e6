/*
 * Supplies the whole-ellipse behaviour on top of the elliptical arc, which does the geometry;
 * cutting trades the ellipse for a plain arc.
 */
#include "engine/curves/CEllipse.h"

#include <memory>
#include <numbers>

#include "engine/curves/CCurveVisitor.h"

CEllipse::CEllipse(const ZqGePoint3d& centre, const ZqGeVector3d& u, const ZqGeVector3d& v)
    : CEllipArc(centre, u, v, 0.0, 2.0 * std::numbers::pi) {}

CCurve* CEllipse::Clone() const { return new CEllipse(*this); }

GeoStatus CEllipse::SubCurve(double a, double b, CCurve*& out) {
  out = nullptr;
  auto arc = std::make_unique<CEllipArc>(static_cast<const CEllipArc&>(*this));
  const GeoStatus status = arc->SetInterval(a, b);
  // A refused interval frees the copy and leaves this ellipse usable.
  if (status != kGeoOk) return status;
  out = arc.release();
  delete this;
  return kGeoOk;
}

GeoStatus CEllipse::AcceptTyped(CCurveVisitor& visitor) { return visitor.VisitEllipse(*this); }
