#pragma once

// The frame that the offset works in: the source moved so that its box is centred on the origin and scaled so that
// the larger side of its box, or kDistanceSpan times the distance where that is smaller, is kFrameSize. Every limit
// of the phases is a length in this frame, so that it follows the outline's size and the distance wherever the
// outline lies, and a large outline offset by a little keeps its fine detail; the move costs no more than the
// rounding that the coordinates carried where they lay.

#include <KvGe/ZqGePoint2d.h>

#include "api/offset/OffsetPhases.h"

namespace offset {

/// The size of a source in the frame: the limits of the phases are set for outlines of this size.
constexpr double kFrameSize = 16.0;
/// The limits follow the distance where the outline is larger than this many distances: an ordinary outline, offset
/// by about a unit, is about this size.
constexpr double kDistanceSpan = 16.0;

class Frame {
 public:
  /// The frame of `source` offset by `distance`; a source without extent is sized by the distance.
  Frame(const Outline& source, double distance);

  ZqGePoint2d toLocal(const ZqGePoint2d& p) const {
    return ZqGePoint2d((p.x - centre_.x) * scale_, (p.y - centre_.y) * scale_);
  }
  ZqGePoint2d toWorld(const ZqGePoint2d& p) const {
    return ZqGePoint2d(p.x / scale_ + centre_.x, p.y / scale_ + centre_.y);
  }
  /// The piece moved into the frame, or back out of it, in place.
  void moveToLocal(Piece& piece) const;
  void moveToWorld(Piece& piece) const;
  /// The outline moved into the frame, in the storage of `outline`.
  Outline toLocal(Outline outline) const;
  double scale() const { return scale_; }
  /// The reach of a side point in the frame: it follows the outline's size alone.
  double sideReach() const { return sideReach_; }
  /// The error, in the frame, that rounding may have left in the coordinates of the source and of its offset: a
  /// few units in the last place of the largest coordinate where the outline lay.
  double rounding() const { return rounding_; }

 private:
  ZqGePoint2d centre_;
  double scale_ = 1.0;
  double rounding_ = 0.0;
  double sideReach_ = 0.0;
};

}  // namespace offset
