#pragma once

// Whether points lie nearer than a reach to an outline, answered through a grid of cells each listing the pieces
// that come within the reach of it, so that a query looks at a few pieces rather than all of them.

#include <KvGe/ZqGePoint2d.h>

#include <vector>

#include "api/offset/OffsetPhases.h"

namespace offset {

class SourceProximity {
 public:
  /// Indexes `source`, which must outlive this object; a reach that is not positive makes every answer false.
  SourceProximity(const Outline& source, double reach);

  /// True when some piece of the source lies nearer than the reach to `p`.
  bool isNearer(const ZqGePoint2d& p) const;
  /// True when some point of `piece` lies nearer than the reach to the source; the source piece that it is the
  /// offset of is taken to keep the distance.
  bool isNearer(const Piece& piece) const;

 private:
  int cellsAlong(double extent) const;
  int cellOf(double value, double from, int cells) const;
  template <typename Visit>
  void forEachCell(const std::vector<Box>& boxes, Visit visit) const;

  const Outline& source_;
  double reach_;
  ZqGePoint2d origin_;
  double cell_ = 1.0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<int> starts_;
  std::vector<int> entries_;
  // Each source piece's own box: a point farther than the reach from it needs no distance measured.
  std::vector<Box> pieceBoxes_;
  // For each source piece, the last query that looked at it, so that a piece listed in several cells is measured
  // once per query.
  mutable std::vector<unsigned> seenBy_;
  mutable unsigned query_ = 0;
};

}  // namespace offset
