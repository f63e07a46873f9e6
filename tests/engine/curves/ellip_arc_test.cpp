// Elliptical and circular arcs: constructors, closed forms and projections against plain geometry and brute force.

#include "engine/curves/CEllipArc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/CAffine.h"
#include "engine/core/CVector.h"
#include "engine/curves/CEllipse.h"
#include "engine/curves/CExtents.h"
#include "engine/curves/CLine.h"
#include "engine/curves/CPlane.h"
#include "engine/curves/CRay.h"
#include "engine/spline/CKnots.h"
#include "support/GeMatchers.h"
#include "support/Random.h"
#include "support/RecordingSink.h"

namespace {

using kvge_test::IsNear;
using kvge_test::RecordingSink;

ZqGePoint3d At(const CCurve& curve, double t) {
  // A failed evaluation is reported without stopping the test, because the fatal ASSERT macros
  // cannot be used in a function that returns a value.
  ZqGePoint3d p;
  EXPECT_EQ(curve.Evaluate(t, p), kGeoOk);
  return p;
}

// Arc length of C + U cos t + V sin t over [a, b] by a composite Simpson rule on many panels.
double ReferenceLength(const ZqGeVector3d& u, const ZqGeVector3d& v, double a, double b) {
  // Simpson's rule takes panels in pairs, so this count must stay even.
  constexpr int kPanels = 200000;
  const double h = (b - a) / kPanels;
  // The derivative of the curve is V cos t - U sin t, and its length is the speed. The axes need
  // not be perpendicular.
  auto speed = [&](double t) { return (v * std::cos(t) - u * std::sin(t)).length(); };
  double sum = speed(a) + speed(b);
  // Interior samples weigh 4 at odd and 2 at even positions; the two ends, already in the sum,
  // weigh 1.
  for (int i = 1; i < kPanels; ++i) sum += speed(a + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
  return sum * h / 3.0;
}

// The smallest distance from q to the arc: dense sampling, then a golden-section search of the best sample's
// neighbourhood, where the distance has a single minimum. Independent of the projection's own search.
double SampledDistance(const CEllipArc& arc, const ZqGePoint3d& q, int samples = 20000) {
  const double a = arc.StartParam(), b = arc.EndParam(), step = (b - a) / samples;
  const auto distanceAt = [&](double t) { return (At(arc, t) - q).length(); };
  int bestSample = 0;
  double best = distanceAt(a);
  for (int i = 1; i <= samples; ++i) {
    const double d = distanceAt(a + step * i);
    if (d < best) {
      best = d;
      bestSample = i;
    }
  }
  // The bracket reaches one sample to each side of the best one, cut off at the ends of the arc so
  // that the search never leaves its domain.
  double lo = std::max(a, a + step * (bestSample - 1)), hi = std::min(b, a + step * (bestSample + 1));
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  // Each round keeps 0.618 of the bracket; after 80 rounds about 2e-17 of it is left, below the
  // resolution of a double.
  for (int i = 0; i < 80; ++i) {
    const double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    if (distanceAt(x1) < distanceAt(x2))
      hi = x2;
    else
      lo = x1;
  }
  // The best sample stays a candidate, since the midpoint of the last bracket can miss a minimum
  // that lies exactly at an end.
  return std::min(best, distanceAt(0.5 * (lo + hi)));
}

TEST(CEllipArc, BulgeArcsRunFromTheFirstPointToTheSecond) {
  GeoStatus status = -1;
  // The bulge is the tangent of a quarter of the sweep, so 1 means a half circle: tan(pi / 4) = 1.
  const CEllipArc upper(ZqGePoint3d(1, 0, 0), ZqGePoint3d(-1, 0, 0), 1.0, status);
  ASSERT_EQ(status, kGeoOk);
  EXPECT_THAT(upper.Center(), IsNear(ZqGePoint3d(0, 0, 0), 1e-15));
  EXPECT_THAT(At(upper, std::numbers::pi / 2), IsNear(ZqGePoint3d(0, 1, 0), 1e-15));
  const CEllipArc lower(ZqGePoint3d(1, 0, 0), ZqGePoint3d(-1, 0, 0), -1.0, status);
  ASSERT_EQ(status, kGeoOk);
  // A clockwise arc is stored with its V axis flipped, so its parameter still increases from the
  // first point to the second.
  EXPECT_THAT(lower.VAxis(), IsNear(ZqGeVector3d(0, -1, 0), 1e-15));
  EXPECT_THAT(At(lower, std::numbers::pi / 2), IsNear(ZqGePoint3d(0, -1, 0), 1e-15));

  kvge_test::Generator random(7);
  for (int i = 0; i < 100; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    const ZqGePoint3d p1 = RandomPoint<ZqGePoint3d>(random, size), p2 = RandomPoint<ZqGePoint3d>(random, size);
    // A bulge of 20 is a sweep of 4 atan(20), about 6.08 radians or 349 degrees, so the range
    // includes arcs close to a full turn.
    const double bulge = Uniform(random, -20.0, 20.0);
    const CEllipArc arc(ZqGePoint3d(p1.x, p1.y, 0), ZqGePoint3d(p2.x, p2.y, 0), bulge, status);
    ASSERT_EQ(status, kGeoOk);
    EXPECT_THAT(At(arc, arc.StartParam()), IsNear(ZqGePoint3d(p1.x, p1.y, 0), 1e-9 * size));
    EXPECT_THAT(At(arc, arc.EndParam()), IsNear(ZqGePoint3d(p2.x, p2.y, 0), 1e-9 * size));
    // The sagitta is the bulge times half the chord; a positive (counter-clockwise) bulge lies to the right of the
    // chord from p1 to p2.
    const ZqGeVector3d chord(p2.x - p1.x, p2.y - p1.y, 0);
    const ZqGePoint3d middle = At(arc, 0.5 * (arc.StartParam() + arc.EndParam()));
    // The cross product divided by the chord length is the signed distance from the chord,
    // positive on the left. For the upper half circle above, the chord is (-2, 0) and the middle
    // (0, 1), which gives -1, and -bulge * 2 / 2 is also -1.
    const double side = (chord.x * (middle.y - p1.y) - chord.y * (middle.x - p1.x)) / chord.length();
    // The sagitta grows with the bulge, so the allowed error grows with it.
    EXPECT_NEAR(side, -bulge * chord.length() / 2.0, 1e-9 * size * std::max(1.0, std::abs(bulge)));
  }
  // This sweep is 1e-10 short of a full turn. With half the chord equal to 1, the radius would be
  // 1 / sin(sweep / 2), about 2e10, and the constructor refuses it.
  CEllipArc refused(ZqGePoint3d(1, 0, 0), ZqGePoint3d(-1, 0, 0), std::tan((2 * std::numbers::pi - 1e-10) / 4), status);
  EXPECT_EQ(status, kGeoBadInput);
}

TEST(CEllipArc, ToBulgeVerticesInvertsTheBulgeConstructor) {
  kvge_test::Generator random(8);
  for (int i = 0; i < 100; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    const ZqGePoint3d p1(Uniform(random, -size, size), Uniform(random, -size, size), 0);
    const ZqGePoint3d p2(Uniform(random, -size, size), Uniform(random, -size, size), 0);
    const double bulge = Uniform(random, -5.0, 5.0);
    GeoStatus status = -1;
    const CEllipArc arc(p1, p2, bulge, status);
    ASSERT_EQ(status, kGeoOk);
    // Two entries are the most this test needs: one for a partial arc, two for a full circle.
    ZqGePoint3d points[2];
    double bulges[2];
    int count = 0;
    ASSERT_EQ(arc.ToBulgeVertices(points, bulges, count), kGeoOk);
    ASSERT_EQ(count, 1);
    EXPECT_THAT(points[0], IsNear(p1, 1e-9 * size));
    // The sign is compared as well, so clockwise arcs must come back with a negative bulge.
    EXPECT_NEAR(bulges[0], bulge, 1e-9 * std::max(1.0, std::abs(bulge)));
  }
  GeoStatus status = -1;
  const CEllipArc circle(1.0, ZqGePoint3d(), 0.0, 2 * std::numbers::pi, status);
  ZqGePoint3d points[2];
  double bulges[2];
  int count = 0;
  ASSERT_EQ(circle.ToBulgeVertices(points, bulges, count), kGeoOk);
  // One bulge cannot describe a full turn, as tan(pi / 2) has no finite value. The circle is split
  // into two halves of bulge 1, the second starting opposite the first at (-1, 0).
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(bulges[0], 1.0, 1e-12);
  EXPECT_NEAR(bulges[1], 1.0, 1e-12);
  EXPECT_THAT(points[1], IsNear(ZqGePoint3d(-1, 0, 0), 1e-12));
  const CEllipArc almost(1.0, ZqGePoint3d(), 0.0, 6.28, status);
  ASSERT_EQ(almost.ToBulgeVertices(points, bulges, count), kGeoOk);
  // A sweep of 6.28 falls just short of the full turn and stays one piece, with a bulge of
  // tan(6.28 / 4), about 1256.
  EXPECT_EQ(count, 1);
  EXPECT_NEAR(bulges[0], std::tan(1.57), 1e-9);
  const CEllipArc ellipse(ZqGePoint3d(), 2.0, 1.0, 0.0, status);
  // A bulge describes circular arcs only, so unequal radii are refused.
  EXPECT_EQ(ellipse.ToBulgeVertices(points, bulges, count), kGeoInvalid);
}

TEST(CEllipArc, StartDirectionEndArcsTurnTheWayTheyStart) {
  struct Case {
    const char* name;
    ZqGeVector3d direction;
    ZqGePoint3d end;
    ZqGePoint3d middle;  // the point half way along the arc
  };
  // Each circle has radius 1 and its centre at (0, 1) or (0, -1). The first quarter runs from -90
  // to 0 degrees about (0, 1), so its middle lies at -45 degrees: (h, 1 - h).
  const double h = std::sqrt(0.5);
  const Case cases[] = {
      {"counter-clockwise quarter", {1, 0, 0}, {1, 1, 0}, {h, 1 - h, 0}},
      {"counter-clockwise three quarters", {1, 0, 0}, {-1, 1, 0}, {h, 1 + h, 0}},
      {"clockwise quarter", {1, 0, 0}, {1, -1, 0}, {h, -1 + h, 0}},
      {"clockwise three quarters", {1, 0, 0}, {-1, -1, 0}, {h, -1 - h, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeoStatus status = -1;
    const CEllipArc arc(ZqGePoint3d(0, 0, 0), c.direction, c.end, 1.0, status);
    ASSERT_EQ(status, kGeoOk);
    // The parameters increase for the clockwise cases too; the direction of travel is carried by
    // the axes.
    ASSERT_LT(arc.StartParam(), arc.EndParam());
    EXPECT_THAT(At(arc, arc.StartParam()), IsNear(ZqGePoint3d(0, 0, 0), 1e-15));
    EXPECT_THAT(At(arc, arc.EndParam()), IsNear(c.end, 1e-15));
    EXPECT_THAT(At(arc, 0.5 * (arc.StartParam() + arc.EndParam())), IsNear(c.middle, 1e-15));
    ZqGePoint3d p;
    ZqGeVector3d tangent;
    ASSERT_EQ(arc.EvaluateWithTangent(arc.StartParam(), p, tangent), kGeoOk);
    // The ends alone would also fit the complementary arc, which leaves the start the opposite
    // way.
    EXPECT_GT(tangent.dotProduct(c.direction), 0.0);
  }
  GeoStatus status = -1;
  // The end lies straight ahead along the start direction, so no circle of finite radius joins the
  // two.
  const CEllipArc straight(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), ZqGePoint3d(5, 0, 0), 1.0, status);
  EXPECT_EQ(status, kGeoNoResult);
}

TEST(CEllipArc, LengthIsExactForCirclesAndAccurateForEllipses) {
  GeoStatus status = -1;
  const CEllipArc half(2.0, ZqGePoint3d(3, 4, 0), 0.0, std::numbers::pi, status);
  double length = 0.0;
  ASSERT_EQ(half.Length(length), kGeoOk);
  // Radius 2 times sweep pi. The comparison allows a few units in the last place, which calls for
  // the closed form rather than an integration.
  EXPECT_DOUBLE_EQ(length, 2 * std::numbers::pi);
  struct Case {
    double ratio, relative;
  };
  // The accuracy promised falls as the ellipse gets flatter, because its speed then varies more
  // sharply around the ends of the major axis.
  for (const Case c : {Case{2.0, 1e-8}, Case{10.0, 2e-4}}) {
    SCOPED_TRACE(c.ratio);
    for (double size : {0.1, 1e4}) {
      const CEllipArc ellipse(ZqGePoint3d(1, 1, 0), size * c.ratio, size, 0.3, status);
      ASSERT_EQ(ellipse.Length(length), kGeoOk);
      // The reference reads the axes from the arc itself, so it depends neither on the rotation by
      // 0.3 nor on how the constructor applies it.
      const double reference = ReferenceLength(ellipse.UAxis(), ellipse.VAxis(), 0.0, 2 * std::numbers::pi);
      EXPECT_NEAR(length, reference, c.relative * reference);
    }
  }
}

TEST(CEllipArc, ProjectPointOnCirclesIsTheRadialFoot) {
  kvge_test::Generator random(11);
  for (int i = 0; i < 200; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    const ZqGePoint3d centre = RandomPoint<ZqGePoint3d>(random, size);
    GeoStatus status = -1;
    const CEllipArc circle(size, centre, RandomAngle(random), 2 * std::numbers::pi, status);
    // The query takes the centre's z, so it lies in the plane of the circle and the distance is
    // simply the gap between two radii.
    const ZqGePoint3d q(centre.x + Uniform(random, -3, 3) * size, centre.y + Uniform(random, -3, 3) * size, centre.z);
    ZqGePoint3d foot;
    double t = 0.0, distance = 0.0;
    ASSERT_EQ(circle.ProjectPoint(q, foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
    EXPECT_NEAR(distance, std::abs((q - centre).length() - size), 1e-9 * size);
    EXPECT_THAT(At(circle, t), IsNear(foot, 1e-9 * size));
    // The foot lies on the circle, on the ray from the centre through q.
    EXPECT_NEAR((foot - centre).length(), size, 1e-9 * size);
    EXPECT_NEAR((foot - centre).crossProduct(q - centre).length() / (q - centre).length(), 0.0, 1e-9 * size);
  }
  // Outside a partial arc there is no foot; the centre gives the middle of the arc, and of the first turn of an arc
  // that winds so often that its middle has no point.
  GeoStatus status = -1;
  const CEllipArc arc(1.0, ZqGePoint3d(), 0.0, std::numbers::pi / 2, status);
  ZqGePoint3d foot;
  double t = 0.0, distance = 0.0;
  // The direction of (-1, -1) is -135 degrees, outside the quarter circle. The projection reports
  // no foot instead of moving to an end.
  EXPECT_EQ(arc.ProjectPoint(ZqGePoint3d(-1, -1, 0), foot, t, distance, 1e-9, kGeoInfinity), kGeoNoResult);
  ASSERT_EQ(arc.ProjectPoint(ZqGePoint3d(), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
  EXPECT_DOUBLE_EQ(t, std::numbers::pi / 4);
  // Half of 1e154 is an angle far beyond the thousand radians at which Evaluate refuses, so the
  // answer must be the middle of the first turn, 0.5 + pi. There the cosine and sine are those of
  // 0.5 negated.
  const CEllipArc winding(2.0, ZqGePoint3d(3, 4, 0), 0.5, 1e154, status);
  ASSERT_EQ(winding.ProjectPoint(ZqGePoint3d(3, 4, 0), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 0.5 + std::numbers::pi);
  EXPECT_THAT(At(winding, t), IsNear(ZqGePoint3d(3 - 2 * std::cos(0.5), 4 - 2 * std::sin(0.5), 0), 1e-15));
  EXPECT_NEAR(distance, 2.0, 1e-15);
}

TEST(CEllipArc, ProjectPointOnEllipsesFindsTheNearestFoot) {
  // The first foot found from the angle of q is not the nearest: (10, 0) is farther than (0, 1).
  const CEllipArc flat(ZqGePoint3d(), ZqGeVector3d(10, 0, 0), ZqGeVector3d(0, 1, 0), 0.0, std::numbers::pi);
  ZqGePoint3d foot;
  double t = 0.0, distance = 0.0;
  ASSERT_EQ(flat.ProjectPoint(ZqGePoint3d(0, -0.5, 0), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(0, 1, 0), 1e-12));
  // The foot (0, 1) is 1 + 0.5 = 1.5 away, while (10, 0) is about 10.01 away.
  EXPECT_NEAR(distance, 1.5, 1e-12);
  // With no second axis the arc runs along the segment from (10, 0) to (-10, 0): the foot is straight below q.
  const CEllipArc segment(ZqGePoint3d(), ZqGeVector3d(10, 0, 0), ZqGeVector3d(), 0.0, std::numbers::pi);
  ASSERT_EQ(segment.ProjectPoint(ZqGePoint3d(3, 2, 0), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(3, 0, 0), 1e-12));
  EXPECT_NEAR(distance, 2, 1e-12);
  // An axis that is not a number leaves no foot to find, however large the other one.
  const CEllipArc broken(ZqGePoint3d(), ZqGeVector3d(-9.5, 0, 0), ZqGeVector3d(std::nan(""), 0, 0), 0.0,
                         std::numbers::pi);
  // Only success is ruled out; which failure code comes back is left open.
  EXPECT_NE(broken.ProjectPoint(ZqGePoint3d(3, 2, 0), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);

  kvge_test::Generator random(12);
  for (int i = 0; i < 60; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    const double ratio = LogUniform(random, 1.2, 10.0);
    GeoStatus status = -1;
    CEllipArc ellipse(ZqGePoint3d(), size * ratio, size, RandomAngle(random), status);
    // The sweep lies between 1.5 and 6 radians, less than a full turn, so some queries have no
    // perpendicular foot inside the arc and both outcomes below can occur.
    ASSERT_EQ(ellipse.SetInterval(-1.0, Uniform(random, 0.5, 5.0)), kGeoOk);
    const ZqGePoint3d q(Uniform(random, -2, 2) * size * ratio, Uniform(random, -2, 2) * size, 0.0);
    const GeoStatus projected = ellipse.ProjectPoint(q, foot, t, distance, 1e-9, kGeoInfinity);
    if (projected == kGeoNoResult) {
      // No interior foot: the nearest point must then be an end.
      ZqGePoint3d closest;
      double ct = 0.0, cd = 0.0;
      ASSERT_EQ(ellipse.ClosestPoint(q, closest, ct, cd, false), kGeoOk);
      // Exact equality works because an end is handed back as the stored parameter, not as the
      // result of a search.
      EXPECT_TRUE(ct == ellipse.StartParam() || ct == ellipse.EndParam());
      EXPECT_NEAR(cd, SampledDistance(ellipse, q), 1e-9 * size);
      // The remaining checks need a foot, and there is none here.
      continue;
    }
    ASSERT_EQ(projected, kGeoOk);
    EXPECT_THAT(At(ellipse, t), IsNear(foot, 1e-9 * size));
    ZqGePoint3d closest;
    double ct = 0.0, cd = 0.0;
    ASSERT_EQ(ellipse.ClosestPoint(q, closest, ct, cd, false), kGeoOk);
    // The sampled minimum is compared with ClosestPoint and not with the foot, since an end of the
    // arc can be nearer than any perpendicular foot.
    EXPECT_NEAR(cd, SampledDistance(ellipse, q), 1e-9 * size);
  }
}

TEST(CEllipArc, NearestParamPicksTheFootNearestToTheReference) {
  const CEllipArc flat(ZqGePoint3d(), ZqGeVector3d(10, 0, 0), ZqGeVector3d(0, 1, 0), 0.0, 2 * std::numbers::pi);
  ZqGePoint3d foot;
  double t = 0.0;
  // From the centre of the ellipse, (0, 1) and (0, -1) are equally near, so only the reference
  // point can decide between them.
  const ZqGePoint3d below(0, -2, 0), above(0, 2, 0);
  ASSERT_EQ(flat.NearestParam(ZqGePoint3d(0, 0, 0), &below, foot, t), kGeoOk);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(0, -1, 0), 1e-12));
  // The angle is given inside the domain [0, 2 pi], as 3 pi / 2 and not as -pi / 2.
  EXPECT_NEAR(t, 3 * std::numbers::pi / 2, 1e-12);
  ASSERT_EQ(flat.NearestParam(ZqGePoint3d(0, 0, 0), &above, foot, t), kGeoOk);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(0, 1, 0), 1e-12));
  // Without a reference, the test asks only that the parameter and the foot describe the same
  // point.
  ASSERT_EQ(flat.NearestParam(ZqGePoint3d(3, 2, 0), nullptr, foot, t), kGeoOk);
  EXPECT_THAT(At(flat, t), IsNear(foot, 1e-12));
}

TEST(CEllipArc, OffsetOfCirclesAndTheCurvatureCheck) {
  GeoStatus status = -1;
  const CEllipArc circle(5.0, ZqGePoint3d(1, 2, 0), 0.0, 2 * std::numbers::pi, status);
  CCurve* raw = nullptr;
  // A positive distance goes to the left, which is inwards on a counter-clockwise circle: 5 - 2 =
  // 3. A negative one goes outwards: 5 + 2 = 7.
  for (const auto& [distance, radius] : {std::pair{2.0, 3.0}, std::pair{-2.0, 7.0}}) {
    ASSERT_EQ(circle.Offset(distance, raw, nullptr), kGeoOk);
    std::unique_ptr<CCurve> offset(raw);
    EXPECT_NEAR((At(*offset, 1.0) - ZqGePoint3d(1, 2, 0)).length(), radius, 1e-14);
  }
  // An inward offset must stay below the radius of curvature, here 5, so 6 fails and 4 passes.
  // Outwards, as with -6, a circle sets no limit.
  EXPECT_EQ(circle.CheckOffsetCurvature(6.0, 0, 0, nullptr), kGeoOutOfRange);
  EXPECT_EQ(circle.CheckOffsetCurvature(4.0, 0, 0, nullptr), kGeoOk);
  EXPECT_EQ(circle.CheckOffsetCurvature(-6.0, 0, 0, nullptr), kGeoOk);
  // An ellipse is tightest at the ends of its major axis: curvature a / b^2 = 4 / 4.
  const CEllipArc ellipse(ZqGePoint3d(), 4.0, 2.0, 0.0, status);
  // Curvature 1 means a radius of curvature of 1 at the tightest points, so the limit lies between
  // 0.9 and 1.1.
  EXPECT_EQ(ellipse.CheckOffsetCurvature(1.1, 0, 0, nullptr), kGeoOutOfRange);
  EXPECT_EQ(ellipse.CheckOffsetCurvature(0.9, 0, 0, nullptr), kGeoOk);
}

TEST(CEllipArc, ReverseAndTransformKeepThePoints) {
  GeoStatus status = -1;
  CEllipArc arc(ZqGePoint3d(1, 2, 0), ZqGePoint3d(5, 3, 0), -0.7, status);
  const CEllipArc original = arc;
  ASSERT_EQ(arc.Reverse(), kGeoOk);
  EXPECT_THAT(At(arc, arc.StartParam()), IsNear(At(original, original.EndParam()), 1e-14));
  EXPECT_THAT(At(arc, arc.EndParam()), IsNear(At(original, original.StartParam()), 1e-14));
  ASSERT_EQ(arc.Reverse(), kGeoOk);
  // Reversing twice must restore the very same numbers, so the comparisons are exact and leave no
  // room for rounding drift.
  EXPECT_EQ(arc.StartParam(), original.StartParam());
  EXPECT_EQ(arc.EndParam(), original.EndParam());
  EXPECT_EQ(arc.VAxis().y, original.VAxis().y);

  // A sheared, scaled and mirrored map: the image has perpendicular axes and the same points at its ends and middle.
  CAffine map;
  map.SetElement(0, 0, 2.0);
  map.SetElement(0, 1, 0.7);
  // The determinant of the XY part is 2 * -0.5 = -1; the negative sign is the mirroring, which
  // turns the sense of rotation around.
  map.SetElement(1, 1, -0.5);
  map.SetTranslation(ZqGePoint3d(3, -1, 0));
  for (const CEllipArc& source : {original, CEllipArc(1.0, ZqGePoint3d(), 0.3, 2.0, status)}) {
    CEllipArc image = source;
    ASSERT_EQ(image.TransformBy(map), kGeoOk);
    EXPECT_NEAR(image.UAxis().dotProduct(image.VAxis()), 0.0, 1e-12);
    // Points are compared at equal fractions of the two domains, because making the axes
    // perpendicular again can shift the parameters by a constant angle while the sweep stays the
    // same.
    for (double f : {0.0, 0.5, 1.0}) {
      ZqGePoint3d expected;
      map.TransformPoint(At(source, source.StartParam() + f * (source.EndParam() - source.StartParam())), expected);
      EXPECT_THAT(At(image, image.StartParam() + f * (image.EndParam() - image.StartParam())), IsNear(expected, 1e-12));
    }
  }
}

TEST(CEllipArc, ExtentsMatchDenseSamplingOnEveryAxis) {
  kvge_test::Generator random(13);
  for (int i = 0; i < 40; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    // The axes are random in space, neither perpendicular nor of equal length, so the extremes in
    // x, y and z fall at unrelated angles.
    const ZqGeVector3d u = RandomPoint<ZqGeVector3d>(random, size), v = RandomPoint<ZqGeVector3d>(random, size);
    const double start = Uniform(random, -4, 4);
    const CEllipArc arc(RandomPoint<ZqGePoint3d>(random, size), u, v, start, start + Uniform(random, 0.1, 6.2));
    CExtents box;
    arc.GetExtents(box);
    CExtents sampled;
    for (int k = 0; k <= 20000; ++k)
      sampled.Add(At(arc, arc.StartParam() + (arc.EndParam() - arc.StartParam()) * k / 20000));
    for (int axis = 0; axis < 3; ++axis) {
      // Samples are at most 3.1e-4 radians apart, so they miss a smooth extreme by only about 1e-8
      // of the size. The limit of 1e-6 leaves room for that.
      EXPECT_NEAR(box.Min(axis), sampled.Min(axis), 1e-6 * size);
      EXPECT_NEAR(box.Max(axis), sampled.Max(axis), 1e-6 * size);
      // The other side is much tighter: the box must contain every sample up to rounding, because
      // one that is slightly too small would cut off part of the curve.
      EXPECT_LE(box.Min(axis), sampled.Min(axis) + 1e-12 * size);
      EXPECT_GE(box.Max(axis), sampled.Max(axis) - 1e-12 * size);
    }
  }
}

TEST(CEllipArc, CircularMeansEqualPerpendicularAxes) {
  double radius = 0.0;
  EXPECT_TRUE(CEllipArc(ZqGePoint3d(), ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 2, 0), 0, 1).IsCircular(radius));
  EXPECT_EQ(radius, 2.0);
  // Equal lengths but a sheared pair of axes: an ellipse.
  const double c = std::cos(1.0), s = std::sin(1.0);
  // Both axes have length 2 but stand 1 radian apart, so comparing lengths alone would take this
  // for a circle.
  const CEllipArc sheared(ZqGePoint3d(), ZqGeVector3d(2, 0, 0), ZqGeVector3d(2 * c, 2 * s, 0), 0, 1);
  EXPECT_FALSE(sheared.IsCircular(radius));
  double length = 0.0;
  ASSERT_EQ(sheared.Length(length), kGeoOk);
  // Treated as a circle of radius 2, the arc would have length 2 * 1 = 2; the numerical reference
  // shows up that shortcut.
  EXPECT_NEAR(length, ReferenceLength(sheared.UAxis(), sheared.VAxis(), 0, 1), 1e-9);
}

TEST(CEllipArc, TessellationStaysWithinTheChordTolerance) {
  kvge_test::Generator random(14);
  for (int i = 0; i < 20; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    GeoStatus status = -1;
    const CEllipArc arc(ZqGePoint3d(), size * LogUniform(random, 1, 5), size, RandomAngle(random), status);
    const double tolerance = size * 1e-3;
    RecordingSink sink;
    const double t0 = Uniform(random, 0, 1), t1 = t0 + Uniform(random, 1, 5);
    ASSERT_EQ(arc.Tessellate(t0, t1, tolerance, nullptr, sink), kGeoOk);
    ASSERT_GE(sink.points.size(), 2u);
    // The ends are compared exactly: the last parameter must be t1 itself and not a sum of steps
    // that rounds close to it.
    EXPECT_EQ(sink.params.front(), t0);
    EXPECT_EQ(sink.params.back(), t1);
    for (size_t k = 0; k < sink.points.size(); ++k)
      EXPECT_THAT(sink.points[k], IsNear(At(arc, sink.params[k]), 1e-9 * size));
    for (size_t k = 1; k < sink.points.size(); ++k) {
      // The arc between two emitted points stays within the tolerance of their chord.
      const ZqGePoint3d a = sink.points[k - 1], b = sink.points[k];
      const ZqGeVector3d chord = b - a;
      // Seven points inside each step are measured against the chord, since on an ellipse the
      // largest deviation need not lie at the middle parameter.
      for (int j = 1; j < 8; ++j) {
        const ZqGePoint3d p = At(arc, sink.params[k - 1] + (sink.params[k] - sink.params[k - 1]) * j / 8);
        // The cross product divided by the chord length is the perpendicular distance from the
        // chord's line.
        const double away = chord.crossProduct(p - a).length() / chord.length();
        EXPECT_LE(away, tolerance);
      }
    }
  }
  // A tolerance that no step can meet is bad input, not a reason for an endless or undefined count.
  RecordingSink refused;
  GeoStatus made = -1;
  const CEllipArc unit(1.0, ZqGePoint3d(), 0.0, std::numbers::pi, made);
  EXPECT_EQ(unit.Tessellate(0, std::numbers::pi, -0.01, nullptr, refused), kGeoBadInput);
  // Every ordered comparison with NaN is false, so a plain test for a tolerance of zero or less
  // would let it through.
  EXPECT_EQ(unit.Tessellate(0, std::numbers::pi, std::nan(""), nullptr, refused), kGeoBadInput);
  EXPECT_TRUE(refused.points.empty());
  RecordingSink omitting(true);
  GeoStatus status = -1;
  const CEllipArc circle(1.0, ZqGePoint3d(), 0.0, 2 * std::numbers::pi, status);
  ASSERT_EQ(circle.Tessellate(0, std::numbers::pi, 0.01, nullptr, omitting), kGeoOk);
  // The omitting sink leaves out the start, so the first recorded parameter already lies past 0.
  EXPECT_GT(omitting.params.front(), 0.0);
}

TEST(CEllipArc, TangentsThroughAPointAndCrossingsWithLines) {
  GeoStatus status = -1;
  const CEllipArc circle(1.0, ZqGePoint3d(), -std::numbers::pi, 2 * std::numbers::pi, status);
  double t = 0.0;
  // The radius to the touching point is perpendicular to the tangent, so cos t = 1 / 2 and the two
  // answers are pi / 3 and -pi / 3. The second argument selects between them.
  ASSERT_EQ(circle.TangentThroughPoint(ZqGePoint3d(2, 0, 0), 1.0, t), kGeoOk);
  EXPECT_NEAR(t, std::numbers::pi / 3, 1e-12);
  ASSERT_EQ(circle.TangentThroughPoint(ZqGePoint3d(2, 0, 0), -1.0, t), kGeoOk);
  EXPECT_NEAR(t, -std::numbers::pi / 3, 1e-12);

  // At every size the tangent line at the answer passes through the point.
  kvge_test::Generator random(15);
  for (int i = 0; i < 100; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    const ZqGePoint3d centre = RandomPoint<ZqGePoint3d>(random, size);
    const CEllipArc arc(ZqGePoint3d(centre.x, centre.y, 0), ZqGeVector3d(size, 0, 0), ZqGeVector3d(0, size, 0),
                        -std::numbers::pi, std::numbers::pi);
    // The reach is at least 1.1 radii, which keeps the point outside the circle; from inside there
    // is no tangent.
    const double angle = RandomAngle(random), reach = Uniform(random, 1.1, 4.0) * size;
    const ZqGePoint3d p(centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle), 0);
    if (arc.TangentThroughPoint(p, angle, t) != kGeoOk) continue;  // the tangent may fall outside the arc
    ZqGePoint3d touch;
    ZqGeVector3d direction;
    ASSERT_EQ(arc.EvaluateWithTangent(t, touch, direction), kGeoOk);
    // This is the distance of p from the tangent line, so it checks the touching point without
    // computing the expected angle.
    EXPECT_NEAR(direction.crossProduct(p - touch).length() / direction.length(), 0.0, 1e-9 * size);
  }

  int count = 0;
  EXPECT_EQ(circle.IntersectionCount(CRay(ZqGePoint3d(0, 0.5, 0), ZqGeVector3d(1, 0.1, 0)), count), kGeoOk);
  EXPECT_EQ(count, 1);  // only the crossing ahead of the origin
  EXPECT_EQ(circle.IntersectionCount(CLine(ZqGePoint3d(-2, 0.5, 0), ZqGePoint3d(2, 0.5, 0)), count), kGeoOk);
  // The count is added to and not reset: 1 from the ray plus 2 from the line, which crosses at x =
  // -0.866 and x = 0.866.
  EXPECT_EQ(count, 3);
  // The line y = 1 only touches the circle, and a touch is not counted as a crossing.
  EXPECT_EQ(circle.IntersectionCount(CLine(ZqGePoint3d(-2, 1, 0), ZqGePoint3d(2, 1, 0)), count), kGeoNoResult);
}

TEST(CEllipArc, HitTestsAlongAView) {
  GeoStatus status = -1;
  const CEllipArc circle(2.0, ZqGePoint3d(), -1.0, 3.0, status);
  double t = 9.0;
  // Seen along z the height of 5 does not matter: the sight line passes 0.05 outside the circle at
  // (2, 0), within an aperture of 0.1 but not of 0.01.
  EXPECT_TRUE(circle.HitTestAlongDirection(ZqGePoint3d(2.05, 0, 5), ZqGeVector3d(0, 0, 1), 0.1, t));
  EXPECT_NEAR(t, 0.0, 1e-6);
  EXPECT_FALSE(circle.HitTestAlongDirection(ZqGePoint3d(2.05, 0, 5), ZqGeVector3d(0, 0, 1), 0.01, t));
  // Along the oblique view (0, 1, 1) the sight line through (0, 2, 0) passes (0, 3, 1), at any distance.
  EXPECT_TRUE(circle.HitTestAlongDirection(ZqGePoint3d(0, 3, 1), ZqGeVector3d(0, 1, 1), 1e-6, t));
  EXPECT_NEAR(t, std::numbers::pi / 2, 1e-6);
  // This sight line meets the plane of the circle at (0, 1.8, 0), which is 0.2 inside the circle
  // and far beyond the aperture.
  EXPECT_FALSE(circle.HitTestAlongDirection(ZqGePoint3d(0, 3, 1.2), ZqGeVector3d(0, 1, 1), 1e-3, t));
  // Outside the arc nothing is hit, though the whole circle would be.
  EXPECT_FALSE(circle.HitTestAlongDirection(ZqGePoint3d(-2, 0, 0), ZqGeVector3d(0, 0, 1), 0.1, t));
}

TEST(CEllipArc, ApproximationKnotsFollowTheMajorRadius) {
  GeoStatus status = -1;
  const CEllipArc circle(10.0, ZqGePoint3d(), 0.0, std::numbers::pi, status);
  CKnots* raw = nullptr;
  ASSERT_EQ(circle.ApproximationKnots(0.01, raw), kGeoOk);
  std::unique_ptr<CKnots> knots(raw);
  // floor(10 pi / 0.64) = 49 spans: four start knots and 48 interior ones, spanning the sweep.
  ASSERT_EQ(knots->Count(), 52);
  for (int i = 0; i < 4; ++i) EXPECT_EQ((*knots)[i], 0.0);
  // The interior knots are evenly spaced, so the first one lies one span of pi / 49 after the
  // start.
  EXPECT_NEAR((*knots)[4], std::numbers::pi / 49, 1e-14);
  EXPECT_NEAR(knots->Span(), std::numbers::pi, 1e-14);
  EXPECT_EQ(circle.ApproximationKnots(1e-10, raw), kGeoNearZero);
  // A tolerance a thousand times smaller asks for about a thousand times as many spans, and that
  // many are refused. The first knot vector already belongs to the smart pointer, so raw can be
  // overwritten.
  EXPECT_EQ(circle.ApproximationKnots(1e-5, raw), kGeoBadKnotVector);  // 49087 spans
  EXPECT_EQ(raw, nullptr);
}

TEST(CEllipArc, AnArcSeenEdgeOnProjectsToTheSegmentItCovers) {
  // A quarter circle in the XZ plane from angle 0.2 to 1.0: no extreme of x inside, so its ends bound the image.
  const CEllipArc arc(ZqGePoint3d(), ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 0, 2), 0.2, 1.0);
  const CPlane xy(ZqGeVector3d(0, 0, 1));
  // ProjectOntoPlane returns a new curve that the caller owns, and the unique_ptr takes it over.
  std::unique_ptr<CCurve> image(arc.ProjectOntoPlane(xy, nullptr, 0));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->TypeCode(), kLineType);
  ZqGePoint3d a, b;
  image->StartPoint(a);
  image->EndPoint(b);
  // The cosine only falls between 0.2 and 1.0, so the image runs from x = 1.081 to x = 1.960.
  // Taking the minimum and maximum leaves the direction of the line open.
  EXPECT_NEAR(std::min(a.x, b.x), 2 * std::cos(1.0), 1e-12);
  EXPECT_NEAR(std::max(a.x, b.x), 2 * std::cos(0.2), 1e-12);
  // A whole circle seen edge-on covers its diameter.
  const CEllipArc circle(ZqGePoint3d(), ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 0, 2), 0.0, 2 * std::numbers::pi);
  image.reset(circle.ProjectOntoPlane(xy, nullptr, 0));
  ASSERT_TRUE(image);
  image->StartPoint(a);
  image->EndPoint(b);
  // Both ends of the circle project to x = 2, so they alone would give a segment of no length. The
  // extremes at x = 2 and x = -2 have to be found inside the sweep.
  EXPECT_NEAR(std::abs(a.x - b.x), 4.0, 1e-12);
  // Seen at a slant a circle becomes an ellipse with perpendicular axes through the projected points.
  const CEllipArc tilted(ZqGePoint3d(0, 0, 1), ZqGeVector3d(1, 0, 1), ZqGeVector3d(0, 1, 0), 0.0, 2.0);
  image.reset(tilted.ProjectOntoPlane(xy, nullptr, 0));
  ASSERT_TRUE(image);
  ZqGePoint3d p;
  image->StartPoint(p);
  // The arc runs through (cos t, sin t, 1 + cos t); dropping z gives (1, 0, 0) at the start and
  // (cos 2, sin 2, 0) at the end.
  EXPECT_THAT(p, IsNear(ZqGePoint3d(1, 0, 0), 1e-12));
  image->EndPoint(p);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(std::cos(2.0), std::sin(2.0), 0), 1e-12));
}

// An ellipse with unequal perpendicular axes in a tilted plane, away from the origin.
CEllipArc TiltedEllipse(double start, double end) {
  const ZqGeVector3d u(3, 0, 4);  // length 5
  const ZqGeVector3d v(0, 2, 0);  // length 2, perpendicular to u
  return CEllipArc(ZqGePoint3d(1, -2, 3), u, v, start, end);
}

TEST(CEllipArc, AngleOfPointInvertsEvaluationOnTheEllipse) {
  const CEllipArc ellipse = TiltedEllipse(0.0, 2 * std::numbers::pi);
  // Angles come back between -pi and pi: -3.0 must return as -3.0 and not as 2 pi - 3, even though
  // the domain of this ellipse is [0, 2 pi].
  for (double t : {-3.0, -1.2, 0.0, 0.4, 1.3, 2.9}) {
    SCOPED_TRACE(t);
    double angle = 99.0;
    ASSERT_EQ(ellipse.AngleOfPoint(At(ellipse, t), angle), kGeoOk);
    EXPECT_NEAR(angle, t, 1e-12);
  }
  double angle = 99.0;
  // The centre has no direction, so the call fails and leaves the output at its old value.
  EXPECT_EQ(ellipse.AngleOfPoint(ellipse.Center(), angle), kGeoInvalid);
  EXPECT_EQ(angle, 99.0);
}

TEST(CEllipArc, AxisChangesKeepEveryPoint) {
  // Swapping the axes shifts the parameters by a quarter turn; a closed ellipse keeps its domain.
  const CEllipArc arc = TiltedEllipse(0.3, 2.5);
  CEllipArc swapped = arc;
  swapped.SwapAxes();
  EXPECT_NEAR(swapped.StartParam(), 0.3 - std::numbers::pi / 2, 1e-15);
  // The new axes are V and -U. At t - pi / 2 they give V sin t + U cos t, which is the old point
  // at t.
  for (double t : {0.3, 1.0, 2.5}) EXPECT_THAT(At(swapped, t - std::numbers::pi / 2), IsNear(At(arc, t), 1e-14));
  CEllipArc closed = TiltedEllipse(0.0, 2 * std::numbers::pi);
  closed.SwapAxes();
  // A closed ellipse still covers all its points when its domain stays put, though the point at
  // each parameter moves by a quarter turn.
  EXPECT_EQ(closed.StartParam(), 0.0);

  // Orthogonalising a sheared pair turns both axes by theta; the point at t moves to the parameter t - theta.
  const CEllipArc sheared(ZqGePoint3d(2, 1, 0), ZqGeVector3d(3, 0, 0), ZqGeVector3d(1, 2, 0), 0.0, 2.0);
  CEllipArc straightened = sheared;
  double theta = 0.0;
  // The new axes are the points at theta and a quarter turn later. They are perpendicular when
  // tan(2 theta) = 2 U.V / (U.U - V.V), here 6 / (9 - 5) = 1.5, which theta = 0.491 satisfies, for
  // example.
  ASSERT_TRUE(straightened.Orthogonalise(theta));
  EXPECT_NEAR(straightened.UAxis().dotProduct(straightened.VAxis()), 0.0, 1e-13);
  for (double t : {0.0, 0.7, 2.0}) EXPECT_THAT(At(straightened, t - theta), IsNear(At(sheared, t), 1e-13));
  // The return value tells whether the axes were changed, so a second call on the result gives
  // false.
  EXPECT_FALSE(straightened.Orthogonalise(theta));  // already perpendicular
}

TEST(CEllipArc, PlaneQueries) {
  const CEllipArc flat(ZqGePoint3d(1, 2, 0), ZqGeVector3d(2, 1, 0), ZqGeVector3d(-1, 2, 0), 0.0, 1.0);
  EXPECT_TRUE(flat.IsInXYPlane());
  C3Vector normal;
  ASSERT_EQ(flat.Normal(normal), kGeoOk);
  // The cross product of the axes is (0, 0, 2 * 2 + 1 * 1) = (0, 0, 5), and the normal is its unit
  // vector.
  EXPECT_THAT(normal.AsVector3(), IsNear(ZqGeVector3d(0, 0, 1), 1e-15));
  const CEllipArc tilted = TiltedEllipse(0.0, 1.0);
  EXPECT_FALSE(tilted.IsInXYPlane());
  ASSERT_EQ(tilted.Normal(normal), kGeoOk);
  // Here the cross product is (3, 0, 4) x (0, 2, 0) = (-8, 0, 6), of length 10.
  EXPECT_THAT(normal.AsVector3(), IsNear(ZqGeVector3d(-0.8, 0, 0.6), 1e-15));

  struct Case {
    const char* name;
    CEllipArc other;
    bool coplanar;
  };
  // The tilted plane holds (1, -2, 3) + a (3, 0, 4) + b (0, 1, 0).
  const Case cases[] = {
      {"itself", tilted, true},
      {"moved and turned in the plane",
       CEllipArc(ZqGePoint3d(4, 5, 7), ZqGeVector3d(0, 1, 0), ZqGeVector3d(-6, 0, -8), 0, 1), true},
      {"parallel plane", CEllipArc(ZqGePoint3d(1, -2, 3.01), ZqGeVector3d(3, 0, 4), ZqGeVector3d(0, 1, 0), 0, 1),
       false},
      {"crossing plane", CEllipArc(ZqGePoint3d(1, -2, 3), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1, 0), 0, 1), false},
      {"XY arc", flat, false},
  };
  // The moved centre is in the plane with a = 1 and b = 7: (1 + 3, -2 + 7, 3 + 4) = (4, 5, 7). The
  // parallel plane is only 0.01 * 0.6 = 0.006 away, so a comparison of normals alone would accept
  // it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tilted.IsCoplanarWith(c.other), c.coplanar);
  }
  const CEllipArc needle(ZqGePoint3d(), ZqGeVector3d(1, 0, 0), ZqGeVector3d(2, 0, 0), 0, 1);
  // Parallel axes have a zero cross product, which leaves no plane to take a normal from.
  EXPECT_EQ(needle.Normal(normal), kGeoDegenerate);
}

TEST(CEllipArc, DerivativesAreTheRatesOfEachOther) {
  const CEllipArc arc = TiltedEllipse(-1.0, 2.0);
  constexpr int kOrders = 6;
  constexpr double kStep = 1e-5;
  for (double t : {-0.8, 0.0, 1.1}) {
    SCOPED_TRACE(t);
    // Entry 0 holds the position and entry k the k-th derivative, so each array needs one element
    // more than the highest order.
    ZqGeVector3d at[kOrders + 1], before[kOrders + 1], after[kOrders + 1];
    ASSERT_EQ(arc.EvaluateDerivatives(t, kOrders, at), kGeoOk);
    ASSERT_EQ(arc.EvaluateDerivatives(t - kStep, kOrders, before), kGeoOk);
    ASSERT_EQ(arc.EvaluateDerivatives(t + kStep, kOrders, after), kGeoOk);
    EXPECT_THAT(ZqGePoint3d(at[0].x, at[0].y, at[0].z), IsNear(At(arc, t), 1e-15));
    for (int k = 0; k < kOrders; ++k) {
      SCOPED_TRACE(k);
      // A central difference with a step of 1e-5 errs by about 1e-10 at this size, both from the
      // step and from rounding, so 1e-8 leaves a margin and still exposes a wrong sign or swapped
      // axes.
      EXPECT_THAT((after[k] - before[k]) / (2 * kStep), IsNear(at[k + 1], 1e-8));
    }
  }
  // Angles beyond a thousand radians are refused and evaluated at 0.
  ZqGePoint3d p;
  EXPECT_EQ(arc.Evaluate(1001.0, p), kGeoInvalid);
  // The refused call still writes a point, and a tolerance of zero demands exactly the one at
  // angle 0.
  EXPECT_THAT(p, IsNear(At(arc, 0.0), 0.0));
  EXPECT_EQ(arc.Evaluate(-999.0, p), kGeoOk);
  // Adding 159 full turns brings -999 to about 0.027, the same place on the ellipse. The wider
  // tolerance allows for the rounding of such a large angle.
  EXPECT_THAT(p, IsNear(At(arc, -999.0 + 159 * 2 * std::numbers::pi), 1e-12));
}

TEST(CEllipArc, SignedAreaMatchesTheIntegralOfTheCurl) {
  // A whole ellipse encloses pi |U x V|, wherever its centre; any piece agrees with the numerical integral.
  const CEllipArc whole(ZqGePoint3d(5, -3, 2), ZqGeVector3d(3, 1, 0), ZqGeVector3d(-1, 2, 0), 0.0,
                        2 * std::numbers::pi);
  double area = 1.0;  // added to
  ASSERT_EQ(whole.SignedArea(area, nullptr), kGeoOk);
  // The function adds twice the enclosed area. The axes span 3 * 2 - 1 * (-1) = 7, so 2 * pi * 7
  // goes on top of the 1.0 already there.
  EXPECT_NEAR(area, 1.0 + 2 * std::numbers::pi * 7.0, 1e-12);
  const ZqGeVector3d tilt(0.3, -0.2, 0.9);
  for (const CEllipArc& arc : {TiltedEllipse(-0.7, 2.2), CEllipArc(ZqGePoint3d(5, -3, 2), ZqGeVector3d(3, 1, 0),
                                                                   ZqGeVector3d(-1, 2, 0), 1.0, 4.0)}) {
    for (const ZqGeVector3d* normal : {static_cast<const ZqGeVector3d*>(nullptr), &tilt}) {
      double closed = 0.0, numerical = 0.0;
      ASSERT_EQ(arc.SignedArea(closed, normal), kGeoOk);
      // The qualified name calls the generic integration of the base class and bypasses the closed
      // form of the arc, which gives an independent value to compare with.
      ASSERT_EQ(arc.CCurve::SignedArea(numerical, normal), kGeoOk);
      EXPECT_NEAR(closed, numerical, 1e-12 * std::max(1.0, std::abs(numerical)));
    }
  }
}

TEST(CEllipse, APieceOfAnEllipseIsAnArcAndConsumesIt) {
  // A raw pointer is used because a successful SubCurve takes the ellipse over; a smart pointer
  // would delete it a second time.
  CCurve* ellipse = new CEllipse(ZqGePoint3d(), ZqGeVector3d(3, 0, 0), ZqGeVector3d(0, 1, 0));
  CCurve* out = nullptr;
  // An empty range is refused, and after a failure the ellipse still belongs to the caller, so it
  // can be used again below.
  EXPECT_EQ(ellipse->SubCurve(1.0, 1.0, out), kGeoInvalid);  // the ellipse stays
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(ellipse->SubCurve(0.5, 2.0, out), kGeoOk);
  // From here on only the new arc needs an owner, and the old pointer must not be used.
  std::unique_ptr<CCurve> arc(out);
  EXPECT_EQ(arc->StartParam(), 0.5);
  EXPECT_EQ(arc->EndParam(), 2.0);
  // The piece keeps the parameters of the ellipse, so the same angle gives the same point on both.
  EXPECT_THAT(At(*arc, 1.0), IsNear(ZqGePoint3d(3 * std::cos(1.0), std::sin(1.0), 0), 1e-15));
}

}  // namespace
