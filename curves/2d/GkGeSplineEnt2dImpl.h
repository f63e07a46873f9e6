#pragma once

// The base of the spline-like 2D curves: the bulge polyline and the NURBS curve. It adds the spline interface to the
// curve operations; every operation of that interface reports that it is not implemented here, and each concrete
// class supplies those it has.

#include "foundation/entity/GkGeCurve2dImpl.h"
#include "foundation/values/GkGeKnotVector.h"

class GkGeSplineEnt2dImpl : public GkGeCurve2dImpl {
 public:
  GkGeSplineEnt2dImpl() = default;
  GkGeSplineEnt2dImpl(const GkGeSplineEnt2dImpl&) = default;
  GkGeSplineEnt2dImpl& operator=(const GkGeSplineEnt2dImpl&) = default;
  ~GkGeSplineEnt2dImpl() override;

  /// True for kSplineEnt2d and every kind the curve base accepts.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  /// The abstract kind has no copy: not-implemented report, null if the error function returns.
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;

  // The spline interface. Not implemented here: each reports it and, if the error function returns, answers
  // false, 0, an empty knot vector or the origin, and changes nothing.
  virtual bool isRational() const;
  virtual int degree() const;
  virtual int order() const;
  virtual int numKnots() const;
  virtual GkGeKnotVector knots() const;
  virtual int numControlPoints() const;
  /// The continuity order at knot `index`.
  virtual int continuityAtKnot(int index, const GkGeTol& tol) const;
  virtual double startParam() const;
  virtual double endParam() const;
  virtual GkGePoint2d startPoint() const;
  virtual GkGePoint2d endPoint() const;
  virtual bool hasFitData() const;
  virtual double knotAt(int index) const;
  virtual GkGeSplineEnt2dImpl& setKnotAt(int index, double value);
  virtual GkGePoint2d controlPointAt(int index) const;
  virtual GkGeSplineEnt2dImpl& setControlPointAt(int index, const GkGePoint2d& point);
};
