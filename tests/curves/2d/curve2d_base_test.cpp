#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "curves/2d/GkGeBoundBlock2d.h"
#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLineSeg2d.h"
#include "curves/2d/GkGePointOnCurve2d.h"
#include "curves/2d/GkGeRay2d.h"
#include "curves/2d/GkGeSplineEnt2dImpl.h"

#include <functional>
#include <string>
#include "support/GeErrors.h"
#include "support/GeMatchers.h"

// The generic bodies of the curve base, on small curves defined here that keep the base's behaviour wherever they
// can: a circular arc sampled at a fixed number of steps, and a curve that samples as one chord.

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

// The arc of radius r about the origin, parameter = angle, over [from, to]. It samples `kSteps` equal chords and
// places points by their angle; a point farther than 1e-3 from the circle cannot be placed (kGeInvalidInput).
class SampledArc : public GkGeCurve2dImpl {
 public:
  static constexpr int kSteps = 64;
  SampledArc(double radius, double from, double to) : radius_(radius), from_(from), to_(to) {}

  void getInterval(GkGeInterval& interval) const override { interval.set(from_, to_); }
  bool hasStartPoint(GkGePoint2d& point) const override { return point = evalPoint(from_), true; }
  bool hasEndPoint(GkGePoint2d& point) const override { return point = evalPoint(to_), true; }
  GkGePoint2d evalPoint(double t, int, GkArray<GkGeVector2d>&) const override {
    return {radius_ * std::cos(t), radius_ * std::sin(t)};
  }
  using GkGeCurve2dImpl::evalPoint;
  double paramOf(const GkGePoint2d& p, const GkGeTol&) const override {
    if (std::abs(p.asVector().length() - radius_) > 1e-3) throw GkError(kGeInvalidInput);
    double angle = std::atan2(p.y, p.x);
    while (angle < from_ - 1e-12) angle += 2 * std::numbers::pi;
    return angle;
  }
  void appendSamples(double from, double to, double, GkArray<GkGePoint2d>& points,
                     GkArray<double>* parameters) const override {
    if (from == to) from = from_, to = to_;
    for (int i = 0; i <= kSteps; ++i) {
      const double t = from + (to - from) * i / kSteps;
      points.append(evalPoint(t));
      if (parameters) parameters->append(t);
    }
  }

 private:
  double radius_, from_, to_;
};

// From (0, 0) to (10, 0) over [0, 1], sampled as its two end points.
class OneChord : public GkGeCurve2dImpl {
 public:
  void getInterval(GkGeInterval& interval) const override { interval.set(0.0, 1.0); }
  GkGePoint2d evalPoint(double t, int, GkArray<GkGeVector2d>&) const override { return {10 * t, 0}; }
  using GkGeCurve2dImpl::evalPoint;
  void appendSamples(double from, double to, double, GkArray<GkGePoint2d>& points,
                     GkArray<double>* parameters) const override {
    for (double t : {from, to}) {
      points.append(evalPoint(t));
      if (parameters) parameters->append(t);
    }
  }
};

TEST(Curve2dBase, KindsTypeAndEquality) {
  const SampledArc arc(1, 0, 1);
  EXPECT_TRUE(arc.isKindOf(ZqGe::kCurve2d));
  EXPECT_TRUE(arc.isKindOf(ZqGe::kEntity2d));
  EXPECT_FALSE(arc.isKindOf(ZqGe::kSplineEnt2d));
  EXPECT_EQ(arc.type(), ZqGe::kCurve2d);
  EXPECT_FALSE(arc.isEqualTo(arc, kTol));
  const GkGeLineSeg2dImpl segment({0, 0}, {1, 0});
  for (ZqGe::EntityId id : {ZqGe::kEntity2d, ZqGe::kCurve2d, ZqGe::kLinearEnt2d, ZqGe::kLineSeg2d})
    EXPECT_TRUE(segment.isKindOf(id)) << id;
  for (ZqGe::EntityId id : {ZqGe::kSplineEnt2d, ZqGe::kLine2d, ZqGe::kEntity3d, ZqGe::kPointEnt2d})
    EXPECT_FALSE(segment.isKindOf(id)) << id;
}

TEST(Curve2dBase, ParameterOnCurveWidensOnlyByTheIntervalTolerance) {
  const SampledArc arc(1, 0, 1);
  const GkGeTol loose(1e-3, 1e-3);  // not used by this test
  EXPECT_TRUE(arc.isOn(1 + 0.5e-12, loose));
  EXPECT_FALSE(arc.isOn(1 + 2e-12, loose));
  EXPECT_TRUE(arc.isOn(-0.5e-12, loose));
  EXPECT_FALSE(arc.isOn(-2e-12, loose));
}

TEST(Curve2dBase, PointOnCurveThroughItsParameter) {
  const SampledArc arc(2, 0, std::numbers::pi);
  double parameter = -1;
  EXPECT_TRUE(arc.isOn(arc.evalPoint(1.0), parameter, kTol));
  EXPECT_NEAR(parameter, 1.0, 1e-15);
  EXPECT_TRUE(arc.isOn(GkGePoint2d(-2, 0), kTol));  // the end point
  parameter = -1;
  EXPECT_FALSE(arc.isOn(GkGePoint2d(0, -2), parameter, kTol));  // on the circle, outside the interval
  EXPECT_FALSE(arc.isOn(GkGePoint2d(0, 1), parameter, kTol));   // paramOf refuses it: false, parameter kept
  EXPECT_NEAR(parameter, 3 * std::numbers::pi / 2, 1e-15);
  // Errors other than invalid input pass on.
  EXPECT_EQ(NotImplementedMessageOf([] { OneChord().isOn(GkGePoint2d(1, 0), kTol); }),
            "Not implemented method GkGeCurve2dImpl::paramOf for Ge type kCurve2d");
}

TEST(Curve2dBase, ClosedWhenTheEndsMeet) {
  EXPECT_TRUE(SampledArc(1, 0, 2 * std::numbers::pi).isClosed(kTol));
  EXPECT_FALSE(SampledArc(1, 0, std::numbers::pi).isClosed(kTol));
  EXPECT_FALSE(SampledArc(1, 0, 2 * std::numbers::pi - 1e-6).isClosed(kTol));
}

TEST(Curve2dBase, LengthIsTheChordSumOfTheSamples) {
  const double r = 2;
  const SampledArc arc(r, 0, std::numbers::pi);
  // The samples form half of a regular 128-gon inscribed in the circle.
  const double polygon = SampledArc::kSteps * 2 * r * std::sin(std::numbers::pi / (2 * SampledArc::kSteps));
  EXPECT_NEAR(arc.length(1e-10), polygon, 1e-12);
  EXPECT_NEAR(arc.length(0, std::numbers::pi, 1e-10), polygon, 1e-12);
  EXPECT_NEAR(arc.length(1e-10), std::numbers::pi * r, 1e-3);
  EXPECT_EQ(arc.length(1.0, 1.0, 1e-10), 0.0);
}

TEST(Curve2dBase, ParameterAtLengthWalksTheChords) {
  const OneChord chord;
  EXPECT_DOUBLE_EQ(chord.paramAtLength(0, 2.5, true, kTol), 0.25);
  EXPECT_DOUBLE_EQ(chord.paramAtLength(0, 20, true, kTol), 1.0);
  EXPECT_DOUBLE_EQ(chord.paramAtLength(0, 10, true, kTol), 1.0);  // the total must exceed the length
  EXPECT_DOUBLE_EQ(chord.paramAtLength(1, 2.5, false, kTol), 0.75);
  EXPECT_DOUBLE_EQ(chord.paramAtLength(1, 10 + 5e-11, false, kTol), 0.0);
  EXPECT_EQ(ErrorCodeOf([&] { chord.paramAtLength(1, 10.1, false, kTol); }), kGeInvalidInput);
  EXPECT_DOUBLE_EQ(chord.paramAtLength(1, 5, true, kTol), 1.0);     // nothing beyond the upper bound
  EXPECT_DOUBLE_EQ(chord.paramAtLength(0.5, -1, true, kTol), 0.4);  // a negative length runs back

  // On the sampled arc, a length of r * angle lands within the polygon's error of that angle.
  const SampledArc arc(3, 0, std::numbers::pi);
  EXPECT_NEAR(arc.paramAtLength(0.5, 3 * 1.0, true, kTol), 1.5, 1e-3);
  EXPECT_NEAR(arc.paramAtLength(2.5, 3 * 1.0, false, kTol), 1.5, 1e-3);
}

// The polygon of `steps` equal chords over an arc of `sweep` on a circle of radius r, closed by the arc's chord: the
// triangles from the centre to each chord, less the one to the closing chord (signed, so any sweep up to a turn).
double inscribedSegmentArea(double r, double sweep, int steps) {
  return r * r / 2 * (steps * std::sin(sweep / steps) - std::sin(sweep));
}

TEST(Curve2dBase, AreaOfPiecesAndOfTheWholeFigure) {
  const double r = 3;
  const int n = SampledArc::kSteps;
  const SampledArc half(r, 0, std::numbers::pi);
  const SampledArc circle(r, 0, 2 * std::numbers::pi);
  struct Case {
    const char* name;
    const SampledArc& curve;
    double from, to, expected;
  };
  const Case cases[] = {
      // The piece's own samples, by the curve's parameters (here angles), not by arc length.
      {"a piece of the half circle", half, 0.5, 2.0, inscribedSegmentArea(r, 1.5, n)},
      {"a piece of the circle beyond a half turn", circle, 1.0, 5.0, inscribedSegmentArea(r, 4.0, n)},
      {"equal parameters: the whole figure", half, 1.0, 1.0, inscribedSegmentArea(r, std::numbers::pi, n)},
      {"parameters within tol: the whole figure", half, 1.0, 1.0 + 5e-11, inscribedSegmentArea(r, std::numbers::pi, n)},
      {"a closed curve over its interval", circle, 0.0, 2 * std::numbers::pi,
       inscribedSegmentArea(r, 2 * std::numbers::pi, n)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double value = -1;
    ASSERT_TRUE(c.curve.area(c.from, c.to, value, kTol));
    EXPECT_NEAR(value, c.expected, 1e-12);
  }
  double value = -1;
  EXPECT_FALSE(half.area(2.0, 0.5, value, kTol));
  // A line has no polygon to measure: the error of the approximation.
  EXPECT_EQ(ErrorCodeOf([&] { GkGeLine2dImpl({0, 0}, {1, 0}).area(0, 1, value, kTol); }), kGeInvalidInput);
}

TEST(Curve2dBase, LinearThroughThePolygonOfTheSamples) {
  GkGeLine2d line;
  EXPECT_TRUE(OneChord().isLinear(line, kTol));
  EXPECT_TRUE(line.isColinearTo(GkGeLine2d(GkGePoint2d(3, 0), GkGeVector2d(1, 0))));
  EXPECT_FALSE(SampledArc(1, 0, 0.1).isLinear(line, kTol));
}

TEST(Curve2dBase, SamplesByCount) {
  const GkGeLineSeg2dImpl segment({0, 0}, {1, 0});
  GkArray<GkGePoint2d> points{GkGePoint2d(9, 9)};
  segment.getSamplePoints(5, points);
  ASSERT_EQ(points.length(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_THAT(points[i], IsNear(GkGePoint2d(0.25 * i, 0), 1e-15));

  const SampledArc circle(1, 0, 2 * std::numbers::pi);
  circle.getSamplePoints(5, points);
  ASSERT_EQ(points.length(), 4);  // the closed curve's end repeats its start
  EXPECT_THAT(points[1], IsNear(GkGePoint2d(0, 1), 1e-15));
  EXPECT_THAT(points[3], IsNear(GkGePoint2d(0, -1), 1e-15));

  circle.getSamplePoints(1, points);
  EXPECT_EQ(points.length(), 0);
  GkGeLine2dImpl({0, 0}, {1, 0}).getSamplePoints(5, points);
  EXPECT_EQ(points.length(), 0);  // unbounded

  GkArray<double> parameters{42.0};
  segment.getSamplePoints(0.25, 0.5, 0.0, points, parameters);
  ASSERT_EQ(parameters.length(), 2);
  EXPECT_EQ(parameters[0], 0.25);
  EXPECT_THAT(points[1], IsNear(GkGePoint2d(0.5, 0), 0.0));
}

// The spline interface of the base: a kind of its own between the curves and the splines, every operation a report
// that names the base.
TEST(SplineEnt2dBase, KindsAndUnimplementedSplineInterface) {
  struct BareSpline : GkGeSplineEnt2dImpl {
    void appendSamples(double, double, double, GkArray<GkGePoint2d>&, GkArray<double>*) const override {}
  };
  const BareSpline spline;
  EXPECT_EQ(spline.type(), ZqGe::kSplineEnt2d);
  for (ZqGe::EntityId id : {ZqGe::kEntity2d, ZqGe::kCurve2d, ZqGe::kSplineEnt2d}) EXPECT_TRUE(spline.isKindOf(id));
  EXPECT_FALSE(spline.isKindOf(ZqGe::kPolyline2d));
  BareSpline changed;
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"copy", [&] { (void)spline.copy(); }},
      {"isRational", [&] { spline.isRational(); }},
      {"degree", [&] { spline.degree(); }},
      {"order", [&] { spline.order(); }},
      {"numKnots", [&] { spline.numKnots(); }},
      {"knots", [&] { spline.knots(); }},
      {"numControlPoints", [&] { spline.numControlPoints(); }},
      {"continuityAtKnot", [&] { spline.continuityAtKnot(0, kTol); }},
      {"startParam", [&] { spline.startParam(); }},
      {"endParam", [&] { spline.endParam(); }},
      {"startPoint", [&] { spline.startPoint(); }},
      {"endPoint", [&] { spline.endPoint(); }},
      {"hasFitData", [&] { spline.hasFitData(); }},
      {"knotAt", [&] { spline.knotAt(0); }},
      {"setKnotAt", [&] { changed.setKnotAt(0, 1.0); }},
      {"controlPointAt", [&] { spline.controlPointAt(0); }},
      {"setControlPointAt", [&] { changed.setControlPointAt(0, GkGePoint2d()); }},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NotImplementedMessageOf(c.call),
              std::string("Not implemented method GkGeSplineEnt2dImpl::") + c.name + " for Ge type kSplineEnt2d");
}

TEST(Entity2dBase, RigidMotionsAndScalingGoThroughTheMatrix) {
  struct Case {
    const char* name;
    void (*apply)(GkGeEntity2dImpl&);
    GkGePoint2d start, end;
  };
  const Case cases[] = {
      {"translate",
       [](GkGeEntity2dImpl& e) {
         e.translateBy({1, -1});
       },
       {2, -1},
       {3, -1}},
      {"rotate a quarter about the origin",
       [](GkGeEntity2dImpl& e) {
         e.rotateBy(std::numbers::pi / 2, {0, 0});
       },
       {0, 1},
       {0, 2}},
      {"mirror in y = x",
       [](GkGeEntity2dImpl& e) {
         e.mirror(GkGeLine2d({5, 5}, GkGeVector2d(2, 2)));
       },
       {0, 1},
       {0, 2}},
      {"scale about (1, 0)",
       [](GkGeEntity2dImpl& e) {
         e.scaleBy(2, {1, 0});
       },
       {1, 0},
       {3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GkGeLineSeg2dImpl segment({1, 0}, {2, 0});
    c.apply(segment);
    EXPECT_THAT(segment.startPoint(), IsNear(c.start, 1e-15));
    EXPECT_THAT(segment.endPoint(), IsNear(c.end, 1e-15));
  }
}

TEST(Curve2dBase, NotImplementedReportsNameTheBaseAndTheType) {
  const GkGeLineSeg2dImpl segment({0, 0}, {1, 0});
  const GkGeRay2dImpl ray;
  GkGePointOnCurve2d result;
  struct Case {
    std::string expected;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"GkGeCurve2dImpl::distanceTo for Ge type kLineSeg2d", [&] { segment.distanceTo(GkGePoint2d(), kTol); }},
      {"GkGeCurve2dImpl::getClosestPointTo for Ge type kLineSeg2d",
       [&] { segment.closestPointTo(GkGePoint2d(), kTol); }},
      {"GkGeCurve2dImpl::boundBlock for Ge type kRay2d", [&] { ray.boundBlock(); }},
      {"GkGeCurve2dImpl::orthoBoundBlock for Ge type kRay2d", [&] { ray.orthoBoundBlock(GkGeInterval(0.0, 1.0)); }},
      {"GkGeCurve2dImpl::getNormalPoint for Ge type kRay2d", [&] { ray.getNormalPoint({}, result, kTol); }},
      {"GkGeCurve2dImpl::evalPoint for Ge type kRay2d",
       [&] {
         GkArray<GkGeVector2d> derivatives;
         ray.evalPoint(0.0, 1, derivatives);
       }},
      {"GkGeCurve2dImpl::copy for Ge type kCurve2d", [] { (void)OneChord().copy(); }},
      {"GkGeEntity2dImpl::transformBy for Ge type kCurve2d",
       [] {
         OneChord().translateBy({1, 1});
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(NotImplementedMessageOf(c.call), "Not implemented method " + c.expected);

  // With an error function that returns, the stubs answer neutrally.
  const ScopedErrorFunction returning(&kvge_test::RecordAndReturn);
  EXPECT_EQ(OneChord().copy(), nullptr);
  GkGePoint2d min(9, 9), max(9, 9);
  ray.boundBlock().getMinMaxPoints(min, max);
  EXPECT_THAT(min, IsNear(GkGePoint2d(0, 0), 0.0));
  EXPECT_THAT(max, IsNear(GkGePoint2d(0, 0), 0.0));
}

}  // namespace
