#pragma once

// The pieces that the polyline offset works on: straight segments and circular arcs in the XY plane, held by value.
// The offset runs on plain arrays of these so that a whole outline is offset without one allocation per piece; the
// polylines and engine chains that callers pass in and receive are converted at the edges
// (api/polyline/WqGePolyline2dOffset.cpp, OffsetConversion.h).
//
// Parameters: a segment runs from 0 at its start to 1 at its end; an arc from 0 at its start to |sweep| at its end,
// measured as the angle travelled from the start in the arc's own direction. A carrier is the whole line or the
// whole circle that a piece lies on, parametrised the same way (any real number on a line, [0, 2 pi) on a circle).

#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGeVector2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "foundation/values/GkGeAngles.h"

namespace offset {

inline double cross(const ZqGeVector2d& a, const ZqGeVector2d& b) { return a.x * b.y - a.y * b.x; }
/// The length of (x, y), as a vector's: a plain square root where the squares neither overflow nor underflow.
inline double norm(double x, double y) { return ZqGeVector2d(x, y).length(); }
inline double distance(const ZqGePoint2d& a, const ZqGePoint2d& b) { return norm(a.x - b.x, a.y - b.y); }
/// The vector turned a quarter turn counter-clockwise.
inline ZqGeVector2d leftOf(const ZqGeVector2d& v) { return {-v.y, v.x}; }
inline ZqGeVector2d unit(const ZqGeVector2d& v) {
  const double length = norm(v.x, v.y);
  return length > 0.0 ? v / length : ZqGeVector2d(0.0, 0.0);
}
/// True when every coordinate of a and b differs by less than `tol`.
inline bool withinPerCoordinate(const ZqGePoint2d& a, const ZqGePoint2d& b, double tol) {
  return std::abs(a.x - b.x) < tol && std::abs(a.y - b.y) < tol;
}

/// An axis-aligned box; empty when min > max.
struct Box {
  double xMin = 1.0, yMin = 1.0, xMax = 0.0, yMax = 0.0;

  bool overlaps(const Box& other, double slack) const {
    return xMin <= other.xMax + slack && other.xMin <= xMax + slack && yMin <= other.yMax + slack &&
           other.yMin <= yMax + slack;
  }
};

struct Piece {
  enum class Kind : unsigned char { kLine, kArc };

  Kind kind = Kind::kLine;
  /// True for a segment that the offset inserted to close a gap between two pieces.
  bool isGap = false;
  /// For a piece of an offset, the index of the source piece it is the offset of (its stretches and its mitred
  /// lengthening keep the distance from that piece exactly); -1 for any other piece.
  int origin = -1;
  ZqGePoint2d start;
  ZqGePoint2d end;
  // Arcs only: centre, radius, the angle of the start from the centre, and the signed sweep (positive turns
  // counter-clockwise). `start` and `end` are kept equal to the evaluated ends.
  ZqGePoint2d centre;
  double radius = 0.0;
  double startAngle = 0.0;
  double sweep = 0.0;

  static Piece line(const ZqGePoint2d& from, const ZqGePoint2d& to);
  static Piece arc(const ZqGePoint2d& centre, double radius, double startAngle, double sweep);
  /// The arc from `from` to `to` whose bulge is tan(sweep / 4), counter-clockwise for a positive bulge.
  static Piece bulgeArc(const ZqGePoint2d& from, const ZqGePoint2d& to, double bulge);

  /// The arc about `centre` with the given ends, which the caller knows to be its evaluated ends.
  static Piece arcWithEnds(const ZqGePoint2d& centre, double radius, double startAngle, double sweep,
                           const ZqGePoint2d& start, const ZqGePoint2d& end);

  bool isArc() const { return kind == Kind::kArc; }
  /// +1 for a counter-clockwise arc, -1 for a clockwise one (and for segments, which never ask).
  double turn() const { return sweep >= 0.0 ? 1.0 : -1.0; }
  /// The parameter at the end: 1 for a segment, |sweep| for an arc.
  double endParam() const { return isArc() ? std::abs(sweep) : 1.0; }
  double length() const { return isArc() ? std::abs(sweep) * radius : distance(start, end); }

  ZqGePoint2d pointAt(double t) const { return isArc() ? arcPointAt(t) : start + (end - start) * t; }
  /// The same on an arc.
  ZqGePoint2d arcPointAt(double t) const;
  /// The point halfway along the piece.
  ZqGePoint2d middle() const;
  /// The unit tangent in the direction of travel.
  ZqGeVector2d tangentAt(double t) const;
  ZqGeVector2d startTangent() const { return tangentAt(0.0); }
  ZqGeVector2d endTangent() const { return tangentAt(endParam()); }
  Box box() const;
  /// The parameter of the carrier point nearest to `p`, not limited to the piece: any real on a line, the angle
  /// travelled from the start in [0, 2 pi) on an arc.
  double carrierParamOf(const ZqGePoint2d& p) const {
    if (isArc()) return arcParamOf(p);
    const ZqGeVector2d direction = end - start;
    const double lengthSquared = direction.dotProduct(direction);
    return lengthSquared > 0.0 ? (p - start).dotProduct(direction) / lengthSquared : 0.0;
  }
  /// The same on an arc's circle.
  double arcParamOf(const ZqGePoint2d& p) const;
  /// The point of the piece nearest to `p` and its parameter.
  double closestParam(const ZqGePoint2d& p) const;
  /// The distance to `p`. A segment's is measured here, to the foot that closestParam and pointAt give: the nearness
  /// queries ask it of many points.
  double distanceTo(const ZqGePoint2d& p) const {
    if (isArc()) return arcDistanceTo(p);
    const ZqGeVector2d direction = end - start;
    const double lengthSquared = direction.dotProduct(direction);
    const double t = lengthSquared > 0.0 ? (p - start).dotProduct(direction) / lengthSquared : 0.0;
    return distance(p, start + direction * std::clamp(t, 0.0, 1.0));
  }
  /// The same for an arc.
  double arcDistanceTo(const ZqGePoint2d& p) const;
  /// Whether the direction `radial` from the centre of an arc falls within its sweep (measured without angles).
  bool sweepsDirection(const ZqGeVector2d& radial) const;

  /// The piece moved by `delta` to the left of its direction of travel. An arc that reaches or passes its centre
  /// gives a radius of zero or less, which the caller reads as a vanished piece.
  Piece offsetBy(double delta) const;
  /// Makes this piece's ends (and an arc's radius) those of `source` moved by `delta`, as offsetBy gives them; the
  /// rest of this piece stays.
  void takeOffsetOf(const Piece& source, double delta);
  /// The same carrier from parameter a to parameter b (a < b, either may lie outside the piece).
  Piece between(double a, double b) const;
  /// The same, where the caller knows the ends: `from` at a and `to` at b.
  Piece between(double a, double b, const ZqGePoint2d& from, const ZqGePoint2d& to) const;
  /// This piece made the same carrier from parameter a at `from` to parameter b at `to`, as between(a, b, from, to)
  /// gives it, in place.
  void keepBetween(double a, double b, const ZqGePoint2d& from, const ZqGePoint2d& to);
  Piece reversed() const;
};

// The constructors and the trims that the phases call for every piece, where the compiler sees them.
inline Piece Piece::line(const ZqGePoint2d& from, const ZqGePoint2d& to) {
  Piece piece;
  piece.start = from;
  piece.end = to;
  return piece;
}

inline Piece Piece::arcWithEnds(const ZqGePoint2d& centre, double radius, double startAngle, double sweep,
                                const ZqGePoint2d& start, const ZqGePoint2d& end) {
  Piece piece;
  piece.kind = Kind::kArc;
  piece.centre = centre;
  piece.radius = radius;
  piece.startAngle = startAngle;
  piece.sweep = sweep;
  piece.start = start;
  piece.end = end;
  return piece;
}

inline Piece Piece::between(double a, double b, const ZqGePoint2d& from, const ZqGePoint2d& to) const {
  Piece piece =
      isArc() ? arcWithEnds(centre, radius, startAngle + turn() * a, turn() * (b - a), from, to) : line(from, to);
  piece.isGap = isGap;
  piece.origin = origin;
  return piece;
}

inline void Piece::keepBetween(double a, double b, const ZqGePoint2d& from, const ZqGePoint2d& to) {
  if (isArc()) {
    const double sense = turn();
    startAngle = startAngle + sense * a;
    sweep = sense * (b - a);
  }
  start = from;
  end = to;
}

// The directions from an arc's centre that its sweep holds, told without angles.
class SweptDirections {
 public:
  explicit SweptDirections(const Piece& arc)
      : from_((arc.start - arc.centre) * arc.turn()),
        to_((arc.end - arc.centre) * arc.turn()),
        whole_(std::abs(arc.sweep) >= kTwoPi),
        withinHalfTurn_(std::abs(arc.sweep) <= std::numbers::pi) {}

  bool holds(const ZqGeVector2d& radial) const {
    if (whole_) return true;
    // Within a sweep of up to a half turn, the direction lies after its start and before its end; a wider sweep
    // holds every direction but those strictly inside the gap from its end round to its start.
    if (withinHalfTurn_) return cross(from_, radial) >= 0.0 && cross(radial, to_) >= 0.0;
    return !(cross(to_, radial) > 0.0 && cross(radial, from_) > 0.0);
  }

 private:
  ZqGeVector2d from_;
  ZqGeVector2d to_;
  bool whole_;
  bool withinHalfTurn_;
};

inline bool Piece::sweepsDirection(const ZqGeVector2d& radial) const { return SweptDirections(*this).holds(radial); }

inline Box Piece::box() const {
  Box box{std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x), std::max(start.y, end.y)};
  if (!isArc()) return box;
  // The arc passes the extreme points of its circle whose directions it sweeps; its ends' directions are found once
  // for all four. Each axis is written out, so that its unit components simplify what they multiply.
  const SweptDirections swept(*this);
  const auto reachAlong = [&](const ZqGeVector2d& axis) {
    if (!swept.holds(axis)) return;
    const ZqGePoint2d extreme = centre + axis * radius;
    box.xMin = std::min(box.xMin, extreme.x);
    box.xMax = std::max(box.xMax, extreme.x);
    box.yMin = std::min(box.yMin, extreme.y);
    box.yMax = std::max(box.yMax, extreme.y);
  };
  reachAlong({1.0, 0.0});
  reachAlong({0.0, 1.0});
  reachAlong({-1.0, 0.0});
  reachAlong({0.0, -1.0});
  return box;
}

/// The points where the carriers of a and b meet: none, one (a tangency) or two. Coincident carriers give none, and
/// so do lines whose directions differ by no more than `rounding` (a length, the error of the coordinates) can tilt.
struct CarrierCrossings {
  int count = 0;
  std::array<ZqGePoint2d, 2> points;
};
CarrierCrossings crossCarriers(const Piece& a, const Piece& b, double rounding = 0.0);
/// The same, where a segment's line runs along the direction given for it (a zero vector: along its own ends). The
/// offset of a segment keeps the direction of its source, which the rounding of its ends may turn where they lie far
/// from the origin for their length; a mitre carries that turn as far as it reaches.
CarrierCrossings crossCarriersAlong(const Piece& a, const ZqGeVector2d& aAlong, const Piece& b,
                                    const ZqGeVector2d& bAlong, double rounding);

// The crossings are found where the compiler sees them, so that the points reach the joints and the cuts that ask
// for them in registers rather than through memory just written.
namespace crossing_detail {

// Two carriers closer to tangency than this, relative to their size, touch in one point rather than two or none.
constexpr double kTangencySlack = 1e-10;
// Lines whose directions make a smaller sine than this are parallel and have no crossing.
constexpr double kParallelLinesSine = 1e-12;

inline bool isZero(const ZqGeVector2d& v) { return v.x == 0.0 && v.y == 0.0; }

// Whether the lines cross is told from the segments' own ends; where a direction is given (not zero), the crossing is
// taken along it.
inline CarrierCrossings crossLines(const Piece& a, const ZqGeVector2d& aAlong, const Piece& b,
                                   const ZqGeVector2d& bAlong, double rounding) {
  CarrierCrossings out;
  const ZqGeVector2d r = a.end - a.start;
  const ZqGeVector2d s = b.end - b.start;
  const double denominator = cross(r, s);
  const double lengthR = norm(r.x, r.y);
  const double lengthS = norm(s.x, s.y);
  // Ends that are off by the rounding tilt the cross product by up to that much of each length.
  const double noise = std::max(kParallelLinesSine * lengthR * lengthS, rounding * (lengthR + lengthS));
  if (!(std::abs(denominator) > noise)) return out;
  ZqGeVector2d u = isZero(aAlong) ? r : aAlong;
  ZqGeVector2d v = isZero(bAlong) ? s : bAlong;
  double turn = cross(u, v);
  if (!(std::abs(turn) > 0.0) || !std::isfinite(turn)) {
    u = r;
    v = s;
    turn = denominator;
  }
  const double t = cross(b.start - a.start, v) / turn;
  out.points[out.count++] = a.start + u * t;
  return out;
}

// The points where a line meets a circle of `radius`, in the order of the line: the line runs along the unit
// direction `along` at `height` from the circle's centre, whose foot on it is `foot`.
[[gnu::always_inline]] inline CarrierCrossings crossingsAbout(const ZqGePoint2d& foot, const ZqGeVector2d& along,
                                                              double height, double radius, double rounding) {
  CarrierCrossings out;
  const double slack = std::max(kTangencySlack * std::max(1.0, radius), rounding);
  if (height > radius + slack) return out;
  if (std::abs(height - radius) <= slack) {
    out.points[out.count++] = foot;
    return out;
  }
  const double half = std::sqrt((radius - height) * (radius + height));
  out.points[out.count++] = foot - along * half;
  out.points[out.count++] = foot + along * half;
  return out;
}

// The points of the circle about `centre` on the line through `origin` along `direction`, in the order of the line.
// Solving from the centre's foot keeps steep and far lines accurate. The height and the foot are found side by side
// from the centre's place along the line and across it, where the direction's square neither overflows nor
// underflows; from the unit direction beyond.
inline CarrierCrossings crossLineAndCircle(const ZqGePoint2d& origin, const ZqGeVector2d& direction,
                                           const ZqGePoint2d& centre, double radius, double rounding) {
  const ZqGeVector2d toCentre = centre - origin;
  const double squaredLength = direction.dotProduct(direction);
  if (squaredLength > 1e-300 && squaredLength < 1e300) {
    const double inverseLength = 1.0 / std::sqrt(squaredLength);
    const ZqGePoint2d foot = origin + direction * (toCentre.dotProduct(direction) / squaredLength);
    return crossingsAbout(foot, direction * inverseLength, std::abs(cross(direction, toCentre)) * inverseLength, radius,
                          rounding);
  }
  const ZqGeVector2d along = unit(direction);
  if (along.x == 0.0 && along.y == 0.0) return {};
  const ZqGePoint2d foot = origin + along * toCentre.dotProduct(along);
  return crossingsAbout(foot, along, distance(foot, centre), radius, rounding);
}

inline CarrierCrossings crossCircles(const Piece& a, const Piece& b, double rounding) {
  CarrierCrossings out;
  const ZqGeVector2d between = b.centre - a.centre;
  const double d = norm(between.x, between.y);
  const double slack = std::max(kTangencySlack * std::max({1.0, a.radius, b.radius}), rounding);
  if (d <= slack) return out;
  if (d > a.radius + b.radius + slack || d < std::abs(a.radius - b.radius) - slack) return out;
  const ZqGeVector2d along = between / d;
  const double foot = (a.radius * a.radius - b.radius * b.radius + d * d) / (2.0 * d);
  const double heightSquared = a.radius * a.radius - foot * foot;
  const ZqGePoint2d base = a.centre + along * foot;
  if (heightSquared <= 0.0 || std::abs(d - a.radius - b.radius) <= slack ||
      std::abs(d - std::abs(a.radius - b.radius)) <= slack) {
    out.points[out.count++] = base;
    return out;
  }
  const double height = std::sqrt(heightSquared);
  out.points[out.count++] = base + leftOf(along) * height;
  out.points[out.count++] = base - leftOf(along) * height;
  return out;
}

}  // namespace crossing_detail

inline CarrierCrossings crossCarriers(const Piece& a, const Piece& b, double rounding) {
  return crossCarriersAlong(a, ZqGeVector2d(0.0, 0.0), b, ZqGeVector2d(0.0, 0.0), rounding);
}

inline CarrierCrossings crossCarriersAlong(const Piece& a, const ZqGeVector2d& aAlong, const Piece& b,
                                           const ZqGeVector2d& bAlong, double rounding) {
  using namespace crossing_detail;
  if (!a.isArc() && !b.isArc()) return crossLines(a, aAlong, b, bAlong, rounding);
  if (a.isArc() && b.isArc()) return crossCircles(a, b, rounding);
  const Piece& straight = a.isArc() ? b : a;
  const Piece& round = a.isArc() ? a : b;
  const ZqGeVector2d& along = a.isArc() ? bAlong : aAlong;
  return crossLineAndCircle(straight.start, isZero(along) ? straight.end - straight.start : along, round.centre,
                            round.radius, rounding);
}

/// A crossing of two pieces, as parameters on each.
struct PieceCrossing {
  double ta = 0.0;
  double tb = 0.0;
};
/// The crossings of the pieces themselves (within `slack` of their parameter ranges, as lengths), at most two;
/// `rounding` as for the carriers.
int crossPieces(const Piece& a, const Piece& b, std::array<PieceCrossing, 2>& out, double slack = 1e-9,
                double rounding = 0.0);
/// Whether `point`, a crossing of the carriers of a and b, lies on both pieces (within `slack`), and where.
bool crossingOnPieces(const Piece& a, const Piece& b, const ZqGePoint2d& point, double slack, PieceCrossing& crossing);

/// The least distance between a point of a and a point of b: zero where they cross.
double distanceBetween(const Piece& a, const Piece& b);
/// Whether distanceBetween(a, b) < reach, told without measuring the rest once one distance is nearer.
bool comeWithin(const Piece& a, const Piece& b, double reach);

}  // namespace offset
