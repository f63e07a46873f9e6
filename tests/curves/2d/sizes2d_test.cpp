#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "curves/2d/ArcTestSupport.h"
#include "curves/2d/GkGeBoundBlock2d.h"
#include "curves/2d/GkGeCircArc2dImpl.h"
#include "curves/2d/GkGeEllipArc2dImpl.h"
#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGePolyline2dImpl.h"
#include "curves/SizesTestSupport.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/values/Box2dExtents.h"
#include "support/GeMatchers.h"

// The queries of each 2D kernel curve at sizes from 1e-6 to 1e6, centred at the origin and 1e6 away from it, with
// the default tolerance, against closed forms: a point of the curve is on it and gives back its parameter, a point
// a twentieth of the size away is not on it, lengths and crossings are those of the geometry, boxes hold the curve.

namespace {

using arc_test::direction;
using arc_test::LineKind;
using arc_test::makeLinear;
using sizes_test::Place;

const GkGeTol& kTol = GkGeContext::gTol;

// How far off the curve the points that must not count as on it lie, as a fraction of its size: well clear of the
// tolerance and of the rounding at every place of the table.
constexpr double kOffCurve = 0.05;

GkGePoint2d centreOf(const Place& place) { return {place.offset, place.offset}; }

TEST(Sizes2d, LinesRaysAndSegments) {
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    const GkGePoint2d c = centreOf(place);
    const GkGeVector2d u(0.8, 0.6);
    const GkGePoint2d start = c - u * s;
    const GkGeLineSeg2dImpl segment(start, c + u * s);
    for (double f : sizes_test::steps(0.0, 1.0, 20)) {
      const GkGePoint2d p = start + u * (2 * s * f);
      EXPECT_TRUE(segment.isOn(p, kTol)) << f;
      EXPECT_NEAR(segment.paramOf(p, kTol), f, place.rounding() / s) << f;
      EXPECT_FALSE(segment.isOn(p + u.perpVector() * (kOffCurve * s), kTol)) << f;
    }
    EXPECT_FALSE(segment.isOn(c + u * (1 + kOffCurve) * s, kTol));
    EXPECT_NEAR(segment.length(0.0, 1.0, kTol.equalPoint()), 2 * s, place.rounding());
    // Every kind crosses the perpendicular through the middle there, and a parallel nowhere.
    for (LineKind kind : {LineKind::kLine, LineKind::kRay, LineKind::kSegment}) {
      const auto across = makeLinear(kind, c - u.perpVector() * s, u.perpVector() * (2 * s));
      GkGePoint2d crossing;
      ASSERT_TRUE(segment.intersectWith(*across, crossing, kTol)) << static_cast<int>(kind);
      EXPECT_THAT(crossing, IsNear(c, place.rounding()));
      const auto parallel = makeLinear(kind, start + u.perpVector() * (kOffCurve * s), u * s);
      EXPECT_FALSE(segment.intersectWith(*parallel, crossing, kTol));
    }
  }
}

// Directions too long to square still give their crossing.
TEST(Sizes2d, LinesWithLongDirectionsCross) {
  for (double length : {1.0, 1e100, 1e150}) {
    const GkGeLine2dImpl along(GkGePoint2d(-1, 0), GkGeVector2d(length, 0));
    const GkGeLine2dImpl up(GkGePoint2d(0, -1), GkGeVector2d(0.6 * length, 0.8 * length));
    GkGePoint2d crossing;
    ASSERT_TRUE(along.intersectWith(up, crossing, kTol)) << length;
    EXPECT_THAT(crossing, IsNear(GkGePoint2d(0.75, 0), 1e-15)) << length;
  }
}

TEST(Sizes2d, CircularArcs) {
  const double start = 0.3;
  const double sweep = 5.5;
  const double refAngle = 0.2;
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    const GkGePoint2d c = centreOf(place);
    GkGeCircArc2dImpl arc;
    arc.set(c, s, start, start + sweep, direction(refAngle), false);
    const auto onArc = [&](double t) { return c + direction(refAngle + start + t) * s; };
    for (double t : sizes_test::steps(0.0, sweep, 100)) {
      EXPECT_TRUE(arc.isOn(onArc(t), kTol)) << t;
      EXPECT_NEAR(arc.paramOf(onArc(t), kTol), t, place.rounding() / s) << t;
      EXPECT_FALSE(arc.isOn(c + (onArc(t) - c) * (1 + kOffCurve), kTol)) << t;
      // The tangent there runs at right angles to the radius.
      GkGeLine2d tangent;
      ZqGe::ErrorCondition status = ZqGe::kOk;
      ASSERT_TRUE(arc.tangent(onArc(t), tangent, kTol, status)) << t;
      EXPECT_EQ(status, ZqGe::kPointOnCircle);
      EXPECT_NEAR(tangent.direction().dotProduct(direction(refAngle + start + t)), 0.0, 1e-15 + place.rounding() / s)
          << t;
    }
    EXPECT_FALSE(arc.isOn(onArc(sweep + 0.2), kTol)) << "in the gap";
    EXPECT_NEAR(arc.length(kTol.equalPoint()), sweep * s, 1e-14 * s);

    // The unit circle moved by one radius along x meets it at 60 degrees either side.
    GkGeCircArc2dImpl circle, neighbour;
    circle.set(c, s);
    neighbour.set(c + GkGeVector2d(s, 0), s);
    int count = 0;
    GkGePoint2d p1, p2;
    ASSERT_TRUE(circle.intersectWith(neighbour, count, p1, p2, kTol));
    ASSERT_EQ(count, 2);
    const GkGePoint2d upper = c + GkGeVector2d(0.5, std::sqrt(3.0) / 2) * s;
    const GkGePoint2d lower = c + GkGeVector2d(0.5, -std::sqrt(3.0) / 2) * s;
    EXPECT_THAT(std::max(p1.y, p2.y) == p1.y ? p1 : p2, IsNear(upper, place.rounding()));
    EXPECT_THAT(std::max(p1.y, p2.y) == p1.y ? p2 : p1, IsNear(lower, place.rounding()));

    // The chord at half the radius above the centre crosses the circle at +-sqrt(3)/2 of the radius.
    const GkGeLineSeg2dImpl chord(c + GkGeVector2d(-2 * s, 0.5 * s), c + GkGeVector2d(2 * s, 0.5 * s));
    ASSERT_TRUE(circle.intersectWith(chord, count, p1, p2, kTol));
    ASSERT_EQ(count, 2);
    EXPECT_THAT(p1, IsNear(c + GkGeVector2d(-std::sqrt(3.0) / 2, 0.5) * s, place.rounding()));
    EXPECT_THAT(p2, IsNear(c + GkGeVector2d(std::sqrt(3.0) / 2, 0.5) * s, place.rounding()));

    // The block holds every point, also of an arc of more than one turn.
    for (double longSweep : {sweep, 7.0}) {
      GkGeCircArc2dImpl piece;
      piece.set(c, s, start, start + longSweep, direction(refAngle), false);
      const GkGeBoundBlock2d block = piece.boundBlock();
      for (double t : sizes_test::steps(0.0, longSweep, 100))
        EXPECT_TRUE(arc_test::blockContains(block, onArc(t), place.rounding())) << longSweep << " " << t;
    }
  }
}

// The length of the ellipse (a, b) from angle 0 to `angle`, by Simpson's rule on 20,000 steps.
double ellipseLength(double a, double b, double angle) {
  constexpr int kSteps = 20000;
  const auto speed = [&](double t) { return std::hypot(a * std::sin(t), b * std::cos(t)); };
  const double h = angle / kSteps;
  double sum = speed(0.0) + speed(angle);
  for (int k = 1; k < kSteps; ++k) sum += speed(k * h) * (k % 2 == 1 ? 4 : 2);
  return sum * h / 3;
}

TEST(Sizes2d, EllipticalArcs) {
  const double start = 0.2;
  const double sweep = 5.7;
  const GkGeVector2d major = direction(0.4);
  const GkGeVector2d minor = major.perpVector();
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double a = place.size;
    const double b = 0.5 * place.size;
    const GkGePoint2d c = centreOf(place);
    GkGeEllipArc2dImpl arc;
    arc.set(c, major, minor, a, b, start, start + sweep);
    const auto local = [&](double u, double v) { return c + major * u + minor * v; };
    const auto onArc = [&](double t) { return local(a * std::cos(start + t), b * std::sin(start + t)); };
    for (double t : sizes_test::steps(0.0, sweep, 100)) {
      EXPECT_TRUE(arc.isOn(onArc(t), kTol)) << t;
      EXPECT_NEAR(arc.paramOf(onArc(t), kTol), t, place.rounding() / b) << t;
      EXPECT_FALSE(arc.isOn(c + (onArc(t) - c) * (1 + kOffCurve), kTol)) << t;
    }
    EXPECT_NEAR(arc.length(kTol.equalPoint()), ellipseLength(a, b, start + sweep) - ellipseLength(a, b, start),
                1e-9 * a);

    // The box of the arc is that of its points: by brute force over a fine sampling, tight to the sampling's
    // deviation.
    Box2dExtents box;
    arc.getOrthoExtents(box);
    Box2dExtents sampled;
    for (double t : sizes_test::steps(0.0, sweep, 20000)) sampled.addPoint(onArc(t));
    const double deviation = a * 1e-7 + place.rounding();
    EXPECT_THAT(box.minPoint, IsNear(sampled.minPoint, deviation));
    EXPECT_THAT(box.maxPoint, IsNear(sampled.maxPoint, deviation));

    // A fan of lines through a point inside the whole ellipse, each crossing it twice where (u/a)^2 + (v/b)^2 = 1.
    GkGeEllipArc2dImpl whole;
    whole.set(c, major, minor, a, b);
    const double u0 = 0.1 * a;
    const double v0 = -0.05 * a;
    for (int k = 0; k < 26; ++k) {
      const double angle = std::numbers::pi * k / 26;
      const double du = std::cos(angle);
      const double dv = std::sin(angle);
      // (u0 + s du)^2 / a^2 + (v0 + s dv)^2 / b^2 = 1, a quadratic in s.
      const double qa = du * du / (a * a) + dv * dv / (b * b);
      const double qb = 2 * (u0 * du / (a * a) + v0 * dv / (b * b));
      const double qc = u0 * u0 / (a * a) + v0 * v0 / (b * b) - 1;
      const double root = std::sqrt(qb * qb - 4 * qa * qc);
      const double s1 = (-qb - root) / (2 * qa);
      const double s2 = (-qb + root) / (2 * qa);
      const GkGeLine2dImpl line(local(u0, v0), major * (du * a) + minor * (dv * a));
      int count = 0;
      GkGePoint2d p1, p2;
      ASSERT_TRUE(whole.intersectWith(line, count, p1, p2, kTol)) << k;
      ASSERT_EQ(count, 2) << k;
      const GkGePoint2d e1 = local(u0 + s1 * du, v0 + s1 * dv);
      const GkGePoint2d e2 = local(u0 + s2 * du, v0 + s2 * dv);
      EXPECT_LE(std::max(p1.distanceTo(e1), p2.distanceTo(e2)), place.rounding()) << k;
    }
  }
}

TEST(Sizes2d, BulgePolylines) {
  // A square of side 2 whose first side bulges outwards by the bulge 0.5: sweep 4 atan(0.5) over a chord of 2.
  const double arcSweep = 4 * std::atan(0.5);
  const double arcRadius = 1 / std::sin(arcSweep / 2);
  const double arcLength = arcRadius * arcSweep;
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    const GkGePoint2d c = centreOf(place);
    const auto corner = [&](double x, double y) { return c + GkGeVector2d(x, y) * s; };
    GkArray<GkGePoint2d> vertices;
    for (const GkGePoint2d& v : {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), corner(-1, -1)})
      vertices.append(v);
    GkArray<double> bulges;
    for (double bulge : {0.5, 0.0, 0.0, 0.0, 0.0}) bulges.append(bulge);
    const GkGePolyline2dImpl outline(vertices, bulges);
    EXPECT_NEAR(outline.length(kTol.equalPoint()), (arcLength + 6) * s, 1e-14 * s + 4 * place.rounding());
    // A parameter a few roundings beyond the end of the open outline, as sums of lengths give, is its end.
    GkArray<GkGePoint2d> openVertices = vertices;
    openVertices.removeLast();
    const GkGePolyline2dImpl open(openVertices, bulges);
    const double total = open.length(kTol.equalPoint());
    EXPECT_THAT(open.evalPoint(total * (1 + 4 * std::numeric_limits<double>::epsilon())),
                IsNear(openVertices.last(), place.rounding()));

    // The arc of the first side: centre below the chord's middle, clockwise seen from inside (it bulges to -y).
    const GkGePoint2d arcCentre = c + GkGeVector2d(0, -1 + arcRadius * std::cos(arcSweep / 2)) * s;
    const double startAngle = std::atan2(-arcRadius * std::cos(arcSweep / 2), -1.0);
    for (double t : sizes_test::steps(0.0, arcSweep, 40)) {
      const GkGePoint2d p = arcCentre + direction(startAngle + t) * (arcRadius * s);
      EXPECT_TRUE(outline.isOn(p, kTol)) << t;
      EXPECT_NEAR(outline.paramOf(p, kTol), arcRadius * t * s, place.rounding()) << t;
      EXPECT_FALSE(outline.isOn(arcCentre + (p - arcCentre) * (1 + kOffCurve), kTol)) << t;
    }
    for (double f : sizes_test::steps(0.0, 1.0, 20)) {
      const GkGePoint2d p = corner(1, -1 + 2 * f);
      EXPECT_TRUE(outline.isOn(p, kTol)) << f;
      EXPECT_NEAR(outline.paramOf(p, kTol), (arcLength + 2 * f) * s, place.rounding()) << f;
      EXPECT_FALSE(outline.isOn(corner(1 + kOffCurve, -1 + 2 * f), kTol)) << f;
    }
  }
}

}  // namespace
