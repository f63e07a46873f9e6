#include "api/polyline/WqGePolyline2dCurveSeg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Geo3d.h"
#include "engine/core/GeoAngles.h"
#include "platform/KvBase.h"

namespace {

// A foot this close to an end of a piece counts as on the piece and snaps onto the end; on an arc far from the origin
// for its radius, also one within this many roundings of its coordinates, as an angle seen from the centre.
constexpr double kEndSnap = 1e-9;
constexpr double kEndSnapRoundings = 64.0;
// Lengths of straight pieces within this of an end parameter snap onto it.
constexpr double kLengthSnap = 1e-10;

}  // namespace

bool WqGePolyline2dCurveSeg::IsArc(const ZqGePoint2d& p, const ZqGePoint2d& q, double bulge,
                                   double coincidence) noexcept {
  if (KvT::IsZero(bulge, KvBase::kDblEpsilon)) return false;
  return !((q - p).length() <= coincidence);
}

WqGePolyline2dCurveSeg::WqGePolyline2dCurveSeg(const ZqGePoint2d& p, const ZqGePoint2d& q, double bulge,
                                               double coincidence) noexcept
    : p_(p), q_(q) {
  // As IsArc tells it, with the chord kept for the radius.
  if (KvT::IsZero(bulge, KvBase::kDblEpsilon)) return;
  const double cx = q.x - p.x;
  const double cy = q.y - p.y;
  const double chord = ZqGeVector2d(cx, cy).length();
  isArc_ = !(chord <= coincidence);
  if (!isArc_) return;
  // With b the bulge and h half the signed sweep, b = tan(h / 2): cot(h) = (1 / b - b) / 2 and
  // 1 / |sin(h)| = (|b| + 1 / |b|) / 2, which neither overflow nor need an angle. The centre lies on the chord's
  // perpendicular bisector, to the left of the chord for a counter-clockwise arc below a half turn, at
  // (chord / 2) cot(h) from the chord's middle.
  const double inverse = 1.0 / bulge;
  const double along = 0.25 * (inverse - bulge);
  centre_ = ZqGePoint2d(0.5 * (p.x + q.x) - cy * along, 0.5 * (p.y + q.y) + cx * along);
  radius_ = 0.25 * chord * (std::fabs(bulge) + std::fabs(inverse));
  ux_ = p.x - centre_.x;
  uy_ = p.y - centre_.y;
  sense_ = bulge > 0 ? 1.0 : -1.0;
  span_ = 4 * std::atan(std::fabs(bulge));
}

GeoStatus WqGePolyline2dCurveSeg::Evaluate(double u, ZqGePoint3d& point) const noexcept {
  if (!std::isfinite(u)) return kGeoInvalid;
  if (!isArc_) {
    point = ZqGePoint3d(p_.x + u * (q_.x - p_.x), p_.y + u * (q_.y - p_.y), 0.0);
    return std::isfinite(point.x) && std::isfinite(point.y) ? kGeoOk : kGeoInvalid;
  }
  // P + U (cos u - 1) + V sin u with V = sense * left(U); cos u - 1 = -2 sin^2(u / 2) keeps small turns exact.
  const double s = std::sin(0.5 * u);
  const double cosMinusOne = -2 * s * s;
  const double sinU = std::sin(u);
  const double vx = -sense_ * uy_;
  const double vy = sense_ * ux_;
  point = ZqGePoint3d(p_.x + ux_ * cosMinusOne + vx * sinU, p_.y + uy_ * cosMinusOne + vy * sinU, 0.0);
  return std::isfinite(point.x) && std::isfinite(point.y) ? kGeoOk : kGeoInvalid;
}

GeoStatus WqGePolyline2dCurveSeg::EvaluateWithTangent(double u, ZqGePoint3d& point,
                                                      ZqGeVector3d& derivative) const noexcept {
  const GeoStatus status = Evaluate(u, point);
  if (status != kGeoOk) return status;
  if (!isArc_) {
    derivative = ZqGeVector3d(q_.x - p_.x, q_.y - p_.y, 0.0);
    return kGeoOk;
  }
  const double sinU = std::sin(u);
  const double cosU = std::cos(u);
  const double vx = -sense_ * uy_;
  const double vy = sense_ * ux_;
  derivative = ZqGeVector3d(-ux_ * sinU + vx * cosU, -uy_ * sinU + vy * cosU, 0.0);
  return kGeoOk;
}

GeoStatus WqGePolyline2dCurveSeg::ProjectPoint(const ZqGePoint3d& q, ZqGePoint3d& point, double& u,
                                               double& distance) const noexcept {
  if (!std::isfinite(q.x) || !std::isfinite(q.y)) return kGeoInvalid;
  double foot = 0.0;
  if (!isArc_) {
    // Only a piece of no length at all projects onto its start: the foot on a piece however short or long is the
    // ratio of two products, taken at the piece's own scale where they would overflow or underflow.
    const ZqGeVector3d along(q_.x - p_.x, q_.y - p_.y, 0.0);
    if (MaxAbs3(along) > 0.0) {
      foot = FootRatio3(ZqGeVector3d(q.x - p_.x, q.y - p_.y, 0.0), along);
      if (foot < -kEndSnap || foot > 1 + kEndSnap) {
        u = foot;
        return kGeoNoResult;
      }
      foot = std::clamp(foot, 0.0, 1.0);
    }
  } else {
    const double vx = q.x - centre_.x;
    const double vy = q.y - centre_.y;
    if (vx == 0.0 && vy == 0.0) {
      foot = 0.5 * span_;  // every point of the arc is as near
    } else {
      // The angle from U to v in the arc's own sense, in [0, 2 pi).
      double angle = sense_ * std::atan2(ux_ * vy - uy_ * vx, ux_ * vx + uy_ * vy);
      if (angle < 0) angle += kTwoPi;
      // The ends of a small arc far out, and the points found on it, are known to the rounding of the coordinates:
      // an arc of radius 0.14 at 2e7 sees its own end 2.6e-8 beyond its sweep.
      const double snap = std::max(kEndSnap, kEndSnapRoundings * std::numeric_limits<double>::epsilon() *
                                                 (std::abs(centre_.x) + std::abs(centre_.y) + radius_) / radius_);
      if (angle <= span_ + snap) {
        foot = std::min(angle, span_);
      } else if (angle >= kTwoPi - snap) {
        foot = 0.0;
      } else {
        // Outside the arc: the angle past the nearer end, measured outwards from it.
        u = angle - span_ < kTwoPi - angle ? angle : angle - kTwoPi;
        return kGeoNoResult;
      }
    }
  }
  if (!std::isfinite(foot) || Evaluate(foot, point) != kGeoOk) return kGeoInvalid;
  u = foot;
  distance = std::hypot(q.x - point.x, q.y - point.y);
  return std::isfinite(distance) ? kGeoOk : kGeoInvalid;
}

GeoStatus WqGePolyline2dCurveSeg::ArcLengthAt(double u, double& length) const noexcept {
  if (!std::isfinite(u)) return kGeoInvalid;
  if (isArc_) {
    length = u * radius_;  // negative before the piece's start, as the length from its start to there
    return kGeoOk;
  }
  if (u < -kLengthSnap || u > 1 + kLengthSnap) return kGeoInvalid;
  double chord = 0.0;
  (void)Length(chord);
  length = std::clamp(u, 0.0, 1.0) * chord;
  return kGeoOk;
}

GeoStatus WqGePolyline2dCurveSeg::Length(double& length) const noexcept {
  length = isArc_ ? span_ * radius_ : (q_ - p_).length();
  return kGeoOk;
}

GeoStatus WqGePolyline2dCurveSeg::ParamAtLength(double s, double& u) const noexcept {
  if (!std::isfinite(s)) return kGeoInvalid;
  if (isArc_) {
    u = s / radius_;
    return kGeoOk;
  }
  double chord = 0.0;
  (void)Length(chord);
  u = chord > 0.0 ? s / chord : 0.0;
  return kGeoOk;
}

void WqGePolyline2dCurveSeg::AddExtents(CExtents& extents) const {
  forExtremePoints([&](double x, double y) { extents.Add(ZqGePoint3d(x, y, 0.0)); });
}
