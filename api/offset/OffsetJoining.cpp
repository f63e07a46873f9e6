// Joining the offset pieces: each joint is trimmed to the crossing of its two pieces, bridged by an arc about the
// corner when the pieces part, or left open for a gap segment; the cutting that follows removes what overshoots.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "api/offset/OffsetPhases.h"
#include "api/offset/SourceProximity.h"
#include "foundation/values/GkGeAngles.h"

namespace offset {
namespace {

// Offset ends this close already meet: the source joint was smooth.
constexpr double kMeetingJoint = 1e-9;
// Ends within this (per coordinate) need no gap segment between them.
constexpr double kGapTolerance = 1e-6;
// Carriers that agree within this are one carrier.
constexpr double kSameCarrier = 1e-9;
constexpr double kShortSegment = 1e-6;
constexpr double kCollinearDot = 1e-6;
// A bridge turns by at most a half turn; anything wider would wrap round the corner.
constexpr double kMaxBridgeSweep = std::numbers::pi + 1e-9;
// A bridge must end on the next piece's start within this.
constexpr double kBridgeEndSlack = 1e-6;
// A direct join across vanished pieces must keep this much less than the distance from the corners it skips.
constexpr double kCornerClearance = 1e-3;
// Points tested along each stretch by which a mitre lengthens a piece.
constexpr int kExtensionSamples = 8;
// Directions this close to opposite make a reversal.
constexpr double kReversalSine = 1e-9;
// A mitre that lengthens both pieces by more than this many distances turns by nearly a half turn (within 0.12
// degrees). Where a short segment of the source was dropped between the two pieces, its ends part their corners and
// the turn is the dropping's own: it tilts them by up to its length over theirs, and a mitre a million distances out
// carries that far off both. Such a corner is bridged as a reversal is, where the ends part by up to this many
// distances.
constexpr double kFarthestMitre = 1e3;
constexpr double kPartedCorners = 1e-3;
// A trim that would leave less than this of a piece makes it vanish.
constexpr double kVanishingRest = 1e-9;

// Two pieces on one carrier. Two segments that run on along one line in the same direction have their ends moved
// to the midpoint of the gap between them, as a trim would.
bool sameCarrier(Piece& a, Piece& b) {
  if (a.isArc() || b.isArc()) {
    return a.isArc() && b.isArc() && std::abs(a.centre.x - b.centre.x) <= kSameCarrier &&
           std::abs(a.centre.y - b.centre.y) <= kSameCarrier && std::abs(a.radius - b.radius) <= kSameCarrier;
  }
  const ZqGeVector2d u = a.end - a.start;
  const ZqGeVector2d v = b.end - b.start;
  if (u.length() <= kShortSegment || v.length() <= kShortSegment) return true;
  if (std::abs(unit(u).dotProduct(unit(v)) - 1.0) > kCollinearDot) return false;
  // Parallel segments side by side are on two carriers.
  if (std::abs(cross(unit(u), b.start - a.start)) > kShortSegment) return false;
  if (distance(a.end, b.start) > kShortSegment) {
    const ZqGePoint2d middle = a.end + (b.start - a.end) * 0.5;
    a.end = middle;
    b.start = middle;
  }
  return true;
}

// The angle parameter `t` moved by whole turns to lie nearest `target`. Within this of the target no whole turn is
// nearer, whatever the rounding of the division: most angles need none.
constexpr double kWithinHalfTurn = 3.0;
double nearestTurn(double t, double target) {
  if (std::abs(target - t) < kWithinHalfTurn) return t;
  return t + kTwoPi * std::round((target - t) / kTwoPi);
}

// The parameter on `prev` of `ownStart`, where its own offset starts, or 0 where that lies at or before prev's start
// (the joint before shortened prev). Along an arc, a start less than a half turn ahead is told without an angle.
double ownStartAhead(const Piece& prev, const ZqGePoint2d& ownStart) {
  if (prev.isArc() && !(prev.turn() * cross(prev.start - prev.centre, ownStart - prev.centre) > 0.0)) return 0.0;
  double t = prev.carrierParamOf(ownStart);
  if (prev.isArc()) t = nearestTurn(t, 0.0);
  return std::max(0.0, t);
}

// Whether a lies nearer to p than b does. Squared distances order the points as the distances do wherever they are
// finite; beyond, the distances are measured.
bool isNearerTo(const ZqGePoint2d& p, const ZqGePoint2d& a, const ZqGePoint2d& b) {
  const ZqGeVector2d toA = a - p;
  const ZqGeVector2d toB = b - p;
  const double squaredA = toA.dotProduct(toA);
  const double squaredB = toB.dotProduct(toB);
  if (std::isfinite(squaredA) && std::isfinite(squaredB)) return squaredA < squaredB;
  return distance(p, a) < distance(p, b);
}

// The directions of the source segments that the two pieces of a joint are offsets of; zero for an arc.
struct JointDirections {
  ZqGeVector2d prev;
  ZqGeVector2d next;
};

struct Trim {
  bool found = false;
  double prevEnd = 0.0;
  double nextStart = 0.0;
  ZqGePoint2d point;
  bool prevVanishes = false;
  bool nextVanishes = false;
};

// The parameter span of `piece` that covers `length`.
double paramSpan(const Piece& piece, double length) {
  const double pieceLength = piece.length();
  return pieceLength > 0.0 ? length * piece.endParam() / pieceLength : 0.0;
}

// Where the carriers of prev and next cross nearest to prev's end, as parameters on both. A trim that leaves no more
// than kVanishingRest or `rounding` (a length) of a piece makes it vanish: which way a crossing at an end falls is up
// to rounding. `prevOwnStart` is where prev's own offset starts: a crossing before it leaves nothing of that offset,
// even where the joint before lengthened prev (a mitre) past it. A segment's carrier is that of its own offset, from
// `prevOwnStart`: a far mitre at its start carries the rounding of its reach, which a crossing near its end would
// turn into a tilt of the next piece, and a far mitre of that piece would carry the tilt far off its carrier. For the
// same reason each segment's line runs along its source's direction (`directions`), which the rounding of its ends
// turns where the distance sets them far out for their length.
Trim findTrim(const Piece& prev, const Piece& next, double rounding, const ZqGePoint2d& prevOwnStart,
              const JointDirections& directions) {
  Trim trim;
  const double rest = std::max(kVanishingRest, rounding);
  const Piece ownLine = prev.isArc() ? Piece() : Piece::line(prevOwnStart, prev.end);
  const Piece& prevCarrier = prev.isArc() ? prev : ownLine;
  const CarrierCrossings crossings = crossCarriersAlong(prevCarrier, directions.prev, next, directions.next, rounding);
  // A carrier that only touches a circle gives no corner to trim to: such a joint is bridged instead.
  const bool touchesOnly = crossings.count == 1 && (prev.isArc() || next.isArc());
  if (crossings.count == 0 || touchesOnly) return trim;
  trim.point = crossings.points[0];
  if (crossings.count == 2 && isNearerTo(prev.end, crossings.points[1], trim.point)) trim.point = crossings.points[1];
  double t1 = prev.carrierParamOf(trim.point);
  double t2 = next.carrierParamOf(trim.point);
  if (prev.isArc()) t1 = nearestTurn(t1, prev.endParam());
  if (next.isArc()) t2 = nearestTurn(t2, 0.0);
  const double e2 = next.endParam();
  const double prevLeast = ownStartAhead(prev, prevOwnStart) + paramSpan(prev, rest);
  const double nextMost = e2 - paramSpan(next, rest);
  if (t1 > prevLeast && t2 < nextMost) {
    // A trimmed arc of more than a whole turn has wrapped round: that is no crossing.
    if ((prev.isArc() && t1 > kTwoPi) || (next.isArc() && e2 - t2 > kTwoPi)) return trim;
  } else {
    trim.prevVanishes = t1 <= prevLeast;
    trim.nextVanishes = t2 >= nextMost;
  }
  trim.found = true;
  trim.prevEnd = t1;
  trim.nextStart = t2;
  return trim;
}

void applyTrim(const Trim& trim, Piece& prev, Piece& next) {
  prev.keepBetween(0.0, trim.prevEnd, prev.start, trim.point);
  next.keepBetween(trim.nextStart, next.endParam(), trim.point, next.end);
}

// The arc of radius |delta| about the corner behind prev's end, from prev's end to next's start, which must lie within
// `endSlack` of its circle.
std::optional<Piece> bridgeReversal(const Piece& prev, const Piece& next, double delta,
                                    double endSlack = kBridgeEndSlack) {
  const ZqGePoint2d centre = prev.end - leftOf(prev.endTangent()) * delta;
  const double radius = std::abs(delta);
  if (!(std::abs(distance(next.start, centre) - radius) < endSlack)) return std::nullopt;
  const double turn = delta > 0.0 ? -1.0 : 1.0;
  const double startAngle = std::atan2(prev.end.y - centre.y, prev.end.x - centre.x);
  Piece bridge = Piece::arc(centre, radius, startAngle, turn);
  const double sweep = bridge.carrierParamOf(next.start);
  if (sweep > kMaxBridgeSweep) return std::nullopt;
  bridge = Piece::arc(centre, radius, startAngle, turn * sweep);
  bridge.start = prev.end;
  bridge.end = next.start;
  return bridge;
}

// A corner of the source that a join skips, with the directions of travel into and out of it.
struct Corner {
  ZqGePoint2d vertex;
  ZqGeVector2d in;
  ZqGeVector2d out;

  // The offset side lies outside the turn: the offset of the corner needs an arc. A reversal is convex, whichever
  // way rounding tilts it.
  bool isConvex(double delta) const {
    const double turn = cross(in, out);
    return turn * delta < 0.0 || (std::abs(turn) <= kReversalSine && in.dotProduct(out) < 0.0);
  }

  Piece arcAbout(double delta) const {
    const ZqGeVector2d from = leftOf(in) * delta;
    const double angle = std::atan2(std::abs(cross(in, out)), in.dotProduct(out));
    Piece arc = Piece::arc(vertex, std::abs(delta), std::atan2(from.y, from.x), delta > 0.0 ? -angle : angle);
    arc.start = vertex + from;
    arc.end = vertex + leftOf(out) * delta;
    return arc;
  }
};

// The corners of the source between source pieces `from` and `to` (exclusive), whose pieces vanished. Where the
// two are one piece, the only survivor of a closed outline, its join runs all the way round: every corner counts.
std::vector<Corner> skippedCorners(const Outline& source, int from, int to) {
  std::vector<Corner> corners;
  const int count = static_cast<int>(source.pieces.size());
  int k = from;
  do {
    const Piece& into = source.pieces[k];
    const Piece& outOf = source.pieces[(k + 1) % count];
    corners.push_back({into.end, into.endTangent(), outOf.startTangent()});
    k = (k + 1) % count;
  } while (k != to);
  return corners;
}

// The join of prev and next across source pieces that vanished. Where the skipped corners include a convex one, the
// offset runs round it at the distance: both pieces stay as they are and each convex corner gets its arc, which the
// cutting trims (a direct join would cut across the region that the rounds enclose). Otherwise every turn skipped
// bends towards the offset side, and the direct join is taken when it shortens both pieces. One that lengthens both
// crosses on the far side of turns that add up to more than a half turn, where no offset of them reaches (a mitre
// there would run as far as the two nearly parallel lines meet); both then stay, and the gap is closed.
void joinAcrossVanished(Piece& prev, Piece& next, const std::vector<Corner>& corners, double delta, double rounding,
                        const ZqGePoint2d& prevOwnStart, const JointDirections& directions,
                        std::vector<Piece>& inserted) {
  const bool anyConvex =
      std::any_of(corners.begin(), corners.end(), [&](const Corner& corner) { return corner.isConvex(delta); });
  if (anyConvex) {
    for (const Corner& corner : corners)
      if (corner.isConvex(delta)) inserted.push_back(corner.arcAbout(delta));
    return;
  }
  // A lone survivor is not trimmed against itself: the gap closes it.
  if (&prev == &next) return;
  Piece joinedPrev = prev;
  Piece joinedNext = next;
  if (!prev.isArc() && !next.isArc() && sameCarrier(joinedPrev, joinedNext)) {
    prev = joinedPrev;
    next = joinedNext;
    return;
  }
  const Trim trim = findTrim(prev, next, rounding, prevOwnStart, directions);
  if (!trim.found || trim.prevVanishes || trim.nextVanishes) return;
  const bool shortensBoth = trim.prevEnd < prev.endParam() && trim.nextStart > 0.0;
  if (shortensBoth) applyTrim(trim, prev, next);
}

// Whether the stretch of the arc `carrier` from parameter a, at point `from`, to b, at point `to`, keeps the offset
// distance from the source at kExtensionSamples equal steps along it.
bool stretchKeepsClear(const Piece& carrier, double a, double b, const ZqGePoint2d& from, const ZqGePoint2d& to,
                       const SourceProximity& proximity, double reach) {
  if (!(b > a)) return true;
  // The stretch lies on the carrier of the offset of source piece `carrier.origin`, at the distance from it.
  return !proximity.isNearerAlong(carrier.between(a, b, from, to), kExtensionSamples, reach, carrier.origin);
}

// A trim that lengthens a piece mitres the corner. Along a segment the mitre stays, whatever it reaches: the cutting
// trims it. An arc's carrier bends, so a mitre along it may swing back towards the source between the points that
// the cutting tests; such a mitre must keep the distance from the whole source, or the corner is rounded. The
// stretch along next starts at the trim point, which needs no angle.
bool mitreKeepsClear(const Trim& trim, const Piece& prev, const Piece& next, const SourceProximity& proximity,
                     double reach) {
  return (!prev.isArc() ||
          stretchKeepsClear(prev, prev.endParam(), trim.prevEnd, prev.end, trim.point, proximity, reach)) &&
         (!next.isArc() || stretchKeepsClear(next, trim.nextStart, 0.0, trim.point, next.start, proximity, reach));
}

// The join of two pieces that were neighbours in the source, where the source piece of prev ends at `sourceEnd` and
// that of next starts at `sourceStart`.
void joinNeighbourPair(Piece& prev, Piece& next, const SourceProximity& proximity, double delta, double rounding,
                       const ZqGePoint2d& sourceEnd, const ZqGePoint2d& sourceStart, const ZqGePoint2d& prevOwnStart,
                       const JointDirections& directions, std::vector<Piece>& inserted) {
  if (distance(prev.end, next.start) <= std::max(kMeetingJoint, rounding)) return;
  if (sameCarrier(prev, next)) return;
  const Trim trim = findTrim(prev, next, rounding, prevOwnStart, directions);
  if (trim.found && (trim.prevVanishes || trim.nextVanishes)) {
    // A piece that would vanish stays whole: the gap segment and the cutting take care of it.
    return;
  }
  if (trim.found && mitreKeepsClear(trim, prev, next, proximity, std::abs(delta) - kCornerClearance)) {
    const double farthest = kFarthestMitre * std::abs(delta);
    const bool partedReversal = trim.prevEnd > prev.endParam() && trim.nextStart < 0.0 &&
                                !withinPerCoordinate(sourceEnd, sourceStart, rounding) &&
                                distance(trim.point, prev.end) > farthest &&
                                distance(trim.point, next.start) > farthest;
    const double parted = partedReversal ? distance(sourceEnd, sourceStart) : 0.0;
    if (partedReversal && parted <= kPartedCorners * std::abs(delta)) {
      if (std::optional<Piece> bridge = bridgeReversal(prev, next, delta, std::max(kBridgeEndSlack, 2.0 * parted))) {
        inserted.push_back(*bridge);
        return;
      }
    }
    applyTrim(trim, prev, next);
    return;
  }
  if (std::optional<Piece> bridge = bridgeReversal(prev, next, delta)) inserted.push_back(*bridge);
}

// Appends `piece` to `chain`, first closing any gap from the chain's end with a segment.
void appendClosingGap(std::vector<Piece>& chain, const Piece& piece, bool& hasGapLines) {
  if (!chain.empty() && !withinPerCoordinate(chain.back().end, piece.start, kGapTolerance)) {
    Piece gap = Piece::line(chain.back().end, piece.start);
    gap.isGap = true;
    chain.push_back(gap);
    hasGapLines = true;
  }
  chain.push_back(piece);
}

}  // namespace

JoinedChain joinNeighbours(const Outline& source, OffsetPieces offsets, double delta, double rounding,
                           const SourceProximity& proximity) {
  std::vector<Piece>& pieces = offsets.pieces;
  const int count = static_cast<int>(pieces.size());
  const int sourceCount = static_cast<int>(source.pieces.size());
  // What the joints insert, in the order of the joints: joint i inserts, after its first piece, those up to
  // insertedEnd[i].
  std::vector<Piece> inserted;
  // A closed source's offset has as many joints as pieces: a lone survivor joins its own end to its start.
  const int joints = source.closed ? count : count - 1;
  std::vector<std::size_t> insertedEnd(static_cast<std::size_t>(std::max(count, 0)), 0);
  // Where each piece's own offset starts, before the joint ahead of it moves its start.
  ZqGePoint2d prevOwnStart = count > 0 ? pieces[0].start : ZqGePoint2d();
  const auto directionOf = [&](int k) {
    const Piece& own = source.pieces[offsets.sourceIndex[k]];
    return own.isArc() ? ZqGeVector2d(0.0, 0.0) : own.end - own.start;
  };
  for (int i = 0; i < joints; ++i) {
    const int j = (i + 1) % count;
    Piece& prev = pieces[i];
    Piece& next = pieces[j];
    const ZqGePoint2d nextOwnStart = next.start;
    const int from = offsets.sourceIndex[i];
    const int to = offsets.sourceIndex[j];
    const JointDirections directions{directionOf(i), directionOf(j)};
    if ((from + 1) % sourceCount == to)
      joinNeighbourPair(prev, next, proximity, delta, rounding, source.pieces[from].end, source.pieces[to].start,
                        prevOwnStart, directions, inserted);
    else
      joinAcrossVanished(prev, next, skippedCorners(source, from, to), delta, rounding, prevOwnStart, directions,
                         inserted);
    insertedEnd[i] = inserted.size();
    prevOwnStart = nextOwnStart;
  }
  for (int i = std::max(joints, 0); i < count; ++i) insertedEnd[i] = inserted.size();

  JoinedChain joined;
  joined.outline.closed = source.closed;
  std::vector<Piece>& chain = joined.outline.pieces;
  // Where every joint was closed by trimming alone, the pieces are the chain as they stand.
  const auto meetsNext = [&](int i) { return withinPerCoordinate(pieces[i].end, pieces[i + 1].start, kGapTolerance); };
  bool trimmedOnly = inserted.empty();
  for (int i = 0; trimmedOnly && i + 1 < count; ++i) trimmedOnly = meetsNext(i);
  if (trimmedOnly) {
    chain = std::move(pieces);
  } else {
    chain.reserve(2 * static_cast<std::size_t>(count));
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
      appendClosingGap(chain, pieces[i], joined.hasGapLines);
      for (; next < insertedEnd[i]; ++next) appendClosingGap(chain, inserted[next], joined.hasGapLines);
    }
  }
  if (source.closed && !chain.empty() && !withinPerCoordinate(chain.back().end, chain.front().start, kGapTolerance)) {
    Piece gap = Piece::line(chain.back().end, chain.front().start);
    gap.isGap = true;
    chain.push_back(gap);
    joined.hasGapLines = true;
  }
  return joined;
}

}  // namespace offset
