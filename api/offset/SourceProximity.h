#pragma once

// Whether points lie nearer than a reach to an outline, answered through a grid of cells each listing the pieces
// that come within the largest reach of it, so that a query looks at a few pieces rather than all of them. Where the
// reach spans much of the outline, every cell lists most pieces; a query that would look at that many descends boxes
// of runs of consecutive pieces instead, and passes over each run that lies beyond its reach. One index serves every
// phase of an offset, each asking with its own reach.

#include <KvGe/ZqGePoint2d.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "api/offset/OffsetPhases.h"

namespace offset {

class SourceProximity {
 public:
  /// Indexes `source`, which must outlive this object, for the queries of any reach up to `largestReach`; a largest
  /// reach that is not positive makes every answer false, and so does a query's reach that is not positive.
  SourceProximity(const Outline& source, double largestReach);

  /// True when some piece of the source lies nearer than `reach` to `p`. Source piece `keepsDistance`, if any, is
  /// known to lie farther than the reach from `p` (it lies on the carrier of its offset) and is not measured.
  bool isNearer(const ZqGePoint2d& p, double reach, int keepsDistance = -1) const;
  /// True when some piece of the source lies nearer than `reach` to one of `points`: the answer of asking for each
  /// point, with the pieces near them all looked up once; `keepsDistance` as for one point.
  bool isNearer(std::span<const ZqGePoint2d> points, double reach, int keepsDistance = -1) const;
  /// True when one of `count` points at equal steps along `arc` after its start, the last at its end, lies nearer
  /// than `reach` to a source piece other than `keepsDistance`: the answer of isNearer about those points, each the
  /// one before turned about the centre by the step. A source piece that the whole arc plainly keeps the reach from
  /// is passed over without them, and they are made only where one is not.
  bool isNearerAlong(const Piece& arc, int count, double reach, int keepsDistance) const;
  /// True when some point of `piece` lies nearer than `reach` to the source; the source piece that it is the offset
  /// of is taken to keep the distance.
  bool isNearer(const Piece& piece, double reach) const;

  /// The source pieces that may come nearer than `reach` to some point of `piece` or of a stretch cut from it, by
  /// their indices in order: asking only these about such a stretch, or a point of it, gives the answers that the
  /// whole index gives. Many stretches cut from one piece ask these once gathered rather than the cells or the runs.
  std::vector<int> gatherNear(const Piece& piece, double reach) const;
  /// Those of `candidates` that may come nearer than `reach` to `stretch` or to its points, into `narrowed`: these
  /// give the same answers about them.
  void narrowTo(const Piece& stretch, double reach, std::span<const int> candidates, std::vector<int>& narrowed) const;
  /// The answers of the queries above, where `candidates` holds what gatherNear gives for the piece that `p` or
  /// `piece` lies on, with the same `reach`.
  bool isNearerAmong(std::span<const int> candidates, const ZqGePoint2d& p, double reach, int keepsDistance) const;
  bool isNearerAmong(std::span<const int> candidates, const Piece& piece, double reach) const;

  /// How many source pieces the queries so far have weighed (each listing in the cells that a query looks at, each
  /// piece of a run that a query descends to, and each candidate that a query among candidates is given), for judging
  /// the work that queries take.
  std::size_t weighed() const { return weighed_; }

 private:
  int cellsAlong(double extent) const;
  // Whether a box meets the grid: one that does not lies farther than the reach from every source piece.
  inline bool gridMeets(const Box& box) const;
  // Whether source piece `index` comes nearer than `reach` to `piece` (never the piece it is the offset of), where
  // `box` is the piece's box, `limit` bounds the distance to the source piece's box worth measuring, and `magnitude`
  // is that of the box's coordinates.
  [[gnu::always_inline]] inline bool sourcePieceComesWithin(const Piece& piece, const Box& box, double limit,
                                                            double magnitude, double reach, int index) const;
  inline int cellOf(double value, double from, int cells) const;
  // The reach and the slack that rounding in the boxes asks for at `p`.
  double limitAt(const ZqGePoint2d& p, double reach) const;
  // Whether source piece `index` lies nearer than the reach to `p`, where `limit` (the reach and a little) bounds the
  // distance from `p` to the source's box that is worth measuring. Inlined into the queries, which ask it for every
  // point and piece they look at.
  inline bool pieceIsNearer(int index, const ZqGePoint2d& p, double reach, double limit) const;
  // The columns c0 to c1 and rows r0 to r1 of the cells that a box covers.
  struct CellRange {
    int c0, c1, r0, r1;
  };
  inline CellRange cellsCovering(const Box& box) const;
  static double cellsIn(const CellRange& range) { return (range.c1 - range.c0 + 1.0) * (range.r1 - range.r0 + 1.0); }
  static std::uint64_t keyOf(int column, int row) {
    return static_cast<std::uint64_t>(row) << 32 | static_cast<std::uint32_t>(column);
  }
  // Lists each piece in the cells of its range (`ranges`, by piece), keeping every cell of the grid, or only the
  // cells listed (`listed` listings in all) in a table.
  void listEveryCell(const std::vector<CellRange>& ranges);
  void listCellsPassed(const std::vector<CellRange>& ranges, std::size_t listed);
  // Fills a table of `tableSize` slots with the cells of `ranges`, and `slots` with the slot of each listing, unless
  // the cells would take more than three quarters of the slots.
  bool slotsFound(const std::vector<CellRange>& ranges, std::size_t tableSize, std::vector<std::size_t>& slots);
  // The first and the end of the entries that the cell of `column` and `row` lists; none for a cell that no piece
  // comes within the reach of.
  std::pair<int, int> listing(int column, int row) const {
    if (!keys_.empty()) return searchedListing(column, row);
    const std::size_t cell = static_cast<std::size_t>(row) * columns_ + column;
    return {starts_[cell], starts_[cell + 1]};
  }
  // The same, where only the cells listed are kept.
  std::pair<int, int> searchedListing(int column, int row) const;
  // Visits each cell of each piece's range, by its column and row, with the piece's index.
  template <typename Visit>
  void forEachCell(const std::vector<CellRange>& ranges, Visit visit) const;
  // How many entries the cells of `range` list together, a piece listed in several of them counted in each.
  std::size_t listedIn(const CellRange& range) const;
  // Whether a query that would look at `listed` entries of the cells does better to descend the runs; the runs are
  // ready when it does.
  inline bool runsAnswer(std::size_t listed) const;
  // Whether `test` holds for some source piece (by its index) that the cells of `box` list, each tested once, or, where
  // those list too many, for one of a run whose box `mayHold` accepts (see anyInRuns).
  template <typename MayHold, typename Test>
  bool anyCandidate(const Box& box, MayHold mayHold, Test test) const;
  // Whether `test` holds for some source piece (by its index) of a run whose box `mayHold` accepts. `mayHold` must
  // accept every box that holds the box of a piece for which `test` holds.
  template <typename MayHold, typename Test>
  bool anyInRuns(MayHold mayHold, Test test) const;

  const Outline& source_;
  ZqGePoint2d origin_;
  double cell_ = 1.0;
  int columns_ = 0;
  int rows_ = 0;
  // Either every cell, row by row, with `keys_` empty, or only the cells that list some piece, in a table of open
  // slots searched from a hash of their keys (kNoCell in a free slot); and the start of each slot's list in the
  // entries, the lists one after another in the order of the slots.
  std::vector<std::uint64_t> keys_;
  std::vector<int> starts_;
  std::vector<int> entries_;
  // Each source piece's own box: a point farther than the reach from it needs no distance measured.
  std::vector<Box> pieceBoxes_;
  // The boxes of runs of consecutive source pieces, level by level: the lowest level's runs each hold a few pieces,
  // each run above holds two of the level below, and the top level is one run of the whole source. Empty until a
  // query needs them.
  mutable std::vector<std::vector<Box>> runs_;
  // For each source piece, the last query that looked at it, so that a piece listed in several cells is measured
  // once per query.
  mutable std::vector<unsigned> seenBy_;
  mutable unsigned query_ = 0;
  // The source piece that the last descent of the runs found, if any.
  mutable int lastFound_ = -1;
  mutable std::size_t weighed_ = 0;
};

}  // namespace offset
