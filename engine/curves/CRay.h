#pragma once

#include "engine/curves/CLine.h"

/// A half-line from an origin O along a direction vector V: the point at t is O + t V over [0, 1e30].
///
/// The two point fields of `CLine` hold O and V. A ray has no end point, no length and no finite pieces: the
/// operations that would need one answer kGeoNoResult or kGeoInvalid. Parameters of 1e30 or more in magnitude are
/// not points and are refused with kGeoBadInput.
class CRay : public CLine {
 public:
  CRay(const ZqGePoint3d& origin, const ZqGeVector3d& direction);
  CRay(const CRay& other) = default;
  CRay& operator=(const CRay& other) = default;
  ~CRay() override = default;

  CCurve* Clone() const override;
  double EndParam() const override { return kGeoInfinity; }
  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override;
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override;
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override;
  CurveType TypeCode() const override { return kRayType; }
  /// True for t >= 0 (t unchanged); false below 0 and for NaN.
  bool NormalizeParameter(double& t) const override;
  /// A ray is never degenerate.
  bool IsDegenerate() const override { return false; }

  /// O (unless `skipStart`) and the far point O + 1e30 V, each through `transform`.
  GeoStatus AddExtents(bool wholeCurve, bool skipStart, CExtents& extents, const CTransform* transform) const override;
  /// O (unless `skipStart`) and O + V: the defining points only.
  GeoStatus AddFullExtents(bool skipStart, CExtents& extents, const CTransform* transform) const override;
  /// No length: kGeoInvalid.
  GeoStatus Length(double& length) const override;
  /// No finite area term: kGeoInvalid, the accumulator unchanged.
  GeoStatus SignedArea(double& accumulator, const ZqGeVector3d* normal) const override;

  /// O (unless the sink omits the start), then the sink's clipped ray end.
  GeoStatus TessellateWhole(double chordTolerance, const CTransform* transform, CCache& sink) const override;
  /// A finite range [t0, t1] as for a segment; t1 >= 1e30 as `TessellateWhole`.
  GeoStatus Tessellate(double t0, double t1, double chordTolerance, const CTransform* transform,
                       CCache& sink) const override;
  /// A ray has no end to move: kGeoInvalid.
  GeoStatus TrimEnd(double t) override;
  /// Only the tail [a, 1e30) is a ray: b >= 1e30 moves O to the point at a and hands back the ray itself;
  /// a finite piece is not produced (kGeoInvalid, null).
  GeoStatus SubCurve(double a, double b, CCurve*& out) override;

  /// O by the point operation, V by the vector operation; kGeoInvalid for a transform that is not affine.
  GeoStatus TransformBy(const CTransform& transform) override;
  /// kGeoInvalid: the reversed ray would start at infinity.
  GeoStatus Reverse() override;
  GeoStatus Translate(const ZqGeVector3d& v) override;
  /// kGeoInvalid: a ray is not bounded.
  GeoStatus Accept(CCurveVisitor& visitor) override;
  /// kGeoInvalid: the visitor has no member for rays.
  GeoStatus AcceptTyped(CCurveVisitor& visitor) override;
  /// No end point: kGeoNoResult.
  GeoStatus EndPoint(ZqGePoint3d& point) const override;
  /// kGeoInvalid: a ray is not a bulge polyline.
  GeoStatus ToBulgeVertices(ZqGePoint3d* points, double* bulges, int& count) const override;
  /// As every curve: hands itself back, kGeoNoResult.
  GeoStatus ToLine(int& count, CCurve*& out) override;
  /// Rays are never merged.
  bool MergeCollinear(const CCurve& next) override;
  /// A new ray: O projected along `direction` (or the plane's normal) and V projected as a vector.
  CCurve* ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int mark) const override;
  /// kGeoInvalid: a ray cannot be divided.
  GeoStatus DivideEqually(int n, CPointArray& points, CRealArray* params) const override;
  GeoStatus DivideByLength(int n, CPointArray& points, CRealArray* params) const override;
  /// kGeoInvalid: arc lengths need a finite length.
  GeoStatus ArcLengthAt(double t, double& length) const override;
  GeoStatus ParamAtLength(double s, double& t) const override;

  /// V as stored (not normalised).
  ZqGeVector3d UnitDirection() const override;
  /// O into `start`; kGeoNoResult (no end).
  GeoStatus GetEndPoints(ZqGePoint3d& start, ZqGePoint3d& end) const override;
  ZqGeVector3d Direction() const override { return p1_.asVector(); }
  /// V = point - O.
  void SetSecondPoint(const ZqGePoint3d& point) override;
  /// A ray is never of zero length.
  bool IsZeroLength() const override { return false; }

  /// O + t V, V itself (not normalised) and curvature 0; kGeoBadInput for |t| >= 1e30.
  virtual GeoStatus EvaluateInRange(double t, ZqGePoint3d& point, ZqGeVector3d& direction, double& curvature) const;

 protected:
  /// The ray form of a segment copy: `line` already holds O and V in its two fields.
  explicit CRay(const CLine& line) : CLine(line) {}
  /// O projected as a point and V as a vector along `direction` (or the plane's normal); false when either fails.
  bool ProjectOriginAndDirection(const CPlane& plane, const ZqGeVector3d* direction, ZqGePoint3d& origin,
                                 ZqGeVector3d& projected) const;
};
