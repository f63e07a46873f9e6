#include "api/offset/SourceProximity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace offset {
namespace {

// Each axis has at most this many cells, whatever the outline's spread, so that a cell's column and row are ints.
constexpr double kMostCellsAlong = 1e9;
// Where every cell of the outline's box is kept, there are at most about this many per source piece,
constexpr double kCellsPerPiece = 16.0;
// and they are kept only where that leaves them at most this many times as large as the pieces.
constexpr double kLargestCellsToKeep = 2.0;
// The cells list each source piece about this many times at most, all pieces together.
constexpr double kListingsPerPiece = 32.0;
// The key of a slot that holds no cell.
constexpr std::uint64_t kNoCell = ~std::uint64_t{0};

// Spreads the bits of a cell's key over the slots.
std::size_t hashed(std::uint64_t key) {
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdULL;
  key ^= key >> 33;
  return static_cast<std::size_t>(key);
}
// A piece's box stands for the piece only when the point lies this many roundings of the sizes involved (the
// reach and the coordinates of the point and of the boxes near it) beyond the reach from it: the rounding of the box's
// bounds, of the distance to it and of the exact distance that it stands for stay below that, so that a box never
// decides what the distance would, and boxes still tell pieces apart however far the reach is.
constexpr double kReachBoxSlack = 8.0 * std::numeric_limits<double>::epsilon();
// Each run of the lowest level holds this many consecutive source pieces, a few, so that a run's box stays close
// about them and a descent ends in a short loop.
constexpr int kRunPieces = 8;
// A query whose cells list more entries than this descends the runs instead: a descent looks at a few boxes on every
// level beside the runs within the reach, which the cells of a query that spans few pieces list more cheaply.
constexpr std::size_t kMostListedEntries = 256;
// A stretch cut from a piece lies within this many roundings of the piece's coordinates of the piece's box.
constexpr double kGatherSlack = 64.0 * std::numeric_limits<double>::epsilon();
// The levels of runs that any number of source pieces needs, each halving the count of the level below.
constexpr int kMostRunLevels = 64;

// A quick proof that no point of `piece` comes nearer than `reach` to `source`: the piece runs along the source at a
// distance of at least the reach (parallel segments, concentric arcs), or its ends and middle are so far from the
// source that no point between them can come nearer (every point of the piece is within a quarter of its length of
// one of them).
bool keepsApart(const Piece& piece, const Piece& source, double reach) {
  if (!piece.isArc() && !source.isArc()) {
    const ZqGeVector2d along = unit(source.end - source.start);
    const double startHeight = cross(along, piece.start - source.start);
    const double endHeight = cross(along, piece.end - source.start);
    if ((startHeight >= reach && endHeight >= reach) || (startHeight <= -reach && endHeight <= -reach)) return true;
  } else if (piece.isArc() && source.isArc() && piece.centre.x == source.centre.x &&
             piece.centre.y == source.centre.y && std::abs(piece.radius - source.radius) >= reach) {
    return true;
  }
  const double margin = reach + 0.25 * piece.length();
  return source.distanceTo(piece.start) >= margin && source.distanceTo(piece.end) >= margin &&
         source.distanceTo(piece.pointAt(0.5 * piece.endParam())) >= margin;
}

// Whether `p` may lie within `limit` of the circle about `centre` of `radius`: false only when its squared distance
// from the centre lies clearly outside the squares of the ring's radii (the limit carries slack beyond rounding).
bool withinRing(const ZqGePoint2d& p, const ZqGePoint2d& centre, double radius, double limit) {
  const double dx = p.x - centre.x;
  const double dy = p.y - centre.y;
  const double squared = dx * dx + dy * dy;
  const double outer = radius + limit;
  const double inner = radius - limit;
  if (!std::isfinite(squared) || !std::isfinite(outer * outer)) return true;
  return squared <= outer * outer && (inner <= 0.0 || squared >= inner * inner);
}

// The box grown by `reach` on every side: the points within the reach of what the box holds.
Box grown(const Box& box, double reach) {
  return {box.xMin - reach, box.yMin - reach, box.xMax + reach, box.yMax + reach};
}

// The smallest box that holds both.
Box joined(const Box& a, const Box& b) {
  return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax)};
}

// Whether `p` may lie within `limit` of what `box` holds: false only when it lies farther from the box. A box that
// holds another is never judged farther than it.
inline bool mayLieWithin(const Box& box, const ZqGePoint2d& p, double limit) {
  const double dx = p.x < box.xMin ? box.xMin - p.x : p.x > box.xMax ? p.x - box.xMax : 0.0;
  const double dy = p.y < box.yMin ? box.yMin - p.y : p.y > box.yMax ? p.y - box.yMax : 0.0;
  return dx <= limit && dy <= limit && dx * dx + dy * dy <= limit * limit;
}

// Whether what the boxes hold may come within `limit` of each other: false only when they lie farther apart. Boxes
// that hold these are never judged farther apart than they.
bool mayComeWithin(const Box& a, const Box& b, double limit) {
  const double dx = std::max(std::max(a.xMin - b.xMax, b.xMin - a.xMax), 0.0);
  const double dy = std::max(std::max(a.yMin - b.yMax, b.yMin - a.yMax), 0.0);
  return dx <= limit && dy <= limit && dx * dx + dy * dy <= limit * limit;
}

// The sum of the largest magnitudes of the box's coordinates on each axis.
double magnitudeOf(const Box& box) {
  return std::max(std::abs(box.xMin), std::abs(box.xMax)) + std::max(std::abs(box.yMin), std::abs(box.yMax));
}

// The size of the coordinates that an arc's points are found from (its centre and radius); 0 for a segment.
double arcSizeOf(const Piece& piece) {
  return piece.isArc() ? std::abs(piece.centre.x) + std::abs(piece.centre.y) + piece.radius : 0.0;
}

// The box within which a stretch cut from `piece`, and the points found on it, lie: the piece's own, grown by a few
// roundings of its coordinates (and of an arc's centre and radius).
Box stretchBox(const Piece& piece) {
  const Box own = piece.box();
  return grown(own, kGatherSlack * (1.0 + magnitudeOf(own) + arcSizeOf(piece)));
}

// Whether what `box` holds may come within `reach` of `piece`, whose box has the coordinates' `magnitude`: false only
// when the box lies farther than the reach, and the rounding of the magnitudes involved, wholly to one side of a
// segment's line, or outside an arc's circle, or inside it as seen along each of the arc's radial directions. A piece
// whose box holds much of the source (a wide arc about it, a long chord past it) is told apart this way where its box
// is not.
bool pieceMayReach(const Piece& piece, double magnitude, const Box& box, double reach) {
  const double slack =
      kReachBoxSlack * (1.0 + reach + magnitudeOf(box) + magnitude + (piece.isArc() ? piece.radius : 0.0));
  const double limit = reach + slack;
  if (piece.isArc()) {
    const double nearX = std::max({box.xMin - piece.centre.x, piece.centre.x - box.xMax, 0.0});
    const double nearY = std::max({box.yMin - piece.centre.y, piece.centre.y - box.yMax, 0.0});
    if (norm(nearX, nearY) - piece.radius > limit) return false;
    // Each point of the arc lies no nearer to the box than the radius less the farthest that the box reaches along
    // its radial direction: the box's corners seen along the swept directions, the nearer end's where a corner lies
    // outside them.
    const ZqGeVector2d startRadial = (piece.start - piece.centre) / piece.radius;
    const ZqGeVector2d endRadial = (piece.end - piece.centre) / piece.radius;
    double reached = -INFINITY;
    for (const double x : {box.xMin, box.xMax}) {
      for (const double y : {box.yMin, box.yMax}) {
        const ZqGeVector2d corner = ZqGePoint2d(x, y) - piece.centre;
        reached = std::max(reached, piece.sweepsDirection(corner)
                                        ? norm(corner.x, corner.y)
                                        : std::max(corner.dotProduct(startRadial), corner.dotProduct(endRadial)));
      }
    }
    return piece.radius - reached <= limit;
  }
  const ZqGeVector2d along = unit(piece.end - piece.start);
  bool anyAbove = false;
  bool anyBelow = false;
  for (const double x : {box.xMin, box.xMax}) {
    for (const double y : {box.yMin, box.yMax}) {
      const double height = cross(along, ZqGePoint2d(x, y) - piece.start);
      anyAbove = anyAbove || height > -limit;
      anyBelow = anyBelow || height < limit;
    }
  }
  // Every corner lies beyond the limit on one side (a segment without length, whose direction is none, never does).
  return (anyAbove && anyBelow) || !(along.x != 0.0 || along.y != 0.0);
}

// Whether every point of `arc` lies at least `clearance` from `source`, told from closed forms without measuring
// the points: the two circles keep that far apart, or the arc lies wholly behind one end of a segment (its feet on the
// segment's line all fall before the start, or all after the end) and that far from that end, or wholly that far
// beyond the segment's line. False where it cannot be told so. A measure along a line is extreme over an arc at its
// ends, or where the arc's radial direction is the line's own.
bool arcKeepsClear(const Piece& arc, const Piece& source, double clearance) {
  if (source.isArc()) {
    const double between = distance(arc.centre, source.centre);
    return between - arc.radius - source.radius >= clearance ||
           std::abs(arc.radius - source.radius) - between >= clearance;
  }
  const ZqGeVector2d along = source.end - source.start;
  const double squaredLength = along.dotProduct(along);
  if (!(squaredLength > 0.0) || !std::isfinite(squaredLength)) return false;
  const double length = std::sqrt(squaredLength);
  const auto foot = [&](const ZqGePoint2d& p) { return (p - source.start).dotProduct(along); };
  const double startFoot = foot(arc.start);
  const double endFoot = foot(arc.end);
  if (startFoot <= 0.0 && endFoot <= 0.0) {
    if (arc.sweepsDirection(along) && foot(arc.centre) + arc.radius * length > 0.0) return false;
    return arc.distanceTo(source.start) >= clearance;
  }
  if (startFoot >= squaredLength && endFoot >= squaredLength) {
    if (arc.sweepsDirection(-along) && foot(arc.centre) - arc.radius * length < squaredLength) return false;
    return arc.distanceTo(source.end) >= clearance;
  }
  const ZqGeVector2d normal = leftOf(along) / length;
  const auto height = [&](const ZqGePoint2d& p) { return (p - source.start).dotProduct(normal); };
  const double startHeight = height(arc.start);
  const double endHeight = height(arc.end);
  if (startHeight >= clearance && endHeight >= clearance)
    return !arc.sweepsDirection(-normal) || height(arc.centre) - arc.radius >= clearance;
  if (startHeight <= -clearance && endHeight <= -clearance)
    return !arc.sweepsDirection(normal) || height(arc.centre) + arc.radius <= -clearance;
  return false;
}

// The boxes of runs of `count` boxes from `boxes`, in order, the last run holding what is left.
std::vector<Box> runsOf(const std::vector<Box>& boxes, std::size_t count) {
  std::vector<Box> runs;
  runs.reserve((boxes.size() + count - 1) / count);
  for (std::size_t first = 0; first < boxes.size(); first += count) {
    Box run = boxes[first];
    for (std::size_t i = first + 1; i < std::min(first + count, boxes.size()); ++i) run = joined(run, boxes[i]);
    runs.push_back(run);
  }
  return runs;
}

}  // namespace

SourceProximity::SourceProximity(const Outline& source, double reach) : source_(source) {
  const std::size_t count = source.pieces.size();
  if (count == 0 || !(reach > 0.0)) return;
  // One pass over the pieces finds their boxes, the box of all that lies within the reach of them, and their extents.
  pieceBoxes_.reserve(count);
  Box all = grown(source.pieces.front().box(), reach);
  double pieceExtents = 0.0;
  for (const Piece& piece : source.pieces) {
    const Box& box = pieceBoxes_.emplace_back(piece.box());
    all = joined(all, grown(box, reach));
    pieceExtents += std::max(box.xMax - box.xMin, box.yMax - box.yMin);
  }
  origin_ = ZqGePoint2d(all.xMin, all.yMin);
  const double width = all.xMax - all.xMin;
  const double height = all.yMax - all.yMin;
  // The cells are about as large as the pieces and none smaller than the reach. An outline fills a thin band of its
  // box: where the box holds few such cells (a short outline, or one that fills its box) they are all kept, each found
  // by its place, and made larger where at most kCellsPerPiece per piece would not fill the box. Where those would be
  // much larger than the pieces (a long ring, whose box is mostly empty), only the cells that the outline passes are
  // kept, each found by a search of a table; these are twice as large as the pieces, so that fewer are searched for.
  const double pieceSize = std::max({reach, pieceExtents / static_cast<double>(count), 1e-300});
  const double everyCellSize =
      std::max(pieceSize, std::sqrt(width * height / (kCellsPerPiece * static_cast<double>(count))));
  const bool everyCell = everyCellSize <= kLargestCellsToKeep * pieceSize;
  cell_ = std::max({everyCell ? everyCellSize : 2.0 * pieceSize, width / kMostCellsAlong, height / kMostCellsAlong});
  // Each piece's cells are found once, for both passes. A few long pieces among many short ones would each be listed
  // in very many cells: the cells grow until the listings are a few per piece.
  std::vector<CellRange> ranges(count);
  const double mostListings = kListingsPerPiece * static_cast<double>(count);
  std::size_t listed = 0;
  while (true) {
    columns_ = cellsAlong(width);
    rows_ = cellsAlong(height);
    cell_ = std::max({cell_, width / columns_, height / rows_});
    double listings = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      ranges[i] = cellsCovering(grown(pieceBoxes_[i], reach));
      listings += cellsIn(ranges[i]);
    }
    if (listings <= mostListings) {
      listed = static_cast<std::size_t>(listings);
      break;
    }
    cell_ *= 2.0;
  }
  if (everyCell)
    listEveryCell(ranges);
  else
    listCellsPassed(ranges, listed);
  seenBy_.assign(count, 0u);
}

// Each cell's count, summed up to the end of its list; filling every list from its end leaves each count at the start
// of its list. The order within a cell decides no answer.
void SourceProximity::listEveryCell(const std::vector<CellRange>& ranges) {
  const std::size_t columns = columns_;
  starts_.assign(columns * rows_ + 1, 0);
  forEachCell(ranges, [&](int column, int row, int) { ++starts_[row * columns + column]; });
  std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
  entries_.resize(starts_.back());
  forEachCell(ranges, [&](int column, int row, int piece) { entries_[--starts_[row * columns + column]] = piece; });
}

// The same for the slots of the table, with the slot of each listing kept for the second pass.
void SourceProximity::listCellsPassed(const std::vector<CellRange>& ranges, std::size_t listed) {
  // As a piece's cells are listed next to those of its neighbours, most cells are listed several times: the table
  // starts with about half a slot per listing, and starts again twice as large where the cells would fill more than
  // three quarters of it, so that a free slot ends every search soon.
  std::size_t tableSize = 16;
  while (2 * tableSize <= listed) tableSize *= 2;
  std::vector<std::size_t> slots;
  slots.reserve(listed);
  while (!slotsFound(ranges, tableSize, slots)) tableSize *= 2;
  for (const std::size_t slot : slots) ++starts_[slot];
  std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
  entries_.resize(starts_.back());
  std::size_t next = 0;
  for (int piece = 0; piece < static_cast<int>(ranges.size()); ++piece) {
    for (const std::size_t end = next + static_cast<std::size_t>(cellsIn(ranges[piece])); next < end; ++next)
      entries_[--starts_[slots[next]]] = piece;
  }
}

bool SourceProximity::slotsFound(const std::vector<CellRange>& ranges, std::size_t tableSize,
                                 std::vector<std::size_t>& slots) {
  keys_.assign(tableSize, kNoCell);
  starts_.assign(tableSize + 1, 0);
  slots.clear();
  const std::size_t mask = tableSize - 1;
  std::size_t mostCells = tableSize / 4 * 3;
  for (const CellRange& range : ranges) {
    for (int r = range.r0; r <= range.r1; ++r) {
      for (int c = range.c0; c <= range.c1; ++c) {
        const std::uint64_t key = keyOf(c, r);
        std::size_t slot = hashed(key) & mask;
        while (keys_[slot] != key && keys_[slot] != kNoCell) slot = (slot + 1) & mask;
        if (keys_[slot] == kNoCell) {
          if (mostCells-- == 0) return false;
          keys_[slot] = key;
        }
        slots.push_back(slot);
      }
    }
  }
  return true;
}

std::pair<int, int> SourceProximity::searchedListing(int column, int row) const {
  const std::uint64_t key = keyOf(column, row);
  const std::size_t mask = keys_.size() - 1;
  for (std::size_t slot = hashed(key) & mask;; slot = (slot + 1) & mask) {
    if (keys_[slot] == key) return {starts_[slot], starts_[slot + 1]};
    if (keys_[slot] == kNoCell) return {0, 0};
  }
}

bool SourceProximity::isNearer(const ZqGePoint2d& p, double reach, int keepsDistance) const {
  if (entries_.empty() || !(reach > 0.0)) return false;
  // Truncating a number of cells that is not negative floors it.
  const double column = (p.x - origin_.x) / cell_;
  const double row = (p.y - origin_.y) / cell_;
  if (!(column >= 0.0 && row >= 0.0 && column < columns_ && row < rows_)) return false;
  const auto [first, end] = listing(static_cast<int>(column), static_cast<int>(row));
  const double limit = limitAt(p, reach);
  const auto isNearerPiece = [&](int index) { return index != keepsDistance && pieceIsNearer(index, p, reach, limit); };
  if (runsAnswer(end - first))
    return anyInRuns([&](const Box& run) { return mayLieWithin(run, p, limit); }, isNearerPiece);
  weighed_ += end - first;
  for (int i = first; i < end; ++i)
    if (isNearerPiece(entries_[i])) return true;
  return false;
}

bool SourceProximity::isNearer(std::span<const ZqGePoint2d> points, double reach, int keepsDistance) const {
  if (entries_.empty() || points.empty() || !(reach > 0.0)) return false;
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const ZqGePoint2d& p : points)
    box = {std::min(box.xMin, p.x), std::min(box.yMin, p.y), std::max(box.xMax, p.x), std::max(box.yMax, p.y)};
  // Points outside the grid lie farther than the reach from every piece.
  if (!gridMeets(box)) return false;
  const double boxLimit = reach + kReachBoxSlack * (1.0 + reach + std::max(std::abs(box.xMin), std::abs(box.xMax)) +
                                                    std::max(std::abs(box.yMin), std::abs(box.yMax)));
  // The limit of the points' box bounds every point's own: it only lets a few more distances be measured.
  const auto isNearerPiece = [&](int index) {
    if (index == keepsDistance || !mayComeWithin(box, pieceBoxes_[index], boxLimit)) return false;
    return std::any_of(points.begin(), points.end(),
                       [&](const ZqGePoint2d& p) { return pieceIsNearer(index, p, reach, boxLimit); });
  };
  return anyCandidate(
      box, [&](const Box& run) { return mayComeWithin(box, run, boxLimit); }, isNearerPiece);
}

bool SourceProximity::isNearerAlong(const Piece& arc, int count, double reach, int keepsDistance) const {
  if (entries_.empty() || count <= 0 || !(reach > 0.0)) return false;
  // The points lie within the arc's stretch box; the limits and the clearance follow its coordinates, which bound
  // theirs, so that a piece is passed over only where it would be for the points themselves.
  const Box box = stretchBox(arc);
  if (!gridMeets(box)) return false;
  const double magnitude = magnitudeOf(box);
  const double limit = reach + kReachBoxSlack * (1.0 + reach + magnitude);
  // The points stray from the arc by a few roundings of its centre and radius, and the distances that would be
  // measured to them by a few of their coordinates: a source piece that the whole arc keeps farther than the reach
  // and many times those from is no nearer to any point.
  const double clearance = reach + kGatherSlack * (1.0 + reach + magnitude + arcSizeOf(arc));
  std::vector<ZqGePoint2d> points;
  const auto pointsAlong = [&]() -> const std::vector<ZqGePoint2d>& {
    if (!points.empty()) return points;
    points.reserve(static_cast<std::size_t>(count));
    const double step = arc.sweep / count;
    const double cosine = std::cos(step);
    const double sine = std::sin(step);
    ZqGeVector2d radial = arc.start - arc.centre;
    for (int k = 0; k < count; ++k) {
      radial = ZqGeVector2d(cosine * radial.x - sine * radial.y, sine * radial.x + cosine * radial.y);
      points.push_back(arc.centre + radial);
    }
    return points;
  };
  return anyCandidate(
      box, [&](const Box& run) { return mayComeWithin(box, run, limit); },
      [&](int index) {
        if (index == keepsDistance || !mayComeWithin(box, pieceBoxes_[index], limit) ||
            arcKeepsClear(arc, source_.pieces[index], clearance))
          return false;
        const std::vector<ZqGePoint2d>& along = pointsAlong();
        return std::any_of(along.begin(), along.end(),
                           [&](const ZqGePoint2d& p) { return pieceIsNearer(index, p, reach, limit); });
      });
}

double SourceProximity::limitAt(const ZqGePoint2d& p, double reach) const {
  return reach + kReachBoxSlack * (1.0 + reach + std::abs(p.x) + std::abs(p.y));
}

bool SourceProximity::pieceIsNearer(int index, const ZqGePoint2d& p, double reach, double limit) const {
  if (!mayLieWithin(pieceBoxes_[index], p, limit)) return false;
  const Piece& piece = source_.pieces[index];
  // No point of an arc is nearer than its whole circle: most points are told apart without finding their foot, and
  // without a square root, by comparing squares.
  if (piece.isArc() && !withinRing(p, piece.centre, piece.radius, limit)) return false;
  return piece.distanceTo(p) < reach;
}

// Where the grid lies: a box or a point outside it lies farther than the reach from every piece.
bool SourceProximity::gridMeets(const Box& box) const {
  return box.xMax >= origin_.x && box.yMax >= origin_.y && box.xMin <= origin_.x + columns_ * cell_ &&
         box.yMin <= origin_.y + rows_ * cell_;
}

bool SourceProximity::sourcePieceComesWithin(const Piece& piece, const Box& box, double limit, double magnitude,
                                             double reach, int index) const {
  if (index == piece.origin || !mayComeWithin(box, pieceBoxes_[index], limit) ||
      !pieceMayReach(piece, magnitude, pieceBoxes_[index], reach))
    return false;
  const Piece& source = source_.pieces[index];
  return !keepsApart(piece, source, reach) && comeWithin(piece, source, reach);
}

// The limit of the distances from a piece's box to the source pieces' boxes worth measuring.
double pieceLimit(const Box& box, double reach) {
  return reach + kReachBoxSlack * (1.0 + reach + std::abs(box.xMin) + std::abs(box.yMax));
}

bool SourceProximity::isNearer(const Piece& piece, double reach) const {
  if (entries_.empty() || !(reach > 0.0)) return false;
  const Box box = piece.box();
  // Every cell holds the pieces within the reach of it, so the cells of the piece's own box list all candidates.
  if (!gridMeets(box)) return false;
  const double limit = pieceLimit(box, reach);
  const double magnitude = magnitudeOf(box);
  return anyCandidate(
      box,
      [&](const Box& run) { return mayComeWithin(box, run, limit) && pieceMayReach(piece, magnitude, run, reach); },
      [&](int index) { return sourcePieceComesWithin(piece, box, limit, magnitude, reach, index); });
}

std::vector<int> SourceProximity::gatherNear(const Piece& piece, double reach) const {
  std::vector<int> gathered;
  if (entries_.empty() || !(reach > 0.0)) return gathered;
  // A stretch cut from the piece, and the points found on it, lie within its stretch box; the limit bounds the limits
  // of the queries about them, which their coordinates, no larger than that box's, set.
  const double arcSize = arcSizeOf(piece);
  const Box box = stretchBox(piece);
  const double limit = reach + 2.0 * kReachBoxSlack * (1.0 + reach + magnitudeOf(box));
  // The distances measured about a stretch round too, by less than this beyond the reach.
  const double within = reach + kGatherSlack * (1.0 + reach + magnitudeOf(box) + arcSize);
  const double magnitude = magnitudeOf(box);
  anyCandidate(
      box,
      [&](const Box& run) { return mayComeWithin(box, run, limit) && pieceMayReach(piece, magnitude, run, within); },
      [&](int index) {
        if (mayComeWithin(box, pieceBoxes_[index], limit) && comeWithin(piece, source_.pieces[index], within))
          gathered.push_back(index);
        return false;
      });
  // A descent of the runs may have tried the piece that the last one found before it came to it in order.
  std::sort(gathered.begin(), gathered.end());
  gathered.erase(std::unique(gathered.begin(), gathered.end()), gathered.end());
  return gathered;
}

void SourceProximity::narrowTo(const Piece& stretch, double reach, std::span<const int> candidates,
                               std::vector<int>& narrowed) const {
  // As for the boxes of the runs that a descent passes over, the boxes looked at here are not counted as weighed.
  narrowed.clear();
  const Box box = stretchBox(stretch);
  const double limit = reach + 2.0 * kReachBoxSlack * (1.0 + reach + magnitudeOf(box));
  for (const int index : candidates)
    if (mayComeWithin(box, pieceBoxes_[index], limit)) narrowed.push_back(index);
}

bool SourceProximity::isNearerAmong(std::span<const int> candidates, const ZqGePoint2d& p, double reach,
                                    int keepsDistance) const {
  if (entries_.empty() || !(reach > 0.0)) return false;
  const double column = (p.x - origin_.x) / cell_;
  const double row = (p.y - origin_.y) / cell_;
  if (!(column >= 0.0 && row >= 0.0 && column < columns_ && row < rows_)) return false;
  const double limit = limitAt(p, reach);
  weighed_ += candidates.size();
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](int index) { return index != keepsDistance && pieceIsNearer(index, p, reach, limit); });
}

bool SourceProximity::isNearerAmong(std::span<const int> candidates, const Piece& piece, double reach) const {
  if (entries_.empty() || !(reach > 0.0)) return false;
  const Box box = piece.box();
  if (!gridMeets(box)) return false;
  const double limit = pieceLimit(box, reach);
  const double magnitude = magnitudeOf(box);
  weighed_ += candidates.size();
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](int index) { return sourcePieceComesWithin(piece, box, limit, magnitude, reach, index); });
}

int SourceProximity::cellsAlong(double extent) const {
  // Spreads too wide to measure (infinite or NaN ratios) get one cell.
  const double cells = std::ceil(extent / cell_);
  return cells > 1.0 ? static_cast<int>(std::min(cells, kMostCellsAlong)) : 1;
}

int SourceProximity::cellOf(double value, double from, int cells) const {
  // Truncating a positive number floors it.
  const double cell = (value - from) / cell_;
  if (!(cell > 0.0)) return 0;  // NaN included
  return cell < cells - 1 ? static_cast<int>(cell) : cells - 1;
}

SourceProximity::CellRange SourceProximity::cellsCovering(const Box& box) const {
  return {cellOf(box.xMin, origin_.x, columns_), cellOf(box.xMax, origin_.x, columns_),
          cellOf(box.yMin, origin_.y, rows_), cellOf(box.yMax, origin_.y, rows_)};
}

std::size_t SourceProximity::listedIn(const CellRange& range) const {
  std::size_t listed = 0;
  if (keys_.empty()) {
    // The lists of a row's cells follow one another.
    for (int r = range.r0; r <= range.r1; ++r) {
      const std::size_t row = static_cast<std::size_t>(r) * columns_;
      listed += starts_[row + range.c1 + 1] - starts_[row + range.c0];
    }
    return listed;
  }
  for (int r = range.r0; r <= range.r1; ++r) {
    for (int c = range.c0; c <= range.c1; ++c) {
      const auto [first, end] = listing(c, r);
      listed += end - first;
    }
  }
  return listed;
}

bool SourceProximity::runsAnswer(std::size_t listed) const {
  if (listed <= kMostListedEntries) return false;
  // The runs are gathered when a query first needs them: most offsets never do.
  if (runs_.empty()) {
    runs_.push_back(runsOf(pieceBoxes_, kRunPieces));
    while (runs_.back().size() > 1) runs_.push_back(runsOf(runs_.back(), 2));
  }
  return true;
}

template <typename MayHold, typename Test>
bool SourceProximity::anyCandidate(const Box& box, MayHold mayHold, Test test) const {
  const CellRange range = cellsCovering(box);
  const std::size_t listed = listedIn(range);
  if (runsAnswer(listed)) return anyInRuns(mayHold, test);
  weighed_ += listed;
  if (++query_ == 0) std::fill(seenBy_.begin(), seenBy_.end(), 0u);
  for (int r = range.r0; r <= range.r1; ++r) {
    for (int c = range.c0; c <= range.c1; ++c) {
      const auto [first, end] = listing(c, r);
      for (int i = first; i < end; ++i) {
        const int index = entries_[i];
        if (seenBy_[index] == query_) continue;
        seenBy_[index] = query_;
        if (test(index)) return true;
      }
    }
  }
  return false;
}

template <typename MayHold, typename Test>
bool SourceProximity::anyInRuns(MayHold mayHold, Test test) const {
  // Queries come in order along the offset, and one that holds mostly holds by the piece that the last one found:
  // that piece is tried first. A piece for which the test holds lies in a run that `mayHold` accepts, so the answer
  // is the descent's.
  if (lastFound_ >= 0 && test(lastFound_)) {
    ++weighed_;
    return true;
  }
  // The runs still to look at, as their level and their index on it, the first of two runs on top. A descent holds
  // at most one waiting run on each level besides the run it looks at.
  struct Run {
    int level, index;
  };
  std::array<Run, kMostRunLevels + 1> waiting;
  int count = 0;
  waiting[count++] = {static_cast<int>(runs_.size()) - 1, 0};
  const int pieces = static_cast<int>(pieceBoxes_.size());
  while (count > 0) {
    const Run run = waiting[--count];
    if (!mayHold(runs_[run.level][run.index])) continue;
    if (run.level > 0) {
      const int first = 2 * run.index;
      if (first + 1 < static_cast<int>(runs_[run.level - 1].size())) waiting[count++] = {run.level - 1, first + 1};
      waiting[count++] = {run.level - 1, first};
      continue;
    }
    const int end = std::min(pieces, (run.index + 1) * kRunPieces);
    weighed_ += end - run.index * kRunPieces;
    for (int index = run.index * kRunPieces; index < end; ++index) {
      if (test(index)) {
        lastFound_ = index;
        return true;
      }
    }
  }
  return false;
}

template <typename Visit>
void SourceProximity::forEachCell(const std::vector<CellRange>& ranges, Visit visit) const {
  for (int piece = 0; piece < static_cast<int>(ranges.size()); ++piece) {
    const CellRange& range = ranges[piece];
    for (int r = range.r0; r <= range.r1; ++r)
      for (int c = range.c0; c <= range.c1; ++c) visit(c, r, piece);
  }
}

}  // namespace offset
