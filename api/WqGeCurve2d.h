#pragma once

// The engine form of an exported 2D curve, for the curve queries of ZqGeCurve2d.
//
// Segments become engine lines, circular and elliptical arcs engine elliptical arcs (a circular arc always
// counter-clockwise), and a polyline is its own companion engine curve. Lines, rays and NURBS curves have no engine
// form here: the queries ask the kernel for them. A wrapper holds a segment's or an arc's engine curve in place and
// only refers to a polyline's companion, so that making one allocates nothing and copies no polyline.

#include <KvGe/GkError.h>
#include <KvGe/ZqGeCurve2d.h>
#include <KvGe/ZqGeEntity2dImp.h>
#include <KvGe/ZqGeInterval.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGeVector2d.h>

#include <cmath>
#include <memory>
#include <variant>

#include "curves/2d/GkGeCircArc2d.h"
#include "engine/curves/CCurve.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"

class WqGeCurve2d {
 public:
  /// Where a segment's or an arc's engine curve is kept, built there from the kernel curve's values.
  using InPlace = std::variant<std::monostate, CLine, CEllipArc>;

  /// The engine form of `curve`, or an empty wrapper when its kind has none (see above), a polyline handle
  /// without its companion (a copy made through a base class) included.
  explicit WqGeCurve2d(const ZqGeCurve2d& curve);
  /// Takes over `curve` (null gives an empty wrapper).
  explicit WqGeCurve2d(std::unique_ptr<CCurve> curve) noexcept;
  WqGeCurve2d(const WqGeCurve2d&) = delete;
  WqGeCurve2d& operator=(const WqGeCurve2d&) = delete;
  virtual ~WqGeCurve2d();

  /// The engine curve, or null.
  const CCurve* curve() const noexcept { return curve_; }
  explicit operator bool() const noexcept { return curve_ != nullptr; }

  // The queries, each reporting success through its result; on failure the outputs are untouched unless said.

  /// The point at `t`.
  bool pointAt(double t, ZqGePoint2d& point) const;
  /// The parameter of the foot of `point`. The foot is not clamped: on failure `t` may still receive the foot's
  /// unclamped parameter.
  bool paramOf(const ZqGePoint2d& point, double& t) const;
  /// The length along the curve from its start to the foot of `point`.
  bool lengthToPoint(const ZqGePoint2d& point, double& length) const;
  /// The first derivative at `t`.
  bool firstDerivative(double t, ZqGeVector2d& derivative) const;
  /// The nearest point of the curve, its ends included.
  bool closestPoint(const ZqGePoint2d& point, ZqGePoint2d& closest) const;
  bool startPoint(ZqGePoint2d& point) const;
  bool endPoint(ZqGePoint2d& point) const;
  /// The length from the start to `t`.
  bool lengthAt(double t, double& length) const;
  /// The parameter at length `s` from the start.
  bool paramAtLength(double s, double& t) const;

 private:
  InPlace inPlace_;
  std::unique_ptr<CCurve> owned_;
  const CCurve* curve_ = nullptr;
};

/// A new engine curve for `curve` (owned by the caller): a copy of what a wrapper would use; null for a kind without
/// an engine form.
std::unique_ptr<CCurve> InnerNewCCurve(const ZqGeCurve2d& curve);
/// The circular arc that an exported curve holds, for the queries that answer it by its circle alone; null when
/// `curve` holds no circular arc (a wrapper or the kernel answers then), a holder whose object is not of its id's
/// kind included.
inline const GkGeCircArc2dImpl* InnerCircArcOf(const ZqGeCurve2d& curve) {
  const ZqGeEntity2dImp* holder = curve.imp();
  if (holder == nullptr || holder->Type() != ZqGe::kCircArc2d) return nullptr;
  try {
    return &holder->GetGkGeCircArc2d().arcImpl();
  } catch (const GkError&) {
    return nullptr;  // a holder whose object is not of its id's kind
  }
}
/// The point at `t` of the circular arc `arc` of an exported curve, as a wrapper's `pointAt` answers it: by the
/// engine arc's formula, without building the arc. False, `point` untouched, for a `t` or a point that is not
/// finite. Inline, since points are wanted in loops.
inline bool InnerArcPointAt(const GkGeCircArc2dImpl& arc, double t, ZqGePoint2d& point) {
  // The point needs only the circle: the engine arc's angles bound it, they do not move it.
  const GkGePoint2d& centre = arc.storedCentre();
  ZqGePoint3d p;
  // The circle's formula reports nothing but kGeoOk and kGeoInvalid.
  if (!std::isfinite(t) ||
      CEllipArc::EvaluateCircle(ZqGePoint3d(centre.x, centre.y, 0.0), arc.storedRadius(), t, p) != kGeoOk ||
      !std::isfinite(p.x) || !std::isfinite(p.y))
    return false;
  point = ZqGePoint2d(p.x, p.y);
  return true;
}
/// A wrapper around an engine NURBS curve for a NURBS handle; null when the handle holds no curve.
std::unique_ptr<WqGeCurve2d> InnerNewNurbsCurve(const ZqGeCurve2d& curve);
