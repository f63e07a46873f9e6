#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "Fixtures3d.h"
#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "foundation/entity/GkGeCurve3d.h"
#include "foundation/entity/GkGePlane.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

// Curves that only evaluate, so that every other answer comes from the base's generic bodies.

// A circle of radius r about `centre` in the plane of the orthonormal axes e1, e2, over [from, to].
class SampledCircle : public GkGeCurve3dImpl {
 public:
  SampledCircle(GkGePoint3d centre, double radius, double from, double to)
      : centre_(centre), radius_(radius), from_(from), to_(to) {}
  GkGeVector3d e1() const { return GkGeVector3d(1, 2, 2) / 3.0; }
  GkGeVector3d e2() const { return GkGeVector3d(2, 1, -2) / 3.0; }
  GkGeVector3d normal() const { return e1().crossProduct(e2()); }
  void getInterval(GkGeInterval& interval) const override { interval.set(from_, to_); }
  GkGePoint3d evalPoint(double t, int, GkArray<GkGeVector3d>&) const override {
    return centre_ + e1() * (radius_ * std::cos(t)) + e2() * (radius_ * std::sin(t));
  }
  using GkGeCurve3dImpl::evalPoint;
  bool hasStartPoint(GkGePoint3d& p) const override {
    p = evalPoint(from_);
    return true;
  }
  bool hasEndPoint(GkGePoint3d& p) const override {
    p = evalPoint(to_);
    return true;
  }
  double paramOf(const GkGePoint3d& p, const GkGeTol&) const override {
    const GkGeVector3d w = p - centre_;
    double t = std::atan2(w.dotProduct(e2()), w.dotProduct(e1()));
    if (t < from_) t += 2 * std::numbers::pi;
    return t;
  }
  bool isOn(double t, const GkGeTol&) const override { return t >= from_ - 1e-12 && t <= to_ + 1e-12; }
  using GkGeCurve3dImpl::isOn;

 private:
  GkGePoint3d centre_;
  double radius_;
  double from_;
  double to_;
};

// P + t D over [0, 1] with no closed forms of its own; `unbounded` removes its interval.
class SampledStraight : public GkGeCurve3dImpl {
 public:
  SampledStraight(GkGePoint3d p, GkGeVector3d d, bool unbounded = false) : p_(p), d_(d), unbounded_(unbounded) {}
  void getInterval(GkGeInterval& interval) const override {
    if (unbounded_)
      interval.set();
    else
      interval.set(0.0, 1.0);
  }
  GkGePoint3d evalPoint(double t, int, GkArray<GkGeVector3d>&) const override { return p_ + d_ * t; }
  using GkGeCurve3dImpl::evalPoint;
  bool hasStartPoint(GkGePoint3d& p) const override {
    p = p_;
    return true;
  }
  bool hasEndPoint(GkGePoint3d& p) const override {
    p = p_ + d_;
    return true;
  }
  double paramOf(const GkGePoint3d& p, const GkGeTol&) const override {
    return (p - p_).dotProduct(d_) / d_.lengthSqrd();
  }

 private:
  GkGePoint3d p_;
  GkGeVector3d d_;
  bool unbounded_;
};

// A handle for curves made in tests (the concrete handles build their own objects).
class TestCurveHandle : public GkGeCurve3d {
 public:
  explicit TestCurveHandle(GkGeCurve3dImpl* impl) : GkGeCurve3d(impl) {}
};

const GkGePoint3d kCentre(1.0, -2.0, 0.5);

TEST(Curve3dBase, AdaptiveSamplesLieOnTheCurveInOrder) {
  const SampledCircle arc(kCentre, 2.0, 0.3, 2.5);
  GkArray<GkGePoint3d> points;
  GkArray<double> parameters;
  arc.getSamplePoints(0.3, 2.5, 1e-4, points, &parameters);
  ASSERT_GT(points.length(), 10);
  ASSERT_EQ(points.length(), parameters.length());
  for (int i = 0; i < points.length(); ++i) {
    EXPECT_THAT(points[i], IsNear(arc.evalPoint(parameters[i]), 0.0));
    if (i > 0) {
      EXPECT_GT(parameters[i], parameters[i - 1]);
      // A chord's sagitta r (1 - cos(dt / 2)) is what the flatness test bounds.
      const double dt = parameters[i] - parameters[i - 1];
      EXPECT_LE(2.0 * (1 - std::cos(dt / 2)), 1e-4 * 1.01);
    }
  }
  const SampledStraight straight(kCentre, GkGeVector3d(1, 1, 0));
  straight.getSamplePoints(0.0, 1.0, 1e-6, points, &parameters);
  EXPECT_EQ(points.length(), 2);
  straight.getSamplePoints(0.5, 0.5, 1e-6, points, &parameters);
  ASSERT_EQ(points.length(), 2);
  EXPECT_THAT(points[1], IsNear(points[0], 0.0));
  const double nan = std::nan("");
  EXPECT_EQ(ErrorCodeOf([&] { straight.getSamplePoints(0.0, nan, 1e-6, points, &parameters); }), kGeInvalidInput);
}

TEST(Curve3dBase, SamplesByCountAndOverUnboundedIntervals) {
  const SampledCircle open(kCentre, 1.0, 0.0, 1.0);
  const SampledCircle closed(kCentre, 1.0, 0.0, 2 * std::numbers::pi);
  GkArray<GkGePoint3d> points;
  open.getSamplePoints(1, points);
  EXPECT_EQ(points.length(), 1);
  open.getSamplePoints(2, points);
  EXPECT_EQ(points.length(), 2);
  closed.getSamplePoints(2, points);
  EXPECT_EQ(points.length(), 1);
  closed.getSamplePoints(5, points);
  ASSERT_EQ(points.length(), 4);
  EXPECT_THAT(points[2], IsNear(closed.evalPoint(std::numbers::pi), 1e-15));
  const SampledStraight unbounded(kCentre, GkGeVector3d(1, 0, 0), true);
  points.append(GkGePoint3d());
  unbounded.getSamplePoints(nullptr, 1e-6, points, nullptr);
  EXPECT_EQ(points.length(), 0);
}

TEST(Curve3dBase, LengthAndParameterAtLengthAreInverse) {
  const SampledCircle arc(kCentre, 3.0, 0.2, 2.2);
  EXPECT_NEAR(arc.length(1e-10), 3.0 * 2.0, 1e-9);
  EXPECT_NEAR(arc.length(0.5, 1.5, 1e-10), 3.0, 1e-9);
  const double forwards = arc.paramAtLength(0.5, 1.2, true, 1e-10);
  EXPECT_NEAR(forwards, 0.5 + 0.4, 1e-6);
  const double backwards = arc.paramAtLength(2.0, 1.2, false, 1e-10);
  EXPECT_NEAR(backwards, 2.0 - 0.4, 1e-9);
  EXPECT_EQ(arc.paramAtLength(0.5, 100.0, true, 1e-10), 2.2);
  EXPECT_EQ(ErrorCodeOf([&] { arc.paramAtLength(2.0, 100.0, false, 1e-10); }), kGeInvalidInput);
}

TEST(Curve3dBase, SampledClosestPointAgreesWithTheCircle) {
  const SampledCircle circle(kCentre, 2.0, 0.0, 2 * std::numbers::pi);
  for (const GkGePoint3d p : {GkGePoint3d(4, 1, 3), GkGePoint3d(-3, -2, 0), GkGePoint3d(1.2, -1.9, 0.7)}) {
    // The nearest point of a circle: the projection of p on its plane, pushed out to the radius.
    const GkGeVector3d w = p - kCentre;
    const GkGeVector3d inPlane = w - circle.normal() * w.dotProduct(circle.normal());
    const GkGePoint3d expected = kCentre + inPlane.normal(kTol) * 2.0;
    // Sampled: the distance is as good as the chords' sagitta (1e-10), the point as good as a chord is short.
    EXPECT_THAT(circle.closestPointTo(p, kTol), IsNear(expected, 1e-4));
    EXPECT_NEAR(circle.distanceTo(p, kTol), p.distanceTo(expected), 1e-9);
  }
  // A curve that samples to one point: that point, wherever the question comes from.
  const SampledStraight point(kCentre, GkGeVector3d());
  EXPECT_THAT(point.closestPointTo(GkGePoint3d(9, 9, 9), kTol), IsNear(kCentre, 0.0));
  const SampledStraight unbounded(kCentre, GkGeVector3d(1, 0, 0), true);
  EXPECT_EQ(ErrorCodeOf([&] { unbounded.closestPointTo(GkGePoint3d(), kTol); }), kGeNotImplemented);
}

// A circle too large (or too small) for its distances to be squared: the chords were ranked by squared distances,
// all infinite (or all nothing), and the first chord won wherever the point lay (a fuzz finding, on a spline that
// runs out to 1e176). Moved with its size, the tolerance following it.
TEST(Curve3dBase, SampledClosestPointOfACircleTooLargeToSquare) {
  for (const double radius : {1e-160, 1e160, 1e250}) {
    SCOPED_TRACE(radius);
    const GkGePoint3d centre(kCentre.x * radius, kCentre.y * radius, kCentre.z * radius);
    const SampledCircle circle(centre, radius, 0.0, 2 * std::numbers::pi);
    for (const double t : {2.5, 4.0}) {
      const GkGePoint3d onCircle = circle.evalPoint(t);
      // A point out along the radius and one inside: the nearest point of the circle is where the radius meets it.
      for (const double out : {1.25, 0.5}) {
        const GkGePoint3d p = centre + (onCircle - centre) * out;
        // Distances, for the matcher would square them too; the tolerance follows the circle's size.
        EXPECT_LE(circle.closestPointTo(p, GkGeTol(1e-10, 1e-10 * radius)).distanceTo(onCircle), 1e-4 * radius);
      }
    }
  }
}

// A curve that is not finite below `defined` and straight above it, or (`jumping`) one whose point leaps with every
// representable parameter. Halving can refine neither the part that has no finite point nor a piece with no
// parameter inside; the sampling went to its depth bound, about two million samples (a fuzz finding: a spline with
// a knot span of 1.6e-319 that evaluates to infinity there).
class SampledFlaws : public GkGeCurve3dImpl {
 public:
  SampledFlaws(double from, double to, double defined, bool jumping)
      : from_(from), to_(to), defined_(defined), jumping_(jumping) {}
  void getInterval(GkGeInterval& interval) const override { interval.set(from_, to_); }
  GkGePoint3d evalPoint(double t, int, GkArray<GkGeVector3d>&) const override {
    if (t < defined_) return GkGePoint3d(std::numeric_limits<double>::infinity(), 0, std::nan(""));
    if (!jumping_) return GkGePoint3d(t, 2 * t, 3);
    const auto bits = std::bit_cast<std::uint64_t>(t);
    return GkGePoint3d(bits % 7, bits % 11, bits % 13);
  }
  using GkGeCurve3dImpl::evalPoint;

 private:
  double from_, to_, defined_;
  bool jumping_;
};

TEST(Curve3dBase, SamplingStopsWhereHalvingFindsNothing) {
  // Not finite over the first half of a straight curve: a handful of samples, the first defined point among them.
  const SampledFlaws undefined(0.0, 1.0, 0.5, false);
  GkArray<GkGePoint3d> samples;
  GkArray<double> parameters;
  undefined.getSamplePoints(0.0, 1.0, 1e-10, samples, parameters);
  EXPECT_LE(samples.length(), 30);
  EXPECT_TRUE(std::find(parameters.begin(), parameters.end(), 0.5) != parameters.end());
  EXPECT_EQ(parameters[parameters.length() - 1], 1.0);
  // A curve that jumps at every parameter over eight representable parameters: one sample for each at most.
  const double from = 1.0, to = from + 8 * std::numeric_limits<double>::epsilon();
  const SampledFlaws jumping(from, to, 0.0, true);
  samples.setLogicalLength(0);
  parameters.setLogicalLength(0);
  jumping.getSamplePoints(from, to, 1e-10, samples, parameters);
  EXPECT_LE(samples.length(), 9);
  EXPECT_TRUE(std::is_sorted(parameters.begin(), parameters.end()));
}

TEST(Curve3dBase, AreaOfATiltedFigure) {
  const SampledCircle circle(kCentre, 2.0, 0.0, 2 * std::numbers::pi);
  double value = 0;
  ASSERT_TRUE(circle.area(0.0, 2 * std::numbers::pi, value, kTol));  // the closed curve over its whole interval
  EXPECT_NEAR(value, std::numbers::pi * 4.0, 1e-8);
  ASSERT_TRUE(circle.area(1.0, 1.0, value, kTol));
  EXPECT_NEAR(value, std::numbers::pi * 4.0, 1e-8);
  // Half the disc: the piece from 0 to pi closed by its diameter.
  ASSERT_TRUE(circle.area(0.0, std::numbers::pi, value, kTol));
  EXPECT_NEAR(value, std::numbers::pi * 2.0, 1e-8);
  EXPECT_FALSE(circle.area(2.0, 1.0, value, kTol));
}

TEST(Curve3dBase, PlanarityAndLinearity) {
  const SampledCircle arc(kCentre, 2.0, 0.0, 2.0);
  GkGePlane plane;
  ASSERT_TRUE(arc.isPlanar(plane, kTol));
  EXPECT_TRUE(plane.normal().isParallelTo(arc.normal(), kTol));
  EXPECT_TRUE(plane.isOn(kCentre, kTol));
  GkGeLine3d line;
  EXPECT_FALSE(arc.isLinear(line, kTol));

  const GkGeVector3d d(0.3, -1.0, 2.0);
  const SampledStraight straight(kCentre, d);
  ASSERT_TRUE(straight.isPlanar(plane, kTol));
  EXPECT_TRUE(plane.isOn(kCentre, kTol));
  EXPECT_TRUE(plane.isOn(kCentre + d, kTol));
  ASSERT_TRUE(straight.isLinear(line, kTol));
  EXPECT_TRUE(line.isOn(kCentre + d * 0.5, kTol));

  // A closed curve: its ends coincide, and the line through them says nothing; the curve is not straight.
  const SampledCircle circle(kCentre, 2.0, 0.0, 2 * std::numbers::pi);
  EXPECT_FALSE(circle.isLinear(line, kTol));
}

TEST(Curve3dBase, Coplanarity) {
  const SampledCircle circle(kCentre, 2.0, 0.0, 2 * std::numbers::pi);
  const TestCurveHandle inItsPlane(new SampledStraight(kCentre, circle.e1() * 3.0 + circle.e2()));
  const TestCurveHandle across(new SampledStraight(kCentre, circle.normal()));
  GkGePlane plane;
  ASSERT_TRUE(circle.isCoplanarWith(inItsPlane, plane, kTol));
  EXPECT_TRUE(plane.normal().isParallelTo(circle.normal(), kTol));
  EXPECT_FALSE(circle.isCoplanarWith(across, plane, kTol));
  const SampledStraight line(kCentre, circle.e2());
  EXPECT_TRUE(line.isCoplanarWith(across, plane, kTol));  // two lines through one point
  const TestCurveHandle skew(new SampledStraight(kCentre + circle.normal(), circle.e1()));
  EXPECT_FALSE(line.isCoplanarWith(skew, plane, kTol));
  const TestCurveHandle parallel(new SampledStraight(kCentre + circle.normal(), circle.e2()));
  ASSERT_TRUE(line.isCoplanarWith(parallel, plane, kTol));
  EXPECT_TRUE(plane.isOn(kCentre + circle.normal() + circle.e2(), kTol));
}

TEST(Curve3dBase, SampledIntersectionFindsTheCrossingsOnBothCurves) {
  const SampledCircle circle(kCentre, 2.0, 0.0, 2 * std::numbers::pi);
  // A diameter, longer than the circle, along e1 + e2.
  const GkGeVector3d along = (circle.e1() + circle.e2()) * 2.0;
  const TestCurveHandle diameter(new SampledStraight(kCentre - along, along * 2.0));
  GkArray<GkGePoint3d> points;
  GkArray<double> onCircle, onLine;
  GkArray<GkGeInterval> overlapsA, overlapsB;
  ASSERT_TRUE(circle.intersectWith(diameter, points, onCircle, onLine, overlapsA, overlapsB, kTol));
  ASSERT_EQ(points.length(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(points[i].distanceTo(kCentre), 2.0, 1e-6);
    EXPECT_THAT(circle.evalPoint(onCircle[i]), IsNear(points[i], 1e-6));
    EXPECT_THAT(diameter.evalPoint(onLine[i]), IsNear(points[i], 1e-12));
  }
  const SampledStraight point(kCentre, GkGeVector3d());
  points.setLogicalLength(0);
  EXPECT_FALSE(point.intersectWith(diameter, points, onCircle, onLine, overlapsA, overlapsB, kTol));
  EXPECT_EQ(points.length(), 0);
}

TEST(Curve3dBase, GenericBoxAndPointTests) {
  const SampledCircle half(kCentre, 2.0, 0.0, std::numbers::pi);
  GkGeBoundBlock3d box;
  half.orthoBoundBlock(box);
  GkGePoint3d low, high;
  box.getMinMaxPoints(low, high);
  // Brute force: the box of a dense run of the curve's points.
  GkGePoint3d denseLow(1e300, 1e300, 1e300), denseHigh(-1e300, -1e300, -1e300);
  for (int i = 0; i <= 100000; ++i) {
    const GkGePoint3d p = half.evalPoint(std::numbers::pi * i / 100000);
    denseLow.set(std::min(denseLow.x, p.x), std::min(denseLow.y, p.y), std::min(denseLow.z, p.z));
    denseHigh.set(std::max(denseHigh.x, p.x), std::max(denseHigh.y, p.y), std::max(denseHigh.z, p.z));
  }
  EXPECT_THAT(low, IsNear(denseLow, 1e-9));
  EXPECT_THAT(high, IsNear(denseHigh, 1e-9));
  EXPECT_TRUE(half.isOn(half.evalPoint(1.0), kTol));
  EXPECT_FALSE(half.isOn(half.evalPoint(4.0), kTol));
  EXPECT_FALSE(half.isClosed(kTol));
  SampledCircle changeable = half;
  EXPECT_NE(NotImplementedMessageOf([&] { changeable.reverseParam(); }).find("GkGeCurve3dImpl::reverseParam"),
            std::string::npos);
}

}  // namespace
