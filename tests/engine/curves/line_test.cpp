// Segments, rays and unbounded lines: closed forms checked against brute force and plain geometry.

#include "engine/curves/CLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/CAffine.h"
#include "engine/core/CRealArray.h"
#include "engine/curves/CExtents.h"
#include "engine/curves/CPlane.h"
#include "engine/curves/CRay.h"
#include "engine/curves/CUnboundedLine.h"
#include "engine/spline/CPointArray.h"
#include "support/GeMatchers.h"
#include "support/Random.h"
#include "support/RecordingSink.h"

namespace {

using kvge_test::IsNear;
using kvge_test::RecordingSink;

// The status check is non-fatal, because a fatal assertion can't be used in a function that
// returns a value. After a failed evaluation the caller still gets p as it stands, and the failure
// is already recorded.
ZqGePoint3d At(const CCurve& curve, double t) {
  ZqGePoint3d p;
  EXPECT_EQ(curve.Evaluate(t, p), kGeoOk);
  return p;
}

// The distance from q to the nearest point of the segment [a, b], by dense sampling and a golden-section search of
// the best sample's neighbourhood (the distance is convex along the segment); independent of the projection formula.
double BruteForceSegmentDistance(const ZqGePoint3d& a, const ZqGePoint3d& b, const ZqGePoint3d& q) {
  const auto distanceAt = [&](double t) { return (a + (b - a) * t - q).length(); };
  constexpr int kSamples = 2000;
  int bestSample = 0;
  for (int i = 1; i <= kSamples; ++i)
    if (distanceAt(static_cast<double>(i) / kSamples) < distanceAt(static_cast<double>(bestSample) / kSamples))
      bestSample = i;
  // The bracket reaches one sample to either side of the best one, clamped to the segment. If
  // sample 0 is best, it is [0, 1/2000].
  double lo = std::max(0.0, (bestSample - 1.0) / kSamples), hi = std::min(1.0, (bestSample + 1.0) / kSamples);
  // About 0.618. A hundred shrinks by this factor take a bracket of at most 1/1000 far below the
  // resolution of a double, so the fixed loop count needs no convergence test.
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int i = 0; i < 100; ++i) {
    const double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    if (distanceAt(x1) < distanceAt(x2))
      hi = x2;
    else
      lo = x1;
  }
  // The midpoint only approaches 0 or 1 when the minimum sits at an end, so both ends are measured
  // exactly as well.
  return std::min({distanceAt(0.5 * (lo + hi)), distanceAt(0.0), distanceAt(1.0)});
}

TEST(CLine, ArcLengthAndPointAtLengthOnTheOpenInterval) {
  const CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(2, 0, 0));
  double s = 0.0;
  EXPECT_EQ(line.ArcLengthAt(0.5, s), kGeoOk);
  EXPECT_DOUBLE_EQ(s, 1.0);
  EXPECT_EQ(line.ArcLengthAt(1.00000000005, s), kGeoOk);  // within the engine tolerance of the end
  // The length is held at the full 2. Left unclamped it would be 2.0000000001, which lies outside
  // the few units in the last place that this comparison allows.
  EXPECT_DOUBLE_EQ(s, 2.0);
  EXPECT_EQ(line.ArcLengthAt(1.1, s), kGeoInvalid);
  double t = -1.0;
  ZqGePoint3d p;
  // The full length is itself refused: the point must lie strictly between the ends.
  EXPECT_EQ(line.PointAtLength(2.0, t, p), kGeoInvalid);
  EXPECT_EQ(line.PointAtLength(0.5, t, p), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 0.25);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(0.5, 0, 0), 1e-15));
  EXPECT_EQ(line.ParamAtLength(3.0, t), kGeoOk);  // extrapolates beyond the end
  EXPECT_DOUBLE_EQ(t, 1.5);
}

TEST(CLine, ProjectPointMatchesBruteForceAndRefusesFeetBeyondTheEnds) {
  kvge_test::Generator random(41);
  for (int i = 0; i < 200; ++i) {
    const double size = LogUniform(random, 0.1, 1e4);
    const ZqGePoint3d a = RandomPoint<ZqGePoint3d>(random, size), b = RandomPoint<ZqGePoint3d>(random, size);
    const ZqGePoint3d q = RandomPoint<ZqGePoint3d>(random, size);
    const CLine line(a, b);
    ZqGePoint3d foot;
    double t = 0.0, distance = 0.0;
    // The last argument names a parameter to exclude; infinity matches no foot, so nothing is
    // excluded here.
    const GeoStatus status = line.ProjectPoint(q, foot, t, distance, 1e-9, kGeoInfinity);
    // The foot's parameter on the unbounded line, 0 at a and 1 at b. The margin of 1e-9 below
    // matches the tolerance handed to ProjectPoint, so both sides agree on which feet count as
    // beyond an end.
    const double along = (q - a).dotProduct(b - a) / (b - a).lengthSqrd();
    if (along < -1e-9 || along > 1.0 + 1e-9) {
      EXPECT_EQ(status, kGeoNoResult);
      // The closest point then comes from the nearer end.
      ASSERT_EQ(line.ClosestPoint(q, foot, t, distance, false), kGeoOk);
      EXPECT_TRUE(t == 0.0 || t == 1.0);
    } else {
      ASSERT_EQ(status, kGeoOk);
    }
    // The bound scales with size because rounding errors grow with the coordinates; a fixed bound
    // would be too strict or too loose somewhere in this range of sizes.
    EXPECT_NEAR(distance, BruteForceSegmentDistance(a, b, q), 1e-9 * size);
    EXPECT_NEAR((foot - q).length(), distance, 1e-9 * size);
    // Only a true foot has these properties. An end point returned by ClosestPoint is generally
    // not at a right angle to q.
    if (status == kGeoOk) {
      // The foot lies on the line, and q sees the line at a right angle from it.
      const ZqGeVector3d unit = (b - a) / (b - a).length();
      EXPECT_NEAR((foot - a).crossProduct(unit).length(), 0.0, 1e-9 * size);
      EXPECT_NEAR((q - foot).dotProduct(unit), 0.0, 1e-9 * size);
    }
  }
}

TEST(CLine, ProjectPointExcludesTheGivenParameterAndHandlesAPoint) {
  const CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(10, 0, 0));
  ZqGePoint3d foot;
  double t = 0.0, distance = 0.0;
  // The foot of (5, 3, 0) is at parameter 0.5, exactly the excluded value, and a straight line has
  // no second foot to offer.
  EXPECT_EQ(line.ProjectPoint(ZqGePoint3d(5, 3, 0), foot, t, distance, 1e-9, 0.5), kGeoNoResult);
  const CLine point(ZqGePoint3d(1, 2, 3), ZqGePoint3d(1, 2, 3));
  // With both ends equal, the projection formula would divide by zero. The point itself is the
  // answer at parameter 0, at distance sqrt(3² + 4²) = 5, and the direction falls back to the x
  // axis.
  ASSERT_EQ(point.ProjectPoint(ZqGePoint3d(4, 6, 3), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
  EXPECT_EQ(t, 0.0);
  EXPECT_DOUBLE_EQ(distance, 5.0);
  EXPECT_THAT(point.UnitDirection(), IsNear(ZqGeVector3d(1, 0, 0), 0.0));
}

TEST(CLine, NearestParamIsTheFootParameterForSegmentsAndRays) {
  const CLine segment(ZqGePoint3d(0, 0, 0), ZqGePoint3d(10, 0, 0));
  ZqGePoint3d foot;
  double t = -1.0;
  ASSERT_EQ(segment.NearestParam(ZqGePoint3d(5, 1, 0), nullptr, foot, t), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(5, 0, 0), 1e-12));
  // The foot lies beyond the end, so there is no result, yet t is still written with the unclamped
  // value 12 / 10 = 1.2.
  EXPECT_EQ(segment.NearestParam(ZqGePoint3d(12, 1, 0), nullptr, foot, t), kGeoNoResult);
  EXPECT_DOUBLE_EQ(t, 1.2);

  // A ray reads its second field as a direction, also in the operations it takes over from the segment.
  const CRay ray(ZqGePoint3d(1, 1, 0), ZqGeVector3d(2, 0, 0));
  ASSERT_EQ(ray.NearestParam(ZqGePoint3d(5, 3, 0), nullptr, foot, t), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 2.0);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(5, 1, 0), 1e-12));
  double distance = 0.0;
  // The foot is at (101 - 1) / 2 = 50, far past the 1 where a segment would stop, and the distance
  // is |-4 - 1| = 5. Reading the second field as a point would give other values.
  ASSERT_EQ(ray.ProjectPoint(ZqGePoint3d(101, -4, 0), foot, t, distance, 1e-9, kGeoInfinity), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 50.0);
  EXPECT_DOUBLE_EQ(distance, 5.0);
  ZqGeVector3d unit;
  // Set to a non-zero value first, so that the zero checked below must have been written by the
  // call.
  double curvature = 1.0;
  ASSERT_EQ(ray.EvaluateUnitTangent(3.0, foot, unit, curvature), kGeoOk);
  EXPECT_THAT(foot, IsNear(ZqGePoint3d(7, 1, 0), 1e-15));
  EXPECT_THAT(unit, IsNear(ZqGeVector3d(1, 0, 0), 1e-15));
  EXPECT_EQ(curvature, 0.0);
}

TEST(CLine, IntersectionCountCountsInteriorCrossingsOnly) {
  const CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(4, 0, 0));
  struct Case {
    const char* name;
    ZqGePoint3d a, b;
    GeoStatus status;
    int added;
  };
  // The status speaks for this segment and the count for both. A crossing at this segment's end,
  // or none at all, gives kGeoNoResult. In the last case the crossing is at 0.5 here but at -0.5
  // on the other, so the status is kGeoOk and nothing is added.
  const Case cases[] = {
      {"crossing both interiors", {1, -1, 0}, {3, 1, 0}, kGeoOk, 1},
      {"meeting this segment's end", {4, -1, 0}, {4, 1, 0}, kGeoNoResult, 0},
      {"parallel", {0, 1, 0}, {4, 1, 0}, kGeoNoResult, 0},
      {"missing the other's domain", {2, 1, 0}, {2, 3, 0}, kGeoOk, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 7 shows that the call adds to the caller's count instead of overwriting it.
    int count = 7;
    EXPECT_EQ(line.IntersectionCount(CLine(c.a, c.b), count), c.status);
    EXPECT_EQ(count, 7 + c.added);
  }
  // A ray crosses wherever it reaches ahead of its origin.
  int count = 0;
  // The crossing is at ray parameter 1 / 0.001 = 1000, so a ray treated as a segment over [0, 1]
  // would miss it.
  EXPECT_EQ(line.IntersectionCount(CRay(ZqGePoint3d(2, -1, 0), ZqGeVector3d(0, 0.001, 0)), count), kGeoOk);
  EXPECT_EQ(count, 1);
}

TEST(CLine, MergeCollinearExtendsOnlyAlongTheSameDirection) {
  CLine first(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 1, 0));
  EXPECT_TRUE(first.MergeCollinear(CLine(ZqGePoint3d(1, 1, 0), ZqGePoint3d(3, 3, 0))));
  EXPECT_THAT(At(first, 1.0), IsNear(ZqGePoint3d(3, 3, 0), 0.0));
  CLine second(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 1, 0));
  // This one starts at the shared end but runs back over the segment. The next has direction (1,
  // 1.1), which is not parallel to (1, 1).
  EXPECT_FALSE(second.MergeCollinear(CLine(ZqGePoint3d(1, 1, 0), ZqGePoint3d(0.5, 0.5, 0))));
  EXPECT_FALSE(second.MergeCollinear(CLine(ZqGePoint3d(1, 1, 0), ZqGePoint3d(2, 2.1, 0))));
  CRay ray(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 1, 0));
  // The segment lies on the ray, but a ray has no far end to extend, so the merge is refused.
  EXPECT_FALSE(ray.MergeCollinear(CLine(ZqGePoint3d(1, 1, 0), ZqGePoint3d(3, 3, 0))));
}

TEST(CLine, OffsetMovesToTheLeftOfTheDirection) {
  const CLine line(ZqGePoint3d(1, 1, 0), ZqGePoint3d(4, 5, 0));
  CCurve* raw = nullptr;
  ASSERT_EQ(line.Offset(2.0, raw, nullptr), kGeoOk);
  std::unique_ptr<CCurve> offset(raw);
  // The left normal of (3, 4) / 5 is (-4, 3) / 5.
  EXPECT_THAT(At(*offset, 0.0), IsNear(ZqGePoint3d(1 - 1.6, 1 + 1.2, 0), 1e-14));
  EXPECT_THAT(At(*offset, 1.0), IsNear(ZqGePoint3d(4 - 1.6, 5 + 1.2, 0), 1e-14));
  const ZqGeVector3d down(0, 0, -1);
  // The opposite normal swaps left and right, so the shift changes sign. The first result still
  // belongs to offset, which frees it on the reset below.
  ASSERT_EQ(line.Offset(2.0, raw, &down), kGeoOk);
  offset.reset(raw);
  EXPECT_THAT(At(*offset, 0.0), IsNear(ZqGePoint3d(1 + 1.6, 1 - 1.2, 0), 1e-14));
  // A segment without length has no direction and hence no left side. raw still pointed at the
  // curve held by offset, so the null check shows that a failure clears the output.
  EXPECT_EQ(CLine(ZqGePoint3d(1, 1, 0), ZqGePoint3d(1, 1, 0)).Offset(1.0, raw, nullptr), kGeoDegenerate);
  EXPECT_EQ(raw, nullptr);
}

TEST(CLine, SubCurveEvaluatesBothEndsBeforeMovingEither) {
  CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(2, 0, 0));
  CCurve* out = nullptr;
  // The segment is changed in place and returned as its own result, so out must not be deleted.
  // Parameters 0.5 and 1.5 give x = 1 and x = 3. Moving the start first would shorten the
  // direction to 1 and put the end at 1 + 1.5 = 2.5.
  ASSERT_EQ(line.SubCurve(0.5, 1.5, out), kGeoOk);
  EXPECT_EQ(out, &line);
  EXPECT_THAT(At(line, 0.0), IsNear(ZqGePoint3d(1, 0, 0), 0.0));
  EXPECT_THAT(At(line, 1.0), IsNear(ZqGePoint3d(3, 0, 0), 0.0));
  EXPECT_EQ(line.SubCurve(1.0, 0.5, out), kGeoBadInput);
  EXPECT_EQ(out, nullptr);
}

TEST(CLine, ToLineHandsBackAnUnboundedLineThroughTheSameTwoPoints) {
  // Allocated on the heap because ToLine takes over the object it is called on. It reports
  // kGeoNoResult even though it hands back a curve, so count and out carry the outcome.
  CCurve* curve = new CLine(ZqGePoint3d(1, 2, 3), ZqGePoint3d(4, 6, 3));
  int count = 0;
  CCurve* out = nullptr;
  EXPECT_EQ(curve->ToLine(count, out), kGeoNoResult);
  std::unique_ptr<CCurve> line(out);  // the segment was consumed
  EXPECT_EQ(count, 1);
  ASSERT_EQ(line->TypeCode(), kUnboundedLineType);
  EXPECT_EQ(line->StartParam(), 0.0);
  EXPECT_EQ(line->EndParam(), 1.0);
  EXPECT_THAT(At(*line, 0.0), IsNear(ZqGePoint3d(1, 2, 3), 0.0));
  EXPECT_THAT(At(*line, 1.0), IsNear(ZqGePoint3d(4, 6, 3), 0.0));
}

TEST(CLine, TransformsAndHitTestsAlongAView) {
  CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(10, 0, 0));
  double t = 0.0;
  // Only the distance across the view matters: the height 7 along the direction is ignored, and
  // the 0.05 left in y passes a tolerance of 0.1 but not 0.01.
  EXPECT_TRUE(line.HitTestAlongDirection(ZqGePoint3d(5, 0.05, 7), ZqGeVector3d(0, 0, 1), 0.1, t));
  EXPECT_NEAR(t, 0.5, 1e-12);
  EXPECT_FALSE(line.HitTestAlongDirection(ZqGePoint3d(5, 0.05, 7), ZqGeVector3d(0, 0, 1), 0.01, t));
  // Along an oblique view the sight line through (6, 0, 0) is hit at any distance along it.
  const ZqGeVector3d view(0, 1, 1);
  EXPECT_TRUE(line.HitTestAlongDirection(ZqGePoint3d(6, 3, 3), view, 1e-6, t));
  EXPECT_NEAR(t, 0.6, 1e-9);
  EXPECT_FALSE(line.HitTestAlongDirection(ZqGePoint3d(6, 3, 3.1), view, 1e-3, t));
  // A ray maps its direction as a vector into the view and keeps its own domain: hits beyond the segment's end
  // count, hits behind the origin do not.
  const CRay ray(ZqGePoint3d(0, 0, 0), ZqGeVector3d(10, 0, 0));
  // The sight line meets the x axis at 60, which is parameter 60 / 10 = 6. The next one meets it
  // at -5, parameter -0.5, behind the origin.
  EXPECT_TRUE(ray.HitTestAlongDirection(ZqGePoint3d(60, 3, 3), view, 1e-6, t));
  EXPECT_NEAR(t, 6.0, 1e-9);
  EXPECT_FALSE(ray.HitTestAlongDirection(ZqGePoint3d(-5, 3, 3), view, 1e-3, t));

  CAffine shift;
  shift.SetTranslation(ZqGePoint3d(1, 2, 3));
  ASSERT_EQ(line.TransformBy(shift), kGeoOk);
  EXPECT_THAT(At(line, 1.0), IsNear(ZqGePoint3d(11, 2, 3), 1e-15));
}

TEST(CLine, DivideByLengthIsDivideEqually) {
  const CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(8, 0, 0));
  CPointArray points;
  CRealArray params;
  // Four equal parts have three inner division points; the ends are not reported. Here they are at
  // x = 2, 4 and 6.
  ASSERT_EQ(line.DivideByLength(4, points, &params), kGeoOk);
  ASSERT_EQ(points.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(params[i], 0.25 * (i + 1));
    EXPECT_THAT(points.GetAt(i), IsNear(ZqGePoint3d(2.0 * (i + 1), 0, 0), 1e-14));
  }
}

TEST(CLine, WriteStoresATagAndBothPoints) {
  const CLine line(ZqGePoint3d(1, 2, 3), ZqGePoint3d(4, 5, 6));
  std::vector<std::byte> bytes(line.WriteSize());
  // A 4-byte tag followed by six 8-byte doubles, with no padding between them.
  ASSERT_EQ(bytes.size(), 52u);
  std::byte* cursor = bytes.data();
  // The cursor is taken by reference and moved past the written bytes, so several objects can be
  // written one after another.
  ASSERT_EQ(line.Write(cursor), kGeoOk);
  EXPECT_EQ(cursor, bytes.data() + 52);
  std::int32_t tag = -1;
  double values[6];
  std::memcpy(&tag, bytes.data(), 4);
  // Copied rather than read through a double pointer, since the doubles start at byte 4 and are
  // not aligned there.
  std::memcpy(values, bytes.data() + 4, sizeof values);
  EXPECT_EQ(tag, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], i + 1.0);
}

TEST(CLine, ProjectOntoACoordinatePlaneDropsThatCoordinate) {
  const CLine line(ZqGePoint3d(1, 2, 3), ZqGePoint3d(4, 5, 6));
  const CPlane xy(ZqGeVector3d(0, 0, 1));
  // Without a direction the projection runs along the plane's normal. The caller owns the returned
  // curve.
  std::unique_ptr<CCurve> image(line.ProjectOntoPlane(xy, nullptr, 0));
  ASSERT_TRUE(image);
  EXPECT_THAT(At(*image, 1.0), IsNear(ZqGePoint3d(4, 5, 0), 1e-15));
  // Along (1, 0, -1) onto the XY plane the point (4, 5, 6) lands at (10, 5, 0).
  const ZqGeVector3d along(1, 0, -1);
  image.reset(line.ProjectOntoPlane(xy, &along, 0));
  ASSERT_TRUE(image);
  EXPECT_THAT(At(*image, 1.0), IsNear(ZqGePoint3d(10, 5, 0), 1e-12));
}

TEST(CRay, HasNoEndAndRefusesParametersAtInfinity) {
  CRay ray(ZqGePoint3d(1, 0, 0), ZqGeVector3d(0, 2, 0));
  ZqGePoint3d p;
  EXPECT_EQ(ray.Evaluate(kGeoInfinity, p), kGeoBadInput);
  EXPECT_EQ(ray.EndPoint(p), kGeoNoResult);
  double length = 0.0;
  EXPECT_EQ(ray.Length(length), kGeoInvalid);
  EXPECT_EQ(ray.ArcLengthAt(1.0, length), kGeoInvalid);
  EXPECT_EQ(ray.TrimEnd(2.0), kGeoInvalid);
  EXPECT_EQ(ray.Reverse(), kGeoInvalid);
  double t = -0.5;
  EXPECT_FALSE(ray.NormalizeParameter(t));
  // NaN compares false with every bound, so a check such as t < 0 alone would let it through.
  t = std::nan("");
  EXPECT_FALSE(ray.NormalizeParameter(t));
  CCurve* out = nullptr;
  // A ray cannot hold a finite end, so only an infinite upper limit is accepted. Then the base
  // moves to parameter 1, (1, 0, 0) + (0, 2, 0) = (1, 2, 0).
  EXPECT_EQ(ray.SubCurve(1.0, 2.0, out), kGeoInvalid);
  ASSERT_EQ(ray.SubCurve(1.0, kGeoInfinity, out), kGeoOk);
  EXPECT_THAT(ray.BasePoint(), IsNear(ZqGePoint3d(1, 2, 0), 0.0));
  // The direction becomes the point minus the current base: (1, 5, 0) - (1, 2, 0).
  ray.SetSecondPoint(ZqGePoint3d(1, 5, 0));
  EXPECT_THAT(ray.Direction(), IsNear(ZqGeVector3d(0, 3, 0), 0.0));
  // Moving the "end" of a ray turns it through the point, as for a segment; it does not store the point as the
  // direction.
  ASSERT_EQ(ray.SetEndPoint(1, ZqGePoint3d(4, 6, 0)), kGeoOk);
  EXPECT_THAT(ray.Direction(), IsNear(ZqGeVector3d(3, 4, 0), 0.0));
  // -1 selects the start and 1 the end. For the segment below, setting one end leaves the other
  // where it was.
  ASSERT_EQ(ray.SetEndPoint(-1, ZqGePoint3d(0, 0, 0)), kGeoOk);
  EXPECT_THAT(ray.BasePoint(), IsNear(ZqGePoint3d(0, 0, 0), 0.0));
  CLine segment(ZqGePoint3d(1, 1, 1), ZqGePoint3d(2, 2, 2));
  ASSERT_EQ(segment.SetEndPoint(1, ZqGePoint3d(5, 0, 0)), kGeoOk);
  ASSERT_EQ(segment.SetEndPoint(-1, ZqGePoint3d(-1, 0, 0)), kGeoOk);
  EXPECT_THAT(At(segment, 0.0), IsNear(ZqGePoint3d(-1, 0, 0), 0.0));
  EXPECT_THAT(At(segment, 1.0), IsNear(ZqGePoint3d(5, 0, 0), 0.0));
}

TEST(CRay, TessellatesToItsOriginAndTheClippedFarEnd) {
  const CRay ray(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 1, 0));
  RecordingSink sink;
  // The infinite limit is replaced by a finite one before points reach the sink. For direction (1,
  // 1, 0) the far end is at parameter 32767.
  ASSERT_EQ(ray.Tessellate(0.0, kGeoInfinity, 0.01, nullptr, sink), kGeoOk);
  ASSERT_EQ(sink.points.size(), 2u);
  EXPECT_THAT(sink.points[0], IsNear(ZqGePoint3d(0, 0, 0), 0.0));
  EXPECT_THAT(sink.points[1], IsNear(ZqGePoint3d(32767, 32767, 0), 1e-9));
}

TEST(CUnboundedLine, ReverseKeepsThePointsAndIntervalsMirror) {
  CUnboundedLine line(ZqGePoint3d(1, 1, 0), ZqGeVector3d(1, 2, 0));
  ASSERT_EQ(line.SetInterval(2.0, 5.0), kGeoOk);
  const ZqGePoint3d start = At(line, 2.0), end = At(line, 5.0);
  // The direction flips and the range is negated, so the point at t is found at -t afterwards: (6,
  // 11, 0) moves from parameter 5 to -5.
  ASSERT_EQ(line.Reverse(), kGeoOk);
  EXPECT_EQ(line.StartParam(), -5.0);
  EXPECT_EQ(line.EndParam(), -2.0);
  EXPECT_THAT(At(line, -5.0), IsNear(end, 1e-14));
  EXPECT_THAT(At(line, -2.0), IsNear(start, 1e-14));
  double length = 0.0;
  ASSERT_EQ(line.Length(length), kGeoOk);
  EXPECT_NEAR(length, 3.0 * std::sqrt(5.0), 1e-14);
  EXPECT_EQ(line.SetInterval(1.0, 1.0), kGeoInvalid);
}

TEST(CUnboundedLine, LengthsCountFromTheStartOfTheRange) {
  // Over [2, 5] at speed 2: the point at length s from the start point lies at parameter 2 + s / 2.
  CUnboundedLine line(ZqGePoint3d(1, 0, 0), ZqGeVector3d(0, 2, 0));
  ASSERT_EQ(line.SetInterval(2.0, 5.0), kGeoOk);
  double t = 0.0;
  ZqGePoint3d p;
  ASSERT_EQ(line.PointAtLength(1.0, t, p), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 2.5);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(1, 5, 0), 1e-15));
  double s = 0.0;
  // Undoes the previous call, and ParamAtLength then repeats it. Measured from the base point
  // instead of the start of the range, the length would be 2.5 * 2 = 5.
  ASSERT_EQ(line.ArcLengthAt(t, s), kGeoOk);
  EXPECT_DOUBLE_EQ(s, 1.0);
  ASSERT_EQ(line.ParamAtLength(s, t), kGeoOk);
  EXPECT_DOUBLE_EQ(t, 2.5);
  EXPECT_EQ(line.PointAtLength(6.0, t, p), kGeoInvalid);  // the range is 6 long: only the open interval counts
}

TEST(CLine, StraightCurveQueries) {
  // Horizontal lines are axis-parallel; vertical ones only through x = 0 or the given x, and only without the flag.
  struct Case {
    const char* name;
    ZqGePoint3d p0, p1;
    int flag;
    bool parallel;
  };
  const Case cases[] = {
      {"horizontal", {3, 1, 0}, {7, 1 + 1e-10, 0}, 1, true},
      {"vertical through the given x", {4, 0, 0}, {4, 5, 0}, 0, true},
      {"vertical through zero", {0, 0, 0}, {0, 5, 0}, 0, true},
      {"vertical elsewhere", {3, 0, 0}, {3, 5, 0}, 0, false},
      {"vertical with the flag", {4, 0, 0}, {4, 5, 0}, 1, false},
      {"oblique", {0, 0, 0}, {1, 1, 0}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The given x is 4 for each case, which is why the vertical line at x = 3 fails. The
    // horizontal case also shows that a difference of 1e-10 in y is tolerated.
    EXPECT_EQ(CLine(c.p0, c.p1).IsAxisParallel(c.flag, 4.0), c.parallel);
  }

  ZqGePoint3d start, end;
  ASSERT_EQ(CLine(ZqGePoint3d(1, 2, 3), ZqGePoint3d(4, 5, 6)).GetEndPoints(start, end), kGeoOk);
  EXPECT_THAT(end, IsNear(ZqGePoint3d(4, 5, 6), 0.0));
  const CRay ray(ZqGePoint3d(1, 2, 3), ZqGeVector3d(0, 0, 2));
  // The status reports the missing end, but the start is still filled in.
  EXPECT_EQ(ray.GetEndPoints(start, end), kGeoNoResult);
  EXPECT_THAT(start, IsNear(ZqGePoint3d(1, 2, 3), 0.0));
  CUnboundedLine half(ZqGePoint3d(1, 0, 0), ZqGeVector3d(1, 0, 0));
  ASSERT_EQ(half.TrimStart(-3.0), kGeoOk);
  EXPECT_EQ(half.GetEndPoints(start, end), kGeoNoResult);  // no end at +infinity
  EXPECT_THAT(start, IsNear(ZqGePoint3d(-2, 0, 0), 0.0));
  CUnboundedLine otherHalf(ZqGePoint3d(1, 0, 0), ZqGeVector3d(1, 0, 0));
  ASSERT_EQ(otherHalf.TrimEnd(2.0), kGeoOk);
  EXPECT_EQ(otherHalf.GetEndPoints(start, end), kGeoNoResult);  // nor at -infinity, though the end is written
  EXPECT_THAT(end, IsNear(ZqGePoint3d(3, 0, 0), 0.0));
  // With both sides trimmed the range is [-1, 2], so both points exist and the status turns to
  // kGeoOk.
  ASSERT_EQ(otherHalf.TrimStart(-1.0), kGeoOk);
  ASSERT_EQ(otherHalf.GetEndPoints(start, end), kGeoOk);
  EXPECT_THAT(start, IsNear(ZqGePoint3d(0, 0, 0), 0.0));

  ZqGeVector3d direction;
  double curvature = 1.0;
  ZqGePoint3d p;
  ASSERT_EQ(ray.EvaluateInRange(2.5, p, direction, curvature), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(1, 2, 8), 0.0));
  EXPECT_THAT(direction, IsNear(ZqGeVector3d(0, 0, 2), 0.0));  // not normalised
  EXPECT_EQ(curvature, 0.0);
  EXPECT_EQ(ray.EvaluateInRange(-kGeoInfinity, p, direction, curvature), kGeoBadInput);

  // Differences up to about a millionth count as no length: 5e-7 is below that limit and 2e-6
  // above it.
  EXPECT_TRUE(CLine(ZqGePoint3d(1, 1, 1), ZqGePoint3d(1 + 5e-7, 1, 1 - 5e-7)).IsZeroLength());
  EXPECT_FALSE(CLine(ZqGePoint3d(1, 1, 1), ZqGePoint3d(1, 1 + 2e-6, 1)).IsZeroLength());
  EXPECT_FALSE(ray.IsZeroLength());
  EXPECT_EQ(half.SetInterval(1.0, 1.0 + 5e-10), kGeoInvalid);  // too short to be a range at all
  // Long enough to be stored as a range, yet still below the limit for zero length: the two checks
  // use different thresholds.
  ASSERT_EQ(half.SetInterval(1.0, 1.0 + 5e-7), kGeoOk);
  EXPECT_TRUE(half.IsZeroLength());
}

TEST(CUnboundedLine, InfiniteEndsHaveNoPointsLengthOrBulges) {
  const CUnboundedLine line(ZqGePoint3d(0, 0, 0), ZqGeVector3d(1, 0, 0));
  ZqGePoint3d p;
  EXPECT_EQ(line.StartPoint(p), kGeoNoResult);
  EXPECT_EQ(line.EndPoint(p), kGeoNoResult);
  double length = 0.0;
  // The length is written as infinity even though the status is not kGeoOk.
  EXPECT_EQ(line.Length(length), kGeoNoResult);
  EXPECT_EQ(length, kGeoInfinity);
  ZqGePoint3d points[2];
  double bulges[2];
  // Preset to 5 to show that a refused conversion resets the count.
  int count = 5;
  EXPECT_EQ(line.ToBulgeVertices(points, bulges, count), kGeoNoResult);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(line.IsBounded());
  // The box reaches out to the points at +-1e30 themselves.
  CExtents box;
  line.GetExtents(box);
  EXPECT_EQ(box.XMax(), kGeoInfinity);
  EXPECT_EQ(box.XMin(), -kGeoInfinity);
  // The infinity used here is the finite 1e30, so a zero direction component times it stays 0; a
  // floating-point infinity would give NaN.
  EXPECT_EQ(box.YMax(), 0.0);
  RecordingSink sink;
  ASSERT_EQ(line.TessellateWhole(0.1, nullptr, sink), kGeoOk);
  ASSERT_EQ(sink.points.size(), 2u);
  // The points come from the positive side to the negative, so a consumer must not assume
  // increasing parameters.
  EXPECT_THAT(sink.points[0], IsNear(ZqGePoint3d(32767, 0, 0), 1e-9));
  EXPECT_THAT(sink.points[1], IsNear(ZqGePoint3d(-32767, 0, 0), 1e-9));
}

}  // namespace
