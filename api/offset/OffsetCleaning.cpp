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

// The pieces that `mergeSegments` keeps, written over the source's own storage: the output never runs ahead of the
// piece being read, so the first `size` pieces are the output so far.
struct KeptPieces {
  std::vector<Piece>& pieces;
  std::size_t size = 0;

  bool empty() const { return size == 0; }
  Piece& back() { return pieces[size - 1]; }
  Piece& operator[](std::size_t i) { return pieces[i]; }
  void push_back(const Piece& piece) { pieces[size++] = piece; }
};

// Merges runs of segments for `mergeSegments`: a pending segment is the last output segment that later ones may
// still extend.
class SegmentMerger {
 public:
  SegmentMerger(KeptPieces& out, double chordTol) : out_(out), chordTol_(chordTol) {}

  void addArc(const Piece& arc) {
    if (pending_ >= 0 && distance(out_[pending_].end, arc.start) > kMeetingEnds) out_[pending_].end = arc.start;
    pending_ = kNone;
    out_.push_back(arc);
  }

  void addSegment(const ZqGePoint2d& s, const ZqGePoint2d& e) {
    if (pending_ < 0) {
      if (!out_.empty() && !out_.back().isArc()) {
        Piece& last = out_.back();
        if (sameSense(s - last.start, e - s)) {
          last.end = e;
          return;
        }
      }
      out_.push_back(Piece::line(s, e));
      pending_ = static_cast<int>(out_.size) - 1;
      startCone(e - s);
      return;
    }
    Piece& line = out_[pending_];
    if (chordTol_ > 0.0 ? keepsDroppedNearChord(line.start, line.end, e)
                        : sameSense(line.end - line.start, e - line.end)) {
      line.end = e;
      return;
    }
    out_.push_back(Piece::line(s, e));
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

  KeptPieces& out_;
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

// How far past the corner from direction `before` into direction `after` the offsets of the two pieces run on before
// their mitre: the distance times the tangent of half the corner's turn. The side is not known yet, so the corner
// counts as if the offset went round its outside. A reversal's mitre reaches without end.
double mitreReach(const ZqGeVector2d& before, const ZqGeVector2d& after, double distance) {
  const ZqGeVector2d a = unit(before);
  const ZqGeVector2d b = unit(after);
  const double halfTurnTangent = std::abs(cross(a, b)) / (1.0 + a.dotProduct(b));
  return halfTurnTangent >= 0.0 ? distance * halfTurnTangent : INFINITY;
}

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

Outline mergeSegments(Outline source, double pointTol, double chordTol, double flatTol, double reach, double distance,
                      double& largestGap) {
  const std::size_t count = source.pieces.size();
  largestGap = 0.0;
  if (count == 0) return source;
  KeptPieces out{source.pieces};
  SegmentMerger merger(out, chordTol);
  // A run of dropped tiny segments; once it has wandered a point tolerance from its start it counts as a segment.
  std::optional<ZqGePoint2d> runStart;
  // The output overwrites the pieces already read: the neighbours that straightening looks at are kept as given.
  const Piece first = source.pieces.front();
  Piece before = source.closed ? source.pieces.back() : Piece();
  for (std::size_t i = 0; i < count; ++i) {
    const Piece given = source.pieces[i];
    const Piece* after = i + 1 < count ? &source.pieces[i + 1] : source.closed ? &first : nullptr;
    const Piece piece = straightenedIfFlat(given, flatTol, reach, std::abs(distance),
                                           i > 0 || source.closed ? &before : nullptr, after);
    before = given;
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
  source.pieces.resize(out.size);
  largestGap = widestGap(source);
  return source;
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
