#pragma once

// The public handle of every 2D curve: the root of the curve handles, forwarding to the curve operations of
// GkGeCurve2dImpl. It builds no object of its own; the concrete curve handles do.

#include "foundation/entity/GkGeCurve2dImpl.h"
#include "foundation/entity/GkGeEntity2d.h"

class GkGeCurve2d : public GkGeEntity2d {
 public:
  GkGeCurve2d(const GkGeCurve2d& other) = default;
  GkGeCurve2d& operator=(const GkGeCurve2d& other) = default;

  /// The parameter interval.
  void getInterval(GkGeInterval& interval) const;
  /// The point of the curve nearest to `point`.
  GkGePoint2d closestPointTo(const GkGePoint2d& point, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The distance from `point` to the curve.
  double distanceTo(const GkGePoint2d& point, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The parameter of `point`, which should lie on the curve.
  double paramOf(const GkGePoint2d& point, const GkGeTol& tol = GkGeContext::gTol) const;
  /// True when both ends exist and coincide within `tol`.
  bool isClosed(const GkGeTol& tol = GkGeContext::gTol) const;
  /// The length of the whole bounded curve; `tol` is the equalPoint of the tolerance used.
  double length(double tol = GkGeContext::gTol.equalPoint()) const;
  /// The length from `from` to `to` (signed where the class says so); `tol` as above.
  double length(double from, double to, double tol = GkGeContext::gTol.equalPoint()) const;
  /// The area between the piece from `from` to `to` and its chord (the whole closed figure when from == to).
  bool area(double from, double to, double& value, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The start / end point, when the curve has one.
  bool hasStartPoint(GkGePoint2d& point) const;
  bool hasEndPoint(GkGePoint2d& point) const;
  /// The point at `parameter`, and its first `derivativeCount` derivatives.
  GkGePoint2d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector2d>& derivatives) const;
  /// The point at `parameter`.
  GkGePoint2d evalPoint(double parameter) const;
  /// Samples from `from` to `to` (from == to: the whole curve) within `approxEps`, and their parameters.
  void getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                       GkArray<double>& parameters) const;
  /// `count` points evenly spaced in parameter (a closed curve leaves out its end).
  void getSamplePoints(int count, GkArray<GkGePoint2d>& points) const;
  /// Runs the curve the other way; returns this handle.
  GkGeCurve2d& reverseParam();

  /// The curve object held (checked to be a curve).
  GkGeCurve2dImpl& curveImpl() const { return implAs<GkGeCurve2dImpl>(ZqGe::kCurve2d); }

 protected:
  GkGeCurve2d() noexcept = default;
  explicit GkGeCurve2d(GkGeEntity2dImpl* impl) noexcept : GkGeEntity2d(impl) {}
};
