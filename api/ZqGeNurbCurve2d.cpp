/*
 * Exported 2D NURBS curve kept in two parts: the kernel curve behind the holder and a separate
 * fit-data record with the fit points, end tangents, tolerance and closed flag. The set overloads
 * write only the kernel curve; setFitData replaces the record and, on request, refits the curve
 * from it. Transforming, copying and assigning must treat both parts alike, or the record would no
 * longer describe the curve. Each constructor creates a record, and the members dereference it
 * without a test.
 */
#include <KvGe/ZqGeNurbCurve2d.h>

#include <cmath>
#include <vector>

#include "api/WqGeEntity2dHolders.h"
#include "api/WqGeKernelTwins.h"
#include "api/nurbs/WqGeNurbsEngine.h"
#include "api/nurbs/ZqGeNurbCurve2dImp.h"
#include "foundation/context/GkGeContext.h"
#include "nurbs/GkGeNurbCurve2d.h"
#include "platform/KvBase.h"

using WqGeKernelTwins::toExported;
using WqGeKernelTwins::toKernel;

namespace {

// Kernel knot vectors made from exported knots carry this tolerance.
constexpr double kKnotTolerance = 1e-9;

// Sets the kernel curve from exported arrays (3D control points give their x and y).
template <class Point>
void setKernelCurve(GkGeNurbCurve2d& curve, int degree, const ZqArray<double>& knots, const ZqArray<Point>& points,
                    const ZqArray<double>& weights, bool periodic) {
  // Kernel copies are filled first and the curve is set last, in one call. An empty weights array
  // is passed on as empty, which is how the point-based set supplies no weights.
  const GkGeKnotVector kernelKnots(knots.length(), knots.asArrayPtr(), kKnotTolerance);
  GkArray<GkGePoint2d> kernelPoints(points.length());
  for (const Point& p : points) kernelPoints.append(GkGePoint2d(p.x, p.y));
  GkArray<double> kernelWeights(weights.length());
  for (const double w : weights) kernelWeights.append(w);
  curve.set(degree, kernelKnots, kernelPoints, kernelWeights, periodic);
}

// The image of a direction under the linear part of `matrix`.
ZqGeVector2d mapDirection(const ZqGeMatrix2d& matrix, const ZqGeVector2d& v) {
  // Subtracting the image of the origin cancels the translation. With a matrix that scales by 2
  // and then moves by (5, 0), the direction (1, 0) gives tip (7, 0) and base (5, 0), so the result
  // is (2, 0).
  const ZqGePoint2d tip = matrix * ZqGePoint2d(v.x, v.y);
  const ZqGePoint2d base = matrix * ZqGePoint2d(0.0, 0.0);
  return tip - base;
}

}  // namespace

// --- The fit-data record ---

const ZqGeNurbCurve2dImp* ZqGeNurbCurve2dImp::of(const ZqGeEntity2d& entity) noexcept {
  // The dynamic cast lets callers pass any 2D entity: one that is not a NURBS curve simply yields
  // null.
  const auto* curve = dynamic_cast<const ZqGeNurbCurve2d*>(&entity);
  return curve != nullptr ? curve->fitData_.get() : nullptr;
}

ZqGeNurbCurve2dImp* ZqGeNurbCurve2dImp::of(ZqGeEntity2d& entity) noexcept {
  auto* curve = dynamic_cast<ZqGeNurbCurve2d*>(&entity);
  return curve != nullptr ? curve->fitData_.get() : nullptr;
}

bool assignNurbsFitData(ZqGeEntity2d& target, const ZqGeEntity2d& source) {
  ZqGeNurbCurve2dImp* to = ZqGeNurbCurve2dImp::of(target);
  const ZqGeNurbCurve2dImp* from = ZqGeNurbCurve2dImp::of(source);
  // Root assignment calls this for every pair of entities, so a pair that is not two NURBS curves
  // is a normal case, answered with false and no change.
  if (to == nullptr || from == nullptr) return false;
  if (to != from) *to = *from;  // the array assignment allocates before it frees
  return true;
}

// --- The handle ---

ZqGeNurbCurve2d::ZqGeNurbCurve2d()
    : ZqGeSplineEnt2d(std::make_unique<ZqGeEntity2dImp>(ZqGe::kNurbCurve2d)),
      fitData_(std::make_unique<ZqGeNurbCurve2dImp>()) {}

ZqGeNurbCurve2d::ZqGeNurbCurve2d(void* kernelCurve)
    : ZqGeSplineEnt2d(WqGeEntity2dHolders::adopt(ZqGe::kNurbCurve2d, kernelCurve)),
      fitData_(std::make_unique<ZqGeNurbCurve2dImp>()) {}

// The base copies the holder and its kernel curve, while the record is cloned here, so the two
// curves share no state.
ZqGeNurbCurve2d::ZqGeNurbCurve2d(const ZqGeNurbCurve2d& other)
    : ZqGeSplineEnt2d(other), fitData_(std::make_unique<ZqGeNurbCurve2dImp>(*other.fitData_)) {}

ZqGeNurbCurve2d::~ZqGeNurbCurve2d() = default;

ZqGeNurbCurve2d& ZqGeNurbCurve2d::operator=(const ZqGeNurbCurve2d& other) {
  // The base assignment copies the holder's curve and, both being NURBS handles, the fit data.
  ZqGeEntity2d::operator=(other);
  (void)assignNurbsFitData(*this, other);
  return *this;
}

ZqGeNurbCurve2d& ZqGeNurbCurve2d::transformBy(const ZqGeMatrix2d& matrix) {
  // The kernel curve goes first: if it throws, the fit data has not been touched yet.
  holder().GetGkGeNurbCurve2d().transformBy(toKernel(matrix));
  for (ZqGePoint2d& p : fitData_->fitPoints) p = matrix * p;
  // Tangents are directions, so they take only the linear part of the matrix, unlike the fit
  // points above.
  fitData_->startTangent = mapDirection(matrix, fitData_->startTangent);
  fitData_->endTangent = mapDirection(matrix, fitData_->endTangent);
  return *this;
}

void ZqGeNurbCurve2d::getDefinitionData(int& degree, bool& rational, bool& periodic, ZqArray<double>& knots,
                                        ZqArray<ZqGePoint2d>& controlPoints, ZqArray<double>& weights,
                                        double& knotTolerance) const {
  GkGeKnotVector kernelKnots(kKnotTolerance);
  GkArray<GkGePoint2d> kernelPoints;
  GkArray<double> kernelWeights;
  holder().GetGkGeNurbCurve2d().getDefinitionData(degree, rational, periodic, kernelKnots, kernelPoints, kernelWeights);
  // Read after the kernel call, so it reports the tolerance the kernel left in the vector, not
  // necessarily the one it was constructed with.
  knotTolerance = kernelKnots.tolerance();
  // Results are appended, here and for the points and weights below, so anything already in the
  // caller's arrays stays in front of them.
  for (int i = 0; i < kernelKnots.length(); ++i) knots.append(kernelKnots[i]);
  for (const GkGePoint2d& p : kernelPoints) controlPoints.append(toExported(p));
  for (const double w : kernelWeights) weights.append(w);
}

ZqGeNurbCurve2d& ZqGeNurbCurve2d::set(int degree, const ZqArray<double>& knots,
                                      const ZqArray<ZqGePoint2d>& controlPoints, const ZqArray<double>& weights,
                                      bool periodic) {
  setKernelCurve(holder().GetGkGeNurbCurve2d(), degree, knots, controlPoints, weights, periodic);
  return *this;
}

bool ZqGeNurbCurve2d::set(const ZqArray<ZqGePoint2d>& points) {
  // Fewer than three points are refused before anything is changed.
  if (points.length() < 3) return false;
  int degree = 0;
  bool closed = false;
  ZqArray<double> knots;
  ZqArray<ZqGePoint3d> controlPoints;
  // The engine writes into locals, so a failed build leaves the held curve as it was.
  if (!WqGeNurbsEngine::buildFromPoints(points, degree, closed, knots, controlPoints)) return false;
  setKernelCurve(holder().GetGkGeNurbCurve2d(), degree, knots, controlPoints, ZqArray<double>(), closed);
  return true;
}

ZqGeNurbCurve2d& ZqGeNurbCurve2d::setFitData(const ZqArray<ZqGePoint2d>& fitPoints, const ZqGeVector2d& startTangent,
                                             const ZqGeVector2d& endTangent, const ZqGeTol& fitTolerance, bool closed,
                                             bool rebuild) {
  // The record is made first, so that a failing allocation leaves both the curve and its fit data as they were.
  auto record = std::make_unique<ZqGeNurbCurve2dImp>();
  record->fitPoints = fitPoints;
  record->startTangent = startTangent;
  record->endTangent = endTangent;
  // Only the point tolerance is kept; getFitData later rebuilds a full tolerance from this one
  // number.
  record->fitTolerance = fitTolerance.equalPoint();
  record->closed = closed;
  // Without rebuild only the record is replaced and the kernel curve keeps its shape.
  if (rebuild) {
    std::vector<double> knots;
    std::vector<ZqGePoint3d> controlPoints;
    const WqGeNurbsEngine::FitOutcome outcome = WqGeNurbsEngine::buildFitData(
        knots, controlPoints, fitPoints, closed, fitTolerance.equalPoint(),
        ZqGeVector3d(startTangent.x, startTangent.y, 0.0), ZqGeVector3d(endTangent.x, endTangent.y, 0.0));
    // The error function may return, so the next line still has to leave. Any outcome other than
    // kFitted keeps both the old curve and the old record, and only kCannotFit is reported as
    // invalid input.
    if (outcome == WqGeNurbsEngine::FitOutcome::kCannotFit) GkGeContext::gErrorFunc(kGeInvalidInput);
    if (outcome != WqGeNurbsEngine::FitOutcome::kFitted) return *this;
    // The kernel curve takes x and y of the control points (as `set` does) and no weights.
    std::vector<GkGePoint3d> kernelPoints;
    kernelPoints.reserve(controlPoints.size());
    for (const ZqGePoint3d& p : controlPoints) kernelPoints.emplace_back(p.x, p.y, 0.0);
    // The fit is passed to the kernel as a cubic, with the degree fixed at 3. The vectors are only
    // lent for the call and die at the end of this block.
    holder().GetGkGeNurbCurve2d().nurbImpl().setFromDefinition(3, knots.data(), static_cast<int>(knots.size()),
                                                               kernelPoints.data(),
                                                               static_cast<int>(kernelPoints.size()), closed);
  }
  // Installed last, so an exception during the refit leaves the previous record in place.
  fitData_ = std::move(record);
  return *this;
}

bool ZqGeNurbCurve2d::getFitData(ZqArray<ZqGePoint2d>& fitPoints, ZqGeTol& fitTolerance, bool& tangentsDefined,
                                 ZqGeVector2d& startTangent, ZqGeVector2d& endTangent) const {
  fitPoints = fitData_->fitPoints;
  // The one stored number fills both parts of the tolerance: a stored 0.01 comes back as
  // ZqGeTol(0.01, 0.01).
  fitTolerance = ZqGeTol(fitData_->fitTolerance, fitData_->fitTolerance);
  const double tol = ZqGeContext::gTol.equalVector();
  // Both tangents must have a length distinguishable from zero. A start of (1, 0) with an end of
  // (0, 0) gives false, yet both vectors are still copied out below.
  tangentsDefined = !KvT::IsEqual(fitData_->startTangent.length(), 0.0, tol) &&
                    !KvT::IsEqual(fitData_->endTangent.length(), 0.0, tol);
  startTangent = fitData_->startTangent;
  endTangent = fitData_->endTangent;
  // The outputs are filled in either case; false means that fewer than two fit points are stored,
  // as in a curve that never received fit data.
  return fitData_->fitPoints.length() > 1;
}
