// The entities' comparison and assignment reach a polyline's geometry through these two functions.

#include <KvGe/ZqGeLineSeg2d.h>
#include <KvGe/ZqGePolyline2d.h>
#include <gtest/gtest.h>

#include <optional>

#include "api/polyline/WqGePolylineCompanion.h"

namespace {

// An open L of two pieces, 4 along x and then 3 up. `shift` moves all three vertices alike, and
// the single bulge belongs to the first piece, so a test can vary position and shape separately.
ZqGePolyline2d polyline(double shift, double bulge) {
  ZqArray<ZqGePoint2d> points;
  points.append(ZqGePoint2d(shift, 0));
  points.append(ZqGePoint2d(shift + 4, 0));
  points.append(ZqGePoint2d(shift + 4, 3));
  ZqGeKnotVector bulges;
  bulges.append(bulge);
  return ZqGePolyline2d(bulges, points);
}

TEST(PolylineCompanion, ComparesVerticesAndBulgesOfPolylinesOnly) {
  const ZqGePolyline2d a = polyline(0, 0.5);
  const ZqGeEntity2d& asEntity = a;
  EXPECT_EQ(comparePolylineCompanions(asEntity, polyline(0, 0.5)), std::optional<bool>(true));
  // A shift of 1e-6 already counts as a difference, as does the sign of the bulge alone, which
  // puts the arc on the other side of its chord.
  EXPECT_EQ(comparePolylineCompanions(asEntity, polyline(1e-6, 0.5)), std::optional<bool>(false));
  EXPECT_EQ(comparePolylineCompanions(asEntity, polyline(0, -0.5)), std::optional<bool>(false));
  const ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(4, 0));
  // No value, rather than false, tells a pair that is not two polylines from two that differ,
  // whichever side the segment is on.
  EXPECT_EQ(comparePolylineCompanions(asEntity, segment), std::nullopt);
  EXPECT_EQ(comparePolylineCompanions(segment, asEntity), std::nullopt);
}

TEST(PolylineCompanion, AssignmentCopiesTheGeometry) {
  // Differs from the source in both vertices and bulge, so the equality below fails if either is
  // left behind.
  ZqGePolyline2d target = polyline(0, 0);
  const ZqGePolyline2d source = polyline(5, 1);
  ZqGeEntity2d& asEntity = target;
  EXPECT_TRUE(assignPolylineCompanion(asEntity, source));
  EXPECT_TRUE(target == source);
  EXPECT_TRUE(assignPolylineCompanion(asEntity, target));  // itself: nothing changes
  EXPECT_TRUE(target == source);

  ZqGeLineSeg2d segment(ZqGePoint2d(0, 0), ZqGePoint2d(4, 0));
  EXPECT_FALSE(assignPolylineCompanion(segment, source));
  EXPECT_FALSE(assignPolylineCompanion(asEntity, segment));
  // The refused assignment from a segment must leave the earlier copy intact.
  EXPECT_TRUE(target == source);
}

}  // namespace
