#include "api/offset/PolylineOffset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "api/offset/OffsetFrame.h"
#include "api/offset/SourceProximity.h"

namespace offset {
namespace {

// Segments shorter than this in both coordinates are dropped from the source.
constexpr double kShortestSourceSegment = 0.01;
// Long sources also lose vertices this close to the chord of their neighbours.
constexpr double kChordTolerance = 1e-4;
constexpr std::size_t kChordTestAbove = 200;
// Arcs that stray less than this from their chords are straight: the chord tolerance of long sources.
constexpr double kFlatSagitta = 1e-4;
// The distance of an ordinary offset in the frame, where the limits follow the distance.
constexpr double kUnitDistance = kFrameSize / kDistanceSpan;
// Parts may come this much nearer to the source than the distance before they count as overshooting,
constexpr double kNearnessSlack = 1e-3;
// and at least this many roundings of the distance: at a distance so far beyond the outline's size that its rounding
// exceeds the slack above, every piece measures as far as every other, and nearer only by rounding. This is more
// than the rounding that tells the source's pieces apart by their boxes, so that they still are.
constexpr double kNearnessRoundings = 256.0;
// A gap segment longer than this in a result is a joint that failed.
constexpr double kLongestGap = 0.015;
// Result ends within this of each other meet.
constexpr double kTouching = 1e-6;
// The longest distance in the frame whose squares, and those of the offset's coordinates, stay well within doubles.
constexpr double kLargestFrameDistance = 1e150;
// Result arcs wider than this are handed back in two halves.
constexpr double kWidestArc = std::numbers::pi;

bool isFinite(const ZqGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool isFinite(const Piece& piece) {
  if (!isFinite(piece.start) || !isFinite(piece.end)) return false;
  return !piece.isArc() || (isFinite(piece.centre) && std::isfinite(piece.radius) && std::isfinite(piece.sweep) &&
                            std::isfinite(piece.startAngle));
}

// Whether `point` touches another open result: two open parts that meet should have been one. A loop may be touched:
// the tail of an open outline's offset leaves its loop where they cross.
bool touchesAnother(const std::vector<Outline>& results, std::size_t own, const ZqGePoint2d& point) {
  for (std::size_t other = 0; other < results.size(); ++other) {
    if (other == own || results[other].closed) continue;
    for (const Piece& piece : results[other].pieces)
      if (piece.distanceTo(point) < kTouching) return true;
  }
  return false;
}

// The results hold together: a closed source gives closed chains, open chains stand apart from each other, no wide
// gap survives.
bool isSound(const std::vector<Outline>& results, bool closedSource) {
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Outline& result = results[i];
    if (closedSource && !result.closed) return false;
    for (const Piece& piece : result.pieces)
      if (piece.isGap && piece.length() > kLongestGap) return false;
    if (!result.closed && (touchesAnother(results, i, result.pieces.front().start) ||
                           touchesAnother(results, i, result.pieces.back().end)))
      return false;
  }
  return true;
}

// Arcs of more than a half turn are split in two, so that every piece has distinct ends and a moderate bulge.
void splitWideArcs(Outline& chain) {
  const auto isWide = [](const Piece& piece) { return piece.isArc() && std::abs(piece.sweep) > kWidestArc; };
  if (std::none_of(chain.pieces.begin(), chain.pieces.end(), isWide)) return;
  std::vector<Piece> pieces;
  pieces.reserve(chain.pieces.size() + 2);
  for (const Piece& piece : chain.pieces) {
    if (isWide(piece)) {
      const double half = 0.5 * piece.endParam();
      pieces.push_back(piece.between(0.0, half));
      pieces.push_back(piece.between(half, piece.endParam()));
    } else {
      pieces.push_back(piece);
    }
  }
  chain.pieces = std::move(pieces);
}

// The share of the merging's tolerances that `distance` allows. A dropped vertex or a straightened arc turns the
// chord that replaces it a little, and the offset carries that turn as far as the distance reaches: beyond an
// ordinary distance the tolerances shrink with it, so that the turn moves the result no more than it would at an
// ordinary distance.
double mergingShare(double distance) { return std::min(1.0, kUnitDistance / std::abs(distance)); }

// The offset of a source in its frame, where the limits above are set. The source is let go once it is cleaned.
OffsetStatus offsetInFrame(Outline source, double distance, const ZqGePoint2d& sidePoint, bool flip, double rounding,
                           double sideReach, std::vector<Outline>& results) {
  double largestGap = 0.0;
  const double share = mergingShare(distance);
  const double chordTolerance = source.pieces.size() > kChordTestAbove ? kChordTolerance * share : -1.0;
  // Within an ordinary distance the sagitta alone tells a flat arc; beyond it the chord's turn is carried farther.
  const double beyondOrdinary = std::max(0.0, std::abs(distance) - kUnitDistance);
  const Outline cleaned = mergeStraightRuns(mergeSegments(source, kShortestSourceSegment, chordTolerance,
                                                          kFlatSagitta * share, beyondOrdinary, distance, largestGap));
  std::vector<Piece>().swap(source.pieces);
  if (cleaned.pieces.empty()) return kOffsetBadPiece;
  int side = sideOfPoint(cleaned, sidePoint, sideReach);
  if (side == 0) return kOffsetBadPiece;
  if (flip) side = -side;

  const double delta = distance * side;
  OffsetPieces offsets = offsetEachPiece(cleaned, delta);
  removeSwallowedArcs(cleaned, offsets, distance);
  if (offsets.pieces.empty()) return kOffsetBadPiece;
  const bool allSurvived = offsets.pieces.size() == cleaned.pieces.size();

  // Every phase asks for nearness within the distance or less.
  const SourceProximity proximity(cleaned, std::abs(distance));
  JoinedChain joined = joinNeighbours(cleaned, std::move(offsets), delta, rounding, proximity);
  if (joined.outline.pieces.empty()) return kOffsetEmpty;

  CutSettings settings;
  settings.delta = delta;
  settings.rounding = rounding;
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  settings.nearest =
      std::abs(distance) - std::max(kNearnessSlack, kNearnessRoundings * kEpsilon * std::abs(distance)) - largestGap;
  settings.wholeOffset = allSurvived && !joined.hasGapLines;
  settings.keepUncrossedWhole = !cleaned.closed && settings.wholeOffset;
  settings.cutAtSourceBand = !cleaned.closed;
  settings.keepSide = cleaned.closed;
  std::vector<Outline> chains = cutAndChain(cleaned, std::move(joined.outline), settings, proximity);
  if (!isSound(chains, cleaned.closed)) return kOffsetJoinFailed;
  for (Outline& chain : chains) splitWideArcs(chain);
  results = std::move(chains);
  return kOffsetOk;
}

}  // namespace

OffsetStatus offsetOutline(Outline source, double distance, const ZqGePoint2d& sidePoint, bool flip,
                           std::vector<Outline>& results) {
  results.clear();
  if (source.pieces.empty() || !std::isfinite(distance) || !isFinite(sidePoint) ||
      !std::all_of(source.pieces.begin(), source.pieces.end(), [](const Piece& piece) { return isFinite(piece); }))
    return kOffsetBadPiece;
  const Frame frame(source, distance);
  // An outline so small that no double scales it to the frame's size (its coordinates below the smallest normal
  // double) has no offset that its limits could tell.
  if (!std::isfinite(frame.scale())) return kOffsetBadPiece;
  // The phases square lengths as long as the distance in the frame; a distance so many times the outline's size that
  // those squares overflow leaves no offset that they could tell.
  if (!(std::abs(distance) * frame.scale() < kLargestFrameDistance)) return kOffsetBadPiece;
  // A distance within the rounding of the coordinates cannot be told from none: the offset is the source as it lies,
  // which keeps that distance, rather than what the phases make of an outline that crosses its own offset everywhere.
  if (std::abs(distance) * frame.scale() <= frame.rounding()) {
    if (std::none_of(source.pieces.begin(), source.pieces.end(),
                     [](const Piece& piece) { return piece.length() > 0.0; }))
      return kOffsetBadPiece;
    splitWideArcs(source);
    results.push_back(std::move(source));
    return kOffsetOk;
  }
  std::vector<Outline> local;
  const OffsetStatus status = offsetInFrame(frame.toLocal(std::move(source)), distance * frame.scale(),
                                            frame.toLocal(sidePoint), flip, frame.rounding(), frame.sideReach(), local);
  if (status != kOffsetOk) return status;
  // Each chain is moved back where it lay in place: the results need no second copy of their pieces.
  for (Outline& chain : local)
    for (Piece& piece : chain.pieces) frame.moveToWorld(piece);
  results = std::move(local);
  return kOffsetOk;
}

}  // namespace offset
