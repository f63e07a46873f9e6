// Segments and arcs answer alike at every size and place: each case is built at unit size, then scaled from 1e-6 to
// 1e6 and moved 1e6 away from the origin, and checked against closed forms and brute force at its own scale.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/CRealArray.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "engine/pairs/CurveIntersection.h"
#include "support/GeMatchers.h"

namespace {

using kvge_test::IsNear;

// A unit-size picture scaled by `size` about the origin and moved to (`centre`, `centre`).
struct Place {
  double size;
  double centre;
  ZqGePoint3d Point(double x, double y) const { return ZqGePoint3d(centre + size * x, centre + size * y, 0); }
  ZqGeVector3d Vector(double x, double y) const { return ZqGeVector3d(size * x, size * y, 0); }
  // What a length of unit-size geometry may be off by here: a relative error of the method, or a few roundings of
  // the coordinates, whichever is larger.
  double Slack(double relative = 1e-12) const {
    return relative * size + 16 * std::numeric_limits<double>::epsilon() * (std::abs(centre) + size);
  }
  std::string Name() const { return "size " + std::to_string(size) + " at " + std::to_string(centre); }
};

std::vector<Place> EveryPlace() {
  std::vector<Place> places;
  for (double centre : {0.0, 1e6})
    for (double size : {1e-6, 1e-3, 1.0, 1e3, 1e6}) places.push_back({size, centre});
  return places;
}

// The perimeter of the ellipse with semi-axes a and b, by the arithmetic-geometric mean (Gauss).
double EllipsePerimeter(double a, double b) {
  double an = a, bn = b, sum = (a * a - b * b) / 2, weight = 0.5;
  for (int i = 0; i < 40; ++i) {
    const double c = (an - bn) / 2;
    const double next = (an + bn) / 2;
    bn = std::sqrt(an * bn);
    an = next;
    weight *= 2;
    sum += weight * c * c;
  }
  return 2 * std::numbers::pi * (a * a - sum) / an;
}

TEST(EverySize, SegmentsProjectAndCrossAtTheirOwnScale) {
  for (const Place& place : EveryPlace()) {
    SCOPED_TRACE(place.Name());
    // A segment shorter than the old squared-length threshold projected every point onto its start.
    const CLine segment(place.Point(0, 0), place.Point(1, 0));
    ZqGePoint3d foot;
    double t = 0, distance = 0;
    ASSERT_EQ(segment.ProjectPoint(place.Point(0.5, 0.1), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
    EXPECT_NEAR(t, 0.5, place.Slack() / place.size);
    EXPECT_THAT(foot, IsNear(place.Point(0.5, 0), place.Slack()));
    EXPECT_NEAR(distance, 0.1 * place.size, place.Slack());
    ASSERT_EQ(segment.NearestParam(place.Point(0.25, -0.3), nullptr, foot, t), kGeoOk);
    EXPECT_NEAR(t, 0.25, place.Slack() / place.size);
    double s = 0;
    ASSERT_EQ(segment.ParamAtLength(0.75 * place.size, s), kGeoOk);
    EXPECT_NEAR(s, 0.75, place.Slack() / place.size);

    // Perpendicular segments crossing in their middles.
    const CLine across(place.Point(0.5, -0.5), place.Point(0.5, 0.5));
    CRealArray onSegment, onAcross;
    ASSERT_EQ(IntersectCurves(segment, across, onSegment, onAcross, place.Slack()), kGeoOk);
    ASSERT_EQ(onSegment.Count(), 1);
    EXPECT_NEAR(onSegment[0], 0.5, place.Slack() / place.size);
    EXPECT_NEAR(onAcross[0], 0.5, place.Slack() / place.size);
  }
}

TEST(EverySize, CurvesBeyondTheRangeOfSquaresKeepTheirMeasures) {
  // From about 1e155 the squares of the coordinates overflow.
  for (double size : {1e155, 1e200, 1e300}) {
    SCOPED_TRACE(size);
    const CLine segment(ZqGePoint3d(0, 0, 0), ZqGePoint3d(size, 0, 0));
    double length = 0, t = 0, distance = 0;
    ASSERT_EQ(segment.Length(length), kGeoOk);
    EXPECT_DOUBLE_EQ(length, size);
    ASSERT_EQ(segment.ParamAtLength(size / 2, t), kGeoOk);
    EXPECT_DOUBLE_EQ(t, 0.5);
    ZqGePoint3d foot;
    ASSERT_EQ(segment.ClosestPoint(ZqGePoint3d(size / 2, 0, 0), foot, t, distance, false), kGeoOk);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_EQ(distance, 0.0);
    ASSERT_EQ(segment.ProjectPoint(ZqGePoint3d(size / 4, size / 8, 0), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_DOUBLE_EQ(distance, size / 8);
    // An ellipse twice as wide as high, and a circle: the feet straight above the centre.
    for (const double width : {2.0, 1.0}) {
      const CEllipArc arc(ZqGePoint3d(0, 0, 0), ZqGeVector3d(width * size, 0, 0), ZqGeVector3d(0, size / 2, 0), 0,
                          2 * std::numbers::pi);
      ASSERT_EQ(arc.ProjectPoint(ZqGePoint3d(0, size, 0), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
      EXPECT_NEAR(t, std::numbers::pi / 2, 1e-12);
      // Coordinate by coordinate: a distance of such points would overflow in the matcher.
      EXPECT_NEAR(foot.x, 0, 1e-15 * size);
      EXPECT_NEAR(foot.y, size / 2, 1e-15 * size);
      EXPECT_DOUBLE_EQ(distance, size / 2);
    }
  }
}

TEST(EverySize, ArcsProjectMeasureAndDivideAtTheirOwnScale) {
  for (const Place& place : EveryPlace()) {
    SCOPED_TRACE(place.Name());
    // A circle smaller than the old squared-length threshold projected every point onto its centre.
    const CEllipArc circle(place.Point(0, 0), place.Vector(1, 0), place.Vector(0, 1), 0, 2 * std::numbers::pi);
    ZqGePoint3d foot;
    double t = 0, distance = 0;
    ASSERT_EQ(circle.ClosestPoint(place.Point(0, 2), foot, t, distance, false), kGeoOk);
    EXPECT_THAT(foot, IsNear(place.Point(0, 1), place.Slack()));
    EXPECT_NEAR(t, std::numbers::pi / 2, place.Slack() / place.size);
    EXPECT_NEAR(distance, place.size, place.Slack());

    // An ellipse twice as long as wide is no circle at any size: its length is Gauss's, and the points at a
    // quarter and a half of it are the ends of its axes by symmetry.
    const CEllipArc ellipse(place.Point(0, 0), place.Vector(2, 0), place.Vector(0, 1), 0, 2 * std::numbers::pi);
    double radius = 0;
    EXPECT_FALSE(ellipse.IsCircular(radius));
    double length = 0;
    ASSERT_EQ(ellipse.Length(length), kGeoOk);
    const double perimeter = EllipsePerimeter(2, 1) * place.size;
    EXPECT_NEAR(length, perimeter, place.Slack(1e-10));
    ZqGePoint3d point;
    ASSERT_EQ(ellipse.PointAtLength(perimeter / 4, t, point), kGeoOk);
    EXPECT_NEAR(t, std::numbers::pi / 2, 1e-6);
    ASSERT_EQ(ellipse.PointAtLength(perimeter / 2, t, point), kGeoOk);
    EXPECT_NEAR(t, std::numbers::pi, 1e-6);
    EXPECT_THAT(point, IsNear(place.Point(-2, 0), 1e-6 * place.size + place.Slack()));
  }
}

// The nearest point of a flat ellipse to points near its major vertices, where two feet lie close together: against
// a brute-force search at every size.
TEST(EverySize, FlatEllipsesFindTheNearestFootNearTheirVertices) {
  for (const Place& place : EveryPlace()) {
    SCOPED_TRACE(place.Name());
    // The point on the arc at angle 0.06 is its own foot; the scan used to stop at the foot near -0.04.
    const CEllipArc flat(place.Point(0, 0), place.Vector(1, 0), place.Vector(0, 0.02), -2, 2 * std::numbers::pi - 2);
    ZqGePoint3d onArc;
    ASSERT_EQ(flat.Evaluate(0.06, onArc), kGeoOk);
    ZqGePoint3d foot;
    double t = 0, distance = 0;
    ASSERT_EQ(flat.ProjectPoint(onArc, foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
    EXPECT_NEAR(t, 0.06, 1e-6 + place.Slack() / (0.02 * place.size));
    EXPECT_LE(distance, place.Slack());
    // An arc that ends at a full turn on the tip of its short axis, swept there a thousand times faster than the
    // axis is long: its end point is its own foot, not the opposite tip.
    const CEllipArc needle(place.Point(0, 0), place.Vector(0.001, 0), place.Vector(0.3, 1), 0.154,
                           2 * std::numbers::pi);
    ZqGePoint3d end;
    ASSERT_EQ(needle.Evaluate(needle.EndParam(), end), kGeoOk);
    ASSERT_EQ(needle.ProjectPoint(end, foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
    EXPECT_THAT(foot, IsNear(end, place.Slack()));
    EXPECT_LE(distance, place.Slack());
  }
  for (double ratio : {2.0, 5.0, 20.0, 50.0}) {
    SCOPED_TRACE(ratio);
    const CEllipArc ellipse(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 0, 0), ZqGeVector3d(0, 1 / ratio, 0), -2,
                            2 * std::numbers::pi - 2);
    // Points on a grid around the major vertex (1, 0), inside and outside, where a local maximum of the distance
    // shares a scan step with the nearest foot.
    for (int i = 0; i <= 20; ++i) {
      for (int j = -5; j <= 5; ++j) {
        const ZqGePoint3d q(0.9 + 0.01 * i, j * 0.008 / ratio, 0);
        ZqGePoint3d foot;
        double t = 0, distance = 0;
        ASSERT_EQ(ellipse.ProjectPoint(q, foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
        // Brute force: the nearest of dense samples, refined by golden section about the best.
        constexpr int kSamples = 40000;
        const auto distanceAt = [&](double a) { return std::hypot(std::cos(a) - q.x, std::sin(a) / ratio - q.y); };
        double best = distanceAt(0), bestAngle = 0;
        for (int k = 1; k < kSamples; ++k) {
          const double a = 2 * std::numbers::pi * k / kSamples;
          if (distanceAt(a) < best) {
            best = distanceAt(a);
            bestAngle = a;
          }
        }
        double lo = bestAngle - 2 * std::numbers::pi / kSamples, hi = bestAngle + 2 * std::numbers::pi / kSamples;
        for (int k = 0; k < 100; ++k) {
          const double x1 = hi - 0.618 * (hi - lo), x2 = lo + 0.618 * (hi - lo);
          if (distanceAt(x1) < distanceAt(x2))
            hi = x2;
          else
            lo = x1;
        }
        best = std::min(best, distanceAt(0.5 * (lo + hi)));
        EXPECT_NEAR(distance, best, 1e-12) << "at " << q.x << ", " << q.y;
      }
    }
  }
}

}  // namespace
