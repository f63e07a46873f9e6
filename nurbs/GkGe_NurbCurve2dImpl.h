#pragma once

// The kernel's 2D NURBS curve. It keeps no geometry of its own: it owns one 3D NURBS curve of dimension 2
// (GkGe_NurbCurve3dImpl, whose comment gives the lazy building, the checks and the parameters) and runs nearly every
// operation on it, points and vectors widened with z = 0 on the way in and z dropped on the way out. Its own bodies
// are the area against a point, the crossings with a 2D line, the split into two 2D curves and the 2D transform.
//
// Operations that return the object return this 2D object. Errors are those of the held curve; the operations that
// this class does not implement raise the not-implemented report naming it. `isEqualTo` answers false for every
// pair, equal curves included.
//
// One object must not be used from two threads at once; distinct objects may be.

#include <memory>

#include "curves/2d/GkGeSplineEnt2dImpl.h"
#include "foundation/pool/GkGeImplPool.h"
#include "nurbs/GkGe_NurbCurve3dImpl.h"
#include "platform/GkArray.h"

class GkGeLinearEnt2d;

class GkGe_NurbCurve2dImpl : public GkGeSplineEnt2dImpl {
 public:
  KVGE_POOLED(GkGe_NurbCurve2dImpl)

  /// An empty curve: no control points, no fit data.
  GkGe_NurbCurve2dImpl();
  /// A deep copy, fit data included.
  GkGe_NurbCurve2dImpl(const GkGe_NurbCurve2dImpl& other);
  /// The held curve takes `other`'s (fit data included); nothing for the object itself.
  GkGe_NurbCurve2dImpl& operator=(const GkGe_NurbCurve2dImpl& other);
  ~GkGe_NurbCurve2dImpl() override;

  /// The definition (the held curve's `setFromDefinition`: counts and values checked, kGeInvalidNurbsData and the
  /// previous curve kept on bad data).
  void setFromDefinition(int degree, const GkGeKnotVector& knots, const GkArray<GkGePoint2d>& controlPoints,
                         const GkArray<double>& weights, bool periodic);
  /// The same for a polynomial curve from plain arrays, read in place: `count` control points already widened
  /// (z = 0) and `knotCount` knots.
  void setFromDefinition(int degree, const double* knots, int knotCount, const GkGePoint3d* controlPoints, int count,
                         bool periodic);

  /// The held 3D curve of dimension 2.
  const GkGe_NurbCurve3dImpl& curve3d() const noexcept { return *curve_; }
  GkGe_NurbCurve3dImpl& curve3d() noexcept { return *curve_; }

  // --- Entity and curve operations ---
  /// kNurbCurve2d, else the spline base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// The matrix as a 3D map of the plane (z kept), applied to the held curve.
  GkGe_NurbCurve2dImpl& transformBy(const GkGeMatrix2d& matrix) override;
  void getInterval(GkGeInterval& interval, GkGePoint2d& start, GkGePoint2d& end) const override;
  void getInterval(GkGeInterval& interval) const override;
  GkGe_NurbCurve2dImpl& reverseParam() override;
  using GkGeSplineEnt2dImpl::setInterval;
  bool setInterval(const GkGeInterval& interval) override;
  double paramOf(const GkGePoint2d& point, const GkGeTol& tol) const override;
  bool isClosed(const GkGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  /// The held curve's answer; `line` is set from the held curve's line in every case.
  bool isLinear(GkGeLine2d& line, const GkGeTol& tol) const override;
  using GkGeSplineEnt2dImpl::length;
  double length(double from, double to, double tol) const override;
  /// The signed area (counter-clockwise positive) swept by the segment from P = evalPoint(from) to the curve point
  /// as the curve runs over its whole range: for a closed curve the area it encloses, whatever `from` and `to`.
  /// Integrated span by span to about 1e-13 of the curve's size squared. False without a curve or for a
  /// non-finite `from`.
  bool area(double from, double to, double& value, const GkGeTol& tol) const override;
  /// New 2D NURBS handles (the caller owns them) for the pieces before and after `parameter`, from the held curve's
  /// split; either may be null. Fit data is not carried over.
  void getSplitCurves(double parameter, GkGeCurve2d*& piece1, GkGeCurve2d*& piece2) const override;
  bool hasStartPoint(GkGePoint2d& point) const override;
  bool hasEndPoint(GkGePoint2d& point) const override;
  GkGePoint2d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector2d>& derivatives) const override;
  GkGePoint2d evalPoint(double parameter) const override;
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                     GkArray<double>* parameters) const override;

  // --- Spline interface ---
  bool isRational() const override;
  int degree() const override;
  int order() const override;
  int numKnots() const override;
  GkGeKnotVector knots() const override;
  int numControlPoints() const override;
  double startParam() const override;
  double endParam() const override;
  GkGePoint2d startPoint() const override;
  GkGePoint2d endPoint() const override;
  bool hasFitData() const override;
  double knotAt(int index) const override;
  GkGe_NurbCurve2dImpl& setKnotAt(int index, double value) override;
  GkGePoint2d controlPointAt(int index) const override;
  GkGe_NurbCurve2dImpl& setControlPointAt(int index, const GkGePoint2d& point) override;

  // --- NURBS interface ---
  virtual int numFitPoints() const;
  /// `point` gets x and y of the held curve's answer in every case: (0, 0) when `index` is out of range (false).
  virtual bool getFitPointAt(int index, GkGePoint2d& point) const;
  virtual bool getFitTolerance(GkGeTol& tol) const;
  virtual bool getFitTangents(GkGeVector2d& start, GkGeVector2d& end) const;
  /// Not implemented.
  virtual bool getFitData(GkArray<GkGePoint2d>& points, GkGeTol& tol, bool& tangentsExist, GkGeVector2d& start,
                          GkGeVector2d& end, GkGeKnotParameterization& parameterization) const;
  virtual bool getFitData(GkArray<GkGePoint2d>& points, GkGeTol& tol, bool& tangentsExist, GkGeVector2d& start,
                          GkGeVector2d& end) const;
  virtual bool getFitKnotParameterization(GkGeKnotParameterization& parameterization) const;
  /// The arrays are replaced: degree 0, not rational and empty arrays without a curve.
  virtual void getDefinitionData(int& degree, bool& rational, bool& periodic, GkGeKnotVector& knots,
                                 GkArray<GkGePoint2d>& controlPoints, GkArray<double>& weights) const;
  virtual int numWeights() const;
  virtual double weightAt(int index) const;
  /// Not implemented.
  virtual int evalMode() const;
  virtual bool getParamsOfC1Discontinuity(GkArray<double>& params, const GkGeTol& tol) const;
  virtual bool getParamsOfG1Discontinuity(GkArray<double>& params, const GkGeTol& tol) const;
  virtual bool setFitPointAt(int index, const GkGePoint2d& point);
  virtual bool addFitPointAt(int index, const GkGePoint2d& point);
  /// Not implemented.
  virtual bool addControlPointAt(double parameter, const GkGePoint2d& point, double weight);
  virtual bool deleteControlPointAt(int index);
  virtual bool deleteFitPointAt(int index);
  virtual bool setFitKnotParameterization(GkGeKnotParameterization parameterization);
  virtual bool setFitTolerance(const GkGeTol& tol);
  virtual bool setFitTangents(const GkGeVector2d& start, const GkGeVector2d& end);
  /// Not implemented.
  virtual bool setFitData(const GkArray<GkGePoint2d>& points, const GkGeVector2d& start, const GkGeVector2d& end,
                          GkGeKnotParameterization parameterization, const GkGeTol& tol);
  virtual bool setFitData(int degree, const GkArray<GkGePoint2d>& points, const GkGeTol& tol);
  virtual bool setFitData(const GkGeKnotVector& knots, const GkArray<GkGePoint2d>& points, const GkGeVector2d& start,
                          const GkGeVector2d& end, const GkGeTol& tol, bool periodic);
  /// The held curve's fit data replaced (duplicates dropped, tangents of zero length left undefined).
  virtual bool setFitData(const GkArray<GkGePoint2d>& points, const GkGeVector2d& start, const GkGeVector2d& end,
                          const GkGeTol& tol);
  virtual bool purgeFitData();
  virtual GkGe_NurbCurve2dImpl& addKnot(double parameter);
  virtual GkGe_NurbCurve2dImpl& insertKnot(double parameter);
  virtual GkGe_NurbCurve2dImpl& setWeightAt(int index, double weight);
  /// Not implemented.
  virtual GkGe_NurbCurve2dImpl& setEvalMode(int mode);
  virtual GkGe_NurbCurve2dImpl& joinWith(const GkGe_NurbCurve2dImpl& other);
  virtual GkGe_NurbCurve2dImpl& trimByParams(double from, double to);
  virtual GkGe_NurbCurve2dImpl& makeRational(double weight);
  virtual GkGe_NurbCurve2dImpl& makeClosed();
  /// Not implemented (the 3D curve closes itself instead).
  virtual GkGe_NurbCurve2dImpl& makePeriodic();
  virtual GkGe_NurbCurve2dImpl& makeNonPeriodic();
  virtual GkGe_NurbCurve2dImpl& makeOpen();
  virtual GkGe_NurbCurve2dImpl& elevateDegree(int amount);
  /// The crossings with the whole line supporting `line` (overlaps not reported): `points` and `params` (when
  /// given) are resized to their count and filled in curve order. True when there is at least one; false without a
  /// curve or for a line without direction.
  virtual bool intersectWith(const GkGeLinearEnt2d& line, GkArray<GkGePoint2d>& points, const GkGeTol& tol,
                             GkArray<double>* params) const;

 private:
  struct Release {
    void operator()(GkGe_NurbCurve3dImpl* curve) const noexcept { curve->destroy(); }
  };
  std::unique_ptr<GkGe_NurbCurve3dImpl, Release> curve_;
};
