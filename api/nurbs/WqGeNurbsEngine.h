#pragma once

// The bridges between the exported 2D NURBS curve and the curve engine's B-splines: a curve whose control points are
// given points, a cubic through fit points, and the engine form of a kernel NURBS curve for the curve queries.
// Internal to the exported classes. None of them throws but std::bad_alloc; failures are answers.

#include <KvGe/ZqArray.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <memory>
#include <vector>

class CNURBS;
class WqGeCurve2d;
class ZqGeCurve2d;

namespace WqGeNurbsEngine {

/// The definition of a curve that uses `points` as its control points: degree min(n - 1, 3) on uniform knots,
/// clamped for an open list, periodic when the last point repeats the first (within 1e-11 relative per
/// coordinate; that point is then dropped). `degree` and `closed` get the engine's choice, the control points are
/// appended to `controlPoints` (z = 0) and the knots to `knots`: n + degree + 1 of them for an open curve, n + 1
/// (the periodic knots, for a periodic definition) for a closed one. False, nothing written, when fewer than three
/// control points remain or a point is not finite.
bool buildFromPoints(const ZqArray<ZqGePoint2d>& points, int& degree, bool& closed, ZqArray<double>& knots,
                     ZqArray<ZqGePoint3d>& controlPoints);

/// The cubic that interpolates `fitPoints` at chord-length parameters, with the end tangents where they are longer
/// than 1e-9 and a natural-like end condition elsewhere. Points within `tolerance` (at least 1e-9) of the last kept
/// one are skipped. A closed curve ends at its first point: the last kept point becomes it when within the
/// tolerance, else it is appended; both ends then take the tangent of the periodic cubic through the points.
/// On success `knots` gets n + 4 clamped knots and `controlPoints` n points (both emptied first). False for fewer
/// than two fit points (outputs untouched), for non-finite data, fewer than two kept points (three when closed) or
/// a singular system (outputs emptied).
bool buildFitData(ZqArray<double>& knots, ZqArray<ZqGePoint3d>& controlPoints, const ZqArray<ZqGePoint3d>& fitPoints,
                  bool closed, double tolerance, const ZqGeVector3d& startTangent, const ZqGeVector3d& endTangent);
/// What became of a fit: made; not made (the cases above, and more kept points than the engine's 1640 knots
/// allow); or solved but missing its own points, as when end tangents so long that the rounding of the control
/// points they drive out exceeds the tolerance (and a few roundings of the points' coordinates).
enum class FitOutcome { kFitted, kNotMade, kCannotFit };
/// The same cubic through 2D fit points (z = 0), for the exported curve's own fit: the full knot sequence goes to
/// `knots` and the control points to `controlPoints`, which are emptied first and stay empty on failure. The
/// 3D form above answers false for both failures.
FitOutcome buildFitData(std::vector<double>& knots, std::vector<ZqGePoint3d>& controlPoints,
                        const ZqArray<ZqGePoint2d>& fitPoints, bool closed, double tolerance,
                        const ZqGeVector3d& startTangent, const ZqGeVector3d& endTangent);

/// An engine curve with a kernel definition: `degree` >= 1, n >= 2 control points (z = 0 for 2D data), n + degree + 1
/// knots and n weights (empty when not rational). Knots that are not clamped at an end are clamped there by knot
/// insertion first, so that the engine curve covers [knot degree, knot n] as the kernel's does. Null when the data
/// is refused.
std::unique_ptr<CNURBS> engineNurbsOf(int degree, const ZqArray<double>& knots, const ZqArray<ZqGePoint3d>& points,
                                      const ZqArray<double>& weights);

/// The engine form of a NURBS handle, for the curve queries: null for another kind, a curve without data (degree 0
/// or fewer than two control points), or one the engine refuses. Kernel errors are answered by null.
std::unique_ptr<WqGeCurve2d> newNurbsCurve(const ZqGeCurve2d& curve);

}  // namespace WqGeNurbsEngine
