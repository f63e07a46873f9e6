#pragma once

// The offset on the engine's chains: the segments and circular arcs of a chain become pieces held by value, and the
// pieces of each result become a new chain.

#include <KvGe/ZqGePoint3d.h>

#include <memory>
#include <variant>
#include <vector>

#include "api/offset/PolylineOffset.h"
#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"

class CCurve;
class CPath;

/// Offsets the chain `source` by `distance` toward the side of `sidePoint` (its x and y), or away from it with
/// `flip`; a negative distance offsets to the other side. On success the new chains are appended to `results`
/// (none when everything vanished); on failure `results` is left as it was. `source` is left as given.
OffsetStatus GetOffsetPathCurves(std::unique_ptr<CPath>& source, std::vector<std::unique_ptr<CPath>>& results,
                                 bool flip, double distance, const ZqGePoint3d& sidePoint);

namespace offset {

/// The piece that an engine segment or circular arc describes (its ends as the curve evaluates them); false for
/// any other curve.
bool toPiece(const CCurve& curve, Piece& piece);
/// The engine segment or circular arc of a piece, held by value; a clockwise arc becomes a counter-clockwise
/// parametrisation by a negated V axis.
using EngineCurve = std::variant<CLine, CEllipArc>;
EngineCurve toEngineCurve(const Piece& piece);

}  // namespace offset
