// 2D NURBS curves from arbitrary numbers: a definition, control points alone or a fit through points, then edits
// (a new definition or fit over the old curve, a transform, a copy) and the curve queries. Bad data is refused by a
// kernel error (GkError) or a false answer and leaves the previous curve whole; a crash, a leak, a time-out or a
// success that comes with a value that is not finite is a fault.

#include <KvGe/KvGe.h>

#include "CurveQueries2d.h"

namespace {

// The engine takes up to 1640 knots; a few dozen reach every branch without slowing the run.
constexpr int kMaxPoints = 24;
constexpr int kMaxDegree = 10;

ZqArray<ZqGePoint2d> points(FuzzInput& in) {
  ZqArray<ZqGePoint2d> result;
  for (int i = in.count(kMaxPoints); i > 0; --i) result.append(point(in));
  return result;
}

// Knots that mostly rise, as a definition needs, from steps that the input chooses (zero steps repeat a knot).
ZqArray<double> knots(FuzzInput& in, int count) {
  ZqArray<double> result;
  double knot = in.byte() % 4 == 0 ? in.number() : 0.0;
  for (int i = 0; i < count; ++i) {
    result.append(knot);
    const std::uint8_t step = in.byte();
    knot += step % 8 == 0 ? in.number() : (step % 4) * 0.5;
  }
  return result;
}

void define(ZqGeNurbCurve2d& curve, FuzzInput& in) {
  const int degree = in.count(kMaxDegree + 1) - 1;
  const ZqArray<ZqGePoint2d> controlPoints = points(in);
  const int n = controlPoints.length();
  // The three knot counts that a definition accepts, and now and then one that it must refuse.
  const int counts[] = {n + degree + 1, n, n + 1, in.count(kMaxPoints + kMaxDegree)};
  const ZqArray<double> knotValues = knots(in, counts[in.byte() % 4]);
  ZqArray<double> weights;
  if (in.byte() % 2 == 1) {
    const int weightCount = in.byte() % 8 == 0 ? in.count(kMaxPoints) : n;
    for (int i = 0; i < weightCount; ++i) weights.append(in.byte() % 4 == 0 ? in.number() : 0.5 + in.count(7) * 0.25);
  }
  curve.set(degree, knotValues, controlPoints, weights, in.byte() % 2 == 1);
}

void fit(ZqGeNurbCurve2d& curve, FuzzInput& in) {
  const ZqArray<ZqGePoint2d> fitPoints = points(in);
  const ZqGeVector2d startTangent = vector(in);
  const ZqGeVector2d endTangent = vector(in);
  ZqGeTol tol;
  if (in.byte() % 4 == 0) tol.setEqualPoint(in.number());
  const bool closed = in.byte() % 2 == 1;
  curve.setFitData(fitPoints, startTangent, endTangent, tol, closed, in.byte() % 4 != 0);
}

void edit(ZqGeNurbCurve2d& curve, FuzzInput& in) {
  switch (in.byte() % 5) {
    case 0:
      define(curve, in);
      break;
    case 1:
      fit(curve, in);
      break;
    case 2:
      (void)curve.set(points(in));
      break;
    case 3: {
      const ZqGePoint2d origin = point(in);
      const ZqGeVector2d xAxis = vector(in);
      const ZqGeVector2d yAxis = vector(in);
      ZqGeMatrix2d matrix;
      matrix.setCoordSystem(origin, xAxis, yAxis);
      curve.transformBy(matrix);
      break;
    }
    default: {
      const ZqGeNurbCurve2d copy(curve);
      curve = copy;
      break;
    }
  }
}

void checkDefinition(const ZqGeNurbCurve2d& curve) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZqArray<double> knotValues, weights;
  ZqArray<ZqGePoint2d> controlPoints;
  double knotTolerance = 0.0;
  curve.getDefinitionData(degree, rational, periodic, knotValues, controlPoints, weights, knotTolerance);
  FUZZ_CHECK(degree >= 0);
  if (rational) FUZZ_CHECK(weights.length() == controlPoints.length());

  ZqArray<ZqGePoint2d> fitPoints;
  ZqGeTol fitTolerance;
  bool tangentsDefined = false;
  ZqGeVector2d startTangent, endTangent;
  (void)curve.getFitData(fitPoints, fitTolerance, tangentsDefined, startTangent, endTangent);
}

void query(const ZqGeNurbCurve2d& curve, FuzzInput& in) {
  queryCurve2d(curve, in);
  ZqGePoint2d end;
  (void)curve.hasStartPoint(end);
  (void)curve.hasEndPoint(end);
  ZqGeInterval interval;
  curve.getInterval(interval);
}

// Members that a curve without data, or with data that a kernel call refused, may answer with an error.
void queryThatMayThrow(const ZqGeNurbCurve2d& curve) {
  try {
    (void)curve.startParam();
    (void)curve.endParam();
    (void)curve.startPoint();
    (void)curve.endPoint();
    ZqGePoint2d low, high;
    curve.orthoBoundBlock().getMinMaxPoints(low, high);
  } catch (const GkError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  ZqGeNurbCurve2d curve;
  for (int step = 0; step < 4 && !in.empty(); ++step) {
    try {
      edit(curve, in);
    } catch (const GkError&) {
      // Refused: the previous curve must still answer soundly below.
    }
    checkDefinition(curve);
    query(curve, in);
    queryThatMayThrow(curve);
  }
  return 0;
}
