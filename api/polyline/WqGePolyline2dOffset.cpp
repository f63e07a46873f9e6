// Offsetting a bulge polyline: each piece becomes a piece held by value from its closed form, the offset works on
// the outline of those, and every resulting outline becomes a new polyline through its pieces' starts and bulges.
// Nothing is allocated per piece but the outlines' own arrays.

#include <KvGe/ZqGePolyline2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "api/offset/OffsetFrame.h"
#include "api/offset/PolylineOffset.h"
#include "api/polyline/WqGePolyline2d.h"
#include "api/polyline/WqGePolylineCompanion.h"
#include "platform/KvBase.h"

namespace {

// Pieces shorter than this share of the outline's size are left out: their offset has no direction to speak of.
constexpr double kShortestShare = 1e-6 / offset::kFrameSize;
// An outline whose last piece ends this close (relative to its size) to the start of its first is closed.
constexpr double kClosedGapShare = 1e-6 / offset::kFrameSize;
// Lengths no larger than this many roundings of the largest coordinate are nothing.
constexpr double kRoundings = 8.0;

// The size that the limits follow, as the offset's frame has it (the vertices' extent, or kDistanceSpan distances
// where that is smaller), and the rounding that the coordinates carry.
struct VertexScale {
  double size = 0.0;
  double rounding = 0.0;
};

VertexScale scaleOf(const ZqArray<ZqGePoint2d>& vertices, double distance) {
  if (vertices.length() == 0) return {};
  double xMin = vertices[0].x, xMax = xMin, yMin = vertices[0].y, yMax = yMin;
  for (const ZqGePoint2d& p : vertices) {
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  const double largest = std::max({std::abs(xMin), std::abs(xMax), std::abs(yMin), std::abs(yMax)});
  const double extent = std::max(xMax - xMin, yMax - yMin);
  const double detail = offset::kDistanceSpan * std::abs(distance);
  return {detail > 0.0 ? std::min(extent, detail) : extent,
          kRoundings * std::numeric_limits<double>::epsilon() * largest};
}

// The piece from p to q with `bulge`, from its closed form, which holds at every size; false when it is not finite.
bool makePiece(double bulge, const ZqGePoint2d& p, const ZqGePoint2d& q, offset::Piece& piece) {
  piece = KvT::IsZero(bulge, KvBase::kDblEpsilon) ? offset::Piece::line(p, q) : offset::Piece::bulgeArc(p, q, bulge);
  return std::isfinite(piece.radius) && std::isfinite(piece.centre.x) && std::isfinite(piece.centre.y);
}

// The polyline as an outline of pieces, without its pieces too short to have a direction (a piece of no length never
// has one, even where the size and the rounding are nothing); false when a piece cannot be made.
bool fillOutline(const WqGePolyline2d& polyline, double distance, offset::Outline& outline) {
  if (polyline.pieceCount() == 0) return false;
  const ZqArray<ZqGePoint2d>& vertices = polyline.vertices();
  const VertexScale scale = scaleOf(vertices, distance);
  const double shortest = std::max(kShortestShare * scale.size, scale.rounding);
  outline.pieces.reserve(polyline.pieceCount());
  for (int i = 0; i < polyline.pieceCount(); ++i) {
    const double length = offset::distance(vertices[i], vertices[i + 1]);
    if (!(length >= shortest && length > 0.0)) continue;
    // Made in its place: a piece made elsewhere and copied in would wait on the stores that made it.
    if (!makePiece(polyline.bulgeAt(i), vertices[i], vertices[i + 1], outline.pieces.emplace_back())) return false;
  }
  // Closed as the polyline's own ends say: the pieces left out may have been its first or its last ones.
  outline.closed = !outline.pieces.empty() && offset::distance(vertices[0], vertices[polyline.pieceCount()]) <
                                                  std::max(kClosedGapShare * scale.size, scale.rounding);
  return true;
}

// A new polyline through the outline's pieces: each piece gives its start and its bulge (the offset hands back no arc
// wider than a half turn), a closed outline repeats its first vertex and an open one ends at its last piece's end.
// Null when the outline is empty, or holds a piece whose ends are not finite, lie farther apart than a double holds
// or round to one point (an offset far beyond the source's size). The outline's pieces are let go once read, so that
// the polyline's own arrays can take their place.
std::unique_ptr<ZqGePolyline2d> outlineToPolyline(offset::Outline& outline) {
  if (outline.pieces.empty()) return nullptr;
  const int count = static_cast<int>(outline.pieces.size());
  // Both arrays are sized once and written in place.
  ZqArray<ZqGePoint2d> points;
  ZqArray<double> bulges;
  points.setLogicalLength(count + 1);
  bulges.setLogicalLength(count + 1);
  for (int i = 0; i < count; ++i) {
    const offset::Piece& piece = outline.pieces[i];
    // Finite ends a finite step apart, so that the polyline's own measures do not overflow.
    const ZqGeVector2d step = piece.end - piece.start;
    if (!std::isfinite(step.x) || !std::isfinite(step.y) || (step.x == 0.0 && step.y == 0.0)) return nullptr;
    points[i] = piece.start;
    bulges[i] = piece.isArc() ? std::tan(0.25 * piece.sweep) : 0.0;
  }
  points[count] = outline.closed ? outline.pieces.front().start : outline.pieces.back().end;
  bulges[count] = 0.0;
  std::vector<offset::Piece>().swap(outline.pieces);
  // The arrays become the polyline's own, without a copy.
  return WqGePolylineCompanion::adopt(std::make_unique<WqGePolyline2d>(std::move(points), std::move(bulges)));
}

// The polyline as its own offset by no distance: its vertices and its pieces' bulges, as a result of the offset
// holds them. Null where a result could not hold them: there is no piece, a vertex, a bulge or a step between
// vertices is not finite, or no piece has length.
std::unique_ptr<ZqGePolyline2d> copyOf(const WqGePolyline2d& polyline) {
  const ZqArray<ZqGePoint2d>& vertices = polyline.vertices();
  const int count = polyline.pieceCount();
  if (count == 0) return nullptr;
  ZqArray<ZqGePoint2d> points;
  ZqArray<double> bulges;
  points.setLogicalLength(count + 1);
  bulges.setLogicalLength(count + 1);
  bool hasLength = false;
  for (int i = 0; i <= count; ++i) {
    points[i] = vertices[i];
    bulges[i] = i < count ? polyline.bulgeAt(i) : 0.0;
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(bulges[i])) return nullptr;
    if (i == 0) continue;
    const ZqGeVector2d step = points[i] - points[i - 1];
    if (!std::isfinite(step.x) || !std::isfinite(step.y)) return nullptr;
    hasLength = hasLength || step.x != 0.0 || step.y != 0.0;
  }
  if (!hasLength) return nullptr;
  return WqGePolylineCompanion::adopt(std::make_unique<WqGePolyline2d>(std::move(points), std::move(bulges)));
}

}  // namespace

bool WqGePolyline2d::offsetCurves(double distance, const ZqGePoint3d& sidePoint, std::vector<ZqGePolyline2d*>& out,
                                  bool flip) const {
  if (!std::isfinite(distance) || !std::isfinite(sidePoint.x) || !std::isfinite(sidePoint.y)) return false;
  // A distance within the rounding of the coordinates cannot be told from none: the offset is the polyline as it
  // lies, which keeps that distance, rather than what the offset makes of an outline that crosses its own offset
  // everywhere.
  if (std::abs(distance) <= scaleOf(vertices(), distance).rounding) {
    std::unique_ptr<ZqGePolyline2d> copy = copyOf(*this);
    if (!copy) return false;
    out.push_back(copy.get());
    copy.release();
    return true;
  }
  offset::Outline source;
  if (!fillOutline(*this, distance, source)) return false;
  std::vector<offset::Outline> results;
  const OffsetStatus status =
      offset::offsetOutline(std::move(source), distance, ZqGePoint2d(sidePoint.x, sidePoint.y), flip, results);
  if (status != kOffsetOk || results.empty()) return false;
  // Converted in full before anything reaches `out`, so that a failure leaves the caller's polylines alone.
  std::vector<std::unique_ptr<ZqGePolyline2d>> polylines;
  polylines.reserve(results.size());
  for (offset::Outline& result : results) {
    std::unique_ptr<ZqGePolyline2d> polyline = outlineToPolyline(result);
    if (!polyline) return false;
    polylines.push_back(std::move(polyline));
  }
  out.reserve(out.size() + polylines.size());
  for (std::unique_ptr<ZqGePolyline2d>& polyline : polylines) out.push_back(polyline.release());
  return true;
}
