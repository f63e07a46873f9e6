/*
 * Checks CNURBS from outside: evaluation, construction from several kinds of input, closure and
 * period, in-place edits, the binary form and projection onto a plane. Expected values come mostly
 * from known geometry, such as a circle's radius, or from a second curve sampled at matching
 * parameters. MakeSpline returns a pointer that tests false when the data is refused, while the
 * static creators report a GeoStatus and hand out a raw pointer that the test has to own.
 */
#include "engine/spline/CNURBS.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "NurbsTestCurves.h"
#include "engine/core/CAffine.h"
#include "engine/curves/CPlane.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;
using nurbs_test::Circle;
using nurbs_test::MakeSpline;
using nurbs_test::QuarterCircle;

TEST(CNURBS, RationalQuarterCircleLiesOnTheCircle) {
  const auto arc = QuarterCircle(2.5);
  ASSERT_TRUE(arc);
  EXPECT_TRUE(arc->IsRational());
  EXPECT_TRUE(arc->IsPlanar());
  EXPECT_EQ(arc->TypeCode(), kNURBSType);
  for (double t : {0.0, 0.1, 0.37, 0.5, 0.8, 1.0}) {
    SCOPED_TRACE(t);
    std::array<ZqGeVector3d, 3> d;
    ASSERT_EQ(arc->EvaluateDerivatives(t, 2, d.data()), kGeoOk);
    EXPECT_NEAR(std::hypot(d[0].x, d[0].y), 2.5, 1e-13);
    EXPECT_NEAR(d[0].x * d[1].x + d[0].y * d[1].y, 0.0, 1e-12);  // the tangent is perpendicular to the radius
    ZqGePoint3d p, q;
    // Central difference for the first derivative. At t = 0 and t = 1 one sample lies outside the
    // domain, so the end spans have to continue past their ends; clamping there would halve the
    // difference.
    arc->Evaluate(t - 1e-6, p);
    arc->Evaluate(t + 1e-6, q);
    EXPECT_THAT(d[1], IsNear((q - p) / 2e-6, 1e-6));
    double curvature = 0;
    ASSERT_EQ(arc->Curvature(t, curvature, nullptr), kGeoOk);
    EXPECT_NEAR(curvature, 1 / 2.5, 1e-12);  // counter-clockwise, so positive about +Z
  }
  EXPECT_EQ(arc->EvaluateDerivatives(0.5, 3, nullptr), kGeoInvalid);
  ZqGePoint3d p;
  EXPECT_EQ(arc->Evaluate(std::nan(""), p), kGeoBadInput);
  EXPECT_EQ(arc->Evaluate(std::numeric_limits<double>::infinity(), p), kGeoBadInput);
}

TEST(CNURBS, EqualWeightsAreDroppedWithoutChangingTheCurve) {
  const std::vector<ZqGePoint3d> points{{0, 0, 0}, {1, 2, 0}, {3, 0, 1}};
  // One knot goes with each control point here, three and three, and the end parameter 1 is passed
  // separately instead of being repeated as knots.
  const auto weighted = MakeSpline(2, {0, 0, 0}, 1, points, {2, 2, 2});
  const auto plain = MakeSpline(2, {0, 0, 0}, 1, points);
  ASSERT_TRUE(weighted && plain);
  EXPECT_FALSE(weighted->IsRational());
  for (double t : {0.0, 0.3, 1.0}) {
    ZqGePoint3d a, b;
    weighted->Evaluate(t, a);
    plain->Evaluate(t, b);
    EXPECT_THAT(a, IsNear(b, 1e-15));
  }
  // Zero tolerance works because dividing a weight of 2 back out is exact in binary floating
  // point.
  EXPECT_THAT(weighted->ControlPoint(1), IsNear(points[1], 0.0));
}

TEST(CNURBS, ConstructionRejectsInconsistentData) {
  GeoStatus status = kGeoOk;
  // The test keeps no pointer to the new CControlPoints, so releasing it is up to the curve even
  // though construction fails.
  CNURBS missing(nullptr, new CControlPoints(), status);
  EXPECT_EQ(status, kGeoBadInput);
  EXPECT_TRUE(missing.IsEmpty());
  EXPECT_FALSE(MakeSpline(2, {0, 0, 0, 0.5}, 1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));        // 4 knots, 3 points
  EXPECT_FALSE(MakeSpline(2, {0, 0, 0}, 1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 0, 1}));  // a zero weight
  EXPECT_FALSE(MakeSpline(2, {0, 0, 0}, 0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));             // no span
}

TEST(CNURBS, EndOfAnOpenDomainIsTheLastControlPoint) {
  kvge_test::Generator random(21);
  const auto curve = nurbs_test::RandomCubic(random, 7, 10.0, false);
  ASSERT_TRUE(curve);
  ZqGePoint3d start, end;
  ASSERT_EQ(curve->Evaluate(curve->StartParam(), start), kGeoOk);
  // The end parameter closes the last span. A search over half-open spans would find none here, so
  // the end is checked as well as the start.
  ASSERT_EQ(curve->Evaluate(curve->EndParam(), end), kGeoOk);
  EXPECT_THAT(start, IsNear(curve->ControlPoint(0), 1e-13));
  EXPECT_THAT(end, IsNear(curve->ControlPoint(6), 1e-13));
  EXPECT_FALSE(curve->IsPlanar());
  EXPECT_EQ(curve->ComplexityBound(), 12 * 9 * 7);
}

TEST(CNURBS, ClosedCurves) {
  const auto circle = Circle(1.0);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->Period(), 0.0);  // clamped, closed only by its points
  EXPECT_TRUE(circle->IsClosed());
  EXPECT_FALSE(QuarterCircle()->IsClosed());
  // The ends are compared without their weights: stored (weighted) end points of 2 P and 3 P are one point P.
  const auto loop = MakeSpline(2, {0, 0, 0, 1}, 2, {{1, 1, 0}, {3, 2, 0}, {0, 4, 0}, {1, 1, 0}}, {2, 1, 1, 3});
  ASSERT_TRUE(loop);
  EXPECT_TRUE(loop->IsClosed());
  // A uniform periodic quadratic is closed by its knots.
  const auto ring = MakeSpline(2, {0, 1, 2, 3}, 4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->Period(), 4.0);
  EXPECT_TRUE(ring->IsClosed());
  ZqGePoint3d a, b;
  // The period is 4, so 4.3 has to wrap to 0.3.
  ring->Evaluate(0.3, a);
  ring->Evaluate(4.3, b);
  EXPECT_THAT(a, IsNear(b, 1e-14));
}

TEST(CNURBS, InterpolateCubicPassesThroughThePoints) {
  // Points on an ellipse, the last repeating the first, at chord-length knots.
  std::vector<ZqGePoint3d> points;
  // At i = 7 the angle is a full turn, but sine and cosine miss the first point by rounding, so
  // closure has to be accepted within a tolerance.
  for (int i = 0; i <= 7; ++i) {
    const double a = 2 * std::numbers::pi * i / 7;
    points.push_back({3 * std::cos(a), std::sin(a), 0});
  }
  GeoStatus status = kGeoOk;
  CKnots knots(3, 7, status);
  double chord = 0;
  for (int i = 0; i < 7; ++i) {
    // Adding the knot before advancing chord makes knot i the polygon length up to point i,
    // starting from 0.
    knots.Add(chord);
    chord += points[i + 1].distanceTo(points[i]);
  }
  // The knot one past the seven added ones holds the whole length, which becomes the period.
  knots.SetKnot(7, chord);
  CPointArray data;
  for (const auto& p : points) data.Add(p);
  CNURBS* raw = nullptr;
  ASSERT_EQ(CNURBS::InterpolateCubic(knots, data, raw), kGeoOk);
  std::unique_ptr<CNURBS> curve(raw);
  // Eight data points give seven control points, since the repeated last point is carried by the
  // period.
  EXPECT_EQ(curve->ControlPointCount(), 7);
  EXPECT_EQ(curve->Period(), chord);
  for (int i = 0; i < 7; ++i) {
    ZqGePoint3d p;
    ASSERT_EQ(curve->Evaluate(knots.KnotAt(i), p), kGeoOk);
    EXPECT_THAT(p, IsNear(points[i], 1e-12)) << i;
  }
}

TEST(CNURBS, CreateThroughPointsChoosesDegreeAndKnots) {
  const std::vector<ZqGePoint3d> five{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
  CNURBS* raw = nullptr;
  ASSERT_EQ(CNURBS::CreateThroughPoints(5, five.data(), raw), kGeoOk);
  std::unique_ptr<CNURBS> open(raw);
  EXPECT_EQ(open->Degree(), 3);
  // Five points of degree 3 make two spans, 0 to 1 and 1 to 2. The start knot appears four times,
  // while the end value 2 is not among the stored knots and comes from EndParam.
  std::vector<double> knots;
  for (int i = 0; i < open->Knots().Count(); ++i) knots.push_back(open->Knots().KnotAt(i));
  EXPECT_THAT(knots, testing::ElementsAre(0, 0, 0, 0, 1));
  EXPECT_EQ(open->EndParam(), 2.0);

  // The first curve already belongs to open, so raw can be reused. Three points are too few for a
  // cubic, which needs four, so the degree drops to 2.
  ASSERT_EQ(CNURBS::CreateThroughPoints(3, five.data(), raw), kGeoOk);
  EXPECT_EQ(raw->Degree(), 2);
  delete raw;

  // The ends differ by 1e-12 and still count as closed: the fourth point is dropped, leaving three
  // control points and a period of 3.
  const std::vector<ZqGePoint3d> loop{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {1 + 1e-12, 0, 0}};
  ASSERT_EQ(CNURBS::CreateThroughPoints(4, loop.data(), raw), kGeoOk);
  std::unique_ptr<CNURBS> closed(raw);
  EXPECT_EQ(closed->Degree(), 2);
  EXPECT_EQ(closed->ControlPointCount(), 3);
  EXPECT_EQ(closed->Period(), 3.0);
  // raw still holds the address owned by closed, so the null check below shows that a failing call
  // clears its output.
  EXPECT_EQ(CNURBS::CreateThroughPoints(2, five.data(), raw), kGeoBadInput);
  EXPECT_EQ(raw, nullptr);
}

TEST(CNURBS, CreateFromDataStoresWeightedPoints) {
  const std::vector<ZqGePoint3d> points{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // This is the full clamped vector, with 3 points + degree 2 + 1 = 6 knots, unlike the shorter
  // form given to MakeSpline. The count of 3 further down is therefore refused.
  const double knots[] = {0, 0, 0, 1, 1, 1};
  const double weights[] = {1, std::numbers::sqrt2 / 2, 1};
  CNURBS* raw = nullptr;
  ASSERT_EQ(CNURBS::CreateFromData(3, points.data(), 2, 6, knots, weights, raw), kGeoOk);
  std::unique_ptr<CNURBS> arc(raw);
  ZqGePoint3d p;
  // At 0.5 the weighted x sum is 0.25 + 0.3536 and the weight sum 0.8536, so x and y are both
  // 0.7071 and the radius is 1.
  arc->Evaluate(0.5, p);
  EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-14);
  EXPECT_THAT(arc->ControlPoint(1), IsNear(points[1], 1e-15));
  EXPECT_EQ(CNURBS::CreateFromData(3, points.data(), 2, 3, knots, nullptr, raw), kGeoBadInput);
  EXPECT_EQ(CNURBS::CreateFromData(3, points.data(), 0, 6, knots, nullptr, raw), kGeoBadInput);
}

TEST(CNURBS, TransformAndTranslateMoveTheCurve) {
  auto arc = QuarterCircle();
  const CAffine frame(ZqGePoint3d(5, 0, 1), ZqGeVector3d(0, 1, 0), ZqGeVector3d(-1, 0, 0), nullptr);
  ZqGePoint3d before, after, expected;
  // Sampled first because TransformBy changes the curve in place.
  arc->Evaluate(0.3, before);
  ASSERT_EQ(arc->TransformBy(frame), kGeoOk);
  arc->Evaluate(0.3, after);
  frame.TransformPoint(before, expected);
  EXPECT_THAT(after, IsNear(expected, 1e-14));
  ASSERT_EQ(arc->Translate(ZqGeVector3d(0, 0, -1)), kGeoOk);
  arc->Evaluate(0.3, after);
  EXPECT_THAT(after, IsNear(expected + ZqGeVector3d(0, 0, -1), 1e-14));
}

TEST(CNURBS, ReverseRunsTheSamePointsBackwards) {
  kvge_test::Generator random(4);
  std::vector<std::unique_ptr<CNURBS>> curves;
  curves.push_back(nurbs_test::RandomCubic(random, 8, 5.0));
  curves.push_back(QuarterCircle());
  // The uneven knot steps 1, 1.5, 0.5 and 1 expose a reversal that fails to mirror the spacing.
  curves.push_back(MakeSpline(2, {0, 1, 2.5, 3}, 4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}));
  for (auto& curve : curves) {
    ASSERT_TRUE(curve);
    const auto original = std::unique_ptr<CCurve>(curve->Clone());
    // Cutting unequal amounts off the two ends shows whether Reverse also swaps the trimmed
    // interval. The clone gets the same interval but keeps its direction.
    ASSERT_EQ(curve->SetInterval(curve->StartParam() + 0.1, curve->EndParam() - 0.2), kGeoOk);
    original->SetInterval(curve->StartParam(), curve->EndParam());
    ASSERT_EQ(curve->Reverse(), kGeoOk);
    EXPECT_NEAR(curve->EndParam() - curve->StartParam(), original->EndParam() - original->StartParam(), 1e-12);
    for (double f : {0.0, 0.3, 1.0}) {
      ZqGePoint3d a, b;
      // Reverse may move the parameter range, so points are matched by fraction: 0.3 along the
      // reversed curve is 0.7 along the original.
      curve->Evaluate(curve->StartParam() + f * (curve->EndParam() - curve->StartParam()), a);
      original->Evaluate(original->EndParam() - f * (original->EndParam() - original->StartParam()), b);
      EXPECT_THAT(a, IsNear(b, 1e-12)) << f;
    }
  }
}

TEST(CNURBS, WriteHoldsWeightedPointsAndNoWeights) {
  const auto arc = QuarterCircle();
  const int size = arc->WriteSize();
  // Points take 76 bytes, knots 40 and the rest 28, 144 in all. Three stored weights would add
  // another 24.
  EXPECT_EQ(size, (24 * 3 + 4) + (8 * 3 + 16) + 28);
  std::vector<std::byte> buffer(static_cast<std::size_t>(size));
  std::byte* cursor = buffer.data();
  ASSERT_EQ(arc->Write(cursor), kGeoOk);
  EXPECT_EQ(cursor, buffer.data() + size);
  std::int32_t type = 0;
  std::memcpy(&type, buffer.data(), 4);
  EXPECT_EQ(type, 5);
  double middleX = 0;  // x of the second stored point: 1 times its weight
  // The offset 96 skips the leading 28 bytes, the 40 of the knots, 4 ahead of the points and the
  // first point's 24.
  std::memcpy(&middleX, buffer.data() + 28 + 40 + 4 + 24, 8);
  EXPECT_NEAR(middleX, std::numbers::sqrt2 / 2, 1e-15);
}

TEST(CNURBS, ProjectionOntoAPlaneKeepsARationalCurveOnIt) {
  const auto arc = QuarterCircle(2);
  const ZqGeVector3d up(0, 0, 1);
  const CPlane raised(ZqGePoint3d(0, 0, 5), up);
  // The stored points carry their weights, so the middle one needs z = 5 * 0.7071, about 3.54.
  // Storing a plain 5 would lift the curve off the plane between its ends.
  std::unique_ptr<CCurve> flat(arc->ProjectOntoPlane(raised, nullptr, 0));
  ASSERT_TRUE(flat);
  for (double t : {0.0, 0.4, 1.0}) {
    ZqGePoint3d p, q;
    arc->Evaluate(t, p);
    flat->Evaluate(t, q);
    EXPECT_THAT(q, IsNear(ZqGePoint3d(p.x, p.y, 5), 1e-13)) << t;
  }
}

}  // namespace
