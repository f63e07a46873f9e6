// Offsetting a bulge polyline: each piece becomes an engine line or arc on the stack and from it a piece held by
// value, the offset works on the outline of those, and every resulting outline becomes a new polyline through the
// bulge vertices of its pieces' engine curves. Nothing is allocated per piece but the outlines' own arrays.

#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGePolyline2d.h>

#include <cmath>
#include <memory>
#include <variant>
#include <vector>

#include "api/offset/PolylineOffset.h"
#include "api/polyline/WqGePolyline2d.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "platform/KvBase.h"

namespace {

// Pieces shorter than this are left out of the outline: their offset has no direction to speak of.
constexpr double kShortestPiece = 1e-6;
// An outline whose last piece ends this close to the start of its first is closed, as an engine chain decides.
constexpr double kClosingGap = 1e-6;

ZqGePoint3d lifted(const ZqGePoint2d& p) { return ZqGePoint3d(p.x, p.y, 0.0); }

// The piece from p to q with `bulge`, through the engine curve that describes it; false when there is none.
bool MakePiece(double bulge, const ZqGePoint3d& p, const ZqGePoint3d& q, offset::Piece& piece) {
  if (KvT::IsZero(bulge, KvBase::kDblEpsilon)) return offset::toPiece(CLine(p, q), piece);
  GeoStatus status = kGeoOk;
  const CEllipArc arc(p, q, bulge, status);
  return status == kGeoOk && offset::toPiece(arc, piece);
}

// The polyline as an outline of pieces, without its pieces shorter than kShortestPiece; false when a piece cannot
// be made.
bool FillOutline(const WqGePolyline2d& polyline, offset::Outline& outline) {
  if (polyline.pieceCount() == 0) return false;
  const ZqArray<ZqGePoint2d>& vertices = polyline.vertices();
  outline.pieces.reserve(polyline.pieceCount());
  for (int i = 0; i < polyline.pieceCount(); ++i) {
    if (vertices[i].distanceTo(vertices[i + 1]) < kShortestPiece) continue;
    offset::Piece piece;
    if (!MakePiece(polyline.bulgeAt(i), lifted(vertices[i]), lifted(vertices[i + 1]), piece)) return false;
    outline.pieces.push_back(piece);
  }
  outline.closed = !outline.pieces.empty() &&
                   lifted(outline.pieces.front().start).distanceTo(lifted(outline.pieces.back().end)) < kClosingGap;
  return true;
}

// Whether an engine curve made from a piece is one that a bulge polyline holds: a segment or a circular arc.
bool IsPolylinePiece(const offset::EngineCurve& curve) {
  double radius = 0.0;
  const auto* arc = std::get_if<CEllipArc>(&curve);
  return arc == nullptr || arc->IsCircular(radius);
}

// A new polyline through the outline's pieces, or null when it holds a piece a polyline cannot or gives fewer than
// two vertices.
std::unique_ptr<ZqGePolyline2d> OutlineToPolyline(const offset::Outline& outline) {
  if (outline.pieces.empty()) return nullptr;
  const int count = static_cast<int>(outline.pieces.size());
  ZqArray<ZqGePoint2d> points(count + 1);
  ZqArray<double> bulges(count + 1);
  ZqGePoint3d lastEnd;
  GeoStatus lastEndStatus = kGeoNoResult;
  for (const offset::Piece& piece : outline.pieces) {
    const offset::EngineCurve engine = offset::toEngineCurve(piece);
    if (!IsPolylinePiece(engine)) return nullptr;
    const CCurve& curve = std::visit([](const auto& c) -> const CCurve& { return c; }, engine);
    lastEndStatus = curve.EndPoint(lastEnd);
    ZqGePoint3d starts[2];
    double pieceBulges[2] = {0.0, 0.0};
    int found = 0;
    if (curve.ToBulgeVertices(starts, pieceBulges, found) != kGeoOk || found > 2) continue;
    for (int k = 0; k < found; ++k) {
      points.append(ZqGePoint2d(starts[k].x, starts[k].y));
      bulges.append(pieceBulges[k]);
    }
  }
  if (outline.closed) {
    if (points.length() >= 2) {
      points.append(ZqGePoint2d(points[0]));
      bulges.append(0.0);
    }
  } else if (lastEndStatus == kGeoOk) {
    points.append(ZqGePoint2d(lastEnd.x, lastEnd.y));
    bulges.append(0.0);
  }
  // Pieces whose ends round to one point (an offset far beyond the source's size) leave no polyline.
  if (points.length() < 2) return nullptr;
  return std::make_unique<ZqGePolyline2d>(ZqGeKnotVector(bulges), points);
}

}  // namespace

bool WqGePolyline2d::offsetCurves(double distance, const ZqGePoint3d& sidePoint, std::vector<ZqGePolyline2d*>& out,
                                  bool flip) const {
  if (!std::isfinite(distance) || !std::isfinite(sidePoint.x) || !std::isfinite(sidePoint.y)) return false;
  offset::Outline source;
  if (!FillOutline(*this, source)) return false;
  std::vector<offset::Outline> results;
  const OffsetStatus status =
      offset::offsetOutline(source, distance, ZqGePoint2d(sidePoint.x, sidePoint.y), flip, results);
  if (status != kOffsetOk || results.empty()) return false;
  // Converted in full before anything reaches `out`, so that a failure leaves the caller's polylines alone.
  std::vector<std::unique_ptr<ZqGePolyline2d>> polylines;
  polylines.reserve(results.size());
  for (const offset::Outline& result : results) {
    std::unique_ptr<ZqGePolyline2d> polyline = OutlineToPolyline(result);
    if (!polyline) return false;
    polylines.push_back(std::move(polyline));
  }
  out.reserve(out.size() + polylines.size());
  for (std::unique_ptr<ZqGePolyline2d>& polyline : polylines) out.push_back(polyline.release());
  return true;
}
