// Cleaning the source before it is offset, choosing the side, offsetting each piece and dropping the offset pieces
// that vanished or were swallowed by a neighbour's band.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "api/offset/OffsetPhases.h"
#include "foundation/values/GkGeAngles.h"

namespace offset {
namespace {

// Two unit directions run the same way when their dot product is 1 within this.
constexpr double kSameDirection = 1e-9;
// Arcs that stray less than this from their chords are straight: the merging's chord tolerance for long sources.
constexpr double kFlatSagitta = 1e-4;
// Ends closer than this already meet.
constexpr double kMeetingEnds = 1e-6;
// A straight run continues when the direction changes by less than this per unit of length.
constexpr double kStraightRun = 1e-10;
// Offset pieces no longer than this have vanished.
constexpr double kVanishedLength = 1e-6;
// An arc lies inside a band when the band's two distances add up to its width within this.
constexpr double kBandWidthSlack = 1e-10;

bool sameSense(const ZqGeVector2d& a, const ZqGeVector2d& b) {
  return std::abs(unit(a).dotProduct(unit(b)) - 1.0) <= kSameDirection;
}

// The distance from `p` to the whole line through `piece`.
double distanceToCarrier(const Piece& piece, const ZqGePoint2d& p) {
  const ZqGeVector2d along = unit(piece.end - piece.start);
  return std::abs(cross(along, p - piece.start));
}

// True when `p` projects onto the piece itself, not beyond its ends.
bool projectsInside(const Piece& piece, const ZqGePoint2d& p) {
  const double t = piece.carrierParamOf(p);
  return t >= 0.0 && t <= piece.endParam();
}

// Merges runs of segments for `mergeSegments`: a pending segment is the last output segment that later ones may
// still extend.
class SegmentMerger {
 public:
  SegmentMerger(Outline& out, double chordTol) : out_(out), chordTol_(chordTol) {}

  void addArc(const Piece& arc) {
    if (pending_ >= 0 && distance(out_.pieces[pending_].end, arc.start) > kMeetingEnds)
      out_.pieces[pending_].end = arc.start;
    pending_ = kNone;
    out_.pieces.push_back(arc);
  }

  void addSegment(const ZqGePoint2d& s, const ZqGePoint2d& e) {
    if (pending_ < 0) {
      if (!out_.pieces.empty() && !out_.pieces.back().isArc()) {
        Piece& last = out_.pieces.back();
        if (sameSense(s - last.start, e - s)) {
          last.end = e;
          return;
        }
      }
      out_.pieces.push_back(Piece::line(s, e));
      pending_ = static_cast<int>(out_.pieces.size()) - 1;
      startCone(e - s);
      return;
    }
    Piece& line = out_.pieces[pending_];
    if (chordTol_ > 0.0 ? keepsDroppedNearChord(line.start, line.end, e)
                        : sameSense(line.end - line.start, e - line.end)) {
      line.end = e;
      return;
    }
    out_.pieces.push_back(Piece::line(s, e));
    pending_ = kNone;
  }

 private:
  void startCone(const ZqGeVector2d& direction) {
    base_ = unit(direction);
    low_ = -INFINITY;
    high_ = INFINITY;
  }

  // The angle of `v` from the pending line's first direction.
  double angleOf(const ZqGeVector2d& v) const { return std::atan2(cross(base_, v), base_.dotProduct(v)); }

  // Whether the chord from `from` to `to` passes within the chord tolerance of `vertex`, which it would drop, and of
  // every vertex that the pending line dropped before: each of them allows a cone of directions from `from`, and
  // the chord must run inside all of them. On success the cone narrows to take in `vertex`.
  bool keepsDroppedNearChord(const ZqGePoint2d& from, const ZqGePoint2d& vertex, const ZqGePoint2d& to) {
    const ZqGeVector2d reach = vertex - from;
    const ZqGeVector2d chord = to - from;
    const double along = reach.dotProduct(chord);
    if (along < 0.0 || along > chord.dotProduct(chord)) return false;
    const double length = norm(reach.x, reach.y);
    const double halfWidth = length > chordTol_ ? std::asin(chordTol_ / length) : std::numbers::pi;
    const double angle = angleOf(reach);
    const double low = std::max(low_, angle - halfWidth);
    const double high = std::min(high_, angle + halfWidth);
    const double direction = angleOf(chord);
    if (!(direction > low && direction < high)) return false;
    low_ = low;
    high_ = high;
    return true;
  }

  Outline& out_;
  double chordTol_;
  static constexpr int kNone = -1;
  // The index of the pending segment in the output, or kNone.
  int pending_ = kNone;
  // The directions from the pending line's start that keep every vertex it dropped within the chord tolerance, as
  // angles from its first direction.
  ZqGeVector2d base_;
  double low_ = -INFINITY;
  double high_ = INFINITY;
};

// An arc that strays from its chord by less than kFlatSagitta is its chord: the offset would bend a curvature it
// cannot resolve into the joints of its neighbours.
Piece straightenedIfFlat(const Piece& piece) {
  if (!piece.isArc()) return piece;
  const double quarterSine = std::sin(0.25 * piece.sweep);
  const double sagitta = 2.0 * piece.radius * quarterSine * quarterSine;
  return sagitta < kFlatSagitta ? Piece::line(piece.start, piece.end) : piece;
}

double widestGap(const Outline& outline) {
  double widest = 0.0;
  const std::size_t count = outline.pieces.size();
  for (std::size_t i = 0; i + 1 < count; ++i)
    widest = std::max(widest, distance(outline.pieces[i].end, outline.pieces[i + 1].start));
  if (outline.closed && count > 1)
    widest = std::max(widest, distance(outline.pieces.back().end, outline.pieces.front().start));
  return widest;
}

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

// Whether the small offset arc `arc` lies strictly between the source neighbour and its offset.
bool isArcInsideNeighbourBand(double width, const Piece& arc, const Piece& offsetNeighbour,
                              const Piece& sourceNeighbour) {
  const double a = arc.radius;
  if (2.0 * a > width) return false;
  double b = 0.0;
  double c = 0.0;
  if (sourceNeighbour.isArc()) {
    const double e = sourceNeighbour.radius;
    const double f = offsetNeighbour.radius;
    const double g = distance(arc.centre, offsetNeighbour.centre);
    c = std::max(e, f) - g;
    b = g - std::min(e, f);
  } else {
    b = distanceToCarrier(sourceNeighbour, arc.centre);
    c = distanceToCarrier(offsetNeighbour, arc.centre);
  }
  if (!(std::abs(b + c - width) <= kBandWidthSlack && b > a && c > a)) return false;
  // Inside the band only where the neighbour itself runs, not beyond its ends.
  return projectsInside(sourceNeighbour, arc.centre) && projectsInside(sourceNeighbour, arc.start) &&
         projectsInside(sourceNeighbour, arc.end);
}

template <typename Keep>
void keepOffsets(OffsetPieces& offsets, Keep keep) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < offsets.pieces.size(); ++i) {
    if (!keep(i)) continue;
    offsets.pieces[kept] = offsets.pieces[i];
    offsets.sourceIndex[kept] = offsets.sourceIndex[i];
    ++kept;
  }
  offsets.pieces.resize(kept);
  offsets.sourceIndex.resize(kept);
}

}  // namespace

Outline mergeSegments(const Outline& source, double pointTol, double chordTol, double& largestGap) {
  Outline out;
  out.closed = source.closed;
  out.pieces.reserve(source.pieces.size());
  SegmentMerger merger(out, chordTol);
  // A run of dropped tiny segments; once it has wandered a point tolerance from its start it counts as a segment.
  std::optional<ZqGePoint2d> runStart;
  for (const Piece& given : source.pieces) {
    const Piece piece = straightenedIfFlat(given);
    if (piece.isArc()) {
      runStart.reset();
      merger.addArc(piece);
      continue;
    }
    if (withinPerCoordinate(piece.start, piece.end, pointTol)) {
      if (!runStart) runStart = piece.start;
      if (!withinPerCoordinate(*runStart, piece.end, pointTol)) {
        merger.addSegment(*runStart, piece.end);
        runStart.reset();
      }
      continue;
    }
    runStart.reset();
    merger.addSegment(piece.start, piece.end);
  }
  largestGap = widestGap(out);
  return out;
}

Outline mergeStraightRuns(const Outline& source) {
  Outline out;
  out.closed = source.closed;
  out.pieces.reserve(source.pieces.size());
  // The output segment that the next one may extend, if any.
  Piece* pending = nullptr;
  for (const Piece& piece : source.pieces) {
    if (piece.isArc()) {
      out.pieces.push_back(piece);
      pending = nullptr;
      continue;
    }
    if (pending != nullptr) {
      const ZqGeVector2d along = piece.start - pending->start;
      const double length = norm(along.x, along.y);
      if (length <= kStraightRun ||
          (unit(piece.end - piece.start) - along / length).length() / length <= kStraightRun) {
        pending->end = piece.end;
        continue;
      }
    }
    out.pieces.push_back(piece);
    pending = &out.pieces.back();
  }
  return out;
}

int sideOfPoint(const Outline& source, const ZqGePoint2d& sidePoint, double reach) {
  std::optional<std::size_t> nearest;
  double nearestDistance = reach;
  double nearestParam = 0.0;
  for (std::size_t i = 0; i < source.pieces.size(); ++i) {
    const double t = source.pieces[i].closestParam(sidePoint);
    const double d = distance(sidePoint, source.pieces[i].pointAt(t));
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
  double turned = 0.0;
  for (const Piece& piece : source.pieces) {
    const ZqGeVector2d a = piece.start - p;
    const ZqGeVector2d b = piece.end - p;
    turned += std::atan2(cross(a, b), a.dotProduct(b));
    if (!piece.isArc() || !(distance(p, piece.centre) < piece.radius)) continue;
    // An arc winds once more about the points between it and its chord.
    const ZqGeVector2d chord = piece.end - piece.start;
    const ZqGePoint2d middle = piece.pointAt(0.5 * piece.endParam());
    if ((cross(chord, p - piece.start) > 0.0) == (cross(chord, middle - piece.start) > 0.0))
      turned += piece.turn() * kTwoPi;
  }
  return static_cast<int>(std::lround(turned / kTwoPi));
}

OffsetPieces offsetEachPiece(const Outline& source, double delta) {
  OffsetPieces out;
  out.pieces.reserve(source.pieces.size());
  out.sourceIndex.reserve(source.pieces.size());
  for (std::size_t i = 0; i < source.pieces.size(); ++i) {
    Piece moved = source.pieces[i].offsetBy(delta);
    moved.origin = static_cast<int>(i);
    // An arc offset onto or past its centre has turned inside out.
    if (moved.isArc() && !(moved.radius > 0.0)) continue;
    out.pieces.push_back(moved);
    out.sourceIndex.push_back(static_cast<int>(i));
  }
  return out;
}

void removeSwallowedArcs(const Outline& source, OffsetPieces& offsets, double distance) {
  if (offsets.pieces.size() > 1)
    keepOffsets(offsets, [&](std::size_t i) { return offsets.pieces[i].length() > kVanishedLength; });
  const std::size_t count = offsets.pieces.size();
  if (count <= 1) return;
  const double width = std::abs(distance);
  std::vector<bool> swallowed(count, false);
  for (std::size_t k = 0; k < count; ++k) {
    const Piece& arc = offsets.pieces[k];
    if (!arc.isArc()) continue;
    const auto insideBandOf = [&](std::size_t neighbour) {
      return isArcInsideNeighbourBand(width, arc, offsets.pieces[neighbour],
                                      source.pieces[offsets.sourceIndex[neighbour]]);
    };
    const bool hasPrevious = k > 0 || source.closed;
    const bool hasNext = k + 1 < count || source.closed;
    swallowed[k] = (hasPrevious && insideBandOf((k + count - 1) % count)) || (hasNext && insideBandOf((k + 1) % count));
  }
  keepOffsets(offsets, [&](std::size_t i) { return !swallowed[i]; });
}

}  // namespace offset
