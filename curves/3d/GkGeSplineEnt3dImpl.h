#pragma once

// The base of the spline-like 3D curves: the polyline of points and the NURBS curve. It adds the spline interface to
// the curve operations; every operation of that interface reports that it is not implemented here, and each concrete
// class supplies those it has.

#include "foundation/entity/GkGeCurve3dImpl.h"
#include "foundation/values/GkGeKnotVector.h"

class GkGeSplineEnt3dImpl : public GkGeCurve3dImpl {
 public:
  GkGeSplineEnt3dImpl() = default;
  GkGeSplineEnt3dImpl(const GkGeSplineEnt3dImpl&) = default;
  GkGeSplineEnt3dImpl& operator=(const GkGeSplineEnt3dImpl&) = default;
  ~GkGeSplineEnt3dImpl() override;

  /// True for kSplineEnt3d and every kind the curve base accepts.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  /// The abstract kind has no copy: not-implemented report, null if the error function returns.
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;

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
  virtual GkGePoint3d startPoint() const;
  virtual GkGePoint3d endPoint() const;
  virtual bool hasFitData() const;
  virtual double knotAt(int index) const;
  virtual GkGeSplineEnt3dImpl& setKnotAt(int index, double value);
  virtual GkGePoint3d controlPointAt(int index) const;
  virtual GkGeSplineEnt3dImpl& setControlPointAt(int index, const GkGePoint3d& point);
};
