#pragma once

// The fuzz programs' own geometry of a bulge polyline, computed from its vertices and bulges without the library, to
// judge the library's answers: piece lengths, distances to the pieces, and the distance of a point from the carrier
// of a piece (its whole line or circle).

#include <KvGe/KvGe.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "CurveQueries2d.h"

struct BulgePiece {
  ZqGePoint2d start, end;
  double bulge;

  ZqGeVector2d chord() const { return ZqGeVector2d(end.x - start.x, end.y - start.y); }
  double chordLength() const { return distance(start, end); }
  // Straight when the sagitta is below a rounding of the chord: the circle then cannot be told from the line.
  bool isStraight() const { return std::abs(bulge) < kStraightBulge; }
  double sweep() const { return 4 * std::atan(bulge); }
  double radius() const { return chordLength() * (1 + bulge * bulge) / (4 * std::abs(bulge)); }
  /// The centre lies left of the chord for a counter-clockwise arc of less than a half turn.
  ZqGePoint2d centre() const {
    const ZqGeVector2d c = chord();
    const double k = (1 - bulge * bulge) / (4 * bulge);
    return ZqGePoint2d((start.x + end.x) / 2 - c.y * k, (start.y + end.y) / 2 + c.x * k);
  }
  /// The point halfway along the piece: the sagitta off the chord's middle, to the right of a counter-clockwise arc.
  ZqGePoint2d middle() const {
    const ZqGeVector2d c = chord();
    return ZqGePoint2d((start.x + end.x) / 2 + bulge / 2 * c.y, (start.y + end.y) / 2 - bulge / 2 * c.x);
  }
  double length() const { return isStraight() ? chordLength() : std::abs(sweep()) * radius(); }

  double distanceTo(const ZqGePoint2d& p) const {
    const double toEnds = std::min(distance(p, start), distance(p, end));
    const double along = chordLength();
    if (along == 0) return toEnds;
    if (isStraight()) {
      const ZqGeVector2d u = direction(along);
      const double s = (p.x - start.x) * u.x + (p.y - start.y) * u.y;
      if (s <= 0 || s >= along) return toEnds;
      return std::abs(u.x * (p.y - start.y) - u.y * (p.x - start.x));
    }
    const ZqGePoint2d o = centre();
    if (!isOnArcSide(p, o)) return toEnds;
    return std::min(toEnds, std::abs(beyondCircle(p, o)));
  }

  /// How far `p` is from the line or circle that carries the piece, less `offset`; infinity for a piece too short
  /// to have a direction.
  double carrierError(const ZqGePoint2d& p, double offset) const {
    const double along = chordLength();
    if (along == 0) return std::numeric_limits<double>::infinity();
    if (isStraight()) {
      const ZqGeVector2d u = direction(along);
      return std::abs(std::abs(u.x * (p.y - start.y) - u.y * (p.x - start.x)) - offset);
    }
    return std::abs(std::abs(beyondCircle(p, centre())) - offset);
  }

 private:
  static constexpr double kStraightBulge = 1e-12;

  // The unit vector along the chord of length `along`. Distances are measured along it and across it, never through
  // the chord itself: the products of a chord far shorter than the distances (one of 1e-231 seen from 1e-139, or one
  // below the smallest normal double) and its square underflow to nothing, which put every point on its line.
  ZqGeVector2d direction(double along) const {
    const ZqGeVector2d c = chord();
    return ZqGeVector2d(c.x / along, c.y / along);
  }

  // How far `p` lies beyond the piece's circle about `o` (negative within), measured from the start, which lies on
  // the circle: |p - o|^2 - r^2 = |p - s|^2 + 2 r (p - s).u, u the unit vector from o to s. The plain |p - o| - r loses
  // all but the last digits where the radius dwarfs the distances (a bulge of 1.7e-12 on a piece of 20 makes a radius
  // of 3e12, whose rounding is 1e-3). The unit vector is found before the products, which a tiny radius would
  // otherwise underflow.
  double beyondCircle(const ZqGePoint2d& p, const ZqGePoint2d& o) const {
    const double r = radius();
    const double toStart = std::hypot(start.x - o.x, start.y - o.y);
    const double ux = (start.x - o.x) / toStart, uy = (start.y - o.y) / toStart;
    const double px = p.x - start.x, py = p.y - start.y;
    return (px * px + py * py + 2 * r * (px * ux + py * uy)) / (distance(p, o) + r);
  }

  // Whether the ray from the centre through p crosses the arc.
  bool isOnArcSide(const ZqGePoint2d& p, const ZqGePoint2d& o) const {
    // From the centre to the start as a unit vector, so that a tiny radius does not underflow the products.
    const double toStart = std::hypot(start.x - o.x, start.y - o.y);
    const double ax = (start.x - o.x) / toStart, ay = (start.y - o.y) / toStart, ux = p.x - o.x, uy = p.y - o.y;
    double turn = std::atan2(ax * uy - ay * ux, ax * ux + ay * uy) * (bulge > 0 ? 1 : -1);
    if (turn < 0) turn += 2 * std::numbers::pi;
    return turn <= std::abs(sweep());
  }
};

/// The pieces of a polyline as its data says: bulge i on piece i, a missing bulge 0.
inline std::vector<BulgePiece> piecesOf(const ZqArray<ZqGePoint2d>& vertices, const ZqArray<double>& bulges) {
  std::vector<BulgePiece> pieces;
  for (int i = 0; i + 1 < vertices.length(); ++i)
    pieces.push_back({vertices[i], vertices[i + 1], i < bulges.length() ? bulges[i] : 0.0});
  return pieces;
}

inline double lengthOf(const std::vector<BulgePiece>& pieces) {
  double length = 0;
  for (const BulgePiece& piece : pieces) length += piece.length();
  return length;
}

inline double distanceTo(const std::vector<BulgePiece>& pieces, const ZqGePoint2d& p) {
  double nearest = std::numeric_limits<double>::infinity();
  for (const BulgePiece& piece : pieces) nearest = std::min(nearest, piece.distanceTo(p));
  return nearest;
}

/// Whether the data is judged by this geometry: finite, not so large that its squares overflow, and bulges that
/// give arcs whose radius is computed without overflow.
inline bool isJudged(const ZqArray<ZqGePoint2d>& vertices, const ZqArray<double>& bulges, const Scale& scale) {
  constexpr double kLargestJudgedBulge = 1e6;
  if (!scale.checked() || vertices.length() < 2) return false;
  for (double b : bulges)
    if (!(std::abs(b) < kLargestJudgedBulge)) return false;
  return true;
}
