#pragma once

// The offset of a chain of segments and circular arcs in the XY plane: every piece is moved by the distance toward
// the side of a given point, neighbours are trimmed to each other (or bridged by an arc about the corner where they
// part), the chain is cut where it crosses itself, and the parts that come nearer to the source than the distance
// are dropped. Corners on the outside are mitred, without a limit.

#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>

#include <memory>
#include <variant>
#include <vector>

#include "api/offset/OffsetPhases.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"

class CCurve;
class CPath;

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

/// Offsets the chain `source` by `distance` toward the side of `sidePoint` (its x and y), or away from it with
/// `flip`; a negative distance offsets to the other side. On success the new chains are appended to `results`
/// (none when everything vanished); on failure `results` is left as it was. `source` is left as given.
OffsetStatus GetOffsetPathCurves(std::unique_ptr<CPath>& source, std::vector<std::unique_ptr<CPath>>& results,
                                 bool flip, double distance, const ZqGePoint3d& sidePoint);

namespace offset {

/// The same offset on pieces held by value: the results replace the contents of `results`.
OffsetStatus offsetOutline(const Outline& source, double distance, const ZqGePoint2d& sidePoint, bool flip,
                           std::vector<Outline>& results);

/// The piece that an engine segment or circular arc describes (its ends as the curve evaluates them); false for
/// any other curve.
bool toPiece(const CCurve& curve, Piece& piece);
/// The engine segment or circular arc of a piece, held by value; a clockwise arc becomes a counter-clockwise
/// parametrisation by a negated V axis.
using EngineCurve = std::variant<CLine, CEllipArc>;
EngineCurve toEngineCurve(const Piece& piece);

}  // namespace offset
