/*
 * Implements a planar NURBS curve by holding one three-dimensional NURBS curve, curve_, and
 * passing the work on to it. Points and vectors go in through widen, which gives them z 0, and
 * come back through narrow, which drops z; parameters, knots and weights pass unchanged. Area is
 * worked out here, by integrating over the knot spans with points and derivatives taken from the
 * held curve, and line crossings are sorted and turned into points here. The methods use no other
 * data member, so a change made through one shows in the next call of another. Several fit-data,
 * evaluation-mode and periodicity operations only go to geNotImplemented and return a fallback
 * value.
 */
#include "nurbs/GkGe_NurbCurve2dImpl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLinearEnt2d.h"
#include "curves/3d/GkGeLine3d.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/GkGeCurve3d.h"
#include "nurbs/GkGeNurbCurve2d.h"
#include "nurbs/GkGeNurbCurve3d.h"

namespace {

// With z fixed at 0, distances and angles between widened values equal those in the plane, so
// tolerances mean the same to the held curve as to the 2D caller.
GkGePoint3d widen(const GkGePoint2d& p) { return {p.x, p.y, 0.0}; }
GkGeVector3d widen(const GkGeVector2d& v) { return {v.x, v.y, 0.0}; }
// Drops z without projecting or rescaling, which loses nothing as long as the held curve stays in
// the plane z = 0.
GkGePoint2d narrow(const GkGePoint3d& p) { return {p.x, p.y}; }
GkGeVector2d narrow(const GkGeVector3d& v) { return {v.x, v.y}; }

// The length given to the constructor only reserves room; the elements come from append, so the
// result has exactly as many points as the input, and an empty input gives an empty array.
GkArray<GkGePoint3d> widen(const GkArray<GkGePoint2d>& points) {
  GkArray<GkGePoint3d> wide(points.length());
  for (const GkGePoint2d& p : points) wide.append(widen(p));
  return wide;
}

// Replaces `out` by the points of `wide` without their z.
void narrowInto(const GkArray<GkGePoint3d>& wide, GkArray<GkGePoint2d>& out) {
  // Emptying first makes this a replacement: without it the new points would follow whatever the
  // caller's array already held.
  out.setLogicalLength(0);
  out.setPhysicalLength(wide.length());  // one allocation: the array grows by a few elements at a time
  for (const GkGePoint3d& p : wide) out.append(narrow(p));
}

// --- The area swept by the segment from a fixed point to the curve point ---

// Gauss-Legendre nodes and weights on [-1, 1]: eight points integrate polynomials up to degree 15 exactly, so the
// integrand of a polynomial curve up to degree 8 needs no subdivision.
constexpr std::array<double, 4> kGaussNodes = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                               0.9602898564975363};
// Each weight belongs to the node at the same index, and one entry serves both the node and its
// mirror image. The four add up to 1, so the eight points together weigh 2, the length of [-1, 1].
constexpr std::array<double, 4> kGaussWeights = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                                 0.1012285362903763};
// A piece whose two halves agree with the whole within this fraction of the curve's size squared is done.
constexpr double kAreaRelativeTolerance = 1e-14;
// Below this many rounding units of the integrand's scale the halves cannot agree any better.
constexpr double kAreaRoundingUnits = 64.0;
// Halving stops here (2^8 pieces of a span); a rational span of a sound curve needs far fewer.
constexpr int kAreaMaxDepth = 8;

// Twice the area rate: (C(t) - P) x C'(t).
double sweepRate(const GkGe_NurbCurve3dImpl& curve, const GkGePoint3d& from, double t) {
  // One derivative is asked for, and it arrives at index 0; the point itself is the return value.
  // For a curve running straight from (1, 0) to (1, 1) in unit time and P at the origin, the rate
  // is 1 * 1 - t * 0 = 1, twice the triangle's area of 0.5.
  GkArray<GkGeVector3d> derivatives;
  const GkGePoint3d c = curve.evalPoint(t, 1, derivatives);
  const double dx = c.x - from.x;
  const double dy = c.y - from.y;
  return dx * derivatives[0].y - dy * derivatives[0].x;
}

// Estimates the integral of sweepRate over [a, b] from eight evaluations placed in mirrored pairs
// about the middle. The final factor maps [-1, 1] to the real interval: a constant rate of 1 over
// [2, 6] gives sum = 2 and half = 2, hence 4. For a polynomial curve of degree 8 the integrand has
// degree 8 + 7 = 15, the highest the rule integrates exactly.
double gaussOver(const GkGe_NurbCurve3dImpl& curve, const GkGePoint3d& from, double a, double b) {
  const double mid = 0.5 * (a + b);
  const double half = 0.5 * (b - a);
  double sum = 0.0;
  for (std::size_t i = 0; i < kGaussNodes.size(); ++i) {
    sum += kGaussWeights[i] *
           (sweepRate(curve, from, mid - half * kGaussNodes[i]) + sweepRate(curve, from, mid + half * kGaussNodes[i]));
  }
  return sum * half;
}

// Refines an estimate by comparing it with the sum of its two halves. The caller passes `whole`,
// the gaussOver value for the same [a, b]; the halves computed here become the `whole` of the
// recursive calls, so no interval is integrated twice. The halves' sum is returned even when the
// depth limit ends the search without agreement.
double adaptiveSweep(const GkGe_NurbCurve3dImpl& curve, const GkGePoint3d& from, double a, double b, double whole,
                     double tolerance, double floor, int depth) {
  const double mid = 0.5 * (a + b);
  const double left = gaussOver(curve, from, a, mid);
  const double right = gaussOver(curve, from, mid, b);
  // The depth test is what guarantees an end: a NaN from the curve fails the comparison at each
  // level, and would otherwise recurse without limit.
  if (depth >= kAreaMaxDepth || std::abs(left + right - whole) <= std::max(tolerance, floor)) return left + right;
  // Both allowances are halved along with the interval, so the errors accepted in the two parts
  // together stay within what was allowed for the whole.
  return adaptiveSweep(curve, from, a, mid, left, 0.5 * tolerance, 0.5 * floor, depth + 1) +
         adaptiveSweep(curve, from, mid, b, right, 0.5 * tolerance, 0.5 * floor, depth + 1);
}

// The largest extent of the control points' box.
double controlBoxSize(const GkGe_NurbCurve3dImpl& curve) {
  const int n = curve.numControlPoints();
  // Without control points there is nothing to seed the box with, and controlPointAt(0) would have
  // no point to return.
  if (n == 0) return 0.0;
  GkGePoint3d low = curve.controlPointAt(0);
  GkGePoint3d high = low;
  for (int i = 1; i < n; ++i) {
    const GkGePoint3d p = curve.controlPointAt(i);
    low = {std::min(low.x, p.x), std::min(low.y, p.y), 0.0};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), 0.0};
  }
  // Only x and y count. Control points (0, 0), (3, 1) and (5, 2) give max(5, 2) = 5.
  return std::max(high.x - low.x, high.y - low.y);
}

// The distinct knot values inside [start, end], both ends included.
std::vector<double> spanBreaks(const GkGe_NurbCurve3dImpl& curve, double start, double end) {
  // Breaking at the knots matters because a spline is one smooth piece only between them; a Gauss
  // rule laid across a knot would lose its exactness where a derivative jumps.
  std::vector<double> breaks{start};
  const GkGeKnotVector knots = curve.knots();
  for (int i = 0; i < knots.length(); ++i) {
    const double k = knots[i];
    // The strict comparison with the last break collapses repeated knots, and the one with `end`
    // leaves that value to the push after the loop. Knots 0, 0, 0, 1, 2, 2, 2 on [0, 2] give 0, 1,
    // 2. It relies on the knots being in ascending order.
    if (k > breaks.back() && k < end) breaks.push_back(k);
  }
  breaks.push_back(end);
  return breaks;
}

// A 2D NURBS handle with the definition of a 3D piece (null for no piece); the piece is released.
GkGeCurve2d* flattenedPiece(std::unique_ptr<GkGeNurbCurve3d> piece) {
  // A null piece passes through as null, so a split that yields only one piece needs no special
  // case in the caller.
  if (!piece) return nullptr;
  int degree = 0;
  bool rational = false;
  bool periodic = false;
  GkGeKnotVector knots;
  GkArray<GkGePoint3d> points;
  GkArray<double> weights;
  piece->getDefinitionData(degree, rational, periodic, knots, points, weights);
  GkArray<GkGePoint2d> flat;
  narrowInto(points, flat);
  // Held by a unique_ptr while it is filled, so that an exception from set does not leak it; the
  // caller owns the pointer returned below. The rational flag is not passed on, only the weights
  // are.
  auto result = std::make_unique<GkGeNurbCurve2d>();
  result->set(degree, knots, flat, weights, periodic);
  return result.release();
}

}  // namespace

// Each constructor allocates a held curve, which is why the methods use curve_ without testing it.
// What can be absent is the record inside it, and area and intersectWith test for that.
GkGe_NurbCurve2dImpl::GkGe_NurbCurve2dImpl() : curve_(new GkGe_NurbCurve3dImpl(2)) {}

// Copies the held curve itself, not the pointer, so that editing one object leaves the other as it
// was.
GkGe_NurbCurve2dImpl::GkGe_NurbCurve2dImpl(const GkGe_NurbCurve2dImpl& other)
    : GkGeSplineEnt2dImpl(other), curve_(new GkGe_NurbCurve3dImpl(*other.curve_)) {}

// Assigns into the curve already held instead of taking over the other's, so each object keeps its
// own instance.
GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::operator=(const GkGe_NurbCurve2dImpl& other) {
  if (this != &other) *curve_ = *other.curve_;
  return *this;
}

GkGe_NurbCurve2dImpl::~GkGe_NurbCurve2dImpl() = default;

void GkGe_NurbCurve2dImpl::setFromDefinition(int degree, const GkGeKnotVector& knots,
                                             const GkArray<GkGePoint2d>& controlPoints, const GkArray<double>& weights,
                                             bool periodic) {
  curve_->setFromDefinition(degree, knots, widen(controlPoints), weights, periodic);
}

// Takes points that already have three coordinates and hands them on without the copy that widen
// makes. Their z is not cleared here, so the caller must supply 0 to stay in the plane. The null
// and 0 stand where the other overload passes weights.
void GkGe_NurbCurve2dImpl::setFromDefinition(int degree, const double* knots, int knotCount,
                                             const GkGePoint3d* controlPoints, int count, bool periodic) {
  curve_->setFromDefinition(degree, knots, knotCount, controlPoints, count, nullptr, 0, periodic);
}

// --- Entity and curve operations ---

bool GkGe_NurbCurve2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kNurbCurve2d || GkGeSplineEnt2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGe_NurbCurve2dImpl::type() const { return ZqGe::kNurbCurve2d; }

GkGeEntity2dImpl* GkGe_NurbCurve2dImpl::copy() const { return new GkGe_NurbCurve2dImpl(*this); }

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::transformBy(const GkGeMatrix2d& matrix) {
  GkGePoint2d origin;
  GkGeVector2d xAxis;
  GkGeVector2d yAxis;
  // The 2D matrix is taken apart into its origin and axis images and rebuilt as a 3D one. The
  // third axis is the unit z, so a curve in the plane z = 0 stays there, while scaling, shear or
  // mirroring in x and y carries over through the two axes.
  matrix.getCoordSystem(origin, xAxis, yAxis);
  GkGeMatrix3d map;
  map.setCoordSystem(widen(origin), widen(xAxis), widen(yAxis), GkGeVector3d(0.0, 0.0, 1.0));
  curve_->transformBy(map);
  return *this;
}

void GkGe_NurbCurve2dImpl::getInterval(GkGeInterval& interval, GkGePoint2d& start, GkGePoint2d& end) const {
  GkGePoint3d wideStart;
  GkGePoint3d wideEnd;
  curve_->getInterval(interval, wideStart, wideEnd);
  start = narrow(wideStart);
  end = narrow(wideEnd);
}

void GkGe_NurbCurve2dImpl::getInterval(GkGeInterval& interval) const { curve_->getInterval(interval); }

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::reverseParam() {
  curve_->reverseParam();
  return *this;
}

bool GkGe_NurbCurve2dImpl::setInterval(const GkGeInterval& interval) { return curve_->setInterval(interval); }

double GkGe_NurbCurve2dImpl::paramOf(const GkGePoint2d& point, const GkGeTol& tol) const {
  return curve_->paramOf(widen(point), tol);
}

bool GkGe_NurbCurve2dImpl::isClosed(const GkGeTol& tol) const { return curve_->isClosed(tol); }

bool GkGe_NurbCurve2dImpl::isPeriodic(double& period) const { return curve_->isPeriodic(period); }

bool GkGe_NurbCurve2dImpl::isLinear(GkGeLine2d& line, const GkGeTol& tol) const {
  GkGeLine3d wide;
  const bool linear = curve_->isLinear(wide, tol);
  GkGeVector2d direction = narrow(wide.direction());
  // A line needs a direction; the default one of a 3D line lies along x, but one along z would vanish here.
  if (direction.x == 0.0 && direction.y == 0.0) direction = GkGeVector2d(1.0, 0.0);
  // The line is set whatever the outcome, so its contents mean something only when the result is
  // true.
  line.set(narrow(wide.pointOnLine()), direction);
  return linear;
}

double GkGe_NurbCurve2dImpl::length(double from, double to, double tol) const { return curve_->length(from, to, tol); }

bool GkGe_NurbCurve2dImpl::area(double from, double /*to*/, double& value, const GkGeTol& /*tol*/) const {
  // Both refusals come before `value` is written, so the caller's variable keeps its old content
  // when the result is false.
  if (!std::isfinite(from) || curve_->record() == nullptr) return false;
  const double start = curve_->curveStartParam();
  const double end = curve_->curveEndParam();
  const GkGePoint3d anchor = curve_->evalPoint(from);
  const double size = controlBoxSize(*curve_);
  // The curve's points carry rounding errors of their own coordinates' size, which no halving removes.
  const double reach = std::max(std::abs(anchor.x), std::abs(anchor.y)) + size;
  // Areas grow with the square of the size, and so does this tolerance; the rounding floor also
  // grows with the distance from the origin. With size 100 and the anchor at (1000000, 0), the
  // tolerance is 1e-10 but the floor about 1.4e-6, so the floor decides. Near the origin, with
  // reach 200, it drops to about 2.8e-10.
  const double tolerance = kAreaRelativeTolerance * size * size;
  const double floor = kAreaRoundingUnits * std::numeric_limits<double>::epsilon() * reach * size;
  const std::vector<double> breaks = spanBreaks(*curve_, start, end);
  double twice = 0.0;
  for (std::size_t i = 1; i < breaks.size(); ++i) {
    // Every span starts with the full tolerance and floor at depth 0; they are shared out only
    // among the halves of one span.
    const double whole = gaussOver(*curve_, anchor, breaks[i - 1], breaks[i]);
    twice += adaptiveSweep(*curve_, anchor, breaks[i - 1], breaks[i], whole, tolerance, floor, 0);
  }
  // The result is signed: positive where the curve runs counterclockwise about the anchor,
  // negative where it runs clockwise. Going round the rectangle (0, 0), (2, 0), (2, 1), (0, 1)
  // from its first corner, the four sides contribute 0, 2, 2 and 0, and half of 4 is the area 2.
  value = 0.5 * twice;
  return true;
}

void GkGe_NurbCurve2dImpl::getSplitCurves(double parameter, GkGeCurve2d*& piece1, GkGeCurve2d*& piece2) const {
  // Both outputs are null from the start, so a side for which the held curve gives no piece comes
  // back as null. The caller owns the pieces that are returned.
  piece1 = nullptr;
  piece2 = nullptr;
  GkGeCurve3d* wide1 = nullptr;
  GkGeCurve3d* wide2 = nullptr;
  curve_->getSplitCurves(parameter, wide1, wide2);
  // The held curve makes its pieces as NURBS handles.
  std::unique_ptr<GkGeNurbCurve3d> own1(static_cast<GkGeNurbCurve3d*>(wide1));
  // Both 3D pieces get an owner before either is converted, so a failure in the first conversion
  // still frees the second.
  std::unique_ptr<GkGeNurbCurve3d> own2(static_cast<GkGeNurbCurve3d*>(wide2));
  // The first 2D piece stays in a unique_ptr until the second exists; piece1 is assigned last, by
  // a step that cannot throw.
  std::unique_ptr<GkGeCurve2d> first(flattenedPiece(std::move(own1)));
  piece2 = flattenedPiece(std::move(own2));
  piece1 = first.release();
}

bool GkGe_NurbCurve2dImpl::hasStartPoint(GkGePoint2d& point) const {
  GkGePoint3d wide;
  const bool has = curve_->hasStartPoint(wide);
  // Written whether or not there is a start point, so callers must go by the return value, not by
  // the coordinates. hasEndPoint, getFitPointAt and getFitTangents work the same way.
  point = narrow(wide);
  return has;
}

bool GkGe_NurbCurve2dImpl::hasEndPoint(GkGePoint2d& point) const {
  GkGePoint3d wide;
  const bool has = curve_->hasEndPoint(wide);
  point = narrow(wide);
  return has;
}

GkGePoint2d GkGe_NurbCurve2dImpl::evalPoint(double parameter, int derivativeCount,
                                            GkArray<GkGeVector2d>& derivatives) const {
  GkArray<GkGeVector3d> wide;
  const GkGePoint3d point = curve_->evalPoint(parameter, derivativeCount, wide);
  // The caller's earlier derivatives are discarded and the new ones keep the held curve's order,
  // beginning with the first derivative.
  derivatives.setLogicalLength(0);
  for (const GkGeVector3d& v : wide) derivatives.append(narrow(v));
  return narrow(point);
}

GkGePoint2d GkGe_NurbCurve2dImpl::evalPoint(double parameter) const { return narrow(curve_->evalPoint(parameter)); }

void GkGe_NurbCurve2dImpl::appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                                         GkArray<double>* parameters) const {
  // The samples are collected in an array of their own, so the loop adds just this call's points
  // behind those the caller already has. The parameters go straight into the caller's array.
  GkArray<GkGePoint3d> wide;
  curve_->appendSamples(from, to, approxEps, wide, parameters);
  points.setPhysicalLength(points.length() + wide.length());  // appended one by one, the copies would add up
  for (const GkGePoint3d& p : wide) points.append(narrow(p));
}

// --- Spline interface ---

bool GkGe_NurbCurve2dImpl::isRational() const { return curve_->isRational(); }
int GkGe_NurbCurve2dImpl::degree() const { return curve_->degree(); }
int GkGe_NurbCurve2dImpl::order() const { return curve_->order(); }
int GkGe_NurbCurve2dImpl::numKnots() const { return curve_->numKnots(); }
GkGeKnotVector GkGe_NurbCurve2dImpl::knots() const { return curve_->knots(); }
int GkGe_NurbCurve2dImpl::numControlPoints() const { return curve_->numControlPoints(); }
double GkGe_NurbCurve2dImpl::startParam() const { return curve_->startParam(); }
double GkGe_NurbCurve2dImpl::endParam() const { return curve_->endParam(); }
GkGePoint2d GkGe_NurbCurve2dImpl::startPoint() const { return narrow(curve_->startPoint()); }
GkGePoint2d GkGe_NurbCurve2dImpl::endPoint() const { return narrow(curve_->endPoint()); }
bool GkGe_NurbCurve2dImpl::hasFitData() const { return curve_->hasFitData(); }
double GkGe_NurbCurve2dImpl::knotAt(int index) const { return curve_->knotAt(index); }

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::setKnotAt(int index, double value) {
  curve_->setKnotAt(index, value);
  return *this;
}

GkGePoint2d GkGe_NurbCurve2dImpl::controlPointAt(int index) const { return narrow(curve_->controlPointAt(index)); }

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::setControlPointAt(int index, const GkGePoint2d& point) {
  curve_->setControlPointAt(index, widen(point));
  return *this;
}

// --- NURBS interface ---

int GkGe_NurbCurve2dImpl::numFitPoints() const { return curve_->numFitPoints(); }

bool GkGe_NurbCurve2dImpl::getFitPointAt(int index, GkGePoint2d& point) const {
  GkGePoint3d wide;
  const bool found = curve_->getFitPointAt(index, wide);
  point = narrow(wide);
  return found;
}

bool GkGe_NurbCurve2dImpl::getFitTolerance(GkGeTol& tol) const { return curve_->getFitTolerance(tol); }

bool GkGe_NurbCurve2dImpl::getFitTangents(GkGeVector2d& start, GkGeVector2d& end) const {
  GkGeVector3d wideStart;
  GkGeVector3d wideEnd;
  const bool found = curve_->getFitTangents(wideStart, wideEnd);
  start = narrow(wideStart);
  end = narrow(wideEnd);
  return found;
}

// The parameters are unnamed because none is touched: the outputs keep what the caller put in
// them, and only the false result says that nothing was delivered.
bool GkGe_NurbCurve2dImpl::getFitData(GkArray<GkGePoint2d>&, GkGeTol&, bool&, GkGeVector2d&, GkGeVector2d&,
                                      GkGeKnotParameterization&) const {
  return geNotImplemented("GkGe_NurbCurve2dImpl::getFitData", type(), false);
}

bool GkGe_NurbCurve2dImpl::getFitData(GkArray<GkGePoint2d>&, GkGeTol&, bool&, GkGeVector2d&, GkGeVector2d&) const {
  return geNotImplemented("GkGe_NurbCurve2dImpl::getFitData", type(), false);
}

bool GkGe_NurbCurve2dImpl::getFitKnotParameterization(GkGeKnotParameterization&) const {
  return geNotImplemented("GkGe_NurbCurve2dImpl::getFitKnotParameterization", type(), false);
}

void GkGe_NurbCurve2dImpl::getDefinitionData(int& degree, bool& rational, bool& periodic, GkGeKnotVector& knots,
                                             GkArray<GkGePoint2d>& controlPoints, GkArray<double>& weights) const {
  GkArray<GkGePoint3d> wide;
  curve_->getDefinitionData(degree, rational, periodic, knots, wide, weights);
  // Replaces the caller's control points, in the same order as the weights, so that equal indices
  // still belong together.
  narrowInto(wide, controlPoints);
}

int GkGe_NurbCurve2dImpl::numWeights() const { return curve_->numWeights(); }
double GkGe_NurbCurve2dImpl::weightAt(int index) const { return curve_->weightAt(index); }

int GkGe_NurbCurve2dImpl::evalMode() const { return geNotImplemented("GkGe_NurbCurve2dImpl::evalMode", type(), 0); }

bool GkGe_NurbCurve2dImpl::getParamsOfC1Discontinuity(GkArray<double>&, const GkGeTol&) const {
  return geNotImplemented("GkGe_NurbCurve2dImpl::getParamsOfC1Discontinuity", type(), false);
}

bool GkGe_NurbCurve2dImpl::getParamsOfG1Discontinuity(GkArray<double>&, const GkGeTol&) const {
  return geNotImplemented("GkGe_NurbCurve2dImpl::getParamsOfG1Discontinuity", type(), false);
}

bool GkGe_NurbCurve2dImpl::setFitPointAt(int index, const GkGePoint2d& point) {
  return curve_->setFitPointAt(index, widen(point));
}

bool GkGe_NurbCurve2dImpl::addFitPointAt(int index, const GkGePoint2d& point) {
  return curve_->addFitPointAt(index, widen(point));
}

bool GkGe_NurbCurve2dImpl::addControlPointAt(double, const GkGePoint2d&, double) {
  return geNotImplemented("GkGe_NurbCurve2dImpl::addControlPointAt", type(), false);
}

bool GkGe_NurbCurve2dImpl::deleteControlPointAt(int index) { return curve_->deleteControlPointAt(index); }
bool GkGe_NurbCurve2dImpl::deleteFitPointAt(int index) { return curve_->deleteFitPointAt(index); }

bool GkGe_NurbCurve2dImpl::setFitKnotParameterization(GkGeKnotParameterization parameterization) {
  return curve_->setFitKnotParameterization(parameterization);
}

bool GkGe_NurbCurve2dImpl::setFitTolerance(const GkGeTol& tol) { return curve_->setFitTolerance(tol); }

bool GkGe_NurbCurve2dImpl::setFitTangents(const GkGeVector2d& start, const GkGeVector2d& end) {
  return curve_->setFitTangents(widen(start), widen(end));
}

bool GkGe_NurbCurve2dImpl::setFitData(const GkArray<GkGePoint2d>&, const GkGeVector2d&, const GkGeVector2d&,
                                      GkGeKnotParameterization, const GkGeTol&) {
  return geNotImplemented("GkGe_NurbCurve2dImpl::setFitData", type(), false);
}

bool GkGe_NurbCurve2dImpl::setFitData(int, const GkArray<GkGePoint2d>&, const GkGeTol&) {
  return geNotImplemented("GkGe_NurbCurve2dImpl::setFitData", type(), false);
}

bool GkGe_NurbCurve2dImpl::setFitData(const GkGeKnotVector&, const GkArray<GkGePoint2d>&, const GkGeVector2d&,
                                      const GkGeVector2d&, const GkGeTol&, bool) {
  return geNotImplemented("GkGe_NurbCurve2dImpl::setFitData", type(), false);
}

// Of the setFitData overloads here, this is the one that reaches the held curve. The tangents are
// widened like the points and so lie in the plane; the result is true whenever replaceFitData
// returns.
bool GkGe_NurbCurve2dImpl::setFitData(const GkArray<GkGePoint2d>& points, const GkGeVector2d& start,
                                      const GkGeVector2d& end, const GkGeTol& tol) {
  curve_->replaceFitData(widen(points), widen(start), widen(end), tol);
  return true;
}

bool GkGe_NurbCurve2dImpl::purgeFitData() { return curve_->purgeFitData(); }

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::addKnot(double parameter) {
  curve_->addKnot(parameter);
  return *this;
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::insertKnot(double parameter) {
  curve_->insertKnot(parameter);
  return *this;
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::setWeightAt(int index, double weight) {
  curve_->setWeightAt(index, weight);
  return *this;
}

// The fallback value is the object itself, unchanged, so chained calls go on working.
// makePeriodic, makeNonPeriodic and makeOpen do the same.
GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::setEvalMode(int) {
  return geNotImplemented("GkGe_NurbCurve2dImpl::setEvalMode", type(), *this);
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::joinWith(const GkGe_NurbCurve2dImpl& other) {
  curve_->joinWith(*other.curve_);
  return *this;
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::trimByParams(double from, double to) {
  curve_->trimByParams(from, to);
  return *this;
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::makeRational(double weight) {
  curve_->makeRational(weight);
  return *this;
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::makeClosed() {
  curve_->makeClosed();
  return *this;
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::makePeriodic() {
  return geNotImplemented("GkGe_NurbCurve2dImpl::makePeriodic", type(), *this);
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::makeNonPeriodic() {
  return geNotImplemented("GkGe_NurbCurve2dImpl::makeNonPeriodic", type(), *this);
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::makeOpen() {
  return geNotImplemented("GkGe_NurbCurve2dImpl::makeOpen", type(), *this);
}

GkGe_NurbCurve2dImpl& GkGe_NurbCurve2dImpl::elevateDegree(int amount) {
  curve_->elevateDegree(amount);
  return *this;
}

bool GkGe_NurbCurve2dImpl::intersectWith(const GkGeLinearEnt2d& line, GkArray<GkGePoint2d>& points, const GkGeTol& tol,
                                         GkArray<double>* params) const {
  // Cleared before the first early return, so a false result never leaves crossings from an
  // earlier call in the caller's arrays.
  points.setLogicalLength(0);
  if (params != nullptr) params->setLogicalLength(0);
  const SISLCurve* record = curve_->record();
  if (record == nullptr) return false;
  const GkGePoint2d origin = line.pointOnLine();
  const GkGeVector2d direction = line.direction();
  // An exact test: it rejects only the zero vector, which has no direction to intersect along. A
  // very short direction still goes on to lineCrossings2d.
  if (direction.x == 0.0 && direction.y == 0.0) return false;
  const double point[2] = {origin.x, origin.y};
  const double along[2] = {direction.x, direction.y};
  std::vector<double> found;
  if (!curve_->lineCrossings2d(point, along, tol.equalPoint(), found)) return false;
  // Puts the crossings in order along the curve, whatever order they were found in: 0.8, 0.2
  // becomes 0.2, 0.8. Equal parameters are not merged here.
  std::sort(found.begin(), found.end());
  for (const double t : found) {
    // Point and parameter are appended in the same pass, so points[i] is the curve evaluated at
    // params[i].
    points.append(evalPoint(t));
    if (params != nullptr) params->append(t);
  }
  return !found.empty();
}
