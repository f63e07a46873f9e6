#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeCircArc3dImpl.h"
#include "curves/3d/GkGeEllipArc3dImpl.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLine3dImpl.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "curves/3d/GkGeLineSeg3dImpl.h"
#include "curves/3d/GkGePolyline3dImpl.h"
#include "curves/3d/GkGeRay3dImpl.h"
#include "curves/3d/GkGeSphereImpl.h"
#include "curves/SizesTestSupport.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlane.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/SampledDistance.h"

// The queries of each 3D kernel curve at sizes from 1e-6 to 1e6, centred at the origin and 1e6 away from it, with
// the default tolerance, against closed forms: closest points are the feet of the geometry, a point of the curve
// is on it and gives back its parameter, a point a twentieth of the size away is not on it, lengths, crossings and
// boxes are those of the geometry.

namespace {

using sizes_test::Place;

const GkGeTol& kTol = GkGeContext::gTol;

// How far off the curve the points that must not count as on it lie, as a fraction of its size.
constexpr double kOffCurve = 0.05;

GkGePoint3d centreOf(const Place& place) { return {place.offset, place.offset, place.offset}; }

// Whether the axis-aligned block holds `p`, allowing `slack` outside it.
bool holds(const GkGeBoundBlock3d& block, const GkGePoint3d& p, double slack) {
  GkGePoint3d low, high;
  block.getMinMaxPoints(low, high);
  return p.x >= low.x - slack && p.y >= low.y - slack && p.z >= low.z - slack && p.x <= high.x + slack &&
         p.y <= high.y + slack && p.z <= high.z + slack;
}

TEST(Sizes3d, LinesRaysAndSegments) {
  const GkGeVector3d u = GkGeVector3d(3, 1, 0.5).normal(kTol);
  const GkGeVector3d w = u.crossProduct(GkGeVector3d(0, 0, 1)).normal(kTol);  // across u, in one plane with it
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    const GkGePoint3d c = centreOf(place);
    const GkGePoint3d start = c - u * s;
    const GkGeLineSeg3dImpl segment(start, c + u * s);
    for (double f : sizes_test::steps(0.0, 1.0, 20)) {
      const GkGePoint3d p = start + u * (2 * s * f);
      EXPECT_TRUE(segment.isOn(p, kTol)) << f;
      EXPECT_NEAR(segment.paramOf(p, kTol), f, place.rounding() / s) << f;
      EXPECT_FALSE(segment.isOn(p + w * (kOffCurve * s), kTol)) << f;
      EXPECT_THAT(segment.closestPointTo(p + w * s + u.crossProduct(w) * (0.5 * s), kTol), IsNear(p, place.rounding()));
    }
    EXPECT_THAT(segment.closestPointTo(c + u * (3 * s), kTol), IsNear(c + u * s, place.rounding()));
    EXPECT_NEAR(segment.length(kTol.equalPoint()), 2 * s, place.rounding());
    GkGeBoundBlock3d block;
    segment.orthoBoundBlock(block);
    for (double f : sizes_test::steps(0.0, 1.0, 20))
      EXPECT_TRUE(holds(block, start + u * (2 * s * f), place.rounding())) << f;
    GkGePoint3d low, high;
    block.getMinMaxPoints(low, high);
    EXPECT_THAT(low, IsNear(c - GkGeVector3d(u.x, u.y, u.z) * s, place.rounding()));
    EXPECT_THAT(high, IsNear(c + GkGeVector3d(u.x, u.y, u.z) * s, place.rounding()));

    // Segments, rays and lines across it cross it where they meet, a third of the way along, wherever it lies.
    const GkGePoint3d meeting = c + u * (s / 3);
    const GkGeLineSeg3dImpl acrossSegment(meeting - (w + u * 0.5) * s, meeting + (w + u * 0.5) * (2 * s));
    const GkGeRay3dImpl acrossRay(meeting - (w + u) * s, w + u);
    const GkGeLine3dImpl acrossLine(meeting, w - u * 0.25);
    for (const GkGeLinearEnt3dImpl* across :
         std::vector<const GkGeLinearEnt3dImpl*>{&acrossSegment, &acrossRay, &acrossLine}) {
      GkGePoint3d crossing;
      ASSERT_TRUE(segment.intersectWith(*across, crossing, kTol)) << across->type();
      EXPECT_THAT(crossing, IsNear(meeting, place.rounding()));
      ASSERT_TRUE(across->intersectWith(segment, crossing, kTol)) << across->type();
      EXPECT_THAT(crossing, IsNear(meeting, place.rounding()));
    }
    // Lines at a small angle cross as well: the x axis and a line 1e-8 of the size above it falling by 1e-8.
    for (double angle : {1e-4, 1e-6, 1e-8}) {
      // Where the crossing moves by the rounding over the angle, it is too uncertain to place.
      // Where the second line starts within the tolerance of the first, it meets it there.
      const double error = place.rounding() / angle;
      if (error > 1e-3 * s || angle * s < 100 * kTol.equalPoint()) continue;
      const GkGeLine3dImpl axis(c, GkGeVector3d(1, 0, 0));
      const GkGeLine3dImpl falling(c + GkGeVector3d(0, angle * s, 0), GkGeVector3d(1, -angle, 0));
      GkGePoint3d crossing;
      ASSERT_TRUE(axis.intersectWith(falling, crossing, kTol)) << angle;
      EXPECT_THAT(crossing, IsNear(c + GkGeVector3d(s, 0, 0), error)) << angle;
    }
  }
}

// The plane of the arcs: tilted out of every coordinate plane, so that no coordinate is exact.
const GkGeVector3d kNormal = GkGeVector3d(1, -2, 2) / 3;
const GkGeVector3d kRef = GkGeVector3d(2, 2, 1) / 3;  // at right angles to kNormal
const GkGeVector3d kSide = kNormal.crossProduct(kRef);

// The length of the ellipse (a, b) from angle `from` to `to`, by Simpson's rule on 20,000 steps.
double ellipseLength(double a, double b, double from, double to) {
  constexpr int kSteps = 20000;
  const auto speed = [&](double t) { return std::hypot(a * std::sin(t), b * std::cos(t)); };
  const double h = (to - from) / kSteps;
  double sum = speed(from) + speed(to);
  for (int k = 1; k < kSteps; ++k) sum += speed(from + k * h) * (k % 2 == 1 ? 4 : 2);
  return sum * h / 3;
}

TEST(Sizes3d, CircularArcs) {
  const double start = 0.4;
  const double end = 5.6;
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    const GkGePoint3d c = centreOf(place);
    const GkGeCircArc3dImpl arc(c, kNormal, kRef, s, start, end);
    const auto radial = [&](double t) { return kRef * std::cos(t) + kSide * std::sin(t); };
    const auto onArc = [&](double t) { return c + radial(t) * s; };
    GkGeBoundBlock3d block;
    arc.orthoBoundBlock(block);
    for (double t : sizes_test::steps(start, end, 100)) {
      EXPECT_TRUE(arc.isOn(onArc(t), kTol)) << t;
      EXPECT_NEAR(arc.paramOf(onArc(t), kTol), t, place.rounding() / s) << t;
      EXPECT_FALSE(arc.isOn(c + radial(t) * ((1 + kOffCurve) * s), kTol)) << t;
      EXPECT_TRUE(holds(block, onArc(t), place.rounding())) << t;
      GkGeLine3d tangent;
      ZqGe::ErrorCondition status = ZqGe::kOk;
      ASSERT_TRUE(arc.tangent(onArc(t), tangent, kTol, status)) << t;
      EXPECT_EQ(status, ZqGe::kPointOnCircle);
      EXPECT_NEAR(tangent.direction().dotProduct(radial(t)), 0.0, 1e-15 + place.rounding() / s) << t;
      // The foot of a point off the arc, beside it and above its plane, is the arc's point in its direction.
      const GkGePoint3d off = c + radial(t) * (1.5 * s) + kNormal * (0.7 * s);
      EXPECT_THAT(arc.closestPointTo(off, kTol), IsNear(onArc(t), std::max(kTol.equalPoint(), place.rounding()))) << t;
    }
    EXPECT_NEAR(arc.length(kTol.equalPoint()), (end - start) * s, 1e-14 * s);

    // The diameter along the reference direction, moved by half the radius along the side, crosses the whole
    // circle at +-sqrt(3)/2 of the radius.
    const GkGeCircArc3dImpl circle(c, kNormal, s);
    const GkGeCircArc3dImpl whole(c, kNormal, kRef, s, 0.0, 2 * std::numbers::pi);
    const GkGeLineSeg3dImpl chord(c + kSide * (0.5 * s) - kRef * (2 * s), c + kSide * (0.5 * s) + kRef * (2 * s));
    int count = 0;
    GkGePoint3d p1, p2;
    ASSERT_TRUE(whole.intersectWith(chord, count, p1, p2, kTol));
    ASSERT_EQ(count, 2);
    const GkGePoint3d e1 = c + (kSide * 0.5 - kRef * (std::sqrt(3.0) / 2)) * s;
    const GkGePoint3d e2 = c + (kSide * 0.5 + kRef * (std::sqrt(3.0) / 2)) * s;
    EXPECT_LE(std::min(std::max(p1.distanceTo(e1), p2.distanceTo(e2)), std::max(p1.distanceTo(e2), p2.distanceTo(e1))),
              place.rounding());
  }
}

TEST(Sizes3d, ArcsOfMoreThanATurnAndClockwiseArcs) {
  const GkGeCircArc3dImpl longArc(GkGePoint3d(1, 2, 3), kNormal, kRef, 2.0, 0.5, 7.5);
  GkGeCircArc3dImpl mapped = longArc;
  mapped.transformBy(GkGeMatrix3d::kIdentity);
  for (double t : {0.5, 3.0, 7.5}) EXPECT_THAT(mapped.evalPoint(t), IsNear(longArc.evalPoint(t), 1e-14)) << t;
  EXPECT_NEAR(mapped.sweep(), 7.0, 1e-15);
  // From 3 back to -4, less the turn that the constructor adds: a sweep of 2 pi - 7, clockwise.
  const GkGeCircArc3dImpl clockwise(GkGePoint3d(1, 2, 3), kNormal, kRef, 2.0, 3.0, -4.0);
  ASSERT_LT(clockwise.sweep(), 0.0);
  EXPECT_NEAR(clockwise.length(kTol.equalPoint()), 2.0 * (7.0 - 2 * std::numbers::pi), 1e-14);
}

// Arcs of negative radius, of more than a turn and through three points, and ellipses of negative radii: closest
// points are as near as the nearest point of the curve, also seen from near the centre, where every point of a circle
// is almost as near as the nearest and the chords of its samples are not.
TEST(Sizes3d, ClosestPointsOfEveryKindOfArc) {
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    const GkGePoint3d c = centreOf(place);
    const auto circleAt = [&](double t) { return c + (kRef * std::cos(t) + kSide * std::sin(t)) * s; };
    GkGeCircArc3dImpl throughThree(c, kNormal, s);
    ZqGe::ErrorCondition status = ZqGe::kOk;
    throughThree.set(circleAt(0.4), circleAt(0.45), circleAt(0.5), status);
    ASSERT_EQ(status, ZqGe::kOk);
    struct Case {
      const char* name;
      GkGeCurve3dImpl* curve;
    };
    GkGeCircArc3dImpl negative(c, kNormal, kRef, -s, 0.4, 5.6);
    GkGeCircArc3dImpl beyondATurn(c, kNormal, kRef, s, 0.5, 9.5);
    GkGeEllipArc3dImpl ellipse(c, kRef, kSide, -2 * s, -s, 0.4, 5.6);
    GkGeEllipArc3dImpl noFirstRadius(c, kRef, kSide, 0, -s, 0.4, 5.6);
    // A reference direction out of the plane: the arc is the curve of its point formula, which the samples and the
    // derivatives follow too.
    GkGeCircArc3dImpl outOfPlane(c, kNormal, kRef + kNormal * 0.75, s, 0.4, 5.6);
    // Seen from near the centre on the far side, the distance falls towards the start along the whole first chord,
    // and the steps from the chord's foot stopped there, 2e-6 farther than the start (a fuzz finding).
    GkGeCircArc3dImpl oneRadian(c, kNormal, kRef, s, 0.0, 1.0);
    for (const auto& [name, curve] :
         {Case{"negative radius", &negative}, Case{"beyond a turn", &beyondATurn},
          Case{"through three points", &throughThree}, Case{"ellipse", &ellipse}, Case{"out of plane", &outOfPlane},
          Case{"no first radius", &noFirstRadius}, Case{"one radian", &oneRadian}}) {
      SCOPED_TRACE(name);
      GkGeInterval interval;
      curve->getInterval(interval);
      const auto at = [arc = curve](double t) { return arc->evalPoint(t); };
      for (const GkGePoint3d& q : {c + kRef * (3e-6 * s) + kNormal * (0.5 * s), c + kSide * (1e-6 * s),
                                   c + (kRef * 1.5 + kSide * 0.7 + kNormal * 0.2) * s, c - kRef * (0.8 * s),
                                   c - (kRef + kSide) * (1e-3 * s), c - (kRef + kSide + kNormal) * (8.5e-6 * s)}) {
        const double expected = sampledDistance(at, interval.lowerBound(), interval.upperBound(), q);
        EXPECT_NEAR(curve->closestPointTo(q, kTol).distanceTo(q), expected, 1e-9 * s + place.rounding());
      }
    }
  }
  // From the fuzz program: a large ellipse with skew axes and a negative radius, seen from where the chords of its
  // samples rank otherwise than its points.
  const GkGeEllipArc3dImpl large(GkGePoint3d(-2.45e-5, -2.45e-5, 2.45e-5), GkGeVector3d(3.175e7, 3.175e7, 3.175e7),
                                 GkGeVector3d(-2.25e7, 31.75, 3.175e7), 3.175e7, -1.8e7, -19.5, -14.25);
  const GkGePoint3d q(-32, 0, 0);
  const double expected = sampledDistance([&](double t) { return large.evalPoint(t); }, -19.5, -14.25, q);
  EXPECT_NEAR(large.closestPointTo(q, kTol).distanceTo(q), expected, 1e-9 * 1.8e7);
}

// An ellipse of no minor radius over 4,389 turns, far from angle zero (a fuzz finding): summed piece by piece, the
// rounded vertices missed the zeros of its speed and every piece was halved to the limit, for minutes. Its length
// is a |sin t| integrated, 2a for every half turn; scaled.
TEST(Sizes3d, LengthOfAnEllipseOfManyTurns) {
  const double from = 31.827144523465098, to = 27606.642666707521;
  // The integral of |sin t| from 0 to t.
  const auto integral = [](double t) {
    const double halfTurns = std::floor(t / std::numbers::pi);
    return 2 * halfTurns + 1 - std::cos(t - halfTurns * std::numbers::pi);
  };
  for (const double a : {1e-6, 32.0, 1e6}) {
    SCOPED_TRACE(a);
    const GkGeEllipArc3dImpl flat(GkGePoint3d(1, 2, 3), kRef, kSide, a, 0.0, from, to);
    const auto started = std::chrono::steady_clock::now();
    const double length = flat.length(kTol.equalPoint());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0);
    // The angles' own rounding at 27606 moves the ends by about 4e-12 radians.
    EXPECT_NEAR(length, a * (integral(to) - integral(from)), 1e-9 * a * (integral(to) - integral(from)));
  }
}

TEST(Sizes3d, EllipticalArcs) {
  const double start = 0.3;
  const double end = 5.9;
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double a = place.size;
    const double b = 0.4 * place.size;
    const GkGePoint3d c = centreOf(place);
    const GkGeEllipArc3dImpl arc(c, kRef, kSide, a, b, start, end);
    const auto onArc = [&](double t) { return c + kRef * (a * std::cos(t)) + kSide * (b * std::sin(t)); };
    // The outward normal of the ellipse within its plane at angle t.
    const auto outwards = [&](double t) { return (kRef * (b * std::cos(t)) + kSide * (a * std::sin(t))).normal(kTol); };
    GkGeBoundBlock3d block;
    arc.orthoBoundBlock(block);
    for (double t : sizes_test::steps(start, end, 100)) {
      EXPECT_TRUE(arc.isOn(onArc(t), kTol)) << t;
      EXPECT_NEAR(arc.paramOf(onArc(t), kTol), t, place.rounding() / b) << t;
      EXPECT_FALSE(arc.isOn(onArc(t) + outwards(t) * (kOffCurve * a), kTol)) << t;
      EXPECT_TRUE(holds(block, onArc(t), place.rounding())) << t;
      // A point a tenth of the minor radius outside the ellipse, and one above its plane, have their feet at t;
      // so does the curve's own point.
      for (const GkGePoint3d& off : {onArc(t), onArc(t) + outwards(t) * (0.1 * b), onArc(t) + kNormal * (0.5 * a)}) {
        EXPECT_THAT(arc.closestPointTo(off, kTol), IsNear(onArc(t), std::max(kTol.equalPoint(), place.rounding())))
            << t;
      }
    }
    EXPECT_NEAR(arc.length(kTol.equalPoint()), ellipseLength(a, b, start, end), 1e-12 * a);

    // The minor axis line crosses the whole ellipse at its two minor vertices.
    const GkGeEllipArc3dImpl whole(c, kRef, kSide, a, b);
    const GkGeLineSeg3dImpl minorAxis(c - kSide * (2 * a), c + kSide * (2 * a));
    int count = 0;
    GkGePoint3d p1, p2;
    ASSERT_TRUE(whole.intersectWith(minorAxis, count, p1, p2, kTol));
    ASSERT_EQ(count, 2);
    const GkGePoint3d e1 = c - kSide * b;
    const GkGePoint3d e2 = c + kSide * b;
    EXPECT_LE(std::min(std::max(p1.distanceTo(e1), p2.distanceTo(e2)), std::max(p1.distanceTo(e2), p2.distanceTo(e1))),
              place.rounding());
  }
}

TEST(Sizes3d, Polylines) {
  // A zigzag of three edges of lengths 2, 3 and 1 (in units of the size) along turned axes.
  const GkGeVector3d legs[] = {kRef * 2, kSide * 3, -kNormal};
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    GkArray<GkGePoint3d> vertices;
    vertices.append(centreOf(place));
    for (const GkGeVector3d& leg : legs) vertices.append(vertices.last() + leg * s);
    const GkGePolyline3dImpl zigzag(vertices);
    EXPECT_NEAR(zigzag.length(kTol.equalPoint()), 6 * s, 4 * place.rounding());
    // A parameter a few roundings beyond the end, as sums of lengths give, is the end.
    const double total = zigzag.length(kTol.equalPoint());
    EXPECT_THAT(zigzag.evalPoint(total * (1 + 4 * std::numeric_limits<double>::epsilon())),
                IsNear(vertices.last(), place.rounding()));
    // A segment across the middle of the second edge crosses the polyline there.
    const GkGePoint3d middle = vertices[1] + legs[1] * (0.5 * s);
    GkArray<GkGePoint3d> crossings;
    GkArray<double> onZigzag, onAcross;
    GkArray<GkGeInterval> overlapsOnZigzag, overlapsOnAcross;
    ASSERT_TRUE(zigzag.intersectWith(GkGeLineSeg3d(middle - kRef * s, middle + kRef * s), crossings, onZigzag, onAcross,
                                     overlapsOnZigzag, overlapsOnAcross, kTol));
    ASSERT_EQ(crossings.length(), 1);
    EXPECT_THAT(crossings[0], IsNear(middle, place.rounding()));
    EXPECT_NEAR(onZigzag[0], 3.5 * s, 4 * place.rounding());
    EXPECT_EQ(overlapsOnZigzag.length(), 0);
    GkGeBoundBlock3d block;
    zigzag.orthoBoundBlock(block);
    double along = 0.0;
    for (int edge = 0; edge < 3; ++edge) {
      const GkGeVector3d unit = legs[edge].normal(kTol);
      const GkGeVector3d across = unit.perpVector().normal(kTol);
      for (double f : sizes_test::steps(0.0, 1.0, 10)) {
        const double inside = f * legs[edge].length() * s;
        const GkGePoint3d p = vertices[edge] + unit * inside;
        SCOPED_TRACE(testing::Message() << "edge " << edge << " at " << f);
        EXPECT_TRUE(zigzag.isOn(p, kTol));
        EXPECT_NEAR(zigzag.paramOf(p, kTol), along + inside, 4 * place.rounding());
        EXPECT_TRUE(holds(block, p, place.rounding()));
        if (f > 0.0 && f < 1.0) {
          EXPECT_FALSE(zigzag.isOn(p + across * (kOffCurve * s), kTol));
          EXPECT_THAT(zigzag.closestPointTo(p + across * (kOffCurve * s), kTol), IsNear(p, 4 * place.rounding()));
        }
      }
      along += legs[edge].length() * s;
    }
  }
}

TEST(Sizes3d, PlanesOfPolylinesAndArcsThroughThreePoints) {
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    const GkGePoint3d c = centreOf(place);
    // A square in the plane of kRef and kSide lies in a plane that holds its corners; lifted at one corner, in none.
    GkArray<GkGePoint3d> corners;
    for (const GkGeVector3d& v : {-kRef - kSide, kRef - kSide, kRef + kSide, kSide - kRef}) corners.append(c + v * s);
    GkGePlane plane;
    ASSERT_TRUE(GkGePolyline3dImpl(corners).isPlanar(plane, kTol));
    for (const GkGePoint3d& corner : corners) EXPECT_TRUE(plane.isOn(corner, kTol));
    corners[2] += kNormal * (kOffCurve * s);
    EXPECT_FALSE(GkGePolyline3dImpl(corners).isPlanar(plane, kTol));

    // The arc through the ends of a diameter and the top of the circle is that half circle.
    GkGeCircArc3dImpl arc(GkGePoint3d(), kNormal, 1.0);
    ZqGe::ErrorCondition status = ZqGe::kPointsCollinear;
    arc.set(c - kRef * s, c + kSide * s, c + kRef * s, status);
    ASSERT_EQ(status, ZqGe::kOk);
    EXPECT_THAT(arc.center(), IsNear(c, place.rounding()));
    EXPECT_NEAR(arc.radius(), s, place.rounding());
    EXPECT_NEAR(arc.sweep(), std::numbers::pi, place.rounding() / s);
    arc.set(c - kRef * s, c + kRef * (0.3 * s), c + kRef * s, status);
    EXPECT_EQ(status, ZqGe::kPointsCollinear);
  }
}

TEST(Sizes3d, SpheresAndLines) {
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    const GkGePoint3d c = centreOf(place);
    const GkGeSphereImpl sphere(s, c);
    // Lines along kRef at a distance h from the centre meet the sphere sqrt(s^2 - h^2) either side of their foot.
    for (double h : {0.0, 0.6 * s}) {
      const GkGePoint3d foot = c + kSide * h;
      const GkGeLine3dImpl line(foot - kRef * (3 * s), kRef);
      int count = 0;
      GkGePoint3d p1, p2;
      ASSERT_TRUE(sphere.intersectWith(line, count, p1, p2, kTol)) << h;
      ASSERT_EQ(count, 2) << h;
      const double half = std::sqrt(s * s - h * h);
      EXPECT_THAT(p1, IsNear(foot + kRef * half, place.rounding())) << h;
      EXPECT_THAT(p2, IsNear(foot - kRef * half, place.rounding())) << h;
    }
    const GkGeLine3dImpl apart(c + kSide * (3 * s), kRef);
    int count = 0;
    GkGePoint3d p1, p2;
    EXPECT_FALSE(sphere.intersectWith(apart, count, p1, p2, kTol));
  }
}

TEST(Sizes3d, NoPointIsNearestToAPointThatIsNotANumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const GkGeCircArc3dImpl arc(GkGePoint3d(), kNormal, kRef, 1.0, 0.0, 2.0);
  const GkGeEllipArc3dImpl ellipse(GkGePoint3d(), kRef, kSide, 2.0, 1.0, 0.0, 2.0);
  for (const GkGeCurve3dImpl* curve : std::vector<const GkGeCurve3dImpl*>{&arc, &ellipse}) {
    EXPECT_EQ(kvge_test::ErrorCodeOf([&] { curve->closestPointTo(GkGePoint3d(nan, 0, 0), kTol); }), kGeInvalidInput);
    EXPECT_EQ(kvge_test::ErrorCodeOf([&] { curve->closestPointTo(GkGePoint3d(0, 1e308 * 10, 0), kTol); }),
              kGeInvalidInput);
  }
}

}  // namespace
