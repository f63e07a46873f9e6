#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Fixtures3d.h"
#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGePointOnCurve3d.h"
#include "curves/3d/GkGeRay3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlane.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

using kvge_test3d::ImplPtr;

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

// A line in general position: not along an axis, not through the origin.
const GkGePoint3d kP(1.0, -2.0, 3.5);
const GkGeVector3d kD(0.6, 1.7, -0.9);

enum class Kind { kLine, kRay, kSegment };

ImplPtr<GkGeLinearEnt3dImpl> make(Kind kind, GkGePoint3d p = kP, GkGeVector3d d = kD) {
  switch (kind) {
    case Kind::kLine:
      return ImplPtr<GkGeLinearEnt3dImpl>(new GkGeLine3dImpl(p, d));
    case Kind::kRay:
      return ImplPtr<GkGeLinearEnt3dImpl>(new GkGeRay3dImpl(p, d));
    case Kind::kSegment:
      return ImplPtr<GkGeLinearEnt3dImpl>(new GkGeLineSeg3dImpl(p, p + d));
  }
  return nullptr;
}

constexpr Kind kKinds[] = {Kind::kLine, Kind::kRay, Kind::kSegment};

TEST(LinearEnt3d, ParamOfInvertsEvaluationAndTransformsCommute) {
  for (Kind kind : kKinds) {
    for (const auto& [name, matrix] : kvge_test3d::affineMaps()) {
      SCOPED_TRACE(name);
      const auto original = make(kind);
      auto image = make(kind);
      image->transformBy(matrix);
      for (double t : {-1.5, 0.0, 0.3, 1.0, 4.0}) {
        GkGePoint3d expected = original->evalPoint(t);
        expected.transformBy(matrix);
        EXPECT_THAT(image->evalPoint(t), IsNear(expected, 1e-12));
        EXPECT_NEAR(image->paramOf(image->evalPoint(t), kTol), t, 1e-12);
      }
    }
  }
}

TEST(LinearEnt3d, ClosestPointIsTheClampedFootOfThePerpendicular) {
  kvge_test::Generator random(61);
  for (int i = 0; i < 200; ++i) {
    const GkGePoint3d p = RandomPoint<GkGePoint3d>(random, 10.0);
    for (Kind kind : kKinds) {
      const auto entity = make(kind);
      // The closed form: the foot of the perpendicular, held to the entity's range.
      const double t = (p - kP).dotProduct(kD) / kD.lengthSqrd();
      const double low = kind == Kind::kLine ? -1e300 : 0.0;
      const double high = kind == Kind::kSegment ? 1.0 : 1e300;
      const GkGePoint3d expected = kP + kD * std::clamp(t, low, high);
      EXPECT_THAT(entity->closestPointTo(p, kTol), IsNear(expected, 1e-12));
      EXPECT_NEAR(entity->distanceTo(p, kTol), p.distanceTo(expected), 1e-12);
      // No point of the range is nearer than the answer.
      for (double s : {0.0, 0.25, 0.5, 1.0})
        EXPECT_GE(p.distanceTo(entity->evalPoint(s)), p.distanceTo(expected) - 1e-12);
    }
  }
}

// The foot of a point and its parameter at every size: beyond about 1e154 the square of the direction overflowed,
// which put every foot at the entity's start (the chords of a curve that reaches 1e176 then led its closest point to
// the wrong end; a fuzz finding). Scaled and moved a million sizes away; the feet come from the construction: a
// parameter along D and an offset across it.
TEST(LinearEnt3d, FeetAndParametersAtEverySize) {
  const GkGeVector3d across = kD.crossProduct(GkGeVector3d(0, 0, 1)).normal(GkGeContext::gTol);
  for (const double scale : {1e-6, 1.0, 1e6, 1e160, 1e200})
    for (const double shift : {0.0, 1e6 * scale}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", shift " << shift);
      const GkGePoint3d p = GkGePoint3d(kP.x * scale, kP.y * scale, kP.z * scale) + GkGeVector3d(shift, -shift, 0);
      const GkGeVector3d d = kD * scale;
      for (Kind kind : kKinds) {
        const auto entity = make(kind, p, d);
        for (const double t : {0.25, 0.5, 0.875}) {
          const GkGePoint3d foot = p + d * t;
          const GkGePoint3d q = foot + across * (0.5 * scale);
          // A few roundings of the coordinates, where the shift is larger than the entity.
          const double slack = 1e-12 * scale + 64 * std::numeric_limits<double>::epsilon() * shift;
          EXPECT_NEAR(entity->paramOf(foot, kTol), t, 1e-12 + slack / d.length());
          // Distances, for the matcher would square them too.
          EXPECT_LE(entity->closestPointTo(q, kTol).distanceTo(foot), slack);
          EXPECT_NEAR(entity->distanceTo(q, kTol), 0.5 * scale, slack);
        }
      }
    }
}

TEST(LinearEnt3d, IsOnFollowsTheRange) {
  const GkGePoint3d behind = kP - kD * 0.5;
  const GkGePoint3d inside = kP + kD * 0.5;
  const GkGePoint3d beyond = kP + kD * 1.5;
  const GkGeVector3d off = kD.perpVector() * 1e-6;
  struct Case {
    Kind kind;
    bool behind, inside, beyond;
  };
  for (const Case& c : {Case{Kind::kLine, true, true, true}, Case{Kind::kRay, false, true, true},
                        Case{Kind::kSegment, false, true, false}}) {
    const auto entity = make(c.kind);
    EXPECT_EQ(entity->isOn(behind, kTol), c.behind);
    EXPECT_EQ(entity->isOn(inside, kTol), c.inside);
    EXPECT_EQ(entity->isOn(beyond, kTol), c.beyond);
    EXPECT_TRUE(entity->isOn(kP, kTol));
    EXPECT_FALSE(entity->isOn(inside + off, kTol));
  }
}

TEST(LinearEnt3d, ReversedSegmentKeepsItsIntervalAndSwapsItsEnds) {
  GkGeLineSeg3dImpl segment(kP, kP + kD);
  segment.setInterval(GkGeInterval(-0.5, 2.0));
  const GkGePoint3d start = segment.startPoint();
  const GkGePoint3d end = segment.endPoint();
  segment.reverseParam();
  GkGeInterval interval;
  segment.getInterval(interval);
  EXPECT_EQ(interval.lowerBound(), -0.5);
  EXPECT_EQ(interval.upperBound(), 2.0);
  EXPECT_THAT(segment.startPoint(), IsNear(end, 1e-12));
  EXPECT_THAT(segment.endPoint(), IsNear(start, 1e-12));
  // A reversed ray runs the other way from the same point.
  GkGeRay3dImpl ray(kP, kD);
  ray.reverseParam();
  EXPECT_THAT(ray.evalPoint(1.0), IsNear(kP - kD, 1e-12));
}

TEST(LinearEnt3d, LengthsAndParametersAtLengthAgree) {
  const GkGeLineSeg3dImpl segment(kP, kP + kD * 3.0);
  const double unit = kD.length() * 3.0;
  EXPECT_NEAR(segment.length(kTol.equalPoint()), unit, 1e-12);
  EXPECT_NEAR(segment.length(0.75, 0.25, 1e-10), -0.5 * unit, 1e-12);
  for (double datum : {0.0, 0.4}) {
    const double forwards = segment.paramAtLength(datum, 1.3, true, 1e-10);
    EXPECT_NEAR(segment.length(datum, forwards, 1e-10), 1.3, 1e-12);
    const double backwards = segment.paramAtLength(datum, 1.3, false, 1e-10);
    EXPECT_NEAR(segment.length(backwards, datum, 1e-10), 1.3, 1e-12);
  }
  // A segment without direction covers no length: an error rather than an infinite parameter.
  const GkGeLineSeg3dImpl point(kP, kP);
  EXPECT_EQ(ErrorCodeOf([&] { point.paramAtLength(0.0, 1.0, true, 1e-10); }), kGeInvalidInput);
}

TEST(LinearEnt3d, CrossingEntitiesMeetAndOthersDoNot) {
  const GkGePoint3d crossing(0.5, 0.25, -1.0);
  const GkGeVector3d other(-1.0, 0.4, 2.0);
  const GkGeLineSeg3dImpl a(crossing - kD, crossing + kD);
  const GkGeLineSeg3dImpl b(crossing - other * 0.3, crossing + other);
  GkGePoint3d found(7, 7, 7);
  EXPECT_TRUE(a.intersectWith(b, found, kTol));
  EXPECT_THAT(found, IsNear(crossing, 1e-12));
  // Segments whose lines cross outside one of them: the crossing is written, the answer is false.
  const GkGeLineSeg3dImpl shortOne(crossing + other * 0.5, crossing + other);
  found = GkGePoint3d(7, 7, 7);
  EXPECT_FALSE(a.intersectWith(shortOne, found, kTol));
  EXPECT_THAT(found, IsNear(crossing, 1e-12));
  // Skew by 1e-6 along the common normal: no crossing, nothing written.
  const GkGeVector3d normal = kD.crossProduct(other).normal(kTol);
  const GkGeLine3dImpl skew(crossing + normal * 1e-6, other);
  found = GkGePoint3d(7, 7, 7);
  EXPECT_FALSE(GkGeLine3dImpl(crossing, kD).intersectWith(skew, found, kTol));
  EXPECT_THAT(found, IsNear(GkGePoint3d(7, 7, 7), 0.0));
  // Collinear segments are parallel: no single crossing.
  EXPECT_FALSE(a.intersectWith(GkGeLineSeg3dImpl(crossing, crossing + kD * 3.0), found, kTol));
  // Directions whose squares overflow: the answer is never a success with a point that is not finite.
  const GkGeLine3dImpl alongX(GkGePoint3d(1, 0, 0), GkGeVector3d(1e300, 0, 0));
  const GkGeLine3dImpl alongY(GkGePoint3d(0, 1, 0), GkGeVector3d(0, 1e300, 0));
  if (alongX.intersectWith(alongY, found, kTol)) {
    EXPECT_THAT(found, IsNear(GkGePoint3d(0, 0, 0), 1e-12));
  }
}

// A segment restricted to an interval that does not start at 0 does not pass through its stored point.
TEST(LinearEnt3d, SegmentsOnAShiftedIntervalAnswerForTheirOwnPoints) {
  GkGeLineSeg3dImpl shifted(kP, kP + kD);
  ASSERT_TRUE(shifted.setInterval(GkGeInterval(2.0, 3.0)));  // from P + 2D to P + 3D
  // A line through the stored point, which the segment does not reach, and crossing its carrier there.
  const GkGeLine3dImpl throughStoredPoint(kP, GkGeVector3d(1.0, 0.0, 0.0));
  GkGePoint3d found;
  EXPECT_FALSE(throughStoredPoint.intersectWith(shifted, found, kTol));

  GkGeBoundBlock3d box;
  shifted.orthoBoundBlock(box);
  GkGePoint3d low, high;
  box.getMinMaxPoints(low, high);
  const GkGePoint3d a = kP + kD * 2.0, b = kP + kD * 3.0;
  EXPECT_THAT(low, IsNear(GkGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)), 1e-12));
  EXPECT_THAT(high, IsNear(GkGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)), 1e-12));

  // The other segment lies on the carrier between 2.2 and 2.8: inside the shifted segment, away from its point.
  GkGeLineSeg3dImpl inner(kP, kP + kD);
  inner.setInterval(GkGeInterval(2.2, 2.8));
  GkGeLinearEnt3d* unused = nullptr;
  EXPECT_TRUE(shifted.overlap(inner, unused, kTol));
  GkGeLineSeg3dImpl apart(kP, kP + kD);
  apart.setInterval(GkGeInterval(4.0, 5.0));
  EXPECT_FALSE(shifted.overlap(apart, unused, kTol));

  // An unbounded interval is refused and changes nothing.
  EXPECT_FALSE(shifted.setInterval(GkGeInterval()));
  EXPECT_THAT(shifted.startPoint(), IsNear(a, 1e-12));
}

TEST(LinearEnt3d, SegmentWithoutLengthMeasuresToItsPoint) {
  const GkGeLineSeg3dImpl point(kP, kP);
  const GkGePoint3d q(4.0, 0.0, -1.0);
  EXPECT_DOUBLE_EQ(point.distanceTo(q, kTol), q.distanceTo(kP));
}

TEST(LinearEnt3d, ClosestPointsOfSkewLinesLieOnTheirCommonPerpendicular) {
  const GkGeLine3d a(kP, kD);
  const GkGeLine3d b(GkGePoint3d(-3.0, 0.5, 2.0), GkGeVector3d(1.0, -0.2, 0.4));
  GkGePointOnCurve3d onA;
  GkGePointOnCurve3d onB;
  a.getClosestPointTo(b, onA, onB, kTol);
  const GkGeVector3d between = onB.point() - onA.point();
  EXPECT_NEAR(between.dotProduct(kD), 0.0, 1e-12);
  EXPECT_NEAR(between.dotProduct(GkGeVector3d(1.0, -0.2, 0.4)), 0.0, 1e-12);
  // The closest point to a point is its foot.
  GkGePointOnCurve3d foot;
  const GkGePoint3d q(2.0, 2.0, 2.0);
  a.getClosestPointTo(q, foot, kTol);
  EXPECT_NEAR((q - foot.point()).dotProduct(kD), 0.0, 1e-12);
}

TEST(LinearEnt3d, StraightCurvesAreLinearAndPlanar) {
  for (Kind kind : kKinds) {
    const auto entity = make(kind);
    GkGePlane plane;
    ASSERT_TRUE(entity->isPlanar(plane, kTol));
    EXPECT_TRUE(plane.isOn(kP, kTol));
    EXPECT_TRUE(plane.isOn(kP + kD * 5.0, kTol));
    GkGeLine3d line;
    ASSERT_TRUE(entity->isLinear(line, kTol));
    EXPECT_TRUE(line.isOn(kP + kD * 2.0, kTol));
    EXPECT_FALSE(entity->isClosed(kTol));
  }
}

TEST(LinearEnt3d, WholeLineLengthIsNotImplemented) {
  const GkGeLine3dImpl line(kP, kD);
  EXPECT_NE(NotImplementedMessageOf([&] { line.length(1e-10); }).find("GkGeCurve3dImpl::length"), std::string::npos);
}

TEST(LinearEnt3d, ConstantAxes) {
  GkGeLine3dAxes::make();
  EXPECT_THAT(GkGeLine3d::kZAxis.evalPoint(2.0), IsNear(GkGePoint3d(0, 0, 2), 0.0));
  EXPECT_THAT(GkGeLine3d::kXAxis.direction(), IsNear(GkGeVector3d(1, 0, 0), 0.0));
  // A copy of a constant is an ordinary line of the pool; the constant stays.
  GkGeLine3d copy = GkGeLine3d::kYAxis;
  copy.set(GkGePoint3d(1, 1, 1), GkGeVector3d(0, 0, 1));
  EXPECT_THAT(GkGeLine3d::kYAxis.direction(), IsNear(GkGeVector3d(0, 1, 0), 0.0));
  EXPECT_NE(copy.impl(), GkGeLine3d::kYAxis.impl());
}

}  // namespace
