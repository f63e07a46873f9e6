/*
 * Checks elliptical arcs against points computed straight from centre + a cos t + b sin t, so that
 * the class is not measured with its own arithmetic. Most tests draw ellipses from a generator
 * with a fixed seed, half of them with skewed axes, and compare evaluation, inversion, boxes,
 * areas, tangents and mappings with that formula or with dense sampling. Others use small figures
 * whose answers can be worked out by hand, including collapsed ones. Tolerances mostly follow the
 * size of the figure, since rounding errors grow with its coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "Arc3dTestSupport.h"
#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeCircArc3dImpl.h"
#include "curves/3d/GkGeEllipArc3d.h"
#include "curves/3d/GkGeEllipArc3dImpl.h"
#include "foundation/entity/GkGePlane.h"
#include "foundation/values/Box2dExtents.h"
#include "foundation/values/GkGeAngles.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

constexpr GkGeTol kTol{1e-10, 1e-10};

// An elliptical arc in general position, with its semi-axes (major and minor radius times their axes) kept so that
// points come from the formula, not from the class. Skewed arcs have axes that are not perpendicular, as a shear
// leaves them.
struct RandomEllipse {
  GkGePoint3d centre;
  GkGeVector3d a, b;  // the two semi-axes
  // Radians. The arc runs from start to start + sweep, and start may lie several turns away from
  // 0.
  double start, sweep;

  // Each semi-axis goes in twice, as a direction and through its length as a radius, so the arc
  // matches at() only if the constructor normalises the directions.
  GkGeEllipArc3dImpl make() const {
    return GkGeEllipArc3dImpl(centre, a, b, a.length(), b.length(), start, start + sweep);
  }
  GkGePoint3d at(double t) const { return centre + a * std::cos(t) + b * std::sin(t); }
  // The centre counts as well as the radii: adding a distant centre costs a small ellipse its low
  // digits.
  double size() const { return a.length() + b.length() + centre.asVector().length(); }
};

// The lean stays within 1.2 radians, short of a right angle, so the semi-axes never become
// parallel. The minor length is at most the major one. The sweep keeps at least 0.01 away from
// both zero and a full turn, so there is a gap outside every arc for tests to probe.
RandomEllipse randomEllipse(kvge_test::Generator& random, bool skewed) {
  const arc3d_test::Frame f = arc3d_test::randomFrame(random);
  const double major = LogUniform(random, 1e-3, 1e4);
  const double minor = major * LogUniform(random, 0.05, 1.0);
  const double lean = skewed ? Uniform(random, -1.2, 1.2) : 0.0;  // the angle of the minor axis off the normal one
  return {RandomPoint<GkGePoint3d>(random, 10 * major), f.u * major,
          (f.v * std::cos(lean) + f.u * std::sin(lean)) * minor, Uniform(random, -10.0, 10.0),
          Uniform(random, 0.01, kTwoPi - 0.01)};
}

TEST(EllipArc3d, ParametersComeBackAlsoOnSkewedAxes) {
  kvge_test::Generator random(71);
  for (const bool skewed : {false, true}) {
    SCOPED_TRACE(skewed ? "skewed axes" : "perpendicular axes");
    for (int i = 0; i < 300; ++i) {
      const RandomEllipse r = randomEllipse(random, skewed);
      const GkGeEllipArc3dImpl arc = r.make();
      const double eps = 1e-13 * r.size();
      const GkGeTol tol(1e-10, 100 * eps);
      for (const double f : {0.0, 0.3, 0.999, 1.0}) {
        const double t = r.start + f * r.sweep;
        const GkGePoint3d p = r.at(t);
        ASSERT_THAT(arc.evalPoint(t), IsNear(p, eps));
        // The parameter must come back in the arc's own turn: an arc starting at -9 wants values
        // from -9 on, not the principal angle. At f = 1 the end itself is expected, not the same
        // point a turn earlier.
        EXPECT_NEAR(arc.paramOf(p, kTol), t, 1e-8);
        EXPECT_TRUE(arc.isOn(p, tol));
        EXPECT_TRUE(arc.isOnWithinInterval(p, tol));
        EXPECT_FALSE(arc.isOn(p + arc.normal() * (1e-6 * r.a.length()), tol));
      }
      // A step of 0.005 before the start lands in the gap, which is at least 0.01 wide, so the
      // point is on the ellipse but beyond both ends of the arc.
      EXPECT_FALSE(arc.isOn(r.at(r.start - 0.005), GkGeTol(1e-10, 1e-8 * r.b.length())));
    }
  }
}

TEST(EllipArc3d, ShearedCircleKeepsItsPoints) {
  // The unit circle under x += y: the point (1, 1, 0) is the image of (0, 1, 0).
  GkGeEllipArc3dImpl circle;
  // The arguments are the images of the origin and of the three axes. The semi-axes become (1, 0,
  // 0) and (1, 1, 0), 45 degrees apart.
  circle.transformBy(arc3d_test::frameMap({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}));
  EXPECT_TRUE(circle.isOn(GkGePoint3d(1, 1, 0), kTol));
  // Projecting on each skewed semi-axis separately would give the coordinates 1 and 1, hence 45
  // degrees and the point (1.41, 0.71, 0). The right coordinates solve for both axes together: 0
  // and 1. The check goes through evalPoint because the map may renumber the parameters.
  EXPECT_THAT(circle.evalPoint(circle.paramOf(GkGePoint3d(1, 1, 0), kTol)), IsNear(GkGePoint3d(1, 1, 0), 1e-15));
  // A shear keeps areas: the whole figure still has the area of the unit disc.
  double area = 0;
  ASSERT_TRUE(circle.area(0.0, kTwoPi, area, kTol));
  // The area is pi times the length of the cross product of the semi-axes, here 1. The product of
  // their lengths would give 1.41 pi.
  EXPECT_NEAR(area, std::numbers::pi, 1e-14);
}

TEST(EllipArc3d, ParameterOfPointsBesideTheArc) {
  const GkGeEllipArc3dImpl quarter(GkGePoint3d(1, -2, 3), GkGeVector3d(0, 1, 1), GkGeVector3d(1, 0, 0), 3.0, 1.0, 0.0,
                                   std::numbers::pi / 2);
  auto at = [&](double t) { return quarter.evalPoint(t); };
  // Off the arc, the parameter continues from the nearer end. This point is 3.24 past the end but
  // only 1.47 before the start, so the answer is -1.47, below the range.
  EXPECT_NEAR(quarter.paramOf(at(3 * std::numbers::pi / 2 + 0.1), kTol), 3 * std::numbers::pi / 2 + 0.1 - kTwoPi,
              1e-12);
  EXPECT_NEAR(quarter.paramOf(at(std::numbers::pi / 2 + 0.1), kTol), std::numbers::pi / 2 + 0.1, 1e-12);
  // The centre, and any point straight above it, has no direction in the plane; the parameter is
  // then 0.
  EXPECT_EQ(quarter.paramOf(GkGePoint3d(1, -2, 3), kTol), 0.0);
  EXPECT_EQ(quarter.paramOf(GkGePoint3d(1, -2, 3) + quarter.normal() * 4.0, kTol), 0.0);
  // An arc far below angle 0: a point just past its end is beside the end, not a turn away.
  const GkGeEllipArc3dImpl far(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 2.0, 1.0, -5.0, -4.0);
  // The principal angle of this point is 2.38; a whole turn has to come off to reach -3.9.
  EXPECT_NEAR(far.paramOf(far.evalPoint(-3.9), kTol), -3.9, 1e-12);
  EXPECT_NEAR(far.paramOf(far.evalPoint(-5.1), kTol), -5.1, 1e-12);
  EXPECT_NEAR(far.paramOf(far.evalPoint(-4.5), kTol), -4.5, 1e-12);
}

TEST(EllipArc3d, TransformCommutesWithEvaluation) {
  kvge_test::Generator random(72);
  for (const auto& [name, matrix, similar] : arc3d_test::kindsOfMaps()) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 50; ++i) {
      const RandomEllipse r = randomEllipse(random, i % 2 == 1);
      GkGeEllipArc3dImpl image = r.make();
      image.transformBy(matrix);
      const double eps = 1e-11 * r.size() * 10;
      // An affine map moves the semi-axes but leaves the angle travelled alone, whatever it does
      // to lengths.
      EXPECT_NEAR(image.sweep(), r.sweep, 1e-12);
      EXPECT_GE(image.majorRadius(), image.minorRadius());
      for (const double f : {0.0, 0.4, 1.0}) {
        GkGePoint3d expected = r.at(r.start + f * r.sweep);
        expected.transformBy(matrix);
        // Parameters are counted from the image's own start, since exchanging the axes to keep the
        // major radius the larger shifts every angle.
        EXPECT_THAT(image.evalPoint(image.startAng() + f * r.sweep), IsNear(expected, eps));
        // The image inverts its own points although its axes are skewed.
        EXPECT_TRUE(image.isOn(expected, GkGeTol(1e-10, eps)));
      }
    }
  }
}

TEST(EllipArc3d, ScalingThatSwapsTheAxes) {
  GkGeEllipArc3dImpl e;
  e.transformBy(arc3d_test::frameMap({0, 0, 0}, {0.5, 0, 0}, {0, 2, 0}, {0, 0, 1}));
  // The point 0.5 cos t x + 2 sin t y becomes 2 cos u y + 0.5 sin u (-x) with u = t - pi/2. The
  // minor axis must be -x, not x, to keep the normal and the direction of travel.
  EXPECT_THAT(e.majorAxis(), IsNear(GkGeVector3d(0, 1, 0), 1e-15));
  EXPECT_THAT(e.minorAxis(), IsNear(GkGeVector3d(-1, 0, 0), 1e-15));
  EXPECT_EQ(e.majorRadius(), 2.0);
  EXPECT_EQ(e.minorRadius(), 0.5);
  // The old start 0 becomes -pi/2, which is brought up by a turn to 3 pi/2.
  EXPECT_NEAR(e.startAng(), 3 * std::numbers::pi / 2, 1e-15);
  EXPECT_EQ(e.sweep(), kTwoPi);
  // A map that collapses an axis leaves it zero, with no error.
  GkGeEllipArc3dImpl flat;
  flat.transformBy(arc3d_test::frameMap({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(flat.minorRadius(), 0.0);
  EXPECT_THAT(flat.evalPoint(1.0), IsNear(GkGePoint3d(std::cos(1.0), 0, 0), 1e-15));
  // Its lost coordinate counts as 0: points get the parameter of the nearer end of the segment, never NaN.
  EXPECT_EQ(flat.paramOf(GkGePoint3d(0.5, 0, 0), kTol), 0.0);
  EXPECT_NEAR(flat.paramOf(GkGePoint3d(-0.5, 0, 0), kTol), std::numbers::pi, 1e-15);
  EXPECT_TRUE(flat.isOn(GkGePoint3d(-1, 0, 0), kTol));
  EXPECT_TRUE(flat.isInside(GkGePoint3d(0.5, 0, 0), kTol));
}

TEST(EllipArc3d, ReversalKeepsThePoints) {
  kvge_test::Generator random(73);
  for (int i = 0; i < 100; ++i) {
    const RandomEllipse r = randomEllipse(random, i % 2 == 1);
    GkGeEllipArc3dImpl arc = r.make();
    const GkGeEllipArc3dImpl before = arc;
    arc.reverseParam();
    const double eps = 1e-12 * r.size();
    EXPECT_NEAR(arc.sweep(), before.sweep(), 1e-12);
    // Running the other way round the same figure turns the normal over.
    EXPECT_THAT(arc.normal(), IsNear(-before.normal(), 1e-12));
    for (const double f : {0.0, 0.2, 0.7, 1.0})
      EXPECT_THAT(arc.evalPoint(arc.startAng() + f * arc.sweep()),
                  IsNear(before.evalPoint(before.endAng() - f * before.sweep()), eps));
  }
}

// The box of `arc`, and the box of dense samples of it.
void boxes(const GkGeEllipArc3dImpl& arc, GkGePoint3d (&box)[2], GkGePoint3d (&seen)[2]) {
  // Both boxes start inverted, low corner above high, so that the first point taken in sets every
  // coordinate.
  box[0] = seen[0] = GkGePoint3d(1e20, 1e20, 1e20);
  box[1] = seen[1] = GkGePoint3d(-1e20, -1e20, -1e20);
  arc.orthoBox(box[0], box[1]);
  const int n = 20000;
  for (int k = 0; k <= n; ++k) extendMinMaxBox3d(seen[0], seen[1], arc.evalPoint(arc.startAng() + arc.sweep() * k / n));
}

TEST(EllipArc3d, BoxHoldsTheArcAndTouchesIt) {
  kvge_test::Generator random(74);
  for (int i = 0; i < 80; ++i) {
    RandomEllipse r = randomEllipse(random, i % 2 == 1);
    // randomEllipse stops short of a full turn, so whole ellipses, where every extreme is inside
    // the range, are put in here.
    if (i % 5 == 0) r.sweep = kTwoPi;
    GkGePoint3d box[2], seen[2];
    boxes(r.make(), box, seen);
    // Samples inside (within rounding), and every face reached within their chord error.
    EXPECT_TRUE(arc3d_test::boxContains(box[0], box[1], seen[0], 1e-12 * r.size()));
    EXPECT_TRUE(arc3d_test::boxContains(box[0], box[1], seen[1], 1e-12 * r.size()));
    // An oversized box fails here. Samples are at most 3.1e-4 radians apart, so one lies within
    // 1.6e-4 of each extreme and misses it by about 1.2e-8 of the amplitude, far below the
    // tolerance.
    EXPECT_THAT(seen[0], IsNear(box[0], 1e-6 * r.a.length()));
    EXPECT_THAT(seen[1], IsNear(box[1], 1e-6 * r.a.length()));
  }
}

TEST(EllipArc3d, BoxOfFlatEllipses) {
  struct Case {
    const char* name;
    GkGeVector3d major, minor;
    double majorRadius, minorRadius;
  };
  // With parallel axes the ellipse is a segment and has no normal to work from. Its reach is
  // sqrt(3 * 3 + 1 * 1) = 3.16 along (1, 2, 2), more than either radius.
  const Case cases[] = {
      {"parallel axes", {1, 2, 2}, {1, 2, 2}, 3.0, 1.0},
      {"opposite axes", {1, 2, 2}, {-1, -2, -2}, 3.0, 1.0},
      {"no minor radius", {0, 3, 4}, {1, 0, 0}, 2.0, 0.0},
      {"no major radius", {0, 3, 4}, {1, 0, 0}, 0.0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GkGeEllipArc3dImpl arc(GkGePoint3d(1, 2, 3), c.major, c.minor, c.majorRadius, c.minorRadius, 0.5, 2.0);
    GkGePoint3d box[2], seen[2];
    boxes(GkGeEllipArc3dImpl(GkGePoint3d(1, 2, 3), c.major, c.minor, c.majorRadius, c.minorRadius), box, seen);
    EXPECT_THAT(seen[0], IsNear(box[0], 1e-7));
    EXPECT_THAT(seen[1], IsNear(box[1], 1e-7));
    // The arc's own box holds its points.
    GkGePoint3d lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
    arc.orthoBox(lo, hi);
    for (double t = 0.5; t <= 2.0; t += 0.01) EXPECT_TRUE(arc3d_test::boxContains(lo, hi, arc.evalPoint(t), 1e-12));
  }
}

TEST(EllipArc3d, AreaBetweenThePieceAndItsChord) {
  kvge_test::Generator random(75);
  for (int i = 0; i < 40; ++i) {
    const RandomEllipse r = randomEllipse(random, i % 2 == 1);
    const GkGeEllipArc3dImpl arc = r.make();
    const double from = r.start, to = r.start + r.sweep;
    // The figure closed by the chord, as a fan of triangles from its first point.
    const int n = 4000;
    // The cross products are added as vectors and measured once at the end; half the length is the
    // area. Taking the first point as apex removes the centre from the sum.
    GkGeVector3d sum;
    for (int k = 1; k < n; ++k) {
      const GkGePoint3d p = r.at(from + (to - from) * k / n), q = r.at(from + (to - from) * (k + 1) / n);
      sum += (p - r.at(from)).crossProduct(q - r.at(from));
    }
    double area = 0;
    ASSERT_TRUE(arc.area(from, to, area, kTol));
    EXPECT_NEAR(area, sum.length() / 2, 1e-5 * area);
  }
  const GkGeEllipArc3dImpl e(GkGePoint3d(), GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), 2.0, 1.0);
  double area = 0;
  EXPECT_TRUE(e.area(0, kTwoPi, area, kTol));
  // The area is pi * 2 * 1, which only happens to equal a full turn.
  EXPECT_NEAR(area, kTwoPi, 1e-15);
  // A span of 7 is more than a turn (6.28) and is refused.
  EXPECT_FALSE(e.area(0, 7, area, kTol));
}

TEST(EllipArc3d, DerivativesMatchTheSemiAxes) {
  kvge_test::Generator random(76);
  const RandomEllipse r = randomEllipse(random, true);
  const GkGeEllipArc3dImpl arc = r.make();
  const double t = 0.8;
  GkArray<GkGeVector3d> d;
  arc.evalPoint(t, 4, d);
  ASSERT_EQ(d.length(), 4);
  const double c = std::cos(t), s = std::sin(t), eps = 1e-12 * r.size();
  // The array starts with the first derivative; the point is the return value. Each further
  // derivative advances the angle by a quarter turn, so the third is the negated first and the
  // fourth repeats a cos t + b sin t.
  EXPECT_THAT(d[0], IsNear(r.b * c - r.a * s, eps));
  EXPECT_THAT(d[1], IsNear(-(r.a * c) - r.b * s, eps));
  EXPECT_THAT(d[2], IsNear(r.a * s - r.b * c, eps));
  EXPECT_THAT(d[3], IsNear(r.a * c + r.b * s, eps));
  EXPECT_THAT(arc.tangentAtAngle(t), IsNear(d[0] / d[0].length(), 1e-15));
  GkArray<GkGeVector3d> untouched{GkGeVector3d(1, 2, 3)};
  arc.evalPoint(t, -1, untouched);
  // A negative derivative count leaves the caller's array as it was, neither cleared nor resized.
  EXPECT_EQ(untouched.length(), 1);
}

TEST(EllipArc3d, TangentParameters) {
  kvge_test::Generator random(77);
  for (int i = 0; i < 50; ++i) {
    const RandomEllipse r = randomEllipse(random, i % 2 == 1);
    const GkGeEllipArc3dImpl arc = r.make();
    const GkGeVector3d direction = arc3d_test::randomUnit(random);
    GkArray<double> params;
    // Zero means success, even when no tangent parameter falls inside the arc and the list stays
    // empty.
    ASSERT_EQ(arc.tangentParams(direction, params), 0);
    // Parallel to the direction's part in the plane, and inside the arc.
    const GkGeVector3d n = arc.normal();
    const GkGeVector3d inPlane = direction - n * direction.dotProduct(n);
    for (const double t : params) {
      // For unit vectors the length of the cross product is the sine of their angle, so a tangent
      // pointing the opposite way passes too.
      EXPECT_NEAR(arc.tangentAtAngle(t).crossProduct(inPlane / inPlane.length()).length(), 0.0, 1e-9);
      EXPECT_TRUE(arc.isOnWithinInterval(arc.evalPoint(t), GkGeTol(1e-10, 1e-9 * r.size())));
    }
    // A full ellipse has both.
    GkArray<double> both;
    GkGeEllipArc3dImpl(r.centre, r.a, r.b, r.a.length(), r.b.length()).tangentParams(direction, both);
    EXPECT_EQ(both.length(), 2);
    GkArray<double> none;
    // A direction along the normal has no part in the plane, so no tangent can be singled out.
    EXPECT_EQ(arc.tangentParams(n * 3.0, none), kGeSingularMatrix);
    EXPECT_EQ(none.length(), 0);
  }
}

TEST(EllipArc3d, Samples) {
  const GkGeEllipArc3dImpl unit;
  GkArray<GkGePoint3d> points;
  GkArray<double> params;
  unit.appendSamples(0, kTwoPi, 0, points, &params);
  // 32 steps with both ends included; on a closed figure the first point is therefore repeated as
  // the last.
  ASSERT_EQ(points.length(), 33);
  EXPECT_THAT(points.last(), IsNear(points[0], 1e-15));
  for (int k = 0; k < 33; ++k) EXPECT_THAT(points[k], IsNear(unit.evalPoint(params[k]), 1e-14));
  // Samples are appended, so the array has to be emptied between the calls.
  points.setLogicalLength(0);
  unit.appendSamples(1, 1, 0, points, nullptr);
  EXPECT_EQ(points.length(), 1);
  EXPECT_EQ(ErrorCodeOf([&] { unit.appendSamples(0, std::numeric_limits<double>::infinity(), 0, points, nullptr); }),
            kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([&] { unit.appendSamples(0, 1e12, 1e-9, points, nullptr); }), kGeInvalidInput);
  // A fuzzer's arc of 835,000 turns, which every query that samples the curve sampled in full for seconds; two
  // hundred turns at the finest step (a thousand a turn) are still sampled.
  EXPECT_EQ(ErrorCodeOf([&] { unit.appendSamples(26.5e6, 31.75e6, 1e-10, points, nullptr); }), kGeInvalidInput);
  // The refused calls added nothing: the single point from the empty range is still alone.
  EXPECT_EQ(points.length(), 1);
  unit.appendSamples(0, 200 * kTwoPi, 1e-10, points, nullptr);
  // 200 turns of 1000 steps make 200001 points, and the one already there comes on top. The slack
  // of 1 allows for rounding in the step count.
  EXPECT_NEAR(points.length(), 1 + 200001, 1);
  points.setLogicalLength(1);
  // The circle samples as its ellipse: points on the circle at its own angles.
  const GkGeCircArc3dImpl arc(GkGePoint3d(1, 2, 3), GkGeVector3d(1, 1, 1), GkGeVector3d(1, -1, 0), 2.0, 0.5, 3.0);
  GkArray<GkGePoint3d> arcPoints;
  GkArray<double> arcParams;
  arc.appendSamples(0.5, 3.0, 1e-3, arcPoints, &arcParams);
  ASSERT_GT(arcPoints.length(), 2);
  for (int k = 0; k < arcPoints.length(); ++k) EXPECT_THAT(arcPoints[k], IsNear(arc.evalPoint(arcParams[k]), 1e-14));
}

TEST(EllipArc3d, AnglesAndConstructors) {
  GkGeEllipArc3dImpl e;
  EXPECT_TRUE(e.isClosed(kTol));
  EXPECT_THAT(e.startPoint(), IsNear(GkGePoint3d(1, 0, 0), 0.0));
  EXPECT_THAT(e.normal(), IsNear(GkGeVector3d(0, 0, 1), 0.0));
  e.setAngles(1, -20);
  // An end below the start is raised by whole turns until it is not: -20 + 8 pi = 5.13, which less
  // the start 1 gives 4.13.
  EXPECT_NEAR(e.sweep(), 8 * std::numbers::pi - 21, 1e-13);
  e.setAngles(0, -1e300);  // far below: one step, not a loop per turn
  // Neighbouring doubles near 1e300 are far more than a turn apart, so no exact sweep can be asked
  // for, only one that is not negative.
  EXPECT_GE(e.sweep(), 0.0);
  const GkGeVector3d x(1, 0, 0), y(0, 1, 0);
  // The constructor exchanges angles given in falling order, where setAngles adds turns to the
  // end.
  const GkGeEllipArc3dImpl swapped(GkGePoint3d(), x, y, 2, 1, 3, 1);
  EXPECT_EQ(swapped.startAng(), 1.0);
  EXPECT_EQ(swapped.sweep(), 2.0);
  // The constructor is given no tolerance, yet a range as short as 1e-7 collapses to nothing.
  EXPECT_EQ(GkGeEllipArc3dImpl(GkGePoint3d(), x, y, 2, 1, 1, 1 + 1e-7).sweep(), 0.0);
  EXPECT_EQ(ErrorCodeOf([&] { e.setAxes(GkGeVector3d(), y); }), kGeInvalidInput);
  EXPECT_EQ(ErrorCodeOf([&] { e.setAngles(std::numeric_limits<double>::quiet_NaN(), 1); }), kGeInvalidInput);
  // From a circle: the same points at the same angles.
  const GkGeCircArc3dImpl arc(GkGePoint3d(1, 2, 3), GkGeVector3d(1, 1, 1), GkGeVector3d(1, -1, 0), 2.0, 0.5, 3.0);
  const GkGeEllipArc3dImpl ofArc(arc);
  for (const double t : {0.5, 1.0, 3.0}) EXPECT_THAT(ofArc.evalPoint(t), IsNear(arc.evalPoint(t), 1e-15));
  EXPECT_TRUE(ofArc.isCircular(kTol));
  EXPECT_FALSE(GkGeEllipArc3dImpl(GkGePoint3d(), x, y, 2, 1).isCircular(kTol));
}

TEST(EllipArc3d, InsideAndEquality) {
  const GkGeEllipArc3dImpl e(GkGePoint3d(1, 1, 1), GkGeVector3d(1, 1, 0), GkGeVector3d(0, 0, 1), 3.0, 1.0, 0, 1);
  const GkGeVector3d major = GkGeVector3d(1, 1, 0) / std::sqrt(2.0);
  EXPECT_TRUE(e.isInside(GkGePoint3d(1, 1, 1), kTol));
  EXPECT_TRUE(e.isInside(GkGePoint3d(1, 1, 1) + major * 2.9, kTol));  // outside the arc's range still counts
  EXPECT_FALSE(e.isInside(GkGePoint3d(1, 1, 1) + major * 3.1, kTol));
  // Without the sideways step the point would be inside, at 0.5 of a minor radius of 1, so only
  // the distance from the plane can reject it.
  EXPECT_FALSE(e.isInside(GkGePoint3d(1, 1, 1.5) + GkGeVector3d(1, -1, 0) * 0.1, kTol));  // off the plane
  GkGeEllipArc3dImpl other = e;
  EXPECT_TRUE(other.isEqualTo(e, kTol));
  // The sweep is still 1 and the ellipse the same; a shifted range alone makes arcs unequal.
  EXPECT_FALSE(other.setAngles(0.1, 1.1).isEqualTo(e, kTol));
  other = e;
  EXPECT_FALSE(other.setMinorRadius(1.01).isEqualTo(e, kTol));
}

TEST(EllipArc3d, PlaneExtremesAndHandles) {
  const GkGeEllipArc3d e(GkGePoint3d(1, 2, 3), GkGeVector3d(0, 0.6, 0.8), GkGeVector3d(1, 0, 0), 5.0, 2.0);
  GkGePlane plane;
  ASSERT_TRUE(e.isPlanar(plane));
  for (const double t : {0.0, 1.0, 4.0}) EXPECT_TRUE(plane.isOn(e.evalPoint(t)));
  // Along z the ellipse reaches centre +- 5 * 0.8, at the parameters 0 and pi.
  GkArray<double> params;
  ASSERT_EQ(e.ellipseImpl().extremeParams(GkGePlane(GkGePoint3d(), GkGeVector3d(0, 0, 1)), params), 0);
  ASSERT_EQ(params.length(), 2);
  // The absolute value accepts the top and the bottom in either order.
  for (const double t : params) EXPECT_NEAR(std::abs(e.evalPoint(t).z - 3), 4.0, 1e-14);
  GkGeBoundBlock3d block;
  e.ellipseImpl().orthoBoundBlock(block);
  GkGePoint3d lo, hi;
  block.getMinMaxPoints(lo, hi);
  // The half-widths are 2 along x, 5 * 0.6 = 3 along y and 5 * 0.8 = 4 along z, about the centre
  // (1, 2, 3).
  EXPECT_THAT(lo, IsNear(GkGePoint3d(-1, -1, -1), 1e-14));
  EXPECT_THAT(hi, IsNear(GkGePoint3d(3, 5, 7), 1e-14));
  // From a circle handle; assignment between ellipses keeps the object.
  const GkGeCircArc3d arc(GkGePoint3d(1, 2, 3), GkGeVector3d(1, 1, 1), GkGeVector3d(1, -1, 0), 2.0, 0.5, 3.0);
  GkGeEllipArc3d ofArc(arc);
  EXPECT_THAT(ofArc.evalPoint(1.0), IsNear(arc.evalPoint(1.0), 1e-15));
  const GkGeEntity3dImpl* kept = ofArc.impl();
  ofArc = e;
  // Assignment must write into the existing object, so a pointer taken before it stays valid and
  // sees the new ellipse.
  EXPECT_EQ(ofArc.impl(), kept);
  EXPECT_TRUE(ofArc.isEqualTo(e));
  EXPECT_THAT(ofArc.tangentAtAngle(0.0), IsNear(GkGeVector3d(1, 0, 0), 1e-15));
}

}  // namespace
