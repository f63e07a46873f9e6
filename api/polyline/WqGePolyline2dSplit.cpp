// Splitting a bulge polyline at parameters into new polylines.

#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGePolyline2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "api/polyline/WqGePolyline2d.h"
#include "platform/KvBase.h"

namespace {

// Parameters this close to a vertex's parameter are at the vertex.
constexpr double kAtVertex = KvBase::kDblEpsilon;
// Two places no farther apart than this many roundings of their coordinates make no arc: the part between them has
// no bend that its coordinates could show.
constexpr double kDistinctRoundings = 16.0;

// A place on the polyline: a vertex, or a point inside a piece.
struct PolylinePlace {
  ZqGePoint2d point;
  // The bulge of the piece that starts here (that of the piece containing the point, for a point inside one).
  double bulge = 0.0;
  // The piece the place belongs to, and the local parameter on it.
  int piece = 0;
  double local = 0.0;
  bool atVertex = false;
};

// Where parameter t lies. At a vertex between two pieces, `forward` gives it to the piece that starts there (the
// start of a part), otherwise to the piece that ends there (the end of a part). False beyond the end.
bool locateParameter(const WqGePolyline2d& polyline, double t, bool forward, PolylinePlace& place) {
  const int pieces = polyline.pieceCount();
  const ZqArray<ZqGePoint2d>& vertices = polyline.vertices();
  if (KvT::IsEqual(t, 0.0, kAtVertex)) {
    place = {vertices[0], polyline.bulgeAt(0), 0, 0.0, true};
    return true;
  }
  if (KvT::IsEqual(t, polyline.EndParam(), kAtVertex)) {
    const int last = pieces - 1;
    place = {vertices[pieces], 0.0, last, polyline.SegmentAt(last).ParamSpan(), true};
    return true;
  }
  const int i = polyline.pieceAt(t);
  if (i < 0) return false;
  const double end = polyline.pieceStart(i + 1);
  if (KvT::IsEqual(t, end, kAtVertex)) {
    place.point = vertices[i + 1];
    place.bulge = polyline.bulgeAt(i + 1);
    place.atVertex = true;
    if (forward && i + 1 < pieces) {
      place.piece = i + 1;
      place.local = 0.0;
    } else {
      place.piece = i;
      place.local = polyline.SegmentAt(i).ParamSpan();
    }
    return true;
  }
  const double local = t - polyline.pieceStart(i);
  ZqGePoint3d point;
  if (polyline.SegmentAt(i).Evaluate(local, point) != kGeoOk) return false;
  place = {ZqGePoint2d(point.x, point.y), polyline.bulgeAt(i), i, local, false};
  return true;
}

// The bulge of the part of the polyline from place `u` to the next place `x`: the piece's own between two vertices,
// else that of the part of the arc that it covers (an arc's local parameter is the angle turned). Two places within
// the rounding of their coordinates are joined straight, however small the polyline is.
double bulgeBetween(const WqGePolyline2d& polyline, const PolylinePlace& u, const PolylinePlace& x) {
  if (u.atVertex && x.atVertex) return u.bulge;
  const int piece = u.atVertex ? x.piece : u.piece;
  const WqGePolyline2dCurveSeg& arc = polyline.SegmentAt(piece);
  const double magnitude =
      std::max({std::abs(u.point.x), std::abs(u.point.y), std::abs(x.point.x), std::abs(x.point.y)});
  const double rounding = kDistinctRoundings * std::numeric_limits<double>::epsilon() * magnitude;
  if (!arc.isArc() || !(u.point.distanceTo(x.point) > rounding)) return 0.0;
  const double from = u.atVertex ? 0.0 : u.local;
  const double to = x.atVertex || x.piece != piece ? arc.ParamSpan() : x.local;
  const double quarter = std::tan(0.25 * (to - from));
  return polyline.bulgeAt(piece) > 0 ? quarter : -quarter;
}

// The part of the polyline between parameters a <= b, or null.
std::unique_ptr<ZqGePolyline2d> pieceBetween(const WqGePolyline2d& polyline, double a, double b) {
  PolylinePlace from;
  PolylinePlace to;
  if (a > b || !locateParameter(polyline, a, true, from) || !locateParameter(polyline, b, false, to)) return nullptr;
  std::vector<PolylinePlace> places;
  places.reserve(static_cast<std::size_t>(std::max(to.piece - from.piece, 0)) + 2);
  places.push_back(from);
  for (int k = from.piece + 1; k <= to.piece; ++k)
    places.push_back({polyline.vertices()[k], polyline.bulgeAt(k), k, 0.0, true});
  places.push_back(to);

  ZqArray<ZqGePoint2d> points(static_cast<int>(places.size()));
  ZqArray<double> bulges(static_cast<int>(places.size()));
  for (std::size_t i = 0; i + 1 < places.size(); ++i) {
    points.append(places[i].point);
    bulges.append(bulgeBetween(polyline, places[i], places[i + 1]));
  }
  points.append(places.back().point);
  bulges.append(0.0);
  return std::make_unique<ZqGePolyline2d>(ZqGeKnotVector(bulges), points);
}

}  // namespace

bool WqGePolyline2d::splitCurves(const ZqArray<double>& params, std::vector<ZqGePolyline2d*>& out) const {
  if (pieceCount() == 0) return false;
  std::vector<double> cuts(params.begin(), params.end());
  const double end = EndParam();
  for (const double t : cuts)
    if (!(t >= 0.0 && t <= end)) return false;  // NaN fails too
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  std::vector<std::unique_ptr<ZqGePolyline2d>> parts;
  if (cuts.empty()) {
    parts.push_back(std::make_unique<ZqGePolyline2d>(ZqGeKnotVector(bulges_), vertices_));
  } else {
    parts.reserve(cuts.size() + 1);
    double from = 0.0;
    cuts.push_back(end);
    for (const double to : cuts) {
      std::unique_ptr<ZqGePolyline2d> part = pieceBetween(*this, from, to);
      if (!part) return false;  // the parts made so far are released here
      parts.push_back(std::move(part));
      from = to;
    }
  }
  out.reserve(out.size() + parts.size());
  for (std::unique_ptr<ZqGePolyline2d>& part : parts) out.push_back(part.release());
  return true;
}
