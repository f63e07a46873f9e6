// Choosing the side of the source that a point lies on, and how often a closed source winds about a point.
#include <algorithm>
#include <cmath>
#include <optional>

#include "api/offset/OffsetPhases.h"
#include "foundation/values/GkGeAngles.h"

namespace offset {
namespace {

// The direction of travel at parameter t of piece `index`: at a joint with a neighbour, the sum of both unit
// tangents, so that the side of a point beyond a corner is judged from the corner's bisector.
ZqGeVector2d directionAt(const Outline& source, std::size_t index, double t) {
  const std::vector<Piece>& pieces = source.pieces;
  const Piece& piece = pieces[index];
  const ZqGeVector2d own = piece.tangentAt(t);
  const std::size_t count = pieces.size();
  std::optional<ZqGeVector2d> neighbour;
  if (t <= 0.0 && (index > 0 || source.closed)) neighbour = pieces[(index + count - 1) % count].endTangent();
  if (t >= piece.endParam() && (index + 1 < count || source.closed))
    neighbour = pieces[(index + 1) % count].startTangent();
  if (!neighbour || count < 2) return own;
  const ZqGeVector2d sum = own + *neighbour;
  return (sum.x == 0.0 && sum.y == 0.0) ? own : sum;
}

// Whether the arc lies to the left of its chord. An arc of less than a whole turn between distinct ends lies to the
// right of its chord when it turns counter-clockwise, and to the left otherwise: its middle need not be found.
bool liesLeftOfChord(const Piece& arc, const ZqGeVector2d& chord) {
  if (std::abs(arc.sweep) < kTwoPi && (chord.x != 0.0 || chord.y != 0.0)) return arc.sweep < 0.0;
  return cross(chord, arc.pointAt(0.5 * arc.endParam()) - arc.start) > 0.0;
}

// Whether `p` lies inside the circle of an arc, told from the squares where they are finite.
bool insideCircle(const ZqGePoint2d& p, const Piece& arc) {
  const double dx = p.x - arc.centre.x;
  const double dy = p.y - arc.centre.y;
  const double squared = dx * dx + dy * dy;
  const double radiusSquared = arc.radius * arc.radius;
  if (std::isfinite(squared) && std::isfinite(radiusSquared) && squared > 0.0 && radiusSquared > 0.0)
    return squared < radiusSquared;
  return distance(p, arc.centre) < arc.radius;
}

// Whether every point of a segment lies farther than `reach` from `p`, told from its box without finding its foot:
// a point found on the segment strays from the box by no more than a rounding of the coordinates, which the slack
// covers many times over.
constexpr double kBoxSlack = 1e-12;
bool segmentLiesBeyond(const Piece& segment, const ZqGePoint2d& p, double reach) {
  const double gapX =
      std::max(std::min(segment.start.x, segment.end.x) - p.x, p.x - std::max(segment.start.x, segment.end.x));
  const double gapY =
      std::max(std::min(segment.start.y, segment.end.y) - p.y, p.y - std::max(segment.start.y, segment.end.y));
  const double magnitude = std::abs(p.x) + std::abs(p.y) +
                           std::max(std::abs(segment.start.x), std::abs(segment.end.x)) +
                           std::max(std::abs(segment.start.y), std::abs(segment.end.y));
  return std::max(gapX, gapY) > reach + kBoxSlack * (reach + magnitude);
}

}  // namespace

int sideOfPoint(const Outline& source, const ZqGePoint2d& sidePoint, double reach) {
  std::optional<std::size_t> nearest;
  double nearestDistance = reach;
  double nearestParam = 0.0;
  for (std::size_t i = 0; i < source.pieces.size(); ++i) {
    const Piece& piece = source.pieces[i];
    // No point of an arc is nearer than its whole circle: most arcs are passed over without finding their foot.
    if (piece.isArc() && std::abs(distance(sidePoint, piece.centre) - piece.radius) >= nearestDistance) continue;
    if (!piece.isArc() && segmentLiesBeyond(piece, sidePoint, nearestDistance)) continue;
    const double t = piece.closestParam(sidePoint);
    const double d = distance(sidePoint, piece.pointAt(t));
    if (d < nearestDistance) {
      nearest = i;
      nearestDistance = d;
      nearestParam = t;
    }
  }
  if (!nearest) return 0;
  const ZqGePoint2d foot = source.pieces[*nearest].pointAt(nearestParam);
  const ZqGeVector2d direction = directionAt(source, *nearest, nearestParam);
  return cross(direction, sidePoint - foot) >= 0.0 ? 1 : -1;
}

int windingAbout(const Outline& source, const ZqGePoint2d& p) {
  // The chords of the pieces, and the gaps between them, make a closed polygon: it winds about `p` as often as its
  // edges cross the ray from `p` towards +x upwards less often than downwards (an edge crossing upwards has `p` on its
  // left). Arcs add their whole turns below.
  int windings = 0;
  const auto crossRay = [&](const ZqGePoint2d& a, const ZqGePoint2d& b) {
    if (a.y <= p.y) {
      if (b.y > p.y && cross(b - a, p - a) > 0.0) ++windings;
    } else if (b.y <= p.y && cross(b - a, p - a) < 0.0) {
      --windings;
    }
  };
  const std::size_t count = source.pieces.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Piece& piece = source.pieces[i];
    crossRay(piece.start, piece.end);
    // A chain without a gap here has no edge to add.
    const ZqGePoint2d& next = source.pieces[i + 1 < count ? i + 1 : 0].start;
    if (next.x != piece.end.x || next.y != piece.end.y) crossRay(piece.end, next);
    if (!piece.isArc() || !insideCircle(p, piece)) continue;
    // An arc winds once more about the points between it and its chord.
    const ZqGeVector2d chord = piece.end - piece.start;
    if ((cross(chord, p - piece.start) > 0.0) == liesLeftOfChord(piece, chord)) windings += piece.turn() > 0.0 ? 1 : -1;
  }
  return windings;
}

}  // namespace offset
