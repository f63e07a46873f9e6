#include "api/polyline/WqGePolyline2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "engine/curves/CExtents.h"
#include "platform/KvBase.h"

namespace {

// A distance this small counts as a hit: the projection stops looking.
constexpr double kZeroDistance = KvBase::kDblEpsilon;
// Parameters this close to a piece's end belong to that piece; so do lengths within this part of the whole length,
// so that the match follows the size of the curve and a short piece after long ones keeps its own lengths.
constexpr double kEndMatch = KvBase::kDblEpsilon;

// Every computed point of a piece lies within this much (relative to the coordinates' size) of its exact box.
constexpr double kRunBoxSlack = 1e-9;
// The nearest vertex's distance grows by this fraction before it bounds the search, so that rounding of the squared
// distances cannot make a run look farther than one of its feet.
constexpr double kReachSlack = 1e-12;
// A search bound that excludes nothing: the engine's large "no distance" would exclude the pieces of a polyline
// whose size passes it.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// Where an empty box starts on each side.
constexpr double kLargestFinite = std::numeric_limits<double>::max();

bool isFinite(const ZqGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Two vertices this close, as a part of the polyline's reach from its first vertex, are one point: the piece between
// them is straight whatever its bulge. The reach follows the polyline, not where it lies or how it is turned.
constexpr double kCoincidentPart = KvBase::kDblEpsilon;
// Nor is a piece an arc whose chord is within a few roundings of its coordinates: it has no centre to speak of.
constexpr double kCoincidentRoundings = 4;

// The largest distance from the first vertex to another. It is taken from the squares where they neither overflow
// nor underflow, which keeps a long polyline cheap to measure, and else vertex by vertex at a safe scale.
constexpr double kLargestSafeSquare = 1e290;
constexpr double kSmallestSafeSquare = 1e-290;

double reachOf(const ZqArray<ZqGePoint2d>& vertices) {
  double squared = 0.0;
  for (const ZqGePoint2d& v : vertices) {
    const double dx = v.x - vertices[0].x;
    const double dy = v.y - vertices[0].y;
    squared = std::max(squared, dx * dx + dy * dy);
  }
  if (squared > kSmallestSafeSquare && squared < kLargestSafeSquare) return std::sqrt(squared);
  double reach = 0.0;
  for (const ZqGePoint2d& v : vertices) reach = std::max(reach, std::hypot(v.x - vertices[0].x, v.y - vertices[0].y));
  return reach;
}

double coincidenceOf(const ZqArray<ZqGePoint2d>& vertices) {
  double magnitude = 0.0;
  for (const ZqGePoint2d& v : vertices) magnitude = std::max({magnitude, std::fabs(v.x), std::fabs(v.y)});
  return std::max(kCoincidentPart * reachOf(vertices),
                  kCoincidentRoundings * std::numeric_limits<double>::epsilon() * magnitude);
}

double squaredDistance(const ZqGePoint2d& p, const ZqGePoint3d& q) {
  const double dx = p.x - q.x;
  const double dy = p.y - q.y;
  return dx * dx + dy * dy;
}

ZqGePoint3d lifted(const ZqGePoint2d& p) { return ZqGePoint3d(p.x, p.y, 0.0); }

}  // namespace

WqGePolyline2d::WqGePolyline2d() = default;

WqGePolyline2d::WqGePolyline2d(const ZqArray<ZqGePoint2d>& vertices, const ZqArray<double>& bulges)
    : vertices_(vertices), bulges_(bulges) {
  measure();
}

WqGePolyline2d::WqGePolyline2d(ZqArray<ZqGePoint2d>&& vertices, ZqArray<double>&& bulges)
    : vertices_(std::move(vertices)), bulges_(std::move(bulges)) {
  measure();
}

WqGePolyline2d::WqGePolyline2d(const WqGePolyline2d& other)
    : CCurve(other),
      vertices_(other.vertices_),
      bulges_(other.bulges_),
      pieces_(other.pieces_),
      spanEnds_(other.spanEnds_),
      lengthEnds_(other.lengthEnds_),
      runBoxes_(other.runBoxes_) {}

WqGePolyline2d& WqGePolyline2d::operator=(const WqGePolyline2d& other) {
  if (this == &other) return *this;
  CCurve::operator=(other);
  vertices_ = other.vertices_;
  bulges_ = other.bulges_;
  pieces_ = other.pieces_;
  spanEnds_ = other.spanEnds_;
  lengthEnds_ = other.lengthEnds_;
  runBoxes_ = other.runBoxes_;
  return *this;
}

WqGePolyline2d::~WqGePolyline2d() = default;

void WqGePolyline2d::measure() {
  pieces_.clear();
  spanEnds_.clear();
  lengthEnds_.clear();
  runBoxes_.clear();
  const int n = vertices_.length();
  if (n < 2) return;
  for (int i = 0; i < n; ++i)
    if (!isFinite(vertices_[i])) return;
  for (int i = 0; i < n - 1; ++i)
    if (!std::isfinite(bulgeAt(i))) return;
  const double coincidence = coincidenceOf(vertices_);
  pieces_.reserve(n - 1);
  spanEnds_.reserve(n - 1);
  lengthEnds_.reserve(n - 1);
  double span = 0.0;
  double length = 0.0;
  for (int i = 0; i < n - 1; ++i) {
    const WqGePolyline2dCurveSeg& piece = pieces_.emplace_back(vertices_[i], vertices_[i + 1], bulgeAt(i), coincidence);
    double pieceLength = 0.0;
    (void)piece.Length(pieceLength);
    span += piece.ParamSpan();
    length += pieceLength;
    spanEnds_.push_back(span);
    lengthEnds_.push_back(length);
  }
  if (!std::isfinite(span) || !std::isfinite(length)) {
    // Coordinates too large to measure: no usable piece.
    pieces_.clear();
    spanEnds_.clear();
    lengthEnds_.clear();
    return;
  }
  runBoxes_.reserve((n - 1 + kRunLength - 1) / kRunLength);
  for (int first = 0; first < n - 1; first += kRunLength) {
    // Grown from empty as an engine box would be, in the plane alone.
    RunBox box{kLargestFinite, kLargestFinite, -kLargestFinite, -kLargestFinite};
    for (int i = first; i < std::min(first + kRunLength, n - 1); ++i) {
      pieces_[i].forExtremePoints([&](double x, double y) {
        box.xMin = std::min(box.xMin, x);
        box.xMax = std::max(box.xMax, x);
        box.yMin = std::min(box.yMin, y);
        box.yMax = std::max(box.yMax, y);
      });
    }
    const double size = std::max({std::fabs(box.xMin), std::fabs(box.xMax), std::fabs(box.yMin), std::fabs(box.yMax)});
    const double slack = kRunBoxSlack * (1.0 + size);
    runBoxes_.push_back({box.xMin - slack, box.yMin - slack, box.xMax + slack, box.yMax + slack});
  }
}

int WqGePolyline2d::firstPieceReaching(const std::vector<double>& ends, double value, double match) noexcept {
  // The ends grow with the index, so "end > value or end within match of value" is "end >= value - match".
  const auto found = std::lower_bound(ends.begin(), ends.end(), value - match);
  return found == ends.end() ? -1 : static_cast<int>(found - ends.begin());
}

int WqGePolyline2d::pieceAt(double t) const noexcept { return firstPieceReaching(spanEnds_, t, kEndMatch); }

bool WqGePolyline2d::isEqualTo(const WqGePolyline2d& other, double tolerance) const noexcept {
  const int n = vertices_.length();
  if (n != other.vertices_.length()) return false;
  for (int i = 0; i < n; ++i) {
    if (!(vertices_[i].distanceTo(other.vertices_[i]) <= tolerance)) return false;
  }
  const int pieces = std::max(bulges_.length(), other.bulges_.length());
  for (int i = 0; i < pieces && i < n - 1; ++i) {
    if (!(std::fabs(bulgeAt(i) - other.bulgeAt(i)) <= tolerance)) return false;
  }
  return true;
}

void WqGePolyline2d::transformBy(const ZqGeMatrix2d& matrix) {
  for (ZqGePoint2d& vertex : vertices_) vertex.transformBy(matrix);
  const double determinant = matrix(0, 0) * matrix(1, 1) - matrix(0, 1) * matrix(1, 0);
  if (determinant < 0)
    for (double& bulge : bulges_) bulge = -bulge;
  CCurve::operator=(*this);  // drops the cached box
  measure();
}

CCurve* WqGePolyline2d::Clone() const {
  try {
    return new WqGePolyline2d(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;  // the engine's way of saying that memory ran out
  }
}

GeoStatus WqGePolyline2d::EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const {
  const int i = firstPieceReaching(spanEnds_, t, kEndMatch);
  if (i < 0) return kPolylineNoPiece;
  return SegmentAt(i).EvaluateWithTangent(t - pieceStart(i), point, derivative);
}

GeoStatus WqGePolyline2d::Evaluate(double t, ZqGePoint3d& point) const {
  const int i = firstPieceReaching(spanEnds_, t, kEndMatch);
  if (i < 0) return kPolylineNoPiece;
  return SegmentAt(i).Evaluate(t - pieceStart(i), point);
}

bool WqGePolyline2d::nearestFootWithin(const ZqGePoint3d& q, double reach, ZqGePoint3d& point, double& t,
                                       double& distance) const {
  const double squaredReach = reach * reach;
  int best = -1;
  double bestDistance = 0.0;
  double bestLocal = 0.0;
  ZqGePoint3d bestPoint;
  for (std::size_t run = 0; run < runBoxes_.size(); ++run) {
    const RunBox& box = runBoxes_[run];
    const double dx = std::max({box.xMin - q.x, 0.0, q.x - box.xMax});
    const double dy = std::max({box.yMin - q.y, 0.0, q.y - box.yMax});
    if (dx * dx + dy * dy > squaredReach) continue;
    const int first = static_cast<int>(run) * kRunLength;
    const int last = std::min(first + kRunLength, pieceCount());
    for (int i = first; i < last; ++i) {
      ZqGePoint3d foot;
      double local = 0.0;
      double footDistance = 0.0;
      if (SegmentAt(i).ProjectPoint(q, foot, local, footDistance) != kGeoOk) continue;
      if (best < 0 || footDistance < bestDistance) {
        best = i;
        bestDistance = footDistance;
        bestLocal = local;
        bestPoint = foot;
        if (KvT::IsZero(bestDistance, kZeroDistance)) {
          run = runBoxes_.size();
          break;
        }
      }
    }
  }
  if (best < 0) return false;
  point = bestPoint;
  distance = bestDistance;
  t = pieceStart(best) + bestLocal;
  return true;
}

GeoStatus WqGePolyline2d::ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance,
                                       double /*tolerance*/, double /*excluded*/) const {
  return nearestFootWithin(q, kUnbounded, point, t, distance) ? kGeoOk : kPolylineNoPiece;
}

// The two walks over the vertices are tight loops whose speed moves by a sixteenth with where they fall in the
// processor's fetch blocks: the function starts on a cache line, so that no code placed before it moves them.
[[gnu::aligned(64)]] GeoStatus WqGePolyline2d::ClosestPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t,
                                                            double& distance, bool skipStart) const {
  distance = kGeoInfinity;
  if (pieceCount() == 0) {
    GeoStatus status = ProjectPoint(q, point, t, distance, 1e-9, kGeoInfinity);
    if (status != kGeoOk) distance = kGeoInfinity;
    // Without pieces only a single usable vertex can answer.
    if (vertices_.length() != 1 || skipStart || !isFinite(vertices_[0])) return status;
    const double d = std::hypot(vertices_[0].x - q.x, vertices_[0].y - q.y);
    if (!(d < distance)) return status;
    point = lifted(vertices_[0]);
    t = 0.0;
    distance = d;
    return kGeoOk;
  }
  // The nearest vertex bounds the answer: a piece whose run lies farther can give neither the nearest foot nor one
  // that a vertex would not replace. Pieces within the zero distance are always visited, so the search stops where
  // a full walk would. A bound that is not finite skips nothing.
  const int firstVertex = skipStart ? 1 : 0;
  double nearestSquared = kUnbounded;
  for (int k = firstVertex; k <= pieceCount(); ++k)
    nearestSquared = std::min(nearestSquared, squaredDistance(vertices_[k], q));
  const double reach = std::max(std::sqrt(nearestSquared), kZeroDistance) * (1.0 + kReachSlack);
  const double squaredReach = reach * reach;
  GeoStatus status = nearestFootWithin(q, reach, point, t, distance) ? kGeoOk : kPolylineNoPiece;
  if (status != kGeoOk) distance = kUnbounded;
  for (int k = firstVertex; k <= pieceCount(); ++k) {
    if (squaredDistance(vertices_[k], q) > squaredReach) continue;  // farther than the nearest vertex
    const double d = std::hypot(vertices_[k].x - q.x, vertices_[k].y - q.y);
    if (d < distance) {
      point = lifted(vertices_[k]);
      t = pieceStart(k);
      distance = d;
      status = kGeoOk;
    }
  }
  if (status != kGeoOk) distance = kGeoInfinity;
  return status;
}

GeoStatus WqGePolyline2d::AddExtents(bool /*wholeCurve*/, bool /*skipStart*/, CExtents& extents,
                                     const CTransform* transform) const {
  if (transform != nullptr || pieceCount() == 0) return kGeoInvalid;
  for (int i = 0; i < pieceCount(); ++i) SegmentAt(i).AddExtents(extents);
  return kGeoOk;
}

GeoStatus WqGePolyline2d::Length(double& length) const {
  length = lengthEnds_.empty() ? 0.0 : lengthEnds_.back();
  return pieceCount() == 0 ? kPolylineNoPiece : kGeoOk;
}

GeoStatus WqGePolyline2d::ArcLengthAt(double t, double& length) const {
  const int i = firstPieceReaching(spanEnds_, t, kEndMatch);
  if (i < 0) return kGeoNoResult;
  const WqGePolyline2dCurveSeg& piece = SegmentAt(i);
  // At the piece's end (within kEndMatch) the whole piece counts.
  const double local = std::min(t - pieceStart(i), piece.ParamSpan());
  double within = 0.0;
  if (piece.ArcLengthAt(local, within) != kGeoOk) return kGeoNoResult;
  length = (i == 0 ? 0.0 : lengthEnds_[i - 1]) + within;
  return kGeoOk;
}

GeoStatus WqGePolyline2d::ParamAtLength(double s, double& t) const {
  const double total = lengthEnds_.empty() ? 0.0 : lengthEnds_.back();
  const int i = firstPieceReaching(lengthEnds_, s, kEndMatch * total);
  if (i < 0) return kGeoNoResult;
  const WqGePolyline2dCurveSeg& piece = SegmentAt(i);
  double local = 0.0;
  if (piece.ParamAtLength(s - (i == 0 ? 0.0 : lengthEnds_[i - 1]), local) != kGeoOk) return kGeoNoResult;
  // The length into the piece is a difference of running sums, which rounds with the whole length: on a short piece
  // after long ones it may reach past the piece's end, where the curve goes on with the next piece or stops.
  t = pieceStart(i) + std::min(local, piece.ParamSpan());
  return kGeoOk;
}
