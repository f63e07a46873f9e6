#include "platform/KvBase.h"

#include <cmath>
#include <initializer_list>

namespace {

// Circles whose distance of centres matches the sum or difference of radii this closely touch in one point.
constexpr double kTangencyTolerance = 1e-10;
// A point this far along the circle beyond an arc's end still belongs to the arc.
constexpr double kArcEndTolerance = 1e-10;
// Circles too large to square their sizes are intersected at this power of two smaller, which scales exactly.
constexpr int kHugeCircleShift = 520;

// True when angle `a` lies on the counter-clockwise arc from `start` to `end`, within `slack` radians.
bool angleOnArc(double a, double start, double end, double slack) {
  const double sweep = end - start;
  if (sweep >= KvBase::k2PI) return true;
  if (sweep < 0) return false;
  double along = std::fmod(a - start, KvBase::k2PI);
  if (along < 0) along += KvBase::k2PI;
  return along <= sweep + slack || along >= KvBase::k2PI - slack;
}

}  // namespace

int KvT::ComputerIntersectArcAndArc(double cx1, double cy1, double r1, double start1, double end1, double cx2,
                                    double cy2, double r2, double start2, double end2, double& x1, double& y1,
                                    double& x2, double& y2) noexcept {
  for (double v : {cx1, cy1, r1, start1, end1, cx2, cy2, r2, start2, end2})
    if (!std::isfinite(v)) return 0;
  if (r1 <= 0 || r2 <= 0) return 0;

  const double dx = cx2 - cx1, dy = cy2 - cy1;
  const double d = std::hypot(dx, dy);
  if (d == 0) return 0;  // concentric: no crossing, also when the circles coincide
  if (!std::isfinite(d) || !std::isfinite(d * d + r1 * r1 + r2 * r2)) {
    const auto down = [](double v) { return std::ldexp(v, -kHugeCircleShift); };
    int result = ComputerIntersectArcAndArc(down(cx1), down(cy1), down(r1), start1, end1, down(cx2), down(cy2),
                                            down(r2), start2, end2, x1, y1, x2, y2);
    // A crossing beyond the largest double cannot be handed back.
    const auto up = [](double& x, double& y) {
      x = std::ldexp(x, kHugeCircleShift);
      y = std::ldexp(y, kHugeCircleShift);
      return std::isfinite(x) && std::isfinite(y);
    };
    if ((result & kFirstPointBits) == kFirstPointBits && !up(x1, y1)) result &= ~kFirstPointBits;
    if ((result & kSecondPointBits) == kSecondPointBits && !up(x2, y2)) result &= ~kSecondPointBits;
    return result;
  }
  const double scale = std::fmax(std::fmax(r1, r2), d);
  // Centres within the tolerance of each other are one centre: the circles are one circle or nested, and the chord
  // through a direction between them that rounding alone gives would cross at no point of either.
  if (d <= kTangencyTolerance * scale) return 0;
  const double outside = d - (r1 + r2), inside = std::fabs(r1 - r2) - d;
  if (outside > kTangencyTolerance * scale || inside > kTangencyTolerance * scale) return 0;

  // Foot of the common chord on the line of centres, and half the chord. Circles that touch within the tolerance
  // come nearest on the line of centres, and the point midway between their nearest points lies within half the gap
  // of both; the chord's foot would not, as it runs off to r^2 / d when the centres are close and the radii nearly
  // equal.
  const bool outsideTangent = std::fabs(outside) <= kTangencyTolerance * scale;
  const bool tangent = outsideTangent || std::fabs(inside) <= kTangencyTolerance * scale;
  double along = (d * d + r1 * r1 - r2 * r2) / (2 * d);
  if (tangent) {
    // Distances along the way from centre 1 to centre 2: the smaller circle touches the larger one inside on the
    // far side of the larger one's centre, or outside between the centres.
    const bool firstOuter = r1 >= r2;
    const double onFirst = outsideTangent || firstOuter ? r1 : -r1;
    const double onSecond = outsideTangent || !firstOuter ? d - r2 : d + r2;
    along = (onFirst + onSecond) / 2;
  }
  const double half = tangent ? 0.0 : std::sqrt(std::fmax(r1 * r1 - along * along, 0.0));
  const double ux = dx / d, uy = dy / d;
  const double fx = cx1 + along * ux, fy = cy1 + along * uy;

  // The left of the way from centre 1 to centre 2 is the direction (-uy, ux).
  double px[2] = {fx - half * uy, fx + half * uy};
  double py[2] = {fy + half * ux, fy - half * ux};
  const int count = tangent ? 1 : 2;

  int result = 0;
  int stored = 0;
  for (int i = 0; i < count; ++i) {
    const double a1 = std::atan2(py[i] - cy1, px[i] - cx1);
    const double a2 = std::atan2(py[i] - cy2, px[i] - cx2);
    if (!angleOnArc(a1, start1, end1, kArcEndTolerance / r1) || !angleOnArc(a2, start2, end2, kArcEndTolerance / r2))
      continue;
    if (stored == 0) {
      x1 = px[i];
      y1 = py[i];
      result |= kFirstPointBits;
    } else {
      x2 = px[i];
      y2 = py[i];
      result |= kSecondPointBits;
    }
    ++stored;
  }
  return result;
}
