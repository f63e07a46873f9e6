#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

#include "NurbsTestCurves.h"
#include "engine/core/CCache.h"
#include "engine/curves/CExtents.h"
#include "engine/solvers/CSpeed.h"
#include "engine/spline/CNURBS.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;
using nurbs_test::BruteForceNearest;
using nurbs_test::Circle;
using nurbs_test::MakeSpline;
using nurbs_test::QuarterCircle;
using nurbs_test::RandomCubic;

// Records what a tessellation emits.
class Recorder : public CCache {
 public:
  using CCache::AddPoint;
  GeoStatus AddPoint(const ZqGePoint3d& point, double t) override {
    points.push_back(point);
    params.push_back(t);
    return kGeoOk;
  }
  bool OmitsStart() const override { return false; }
  std::vector<ZqGePoint3d> points;
  std::vector<double> params;
};

double DistanceToSegment(const ZqGePoint3d& p, const ZqGePoint3d& a, const ZqGePoint3d& b) {
  const ZqGeVector3d ab = b - a;
  const double length2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
  double f = length2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y + (p.z - a.z) * ab.z) / length2 : 0.0;
  f = std::clamp(f, 0.0, 1.0);
  return p.distanceTo(a + ab * f);
}

TEST(CNURBSProjection, NearestPointMatchesBruteForceAtAllSizes) {
  kvge_test::Generator random(17);
  for (int n = 0; n < 60; ++n) {
    const double size = LogUniform(random, 0.1, 1e4);
    const auto curve = RandomCubic(random, 4 + n % 25, size, n % 3 != 0);
    ASSERT_TRUE(curve);
    for (int k = 0; k < 4; ++k) {
      const ZqGePoint3d q = kvge_test::RandomPoint<ZqGePoint3d>(random, 1.5 * size);
      ZqGePoint3d foot;
      double t = 0, distance = 0;
      ASSERT_EQ(curve->ProjectPoint(q, foot, t, distance, 1e-9, 1e30), kGeoOk);
      const double expected = BruteForceNearest(*curve, q, curve->StartParam(), curve->EndParam(), 20000);
      EXPECT_NEAR(distance, expected, 1e-9 * size) << "case " << n << "/" << k;
      ZqGePoint3d at;
      curve->Evaluate(t, at);
      EXPECT_THAT(at, IsNear(foot, 1e-12 * size));
      EXPECT_NEAR(foot.distanceTo(q), distance, 1e-12 * size);
    }
  }
}

// Degrees 1 to 7, knot runs that make corners and, at degree + 1, cut the curve apart, control points on a small grid
// (where distances tie) and curves far from the origin. Without a cut the nearest point is the brute-force one; with
// cuts, where the brute force may approach a one-sided limit that no parameter reaches, no knot's own point may be
// nearer than the answer.
TEST(CNURBSProjection, NearestPointOverDegreesAndKnotRuns) {
  kvge_test::Generator random(29);
  for (int n = 0; n < 84; ++n) {
    const int degree = 1 + n % 7;
    const bool cuts = n % 2 == 1;
    const double offset = n % 3 == 0 ? 1e6 : 0.0;
    const int count = degree + 2 + static_cast<int>(Uniform(random, 0, 12));
    std::vector<double> knots(static_cast<std::size_t>(degree + 1), 0.0);
    double knot = 0.0;
    int run = degree + 1;
    while (static_cast<int>(knots.size()) < count) {
      const bool repeat = run < (cuts ? degree + 1 : degree) && knot > 0.0 && Uniform(random, 0, 1) < 0.4;
      if (!repeat) {
        knot += Uniform(random, 0.2, 1.2);
        run = 0;
      }
      knots.push_back(knot);
      ++run;
    }
    std::vector<ZqGePoint3d> points;
    for (int i = 0; i < count; ++i) {
      const bool grid = n % 4 < 2;
      const double x = grid ? std::round(Uniform(random, 0, 8)) : Uniform(random, 0, 8);
      const double y = grid ? std::round(Uniform(random, 0, 8)) : Uniform(random, 0, 8);
      points.emplace_back(offset + x, offset + y, 0.0);
    }
    const auto curve = MakeSpline(degree, knots, knot + 1.0, points);
    ASSERT_TRUE(curve) << "case " << n;
    for (int k = 0; k < 6; ++k) {
      const ZqGePoint3d q = k == 0 ? points[static_cast<std::size_t>(n % count)]
                                   : ZqGePoint3d(offset + Uniform(random, -2, 10), offset + Uniform(random, -2, 10), 0);
      ZqGePoint3d foot;
      double t = 0, distance = 0;
      ASSERT_EQ(curve->ProjectPoint(q, foot, t, distance, 1e-9, 1e30), kGeoOk) << "case " << n << "/" << k;
      for (double u : knots) {
        ZqGePoint3d at;
        curve->Evaluate(u, at);
        EXPECT_LE(distance, at.distanceTo(q) + 1e-9) << "case " << n << "/" << k << " knot " << u;
      }
      if (!cuts) {
        const double expected = BruteForceNearest(*curve, q, curve->StartParam(), curve->EndParam(), 20000);
        EXPECT_NEAR(distance, expected, 1e-8) << "case " << n << "/" << k;
      }
    }
  }
}

// A cubic at rest up to a knot run at `knot` and over a second run just far enough after it to be a knot of its own,
// then straight, starting from rest, to the end: each knot span is searched as its own piece, however close its
// knots, so the feet on the straight span next to the resting end are found (merged with the span before, the
// straight span was scanned coarsely and its resting end taken for those feet). Points beside the segment have their
// feet on it at the distance put between.
TEST(CNURBSProjection, FeetNextToAKnotRunAHairAfterAnother) {
  for (const auto& [knot, end] :
       {std::pair{1.5, 19500023.00004416}, std::pair{1.5, 3.0}, std::pair{1.0, 3.0}, std::pair{2.75, 1e4}}) {
    double next = knot + 1e-9;
    while (!(next - knot > 1e-9)) next = std::nextafter(next, end);
    for (const auto& [size, angle, offset] : {std::tuple{1.0, 0.0, 0.0}, std::tuple{1e-3, 2.1, 0.0},
                                              std::tuple{20.0, 0.7, 1e6}, std::tuple{1e6, 4.0, 0.0}}) {
      SCOPED_TRACE(testing::Message() << "knot " << knot << " end " << end << " size " << size << " offset " << offset);
      const ZqGeVector3d along(size * std::cos(angle), size * std::sin(angle), 0);
      const ZqGeVector3d across(-along.y, along.x, 0);
      const ZqGePoint3d start(offset, -offset, 0);
      std::vector<ZqGePoint3d> points(8, start);
      points.insert(points.end(), 2, start + along);
      const auto curve = MakeSpline(3, {0, 0, 0, 0, knot, knot, knot, next, next, next}, end, points);
      ASSERT_TRUE(curve);
      const double tol = 1e-9 * size + 1e-15 * offset;
      for (const double f : {1e-4, 3e-3, 0.02, 0.5}) {
        SCOPED_TRACE(f);
        const ZqGePoint3d q = start + along * f + across * 0.01;
        ZqGePoint3d foot;
        double t = 0, distance = 0;
        ASSERT_EQ(curve->ProjectPoint(q, foot, t, distance, 1e-9, 1e30), kGeoOk);
        EXPECT_THAT(foot, IsNear(start + along * f, tol));
        EXPECT_NEAR(distance, 0.01 * size, tol);
      }
    }
  }
}

TEST(CNURBSProjection, WideArchFindsTheFarSideFoot) {
  const std::vector<ZqGePoint3d> through{{-1e4, 0, 0}, {0, 5e3, 0}, {1e4, 0, 0}};
  CNURBS* raw = nullptr;
  ASSERT_EQ(CNURBS::CreateThroughPoints(3, through.data(), raw), kGeoOk);
  std::unique_ptr<CNURBS> arch(raw);
  const ZqGePoint3d q(3e3, 2e4, 0);
  ZqGePoint3d foot;
  double t = 0, distance = 0;
  ASSERT_EQ(arch->ProjectPoint(q, foot, t, distance, 1e-9, 1e30), kGeoOk);
  EXPECT_NEAR(distance, BruteForceNearest(*arch, q, 0, arch->EndParam(), 100000), 1e-6);
  // The natural cubic through the same three points: x = 1e4 (t - 1) and y = 7500 t - 2500 t^3 on [0, 1] (mirrored
  // on [1, 2]), in B-spline form. Its nearest point to q lies 15204.377964718 away (a dense search of the closed
  // form); the far side of the arch, not the end near q, is the answer.
  const auto natural = MakeSpline(3, {0, 0, 0, 0, 1}, 2,
                                  {{-1e4, 0, 0}, {-2e4 / 3, 2500, 0}, {0, 7500, 0}, {2e4 / 3, 2500, 0}, {1e4, 0, 0}});
  ASSERT_TRUE(natural);
  for (double s : {0.3, 1.0, 1.6}) {
    ZqGePoint3d p;
    natural->Evaluate(s, p);
    const double u = s <= 1 ? s : 2 - s;
    EXPECT_THAT(p, IsNear(ZqGePoint3d(1e4 * (s - 1), 7500 * u - 2500 * u * u * u, 0), 1e-9)) << s;
  }
  ASSERT_EQ(natural->ProjectPoint(q, foot, t, distance, 1e-9, 1e30), kGeoOk);
  EXPECT_NEAR(distance, 15204.377964718, 1e-6);
  EXPECT_NEAR(distance, BruteForceNearest(*natural, q, 0, 2, 100000), 1e-6);
}

TEST(CNURBSProjection, ExcludedParameterNeverWins) {
  const auto arc = QuarterCircle();
  ZqGePoint3d foot;
  double t = 0, distance = 0;
  // (2, -1) is nearest to the start, and the distance only grows from there; excluding the start leaves the other
  // end as the only candidate.
  ASSERT_EQ(arc->ProjectPoint(ZqGePoint3d(2, -1, 0), foot, t, distance, 1e-9, 0.0), kGeoOk);
  EXPECT_EQ(t, 1.0);
  EXPECT_NEAR(distance, std::sqrt(8.0), 1e-15);
  // (2, 2) has its foot inside: excluding the ends changes nothing.
  ASSERT_EQ(arc->ProjectPoint(ZqGePoint3d(2, 2, 0), foot, t, distance, 1e-9, 1.0), kGeoOk);
  EXPECT_NEAR(distance, std::sqrt(8.0) - 1, 1e-14);
  // A point at the start, the start excluded: nothing else is a local minimum, so only the far end answers.
  ASSERT_EQ(arc->ProjectPoint(ZqGePoint3d(1, 0, 0), foot, t, distance, 1e-9, 0.0), kGeoOk);
  EXPECT_EQ(t, 1.0);
}

TEST(CNURBSProjection, NearestParamGivesAFootInXY) {
  kvge_test::Generator random(29);
  const auto curve = RandomCubic(random, 9, 5.0);
  int settled = 0;
  for (int k = 0; k < 10; ++k) {
    const ZqGePoint3d q = kvge_test::RandomPoint<ZqGePoint3d>(random, 4.0);
    ZqGePoint3d foot;
    double t = 0;
    const GeoStatus status = curve->NearestParam(q, nullptr, foot, t);
    if (status != kGeoOk) continue;  // a foot at a domain end without a square turn
    ++settled;
    ASSERT_GE(t, curve->StartParam());
    ASSERT_LE(t, curve->EndParam());
    ZqGePoint3d p;
    ZqGeVector3d d;
    curve->EvaluateWithTangent(t, p, d);
    EXPECT_THAT(foot, IsNear(p, 1e-12));
    const bool atEnd = t == curve->StartParam() || t == curve->EndParam();
    if (!atEnd) {
      EXPECT_NEAR(((p.x - q.x) * d.x + (p.y - q.y) * d.y) / std::hypot(d.x, d.y), 0.0, 1e-5);
    }
  }
  EXPECT_GE(settled, 8);
}

TEST(CNURBSProjection, PointsOnALongSplineAreOnIt) {
  kvge_test::Generator random(43);
  for (int n = 0; n < 10; ++n) {
    const double size = LogUniform(random, 0.1, 1e4);
    const auto curve = RandomCubic(random, 20 + 3 * n, size, n % 2 == 0);
    ASSERT_TRUE(curve);
    for (int k = 0; k < 20; ++k) {
      const double t = Uniform(random, curve->StartParam(), curve->EndParam());
      ZqGePoint3d p;
      ASSERT_EQ(curve->Evaluate(t, p), kGeoOk);
      EXPECT_TRUE(curve->IsOnCurve(p, 1e-9 * size)) << "case " << n << " t = " << t;
      // 1e-6 of the size off the curve, across it in XY, is off it at a tolerance of 1e-7 of the size.
      ZqGePoint3d q;
      ZqGeVector3d d;
      curve->EvaluateWithTangent(t, q, d);
      const double across = std::hypot(d.x, d.y);
      if (n % 2 == 0 && across > 1e-3 * size) {
        const ZqGePoint3d off(p.x - d.y / across * 1e-6 * size, p.y + d.x / across * 1e-6 * size, p.z);
        // Unless the curve comes back near that point elsewhere.
        if (BruteForceNearest(*curve, off, curve->StartParam(), curve->EndParam(), 20000) > 0.5e-6 * size) {
          EXPECT_FALSE(curve->IsOnCurve(off, 1e-7 * size)) << "case " << n << " t = " << t;
        }
      }
    }
  }
}

// A cubic that runs to and fro across the point 1,500 times, so that the box of every span's control points holds
// the point: the spans are told apart by how far they pass from it, and no span that passes nearer is passed over.
// Moved, turned and scaled.
TEST(CNURBSProjection, ACurveToAndFroAcrossThePointFindsTheNearestPass) {
  constexpr int kCount = 1500;
  for (const double size : {1e-6, 1.0, 1e6})
    for (const double centre : {0.0, 1e6}) {
      SCOPED_TRACE(size);
      SCOPED_TRACE(centre);
      const ZqGePoint3d origin(centre, -centre, 0.5 * centre);
      const ZqGeVector3d along(0.6 * size, 0.8 * size, 0.0);
      const ZqGeVector3d across(-0.8 * 0.6 * size, 0.6 * 0.6 * size, 0.8 * size);
      std::vector<ZqGePoint3d> points;
      for (int i = 0; i < kCount; ++i) points.push_back(origin + along * (0.001 * i) + across * std::sin(0.7 * i));
      std::vector<double> knots{0, 0, 0, 0};
      for (int i = 1; i < kCount - 3; ++i) knots.push_back(i);
      const auto curve = MakeSpline(3, knots, kCount - 3, points);
      ASSERT_TRUE(curve);
      for (int k = 0; k < 5; ++k) {
        const ZqGePoint3d q = origin + along * (0.2 + 0.27 * k) + across * 0.1;
        ZqGePoint3d foot;
        double t = 0, distance = 0;
        ASSERT_EQ(curve->ProjectPoint(q, foot, t, distance, 1e-9, 1e30), kGeoOk);
        const double slack = 1e-9 * size + 1e-15 * centre;
        EXPECT_LE(distance, BruteForceNearest(*curve, q, curve->StartParam(), curve->EndParam(), 100000) + slack) << k;
        EXPECT_NEAR(foot.distanceTo(q), distance, slack);
        ZqGePoint3d at;
        curve->Evaluate(t, at);
        EXPECT_THAT(at, IsNear(foot, slack));
      }
    }
}

TEST(CNURBSProjection, NearestParamStaysInTheDomain) {
  // From beyond the end of a quarter circle, along its end tangent, the XY foot search would run on past the end.
  const auto arc = QuarterCircle(2.0);
  for (const ZqGePoint3d& q : {ZqGePoint3d(-3, 2.5, 0), ZqGePoint3d(2.5, -3, 0)}) {
    ZqGePoint3d foot;
    double t = -1;
    const GeoStatus status = arc->NearestParam(q, nullptr, foot, t);
    ASSERT_EQ(status, kGeoOk);
    EXPECT_GE(t, arc->StartParam());
    EXPECT_LE(t, arc->EndParam());
    ZqGePoint3d p;
    arc->Evaluate(t, p);
    EXPECT_THAT(foot, IsNear(p, 1e-12));
    EXPECT_NEAR(foot.distanceTo(q), BruteForceNearest(*arc, q, 0, 1, 10000), 1e-9);
  }
}

TEST(CNURBSBox, WholeCurveBoxHoldsTheExtremes) {
  kvge_test::Generator random(31);
  for (int n = 0; n < 30; ++n) {
    const double size = LogUniform(random, 0.1, 1e4);
    const auto curve = n == 0 ? Circle(size) : RandomCubic(random, 4 + n % 12, size, false);
    CExtents box;
    ASSERT_EQ(curve->AddExtents(true, false, box, nullptr), kGeoOk);
    CExtents sampled;
    for (int i = 0; i <= 100000; ++i) {
      ZqGePoint3d p;
      curve->Evaluate(curve->StartParam() + (curve->EndParam() - curve->StartParam()) * i / 100000, p);
      sampled.Add(p);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(box.Min(axis), sampled.Min(axis), 1e-6 * size) << "case " << n << " axis " << axis;
      EXPECT_NEAR(box.Max(axis), sampled.Max(axis), 1e-6 * size) << "case " << n << " axis " << axis;
    }
  }
  // Without the whole-curve flag the box of the control points, which holds the curve.
  const auto circle = Circle(2.0);
  CExtents hull;
  ASSERT_EQ(circle->AddExtents(false, false, hull, nullptr), kGeoOk);
  EXPECT_EQ(hull.XMax(), 2.0);
  EXPECT_EQ(hull.YMin(), -2.0);
}

TEST(CNURBSTessellation, ChordsStayWithinTheTolerance) {
  kvge_test::Generator random(37);
  for (int n = 0; n < 20; ++n) {
    const double size = LogUniform(random, 0.1, 1e4);
    const auto curve = n % 4 == 0 ? Circle(size) : RandomCubic(random, 4 + n, size, n % 2 == 0);
    const double tolerance = 1e-3 * size;
    const double a = curve->StartParam() + 0.1, b = curve->EndParam() - 0.05;
    Recorder sink;
    ASSERT_EQ(curve->Tessellate(a, b, tolerance, nullptr, sink), kGeoOk);
    ASSERT_GE(sink.params.size(), 2u);
    EXPECT_EQ(sink.params.front(), a);
    EXPECT_EQ(sink.params.back(), b);
    for (std::size_t i = 1; i < sink.params.size(); ++i) {
      ASSERT_LT(sink.params[i - 1], sink.params[i]);
      for (int j = 1; j < 8; ++j) {
        ZqGePoint3d p;
        curve->Evaluate(sink.params[i - 1] + (sink.params[i] - sink.params[i - 1]) * j / 8, p);
        EXPECT_LE(DistanceToSegment(p, sink.points[i - 1], sink.points[i]), tolerance) << "case " << n;
      }
    }
  }
  Recorder none;
  EXPECT_EQ(QuarterCircle()->Tessellate(0.5, 0.5 + 1e-7, 1e-3, nullptr, none), kGeoOk);
  EXPECT_TRUE(none.points.empty());
}

TEST(CNURBSTessellation, SampleCountsStayBoundedForTinyTolerances) {
  // A curve of size 1e4 at a chord tolerance of 1e-9 would ask for millions of samples per span; each span is held
  // to 32767 / (4 x control points), and the curve is still covered from end to end.
  kvge_test::Generator random(39);
  const auto curve = RandomCubic(random, 8, 1e4);
  Recorder sink;
  ASSERT_EQ(curve->Tessellate(curve->StartParam(), curve->EndParam(), 1e-9, nullptr, sink), kGeoOk);
  const std::size_t spans = 5, cap = 32767 / (4 * 8);
  EXPECT_LE(sink.points.size(), spans * cap + 1);
  EXPECT_GT(sink.points.size(), spans * (cap - 1));
  EXPECT_EQ(sink.params.front(), curve->StartParam());
  EXPECT_EQ(sink.params.back(), curve->EndParam());
}

TEST(CNURBSMeasure, LengthsAndIntegralsOfACircle) {
  const auto circle = Circle(3.0);
  double length = 0;
  ASSERT_EQ(circle->Length(length), kGeoOk);
  EXPECT_NEAR(length, 6 * std::numbers::pi, 1e-5 * length);
  const CSpeed speed(*circle);
  double integral = 0;
  ASSERT_EQ(circle->Integrate(speed, 0, 4, integral), kGeoOk);
  EXPECT_NEAR(integral, 6 * std::numbers::pi, 1e-7 * length);
  ASSERT_EQ(circle->Integrate(speed, 3, 1, integral), kGeoOk);
  EXPECT_NEAR(integral, -3 * std::numbers::pi, 1e-7 * length);
  EXPECT_EQ(circle->Integrate(speed, -0.5, 1, integral), kGeoBadInput);
  // A periodic curve is integrated past its domain.
  const auto ring = MakeSpline(2, {0, 1, 2, 3}, 4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
  const CSpeed ringSpeed(*ring);
  double once = 0, twice = 0;
  ASSERT_EQ(ring->Integrate(ringSpeed, 0, 4, once), kGeoOk);
  ASSERT_EQ(ring->Integrate(ringSpeed, 0, 8, twice), kGeoOk);
  EXPECT_NEAR(twice, 2 * once, 1e-12);
}

// The length of a curve by chord sums at n and 2n equal parameter steps, extrapolated: a chord sum errs by a
// multiple of the step squared.
double ChordLength(const CCurve& curve, int n) {
  const auto sum = [&](int steps) {
    double length = 0;
    ZqGePoint3d previous;
    curve.Evaluate(curve.StartParam(), previous);
    for (int i = 1; i <= steps; ++i) {
      ZqGePoint3d p;
      curve.Evaluate(curve.StartParam() + (curve.EndParam() - curve.StartParam()) * i / steps, p);
      length += p.distanceTo(previous);
      previous = p;
    }
    return length;
  };
  const double coarse = sum(n), fine = sum(2 * n);
  return fine + (fine - coarse) / 3;
}

// A smooth open cubic: its control polygon winds about a centre by 0.3 to 0.5 radians per leg, at radii of 0.9 to 1.1
// times `size`, and rises or falls gently out of the plane when not planar.
std::unique_ptr<CNURBS> SmoothCubic(kvge_test::Generator& random, int count, double size, bool planar) {
  std::vector<ZqGePoint3d> points;
  double angle = RandomAngle(random);
  for (int i = 0; i < count; ++i) {
    const double r = size * Uniform(random, 0.9, 1.1);
    points.push_back({r * std::cos(angle), r * std::sin(angle), planar ? 0.0 : size * Uniform(random, -0.2, 0.2)});
    angle += Uniform(random, 0.3, 0.5);
  }
  std::vector<double> knots{0, 0, 0, 0};
  for (int i = 1; i < count - 3; ++i) knots.push_back(i + Uniform(random, -0.2, 0.2));
  return MakeSpline(3, knots, count - 3, points);
}

TEST(CNURBSMeasure, SmoothSplineLengthsMatchChordSumsAtEverySize) {
  kvge_test::Generator random(41);
  for (int n = 0; n < 30; ++n) {
    const double size = LogUniform(random, 0.1, 1e4);
    const auto curve = SmoothCubic(random, 4 + n % 20, size, n % 2 == 0);
    ASSERT_TRUE(curve);
    double length = 0;
    ASSERT_EQ(curve->Length(length), kGeoOk);
    const double reference = ChordLength(*curve, 20000);
    EXPECT_NEAR(length, reference, 1e-5 * length) << "case " << n;
  }
}

// A spline far from the origin for its size: its speed came from control points whose coordinates cancel, rounded
// to a few parts in 1e4 at size 1e-6 placed 1e6 away, so that the halving of every piece went to its deepest level
// (36 ms for a fit). The speed is taken relative to the curve's point: the length is that of the same curve at the
// origin, within the rounding of its control points, and takes no longer to find. Turned, moved and scaled.
TEST(CNURBSMeasure, LengthsFarFromTheOriginAreQuickAndKeepTheirPrecision) {
  // The fastest of a few runs, which a busy machine slows least.
  constexpr int kRepeats = 20;
  const auto seconds = [&](const CCurve& curve, double& length) {
    double fastest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kRepeats; ++i) {
      const auto begin = std::chrono::steady_clock::now();
      EXPECT_EQ(curve.Length(length), kGeoOk);
      fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    return fastest;
  };
  kvge_test::Generator random(7);
  for (const double size : {1e-6, 1.0, 1e6})
    for (const double centre : {1e6, -3e5}) {
      SCOPED_TRACE(size);
      SCOPED_TRACE(centre);
      const auto atOrigin = SmoothCubic(random, 12, size, false);
      ASSERT_TRUE(atOrigin);
      std::unique_ptr<CCurve> moved(atOrigin->Clone());
      ASSERT_EQ(moved->Translate(ZqGeVector3d(centre, -0.5 * centre, 0.25 * centre)), kGeoOk);
      double reference = 0, length = 0;
      const double originSeconds = seconds(*atOrigin, reference);
      const double movedSeconds = seconds(*moved, length);
      // The moved control points are rounded to their coordinates' size: the curve moves by as much.
      const double rounding = 64 * std::numeric_limits<double>::epsilon() * (std::abs(centre) + size);
      EXPECT_NEAR(length, reference, 1e-12 * reference + 12 * rounding);
      EXPECT_LT(movedSeconds, 4 * originSeconds + 2e-4);  // the deepest halving took 36 ms
    }
}

TEST(CNURBSMeasure, ArcLengthViewOfAnUnevenLine) {
  // x = 2t + 8t^2 along the x axis: the speed grows ninefold over the domain.
  const auto line = MakeSpline(2, {0, 0, 0}, 1, {{0, 0, 0}, {1, 0, 0}, {10, 0, 0}});
  CCurve* raw = nullptr;
  ASSERT_EQ(line->Reparametrize(0, 1, raw), kGeoOk);
  std::unique_ptr<CCurve> view(raw);
  EXPECT_NEAR(view->StartParam(), 0.0, 1e-12);
  EXPECT_NEAR(view->EndParam(), 10.0, 1e-9);
  // The view is exact at its nodes (two per span of this quadratic: t = 0.5 and 1) and runs forward between them.
  for (double s : {0.0, 3.0, 10.0}) {
    ZqGePoint3d p;
    ASSERT_EQ(view->Evaluate(s, p), kGeoOk);
    EXPECT_NEAR(p.x, s, 1e-9) << s;
  }
  double previous = -1;
  for (int i = 0; i <= 100; ++i) {
    ZqGePoint3d p;
    ASSERT_EQ(view->Evaluate(0.1 * i, p), kGeoOk);
    EXPECT_GT(p.x, previous);
    previous = p.x;
  }
}

TEST(CNURBSMeasure, OffsetPastTheCentreOfCurvatureIsRefused) {
  const auto circle = Circle(1.0);  // counter-clockwise: positive distances go inwards
  EXPECT_EQ(circle->CheckOffsetCurvature(2.0, 0, 0, nullptr), kGeoOutOfRange);
  EXPECT_EQ(circle->CheckOffsetCurvature(0.5, 0, 0, nullptr), kGeoOk);
  EXPECT_EQ(circle->CheckOffsetCurvature(-3.0, 0, 0, nullptr), kGeoOk);
  EXPECT_EQ(circle->CheckOffsetCurvature(0.0, 0, 0, nullptr), kGeoOk);
}

TEST(CNURBSSeeds, SeedsFillEverySpan) {
  const auto curve = MakeSpline(3, {0, 0, 0, 0, 1}, 2, {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {4, 3, 0}, {5, 0, 0}});
  CRealArray seeds;
  ASSERT_EQ(curve->SeedParams(seeds, nullptr, nullptr), kGeoOk);
  EXPECT_THAT(std::vector<double>(seeds.begin(), seeds.end()), testing::ElementsAre(0.25, 0.5, 0.75, 1.25, 1.5, 1.75));
  seeds.Clear();
  const double from = -1, to = 3;
  ASSERT_EQ(curve->SeedParams(seeds, &from, &to), kGeoOk);
  EXPECT_EQ(seeds.Count(), 10);
  EXPECT_EQ(seeds[0], -1.0);  // k0 - T / 2
  EXPECT_EQ(seeds[9], 3.0);   // the end + T / 2
}

TEST(CNURBSSelfIntersection, LoopIsFoundOnce) {
  // A cubic Bezier whose control polygon crosses itself makes a loop.
  const auto loop = MakeSpline(3, {0, 0, 0, 0}, 1, {{0, 0, 0}, {3, 2, 0}, {-2, 2, 0}, {1, 0, 0}});
  CRealArray params;
  ASSERT_EQ(loop->SelfIntersections(params, 1e-9), kGeoOk);
  ASSERT_EQ(params.Count(), 2);
  ZqGePoint3d a, b;
  loop->Evaluate(params[0], a);
  loop->Evaluate(params[1], b);
  EXPECT_THAT(a, IsNear(b, 1e-8));
  EXPECT_GT(params[1] - params[0], 0.1);

  CRealArray none;
  ASSERT_EQ(QuarterCircle()->SelfIntersections(none, 1e-9), kGeoOk);
  EXPECT_EQ(none.Count(), 0);

  // Lifted out of its plane the loop no longer meets itself, but seen from above it still does, at the same
  // parameters.
  const auto lifted = MakeSpline(3, {0, 0, 0, 0}, 1, {{0, 0, 0}, {3, 2, 1}, {-2, 2, 2}, {1, 0, 3}});
  CRealArray apart;
  ASSERT_EQ(lifted->SelfIntersections(apart, 1e-9), kGeoOk);
  EXPECT_EQ(apart.Count(), 0);
  CRealArray seen;
  ASSERT_EQ(lifted->ApparentSelfIntersections(seen, 1e-9, ZqGeVector3d(0, 0, 1), nullptr), kGeoOk);
  ASSERT_EQ(seen.Count(), 2);
  EXPECT_NEAR(seen[0], params[0], 1e-8);
  EXPECT_NEAR(seen[1], params[1], 1e-8);
}

TEST(CNURBSApproximation, CubicFollowsTheSourceCurve) {
  for (const double r : {0.1, 5.0, 1e4}) {
    SCOPED_TRACE(r);
    const auto arc = QuarterCircle(r);
    const double tolerance = 1e-6 * r;
    GeoStatus status = kGeoInvalid;
    CNURBS cubic(*arc, tolerance, status);
    ASSERT_EQ(status, kGeoOk);
    EXPECT_EQ(cubic.Degree(), 3);
    EXPECT_FALSE(cubic.IsRational());
    for (int i = 0; i <= 500; ++i) {
      ZqGePoint3d p;
      cubic.Evaluate(cubic.StartParam() + (cubic.EndParam() - cubic.StartParam()) * i / 500, p);
      EXPECT_NEAR(std::hypot(p.x, p.y), r, tolerance) << i;
    }
  }
  const auto arc = QuarterCircle(5.0);
  CCurve* copy = nullptr;
  ASSERT_EQ(arc->ToNURBS(1e-3, copy), kGeoOk);
  std::unique_ptr<CCurve> owned(copy);
  EXPECT_TRUE(owned->IsRational());  // a spline is its own approximation
}

}  // namespace
