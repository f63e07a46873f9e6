#pragma once

// The exported 2D NURBS curve: a rational B-spline given by its definition (degree, knots, control points, weights)
// or built through fit points. Its parameter is the knots': from knot[degree] to knot[number of control points].
//
// Beside the curve the handle keeps the fit data last given to setFitData (points, end tangents, tolerance, closed
// flag). That record is only remembered, returned by getFitData and transformed with the curve; no curve operation
// reads it, and setting a definition leaves it as it was.
//
// The curve queries of ZqGeCurve2d answer for NURBS curves too: evaluation, parameters and lengths from the kernel,
// distanceTo and closestPointTo through the curve engine. Bad data raises a GkError (kGeInvalidNurbsData, 144) and
// leaves the previous curve whole. The engine limits a curve to 1640 knots and degree 9.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqArray.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGeSplineEnt2d.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector2d.h>

#include <memory>

class ZqGeNurbCurve2dImp;

class KVGE_API ZqGeNurbCurve2d : public ZqGeSplineEnt2d {
 public:
  /// An empty curve (no control points) and empty fit data.
  ZqGeNurbCurve2d();
  /// Takes over `kernelCurve`, a kernel NURBS handle made on the heap (null: a new empty one); empty fit data.
  explicit ZqGeNurbCurve2d(void* kernelCurve);
  /// A copy of the curve and of its fit data.
  ZqGeNurbCurve2d(const ZqGeNurbCurve2d& other);
  ~ZqGeNurbCurve2d() override;

  /// The curve by the entity rule, and the fit data in every case (nothing for the curve itself).
  ZqGeNurbCurve2d& operator=(const ZqGeNurbCurve2d& other);

  /// Maps the curve and its fit data through `matrix`: fit points as points, tangents by the linear part only. A
  /// kernel error reaches the caller and leaves the fit data as it was.
  ZqGeNurbCurve2d& transformBy(const ZqGeMatrix2d& matrix);

  /// The definition, appended to the three arrays (they are not emptied first): degree, flags, knots, control
  /// points, weights (none when not rational) and the knot tolerance (1e-9). A curve without data gives degree 0.
  void getDefinitionData(int& degree, bool& rational, bool& periodic, ZqArray<double>& knots,
                         ZqArray<ZqGePoint2d>& controlPoints, ZqArray<double>& weights, double& knotTolerance) const;

  /// Sets the curve from its definition; the fit data stays as it was. For n control points: n + degree + 1 knots,
  /// or n knots (the ends are then clamped, knots 1 .. degree - 1 unused), or, with `periodic`, n + 1 knots that
  /// wrap round. `weights` empty, or one positive weight per control point. Bad data (a negative degree, too few
  /// points, decreasing or non-finite values, knots that span more than the largest double (once wrapped round, for
  /// a periodic curve), counts that do not fit) raises kGeInvalidNurbsData and changes nothing.
  ZqGeNurbCurve2d& set(int degree, const ZqArray<double>& knots, const ZqArray<ZqGePoint2d>& controlPoints,
                       const ZqArray<double>& weights, bool periodic);
  /// Sets a curve with `points` as its control points: degree min(n - 1, 3) on uniform knots, clamped for an open
  /// list and periodic when the last point repeats the first (within 1e-11 relative; it is then dropped). False,
  /// nothing changed, for fewer than three points (three distinct ones when closed) or a non-finite point.
  bool set(const ZqArray<ZqGePoint2d>& points);

  /// Stores the fit data and, with `rebuild`, first replaces the curve by the cubic through the points at
  /// chord-length parameters: points within fitTolerance.equalPoint() (at least 1e-9) of the previous kept one are
  /// skipped; a tangent longer than 1e-9 fixes its end's direction and speed; a closed curve returns to its first
  /// point with matching tangents (the periodic cubic's). When the cubic cannot be made (fewer than two distinct
  /// points, three when closed, more than 1638 distinct points, or non-finite data) neither the curve nor the fit
  /// data changes, and nothing is said. A cubic that would miss its own points (end tangents so long that the
  /// rounding of the control points they drive out passes the tolerance) is refused with kGeInvalidInput, the curve
  /// and the fit data unchanged. Without `rebuild` the curve is not touched.
  ZqGeNurbCurve2d& setFitData(const ZqArray<ZqGePoint2d>& fitPoints, const ZqGeVector2d& startTangent,
                              const ZqGeVector2d& endTangent, const ZqGeTol& fitTolerance = ZqGeContext::gTol,
                              bool closed = false, bool rebuild = true);
  /// The fit data: `fitPoints` replaced by the stored points, both members of `fitTolerance` the stored tolerance,
  /// `tangentsDefined` whether both tangents have a length, and the tangents. True when more than one fit point is
  /// stored. A new curve answers false with no points and tolerance 1e-11.
  bool getFitData(ZqArray<ZqGePoint2d>& fitPoints, ZqGeTol& fitTolerance, bool& tangentsDefined,
                  ZqGeVector2d& startTangent, ZqGeVector2d& endTangent) const;

 private:
  friend class ZqGeNurbCurve2dImp;  // the library's access to the fit data

  std::unique_ptr<ZqGeNurbCurve2dImp> fitData_;
};
