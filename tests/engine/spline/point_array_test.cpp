/*
 * Checks CPointArray: cyclic indexing, edits that shift or reorder points, the planarity test,
 * projection to a new CControlPoints and the size of the binary form. Most tests start from
 * Numbered, whose x coordinates equal the original indices, so Xs shows the order after an edit as
 * a plain list.
 */
#include "engine/spline/CPointArray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/curves/CPlane.h"
#include "engine/spline/CControlPoints.h"
#include "support/GeMatchers.h"

namespace {

using kvge_test::IsNear;

// Point i is i * (1, 10, 100), so the points also lie on one line through the origin, which the
// planarity test relies on.
CPointArray Numbered(int n) {
  CPointArray points;
  for (int i = 0; i < n; ++i) points.Add(ZqGePoint3d(i, 10 * i, 100 * i));
  return points;
}

std::vector<double> Xs(const CPointArray& points) {
  std::vector<double> xs;
  for (int i = 0; i < points.Count(); ++i) xs.push_back(points.GetAt(i).x);
  return xs;
}

TEST(CPointArray, IndicesWrapAround) {
  const CPointArray points = Numbered(4);
  EXPECT_EQ(points.GetAt(4).x, 0.0);
  EXPECT_EQ(points.GetAt(-1).x, 3.0);
  // -6 + 2 * 4 = 2. The C++ remainder alone would give -2, so negative indices need a correction.
  EXPECT_EQ(points.GetAt(-6).x, 2.0);
  EXPECT_EQ(points.GetAt(9).x, 1.0);
}

TEST(CPointArray, EditingKeepsTheOrder) {
  CPointArray points = Numbered(5);
  // Opens three slots before old index 2; they read as x = 0 until filled.
  ASSERT_EQ(points.InsertSpace(2, 3), kGeoOk);
  EXPECT_THAT(Xs(points), testing::ElementsAre(0, 1, 0, 0, 0, 2, 3, 4));
  points.RemoveRange(2, 3);
  EXPECT_THAT(Xs(points), testing::ElementsAre(0, 1, 2, 3, 4));
  points.RemoveRange(-2, 3);  // 3, 4 and then 0 from the start
  EXPECT_THAT(Xs(points), testing::ElementsAre(1, 2));
  points = Numbered(5);
  points.Rotate(2);
  EXPECT_THAT(Xs(points), testing::ElementsAre(2, 3, 4, 0, 1));
  points.Reverse();
  EXPECT_THAT(Xs(points), testing::ElementsAre(1, 0, 4, 3, 2));
  ASSERT_EQ(points.InsertAt(ZqGePoint3d(9, 0, 0), 1), kGeoOk);
  EXPECT_THAT(Xs(points), testing::ElementsAre(1, 9, 0, 4, 3, 2));
  // Insertion refuses a negative index, while GetAt and RemoveRange wrap it.
  EXPECT_EQ(points.InsertSpace(-1, 1), kGeoBadInput);
  // A count beyond the six points present empties the array.
  points.RemoveRange(0, 10);
  EXPECT_EQ(points.Count(), 0);
}

TEST(CPointArray, PlanarityIsTestedStepByStep) {
  CPointArray flat;
  for (const ZqGePoint3d& p :
       {ZqGePoint3d(0, 0, 1), ZqGePoint3d(1, 0, 2), ZqGePoint3d(0, 1, 1), ZqGePoint3d(2, 2, 3), ZqGePoint3d(-1, 3, 0)})
    flat.Add(p);  // all on z = 1 + x
  EXPECT_TRUE(flat.IsPlanar());
  // At x = 0 the plane has z = 1, so this point is 4 off. The earlier true answer must not outlive
  // the Add.
  flat.Add(ZqGePoint3d(0, 0, 5));
  EXPECT_FALSE(flat.IsPlanar());
  EXPECT_TRUE(Numbered(6).IsPlanar());  // collinear points have no plane to leave
}

TEST(CPointArray, ProjectionOntoThePlaneKinds) {
  CPointArray points;
  points.Add(ZqGePoint3d(1, 2, 3));
  const ZqGeVector3d z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
  struct Case {
    const char* name;
    CPlane plane;
    bool keepWorld;
    ZqGePoint3d expected;
  };
  // With keepWorld the point stays in world axes. Without it, the yz and zx cases return in-plane
  // coordinates with z = 0: for normal y and first axis z, the second axis is y cross z = x, so
  // (1, 2, 3) becomes (3, 1, 0). The raised xy case keeps its height of 5.
  const Case cases[] = {
      {"xy", CPlane(ZqGePoint3d(), z, &x), false, ZqGePoint3d(1, 2, 0)},
      {"yz world", CPlane(ZqGePoint3d(), x, &y), true, ZqGePoint3d(0, 2, 3)},
      {"yz plane", CPlane(ZqGePoint3d(), x, &y), false, ZqGePoint3d(2, 3, 0)},
      {"zx world", CPlane(ZqGePoint3d(), y, &z), true, ZqGePoint3d(1, 0, 3)},
      {"zx plane", CPlane(ZqGePoint3d(), y, &z), false, ZqGePoint3d(3, 1, 0)},
      {"raised xy", CPlane(ZqGePoint3d(0, 0, 5), z, &x), false, ZqGePoint3d(1, 2, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CControlPoints> projected(points.ProjectToPlane(c.plane, nullptr, c.keepWorld));
    ASSERT_TRUE(projected);
    EXPECT_THAT(projected->GetAt(0), IsNear(c.expected, 1e-12));
  }
  // Projects along the given direction instead of the normal: z = 3 takes three steps to reach 0,
  // moving x from 1 to 4.
  const ZqGeVector3d slanted(1, 0, -1);
  std::unique_ptr<CControlPoints> along(points.ProjectToPlane(cases[0].plane, &slanted, true));
  ASSERT_TRUE(along);
  EXPECT_THAT(along->GetAt(0), IsNear(ZqGePoint3d(4, 2, 0), 1e-12));
}

TEST(CPointArray, WriteSizeCountsThePoints) {
  const CPointArray points = Numbered(3);
  EXPECT_EQ(points.WriteSize(), 24 * 3 + 4);
  std::vector<std::byte> buffer(static_cast<std::size_t>(points.WriteSize()));
  std::byte* cursor = buffer.data();
  points.Write(cursor);
  // Write advances the cursor by exactly WriteSize, here 76 bytes, so that consecutive writes can
  // share one buffer.
  EXPECT_EQ(cursor, buffer.data() + buffer.size());
}

}  // namespace
