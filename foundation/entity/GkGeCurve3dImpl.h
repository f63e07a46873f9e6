#pragma once

// The base of every 3D curve implementation. It fixes the order of the curve operations and answers, where a
// concrete class has no closed form, with generic bodies built on the class's own interval, evaluation and
// sampling: point-on-curve tests, closedness, distance and closest point over sampled chords, length by chord sums,
// parameter at a length, adaptive and counted sampling, and (on the curve's samples taken as a chain of points)
// linearity, planarity, area, the axis-aligned box and a curve/curve intersection fallback. Every other operation
// reports that it is not implemented (GkGeNotImplemented.h), naming this class.
//
// Where the definitions live: the destructor (the key function, so the virtual table too) and the members that
// build concrete curves (the closest points, which measure against segments and points on curves; linearity,
// planarity, coplanarity, area and the axis-aligned box, which build lines, planes and blocks; the intersection
// fallback) are defined in curves/3d/GkGeCurve3dImplApproximations.cpp, so that the foundation never refers to the
// curve classes. Everything else is in GkGeCurve3dImpl.cpp. Do not make objects of this tree in foundation code.
//
// Parameters: each class has its own (lines: point + t * direction; arcs: angles; polylines: arc length). Intervals
// that these bodies build carry the kernel's tolerance 1e-12. Where a body needs a tolerance its caller does not
// give, it takes GkGeContext::gTol.

#include <vector>

#include "foundation/entity/GkGeEntity3dImpl.h"
#include "foundation/values/GkGeInterval.h"
#include "platform/GkArray.h"

class GkGeBoundBlock3d;
class GkGeCurve3d;
class GkGeEntity3d;
class GkGeLine3d;
class GkGePlane;
class GkGePointOnCurve3d;

class GkGeCurve3dImpl : public GkGeEntity3dImpl {
 public:
  GkGeCurve3dImpl() = default;
  GkGeCurve3dImpl(const GkGeCurve3dImpl&) = default;
  GkGeCurve3dImpl& operator=(const GkGeCurve3dImpl&) = default;
  /// Defined in curves/3d/GkGeCurve3dImplApproximations.cpp.
  ~GkGeCurve3dImpl() override;

  /// kCurve3d, else the root's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  /// kCurve3d.
  ZqGe::EntityId type() const override;
  /// Not implemented here (null if the error function returns).
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// `isOn(point, parameter, tol)` with a parameter that is then dropped.
  bool isOn(const GkGePoint3d& point, const GkGeTol& tol) const override;

  /// The parameter interval and the points at its ends. Not implemented here.
  virtual void getInterval(GkGeInterval& interval, GkGePoint3d& start, GkGePoint3d& end) const;
  /// The parameter interval; its tolerance is left as the caller made it. Not implemented here.
  virtual void getInterval(GkGeInterval& interval) const;
  /// Runs the curve the other way (each class says how its parameters change). Not implemented here.
  virtual GkGeCurve3dImpl& reverseParam();
  /// Restricts the curve to `interval`; true when it could. Not implemented here.
  virtual bool setInterval(const GkGeInterval& interval);
  /// Restores the class's natural interval. Not implemented here.
  virtual bool setInterval();
  /// The smallest distance between the two curves. Not implemented here.
  virtual double distanceTo(const GkGeCurve3d& other, const GkGeTol& tol) const;
  /// The distance from `point` to `closestPointTo(point, tol)`, so as accurate as that.
  virtual double distanceTo(const GkGePoint3d& point, const GkGeTol& tol) const;
  /// The point of this curve nearest to `other`; `pointOnOther` gets the matching point of `other`. Generic:
  /// through `getClosestPointTo(other, ...)`, so it works wherever that does. Defined in
  /// curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual GkGePoint3d closestPointTo(const GkGeCurve3d& other, GkGePoint3d& pointOnOther, const GkGeTol& tol) const;
  /// The point of the curve nearest to `point`. Generic: the nearest point of the chords between the samples at
  /// approximation tolerance tol.equalPoint (the first of equally near candidates); a curve that samples to one
  /// point gives that point. An unbounded curve gets the not-implemented report, a curve without samples
  /// kGeSingularMatrix ((0, 0, 0) if the error function returns). Defined in
  /// curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual GkGePoint3d closestPointTo(const GkGePoint3d& point, const GkGeTol& tol) const;
  /// The nearest points of the two curves, as parameters stored in the two point-on-curve objects. Not
  /// implemented here.
  virtual void getClosestPointTo(const GkGeCurve3d& other, GkGePointOnCurve3d& pointOnThis,
                                 GkGePointOnCurve3d& pointOnOther, const GkGeTol& tol) const;
  /// The nearest point to `point`, as a parameter stored in `pointOnCurve`. Not implemented here.
  virtual void getClosestPointTo(const GkGePoint3d& point, GkGePointOnCurve3d& pointOnCurve, const GkGeTol& tol) const;
  /// The nearest points seen along `direction` (the distance across it). Generic: through
  /// `getProjClosestPointTo(other, ...)`. Defined in curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual GkGePoint3d projClosestPointTo(const GkGeCurve3d& other, const GkGeVector3d& direction,
                                         GkGePoint3d& pointOnOther, const GkGeTol& tol) const;
  /// The nearest point to `point` seen along `direction`. Generic: through `getProjClosestPointTo(point, ...)`.
  /// Defined in curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual GkGePoint3d projClosestPointTo(const GkGePoint3d& point, const GkGeVector3d& direction,
                                         const GkGeTol& tol) const;
  /// The parameters of the nearest points seen along `direction`. Not implemented here.
  virtual void getProjClosestPointTo(const GkGeCurve3d& other, const GkGeVector3d& direction,
                                     GkGePointOnCurve3d& pointOnThis, GkGePointOnCurve3d& pointOnOther,
                                     const GkGeTol& tol) const;
  virtual void getProjClosestPointTo(const GkGePoint3d& point, const GkGeVector3d& direction,
                                     GkGePointOnCurve3d& pointOnCurve, const GkGeTol& tol) const;
  /// The foot of a normal through `point`. Not implemented here.
  virtual bool getNormalPoint(const GkGePoint3d& point, GkGePointOnCurve3d& pointOnCurve, const GkGeTol& tol) const;
  /// A block that contains the piece over `range` / the whole curve, written into `block`. Not implemented here
  /// (`block` untouched).
  virtual void boundBlock(const GkGeInterval& range, GkGeBoundBlock3d& block) const;
  virtual void boundBlock(GkGeBoundBlock3d& block) const;
  /// An axis-aligned block that contains the piece over `range`. Not implemented here.
  virtual void orthoBoundBlock(const GkGeInterval& range, GkGeBoundBlock3d& block) const;
  /// An axis-aligned block that contains the whole bounded curve. Generic: the box of its finest samples; an
  /// unbounded curve raises kGeInvalidInput.
  /// Defined in curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual void orthoBoundBlock(GkGeBoundBlock3d& block) const;
  /// The curve projected onto `plane` along `direction`, as a new entity the caller owns. Not implemented here.
  [[nodiscard]] virtual GkGeEntity3d* project(const GkGePlane& plane, const GkGeVector3d& direction,
                                              const GkGeTol& tol) const;
  /// The curve projected onto `plane` along its normal, as a new entity the caller owns. Not implemented here.
  [[nodiscard]] virtual GkGeEntity3d* orthoProject(const GkGePlane& plane, const GkGeTol& tol) const;
  /// True when `parameter` lies on the curve. Not implemented here.
  virtual bool isOn(double parameter, const GkGeTol& tol) const;
  /// True when `point` lies on the curve within `tol`: it equals an end point, or its parameter (`paramOf` with
  /// GkGeContext::gTol, written to `parameter` first) is on the curve and evaluates to the point within tol.
  virtual bool isOn(const GkGePoint3d& point, double& parameter, const GkGeTol& tol) const;
  /// The parameter of `point`, which should lie on the curve. Not implemented here.
  virtual double paramOf(const GkGePoint3d& point, const GkGeTol& tol) const;
  /// Offset curves at `distance` in the plane with normal `planeNormal`; new handles the caller owns are appended to
  /// `offsetCurves`. Not implemented here.
  virtual void getTrimmedOffset(double distance, const GkGeVector3d& planeNormal,
                                std::vector<GkGeCurve3d*>& offsetCurves, int extensionType, const GkGeTol& tol) const;
  /// True when both ends exist and coincide within `tol`; a curve without one of them is open.
  virtual bool isClosed(const GkGeTol& tol) const;
  /// True when the curve lies in a plane within `tol`; `plane` then gets one that contains it (for a straight
  /// curve, a plane through it). Generic: the samples at tol.equalPoint decide (every one is tested). Defined in
  /// curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual bool isPlanar(GkGePlane& plane, const GkGeTol& tol) const;
  /// True when the curve is straight within `tol`; `line` then gets its supporting line. Generic: the samples
  /// at tol.equalPoint decide. Defined in curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual bool isLinear(GkGeLine3d& line, const GkGeTol& tol) const;
  /// True when both curves lie in one plane within `tol`; `plane` then gets it. A straight curve is tested against
  /// the other's plane; two straight curves are coplanar unless they are skew. Defined in
  /// curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual bool isCoplanarWith(const GkGeCurve3d& other, GkGePlane& plane, const GkGeTol& tol) const;
  /// True when the curve repeats with `period`. Not implemented here.
  virtual bool isPeriodic(double& period) const;
  /// The length of the whole curve. Generic: `length(lower, upper, tol)`; an unbounded curve gets the
  /// not-implemented report.
  virtual double length(double tol) const;
  /// The length from `from` to `to`: the chord sum of the class's finest adaptive samples (tol is not used); 0 for a
  /// piece that samples to fewer than two points.
  virtual double length(double from, double to, double tol) const;
  /// The parameter at distance `length` along the curve from `datum`, forwards (towards the upper bound) or
  /// backwards, interpolated linearly within the sampled chord that reaches it. Beyond the end: forwards the upper
  /// bound; backwards the lower bound when the sampled length falls short by at most `tol`, else kGeInvalidInput.
  virtual double paramAtLength(double datum, double length, bool positiveDirection, double tol) const;
  /// The area of the planar figure between the curve from `from` to `to` and its chord (from == to: the whole
  /// figure), from the samples at tol.equalPoint; for a closed curve the ends of its interval stand for the whole
  /// loop. False for from > to and for a figure that is not planar. Defined in
  /// curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual bool area(double from, double to, double& value, const GkGeTol& tol) const;
  /// Whether the curve degenerates, and to what kind / to what entity (new, the caller owns it). Not implemented
  /// here.
  virtual bool isDegenerate(ZqGe::EntityId& degenerateType, const GkGeTol& tol) const;
  virtual bool isDegenerate(GkGeEntity3d*& degenerateEntity, const GkGeTol& tol) const;
  /// The two pieces on either side of `parameter`, as new handles the caller owns. Not implemented here.
  virtual void getSplitCurves(double parameter, GkGeCurve3d*& piece1, GkGeCurve3d*& piece2) const;
  /// The simple curves the curve is made of, appended as new handles; `newExplodedCurves` flags which of them the
  /// caller owns; `interval` (or null) restricts the range. Not implemented here.
  virtual bool explode(std::vector<GkGeCurve3d*>& explodedCurves, std::vector<int>& newExplodedCurves,
                       const GkGeInterval* interval) const;
  /// Refines approximate nearest points near the given ones, within the optional intervals. Not implemented here.
  virtual void getLocalClosestPoints(const GkGeCurve3d& other, GkGePointOnCurve3d& approxOnThis,
                                     GkGePointOnCurve3d& approxOnOther, const GkGeInterval* intervalOnThis,
                                     const GkGeInterval* intervalOnOther, const GkGeTol& tol) const;
  virtual void getLocalClosestPoints(const GkGePoint3d& point, GkGePointOnCurve3d& approxOnCurve,
                                     const GkGeInterval* interval, const GkGeTol& tol) const;
  /// The start / end point, when the curve has one. Not implemented here.
  virtual bool hasStartPoint(GkGePoint3d& point) const;
  virtual bool hasEndPoint(GkGePoint3d& point) const;
  /// The point at `parameter`; `derivatives` gets the first `derivativeCount` derivatives. Not implemented here.
  virtual GkGePoint3d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives) const;
  /// The point at `parameter`: `evalPoint(parameter, 0, derivatives)`.
  virtual GkGePoint3d evalPoint(double parameter) const;
  /// Samples over `interval` (null: the curve's own); an interval unbounded at either end only empties the outputs.
  virtual void getSamplePoints(const GkGeInterval* interval, double approxEps, GkArray<GkGePoint3d>& points,
                               GkArray<double>* parameters) const;
  /// Empties the outputs, then `appendSamples(from, to, ...)`.
  virtual void getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                               GkArray<double>* parameters) const;
  /// Empties both, then `appendSamplesByCount`.
  virtual void getSamplePoints(int count, GkArray<GkGePoint3d>& points, GkArray<double>& parameters) const;
  /// Empties `points`, then `appendSamplesByCount` without parameters.
  virtual void getSamplePoints(int count, GkArray<GkGePoint3d>& points) const;
  /// Empties both, then `appendSamples(from, to, ...)`.
  virtual void getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                               GkArray<double>& parameters) const;
  /// Appends samples over `interval` (null: the curve's own); nothing for an interval unbounded at either end.
  virtual void appendSamples(const GkGeInterval* interval, double approxEps, GkArray<GkGePoint3d>& points,
                             GkArray<double>* parameters) const;
  /// Appends `count` points evenly spaced in parameter over the bounded interval, both ends included (a closed curve
  /// leaves out its end, so count - 1 points), and their parameters when asked. Nothing for an unbounded interval
  /// or count < 1; one point (the start) for count 1.
  virtual void appendSamplesByCount(int count, GkArray<GkGePoint3d>& points, GkArray<double>* parameters) const;
  /// Appends adaptive samples from `from` to `to`, both ends included even when they are equal, refined until each
  /// piece is flat within `approxEps` (0 means 1e-15) or 20 halvings deep, so at most 2^21 + 1 points. Points come
  /// in increasing parameter order. Non-finite ends raise kGeInvalidInput and append nothing.
  virtual void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                             GkArray<double>* parameters) const;
  /// The intersections with `other`, appended to the arrays. The pair routines that the library installs at
  /// start-up answer first for the kinds they know (see curves/3d/GkGeCurvePairDispatch3d.h). Otherwise the generic
  /// fallback crosses the chords between the two curves' samples at tol.equalPoint (a crossing at a shared sample
  /// once) and appends each point with its parameter on each curve; false with nothing written when nothing crosses
  /// or either curve samples to fewer than two points. The overlap arrays are not written (collinear chords do not
  /// cross). Defined in curves/3d/GkGeCurve3dImplApproximations.cpp.
  virtual bool intersectWith(const GkGeCurve3d& other, GkArray<GkGePoint3d>& points, GkArray<double>& paramsOnThis,
                             GkArray<double>& paramsOnOther, GkArray<GkGeInterval>& overlapsOnThis,
                             GkArray<GkGeInterval>& overlapsOnOther, const GkGeTol& tol) const;

  /// The interval through `getInterval`, with the kernel's interval tolerance.
  GkGeInterval interval() const;
};
