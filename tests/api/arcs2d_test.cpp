// Exported 2D circular and elliptical arcs through the shared library: the arc from two points and a bulge against
// its closed form, crossings with lines and arcs, transforms, and bad input.

#include <KvGe/GkError.h>
#include <KvGe/ZqGeCircArc2d.h>
#include <KvGe/ZqGeEllipArc2d.h>
#include <KvGe/ZqGeEntity2dImp.h>
#include <KvGe/ZqGeLine2d.h>
#include <KvGe/ZqGeLineSeg2d.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePolyline2d.h>
#include <KvGe/ZqGeRay2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "support/GeMatchers.h"
#include "support/Random.h"

using kvge_test::IsNear;
using std::numbers::pi;

namespace {

// The z component of the 3D cross product: positive when b lies counter-clockwise of a, and zero
// when they are parallel. With a unit b, its absolute value is the distance of the tip of a from
// the line along b, which the line test relies on.
double cross(const ZqGeVector2d& a, const ZqGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// The point comes by value, so the transform works on a copy and the arc points that callers pass
// in stay as they were.
ZqGePoint2d mapped(const ZqGeMatrix2d& m, ZqGePoint2d p) { return p.transformBy(m); }

// A zero vector would divide by zero, so callers pass the difference of two distinct points.
ZqGeVector2d unit(const ZqGeVector2d& v) { return v / v.length(); }

// The point of `arc` at `angle`, a public angle: measured from the reference vector in the arc's own direction.
ZqGePoint2d pointAtAngle(const ZqGeCircArc2d& arc, double angle) {
  // The public angle grows in the arc's own direction, so a clockwise arc needs the opposite
  // rotation. With reference (1, 0), radius 2 and angle pi / 2, a counter-clockwise arc gives
  // centre + (0, 2) and a clockwise one centre + (0, -2).
  ZqGeVector2d radius = arc.refVec() * arc.radius();
  return arc.center() + radius.rotateBy(arc.isClockWise() ? -angle : angle);
}

// Both angles are measured in the arc's own direction, so their mean lies on the arc itself and
// not on the rest of the circle, whichever way the arc runs.
ZqGePoint2d arcMiddle(const ZqGeCircArc2d& arc) { return pointAtAngle(arc, (arc.startAng() + arc.endAng()) / 2); }

// A linear entity over a polyline holder: nothing straight to read.
class PolylineHolder : public ZqGeLinearEnt2d {
 public:
  // The C++ type says linear entity while the implementation object says polyline, so the type
  // system lets it into calls that take a line and only the kind held inside can tell them
  // otherwise.
  PolylineHolder() : ZqGeLinearEnt2d(std::make_unique<ZqGeEntity2dImp>(ZqGe::kPolyline2d)) {}
};

// The crossings of two whole circles, the one on the left of the way from centre 1 to centre 2 first; none for
// separate, nested or concentric circles.
std::vector<ZqGePoint2d> circleCrossings(ZqGePoint2d c1, double r1, ZqGePoint2d c2, double r2) {
  // The common points lie on a chord perpendicular to the line of centres; the result is the foot
  // of that chord, moved half its length to either side.
  const ZqGeVector2d between = c2 - c1;
  const double d = between.length();
  // The test for d == 0 also guards the divisions by d below; it turns away equal circles as well,
  // which share all their points and have no separate crossings.
  if (d == 0 || d > r1 + r2 || d < std::fabs(r1 - r2)) return {};
  // Subtracting the two circle equations gives a, the signed distance from c1 to the chord along
  // the line of centres. For r1 = r2 = 1 and d = 1, a is 0.5 and h is sqrt(0.75), about 0.87.
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  // Near tangency rounding can push the difference just below zero, and the square root would then
  // be NaN. At exact tangency h is 0 and the same point comes back twice, so callers skip such
  // draws.
  const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const ZqGeVector2d u = between / d;
  return {c1 + u * a + u.perpVector() * h, c1 + u * a - u.perpVector() * h};
}

// Builds the expected arc from the sagitta alone, so that both readings of the bulge argument are
// held to the same formulas.
TEST(CircArc2dFromBulge, AgreesWithTheClosedForm) {
  // A fixed seed makes the draws repeat from run to run, so the case number in a failure trace is
  // enough to find the same input again.
  kvge_test::Generator random(41);
  for (int i = 0; i < 1000; ++i) {
    const double size = LogUniform(random, 1e-3, 1e4);
    const auto start = RandomPoint<ZqGePoint2d>(random, size), end = RandomPoint<ZqGePoint2d>(random, size);
    const double magnitude = LogUniform(random, 1e-3, 1e3);
    const bool asHeight = i % 2 == 1;
    const double chord = start.distanceTo(end);
    // As a height, the bulge is the sagitta itself; as a bulge, tan(sweep / 4), whose sagitta is bulge * chord / 2.
    const double bulge = (i % 4 < 2 ? 1 : -1) * magnitude * (asHeight ? chord : 1.0);
    // The sagitta keeps the sign of the bulge, which later puts the middle on the correct side;
    // sweep and radius use its absolute value.
    const double sagitta = asHeight ? bulge : bulge * chord / 2;
    // For chord 2 and bulge 1 the sagitta is 1, the sweep 4 * atan(1) = pi and the radius (1 + 1)
    // / 2 = 1: a half circle. The sweep stays below a full turn however large the bulge.
    const double sweep = 4 * std::atan(2 * std::fabs(sagitta) / chord);
    const double radius = (chord * chord / 4 + sagitta * sagitta) / (2 * std::fabs(sagitta));
    // A positive bulge turns counter-clockwise, so the arc bulges to the right of the way from start to end.
    const ZqGeVector2d right = -unit(end - start).perpVector();
    const ZqGePoint2d middle = start + (end - start) / 2.0 + right * sagitta;
    // The radius belongs in the tolerance because a flat arc's centre lies far away: a bulge of
    // 1e-3 gives a radius of about 250 chords, and points computed from that centre carry its
    // rounding.
    const double tol = 1e-9 * (size + radius);

    const ZqGeCircArc2d arc(start, end, bulge, asHeight);
    SCOPED_TRACE(testing::Message() << "case " << i << ", bulge " << bulge << (asHeight ? " as height" : ""));
    EXPECT_EQ(arc.isClockWise(), bulge < 0);
    EXPECT_NEAR(arc.radius(), radius, 1e-9 * radius);
    EXPECT_NEAR(arc.endAng() - arc.startAng(), sweep, 1e-9);
    EXPECT_THAT(arc.startPoint(), IsNear(start, tol));
    EXPECT_THAT(arc.endPoint(), IsNear(end, tol));
    // The ends and the radius alone would also fit the arc on the other side of the chord; the
    // middle point tells them apart.
    EXPECT_THAT(arcMiddle(arc), IsNear(middle, tol));
  }
}

// Ends closer than the kernel's threshold leave no chord to build on, so the end is replaced by a
// point offset by 1e-9 in both x and y.
TEST(CircArc2dFromBulge, CoincidentEndsAreNudgedApart) {
  const ZqGePoint2d start(3, -2);
  for (double gap : {0.0, 1e-12, 5e-11, 9e-11}) {
    SCOPED_TRACE(gap);
    const ZqGeCircArc2d arc(start, start + ZqGeVector2d(gap, 0), 1.0, false);
    EXPECT_THAT(arc.startPoint(), IsNear(start, 1e-14));
    // The offset counts from the start and not from the end passed in: with a gap of 9e-11 the
    // end's x is 3 + 1e-9, not 3 + 1.09e-9, and the tolerance is fine enough to see the
    // difference.
    EXPECT_THAT(arc.endPoint(), IsNear(start + ZqGeVector2d(1e-9, 1e-9), 1e-14));
  }
  // Ends the kernel tells apart keep their place.
  const ZqGePoint2d apart = start + ZqGeVector2d(3e-10, 0);
  EXPECT_THAT(ZqGeCircArc2d(start, apart, 1.0, false).endPoint(), IsNear(apart, 1e-14));
}

// Bulges of magnitude up to 1e-9 are taken as +1e-9, whatever their sign, and a diagnostic naming
// both ends goes to stderr; 2e-9 lies just above the limit and is used as given.
TEST(CircArc2dFromBulge, AFlatBulgeBecomesTheLeastBulgeAndIsNoted) {
  const ZqGePoint2d start(0, 0), end(1, 0);
  for (const double bulge : {0.0, 1e-10, -1e-10, 2e-9}) {
    SCOPED_TRACE(bulge);
    const bool flat = std::fabs(bulge) <= 1e-9;
    const double taken = flat ? 1e-9 : bulge;
    // Capture surrounds the constructor alone, so the text examined below can only come from
    // building this arc.
    testing::internal::CaptureStderr();
    const ZqGeCircArc2d arc(start, end, bulge, false);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    // Comparing the search result with flat checks both ways: the message must appear for a flat
    // bulge and must be absent for 2e-9.
    EXPECT_EQ(diagnostics.find("开始点:0.000000,0.000000,结束点:1.000000,0.000000") != std::string::npos, flat)
        << diagnostics;
    // Holds for the input -1e-10 too, because the value put in its place is positive.
    EXPECT_FALSE(arc.isClockWise());
    // For a chord of 1 the radius is (1 + b * b) / (4 * b), which is 2.5e8 for b = 1e-9. The
    // tolerance is then 1000, about 4e-6 of the radius.
    EXPECT_NEAR(arc.radius(), (1 + taken * taken) / (4 * taken), 1e-6 / taken);
    // Doubles near 2.5e8 are about 3e-8 apart, so an end computed from so distant a centre cannot
    // be held to the tight tolerances used elsewhere.
    EXPECT_THAT(arc.endPoint(), IsNear(end, 1e-6));
  }
}

// The middle point decides the direction: the same three points taken in reverse order must give
// the same circle run clockwise.
TEST(CircArc2d, ThroughThreePointsOfACircle) {
  const ZqGePoint2d centre(2, -1);
  const double r = 3;
  const auto at = [&](double a) { return centre + ZqGeVector2d(std::cos(a), std::sin(a)) * r; };
  const ZqGeCircArc2d ccw(at(0.3), at(1.5), at(2.9));
  EXPECT_THAT(ccw.center(), IsNear(centre, 1e-12));
  EXPECT_NEAR(ccw.radius(), r, 1e-12);
  EXPECT_FALSE(ccw.isClockWise());
  EXPECT_NEAR(ccw.endAng() - ccw.startAng(), 2.6, 1e-12);
  EXPECT_THAT(ccw.startPoint(), IsNear(at(0.3), 1e-12));
  EXPECT_THAT(ccw.endPoint(), IsNear(at(2.9), 1e-12));
  const ZqGeCircArc2d cw(at(2.9), at(1.5), at(0.3));
  EXPECT_TRUE(cw.isClockWise());
  EXPECT_THAT(cw.endPoint(), IsNear(at(0.3), 1e-12));
}

TEST(CircArc2d, CrossingsWithLinesLieOnBoth) {
  kvge_test::Generator random(42);
  for (int i = 0; i < 1000; ++i) {
    const double size = LogUniform(random, 1e-2, 1e3);
    const auto centre = RandomPoint<ZqGePoint2d>(random, size);
    const double r = size * Uniform(random, 0.1, 1.0);
    const auto through = RandomPoint<ZqGePoint2d>(random, size);
    const ZqGeVector2d along = ZqGeVector2d(1, 0).rotateBy(RandomAngle(random));
    // The direction is a unit vector, so this is the distance from the centre to the line, and
    // comparing it with the radius gives the number of crossings.
    const double distance = std::fabs(cross(centre - through, along));
    // Close to tangency rounding would decide between zero, one and two crossings, so these draws
    // are left out.
    if (std::fabs(distance - r) < 1e-6 * r) continue;
    const int expected = distance < r ? 2 : 0;

    const ZqGeCircArc2d circle(centre, r);
    // Starting from -1 shows up a call that never writes the count, which a start of 0 would let
    // pass as no crossings.
    int count = -1;
    ZqGePoint2d p1, p2;
    const bool found = circle.intersectWith(ZqGeLine2d(through, through + along), count, p1, p2);
    ASSERT_EQ(count, expected) << i;
    EXPECT_EQ(found, expected > 0);
    for (const ZqGePoint2d& p : {p1, p2}) {
      // Without a crossing p1 and p2 hold no result, so there is nothing to check on them.
      if (!found) break;
      EXPECT_NEAR(p.distanceTo(centre), r, 1e-9 * size);
      EXPECT_NEAR(cross(p - through, along), 0.0, 1e-9 * size);
    }
    if (found) {
      // One crossing reported twice would satisfy both checks above, so the two points must also
      // differ.
      EXPECT_GT(p1.distanceTo(p2), 0.0);
    }
  }
}

TEST(CircArc2d, TangentsAndArcEndsCountOnce) {
  const double kHalfRoot = std::sqrt(0.5);
  // Covers only the quarter from (1, 0) to (0, 1). The lines through its start, end and middle
  // meet the whole circle twice, and the second point, such as (-1, 0), must not be counted.
  const ZqGeCircArc2d quarter(ZqGePoint2d(0, 0), 1.0, 0.0, pi / 2, ZqGeVector2d(1, 0), false);
  const struct {
    const char* name;
    ZqGeLineSeg2d segment;
    ZqGePoint2d expected;
  } cases[] = {
      {"tangent", ZqGeLineSeg2d(ZqGePoint2d(kHalfRoot - 1, kHalfRoot + 1), ZqGePoint2d(kHalfRoot + 1, kHalfRoot - 1)),
       ZqGePoint2d(kHalfRoot, kHalfRoot)},
      {"through the start", ZqGeLineSeg2d(ZqGePoint2d(-2, 0), ZqGePoint2d(2, 0)), ZqGePoint2d(1, 0)},
      {"through the end", ZqGeLineSeg2d(ZqGePoint2d(0, -2), ZqGePoint2d(0, 2)), ZqGePoint2d(0, 1)},
      {"ending on the arc", ZqGeLineSeg2d(ZqGePoint2d(0, 0), ZqGePoint2d(0.6, 0.8)), ZqGePoint2d(0.6, 0.8)},
      {"across the middle", ZqGeLineSeg2d(ZqGePoint2d(-2, -2), ZqGePoint2d(2, 2)), ZqGePoint2d(kHalfRoot, kHalfRoot)},
  };
  for (const auto& [name, segment, expected] : cases) {
    SCOPED_TRACE(name);
    int count = -1;
    ZqGePoint2d p1, p2;
    EXPECT_TRUE(quarter.intersectWith(segment, count, p1, p2));
    ASSERT_EQ(count, 1);
    EXPECT_THAT(p1, IsNear(expected, 1e-12));
  }
}

TEST(CircArc2d, APolylineGivesNoCrossings) {
  const ZqGeCircArc2d circle(ZqGePoint2d(0, 0), 1.0);
  ZqArray<ZqGePoint2d> vertices;  // a diameter, which a straight entity would cross the circle along
  vertices.append(ZqGePoint2d(-2, 0));
  vertices.append(ZqGePoint2d(2, 0));
  const ZqGePolyline2d polyline(vertices);
  const PolylineHolder holder;
  // The casts give both pointers one type, without which the braced list could not be deduced.
  for (const ZqGeLinearEnt2d* other :
       {static_cast<const ZqGeLinearEnt2d*>(&polyline), static_cast<const ZqGeLinearEnt2d*>(&holder)}) {
    int count = -1;
    // Recognisable starting values: the zero tolerance below then proves that the call left both
    // points untouched.
    ZqGePoint2d p1(4, 4), p2(5, 5);
    EXPECT_FALSE(circle.intersectWith(*other, count, p1, p2));
    EXPECT_EQ(count, 0);
    EXPECT_THAT(p1, IsNear(ZqGePoint2d(4, 4), 0.0));
    EXPECT_THAT(p2, IsNear(ZqGePoint2d(5, 5), 0.0));
  }
}

TEST(CircArc2d, CrossingsOfWholeCirclesAgreeWithTheClosedForm) {
  kvge_test::Generator random(43);
  int crossed = 0;
  for (int i = 0; i < 1000; ++i) {
    const double size = LogUniform(random, 1e-2, 1e3);
    const auto c1 = RandomPoint<ZqGePoint2d>(random, size), c2 = RandomPoint<ZqGePoint2d>(random, size);
    // Radii from 0.1 to 2 times the size make separate, nested and crossing circles all likely.
    const double r1 = size * Uniform(random, 0.1, 2.0), r2 = size * Uniform(random, 0.1, 2.0);
    const double d = c1.distanceTo(c2);
    // Leaves out both tangencies, from outside at r1 + r2 and from inside at |r1 - r2|, where
    // rounding would settle the count.
    if (std::fabs(d - (r1 + r2)) < 1e-6 * size || std::fabs(d - std::fabs(r1 - r2)) < 1e-6 * size) continue;
    // The order is checked as well as the places: p1 must be the crossing on the left of the way
    // from the first centre to the second, p2 the one on the right.
    const std::vector<ZqGePoint2d> expected = circleCrossings(c1, r1, c2, r2);
    int count = -1;
    ZqGePoint2d p1, p2;
    const bool found = ZqGeCircArc2d(c1, r1).intersectWith(ZqGeCircArc2d(c2, r2), count, p1, p2);
    ASSERT_EQ(count, static_cast<int>(expected.size())) << i;
    EXPECT_EQ(found, !expected.empty());
    if (!found) continue;
    ++crossed;
    // The closed form's accuracy falls as the circles near tangency; 1e-6 of their size holds for these draws.
    EXPECT_THAT(p1, IsNear(expected[0], 1e-6 * size));
    EXPECT_THAT(p2, IsNear(expected[1], 1e-6 * size));
  }
  // Keeps the test from passing on draws that hardly ever cross, since the point checks are
  // skipped for those.
  EXPECT_GT(crossed, 200);
}

TEST(CircArc2d, ArcsOverTheSamePointsEitherWayRoundCrossAlike) {
  kvge_test::Generator random(44);
  for (int i = 0; i < 300; ++i) {
    const ZqGePoint2d centre(Uniform(random, -1, 1), Uniform(random, -1, 1));
    const ZqGeVector2d ref = ZqGeVector2d(1, 0).rotateBy(RandomAngle(random));
    // The span stays 0.3 away from both nothing and a full turn, so neither the arc nor its gap
    // becomes tiny.
    const double from = Uniform(random, 0, 2 * pi), span = Uniform(random, 0.3, 2 * pi - 0.3);
    // Counter-clockwise from `from` over `span`, and clockwise from the far end back.
    const ZqGeCircArc2d ccw(centre, 2.0, from, from + span, ref, false);
    // Clockwise angles count the other way from the same reference, so counter-clockwise angle a
    // becomes 2 * pi - a. With from = 1 and span = 2, this arc goes from 2 * pi - 3 to 2 * pi - 1,
    // starting where the other ends.
    const ZqGeCircArc2d cw(centre, 2.0, 2 * pi - (from + span), 2 * pi - from, ref, true);
    ASSERT_THAT(cw.startPoint(), IsNear(ccw.endPoint(), 1e-12));
    ASSERT_THAT(cw.endPoint(), IsNear(ccw.startPoint(), 1e-12));

    const ZqGeCircArc2d third(ZqGePoint2d(Uniform(random, -2, 2), Uniform(random, -2, 2)), Uniform(random, 1, 3));
    std::vector<ZqGePoint2d> expected;  // the whole circles' crossings that lie on the arc
    for (const ZqGePoint2d& p : circleCrossings(centre, 2.0, third.center(), third.radius())) {
      const ZqGeVector2d v = p - centre;
      // Measures the crossing counter-clockwise from the arc's start, in [0, 2 * pi). The atan2
      // result is at least -pi and from is below 2 * pi, so adding 8 * pi keeps the argument
      // positive; fmod would otherwise return a negative remainder.
      const double angle = std::fmod(std::atan2(cross(ref, v), ref.dotProduct(v)) - from + 8 * pi, 2 * pi);
      if (std::fabs(angle) < 1e-6 || std::fabs(angle - span) < 1e-6 || std::fabs(angle - 2 * pi) < 1e-6) continue;
      if (angle < span) expected.push_back(p);
    }
    for (const ZqGeCircArc2d* arc : {&ccw, &cw}) {
      int count = -1;
      ZqGePoint2d p1, p2;
      arc->intersectWith(third, count, p1, p2);
      std::vector<ZqGePoint2d> found;
      if (count > 0) found.push_back(p1);
      if (count > 1) found.push_back(p2);
      ASSERT_EQ(found.size(), expected.size()) << i << (arc == &cw ? " clockwise" : " counter-clockwise");
      for (const ZqGePoint2d& p : found) {
        // Matches each point with any expected one, since the order of the crossings is not under
        // test here.
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const ZqGePoint2d& q) {
          return p.distanceTo(q) < 1e-8;
        })) << i;
      }
    }
  }
}

TEST(CircArc2d, ArcsThatDoNotMeetLeaveThePointsAlone) {
  const ZqGeCircArc2d circle(ZqGePoint2d(0, 0), 1.0);
  // In turn a concentric, a separate and a nested circle, then an arc whose circle does cross:
  // seen from its centre (1, 0) the crossings lie at 120 and 240 degrees, while the quarter stops
  // at 90.
  const ZqGeCircArc2d others[] = {ZqGeCircArc2d(ZqGePoint2d(0, 0), 2.0), ZqGeCircArc2d(ZqGePoint2d(5, 0), 1.0),
                                  ZqGeCircArc2d(ZqGePoint2d(0.1, 0), 0.2),
                                  // The circles cross at (0.5, +-0.87), beyond the ends of this quarter
                                  ZqGeCircArc2d(ZqGePoint2d(1, 0), 1.0, 0.0, pi / 2, ZqGeVector2d(1, 0), false)};
  for (const ZqGeCircArc2d& other : others) {
    int count = -1;
    ZqGePoint2d p1(7, 7), p2(8, 8);
    EXPECT_FALSE(circle.intersectWith(other, count, p1, p2));
    EXPECT_EQ(count, 0);
    EXPECT_THAT(p1, IsNear(ZqGePoint2d(7, 7), 0.0));
    EXPECT_THAT(p2, IsNear(ZqGePoint2d(8, 8), 0.0));
  }
}

// Maps that keep a circle a circle. The shear is left for the ellipse test, which adds it to its
// own copy of the list; the mirror is the one entry that reverses orientation.
const struct NamedMap {
  const char* name;
  ZqGeMatrix2d matrix;
} kSimilarities[] = {
    {"rotation", ZqGeMatrix2d::rotation(2.1, ZqGePoint2d(-1, 3))},
    {"translation", ZqGeMatrix2d::translation(ZqGeVector2d(4, -0.5))},
    {"scaling", ZqGeMatrix2d::scaling(0.4, ZqGePoint2d(2, 2))},
    {"mirror", ZqGeMatrix2d::mirroring(ZqGeLine2d(ZqGePoint2d(0, 1), ZqGePoint2d(1, 3)))},
};

TEST(CircArc2d, TransformingCommutesWithItsPoints) {
  for (const bool clockwise : {false, true}) {
    const ZqGeCircArc2d arc(ZqGePoint2d(1, 2), 1.5, 0.4, 2.2, ZqGeVector2d(1, 1), clockwise);
    for (const auto& [name, matrix] : kSimilarities) {
      SCOPED_TRACE(testing::Message() << name << (clockwise ? ", clockwise" : ""));
      ZqGeCircArc2d image(arc);
      EXPECT_EQ(&image.transformBy(matrix), &image);
      EXPECT_THAT(image.center(), IsNear(mapped(matrix, arc.center()), 1e-12));
      EXPECT_THAT(image.startPoint(), IsNear(mapped(matrix, arc.startPoint()), 1e-12));
      EXPECT_THAT(image.endPoint(), IsNear(mapped(matrix, arc.endPoint()), 1e-12));
      // A mirror that failed to reverse the arc's direction could keep both ends and still give
      // the complementary arc; the middle point shows that.
      EXPECT_THAT(arcMiddle(image), IsNear(mapped(matrix, arcMiddle(arc)), 1e-12));
    }
  }
}

// The curve queries see an arc through the angle of its reference direction, which the arc keeps beside the direction:
// however an arc got its reference, built or moved, turned, scaled and mirrored, at any size, the queries' ends and
// first point are the arc's own ends (a clockwise arc runs the other way round in the queries).
TEST(CircArc2d, QueriesFollowTheReferenceDirectionHoweverItWasSet) {
  // One arc for each way of getting a reference: given explicitly for either direction, derived
  // from three points, and derived from a clockwise bulge.
  const ZqGeCircArc2d made[] = {
      ZqGeCircArc2d(ZqGePoint2d(1, 2), 1.5, 0.4, 2.2, ZqGeVector2d(-1, 1), false),
      ZqGeCircArc2d(ZqGePoint2d(1, 2), 1.5, 0.4, 2.2, ZqGeVector2d(1, -3), true),
      ZqGeCircArc2d(ZqGePoint2d(3, 0), ZqGePoint2d(0, 3), ZqGePoint2d(-3, 0)),
      ZqGeCircArc2d(ZqGePoint2d(2, -1), ZqGePoint2d(-1, 1), -0.7, false),
  };
  for (const double size : {1e-6, 1.0, 1e6}) {
    const ZqGeMatrix2d moves[] = {
        ZqGeMatrix2d::scaling(size, ZqGePoint2d(0, 0)),
        ZqGeMatrix2d::rotation(2.1, ZqGePoint2d(-1, 3)).preMultBy(ZqGeMatrix2d::scaling(size, ZqGePoint2d(0, 0))),
        ZqGeMatrix2d::translation(ZqGeVector2d(1e6, -2e6)).postMultBy(ZqGeMatrix2d::scaling(size, ZqGePoint2d(0, 0))),
        ZqGeMatrix2d::mirroring(ZqGeLine2d(ZqGePoint2d(0, 1), ZqGePoint2d(1, 3)))
            .preMultBy(ZqGeMatrix2d::scaling(size, ZqGePoint2d(0, 0))),
    };
    for (const ZqGeCircArc2d& source : made) {
      for (const ZqGeMatrix2d& move : moves) {
        ZqGeCircArc2d arc(source);
        arc.transformBy(move);
        SCOPED_TRACE(testing::Message() << "size " << size << ", centre " << arc.center().x << " " << arc.center().y);
        // A few roundings of the coordinates involved.
        const double tolerance = 1e-14 * (arc.radius() + std::max(std::abs(arc.center().x), std::abs(arc.center().y)));
        // The queries run counter-clockwise, so for a clockwise arc their first point is the arc's
        // end and their last its start.
        const ZqGePoint2d first = arc.isClockWise() ? arc.endPoint() : arc.startPoint();
        const ZqGePoint2d last = arc.isClockWise() ? arc.startPoint() : arc.endPoint();
        ZqGePoint2d start, end;
        ASSERT_TRUE(arc.hasStartPoint(start));
        ASSERT_TRUE(arc.hasEndPoint(end));
        EXPECT_THAT(start, IsNear(first, tolerance));
        EXPECT_THAT(end, IsNear(last, tolerance));
        ZqGeInterval interval;
        arc.getInterval(interval);
        EXPECT_THAT(arc.evalPoint(interval.lowerBound()), IsNear(first, tolerance));
      }
    }
  }
}

// A circular arc's point is the point of the elliptical arc of equal radii along the axes (evaluated as an engine
// arc of the same two axes), to the last digit, at every size and place, for clockwise arcs and for angles beyond a
// turn; both refuse an angle too large to reduce.
TEST(CircArc2d, ItsPointsAreThoseOfTheEllipseOfEqualRadii) {
  for (const double size : {1e-6, 1.0, 1e6}) {
    for (const ZqGePoint2d centre : {ZqGePoint2d(0, 0), ZqGePoint2d(-3 * size, 2 * size), ZqGePoint2d(1e6, -2e6)}) {
      for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(testing::Message() << "size " << size << ", centre " << centre.x << " " << centre.y
                                        << (clockwise ? ", clockwise" : ""));
        // The reference (1, -3) and the direction must not affect evalPoint: its parameter is an
        // angle counter-clockwise from the x axis, unlike the public angles of startAng and
        // endAng. At t = 0.3 the point is centre + size * (cos 0.3, sin 0.3) for both directions.
        const ZqGeCircArc2d arc(centre, size, 0.4, 2.2, ZqGeVector2d(1, -3), clockwise);
        const ZqGeEllipArc2d ellipse(centre, ZqGeVector2d(1, 0), ZqGeVector2d(0, 1), size, size, 0.4, 2.2);
        // Several values lie outside the range 0.4 to 2.2, so evaluation is not confined to the
        // arc; 999 and 1001 stand on either side of the limit beyond which an angle is refused.
        for (const double t : {0.0, 0.3, 2.55, -1.0, 7.5, -40.0, 999.0, 1001.0}) {
          bool arcOk = false, ellipseOk = false;
          const ZqGePoint2d expected = ellipse.evalPoint(t, &ellipseOk);
          // The zero tolerance applies to the refused angle as well, so the point returned along
          // with a false flag must also agree.
          EXPECT_THAT(arc.evalPoint(t, &arcOk), IsNear(expected, 0.0)) << t;
          EXPECT_EQ(arcOk, ellipseOk) << t;
          EXPECT_EQ(arcOk, std::abs(t) < 1000) << t;
        }
      }
    }
  }
}

// The failure shows only in the diagnostic: the call still returns the arc itself, and an
// exception would fail the test. The arc's state afterwards is not checked.
TEST(CircArc2d, AFailedTransformIsNotedAndNotThrown) {
  ZqGeMatrix2d collapse;
  collapse(0, 0) = 0.0;
  collapse(1, 1) = 0.0;
  ZqGeCircArc2d arc(ZqGePoint2d(1, 2), 1.5);
  testing::internal::CaptureStderr();
  EXPECT_EQ(&arc.transformBy(collapse), &arc);
  const std::string diagnostics = testing::internal::GetCapturedStderr();
  EXPECT_NE(diagnostics.find("ZqGeCircArc2d::transformBy failed"), std::string::npos) << diagnostics;
}

TEST(EllipArc2d, BuildsFromCentreAxesAndAngles) {
  const ZqGePoint2d centre(1, -1);
  // Their lengths are 5 and 10, so the unit axes become (0.6, 0.8) and (-0.8, 0.6).
  const ZqGeVector2d major = ZqGeVector2d(3, 4), minor = ZqGeVector2d(-8, 6);  // not unit: normalised
  const ZqGeEllipArc2d arc(centre, major, minor, 2.0, 0.5, 0.25, 2.0);
  EXPECT_THAT(arc.center(), IsNear(centre, 0.0));
  EXPECT_THAT(arc.majorAxis(), IsNear(ZqGeVector2d(0.6, 0.8), 1e-15));
  EXPECT_THAT(arc.minorAxis(), IsNear(ZqGeVector2d(-0.8, 0.6), 1e-15));
  EXPECT_EQ(arc.majorRadius(), 2.0);
  EXPECT_EQ(arc.minorRadius(), 0.5);
  EXPECT_NEAR(arc.startAng(), 0.25, 1e-15);
  EXPECT_NEAR(arc.endAng(), 2.0, 1e-15);
  EXPECT_FALSE(arc.isClockWise());
  // The angles are the ellipse's parameter, with cosine and sine scaled by different radii, and
  // not the direction from the centre: at pi / 4 the point lies at (1.41, 0.35) along the axes,
  // about 14 degrees from the major one.
  const auto at = [&](double t) {
    return centre + ZqGeVector2d(0.6, 0.8) * (2.0 * std::cos(t)) + ZqGeVector2d(-0.8, 0.6) * (0.5 * std::sin(t));
  };
  EXPECT_THAT(arc.startPoint(), IsNear(at(0.25), 1e-15));
  EXPECT_THAT(arc.endPoint(), IsNear(at(2.0), 1e-15));

  const ZqGeEllipArc2d unitCircle;
  EXPECT_EQ(unitCircle.majorRadius(), 1.0);
  EXPECT_EQ(unitCircle.minorRadius(), 1.0);
  EXPECT_THAT(unitCircle.startPoint(), IsNear(ZqGePoint2d(1, 0), 0.0));
}

TEST(EllipArc2d, TransformingCommutesWithItsEnds) {
  // The 2x1 quarter ellipse; under x += y it must end at (1, 1).
  const ZqGeEllipArc2d quarter(ZqGePoint2d(0, 0), ZqGeVector2d(1, 0), ZqGeVector2d(0, 1), 2.0, 1.0, 0.0, pi / 2);
  ZqGeEllipArc2d sheared(quarter);
  // A shear does not keep the axes perpendicular, so transforming them one by one would not give
  // the new ellipse's axes; they have to be found afresh, and the end must still land on the image
  // of (0, 1).
  sheared.transformBy(ZqGeMatrix2d::shear(1.0, 0.0));
  EXPECT_THAT(sheared.endPoint(), IsNear(ZqGePoint2d(1, 1), 1e-12));

  const ZqGeEllipArc2d arc(ZqGePoint2d(1, -1), ZqGeVector2d(1, 1), ZqGeVector2d(-1, 1), 3.0, 1.0, 0.5, 4.0);
  std::vector<NamedMap> maps(std::begin(kSimilarities), std::end(kSimilarities));
  maps.push_back({"shear", ZqGeMatrix2d::shear(0.7, -0.2, ZqGePoint2d(1, 1))});
  for (const auto& [name, matrix] : maps) {
    SCOPED_TRACE(name);
    ZqGeEllipArc2d image(arc);
    EXPECT_EQ(&image.transformBy(matrix), &image);
    EXPECT_THAT(image.center(), IsNear(mapped(matrix, arc.center()), 1e-12));
    EXPECT_THAT(image.startPoint(), IsNear(mapped(matrix, arc.startPoint()), 1e-12));
    EXPECT_THAT(image.endPoint(), IsNear(mapped(matrix, arc.endPoint()), 1e-12));
    // The axes may change roles or turn under a map, yet the larger radius must stay the major one
    // and the two axes perpendicular, also after the shear.
    EXPECT_GE(image.majorRadius(), image.minorRadius());
    EXPECT_NEAR(image.majorAxis().dotProduct(image.minorAxis()), 0.0, 1e-12);
  }
}

TEST(Arcs2d, BadInputGivesAnAnswerOrAnError) {
  testing::internal::CaptureStderr();  // failures are noted there; only a crash or a stray exception counts
  const double nan = std::nan(""), inf = HUGE_VAL;
  const ZqGeLineSeg2d segment(ZqGePoint2d(-3, 0.5), ZqGePoint2d(3, 0.5));
  // Two equal points give this line no direction.
  const ZqGeLine2d pointLike(ZqGePoint2d(0, 0), ZqGePoint2d(0, 0));
  // Runs one arc through crossings, a copy, a transform by NaN and an evaluation. Results are
  // ignored, because with such input only returning or throwing GkError is required.
  const auto exercise = [&](const ZqGeCircArc2d& arc) {
    int count = 0;
    ZqGePoint2d p1, p2;
    (void)arc.intersectWith(segment, count, p1, p2);
    (void)arc.intersectWith(pointLike, count, p1, p2);
    (void)arc.intersectWith(ZqGeCircArc2d(ZqGePoint2d(0.5, 0), 1.0), count, p1, p2);
    ZqGeCircArc2d copy(arc);
    copy.transformBy(ZqGeMatrix2d::scaling(nan));
    (void)copy.startPoint();
  };
  const struct {
    const char* name;
    ZqGePoint2d centre;
    double radius, start, end;
  } circles[] = {{"zero radius", {0, 0}, 0.0, 0, 1},      {"negative radius", {0, 0}, -1.0, 0, 1},
                 {"no centre", {nan, 0}, 1.0, 0, 1},      {"infinite radius", {0, 0}, inf, 0, 1},
                 {"infinite angle", {0, 0}, 1.0, 0, inf}, {"no angle", {0, 0}, 1.0, nan, 1},
                 {"many turns", {0, 0}, 1.0, -1e18, 1e18}};
  for (const auto& [name, centre, radius, start, end] : circles) {
    SCOPED_TRACE(name);
    // Each case has its own try, so an error in one does not skip the rest. Only GkError is
    // caught; another exception type leaves the test body and fails it.
    try {
      exercise(ZqGeCircArc2d(centre, radius, start, end, ZqGeVector2d(1, 0), false));
    } catch (const GkError&) {
    }
  }
  const struct {
    const char* name;
    ZqGePoint2d a, b;
    double bulge;
  } bulges[] = {{"no bulge", {0, 0}, {1, 0}, nan},
                {"infinite bulge", {0, 0}, {1, 0}, inf},
                {"no end", {0, 0}, {nan, 0}, 1.0},
                {"huge bulge", {0, 0}, {1, 0}, 1e300}};
  for (const auto& [name, a, b, bulge] : bulges) {
    SCOPED_TRACE(name);
    // The same value goes through both readings of the bulge, which take different routes to the
    // sagitta.
    for (const bool asHeight : {false, true}) {
      try {
        exercise(ZqGeCircArc2d(a, b, bulge, asHeight));
      } catch (const GkError&) {
      }
    }
  }
  try {  // three coincident points fall back to an arc of the kernel's choosing
    exercise(ZqGeCircArc2d(ZqGePoint2d(1, 1), ZqGePoint2d(1, 1), ZqGePoint2d(1, 1)));
  } catch (const GkError&) {
  }
  // Axes with no direction: a zero vector cannot be normalised, and a NaN component spreads
  // through the length. Should construction succeed, the infinite shear then tries the transform.
  for (const ZqGeVector2d& axis : {ZqGeVector2d(0, 0), ZqGeVector2d(nan, 1)}) {
    try {
      ZqGeEllipArc2d ellipse(ZqGePoint2d(0, 0), axis, ZqGeVector2d(0, 1), 2.0, 1.0, 0.0, 1.0);
      ellipse.transformBy(ZqGeMatrix2d::shear(inf, 0.0));
      (void)ellipse.endPoint();
    } catch (const GkError&) {
    }
  }
  (void)testing::internal::GetCapturedStderr();
}

}  // namespace
