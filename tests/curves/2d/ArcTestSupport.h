#pragma once

// Fixtures shared by the tests of the circular arc, the elliptical arc and the bulge polyline: the four kinds of
// affine map, random directions and linear entities, and containment in a bound block.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "curves/2d/GkGeBoundBlock2d.h"
#include "curves/2d/GkGeLine2dImpl.h"
#include "curves/2d/GkGeLineSeg2dImpl.h"
#include "curves/2d/GkGeLinearEnt2dImpl.h"
#include "curves/2d/GkGeRay2dImpl.h"
#include "support/Random.h"

namespace arc_test {

struct Release {
  void operator()(GkGeEntity2dImpl* impl) const noexcept { impl->destroy(); }
};
template <class T>
using Owned = std::unique_ptr<T, Release>;

inline GkGeVector2d direction(double angle) { return {std::cos(angle), std::sin(angle)}; }

inline GkGeVector2d randomDirection(kvge_test::Generator& random) { return direction(RandomAngle(random)); }

/// A map given by the images of the two unit axes and of the origin.
inline GkGeMatrix2d frame(GkGePoint2d origin, GkGeVector2d xAxis, GkGeVector2d yAxis) {
  GkGeMatrix2d m;
  m.setCoordSystem(origin, xAxis, yAxis);
  return m;
}

struct NamedMap {
  std::string name;
  GkGeMatrix2d matrix;
  bool similar;  // keeps shapes: a circle maps to a circle
};

/// Rigid, uniformly scaled, sheared, non-uniformly scaled and mirrored maps (the last also scaled and turned).
inline std::vector<NamedMap> kindsOfMaps() {
  const GkGeVector2d turn = direction(0.7);
  return {
      {"rigid", frame({3, -2}, turn, turn.perpVector()), true},
      {"uniformly scaled", frame({-1, 4}, turn * 2.5, turn.perpVector() * 2.5), true},
      {"mirrored", frame({0.5, 0.25}, turn * 0.3, -turn.perpVector() * 0.3), true},
      {"sheared", frame({1, 1}, {1, 0}, {1, 1}), false},
      {"non-uniformly scaled", frame({0, 0}, {0.5, 0}, {0, 2}), false},
      {"sheared mirror", frame({2, 0}, {0.2, 1.3}, {1.1, -0.4}), false},
  };
}

enum class LineKind { kLine, kRay, kSegment };

/// A line through `p` along `d`, a ray from `p` along `d`, or the segment from p to p + d.
inline Owned<GkGeLinearEnt2dImpl> makeLinear(LineKind kind, GkGePoint2d p, GkGeVector2d d) {
  switch (kind) {
    case LineKind::kLine:
      return Owned<GkGeLinearEnt2dImpl>(new GkGeLine2dImpl(p, d));
    case LineKind::kRay:
      return Owned<GkGeLinearEnt2dImpl>(new GkGeRay2dImpl(p, d));
    case LineKind::kSegment:
      return Owned<GkGeLinearEnt2dImpl>(new GkGeLineSeg2dImpl(p, p + d));
  }
  return nullptr;
}

/// Whether `p` lies in the parallelogram (or box) of `block`, allowing `slack` outside it.
inline bool blockContains(const GkGeBoundBlock2d& block, const GkGePoint2d& p, double slack) {
  const GkGeBoundBlock2dImpl& impl = block.blockImpl();
  if (impl.isBox()) {
    const GkGePoint2d& a = impl.firstPoint();
    const GkGePoint2d& b = impl.secondPoint();
    return p.x >= std::min(a.x, b.x) - slack && p.x <= std::max(a.x, b.x) + slack &&
           p.y >= std::min(a.y, b.y) - slack && p.y <= std::max(a.y, b.y) + slack;
  }
  // p - base = alpha d1 + beta d2, both within [0, 1] up to the slack measured along each edge.
  const GkGeVector2d d1 = impl.direction1();
  const GkGeVector2d d2 = impl.direction2();
  const GkGeVector2d w = p - impl.firstPoint();
  const double det = d1.crossProduct(d2);
  if (det == 0.0) return false;
  const double alpha = w.crossProduct(d2) / det;
  const double beta = d1.crossProduct(w) / det;
  const double slack1 = slack / d1.length();
  const double slack2 = slack / d2.length();
  return alpha >= -slack1 && alpha <= 1 + slack1 && beta >= -slack2 && beta <= 1 + slack2;
}

/// Samples `arc` at `samples` steps over [0, |sweep|] and, wherever it passes from one side of `line` to the other
/// inside the line's range (a thousandth of `size` away from its ends), expects one of the `count` points `found` to
/// lie within two steps of the crossing: no crossing may be lost. Answers how many crossings the sampling saw.
template <class Arc>
int expectNoCrossingLost(const Arc& arc, const GkGeLinearEnt2dImpl& line, const GkGePoint2d* found, int count,
                         double size, int samples, const GkGeTol& tol) {
  const double sweep = std::abs(arc.sweep());
  const GkGeVector2d direction = line.direction();
  const auto side = [&](double t) { return direction.crossProduct(arc.evalPoint(t) - line.pointOnLine()); };
  GkGeInterval range;
  line.getInterval(range);
  const double margin = 1e-3 * size / direction.length();
  int seen = 0;
  for (int k = 0; k < samples; ++k) {
    const double t0 = sweep * k / samples;
    const double t1 = sweep * (k + 1) / samples;
    if ((side(t0) > 0) == (side(t1) > 0)) continue;
    const GkGePoint2d crossing = arc.evalPoint((t0 + t1) / 2);
    const double u = line.paramOf(crossing, tol);
    if (range.isBoundedBelow() && u < range.lowerBound() + margin) continue;
    if (range.isBoundedAbove() && u > range.upperBound() - margin) continue;
    ++seen;
    const double nearest =
        std::min(count > 0 ? found[0].distanceTo(crossing) : 1e300, count > 1 ? found[1].distanceTo(crossing) : 1e300);
    EXPECT_LE(nearest, 2 * sweep * size / samples) << "a crossing was lost";
  }
  return seen;
}

}  // namespace arc_test
