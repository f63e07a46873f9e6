// Cleaning the source before it is offset: tiny segments dropped, flat arcs straightened, straight runs merged.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "api/offset/OffsetFrame.h"
#include "api/offset/OffsetPhases.h"
#include "foundation/values/GkGeAngles.h"

namespace offset {
namespace {

// Two unit directions run the same way when their dot product is 1 within this.
constexpr double kSameDirection = 1e-9;
// Ends closer than this already meet.
constexpr double kMeetingEnds = 1e-6;
// A straight run continues when the direction changes by less than this per unit of length,
constexpr double kStraightRun = 1e-10;
// and the vertex strays from the run by no more than such a bend strays over the frame's size: on an outline much
// larger than the frame, a bend slight for its length is still a corner to the distance.
constexpr double kStraightRunStray = kStraightRun * kFrameSize * kFrameSize;
bool sameSense(const ZqGeVector2d& a, const ZqGeVector2d& b) {
  return std::abs(unit(a).dotProduct(unit(b)) - 1.0) <= kSameDirection;
}

// How far past the corner from direction `before` into direction `after` the offsets of the two pieces run on before
// their mitre: the distance times the tangent of half the corner's turn. The side is not known yet, so the corner
// counts as if the offset went round its outside. A reversal's mitre reaches without end.
double mitreReach(const ZqGeVector2d& before, const ZqGeVector2d& after, double distance) {
  const ZqGeVector2d a = unit(before);
  const ZqGeVector2d b = unit(after);
  const double halfTurnTangent = std::abs(cross(a, b)) / (1.0 + a.dotProduct(b));
  return halfTurnTangent >= 0.0 ? distance * halfTurnTangent : INFINITY;
}

// Merges runs of segments for `mergeSegments`: a pending segment is the last output segment that later ones may
// still extend.
class SegmentMerger {
 public:
  /// `flatTol`, `reach` and `distance` bound how far a merged chord may turn from the segments it replaces, as for
  /// a flat arc.
  SegmentMerger(Outline& out, double chordTol, double flatTol, double reach, double distance)
      : out_(out), chordTol_(chordTol), flatTol_(flatTol), reach_(reach), distance_(distance) {}

  /// Closes the gap that dropped segments left before `arc` by moving the pending line's end to the arc, unless that
  /// turns the line farther than a merge may; the gap is then left for the joining.
  void addArc(const Piece& arc) {
    if (pending_ >= 0 && distance(out_.pieces[pending_].end, arc.start) > kMeetingEnds) {
      Piece& line = out_.pieces[pending_];
      const ZqGeVector2d given = line.end - line.start;
      const ZqGeVector2d moved = arc.start - line.start;
      const double turn = turnBetween(given, moved);
      if (turn * (reach_ + startMitre()) < flatTol_ &&
          turn * (reach_ + mitreReach(moved, arc.startTangent(), distance_)) < flatTol_)
        line.end = arc.start;
    }
    pending_ = kNone;
    out_.pieces.push_back(arc);
  }

  /// Adds the segment from `s` to `e`; `before` and `after` are the source's neighbours of the piece it comes from,
  /// null at an open end.
  void addSegment(const ZqGePoint2d& s, const ZqGePoint2d& e, const Piece* before, const Piece* after) {
    if (pending_ < 0) {
      if (!out_.pieces.empty() && !out_.pieces.back().isArc()) {
        Piece& last = out_.pieces.back();
        if (sameSense(s - last.start, e - s) && keepsEndsNear(last.start, s, e, after)) {
          last.end = e;
          return;
        }
      }
      pushLine(s, e, before);
      pending_ = static_cast<int>(out_.pieces.size()) - 1;
      startCone(e - s);
      return;
    }
    Piece& line = out_.pieces[pending_];
    if ((chordTol_ > 0.0 ? keepsDroppedNearChord(line.start, line.end, e)
                         : sameSense(line.end - line.start, e - line.end)) &&
        keepsEndsNear(line.start, s, e, after)) {
      line.end = e;
      return;
    }
    pushLine(s, e, before);
    pending_ = kNone;
  }

 private:
  void startCone(const ZqGeVector2d& direction) {
    // Only the chord test measures angles from the first direction.
    if (chordTol_ > 0.0) base_ = unit(direction);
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

  void pushLine(const ZqGePoint2d& s, const ZqGePoint2d& e, const Piece* before) {
    Piece& line = out_.pieces.emplace_back();
    line.start = s;
    line.end = e;
    firstDirection_ = e - s;
    // The mitre before the line is measured only when a merge asks for it: most lines are never extended.
    before_ = before;
    startMitre_.reset();
  }

  // Whether the last line, extended from `from` over the segment from `s` to `e`, turns so little from its first
  // segment and from the one added that the offset, carrying each turn as far as the reach beyond an ordinary
  // distance and on along the mitre at that end of the line, strays less than the flat tolerance: next to a sharp
  // corner a far mitre magnifies a turn that is nothing along the line.
  bool keepsEndsNear(const ZqGePoint2d& from, const ZqGePoint2d& s, const ZqGePoint2d& e, const Piece* after) const {
    const ZqGeVector2d chord = e - from;
    const ZqGeVector2d last = e - s;
    const double endMitre = after != nullptr ? mitreReach(last, after->startTangent(), distance_) : 0.0;
    return turnBetween(chord, firstDirection_) * (reach_ + startMitre()) < flatTol_ &&
           turnBetween(chord, last) * (reach_ + endMitre) < flatTol_;
  }

  // The reach of the mitre at the corner before the last line.
  double startMitre() const {
    if (!startMitre_)
      startMitre_ = before_ != nullptr ? mitreReach(before_->endTangent(), firstDirection_, distance_) : 0.0;
    return *startMitre_;
  }

  static double turnBetween(const ZqGeVector2d& a, const ZqGeVector2d& b) {
    const ZqGeVector2d u = unit(a);
    const ZqGeVector2d v = unit(b);
    return std::atan2(std::abs(cross(u, v)), u.dotProduct(v));
  }

  Outline& out_;
  double chordTol_;
  double flatTol_;
  double reach_;
  double distance_;
  // The direction of the last line's first segment, the source piece before it (null at an open end) and, once
  // measured, the mitre's reach at the corner between them.
  ZqGeVector2d firstDirection_;
  const Piece* before_ = nullptr;
  mutable std::optional<double> startMitre_;
  static constexpr int kNone = -1;
  // The index of the pending segment in the output, or kNone.
  int pending_ = kNone;
  // The directions from the pending line's start that keep every vertex it dropped within the chord tolerance, as
  // angles from its first direction.
  ZqGeVector2d base_;
  double low_ = -INFINITY;
  double high_ = INFINITY;
};

// An arc that strays from its chord by less than `flatTol` is its chord: the offset would bend a curvature it cannot
// resolve into the joints of its neighbours. The chord leaves the arc's ends turned by half the sweep, and the offset
// carries that turn as far as `reach` and, at a corner with a neighbour, on along the mitre: a short arc, however
// flat, keeps its bend where that turn would stray farther than `flatTol`. `before` and `after` are the arc's
// neighbours, null at an open end.
Piece straightenedIfFlat(const Piece& piece, double flatTol, double reach, double distance, const Piece* before,
                         const Piece* after) {
  if (!piece.isArc()) return piece;
  const double quarterSine = std::sin(0.25 * piece.sweep);
  const double sagitta = 2.0 * piece.radius * quarterSine * quarterSine;
  const double chordTurn = 0.5 * std::abs(piece.sweep);
  if (!(sagitta < flatTol && chordTurn * reach < flatTol)) return piece;
  double mitre = 0.0;
  if (before != nullptr) mitre = std::max(mitre, mitreReach(before->endTangent(), piece.startTangent(), distance));
  if (after != nullptr) mitre = std::max(mitre, mitreReach(piece.endTangent(), after->startTangent(), distance));
  return chordTurn * (reach + mitre) < flatTol ? Piece::line(piece.start, piece.end) : piece;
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

}  // namespace

Outline mergeSegments(const Outline& source, double pointTol, double chordTol, double flatTol, double reach,
                      double distance, double& largestGap) {
  Outline out;
  out.closed = source.closed;
  out.pieces.reserve(source.pieces.size());
  SegmentMerger merger(out, chordTol, flatTol, reach, std::abs(distance));
  // A run of dropped tiny segments; once it has wandered a point tolerance from its start it counts as a segment.
  std::optional<ZqGePoint2d> runStart;
  const std::size_t count = source.pieces.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Piece& given = source.pieces[i];
    const Piece* before = i > 0 ? &source.pieces[i - 1] : source.closed ? &source.pieces.back() : nullptr;
    const Piece* after = i + 1 < count ? &source.pieces[i + 1] : source.closed ? &source.pieces.front() : nullptr;
    const Piece piece = straightenedIfFlat(given, flatTol, reach, std::abs(distance), before, after);
    if (piece.isArc()) {
      runStart.reset();
      merger.addArc(piece);
      continue;
    }
    if (withinPerCoordinate(piece.start, piece.end, pointTol)) {
      if (!runStart) runStart = piece.start;
      if (!withinPerCoordinate(*runStart, piece.end, pointTol)) {
        merger.addSegment(*runStart, piece.end, before, after);
        runStart.reset();
      }
      continue;
    }
    runStart.reset();
    merger.addSegment(piece.start, piece.end, before, after);
  }
  largestGap = widestGap(out);
  return out;
}

Outline mergeStraightRuns(Outline source) {
  // The pieces kept are moved down over those merged away: the first `kept` pieces are the output so far.
  std::vector<Piece>& pieces = source.pieces;
  std::size_t kept = 0;
  // Whether the last piece kept is a segment that the next one may extend.
  bool pending = false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece piece = pieces[i];
    if (pending && !piece.isArc()) {
      Piece& run = pieces[kept - 1];
      const ZqGeVector2d along = piece.start - run.start;
      const double length = norm(along.x, along.y);
      const double turn = length > kStraightRun ? (unit(piece.end - piece.start) - along / length).length() : 0.0;
      if (length <= kStraightRun || (turn / length <= kStraightRun && turn * length <= kStraightRunStray)) {
        run.end = piece.end;
        continue;
      }
    }
    pieces[kept++] = piece;
    pending = !piece.isArc();
  }
  pieces.resize(kept);
  return source;
}

}  // namespace offset
