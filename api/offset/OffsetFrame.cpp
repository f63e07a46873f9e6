#include "api/offset/OffsetFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace offset {
namespace {

// Roundings that the coordinates may carry: those of the input, of the move into the frame and of the few
// operations that build each offset point.
constexpr double kRoundings = 8.0;

}  // namespace

Frame::Frame(const Outline& source, double distance) {
  Box box;
  for (const Piece& piece : source.pieces) {
    const Box own = piece.box();
    box = box.xMin > box.xMax ? own
                              : Box{std::min(box.xMin, own.xMin), std::min(box.yMin, own.yMin),
                                    std::max(box.xMax, own.xMax), std::max(box.yMax, own.yMax)};
  }
  // The largest coordinate of any piece's box is one of the whole box's bounds.
  double largest = 0.0;
  double extent = 0.0;
  if (box.xMin <= box.xMax) {
    largest = std::max({std::abs(box.xMin), std::abs(box.yMin), std::abs(box.xMax), std::abs(box.yMax)});
    centre_ = ZqGePoint2d(0.5 * box.xMin + 0.5 * box.xMax, 0.5 * box.yMin + 0.5 * box.yMax);
    extent = std::max(box.xMax - box.xMin, box.yMax - box.yMin);
  }
  if (!(extent > 0.0)) extent = std::abs(distance);
  const double detail = kDistanceSpan * std::abs(distance);
  const double size = detail > 0.0 ? std::min(extent, detail) : extent;
  if (size > 0.0 && std::isfinite(size)) scale_ = kFrameSize / size;
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  rounding_ = kRoundings * kEpsilon * (largest + extent + std::abs(distance)) * scale_;
  sideReach_ = kSideReach * extent * scale_ / kFrameSize;
}

Piece Frame::toLocal(const Piece& piece) const {
  Piece local = piece;
  local.start = toLocal(piece.start);
  local.end = toLocal(piece.end);
  if (piece.isArc()) {
    local.centre = toLocal(piece.centre);
    local.radius = piece.radius * scale_;
  }
  return local;
}

Piece Frame::toWorld(const Piece& piece) const {
  Piece world = piece;
  world.start = toWorld(piece.start);
  world.end = toWorld(piece.end);
  if (piece.isArc()) {
    world.centre = toWorld(piece.centre);
    world.radius = piece.radius / scale_;
  }
  return world;
}

Outline Frame::toLocal(Outline outline) const {
  for (Piece& piece : outline.pieces) piece = toLocal(piece);
  return outline;
}

Outline Frame::toWorld(const Outline& outline) const {
  Outline world;
  world.closed = outline.closed;
  world.pieces.reserve(outline.pieces.size());
  for (const Piece& piece : outline.pieces) world.pieces.push_back(toWorld(piece));
  return world;
}

}  // namespace offset
