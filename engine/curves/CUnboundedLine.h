#pragma once

#include "engine/curves/CRay.h"

/// A line through an origin O along a direction vector V: the point at t is O + t V over an adjustable range
/// [lo, hi], which may reach infinity (1e30) at either end.
///
/// Built from a point and a direction it covers [-1e30, 1e30]; built from a straight curve it covers that curve's
/// two defining points, [0, 1]. The range can be narrowed and widened (`SetInterval`, `TrimStart`, `TrimEnd`).
class CUnboundedLine : public CRay {
 public:
  /// The whole line, [-1e30, 1e30].
  CUnboundedLine(const ZqGePoint3d& origin, const ZqGeVector3d& direction);
  /// The line through a straight curve: O = its base point, V = its direction, range [0, 1].
  explicit CUnboundedLine(const CLine& lineLike);
  CUnboundedLine(const CUnboundedLine& other) = default;
  CUnboundedLine& operator=(const CUnboundedLine& other) = default;
  ~CUnboundedLine() override = default;

  CCurve* Clone() const override;
  double StartParam() const override { return lo_; }
  double EndParam() const override { return hi_; }
  CurveType TypeCode() const override { return kUnboundedLineType; }
  /// The curve's rule over [lo, hi] (snapping within 1e-9 of an end).
  bool NormalizeParameter(double& t) const override;
  /// True when lo + 1e-9 > hi.
  bool IsDegenerate() const override;

  /// The points at lo and at hi (computed from O + t V, also at infinity), each through `transform`;
  /// `skipStart` is not used.
  GeoStatus AddExtents(bool wholeCurve, bool skipStart, CExtents& extents, const CTransform* transform) const override;
  /// The length of the bounded piece; 1e30 with kGeoNoResult when an end is infinite.
  GeoStatus Length(double& length) const override;
  /// As for the bounded segment; an infinite end writes 1e30 into the accumulator with kGeoNoResult.
  GeoStatus SignedArea(double& accumulator, const ZqGeVector3d* normal) const override;
  /// Bounded: the points at lo and hi. Otherwise the sink's clipped ends in both directions from O.
  GeoStatus TessellateWhole(double chordTolerance, const CTransform* transform, CCache& sink) const override;
  /// A finite range as for a segment, else `TessellateWhole`.
  GeoStatus Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                       CCache& sink) const override;

  /// [lo, hi] = [a, b]; kGeoInvalid unless b - 1e-9 > a.
  GeoStatus SetInterval(double a, double b) override;
  /// lo = t; kGeoInvalid when t > hi.
  GeoStatus TrimStart(double t) override;
  /// hi = t; kGeoInvalid when t < lo.
  GeoStatus TrimEnd(double t) override;
  /// `SetInterval` in place, the line itself the result.
  GeoStatus SubCurve(double a, double b, CCurve*& out) override;
  /// V = -V and [lo, hi] becomes [-hi, -lo]: the same points in the opposite direction.
  GeoStatus Reverse() override;
  /// `visitor.VisitCurve` when bounded; 0 otherwise.
  GeoStatus Accept(CCurveVisitor& visitor) override;
  /// `visitor.VisitLine` with the bounded piece as a segment, else `visitor.VisitUnboundedLine`.
  GeoStatus AcceptTyped(CCurveVisitor& visitor) override;
  /// O + lo V; kGeoNoResult when lo is infinite.
  GeoStatus StartPoint(ZqGePoint3d& point) const override;
  /// O + hi V; kGeoNoResult when hi is infinite.
  GeoStatus EndPoint(ZqGePoint3d& point) const override;
  /// As for the bounded segment; count 0 with kGeoNoResult when an end is infinite.
  GeoStatus ToBulgeVertices(ZqGePoint3d* points, double* bulges, int& count) const override;
  /// A new unbounded line over [-1e30, 1e30] through the projected origin along the projected direction.
  CCurve* ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int mark) const override;
  /// The bounded piece's arc length at t, |t - lo| |V| for t in [lo, hi]; kGeoInvalid when unbounded.
  GeoStatus ArcLengthAt(double t, double& length) const override;
  /// lo + s / |V| on a bounded line (0 length: lo); kGeoInvalid when unbounded.
  GeoStatus ParamAtLength(double s, double& t) const override;

  /// The points at lo and at hi, each written only when finite; kGeoNoResult unless both are.
  GeoStatus GetEndPoints(ZqGePoint3d& start, ZqGePoint3d& end) const override;
  /// True when |lo - hi| <= 1e-6.
  bool IsZeroLength() const override;

  double Lo() const { return lo_; }
  double Hi() const { return hi_; }

 private:
  /// The segment between the two finite ends; kGeoNoResult when either end is infinite.
  GeoStatus BoundedPiece(CLine& piece) const;

  double lo_;
  double hi_;
};
