#pragma once

#include "engine/curves/CEllipArc.h"

/// An elliptical arc taken as a whole closed ellipse. The geometry and every operation are the arc's, except that
/// a copy stays an ellipse, a piece of it is an ordinary arc, and visitors see it as a whole ellipse.
class CEllipse : public CEllipArc {
 public:
  /// The whole ellipse C + U cos t + V sin t over [0, 2 pi].
  CEllipse(const ZqGePoint3d& centre, const ZqGeVector3d& u, const ZqGeVector3d& v);
  /// The same geometry and domain as `arc`.
  explicit CEllipse(const CEllipArc& arc) : CEllipArc(arc) {}
  CEllipse(const CEllipse& other) = default;
  CEllipse& operator=(const CEllipse& other) = default;
  ~CEllipse() override = default;

  CCurve* Clone() const override;
  /// A new arc: a copy restricted to [a, b] (`SetInterval`). On success this ellipse is deleted and `out` holds
  /// the arc; on failure `out` is null and the ellipse stays.
  GeoStatus SubCurve(double a, double b, CCurve*& out) override;
  /// `visitor.VisitEllipse`.
  GeoStatus AcceptTyped(CCurveVisitor& visitor) override;
};
