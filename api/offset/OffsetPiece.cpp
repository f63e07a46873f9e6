#include "api/offset/OffsetPiece.h"

#include <algorithm>

#include "foundation/values/GkGeAngles.h"

namespace offset {
namespace {

// The error, relative to the sizes involved, of an angle measured from a centre and turned back into a point: a few
// roundings, with room to spare.
constexpr double kAngleRounding = 1e-12;

ZqGeVector2d radial(double angle) { return {std::cos(angle), std::sin(angle)}; }

// The angle `to` measured from `from` in the direction `turn`, in [0, 2 pi).
double angleTravelled(double from, double to, double turn) {
  double travelled = turn * (to - from);
  // Within a turn either way the remainder is the angle itself, and within the second turn one turn less, which is
  // exact: most angles need no division.
  if (travelled >= kTwoPi && travelled < 2.0 * kTwoPi)
    travelled -= kTwoPi;
  else if (!(travelled > -kTwoPi && travelled < kTwoPi))
    travelled = std::fmod(travelled, kTwoPi);
  if (travelled < 0.0) travelled += kTwoPi;
  return travelled >= kTwoPi ? 0.0 : travelled;
}

// The angle of `v` measured from `from` in the direction `turn`, in [0, 2 pi).
double angleTravelled(double from, const ZqGeVector2d& v, double turn) {
  return angleTravelled(from, std::atan2(v.y, v.x), turn);
}

}  // namespace

Piece Piece::arc(const ZqGePoint2d& centre, double radius, double startAngle, double sweep) {
  return arcWithEnds(centre, radius, startAngle, sweep, centre + radial(startAngle) * radius,
                     centre + radial(startAngle + sweep) * radius);
}

Piece Piece::bulgeArc(const ZqGePoint2d& from, const ZqGePoint2d& to, double bulge) {
  const double sweep = 4.0 * std::atan(bulge);
  const ZqGeVector2d chord = to - from;
  const double chordLength = norm(chord.x, chord.y);
  // With b = tan(sweep / 4), the half chord is radius |sin(sweep / 2)| = radius 2 |b| / (1 + b^2), and the centre
  // lies on the chord's bisector at (chord / 2) cot(sweep / 2) = chord (1 / b - b) / 4 to its left (for a
  // counter-clockwise arc of less than a half turn): no angle is needed, and neither overflows.
  const double inverse = 1.0 / bulge;
  const double radius = 0.25 * chordLength * (std::abs(bulge) + std::abs(inverse));
  const ZqGePoint2d centre = from + chord * 0.5 + leftOf(chord) * (0.25 * (inverse - bulge));
  return arcWithEnds(centre, radius, std::atan2(from.y - centre.y, from.x - centre.x), sweep, from, to);
}

ZqGePoint2d Piece::arcPointAt(double t) const {
  if (t == 0.0) return start;
  if (t == endParam()) return end;
  return centre + radial(startAngle + turn() * t) * radius;
}

ZqGePoint2d Piece::middle() const {
  // Up to a quarter turn either way the middle of an arc lies on the radius through the middle of its chord, which
  // that radius meets at no less than 0.7 of the radius from the centre: its direction needs no angle.
  constexpr double kChordMiddleSweep = 0.5 * std::numbers::pi;
  if (isArc() && std::abs(sweep) <= kChordMiddleSweep) {
    const ZqGeVector2d toChordMiddle = (start - centre) + (end - centre);
    const double length = norm(toChordMiddle.x, toChordMiddle.y);
    if (length > 0.0) return centre + toChordMiddle * (radius / length);
  }
  return pointAt(0.5 * endParam());
}

ZqGeVector2d Piece::tangentAt(double t) const {
  if (!isArc()) return unit(end - start);
  return leftOf(radial(startAngle + turn() * t)) * turn();
}

double Piece::arcParamOf(const ZqGePoint2d& p) const { return angleTravelled(startAngle, p - centre, turn()); }

double Piece::closestParam(const ZqGePoint2d& p) const {
  if (!isArc()) return std::clamp(carrierParamOf(p), 0.0, 1.0);
  const double t = carrierParamOf(p);
  if (t <= endParam()) return t;
  return distance(p, start) <= distance(p, end) ? 0.0 : endParam();
}

double Piece::arcDistanceTo(const ZqGePoint2d& p) const {
  const ZqGeVector2d radial = p - centre;
  if (sweepsDirection(radial)) return std::abs(norm(radial.x, radial.y) - radius);
  return std::min(distance(p, start), distance(p, end));
}

Piece Piece::offsetBy(double delta) const {
  Piece moved = *this;
  moved.isGap = false;
  moved.origin = -1;
  moved.takeOffsetOf(*this, delta);
  return moved;
}

void Piece::takeOffsetOf(const Piece& source, double delta) {
  if (!source.isArc()) {
    const ZqGeVector2d shift = leftOf(unit(source.end - source.start)) * delta;
    start = source.start + shift;
    end = source.end + shift;
    return;
  }
  // Left of a counter-clockwise arc is towards its centre. The ends move along their radii.
  const double moved = source.radius - source.turn() * delta;
  if (!(source.radius > 0.0)) {
    start = source.centre + radial(source.startAngle) * moved;
    end = source.centre + radial(source.startAngle + source.sweep) * moved;
  } else {
    const double ratio = moved / source.radius;
    start = source.centre + (source.start - source.centre) * ratio;
    end = source.centre + (source.end - source.centre) * ratio;
  }
  radius = moved;
}

Piece Piece::between(double a, double b) const {
  if (!isArc()) return between(a, b, pointAt(a), pointAt(b));
  return between(a, b, a == 0.0 ? start : pointAt(a), b == endParam() ? end : pointAt(b));
}

Piece Piece::reversed() const {
  if (!isArc()) {
    Piece piece = line(end, start);
    piece.isGap = isGap;
    piece.origin = origin;
    return piece;
  }
  Piece piece = arcWithEnds(centre, radius, startAngle + sweep, -sweep, end, start);
  piece.origin = origin;
  return piece;
}

namespace {

// Whether `p`, near the carrier of `arc`, lies plainly outside the arc: its direction from the centre is not swept,
// and it is farther than `slack` and the rounding of the sizes involved from both ends, once its distance off the
// circle is taken away (the chord to an end is never longer than the arc to it). Such a point needs no angle.
bool plainlyOffArc(const Piece& arc, const ZqGePoint2d& p, double slack) {
  const ZqGeVector2d radial = p - arc.centre;
  if (arc.sweepsDirection(radial)) return false;
  const double offCircle = std::abs(norm(radial.x, radial.y) - arc.radius);
  const double bound = slack + offCircle + kAngleRounding * (arc.radius + std::abs(p.x) + std::abs(p.y));
  return distance(p, arc.start) > bound && distance(p, arc.end) > bound;
}

// The parameter of `p` on `piece` when it lies within `slack` (a length) of the piece's range; false otherwise.
bool paramWithin(const Piece& piece, const ZqGePoint2d& p, double slack, double& t) {
  if (piece.isArc() && plainlyOffArc(piece, p, slack)) return false;
  t = piece.carrierParamOf(p);
  if (!piece.isArc()) {
    const double length = piece.length();
    const double paramSlack = length > 0.0 ? slack / length : 0.0;
    if (t < -paramSlack || t > 1.0 + paramSlack) return false;
    t = std::clamp(t, 0.0, 1.0);
    return true;
  }
  const double angleSlack = piece.radius > 0.0 ? slack / piece.radius : 0.0;
  const double end = piece.endParam();
  if (t <= end + angleSlack) {
    t = std::min(t, end);
    return true;
  }
  // Just before the start: the angle came out near a whole turn.
  if (kTwoPi - t <= angleSlack) {
    t = 0.0;
    return true;
  }
  return false;
}

}  // namespace

bool crossingOnPieces(const Piece& a, const Piece& b, const ZqGePoint2d& point, double slack, PieceCrossing& crossing) {
  // A segment tells more cheaply than an arc that the point lies off it: it is asked first.
  if (a.isArc() && !b.isArc())
    return paramWithin(b, point, slack, crossing.tb) && paramWithin(a, point, slack, crossing.ta);
  return paramWithin(a, point, slack, crossing.ta) && paramWithin(b, point, slack, crossing.tb);
}

int crossPieces(const Piece& a, const Piece& b, std::array<PieceCrossing, 2>& out, double slack, double rounding) {
  const CarrierCrossings crossings = crossCarriers(a, b, rounding);
  int count = 0;
  for (int i = 0; i < crossings.count; ++i) {
    PieceCrossing crossing;
    if (crossingOnPieces(a, b, crossings.points[i], slack, crossing)) out[count++] = crossing;
  }
  return count;
}

namespace {

// The points of `arc` that face `p` straight on or straight away, where they lie on the arc.
template <typename Visit>
void forRadialPoints(const Piece& arc, const ZqGePoint2d& p, Visit visit) {
  const ZqGeVector2d toward = unit(p - arc.centre);
  if (toward.x == 0.0 && toward.y == 0.0) return;
  for (const ZqGeVector2d& direction : {toward, -toward})
    if (arc.sweepsDirection(direction)) visit(arc.centre + direction * arc.radius);
}

// The least distance from the interior of `a` to b where the line between the two points is normal to both: from
// the foot of an arc's centre on a segment, or along the line through two arcs' centres.
double innerDistance(const Piece& a, const Piece& b) {
  double nearest = INFINITY;
  if (!b.isArc()) {
    if (a.isArc())
      forRadialPoints(a, b.pointAt(b.closestParam(a.centre)),
                      [&](const ZqGePoint2d& p) { nearest = std::min(nearest, b.distanceTo(p)); });
    return nearest;
  }
  if (!a.isArc()) return b.distanceTo(a.pointAt(a.closestParam(b.centre)));
  forRadialPoints(a, b.centre, [&](const ZqGePoint2d& p) { nearest = std::min(nearest, b.distanceTo(p)); });
  return nearest;
}

// Whether every point of `piece` lies at least `reach` from the line through `segment`, all on one side of it: then no
// point of the two comes within the reach of the other. Along the line's normal a segment is extreme at its ends and
// an arc at its ends or where it faces the normal straight on. The slack covers the rounding of the heights, and of
// the distances that would otherwise be measured, many times over.
constexpr double kApartSlack = 1e-12;
bool liesBeyondLineOf(const Piece& piece, const Piece& segment, double reach) {
  const ZqGeVector2d along = unit(segment.end - segment.start);
  if (along.x == 0.0 && along.y == 0.0) return false;
  const auto height = [&](const ZqGePoint2d& p) { return cross(along, p - segment.start); };
  double size = std::max({std::abs(piece.start.x), std::abs(piece.start.y), std::abs(piece.end.x),
                          std::abs(piece.end.y), std::abs(segment.start.x), std::abs(segment.start.y)});
  if (piece.isArc())
    size = std::max({size, std::abs(piece.centre.x) + piece.radius, std::abs(piece.centre.y) + piece.radius});
  const double clearance = reach + kApartSlack * (reach + size);
  const double startHeight = height(piece.start);
  const double endHeight = height(piece.end);
  // An arc reaches beyond its ends only where it faces the normal on the side that its ends lie on.
  const ZqGeVector2d normal = leftOf(along);
  if (startHeight >= clearance && endHeight >= clearance)
    return !piece.isArc() || !piece.sweepsDirection(-normal) || height(piece.centre) - piece.radius >= clearance;
  if (startHeight <= -clearance && endHeight <= -clearance)
    return !piece.isArc() || !piece.sweepsDirection(normal) || height(piece.centre) + piece.radius <= -clearance;
  return false;
}

// Whether the circles of two arcs lie at least `reach` apart, one inside the other or each outside the other, which
// keeps the arcs that far apart too; the slack as for a line.
bool circlesLieApart(const Piece& a, const Piece& b, double reach) {
  const double between = distance(a.centre, b.centre);
  const double size = std::max(
      {std::abs(a.centre.x), std::abs(a.centre.y), std::abs(b.centre.x), std::abs(b.centre.y), a.radius, b.radius});
  const double clearance = reach + kApartSlack * (reach + size);
  return std::abs(a.radius - b.radius) - between >= clearance || between - a.radius - b.radius >= clearance;
}

// Whether `p`, a point of the piece's carrier, lies on the piece itself.
bool holdsCarrierPoint(const Piece& piece, const ZqGePoint2d& p) {
  if (piece.isArc()) return piece.sweepsDirection(p - piece.centre);
  const double t = piece.carrierParamOf(p);
  return t >= 0.0 && t <= 1.0;
}

}  // namespace

double distanceBetween(const Piece& a, const Piece& b) {
  const CarrierCrossings crossings = crossCarriers(a, b);
  for (int i = 0; i < crossings.count; ++i)
    if (holdsCarrierPoint(a, crossings.points[i]) && holdsCarrierPoint(b, crossings.points[i])) return 0.0;
  return std::min({b.distanceTo(a.start), b.distanceTo(a.end), a.distanceTo(b.start), a.distanceTo(b.end),
                   innerDistance(a, b), innerDistance(b, a)});
}

bool comeWithin(const Piece& a, const Piece& b, double reach) {
  // Most pieces that are far apart lie beyond the line of one of them, or on circles that keep apart, which tells it
  // without a distance.
  if (reach > 0.0) {
    if (a.isArc() && b.isArc()
            ? circlesLieApart(a, b, reach)
            : (!b.isArc() && liesBeyondLineOf(a, b, reach)) || (!a.isArc() && liesBeyondLineOf(b, a, reach)))
      return false;
  }
  const CarrierCrossings crossings = crossCarriers(a, b);
  for (int i = 0; i < crossings.count; ++i)
    if (holdsCarrierPoint(a, crossings.points[i]) && holdsCarrierPoint(b, crossings.points[i])) return reach > 0.0;
  // The distances of distanceBetween, cheapest first, until one is nearer than the reach.
  return b.distanceTo(a.start) < reach || b.distanceTo(a.end) < reach || a.distanceTo(b.start) < reach ||
         a.distanceTo(b.end) < reach || innerDistance(a, b) < reach || innerDistance(b, a) < reach;
}

}  // namespace offset
