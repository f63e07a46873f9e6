// The curve queries of each exported 2D curve kind at every size and place: one unit-size picture, turned, scaled
// from 1e-6 to 1e6 and centred at the origin or 1e6 away, against closed forms and brute force at its own scale.

#include <KvGe/ZqGeBoundBlock2d.h>
#include <KvGe/ZqGeCircArc2d.h>
#include <KvGe/ZqGeEllipArc2d.h>
#include <KvGe/ZqGeInterval.h>
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGeLine2d.h>
#include <KvGe/ZqGeLineSeg2d.h>
#include <KvGe/ZqGePolyline2d.h>
#include <KvGe/ZqGeRay2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "support/GeMatchers.h"
#include "support/SampledDistance.h"

namespace {

using kvge_test::IsNear;
// Every picture is turned by this much, so that no axis-parallel shortcut decides a case.
constexpr double kTurn = 0.3;

// The unit-size picture turned by kTurn, scaled by `size` and moved to (`centre`, `centre`).
struct Place {
  double size;
  double centre;
  ZqGeVector2d Vector(double x, double y) const {
    return ZqGeVector2d(size * (x * std::cos(kTurn) - y * std::sin(kTurn)),
                        size * (x * std::sin(kTurn) + y * std::cos(kTurn)));
  }
  ZqGePoint2d Point(double x, double y) const {
    const ZqGeVector2d v = Vector(x, y);
    return ZqGePoint2d(centre + v.x, centre + v.y);
  }
  // What a length of the unit-size picture may be off by here: a relative error of the method, or a few roundings of
  // the coordinates, whichever is larger.
  double Slack(double relative = 1e-12) const {
    return relative * size + 16 * std::numeric_limits<double>::epsilon() * (std::abs(centre) + size);
  }
  // The point tolerance of the queries that take one: the slack of the place.
  ZqGeTol Tol() const {
    ZqGeTol tol;
    tol.setEqualPoint(Slack(1e-10));
    return tol;
  }
  std::string Name() const { return "size " + std::to_string(size) + " at " + std::to_string(centre); }
};

std::vector<Place> EveryPlace() {
  std::vector<Place> places;
  for (double centre : {0.0, 1e6})
    for (double size : {1e-6, 1e-3, 1.0, 1e3, 1e6}) places.push_back({size, centre});
  return places;
}

void ExpectBox(const ZqGeCurve2d& curve, const ZqGePoint2d& expectedMin, const ZqGePoint2d& expectedMax, double slack) {
  ZqGePoint2d minPoint, maxPoint;
  curve.orthoBoundBlock().getMinMaxPoints(minPoint, maxPoint);
  EXPECT_THAT(minPoint, IsNear(expectedMin, slack));
  EXPECT_THAT(maxPoint, IsNear(expectedMax, slack));
}

// The box of a parametric curve over [a, b] by dense sampling; the sampled extremes fall short of the true ones by
// at most the sagitta of one step.
void SampledBox(const std::function<ZqGePoint2d(double)>& at, double a, double b, ZqGePoint2d& minPoint,
                ZqGePoint2d& maxPoint) {
  constexpr int kSamples = 200000;
  minPoint = maxPoint = at(a);
  for (int i = 1; i <= kSamples; ++i) {
    const ZqGePoint2d p = at(a + (b - a) * i / kSamples);
    minPoint = ZqGePoint2d(std::min(minPoint.x, p.x), std::min(minPoint.y, p.y));
    maxPoint = ZqGePoint2d(std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y));
  }
}

// Segments, rays and unbounded lines along the turned x axis: the foot of a point 0.1 to the side of 0.4 of the way.
TEST(Curve2dEverySize, LinesRaysAndSegments) {
  for (const Place& place : EveryPlace()) {
    SCOPED_TRACE(place.Name());
    const ZqGePoint2d start = place.Point(0, 0), end = place.Point(1, 0);
    const ZqGeLineSeg2d segment(start, end);
    const ZqGeRay2d ray(start, end);
    const ZqGeLine2d line(start, end);
    const ZqGePoint2d foot = place.Point(0.4, 0), aside = place.Point(0.4, 0.1);
    for (const ZqGeLinearEnt2d* curve : std::initializer_list<const ZqGeLinearEnt2d*>{&segment, &ray, &line}) {
      bool ok = false;
      EXPECT_NEAR(curve->paramOf(aside, place.Tol(), &ok), 0.4, place.Slack() / place.size);
      EXPECT_TRUE(ok);
      EXPECT_TRUE(curve->isOn(foot, place.Tol()));
      EXPECT_FALSE(curve->isOn(aside, place.Tol()));
      // The crossing with the perpendicular through the foot.
      ZqGePoint2d crossing;
      EXPECT_TRUE(curve->intersectWith(ZqGeLineSeg2d(aside, place.Point(0.4, -0.1)), crossing, place.Tol()));
      EXPECT_THAT(crossing, IsNear(foot, place.Slack()));
    }
    // Only segments have a nearest point: lines and rays answer none, and say so.
    bool ok = false;
    EXPECT_THAT(segment.closestPointTo(aside, place.Tol(), &ok), IsNear(foot, place.Slack()));
    EXPECT_TRUE(ok);
    EXPECT_NEAR(segment.distanceOfParam(1.0, &ok), place.size, place.Slack());
    EXPECT_TRUE(ok);
    EXPECT_NEAR(segment.paramOfDis(0.25 * place.size, &ok), 0.25, place.Slack() / place.size);
    EXPECT_TRUE(ok);
    ExpectBox(segment, ZqGePoint2d(std::min(start.x, end.x), std::min(start.y, end.y)),
              ZqGePoint2d(std::max(start.x, end.x), std::max(start.y, end.y)), place.Slack());
  }
}

// The circular arc of unit radius from 0.2 to 2.5 about the turned x axis.
TEST(Curve2dEverySize, CircularArcs) {
  constexpr double kStart = 0.2;
  constexpr double kEnd = 2.5;
  constexpr double kAngle = 1.0;
  for (const Place& place : EveryPlace()) {
    SCOPED_TRACE(place.Name());
    const ZqGePoint2d centre = place.Point(0, 0);
    const ZqGeVector2d reference = place.Vector(1, 0) / place.size;
    const ZqGeCircArc2d arc(centre, place.size, kStart, kEnd, reference, false);
    const auto at = [&](double a) { return place.Point(std::cos(a), std::sin(a)); };
    const ZqGePoint2d onArc = at(kAngle);
    bool ok = false;
    EXPECT_THAT(arc.closestPointTo(place.Point(2 * std::cos(kAngle), 2 * std::sin(kAngle)), place.Tol(), &ok),
                IsNear(onArc, place.Slack()));
    EXPECT_TRUE(ok);
    // Seen from near the centre the angle is known only to the rounding over the distance from the centre.
    EXPECT_THAT(arc.closestPointTo(place.Point(0.01 * std::cos(kAngle), 0.01 * std::sin(kAngle)), place.Tol(), &ok),
                IsNear(onArc, place.Slack() / 0.01));
    // Parameters are angles from +x: the turn moves them.
    ZqGeInterval interval;
    arc.getInterval(interval);
    EXPECT_NEAR(arc.paramOf(onArc, place.Tol(), &ok) - interval.lowerBound(), kAngle - kStart,
                place.Slack() / place.size);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(arc.isOn(onArc, place.Tol()));
    EXPECT_FALSE(arc.isOn(place.Point(1.01 * std::cos(kAngle), 1.01 * std::sin(kAngle)), place.Tol()));
    EXPECT_NEAR(arc.distanceOfParam(interval.upperBound(), &ok), (kEnd - kStart) * place.size, place.Slack());
    EXPECT_TRUE(ok);
    EXPECT_NEAR(arc.paramOfDis(0.5 * place.size, &ok) - interval.lowerBound(), 0.5, place.Slack() / place.size);
    EXPECT_TRUE(ok);
    // Before the start the length runs negative, and leads back to the same point.
    EXPECT_NEAR(arc.distanceOfParam(interval.lowerBound() - 0.5, &ok), -0.5 * place.size, place.Slack());
    EXPECT_TRUE(ok);
    EXPECT_THAT(arc.evalPoint(arc.paramOfDis(-0.5 * place.size, &ok)), IsNear(at(kStart - 0.5), place.Slack()));
    EXPECT_TRUE(ok);
    // The radius through the point at kAngle crosses the arc there once.
    int count = 0;
    ZqGePoint2d p1, p2;
    EXPECT_TRUE(arc.intersectWith(ZqGeLineSeg2d(centre, place.Point(2 * std::cos(kAngle), 2 * std::sin(kAngle))), count,
                                  p1, p2, place.Tol()));
    ASSERT_EQ(count, 1);
    EXPECT_THAT(p1, IsNear(onArc, place.Slack(1e-10)));
    ZqGePoint2d minPoint, maxPoint;
    SampledBox(at, kStart, kEnd, minPoint, maxPoint);
    ExpectBox(arc, minPoint, maxPoint, place.Slack(1e-9));
  }
}

// The elliptical arc with semi-axes 2 and 1 along the turned axes from 0.2 to 2.5.
TEST(Curve2dEverySize, EllipticalArcs) {
  constexpr double kStart = 0.2;
  constexpr double kEnd = 2.5;
  constexpr double kAngle = 1.0;
  for (const Place& place : EveryPlace()) {
    SCOPED_TRACE(place.Name());
    const ZqGeVector2d major = place.Vector(1, 0) / place.size, minor = place.Vector(0, 1) / place.size;
    const ZqGeEllipArc2d arc(place.Point(0, 0), major, minor, 2 * place.size, place.size, kStart, kEnd);
    const auto at = [&](double a) { return place.Point(2 * std::cos(a), std::sin(a)); };
    const ZqGePoint2d onArc = at(kAngle);
    bool ok = false;
    for (const ZqGePoint2d& q : {place.Point(3, 1.5), place.Point(0.5, 0.2), place.Point(-1, 2), place.Point(2.5, 0)}) {
      const ZqGePoint2d closest = arc.closestPointTo(q, place.Tol(), &ok);
      EXPECT_TRUE(ok);
      EXPECT_NEAR(closest.distanceTo(q), sampledDistance(at, kStart, kEnd, q), place.Slack(1e-9));
    }
    EXPECT_NEAR(arc.paramOf(onArc, place.Tol(), &ok), kAngle, place.Slack() / place.size);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(arc.isOn(onArc, place.Tol()));
    EXPECT_FALSE(arc.isOn(place.Point(2.02 * std::cos(kAngle), 1.01 * std::sin(kAngle)), place.Tol()));
    // The length by Simpson's rule on the speed.
    constexpr int kPanels = 20000;
    const double h = (kEnd - kStart) / kPanels;
    const auto speed = [&](double a) { return place.size * std::hypot(2 * std::sin(a), std::cos(a)); };
    double simpson = speed(kStart) + speed(kEnd);
    for (int i = 1; i < kPanels; ++i) simpson += speed(kStart + i * h) * (i % 2 == 1 ? 4 : 2);
    EXPECT_NEAR(arc.distanceOfParam(kEnd, &ok), simpson * h / 3, place.Slack(1e-10));
    EXPECT_TRUE(ok);
    ZqGePoint2d minPoint, maxPoint;
    SampledBox(at, kStart, kEnd, minPoint, maxPoint);
    ExpectBox(arc, minPoint, maxPoint, place.Slack(1e-9));
  }
}

// An elliptical arc may wind far more often than its angles can be evaluated (beyond a thousand radians they are
// refused): its points are those of its first turn, and every parameter that a query reports lies where the arc
// evaluates, the centre's among them, about which every point is as near. The last arc came from the fuzz program:
// its radius is far below the rounding of its centre, so that all its points are the centre.
TEST(Curve2dEverySize, ArcsThatWindManyTurnsAnswerWithinTheirFirstTurn) {
  constexpr double kStart = 0.2;
  constexpr double kEnd = 1e154;
  for (const Place& place : EveryPlace()) {
    for (const double ratio : {1.0, 2.0}) {
      SCOPED_TRACE(place.Name() + " ratio " + std::to_string(ratio));
      const ZqGeVector2d major = place.Vector(1, 0) / place.size, minor = place.Vector(0, 1) / place.size;
      const ZqGeEllipArc2d arc(place.Point(0, 0), major, minor, ratio * place.size, place.size, kStart, kEnd);
      const auto at = [&](double a) { return place.Point(ratio * std::cos(a), std::sin(a)); };
      bool ok = false;
      const ZqGePoint2d atCentre = arc.evalPoint(arc.paramOf(place.Point(0, 0), place.Tol(), &ok), &ok);
      EXPECT_TRUE(ok);
      EXPECT_NEAR(atCentre.distanceTo(place.Point(0, 0)),
                  sampledDistance(at, kStart, kStart + 2 * std::numbers::pi, place.Point(0, 0)), place.Slack(1e-9));
      for (const ZqGePoint2d& q : {place.Point(0, 0), place.Point(3, 1.5), place.Point(0.5, 0.2)}) {
        const ZqGePoint2d closest = arc.closestPointTo(q, place.Tol(), &ok);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(closest.distanceTo(q), sampledDistance(at, kStart, kStart + 2 * std::numbers::pi, q),
                    place.Slack(1e-9));
        EXPECT_THAT(arc.evalPoint(arc.paramOf(closest, place.Tol(), &ok), &ok), IsNear(closest, place.Slack(1e-9)));
        EXPECT_TRUE(ok);
      }
    }
  }
  const ZqGePoint2d centre(5.1608132128437808e83, 23750000);
  const ZqGeEllipArc2d speck(centre, ZqGeVector2d(1e-9, 31750000), ZqGeVector2d(1.075e155, 5.25), 5.25, 5.25, 5.25,
                             kEnd);
  bool ok = false;
  const ZqGePoint2d closest = speck.closestPointTo(ZqGePoint2d(-7, 5.25), ZqGeContext::gTol, &ok);
  EXPECT_TRUE(ok);
  EXPECT_THAT(closest, IsNear(centre, 5.25));
  EXPECT_THAT(speck.evalPoint(speck.paramOf(closest, ZqGeContext::gTol, &ok), &ok), IsNear(closest, 2 * 5.25));
  EXPECT_TRUE(ok);
}

// The kernel's samples of `curve` lie on the engine's curve, the two agree on its start, and the engine's closest
// points are those of brute force on `at` over [a, b], the curve's closed form (when one is given).
void ExpectOneCurve(const ZqGeCurve2d& curve, const std::function<ZqGePoint2d(double)>& at, double a, double b,
                    const Place& place) {
  bool ok = false;
  ZqArray<ZqGePoint2d> samples;
  ZqArray<double> params;
  curve.InnerGetSamplePoints(place.Slack(1e-4), samples, params);
  ASSERT_GE(samples.length(), 2);
  for (int i = 0; i < samples.length(); i += std::max(1, samples.length() / 16)) {
    EXPECT_THAT(curve.closestPointTo(samples[i], place.Tol(), &ok), IsNear(samples[i], place.Slack(1e-9)));
    EXPECT_TRUE(ok);
  }
  // Points of the curve, its ends among them, come back from their parameters.
  ZqGeInterval interval;
  curve.getInterval(interval);
  for (double f : {0.0, 0.3, 1.0}) {
    const ZqGePoint2d p = curve.evalPoint(interval.lowerBound() + f * (interval.upperBound() - interval.lowerBound()));
    EXPECT_THAT(curve.evalPoint(curve.paramOf(p, place.Tol(), &ok)), IsNear(p, place.Slack(1e-9)));
    EXPECT_TRUE(ok);
  }
  // The engine runs a clockwise arc counter-clockwise: its start is one of the kernel's ends.
  ZqGePoint2d start;
  ASSERT_TRUE(curve.hasStartPoint(start));
  EXPECT_LE(std::min(start.distanceTo(samples[0]), start.distanceTo(samples[samples.length() - 1])), place.Slack(1e-9));
  if (!at) return;
  for (const ZqGePoint2d& q :
       {place.Point(3, 1.5), place.Point(0.5, 0.2), place.Point(-1, 2), place.Point(0.1, -0.3)}) {
    const ZqGePoint2d closest = curve.closestPointTo(q, place.Tol(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(closest.distanceTo(q), sampledDistance(at, a, b, q), place.Slack(1e-9));
  }
}

// Whatever the axes and radii, an elliptical arc is the curve centre + u cos a + v sin a of its semi-axis vectors u
// and v, and an arc of negative radius or of a start many turns out is the arc it evaluates to: the kernel and the
// engine answer about that one curve.
TEST(Curve2dEverySize, KernelAndEngineAnswerAboutOneCurve) {
  constexpr double kStart = 0.2;
  constexpr double kEnd = 2.5;
  struct Ellipse {
    const char* name;
    double majorAngle, minorAngle, majorRadius, minorRadius;
  };
  const Ellipse ellipses[] = {
      {"skew axes", 0, 1.0, 2, 1},
      {"parallel axes", 0, 0, 2, 1},
      {"opposite axes", 0, std::numbers::pi, 2, 0.5},
      {"negative minor radius", 0, std::numbers::pi / 2, 2, -1},
      {"no minor radius", 0, std::numbers::pi / 2, 2, 0},
      {"flat", 0, std::numbers::pi / 2, 2, 2e-9},
      {"negative and skew", 0.5, 2.0, -1.5, -1},
  };
  for (const Place& place : EveryPlace()) {
    for (const Ellipse& e : ellipses) {
      SCOPED_TRACE(place.Name() + " " + e.name);
      const ZqGeEllipArc2d arc(place.Point(0, 0), place.Vector(std::cos(e.majorAngle), std::sin(e.majorAngle)),
                               place.Vector(std::cos(e.minorAngle), std::sin(e.minorAngle)), e.majorRadius * place.size,
                               e.minorRadius * place.size, kStart, kEnd);
      const auto at = [&](double a) {
        return place.Point(
            e.majorRadius * std::cos(e.majorAngle) * std::cos(a) + e.minorRadius * std::cos(e.minorAngle) * std::sin(a),
            e.majorRadius * std::sin(e.majorAngle) * std::cos(a) +
                e.minorRadius * std::sin(e.minorAngle) * std::sin(a));
      };
      ExpectOneCurve(arc, at, kStart, kEnd, place);
    }
    const ZqGeVector2d reference = place.Vector(1, 0) / place.size;
    for (bool clockwise : {false, true}) {
      SCOPED_TRACE(place.Name() + (clockwise ? " clockwise" : " counter-clockwise"));
      // A negative radius puts the point at angle a where the positive one puts the point at a + pi.
      const ZqGeCircArc2d negative(place.Point(0, 0), -place.size, kStart, kEnd, reference, clockwise);
      const double from = clockwise ? std::numbers::pi - kEnd : std::numbers::pi + kStart;
      ExpectOneCurve(
          negative, [&](double a) { return place.Point(std::cos(a), std::sin(a)); }, from, from + (kEnd - kStart),
          place);
      const ZqGeCircArc2d farStart(place.Point(0, 0), place.size, 1e300, kEnd, reference, clockwise);
      ExpectOneCurve(farStart, nullptr, 0, 0, place);
    }
    const ZqGeEllipArc2d farEllipse(place.Point(0, 0), reference, place.Vector(0, 1) / place.size, 2 * place.size,
                                    place.size, 1e300, kEnd);
    ExpectOneCurve(farEllipse, nullptr, 0, 0, place);
  }
}

// A unit square whose top side bulges out into a half circle. Its parameter runs over [0, 1] along each segment and
// by angle along the arc: [0, 1], [1, 2], [2, 2 + pi] and [2 + pi, 3 + pi].
TEST(Curve2dEverySize, BulgePolylines) {
  const double kLength = 3 + std::numbers::pi / 2;
  for (const Place& place : EveryPlace()) {
    SCOPED_TRACE(place.Name());
    ZqArray<ZqGePoint2d> vertices;
    ZqGeKnotVector bulges;
    for (const auto& [x, y, bulge] :
         {std::tuple{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {1.0, 1.0, 1.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 0.0}}) {
      vertices.append(place.Point(x, y));
      bulges.append(bulge);
    }
    const ZqGePolyline2d outline(bulges, vertices);
    bool ok = false;
    EXPECT_THAT(outline.closestPointTo(place.Point(1.2, 0.5), place.Tol(), &ok),
                IsNear(place.Point(1, 0.5), place.Slack()));
    EXPECT_TRUE(ok);
    EXPECT_THAT(outline.closestPointTo(place.Point(0.5, 2), place.Tol(), &ok),
                IsNear(place.Point(0.5, 1.5), place.Slack()));
    EXPECT_NEAR(outline.paramOf(place.Point(1, 0.5), place.Tol(), &ok), 1.5, place.Slack() / place.size);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(outline.paramOf(place.Point(0.5, 1.5), place.Tol(), &ok), 2 + std::numbers::pi / 2,
                place.Slack() / place.size);
    EXPECT_NEAR(outline.paramOf(place.Point(0, 0.5), place.Tol(), &ok), 2.5 + std::numbers::pi,
                place.Slack() / place.size);
    EXPECT_TRUE(outline.isOn(place.Point(0.5, 1.5), place.Tol()));
    EXPECT_FALSE(outline.isOn(place.Point(1.01, 0.5), place.Tol()));
    ZqGeInterval interval;
    outline.getInterval(interval);
    EXPECT_NEAR(outline.distanceOfParam(interval.upperBound(), &ok), kLength * place.size, place.Slack(1e-11));
    EXPECT_TRUE(ok);
    // Half a unit along the half circle of radius 1/2 is a radian past its start.
    EXPECT_NEAR(outline.paramOfDis(2.5 * place.size, &ok), 3, place.Slack(1e-11) / place.size);
    EXPECT_TRUE(ok);
    ZqGePoint2d minPoint, maxPoint;
    SampledBox(
        [&](double s) {
          if (s <= 2) return s <= 1 ? place.Point(s, 0) : place.Point(1, s - 1);
          if (s <= 2 + std::numbers::pi / 2)
            return place.Point(0.5 + 0.5 * std::cos(2 * (s - 2)), 1 + 0.5 * std::sin(2 * (s - 2)));
          return place.Point(0, 1 - (s - 2 - std::numbers::pi / 2));
        },
        0, kLength, minPoint, maxPoint);
    // The samples step over the corners; the box holds them.
    for (const ZqGePoint2d& corner : vertices) {
      minPoint = ZqGePoint2d(std::min(minPoint.x, corner.x), std::min(minPoint.y, corner.y));
      maxPoint = ZqGePoint2d(std::max(maxPoint.x, corner.x), std::max(maxPoint.y, corner.y));
    }
    ExpectBox(outline, minPoint, maxPoint, place.Slack(1e-9));
  }
}

// A long piece and then one a billion times shorter, nearly a full circle: the length of the whole curve, in which
// the short piece's is but a few roundings, maps back to the curve's end, not beyond it.
TEST(Curve2dEverySize, LengthsOfAShortPieceAfterALongOneStayOnIt) {
  constexpr double kShort = 1e-9;
  for (const Place& place : EveryPlace()) {
    SCOPED_TRACE(place.Name());
    ZqArray<ZqGePoint2d> vertices;
    ZqGeKnotVector bulges;
    for (const auto& [x, y, bulge] : {std::tuple{1.0, 1.0, -0.09375}, {-1.0, 0.0, 1.984375}, {-1.0, kShort, 0.0}}) {
      vertices.append(place.Point(x, y));
      bulges.append(bulge);
    }
    const ZqGePolyline2d outline(bulges, vertices);
    ZqGeInterval interval;
    outline.getInterval(interval);
    bool ok = false;
    const double total = outline.distanceOfParam(interval.upperBound(), &ok);
    ASSERT_TRUE(ok);
    for (double back : {0.0, 0.25, 0.5}) {
      const double along = total - back * kShort * place.size;
      const double t = outline.paramOfDis(along, &ok);
      ASSERT_TRUE(ok) << back;
      EXPECT_LE(t, interval.upperBound()) << back;
      EXPECT_NEAR(outline.distanceOfParam(t, &ok), along, place.Slack()) << back;
    }
    EXPECT_THAT(outline.evalPoint(outline.paramOfDis(total, &ok)), IsNear(vertices[2], place.Slack()));
  }
}

// Every curve's own points are on it with the default tolerance, however far from the origin: the comparison never
// asks for less than the rounding of the coordinates.
TEST(Curve2dEverySize, OwnPointsAreOnTheCurve) {
  for (const Place& place : EveryPlace()) {
    SCOPED_TRACE(place.Name());
    const ZqGeVector2d x = place.Vector(1, 0) / place.size, y = place.Vector(0, 1) / place.size;
    const ZqGeLineSeg2d segment(place.Point(0, 0), place.Point(1, 0.3));
    const ZqGeCircArc2d arc(place.Point(0, 0), place.size, 0.2, 2.5, x, false);
    const ZqGeEllipArc2d ellipse(place.Point(0, 0), x, y, 2 * place.size, place.size, 0.2, 2.5);
    ZqArray<ZqGePoint2d> corners;
    for (const auto& [cx, cy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
      corners.append(place.Point(cx, cy));
    const ZqGePolyline2d outline(corners);
    for (const ZqGeCurve2d* curve : std::initializer_list<const ZqGeCurve2d*>{&segment, &arc, &ellipse, &outline}) {
      ZqGeInterval interval;
      curve->getInterval(interval);
      int on = 0;
      for (int i = 0; i <= 100; ++i)
        on += curve->isOn(
            curve->evalPoint(interval.lowerBound() + (interval.upperBound() - interval.lowerBound()) * i / 100));
      EXPECT_EQ(on, 101) << (curve == &segment   ? "segment"
                             : curve == &arc     ? "arc"
                             : curve == &ellipse ? "ellipse"
                                                 : "polyline");
    }
  }
}

// Far beyond the engine's "no distance" of 1e30 the squares of distances pass it, and from about 1e155 the squares of
// the coordinates overflow; queries must still measure, or say they cannot.
TEST(Curve2dEverySize, CoordinatesBeyondTheRangeOfSquares) {
  for (const double size : {1e20, 1e155, 1e200}) {
    SCOPED_TRACE(size);
    const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(size, 0));
    bool ok = false;
    EXPECT_DOUBLE_EQ(segment.paramOfDis(size / 2, &ok), 0.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(segment.paramOf(ZqGePoint2d(size / 4, size), ZqGeContext::gTol, &ok), 0.25);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(segment.isOn(ZqGePoint2d(size / 2, 0)));
    EXPECT_FALSE(segment.isOn(ZqGePoint2d(size / 2, size / 2)));
    EXPECT_THAT(segment.closestPointTo(ZqGePoint2d(size / 4, -size), ZqGeContext::gTol, &ok),
                IsNear(ZqGePoint2d(size / 4, 0), 0));
    EXPECT_TRUE(ok);
    const ZqGeCircArc2d circle(ZqGePoint2d(0, 0), size);
    EXPECT_THAT(circle.closestPointTo(ZqGePoint2d(0, 2 * size), ZqGeContext::gTol, &ok),
                IsNear(ZqGePoint2d(0, size), 1e-15 * size));
    EXPECT_TRUE(ok);
    ZqArray<ZqGePoint2d> corners;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}})
      corners.append(ZqGePoint2d(x * size, y * size));
    const ZqGePolyline2d square(corners);
    EXPECT_THAT(square.closestPointTo(ZqGePoint2d(1.2 * size, 0.5 * size), ZqGeContext::gTol, &ok),
                IsNear(ZqGePoint2d(size, 0.5 * size), 1e-15 * size));
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(square.paramOf(ZqGePoint2d(size, 0.5 * size), ZqGeContext::gTol, &ok), 1.5);
    EXPECT_TRUE(ok);
  }
}

}  // namespace
