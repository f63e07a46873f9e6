// 2D NURBS curves from arbitrary numbers: a definition, control points alone or a fit through points (up to 2,000 of
// them), then edits (a new definition or fit over the old curve, a transform, a copy), the curve queries, a split and
// the crossings with a line. Bad data is refused by a kernel error (GkError) or a false answer and leaves the previous
// curve exactly as it was; a fit that is taken passes through its points; a transform maps the control points; a
// split's pieces meet at the split point and add up to the curve. A crash, a leak, a time-out or a success that comes
// with a value that is not finite or, on curves of usable size, a wrong one is a fault.

#include <KvGe/KvGe.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "CurveQueries2d.h"
#include "curves/2d/GkGeLine2d.h"
#include "nurbs/GkGeNurbCurve2d.h"
#include "tests/support/SplineState.h"

namespace {

// The engine takes up to 1640 knots; a few dozen points given one by one reach every branch without slowing the run.
constexpr int kMaxPoints = 24;
constexpr int kMaxDegree = 10;
// Fits through long runs of points, given by a few numbers: up to 2,000 points, past the engine's limit of knots.
constexpr int kLongFitStep = 8;
constexpr int kMostFitPoints = 2000;
// Fit points and crossings judged per run at most, to keep runs fast.
constexpr int kMostJudged = 48;
// Roundings of a weighted coordinate, and of the point divided out of it, that a transform's check allows.
constexpr double kStoredRoundings = 2.0;

ZqArray<ZqGePoint2d> points(FuzzInput& in) {
  ZqArray<ZqGePoint2d> result;
  for (int i = in.count(kMaxPoints); i > 0; --i) result.append(point(in));
  return result;
}

// A wave of many points from a start, a step and an amplitude.
ZqArray<ZqGePoint2d> longRun(FuzzInput& in) {
  const int count = std::min(kMostFitPoints, in.byte() * kLongFitStep);
  const ZqGePoint2d start = point(in);
  const ZqGeVector2d step = vector(in);
  const double amplitude = in.number();
  const double frequency = in.fraction();
  ZqArray<ZqGePoint2d> result;
  for (int i = 0; i < count; ++i) {
    const double wave = amplitude * std::sin(frequency * i);
    result.append(ZqGePoint2d(start.x + i * step.x - wave * step.y, start.y + i * step.y + wave * step.x));
  }
  return result;
}

// What a caller can read of a spline, as bits, so that "as it was" means exactly that (NaN equal to itself).
std::vector<unsigned char> bitsOf(const ZqGeNurbCurve2d& curve) {
  const std::vector<double> numbers = stateOf(curve);
  std::vector<unsigned char> bits(numbers.size() * sizeof(double));
  if (!bits.empty()) std::memcpy(bits.data(), numbers.data(), bits.size());
  return bits;
}

struct Definition {
  int degree = 0;
  bool rational = false, periodic = false;
  ZqArray<double> knots, weights;
  ZqArray<ZqGePoint2d> controlPoints;
};

Definition definitionOf(const ZqGeNurbCurve2d& curve) {
  Definition d;
  double knotTolerance = 0;
  curve.getDefinitionData(d.degree, d.rational, d.periodic, d.knots, d.controlPoints, d.weights, knotTolerance);
  return d;
}

Scale scaleOf(const ZqArray<ZqGePoint2d>& points) {
  Scale scale;
  for (const ZqGePoint2d& p : points) scale.add(p);
  return scale;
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

// A fit that is taken passes through every fit point, or within the fit tolerance of one it skipped.
void checkFit(const ZqGeNurbCurve2d& curve, const ZqArray<ZqGePoint2d>& fitPoints, const ZqGeTol& tol) {
  Scale scale = scaleOf(fitPoints);
  scale.addLength(tol.equalPoint());
  if (!scale.judgesClosestPoints()) return;
  const double allowed = scale.tolerance() + std::max(tol.equalPoint(), 0.0);
  const int step = std::max(1, fitPoints.length() / kMostJudged);
  for (int i = 0; i < fitPoints.length(); i += step) {
    bool ok = false;
    const ZqGePoint2d c = curve.closestPointTo(fitPoints[i], ZqGeContext::gTol, &ok);
    FUZZ_CHECK(ok);
    FUZZ_CHECK_LE(distance(c, fitPoints[i]), allowed);
  }
}

void fit(ZqGeNurbCurve2d& curve, FuzzInput& in) {
  const ZqArray<ZqGePoint2d> fitPoints = in.byte() % 4 == 0 ? longRun(in) : points(in);
  const ZqGeVector2d startTangent = vector(in);
  const ZqGeVector2d endTangent = vector(in);
  ZqGeTol tol;
  if (in.byte() % 4 == 0) tol.setEqualPoint(in.number());
  const bool closed = in.byte() % 2 == 1;
  const bool rebuild = in.byte() % 4 != 0;
  const std::vector<unsigned char> before = bitsOf(curve);
  curve.setFitData(fitPoints, startTangent, endTangent, tol, closed, rebuild);
  if (rebuild && bitsOf(curve) != before) checkFit(curve, fitPoints, tol);
}

// An affine map moves every control point and keeps knots and weights.
void transform(ZqGeNurbCurve2d& curve, FuzzInput& in) {
  const ZqGePoint2d origin = point(in);
  const ZqGeVector2d xAxis = vector(in);
  const ZqGeVector2d yAxis = vector(in);
  ZqGeMatrix2d matrix;
  matrix.setCoordSystem(origin, xAxis, yAxis);
  const Definition before = definitionOf(curve);
  curve.transformBy(matrix);
  const Definition after = definitionOf(curve);
  FUZZ_CHECK(after.controlPoints.length() == before.controlPoints.length());
  FUZZ_CHECK(after.knots.length() == before.knots.length() && after.weights.length() == before.weights.length());
  Scale scale = scaleOf(after.controlPoints);
  scale.add(scaleOf(before.controlPoints));
  scale.add(origin);
  for (const ZqGeVector2d& axis : {xAxis, yAxis})
    scale.addLength(std::hypot(axis.x, axis.y) * scaleOf(before.controlPoints).magnitude());
  if (!scale.checked()) return;
  // A rational curve keeps each point multiplied by its weight, and a subnormal product is rounded to the spacing of
  // the subnormals: the point read back is known to that spacing over its weight, and the one read back after the
  // map to that spacing stretched by the axes (a weight of 0.75 puts a point of 4.9e-324 at 6.6e-324, and an axis of
  // 1e300 maps it 1.6e-24 from the image of the point read back).
  double lightest = 1.0;
  for (double w : before.weights) lightest = std::min(lightest, w);
  // The spacing over the weight is at most 1 for any positive weight: a reciprocal of the lightest could overflow.
  const double spacing = std::numeric_limits<double>::denorm_min();
  const double stored = before.weights.isEmpty() ? 0.0
                                                 : kStoredRoundings * (spacing + spacing / lightest) *
                                                       (std::hypot(xAxis.x, xAxis.y) + std::hypot(yAxis.x, yAxis.y));
  for (int i = 0; i < before.controlPoints.length(); ++i) {
    const ZqGePoint2d& p = before.controlPoints[i];
    const ZqGePoint2d mapped(origin.x + p.x * xAxis.x + p.y * yAxis.x, origin.y + p.x * xAxis.y + p.y * yAxis.y);
    FUZZ_CHECK_LE(distance(after.controlPoints[i], mapped), scale.tolerance() + stored);
  }
  for (int i = 0; i < before.knots.length(); ++i) FUZZ_CHECK(after.knots[i] == before.knots[i]);
  for (int i = 0; i < before.weights.length(); ++i) FUZZ_CHECK(after.weights[i] == before.weights[i]);
}

// Runs one edit; a refusal, by an error or a false answer, leaves the curve exactly as it was.
void edit(ZqGeNurbCurve2d& curve, FuzzInput& in) {
  const std::vector<unsigned char> before = bitsOf(curve);
  try {
    switch (in.byte() % 5) {
      case 0:
        define(curve, in);
        break;
      case 1:
        fit(curve, in);
        break;
      case 2:
        if (!curve.set(points(in))) FUZZ_CHECK(bitsOf(curve) == before);
        break;
      case 3:
        transform(curve, in);
        break;
      default: {
        const ZqGeNurbCurve2d copy(curve);
        FUZZ_CHECK(bitsOf(copy) == before);
        curve = copy;
        FUZZ_CHECK(bitsOf(curve) == before);
        break;
      }
    }
  } catch (const GkError&) {
    FUZZ_CHECK(bitsOf(curve) == before);
  }
}

void checkDefinition(const Definition& d) {
  FUZZ_CHECK(d.degree >= 0);
  if (d.rational) FUZZ_CHECK(d.weights.length() == d.controlPoints.length());
}

// The kernel's own curve of the same definition, for the members that the exported curve does not offer.
std::unique_ptr<GkGeNurbCurve2d> kernelCurve(const Definition& d) {
  GkArray<double> knotValues;
  for (double k : d.knots) knotValues.append(k);
  GkArray<GkGePoint2d> controlPoints;
  for (const ZqGePoint2d& p : d.controlPoints) controlPoints.append(GkGePoint2d(p.x, p.y));
  GkArray<double> weights;
  for (double w : d.weights) weights.append(w);
  auto curve = std::make_unique<GkGeNurbCurve2d>();
  curve->set(d.degree, GkGeKnotVector(knotValues, GkGeKnotVector::kDefaultTolerance), controlPoints, weights,
             d.periodic);
  return curve;
}

double distance(const GkGePoint2d& a, const GkGePoint2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The two pieces of a split meet at the curve's point there, lie on the curve and add up to its length.
void checkSplit(const GkGeNurbCurve2d& curve, double t, const Scale& scale) {
  GkGeCurve2d* first = nullptr;
  GkGeCurve2d* second = nullptr;
  curve.nurbImpl().getSplitCurves(t, first, second);
  const std::unique_ptr<GkGeCurve2d> before(first), after(second);
  if (!before || !after || !scale.checked()) return;
  const double tol = scale.tolerance();
  const GkGePoint2d at = curve.evalPoint(t);
  GkGePoint2d end, start;
  FUZZ_CHECK(before->hasEndPoint(end) && after->hasStartPoint(start));
  // Where the curve jumps at t (a piecewise constant curve at a knot, or any curve at a knot as many-fold as its
  // order), the first piece ends at the curve's limit from below: the reversed curve's point at the mirrored
  // parameter.
  double endGap = distance(end, at);
  if (!(endGap <= tol)) {
    GkGeNurbCurve2d reversed;
    reversed = curve;
    reversed.nurbImpl().reverseParam();
    GkGeInterval whole, mirrored;
    curve.getInterval(whole);
    reversed.getInterval(mirrored);
    endGap = std::min(endGap, distance(end, reversed.evalPoint(mirrored.lowerBound() + (whole.upperBound() - t))));
  }
  FUZZ_CHECK_LE(endGap, tol);
  FUZZ_CHECK_LE(distance(start, at), tol);
  FUZZ_CHECK_LE(std::abs(before->length() + after->length() - curve.length()), tol);
  for (const GkGeCurve2d* piece : {before.get(), after.get()}) {
    GkGeInterval interval;
    piece->getInterval(interval);
    const GkGePoint2d middle = piece->evalPoint((interval.lowerBound() + interval.upperBound()) / 2);
    FUZZ_CHECK_LE(distance(curve.closestPointTo(middle), middle), tol);
  }
}

// Every crossing with a line lies on the line and at its parameter on the curve.
void checkCrossings(const GkGeNurbCurve2d& curve, const ZqGePoint2d& through, const ZqGePoint2d& toward,
                    const Scale& curveScale) {
  const GkGeLine2d line(GkGePoint2d(through.x, through.y), GkGePoint2d(toward.x, toward.y));
  GkArray<GkGePoint2d> crossings;
  GkArray<double> params;
  if (!curve.nurbImpl().intersectWith(line, crossings, GkGeContext::gTol, &params)) return;
  FUZZ_CHECK(crossings.length() == params.length());
  Scale scale = curveScale;
  scale.add(through);
  scale.add(toward);
  if (!scale.checked()) return;
  const double dx = toward.x - through.x, dy = toward.y - through.y;
  const double along = std::hypot(dx, dy);
  // A line whose two points lie within the tolerance has no direction to judge by.
  if (!(along > scale.tolerance())) return;
  const int step = std::max(1, crossings.length() / kMostJudged);
  for (int i = 0; i < crossings.length(); i += step) {
    const GkGePoint2d& p = crossings[i];
    FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
    FUZZ_CHECK_LE(std::abs(dx * (p.y - through.y) - dy * (p.x - through.x)) / along, scale.tolerance());
    FUZZ_CHECK_LE(distance(curve.evalPoint(params[i]), p), scale.tolerance());
  }
}

// Writes the definition as the calls that make it, for a failing input's reproducer.
void print(const Definition& d) {
  std::fprintf(stderr, "curve.set(%d, {", d.degree);
  for (double k : d.knots) std::fprintf(stderr, "%.17g, ", k);
  std::fprintf(stderr, "}, {");
  for (const ZqGePoint2d& p : d.controlPoints) std::fprintf(stderr, "(%.17g, %.17g), ", p.x, p.y);
  std::fprintf(stderr, "}, {");
  for (double w : d.weights) std::fprintf(stderr, "%.17g, ", w);
  std::fprintf(stderr, "}, %s);\n", d.periodic ? "true" : "false");
}

// Queries the curve and answers the number of its control points.
int query(const ZqGeNurbCurve2d& curve, FuzzInput& in) {
  const Definition d = definitionOf(curve);
  if (in.tracing()) print(d);
  checkDefinition(d);
  const Scale scale = scaleOf(d.controlPoints);
  queryCurve2d(curve, in, scale);
  ZqGePoint2d end;
  (void)curve.hasStartPoint(end);
  (void)curve.hasEndPoint(end);
  if (d.controlPoints.isEmpty() || in.byte() % 2 == 0) return d.controlPoints.length();
  try {
    const std::unique_ptr<GkGeNurbCurve2d> kernel = kernelCurve(d);
    GkGeInterval interval;
    kernel->getInterval(interval);
    checkSplit(*kernel, interval.lowerBound() + (interval.upperBound() - interval.lowerBound()) * in.fraction(), scale);
    const ZqGePoint2d through = point(in);
    checkCrossings(*kernel, through, point(in), scale);
  } catch (const GkError&) {
  }
  return d.controlPoints.length();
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
  // Each edit is queried until curves of as many control points in all as the longest fit has points have been, so
  // that a run of long fits keeps well within the time limit.
  int queried = 0;
  for (int step = 0; step < 4 && !in.empty() && queried < kMostFitPoints; ++step) {
    edit(curve, in);
    queried += query(curve, in);
    queryThatMayThrow(curve);
  }
  return 0;
}
