#pragma once

// The phases of the polyline offset, in the order that PolylineOffset.cpp runs them, each in a file of its own:
// OffsetCleaning, OffsetSide, OffsetMoving, OffsetJoining and OffsetCutting. Each works on outlines of pieces held
// by value.

#include <KvGe/ZqGePoint2d.h>

#include <cstddef>
#include <vector>

#include "api/offset/OffsetPiece.h"

namespace offset {

/// A chain of pieces, each starting where the one before ends (up to the gaps that the phases say), closed when the
/// last piece returns to the first.
class SourceProximity;

struct Outline {
  std::vector<Piece> pieces;
  bool closed = false;
};

// Cleaning: what the source loses before it is offset.

/// The source without segments shorter than `pointTol` in both coordinates and with runs of segments of the same
/// direction merged into one where the merged chord's turn from its ends' segments, carried like a flat arc's, strays
/// less than `flatTol`; with `chordTol` > 0, also without vertices closer than that to the chord of their
/// neighbours; arcs that stray less than `flatTol` from their chords, and whose chords turn from them by so little
/// that the turn carried as far as `reach` (the distance beyond an ordinary one), and on along the mitres that
/// offsetting by `distance` makes at the arc's corners, strays less than that too, become segments. `largestGap`
/// receives the widest gap that dropping segments left between pieces.
Outline mergeSegments(const Outline& source, double pointTol, double chordTol, double flatTol, double reach,
                      double distance, double& largestGap);
/// The source with consecutive segments that run on in the same direction merged, in the source's storage.
Outline mergeStraightRuns(Outline source);

// Side: which side of the source a point lies on.

/// The side of the source on which `sidePoint` lies: +1 for the left of its direction of travel (or on it), -1 for
/// the right; 0 when no piece lies within `reach` of the point.
int sideOfPoint(const Outline& source, const ZqGePoint2d& sidePoint, double reach);
/// The number of times a closed source winds about `p` counter-clockwise (`p` off the source).
int windingAbout(const Outline& source, const ZqGePoint2d& p);
/// The same windings as windingAbout, for many points about one closed source: the source's pieces are listed by
/// bands of height, and a point asks only those whose heights span its own. The source must outlive the index.
class WindingIndex {
 public:
  explicit WindingIndex(const Outline& source);
  int about(const ZqGePoint2d& p) const;
  /// How many pieces the points asked so far have weighed, for judging the work that they take.
  std::size_t weighed() const { return weighed_; }

 private:
  std::size_t bandOf(double y) const;

  const Outline* source_;
  double lowest_ = 0.0;
  double height_ = 0.0;
  std::size_t bands_ = 1;
  /// The pieces listed in each band: those of band b from firsts_[b] to firsts_[b + 1] in listed_.
  std::vector<std::size_t> firsts_;
  std::vector<std::size_t> listed_;
  /// The pieces whose heights are not finite, asked for every point.
  std::vector<std::size_t> everywhere_;
  mutable std::size_t weighed_ = 0;
};
/// The reach of a side point: farther than this from every piece it is too far to tell a side.
constexpr double kSideReach = 100000.0;

// Moving: every piece moved, the vanished ones dropped, and for each survivor the source piece it came from.

struct OffsetPieces {
  std::vector<Piece> pieces;
  /// For each offset piece, the index of its source piece.
  std::vector<int> sourceIndex;
};
/// Each piece of `source` moved by `delta` to its left; arcs that reach or pass their centre are left out.
OffsetPieces offsetEachPiece(const Outline& source, double delta);
/// Drops offset pieces that shrank to nothing, and small offset arcs that lie inside a neighbour's offset band.
void removeSwallowedArcs(const Outline& source, OffsetPieces& offsets, double distance);

// Joining: neighbours trimmed to each other, reversals bridged, and the remaining gaps closed by segments.

struct JoinedChain {
  Outline outline;
  /// True when a joint could not be closed by trimming or bridging and a gap segment was inserted instead.
  bool hasGapLines = false;
};
/// `proximity` indexes `source` for reaches up to |delta|.
JoinedChain joinNeighbours(const Outline& source, OffsetPieces offsets, double delta, double rounding,
                           const SourceProximity& proximity);

// Cutting: the joined chain is cut where it crosses itself (and, for open sources, where it crosses what lies
// nearer than the distance), the parts that come too close to the source are dropped and the rest is chained.

struct CutSettings {
  double delta = 0.0;
  /// Points nearer than this to the source condemn their part.
  double nearest = 0.0;
  /// Also cut at the circles about the source's vertices and at the offset to the other side, so that the tails of
  /// an open chain part where they come too near the source.
  bool cutAtSourceBand = false;
  /// Keep the chain whole when it does not cross itself, without testing its distance.
  bool keepUncrossedWhole = false;
  /// Every source piece has its offset in the chain and no gap was closed: where such a chain of a closed source does
  /// not cross itself, it keeps the distance wherever its pieces' middles do.
  bool wholeOffset = false;
  /// The rounding that the coordinates may carry (a length).
  double rounding = 0.0;
  /// Drop the parts that lie on the other side of the source than `delta` asks: an inward offset of a closed outline
  /// lies inside it, an outward one outside.
  bool keepSide = false;
};
/// `proximity` indexes `source` for reaches up to `settings.nearest`. A chain that crosses itself too often to be
/// sorted out in bounded work gives none.
std::vector<Outline> cutAndChain(const Outline& source, Outline joined, const CutSettings& settings,
                                 const SourceProximity& proximity);

}  // namespace offset
