// The generic projection and search algorithms of the abstract curve, run on curves without closed forms of their
// own and checked against brute force and geometry.

#include "engine/curves/CurveProjection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/CRealArray.h"
#include "engine/core/CTransform.h"
#include "engine/curves/CCurve.h"
#include "engine/curves/CUnboundedLine.h"
#include "support/EngineTestCurves.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;
using kvge_test::TestArc;
using kvge_test::TestParabola;

// The nodal cubic (t^2 - 1, t^3 - t, 0) over [-2, 2]: it crosses itself at the origin, at t = -1 and t = 1.
class NodalCubic : public kvge_test::DerivativeCurve {
 public:
  CCurve* Clone() const override { return new NodalCubic(*this); }
  double StartParam() const override { return -2.0; }
  double EndParam() const override { return 2.0; }
  double Period() const override { return 0.0; }
  // Slot 0 takes the position as a vector and slot i the i-th derivative, so the caller must
  // provide room for count + 1 entries.
  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override {
    // Written as a negated range test so that a NaN parameter, which fails both comparisons, is
    // rejected too.
    if (!(t >= -2.0 && t <= 2.0)) return kGeoBadInput;
    values[0] = ZqGeVector3d(t * t - 1, t * t * t - t, 0);
    if (count >= 1) values[1] = ZqGeVector3d(2 * t, 3 * t * t - 1, 0);
    if (count >= 2) values[2] = ZqGeVector3d(2, 6 * t, 0);
    // The third derivative is the constant (0, 6, 0), and every higher one is zero.
    for (int i = 3; i <= count; ++i) values[i] = ZqGeVector3d(0, i == 3 ? 6 : 0, 0);
    return kGeoOk;
  }
};

// The quadratic A + B t + C t^2 over [0, 1]; a primitive curve that maps itself exactly under affine transforms.
class Quadratic : public CCurve {
 public:
  Quadratic(const ZqGePoint3d& a, const ZqGeVector3d& b, const ZqGeVector3d& c) : a_(a), b_(b), c_(c) {}
  CCurve* Clone() const override { return new Quadratic(*this); }
  double StartParam() const override { return 0.0; }
  double EndParam() const override { return 1.0; }
  double Period() const override { return 0.0; }
  bool IsPrimitive() const override { return true; }
  GeoStatus EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const override {
    // The position is always written, even when count is 0, and each derivative is written only
    // when count reaches it.
    values[0] = (a_ + b_ * t + c_ * (t * t)).asVector();
    if (count >= 1) values[1] = b_ + c_ * (2 * t);
    if (count >= 2) values[2] = c_ * 2.0;
    for (int i = 3; i <= count; ++i) values[i] = ZqGeVector3d();
    return kGeoOk;
  }
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override {
    point = a_ + b_ * t + c_ * (t * t);
    derivative = b_ + c_ * (2 * t);
    return kGeoOk;
  }
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override {
    point = a_ + b_ * t + c_ * (t * t);
    return kGeoOk;
  }
  // Mapping the three coefficients maps the whole curve, because an affine transform is linear
  // apart from its translation. The translation belongs to the point a_ alone, so b_ and c_ go
  // through TransformVector. The first failing step ends the chain and its status is returned.
  GeoStatus TransformBy(const CTransform& transform) override {
    GeoStatus status = transform.TransformPoint(a_, a_);
    if (status == kGeoOk) status = transform.TransformVector(b_, b_);
    if (status == kGeoOk) status = transform.TransformVector(c_, c_);
    return status;
  }

 private:
  ZqGePoint3d a_;
  ZqGeVector3d b_, c_;
};

// Brute-force reference: the least distance over 100001 evenly spaced parameters, both ends
// included. Every sample is a point of the curve, so apart from rounding the result can't be less
// than the true distance.
double SampledDistance(const CCurve& curve, const ZqGePoint3d& q) {
  double best = 1e300;
  constexpr int kSamples = 100000;
  for (int i = 0; i <= kSamples; ++i) {
    ZqGePoint3d p;
    const double t = curve.StartParam() + (curve.EndParam() - curve.StartParam()) * i / kSamples;
    // Rounding in the interpolation could carry the last parameter just past the end of the
    // domain, so it is capped there.
    EXPECT_EQ(curve.Evaluate(std::min(t, curve.EndParam()), p), kGeoOk);
    best = std::min(best, (p - q).length());
  }
  return best;
}

TEST(CurveProjection, ClosestPointOnAParabolaMatchesBruteForce) {
  kvge_test::Generator random(31);
  for (int i = 0; i < 60; ++i) {
    // The curve, the query point and the tolerances all scale with this size, so the same relative
    // accuracy is asked from 0.1 up to 1e4.
    const double size = LogUniform(random, 0.1, 1e4);
    const TestParabola parabola(1.0 / size, -size, size);
    const ZqGePoint3d q(Uniform(random, -1.5, 1.5) * size, Uniform(random, -0.5, 1.5) * size, 0);
    ZqGePoint3d point;
    double t = 0.0, distance = 0.0;
    ASSERT_EQ(parabola.ClosestPoint(q, point, t, distance, false), kGeoOk);
    ZqGePoint3d onCurve;
    parabola.Evaluate(t, onCurve);
    // The returned point, parameter and distance must describe one place: the point is compared
    // with the curve at t, then the distance with that point.
    EXPECT_THAT(point, IsNear(onCurve, 1e-9 * size));
    EXPECT_NEAR((point - q).length(), distance, 1e-9 * size);
    const double sampled = SampledDistance(parabola, q);
    // The sampled value is an upper bound, so the computed distance may exceed it only by
    // rounding. The second check is looser because the true minimum can fall between samples, but
    // it still catches a distance too small for the curve.
    EXPECT_LE(distance, sampled + 1e-9 * size);
    EXPECT_GE(distance, sampled - 1e-6 * size);
  }
}

TEST(CurveProjection, ProjectPointHonoursTheExcludedParameterAndReportsFailure) {
  // From (0, -1) the nearest point of the half circle over [0, pi] is an end; excluding the start leaves the other.
  const TestArc arc(ZqGePoint3d(), 1.0, 0.0, std::numbers::pi);
  ZqGePoint3d point;
  double t = 0.0, distance = 0.0;
  // The offset of 0.5 makes the start the nearer end: (1, 0) is about 1.118 away and (-1, 0) about
  // 1.803. The infinite last argument excludes no parameter.
  ASSERT_EQ(arc.ProjectPoint(ZqGePoint3d(0.5, -1, 0), point, t, distance, 1e-9, kGeoInfinity), kGeoOk);
  EXPECT_EQ(t, 0.0);
  ASSERT_EQ(arc.ProjectPoint(ZqGePoint3d(0.5, -1, 0), point, t, distance, 1e-9, 0.0), kGeoOk);
  EXPECT_NE(t, 0.0);
  // A domain that lies entirely within the excluded neighbourhood leaves no candidate at all.
  const TestArc tiny(ZqGePoint3d(), 1.0, 0.0, 1e-7);
  // The domain is 1e-7 long while the tolerance is 1e-9, so the excluded neighbourhood reaches
  // well beyond the tolerance itself.
  EXPECT_EQ(tiny.ProjectPoint(ZqGePoint3d(2, 0, 0), point, t, distance, 1e-9, 0.0), kGeoNoResult);
}

TEST(CurveProjection, ProjectPointNearGivesTheSquaredDistanceAndOnCurveUsesTheTolerance) {
  const TestArc arc(ZqGePoint3d(1, 1, 0), 2.0, -1.0, 2.0);
  ZqGePoint3d point;
  double t = 0.0, squared = 0.0;
  // The query lies straight above the centre (1, 1), so the nearest point is the top of the
  // circle, (1, 3), at a quarter turn. The distance is 3, and the squared result is therefore 9.
  ASSERT_EQ(arc.ProjectPointNear(ZqGePoint3d(1, 6, 0), 1.0, point, t, squared, 1e-9), kGeoOk);
  EXPECT_NEAR(t, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(squared, 9.0, 1e-12);
  EXPECT_TRUE(arc.IsOnCurve(ZqGePoint3d(1, 3.0 + 1e-7, 0), 1e-6));
  EXPECT_FALSE(arc.IsOnCurve(ZqGePoint3d(1, 3.0 + 1e-5, 0), 1e-6));
}

TEST(CurveProjection, ClosestPointCanSkipTheStart) {
  const TestArc arc(ZqGePoint3d(), 1.0, 0.0, std::numbers::pi / 2);
  ZqGePoint3d point;
  double t = 0.0, distance = 0.0;
  // The start (1, 0) is the nearest point of this quarter circle, at a distance of sqrt(5). Once
  // it is skipped, any other answer has to be farther away, which the last check relies on.
  ASSERT_EQ(arc.ClosestPoint(ZqGePoint3d(3, -1, 0), point, t, distance, false), kGeoOk);
  EXPECT_EQ(t, 0.0);
  ASSERT_EQ(arc.ClosestPoint(ZqGePoint3d(3, -1, 0), point, t, distance, true), kGeoOk);
  EXPECT_NE(t, 0.0);
  EXPECT_GT(distance, (ZqGePoint3d(1, 0, 0) - ZqGePoint3d(3, -1, 0)).length());
}

TEST(CurveProjection, HitTestAlongTheViewAndObliquely) {
  const TestParabola parabola(1.0, -2.0, 2.0);
  double t = 0.0;
  // Distance is measured across the viewing direction, so the height of 9 doesn't matter. The
  // offset of 1e-4 in y is within the tolerance; as the slope is 3 there, it moves the nearest
  // parameter by only about 3e-5, inside the margin allowed for t.
  EXPECT_TRUE(parabola.HitTestAlongDirection(ZqGePoint3d(1.5, 2.25 + 1e-4, 9), ZqGeVector3d(0, 0, 1), 1e-3, t));
  EXPECT_NEAR(t, 1.5, 1e-4);
  EXPECT_FALSE(parabola.HitTestAlongDirection(ZqGePoint3d(1.5, 2.3, 9), ZqGeVector3d(0, 0, 1), 1e-3, t));
  // Oblique views work on a transformed copy. The quadratic passes through (1, 1, 0) at t = 0.5, and the sight
  // line along (0, 1, 1) through that point passes through (1, 3, 2).
  const Quadratic quadratic(ZqGePoint3d(0, 0, 0), ZqGeVector3d(2, 0, 0), ZqGeVector3d(0, 4, 0));
  EXPECT_TRUE(quadratic.HitTestAlongDirection(ZqGePoint3d(1, 3, 2), ZqGeVector3d(0, 1, 1), 1e-6, t));
  EXPECT_NEAR(t, 0.5, 1e-6);
  // Raising the point by 0.01 makes the sight line meet the plane of the curve at y = 0.99 instead
  // of 1. Seen along the line, the gap to the curve is about 0.004, beyond the tolerance of 1e-3.
  EXPECT_FALSE(quadratic.HitTestAlongDirection(ZqGePoint3d(1, 3, 2.01), ZqGeVector3d(0, 1, 1), 1e-3, t));
}

TEST(CurveProjection, SelfIntersectionsFindTheNodeAndNothingElse) {
  const NodalCubic cubic;
  CRealArray params;
  ASSERT_EQ(cubic.SelfIntersections(params, 1e-9), kGeoOk);
  // One crossing yields two entries, the two parameters at which the curve passes through the same
  // point.
  ASSERT_EQ(params.Count(), 2);
  EXPECT_NEAR(params[0], -1.0, 1e-9);
  EXPECT_NEAR(params[1], 1.0, 1e-9);
  const TestParabola parabola(1.0, -2.0, 2.0);
  CRealArray none;
  // Finding no crossing is a success with an empty result, not an error status.
  ASSERT_EQ(parabola.SelfIntersections(none, 1e-9), kGeoOk);
  EXPECT_EQ(none.Count(), 0);
  // A curve that cannot project itself has no apparent self-crossings to offer.
  EXPECT_EQ(parabola.ApparentSelfIntersections(none, 1e-9, ZqGeVector3d(0, 0, 1), nullptr), kGeoInvalid);
}

TEST(CurveProjection, NearestIntersectionKeepsTheBoundsAheadAndBehind) {
  // The line x = 0.5 from y = -3 along +y meets the unit circle at y = -sqrt(0.75) and y = +sqrt(0.75).
  const TestArc circle(ZqGePoint3d(), 1.0, 0.0, 2 * std::numbers::pi, true);
  // The bounds are both input and output, and start so far out that any crossing replaces them: p
  // and s start high and can only come down, q and r start low and can only go up.
  double p = 1e30, q = -1e30, r = -1e30, s = 1e30;
  const CUnboundedLine whole(ZqGePoint3d(0.5, 0, 0), ZqGeVector3d(0, 1, 0));
  ASSERT_EQ(circle.NearestIntersection(whole, 0, &p, &q, &r, &s), kGeoOk);
  const double h = std::sqrt(0.75);
  // The line starts at y = 0 with a unit direction, so its parameter equals y. With a single
  // crossing on each side of 0, the nearest and farthest bounds of that side agree.
  EXPECT_NEAR(p, h, 1e-9);
  EXPECT_NEAR(q, h, 1e-9);
  EXPECT_NEAR(r, -h, 1e-9);
  EXPECT_NEAR(s, -h, 1e-9);
}

TEST(CurveProjection, TangentThroughAPoint) {
  const TestArc circle(ZqGePoint3d(), 1.0, -std::numbers::pi, std::numbers::pi);
  double t = 0.0;
  ASSERT_EQ(circle.TangentThroughPoint(ZqGePoint3d(2, 0, 0), 0.8, t), kGeoOk);
  // The radius meets the tangent at a right angle, so cos t = 1/2 and the solutions are plus and
  // minus pi/3. The 0.8 passed in lies nearer the positive one, about 1.047.
  EXPECT_NEAR(t, std::numbers::pi / 3, 1e-9);
}

TEST(CurveProjection, SnapParameterPairMergesPairsThatNameOnePoint) {
  const TestArc arc(ZqGePoint3d(), 2.0, 0.0, 3.0);
  double y = 1.0 + 1e-10;
  // On radius 2 a parameter step of 1e-10 is a distance of 2e-10, under the tolerance, so y takes
  // the other parameter's exact value.
  EXPECT_TRUE(SnapParameterPair(arc, 1.0, 1e-9, y));
  EXPECT_EQ(y, 1.0);
  y = 1.0 + 1e-9;  // 2e-9 apart on the curve
  // The tolerance applies to distance on the curve, not to the parameter difference, and a
  // rejected pair leaves y untouched.
  EXPECT_FALSE(SnapParameterPair(arc, 1.0, 1e-9, y));
  EXPECT_EQ(y, 1.0 + 1e-9);
}

}  // namespace
