/*
 * Implements the straight segment in closed form on two stored points, and serves rays and
 * unbounded lines through virtual calls. Methods that read Direction, BasePoint, StartParam or
 * NormalizeParameter adapt to those derived curves, while methods that subtract p0_ from p1_
 * directly are right only where p1_ is a point. Projection and hit testing share ProjectOntoLine;
 * trimming, length lookup and tessellation go through Evaluate. Editing methods change the two
 * points in place, SubCurve returns the segment itself, and ToLine deletes it, so callers must
 * follow the returned pointer.
 */
#include "engine/curves/CLine.h"

#include <cmath>
#include <memory>

#include "engine/core/CAffine.h"
#include "engine/core/CCache.h"
#include "engine/core/CGeoTol.h"
#include "engine/core/CRealArray.h"
#include "engine/core/CTransform.h"
#include "engine/core/Geo3d.h"
#include "engine/curves/CCurveVisitor.h"
#include "engine/curves/CMappedCurve.h"
#include "engine/curves/CPlane.h"
#include "engine/curves/CUnboundedLine.h"
#include "engine/solvers/CLinearFunction.h"

namespace {

// A direction no longer than this has no usable orientation.
constexpr double kNoDirection = 1e-9;
// Parameters this close to an excluded one are not an answer.
constexpr double kExcludedParam = 1e-6;
// Segments no longer than this are points for bulge output and offsetting.
constexpr double kZeroLength = 1e-6;
// A viewing direction whose x and y both stay within this is taken as +Z or -Z.
constexpr double kZAxisTilt = 5e-6;
// Collinearity slack of segment merging.
constexpr double kMergeCollinear = 1e-6;
// Axis-parallel slack of IsAxisParallel.
constexpr double kAxisSlack = 1e-9;

// Only the zero vector leaves a projection without a line: the foot on a direction however short is well defined
// (its parameter is a ratio), and a segment shorter than the rounding of its coordinates lies within that rounding of
// any point of it.
bool HasDirection(const ZqGeVector3d& d) { return Dot3(d, d) > 0.0 || MaxAbs3(d) > 0.0; }

// Positive when b lies counterclockwise of a seen from +Z, zero when their XY parts are parallel:
// (1, 0) and (0, 1) give 1.
double CrossZ(const ZqGeVector3d& a, const ZqGeVector3d& b) { return a.x * b.y - a.y * b.x; }

// Guards the casts to CLine: a type may be listed here only if its class derives from CLine.
bool IsLineLike(const CCurve& curve) {
  const CurveType type = curve.TypeCode();
  return type == kLineType || type == kRayType || type == kUnboundedLineType;
}

}  // namespace

CLine::CLine(const CUnboundedLine& line, GeoStatus& status) {
  // Both ends are requested even if the first fails, so a line infinite at its start still
  // delivers its end point. When both fail, the start's status is the one reported.
  GeoStatus startStatus = line.StartPoint(p0_);
  GeoStatus endStatus = line.EndPoint(p1_);
  status = startStatus != kGeoOk ? startStatus : endStatus;
}

CCurve* CLine::Clone() const { return new CLine(*this); }

GeoStatus CLine::EvaluateDerivatives(double t, int count, ZqGeVector3d* values) const {
  // The weighted sum gives P0 exactly at t = 0 and P1 exactly at t = 1, with no rounding from a
  // difference. The caller's array needs count + 1 entries.
  values[0] = AsVector3(p0_) * (1.0 - t) + AsVector3(p1_) * t;
  if (count >= 1) values[1] = p1_ - p0_;
  for (int i = 2; i <= count; ++i) values[i] = ZqGeVector3d();
  return kGeoOk;
}

GeoStatus CLine::EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const {
  derivative = p1_ - p0_;
  point = p0_ + derivative * t;
  return kGeoOk;
}

GeoStatus CLine::Evaluate(double t, ZqGePoint3d& point) const {
  point = p0_ + (p1_ - p0_) * t;
  return kGeoOk;
}

bool CLine::IsDegenerate() const { return Length3(p1_ - p0_) < kNoDirection; }

GeoStatus CLine::SetEndPoint(int which, const ZqGePoint3d& point) {
  // Through the virtual setters, so that a ray or an unbounded line turns its direction towards the point.
  if (which == -1)
    SetStartPoint(point);
  else
    SetSecondPoint(point);
  return kGeoOk;
}

// The two ends bound the whole segment, so no inner point is needed. With skipStart the caller
// must have P0 in the box already. If P1 fails to transform, P0 stays added.
GeoStatus CLine::AddExtents(bool, bool skipStart, CExtents& extents, const CTransform* transform) const {
  if (!skipStart) {
    const GeoStatus status = extents.Add(p0_, transform);
    if (status != kGeoOk) return status;
  }
  return extents.Add(p1_, transform);
}

GeoStatus CLine::Length(double& length) const {
  length = Length3(p1_ - p0_);
  return kGeoOk;
}

GeoStatus CLine::SignedArea(double& accumulator, const ZqGeVector3d* normal) const {
  // The term is twice the signed area of the triangle from the origin to P0 and P1, so the terms
  // around a closed loop sum to twice its area. About +Z, P0 = (1, 0) and P1 = (0, 1) add 1 for a
  // triangle of area 0.5.
  accumulator += SignedCross3(p0_, p1_ - p0_, normal);
  return kGeoOk;
}

GeoStatus CLine::ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, double,
                              double excluded) const {
  return ProjectOntoLine(p0_, Direction(), q, point, t, distance, excluded);
}

GeoStatus CLine::ProjectOntoLine(const ZqGePoint3d& base, const ZqGeVector3d& d, const ZqGePoint3d& q,
                                 ZqGePoint3d& point, double& t, double& distance, double excluded) const {
  double foot = 0.0;
  ZqGePoint3d footPoint = base;
  // HasDirection also looks at the largest component because squares can underflow: a component of
  // 1e-200 squares to zero yet still gives a direction.
  if (HasDirection(d)) {
    foot = FootRatio3(q - base, d);
    // NormalizeParameter takes the foot by reference and may adjust it, so the point is computed
    // only afterwards. On rejection point and distance keep the caller's values.
    if (!NormalizeParameter(foot)) {
      t = foot;
      return kGeoNoResult;
    }
    footPoint = base + d * foot;
  }
  t = foot;
  point = footPoint;
  // An excluded foot has already been written to t and point; only distance is left untouched.
  if (std::abs(foot - excluded) <= kExcludedParam) return kGeoNoResult;
  distance = Distance3(q, footPoint);
  return kGeoOk;
}

bool CLine::HitTestAlongDirection(const ZqGePoint3d& q, const ZqGeVector3d& direction, double tolerance,
                                  double& t) const {
  // The line and the point are taken into a frame whose z axis is the viewing direction (the base point maps as
  // a point, the direction as a vector); seen along it only the x and y coordinates count.
  ZqGePoint3d base = BasePoint();
  ZqGeVector3d d = Direction();
  ZqGePoint3d target = q;
  // For a view along the z axis the x and y coordinates already are the view coordinates, so the
  // frame and its inversion are skipped.
  if (std::abs(direction.x) > kZAxisTilt || std::abs(direction.y) > kZAxisTilt) {
    CAffine toView;
    // The frame built from the direction maps view coordinates to world coordinates; its inverse
    // is needed to bring the line and the point into the view.
    if (toView.Invert(CAffine(direction)) != kGeoOk) return false;
    const ZqGePoint3d worldBase = base;
    const ZqGeVector3d worldDirection = d;
    if (toView.TransformPoint(q, target) != kGeoOk || toView.TransformPoint(worldBase, base) != kGeoOk ||
        toView.TransformVector(worldDirection, d) != kGeoOk)
      return false;
  }
  // Dropping z turns the test into a planar distance. A line seen end-on, such as D = (0, 0, 5)
  // viewed along z, becomes a zero direction, and the projection then answers with the base point
  // and t = 0.
  base.z = 0.0;
  d.z = 0.0;
  target.z = 0.0;
  ZqGePoint3d foot;
  double distance = 0.0;
  double param = 0.0;
  // A foot outside the domain is a miss even if an end point lies within the tolerance. Passing
  // kGeoInfinity as the excluded parameter keeps ordinary feet from being ruled out.
  if (ProjectOntoLine(base, d, target, foot, param, distance, kGeoInfinity) != kGeoOk) return false;
  t = param;
  const double dx = foot.x - target.x, dy = foot.y - target.y;
  return tolerance * tolerance >= dx * dx + dy * dy;
}

GeoStatus CLine::TessellateWhole(double chordTolerance, const CTransform* transform, CCache& sink) const {
  return Tessellate(0.0, 1.0, chordTolerance, transform, sink);
}

GeoStatus CLine::Tessellate(double t0, double t1, double, const CTransform* transform, CCache& sink) const {
  ZqGePoint3d point;
  // A sink that already holds the end of the preceding piece can omit the start, which avoids a
  // doubled point at the joint.
  if (!sink.OmitsStart()) {
    Evaluate(t0, point);
    const GeoStatus status = sink.AddMappedPoint(point, t0, transform);
    if (status != kGeoOk) return status;
  }
  GeoStatus status = Evaluate(t1, point);
  if (status != kGeoOk) return status;
  return sink.AddMappedPoint(point, t1, transform);
}

GeoStatus CLine::SeedParams(CRealArray& params, const double*, const double*) const { return params.Add(0.0); }

GeoStatus CLine::SetInterval(double, double) { return kGeoInvalid; }

// The domain stays [0, 1] after a trim, so later parameters refer to the shortened segment. From 0
// to 10, TrimStart(0.2) leaves 2 to 10, and TrimEnd(0.6) then ends at 6.8, not 6.
GeoStatus CLine::TrimStart(double t) {
  ZqGePoint3d point;
  const GeoStatus status = Evaluate(t, point);
  if (status == kGeoOk) p0_ = point;
  return status;
}

GeoStatus CLine::TrimEnd(double t) {
  ZqGePoint3d point;
  const GeoStatus status = Evaluate(t, point);
  if (status == kGeoOk) p1_ = point;
  return status;
}

GeoStatus CLine::SubCurve(double a, double b, CCurve*& out) {
  out = nullptr;
  if (b < a) return kGeoBadInput;
  ZqGePoint3d start, end;
  // Both points must come from the old segment: storing p0_ first would shift the second
  // evaluation, as in successive trims. No new curve is made, so the caller must not delete both
  // out and the original.
  Evaluate(a, start);
  Evaluate(b, end);
  p0_ = start;
  p1_ = end;
  out = this;
  return kGeoOk;
}

GeoStatus CLine::Reparametrize(double a, double b, CCurve*& out) const {
  out = nullptr;
  // The slope is 1 / |D|, so the mapped curve runs at unit speed. For length 10, a = 0.2 and b =
  // 0.6, the range [0, 4] maps onto [0.2, 0.6].
  auto function = std::make_unique<CLinearFunction>(0.0, Length3(Direction()) * (b - a), a, b);
  // The mapped curve views this segment; it does not change it.
  out = new CMappedCurve(this, function.release());
  return kGeoOk;
}

GeoStatus CLine::TransformBy(const CTransform& transform) {
  if (!transform.IsAffine()) return kGeoInvalid;
  // The images go to locals first, so a failure on either point leaves the segment unchanged.
  ZqGePoint3d p0, p1;
  GeoStatus status = transform.TransformPoint(p0_, p0);
  if (status == kGeoOk) status = transform.TransformPoint(p1_, p1);
  if (status != kGeoOk) return status;
  p0_ = p0;
  p1_ = p1;
  return kGeoOk;
}

GeoStatus CLine::Reverse() {
  // The point formerly at t is now at 1 - t, so parameters kept from before must be converted.
  std::swap(p0_, p1_);
  return kGeoOk;
}

GeoStatus CLine::SelfIntersections(CRealArray&, double) const { return kGeoOk; }

GeoStatus CLine::ApparentSelfIntersections(CRealArray&, double, const ZqGeVector3d&, const ZqGePoint3d*) const {
  return kGeoInvalid;
}

// The cursor moves past the written bytes. The buffer must have room for WriteSize bytes, and the
// two methods must be changed together.
GeoStatus CLine::Write(std::byte*& cursor) const {
  WriteInt32(0, cursor);
  WritePoint3(p0_, cursor);
  WritePoint3(p1_, cursor);
  return kGeoOk;
}

int CLine::WriteSize() const { return 4 + 2 * PointWriteSize(); }

GeoStatus CLine::Translate(const ZqGeVector3d& v) {
  p0_ += v;
  p1_ += v;
  return kGeoOk;
}

GeoStatus CLine::ToNURBS(double, CCurve*& out) const {
  out = Clone();
  return out != nullptr ? kGeoOk : kGeoOutOfMemory;
}

GeoStatus CLine::Offset(double distance, CCurve*& out, const ZqGeVector3d* normal) const {
  out = nullptr;
  const ZqGeVector3d d = Direction();
  const double length = Length3(d);
  if (length <= kZeroLength) return kGeoDegenerate;
  // The direction is scaled to the offset distance and then turned about the normal: D = (10, 0,
  // 0) with distance 2 gives (2, 0, 0), which becomes (0, 2, 0) about +Z. The length check above
  // keeps the division away from zero.
  ZqGeVector3d shift = d * (distance / length);
  CrossFromNormal3(shift, normal);
  // Clone and Translate are virtual, so the result keeps the type of the curve being offset.
  CCurve* copy = Clone();
  if (copy == nullptr) return kGeoOutOfMemory;
  copy->Translate(shift);
  out = copy;
  return kGeoOk;
}

GeoStatus CLine::AcceptTyped(CCurveVisitor& visitor) { return visitor.VisitLine(*this); }

bool CLine::IsAxisParallel(int flag, double x) const {
  const ZqGeVector3d d = Direction();
  if (std::abs(d.y) <= kAxisSlack) return true;
  if (flag) return false;
  if (std::abs(d.x) <= kAxisSlack) return std::abs(p0_.x) <= kAxisSlack || std::abs(p0_.x - x) <= kAxisSlack;
  return false;
}

GeoStatus CLine::CheckOffsetCurvature(double, int, int, const ZqGeVector3d*) const { return kGeoOk; }

GeoStatus CLine::StartPoint(ZqGePoint3d& point) const {
  point = p0_;
  return kGeoOk;
}

GeoStatus CLine::EndPoint(ZqGePoint3d& point) const {
  point = p1_;
  return kGeoOk;
}

GeoStatus CLine::NearestParam(const ZqGePoint3d& q, const ZqGePoint3d*, ZqGePoint3d& point, double& t) const {
  const ZqGeVector3d d = Direction();
  if (!HasDirection(d)) {
    t = 0.0;
    point = p0_;
    return kGeoOk;
  }
  double foot = FootRatio3(q - p0_, d);
  // The verdict is kept because the point is wanted in either case; unlike ProjectPoint, a foot
  // outside the domain is still written.
  const bool inside = NormalizeParameter(foot);
  t = foot;
  point = p0_ + d * foot;
  return inside ? kGeoOk : kGeoNoResult;
}

GeoStatus CLine::IntersectionCount(const CCurve& lineLike, int& count) const {
  if (!IsLineLike(lineLike)) return kGeoInvalid;
  const auto& other = static_cast<const CLine&>(lineLike);
  // Crossings are solved in XY: the determinants are about +Z.
  constexpr double kParallel = 1e-9;
  constexpr double kAtEnd = 1e-9;
  const ZqGeVector3d d = Direction();
  const ZqGeVector3d e = other.Direction();
  const ZqGeVector3d w = other.BasePoint() - p0_;
  const double det = CrossZ(d, e);
  if (std::abs(det) <= kParallel) return kGeoNoResult;
  // With P0 + t D = B + s E and w = B - P0, crossing with D isolates s and crossing with E
  // isolates t. For (0, 0) to (4, 0) against (1, -1) to (1, 1), det = 8, s = 4 / 8 = 0.5 and t = 2
  // / 8 = 0.25.
  double s = CrossZ(w, d) / det;
  double t = CrossZ(w, e) / det;
  // A miss is a valid answer: kGeoOk with count unchanged. Each parameter is checked by the curve
  // it belongs to, since the domains differ.
  if (!other.NormalizeParameter(s) || !NormalizeParameter(t)) return kGeoOk;
  // Only this curve's ends are tested; a crossing at an end of the other curve still counts.
  if (std::abs(t - StartParam()) <= kAtEnd || std::abs(t - EndParam()) <= kAtEnd) return kGeoNoResult;
  ++count;
  return kGeoOk;
}

GeoStatus CLine::ToBulgeVertices(ZqGePoint3d* points, double* bulges, int& count) const {
  // The first entry is written even when count becomes 0, so both arrays need room for one
  // element.
  points[0] = p0_;
  bulges[0] = 0.0;
  count = Length3(p1_ - p0_) > kZeroLength ? 1 : 0;
  return kGeoOk;
}

GeoStatus CLine::ToLine(int& count, CCurve*& out) {
  // The new line is built before the delete because it reads this segment; after the delete no
  // member may be touched.
  auto* line = new CUnboundedLine(*this);
  out = line;
  ++count;
  delete this;
  return kGeoNoResult;
}

bool CLine::MergeCollinear(const CCurve& next) {
  if (!IsLineLike(next)) return false;
  ZqGePoint3d start, end, nextStart, nextEnd;
  if (StartPoint(start) != kGeoOk || EndPoint(end) != kGeoOk || next.StartPoint(nextStart) != kGeoOk ||
      next.EndPoint(nextEnd) != kGeoOk)
    return false;
  if (!IsCollinear3(start, end, nextEnd, kMergeCollinear)) return false;
  // A negative product means that next runs backwards: (4, 0, 0) against (-3, 0, 0) gives -12.
  // Zero passes, so a next of no length is accepted.
  if ((end - start).dotProduct(nextEnd - nextStart) < 0.0) return false;
  p1_ = nextEnd;
  return true;
}

CCurve* CLine::ProjectOntoPlane(const CPlane& plane, const ZqGeVector3d* direction, int) const {
  ZqGePoint3d p0 = p0_, p1 = p1_;
  // An explicit direction forces the general case even on a coordinate plane, since dropping a
  // coordinate is right only for projection along the normal.
  const int kind = direction == nullptr ? plane.StandardPlane() : 3;
  switch (kind) {
    case 0:
      p0.z = p1.z = 0.0;
      break;
    case 1:
      p0.x = p1.x = 0.0;
      break;
    case 2:
      p0.y = p1.y = 0.0;
      break;
    default: {
      const ZqGeVector3d along = direction != nullptr ? *direction : -plane.Normal();
      if (plane.ProjectAlong(p0_, along, p0, 0) != kGeoOk) return nullptr;
      if (plane.ProjectAlong(p1_, along, p1, 0) != kGeoOk) return nullptr;
    }
  }
  return new CLine(p0, p1);
}

GeoStatus CLine::LengthBetween(double a, double b, double& length) const {
  ZqGePoint3d pa, pb;
  if (Evaluate(a, pa) != kGeoOk || Evaluate(b, pb) != kGeoOk) return kGeoInvalid;
  length = Distance3(pa, pb);
  return kGeoOk;
}

GeoStatus CLine::PointAtLength(double s, double& t, ZqGePoint3d& point) const {
  double length = 0.0;
  if (Length(length) != kGeoOk) return kGeoInvalid;
  // Written as a negated range test so that NaN is refused too. It also refuses a segment of no
  // length, which protects the division by |D| below.
  if (!(s > 0.0 && s < length)) return kGeoInvalid;
  // The parameter runs at the constant speed |D| from the start (an unbounded line's range need not start at 0).
  t = StartParam() + s / Length3(Direction());
  return Evaluate(t, point);
}

GeoStatus CLine::DivideByLength(int n, CPointArray& points, CRealArray* params) const {
  return DivideEqually(n, points, params);
}

GeoStatus CLine::ArcLengthAt(double t, double& length) const {
  const CGeoTol& tol = GetGeoTol();
  // Snapping comes before the range check, so t = 1 + 5e-11 counts as the end instead of being
  // refused. NaN needs its own test because it passes both comparisons.
  if (tol.IsEqual(t, 0.0)) t = 0.0;
  if (tol.IsEqual(t, 1.0)) t = 1.0;
  if (t < 0.0 || t > 1.0 || std::isnan(t)) return kGeoInvalid;
  double whole = 0.0;
  Length(whole);
  length = whole * t;
  return kGeoOk;
}

GeoStatus CLine::ParamAtLength(double s, double& t) const {
  double length = 0.0;
  Length(length);
  // No range is enforced: s = 15 on a segment of length 10 gives 1.5.
  t = length > 0.0 ? s / length : 0.0;
  return kGeoOk;
}

ZqGeVector3d CLine::UnitDirection() const {
  ZqGeVector3d d = p1_ - p0_;
  if (Normalize3(d) != kGeoOk) return {1.0, 0.0, 0.0};
  return d;
}

GeoStatus CLine::GetEndPoints(ZqGePoint3d& start, ZqGePoint3d& end) const {
  start = p0_;
  end = p1_;
  return kGeoOk;
}

GeoStatus CLine::EvaluateUnitTangent(double t, ZqGePoint3d& point, ZqGeVector3d& unitTangent, double& curvature) const {
  const ZqGeVector3d d = Direction();
  // The point and the curvature are set before the direction is normalised, so they are valid even
  // when the status reports a failure.
  point = p0_ + d * t;
  curvature = 0.0;
  ZqGeVector3d unit = d;
  const GeoStatus status = Normalize3(unit);
  if (status == kGeoOk) unitTangent = unit;
  return status;
}

bool CLine::FlattenToXY() {
  p0_.z = 0.0;
  p1_.z = 0.0;
  return true;
}

bool CLine::IsZeroLength() const {
  // The test is per coordinate, not on the length: a difference of 9e-7 on all three axes counts
  // as zero here, although its length of about 1.56e-6 makes ToBulgeVertices emit a vertex.
  return std::abs(p1_.x - p0_.x) <= kZeroLength && std::abs(p1_.y - p0_.y) <= kZeroLength &&
         std::abs(p1_.z - p0_.z) <= kZeroLength;
}
