#pragma once

// Where two chains of points (the samples of two curves, each point joined to the next by a chord) meet: the
// stretches where they run together within a band, and the points where their chords cross elsewhere. The work
// follows the number of points and of meetings, not the product of the two counts: the chords of the second chain
// are held in a tree of boxes.

#include <vector>

#include "foundation/values/GkGePoint3d.h"
#include "platform/GkArray.h"

/// A crossing of chord `chord` of the first chain (from point chord - 1 to point chord) at `fraction` along it.
struct ChainCrossing {
  GkGePoint3d point;
  int chord;
  double fraction;
};

/// A stretch of the first chain, from point `first` to point `last`, every point of which lies within the band of
/// the second chain.
struct ChainOverlap {
  int first;
  int last;
};

struct ChainMeeting {
  std::vector<ChainOverlap> overlaps;    // in the order of the first chain
  std::vector<ChainCrossing> crossings;  // in the order of the first chain, one for each place
};

/// The stretches of `first` that lie within `band` of `second` (at least three points in a row, so that two chains
/// that only touch are not taken for running together), and the crossings of its other chords with the chords of
/// `second` within `tol` (the 3D segment crossing); crossings within `tol` of each other, or at the ends of a
/// stretch, count once. Both chains need two points or more.
ChainMeeting meetChains(const GkArray<GkGePoint3d>& first, const GkArray<GkGePoint3d>& second, double band,
                        const GkGeTol& tol);
