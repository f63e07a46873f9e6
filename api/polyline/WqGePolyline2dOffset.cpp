// Offsetting a bulge polyline: the polyline becomes an engine chain of lines and arcs, the offset works on the
// chain, and every resulting chain becomes a new polyline.

#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGePolyline2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "api/offset/PolylineOffset.h"
#include "api/polyline/WqGePolyline2d.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "engine/curves/CPath.h"
#include "platform/KvBase.h"

namespace {

// Pieces shorter than this are left out of the chain: their offset has no direction to speak of.
constexpr double kShortestPiece = 1e-6;

ZqGePoint3d lifted(const ZqGePoint2d& p) { return ZqGePoint3d(p.x, p.y, 0.0); }

// Appends the piece from p to q with `bulge` to `chain`.
GeoStatus AddPathPiece(CPath& chain, double bulge, const ZqGePoint3d& p, const ZqGePoint3d& q) {
  if (!KvT::IsZero(bulge, KvBase::kDblEpsilon)) {
    GeoStatus status = kGeoOk;
    auto arc = std::make_unique<CEllipArc>(p, q, bulge, status);
    if (status != kGeoOk) return status;
    return chain.AddCurve(arc.release(), 1);
  }
  return chain.AddCurve(std::make_unique<CLine>(p, q).release(), 1);
}

// The polyline as a chain of engine lines and arcs, without its pieces shorter than kShortestPiece.
GeoStatus FillPath(const WqGePolyline2d& polyline, CPath& chain) {
  if (polyline.pieceCount() == 0) return kGeoInvalid;
  const ZqArray<ZqGePoint2d>& vertices = polyline.vertices();
  GeoStatus status = kGeoOk;
  for (int i = 0; i < polyline.pieceCount() && status == kGeoOk; ++i) {
    if (vertices[i].distanceTo(vertices[i + 1]) < kShortestPiece) continue;
    status = AddPathPiece(chain, polyline.bulgeAt(i), lifted(vertices[i]), lifted(vertices[i + 1]));
  }
  (void)chain.Update();
  return status;
}

// Whether every piece of the chain is a bounded straight piece or a circular arc.
bool IsPolylineChain(const CPath& chain) {
  if (chain.Count() == 0) return false;
  for (int i = 0; i < chain.Count(); ++i) {
    const CCurve* piece = chain.GetAt(i);
    if (piece == nullptr) return false;
    switch (piece->TypeCode()) {
      case kLineType:
        break;
      case kRayType:
      case kUnboundedLineType:
        if (!piece->IsBounded()) return false;
        break;
      case kEllipArcType: {
        double radius = 0.0;
        if (!static_cast<const CEllipArc*>(piece)->IsCircular(radius)) return false;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

// A new polyline through the chain's pieces, or null when the chain holds a piece a polyline cannot.
std::unique_ptr<ZqGePolyline2d> PathToPolyline(const CPath& chain) {
  if (!IsPolylineChain(chain)) return nullptr;
  ZqArray<ZqGePoint2d> points(chain.Count() + 1);
  ZqArray<double> bulges(chain.Count() + 1);
  for (int i = 0; i < chain.Count(); ++i) {
    ZqGePoint3d starts[2];
    double pieceBulges[2] = {0.0, 0.0};
    int count = 0;
    if (chain.GetAt(i)->ToBulgeVertices(starts, pieceBulges, count) != kGeoOk || count > 2) continue;
    for (int k = 0; k < count; ++k) {
      points.append(ZqGePoint2d(starts[k].x, starts[k].y));
      bulges.append(pieceBulges[k]);
    }
  }
  if (chain.IsClosed()) {
    if (points.length() >= 2) {
      points.append(ZqGePoint2d(points[0]));
      bulges.append(0.0);
    }
  } else if (ZqGePoint3d end; chain.GetAt(chain.Count() - 1)->EndPoint(end) == kGeoOk) {
    points.append(ZqGePoint2d(end.x, end.y));
    bulges.append(0.0);
  }
  return std::make_unique<ZqGePolyline2d>(ZqGeKnotVector(bulges), points);
}

}  // namespace

bool WqGePolyline2d::offsetCurves(double distance, const ZqGePoint3d& sidePoint, std::vector<ZqGePolyline2d*>& out,
                                  bool flip) const {
  if (!std::isfinite(distance) || !std::isfinite(sidePoint.x) || !std::isfinite(sidePoint.y)) return false;
  auto chain = std::make_unique<CPath>();
  if (FillPath(*this, *chain) != kGeoOk) return false;
  std::vector<std::unique_ptr<CPath>> results;
  const int status = GetOffsetPathCurves(chain, results, flip, distance, sidePoint);
  chain.reset();
  if (status != kOffsetOk || results.empty()) return false;
  // Converted in full before anything reaches `out`, so that a failure leaves the caller's polylines alone.
  std::vector<std::unique_ptr<ZqGePolyline2d>> polylines;
  polylines.reserve(results.size());
  for (const std::unique_ptr<CPath>& result : results) {
    if (!result) return false;
    std::unique_ptr<ZqGePolyline2d> polyline = PathToPolyline(*result);
    if (!polyline) return false;
    polylines.push_back(std::move(polyline));
  }
  out.reserve(out.size() + polylines.size());
  for (std::unique_ptr<ZqGePolyline2d>& polyline : polylines) out.push_back(polyline.release());
  return true;
}
