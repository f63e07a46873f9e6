#pragma once

#include "engine/curves/CCurve.h"

/// The curve at a constant distance d from another curve, about a normal n: the point at t is C(t) + d w/|w| with
/// w = n x C'(t), so a positive distance lies to the left of the direction of travel seen from n. It views the
/// underlying curve, which must outlive it (clones share it). Its interval starts as the underlying curve's domain
/// and may be changed independently of it; nothing compares the two.
///
/// The offset gives points and first derivatives; second derivatives are not available (`EvaluateDerivatives`
/// answers -1), so operations that need them run through the curvature form below.
class COffsetCurve : public CCurve {
 public:
  /// `normal` null means +Z. The normal is kept as given (not normalised).
  COffsetCurve(const CCurve* curve, double distance, const ZqGeVector3d* normal);
  COffsetCurve(const COffsetCurve& other) = default;
  ~COffsetCurve() override = default;

  CCurve* Clone() const override;
  double StartParam() const override { return start_; }
  double EndParam() const override { return end_; }
  /// The underlying curve's period.
  double Period() const override;
  /// Point, unit tangent and signed curvature of the offset at t, from the underlying curve's curvature k: the
  /// offset's curvature is k / |1 - d k| and its speed |1 - d k| times the underlying speed; past a centre of
  /// curvature (1 - d k < 0) the tangent turns round. When `normal` is null the curve's own normal, normalised, is
  /// used. A vanishing 1 - d k gives a curvature of +-1e30 and speed 0.
  GeoStatus EvaluateCurvature(double t, ZqGePoint3d& point, ZqGeVector3d& unitTangent, double& curvature, double* speed,
                              const ZqGeVector3d* normal) const override;
  /// Point and first derivative, from the underlying curve's first two derivatives, about the unit normal (so the
  /// point is `Evaluate`'s for a planar curve and a normal of any length). 2103 when the underlying speed is below
  /// 1e-9 (the derivative out then holds the underlying first derivative).
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override;
  /// 2103 when n x C'(t) is shorter than 1e-9 (a vanishing tangent, or one along the normal).
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override;
  bool IsPlanar() const override;
  /// The underlying curve's seeds over [*from or start, *to or end].
  GeoStatus SeedParams(CRealArray& params, const double* from, const double* to) const override;
  /// 2100 when b < a.
  GeoStatus SetInterval(double a, double b) override;
  /// 2100 unless t < end.
  GeoStatus TrimStart(double t) override;
  /// 2100 unless t > start.
  GeoStatus TrimEnd(double t) override;

  const CCurve* BaseCurve() const { return curve_; }
  double Distance() const { return distance_; }
  void SetDistance(double distance) { distance_ = distance; }
  const ZqGeVector3d& Normal() const { return normal_; }
  /// The normal divided by its length (kept as it is when 1e-6 or shorter).
  ZqGeVector3d UnitNormal() const;

 private:
  const CCurve* curve_;
  double distance_;
  ZqGeVector3d normal_;
  double start_;
  double end_;
};
