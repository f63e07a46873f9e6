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

void Frame::moveToLocal(Piece& piece) const {
  piece.start = toLocal(piece.start);
  piece.end = toLocal(piece.end);
  if (piece.isArc()) {
    piece.centre = toLocal(piece.centre);
    piece.radius = piece.radius * scale_;
  }
}

void Frame::moveToWorld(Piece& piece) const {
  piece.start = toWorld(piece.start);
  piece.end = toWorld(piece.end);
  if (piece.isArc()) {
    piece.centre = toWorld(piece.centre);
    piece.radius = piece.radius / scale_;
  }
}

// Each piece is moved where it lies: a piece made elsewhere and copied in would wait on the stores that made it.
Outline Frame::toLocal(Outline outline) const {
  for (Piece& piece : outline.pieces) moveToLocal(piece);
  return outline;
}

}  // namespace offset
