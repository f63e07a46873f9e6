#pragma once

#include "engine/core/GeoStatus.h"

class CCurve;
class CNURBS;
class CLine;
class CUnboundedLine;
class CEllipArc;
class CEllipse;

/// A double-dispatch visitor over engine curves. `CCurve::Accept` hands a bounded curve to `VisitCurve` (a
/// spline to `VisitSpline`); `CCurve::AcceptTyped` hands it to the member of its own kind. Every member of the
/// base visitor answers kGeoInvalid, so a visitor overrides only the kinds it handles.
class CCurveVisitor {
 public:
  virtual ~CCurveVisitor() = default;

  /// A bounded curve of any kind (from `Accept`).
  virtual GeoStatus VisitCurve(CCurve& /*curve*/) { return kGeoInvalid; }
  /// A spline (from `CNURBS::Accept`).
  virtual GeoStatus VisitSpline(CNURBS& /*curve*/) { return kGeoInvalid; }
  /// A line segment, or the bounded part of an unbounded line (from `AcceptTyped`).
  virtual GeoStatus VisitLine(CLine& /*line*/) { return kGeoInvalid; }
  /// An unbounded line that is infinite at an end (from `AcceptTyped`).
  virtual GeoStatus VisitUnboundedLine(CUnboundedLine& /*line*/) { return kGeoInvalid; }
  /// An elliptical arc of at most a full turn (from `AcceptTyped`).
  virtual GeoStatus VisitEllipArc(CEllipArc& /*arc*/) { return kGeoInvalid; }
  /// A whole ellipse (from `AcceptTyped`).
  virtual GeoStatus VisitEllipse(CEllipse& /*ellipse*/) { return kGeoInvalid; }
  /// A spline (from `CNURBS::AcceptTyped`).
  virtual GeoStatus VisitSplineTyped(CNURBS& /*curve*/) { return kGeoInvalid; }
};
