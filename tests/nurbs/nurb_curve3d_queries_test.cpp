#include <gtest/gtest.h>

#include <KvGe/GkError.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "NurbsTestSupport.h"
#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlane.h"
#include "nurbs/GkGeNurbCurve3d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"
#include "support/SampledDistance.h"
#include "support/Timing.h"

namespace {

using nurbs_test::Definition;
using nurbs_test::makeCurve;

constexpr GkGeTol kTol{1e-10, 1e-10};

// `p` turned by `turn` about the z axis, scaled by `scale` and moved by `move`.
GkGePoint3d placed(const GkGePoint3d& p, double turn, double scale, const GkGeVector3d& move) {
  const double c = std::cos(turn), s = std::sin(turn);
  return GkGePoint3d(scale * (c * p.x - s * p.y), scale * (s * p.x + c * p.y), scale * p.z) + move;
}

// The length of the independent evaluation by chords: the error falls with the square of the chord count.
double chordLength(const Definition& d, double a, double b, int count = 200000) {
  double sum = 0.0;
  GkGePoint3d previous = d.at(a);
  for (int i = 1; i <= count; ++i) {
    const GkGePoint3d next = d.at(a + (b - a) * i / count);
    sum += next.distanceTo(previous);
    previous = next;
  }
  return sum;
}

Definition bezier(const std::vector<GkGePoint3d>& points) {
  const int n = static_cast<int>(points.size());
  std::vector<double> knots(n, 0.0);
  knots.insert(knots.end(), n, 1.0);
  return {n - 1, knots, points, {}};
}

TEST(NurbCurve3dQueries, ParametersOnAndBeyondTheEnds) {
  const Definition d = nurbs_test::spaceCubic();
  const GkGe_NurbCurve3dImpl curve = makeCurve(d);
  EXPECT_FALSE(curve.isOn(curve.startParam(), kTol));
  EXPECT_FALSE(curve.isOn(curve.endParam(), kTol));
  EXPECT_TRUE(curve.isOn(1.0, kTol));
  // An open curve clamps.
  EXPECT_THAT(curve.evalPoint(d.end() + 3), IsNear(d.at(d.end()), 1e-14));
  EXPECT_THAT(curve.evalPoint(std::nan("")), IsNear(GkGePoint3d::kOrigin, 0.0));
  EXPECT_EQ(curve.length(0.0, std::nan(""), 1e-6), 0.0);

  // A closed record moves by whole periods, also far away.
  const Definition loop{2, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {-1, 3, 0}, {0, 0, 0}}, {}};
  const GkGe_NurbCurve3dImpl closed = makeCurve(loop);
  ASSERT_TRUE(closed.isRecordClosed(kTol));
  EXPECT_THAT(closed.evalPoint(3.0 + 0.4), IsNear(loop.at(0.4), 1e-14));
  EXPECT_THAT(closed.evalPoint(0.4 - 3e6), IsNear(loop.at(0.4), 1e-8));
  EXPECT_THAT(closed.evalPoint(-1.0), IsNear(loop.at(2.0), 1e-14));

  GkGe_NurbCurve3dImpl bounded = makeCurve(d);
  ASSERT_TRUE(bounded.setInterval(GkGeInterval(0.5, 2.0)));
  GkGeInterval interval;
  bounded.getInterval(interval);
  EXPECT_EQ(interval.lowerBound(), 0.5);
  EXPECT_EQ(interval.upperBound(), 2.0);
  EXPECT_THAT(bounded.startPoint(), IsNear(d.at(0.5), 1e-14));
  EXPECT_FALSE(bounded.setInterval(GkGeInterval(-0.5, 2.0)));
  EXPECT_TRUE(GkGe_NurbCurve3dImpl(closed).setInterval(GkGeInterval(-0.5, 2.0)));
}

TEST(NurbCurve3dQueries, EmptyCurveAnswersNeutrally) {
  GkGe_NurbCurve3dImpl curve(3);
  GkGePoint3d p(1, 1, 1);
  EXPECT_TRUE(curve.hasStartPoint(p));
  EXPECT_THAT(p, IsNear(GkGePoint3d::kOrigin, 0.0));
  EXPECT_FALSE(curve.isClosed(kTol));
  EXPECT_EQ(curve.paramOf(GkGePoint3d(1, 2, 3), kTol), 0.0);
  EXPECT_EQ(curve.length(0, 1, 1e-6), 0.0);
  GkArray<GkGePoint3d> samples;
  curve.appendSamples(0, 1, 0, samples, nullptr);
  EXPECT_TRUE(samples.isEmpty());
  GkGeBoundBlock3d box;
  EXPECT_THROW(curve.orthoBoundBlock(box), GkError_InvalidIndex);
}

TEST(NurbCurve3dQueries, LengthAgreesWithClosedFormsAndChords) {
  // The quarter circle: pi / 2 exactly, far away too.
  for (const GkGeVector3d offset : {GkGeVector3d(), GkGeVector3d(4e6, -4e6, 1e6)}) {
    const GkGe_NurbCurve3dImpl arc = makeCurve(nurbs_test::quarterCircle().movedBy(offset));
    EXPECT_NEAR(arc.length(0, 1, 1e-6), std::numbers::pi / 2, offset.length() > 0 ? 1e-9 : 1e-14);
  }
  // Huge: the speed must not overflow on the way.
  Definition huge = nurbs_test::quarterCircle();
  for (GkGePoint3d& p : huge.points) p = p * 1e200;
  EXPECT_NEAR(makeCurve(huge).length(0, 1, 1e-6) / 1e200, std::numbers::pi / 2, 1e-14);
  // A quadratic Bezier that folds back on itself, moved far: the length of its chords.
  const Definition fold = bezier({{1e4, 1e4, 0}, {1e4 + 3, 1e4 + 1, 0}, {1e4 + 1.5, 1e4 + 0.5, 0}});
  const GkGe_NurbCurve3dImpl folded = makeCurve(fold);
  EXPECT_NEAR(folded.length(0, 1, 1e-6), chordLength(fold, 0, 1), 1e-8);
  EXPECT_NEAR(folded.length(0, 1, 1e-6), 2.635231, 1e-6);
  // A rational segment whose weights lie 9e6 apart runs nearly all its length in a sliver of its parameters next to
  // the light end, which the rule's nodes missed: the whole measured 0.88e6 of its 9.1e6 (a fuzz finding). Its
  // pieces are straight: each measures its chord, moved, turned and scaled. The same weights times 1e-14 make the
  // same curve, where the spline library takes weight sums below 1e-12 for zero: its points there came back
  // undivided by them, next to the origin.
  for (const double scale : {1e-6, 1.0, 1e2})
    for (const double offset : {0.0, 1e6})
      for (const double factor : {1.0, 1e-14}) {
        SCOPED_TRACE(scale);
        SCOPED_TRACE(offset);
        SCOPED_TRACE(factor);
        Definition segment;
        segment.degree = 1;
        segment.knots = {0, 0, 0.5, 0.5};
        for (const GkGePoint3d& p : {GkGePoint3d(-2e-5, 9e6, -2e-5), GkGePoint3d(-1.5e6, -31, -1.5e6)})
          segment.points.push_back(placed(p, 0.4, scale, GkGeVector3d(offset, -offset, 0)));
        segment.weights = {9e6 * factor, factor};
        const GkGe_NurbCurve3dImpl curve = makeCurve(segment);
        for (const auto& [a, b] :
             {std::pair{0.0, 0.5}, std::pair{0.0, 0.3}, std::pair{0.3, 0.5}, std::pair{0.49, 0.5}}) {
          const double chord = segment.at(a).distanceTo(segment.at(b));
          EXPECT_NEAR(curve.length(a, b, 1e-6), chord, 1e-8 * chord + 1e-9 * offset) << a << " " << b;
          EXPECT_LE(curve.evalPoint(b).distanceTo(segment.at(b)), 1e-12 * (1e7 * scale + offset)) << b;
        }
      }
  // Two straight pieces with a jump between them, at a knot of full multiplicity. A stretch that ends at the jump
  // took as its shortest length the chord to the point after the jump: the piece of a split from 4.6 to the end
  // measured 33.4 instead of 14.6 (a fuzz finding). Each stretch measures its pieces before and after the jump,
  // moved, turned and scaled.
  for (const double scale : {1e-6, 1.0, 1e4})
    for (const double offset : {0.0, 1e6}) {
      SCOPED_TRACE(scale);
      SCOPED_TRACE(offset);
      Definition jump;
      jump.degree = 1;
      jump.knots = {0, 0, 6.25, 6.25, 6.75, 6.75};
      for (const GkGePoint3d& p : {GkGePoint3d(-2.5, -2.5, -2.5), GkGePoint3d(-23, 6.25, -23),
                                   GkGePoint3d(6.25, -2.5, 6.25), GkGePoint3d(-2.5, -2.5, -2.5)})
        jump.points.push_back(placed(p, 1.1, scale, GkGeVector3d(offset, offset, -offset)));
      jump.weights = {0.75, 0.75, 0.75, 0.75};
      const GkGe_NurbCurve3dImpl curve = makeCurve(jump);
      const GkGePoint3d* p = jump.points.data();
      const double after = p[2].distanceTo(p[3]);
      const double slack = 1e-12 * scale * 30 + 64 * std::numeric_limits<double>::epsilon() * offset;
      EXPECT_NEAR(curve.length(4.6, 6.25, 1e-6), p[1].distanceTo(jump.at(4.6)), slack);
      EXPECT_NEAR(curve.length(4.6, 6.75, 1e-6), p[1].distanceTo(jump.at(4.6)) + after, slack);
      EXPECT_NEAR(curve.length(0, 6.75, 1e-6), p[0].distanceTo(p[1]) + after, slack);
      EXPECT_NEAR(curve.length(6.0, 6.5, 1e-6), p[1].distanceTo(jump.at(6.0)) + p[2].distanceTo(jump.at(6.5)), slack);
    }
  // Pieces of a curve with inner knots, rational and not.
  for (const Definition& d : {nurbs_test::spaceCubic(), nurbs_test::rationalQuadratic()}) {
    const GkGe_NurbCurve3dImpl curve = makeCurve(d);
    const double a = d.start() + 0.13, b = d.end() - 0.31;
    EXPECT_NEAR(curve.length(a, b, 1e-6), chordLength(d, a, b), 1e-8 * chordLength(d, a, b));
    EXPECT_EQ(curve.length(b, a, 1e-6), 0.0);
    EXPECT_EQ(curve.length(a, a, 1e-6), 0.0);
    EXPECT_EQ(ErrorCodeOf([&] { curve.length(d.start() - 0.1, b, 1e-6); }), kGeInvalidInput);
  }
}

TEST(NurbCurve3dQueries, ParamOfInvertsEvaluation) {
  // A point whose library search from afar stops short of it.
  const Definition hard = bezier({{6000, 5000, 0}, {7000, 5000, 0}, {2000, 1000, 0}, {8000, 7000, 0}});
  const GkGe_NurbCurve3dImpl hardCurve = makeCurve(hard);
  EXPECT_NEAR(hardCurve.paramOf(hard.at(0.6), kTol), 0.6, 1e-9);
  EXPECT_NEAR(hardCurve.paramOf(GkGePoint3d(4992, 3704, 0), kTol), 0.6, 1e-9);

  kvge_test::Generator random(5);
  for (const Definition& base : {nurbs_test::spaceCubic(), nurbs_test::rationalQuadratic()}) {
    for (const GkGeVector3d offset : {GkGeVector3d(), GkGeVector3d(2e6, 3e5, -1e6)}) {
      const Definition d = base.movedBy(offset);
      const GkGe_NurbCurve3dImpl curve = makeCurve(d);
      for (int i = 0; i < 10; ++i) {
        const double u = kvge_test::Uniform(random, d.start(), d.end());
        const double found = curve.paramOf(d.at(u), kTol);
        EXPECT_LE(d.at(found).distanceTo(d.at(u)), 1e-9 * d.size()) << u;
      }
      // A point off the curve gets the parameter of its foot: no other sample is nearer.
      const GkGePoint3d off = d.at(1.0) + GkGeVector3d(0.0, 0.0, 0.3);
      const double foot = curve.paramOf(off, kTol);
      for (int i = 0; i <= 400; ++i) {
        const double u = d.start() + (d.end() - d.start()) * i / 400;
        EXPECT_GE(d.at(u).distanceTo(off), d.at(foot).distanceTo(off) - 1e-9 * d.size());
      }
    }
  }
  EXPECT_EQ(hardCurve.paramOf(GkGePoint3d(std::nan(""), 0, 0), kTol), 0.0);

  // Small and large copies of a cubic in space: the library's absolute thresholds stopped its search far from the
  // point on the small ones (the point at 0.8 of the copy scaled by 1e-7 gave 0.534; a fifth to a third of the
  // points at 1e-5 and 1e-6 were wrong).
  for (const double scale : {1e-7, 1e-5, 1.0, 1e5}) {
    SCOPED_TRACE(scale);
    std::vector<GkGePoint3d> points;
    for (const GkGePoint3d& p :
         {GkGePoint3d(-3, 6, -7), GkGePoint3d(7, -6, 9), GkGePoint3d(9, 1, 9), GkGePoint3d(-8, -6, 9)})
      points.push_back(GkGePoint3d(p.x * scale, p.y * scale, p.z * scale));
    const Definition d = bezier(points);
    const GkGe_NurbCurve3dImpl curve = makeCurve(d);
    EXPECT_NEAR(curve.paramOf(d.at(0.8), kTol), 0.8, 1e-9);
    for (int i = 0; i < 50; ++i) {
      const double u = kvge_test::Uniform(random, 0, 1);
      EXPECT_LE(d.at(curve.paramOf(d.at(u), kTol)).distanceTo(d.at(u)), 1e-9 * d.size()) << u;
    }
  }

  // Knots that run to 1e16 or 1e300, or start far from zero: the library's parameter resolution is absolute, and its
  // searches stopped up to a thousandth of the curve's size from points on it (a fuzz finding). Every point at a
  // parameter maps back to itself, at every size and place.
  for (const Definition& base : {nurbs_test::spaceCubic(), nurbs_test::rationalQuadratic()})
    for (const auto& [stretch, shift] : {std::pair{1e16, 0.0}, std::pair{1e300, 0.0}, std::pair{1.0, 1e6}})
      for (const double scale : {1e-6, 1.0, 1e6})
        for (const double offset : {0.0, 1e6}) {
          SCOPED_TRACE(stretch);
          SCOPED_TRACE(shift);
          SCOPED_TRACE(scale);
          SCOPED_TRACE(offset);
          Definition d = base;
          for (double& knot : d.knots) knot = shift + knot * stretch;
          for (GkGePoint3d& p : d.points) p = GkGePoint3d(offset + p.x * scale, offset - p.y * scale, p.z * scale);
          const GkGe_NurbCurve3dImpl curve = makeCurve(d);
          for (int i = 0; i < 10; ++i) {
            const double u = kvge_test::Uniform(random, d.start(), d.end());
            const GkGePoint3d at = d.at(u);
            const double slack = 1e-8 * scale + 64 * std::numeric_limits<double>::epsilon() * offset;
            EXPECT_LE(d.at(curve.paramOf(at, kTol)).distanceTo(at), slack) << u;
          }
        }

  // Three equal control points of a cubic stop the curve at their point, where it turns a corner: the library's
  // search steps by the slope of the distance, which vanishes there, and ended 3.4e-5 from that point on a curve of
  // size 30 (a fuzz finding). Points at the stop and next to it map back to themselves, moved, turned and scaled.
  // When the tail after the stop is a hundred-thousandth of the curve, the library's search for all nearest points
  // overlooks it and the answer was the foot on the way in, 2.7e-6 from a point of the tail on a curve of size 2.5
  // (a fuzz finding).
  Definition stop;
  stop.knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  stop.points = {{29.75, 25.5, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {-1, 1, 0}};
  Definition shortTail = stop;
  shortTail.points = {
      {-1.25, 2.5, 0}, {1.15e-5, 1.15e-5, 0}, {1.15e-5, 1.15e-5, 0}, {1.15e-5, 1.15e-5, 0}, {1.15e-5, 3.075e-5, 0}};
  const double c = std::cos(0.7), s = std::sin(0.7);
  for (const Definition& base : {stop, shortTail})
    for (const double scale : {1e-6, 1.0, 1e6})
      for (const double offset : {0.0, 1e6}) {
        SCOPED_TRACE(base.points[0].x);
        SCOPED_TRACE(scale);
        SCOPED_TRACE(offset);
        Definition d = base;
        for (GkGePoint3d& p : d.points)
          p = GkGePoint3d(offset + scale * (c * p.x - s * p.y), offset + scale * (s * p.x * c + c * c * p.y),
                          -offset + scale * s * (s * p.x + c * p.y));
        const GkGe_NurbCurve3dImpl curve = makeCurve(d);
        for (const double u : {1.0, 0.999, 0.99, 0.97, 1.01, 1.03, 1.3, 1.68, 1.9}) {
          const GkGePoint3d at = d.at(u);
          const double slack = 1e-9 * scale * base.size() + 64 * std::numeric_limits<double>::epsilon() * offset;
          EXPECT_LE(d.at(curve.paramOf(at, kTol)).distanceTo(at), slack) << u;
        }
      }

  // A cubic that races out to a control point at -4.7e12 and back within the last 1.25 of knots that run to 7.5e6,
  // its last span 1e-5 wide: the knots are crowded for the library's searches, and even samples in each span,
  // which stand in for them, skipped the stretch out and back, so that a point at x = -3.2e7 mapped to a parameter
  // 3.2e7 away from it (a fuzz finding). Points along the way out and back map back to themselves, moved, turned
  // and scaled.
  Definition racing;
  racing.knots = {0,
                  0,
                  0,
                  0,
                  7500001.2500037504,
                  7500002.5000047507,
                  7500002.5000152504,
                  7500002.5000152504,
                  7500002.5000152504,
                  7500002.5000152504};
  racing.points = {{7.5, 7500000, 0},
                   {-70.00001291670543, 26250003.125009377, 0},
                   {-4687471251004.8369, -1874958.0350430808, 0},
                   {1562497.9691674286, -0.62501211333712292, 0},
                   {-26.249315265537263, 1.1500008749775588e-05, 0},
                   {1.15e-05, 1.15e-05, 0}};
  for (const double scale : {1e-6, 1.0, 1e3})
    for (const double offset : {0.0, 1e6}) {
      SCOPED_TRACE(scale);
      SCOPED_TRACE(offset);
      Definition d = racing;
      for (GkGePoint3d& p : d.points)
        p = GkGePoint3d(offset + scale * (c * p.x - s * p.y), offset + scale * (s * p.x * c + c * c * p.y),
                        -offset + scale * s * (s * p.x + c * p.y));
      const GkGe_NurbCurve3dImpl curve = makeCurve(d);
      for (const double u :
           {7499984.1831490481, 7499990.0, 7500000.0, 7500001.0, 7500001.2499855859, 7500002.0, 7500002.50001}) {
        const GkGePoint3d at = d.at(u);
        const double slack = 1e-9 * scale * 4.7e12 + 64 * std::numeric_limits<double>::epsilon() * offset;
        EXPECT_LE(d.at(curve.paramOf(at, kTol)).distanceTo(at), slack) << u;
      }
    }

  // Control points near the largest double, whose squares overflow (a fuzz finding: the library's search failed and
  // lost memory). Both ends lie at (-11.75, -7.75) and the curve leaves them away from the origin, so the nearest
  // point is an end.
  Definition huge;
  huge.knots = {0, 0, 0, 0, 1.5, 1.5, 1.5, 1e300, 1e300, 1e300, 1e300};
  huge.points = {{-11.75, -7.75, 0},    {-3.3e299, -14.75, 0}, {-6.7e299, -21.75, 0}, {-1e300, -28.75, 0},
                 {-3.7e300, -84.75, 0}, {2.7e300, 48.25, 0},   {-11.75, -7.75, 0}};
  const double found = makeCurve(huge).paramOf(GkGePoint3d(0, 0, 0), kTol);
  EXPECT_NEAR(huge.at(found).distanceTo(GkGePoint3d(0, 0, 0)), std::hypot(11.75, 7.75), 1e-9);

  // A control point near 1e87, whose fourth power overflows (a fuzz finding as above); the curve runs from far away
  // into its end next to the origin.
  Definition far;
  far.knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  far.points = {{-4.5e6, -4.5, 0}, {-4.5, -4.5, 0},    {-4.5, -31, 0},
                {-4.5, -32, 0},    {7.15e86, 1e-9, 0}, {1e-9, 1e-9, 0}};
  const double end = makeCurve(far).paramOf(GkGePoint3d(0, 0, 0), kTol);
  EXPECT_NEAR(far.at(end).distanceTo(GkGePoint3d(0, 0, 0)), std::hypot(1e-9, 1e-9), 1e-12);

  // Knots 1e-11 apart, which the library's search for all nearest points takes for a run longer than the order (it
  // failed and lost memory): the nearest point is still found, as far as dense sampling can tell.
  // A span of the smallest normal double fails its single-point search as well.
  for (const double gap : {1e-11, 2.2250738585072014e-308}) {
    Definition crowded;
    crowded.knots = {0, 0, 0, 0, gap, 1, 1, 1, 1};
    crowded.points = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1, 0}, {4, 0, 0}};
    for (const GkGePoint3d& q : {GkGePoint3d(1, 1, 0), GkGePoint3d(3, 0, 0), GkGePoint3d(0.001, 0, 0)}) {
      double nearest = std::numeric_limits<double>::infinity();
      for (int i = 0; i <= 20000; ++i) nearest = std::min(nearest, crowded.at(i / 20000.0).distanceTo(q));
      EXPECT_LE(crowded.at(makeCurve(crowded).paramOf(q, kTol)).distanceTo(q), nearest + 1e-9) << gap;
    }
  }
  // Crowded against the whole range: a knot at 1 in a range of 1e300 (likewise).
  Definition longRange;
  longRange.knots = {0, 0, 0, 0, 1, 1, 1, 1e300, 1e300, 1e300, 1e300};
  longRange.points = {{-0.09, -0.09, 0}, {-0.03, -0.09, 0}, {-0.01, -0.09, 0}, {0, -0.09, 0},
                      {0.08, -0.09, 0},  {-1.8, -0.09, 0},  {-0.09, -0.09, 0}};
  const double low = makeCurve(longRange).paramOf(GkGePoint3d(0, 0, 0), kTol);
  EXPECT_NEAR(longRange.at(low).distanceTo(GkGePoint3d(0, 0, 0)), 0.09, 1e-9);

  // A weight of the smallest denormal beside weights near 1 (a fuzz finding: the library's division by the weight
  // sum failed and lost memory). The point is still the nearest, as far as dense sampling can tell.
  Definition faint;
  faint.degree = 1;
  faint.knots = {0, 0, 0.5, 1, 1.5, 2, 2};
  faint.points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
  faint.weights = {1.75, 1, 4.9406564584124654e-324, 0.75, 1.75};
  const GkGePoint3d q(2.5, 1.5, 0);
  double nearest = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= 20000; ++i) nearest = std::min(nearest, faint.at(i / 10000.0).distanceTo(q));
  EXPECT_LE(faint.at(makeCurve(faint).paramOf(q, kTol)).distanceTo(q), nearest + 1e-9);

  // A closed rational cubic whose first knot span is 0.5 wide near -1.2e9 and whose second runs to 5e153, with control
  // points out to 5e153 (a fuzz finding: the search by samples halved the short span to its greatest depth, two
  // million points, and took a minute in the fuzz build). Points on it and off it find their nearest points, as far
  // as dense sampling can tell, and by few samples.
  Definition wide;
  const double first = -1191705599, second = -1191705598.5, last = 5.0000000000000002e+153;
  wide.knots = {first, first, first, first, second, second, second, last, last, last, last};
  const GkGePoint3d home(23812500.002499998, -187499.99750000003, 0);
  wide.points = {home,
                 {11906250.00625, -93749.993750000009, 0},
                 {2.0499999999999998, 1.6666666666666667e+153, 0},
                 {6.1299999999999999, 5.0000000000000002e+153, 0},
                 {6.1299999999999999, 5.0000000000000002e+153, 0},
                 home,
                 home};
  wide.weights = {1.5, 1, 0.75, 0.75, 0.75, 0.75, 0.75};
  const GkGe_NurbCurve3dImpl wideCurve(2, wide.degree, wide.knotVector(), wide.pointArray(), wide.weightArray(), true);
  std::vector<GkGePoint3d> probes = {{31750000, -250000, 0}, {16250000, 0.01, 0}, {0, 0, 0}, {7, 2e153, 0}};
  for (const double u : {-1191705598.9, -1191705598.75, -1191705598.51, 1e150, 2.5e153}) probes.push_back(wide.at(u));
  for (const GkGePoint3d& q : probes) {
    SCOPED_TRACE(q.y);
    double nearest = std::numeric_limits<double>::infinity();
    for (int span = 3; span <= 6; span += 3)
      for (int i = 0; i <= 20000; ++i) {
        const double from = wide.knots[span], to = wide.knots[span + 1];
        nearest = std::min(nearest, wide.at(from + (to - from) * i / 20000).distanceTo(q));
      }
    const double found = wideCurve.paramOf(q, kTol);
    const double slack = 64 * std::numeric_limits<double>::epsilon() * std::max(std::abs(q.x), std::abs(q.y));
    EXPECT_LE(wide.at(found).distanceTo(q), nearest + slack);
  }
  // The search samples the curve as finely as its sampling goes: a few thousand points, not two million.
  GkArray<GkGePoint3d> wideSamples;
  wideCurve.appendSamples(wide.start(), wide.end(), -1.0, wideSamples, nullptr);
  EXPECT_LT(wideSamples.length(), 100000);

  // Degree 0: one point per knot span, polynomial and rational (a fuzz finding: the library's search failed, lost
  // memory, and the answer was the start whatever the point).
  Definition steps;
  steps.degree = 0;
  steps.knots = {0, 1, 2.5, 4};
  steps.points = {{0, 0, 0}, {5, 1, 0}, {9, -2, 0}};
  for (const std::vector<double>& weights : {std::vector<double>{}, std::vector<double>{1.75, 1, 2}}) {
    steps.weights = weights;
    const GkGe_NurbCurve3dImpl curve = makeCurve(steps);
    for (const GkGePoint3d& point : steps.points)
      EXPECT_THAT(steps.at(curve.paramOf(point + GkGeVector3d(-0.5, 0.25, 0.1), kTol)), IsNear(point, 1e-12));
  }
}

TEST(NurbCurve3dQueries, ShapeQueries) {
  // A planar curve placed in a tilted plane.
  const GkGeMatrix3d tilt = GkGeMatrix3d::rotation(0.7, GkGeVector3d(1, 2, 3), GkGePoint3d(1, 0, 0));
  Definition flat = nurbs_test::spaceCubic();
  for (GkGePoint3d& p : flat.points) p.set(p.x, p.y, 0).transformBy(tilt);
  GkGePlane plane;
  EXPECT_TRUE(makeCurve(flat).isPlanar(plane, kTol));
  for (const GkGePoint3d& p : flat.points) EXPECT_TRUE(plane.isOn(p, kTol));
  EXPECT_FALSE(makeCurve(nurbs_test::spaceCubic()).isPlanar(plane, kTol));

  // Collinear control points: linear, not planar.
  const Definition straight{2, {0, 0, 0, 1, 1, 1}, {{1, 1, 1}, {2, 3, 4}, {4, 7, 10}}, {}};
  GkGeLine3d line;
  EXPECT_TRUE(makeCurve(straight).isLinear(line, kTol));
  EXPECT_TRUE(line.isOn(GkGePoint3d(3, 5, 7), kTol));
  EXPECT_FALSE(makeCurve(straight).isPlanar(plane, kTol));
  EXPECT_FALSE(makeCurve(flat).isLinear(line, kTol));
  EXPECT_TRUE(makeCurve(straight, 2).isPlanar(plane, kTol));

  // A curve collapsed to a point.
  const Definition point{2, {0, 0, 0, 1, 1, 1}, {{3, 4, 5}, {3, 4, 5}, {3, 4, 5}}, {}};
  GkGeEntity3d* entity = nullptr;
  EXPECT_FALSE(makeCurve(point).isDegenerate(entity, kTol));
  ZqGe::EntityId kind = ZqGe::kEntity3d;
  EXPECT_TRUE(makeCurve(point).isDegenerate(kind, kTol));
  EXPECT_EQ(kind, ZqGe::kPosition3d);
  kind = ZqGe::kEntity3d;
  EXPECT_FALSE(makeCurve(flat).isDegenerate(kind, kTol));

  // Closedness and equality.
  const Definition loop{2, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {-1, 3, 0}, {0, 0, 0}}, {}};
  EXPECT_TRUE(makeCurve(loop).isClosed(kTol));
  EXPECT_FALSE(makeCurve(flat).isClosed(kTol));
  const GkGe_NurbCurve3dImpl a = makeCurve(flat);
  GkGe_NurbCurve3dImpl b = makeCurve(flat);
  EXPECT_TRUE(a.isEqualTo(b, kTol));
  b.transformBy(GkGeMatrix3d::translation(GkGeVector3d(0, 0, 1e-6)));
  EXPECT_FALSE(a.isEqualTo(b, kTol));
}

TEST(NurbCurve3dQueries, SamplesLieOnTheCurveInOrder) {
  for (const GkGeVector3d offset : {GkGeVector3d(), GkGeVector3d(3e10, -2e10, 1e10)}) {
    SCOPED_TRACE(offset.x);
    const Definition d = nurbs_test::rationalQuadratic().movedBy(offset);
    const GkGe_NurbCurve3dImpl curve = makeCurve(d);
    GkArray<GkGePoint3d> points;
    GkArray<double> params;
    curve.appendSamples(d.start(), d.end(), 1e-3, points, &params);
    ASSERT_GT(points.length(), 10);
    ASSERT_EQ(points.length(), params.length());
    for (int i = 0; i < points.length(); ++i) {
      EXPECT_THAT(points[i], IsNear(d.at(params[i]), 1e-14 * d.size()));
      if (i == 0) continue;
      EXPECT_GE(params[i], params[i - 1]);
      // The chord to the next sample stays within the tolerance of the curve at its middle.
      {
        const GkGePoint3d middle = d.at(0.5 * (params[i] + params[i - 1]));
        const GkGePoint3d chordMiddle = points[i - 1] + (points[i] - points[i - 1]) * 0.5;
        EXPECT_LE(middle.distanceTo(chordMiddle), 1e-3 + 1e-14 * d.size());
      }
    }
  }
  // Huge copies sample as the unit one does at the same relative tolerance, and a tolerance finer than the curve's
  // coordinates resolve (1 on a curve of 1e300) takes the finest sampling a spline gets, not two million points.
  const auto scaled = [](double s) {
    Definition d = nurbs_test::spaceCubic();
    for (GkGePoint3d& p : d.points) p = GkGePoint3d(p.x * s, p.y * s, p.z * s);
    return d;
  };
  GkArray<GkGePoint3d> unitSamples;
  makeCurve(scaled(1.0)).appendSamples(0.0, 2.5, 0.0, unitSamples, nullptr);
  for (const double s : {1e100, 1e200, 1e300}) {
    SCOPED_TRACE(s);
    const Definition d = scaled(s);
    const GkGe_NurbCurve3dImpl curve = makeCurve(d);
    for (const double approxEps : {0.0, -1.0}) {
      GkArray<GkGePoint3d> points;
      GkArray<double> params;
      curve.appendSamples(d.start(), d.end(), approxEps, points, &params);
      if (approxEps == 0.0) {
        EXPECT_EQ(points.length(), unitSamples.length());
      }
      EXPECT_GT(points.length(), 100 * (approxEps < 0.0));
      EXPECT_LT(points.length(), 20000);
      // Compared at unit size, where squares of the distances do not overflow.
      for (int i = 0; i < points.length(); i += 7) EXPECT_THAT(points[i] / s, IsNear(d.at(params[i]) / s, 1e-13));
    }
  }

  // A rational cubic on knots near -1.2e9, where its span of 0.5 holds only about two million parameters: the curve at
  // a parameter rounded to them strays from the chord at the fraction asked for by more than the tolerance, and the
  // sampling halved to its greatest depth. It samples as the same curve on knots from 0 does, at every size and place.
  for (const double scale : {1e-6, 1.0, 1e6})
    for (const GkGeVector3d move : {GkGeVector3d(), GkGeVector3d(1e6, -1e6, 5e5)}) {
      SCOPED_TRACE(scale);
      SCOPED_TRACE(move.x);
      Definition nearZero{3, {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5}, {}, {1.5, 1, 0.75, 0.75}};
      for (const GkGePoint3d& p :
           {GkGePoint3d(0, 0, 0), GkGePoint3d(1, 2, 0), GkGePoint3d(3, 3, 1), GkGePoint3d(9, 0, 0)})
        nearZero.points.push_back(placed(p, 0.4, scale, move));
      Definition farOut = nearZero;
      for (double& knot : farOut.knots) knot -= 1191705599.0;
      const double eps = 1e-7 * scale;
      GkArray<GkGePoint3d> nearPoints, farPoints;
      GkArray<double> nearParams, farParams;
      makeCurve(nearZero).appendSamples(nearZero.start(), nearZero.end(), eps, nearPoints, &nearParams);
      makeCurve(farOut).appendSamples(farOut.start(), farOut.end(), eps, farPoints, &farParams);
      ASSERT_GT(nearPoints.length(), 20);
      EXPECT_LE(farPoints.length(), 2 * nearPoints.length());
      EXPECT_GE(2 * farPoints.length(), nearPoints.length());
      const double rounding = 64 * std::numeric_limits<double>::epsilon() * (move.length() + 10 * scale);
      for (int i = 0; i < farPoints.length(); ++i)
        EXPECT_THAT(farPoints[i], IsNear(farOut.at(farParams[i]), rounding + 1e-12 * scale));
    }

  // The box holds the curve.
  const Definition d = nurbs_test::spaceCubic();
  GkGeBoundBlock3d box;
  makeCurve(d).orthoBoundBlock(box);
  for (int i = 0; i <= 100; ++i) EXPECT_TRUE(box.contains(d.at(d.end() * i / 100), GkGeTol(1e-6, 1e-6)));
}

// A cubic that wiggles in x and z along a line far out in y (a fuzz finding: at y = 3.2e7 the curve's y comes back a
// few roundings off every chord, more than a tolerance finer than those roundings, so that no piece was ever flat and
// each knot span was halved to the greatest depth: 16 million samples, 70 seconds for one box). Sampled to the finest
// tolerance asked for, it takes a few thousand samples on the curve, and its chords keep to the tolerance in x and z,
// at every size, on knots up to 6e307 as on knots near 1.
TEST(NurbCurve3dQueries, SamplesAlongAFarLineAreFewAndFollowTheWiggle) {
  for (const double scale : {1e-6, 1.0, 1e6})
    for (const double far : {3.175e7, 1e9})
      for (const double knotScale : {1.0, 1e307}) {
        SCOPED_TRACE(scale);
        SCOPED_TRACE(far);
        SCOPED_TRACE(knotScale);
        Definition d{3, {0, 0, 0, 0, 1, 2.5, 4, 6, 6, 6, 6}, {}, {}};
        for (double& knot : d.knots) knot *= knotScale;
        for (const GkGePoint3d& p :
             {GkGePoint3d(0, 0, 0), GkGePoint3d(1, 0, -1), GkGePoint3d(-1, 0, 2), GkGePoint3d(2, 0, 1),
              GkGePoint3d(-2, 0, 0), GkGePoint3d(1, 0, 1), GkGePoint3d(0, 0, 0)})
          d.points.push_back(GkGePoint3d(scale * p.x, far, scale * p.z));
        const double eps = 1e-8 * 4 * scale;  // the sampling's floor: a hundred-millionth of the extent
        GkArray<GkGePoint3d> points;
        GkArray<double> params;
        makeCurve(d).appendSamples(d.start(), d.end(), -eps, points, &params);
        ASSERT_GT(points.length(), 6);
        EXPECT_LT(points.length(), 50000);
        const double rounding = 64 * std::numeric_limits<double>::epsilon();
        for (int i = 0; i < points.length(); ++i) {
          const GkGePoint3d expected = d.at(params[i]);
          EXPECT_NEAR(points[i].x, expected.x, rounding * scale);
          EXPECT_NEAR(points[i].y, expected.y, rounding * far);
          EXPECT_NEAR(points[i].z, expected.z, rounding * scale);
          if (i == 0) continue;
          const GkGePoint3d middle = d.at(0.5 * params[i - 1] + 0.5 * params[i]);
          const GkGePoint3d chordMiddle = points[i - 1] + (points[i] - points[i - 1]) * 0.5;
          EXPECT_LE(std::hypot(middle.x - chordMiddle.x, middle.z - chordMiddle.z), eps + rounding * scale);
        }
      }
}

// Knot spans of subnormal width (a fuzz finding: the spline library divides by the width, whose reciprocal
// overflows, and the points at the curve's start and at the first inner knot came back NaN). The curve's points
// there are finite and the curve's own (its start is its first control point); the samples are finite and on the
// curve, polynomial and rational, at every size and place, the tiny spans sampled at their ends.
TEST(NurbCurve3dQueries, SamplesOnSubnormalKnotSpansAreFiniteAndOnTheCurve) {
  constexpr double tiny = std::numeric_limits<double>::denorm_min();
  for (const std::vector<double>& weights : {std::vector<double>{}, std::vector<double>{0.75, 0.75, 0.75, 0.75, 1.5}})
    for (const double width : {tiny, 1e-310})
      for (const double scale : {1e-6, 1.0, 1e6})
        for (const GkGeVector3d move : {GkGeVector3d(), GkGeVector3d(1e6, -1e6, 5e5)}) {
          SCOPED_TRACE(weights.size());
          SCOPED_TRACE(width);
          SCOPED_TRACE(scale);
          SCOPED_TRACE(move.x);
          Definition d{2, {0, 0, 0, width, 2 * width, 0.5, 0.5, 0.5}, {}, weights};
          for (const GkGePoint3d& p : {GkGePoint3d(0, 0, 0), GkGePoint3d(1, 0, 0), GkGePoint3d(1, 1, 0),
                                       GkGePoint3d(2, 1, 1), GkGePoint3d(3, 0, 0)})
            d.points.push_back(placed(p, 0.4, scale, move));
          const GkGe_NurbCurve3dImpl curve = makeCurve(d);
          const double rounding = 64 * std::numeric_limits<double>::epsilon() * (move.length() + 4 * scale);
          EXPECT_THAT(curve.evalPoint(0.0), IsNear(d.points.front(), rounding));
          for (const double u : {0.0, width, 1.5 * width, 2 * width, 0.25, 0.5})
            EXPECT_THAT(curve.evalPoint(u), IsNear(d.at(u), rounding)) << u;
          GkArray<GkGePoint3d> points;
          GkArray<double> params;
          curve.appendSamples(d.start(), d.end(), 1e-3 * scale, points, &params);
          ASSERT_GT(points.length(), 2);
          EXPECT_THAT(points[0], IsNear(d.points.front(), rounding));
          EXPECT_THAT(points[points.length() - 1], IsNear(d.points.back(), rounding));
          for (int i = 0; i < points.length(); ++i) EXPECT_THAT(points[i], IsNear(d.at(params[i]), rounding)) << i;
        }
}

}  // namespace

// The length of a quadratic from parameter 0 to u in closed form. With C' = v + w u, the squared speed is
// |w|^2 (u - m)^2 + h^2, m = -(v . w) / |w|^2 and h = |v x w| / |w|.
double quadraticLength(const Definition& q, double u) {
  const GkGeVector3d v = (q.points[1] - q.points[0]) * 2.0;
  const GkGeVector3d w = (q.points[2] - q.points[1]) * 2.0 - v;
  const double k = w.length();
  const double m = -v.dotProduct(w) / (k * k);
  const double h = v.crossProduct(w).length() / k;
  const auto primitive = [&](double s) {
    const double root = std::sqrt(k * k * s * s + h * h);
    return 0.5 * s * root + (h > 0.0 ? h * h / (2.0 * k) * std::asinh(k * s / h) : 0.0);
  };
  return primitive(u - m) - primitive(-m);
}

// A quadratic that runs out 12e6 and turns back within 26 (a hairpin): the speed dips to nearly zero over a
// hundred-millionth of the parameter, and the pieces of a split at 0.118 measured 2577 more than the whole. Lengths
// to every parameter follow the closed form, the hairpin turned, at every size and place.
// The lengths of the two pieces that a split of `curve` at `cut` gives; NaN for pieces that it does not give.
std::pair<double, double> splitLengths(const GkGe_NurbCurve3dImpl& curve, double cut) {
  GkGeCurve3d* head = nullptr;
  GkGeCurve3d* tail = nullptr;
  curve.getSplitCurves(cut, head, tail);
  const std::unique_ptr<GkGeCurve3d> own1(head), own2(tail);
  const auto lengthOf = [](const GkGeCurve3d* piece) {
    if (piece == nullptr) return std::numeric_limits<double>::quiet_NaN();
    const GkGe_NurbCurve3dImpl& nurb = static_cast<const GkGeNurbCurve3d*>(piece)->nurbImpl();
    return nurb.length(nurb.startParam(), nurb.endParam(), 1e-6);
  };
  return {lengthOf(head), lengthOf(tail)};
}

TEST(NurbCurve3dQueries, LengthThroughAHairpinIsTheClosedForm) {
  const double turn = 0.3;
  for (const double centre : {0.0, 1e6})
    for (const double size : {1e-6, 1.0, 1e6}) {
      SCOPED_TRACE(centre);
      SCOPED_TRACE(size);
      const auto placed = [&](double x, double y) {
        return GkGePoint3d(centre + size * (x * std::cos(turn) - y * std::sin(turn)),
                           centre + size * (x * std::sin(turn) + y * std::cos(turn)), centre);
      };
      const Definition hairpin = bezier({placed(-1, -1.03e-12), placed(-1e-6, 1.08e-6), placed(-1.02, 8.1e-13)});
      const GkGe_NurbCurve3dImpl curve = makeCurve(hairpin);
      const double whole = quadraticLength(hairpin, 1.0);
      const double slack = 1e-10 * whole + 16 * std::numeric_limits<double>::epsilon() * (centre + size);
      EXPECT_NEAR(curve.length(0, 1, 1e-6), whole, slack);
      for (const double u : {0.1176300048828125, 0.449, 0.5, 0.73}) {
        SCOPED_TRACE(u);
        EXPECT_NEAR(curve.length(0, u, 1e-6), quadraticLength(hairpin, u), slack);
        EXPECT_NEAR(curve.length(u, 1, 1e-6), whole - quadraticLength(hairpin, u), slack);
      }
    }
}

// A rational quadratic whose middle weight outweighs its ends by more than the precision runs along its control
// polygon, turning at the middle point within a sliver of its parameters next to each end (a fuzz finding: knots
// 0 and 3.125e155, weights 0.75, 1e155 and 0.5). The spline library's basis values are off by a rounding of 1,
// which the heavy weight magnified: the curve began at its middle point and measured only its second leg, and the
// first piece of a split had the speed of its start at parameters 1e138 on and measured 1e141. No arc is longer than
// its control polygon, and the curve passes within 1e-18 of its size of the middle point: whole and split, at any
// knot range, its lengths are those of the legs it follows, turned, at every size and place.
TEST(NurbCurve3dQueries, LengthOfAHeavyCornerFollowsItsLegs) {
  const std::vector<GkGePoint3d> corner = {{-10, 20.25, 0}, {31.75, -9.75, 0}, {30.5, 31.5, 0}};
  for (const double range : {1.0, 1.1, 3.125e155, 1e300})
    for (const double heavy : {1e20, 1e155})
      for (const double centre : {0.0, 1e6})
        for (const double size : {1e-6, 1.0, 1e6}) {
          SCOPED_TRACE(testing::Message()
                       << "range " << range << ", weight " << heavy << ", at " << centre << ", size " << size);
          Definition d{2, {0, 0, 0, range, range, range}, {}, {0.75, heavy, 0.5}};
          for (const GkGePoint3d& p : corner)
            d.points.push_back(placed(p, 0.4, size, GkGeVector3d(centre, -centre, 0)));
          const GkGe_NurbCurve3dImpl curve = makeCurve(d);
          const double first = d.points[0].distanceTo(d.points[1]), second = d.points[1].distanceTo(d.points[2]);
          // A relative error of the method, or the rounding of the coordinates that the chord of each leg allows:
          // the method takes a piece no shorter than its chord less 16 roundings of its ends' coordinates, and each
          // chord is off by the rounding of its two ends (far out, one cut where the curve rests at the corner made
          // the length 32.08 roundings short).
          const double slack = 1e-12 * (first + second) +
                               (2 * 16 + 2 * 2) * std::numeric_limits<double>::epsilon() * (centre + 50 * size);
          EXPECT_NEAR(curve.length(0, range, 1e-6), first + second, slack);
          for (const double fraction : {0.3, 0.8274383544921875}) {
            SCOPED_TRACE(fraction);
            const double cut = fraction * range;
            const double before = first + d.points[1].distanceTo(d.at(cut));
            const double after = d.at(cut).distanceTo(d.points[2]);
            EXPECT_NEAR(curve.length(0, cut, 1e-6), before, slack);
            EXPECT_NEAR(curve.length(cut, range, 1e-6), after, slack);
            const auto [headLength, tailLength] = splitLengths(curve, cut);
            EXPECT_NEAR(headLength, before, slack);
            EXPECT_NEAR(tailLength, after, slack);
          }
        }
}

// A rational quadratic whose weights rise 1.65e7-fold from its start (0.5, 30.5, 8.25e6) runs 99% of its way within
// the first 1/200 of its parameters, turning about 2^-12 from its start, and then rests at its end (a fuzz finding:
// halved to a fixed depth, the whole measured 1.9e-4 short of the pieces of a split at 0.00467, which were right).
// Whole and split, its lengths are those of chords taken densely over the sliver and over the rest, at every size
// about the origin and at sizes 1 and 1e6 a million out (there a curve of size 1e-6 is known to a ten-thousandth of
// its size, which 400,000 chords cannot follow).
TEST(NurbCurve3dQueries, LengthOfACurveCrowdedIntoASliverOfItsParametersIsItsChords) {
  const std::vector<GkGePoint3d> polygon = {{-10, 20.25, 0}, {31.75, 31.5, 0}, {-20.5, 11, 0}};
  constexpr double kSliver = 0.01;
  constexpr double kCut = 0.004669189453125;
  for (const double centre : {0.0, 1e6})
    for (const double size : {1e-6, 1.0, 1e6}) {
      if (centre > 0 && size < 1) continue;
      SCOPED_TRACE(testing::Message() << "at " << centre << ", size " << size);
      Definition d{2, {0, 0, 0, 1, 1, 1}, {}, {0.5, 30.5, 8250000}};
      for (const GkGePoint3d& p : polygon) d.points.push_back(placed(p, 0.4, size, GkGeVector3d(centre, -centre, 0)));
      const GkGe_NurbCurve3dImpl curve = makeCurve(d);
      const double whole = chordLength(d, 0, kSliver) + chordLength(d, kSliver, 1);
      const double before = chordLength(d, 0, kCut);
      const double after = chordLength(d, kCut, kSliver) + chordLength(d, kSliver, 1);
      // The chords' own error, 1e-8 of the length, and the rounding of the coordinates that the method's chords allow.
      const double slack =
          1e-7 * whole + (2 * 16 + 2 * 2) * std::numeric_limits<double>::epsilon() * (centre + 50 * size);
      EXPECT_NEAR(curve.length(0, 1, 1e-6), whole, slack);
      EXPECT_NEAR(curve.length(0, kCut, 1e-6), before, slack);
      EXPECT_NEAR(curve.length(kCut, 1, 1e-6), after, slack);
      const auto [headLength, tailLength] = splitLengths(curve, kCut);
      EXPECT_NEAR(headLength, before, slack);
      EXPECT_NEAR(tailLength, after, slack);
    }
}

// A rational Bezier curve of degree 8 whose eighth weight, 5.9e201, outweighs the others (0.5 to 2.25) by 1e201 runs
// from its first control point to the eighth within 1e-27 of its parameters, straight, and then rests there to within
// 1e-150 of its size (a fuzz finding, 0.33 s for one length: the halves of each resting piece, rounding noise of
// coordinates some 3e7, never agreed, and every piece was halved to the sure depth). Its lengths from the start are
// the distance between the two points, and where it rests there is none; each placement takes milliseconds.
TEST(NurbCurve3dQueries, LengthOfACurveRestingOnAHeavyWeightIsItsOneLeg) {
  constexpr double kLongestSeconds = 0.25;
  const std::vector<GkGePoint3d> polygon = {{31.75, -5750000, 0}, {-5.75, -5.75, 0}, {-5.75, -5.75, 0},
                                            {-5.75, -5.75, 0},    {-5.75, -5.75, 0}, {-5.75, -5.75, 0},
                                            {-30, 27.25, 0},      {31.75, -3e7, 0},  {21.75, 27.25, 0}};
  for (const double centre : {0.0, 1e6})
    for (const double size : {1e-6, 1.0, 1e6}) {
      SCOPED_TRACE(testing::Message() << "at " << centre << ", size " << size);
      Definition d{8,
                   {0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 12, 12, 12, 12, 12, 12, 12, 12},
                   {},
                   {0.75, 1, 1.5, 2.25, 0.5, 2.25, 0.5, 5.8510437188951333e+201, 0.75}};
      for (const GkGePoint3d& p : polygon) d.points.push_back(placed(p, 0.4, size, GkGeVector3d(centre, -centre, 0)));
      const GkGe_NurbCurve3dImpl curve = makeCurve(d);
      const double leg = d.points[0].distanceTo(d.points[7]);
      // A relative error of the method, or the rounding of the coordinates that the method's chords allow.
      const double slack =
          1e-12 * leg + (2 * 16 + 2 * 2) * std::numeric_limits<double>::epsilon() * (centre + 3e7 * size);
      const auto begin = std::chrono::steady_clock::now();
      for (const double u : {1e-6, 1e-7, 9.9e-3}) {
        SCOPED_TRACE(u);
        EXPECT_NEAR(curve.length(0, u, 1e-6), leg, slack);
        EXPECT_NEAR(curve.length(u, 2 * u, 1e-6), 0.0, slack);
      }
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(),
                kLongestSeconds * kvge_test::kTimeStretch);
    }
}

// A rational cubic whose knots lie near -3.1e15, where parameters are half a unit apart: two spans of width 1.5 and
// one of 2^25. The rule's nodes, taken as parameters, rounded to three steps across a narrow span, which measured
// 3% more than its length, and the pieces of a split of a periodic curve there added up to 18767 more than the
// whole (a fuzz finding: the wide span measured 2e-8 of its length off). Moving all knots by one amount leaves the
// curve alone: whole, from the start, to the end and split, its lengths are those of the same curve on knots from zero
// at the origin, measured by chords span by span, the control points turned, at every size and place.
TEST(NurbCurve3dQueries, LengthOnKnotsFarFromZeroIsThatOnKnotsFromZero) {
  constexpr double kFar = -3141306868039678.0;
  constexpr double kWide = 0x1p25;
  const std::vector<double> fromZero = {0, 0, 0, 0, 1.5, 3, 4.5, 4.5 + kWide, 4.5 + kWide, 4.5 + kWide, 4.5 + kWide};
  const std::vector<GkGePoint3d> shape = {{1.98, 28.78, 0}, {19.84, 2.06, 0},  {10.47, -17.44, 0}, {-21.45, -19.97, 0},
                                          {0, 0, 0},        {-113.5, -9.0, 0}, {-40.06, 143.75, 0}};
  for (const double centre : {0.0, 1e6})
    for (const double size : {1e-6, 1.0, 1e6}) {
      SCOPED_TRACE(testing::Message() << "at " << centre << ", size " << size);
      // The chords are measured at the origin, where their roundings do not add up to more than the slack.
      Definition near{3, fromZero, {}, {2, 1, 1, 2, 1, 1, 2}};
      for (const GkGePoint3d& p : shape) near.points.push_back(placed(p, 0.7, size, GkGeVector3d()));
      Definition far = near.movedBy(GkGeVector3d(centre, -centre, 0));
      for (double& knot : far.knots) knot += kFar;  // exact: every knot is a multiple of 0.5 there
      const GkGe_NurbCurve3dImpl curve = makeCurve(far);
      // Chords span by span on the knots from zero, from its start to `u`.
      const auto lengthTo = [&](double u) {
        double sum = 0.0;
        for (std::size_t k = 3; k + 4 < near.knots.size(); ++k)
          if (u > near.knots[k]) sum += chordLength(near, near.knots[k], std::min(u, near.knots[k + 1]));
        return sum;
      };
      const double whole = lengthTo(near.end());
      const double slack = 1e-8 * whole + 64 * std::numeric_limits<double>::epsilon() * centre;
      EXPECT_NEAR(curve.length(far.start(), far.end(), 1e-6), whole, slack);
      for (const double u : {0.5, 2.0, 4.5 + kWide / 4}) {
        SCOPED_TRACE(u);
        const double before = lengthTo(u);
        EXPECT_NEAR(curve.length(far.start(), kFar + u, 1e-6), before, slack);
        EXPECT_NEAR(curve.length(kFar + u, far.end(), 1e-6), whole - before, slack);
        // The spline library takes a cut within a rounding of 1e-12 of the knots' size (3141 here) for a knot:
        // it splits only the wide span.
        if (u < 4.5) continue;
        const auto [headLength, tailLength] = splitLengths(curve, kFar + u);
        EXPECT_NEAR(headLength, before, slack);
        EXPECT_NEAR(tailLength, whole - before, slack);
      }
    }
}

// A cubic of 1,600 spans with its control points unevenly along a line, turned, at every size and place: its length
// is the distance between its ends. The speed comes from differences of control points, rounded to their size:
// where the curve lies far out for its size, halving a span could never agree to a fixed fraction, and every span
// was halved to the deepest level (12 s for one length of such a curve).
TEST(NurbCurve3dQueries, LengthOfALongCurveFarOutIsTheChord) {
  constexpr int kCount = 1600;
  constexpr double kLongestSeconds = 1.0;
  const GkGeVector3d turned(std::cos(0.3), std::sin(0.3), 0.2);
  const GkGeVector3d along = turned / turned.length();
  for (const double centre : {0.0, 1e6})
    for (const double size : {1e-6, 1.0, 1e6}) {
      SCOPED_TRACE(centre);
      SCOPED_TRACE(size);
      Definition line;
      line.degree = 3;
      for (int i = 0; i < 4; ++i) line.knots.push_back(0.0);
      for (int i = 1; i < kCount - 3; ++i) line.knots.push_back(i);
      for (int i = 0; i < 4; ++i) line.knots.push_back(kCount - 3);
      const GkGePoint3d origin(centre, -centre, centre);
      for (int i = 0; i < kCount; ++i) line.points.push_back(origin + along * (size * (i + 0.4 * std::sin(i))));
      const GkGe_NurbCurve3dImpl curve = makeCurve(line);
      const double exact = line.points.front().distanceTo(line.points.back());
      // A relative error of the method, or a few roundings of the coordinates.
      const double slack = 1e-12 * exact + 16 * std::numeric_limits<double>::epsilon() * (centre + kCount * size);
      const auto begin = std::chrono::steady_clock::now();
      EXPECT_NEAR(curve.length(0, kCount - 3, 1e-6), exact, slack);
      // About 10 ms; halving every span to the deepest level took 12 s, a bound far from both.
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(),
                kLongestSeconds * kvge_test::kTimeStretch);
    }
}

// The same with points so small and knot spans so wide, far from zero, that the speed and its rounding underflow
// (a fuzz finding): only the chords measure the pieces, and each chord rounds with its ends' parameters, so that
// halves never agreed with their whole to a fixed fraction, every span was halved to the deepest level (a minute
// for the two curves), and the thousands of chords, each short by its rounding allowance, came out 2e-8 short.
TEST(NurbCurve3dQueries, LengthOfATinyCurveOnWideKnotSpansIsTheChord) {
  constexpr int kCount = 1600;
  const GkGeVector3d turned(std::cos(0.3), std::sin(0.3), 0.2);
  const GkGeVector3d along = turned / turned.length();
  for (const double size : {1e-30, 1e-27}) {
    SCOPED_TRACE(size);
    constexpr double kFirst = 1e302, kStep = 1e297;
    Definition line;
    line.degree = 3;
    const double last = kFirst + kStep * (kCount - 3);
    for (int i = 0; i < 4; ++i) line.knots.push_back(kFirst);
    for (int i = 1; i < kCount - 3; ++i) line.knots.push_back(kFirst + kStep * i);
    for (int i = 0; i < 4; ++i) line.knots.push_back(last);
    for (int i = 0; i < kCount; ++i)
      line.points.push_back(GkGePoint3d::kOrigin + along * (size * (i + 0.4 * std::sin(i))));
    const GkGe_NurbCurve3dImpl curve = makeCurve(line);
    const double exact = line.points.front().distanceTo(line.points.back());
    EXPECT_NEAR(curve.length(kFirst, last, 1e-6), exact, 1e-10 * exact);
  }
}

// A cubic of 1,300 spans that waves along a line far from the origin for its size (a fuzz finding: a fit through
// 1,298 points 6e6 apart near y = -2.9e47). The rounding of its coordinates exceeds all its distances, and the search
// for a foot, which allowed every box that rounding, sampled every span (25 ms a call, 250 times as long as on the
// same curve at the origin). Points beside the curve find a foot within a rounding of the nearest of dense samples of
// the spans about them, at the origin and far out, with the far coordinate on each axis in turn, at three sizes.
TEST(NurbCurve3dQueries, ParamOfACurveFarOutForItsSizeFindsTheNearestFootInFewSpans) {
  constexpr int kCount = 1300;
  constexpr int kQueries = 40;
  // The queries take about 5 ms at any placement; sampling every span took 1.7 s near -2.9e47, a bound far from both.
  constexpr double kLongestSeconds = 0.5;
  struct Placement {
    int farAxis;
    double far, step;
  };
  for (const Placement& placement : {Placement{1, -2.9e47, 1000}, Placement{0, 1e22, 1e-3}, Placement{2, -3e9, 1e-9}}) {
    for (const double far : {0.0, placement.far}) {
      SCOPED_TRACE(far);
      // Along the curve, across it (its wave), and far out, on the axes that the placement gives.
      const auto place = [&](double along, double across) {
        std::array<double, 3> c{};
        c[(placement.farAxis + 1) % 3] = along;
        c[(placement.farAxis + 2) % 3] = across;
        c[placement.farAxis] = far;
        return GkGePoint3d(c[0], c[1], c[2]);
      };
      const double step = placement.step;
      Definition wave;
      for (int i = 0; i < kCount + 4; ++i) wave.knots.push_back(std::clamp(i - 3, 0, kCount - 3));
      for (int i = 0; i < kCount; ++i) wave.points.push_back(place(step * i, step * 2 * std::sin(0.7 * i)));
      const GkGe_NurbCurve3dImpl curve = makeCurve(wave);
      const double slack = 64 * std::numeric_limits<double>::epsilon() * (std::abs(far) + kCount * step);
      double seconds = 0.0;
      for (int i = 0; i < kQueries; ++i) {
        const double u = (kCount - 3) * (i + 0.37) / kQueries;
        const GkGePoint3d beside = place(step * (u + 0.2), step * (2 * std::sin(0.7 * u) + 0.3));
        double nearest = std::numeric_limits<double>::infinity();
        for (int j = 0; j <= 6000; ++j) nearest = std::min(nearest, wave.at(u - 3 + j / 1000.0).distanceTo(beside));
        const auto begin = std::chrono::steady_clock::now();
        const double found = curve.paramOf(beside, kTol);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        EXPECT_LE(wave.at(found).distanceTo(beside), nearest + slack) << u;
      }
      EXPECT_LT(seconds, kLongestSeconds * kvge_test::kTimeStretch);
    }
  }
}

// A cubic whose control points zigzag back and forth along one line: the box of nearly every span's control points
// holds any point near that line, while each span itself passes only part of it. The foot found is as near as the
// nearest of dense samples of every span, for points on the curve, beside it and off its line, with polynomial and
// rational spans, turned, scaled and moved.
TEST(NurbCurve3dQueries, ParamOfAZigzagIsTheNearestOfAllItsSpans) {
  constexpr int kCount = 300;
  constexpr int kSamplesPerSpan = 64;
  kvge_test::Generator random(13);
  std::vector<GkGePoint3d> zigzag;
  for (int i = 0; i < kCount; ++i) zigzag.push_back({kvge_test::Uniform(random, -1.0, 1.0), 1e-4 * (i % 3), 0.0});
  std::vector<double> knots;
  for (int i = 0; i < kCount + 4; ++i) knots.push_back(std::clamp(i - 3, 0, kCount - 3));
  std::vector<double> weights;
  for (int i = 0; i < kCount; ++i) weights.push_back(1.0 + (i % 4) * 0.5);
  const GkGeVector3d moves[] = {{0, 0, 0}, {3e6, -2e6, 5}};
  for (const bool rational : {false, true})
    for (const double scale : {1e-3, 1.0, 1e5})
      for (const GkGeVector3d& move : moves) {
        SCOPED_TRACE(testing::Message() << rational << " " << scale << " " << move.x);
        Definition d{3, knots, {}, rational ? weights : std::vector<double>()};
        for (const GkGePoint3d& p : zigzag) d.points.push_back(placed(p, 0.7, scale, move));
        const GkGe_NurbCurve3dImpl curve = makeCurve(d);
        const double slack = 1e-9 * scale + 64 * std::numeric_limits<double>::epsilon() * move.length();
        for (int i = 0; i < 8; ++i) {
          const double u = (kCount - 3) * (i + 0.41) / 8;
          const GkGePoint3d on = d.at(u);
          const GkGePoint3d off = placed({0.3 - 0.07 * i, 2e-4 * (i % 3) - 1e-4, 0.0}, 0.7, scale, move);
          for (const GkGePoint3d& q : {on, off}) {
            double nearest = std::numeric_limits<double>::infinity();
            for (int k = 0; k < kCount - 3; ++k)
              for (int j = 0; j <= kSamplesPerSpan; ++j)
                nearest = std::min(nearest, d.at(k + j / double(kSamplesPerSpan)).distanceTo(q));
            EXPECT_LE(d.at(curve.paramOf(q, kTol)).distanceTo(q), nearest + slack) << u;
          }
        }
      }
}

// A curve that lies farther from the point than squares reach (from about 1e154): every box's distance overflowed,
// the search stopped before its first span and answered the start, the farthest point, as a success. The nearest
// point is the end, at every such size and on either side of the origin.
TEST(NurbCurve3dQueries, ParamOfAPointBeyondSquaresFromTheCurve) {
  for (const double size : {1e150, 1e155, 1e300})
    for (const double side : {1.0, -1.0}) {
      SCOPED_TRACE(size * side);
      const double s = size * side;
      const Definition segment{1, {0, 0, 1, 2, 2}, {{3 * s, s, -s}, {2.5 * s, s, -s}, {2 * s, s, -s}}, {}};
      EXPECT_EQ(makeCurve(segment).paramOf(GkGePoint3d::kOrigin, kTol), 2.0);
    }
}

// A fit through three points, two of them equal, with an end tangent of length 3.6e88: the curve swings out to
// 1e176 between its ends (a fuzz finding). The closest point to its own end point came back at its start, 3.6e88
// away, because the distances to the samples were compared squared, all infinite. The fit passes through its
// points, so they are their own closest points; a point beside the end is no farther than the nearest of dense
// samples. Scaled.
TEST(NurbCurve3dQueries, ClosestPointOnAFitThatSwingsOutBeyondSquaring) {
  const double far = 3.6446967223631734e+88;
  for (const double scale : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(scale);
    const auto scaled = [&](double x, double y, double z) { return GkGePoint3d(x * scale, y * scale, z * scale); };
    GkArray<GkGePoint3d> points;
    points.append(scaled(20.75, 20.75, far));
    points.append(scaled(-11.5, -11.5, -11.5));
    points.append(scaled(-11.5, -11.5, -11.5));
    const GkGeNurbCurve3d curve(points, GkGeVector3d(-11.5, -11.5, -11.5) * scale,
                                GkGeVector3d(3.6446967185502991e+88, -11.5, -11.5) * scale, true, true);
    // A billionth of the fitted points' size.
    const double slack = 1e-9 * far * scale;
    for (const GkGePoint3d& p : {points[0], points[1]}) EXPECT_LE(curve.closestPointTo(p).distanceTo(p), slack);
    GkGeInterval interval;
    curve.getInterval(interval);
    const GkGePoint3d q = scaled(20750000, 20.75, -16.25);
    const double nearest =
        sampledDistance([&](double u) { return curve.evalPoint(u); }, interval.lowerBound(), interval.upperBound(), q);
    EXPECT_LE(curve.closestPointTo(q).distanceTo(q), nearest + slack);
  }
}

// A curve that rests on repeated control points for most of its range and then leaves them: the sampling tested the
// whole range for flatness at points that all lay on the resting part, took the curve for that one point, and the
// closest point came out 20% farther than the curve's nearest (a fuzz finding). Every knot span under a chord is now
// sampled, so the closest point and the box see the excursion. Moved, turned and scaled.
TEST(NurbCurve3dQueries, ClosestPointAndBoxSeeAnExcursionAfterARest) {
  for (const int degree : {1, 3})
    for (const double scale : {1e-6, 1.0, 1e6})
      for (const double offset : {0.0, 1e6}) {
        SCOPED_TRACE(degree);
        SCOPED_TRACE(scale);
        SCOPED_TRACE(offset);
        const auto place = [&](const GkGePoint3d& p) {
          return placed(p, 0.4, scale, GkGeVector3d(offset, -offset, offset));
        };
        Definition d;
        d.degree = degree;
        for (int i = 0; i < 6; ++i) d.points.push_back(place({31.75, 31.75, 31.75}));
        d.points.push_back(place({31.75, 31.75, -20.25}));
        d.points.push_back(place({31.75, 31.75, 31.75}));
        const int n = static_cast<int>(d.points.size());
        for (int i = 0; i < n + degree + 1; ++i) d.knots.push_back(std::clamp(i - degree, 0, n - degree));
        const GkGe_NurbCurve3dImpl curve = makeCurve(d);
        const GkGePoint3d q = place({0, 0, 0});
        const double nearest = sampledDistance([&](double u) { return d.at(u); }, d.start(), d.end(), q);
        // A relative error of the search on a curve of size about 64, or a few roundings of the coordinates.
        const double slack = 64 * (1e-9 * scale + 64 * std::numeric_limits<double>::epsilon() * (offset + scale));
        EXPECT_NEAR(curve.closestPointTo(q, kTol).distanceTo(q), nearest, slack);
        // The box reaches down to the curve's lowest point, as far as dense sampling can tell, within the box's
        // sampling tolerance: a millionth of the box below unit size (an absolute 1e-6 left the box of the curve
        // of size 1e-6 open by a whole size), 1e-6 or the sampling's floor above.
        double lowest = std::numeric_limits<double>::infinity();
        for (int i = 0; i <= 7000; ++i) lowest = std::min(lowest, d.at(d.start() + (d.end() - d.start()) * i / 7000).z);
        GkGePoint3d low, high;
        GkGeBoundBlock3d box;
        curve.orthoBoundBlock(box);
        box.getMinMaxPoints(low, high);
        EXPECT_LE(low.z, lowest + 1e-6 * std::min(64 * scale, 1.0) + 1e-8 * 64 * scale + slack);
      }
}

// A quadratic whose middle weight is 1e7 times its first and 1e12 times its last: it runs to its middle control point
// within 1e-6 of its range, rests there, and leaves for its end within 1e-11. The library's searches stalled on the
// rest, and the evenly spaced samples after them all fell on it or at the ends, so a point of the first leg came back
// at the end, 18 away (a fuzz finding). Points along both legs, at parameters whose points are far apart, map back
// to themselves; moved, turned and scaled.
TEST(NurbCurve3dQueries, ParamOfFindsTheQuickLegsOfWeightsFarApart) {
  for (const double scale : {1e-6, 1.0, 1e6})
    for (const double offset : {0.0, 1e6}) {
      SCOPED_TRACE(testing::Message() << "size " << scale << ", at " << offset);
      Definition d{2, {0, 0, 0, 3, 3, 3}, {}, {1.75, 19500000, 2.35e-05}};
      for (const GkGePoint3d& p : {GkGePoint3d(-10, 20.25, 0), GkGePoint3d(-25, -27.5, 0), GkGePoint3d(-25, -20.5, 0)})
        d.points.push_back(placed(p, 0.4, scale, GkGeVector3d(offset, -offset, 0)));
      const GkGe_NurbCurve3dImpl curve = makeCurve(d);
      // A relative error of the search on a curve of size about 50, or a few roundings of the coordinates.
      const double slack = 50 * (1e-9 * scale + 64 * std::numeric_limits<double>::epsilon() * (offset + scale));
      for (const double u : {4e-8, 1e-7, 3e-7, 3 - 1e-12, 3 - 3e-13}) {
        SCOPED_TRACE(u);
        const GkGePoint3d at = d.at(u);
        EXPECT_LE(d.at(curve.paramOf(at, kTol)).distanceTo(at), slack);
      }
    }
}

// Rational spans whose weights differ forty-fold and more make their moves within about a hundredth of their width of
// their ends, or less, between the evenly spaced samples that stand in for the library's search where that misses
// them. A point of the closed periodic quadratic with weights {0.75, 2.25, 31.25, 0.75}, 0.016 short of the seam,
// came back at 0.40, 4.1 away (a fuzz finding). The second curve wraps round its four control points (the spline's
// own form: the last two ahead of all four, and the knots extended by the spans at the other end). The cubic's last
// weight is 4000 times lighter than the one before it, and it makes its last move over a few halvings of the
// distance to its end: one sample a halving left the point 1.0596 at 0.028, 0.6 away. Points on both sides of the
// seam, next to the heavy weights and along the last move map back to themselves, moved, turned and scaled.
TEST(NurbCurve3dQueries, ParamOfFindsTheMovesOfSpansWithWeightsFarApart) {
  const std::vector<GkGePoint3d> closed = {{-25, -2.5e-05, 0}, {-10, 20.25, 0}, {-25, -25, 0}, {-25, -2.5e-05, 0}};
  const std::vector<GkGePoint3d> loop = {{0, 0, 0}, {20, 3, 0}, {14, 25, 0}, {-6, 18, 0}};
  const std::vector<double> loopWeights = {1, 40, 1, 1.5};
  const double end = 1.0598268042112882;
  const std::vector<GkGePoint3d> leap = {{9.7721301670176288, -24.209220919787569, 0},
                                         {-10.999446919236885, 11.934692068439134, 0},
                                         {-18.490976718432901, 1.9215412927287687, 0},
                                         {2.5031198866157993, 18.38020306498413, 0}};
  for (const double scale : {1e-6, 1.0, 1e6})
    for (const double offset : {0.0, 1e6}) {
      SCOPED_TRACE(testing::Message() << "size " << scale << ", at " << offset);
      const GkGeVector3d move(offset, -offset, 0);
      // Each curve as the kernel is given it, and as the independent evaluation reads it.
      Definition given{2, {0, 0, 0, 0.5, 2, 2, 2}, {}, {0.75, 2.25, 31.25, 0.75}};
      for (const GkGePoint3d& p : closed) given.points.push_back(placed(p, 0.4, scale, move));
      Definition wrapGiven{2, {0, 1, 2, 3, 4}, {}, loopWeights};
      for (const GkGePoint3d& p : loop) wrapGiven.points.push_back(placed(p, 0.4, scale, move));
      Definition wrapped{2, {-2, -1, 0, 1, 2, 3, 4, 5, 6}, {}, {}};
      for (const int i : {2, 3, 0, 1, 2, 3}) {
        wrapped.points.push_back(placed(loop[i], 0.4, scale, move));
        wrapped.weights.push_back(loopWeights[i]);
      }
      Definition cubic{3, {0, 0, 0, 0, end, end, end, end}, {}, {0.042, 5.0, 79.75, 0.0197}};
      for (const GkGePoint3d& p : leap) cubic.points.push_back(placed(p, 0.4, scale, move));
      // A relative error of the search on a curve of size about 50, or a few roundings of the coordinates.
      const double slack = 50 * (1e-9 * scale + 64 * std::numeric_limits<double>::epsilon() * (offset + scale));
      const auto mapsBack = [&](const Definition& kernelForm, const Definition& d, bool periodic,
                                const std::vector<double>& at) {
        const GkGe_NurbCurve3dImpl curve(2, d.degree, kernelForm.knotVector(), kernelForm.pointArray(),
                                         kernelForm.weightArray(), periodic);
        for (const double u : at) {
          SCOPED_TRACE(u);
          EXPECT_LE(d.at(curve.paramOf(d.at(u), kTol)).distanceTo(d.at(u)), slack);
        }
      };
      mapsBack(given, given, true, {1.984344482421875, 1.99, 1.997, 1.9995, 0.0005, 0.003, 0.01, 1.0, 0.5});
      mapsBack(wrapGiven, wrapped, true, {0.99, 0.997, 1.003, 1.01, 1.5, 3.995, 0.005, 2.0});
      mapsBack(cubic, cubic, false, {end - 1.8e-4, end - 6.9e-4, end - 3e-5, end - 3e-3, 0.5});
    }
}

// A cubic whose first weight is 4.9e-324 beside 0.75 leaves its first control point within a few steps of the
// parameter next to its start: at the first step it has gone a third of the way to its second control point, by the
// twentieth nearly all of it. No scaling holds such weights within the spline library's range, so the search follows
// the curve's own sampling and samples each span evenly, and both passed over the sliver: a point of it came back
// where the curve had left it, 2.8e14 off on a curve of size 1e15 (a fuzz finding). Points in the sliver and along
// the rest of the curve map back to themselves; the expected points come from the same curve with its weights scaled
// by 2^990 (a common factor leaves the curve as it is). The first point lies at whole coordinates, where the record's
// weighted point is exact; turned, scaled and moved.
TEST(NurbCurve3dQueries, ParamOfFindsTheSliverBesideASubnormalWeight) {
  const double denormal = std::numeric_limits<double>::denorm_min();
  for (const double scale : {1e-6, 1.0, 1e6})
    for (const GkGeVector3d& move : {GkGeVector3d(), GkGeVector3d(-2300000, 5100000, 0)}) {
      SCOPED_TRACE(testing::Message() << "size " << scale << ", moved by " << move.x);
      Definition d{3, {0, 0, 0, 0, 1.5, 1.5, 1.5, 1.5}, {}, {denormal, 0.75, 2, 2.25}};
      for (const GkGePoint3d& p :
           {GkGePoint3d(0, 0, 0), GkGePoint3d(1, -2, 0), GkGePoint3d(3, 1, 0), GkGePoint3d(4, -1, 0)})
        d.points.push_back(placed(p, 0.4, scale, move));
      Definition heavier = d;
      for (double& w : heavier.weights) w = std::ldexp(w, 990);
      const GkGe_NurbCurve3dImpl curve = makeCurve(d, 2);
      // A relative error of the search on a curve of size about 4, or a few roundings of the coordinates.
      const double slack = 4 * (1e-9 * scale + 64 * std::numeric_limits<double>::epsilon() * (move.length() + scale));
      for (const double steps : {1, 2, 3, 5, 8, 13, 20}) {
        const double u = steps * denormal;
        SCOPED_TRACE(testing::Message() << "at " << steps << " steps");
        const GkGePoint3d at = heavier.at(u);
        EXPECT_LE(heavier.at(curve.paramOf(at, kTol)).distanceTo(at), slack);
      }
      for (const double u : {1e-300, 1e-20, 0.3, 0.75, 1.2, 1.5}) {
        SCOPED_TRACE(u);
        const GkGePoint3d at = heavier.at(u);
        EXPECT_LE(heavier.at(curve.paramOf(at, kTol)).distanceTo(at), slack);
      }
    }
}

// A straight cubic, its control points unevenly along a line, on a knot span reaching the largest double (a fuzz
// finding: knots -8.25e6 and 1.8e308): the midpoint of a piece near the far end overflowed to infinity, and the
// length of the whole and of the split's far piece came back NaN. Whole, from a cut and split there, its lengths are
// the distances between its ends and the point at the cut, turned, at every size and place.
TEST(NurbCurve3dQueries, LengthOnAKnotSpanReachingTheLargestDoubleIsTheChord) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  struct Range {
    double lo, hi;
  };
  for (const Range range : {Range{-8.25e6, kLargest}, Range{1e300, kLargest}, Range{-kLargest, -1.0}})
    for (const double centre : {0.0, 1e6})
      for (const double size : {1e-6, 1.0, 1e6}) {
        SCOPED_TRACE(testing::Message() << "knots " << range.lo << " to " << range.hi << ", at " << centre << ", size "
                                        << size);
        Definition line{3, {range.lo, range.lo, range.lo, range.lo, range.hi, range.hi, range.hi, range.hi}, {}, {}};
        for (const double x : {0.0, 1.0, 2.5, 4.0})
          line.points.push_back(
              placed(GkGePoint3d(x, 0.5 * x, -0.25 * x), 0.3, size, GkGeVector3d(centre, -centre, 0)));
        const GkGe_NurbCurve3dImpl curve = makeCurve(line);
        const double exact = line.points.front().distanceTo(line.points.back());
        const double slack = 1e-12 * exact + 16 * std::numeric_limits<double>::epsilon() * (centre + 4 * size);
        EXPECT_NEAR(curve.length(range.lo, range.hi, 1e-6), exact, slack);
        for (const double fraction : {0.1889495849609375, 0.5, 0.99}) {
          SCOPED_TRACE(fraction);
          const double cut = range.lo + (range.hi - range.lo) * fraction;
          const double before = line.points.front().distanceTo(line.at(cut));
          EXPECT_NEAR(curve.length(range.lo, cut, 1e-6), before, slack);
          EXPECT_NEAR(curve.length(cut, range.hi, 1e-6), exact - before, slack);
          const auto [headLength, tailLength] = splitLengths(curve, cut);
          EXPECT_NEAR(headLength, before, slack);
          EXPECT_NEAR(tailLength, exact - before, slack);
        }
      }
}

// The hairpin above on such spans: the search for its slowest point steps across the whole span, and each step
// overflowed to infinity past the first, so that the dip went uncut. Its length is the closed form.
TEST(NurbCurve3dQueries, LengthOfAHairpinOnAKnotSpanReachingTheLargestDoubleIsTheClosedForm) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  for (const double lo : {-8.25e6, 1e300})
    for (const double size : {1e-6, 1.0, 1e6}) {
      SCOPED_TRACE(testing::Message() << "knots from " << lo << ", size " << size);
      std::vector<GkGePoint3d> points;
      for (const GkGePoint3d& p :
           {GkGePoint3d(-1, -1.03e-12, 0), GkGePoint3d(-1e-6, 1.08e-6, 0), GkGePoint3d(-1.02, 8.1e-13, 0)})
        points.push_back(placed(p, 0.3, size, GkGeVector3d(1e6, -1e6, 0)));
      const Definition hairpin = bezier(points);
      const double whole = quadraticLength(hairpin, 1.0);
      Definition wide = hairpin;
      wide.knots = {lo, lo, lo, kLargest, kLargest, kLargest};
      const GkGe_NurbCurve3dImpl curve = makeCurve(wide);
      EXPECT_NEAR(curve.length(lo, kLargest, 1e-6), whole,
                  1e-10 * whole + 16 * std::numeric_limits<double>::epsilon() * (1e6 + size));
    }
}

// A cubic of 1,300 spans along a line far from the origin for its size, its control points a rounding off the line
// in turn (a fuzz finding: a fit through 1,298 points 6e6 apart near y = -2.9e47), or 60 roundings (a finding of the
// fuzz hour, whose points zigzag along the line as well). Moved to the origin to be sampled, the curve was a zigzag
// of those roundings, far coarser than the box's tolerance of the extent, and every piece was halved to the deepest
// level. The box runs from end to end along the line and lies within a few roundings across it, at the origin and far
// out, at three sizes, with the line on each axis.
TEST(NurbCurve3dQueries, BoxOfALongCurveFarOutForItsSizeFollowsItsRoundings) {
  constexpr int kCount = 1300;
  // About 2 ms a box; chasing the roundings took 0.3 to 0.6 s, a bound far from both.
  constexpr double kLongestSeconds = 0.1;
  for (const double far : {0.0, -2.9e47, 3e22})
    for (const double step : {1e-3, 1.0, 6.25e6})
      for (const double roundingsOff : {1.0, 60.0})
        for (int axis = 0; axis < 3; ++axis) {
          SCOPED_TRACE(far);
          SCOPED_TRACE(step);
          SCOPED_TRACE(roundingsOff);
          SCOPED_TRACE(axis);
          const auto place = [&](double along, double across) {
            std::array<double, 3> c{};
            c[axis] = along;
            c[(axis + 1) % 3] = across;
            return GkGePoint3d(c[0], c[1], c[2]);
          };
          const double off = roundingsOff * (std::nextafter(far, std::numeric_limits<double>::infinity()) - far);
          Definition line;
          for (int i = 0; i < kCount + 4; ++i) line.knots.push_back(std::clamp(i - 3, 0, kCount - 3));
          // The second control point lies back beyond the start, so that the curve first runs out past it.
          for (int i = 0; i < kCount; ++i)
            line.points.push_back(place(i == 1 ? 20 * step : -step * i, far + (i % 2 == 0 ? 0.0 : off)));
          const GkGe_NurbCurve3dImpl curve = makeCurve(line);
          const auto begin = std::chrono::steady_clock::now();
          GkGeBoundBlock3d box;
          curve.orthoBoundBlock(box);
          const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
          EXPECT_LT(seconds, kLongestSeconds * kvge_test::kTimeStretch);
          GkGePoint3d low, high;
          box.getMinMaxPoints(low, high);
          const std::array<double, 3> lows{low.x, low.y, low.z}, highs{high.x, high.y, high.z};
          // Along the line the box runs from the end to the farthest point of the run out past the start (as far as
          // dense sampling of the first spans can tell, within the box's sampling tolerance: 1e-6, below unit size 1e-6
          // of the extent, and never below 1e-8 of the extent); across it the curve stays between its control points,
          // give or take the roundings of its coordinates.
          const double rounding = 16 * std::numeric_limits<double>::epsilon() * (std::abs(far) + kCount * step);
          double outmost = 0.0;
          for (int i = 0; i <= 30000; ++i) {
            const GkGePoint3d p = line.at(i / 10000.0);
            outmost = std::max(outmost, std::array<double, 3>{p.x, p.y, p.z}[axis]);
          }
          EXPECT_NEAR(lows[axis], -step * (kCount - 1), rounding);
          const double size = kCount * step;
          EXPECT_NEAR(highs[axis], outmost, std::max(1e-6 * std::min(size, 1.0), 1e-8 * size) + rounding);
          EXPECT_GT(outmost, 5 * step);
          EXPECT_GE(lows[(axis + 1) % 3], far - rounding);
          EXPECT_LE(highs[(axis + 1) % 3], far + off + rounding);
          EXPECT_LE(lows[(axis + 1) % 3], far + off);
          EXPECT_GE(highs[(axis + 1) % 3], far);
        }
}

// The same wave seen from a point so far off for its size that the distances to all its spans agree to within their
// roundings (a fuzz finding: from (26.5, 26.5) to a curve near y = -2.9e47). Every span's box came within the best
// foot's distance by a rounding, and every span was searched. The foot is as near as the
// nearest of samples of the whole curve, within a few roundings of the distance, with the curve at the origin or the
// point there, at three sizes.
TEST(NurbCurve3dQueries, ParamOfAPointFarOffForTheCurvesSizeSearchesFewSpans) {
  constexpr int kCount = 1300;
  constexpr int kQueries = 10;
  // About 1 ms for the ten; searching every span took 85 to 350 ms, a bound far from both.
  constexpr double kLongestSeconds = 0.02;
  for (const double step : {1e-3, 1.0, 6.25e6})
    for (const bool curveFar : {false, true}) {
      SCOPED_TRACE(step);
      SCOPED_TRACE(curveFar);
      const double far = -2.9e47 * step;
      Definition wave;
      for (int i = 0; i < kCount + 4; ++i) wave.knots.push_back(std::clamp(i - 3, 0, kCount - 3));
      for (int i = 0; i < kCount; ++i)
        wave.points.push_back(GkGePoint3d(-step * i, (curveFar ? far : 0.0) + step * 2 * std::sin(0.7 * i), 0));
      const GkGe_NurbCurve3dImpl curve = makeCurve(wave);
      double seconds = 0.0;
      for (int i = 0; i < kQueries; ++i) {
        const GkGePoint3d off(-step * kCount * i / kQueries, curveFar ? 26.5 * step : far, 0);
        double nearest = std::numeric_limits<double>::infinity();
        for (int j = 0; j <= 4 * (kCount - 3); ++j) nearest = std::min(nearest, wave.at(j / 4.0).distanceTo(off));
        const auto begin = std::chrono::steady_clock::now();
        const double found = curve.paramOf(off, kTol);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        EXPECT_LE(wave.at(found).distanceTo(off), nearest * (1 + 256 * std::numeric_limits<double>::epsilon()));
      }
      EXPECT_LT(seconds, kLongestSeconds * kvge_test::kTimeStretch);
    }
}
