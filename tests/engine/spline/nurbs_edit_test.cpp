/*
 * Checks the operations that cut a spline or add knots to it: Split, SubCurve, InsertFullKnot and
 * ToLine. The main criterion is ExpectSameShape, which compares a result with an untouched
 * reference at equal parameters, so a piece must keep the parameters of its source as well as its
 * points. Pieces come back as raw pointers that the caller owns, and the tests put them into
 * unique_ptr. SubCurve and ToLine also act on the curve they are called on, so they are given
 * clones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "NurbsTestCurves.h"
#include "engine/spline/CNURBS.h"
#include "support/GeMatchers.h"
#include "support/Random.h"

namespace {

using kvge_test::IsNear;
using nurbs_test::MakeSpline;
using nurbs_test::QuarterCircle;

// Both curves trace the same points over their domains, the first over [a, b] of the reference's parameters.
void ExpectSameShape(const CCurve& piece, const CCurve& reference, double a, double b, double tolerance) {
  EXPECT_NEAR(piece.StartParam(), a, 1e-12);
  EXPECT_NEAR(piece.EndParam(), b, 1e-12);
  for (int i = 0; i <= 20; ++i) {
    const double t = a + (b - a) * i / 20;
    ZqGePoint3d p, q;
    // A failed ASSERT leaves only this helper; the calling test carries on with its next check.
    ASSERT_EQ(piece.Evaluate(t, p), kGeoOk);
    ASSERT_EQ(reference.Evaluate(t, q), kGeoOk);
    EXPECT_THAT(p, IsNear(q, tolerance)) << "t = " << t;
  }
}

// Five control points go with five stored knots, since the closing run of four 2s is left out of
// the list. The knot at 1 is simple, so a cut there still needs two more copies to reach the
// degree.
std::unique_ptr<CNURBS> TwoSpanCubic() {
  // Full knots 0, 0, 0, 0, 1, 2, 2, 2, 2.
  return MakeSpline(3, {0, 0, 0, 0, 1}, 2, {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {4, 3, 0}, {5, 0, 2}});
}

TEST(CNURBSSplit, PiecesKeepTheShape) {
  struct Case {
    const char* name;
    std::unique_ptr<CNURBS> curve;
    double t;
  };
  // The cases are added one at a time because each owns its curve and cannot be copied out of an
  // initializer list.
  std::vector<Case> cases;
  cases.push_back({"at a simple knot", TwoSpanCubic(), 1.0});
  cases.push_back({"inside a span", TwoSpanCubic(), 0.4});
  cases.push_back({"rational", QuarterCircle(3.0), 0.7});
  cases.push_back({"at a full knot",
                   MakeSpline(2, {0, 0, 0, 1, 1}, 2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}}), 1.0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.curve);
    CNURBS* before = nullptr;
    CNURBS* after = nullptr;
    ASSERT_EQ(c.curve->Split(c.t, CNURBS::kBothParts, before, after), kGeoOk);
    std::unique_ptr<CNURBS> head(before), tail(after);
    ASSERT_TRUE(head && tail);
    EXPECT_EQ(head->IsRational(), c.curve->IsRational());
    ExpectSameShape(*head, *c.curve, c.curve->StartParam(), c.t, 1e-12);
    ExpectSameShape(*tail, *c.curve, c.t, c.curve->EndParam(), 1e-12);
  }
}

TEST(CNURBSSplit, EndsPeriodsAndOutsideParameters) {
  const auto curve = TwoSpanCubic();
  CNURBS* before = nullptr;
  CNURBS* after = nullptr;
  // A cut within 5e-7 of the start counts as a cut at the start: there is no piece before it, and
  // the call still succeeds.
  ASSERT_EQ(curve->Split(5e-7, CNURBS::kBothParts, before, after), kGeoOk);
  EXPECT_EQ(before, nullptr);
  ASSERT_NE(after, nullptr);
  delete after;
  // Only the part after the domain end is asked for and there is none, so the call succeeds with
  // two null pointers. Split clears both itself: `after` still held the deleted piece's address.
  ASSERT_EQ(curve->Split(2.0, CNURBS::kPartAfter, before, after), kGeoOk);
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(after, nullptr);
  // A parameter outside an open curve's domain is refused, and so is a request for neither part;
  // the two have different statuses.
  EXPECT_EQ(curve->Split(2.5, CNURBS::kBothParts, before, after), kGeoInvalid);
  EXPECT_EQ(curve->Split(1.0, 0, before, after), kGeoBadInput);
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(after, nullptr);
}

// A closed curve is cut at its domain's start too: both pieces are open, lie on the curve and meet where it was cut,
// at every size and place.
TEST(CNURBSSplit, PeriodicCurvesGiveOpenPiecesThatJoinUp) {
  for (const auto& [scale, offset] : {std::pair{1.0, 0.0}, {1e-6, 0.0}, {1e6, 0.0}, {1.0, 1e6}, {1e-3, -1e6}}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale << ", offset " << offset);
    const auto at = [scale = scale, offset = offset](double x, double y, double z) {
      return ZqGePoint3d(offset + scale * x, offset / 2 + scale * y, scale * z);
    };
    // The last point repeats the first to within 2e-13 of the scale, not exactly, and the curve
    // must still come out closed, as the check of its period shows.
    const std::vector<ZqGePoint3d> six{at(2, 0, 0),   at(1, 2, 1),  at(-1, 2, 0),
                                       at(-2, 0, -1), at(0, -2, 0), at(2 * (1 + 1e-13), 0, 0)};
    CNURBS* raw = nullptr;
    ASSERT_EQ(CNURBS::CreateThroughPoints(6, six.data(), raw), kGeoOk);
    std::unique_ptr<CNURBS> throughSix(raw);
    ASSERT_GT(throughSix->Period(), 0.0);
    const auto ring = MakeSpline(2, {0, 1, 2, 3}, 4, {at(1, 0, 0), at(0, 1, 0), at(-1, 0, 1), at(0, -1, 0)});
    const auto rationalRing =
        MakeSpline(2, {0, 0.5, 2, 3}, 4, {at(1, 0, 0), at(0, 1, 0), at(-1, 0, 1), at(0, -1, 0)}, {1, 3, 0.5, 2});
    // Rounding grows with the size of the coordinates, so the tolerance does too: about 1e-6 for
    // scale 1 at offset 1e6, but 1e-18 for scale 1e-6 at the origin.
    const double tolerance = 1e-12 * (scale + std::abs(offset));
    for (const CNURBS* curve : {throughSix.get(), ring.get(), rationalRing.get()}) {
      ASSERT_TRUE(curve && curve->Period() > 0.0);
      // The cut at 1.0 falls on a knot of `ring` but inside a span of `rationalRing`, whose knots
      // are 0, 0.5, 2 and 3.
      for (double t : {0.5, 1.0, 2.25, 3.9}) {
        SCOPED_TRACE(t);
        CNURBS* before = nullptr;
        CNURBS* after = nullptr;
        ASSERT_EQ(curve->Split(t, CNURBS::kBothParts, before, after), kGeoOk);
        std::unique_ptr<CNURBS> head(before), tail(after);
        ASSERT_TRUE(head && tail);
        EXPECT_EQ(head->Period(), 0.0);
        EXPECT_EQ(tail->Period(), 0.0);
        ExpectSameShape(*head, *curve, curve->StartParam(), t, tolerance);
        ExpectSameShape(*tail, *curve, t, curve->EndParam(), tolerance);
        ZqGePoint3d headEnd, tailStart, headStart, tailEnd;
        head->Evaluate(head->EndParam(), headEnd);
        tail->Evaluate(tail->StartParam(), tailStart);
        head->Evaluate(head->StartParam(), headStart);
        tail->Evaluate(tail->EndParam(), tailEnd);
        EXPECT_THAT(headEnd, IsNear(tailStart, tolerance));
        EXPECT_THAT(tailEnd, IsNear(headStart, tolerance));  // the curve closes on itself
      }
    }
    // The piece [1, 4] of the closed cubic through six points.
    CCurve* piece = nullptr;
    // SubCurve consumes the clone when it succeeds, so the clone is not deleted here and
    // `throughSix` stays as the reference.
    ASSERT_EQ(throughSix->Clone()->SubCurve(1, 4, piece), kGeoOk);
    std::unique_ptr<CCurve> owned(piece);
    ExpectSameShape(*piece, *throughSix, 1, 4, tolerance);
  }
}

TEST(CNURBSSplit, SubCurveReplacesTheCurve) {
  const auto reference = TwoSpanCubic();
  CCurve* curve = reference->Clone();
  CCurve* piece = nullptr;
  ASSERT_EQ(curve->SubCurve(0.3, 1.6, piece), kGeoOk);  // consumes `curve`
  std::unique_ptr<CCurve> owned(piece);
  ExpectSameShape(*piece, *reference, 0.3, 1.6, 1e-12);

  // A refused SubCurve leaves its curve alive and still owned by the caller, hence the delete. The
  // first range is only 1e-7 long, the second starts before the domain.
  CCurve* untouched = reference->Clone();
  EXPECT_EQ(untouched->SubCurve(0.5, 0.5 + 1e-7, piece), kGeoInvalid);
  EXPECT_EQ(untouched->SubCurve(-0.1, 1.0, piece), kGeoInvalid);
  delete untouched;
}

TEST(CNURBSEdit, InsertFullKnotKeepsTheShape) {
  for (double t : {0.5, 1.0}) {
    auto curve = TwoSpanCubic();
    const auto reference = TwoSpanCubic();
    int first = 0, count = 0;
    ASSERT_EQ(curve->InsertFullKnot(t, 0, first, count), kGeoOk);
    // The knot must occur degree = 3 times. At 1 it is there once already, so two copies are
    // added; at 0.5 it is new and takes three. Each copy brings one control point, giving 7 and 8.
    EXPECT_EQ(count, t == 1.0 ? 2 : 3);
    EXPECT_EQ(curve->ControlPointCount(), 5 + count);
    ExpectSameShape(*curve, *reference, 0.0, 2.0, 1e-12);
    // With t a knot of full multiplicity, starting at index first + count - degree, the curve passes through the
    // control point before that run.
    ZqGePoint3d at;
    curve->Evaluate(t, at);
    // In both cases the run starts at index 4, right after the four zeros, so the curve passes
    // through control point 3.
    EXPECT_THAT(at, IsNear(curve->ControlPoint(first + count - curve->Degree() - 1), 1e-12));
  }
}

TEST(CNURBSEdit, CornersSplitTheCurveIntoSmoothPieces) {
  // Two quadratic pieces meeting at (2, 0): the first joint turns, the second (at (4, 0)) continues straight on.
  const auto curve = MakeSpline(2, {0, 0, 0, 1, 1, 2, 2}, 3,
                                {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, -1, 0}, {6, 0, 0}});
  ASSERT_TRUE(curve);
  double corner = 0;
  // At (2, 0) the control polygon turns from direction (1, -1) to (1, 1). At (4, 0) it runs along
  // (1, -1) on both sides, which is no corner although the knot is double.
  ASSERT_EQ(curve->NextCorner(0.0, corner), kGeoOk);
  EXPECT_EQ(corner, 1.0);
  EXPECT_EQ(curve->NextCorner(1.0, corner), kGeoNoResult);  // strictly after t; the joint at 2 is smooth

  CRealArray* breaks = nullptr;
  // Unlike NextCorner, this lists the smooth joint at 2 as well. The argument 0 also differs in
  // effect from order 0 in CKnots::BreakParams, which leaves out a knot whose multiplicity equals
  // the degree.
  ASSERT_EQ(curve->BreakParams(0, breaks), kGeoOk);
  EXPECT_THAT(std::vector<double>(breaks->begin(), breaks->end()), testing::ElementsAre(0, 1, 2, 3));
  delete breaks;

  CCurve* whole = curve->Clone();
  CCurve* first = nullptr;
  int count = 0;
  // ToLine hands out the piece up to the first corner and shortens the curve it is called on to
  // the remainder, so `whole` now starts at 1. The two are separate objects and get an owner each.
  ASSERT_EQ(whole->ToLine(count, first), kGeoOk);
  std::unique_ptr<CCurve> head(first), rest(whole);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(head->EndParam(), 1.0);
  EXPECT_EQ(rest->StartParam(), 1.0);
  CCurve* same = nullptr;
  // With no corner left, the status is kGeoNoResult and the returned pointer is the curve itself,
  // so it must not be given a second owner. The count still goes up, to 2, so it includes this
  // last piece.
  ASSERT_EQ(rest->ToLine(count, same), kGeoNoResult);
  EXPECT_EQ(same, rest.get());
  EXPECT_EQ(count, 2);
}

}  // namespace
