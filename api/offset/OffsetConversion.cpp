/*
 * Runs the outline offset on chains of engine curves: each source curve becomes a 2D piece,
 * offsetOutline works on the pieces, and each chain it answers is rebuilt from engine curves. The
 * Z coordinate is dropped on the way in and written as 0 on the way out. Pieces hold an arc's
 * direction in the sign of the sweep, engine arcs in the V axis, so the two conversions must agree
 * on that sign.
 */
#include "api/offset/OffsetConversion.h"

#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/curves/CPath.h"

namespace offset {
namespace {

ZqGePoint2d planar(const ZqGePoint3d& p) { return ZqGePoint2d(p.x, p.y); }

}  // namespace

bool toPiece(const CCurve& curve, Piece& piece) {
  if (curve.TypeCode() == kLineType) {
    ZqGePoint3d start;
    ZqGePoint3d end;
    if (curve.StartPoint(start) != kGeoOk || curve.EndPoint(end) != kGeoOk) return false;
    piece = Piece::line(planar(start), planar(end));
    return true;
  }
  if (curve.TypeCode() != kEllipArcType) return false;
  // The type code check above is what makes this downcast valid.
  const auto& arc = static_cast<const CEllipArc&>(curve);
  double radius = 0.0;
  if (!arc.IsCircular(radius)) return false;
  const ZqGeVector3d& u = arc.UAxis();
  const ZqGeVector3d& v = arc.VAxis();
  // Angles grow counter-clockwise when U x V points up the Z axis.
  const double turn = u.x * v.y - u.y * v.x > 0.0 ? 1.0 : -1.0;
  // For U = (0, 1) and V = (1, 0), turn is -1 and uAngle is pi/2, so parameters 0 to pi/2 give a
  // start angle of pi/2 and a sweep of -pi/2.
  const double uAngle = std::atan2(u.y, u.x);
  piece = Piece::arc(planar(arc.Center()), radius, uAngle + turn * arc.StartParam(),
                     turn * (arc.EndParam() - arc.StartParam()));
  ZqGePoint3d start;
  ZqGePoint3d end;
  // The evaluated ends take precedence over those derived from centre and angles; a failed
  // evaluation is no failure of the conversion.
  if (arc.StartPoint(start) == kGeoOk) piece.start = planar(start);
  if (arc.EndPoint(end) == kGeoOk) piece.end = planar(end);
  return true;
}

EngineCurve toEngineCurve(const Piece& piece) {
  if (!piece.isArc())
    return CLine(ZqGePoint3d(piece.start.x, piece.start.y, 0.0), ZqGePoint3d(piece.end.x, piece.end.y, 0.0));
  // A clockwise arc keeps its parameters increasing by a negated V.
  const double turn = piece.turn();
  const double r = piece.radius;
  // Start angle pi/2 with sweep -pi/2 gives parameters -pi/2 to 0, which with V = (0, -r) again
  // run from (0, r) to (r, 0).
  return CEllipArc(ZqGePoint3d(piece.centre.x, piece.centre.y, 0.0), ZqGeVector3d(r, 0.0, 0.0),
                   ZqGeVector3d(0.0, turn * r, 0.0), turn * piece.startAngle,
                   turn * piece.startAngle + std::abs(piece.sweep));
}

namespace {

std::unique_ptr<CCurve> toCurve(const Piece& piece) {
  return std::visit(
      [](const auto& curve) -> std::unique_ptr<CCurve> {
        return std::make_unique<std::decay_t<decltype(curve)>>(curve);
      },
      toEngineCurve(piece));
}

}  // namespace
}  // namespace offset

OffsetStatus GetOffsetPathCurves(std::unique_ptr<CPath>& source, std::vector<std::unique_ptr<CPath>>& results,
                                 bool flip, double distance, const ZqGePoint3d& sidePoint) {
  if (!source) return kOffsetBadPiece;
  offset::Outline outline;
  outline.closed = source->IsClosed();
  outline.pieces.reserve(source->Count());
  for (int i = 0; i < source->Count(); ++i) {
    const CCurve* curve = source->GetAt(i);
    offset::Piece piece;
    // One unsupported curve refuses the whole chain, before any offsetting.
    if (curve == nullptr || !offset::toPiece(*curve, piece)) return kOffsetBadPiece;
    outline.pieces.push_back(piece);
  }
  std::vector<offset::Outline> chains;
  const OffsetStatus status =
      offset::offsetOutline(std::move(outline), distance, ZqGePoint2d(sidePoint.x, sidePoint.y), flip, chains);
  if (status != kOffsetOk) return status;
  for (const offset::Outline& chain : chains) {
    auto path = std::make_unique<CPath>(static_cast<int>(chain.pieces.size()));
    for (const offset::Piece& piece : chain.pieces) path->AddCurve(offset::toCurve(piece).release(), 1);
    path->Update();
    path->SetFlag(CPath::kClosedFlag, chain.closed);
    results.push_back(std::move(path));
  }
  return kOffsetOk;
}
