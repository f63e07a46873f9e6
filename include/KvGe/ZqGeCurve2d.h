#pragma once

// The root of the exported 2D curves. It makes no holder of its own: the concrete curve classes install theirs.
//
// The queries below answer segments, circular and elliptical arcs and polylines with the library's curve engine, and
// every other kind (lines, rays, NURBS curves) with the kernel object in the holder; NURBS curves answer
// closestPointTo and distanceTo with the engine too. Each query says which, where the two differ. On the engine path:
// - a circular arc runs counter-clockwise whatever its own sense: its parameter is the angle from the x axis,
//   from its counter-clockwise start angle s in [0, 2 pi) to s + its sweep (a clockwise arc thus starts at its own
//   end point), and its start and end points follow that direction;
// - a segment runs over [0, 1], an elliptical arc over its angles, a polyline as ZqGePolyline2d describes.
// A flag `ok` is set to false first and to true only on success; a failed query returns the zero value named.
// No query throws, except when memory runs out: std::bad_alloc, or GkError with code 9 from the kernel.
//
// What never succeeds, and says so by its flag: closestPointTo and getFirstDeriv of lines and rays (the kernel has
// neither for them), paramOfDis of elliptical arcs that are not circles, and getPointAtDist_NurbCurve2d.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqArray.h>
#include <KvGe/ZqGeBoundBlock2d.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeEntity2d.h>
#include <KvGe/ZqGeInterval.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector2d.h>

class KVGE_API ZqGeCurve2d : public ZqGeEntity2d {
 public:
  ~ZqGeCurve2d() override;

  /// The entity rule: the geometry is copied when both have the same id; nothing happens otherwise.
  ZqGeCurve2d& operator=(const ZqGeCurve2d& other);

  /// The point at parameter `t`; (0, 0) on failure (a t outside a polyline, a NURBS curve without data).
  /// Exact for segments and arcs.
  ZqGePoint2d evalPoint(double t, bool* ok = nullptr) const;
  /// The parameter of the foot of `point` on the curve. Engine path: the foot is not clamped to the ends, so a point
  /// beyond an end of a segment gives the parameter of its foot on the extended line (below 0 or above 1) with the
  /// flag false; an arc gives the angle past the nearer end, likewise with the flag false. `tol` is not used.
  double paramOf(const ZqGePoint2d& point, const ZqGeTol& tol = ZqGeContext::gTol, bool* ok = nullptr) const;
  /// Engine path: the length along the curve from its start to the foot of `point` (not the distance to it: a
  /// point beside the middle of a segment of length 10 gives 5). Lines and rays: the distance from the point to
  /// them. 0 with the flag false when there is no foot. `tol` is not used.
  double distanceTo(const ZqGePoint2d& point, const ZqGeTol& tol = ZqGeContext::gTol, bool* ok = nullptr) const;
  /// The parameter at length `s` along the curve from its start; segments, circular arcs and polylines
  /// extrapolate beyond the ends. Only the engine path answers: lines, rays, NURBS curves and elliptical arcs that
  /// are not circles give 0 with the flag false.
  double paramOfDis(double s, bool* ok = nullptr) const;
  /// The length along the curve from its start to parameter `t`. On a segment t must lie in [0, 1].
  double distanceOfParam(double t, bool* ok = nullptr) const;
  /// The derivative with respect to the parameter at `t`; (0, 0) on failure. Lines and rays always fail.
  ZqGeVector2d getFirstDeriv(double t, bool* ok = nullptr) const;
  /// The point of the curve nearest to `point`, ends included; (0, 0) on failure. Lines and rays always fail.
  /// `tol` is not used.
  ZqGePoint2d closestPointTo(const ZqGePoint2d& point, const ZqGeTol& tol = ZqGeContext::gTol,
                             bool* ok = nullptr) const;
  /// The start point, when the curve has one (a counter-clockwise arc's: see above). False, `point` untouched,
  /// otherwise.
  bool hasStartPoint(ZqGePoint2d& point) const;
  /// The end point, likewise.
  bool hasEndPoint(ZqGePoint2d& point) const;
  /// Writes the parameter bounds into `interval`. Engine path: the bounds only, the interval's bounded flags keep
  /// their values. Kernel path: the kernel's interval, flags included; both bounds 0 on failure.
  void getInterval(ZqGeInterval& interval) const;
  /// Whether `point` lies on the curve within tol.equalPoint(). Lines and rays use the kernel's test with `tol`;
  /// the other kinds compare `point` with the closest point, within no less than a few roundings of their
  /// coordinates.
  bool isOn(const ZqGePoint2d& point, const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// The point at length `s` along a NURBS curve. The library has no arc-length inverse for NURBS curves: always
  /// false, `point` untouched.
  KVGE_FIXED_RESULT("always false")
  bool getPointAtDist_NurbCurve2d(double s, ZqGePoint2d& point) const;

  /// The kernel's point at `t`. Kernel errors (GkError) reach the caller.
  ZqGePoint2d InnerEvalPoint(double t) const;
  /// The kernel's parameter interval; both bounds 0 when the kernel fails.
  void InnerGetInterval(ZqGeInterval& interval) const;
  /// Appends the kernel's sample points over [from, to], within `approxEps` of the curve, and their parameters.
  /// When the kernel fails nothing is appended.
  void InnerGetSamplePoints(double from, double to, double approxEps, ZqArray<ZqGePoint2d>& points,
                            ZqArray<double>& params) const;
  /// The same over the whole interval.
  void InnerGetSamplePoints(double approxEps, ZqArray<ZqGePoint2d>& points, ZqArray<double>& params) const;

  /// The axis-aligned box of the curve: exact for segments, circular and elliptical arcs and polylines (the union
  /// of their pieces' boxes); from samples for NURBS curves; the default box for lines and rays.
  ZqGeBoundBlock2d orthoBoundBlock() const;

 protected:
  /// No holder: the concrete class installs one.
  ZqGeCurve2d() noexcept;
  /// Takes over `imp`.
  explicit ZqGeCurve2d(std::unique_ptr<ZqGeEntity2dImp> imp) noexcept;
  /// A copy of whatever holder `other` has.
  ZqGeCurve2d(const ZqGeCurve2d& other);
};
