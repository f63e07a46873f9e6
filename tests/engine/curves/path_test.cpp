/*
 * Checks a chain of curves built from straight segments: its domain and closed flag, its ends, the
 * move of curves from one chain to another, the nearest point and the flag bits. The tests fill a
 * chain with AddCurve, run Update before they read the closed flag, and then compare the results.
 * A chain owns the curves it is given, so nothing is deleted here.
 */
#include "engine/curves/CPath.h"

#include <gtest/gtest.h>

#include "engine/curves/CLine.h"
#include "support/GeMatchers.h"

namespace {

// Returns a bare pointer that the chain it is added to takes over. The parameter runs from 0 at
// the first point to 1 at the second.
CLine* Segment(double x0, double y0, double x1, double y1) {
  return new CLine(ZqGePoint3d(x0, y0, 0), ZqGePoint3d(x1, y1, 0));
}

TEST(CPath, UpdateSetsTheDomainAndTheClosedFlag) {
  CPath chain;
  EXPECT_DOUBLE_EQ(chain.StartParam(), 0);
  EXPECT_DOUBLE_EQ(chain.EndParam(), 0);
  ASSERT_EQ(chain.AddCurve(Segment(0, 0, 1, 0), 1), kGeoOk);
  ASSERT_EQ(chain.AddCurve(Segment(1, 0, 0, 1), 1), kGeoOk);
  ASSERT_EQ(chain.Update(), kGeoOk);
  EXPECT_FALSE(chain.IsClosed());
  EXPECT_FALSE(chain.HasUnflaggedCurve());
  // This segment stops 5e-7 short of the chain's start at (0, 0). The 0 passed with it turns
  // HasUnflaggedCurve true before any Update.
  ASSERT_EQ(chain.AddCurve(Segment(0, 1, 0, 5e-7), 0), kGeoOk);
  EXPECT_TRUE(chain.HasUnflaggedCurve());
  ASSERT_EQ(chain.Update(), kGeoOk);
  EXPECT_TRUE(chain.IsClosed());  // the ends are 5e-7 apart
  EXPECT_DOUBLE_EQ(chain.StartParam(), 0);
  // Three curves still give the domain 0 to 1, not 0 to 3.
  EXPECT_DOUBLE_EQ(chain.EndParam(), 1);
  EXPECT_EQ(chain.Capacity(), 3);
  // Opening the gap clears the flag again.
  chain.GetAt(2)->SetEndPoint(1, ZqGePoint3d(0, 0.1, 0));
  ASSERT_EQ(chain.Update(), kGeoOk);
  EXPECT_FALSE(chain.IsClosed());
}

TEST(CPath, EmptyChainHasNoEnds) {
  CPath chain;
  ZqGePoint3d p;
  EXPECT_EQ(chain.StartPoint(p), kGeoNoResult);
  EXPECT_EQ(chain.EndPoint(p), kGeoNoResult);
  EXPECT_EQ(chain.Update(), kGeoNoResult);
  EXPECT_EQ(chain.GetAt(0), nullptr);
  chain.AddCurve(Segment(0, 0, 1, 0), 1);
  chain.AddCurve(Segment(1, 0, 2, 3), 1);
  // No Update has run on these curves, so the ends must be right after AddCurve alone.
  ASSERT_EQ(chain.StartPoint(p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(0, 0, 0), 0.0));
  ASSERT_EQ(chain.EndPoint(p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(2, 3, 0), 0.0));
}

TEST(CPath, AppendMovesTheOtherChainsCurves) {
  CPath first;
  first.AddCurve(Segment(0, 0, 1, 0), 1);
  first.AddCurve(Segment(1, 0, 2, 0), 1);
  CPath second;
  CLine* last = Segment(4, 0, 5, 0);
  second.AddCurve(Segment(2, 0, 3, 0), 1);
  second.AddCurve(Segment(3, 0, 4, 0), 1);
  second.AddCurve(last, 1);
  ASSERT_EQ(first.Append(second), kGeoOk);
  EXPECT_EQ(first.Count(), 5);
  // The source must let go of its curves, or two chains would own the same objects.
  EXPECT_EQ(second.Count(), 0);
  EXPECT_EQ(first.GetAt(4), last);  // the same object, now owned by the first chain
  EXPECT_DOUBLE_EQ(first.EndParam(), 1);
  ZqGePoint3d p;
  ASSERT_EQ(first.EndPoint(p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(5, 0, 0), 0.0));
}

TEST(CPath, NearestPointPrefersTheEarlierCurveAndSeesEveryStart) {
  CPath chain;
  chain.AddCurve(Segment(0, 0, 1, 0), 1);
  chain.AddCurve(Segment(1, 0, 1, 1), 1);
  chain.AddCurve(Segment(5, 5, 6, 5), 1);  // not connected to the rest
  // For q = (2, -1) the first curve's end and the second's start are both (1, 0), sqrt(2) away,
  // and the tie goes to index 0. The last case needs the start (5, 5), where no other curve ends.
  struct Case {
    const char* name;
    ZqGePoint3d q;
    int index;
    double t;
    double distance;
  } const cases[] = {
      {"shared vertex goes to the curve that ends there", {2, -1, 0}, 0, 1.0, std::sqrt(2.0)},
      {"first curve's start", {-1, -1, 0}, 0, 0.0, std::sqrt(2.0)},
      {"inside the second", {1.5, 0.5, 0}, 1, 0.5, 0.5},
      {"a detached curve's start", {4, 5, 0}, 2, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZqGePoint3d point;
    double distance = 0;
    CCurve* curve = nullptr;
    double t = -1;
    // No case expects -2 or the -1 above, so an output left unwritten shows up.
    int index = -2;
    chain.NearestPoint(c.q, &point, &distance, &curve, &t, &index);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(curve, chain.GetAt(c.index));
    EXPECT_NEAR(t, c.t, 1e-12);
    EXPECT_NEAR(distance, c.distance, 1e-12);
  }
  CPath empty;
  double distance = 0;
  int index = 0;
  // Starts non-null to show that the empty chain resets it.
  CCurve* curve = chain.GetAt(0);
  empty.NearestPoint(ZqGePoint3d(0, 0, 0), nullptr, &distance, &curve, nullptr, &index);
  EXPECT_EQ(distance, 1e30);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(curve, nullptr);
}

TEST(CPath, FlagsAreSetAndCleared) {
  CPath chain;
  EXPECT_TRUE(chain.LacksFlag01());
  EXPECT_TRUE(chain.LacksFlag02());
  EXPECT_FALSE(chain.HasFlag04());
  EXPECT_TRUE(chain.LacksFlag08());
  chain.SetFlag(CPath::kFlag01 | CPath::kSkipIntersectionFlag, true);
  EXPECT_FALSE(chain.LacksFlag01());
  EXPECT_TRUE(chain.HasFlag04());
  chain.SetFlag(CPath::kFlag01, false);
  EXPECT_TRUE(chain.LacksFlag01());
  // Comparing the whole word shows that clearing one bit left the other alone.
  EXPECT_EQ(chain.Flags(), CPath::kSkipIntersectionFlag);
}

}  // namespace
