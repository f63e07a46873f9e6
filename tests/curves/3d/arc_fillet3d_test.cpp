// The fillet arc between two curves: tangent to both at the reported parameters, running the short way from the
// first curve to the second.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "curves/3d/GkGeCircArc3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLineSeg3d.h"
#include "support/GeMatchers.h"

namespace {

// A rigid motion into general position.
const GkGeMatrix3d kMotion =
    GkGeMatrix3d::translation({1.5, -2.0, 0.7}) * GkGeMatrix3d::rotation(0.9, {1.0, 2.0, -0.5}, {0.3, 0.1, -1.2});

// The expected values are worked out in the plane z = 0 and carried into general position here.
// The map is rigid, so radii, angles and parameters along a curve stay as computed and only points
// and directions need converting.
GkGePoint3d moved(GkGePoint3d p) { return p.transformBy(kMotion); }
// Directions and normals go through this one, since they must take the rotation without the
// translation.
GkGeVector3d turned(GkGeVector3d v) { return v.transformBy(kMotion); }

// The fillet starts on curve1 at param1, ends on curve2 at param2, touches both there and turns at most a half turn.
void expectFillet(const GkGeCircArc3d& fillet, const GkGeCurve3d& curve1, double param1, const GkGeCurve3d& curve2,
                  double param2, double radius) {
  EXPECT_NEAR(fillet.radius(), radius, 1e-12);
  EXPECT_THAT(fillet.startPoint(), IsNear(curve1.evalPoint(param1), 1e-9));
  EXPECT_THAT(fillet.endPoint(), IsNear(curve2.evalPoint(param2), 1e-9));
  EXPECT_LE(fillet.endAng() - fillet.startAng(), std::numbers::pi + 1e-12);
  GkArray<GkGeVector3d> d;
  // The length of the cross product over the product of both lengths is the sine of the angle
  // between the derivatives. Speed along either curve therefore cancels out, and opposite
  // directions count as tangent too.
  const auto tangentsAgree = [&](const GkGeCurve3d& curve, double param, double angle) {
    curve.evalPoint(param, 1, d);
    // This has to be a copy, because the next evalPoint writes the fillet's derivative into the
    // same array.
    const GkGeVector3d along = d[0];
    fillet.evalPoint(angle, 1, d);
    return along.crossProduct(d[0]).length() <= 1e-9 * along.length() * d[0].length();
  };
  EXPECT_TRUE(tangentsAgree(curve1, param1, fillet.startAng()));
  EXPECT_TRUE(tangentsAgree(curve2, param2, fillet.endAng()));
}

// Four circles of radius 1 touch both axes, centred at (1, 1), (-1, 1), (-1, -1) and (1, -1). The
// parameters passed in choose among them: 2 on x and 3 on y lead to (1, 1).
TEST(CircArc3dFillet, TwoCrossingLinesGiveAQuarterTowardsTheReferencePoints) {
  const GkGeLine3d xAxis(moved({0, 0, 0}), turned({1, 0, 0}));
  const GkGeLine3d yAxis(moved({0, 0, 0}), turned({0, 1, 0}));
  GkGeCircArc3d fillet(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
  double p1 = 2.0, p2 = 3.0;
  bool success = false;
  // p1 and p2 go in as reference points and come back as the tangent points, here (1, 0) and (0,
  // 1), both at parameter 1.
  fillet.arcImpl().setTangentToCurves(xAxis, yAxis, 1.0, p1, p2, success);
  ASSERT_TRUE(success);
  EXPECT_THAT(fillet.center(), IsNear(moved({1, 1, 0}), 1e-12));
  // The other way round between the same two points would be three quarters of a turn.
  EXPECT_NEAR(fillet.endAng() - fillet.startAng(), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(p1, 1.0, 1e-12);
  EXPECT_NEAR(p2, 1.0, 1e-12);
  expectFillet(fillet, xAxis, p1, yAxis, p2, 1.0);

  // Reference points on the negative side of the first line: the fillet moves there.
  p1 = -2.0;
  // Set again because the first call left its tangent parameter in it.
  p2 = 3.0;
  fillet.arcImpl().setTangentToCurves(xAxis, yAxis, 1.0, p1, p2, success);
  ASSERT_TRUE(success);
  EXPECT_THAT(fillet.center(), IsNear(moved({-1, 1, 0}), 1e-12));
  expectFillet(fillet, xAxis, p1, yAxis, p2, 1.0);
}

TEST(CircArc3dFillet, TwoArcsTakeTheirTangentPointsOnTheirOwnCircles) {
  const GkGeCircArc3d left(moved({0, 0, 0}), turned({0, 0, 1}), turned({1, 0, 0}), 2.0, 0.0, 2 * std::numbers::pi);
  const GkGeCircArc3d right(moved({1, 0, 0}), turned({0, 0, 1}), turned({1, 0, 0}), 2.0, 0.0, 2 * std::numbers::pi);
  GkGeCircArc3d fillet(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
  // Both references lie on the upper halves of their circles, which selects this centre over its
  // mirror image at (0.5, -sqrt(0.39)).
  double p1 = 1.0, p2 = 2.0;
  bool success = false;
  fillet.arcImpl().setTangentToCurves(left, right, 1.2, p1, p2, success);
  ASSERT_TRUE(success);
  // The centre lies 0.8 from both centres: (0.5, sqrt(0.39)); the tangent points 2 from them in its direction.
  const GkGePoint3d centre(0.5, std::sqrt(0.39), 0);
  EXPECT_THAT(fillet.center(), IsNear(moved(centre), 1e-12));
  // The circles start at angle 0 from the x axis, so a parameter is the polar angle about the
  // circle's own centre. For the right circle that is atan2(0.624, -0.5), about 2.246.
  EXPECT_NEAR(p1, std::atan2(centre.y, centre.x), 1e-12);  // 0.896
  EXPECT_NEAR(p2, std::atan2(centre.y, centre.x - 1), 1e-12);
  expectFillet(fillet, left, p1, right, p2, 1.2);
}

TEST(CircArc3dFillet, AnArcAndALineEitherWayRound) {
  const GkGeCircArc3d circle(moved({0, 0, 0}), turned({0, 0, 1}), turned({1, 0, 0}), 2.0, 0.0, 2 * std::numbers::pi);
  const GkGeLineSeg3d chord(moved({-3, -1, 0}), moved({3, -1, 0}));
  // Inside the circle above the chord: the centre 1.5 from the circle's, 0.5 above the chord, on the right.
  const GkGePoint3d centre(std::sqrt(2.0), -0.5, 0);
  GkGeCircArc3d fillet(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
  // On the circle 5.5 is about (1.42, -1.41), and 0.8 of the chord is x = -3 + 0.8 * 6 = 1.8. Both
  // are on the right, away from the mirrored solution at x = -sqrt(2).
  double onArc = 5.5, onChord = 0.8;
  bool success = false;
  fillet.arcImpl().setTangentToCurves(circle, chord, 0.5, onArc, onChord, success);
  ASSERT_TRUE(success);
  EXPECT_THAT(fillet.center(), IsNear(moved(centre), 1e-12));
  expectFillet(fillet, circle, onArc, chord, onChord, 0.5);

  onArc = 5.5;
  onChord = 0.8;
  // The parameters swap places together with the curves. The circle found is the same, but the
  // fillet must now start on the chord and end on the arc.
  fillet.arcImpl().setTangentToCurves(chord, circle, 0.5, onChord, onArc, success);
  ASSERT_TRUE(success);
  EXPECT_THAT(fillet.center(), IsNear(moved(centre), 1e-12));
  expectFillet(fillet, chord, onChord, circle, onArc, 0.5);
}

TEST(CircArc3dFillet, CurvesThatCannotTakeAFilletLeaveEverythingAlone) {
  const GkGeCircArc3d circle(GkGePoint3d(), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 2.0, 0.0,
                             2 * std::numbers::pi);
  const GkGeCircArc3d tilted(GkGePoint3d(1, 0, 0), GkGeVector3d(0, 1, 0), GkGeVector3d(1, 0, 0), 2.0, 0.0,
                             2 * std::numbers::pi);
  const GkGeLine3d outOfPlane(GkGePoint3d(0, 0, 0), GkGeVector3d(1, 0, 1));
  const GkGeLine3d parallelA(GkGePoint3d(0, 0, 0), GkGeVector3d(1, 0, 0));
  // A circle of radius 0.5 would fit between these lines, but its centre could be anywhere on y =
  // 0.5, so no single fillet exists. The directions differ in length, so they are parallel without
  // being equal.
  const GkGeLine3d parallelB(GkGePoint3d(0, 1, 0), GkGeVector3d(2, 0, 0));
  struct Case {
    const char* name;
    const GkGeCurve3d& a;
    const GkGeCurve3d& b;
  };
  for (const Case& c : {Case{"a line out of the arc's plane", circle, outOfPlane},
                        Case{"arcs in two planes", circle, tilted}, Case{"parallel lines", parallelA, parallelB}}) {
    SCOPED_TRACE(c.name);
    // Placed away from all the curves, so that any change to the arc shows in the comparison with
    // its copy.
    GkGeCircArc3d fillet(GkGePoint3d(7, 7, 7), GkGeVector3d(0, 0, 1), GkGeVector3d(1, 0, 0), 1.0, 0.0, 1.0);
    const GkGeCircArc3d before = fillet;
    double p1 = 0.3, p2 = 0.4;
    // Starts as true so that the call has to clear it.
    bool success = true;
    fillet.arcImpl().setTangentToCurves(c.a, c.b, 0.5, p1, p2, success);
    EXPECT_FALSE(success);
    EXPECT_TRUE(fillet.isEqualTo(before));
    // Compared exactly, because a failed call must not write to the parameters at all.
    EXPECT_EQ(p1, 0.3);
    EXPECT_EQ(p2, 0.4);
  }
}

}  // namespace
