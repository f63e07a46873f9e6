// Choosing the side of the source that a point lies on, and how often a closed source winds about a point.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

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
// right of its chord when it turns counter-clockwise, and to the left otherwise: its middle need not be found. This and
// insideCircle are inlined into both windings' loops; as calls they would make the winding of every piece a third
// dearer.
[[gnu::always_inline]] inline bool liesLeftOfChord(const Piece& arc, const ZqGeVector2d& chord) {
  if (std::abs(arc.sweep) < kTwoPi && (chord.x != 0.0 || chord.y != 0.0)) return arc.sweep < 0.0;
  return cross(chord, arc.pointAt(0.5 * arc.endParam()) - arc.start) > 0.0;
}

// Whether `p` lies inside the circle of an arc, told from the squares where they are finite.
[[gnu::always_inline]] inline bool insideCircle(const ZqGePoint2d& p, const Piece& arc) {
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

// How the edge from a to b crosses the ray from `p` towards +x: +1 upwards with `p` on its left, -1 downwards with `p`
// on its right, 0 otherwise.
[[gnu::always_inline]] inline int rayCrossing(const ZqGePoint2d& a, const ZqGePoint2d& b, const ZqGePoint2d& p) {
  if (a.y <= p.y) return b.y > p.y && cross(b - a, p - a) > 0.0 ? 1 : 0;
  return b.y <= p.y && cross(b - a, p - a) < 0.0 ? -1 : 0;
}

// How much piece `index` of a closed source adds to its winding about `p`: the edges of its chord and of the gap
// after it that cross the ray from `p` towards +x, and a whole turn about the points between an arc and its chord.
// Only a piece whose span of heights holds `p`'s adds anything.
[[gnu::always_inline]] inline int windingBeside(const Outline& source, std::size_t index, const ZqGePoint2d& p) {
  const std::size_t count = source.pieces.size();
  const Piece& piece = source.pieces[index];
  int windings = rayCrossing(piece.start, piece.end, p);
  // A chain without a gap here has no edge to add.
  const ZqGePoint2d& next = source.pieces[index + 1 < count ? index + 1 : 0].start;
  if (next.x != piece.end.x || next.y != piece.end.y) windings += rayCrossing(piece.end, next, p);
  if (!piece.isArc() || !insideCircle(p, piece)) return windings;
  const ZqGeVector2d chord = piece.end - piece.start;
  if ((cross(chord, p - piece.start) > 0.0) == liesLeftOfChord(piece, chord)) windings += piece.turn() > 0.0 ? 1 : -1;
  return windings;
}

// A piece's span of heights is grown by this many roundings of its circle's height and radius.
constexpr double kSpanRoundings = 16.0;
// The bands list each piece about this many times at most, all pieces together.
constexpr std::size_t kListingsPerPiece = 32;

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
  // left). Arcs add their whole turns.
  int windings = 0;
  for (std::size_t i = 0; i < source.pieces.size(); ++i) windings += windingBeside(source, i, p);
  return windings;
}

WindingIndex::WindingIndex(const Outline& source) : source_(&source) {
  const std::size_t count = source.pieces.size();
  // Each piece's span of heights: its chord, the gap after it and, for an arc, its circle, grown by a few roundings
  // of its coordinates, so that a point above or below it, whatever the rounding of its distance from the centre,
  // lies outside the circle.
  std::vector<std::pair<double, double>> spans(count);
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (std::size_t i = 0; i < count; ++i) {
    const Piece& piece = source.pieces[i];
    const ZqGePoint2d& next = source.pieces[i + 1 < count ? i + 1 : 0].start;
    double low = std::min({piece.start.y, piece.end.y, next.y});
    double high = std::max({piece.start.y, piece.end.y, next.y});
    if (piece.isArc()) {
      const double slack =
          kSpanRoundings * std::numeric_limits<double>::epsilon() * (std::abs(piece.centre.y) + piece.radius);
      low = std::min(low, piece.centre.y - piece.radius - slack);
      high = std::max(high, piece.centre.y + piece.radius + slack);
    }
    spans[i] = {low, high};
    if (!std::isfinite(low) || !std::isfinite(high)) {
      everywhere_.push_back(i);
      continue;
    }
    lowest = std::min(lowest, low);
    highest = std::max(highest, high);
  }
  // As many bands as pieces, fewer where the pieces span so many of them that they would list each piece too often.
  lowest_ = lowest;
  std::size_t bands = std::max<std::size_t>(count, 1);
  std::vector<std::pair<std::size_t, std::size_t>> ranges(count);
  for (;;) {
    height_ = (highest - lowest) / static_cast<double>(bands);
    if (!(height_ > 0.0) || !std::isfinite(height_)) {
      bands = 1;
      height_ = 0.0;
    }
    bands_ = bands;
    std::size_t listings = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!std::isfinite(spans[i].first) || !std::isfinite(spans[i].second)) continue;
      ranges[i] = {bandOf(spans[i].first), bandOf(spans[i].second)};
      listings += ranges[i].second - ranges[i].first + 1;
    }
    if (bands == 1 || listings <= kListingsPerPiece * count) break;
    bands /= 2;
  }
  firsts_.assign(bands_ + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(spans[i].first) || !std::isfinite(spans[i].second)) continue;
    for (std::size_t band = ranges[i].first; band <= ranges[i].second; ++band) ++firsts_[band + 1];
  }
  std::partial_sum(firsts_.begin(), firsts_.end(), firsts_.begin());
  listed_.resize(firsts_.back());
  std::vector<std::size_t> filled(firsts_.begin(), firsts_.end() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(spans[i].first) || !std::isfinite(spans[i].second)) continue;
    for (std::size_t band = ranges[i].first; band <= ranges[i].second; ++band) listed_[filled[band]++] = i;
  }
}

std::size_t WindingIndex::bandOf(double y) const {
  // The band grows with the height, so a height within a piece's span falls within the bands listing it; heights
  // beyond all spans fall in the first or last band, whose pieces add nothing for them.
  if (!(height_ > 0.0)) return 0;
  const double band = std::floor((y - lowest_) / height_);
  if (!(band > 0.0)) return 0;
  return band >= static_cast<double>(bands_ - 1) ? bands_ - 1 : static_cast<std::size_t>(band);
}

int WindingIndex::about(const ZqGePoint2d& p) const {
  if (!std::isfinite(p.y)) {
    weighed_ += source_->pieces.size();
    return windingAbout(*source_, p);
  }
  int windings = 0;
  weighed_ += everywhere_.size();
  for (const std::size_t i : everywhere_) windings += windingBeside(*source_, i, p);
  if (listed_.empty()) return windings;
  const std::size_t band = bandOf(p.y);
  weighed_ += firsts_[band + 1] - firsts_[band];
  for (std::size_t k = firsts_[band]; k < firsts_[band + 1]; ++k) windings += windingBeside(*source_, listed_[k], p);
  return windings;
}

}  // namespace offset
