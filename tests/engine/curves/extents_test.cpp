/*
 * Exercises an axis-aligned box that grows from empty, the overlap test between boxes, and the
 * mapping of points and vectors by an affine transform. The box is fed single points, a point with
 * a transform, and whole boxes, and its limits are read back after each kind of step. Overlap is
 * run from a table of boxes set against the unit cube, so the slack can be probed from both sides
 * of its limit.
 */
#include "engine/curves/CExtents.h"

#include <gtest/gtest.h>

#include "engine/core/CAffine.h"
#include "engine/spline/CPointArray.h"

namespace {

CExtents BoxOf(const ZqGePoint3d& a, const ZqGePoint3d& b) {
  CExtents box;
  box.Add(a);
  box.Add(b);
  return box;
}

TEST(CExtents, GrowsFromEmpty) {
  CExtents box;
  EXPECT_TRUE(box.IsEmpty());
  box.Add(ZqGePoint3d(1, -2, 3));
  EXPECT_FALSE(box.IsEmpty());
  EXPECT_EQ(box.XMin(), 1.0);
  EXPECT_EQ(box.XMax(), 1.0);
  box.Add(ZqGePoint3d(-4, 5, 0));
  EXPECT_EQ(box.Min(0), -4.0);
  EXPECT_EQ(box.Max(1), 5.0);
  EXPECT_EQ(box.ZMin(), 0.0);
  EXPECT_EQ(box.ZMax(), 3.0);

  CAffine shift;
  shift.SetTranslation(ZqGePoint3d(0, 0, 10));
  // The transform is applied to the point before the box grows: the origin lands at (0, 0, 10),
  // which lifts the z maximum from 3 to 10.
  EXPECT_EQ(box.Add(ZqGePoint3d(0, 0, 0), &shift), kGeoOk);
  EXPECT_EQ(box.ZMax(), 10.0);
  CExtents other = BoxOf(ZqGePoint3d(7, 7, 7), ZqGePoint3d(8, 8, 8));
  box.Add(other);
  EXPECT_EQ(box.XMax(), 8.0);
  // An empty box has no limits to contribute, so adding it must leave the existing ones alone.
  box.Add(CExtents());
  EXPECT_EQ(box.XMax(), 8.0);
}

TEST(CExtents, OverlapAllowsASlackOfOneMillionth) {
  const CExtents unit = BoxOf(ZqGePoint3d(0, 0, 0), ZqGePoint3d(1, 1, 1));
  struct Case {
    ZqGePoint3d a, b;
    bool overlaps;
    bool overlapsInXY;
  };
  const Case cases[] = {
      {{0.5, 0.5, 0.5}, {2, 2, 2}, true, true},    {{1 + 5e-7, 0, 0}, {2, 1, 1}, true, true},  // within the slack
      {{1 + 2e-6, 0, 0}, {2, 1, 1}, false, false},                                             // beyond it
      {{-2, 0, 0}, {-2e-6, 1, 1}, false, false},   {{0, 0, 5}, {1, 1, 6}, false, true},        // apart in z only
      {{0, -3, 0}, {1, -1, 1}, false, false},
  };
  for (const Case& c : cases) {
    const CExtents other = BoxOf(c.a, c.b);
    EXPECT_EQ(unit.Overlaps(other, false), c.overlaps) << c.a.x << " " << c.a.y << " " << c.a.z;
    EXPECT_EQ(other.Overlaps(unit, false), c.overlaps);
    EXPECT_EQ(unit.Overlaps(other, true), c.overlapsInXY);
  }
  EXPECT_FALSE(unit.Overlaps(CExtents(), true));
}

TEST(CTransform, MapsPointArrays) {
  CAffine scale;
  scale.SetElement(0, 0, 2.0);
  scale.SetTranslation(ZqGePoint3d(0, 1, 0));
  CPointArray points;
  points.Add(ZqGePoint3d(1, 1, 1));
  points.Add(ZqGePoint3d(-3, 0, 2));
  CPointArray images;
  // The destination is not resized: with no points against two in the source the call is refused,
  // and once it is a copy of the source the call succeeds.
  EXPECT_EQ(scale.TransformPointsInto(points, images), kGeoBadInput);
  images = points;
  EXPECT_EQ(scale.TransformPointsInto(points, images), kGeoOk);
  EXPECT_EQ(images.GetAt(1).x, -6.0);
  EXPECT_EQ(images.GetAt(1).y, 1.0);
  EXPECT_EQ(points.GetAt(1).x, -3.0);
  EXPECT_EQ(scale.TransformPoints(points), kGeoOk);
  EXPECT_EQ(points.GetAt(0).x, 2.0);
  EXPECT_EQ(points.GetAt(0).y, 2.0);
  EXPECT_EQ(points.GetAt(0).z, 1.0);
  ZqGeVector3d v;
  EXPECT_TRUE(scale.IsAffine());
  // A vector takes the scale but not the translation: y stays 1, where the point (1, 1, 1) above
  // moved to y = 2.
  EXPECT_EQ(scale.TransformVector(ZqGeVector3d(1, 1, 1), v), kGeoOk);
  EXPECT_EQ(v.x, 2.0);
  EXPECT_EQ(v.y, 1.0);
}

}  // namespace
