#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeLine3dImpl.h"
#include "curves/3d/GkGeLineSeg3dImpl.h"
#include "curves/3d/GkGeRay3dImpl.h"
#include "curves/SizesTestSupport.h"
#include "foundation/context/GkGeContext.h"
#include "support/GeMatchers.h"

// The queries of each 3D kernel curve at sizes from 1e-6 to 1e6, centred at the origin and 1e6 away from it, with
// the default tolerance, against closed forms: closest points are the feet of the geometry, a point of the curve
// is on it and gives back its parameter, a point a twentieth of the size away is not on it, lengths, crossings and
// boxes are those of the geometry.

namespace {

using sizes_test::Place;

const GkGeTol& kTol = GkGeContext::gTol;

// How far off the curve the points that must not count as on it lie, as a fraction of its size.
constexpr double kOffCurve = 0.05;

GkGePoint3d centreOf(const Place& place) { return {place.offset, place.offset, place.offset}; }

// Whether the axis-aligned block holds `p`, allowing `slack` outside it.
bool holds(const GkGeBoundBlock3d& block, const GkGePoint3d& p, double slack) {
  GkGePoint3d low, high;
  block.getMinMaxPoints(low, high);
  return p.x >= low.x - slack && p.y >= low.y - slack && p.z >= low.z - slack && p.x <= high.x + slack &&
         p.y <= high.y + slack && p.z <= high.z + slack;
}

TEST(Sizes3d, LinesRaysAndSegments) {
  const GkGeVector3d u = GkGeVector3d(3, 1, 0.5).normal(kTol);
  const GkGeVector3d w = u.crossProduct(GkGeVector3d(0, 0, 1)).normal(kTol);  // across u, in one plane with it
  for (const Place& place : sizes_test::places()) {
    SCOPED_TRACE(place.name());
    const double s = place.size;
    const GkGePoint3d c = centreOf(place);
    const GkGePoint3d start = c - u * s;
    const GkGeLineSeg3dImpl segment(start, c + u * s);
    for (double f : sizes_test::steps(0.0, 1.0, 20)) {
      const GkGePoint3d p = start + u * (2 * s * f);
      EXPECT_TRUE(segment.isOn(p, kTol)) << f;
      EXPECT_NEAR(segment.paramOf(p, kTol), f, place.rounding() / s) << f;
      EXPECT_FALSE(segment.isOn(p + w * (kOffCurve * s), kTol)) << f;
      EXPECT_THAT(segment.closestPointTo(p + w * s + u.crossProduct(w) * (0.5 * s), kTol), IsNear(p, place.rounding()));
    }
    EXPECT_THAT(segment.closestPointTo(c + u * (3 * s), kTol), IsNear(c + u * s, place.rounding()));
    EXPECT_NEAR(segment.length(kTol.equalPoint()), 2 * s, place.rounding());
    GkGeBoundBlock3d block;
    segment.orthoBoundBlock(block);
    for (double f : sizes_test::steps(0.0, 1.0, 20))
      EXPECT_TRUE(holds(block, start + u * (2 * s * f), place.rounding())) << f;
    GkGePoint3d low, high;
    block.getMinMaxPoints(low, high);
    EXPECT_THAT(low, IsNear(c - GkGeVector3d(u.x, u.y, u.z) * s, place.rounding()));
    EXPECT_THAT(high, IsNear(c + GkGeVector3d(u.x, u.y, u.z) * s, place.rounding()));

    // Segments, rays and lines across it cross it where they meet, a third of the way along, wherever it lies.
    const GkGePoint3d meeting = c + u * (s / 3);
    const GkGeLineSeg3dImpl acrossSegment(meeting - (w + u * 0.5) * s, meeting + (w + u * 0.5) * (2 * s));
    const GkGeRay3dImpl acrossRay(meeting - (w + u) * s, w + u);
    const GkGeLine3dImpl acrossLine(meeting, w - u * 0.25);
    for (const GkGeLinearEnt3dImpl* across :
         std::vector<const GkGeLinearEnt3dImpl*>{&acrossSegment, &acrossRay, &acrossLine}) {
      GkGePoint3d crossing;
      ASSERT_TRUE(segment.intersectWith(*across, crossing, kTol)) << across->type();
      EXPECT_THAT(crossing, IsNear(meeting, place.rounding()));
      ASSERT_TRUE(across->intersectWith(segment, crossing, kTol)) << across->type();
      EXPECT_THAT(crossing, IsNear(meeting, place.rounding()));
    }
    // Lines at a small angle cross as well: the x axis and a line 1e-8 of the size above it falling by 1e-8.
    for (double angle : {1e-4, 1e-6, 1e-8}) {
      // Where the crossing moves by the rounding over the angle, it is too uncertain to place.
      // Where the second line starts within the tolerance of the first, it meets it there.
      const double error = place.rounding() / angle;
      if (error > 1e-3 * s || angle * s < 100 * kTol.equalPoint()) continue;
      const GkGeLine3dImpl axis(c, GkGeVector3d(1, 0, 0));
      const GkGeLine3dImpl falling(c + GkGeVector3d(0, angle * s, 0), GkGeVector3d(1, -angle, 0));
      GkGePoint3d crossing;
      ASSERT_TRUE(axis.intersectWith(falling, crossing, kTol)) << angle;
      EXPECT_THAT(crossing, IsNear(c + GkGeVector3d(s, 0, 0), error)) << angle;
    }
  }
}

}  // namespace
