// Cutting the joined offset chain where it crosses itself, dropping the parts that overshoot (those that come nearer
// to the source than the distance, or that the direction of a crossing condemns), and chaining the rest.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "api/offset/OffsetPhases.h"
#include "api/offset/SourceProximity.h"
#include "foundation/values/GkGeAngles.h"

namespace offset {
namespace {

// Boxes closer than this may still hold a crossing.
constexpr double kCrossingBoxGap = 1e-6;
// Crossings of neighbours this near their joint are the joint itself.
constexpr double kJointHit = 1e-3;
// A cut lies strictly inside the other piece when it is farther than this from the other's ends.
constexpr double kStrictlyInside = 1e-9;
// The crossing directions whose sine is below this do not decide which part overshoots.
constexpr double kDecidingSine = 1e-4;
// Band crossings at a smaller sine are grazes, not cuts.
constexpr double kBandSine = 1e-4;
// A piece whose box keeps this many roundings (of the coordinates and of the radius) beyond the slack from a band's
// circle does not cross it.
constexpr double kCircleClearRoundings = 64.0;
// Cuts this close (relative) on one piece are one cut.
constexpr double kSameCut = 1e-11;
// Pieces no longer than this are dropped from the parts.
constexpr double kTinyPiece = 1e-6;
// Ends within this meet; parts whose ends and middles agree within this are duplicates.
constexpr double kMeeting = 1e-6;
// Up to this many chains are placed on their side by the winding of the whole source about each; more ask an index.
constexpr std::size_t kFewWindings = 8;
// The side of a closed source is probed this share of the distance beside it, nearer than any other piece lies,
constexpr double kProbeShare = 1e-6;
// and no nearer than this many roundings of the coordinates, so that the probe lies on the side it was put on.
constexpr double kProbeRoundings = 16.0;
// Crossings this far (a length) beyond a piece's ends still count.
constexpr double kCrossingSlack = 1e-9;
// Segments whose ends lie this near the other's line lie on one line.
constexpr double kCollinear = 1e-9;
// Each crossing makes a part that is cut out, measured against the source and chained. A long noisy outline offset
// beyond its noise has each piece crossed by a few dozen others; a tangle of mitres, where each piece is crossed by
// hundreds, would take seconds to sort out and is refused. A chain may have kFewCrossings crossings whatever its
// length, or kMostCrossingsPerPiece for each of its pieces where that is more, but never more than kMostCrossings.
constexpr std::size_t kFewCrossings = 100'000;
constexpr std::size_t kMostCrossingsPerPiece = 100;
constexpr std::size_t kMostCrossings = 1'000'000;
// The parts cut from a piece with this many cuts or more ask only the source pieces gathered near it, where the first
// of them weighed more than this many source pieces through the whole index. Where the source lies everywhere near,
// the index's queries stop at the first piece too near, and gathering would weigh them all.
constexpr std::size_t kGatherAtCuts = 32;
constexpr std::size_t kWeighedToGather = 16;
// The parts cut from a piece with this many cuts or more that follow one which keeps the distance are asked in
// stretches (see cutAndChain).
constexpr std::size_t kStretchesAtCuts = 8;

// What the direction of the crossing at a cut says of the parts on either side of it.
enum class Verdict : unsigned char { kNone, kDropPartStartingHere, kDropPartEndingHere };

struct Cut {
  int index = 0;
  double t = 0.0;
  Verdict verdict = Verdict::kNone;
};

bool cutBefore(const Cut& a, const Cut& b) { return a.index != b.index ? a.index < b.index : a.t < b.t; }

bool relativeEqual(double a, double b, double tol) {
  if (std::abs(b) <= tol) return std::abs(a) <= tol;
  return std::abs(a / b - 1.0) <= tol;
}

// Candidate pairs of boxes, found by sorting them along x: each box meets those that start after it and before its
// own end.
template <typename Visit>
void forOverlappingBoxes(const std::vector<Box>& first, const std::vector<Box>& second, bool samePieces, Visit visit) {
  struct Entry {
    double xMin;
    int index;
    bool fromFirst;
  };
  std::vector<Entry> order;
  order.reserve(first.size() + (samePieces ? 0 : second.size()));
  for (int i = 0; i < static_cast<int>(first.size()); ++i) order.push_back({first[i].xMin, i, true});
  if (!samePieces)
    for (int i = 0; i < static_cast<int>(second.size()); ++i) order.push_back({second[i].xMin, i, false});
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.xMin < b.xMin; });
  const auto boxOf = [&](const Entry& entry) -> const Box& {
    return entry.fromFirst ? first[entry.index] : second[entry.index];
  };
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Entry& open = order[k];
    const Box& openBox = boxOf(open);
    for (std::size_t later = k + 1; later < order.size() && order[later].xMin <= openBox.xMax + kCrossingBoxGap;
         ++later) {
      const Entry& entry = order[later];
      if (!samePieces && open.fromFirst == entry.fromFirst) continue;
      if (!openBox.overlaps(boxOf(entry), kCrossingBoxGap)) continue;
      if (samePieces)
        visit(std::min(open.index, entry.index), std::max(open.index, entry.index));
      else
        visit(open.fromFirst ? open.index : entry.index, open.fromFirst ? entry.index : open.index);
    }
  }
}

std::vector<Box> boxesOf(const std::vector<Piece>& pieces) {
  std::vector<Box> boxes;
  boxes.reserve(pieces.size());
  for (const Piece& piece : pieces) boxes.push_back(piece.box());
  return boxes;
}

bool strictlyInside(const Piece& piece, double t) {
  const double end = piece.endParam();
  const double scale = piece.length() / (end > 0.0 ? end : 1.0);
  return t * scale > kStrictlyInside && (end - t) * scale > kStrictlyInside;
}

// The verdict at a cut on `own` at `t`, crossed by `other` at `otherT`: where the chain crosses from one side of
// the other piece to the side away from the source, the part on the far side overshoots.
Verdict verdictAt(const Piece& own, double t, const Piece& other, double otherT, double delta) {
  if (!strictlyInside(other, otherT)) return Verdict::kNone;
  const double k = cross(other.tangentAt(otherT), own.tangentAt(t)) * (delta > 0.0 ? 1.0 : -1.0);
  if (k < -kDecidingSine && t < own.endParam()) return Verdict::kDropPartStartingHere;
  if (k > kDecidingSine && t > 0.0) return Verdict::kDropPartEndingHere;
  return Verdict::kNone;
}

// A stretch of one piece that another piece runs over: the chain has no width there.
struct Overlap {
  int index = 0;
  double from = 0.0;
  double to = 0.0;
};

// A stretch where segments a and b lie on one line and run over each other, as parameters on each.
struct SharedStretch {
  double a0 = 0.0, a1 = 0.0, b0 = 0.0, b1 = 0.0;
  /// True when the two run in opposite directions: a spike of no width.
  bool opposite = false;
};

// Where segments a and b lie on one line (within `collinear`, a length) and run over each other.
std::optional<SharedStretch> findSharedStretch(const Piece& a, const Piece& b, double collinear) {
  if (a.isArc() || b.isArc()) return std::nullopt;
  // Most pairs have an end of b off a's line: they are told apart before b's direction is measured.
  const ZqGeVector2d u = unit(a.end - a.start);
  if (std::abs(cross(u, b.start - a.start)) > collinear || std::abs(cross(u, b.end - a.start)) > collinear)
    return std::nullopt;
  const ZqGeVector2d v = unit(b.end - b.start);
  if (std::abs(cross(u, v)) * std::max(a.length(), b.length()) > collinear) return std::nullopt;
  SharedStretch shared;
  shared.opposite = u.dotProduct(v) < 0.0;
  const double p = a.carrierParamOf(b.start);
  const double q = a.carrierParamOf(b.end);
  shared.a0 = std::max(0.0, std::min(p, q));
  shared.a1 = std::min(1.0, std::max(p, q));
  if ((shared.a1 - shared.a0) * a.length() <= kTinyPiece) return std::nullopt;
  shared.b0 = b.carrierParamOf(a.pointAt(shared.a0));
  shared.b1 = b.carrierParamOf(a.pointAt(shared.a1));
  if (shared.b0 > shared.b1) std::swap(shared.b0, shared.b1);
  shared.b0 = std::clamp(shared.b0, 0.0, 1.0);
  shared.b1 = std::clamp(shared.b1, 0.0, 1.0);
  return shared;
}

// The cuts where the chain crosses itself; neighbours too, away from their joint. Stretches where two segments run
// over each other are cut out at both ends: where they run the same way the two copies become equal parts, of which
// one is kept; where they run opposite ways both are dropped, and their stretches are recorded in `overlaps`.
// Beyond `mostCuts` no more are looked for.
void addSelfCrossings(const Outline& chain, double delta, double rounding, std::size_t mostCuts, std::vector<Cut>& cuts,
                      std::vector<Overlap>& overlaps) {
  const double collinear = std::max(kCollinear, rounding);
  const std::vector<Piece>& pieces = chain.pieces;
  const int count = static_cast<int>(pieces.size());
  const std::vector<Box> boxes = boxesOf(pieces);
  forOverlappingBoxes(boxes, boxes, true, [&](int i, int j) {
    if (cuts.size() > mostCuts) return;
    const Piece& a = pieces[i];
    const Piece& b = pieces[j];
    std::optional<ZqGePoint2d> joint;
    if (j == i + 1) joint = a.end;
    if (chain.closed && i == 0 && j == count - 1 && count > 2) joint = a.start;
    if (const std::optional<SharedStretch> shared = findSharedStretch(a, b, collinear)) {
      for (const Cut& cut : {Cut{i, shared->a0}, Cut{i, shared->a1}, Cut{j, shared->b0}, Cut{j, shared->b1}})
        cuts.push_back(cut);
      if (shared->opposite) {
        overlaps.push_back({i, shared->a0, shared->a1});
        overlaps.push_back({j, shared->b0, shared->b1});
      }
      return;
    }
    // The crossings of neighbours at their joint are told from the carriers' crossings, before any parameter is
    // measured.
    const CarrierCrossings carriers = crossCarriers(a, b, rounding);
    for (int k = 0; k < carriers.count; ++k) {
      PieceCrossing crossing;
      if (joint && distance(carriers.points[k], *joint) < kJointHit) continue;
      if (!crossingOnPieces(a, b, carriers.points[k], kCrossingSlack, crossing)) continue;
      cuts.push_back({i, crossing.ta, verdictAt(a, crossing.ta, b, crossing.tb, delta)});
      cuts.push_back({j, crossing.tb, verdictAt(b, crossing.tb, a, crossing.ta, delta)});
    }
  });
}

// Whether all that `box` holds lies farther than `margin` from the circle about `centre` of `radius`, wholly inside
// it or wholly outside: then nothing in the box crosses the circle. Squares too large to hold tell nothing.
bool clearOfCircle(const Box& box, const ZqGePoint2d& centre, double radius, double margin) {
  const double nearX = std::max({box.xMin - centre.x, centre.x - box.xMax, 0.0});
  const double nearY = std::max({box.yMin - centre.y, centre.y - box.yMax, 0.0});
  const double farX = std::max(std::abs(box.xMin - centre.x), std::abs(box.xMax - centre.x));
  const double farY = std::max(std::abs(box.yMin - centre.y), std::abs(box.yMax - centre.y));
  const double farthest = farX * farX + farY * farY;
  const double inner = radius - margin;
  const double outer = radius + margin;
  if (!std::isfinite(farthest) || !std::isfinite(outer * outer)) return false;
  return (inner > 0.0 && farthest < inner * inner) || nearX * nearX + nearY * nearY > outer * outer;
}

// The cuts where an open source's offset crosses what lies nearer to the source than the distance: the circles of
// the distance about the source's vertices and the offset of the source to the other side. Where the distance
// dwarfs the pieces, every circle's box holds every piece's; most of them lie inside the circle or outside it, which
// their boxes tell before any crossing is sought. The search stops once the cuts number more than `mostCuts`, which
// refuses the offset.
void addBandCrossings(const Outline& source, const Outline& chain, double delta, double rounding, std::size_t mostCuts,
                      std::vector<Cut>& cuts) {
  std::vector<Piece> band;
  band.reserve(2 * source.pieces.size() + 1);
  const double radius = std::abs(delta);
  for (const Piece& piece : source.pieces) {
    band.push_back(Piece::arc(piece.start, radius, 0.0, kTwoPi));
    const Piece opposite = piece.offsetBy(-delta);
    if (!opposite.isArc() || opposite.radius > 0.0) band.push_back(opposite);
  }
  if (!source.pieces.empty()) band.push_back(Piece::arc(source.pieces.back().end, radius, 0.0, kTwoPi));
  const std::vector<Box> chainBoxes = boxesOf(chain.pieces);
  // Beyond the slack that a crossing may lie outside a piece, and the rounding of the circle's points.
  const double margin = 2.0 * kCrossingSlack + kCircleClearRoundings * rounding +
                        kCircleClearRoundings * std::numeric_limits<double>::epsilon() * radius;
  forOverlappingBoxes(chainBoxes, boxesOf(band), false, [&](int i, int j) {
    if (cuts.size() > mostCuts) return;
    const Piece& own = chain.pieces[i];
    if (band[j].isArc() && std::abs(band[j].sweep) == kTwoPi &&
        clearOfCircle(chainBoxes[i], band[j].centre, band[j].radius, margin))
      return;
    std::array<PieceCrossing, 2> crossings;
    const int found = crossPieces(own, band[j], crossings, kCrossingSlack, rounding);
    for (int k = 0; k < found; ++k) {
      const double sine = cross(own.tangentAt(crossings[k].ta), band[j].tangentAt(crossings[k].tb));
      if (std::abs(sine) > kBandSine) cuts.push_back({i, crossings[k].ta, Verdict::kNone});
    }
  });
}

// Sorted, with cuts at one place merged (their verdicts kept).
std::vector<Cut> sortedCuts(std::vector<Cut> cuts) {
  std::sort(cuts.begin(), cuts.end(), cutBefore);
  std::vector<Cut> merged;
  merged.reserve(cuts.size());
  for (const Cut& cut : cuts) {
    if (!merged.empty() && merged.back().index == cut.index && relativeEqual(cut.t, merged.back().t, kSameCut)) {
      if (merged.back().verdict == Verdict::kNone) merged.back().verdict = cut.verdict;
      continue;
    }
    merged.push_back(cut);
  }
  return merged;
}

// The pieces of the chain from cut `from` to cut `to`, wrapping past the end of a closed chain.
Outline extractBetween(const Outline& chain, const Cut& from, const Cut& to) {
  Outline part;
  if (from.index == to.index && from.t == to.t) return part;
  const int count = static_cast<int>(chain.pieces.size());
  const bool forward = from.index < to.index || (from.index == to.index && to.t > from.t);
  part.pieces.reserve(
      static_cast<std::size_t>(forward ? to.index - from.index + 1 : count - from.index + to.index + 1));
  const auto addPiece = [&](int index, double a, double b) {
    const Piece& piece = chain.pieces[index];
    if (b > a) part.pieces.push_back(piece.between(a, b));
  };
  if (forward) {
    for (int i = from.index; i <= to.index; ++i)
      addPiece(i, i == from.index ? from.t : 0.0, i == to.index ? to.t : chain.pieces[i].endParam());
    return part;
  }
  for (int i = from.index; i < count; ++i) addPiece(i, i == from.index ? from.t : 0.0, chain.pieces[i].endParam());
  for (int i = 0; i <= to.index; ++i) addPiece(i, 0.0, i == to.index ? to.t : chain.pieces[i].endParam());
  return part;
}

// A part overshoots when some point of it lies nearer to the source than the distance. The middles and the starts
// of its pieces tell most overshooting parts cheaply; the whole pieces are measured after them unless `middlesTell`.
// The starts are the joints: beside a narrow crossing of the source, the offsets of the two pieces run on uncrossed
// and come nearest to the other piece there.
// `pointIsNearer(p, keepsDistance)` and `pieceIsNearer(piece)` ask the source about the part's points and pieces.
template <typename PointIsNearer, typename PieceIsNearer>
bool comesTooClose(const Outline& part, bool middlesTell, PointIsNearer pointIsNearer, PieceIsNearer pieceIsNearer) {
  const auto middleOrStartIsNearer = [&](const Piece& piece) {
    return pointIsNearer(piece.middle(), piece.origin) || pointIsNearer(piece.start, piece.origin);
  };
  return std::any_of(part.pieces.begin(), part.pieces.end(), middleOrStartIsNearer) ||
         (!middlesTell && std::any_of(part.pieces.begin(), part.pieces.end(), pieceIsNearer));
}

// A part within one piece, on a stretch that another piece runs over.
bool liesInOverlap(const std::optional<Cut>& from, const std::optional<Cut>& to, const std::vector<Overlap>& overlaps) {
  if (!from || !to || from->index != to->index || to->t < from->t) return false;
  return std::any_of(overlaps.begin(), overlaps.end(), [&](const Overlap& overlap) {
    return overlap.index == from->index && from->t >= overlap.from - kSameCut && to->t <= overlap.to + kSameCut;
  });
}

ZqGePoint2d middleOf(const Outline& part) { return part.pieces[part.pieces.size() / 2].middle(); }

// How often a closed source winds about the points just beside it on the side of `delta`: those beside the middle
// of its longest piece, beyond the `rounding` of its coordinates.
int windingOnSide(const Outline& source, double delta, double rounding) {
  // The first of the longest pieces, each piece measured once.
  const Piece* longest = &source.pieces.front();
  double longestLength = longest->length();
  for (const Piece& piece : source.pieces) {
    const double length = piece.length();
    if (longestLength < length) {
      longest = &piece;
      longestLength = length;
    }
  }
  const double t = 0.5 * longest->endParam();
  const ZqGePoint2d probe =
      longest->pointAt(t) +
      leftOf(longest->tangentAt(t)) *
          std::copysign(std::max(kProbeShare * std::abs(delta), kProbeRoundings * rounding), delta);
  return windingAbout(source, probe);
}

// The area that a closed chain encloses, positive when it runs counter-clockwise: each piece's chord seen from the
// chain's first point, and each arc's segment beyond its chord.
double enclosedArea(const Outline& chain) {
  const ZqGePoint2d origin = chain.pieces.front().start;
  double area = 0.0;
  for (const Piece& piece : chain.pieces) {
    area += 0.5 * cross(piece.start - origin, piece.end - origin);
    if (piece.isArc()) area += 0.5 * piece.radius * piece.radius * (piece.sweep - std::sin(piece.sweep));
  }
  return area;
}

// Loops of a closed outline's offset that are none: where offset pieces that nearly coincide cross each other again
// and again, the stretches between their crossings close into slivers and into loops that run round the wrong way,
// each keeping the distance up to the nearness slack. A loop whose area is no more than its length times that slack
// is a sliver. Every offset piece has its source piece on the far side from `delta`, so a loop that runs
// counter-clockwise has the source outside when it offsets to the left and inside when it offsets to the right (the
// other way round for a clockwise loop), and the source, which the loop never comes near, lies wholly on that side.
void dropFalseLoops(const Outline& source, const CutSettings& settings, std::vector<Outline>& chains) {
  const double slack = std::abs(settings.delta) - settings.nearest;
  // The winding reads each arc of a loop against its chord, and a vertex of the source lies on the normals where the
  // offsets of its pieces end, so on the line of such a chord where two arcs meet there (two half circles, a peanut):
  // the middle of a piece is asked instead.
  const Piece& first = source.pieces.front();
  const ZqGePoint2d sourcePoint = first.pointAt(0.5 * first.endParam());
  std::erase_if(chains, [&](const Outline& chain) {
    if (!chain.closed) return false;
    const double area = enclosedArea(chain);
    double length = 0.0;
    for (const Piece& piece : chain.pieces) length += piece.length();
    if (std::abs(area) <= length * slack) return true;
    const bool sourceInside = windingAbout(chain, sourcePoint) != 0;
    return sourceInside != (area * settings.delta < 0.0);
  });
}

void dropTinyPieces(Outline& part) {
  std::erase_if(part.pieces, [](const Piece& piece) { return piece.length() <= kTinyPiece; });
}

// Tells the parts after part `kept` of a piece (which keeps the distance) by stretches of them: each stretch twice as
// long as the last while `keepsDistance(from, to)` holds for the parts from..to-1, half as long when it does not,
// until a single part does not (too close: its piece comes nearer than the distance) or the piece ends. `told` holds
// 0 for each part found keeping the distance and 1 for the one found too close.
template <typename KeepsDistance>
void tellStretchesAfter(std::size_t kept, std::vector<signed char>& told, KeepsDistance keepsDistance) {
  for (std::size_t from = kept + 1, length = 1; from < told.size();) {
    const std::size_t to = std::min(from + length, told.size());
    if (keepsDistance(from, to)) {
      std::fill(told.begin() + static_cast<std::ptrdiff_t>(from), told.begin() + static_cast<std::ptrdiff_t>(to), 0);
      from = to;
      length *= 2;
    } else if (to - from == 1) {
      told[from] = 1;
      return;
    } else {
      length = (to - from) / 2;
    }
  }
}

// The parts kept so far, found by their start point: a grid of cells twice kMeeting wide, so that two starts that
// meet lie in the same or in neighbouring cells, whatever the rounding of the cell coordinates. Each part has one
// entry under its start's cell in a table of open slots, searched from a hash of the cell; a free slot ends a search.
class KeptParts {
 public:
  std::vector<Outline> release() { return std::move(parts_); }

  // Room for `count` parts, so that neither the parts nor the table move while they are added.
  void reserve(std::size_t count) {
    parts_.reserve(count);
    if (2 * count > slots_.size()) rebuild(2 * count);
  }

  void add(Outline part) {
    // The table stays at most half full.
    if (2 * (parts_.size() + 1) > slots_.size()) rebuild(2 * (parts_.size() + 1));
    place(cellOf(part.pieces.front().start), parts_.size());
    parts_.push_back(std::move(part));
  }

  // Whether a kept part has the same start, end and middle as `part`.
  bool holdsDuplicateOf(const Outline& part) const {
    if (parts_.empty()) return false;
    // Points that differ by more than kMeeting in one coordinate are farther apart than that: most pairs are told
    // apart without measuring a distance.
    const auto meet = [](const ZqGePoint2d& a, const ZqGePoint2d& b) {
      return std::abs(a.x - b.x) <= kMeeting && std::abs(a.y - b.y) <= kMeeting && distance(a, b) <= kMeeting;
    };
    const ZqGePoint2d start = part.pieces.front().start;
    const Cell centre = cellOf(start);
    const std::size_t mask = slots_.size() - 1;
    for (double dx = -1.0; dx <= 1.0; dx += 1.0) {
      for (double dy = -1.0; dy <= 1.0; dy += 1.0) {
        const Cell cell{centre.x + dx, centre.y + dy};
        for (std::size_t slot = hashOf(cell) & mask; slots_[slot].part != kFree; slot = (slot + 1) & mask) {
          if (!(slots_[slot].cell == cell)) continue;
          const Outline& other = parts_[slots_[slot].part];
          if (meet(start, other.pieces.front().start) && meet(part.pieces.back().end, other.pieces.back().end) &&
              meet(middleOf(part), middleOf(other)))
            return true;
        }
      }
    }
    return false;
  }

 private:
  struct Cell {
    double x;
    double y;
    bool operator==(const Cell&) const = default;
  };
  static constexpr std::size_t kFree = ~std::size_t{0};
  struct Slot {
    Cell cell{0.0, 0.0};
    std::size_t part = kFree;
  };
  // The bits of both coordinates, -0 taken as 0 (the two are one cell), spread by shifts and a multiplication:
  // cheaper than hashing each coordinate's bytes.
  static std::size_t hashOf(const Cell& cell) {
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value + 0.0); };
    std::uint64_t key = bits(cell.x) ^ std::rotl(bits(cell.y), 32);
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
  }
  static Cell cellOf(const ZqGePoint2d& point) {
    constexpr double kCell = 2.0 * kMeeting;
    return {std::floor(point.x / kCell), std::floor(point.y / kCell)};
  }

  void place(const Cell& cell, std::size_t part) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashOf(cell) & mask;
    while (slots_[slot].part != kFree) slot = (slot + 1) & mask;
    slots_[slot] = {cell, part};
  }

  // A table of at least `least` slots (a power of two) holding the parts kept so far.
  void rebuild(std::size_t least) {
    std::size_t size = 16;
    while (size < least) size *= 2;
    slots_.assign(size, Slot{});
    for (std::size_t k = 0; k < parts_.size(); ++k) place(cellOf(parts_[k].pieces.front().start), k);
  }

  std::vector<Outline> parts_;
  std::vector<Slot> slots_;
};

// The first or the last points of the parts, sorted along x when first searched, so that the parts that meet a point
// are found by a search rather than by measuring every part.
class PartEnds {
 public:
  PartEnds(const std::vector<Outline>& parts, bool starts) : parts_(parts), starts_(starts) {}

  // The unused part other than `excluded` whose point meets `p`: `preferred` when it does, else the first in the
  // chain's order. Parts found in order need no search.
  std::optional<std::size_t> meeting(const ZqGePoint2d& p, const std::vector<bool>& used, std::size_t preferred,
                                     std::size_t excluded) const {
    if (preferred != excluded && !used[preferred] && withinPerCoordinate(pointOf(preferred), p, kMeeting))
      return preferred;
    sortOnce();
    auto entry = std::lower_bound(order_.begin(), order_.end(), p.x - kMeeting,
                                  [](const Entry& e, double x) { return e.point.x <= x; });
    std::optional<std::size_t> found;
    for (; entry != order_.end() && entry->point.x < p.x + kMeeting; ++entry) {
      if (used[entry->index] || entry->index == excluded || !withinPerCoordinate(entry->point, p, kMeeting)) continue;
      if (!found || entry->index < *found) found = entry->index;
    }
    return found;
  }

 private:
  struct Entry {
    ZqGePoint2d point;
    std::size_t index;
  };

  ZqGePoint2d pointOf(std::size_t part) const {
    return starts_ ? parts_[part].pieces.front().start : parts_[part].pieces.back().end;
  }

  void sortOnce() const {
    if (sorted_) return;
    sorted_ = true;
    order_.reserve(parts_.size());
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      // A point without a finite place meets nothing, and would leave the order undefined.
      if (std::isfinite(pointOf(i).x)) order_.push_back({pointOf(i), i});
    }
    std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) { return a.point.x < b.point.x; });
  }

  const std::vector<Outline>& parts_;
  bool starts_;
  mutable bool sorted_ = false;
  mutable std::vector<Entry> order_;
};

// The first part of the chain that runs through `part`: the parts that lead into it (the one before it in the chain's
// order first) are followed back until one has none. A loop starts where it was found; a walk that circles into a loop
// without `part` stops at the first part it meets again. `walkOf` marks the parts each walk has passed, by the part it
// started from, so no part is passed twice in one walk.
std::size_t chainStartOf(const std::vector<Outline>& parts, const PartEnds& ends, const std::vector<bool>& used,
                         std::size_t part, std::vector<std::size_t>& walkOf) {
  std::size_t current = part;
  walkOf[part] = part;
  while (true) {
    const std::size_t preceding = (current + parts.size() - 1) % parts.size();
    const std::optional<std::size_t> before =
        ends.meeting(parts[current].pieces.front().start, used, preceding, current);
    if (!before) return current;
    if (*before == part) return part;
    if (walkOf[*before] == part) return current;
    current = *before;
    walkOf[current] = part;
  }
}

// Joins parts end to start into chains, preferring the part that followed in the chain's order. A chain starts at a
// part that no other leads into, so that parts found out of order along one open chain still make one chain.
std::vector<Outline> chainParts(std::vector<Outline> parts) {
  std::vector<Outline> chains;
  std::vector<bool> used(parts.size(), false);
  std::vector<std::size_t> walkOf(parts.size(), parts.size());
  const PartEnds starts(parts, true);
  const PartEnds ends(parts, false);
  std::size_t left = parts.size();
  std::vector<std::size_t> members;
  for (std::size_t unused = 0; unused < parts.size(); ++unused) {
    if (used[unused]) continue;
    Outline chain;
    const std::size_t first = chainStartOf(parts, ends, used, unused, walkOf);
    const ZqGePoint2d start = parts[first].pieces.front().start;
    // The parts of the chain are found first and copied once, into a chain of their whole size.
    members.clear();
    std::size_t pieces = 0;
    std::size_t current = first;
    while (true) {
      used[current] = true;
      --left;
      members.push_back(current);
      pieces += parts[current].pieces.size();
      const ZqGePoint2d end = parts[current].pieces.back().end;
      if (withinPerCoordinate(end, start, kMeeting)) {
        chain.closed = true;
        break;
      }
      if (left == 0) break;
      const std::optional<std::size_t> next = starts.meeting(end, used, (current + 1) % parts.size(), current);
      if (!next) break;
      current = *next;
    }
    chain.pieces.reserve(pieces);
    for (const std::size_t member : members)
      chain.pieces.insert(chain.pieces.end(), parts[member].pieces.begin(), parts[member].pieces.end());
    chains.push_back(std::move(chain));
  }
  return chains;
}

}  // namespace

std::vector<Outline> cutAndChain(const Outline& source, Outline joined, const CutSettings& settings,
                                 const SourceProximity& proximity) {
  if (joined.pieces.empty()) return {};
  std::vector<Cut> cuts;
  std::vector<Overlap> overlaps;
  const std::size_t mostCuts =
      std::min(kMostCrossings, std::max(kFewCrossings, kMostCrossingsPerPiece * joined.pieces.size()));
  addSelfCrossings(joined, settings.delta, settings.rounding, mostCuts, cuts, overlaps);
  if (cuts.empty() && settings.keepUncrossedWhole) return {std::move(joined)};
  if (settings.cutAtSourceBand) addBandCrossings(source, joined, settings.delta, settings.rounding, mostCuts, cuts);
  if (cuts.size() > mostCuts) return {};
  cuts = sortedCuts(std::move(cuts));

  struct Span {
    std::optional<Cut> from;
    std::optional<Cut> to;
  };
  std::vector<Span> spans;
  spans.reserve(cuts.size() + 1);
  const int last = static_cast<int>(joined.pieces.size()) - 1;
  const Cut chainStart{0, 0.0, Verdict::kNone};
  const Cut chainEnd{last, joined.pieces[last].endParam(), Verdict::kNone};
  if (cuts.empty()) {
    spans.push_back({std::nullopt, std::nullopt});
  } else if (joined.closed) {
    for (std::size_t c = 0; c < cuts.size(); ++c) spans.push_back({cuts[c], cuts[(c + 1) % cuts.size()]});
  } else {
    spans.push_back({std::nullopt, cuts.front()});
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) spans.push_back({cuts[c], cuts[c + 1]});
    spans.push_back({cuts.back(), std::nullopt});
  }

  // The whole offset of a closed source that does not cross itself comes nearer to the source only where it folds
  // back over a piece, and that its pieces' middles and joints show.
  const bool middlesTell = cuts.empty() && source.closed && settings.wholeOffset;
  KeptParts kept;
  kept.reserve(spans.size());
  // Parts between cuts in order share no piece but the ones cut; parts that wrap round the chain again and again are
  // refused rather than copied.
  const std::size_t mostPartPieces = 2 * (joined.pieces.size() + cuts.size());
  std::size_t partPieces = 0;
  // A piece crossed many times is cut into many parts, each asking about the source near the piece: where asking the
  // index costs much, the source pieces that may come near it are gathered once for them. The parts cut from one
  // piece follow one another.
  int slicedPiece = -1;
  bool probing = false;  // the piece's first part asks the index, and what it weighs there decides
  bool gathered = false;
  std::size_t weighedBefore = 0;
  std::vector<int> near;
  std::vector<int> nearPart;
  // The parts of a piece cut many times mostly lie in a few runs on either side of the distance. Each part of such a
  // piece that keeps the distance is followed by stretches of the parts after it, each twice as long as the last
  // while they keep the distance too and half as long when one does not: every part of a stretch that keeps the
  // distance keeps it, and a single part whose piece does not is too close. A run that keeps the distance is asked a
  // few stretches rather than part by part. What the stretches told of the parts of the piece, by the cut each starts
  // at: -1 where they told nothing, 0 where the part keeps the distance, 1 where it is too close.
  std::span<const Cut> pieceCuts;
  std::vector<signed char> toldByStretches;
  bool previousKept = false;  // whether the last part of the piece judged was kept
  for (const Span& span : spans) {
    // The direction of a crossing condemns the part on the source's side of the piece crossed, a tail of an open
    // chain (a part that runs to one of its ends) as much as any other: beside the crossing it lies nearer to the
    // source than the distance, or inside the mitre that the crossed piece's lengthening bounds.
    if (span.from && span.from->verdict == Verdict::kDropPartStartingHere) continue;
    if (span.to && span.to->verdict == Verdict::kDropPartEndingHere) continue;
    Outline part;
    if (!span.from && !span.to) {
      // Without cuts this is the only span: the part takes the chain over.
      part = std::move(joined);
    } else if (spans.size() == 1) {
      // One cut in a closed chain: the whole loop from the cut round to it.
      part = extractBetween(joined, *span.from, chainEnd);
      const Outline rest = extractBetween(joined, chainStart, *span.to);
      part.pieces.insert(part.pieces.end(), rest.pieces.begin(), rest.pieces.end());
    } else {
      part = extractBetween(joined, span.from.value_or(chainStart), span.to.value_or(chainEnd));
    }
    dropTinyPieces(part);
    partPieces += part.pieces.size();
    if (partPieces > mostPartPieces) return {};
    if (part.pieces.empty() || liesInOverlap(span.from, span.to, overlaps) || kept.holdsDuplicateOf(part)) continue;
    const bool oneSlice = span.from && span.to && span.from->index == span.to->index && span.to->t > span.from->t;
    if (oneSlice && slicedPiece != span.from->index) {
      slicedPiece = span.from->index;
      const auto [first, end] = std::equal_range(cuts.begin(), cuts.end(), *span.from,
                                                 [](const Cut& a, const Cut& b) { return a.index < b.index; });
      probing = static_cast<std::size_t>(end - first) >= kGatherAtCuts;
      gathered = false;
      weighedBefore = proximity.weighed();
      pieceCuts = std::span<const Cut>(first, end);
      toldByStretches.assign(pieceCuts.size() >= kStretchesAtCuts ? pieceCuts.size() - 1 : 0, -1);
      previousKept = false;
    } else if (oneSlice && probing) {
      probing = false;
      gathered = proximity.weighed() - weighedBefore > kWeighedToGather;
      if (gathered) near = proximity.gatherNear(joined.pieces[slicedPiece], settings.nearest);
    }
    const bool gathers = oneSlice && gathered;
    const double nearest = settings.nearest;
    const std::size_t slice =
        oneSlice && !toldByStretches.empty()
            ? static_cast<std::size_t>(std::lower_bound(pieceCuts.begin(), pieceCuts.end(), *span.from, cutBefore) -
                                       pieceCuts.begin())
            : 0;
    const bool told = oneSlice && slice < toldByStretches.size() && toldByStretches[slice] >= 0;
    if (told) {
      previousKept = toldByStretches[slice] == 0;
      if (!previousKept) continue;
      kept.add(std::move(part));
      continue;
    }
    if (gathers) proximity.narrowTo(part.pieces.front(), nearest, near, nearPart);
    const bool tooClose =
        gathers
            ? comesTooClose(
                  part, middlesTell,
                  [&](const ZqGePoint2d& p, int keeps) { return proximity.isNearerAmong(nearPart, p, nearest, keeps); },
                  [&](const Piece& piece) { return proximity.isNearerAmong(nearPart, piece, nearest); })
            : comesTooClose(
                  part, middlesTell,
                  [&](const ZqGePoint2d& p, int keeps) { return proximity.isNearer(p, nearest, keeps); },
                  [&](const Piece& piece) { return proximity.isNearer(piece, nearest); });
    if (tooClose) {
      previousKept = false;
      continue;
    }
    kept.add(std::move(part));
    // A part that keeps the distance alone, between parts that come too close, would only pay for a stretch that
    // does not: the stretches follow the second part of a run (of the parts judged; the direction of a crossing
    // condemns every other part of a piece crossed by a tangle).
    const bool runs = oneSlice && slice < toldByStretches.size() && previousKept;
    previousKept = oneSlice;
    if (!runs) continue;
    const Piece& sliced = joined.pieces[slicedPiece];
    tellStretchesAfter(slice, toldByStretches, [&](std::size_t from, std::size_t to) {
      const Piece stretch = sliced.between(pieceCuts[from].t, pieceCuts[to].t);
      if (!gathers) return !proximity.isNearer(stretch, nearest);
      proximity.narrowTo(stretch, nearest, near, nearPart);
      return !proximity.isNearerAmong(nearPart, stretch, nearest);
    });
  }
  std::vector<Outline> chains = cuts.empty() ? kept.release() : chainParts(kept.release());
  if (source.closed) dropFalseLoops(source, settings, chains);
  // A chain keeps the distance from the source, so it lies wholly on one side of it. The loops are placed first: where
  // one is left, the open chains go anyway, and the many remnants of a long outline's offset need no winding.
  const int winding = settings.keepSide ? windingOnSide(source, settings.delta, settings.rounding) : 0;
  // Many chains ask the source's pieces by their heights, each from those beside it, rather than all of them.
  std::optional<WindingIndex> windings;
  const auto dropWrongSide = [&](bool closed) {
    if (!settings.keepSide) return;
    if (!windings && chains.size() > kFewWindings) windings.emplace(source);
    std::erase_if(chains, [&](const Outline& chain) {
      if (chain.closed != closed) return false;
      const ZqGePoint2d middle = middleOf(chain);
      return (windings ? windings->about(middle) : windingAbout(source, middle)) != winding;
    });
  };
  dropWrongSide(true);
  // A stretch of a closed outline's offset that no other part joins into a loop, where loops were found, is a
  // remnant of an overshooting part that its crossings cut apart.
  if (source.closed && std::any_of(chains.begin(), chains.end(), [](const Outline& chain) { return chain.closed; }))
    std::erase_if(chains, [](const Outline& chain) { return !chain.closed; });
  dropWrongSide(false);
  return chains;
}

}  // namespace offset
