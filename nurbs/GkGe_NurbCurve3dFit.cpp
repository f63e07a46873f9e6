// Fit data of the NURBS curve: its accessors and setters, the cubic interpolation that turns it into a curve, and
// the B-spline basis and tridiagonal solver that the interpolation runs on.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/context/GkGeContext.h"
#include "nurbs/GkGe_NurbCurve3dImpl.h"

namespace {

// Fit knots: 0 four times, the inner parameters, the last parameter four times (n + 6 for n points).
constexpr int kFitKnotExtra = 6;
// The tolerance of the knot vector the interpolation builds.
constexpr double kFitKnotTolerance = 1e-10;
// A pivot of the tridiagonal elimination this close to zero makes the system singular.
constexpr double kSingularPivot = 1e-16;
// Spans and parameters this close count as one, in the span search and the derivative table.
constexpr double kSpanSnap = 1e-10;
// The end points of a closed fit may move no more than this fraction of the fit's reach during smoothing.
constexpr double kClosedSmoothingReach = 0.9;

// The parameters of the fit points by the chosen rule (unknown rules count as chord length).
std::vector<double> fitParameters(const GkArray<GkGePoint3d>& points, GkGeKnotParameterization rule) {
  // Filled with zeros, so the first parameter is 0 and an empty point list gives an empty result.
  std::vector<double> u(static_cast<std::size_t>(points.length()), 0.0);
  for (int i = 1; i < points.length(); ++i) {
    // With points at x = 0, 4 and 13 the chords are 4 and 9: chord length gives the parameters 0,
    // 4, 13, the square root rule 0, 2, 5 and the uniform rule 0, 1, 2.
    const double chord = points[i].distanceTo(points[i - 1]);
    double step = chord;
    if (rule == kKnotsBySqrtChordLength) step = std::sqrt(chord);
    if (rule == kKnotsUniform) step = 1.0;
    u[i] = u[i - 1] + step;
  }
  return u;
}

bool finitePoint(const GkGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool finiteVector(const GkGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// An empty list passes, so the callers that need points must check the count themselves.
bool allFinite(const GkArray<GkGePoint3d>& points) {
  for (const GkGePoint3d& p : points) {
    if (!finitePoint(p)) return false;
  }
  return true;
}

// The knots of a single cubic Bezier arc over [0, 1].
constexpr double kBezierKnots[] = {0, 0, 0, 0, 1, 1, 1, 1};

// The tridiagonal system of the interpolation, held as `solveBanded` takes it.
struct BandedSystem {
  // The first and the last row hold two entries and the rows between them three, hence 3 * rows -
  // 2: five rows take 13. The layout needs at least two rows. The right-hand sides start as
  // default vectors, and the natural rows rely on those being zero.
  explicit BandedSystem(int rowCount)
      : rows(rowCount),
        band(static_cast<std::size_t>(3 * rowCount - 2), 0.0),
        rhs(static_cast<std::size_t>(rowCount)) {}
  // The diagonal of row r sits at 3r, its lower neighbour at 3r - 1 and its upper one at 3r + 1,
  // so row 2 fills entries 5, 6 and 7. Row 0 ignores `lower` and the last row ignores `upper`,
  // since those columns do not exist.
  void setRow(int row, double lower, double diagonal, double upper) {
    if (row == 0) {
      band[0] = diagonal;
      band[1] = upper;
    } else if (row == rows - 1) {
      band[3 * row - 1] = lower;
      band[3 * static_cast<std::size_t>(row)] = diagonal;
    } else {
      band[3 * row - 1] = lower;
      band[3 * static_cast<std::size_t>(row)] = diagonal;
      band[3 * row + 1] = upper;
    }
  }
  int rows;
  std::vector<double> band;
  std::vector<GkGeVector3d> rhs;
};

// Row `row` asks the cubic's second derivative at x to vanish: the natural end condition.
void setNaturalRow(BandedSystem& system, const GkGeKnotVector& t, int row, double x) {
  // At a clamped end only the three outermost cubic basis functions have a second derivative, so
  // three columns hold the whole condition. The right-hand side stays at the zero it was created
  // with.
  system.setRow(row, basisSecondDerivative(t, row - 1, 3, x), basisSecondDerivative(t, row, 3, x),
                basisSecondDerivative(t, row + 1, 3, x));
}

// The system for the n + 2 control points of the cubic through n points over the knots t: the end points, the
// tangent conditions (natural where a tangent is null) and the inner points.
BandedSystem interpolationSystem(const GkArray<GkGePoint3d>& points, const GkGeKnotVector& t, const GkGeVector3d* start,
                                 const GkGeVector3d* end) {
  // Needs at least two points, which canInterpolate checks before the system is built. With
  // exactly two, the loop over the inner points does not run and the four rows describe a single
  // cubic span.
  const int n = points.length();
  BandedSystem system(n + 2);
  // The knots are clamped, so the curve starts at its first control point and that point is the
  // first fit point itself.
  system.setRow(0, 0.0, 1.0, 0.0);
  system.rhs[0] = points[0].asVector();
  if (start) {
    system.setRow(1, -1.0, 1.0, 0.0);
    // A clamped cubic starts with the derivative 3 (P1 - P0) / (t[4] - t[3]), and this row solves
    // that for P1 - P0. A tangent of (6, 0, 0) over a first span of 0.5 puts P1 one unit from P0
    // along x.
    system.rhs[1] = *start * ((t[4] - t[3]) / 3.0);
  } else {
    setNaturalRow(system, t, 1, t[0]);
  }
  for (int k = 1; k <= n - 2; ++k) {
    // Fit point k is reached at knot 3 + k. At a simple inner knot just three cubic basis
    // functions differ from zero, k to k + 2, and this keeps the system tridiagonal: point 1 gives
    // row 2 with columns 1, 2 and 3.
    const double x = t[3 + k];
    system.setRow(k + 1, basisValue(t, k, 3, x), basisValue(t, k + 1, 3, x), basisValue(t, k + 2, 3, x));
    system.rhs[k + 1] = points[k].asVector();
  }
  if (end) {
    system.setRow(n, 0.0, -1.0, 1.0);
    // The mirror of the start condition: the last control point minus the one before it is a third
    // of the last span times the tangent.
    system.rhs[n] = *end * ((t[n + 2] - t[n + 1]) / 3.0);
  } else {
    setNaturalRow(system, t, n, t[n + 2]);
  }
  system.setRow(n + 1, 0.0, 1.0, 0.0);
  system.rhs[n + 1] = points[n - 1].asVector();
  return system;
}

// `from` moved towards `to`, by no more than `reach`.
GkGePoint3d movedTowards(const GkGePoint3d& from, const GkGePoint3d& to, double reach) {
  const GkGeVector3d towards = to - from;
  const double distance = towards.length();
  // A target within reach is returned as it is, which also keeps a zero distance out of the
  // division. With a distance of 5 and a reach of 2 the point covers 2/5 of the way.
  return distance <= reach ? to : from + towards * (reach / distance);
}

// Fit data that is not finite is refused before anything changes.
bool refuse() {
  // Returns false on every call, so that a setter can report and leave in one statement.
  GkGeContext::gErrorFunc(kGeInvalidInput);
  return false;
}

}  // namespace

// --- Accessors ---

int GkGe_NurbCurve3dImpl::numFitPoints() const { return fitPoints_.length(); }

// The points alone decide: a tolerance or a parameterization without points does not count as fit
// data.
bool GkGe_NurbCurve3dImpl::hasFitData() const { return fitPoints_.length() > 0; }

// Succeeds without fit points too, unlike setFitKnotParameterization, which refuses then.
bool GkGe_NurbCurve3dImpl::getFitKnotParameterization(GkGeKnotParameterization& parameterization) const {
  parameterization = parameterization_;
  return true;
}

bool GkGe_NurbCurve3dImpl::getFitPointAt(int index, GkGePoint3d& point) const {
  if (index < 0 || index >= fitPoints_.length()) return false;
  point = fitPoints_[index];
  return true;
}

// The tolerance is written in either case; the result tells whether there are fit points it
// belongs to.
bool GkGe_NurbCurve3dImpl::getFitTolerance(GkGeTol& tol) const {
  tol = fitTolerance_;
  return hasFitData();
}

// Both vectors are written whatever the flags say, so a caller must look at a flag before using
// its vector. The result is true as soon as one end has a tangent.
bool GkGe_NurbCurve3dImpl::getFitTangents(GkGeVector3d& start, GkGeVector3d& end, bool& startDefined,
                                          bool& endDefined) const {
  start = startTangent_;
  end = endTangent_;
  startDefined = startTangentDefined_;
  endDefined = endTangentDefined_;
  return startTangentDefined_ || endTangentDefined_;
}

// Without the flags a true result does not tell which of the two ends is defined.
bool GkGe_NurbCurve3dImpl::getFitTangents(GkGeVector3d& start, GkGeVector3d& end) const {
  start = startTangent_;
  end = endTangent_;
  return startTangentDefined_ || endTangentDefined_;
}

bool GkGe_NurbCurve3dImpl::getFitData(GkArray<GkGePoint3d>& points, GkGeTol& tol, bool& tangentsExist,
                                      GkGeVector3d& start, GkGeVector3d& end,
                                      GkGeKnotParameterization& parameterization) const {
  // Leaves before the first assignment, so the caller's variables keep their values when there is
  // no fit data.
  if (!hasFitData()) return false;
  points = fitPoints_;
  tol = fitTolerance_;
  tangentsExist = startTangentDefined_ || endTangentDefined_;
  start = startTangent_;
  end = endTangent_;
  parameterization = parameterization_;
  return true;
}

bool GkGe_NurbCurve3dImpl::getFitData(GkArray<GkGePoint3d>& points, GkGeTol& tol, bool& tangentsExist,
                                      GkGeVector3d& start, GkGeVector3d& end) const {
  // The outputs are overwritten even when there are no fit points; only the result tells the two
  // cases apart.
  points = fitPoints_;
  tol = fitTolerance_;
  tangentsExist = true;
  start = startTangent_;
  end = endTangent_;
  return hasFitData();
}

// --- Setters ---

bool GkGe_NurbCurve3dImpl::setFitPointAt(int index, const GkGePoint3d& point) {
  if (index < 0 || index >= fitPoints_.length()) return false;
  if (!finitePoint(point)) return refuse();
  fitSegments_.clear();
  // Called while the old point is still in place: with stored knots and an empty knots_,
  // invalidateCurve first reads the knots from the curve as it was.
  invalidateCurve();
  fitPoints_[index] = point;
  return true;
}

bool GkGe_NurbCurve3dImpl::addFitPointAt(int index, const GkGePoint3d& point) {
  const int count = fitPoints_.length();
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > count) return false;
  if (!finitePoint(point)) return refuse();
  fitSegments_.clear();
  if (count == 0) {
    invalidateCurve();
    fitPoints_.append(point);
    return true;
  }
  // The new point is compared with the one it would push up, or with the last one when it is
  // appended. The empty list has been dealt with above, so this element exists.
  const GkGePoint3d& neighbour = index == count ? fitPoints_[count - 1] : fitPoints_[index];
  // A point within the fit tolerance of that neighbour counts as present already: the call
  // succeeds, and both the points and the record stay as they are.
  if (point.isEqualTo(neighbour, fitTolerance_)) return true;
  invalidateCurve();
  fitPoints_.insertAt(index, point);
  return true;
}

// May leave one point or none; updateSislCurve then builds no curve, because canInterpolate asks
// for two.
bool GkGe_NurbCurve3dImpl::deleteFitPointAt(int index) {
  if (index < 0 || index >= fitPoints_.length()) return false;
  fitSegments_.clear();
  invalidateCurve();
  fitPoints_.removeAt(index);
  return true;
}

// The tolerance takes part in the shape, not just in comparisons: above the global point tolerance
// it makes updateSislCurve smooth the fit. That is why the curve is invalidated here.
bool GkGe_NurbCurve3dImpl::setFitTolerance(const GkGeTol& tol) {
  if (!hasFitData()) return false;
  fitSegments_.clear();
  invalidateCurve();
  fitTolerance_ = tol;
  return true;
}

bool GkGe_NurbCurve3dImpl::setFitKnotParameterization(GkGeKnotParameterization parameterization) {
  if (!hasFitData()) return false;
  fitSegments_.clear();
  // Read before the rule changes and while the curve still follows the old one, so that knots_
  // holds the knots of the present curve.
  if (parameterization == kKnotsStored) knots();
  parameterization_ = parameterization;
  // Comes after the new rule is set: invalidateCurve empties knots_ under any rule but
  // kKnotsStored, and would throw away the knots just read if it still saw the old one.
  invalidateCurve();
  return true;
}

// The flags are taken as given: a zero vector flagged as defined is interpolated as a zero end
// derivative, whereas an unflagged one gives the natural end.
bool GkGe_NurbCurve3dImpl::setFitTangents(const GkGeVector3d& start, const GkGeVector3d& end, bool startDefined,
                                          bool endDefined) {
  if (!hasFitData()) return false;
  if (!finiteVector(start) || !finiteVector(end)) return refuse();
  fitSegments_.clear();
  invalidateCurve();
  startTangent_ = start;
  endTangent_ = end;
  startTangentDefined_ = startDefined;
  endTangentDefined_ = endDefined;
  return true;
}

// Here the lengths set the flags: a vector that is zero within the global point tolerance leaves
// its end natural.
bool GkGe_NurbCurve3dImpl::setFitTangents(const GkGeVector3d& start, const GkGeVector3d& end) {
  const double tol = GkGeContext::gTol.equalPoint();
  return setFitTangents(start, end, !start.isZeroLength(tol), !end.isZeroLength(tol));
}

bool GkGe_NurbCurve3dImpl::setFitData(const GkArray<GkGePoint3d>& points, const GkGeVector3d& start,
                                      const GkGeVector3d& end, GkGeKnotParameterization parameterization,
                                      const GkGeTol& tol) {
  if (!allFinite(points) || !finiteVector(start) || !finiteVector(end)) return refuse();
  replaceFitData(points, start, end, tol);
  // Has to follow replaceFitData, as this setter refuses a curve without fit points. With an empty
  // list the former parameterization therefore stays, and the call still returns true.
  setFitKnotParameterization(parameterization);
  return true;
}

// The degree is ignored, since the interpolation builds cubics. Tangents and parameterization keep
// their former values; only the points and the tolerance are replaced.
bool GkGe_NurbCurve3dImpl::setFitData(int /*degree*/, const GkArray<GkGePoint3d>& points, const GkGeTol& tol) {
  if (!allFinite(points)) return refuse();
  fitSegments_.clear();
  invalidateCurve();
  setFitPointsUnique(points);
  fitTolerance_ = tol;
  return true;
}

bool GkGe_NurbCurve3dImpl::setFitData(const GkGeKnotVector& knots, const GkArray<GkGePoint3d>& points,
                                      const GkGeVector3d& start, const GkGeVector3d& end, const GkGeTol& tol,
                                      bool periodic) {
  // The count is checked against the list as passed, before duplicates are dropped: five points
  // need 11 knots.
  if (knots.length() != points.length() + kFitKnotExtra) return refuse();
  if (!allFinite(points) || !finiteVector(start) || !finiteVector(end)) return refuse();
  for (int i = 0; i < knots.length(); ++i) {
    if (!std::isfinite(knots[i])) return refuse();
  }
  // Knots and rule are stored before the points are replaced. Under another rule invalidateCurve
  // would empty knots_, and setFitPointsUnique would not remove the knots of duplicate points.
  knots_ = knots;
  parameterization_ = kKnotsStored;
  replaceFitData(points, start, end, tol);
  // Set last, because the invalidateCurve inside replaceFitData resets the flag to false.
  periodic_ = periodic;
  return true;
}

bool GkGe_NurbCurve3dImpl::purgeFitData() {
  if (!hasFitData()) return false;
  // The curve must exist as a record before its points go, for afterwards there is nothing left to
  // interpolate it from.
  ensureRecord();
  dropFitData();
  return true;
}

// Leaves the record, the fit tolerance and the parameterization alone, and builds no curve first;
// purgeFitData does that for callers who want to keep the shape.
void GkGe_NurbCurve3dImpl::dropFitData() {
  fitPoints_ = GkArray<GkGePoint3d>();
  startTangentDefined_ = false;
  endTangentDefined_ = false;
  startTangent_ = GkGeVector3d();
  endTangent_ = GkGeVector3d();
}

// Does not test for finite values; the setFitData overloads do so before they call it. The curve
// is invalidated ahead of the points for the reason given in setFitPointAt.
void GkGe_NurbCurve3dImpl::replaceFitData(const GkArray<GkGePoint3d>& points, const GkGeVector3d& start,
                                          const GkGeVector3d& end, const GkGeTol& tol) {
  fitSegments_.clear();
  invalidateCurve();
  setFitPointsUnique(points);
  startTangent_ = start;
  endTangent_ = end;
  fitTolerance_ = tol;
  const double zero = GkGeContext::gTol.equalPoint();
  startTangentDefined_ = !start.isZeroLength(zero);
  endTangentDefined_ = !end.isZeroLength(zero);
}

// Each point is compared with the last one kept, not with its predecessor in the input, so a run
// of close points shrinks to its first. The global tolerance decides here, not the fit tolerance.
void GkGe_NurbCurve3dImpl::setFitPointsUnique(const GkArray<GkGePoint3d>& points) {
  fitPoints_ = GkArray<GkGePoint3d>();
  const bool dropKnots = parameterization_ == kKnotsStored && !knots_.isEmpty();
  int dropped = 0;
  for (int i = 0; i < points.length(); ++i) {
    if (!fitPoints_.isEmpty() && points[i].isEqualTo(fitPoints_.last(), GkGeContext::gTol)) {
      // The duplicate's own parameter goes with it: its index has moved down by the knots dropped before.
      if (dropKnots) knots_.removeAt(i + 3 - dropped);
      // If points 2 and 3 both repeat point 1, the first removal takes knot 5 and the second 3 + 3
      // - 1 = 5 again, where the old knot 6 now sits. One knot goes with each point, so the count
      // stays at points + 6.
      ++dropped;
      continue;
    }
    fitPoints_.append(points[i]);
  }
}

// --- Interpolation ---

void GkGe_NurbCurve3dImpl::updateSislCurve() {
  if (!canInterpolate()) return;
  const GkGeKnotVector t = fitKnots();
  if (!interpolateFitPoints(t)) return;
  // Smoothing needs inner points to move and a fit tolerance above the global one. The negated
  // comparison also sends a NaN tolerance down the unsmoothed path. This test ends the recursion
  // as well: the scratch curve of smoothFit carries the global tolerance and so is not smoothed
  // again.
  if (!(fitTolerance_.equalPoint() > GkGeContext::gTol.equalPoint()) || fitPoints_.length() <= 2) return;
  smoothFit(t);
}

bool GkGe_NurbCurve3dImpl::canInterpolate() const {
  if (fitPoints_.length() < 2 || parameterization_ == kKnotsUndefined) return false;
  return allFinite(fitPoints_);
}

GkGeKnotVector GkGe_NurbCurve3dImpl::fitKnots() const {
  const int n = fitPoints_.length();
  // Stored knots are used only while their count matches the points. After a point has been added
  // or removed it no longer does, and fitParameters then treats kKnotsStored as chord length.
  if (parameterization_ == kKnotsStored && knots_.length() == n + kFitKnotExtra) return knots_;
  GkGeKnotVector t(kFitKnotTolerance);
  const std::vector<double> u = fitParameters(fitPoints_, parameterization_);
  // The loops below write from index 4 on, so the four leading zeros depend on this call supplying
  // them. Parameters 0, 4, 13 give the knots 0, 0, 0, 0, 4, 13, 13, 13, 13.
  t.setLogicalLength(n + kFitKnotExtra);
  for (int i = 1; i < n; ++i) t[3 + i] = u[i];
  for (int i = n + 3; i < n + kFitKnotExtra; ++i) t[i] = u[n - 1];
  return t;
}

bool GkGe_NurbCurve3dImpl::interpolateFitPoints(const GkGeKnotVector& t) {
  // A null pointer stands for an undefined tangent and selects the natural condition at that end.
  const GkGeVector3d* start = startTangentDefined_ ? &startTangent_ : nullptr;
  const GkGeVector3d* end = endTangentDefined_ ? &endTangent_ : nullptr;
  const BandedSystem system = interpolationSystem(fitPoints_, t, start, end);
  std::vector<GkGeVector3d> q(static_cast<std::size_t>(system.rows));
  if (!solveBanded(system.band, system.rhs, q)) {
    GkGeContext::gErrorFunc(kGeInvalidNurbsData);
    return false;
  }
  std::vector<GkGePoint3d> controlPoints;
  controlPoints.reserve(q.size());
  // A planar curve drops whatever z the fit points or tangents carried.
  for (const GkGeVector3d& v : q) controlPoints.emplace_back(v.x, v.y, dimension_ == 3 ? v.z : 0.0);
  // The purge argument is false, since the fit points must outlive the curve made from them.
  setDefinition(3, t.getArray().data(), t.length(), controlPoints.data(), system.rows, nullptr, false, false);
  // setDefinition returns nothing, so the record itself tells whether a curve came out.
  return static_cast<bool>(record_);
}

void GkGe_NurbCurve3dImpl::smoothFit(const GkGeKnotVector& t) {
  const double eps = GkGeContext::gTol.equalPoint();
  // An end without a tangent of its own borrows the derivative of the unsmoothed curve, taken
  // slightly inside the end. The smoothed curve so keeps about the same direction there.
  const GkGeVector3d ts = startTangentDefined_ ? startTangent_ : firstDerivAt(curveStartParam() + eps);
  const GkGeVector3d te = endTangentDefined_ ? endTangent_ : firstDerivAt(curveEndParam() - eps);
  GkArray<GkGePoint3d> moved;
  if (!smoothedFitPoints(ts, te, moved)) return;
  GkGe_NurbCurve3dImpl smooth(dimension_);
  // The global tolerance passed here stops the scratch curve from smoothing in its turn.
  smooth.replaceFitData(moved, ts, te, GkGeContext::gTol);
  // Assigned after replaceFitData, which may clear or shorten knots_ as part of its own work.
  if (parameterization_ == kKnotsStored) smooth.knots_ = t;
  smooth.parameterization_ = parameterization_;
  smooth.updateSislCurve();
  // When the moved points give no curve, the unsmoothed one from interpolateFitPoints remains.
  if (!smooth.record_) return;
  // Only the record is taken over; the fit points stay as they were set, so a later rebuild starts
  // from them and not from the moved ones.
  record_ = std::move(smooth.record_);
  interval_.set();
}

// Draws one cubic arc from the first to the last fit point with the given end tangents, then moves
// each inner point towards the place on the arc that has the same relative parameter. Needs a
// record freshly interpolated through these points.
bool GkGe_NurbCurve3dImpl::smoothedFitPoints(const GkGeVector3d& startTangent, const GkGeVector3d& endTangent,
                                             GkArray<GkGePoint3d>& moved) const {
  const int n = fitPoints_.length();
  const double s0 = curveStartParam();
  const double s1 = curveEndParam();
  // The end derivative of a cubic Bezier over a length L is 3/L times its first leg, so the leg is
  // a third of L times the tangent: with L = 6 and the tangent (1, 0, 0) it is 2 long.
  const double third = (s1 - s0) / 3.0;
  const GkGePoint3d arcPoints[4] = {fitPoints_[0], fitPoints_[0] + startTangent * third,
                                    fitPoints_[n - 1] - endTangent * third, fitPoints_[n - 1]};
  GkGe_NurbCurve3dImpl arc(dimension_);
  arc.setDefinition(3, kBezierKnots, static_cast<int>(std::size(kBezierKnots)), arcPoints,
                    static_cast<int>(std::size(arcPoints)), nullptr, false, true);
  if (!arc.record_) return false;
  const double b0 = arc.curveStartParam();
  const double scale = (arc.curveEndParam() - b0) / (s1 - s0);
  const double reach = smoothingReach();
  // The end points go in unchanged, here and after the loop; smoothing moves inner points only.
  moved.append(fitPoints_[0]);
  for (int k = 1; k <= n - 2; ++k) {
    // Knot k + 3 is the parameter of fit point k. It is rescaled to the arc's own range: over 0 to
    // 13, knot 4 lands at about 0.308 of the arc.
    const double v = arc.clampParam((knotAt(k + 3) - s0) * scale + b0);
    moved.append(movedTowards(fitPoints_[k], arc.evalPoint(v), reach));
  }
  moved.append(fitPoints_[n - 1]);
  return true;
}

double GkGe_NurbCurve3dImpl::smoothingReach() const {
  const GkGePoint3d& first = fitPoints_[0];
  const double reach = fitTolerance_.equalPoint();
  if (!first.isEqualTo(fitPoints_.last(), GkGeContext::gTol)) return reach;
  double farthest = 0.0;
  for (const GkGePoint3d& p : fitPoints_) farthest = std::max(farthest, first.distanceTo(p));
  // In a closed fit the point farthest from the first one can then not be moved onto it: with a
  // tolerance of 5 and a farthest distance of 2 the reach is 1.8. An open fit uses its full
  // tolerance.
  return std::min(reach, kClosedSmoothingReach * farthest);
}

// Sums control points without their weights, which fits the unweighted curve that smoothFit asks
// about. A curve with too few knots or no control points gives a default vector.
GkGeVector3d GkGe_NurbCurve3dImpl::firstDerivAt(double parameter) const {
  const GkGeKnotVector t = knots();
  const int p = degree();
  if (t.length() < 2 * (p + 1) || numControlPoints() == 0) return GkGeVector3d();
  const double x = std::clamp(parameter, t[p], t[t.length() - p - 1]);
  std::vector<std::vector<double>> table;
  const int span = basisDerivatives(t, p, x, 1, table);
  if (span < 0) return GkGeVector3d();
  GkGeVector3d sum;
  // Only the p + 1 control points ending at the span's index act on the parameter: for a cubic in
  // span 5 these are points 2 to 5.
  for (int i = 0; i <= p; ++i) sum += controlPointAt(span - p + i).asVector() * table[1][i];
  return sum;
}

// --- Basis ---

int findKnotSpan(double x, const GkGeKnotVector& knots, int degree) {
  // Finds i with knots[i] <= x < knots[i + 1] inside the valid range, or returns -1 when x lies
  // outside it or the knots are too few for the degree.
  const int m = knots.length();
  const int p = degree;
  if (p < 0 || m < 2 * p + 2) return -1;
  const double hi = knots[m - p - 1];
  // Values a rounding error beyond either end are pulled onto it, so they are not turned away as
  // out of range.
  if (std::abs(x - hi) <= kSpanSnap) {
    x = hi;
  } else if (std::abs(x - knots[p]) <= kSpanSnap) {
    x = knots[p];
  }
  // No half-open span contains the upper end, so the last one is named directly: for the knots 0,
  // 0, 0, 0, 4, 13, 13, 13, 13 and degree 3, x = 13 gives 9 - 3 - 2 = 4.
  if (std::abs(x - hi) <= kSpanSnap) return m - p - 2;
  // Written as a negation so that a NaN parameter is turned away too.
  if (!(x <= hi && x >= knots[p])) return -1;
  int lo = p;
  int up = m - p - 1;
  while (up - lo > 0) {
    const int mid = (lo + up) / 2;
    // A repeated knot forms an empty interval that this test never accepts, so a match has a
    // positive length.
    if (knots[mid] <= x && x < knots[mid + 1]) return mid;
    if (x < knots[mid]) {
      up = mid;
    } else {
      // Once lo and up are neighbours the midpoint equals lo, and without the extra step the loop
      // would not end.
      lo = mid + (mid == lo ? 1 : 0);
    }
  }
  return lo;
}

// The recursive definition of the B-spline basis: two functions of the next lower degree blended
// linearly. For knots 0, 4, 13 and degree 1, x = 1 gives 1/4 from the first term and 0 from the
// second.
double basisValue(const GkGeKnotVector& t, int i, int p, double x) {
  const double e = t.tolerance();
  if (p == 0) {
    if (t[i] <= x && x < t[i + 1]) return 1.0;
    // Half-open intervals would leave each function at zero at the end parameter, so an interval
    // that closes there takes x in as well.
    return x == t[i + 1] && x == t.endParam() && t[i] <= x ? 1.0 : 0.0;
  }
  double a = 0.0, b = 0.0;
  const double d1 = t[i + p] - t[i];
  const double d2 = t[i + p + 1] - t[i + 1];
  // A term whose knots coincide is dropped, the usual reading of 0/0 as 0, instead of dividing by
  // its zero width.
  if (std::abs(d1) > e) a = basisValue(t, i, p - 1, x) * (x - t[i]) / d1;
  if (std::abs(d2) > e) b = basisValue(t, i + 1, p - 1, x) * (t[i + p + 1] - x) / d2;
  return a + b;
}

// The product rule applied to the recursion of basisValue: each term gets the derivative of the
// lower function times the linear factor, plus or minus the lower function itself.
double basisFirstDerivative(const GkGeKnotVector& t, int i, int p, double x) {
  if (p == 0) return 0.0;
  const double e = t.tolerance();
  double a = 0.0, b = 0.0;
  const double d1 = t[i + p] - t[i];
  const double d2 = t[i + p + 1] - t[i + 1];
  if (std::abs(d1) > e) a = (basisFirstDerivative(t, i, p - 1, x) * (x - t[i]) + basisValue(t, i, p - 1, x)) / d1;
  if (std::abs(d2) > e) {
    b = (basisFirstDerivative(t, i + 1, p - 1, x) * (t[i + p + 1] - x) - basisValue(t, i + 1, p - 1, x)) / d2;
  }
  return a + b;
}

// The same product rule once more. The blending factor is linear and has no second derivative,
// which leaves twice the product of the first derivatives. Up to degree 1 the pieces are straight
// and the result is 0.
double basisSecondDerivative(const GkGeKnotVector& t, int i, int p, double x) {
  if (p <= 1) return 0.0;
  const double e = t.tolerance();
  double a = 0.0, b = 0.0;
  const double d1 = t[i + p] - t[i];
  const double d2 = t[i + p + 1] - t[i + 1];
  if (std::abs(d1) > e) {
    a = (basisSecondDerivative(t, i, p - 1, x) * (x - t[i]) + 2.0 * basisFirstDerivative(t, i, p - 1, x)) / d1;
  }
  if (std::abs(d2) > e) {
    b = (basisSecondDerivative(t, i + 1, p - 1, x) * (t[i + p + 1] - x) -
         2.0 * basisFirstDerivative(t, i + 1, p - 1, x)) /
        d2;
  }
  return a + b;
}

// On success table[k][j] is derivative k of basis function span - p + j at x. If no span is found
// the negative result is passed on and the table is left untouched.
int basisDerivatives(const GkGeKnotVector& t, int p, double x, int n, std::vector<std::vector<double>>& table) {
  const int span = findKnotSpan(x, t, p);
  if (span < 0) return span;
  n = std::max(n, 0);
  // The triangular table of basis values (upper part) and knot differences (lower part).
  std::vector<std::vector<double>> ndu(p + 1, std::vector<double>(p + 1, 0.0));
  std::vector<double> left(p + 1, 0.0), right(p + 1, 0.0);
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = x - t[span + 1 - j];
    right[j] = t[span + j] - x;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      // Adding the two distances cancels x and leaves the width t[span + r + 1] - t[span + 1 - j +
      // r]. With knots 0 and 4 around x = 1 the width is 4, and the degree 1 values come out as
      // 0.75 and 0.25.
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = std::abs(ndu[j][r]) <= kSpanSnap ? 0.0 : ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  table.assign(n + 1, std::vector<double>(p + 1, 0.0));
  // The last column holds the functions of full degree, which are the derivatives of order 0.
  for (int j = 0; j <= p; ++j) table[0][j] = ndu[j][p];
  // Two rows are enough, as the coefficients of order k depend only on those of order k - 1; the
  // swap at the end of each pass exchanges their roles.
  std::vector<std::vector<double>> a(2, std::vector<double>(p + 1, 0.0));
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= n; ++k) {
      double d = 0.0;
      const int rk = r - k;
      // Negative once the order exceeds the degree. Neither the two conditions nor the loop below
      // then reach the table, so d stays 0, as it should for such a derivative.
      const int pk = p - k;
      if (r >= k) {
        a[s2][0] = ndu[pk + 1][rk] == 0.0 ? 0.0 : a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      // These bounds keep rk + j from going negative and the entries inside the triangle of `ndu`.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = r - 1 <= pk ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = ndu[pk + 1][rk + j] == 0.0 ? 0.0 : (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = ndu[pk + 1][r] == 0.0 ? 0.0 : -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      table[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // The sums above lack the factor p (p - 1) ... (p - k + 1), which is applied here: for a cubic
  // 3, then 6, then 6 again.
  double factor = p;
  for (int k = 1; k <= n; ++k) {
    for (int j = 0; j <= p; ++j) table[k][j] *= factor;
    factor *= p - k;
  }
  return span;
}

// Eliminates downwards, then substitutes upwards, with `band` laid out as setRow writes it. Rows
// are not exchanged, so a pivot near zero ends the attempt with false even if another row order
// would have worked.
bool solveBanded(const std::vector<double>& band, const std::vector<GkGeVector3d>& rhs,
                 std::vector<GkGeVector3d>& solution) {
  const int rows = static_cast<int>(rhs.size());
  if (rows == 0) return true;
  solution.resize(rhs.size());
  // A single row has just one band entry, while the general path reads a second.
  if (rows == 1) {
    if (std::abs(band[0]) <= kSingularPivot) return false;
    solution[0] = rhs[0] / band[0];
    return true;
  }
  std::vector<double> gamma(static_cast<std::size_t>(rows), 0.0);
  std::vector<GkGeVector3d> y(static_cast<std::size_t>(rows));
  double pivot = band[0];
  if (std::abs(pivot) <= kSingularPivot) return false;
  // Each row is reduced to solution[r] = solution[r + 1] * gamma[r] + y[r]. For the band 2, 1, 1,
  // 3 with right-hand sides 5 and 10, row 0 gives gamma = -0.5 and y = 2.5.
  gamma[0] = -band[1] / pivot;
  y[0] = rhs[0] / pivot;
  for (int r = 1; r < rows - 1; ++r) {
    const double lower = band[3 * r - 1];
    pivot = gamma[r - 1] * lower + band[3 * static_cast<std::size_t>(r)];
    if (std::abs(pivot) <= kSingularPivot) return false;
    gamma[r] = -band[3 * r + 1] / pivot;
    y[r] = (rhs[r] - y[r - 1] * lower) / pivot;
  }
  const int last = rows - 1;
  // The last row has no upper entry, so it yields its unknown directly: in the example the pivot
  // is 2.5 and the value (10 - 2.5) / 2.5 = 3, from which row 0 then gets 1.
  const double lower = band[3 * last - 1];
  pivot = gamma[last - 1] * lower + band[3 * static_cast<std::size_t>(last)];
  if (std::abs(pivot) <= kSingularPivot) return false;
  solution[last] = (rhs[last] - y[last - 1] * lower) / pivot;
  for (int r = last - 1; r >= 0; --r) solution[r] = solution[r + 1] * gamma[r] + y[r];
  return true;
}
