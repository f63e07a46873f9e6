#pragma once

// The offset of a chain of segments and circular arcs in the XY plane: every piece is moved by the distance toward
// the side of a given point, neighbours are trimmed to each other (or bridged by an arc about the corner where they
// part), the chain is cut where it crosses itself, and the parts that come nearer to the source than the distance
// are dropped. Corners on the outside are mitred, without a limit.

#include <KvGe/ZqGePoint2d.h>

#include <vector>

#include "api/offset/OffsetPhases.h"

enum OffsetStatus : int {
  kOffsetOk = 0,
  /// The source is empty, holds a piece that is neither a segment nor a circular arc, has no piece within 100000
  /// of the side point, holds a value that is not finite, or nothing of it is left after offsetting.
  kOffsetBadPiece = -5001,
  /// The joined chain has no pieces.
  kOffsetEmpty = 33880,
  /// The offset could not be joined into sound chains: a closed source gave an open chain, an open result touches
  /// another, or a joint stayed open.
  kOffsetJoinFailed = 33881,
};

namespace offset {

/// The same offset on pieces held by value: the results replace the contents of `results`. A source handed over
/// by move is worked on in its own storage.
OffsetStatus offsetOutline(Outline source, double distance, const ZqGePoint2d& sidePoint, bool flip,
                           std::vector<Outline>& results);

}  // namespace offset
