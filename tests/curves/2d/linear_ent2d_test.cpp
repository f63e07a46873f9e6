/*
 * Checks lines, rays and segments in the plane: where two of them cross, whether a point lies on
 * one, and how parameters, lengths, reversal and equality behave. Tables hold known answers, while
 * seeded random loops build entities around a crossing or parameter chosen beforehand. A small
 * factory turns a kind, a base point and a direction into an owned entity, on which parameter t is
 * the point p + d * t. Random cases draw a size from 1e-3 to 1e3 and scale their error bounds with
 * it. The last test destroys the shared axis constants and has to create them again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>

#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLineSeg2d.h"
#include "curves/2d/GkGeRay2d.h"
#include "support/GeErrors.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

// Table cases sit at half and at twice this value, 5e-11 and 2e-10, to show on which side of the
// tolerance an answer changes.
constexpr GkGeTol kTol{1e-10, 1e-10};
// No crossing in the table lies at (7, 7), so finding it after a call shows that the out point was
// not written.
const GkGePoint2d kUntouched(7.0, 7.0);

// Releases the object through its own destroy() instead of a delete expression.
struct Release {
  void operator()(GkGeEntity2dImpl* impl) const noexcept { impl->destroy(); }
};
using LinearPtr = std::unique_ptr<GkGeLinearEnt2dImpl, Release>;

enum class Kind { kLine, kRay, kSegment };

// A linear entity of `kind` through `p` along `d` (a segment runs from p to p + d).
LinearPtr make(Kind kind, GkGePoint2d p, GkGeVector2d d) {
  switch (kind) {
    case Kind::kLine:
      return LinearPtr(new GkGeLine2dImpl(p, d));
    case Kind::kRay:
      return LinearPtr(new GkGeRay2dImpl(p, d));
    case Kind::kSegment:
      // The constructor takes two end points, not a direction. Passing p + d puts parameter 1
      // there, so a parameter names the same point on each kind.
      return LinearPtr(new GkGeLineSeg2dImpl(p, p + d));
  }
  return nullptr;
}

GkGeVector2d randomDirection(kvge_test::Generator& random, double size) {
  const double angle = RandomAngle(random);
  return GkGeVector2d(std::cos(angle), std::sin(angle)) * size;
}

TEST(LinearEnt2dIntersect, KnownCrossingsAndMisses) {
  struct Case {
    const char* name;
    Kind kindA;
    GkGePoint2d pa;
    GkGeVector2d da;
    Kind kindB;
    GkGePoint2d pb;
    GkGeVector2d db;
    bool crosses;
    GkGePoint2d point;  // kUntouched: the out point must stay as it was
  };
  // A refused crossing can still write the point. The segment from (0, 0) to (1, 0) and the line x
  // = 2 have carriers that meet at (2, 0), parameter 2 of the segment: the answer is false, yet
  // (2, 0) is expected. In the rows that cross at (-1, 0), a ray that is asked leaves the point
  // alone, whereas a line asked about the ray writes it. The return value has to be read before
  // the point.
  const Case cases[] = {
      {"lines meet", Kind::kLine, {0, 0}, {1, 0}, Kind::kLine, {1, 1}, {0, 1}, true, {1, 0}},
      {"parallel", Kind::kLine, {0, 0}, {1, 0}, Kind::kLine, {0, 1}, {2, 0}, false, kUntouched},
      {"anti-parallel", Kind::kLine, {0, 0}, {1, 0}, Kind::kLine, {0, 1}, {-1, 0}, false, kUntouched},
      {"segment short of the line", Kind::kSegment, {0, 0}, {1, 0}, Kind::kLine, {2, -1}, {0, 1}, false, {2, 0}},
      {"ray away from the line", Kind::kRay, {0, 0}, {1, 0}, Kind::kLine, {-1, 0}, {0, 1}, false, kUntouched},
      {"line behind the ray", Kind::kLine, {-1, 0}, {0, 1}, Kind::kRay, {0, 0}, {1, 0}, false, {-1, 0}},
      {"ray reaches the line", Kind::kRay, {0, 0}, {1, 0}, Kind::kLine, {1, 0}, {0, 1}, true, {1, 0}},
      {"line meets the ray", Kind::kLine, {1, 0}, {0, 1}, Kind::kRay, {0, 0}, {1, 0}, true, {1, 0}},
      {"ray starting on the line", Kind::kRay, {0, 0}, {1, 1}, Kind::kLine, {-1, 0}, {1, 0}, true, {0, 0}},
      {"segment ends on the segment", Kind::kSegment, {0, 0}, {1, 0}, Kind::kSegment, {1, -1}, {0, 2}, true, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinearPtr a = make(c.kindA, c.pa, c.da);
    const LinearPtr b = make(c.kindB, c.pb, c.db);
    GkGePoint2d point = kUntouched;
    EXPECT_EQ(a->intersectWith(*b, point, kTol), c.crosses);
    EXPECT_THAT(point, IsNear(c.point, 1e-15));
  }
}

// A ray that starts on an entity meets it at its base point, whichever way it leaves and whoever is asked.
TEST(LinearEnt2dIntersect, RayStartingOnAnEntityMeetsItAtItsBase) {
  kvge_test::Generator random(11);
  for (int i = 0; i < 300; ++i) {
    const double size = LogUniform(random, 1e-3, 1e3);
    const LinearPtr line = make(i % 2 ? Kind::kLine : Kind::kSegment, RandomPoint<GkGePoint2d>(random, size),
                                randomDirection(random, size));
    // Staying within 0.05 to 0.95 keeps the base inside the segment's range [0, 1].
    const GkGePoint2d base = line->evalPoint(Uniform(random, 0.05, 0.95));
    GkGeVector2d direction = randomDirection(random, size);
    // The cross product is size * size * sin(angle), so this catches angles under about 5.7
    // degrees. Near-parallel pairs would magnify rounding in the crossing beyond the bounds below,
    // so the ray is turned by a right angle.
    if (std::abs(direction.crossProduct(line->rawDirection())) < 0.1 * size * size) direction = direction.perpVector();
    const GkGeRay2dImpl ray(base, direction);
    GkGePoint2d fromRay = kUntouched;
    GkGePoint2d fromLine = kUntouched;
    ASSERT_TRUE(ray.intersectWith(*line, fromRay, kTol)) << "case " << i;
    ASSERT_TRUE(line->intersectWith(ray, fromLine, kTol)) << "case " << i;
    EXPECT_THAT(fromRay, IsNear(base, 1e-12 * size));
    EXPECT_THAT(fromLine, IsNear(base, 1e-12 * size));
  }
}

// Segments built through a known crossing find it when both contain it, and refuse it when one stops short.
TEST(LinearEnt2dIntersect, SegmentsThroughAKnownPoint) {
  kvge_test::Generator random(12);
  for (int i = 0; i < 300; ++i) {
    const double size = LogUniform(random, 1e-3, 1e3);
    const GkGePoint2d crossing = RandomPoint<GkGePoint2d>(random, size);
    const GkGeVector2d d1 = randomDirection(random, size);
    GkGeVector2d d2 = randomDirection(random, size);
    if (std::abs(d1.crossProduct(d2)) < 0.1 * size * size) d2 = d1.perpVector();
    const double reach = Uniform(random, 0.1, 0.9);
    // Both segments contain the crossing: with reach 0.3 it lies at parameter 0.3 of the first and
    // 0.7 of the second.
    const GkGeLineSeg2dImpl first(crossing - d1 * reach, crossing + d1 * (1 - reach));
    const GkGeLineSeg2dImpl second(crossing - d2 * (1 - reach), crossing + d2 * reach);
    GkGePoint2d point;
    ASSERT_TRUE(first.intersectWith(second, point, kTol)) << "case " << i;
    EXPECT_THAT(point, IsNear(crossing, 1e-12 * size));
    EXPECT_TRUE(first.isOn(point, GkGeTol(1e-10, 1e-12 * size)));
    EXPECT_TRUE(second.isOn(point, GkGeTol(1e-10, 1e-12 * size)));
    // Starts a hundredth of d2 past the crossing and leads away from it. Even at size 1e-3 and the
    // smallest angle kept, the gap to the first segment is about 1e-6, far above kTol.
    const GkGeLineSeg2dImpl shortOfIt(crossing + d2 * 0.01, crossing + d2 * reach);
    EXPECT_FALSE(first.intersectWith(shortOfIt, point, kTol)) << "case " << i;
  }
}

// A linear entity of `kind` along `d` that reaches `crossing` at parameter `reach` (a segment runs over [0, 1]).
LinearPtr throughAt(Kind kind, GkGePoint2d crossing, GkGeVector2d d, double reach) {
  // A negative reach puts the start past the crossing: with -0.5 the entity begins half of d
  // beyond it.
  return make(kind, crossing - d * reach, d);
}

// Every pair of kinds, both ways round, finds a crossing that lies in both ranges, the ends included, and the point
// lies on both; a crossing beyond either range is refused.
TEST(LinearEnt2dIntersect, EveryPairOfKindsAgreesOnKnownCrossings) {
  kvge_test::Generator random(14);
  const Kind kinds[] = {Kind::kLine, Kind::kRay, Kind::kSegment};
  // Where the crossing lies on an entity, as its parameter: at the start, inside, at the end of a segment.
  auto reachInside = [&](Kind kind, int pick) {
    if (pick == 0) return 0.0;
    // Only a segment has an end, so for a line or a ray pick 1 falls through to a random
    // parameter, as pick 2 does.
    if (pick == 1 && kind == Kind::kSegment) return 1.0;
    return Uniform(random, 0.05, kind == Kind::kSegment ? 0.95 : 3.0);
  };
  for (int i = 0; i < 600; ++i) {
    SCOPED_TRACE(i);
    // i is read as a number in base 3 whose four lowest digits choose both kinds and both
    // positions, so the 81 combinations repeat every 81 cases. For i = 32 the digits are 2, 1, 0,
    // 1: a segment with the crossing at its start against a ray with pick 1.
    const Kind kindA = kinds[i % 3];
    const Kind kindB = kinds[(i / 3) % 3];
    const double size = LogUniform(random, 1e-3, 1e3);
    const GkGePoint2d crossing = RandomPoint<GkGePoint2d>(random, size);
    const GkGeVector2d d1 = randomDirection(random, size);
    GkGeVector2d d2 = randomDirection(random, size);
    if (std::abs(d1.crossProduct(d2)) < 0.1 * size * size) d2 = d1.perpVector();
    const LinearPtr a = throughAt(kindA, crossing, d1, reachInside(kindA, (i / 9) % 3));
    const LinearPtr b = throughAt(kindB, crossing, d2, reachInside(kindB, (i / 27) % 3));
    const GkGeTol onTol(1e-10, 1e-12 * size);
    for (const auto& [first, second] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}}) {
      GkGePoint2d point = kUntouched;
      ASSERT_TRUE(first->intersectWith(*second, point, kTol));
      EXPECT_THAT(point, IsNear(crossing, 1e-12 * size));
      EXPECT_TRUE(first->isOn(point, onTol));
      EXPECT_TRUE(second->isOn(point, onTol));
    }
    // Moved so that the crossing lies behind its start (or, for a segment, beyond its end), b no longer meets a.
    if (kindB == Kind::kLine) continue;
    // For a segment with odd i the crossing lies past the end: 1.5 makes it run from 1.5 d to 0.5
    // d before the crossing. Otherwise the negative value starts the entity after it. The margin
    // of at least 0.01 d keeps the miss clear of kTol.
    const double outside = kindB == Kind::kSegment && i % 2 ? Uniform(random, 1.01, 2) : -Uniform(random, 0.01, 1);
    const LinearPtr away = throughAt(kindB, crossing, d2, outside);
    GkGePoint2d point;
    EXPECT_FALSE(a->intersectWith(*away, point, kTol));
    EXPECT_FALSE(away->intersectWith(*a, point, kTol));
  }
}

TEST(LinearEnt2dIsOn, RangesOfTheThreeKinds) {
  const GkGeLine2dImpl line({0, 0}, {1, 0});
  const GkGeRay2dImpl ray({0, 0}, {1, 0});
  GkGeLineSeg2dImpl segment({0, 0}, {1, 0});
  struct Case {
    const char* name;
    const GkGeLinearEnt2dImpl& entity;
    GkGePoint2d point;
    bool on;
  };
  const Case cases[] = {
      {"line, behind", line, {-5, 0}, true},
      {"line, off", line, {3, 2e-10}, false},
      {"ray, ahead", ray, {5, 5e-11}, true},
      {"ray, behind", ray, {-1, 0}, false},
      {"ray, at its base within tol", ray, {-5e-11, 0}, true},
      {"segment, inside", segment, {0.5, 0}, true},
      {"segment, beyond the end within tol", segment, {1 + 5e-11, 0}, true},
      {"segment, beyond the end", segment, {1 + 1e-6, 0}, false},
      {"segment, before the start", segment, {-1e-6, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.entity.isOn(c.point, kTol), c.on);
  }
  // The segment's range follows its interval.
  ASSERT_TRUE(segment.setInterval(GkGeInterval(0.0, 2.0)));
  // The direction is (1, 0), so the parameter is x: 1.5 lay beyond the end of [0, 1] and is inside
  // [0, 2].
  EXPECT_TRUE(segment.isOn({1.5, 0}, kTol));
  EXPECT_TRUE(segment.isOn({2, 0}, kTol));
  EXPECT_FALSE(segment.isOn({2.5, 0}, kTol));
  GkGeInterval interval;
  GkGePoint2d start;
  GkGePoint2d end;
  segment.getInterval(interval, start, end);
  EXPECT_EQ(interval.upperBound(), 2.0);
  EXPECT_THAT(end, IsNear(GkGePoint2d(2, 0), 0.0));
  EXPECT_THAT(segment.endPoint(), IsNear(GkGePoint2d(2, 0), 0.0));
}

// Points and directions that are not finite give no crossing and no point on the entity, whichever kind is asked.
TEST(LinearEnt2dIntersect, NonFiniteInputFindsNothing) {
  // An ordered comparison with NaN is false, so a range check that only rejects t < 0 or t > 1
  // would accept a NaN parameter. Infinities lead there too, as inf - inf is NaN.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Kind kind : {Kind::kLine, Kind::kRay, Kind::kSegment}) {
    const LinearPtr unit = make(kind, {0, 0}, {1, 1});
    for (const auto& [p, d] :
         {std::pair{GkGePoint2d(nan, 0), GkGeVector2d(0, 1)}, std::pair{GkGePoint2d(0, 0), GkGeVector2d(inf, 1)},
          std::pair{GkGePoint2d(inf, -inf), GkGeVector2d(1, 0)}}) {
      const LinearPtr odd = make(Kind::kLine, p, d);
      GkGePoint2d point;
      EXPECT_FALSE(unit->intersectWith(*odd, point, kTol));
      EXPECT_FALSE(odd->intersectWith(*unit, point, kTol));
      // The pair with the infinite direction has the origin as its point, where the unit entity
      // starts, so the negative check applies only to the other two.
      if (!std::isfinite(p.x)) {
        EXPECT_FALSE(unit->isOn(p, kTol));
      }
    }
  }
}

TEST(LinearEnt2dRelations, ParallelColinearPerpendicular) {
  const GkGeLine2dImpl xAxis({0, 0}, {1, 0});
  // Runs the other way and is three times as long, yet covers the same points: neither sign nor
  // length may change the answers.
  const GkGeLine2dImpl backwardsOnIt({5, 0}, {-3, 0});
  const GkGeLine2dImpl parallelAbove({0, 1}, {2, 0});
  const GkGeLine2dImpl steep({0, 0}, {1, 1e-3});
  const GkGeLine2dImpl vertical({4, 4}, {0, 3});
  EXPECT_TRUE(xAxis.isParallelTo(backwardsOnIt, kTol));
  EXPECT_TRUE(xAxis.isParallelTo(parallelAbove, kTol));
  EXPECT_FALSE(xAxis.isParallelTo(steep, kTol));
  EXPECT_TRUE(xAxis.isColinearTo(backwardsOnIt, kTol));
  EXPECT_FALSE(xAxis.isColinearTo(parallelAbove, kTol));
  EXPECT_TRUE(xAxis.isPerpendicularTo(vertical, kTol));
  EXPECT_FALSE(xAxis.isPerpendicularTo(steep, kTol));
  const GkGeLine2dImpl zero({1, 1}, {0, 0});
  // A zero direction has a zero dot product with any finite vector, so a bare dot product test
  // would call it perpendicular. The answer must be false here, while isParallelTo reports an
  // error.
  EXPECT_FALSE(xAxis.isPerpendicularTo(zero, kTol));
  EXPECT_EQ(ErrorCodeOf([&] { xAxis.isParallelTo(zero, kTol); }), kGeInvalidInput);
}

// Evaluation, inversion, transformation and reversal agree with each other on random entities.
TEST(LinearEnt2dEvaluation, IdentitiesOnRandomEntities) {
  kvge_test::Generator random(13);
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    const double size = LogUniform(random, 1e-3, 1e3);
    const GkGePoint2d p = RandomPoint<GkGePoint2d>(random, size);
    const GkGeVector2d d = randomDirection(random, size);
    // Also falls outside [0, 1], so evalPoint and paramOf are expected to extend past the ends of
    // a segment and the start of a ray without clamping.
    const double t = Uniform(random, -2, 2);
    GkGeLineSeg2dImpl segment(p, p + d);
    GkGeLine2dImpl line(p, d);
    EXPECT_NEAR(segment.paramOf(segment.evalPoint(t), kTol), t, 1e-12);
    EXPECT_NEAR(line.distanceTo(line.evalPoint(t) + d.perpVector() * 0.5, kTol), 0.5 * size, 1e-12 * size);
    for (const Kind kind : {Kind::kLine, Kind::kRay, Kind::kSegment}) {
      const LinearPtr entity = make(kind, p, d);
      const GkGePoint2d foot = entity->evalPoint(t);
      EXPECT_THAT(entity->evalPoint(entity->paramOf(foot, kTol)), IsNear(foot, 1e-12 * size * 10));
      // Shifted square to d, so the closest point of the carrier line is still foot, and paramOf
      // must give foot's parameter.
      const GkGePoint2d off = foot + d.perpVector() * Uniform(random, -3, 3);
      EXPECT_THAT(entity->evalPoint(entity->paramOf(off, kTol)), IsNear(foot, 1e-12 * size * 10));
    }

    // A general affine map, which need not keep angles or lengths. It takes p + d * t to the image
    // of p plus t times the image of d, so the parameter carries over. The translation column is
    // scaled to match the coordinates.
    GkGeMatrix2d m;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) m(r, c) = Uniform(random, -2, 2) * (c == 2 ? size : 1);
    GkGePoint2d expected = segment.evalPoint(t);
    expected.transformBy(m);
    GkGeLineSeg2dImpl image = segment;
    image.transformBy(m);
    EXPECT_THAT(image.evalPoint(t), IsNear(expected, 1e-12 * size * 10));

    ASSERT_TRUE(segment.setInterval(GkGeInterval(-0.5, 1.5)));
    // The new interval moves no points, so this is still p + d * t and can be compared with the
    // line below.
    const GkGePoint2d before = segment.evalPoint(t);
    segment.reverseParam();
    // Reversal on [a, b] sends t to a + b - t, here 1 - t: the point at 0.2 is found at 0.8
    // afterwards.
    EXPECT_THAT(segment.evalPoint(-0.5 + 1.5 - t), IsNear(before, 1e-12 * size * 10));
    line.reverseParam();
    // A line has no bounds to mirror in. It keeps its base point and flips its direction, so t
    // becomes -t.
    EXPECT_THAT(line.evalPoint(-t), IsNear(before, 1e-12 * size * 10));
  }
}

TEST(LineSeg2d, ReverseLengthAndEnds) {
  GkGeLineSeg2dImpl segment({1, 1}, {4, 5});
  EXPECT_DOUBLE_EQ(segment.length(0.0), 5.0);
  // The length is signed: from parameter 2 back to 1 is minus one times the 5 units between the
  // ends. Parameters outside [0, 1] are not clamped.
  EXPECT_DOUBLE_EQ(segment.length(2.0, 1.0, 0.0), -5.0);
  segment.reverseParam();
  GkGeInterval interval;
  segment.getInterval(interval);
  EXPECT_EQ(interval.lowerBound(), 0.0);
  EXPECT_EQ(interval.upperBound(), 1.0);
  EXPECT_THAT(segment.startPoint(), IsNear(GkGePoint2d(4, 5), 0.0));
  EXPECT_THAT(segment.endPoint(), IsNear(GkGePoint2d(1, 1), 0.0));
  EXPECT_THAT(segment.midPoint(), IsNear(GkGePoint2d(2.5, 3), 0.0));
  EXPECT_THAT(segment.pointAtFraction(0.25), IsNear(GkGePoint2d(3.25, 4), 1e-15));
  // An interval without bounds is refused and changes nothing.
  EXPECT_FALSE(segment.setInterval(GkGeInterval()));
  segment.getInterval(interval);
  EXPECT_EQ(interval.upperBound(), 1.0);

  GkGeLine2d bisector;
  GkGeLineSeg2dImpl({0, 0}, {2, 0}).perpendicularBisector(bisector);
  EXPECT_THAT(bisector.pointOnLine(), IsNear(GkGePoint2d(1, 0), 0.0));
  // This is (2, 0) turned counter-clockwise, at unit length. getPerpLine below turns clockwise and
  // keeps the length.
  EXPECT_THAT(bisector.direction(), IsNear(GkGeVector2d(0, 1), 0.0));
  GkGeLine2dImpl perpendicular;
  segment.getPerpLine({9, 9}, perpendicular);
  EXPECT_THAT(perpendicular.pointOnLine(), IsNear(GkGePoint2d(9, 9), 0.0));
  EXPECT_THAT(perpendicular.rawDirection(), IsNear(GkGeVector2d(-4, 3), 0.0));  // (d.y, -d.x) of (-3, -4)
}

TEST(LinearEnt2dEnds, StartAndEndPointsOfEachKind) {
  const GkGeLine2dImpl line({1, 2}, {1, 0});
  const GkGeRay2dImpl ray({1, 2}, {1, 0});
  const GkGeLineSeg2dImpl segment({1, 2}, {3, 2});
  GkGePoint2d point;
  EXPECT_FALSE(line.hasStartPoint(point));
  EXPECT_FALSE(line.hasEndPoint(point));
  EXPECT_FALSE(ray.hasEndPoint(point));
  ASSERT_TRUE(ray.hasStartPoint(point));
  EXPECT_THAT(point, IsNear(GkGePoint2d(1, 2), 0.0));
  ASSERT_TRUE(segment.hasEndPoint(point));
  EXPECT_THAT(point, IsNear(GkGePoint2d(3, 2), 0.0));
  // The casts give the list one element type; from three different pointer types the loop could
  // not deduce one.
  for (const GkGeLinearEnt2dImpl* entity :
       {static_cast<const GkGeLinearEnt2dImpl*>(&line), static_cast<const GkGeLinearEnt2dImpl*>(&ray),
        static_cast<const GkGeLinearEnt2dImpl*>(&segment)}) {
    EXPECT_FALSE(entity->isClosed(kTol));
    double period = 0;
    EXPECT_FALSE(entity->isPeriodic(period));
    GkGeLine2d supporting;
    EXPECT_TRUE(entity->isLinear(supporting, kTol));
    EXPECT_TRUE(supporting.isColinearTo(GkGeLine2d({0, 2}, GkGeVector2d(1, 0))));
  }
}

TEST(LinearEnt2dLength, ExactParameterAtLength) {
  const GkGeLineSeg2dImpl segment({0, 0}, {10, 0});
  EXPECT_DOUBLE_EQ(segment.paramAtLength(0, 2.5, true, kTol), 0.25);
  // Going forward, a length beyond the end stops there: 20 / 10 would be parameter 2, and 1 is
  // returned.
  EXPECT_DOUBLE_EQ(segment.paramAtLength(0, 20, true, kTol), 1.0);
  EXPECT_DOUBLE_EQ(segment.paramAtLength(1, 2.5, false, kTol), 0.75);
  // Going backward, overshooting the start by 5e-11 is within kTol and gives 0, while the length
  // of 11 in the next check is an error.
  EXPECT_DOUBLE_EQ(segment.paramAtLength(1, 10 + 5e-11, false, kTol), 0.0);
  EXPECT_EQ(ErrorCodeOf([&] { segment.paramAtLength(1, 11, false, kTol); }), kGeInvalidInput);
  const GkGeLine2dImpl line({0, 0}, {0, 2});
  // The direction has length 2, so 3 units are 1.5 in parameter: 2 + 1.5 forward, 2 - 1.5
  // backward.
  EXPECT_DOUBLE_EQ(line.paramAtLength(2, 3, true, kTol), 3.5);
  EXPECT_DOUBLE_EQ(line.paramAtLength(2, 3, false, kTol), 0.5);
  const GkGeRay2dImpl ray({0, 0}, {0, 2});
  EXPECT_DOUBLE_EQ(ray.paramAtLength(2, 100, true, kTol), 52.0);
  EXPECT_EQ(ErrorCodeOf([&] { ray.paramAtLength(2, 5, false, kTol); }), kGeInvalidInput);

  // A line has no length of its own; any piece of it has.
  EXPECT_EQ(NotImplementedMessageOf([&] { line.length(1e-10); }),
            "Not implemented method GkGeCurve2dImpl::length for Ge type kLine2d");
  EXPECT_DOUBLE_EQ(line.length(3, 3, 1e-10), 0.0);
  EXPECT_DOUBLE_EQ(line.length(0, 2, 1e-10), 4.0);
}

TEST(LinearEnt2dEquality, TypesFieldsAndParameters) {
  const GkGeLineSeg2dImpl segment({0, 0}, {1, 1});
  GkGeLineSeg2dImpl longer = segment;
  EXPECT_TRUE(segment.isEqualTo(longer, kTol));
  // The bound moves far less than kTol, yet the segments must differ: the interval is compared
  // without that tolerance.
  longer.setInterval(GkGeInterval(0.0, 1.0 + 1e-15));
  EXPECT_FALSE(segment.isEqualTo(longer, kTol));
  EXPECT_FALSE(GkGeLine2dImpl({0, 0}, {1, 1}).isEqualTo(GkGeRay2dImpl({0, 0}, {1, 1}), kTol));
  EXPECT_TRUE(GkGeRay2dImpl({0, 0}, {1, 1}).isEqualTo(GkGeRay2dImpl({5e-11, 0}, {1, 1}), kTol));
  EXPECT_EQ(NotImplementedMessageOf([&] {
              GkGeLinearEnt2d* overlap = nullptr;
              segment.overlap(segment, overlap, kTol);
            }),
            "Not implemented method GkGeLinearEnt2dImpl::overlap for Ge type kLineSeg2d");
}

TEST(Line2dAxes, ConstantsAndTheirCopies) {
  GkGeLine2dAxes::make();
  GkGeLine2dAxes::make();  // a second call changes nothing
  EXPECT_THAT(GkGeLine2d::kXAxis.direction(), IsNear(GkGeVector2d(1, 0), 0.0));
  EXPECT_THAT(GkGeLine2d::kYAxis.direction(), IsNear(GkGeVector2d(0, 1), 0.0));
  EXPECT_THAT(GkGeLine2d::kYAxis.pointOnLine(), IsNear(GkGePoint2d(0, 0), 0.0));
  GkGePoint2d crossing;
  EXPECT_TRUE(GkGeLine2d::kXAxis.intersectWith(GkGeLine2d::kYAxis, crossing));

  auto& pool = GkGeImplPool<GkGeLine2dImpl>::instance();
  // Taken after make(), so the impls of the axis constants are already counted and only the copy
  // changes the number.
  const int used = pool.usedCount();
  {
    const GkGeLine2d copy = GkGeLine2d::kXAxis;
    EXPECT_EQ(pool.usedCount(), used + 1);
    EXPECT_NE(copy.impl(), GkGeLine2d::kXAxis.impl());
    EXPECT_TRUE(copy == GkGeLine2d::kXAxis);
  }
  EXPECT_EQ(pool.usedCount(), used);
  GkGeLine2dAxes::destroy();
  EXPECT_EQ(GkGeLine2d::kXAxis.impl(), nullptr);
  // The constants are shared by the whole program, so they are restored for tests that run later
  // in the same process.
  GkGeLine2dAxes::make();
  EXPECT_NE(GkGeLine2d::kXAxis.impl(), nullptr);
}

}  // namespace
