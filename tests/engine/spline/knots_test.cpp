/*
 * Exercises the knot vector CKnots on its own, then checks through KnotRefinementMatrix that
 * adding knots leaves a curve where it was. Most tests build their vector with MakeKnots, which
 * stores the start knots and interior knots and gives the end separately, so the closing run of an
 * open vector is derived rather than stored. A periodic vector instead continues its stored knots
 * by whole periods in both directions. Tests that need a well-formed vector call Validate first,
 * because MakeKnots does not. Knot values are mostly compared exactly, and basis values within
 * rounding.
 */
#include "engine/spline/CKnots.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/algebra/CMatrix.h"
#include "engine/spline/CControlPoints.h"
#include "engine/spline/CControlVertices.h"
#include "support/GeMatchers.h"

namespace {

using kvge_test::IsNear;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// `end` is the knot value at index Count(), one past the stored knots, and so fixes the span; with
// the first knot at 0, as in the callers here, it equals the span. The vector is not validated, so
// that tests can build bad ones. The status starts as a failure, which shows that the constructor
// reports success itself.
CKnots MakeKnots(int degree, std::initializer_list<double> values, double end) {
  GeoStatus status = kGeoInvalid;
  CKnots knots(degree, static_cast<int>(values.size()), status);
  EXPECT_EQ(status, kGeoOk);
  for (double v : values) knots.Add(v);
  knots.SetKnot(knots.Count(), end);
  return knots;
}

std::vector<double> Values(const CRealArray& array) { return {array.begin(), array.end()}; }

// Degree 9 with exactly kMaxKnots is accepted, while degree 10, or one knot more than the limit,
// is refused.
TEST(CKnots, ConstructionChecksDegreeAndCapacity) {
  GeoStatus status = kGeoOk;
  CKnots tooHigh(10, 4, status);
  EXPECT_EQ(status, kGeoBadKnotVector);
  CKnots tooMany(3, CKnots::kMaxKnots + 1, status);
  EXPECT_EQ(status, kGeoBadKnotVector);
  CKnots fine(9, CKnots::kMaxKnots, status);
  EXPECT_EQ(status, kGeoOk);
}

// Four knots are stored, and the end value counts degree + 1 = 4 times, which gives the full count
// of 8. Indices 4 to 7 all read 1.
TEST(CKnots, OpenVectorRepeatsItsEnds) {
  CKnots bezier = MakeKnots(3, {0, 0, 0, 0}, 1);
  ASSERT_EQ(bezier.Validate(), kGeoOk);
  EXPECT_TRUE(bezier.IsOpen());
  EXPECT_EQ(bezier.Period(), 0.0);
  EXPECT_EQ(bezier.FullKnotCount(), 8);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(bezier.KnotAt(i), 1.0);
  double start = -1, end = -1;
  bezier.Domain(start, end);
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 1.0);
}

// Indices wrap with a shift of one period of 4 for every four knots: KnotAt(6) is 2.5 + 4 = 6.5,
// KnotAt(-1) is 3 - 4 = -1, and KnotAt(-5) is knot 3 two periods back, 3 - 8 = -5.
TEST(CKnots, PeriodicVectorExtendsBothWays) {
  CKnots ring = MakeKnots(2, {0, 1, 2.5, 3}, 4);
  ASSERT_EQ(ring.Validate(), kGeoOk);
  EXPECT_FALSE(ring.IsOpen());
  EXPECT_EQ(ring.Period(), 4.0);
  EXPECT_EQ(ring.FullKnotCount(), 4);
  EXPECT_EQ(ring.KnotAt(4), 4.0);
  EXPECT_EQ(ring.KnotAt(6), 6.5);
  EXPECT_EQ(ring.KnotAt(-1), -1.0);
  EXPECT_EQ(ring.KnotAt(-5), -5.0);
}

TEST(CKnots, FindSpanGivesTheNonEmptySpanOfAParameter) {
  // A parameter on a repeated knot belongs to the span after the run's last copy, so 0.5 gives 5
  // and not 4. The domain end 1 has no span of its own and falls in the last one, 6. Parameters
  // outside an open vector take the first or last non-empty span.
  CKnots open = MakeKnots(3, {0, 0, 0, 0, 0.5, 0.5, 0.75}, 1);
  ASSERT_EQ(open.Validate(), kGeoOk);
  struct Case {
    double t;
    int span;
  };
  for (const Case& c : {Case{-0.5, 3}, Case{0, 3}, Case{0.25, 3}, Case{0.5, 5}, Case{0.6, 5}, Case{0.75, 6},
                        Case{1.0, 6}, Case{1.5, 6}}) {
    int span = -1;
    ASSERT_EQ(open.FindSpan(c.t, span), kGeoOk);
    EXPECT_EQ(span, c.span) << "t = " << c.t;
    EXPECT_EQ(open.SpanOf(c.t, span), kGeoOk);
    EXPECT_EQ(span, c.span) << "t = " << c.t;
  }

  CKnots ring = MakeKnots(2, {0, 1, 2, 3}, 4);
  ASSERT_EQ(ring.Validate(), kGeoOk);
  int span = -1;
  // The span index moves with the period: 5.5 - 4 = 1.5 lies in span 1, and one period adds four
  // knots, hence 5. A parameter ten periods along, 40, is refused.
  ASSERT_EQ(ring.FindSpan(5.5, span), kGeoOk);
  EXPECT_EQ(span, 5);  // span 1, one period on
  ASSERT_EQ(ring.FindSpan(-0.5, span), kGeoOk);
  EXPECT_EQ(span, -1);  // span 3, one period back
  EXPECT_EQ(ring.FindSpan(40.0, span), kGeoInvalid);

  // Without any knots there is no span to find, which is reported as a bad vector.
  GeoStatus status = kGeoOk;
  CKnots empty(3, 0, status);
  EXPECT_EQ(empty.FindSpan(0.0, span), kGeoBadKnotVector);
}

TEST(CKnots, ValidateSnapsCloseKnotsAndRejectsBadOnes) {
  // Validate changes the vector: 5e-10 becomes the 0 before it and 1 + 4e-10 becomes 1, so later
  // code can compare knots for equality.
  CKnots close = MakeKnots(2, {0, 0, 5e-10, 1, 1 + 4e-10}, 3);
  ASSERT_EQ(close.Validate(), kGeoOk);
  EXPECT_THAT(Values(close), ElementsAre(0, 0, 0, 1, 1));

  // Degree 2 allows a run of at most degree + 1 = 3, and here 1 occurs four times. The others fail
  // for a knot below its predecessor, a knot past the end, and an end equal to the start.
  CKnots tooLong = MakeKnots(2, {0, 0, 0, 1, 1, 1, 1}, 3);
  EXPECT_EQ(tooLong.Validate(), kGeoBadKnotVector);
  CKnots descending = MakeKnots(2, {0, 0, 0, 2, 1}, 3);
  EXPECT_EQ(descending.Validate(), kGeoBadKnotVector);
  CKnots beyondEnd = MakeKnots(2, {0, 0, 0, 4}, 3);
  EXPECT_EQ(beyondEnd.Validate(), kGeoBadKnotVector);
  CKnots noSpan = MakeKnots(2, {0, 0, 0}, 0);
  EXPECT_EQ(noSpan.Validate(), kGeoBadKnotVector);
}

// With no interior knots the basis over [0, 1] is the four cubic Bernstein polynomials, so values
// and both derivatives have closed forms. Span 3, the last of the four zeros, is the only
// non-empty one and serves t = 1 too.
TEST(CKnots, BasisOfABezierSpanIsBernstein) {
  CKnots bezier = MakeKnots(3, {0, 0, 0, 0}, 1);
  for (double t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
    double n[4], d1[4], d2[4];
    bezier.EvaluateBasis(3, t, n, d1, d2);
    const double s = 1 - t;
    const double expected[4] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
    const double first[4] = {-3 * s * s, 3 * s * s - 6 * t * s, 6 * t * s - 3 * t * t, 3 * t * t};
    const double second[4] = {6 * s, -12 * s + 6 * t, 6 * s - 12 * t, 6 * t};
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(n[j], expected[j], 1e-14) << "t " << t << " j " << j;
      EXPECT_NEAR(d1[j], first[j], 1e-13) << "t " << t << " j " << j;
      EXPECT_NEAR(d2[j], second[j], 1e-12) << "t " << t << " j " << j;
    }
  }
}

TEST(CKnots, BasisDerivativesMatchDifferences) {
  for (int degree : {1, 2, 3, 5}) {
    SCOPED_TRACE(degree);
    GeoStatus status = kGeoOk;
    // A capacity of 0 does not stop knots from being added afterwards.
    CKnots knots(degree, 0, status);
    for (int i = 0; i <= degree; ++i) knots.Add(0.0);
    for (double v : {0.3, 0.45, 1.2, 1.2, 2.0}) knots.Add(v);
    knots.SetKnot(knots.Count(), 3.0);
    ASSERT_EQ(knots.Validate(), kGeoOk);
    for (double t : {0.1, 0.4, 0.7, 1.5, 2.6}) {
      int span = 0;
      ASSERT_EQ(knots.FindSpan(t, span), kGeoOk);
      double n[10], d1[10], d2[10], lo[10], hi[10], dlo[10], dhi[10];
      knots.EvaluateBasis(span, t, n, d1, d2);
      // The parameters lie much further than h from any knot, so t - h and t + h stay in the span
      // found for t and the central differences do not straddle a joint.
      const double h = 1e-6;
      knots.EvaluateBasis(span, t - h, lo, dlo, nullptr);
      knots.EvaluateBasis(span, t + h, hi, dhi, nullptr);
      double sum = 0, dsum = 0;
      for (int j = 0; j <= degree; ++j) {
        sum += n[j];
        dsum += d1[j];
        EXPECT_NEAR(d1[j], (hi[j] - lo[j]) / (2 * h), 1e-5);
        // A basis of degree 1 is linear in each span, so its second derivatives are left out of
        // the comparison.
        if (degree > 1) {
          EXPECT_NEAR(d2[j], (dhi[j] - dlo[j]) / (2 * h), 1e-3);
        }
      }
      // The basis functions add up to 1 everywhere, so their derivatives must add up to 0.
      EXPECT_NEAR(sum, 1.0, 1e-14);
      EXPECT_NEAR(dsum, 0.0, 1e-11);
    }
  }
}

TEST(CKnots, InsertionRespectsTheLimit) {
  CKnots knots = MakeKnots(3, {0, 0, 0, 0}, 1);
  // The arguments are value, index and number of copies. Four knots plus kMaxKnots - 3 more would
  // make one too many; the count is still 4 after both refusals, so nothing was inserted in part.
  EXPECT_EQ(knots.InsertKnot(0.5, 4, -1), kGeoBadKnotVector);
  EXPECT_EQ(knots.InsertKnot(0.5, 4, CKnots::kMaxKnots - 3), kGeoKnotOverflow);
  EXPECT_EQ(knots.Count(), 4);
  EXPECT_EQ(knots.InsertKnot(0.5, 4, 2), kGeoOk);
  EXPECT_THAT(Values(knots), ElementsAre(0, 0, 0, 0, 0.5, 0.5));
}

TEST(CKnots, MultiplicityAndFullInsertion) {
  CKnots knots = MakeKnots(3, {0, 0, 0, 0, 1, 1}, 2);
  ASSERT_EQ(knots.Validate(), kGeoOk);
  double t = 1 + 5e-10;
  int first = 0, last = 0, multiplicity = 0;
  // The parameter is passed by reference and moved onto the knot it nearly equals; `first` and
  // `last` are the indices of the run's ends.
  ASSERT_EQ(knots.KnotMultiplicity(t, first, last, multiplicity), kGeoOk);
  EXPECT_EQ(t, 1.0);  // snapped
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 5);
  EXPECT_EQ(multiplicity, 2);
  t = 2.0;  // the domain end of an open vector has the full run
  ASSERT_EQ(knots.KnotMultiplicity(t, first, last, multiplicity), kGeoOk);
  EXPECT_EQ(multiplicity, 4);

  int index = 0, count = 0;
  t = 1.0;
  // Full multiplicity is the degree, 3: the knot 1 occurs twice, so one copy is added, at index 6
  // just after the run. The second argument is how many copies to stop short, so 1 at the new knot
  // 1.5 adds 3 - 1 = 2. Asking again at 1 adds none.
  ASSERT_EQ(knots.InsertToFullMultiplicity(t, 0, index, count), kGeoOk);
  EXPECT_EQ(index, 6);
  EXPECT_EQ(count, 1);
  t = 1.5;
  ASSERT_EQ(knots.InsertToFullMultiplicity(t, 1, index, count), kGeoOk);
  EXPECT_EQ(count, 2);
  EXPECT_THAT(Values(knots), ElementsAre(0, 0, 0, 0, 1, 1, 1, 1.5, 1.5));
  t = 1.0;
  ASSERT_EQ(knots.InsertToFullMultiplicity(t, 0, index, count), kGeoOk);
  EXPECT_EQ(count, 0);
}

TEST(CKnots, BreaksAndRunsByMultiplicity) {
  // A cubic of two Bezier pieces joined at 1, with a simple knot at 1.5.
  CKnots knots = MakeKnots(3, {0, 0, 0, 0, 1, 1, 1, 1.5}, 2);
  ASSERT_EQ(knots.Validate(), kGeoOk);
  CRealArray* breaks = nullptr;
  // A knot of multiplicity m leaves a cubic with 3 - m continuous derivatives: none at 1 (m = 3),
  // two at 1.5 (m = 1). Asking for order 1 therefore breaks at 1 only, and order 0 breaks at no
  // interior knot. The caller owns the returned array and deletes it before the pointer is reused.
  ASSERT_EQ(knots.BreakParams(0, 2, 1, breaks), kGeoOk);
  EXPECT_THAT(Values(*breaks), ElementsAre(0, 1, 2));
  delete breaks;
  ASSERT_EQ(knots.BreakParams(0, 2, 0, breaks), kGeoOk);
  EXPECT_THAT(Values(*breaks), ElementsAre(0, 2));
  delete breaks;
  ASSERT_EQ(knots.BreakParams(0.5, 1.8, 3, breaks), kGeoOk);  // every knot breaks C3; 0.5 lies after KnotAt(3)
  EXPECT_THAT(Values(*breaks), ElementsAre(0.5, 1, 1.5));
  delete breaks;

  CRealArray runs;
  // The multiplicity must match exactly: the end runs of 4 are not listed for 3. The derived run
  // at the end 2 counts as well.
  EXPECT_EQ(knots.KnotsOfMultiplicity(3, runs), 1);
  EXPECT_THAT(Values(runs), ElementsAre(1));
  runs.Clear();
  EXPECT_EQ(knots.KnotsOfMultiplicity(4, runs), 2);
  EXPECT_THAT(Values(runs), ElementsAre(0, 2));
  runs.Clear();
  EXPECT_EQ(knots.KnotsOfMultiplicity(5, runs), 0);
}

TEST(CKnots, ReverseMirrorsTheSpans) {
  // The interior knots map to 1 - u, so 0.3 and 0.5 become 0.7 and 0.5 and are stored in ascending
  // order again.
  CKnots knots = MakeKnots(3, {0, 0, 0, 0, 0.3, 0.5}, 1);
  knots.Reverse();
  EXPECT_THAT(Values(knots), ElementsAre(0, 0, 0, 0, 0.5, 0.7));
  EXPECT_EQ(knots.Span(), 1.0);
  CKnots ring = MakeKnots(2, {0, 1, 3}, 4);
  ring.Reverse();
  // u' = 7 - u: the old knots 3, 1, 0 (and 7 = 3 + 4 from the next period) map to 4, 6, 7 and 0.
  EXPECT_THAT(Values(ring), ElementsAre(0, 2, 3));
}

TEST(CKnots, RemovalWrapsAroundTheEnd) {
  CKnots knots = MakeKnots(2, {0, 1, 2, 3, 4, 5}, 6);
  // Starting at index 4, three removals take indices 4, 5 and then 0. The return value is the
  // number of knots left, as the second call shows: it removes one, the last (index -1), and
  // returns 2.
  EXPECT_EQ(knots.RemoveAt(4, 3), 3);
  EXPECT_THAT(Values(knots), ElementsAre(1, 2, 3));
  EXPECT_EQ(knots.RemoveAt(-1, 1), 2);
  EXPECT_THAT(Values(knots), ElementsAre(1, 2));
}

TEST(CKnots, WriteGivesCountDegreeSpanAndValues) {
  CKnots knots = MakeKnots(2, {0, 0, 0, 0.25}, 1);
  // Two 4-byte integers and the 8-byte span make 16 bytes, followed by 8 for each of the four
  // knots. Write moves the cursor past what it wrote; the fourth knot sits at 16 + 3 * 8.
  ASSERT_EQ(knots.WriteSize(), 8 * 4 + 16);
  std::vector<std::byte> buffer(static_cast<std::size_t>(knots.WriteSize()));
  std::byte* cursor = buffer.data();
  knots.Write(cursor);
  EXPECT_EQ(cursor, buffer.data() + buffer.size());
  std::int32_t count = 0, degree = 0;
  double span = 0, last = 0;
  std::memcpy(&count, buffer.data(), 4);
  std::memcpy(&degree, buffer.data() + 4, 4);
  std::memcpy(&span, buffer.data() + 8, 8);
  std::memcpy(&last, buffer.data() + 16 + 24, 8);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(degree, 2);
  EXPECT_EQ(span, 1.0);
  EXPECT_EQ(last, 0.25);
}

}  // namespace

namespace {

// The point of the spline with these knots and vertices at t: the basis of t's span times its vertices (indices
// wrapped, as a periodic spline reads them).
ZqGePoint3d SplinePoint(CKnots& knots, const CControlVertices& vertices, double t) {
  int span = 0;
  EXPECT_EQ(knots.FindSpan(t, span), kGeoOk);
  double basis[CKnots::kMaxDegree + 1];
  knots.EvaluateBasis(span, t, basis, nullptr, nullptr);
  ZqGePoint3d point;
  for (int j = 0; j <= knots.Degree(); ++j) {
    // The degree + 1 vertices that act on a span end at the span's own index. In the first span of
    // a periodic cubic, index 0, they are -3 to 0.
    const CVertex& v = vertices.At(span - knots.Degree() + j);
    point += ZqGeVector3d(v[0], v[1], v[2]) * basis[j];
  }
  return point;
}

TEST(KnotRefinement, RefinedVerticesDescribeTheSameCurve) {
  struct Case {
    const char* name;
    CKnots before, after;
  };
  const Case cases[] = {
      // Open cubic over [0, 3] with interior knots 1 and 2; 1.5, 2.5 and a second 1 are inserted.
      {"open", MakeKnots(3, {0, 0, 0, 0, 1, 2}, 3), MakeKnots(3, {0, 0, 0, 0, 1, 1, 1.5, 2, 2.5}, 3)},
      // Periodic cubic of period 5; the first and last rows of the matrix name vertices across the seam.
      {"periodic", MakeKnots(3, {0, 1, 2, 3, 4}, 5), MakeKnots(3, {0, 0.5, 1, 2, 2.5, 3, 4, 4.5}, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SplinePoint takes its knots by non-const reference, so the constant cases are copied.
    CKnots before = c.before, after = c.after;
    CControlPoints points;
    // There is one control point for each stored knot, for open and periodic vectors alike.
    for (int i = 0; i < before.Count(); ++i) points.Add(ZqGePoint3d(std::cos(1.3 * i), 0.5 * i * i, std::sin(i) - 2));
    const CControlVertices vertices(points, nullptr);
    const CMatrix matrix = KnotRefinementMatrix(before, after, before.Degree() + 1);
    // One row for each refined vertex. The width depends on the degree only: 5 columns for a
    // cubic, though the open case has 6 vertices.
    ASSERT_EQ(matrix.Rows(), after.Count());
    ASSERT_EQ(matrix.Columns(), before.Degree() + 2);
    const CControlVertices refined = vertices.Refined(matrix);
    ASSERT_EQ(refined.Count(), after.Count());
    double start = 0.0, end = 0.0;
    before.Domain(start, end);
    for (int k = 0; k <= 20; ++k) {
      // The factor keeps the last sample just inside the domain, at 2.9997 for the open case, so
      // that it is evaluated in the last span and not on the end itself.
      const double t = start + (end - start) * k / 20 * 0.9999;
      EXPECT_THAT(SplinePoint(after, refined, t), IsNear(SplinePoint(before, vertices, t), 1e-12)) << t;
    }
  }
}

}  // namespace
