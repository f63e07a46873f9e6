#include <gtest/gtest.h>

#include <cmath>

#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLineSeg2d.h"
#include "foundation/values/GkGeMatrix2d.h"
#include "support/GeMatchers.h"

TEST(GkGeMatrix2dMirroring, ReflectsInTheWholeLineOfAnyLinearEntity) {
  // A nearly horizontal line through (0, 5): the origin goes to about (0, 10).
  const GkGeLine2d line(GkGePoint2d(0, 5), GkGeVector2d(1, 1e-9));
  GkGePoint2d image = GkGePoint2d(0, 0);
  image.transformBy(GkGeMatrix2d::mirroring(line));
  EXPECT_THAT(image, IsNear(GkGePoint2d(0, 10), 1e-7));

  // A segment reflects in its carrier line, also beyond its ends: the foot of p is the midpoint of p and its image.
  const GkGeLineSeg2d segment(GkGePoint2d(1, 1), GkGePoint2d(2, 3));
  const GkGePoint2d p(-7, 4);
  GkGePoint2d q = p;
  q.transformBy(GkGeMatrix2d::mirroring(segment));
  const GkGeVector2d u = GkGeVector2d(1, 2) * (1 / std::sqrt(5.0));
  const GkGePoint2d foot = GkGePoint2d(1, 1) + u * (p - GkGePoint2d(1, 1)).dotProduct(u);
  EXPECT_THAT(GkGePoint2d((p.x + q.x) / 2, (p.y + q.y) / 2), IsNear(foot, 1e-12));
  EXPECT_NEAR(p.distanceTo(foot), q.distanceTo(foot), 1e-12);
}
