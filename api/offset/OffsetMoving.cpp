// Moving every piece of the source by the distance, and dropping the offset pieces that vanished or were swallowed
// by a neighbour's band.
#include <algorithm>
#include <cmath>
#include <vector>

#include "api/offset/OffsetPhases.h"

namespace offset {
namespace {

// Offset pieces no longer than this have vanished.
constexpr double kVanishedLength = 1e-6;
// An arc lies inside a band when the band's two distances add up to its width within this.
constexpr double kBandWidthSlack = 1e-10;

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
    if (kept != i) {
      offsets.pieces[kept] = offsets.pieces[i];
      offsets.sourceIndex[kept] = offsets.sourceIndex[i];
    }
    ++kept;
  }
  offsets.pieces.resize(kept);
  offsets.sourceIndex.resize(kept);
}

}  // namespace

OffsetPieces offsetEachPiece(const Outline& source, double delta) {
  OffsetPieces out;
  out.pieces.reserve(source.pieces.size());
  out.sourceIndex.reserve(source.pieces.size());
  for (std::size_t i = 0; i < source.pieces.size(); ++i) {
    // Moved where it is kept, from the source: a piece made elsewhere and copied in, or read just after it was
    // copied, would wait on the stores that made it.
    const Piece& own = source.pieces[i];
    Piece& moved = out.pieces.emplace_back(own);
    moved.takeOffsetOf(own, delta);
    moved.isGap = false;
    moved.origin = static_cast<int>(i);
    // An arc offset onto or past its centre has turned inside out.
    if (moved.isArc() && !(moved.radius > 0.0)) {
      out.pieces.pop_back();
      continue;
    }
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
