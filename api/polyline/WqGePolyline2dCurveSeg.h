#pragma once

// One piece of a bulge polyline, between vertex i and vertex i + 1: a straight segment or a circular arc.
//
// A piece is a small value made on the stack for one step of a walk along the polyline; it allocates nothing. Its
// local parameter u runs from 0 at the first vertex to `ParamSpan` at the second, in the polyline's direction:
// - straight: the point P + u (Q - P), u in [0, 1] whatever the length;
// - arc: the angle turned from P, u in [0, sweep], sweep = 4 atan |bulge| (always positive), counter-clockwise for
//   a positive bulge and clockwise for a negative one.
// A piece is straight when its bulge is zero within 1e-13 or its two vertices lie within `coincidence` of each other:
// the polyline's, which follows its size, so that a move, turn or scale keeps each piece straight or an arc.
//
// Arc points are computed from the first vertex (P + U (cos u - 1) + V sin u, U = P - centre), so that a nearly
// straight arc of a huge radius keeps the accuracy of its chord.

#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <numbers>

#include "engine/core/GeoStatus.h"
#include "engine/curves/CExtents.h"

class WqGePolyline2dCurveSeg {
 public:
  /// The piece from `p` to `q` with `bulge` (tan of a quarter of the signed sweep), straight when p and q lie within
  /// `coincidence`. All four must be finite.
  WqGePolyline2dCurveSeg(const ZqGePoint2d& p, const ZqGePoint2d& q, double bulge, double coincidence) noexcept;

  /// Whether a bulge makes the piece from `p` to `q` an arc (see the header comment).
  static bool IsArc(const ZqGePoint2d& p, const ZqGePoint2d& q, double bulge, double coincidence) noexcept;

  bool isArc() const noexcept { return isArc_; }
  double StartParam() const noexcept { return 0.0; }
  /// 1 for a straight piece, the sweep angle for an arc.
  double ParamSpan() const noexcept { return span_; }

  /// The point at `u` (any finite u: a straight piece extends its line, an arc its circle). kGeoInvalid for a
  /// non-finite u or point (coordinates too large to compute with).
  GeoStatus Evaluate(double u, ZqGePoint3d& point) const noexcept;
  /// The point and the derivative with respect to u at `u`.
  GeoStatus EvaluateWithTangent(double u, ZqGePoint3d& point, ZqGeVector3d& derivative) const noexcept;
  /// The foot of `q` on the piece. A foot outside [0, span] (beyond 1e-9) gives kGeoNoResult with only `u`
  /// written: the parameter of the foot on the line, or, on an arc, the angle of the foot measured from the nearer
  /// end outwards. A foot within 1e-9 of an end snaps onto it. A point at the centre of an arc gives its middle; a
  /// straight piece shorter than about 3e-5 gives its first vertex at u = 0. Exact: closed forms only.
  GeoStatus ProjectPoint(const ZqGePoint3d& q, ZqGePoint3d& point, double& u, double& distance) const noexcept;
  /// The length from the first vertex to `u`. A straight piece takes u in [0, 1] (within 1e-10 it snaps onto an
  /// end) and gives kGeoInvalid outside; an arc takes any u and gives u radius (negative before its start).
  GeoStatus ArcLengthAt(double u, double& length) const noexcept;
  /// The chord length, or sweep times radius.
  GeoStatus Length(double& length) const noexcept;
  /// The u at length `s` from the first vertex (extrapolating beyond the ends); 0 on a straight piece of length
  /// 1e-9 or less.
  GeoStatus ParamAtLength(double s, double& u) const noexcept;
  /// Adds both end points and, for an arc, the points where it is extreme in x or y.
  void AddExtents(CExtents& extents) const;
  /// Visits the points that AddExtents adds, as (x, y), in the same order.
  template <typename Visit>
  void forExtremePoints(Visit visit) const;

 private:
  ZqGePoint2d p_;
  ZqGePoint2d q_;
  // Arcs only: the centre, the radius, U = P - centre and the turning sense (+1 counter-clockwise, -1 clockwise).
  ZqGePoint2d centre_;
  double radius_ = 0.0;
  double ux_ = 0.0;
  double uy_ = 0.0;
  double sense_ = 1.0;
  double span_ = 1.0;
  bool isArc_ = false;
};

template <typename Visit>
void WqGePolyline2dCurveSeg::forExtremePoints(Visit visit) const {
  visit(p_.x, p_.y);
  visit(q_.x, q_.y);
  if (!isArc_) return;
  // The four points of the circle at the compass directions, each visited when the arc passes it: within a sweep of
  // up to a half turn a direction lies after the start and before the end; a wider sweep holds every direction
  // but those strictly inside the gap from its end round to its start. Cross products tell it without angles. Each
  // direction is written out, so that its unit components simplify what they multiply.
  const double fromX = sense_ * ux_;
  const double fromY = sense_ * uy_;
  const double toX = sense_ * (q_.x - centre_.x);
  const double toY = sense_ * (q_.y - centre_.y);
  const bool withinHalfTurn = span_ <= std::numbers::pi;
  const auto visitIfPassed = [&](double dx, double dy) {
    const double afterStart = fromX * dy - fromY * dx;
    const double beforeEnd = dx * toY - dy * toX;
    const bool passes = withinHalfTurn ? afterStart >= 0.0 && beforeEnd >= 0.0 : !(afterStart < 0.0 && beforeEnd < 0.0);
    if (passes) visit(centre_.x + radius_ * dx, centre_.y + radius_ * dy);
  };
  visitIfPassed(1.0, 0.0);
  visitIfPassed(0.0, 1.0);
  visitIfPassed(-1.0, 0.0);
  visitIfPassed(0.0, -1.0);
}
