// The arcs seen along a direction: projection onto a plane, the projected intersection with a line, and the point
// nearest to a plane.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "foundation/entity/GkGePlane.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

const GkGeTol kTol;

// Normalising a point of a cube favours the directions of its corners, so this is not uniform over
// the sphere. The tests only need directions in general position.
GkGeVector3d randomUnit(kvge_test::Generator& random) {
  return GkGeVector3d(kvge_test::Uniform(random, -1, 1), kvge_test::Uniform(random, -1, 1),
                      kvge_test::Uniform(random, -1, 1))
      .normal(kTol);
}

// `point` moved along `direction` onto `plane`.
GkGePoint3d alongOnto(const GkGePoint3d& point, const GkGeVector3d& direction, const GkGePlane& plane) {
  const GkGeVector3d n = plane.normal();
  // Solves (point + t * direction - pointOnPlane) . n = 0 for t. For the plane z = 5, the point
  // (1, 0, 0) and the direction (0, 0, -1), t = 5 / -1 = -5, which gives (1, 0, 5). The sign and
  // length of the direction cancel out, but it must not be parallel to the plane.
  return point + direction * ((plane.pointOnPlane() - point).dotProduct(n) / direction.dotProduct(n));
}

TEST(EllipArc3dProject, TheDefaultEllipseSeenFromAbove) {
  const GkGeEllipArc3dImpl unit;
  // The caller owns the projected entity, hence the unique_ptr around it.
  const std::unique_ptr<GkGeEntity3d> image(
      unit.project(GkGePlane(GkGePoint3d(0, 0, 5), GkGeVector3d(0, 0, 1)), GkGeVector3d(0, 0, -1), kTol));
  // The cast below is valid only for this type, so a mismatch has to end the test here.
  ASSERT_EQ(image->type(), ZqGe::kEllipArc3d);
  const auto& ellipse = static_cast<const GkGeEllipArc3d&>(*image);
  EXPECT_THAT(ellipse.center(), IsNear(GkGePoint3d(0, 0, 5), 1e-15));
  // With equal radii any perpendicular pair would describe the same circle, so these two lines fix
  // which pair is returned. (0, 1, 0) x (-1, 0, 0) = (0, 0, 1), the normal of the plane.
  EXPECT_THAT(ellipse.majorAxis(), IsNear(GkGeVector3d(0, 1, 0), 1e-15));
  EXPECT_THAT(ellipse.minorAxis(), IsNear(GkGeVector3d(-1, 0, 0), 1e-15));
  EXPECT_DOUBLE_EQ(ellipse.majorRadius(), 1.0);
  EXPECT_DOUBLE_EQ(ellipse.minorRadius(), 1.0);
}

// The view along x lies in the plane of the circle, so the image collapses to a segment on x = 3
// that spans the arc's range of y: -1 to 1 for the whole circle, 0 to 1 for the quarter.
TEST(EllipArc3dProject, EdgeOnGivesTheSegmentOfTheExtremesWithinTheArc) {
  const GkGePlane atThree(GkGePoint3d(3, 0, 0), GkGeVector3d(1, 0, 0));
  const GkGeEllipArc3dImpl unit;
  std::unique_ptr<GkGeEntity3d> image(unit.project(atThree, GkGeVector3d(1, 0, 0), kTol));
  ASSERT_EQ(image->type(), ZqGe::kLineSeg3d);
  const auto& whole = static_cast<const GkGeLineSeg3d&>(*image);
  // Length and middle determine the segment without fixing which end comes first.
  EXPECT_NEAR(whole.startPoint().distanceTo(whole.endPoint()), 2.0, 1e-12);
  EXPECT_THAT(whole.midPoint(), IsNear(GkGePoint3d(3, 0, 0), 1e-12));

  const GkGeEllipArc3dImpl quarter(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 1, 1, 0,
                                   std::numbers::pi / 2);
  // This frees the first image, so the reference to the whole segment must not be used from here
  // on.
  image.reset(quarter.project(atThree, GkGeVector3d(1, 0, 0), kTol));
  ASSERT_EQ(image->type(), ZqGe::kLineSeg3d);
  const auto& piece = static_cast<const GkGeLineSeg3d&>(*image);
  EXPECT_THAT(piece.startPoint(), IsNear(GkGePoint3d(3, 0, 0), 1e-12));
  EXPECT_THAT(piece.endPoint(), IsNear(GkGePoint3d(3, 1, 0), 1e-12));

  // The direction z runs within the plane x = 3, so no point can reach it. The delete releases the
  // image should the call return one instead of raising the error.
  EXPECT_EQ(kvge_test::ErrorCodeOf([&] { delete unit.project(atThree, GkGeVector3d(0, 0, 1), kTol); }),
            kGeNoIntersection);
}

// Projecting along (1, 1, 1) takes a third of the coordinate sum off each coordinate: (1, 0, 0)
// goes to (2/3, -1/3, -1/3). The images of the two perpendicular radii are no longer
// perpendicular, so the image needs new axes and new angles that still begin and end at the
// projected ends.
TEST(EllipArc3dProject, AQuarterCircleOntoASlantedPlaneKeepsItsEnds) {
  const GkGeEllipArc3dImpl quarter(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 1, 1, 0,
                                   std::numbers::pi / 2);
  const std::unique_ptr<GkGeEntity3d> image(
      quarter.orthoProject(GkGePlane(GkGePoint3d(), GkGeVector3d(1, 1, 1)), kTol));
  ASSERT_EQ(image->type(), ZqGe::kEllipArc3d);
  const auto& arc = static_cast<const GkGeEllipArc3d&>(*image);
  EXPECT_THAT(arc.startPoint(), IsNear(GkGePoint3d(2.0 / 3, -1.0 / 3, -1.0 / 3), 1e-12));
  EXPECT_THAT(arc.endPoint(), IsNear(GkGePoint3d(-1.0 / 3, 2.0 / 3, -1.0 / 3), 1e-12));
}

TEST(EllipArc3dProject, InGeneralPositionEveryPointGoesToTheImage) {
  // The fixed seed makes every run go through the same trials.
  kvge_test::Generator random(91);
  for (int trial = 0; trial < 100; ++trial) {
    SCOPED_TRACE(trial);
    const GkGeVector3d major = randomUnit(random);
    const GkGeVector3d minor = major.crossProduct(randomUnit(random)).normal(kTol);
    const double start = kvge_test::Uniform(random, -3, 3);
    // The two radii are drawn independently, so the one passed first may well be the smaller.
    const GkGeEllipArc3dImpl arc(kvge_test::RandomPoint<GkGePoint3d>(random, 50.0), major, minor,
                                 kvge_test::LogUniform(random, 0.1, 10), kvge_test::LogUniform(random, 0.1, 10), start,
                                 start + kvge_test::Uniform(random, 0.2, 6.0));
    const GkGePlane plane(kvge_test::RandomPoint<GkGePoint3d>(random, 50.0), randomUnit(random));
    GkGeVector3d direction = randomUnit(random);
    // A direction nearly parallel to the plane would make the divisor in alongOnto tiny and
    // magnify rounding. One nearly in the arc's own plane would flatten the image towards a
    // segment.
    if (std::abs(direction.dotProduct(plane.normal())) < 0.2 || std::abs(direction.dotProduct(arc.normal())) < 0.2)
      continue;
    const std::unique_ptr<GkGeEntity3d> image(arc.project(plane, direction, kTol));
    ASSERT_EQ(image->type(), ZqGe::kEllipArc3d);
    const auto& ellipse = static_cast<const GkGeEllipArc3d&>(*image);
    EXPECT_THAT(ellipse.startPoint(), IsNear(alongOnto(arc.startPoint(), direction, plane), 1e-8));
    EXPECT_THAT(ellipse.endPoint(), IsNear(alongOnto(arc.endPoint(), direction, plane), 1e-8));
    for (const double f : {0.2, 0.5, 0.9}) {
      const GkGePoint3d seen = alongOnto(arc.evalPoint(start + f * arc.sweep()), direction, plane);
      // Only membership is checked, because equal steps of angle on the arc need not be equal
      // steps on its image.
      EXPECT_TRUE(ellipse.isOn(seen, GkGeTol(1e-8, 1e-8)));
    }
  }
}

TEST(Arc3dProjIntersect, SeenAlongADirectionTheLineCrossesTheCircleTwice) {
  kvge_test::Generator random(92);
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE(trial);
    // In a local frame: the circle of radius 2 in z = 0, the line above it along y through (1, 0, 5), seen along z.
    const GkGeMatrix3d frame = GkGeMatrix3d::translation(kvge_test::RandomPoint<GkGeVector3d>(random, 50.0)) *
                               GkGeMatrix3d::rotation(kvge_test::RandomAngle(random), randomUnit(random));
    const auto moved = [&](GkGePoint3d p) { return p.transformBy(frame); };
    const auto turned = [&](GkGeVector3d v) { return v.transformBy(frame); };
    // Built at the origin and then transformed, so the query runs on an arc that has been through
    // transformBy.
    GkGeCircArc3dImpl circle(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2.0, 0.0,
                             2 * std::numbers::pi);
    circle.transformBy(frame);
    // The same circle in elliptical form, so both classes must give the same answers.
    const GkGeEllipArc3dImpl ellipse(circle);
    const GkGeLine3d line(moved({1, 0, 5}), turned({0, 3, 0}));
    // Seen along z the line is x = 1, which meets the circle where y^2 = 2^2 - 1^2 = 3.
    const double y = std::sqrt(3.0);
    for (const GkGeCurve3dImpl* arc :
         {static_cast<const GkGeCurve3dImpl*>(&circle), static_cast<const GkGeCurve3dImpl*>(&ellipse)}) {
      int count = 0;
      GkGePoint3d onArc[2], onLine[2];
      const bool met = arc == &circle ? circle.projIntersectWith(line, turned({0, 0, 1}), count, onArc[0], onArc[1],
                                                                 onLine[0], onLine[1], kTol)
                                      : ellipse.projIntersectWith(line, turned({0, 0, 1}), count, onArc[0], onArc[1],
                                                                  onLine[0], onLine[1], kTol);
      ASSERT_TRUE(met);
      ASSERT_EQ(count, 2);
      // The order of the two crossings is left open. This finds the index of the one at positive
      // y, and the points on the line must then follow the same order.
      const int up = (onArc[0] - moved({1, y, 0})).length() < 1e-6 ? 0 : 1;
      EXPECT_THAT(onArc[up], IsNear(moved({1, y, 0}), 1e-9));
      EXPECT_THAT(onArc[1 - up], IsNear(moved({1, -y, 0}), 1e-9));
      EXPECT_THAT(onLine[up], IsNear(moved({1, y, 5}), 1e-9));
      EXPECT_THAT(onLine[1 - up], IsNear(moved({1, -y, 5}), 1e-9));

      // Seen edge-on the circle is a segment: false.
      EXPECT_FALSE(arc == &circle ? circle.projIntersectWith(line, turned({1, 0, 0}), count, onArc[0], onArc[1],
                                                             onLine[0], onLine[1], kTol)
                                  : ellipse.projIntersectWith(line, turned({1, 0, 0}), count, onArc[0], onArc[1],
                                                              onLine[0], onLine[1], kTol));
      // The count still held 2 from the call before, so a miss has to reset it.
      EXPECT_EQ(count, 0);
    }
  }
}

TEST(Arc3dClosestToPlane, MatchesADenseSearchOfTheArc) {
  const GkGeEllipArc3dImpl unit;
  GkGePoint3d onPlane;
  // The plane z = 2 is parallel to the circle, so every point is equally near. The tie must go to
  // the point (1, 0, 0), with no deviation allowed.
  EXPECT_THAT(
      unit.closestPointToPlanarEnt(GkGePlane(GkGePoint3d(0, 0, 2), GkGeVector3d(0, 0, 1)).planarImpl(), onPlane, kTol),
      IsNear(GkGePoint3d(1, 0, 0), 0.0));
  EXPECT_THAT(onPlane, IsNear(GkGePoint3d(1, 0, 2), 1e-15));

  kvge_test::Generator random(93);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    const GkGeVector3d normal = randomUnit(random);
    const GkGeVector3d ref = normal.perpVector().normal(kTol);
    const double start = kvge_test::Uniform(random, -3, 3);
    const double sweep = kvge_test::Uniform(random, 0.2, 6.2);
    const GkGeCircArc3dImpl arc(kvge_test::RandomPoint<GkGePoint3d>(random, 5.0), normal, ref,
                                kvge_test::LogUniform(random, 0.5, 5), start, start + sweep);
    // The second axis leans by 0.3 of the first, so the axes passed in are not at right angles.
    const GkGeEllipArc3dImpl ellipse(arc.center(), ref, normal.crossProduct(ref) + ref * 0.3,
                                     kvge_test::LogUniform(random, 0.5, 5), kvge_test::LogUniform(random, 0.5, 5),
                                     start, start + sweep);
    const GkGePlane plane(kvge_test::RandomPoint<GkGePoint3d>(random, 5.0), randomUnit(random));
    // The smallest distance over 20,001 evenly spaced parameters, both ends included. The absolute
    // value matters: where the arc crosses the plane, the signed minimum would be the farthest
    // point on the negative side.
    const auto bruteForce = [&](const GkGeCurve3dImpl& curve) {
      double best = 1e300;
      for (int i = 0; i <= 20000; ++i)
        best = std::min(best, std::abs(plane.signedDistanceTo(curve.evalPoint(start + sweep * i / 20000.0))));
      return best;
    };
    for (const GkGeCurve3dImpl* curve :
         {static_cast<const GkGeCurve3dImpl*>(&arc), static_cast<const GkGeCurve3dImpl*>(&ellipse)}) {
      const GkGePoint3d nearest = curve == &arc ? arc.closestPointToPlanarEnt(plane.planarImpl(), onPlane, kTol)
                                                : ellipse.closestPointToPlanarEnt(plane.planarImpl(), onPlane, kTol);
      // Without this check a point on the rest of the full curve, beyond the arc's ends, could
      // pass the bound below by being nearer to the plane.
      EXPECT_TRUE(curve->isOn(nearest, GkGeTol(1e-9, 1e-9)));
      // One-sided, since an exact answer may fall between two samples and be nearer than either of
      // them.
      EXPECT_LE(std::abs(plane.signedDistanceTo(nearest)), bruteForce(*curve) + 1e-9);
      EXPECT_NEAR(plane.signedDistanceTo(onPlane), 0.0, 1e-9);
      // Together with the check above, this makes onPlane the foot of the perpendicular from the
      // nearest point, as any other point of the plane is farther away.
      EXPECT_NEAR(onPlane.distanceTo(nearest), std::abs(plane.signedDistanceTo(nearest)), 1e-9);
    }
  }
}

}  // namespace
