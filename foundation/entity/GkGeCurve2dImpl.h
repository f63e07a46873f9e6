#pragma once

// The base of every 2D curve implementation. It fixes the order of the curve operations and answers, where a
// concrete class has no closed form, with generic bodies built on the class's own interval, evaluation and sampling:
// point-on-curve tests, closedness, length by chord sums, parameter at a length and sampling by count. Every other
// operation reports that it is not implemented (GkGeNotImplemented.h), naming this class.
//
// Where the definitions live: the destructor (the key function, so the virtual table too) and the few members that
// need concrete curve classes (the closest points through a point on a curve, the linearity and area through a
// polyline approximation, and the bound-block reports, which return a bound block) are defined in
// curves/2d/GkGeCurve2dImplApproximations.cpp. Everything else is in GkGeCurve2dImpl.cpp.
//
// Parameters: each class has its own (lines: point + t * direction; arcs: the angle swept from the start; polylines:
// arc length). A sample is a point of the curve; "from == to" asks a sampling operation for the whole curve.

#include <vector>

#include "foundation/entity/GkGeEntity2dImpl.h"
#include "foundation/values/GkGeInterval.h"
#include "platform/GkArray.h"

class GkGeBoundBlock2d;
class GkGeCurve2d;
class GkGeEntity2d;
class GkGeLine2d;
class GkGePointOnCurve2d;

class GkGeCurve2dImpl : public GkGeEntity2dImpl {
 public:
  GkGeCurve2dImpl() = default;
  GkGeCurve2dImpl(const GkGeCurve2dImpl&) = default;
  GkGeCurve2dImpl& operator=(const GkGeCurve2dImpl&) = default;

  /// Defined in curves/2d/GkGeCurve2dImplApproximations.cpp.
  ~GkGeCurve2dImpl() override;

  /// kCurve2d, else the root's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  /// kCurve2d.
  ZqGe::EntityId type() const override;
  /// Not implemented here; null if the error function returns.
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// False unless a concrete class says otherwise.
  bool isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const override;
  /// `isOn(point, parameter, tol)` with a parameter that is then dropped.
  bool isOn(const GkGePoint2d& point, const GkGeTol& tol) const override;

  /// The parameter interval, and the points at its two ends. Not implemented here.
  virtual void getInterval(GkGeInterval& interval, GkGePoint2d& start, GkGePoint2d& end) const;
  /// The parameter interval; the interval's tolerance is left as the caller made it. Not implemented here.
  virtual void getInterval(GkGeInterval& interval) const;
  /// Runs the curve the other way (each class says how its parameters change). Not implemented here.
  virtual GkGeCurve2dImpl& reverseParam();
  /// Restricts the curve to `interval`; true when it could. Not implemented here.
  virtual bool setInterval(const GkGeInterval& interval);
  /// Restores the class's natural interval. Not implemented here.
  virtual bool setInterval();
  /// The smallest distance between the two curves. Not implemented here.
  virtual double distanceTo(const GkGeCurve2d& other, const GkGeTol& tol) const;
  /// The smallest distance from `point` to the curve. Not implemented here.
  virtual double distanceTo(const GkGePoint2d& point, const GkGeTol& tol) const;
  /// The point of this curve nearest to `other`; `pointOnOther` gets the matching point of `other`. Generic: through
  /// `getClosestPointTo(other, ...)`, so it works wherever that is implemented (no 2D class does so yet).
  virtual GkGePoint2d closestPointTo(const GkGeCurve2d& other, GkGePoint2d& pointOnOther, const GkGeTol& tol) const;
  /// The point of the curve nearest to `point`. Generic: through `getClosestPointTo(point, ...)`.
  virtual GkGePoint2d closestPointTo(const GkGePoint2d& point, const GkGeTol& tol) const;
  /// The nearest points of the two curves, as parameters stored in the two point-on-curve objects. Not
  /// implemented here.
  virtual void getClosestPointTo(const GkGeCurve2d& other, GkGePointOnCurve2d& pointOnThis,
                                 GkGePointOnCurve2d& pointOnOther, const GkGeTol& tol) const;
  /// The nearest point to `point`, as a parameter stored in `pointOnCurve`. Not implemented here.
  virtual void getClosestPointTo(const GkGePoint2d& point, GkGePointOnCurve2d& pointOnCurve, const GkGeTol& tol) const;
  /// The foot of a normal through `point`. Not implemented here.
  virtual bool getNormalPoint(const GkGePoint2d& point, GkGePointOnCurve2d& pointOnCurve, const GkGeTol& tol) const;
  /// True when `parameter` lies in the interval (bounds widened by 1e-12 whatever `tol` is); an unbounded end
  /// admits everything.
  virtual bool isOn(double parameter, const GkGeTol& tol) const;
  /// True when `point` lies on the curve within `tol`; `parameter` gets `paramOf(point)`. A kGeInvalidInput error
  /// from `paramOf` answers false and leaves `parameter` alone; other errors pass on.
  virtual bool isOn(const GkGePoint2d& point, double& parameter, const GkGeTol& tol) const;
  /// The parameter of `point`, which should lie on the curve. Not implemented here.
  virtual double paramOf(const GkGePoint2d& point, const GkGeTol& tol) const;
  /// Offset curves at `distance`; new handles the caller owns are appended to `offsetCurves`. Not implemented here.
  virtual void getTrimmedOffset(double distance, std::vector<GkGeCurve2d*>& offsetCurves, int extensionType,
                                const GkGeTol& tol) const;
  /// True when both ends exist and coincide within `tol`.
  virtual bool isClosed(const GkGeTol& tol) const;
  /// True when the curve repeats with `period`. Not implemented here.
  virtual bool isPeriodic(double& period) const;
  /// True when the curve is straight within `tol`; `line` then gets its supporting line. Generic: a polyline
  /// through the curve's samples (approximation tolerance tol.equalPoint) is asked; an unbounded curve raises
  /// kGeInvalidInput there.
  virtual bool isLinear(GkGeLine2d& line, const GkGeTol& tol) const;
  /// The length of the whole curve; `tol` is a distance. Generic: `length(lower, upper, tol)`; an unbounded curve
  /// gets the not-implemented report (and, if the error function returns, the length over the stored bounds).
  virtual double length(double tol) const;
  /// The length from `from` to `to`. Generic: the chord sum of the class's samples at approximation tolerance 0
  /// (as fine as the class samples then); 0 when from == to. `tol` is not used.
  virtual double length(double from, double to, double tol) const;
  /// The parameter at distance `length` along the curve from `datum`, forwards (towards the upper bound) or
  /// backwards. Generic: walks the chords of the samples and interpolates within the chord that reaches `length`.
  /// Beyond the end: forwards the upper bound; backwards the lower bound when the sampled length falls short by at
  /// most tol.equalPoint, else kGeInvalidInput.
  virtual double paramAtLength(double datum, double length, bool positiveDirection, const GkGeTol& tol) const;
  /// The area between the curve from `from` to `to` and the chord joining those points, or of the whole closed
  /// figure when from == to (within tol.equalPoint) or when a closed curve is asked for its whole interval. Generic:
  /// the polygon through the samples at approximation tolerance tol.equalPoint: of the whole curve for the whole
  /// figure, of [from, to] alone for a piece. False when the area cannot be had (from > to for a piece); an
  /// unbounded curve raises kGeInvalidInput (false if the error function returns).
  virtual bool area(double from, double to, double& value, const GkGeTol& tol) const;
  /// Whether the curve degenerates, and to what kind. Not implemented here.
  virtual bool isDegenerate(ZqGe::EntityId& degenerateType, const GkGeTol& tol) const;
  /// Whether the curve degenerates; a new entity the caller owns describes what to. Not implemented here.
  virtual bool isDegenerate(GkGeEntity2d*& degenerateEntity, const GkGeTol& tol) const;
  /// The two pieces on either side of `parameter`, as new handles the caller owns. Not implemented here.
  virtual void getSplitCurves(double parameter, GkGeCurve2d*& piece1, GkGeCurve2d*& piece2) const;
  /// The simple curves the curve is made of, appended as new handles; `newExplodedCurves` flags which of them the
  /// caller owns; `interval` (or null) restricts the range. Not implemented here.
  virtual bool explode(std::vector<GkGeCurve2d*>& explodedCurves, std::vector<int>& newExplodedCurves,
                       const GkGeInterval* interval) const;
  /// Refines the approximate nearest points of two curves near the given ones, within the optional intervals. Not
  /// implemented here.
  virtual void getLocalClosestPoints(const GkGeCurve2d& other, GkGePointOnCurve2d& approxOnThis,
                                     GkGePointOnCurve2d& approxOnOther, const GkGeInterval* intervalOnThis,
                                     const GkGeInterval* intervalOnOther, const GkGeTol& tol) const;
  /// Refines the approximate nearest point to `point` near the given one. Not implemented here.
  virtual void getLocalClosestPoints(const GkGePoint2d& point, GkGePointOnCurve2d& approxOnCurve,
                                     const GkGeInterval* interval, const GkGeTol& tol) const;
  /// A block that contains the piece over `range` / the whole curve. Not implemented here: a default block if the
  /// error function returns.
  virtual GkGeBoundBlock2d boundBlock(const GkGeInterval& range) const;
  virtual GkGeBoundBlock2d boundBlock() const;
  /// An axis-aligned block that contains the piece over `range` / the whole curve. Not implemented here: a default
  /// block if the error function returns.
  virtual GkGeBoundBlock2d orthoBoundBlock(const GkGeInterval& range) const;
  virtual GkGeBoundBlock2d orthoBoundBlock() const;
  /// The start / end point, when the curve has one. Not implemented here.
  virtual bool hasStartPoint(GkGePoint2d& point) const;
  virtual bool hasEndPoint(GkGePoint2d& point) const;
  /// The point at `parameter`; `derivatives` gets the first `derivativeCount` derivatives. Not implemented here.
  virtual GkGePoint2d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector2d>& derivatives) const;
  /// The point at `parameter`. Generic: `evalPoint(parameter, 0, derivatives)`.
  virtual GkGePoint2d evalPoint(double parameter) const;
  /// Empties `points` (and `parameters` when given), then `appendSamples` with the same arguments.
  virtual void getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                               GkArray<double>* parameters) const;
  /// Empties `points`, then `appendSamplesByCount`.
  virtual void getSamplePoints(int count, GkArray<GkGePoint2d>& points) const;
  /// Empties both arrays, then `appendSamples` with the same arguments.
  virtual void getSamplePoints(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                               GkArray<double>& parameters) const;
  /// Appends `count` points evenly spaced in parameter over the bounded interval, both ends included; a closed curve
  /// leaves out its end (count - 1 points). Nothing for an unbounded interval or count < 2.
  virtual void appendSamplesByCount(int count, GkArray<GkGePoint2d>& points) const;
  /// Appends samples from `from` to `to` (from == to: the whole curve), spaced so that the chords stay within
  /// `approxEps` of the curve (each class says how it treats 0), and their parameters when `parameters` is given.
  /// Nothing is emptied first. Every concrete curve class supplies this.
  virtual void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                             GkArray<double>* parameters) const = 0;
};
