// Exported 2D lines, rays and segments through the shared library: crossings against the closed form, parallelism,
// transforms, and entities that are not straight passed where a straight one is expected.

#include <KvGe/GkError.h>
#include <KvGe/ZqGeEntity2dImp.h>
#include <KvGe/ZqGeLine2d.h>
#include <KvGe/ZqGeLineSeg2d.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePolyline2d.h>
#include <KvGe/ZqGeRay2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "support/GeMatchers.h"
#include "support/Random.h"

using kvge_test::IsNear;
using std::numbers::pi;

namespace {

// The value is |a| |b| times the sine of the angle from a to b: zero for parallel vectors,
// positive when b lies counterclockwise of a. For (1, 0) and (0, 1) it is 1.
double cross(const ZqGeVector2d& a, const ZqGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// The point is taken by value because transformBy changes it in place, so the caller's point stays
// as it was.
ZqGePoint2d mapped(const ZqGeMatrix2d& m, ZqGePoint2d p) { return p.transformBy(m); }

// A linear entity over a holder of another kind, as the polyline is: nothing straight to read.
class NotStraight : public ZqGeLinearEnt2d {
 public:
  explicit NotStraight(ZqGe::EntityId id) : ZqGeLinearEnt2d(std::make_unique<ZqGeEntity2dImp>(id)) {}
};

// Rigid motions, a uniform scaling, a mirror and a shear, each about an off-origin point.
const struct NamedMap {
  // The name labels the failures of each map through SCOPED_TRACE.
  const char* name;
  ZqGeMatrix2d matrix;
} kMaps[] = {
    {"rotation", ZqGeMatrix2d::rotation(0.7, ZqGePoint2d(2, -1))},
    {"translation", ZqGeMatrix2d::translation(ZqGeVector2d(-3, 5))},
    {"scaling", ZqGeMatrix2d::scaling(2.5, ZqGePoint2d(1, 1))},
    {"mirror", ZqGeMatrix2d::mirroring(ZqGeLine2d(ZqGePoint2d(1, 0), ZqGePoint2d(2, 3)))},
    {"shear", ZqGeMatrix2d::shear(0.5, -0.25, ZqGePoint2d(3, 1))},
};

TEST(Lines2d, CrossingsAgreeWithTheClosedForm) {
  kvge_test::Generator random(31);
  int within = 0, outside = 0;
  for (int i = 0; i < 2000; ++i) {
    const double size = LogUniform(random, 1e-3, 1e4);
    const auto p1 = RandomPoint<ZqGePoint2d>(random, size), p2 = RandomPoint<ZqGePoint2d>(random, size);
    const auto q1 = RandomPoint<ZqGePoint2d>(random, size), q2 = RandomPoint<ZqGePoint2d>(random, size);
    const ZqGeVector2d d = p2 - p1, e = q2 - q1;
    // Setting p1 + d*s equal to q1 + e*t and crossing both sides with e removes t, and crossing
    // with d removes s. For p from (0, 0) to (2, 0) and q from (1, -1) to (1, 1), d is (2, 0), e
    // is (0, 2) and the denominator is 4. Both numerators are 2, so s and t are 0.5 and the
    // crossing is (1, 0).
    const double denominator = cross(d, e);
    // The quotient is the sine of the angle between the lines, so pairs within about 0.001 radians
    // of parallel are dropped. There the division would magnify rounding beyond the tolerance used
    // below.
    if (std::fabs(denominator) < 1e-3 * d.length() * e.length()) continue;  // nearly parallel
    const double s = cross(q1 - p1, e) / denominator;                       // along p, 0 at p1, 1 at p2
    const double t = cross(q1 - p1, d) / denominator;                       // along q
    const ZqGePoint2d expected = p1 + d * s;
    // Lines at a small angle can meet far outside the drawn square, so the tolerance grows with
    // the distance of the crossing and not only with the size of the input.
    const double tol = 1e-9 * (size + expected.asVector().length());

    ZqGePoint2d point;
    EXPECT_TRUE(ZqGeLine2d(p1, p2).intersectWith(ZqGeLine2d(q1, q2), point));
    EXPECT_THAT(point, IsNear(expected, tol));

    // At an end of a segment or the base of a ray, rounding decides between hit and miss. Such
    // draws have already passed the check on whole lines and skip only the yes-or-no checks below.
    if (std::fabs(s) < 1e-6 || std::fabs(s - 1) < 1e-6 || std::fabs(t) < 1e-6 || std::fabs(t - 1) < 1e-6) continue;
    const bool onSegments = s > 0 && s < 1 && t > 0 && t < 1;
    (onSegments ? within : outside)++;
    // Each kind limits its own parameter: a segment to 0 through 1, a ray to 0 and above, a line
    // not at all. With s = 0.5 and t = 3 the segments miss each other, while the two rays meet.
    EXPECT_EQ(ZqGeLineSeg2d(p1, p2).intersectWith(ZqGeLineSeg2d(q1, q2), point), onSegments) << s << ", " << t;
    EXPECT_EQ(ZqGeRay2d(p1, p2).intersectWith(ZqGeRay2d(q1, q2), point), s > 0 && t > 0) << s << ", " << t;
    EXPECT_EQ(ZqGeRay2d(p1, p2).intersectWith(ZqGeLine2d(q1, q2), point), s > 0) << s;
    EXPECT_EQ(ZqGeLineSeg2d(q1, q2).intersectWith(ZqGeRay2d(p1, p2), point), s > 0 && t > 0 && t < 1);
  }
  // Without these counts, a change to the generator or to the filters could leave one outcome
  // untested and the test would still pass.
  EXPECT_GT(within, 100);  // both outcomes are drawn
  EXPECT_GT(outside, 100);
}

TEST(Lines2d, ARayThatStartsOnAnEntityMeetsItAtItsBase) {
  kvge_test::Generator random(32);
  for (int i = 0; i < 500; ++i) {
    const double size = LogUniform(random, 1e-2, 1e3);
    const auto a = RandomPoint<ZqGePoint2d>(random, size), b = RandomPoint<ZqGePoint2d>(random, size);
    // The fraction stays clear of 0 and 1, so only the base of the ray is a borderline case, not
    // the ends of the segment.
    const ZqGePoint2d base = a + (b - a) * Uniform(random, 0.05, 0.95);
    // The perpendicular is turned by at most 1.2 radians, which leaves at least 0.37 radians
    // between the ray and the segment, so the pair is never close to parallel.
    const ZqGeVector2d away = (b - a).perpVector().rotateBy(Uniform(random, -1.2, 1.2));
    ZqGePoint2d point;
    // The base is a rounded point and may lie a hair past the segment, on the side the ray points
    // to. The ray must meet the segment even then, so the start of a ray cannot be cut off at
    // exactly zero.
    ASSERT_TRUE(ZqGeRay2d(base, base + away).intersectWith(ZqGeLineSeg2d(a, b), point)) << i;
    EXPECT_THAT(point, IsNear(base, 1e-9 * size));
  }
}

TEST(Lines2d, ParallelEntitiesNeverCross) {
  // A recognisable value shows that a failed crossing leaves the output point alone.
  const ZqGePoint2d untouched(-7, 7);
  ZqGePoint2d point = untouched;
  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(4, 2));
  // The directions are (4, 2) and (-4, -2), opposite in sense and on separate carriers.
  EXPECT_FALSE(segment.intersectWith(ZqGeLineSeg2d(ZqGePoint2d(0, 1), ZqGePoint2d(-4, -1)), point));
  // Entities on one carrier share many points, but there is no single crossing to report, so the
  // answer is false here too.
  EXPECT_FALSE(segment.intersectWith(ZqGeLine2d(ZqGePoint2d(2, 1), ZqGePoint2d(6, 3)), point));  // collinear
  EXPECT_THAT(point, IsNear(untouched, 0.0));

  EXPECT_TRUE(segment.isParallelTo(ZqGeLine2d(ZqGePoint2d(9, 9), ZqGePoint2d(11, 10))));
  EXPECT_TRUE(segment.isParallelTo(ZqGeRay2d(ZqGePoint2d(9, 9), ZqGePoint2d(5, 7))));  // opposite way
  // The direction is now (-4, -1.999), which makes the cross product 0.004 and the angle about
  // 0.0002 radians. That is already too much to count as parallel.
  EXPECT_FALSE(segment.isParallelTo(ZqGeRay2d(ZqGePoint2d(9, 9), ZqGePoint2d(5, 7.001))));
}

TEST(Lines2d, AZeroDirectionIsTakenAsParallelAndNoted) {
  const ZqGeLine2d point(ZqGePoint2d(1, 1), ZqGePoint2d(1, 1));
  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(1, 0));
  testing::internal::CaptureStderr();
  // Both orders are tried, since the zero direction may belong to the object or to the argument.
  // The results are kept in variables so that the capture spans just these two calls.
  const bool either = point.isParallelTo(segment);
  const bool other = segment.isParallelTo(point);
  const std::string diagnostics = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(either);
  EXPECT_TRUE(other);
  // Only the name of the function is looked for, so the wording of the message may change freely.
  EXPECT_NE(diagnostics.find("ZqGeLinearEnt2d::isParallelTo"), std::string::npos) << diagnostics;
}

TEST(Lines2d, EntitiesThatAreNotStraightGiveNoAnswer) {
  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(2, 2));
  for (ZqGe::EntityId id : {ZqGe::kPolyline2d, ZqGe::kCircArc2d, ZqGe::kNurbCurve2d}) {
    SCOPED_TRACE(id);
    // The static type says linear while the holder says otherwise, so the answer has to come from
    // the kind that is held.
    const NotStraight other(id);
    const ZqGePoint2d untouched(5, -5);
    ZqGePoint2d point = untouched;
    // Each query runs in both directions, because either side may be the one that is not straight.
    EXPECT_FALSE(segment.intersectWith(other, point));
    EXPECT_FALSE(other.intersectWith(segment, point));
    EXPECT_THAT(point, IsNear(untouched, 0.0));
    EXPECT_FALSE(segment.isParallelTo(other));
    EXPECT_FALSE(other.isParallelTo(segment));
  }
  // A polyline whose one piece crosses the segment is still no straight entity.
  ZqArray<ZqGePoint2d> vertices;
  // The piece from (0, 2) to (2, 0) would cross the segment at (1, 1), so the refusal comes from
  // the kind and not from the geometry.
  vertices.append(ZqGePoint2d(0, 2));
  vertices.append(ZqGePoint2d(2, 0));
  const ZqGePolyline2d polyline(vertices);
  ZqGePoint2d point(5, -5);
  EXPECT_FALSE(segment.intersectWith(polyline, point));
  EXPECT_FALSE(ZqGeLine2d(ZqGePoint2d(0, 0), ZqGePoint2d(1, 1)).intersectWith(polyline, point));
  EXPECT_THAT(point, IsNear(ZqGePoint2d(5, -5), 0.0));
  EXPECT_FALSE(segment.isParallelTo(polyline));
}

TEST(Lines2d, TransformingCommutesWithCrossing) {
  // The carriers cross near (1.04, 1.27), about halfway along both pairs of points. Affine maps
  // keep crossings and ratios along a line, so the segment and the ray must still reach the
  // crossing after every map in the table.
  const ZqGePoint2d a(-1, 0.5), b(3, 2), c(0.5, -2), d(1.5, 4);
  for (const auto& [name, matrix] : kMaps) {
    SCOPED_TRACE(name);
    ZqGePoint2d before, after;
    ASSERT_TRUE(ZqGeLine2d(a, b).intersectWith(ZqGeLineSeg2d(c, d), before));

    ZqGeLine2d line(a, b);
    ZqGeRay2d ray(c, d);
    ZqGeLineSeg2d segment(c, d);
    // transformBy works in place and returns the object itself, so calls can be chained.
    EXPECT_EQ(&line.transformBy(matrix), &line);
    ray.transformBy(matrix);
    segment.transformBy(matrix);
    EXPECT_THAT(segment.startPoint(), IsNear(mapped(matrix, c), 1e-12));
    // The point (1, 1) is halfway between c and d, and an affine map takes midpoints to midpoints.
    EXPECT_THAT(segment.midPoint(), IsNear(mapped(matrix, ZqGePoint2d(1, 1)), 1e-12));
    EXPECT_THAT(segment.endPoint(), IsNear(mapped(matrix, d), 1e-12));
    ASSERT_TRUE(line.intersectWith(segment, after));
    EXPECT_THAT(after, IsNear(mapped(matrix, before), 1e-12));
    ASSERT_TRUE(ray.intersectWith(line, after));
    EXPECT_THAT(after, IsNear(mapped(matrix, before), 1e-12));
  }
}

TEST(Lines2d, SettersAndThreeDimensionalPointsMakeTheSameLines) {
  const ZqGeLine2d flat(ZqGePoint2d(1, 2), ZqGePoint2d(4, -2));
  // The z values 9 and -3 are dropped, so points at different heights still give the flat line.
  EXPECT_TRUE(ZqGeLine2d(ZqGePoint3d(1, 2, 9), ZqGePoint3d(4, -2, -3)) == flat);
  ZqGeLine2d line;
  // The default line has to differ from flat, or the equality after set would prove nothing.
  EXPECT_FALSE(line == flat);
  EXPECT_EQ(&line.set(ZqGePoint3d(1, 2, 5), ZqGePoint3d(4, -2, 5)), &line);
  EXPECT_TRUE(line == flat);
  line.set(ZqGePoint2d(0, 0), ZqGePoint2d(1, 0));
  EXPECT_FALSE(line == flat);

  ZqGeLineSeg2d segment;
  EXPECT_THAT(segment.startPoint(), IsNear(ZqGePoint2d(0, 0), 0.0));
  EXPECT_THAT(segment.endPoint(), IsNear(ZqGePoint2d(0, 0), 0.0));
  EXPECT_EQ(&segment.set(ZqGePoint2d(-2, 6), ZqGePoint2d(4, 0)), &segment);
  EXPECT_THAT(segment.midPoint(), IsNear(ZqGePoint2d(1, 3), 0.0));

  ZqGePoint2d point;  // the default ray runs from the origin along +x
  EXPECT_TRUE(ZqGeRay2d().intersectWith(ZqGeLine2d(ZqGePoint2d(3, -1), ZqGePoint2d(3, 1)), point));
  EXPECT_THAT(point, IsNear(ZqGePoint2d(3, 0), 0.0));
  // The line at x = -3 crosses the carrier of the ray behind its base, which is no hit.
  EXPECT_FALSE(ZqGeRay2d().intersectWith(ZqGeLine2d(ZqGePoint2d(-3, -1), ZqGePoint2d(-3, 1)), point));
}

TEST(Mirroring2d, ReflectsInTheWholeLine) {
  EXPECT_THAT(mapped(ZqGeMatrix2d::mirroring(ZqGeLine2d(ZqGePoint2d(0, 0), ZqGePoint2d(1, 0))), ZqGePoint2d(2, 3)),
              IsNear(ZqGePoint2d(2, -3), 0.0));
  kvge_test::Generator random(33);
  for (int i = 0; i < 200; ++i) {
    const double size = LogUniform(random, 1e-2, 1e3);
    const auto p = RandomPoint<ZqGePoint2d>(random, size), q = RandomPoint<ZqGePoint2d>(random, size);
    const auto r = RandomPoint<ZqGePoint2d>(random, size);
    const ZqGeMatrix2d m = ZqGeMatrix2d::mirroring(ZqGeLine2d(p, q));
    const ZqGePoint2d image = mapped(m, r);
    // Two facts define the image: the point halfway between r and its image lies on the line, and
    // the move from r to its image is perpendicular to it. Checking them avoids repeating the
    // matrix formula in the test.
    const ZqGePoint2d middle = r + (image - r) / 2.0;
    // Scaled to length 1, so that the two checks below measure plain distances and can share one
    // tolerance.
    const ZqGeVector2d along = (q - p) / (q - p).length();
    EXPECT_NEAR(cross(middle - p, along), 0.0, 1e-9 * size);  // the middle lies on the line
    EXPECT_NEAR((image - r).dotProduct(along), 0.0, 1e-9 * size);
    EXPECT_THAT(mapped(m, p), IsNear(p, 1e-9 * size));
    // Mirroring twice must bring the point back.
    EXPECT_THAT(mapped(m, image), IsNear(r, 1e-9 * size));
  }
  try {
    (void)ZqGeMatrix2d::mirroring(ZqGeLine2d(ZqGePoint2d(1, 1), ZqGePoint2d(1, 1)));
    FAIL() << "a line without a direction was mirrored in";
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), 5);  // invalid input
  }
}

TEST(Lines2d, BadInputGivesAnAnswerOrAnError) {
  testing::internal::CaptureStderr();  // failures are noted there; only a crash or a stray exception counts
  const double nan = std::nan(""), inf = HUGE_VAL;
  // Every pair is tried, each point with itself too, which adds entities of zero length. The
  // square of 1e308 overflows a double, so lengths built from that point may become infinite
  // although its coordinates are finite.
  const ZqGePoint2d odd[] = {{nan, 0}, {0, inf}, {-inf, inf}, {1e308, -1e308}, {0, 0}};
  auto finite = [](const ZqGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  for (const ZqGePoint2d& p : odd) {
    for (const ZqGePoint2d& q : odd) {
      // A GkError is an accepted outcome for a pair. Any other exception passes the handler and
      // fails the test.
      try {
        const ZqGeLineSeg2d segment(p, q);
        const ZqGeRay2d ray(q, p);
        ZqGeLine2d line(p, ZqGePoint2d(1, 1));
        ZqGePoint2d point;
        // A miss is fine for such input, but a reported crossing has to be a finite point.
        if (segment.intersectWith(ray, point)) {
          EXPECT_TRUE(finite(point));
        }
        if (line.intersectWith(segment, point)) {
          EXPECT_TRUE(finite(point));
        }
        (void)ray.isParallelTo(line);
        line.transformBy(ZqGeMatrix2d::translation(ZqGeVector2d(nan, 1)));
        (void)segment.midPoint();
      } catch (const GkError&) {
      }
    }
  }
  // A line through a point at infinity crossed a line of a denormal direction at NaN, reported as a crossing.
  ZqGePoint2d point(5, 5);
  EXPECT_FALSE(ZqGeLine2d(ZqGePoint2d(-31.75, -26), ZqGePoint2d(-23.75e6, inf))
                   .intersectWith(ZqGeLine2d(ZqGePoint2d(7.0653853924807065e-304, 0), ZqGePoint2d(0, 0)), point));
  // Even with a false answer, the output point must not have been filled with NaN on the way.
  EXPECT_TRUE(finite(point));
  (void)testing::internal::GetCapturedStderr();
}

}  // namespace
