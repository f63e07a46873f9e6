#pragma once

// The public handle of every 3D curve: the root of the 3D curve handles, forwarding to the curve operations of
// GkGeCurve3dImpl. It builds no object of its own; the concrete curve handles do.
//
// The two `getClosestPointTo` forwarders attach the curves to their point-on-curve results first; they are defined
// with the points on curves, in curves/3d/GkGePointOnCurve3d.cpp.

#include "foundation/entity/GkGeCurve3dImpl.h"
#include "foundation/entity/GkGeEntity3d.h"

class GkGeCurve3d : public GkGeEntity3d {
 public:
  GkGeCurve3d(const GkGeCurve3d& other) = default;
  GkGeCurve3d& operator=(const GkGeCurve3d& other) = default;

  /// The parameter interval, and the points at its ends.
  void getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const;
  /// The parameter interval.
  void getInterval(GkGeInterval& interval) const;
  /// Runs the curve the other way; returns this handle.
  GkGeCurve3d& reverseParam();
  /// The point of the curve nearest to `point`.
  GkGePoint3d closestPointTo(const GkGePoint3d& point, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The distance from `point` to the curve.
  double distanceTo(const GkGePoint3d& point, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The nearest point to `point`, as this curve and a parameter in `pointOnCurve`.
  void getClosestPointTo(const GkGePoint3d& point, GkGePointOnCurve3d& pointOnCurve,
                         const GkGeTol& tol = GkGeContext::gTol) const;
  /// The nearest points of the two curves, each result attached to its curve.
  void getClosestPointTo(const GkGeCurve3d& other, GkGePointOnCurve3d& pointOnThis, GkGePointOnCurve3d& pointOnOther,
                         const GkGeTol& tol = GkGeContext::gTol) const;
  /// The curve projected onto `plane` along `direction`, as a new entity the caller owns.
  [[nodiscard]] GkGeEntity3d* project(const GkGePlane& plane, const GkGeVector3d& direction,
                                      const GkGeTol& tol = GkGeContext::gTol) const;
  /// The parameter of `point`, which should lie on the curve.
  double paramOf(const GkGePoint3d& point, const GkGeTol& tol = GkGeContext::gTol) const;
  /// True when both ends exist and coincide within `tol`.
  bool isClosed(const GkGeTol& tol = GkGeContext::gTol) const;
  /// True when the curve lies in a plane; `plane` then gets one.
  bool isPlanar(GkGePlane& plane, const GkGeTol& tol = GkGeContext::gTol) const;
  /// True when the curve is straight; `line` then gets its supporting line.
  bool isLinear(GkGeLine3d& line, const GkGeTol& tol = GkGeContext::gTol) const;
  /// True when both curves lie in one plane; `plane` then gets it.
  bool isCoplanarWith(const GkGeCurve3d& other, GkGePlane& plane, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The length of the whole bounded curve; `tol` is the equalPoint of the tolerance used.
  double length(double tol = GkGeContext::gTol.equalPoint()) const;
  /// The length from `from` to `to`.
  double length(double from, double to, double tol = GkGeContext::gTol.equalPoint()) const;
  /// The area between the piece from `from` to `to` and its chord (the whole closed figure when from == to).
  bool area(double from, double to, double& value, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The start / end point, when the curve has one.
  bool hasStartPoint(GkGePoint3d& point) const;
  bool hasEndPoint(GkGePoint3d& point) const;
  /// The point at `parameter`, and its first `derivativeCount` derivatives.
  GkGePoint3d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives) const;
  /// The point at `parameter`.
  GkGePoint3d evalPoint(double parameter) const;
  /// Samples over `interval` (null: the curve's own) within `approxEps`, and their parameters when asked.
  void getSamplePoints(const GkGeInterval* interval, double approxEps, GkArray<GkGePoint3d>& points,
                       GkArray<double>* parameters) const;
  /// `count` points evenly spaced in parameter (a closed curve leaves out its end).
  void getSamplePoints(int count, GkArray<GkGePoint3d>& points) const;
  /// The intersections with `other` (the curves' own routines, or the sampled fallback).
  bool intersectWith(const GkGeCurve3d& other, GkArray<GkGePoint3d>& points, GkArray<double>& paramsOnThis,
                     GkArray<double>& paramsOnOther, GkArray<GkGeInterval>& overlapsOnThis,
                     GkArray<GkGeInterval>& overlapsOnOther, const GkGeTol& tol = GkGeContext::gTol) const;

  /// The curve object held (checked to be a curve).
  GkGeCurve3dImpl& curveImpl() const { return implAs<GkGeCurve3dImpl>(ZqGe::kCurve3d); }

 protected:
  constexpr GkGeCurve3d() noexcept = default;
  explicit GkGeCurve3d(GkGeEntity3dImpl* impl) noexcept : GkGeEntity3d(impl) {}
};
