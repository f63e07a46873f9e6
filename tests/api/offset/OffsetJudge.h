#pragma once

// Judges an offset from geometry alone, with its own arithmetic of bulge segments: every result point keeps the
// distance from the source and lies on the offset of some piece or on the circle about some vertex; every point of
// the raw offset that keeps the distance from the whole source is covered by a result, unless a mitre covers it; a
// closed source gives closed results on the asked side. The results are taken as they would be drawn.

#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGePolyline2d.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/values/GkGeAngles.h"

namespace offset_judge {

using Point = std::complex<double>;

struct Vertex {
  Point p;
  double bulge = 0.0;
};
/// A bulge polyline; a closed one repeats its first vertex at the end.
using Polyline = std::vector<Vertex>;

inline double cross(Point a, Point b) { return (std::conj(a) * b).imag(); }

/// One piece: ends a and b; an arc also has its centre, radius and signed sweep.
struct Seg {
  Point a, b, c;
  double r = 0.0, sweep = 0.0;
  bool arc = false;

  Seg(Point from, Point to, double bulge) : a(from), b(to) {
    arc = std::abs(bulge) > 1e-12;
    if (!arc) return;
    c = (a + b) / 2.0 + Point(0, 1) * (b - a) * (1.0 - bulge * bulge) / (4.0 * bulge);
    r = std::abs(a - c);
    sweep = 4.0 * std::atan(bulge);
  }
  double length() const { return arc ? r * std::abs(sweep) : std::abs(b - a); }
  Point at(double t) const { return arc ? c + (a - c) * std::polar(1.0, sweep * t) : a + (b - a) * t; }
  /// The unit tangent in the direction of travel.
  Point dir(double t) const {
    if (!arc) return (b - a) / std::abs(b - a);
    return Point(0, sweep > 0 ? 1.0 : -1.0) * (at(t) - c) / r;
  }
  double dist(Point p) const {
    if (!arc) {
      const Point u = (b - a) / std::abs(b - a);
      const Point z = (p - a) * std::conj(u);
      return std::abs(z - std::clamp(z.real(), 0.0, std::abs(b - a)));
    }
    double f = std::arg((p - c) / (a - c)) * (sweep > 0 ? 1.0 : -1.0);
    if (f < 0) f += kTwoPi;
    if (f <= std::abs(sweep)) return std::abs(std::abs(p - c) - r);
    return std::min(std::abs(p - a), std::abs(p - b));
  }
  /// The signed distance of `p` from the carrier, positive on the left.
  double left(Point p) const {
    if (!arc) return cross((b - a) / std::abs(b - a), p - a);
    return (r - std::abs(p - c)) * (sweep > 0 ? 1.0 : -1.0);
  }
};

inline std::vector<Seg> segsOf(const Polyline& polyline) {
  std::vector<Seg> segs;
  for (std::size_t i = 0; i + 1 < polyline.size(); ++i)
    if (std::abs(polyline[i].p - polyline[i + 1].p) > 0.0)
      segs.emplace_back(polyline[i].p, polyline[i + 1].p, polyline[i].bulge);
  return segs;
}

inline double distanceTo(const std::vector<Seg>& segs, Point p) {
  double nearest = INFINITY;
  for (const Seg& seg : segs) nearest = std::min(nearest, seg.dist(p));
  return nearest;
}

/// Points along every piece, `perPiece` each, ends excluded.
inline std::vector<Point> samples(const std::vector<Seg>& segs, int perPiece) {
  std::vector<Point> points;
  for (const Seg& seg : segs)
    for (int k = 0; k < perPiece; ++k) points.push_back(seg.at((k + 0.5) / perPiece));
  return points;
}

/// The polygon of the pieces with arcs cut into chords no farther than `tol` from them.
inline std::vector<Point> flattened(const std::vector<Seg>& segs, double tol) {
  std::vector<Point> points;
  for (const Seg& seg : segs) {
    int n = 1;
    if (seg.arc)
      n = std::clamp(static_cast<int>(std::ceil(std::abs(seg.sweep) * std::sqrt(seg.r / (8.0 * tol)))), 1, 4096);
    for (int k = 0; k < n; ++k) points.push_back(seg.at(static_cast<double>(k) / n));
  }
  if (!segs.empty()) points.push_back(segs.back().b);
  return points;
}

/// The winding number of a closed polygon about `p`.
inline int winding(const std::vector<Point>& polygon, Point p) {
  double turned = 0.0;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) turned += std::arg((polygon[i + 1] - p) / (polygon[i] - p));
  return static_cast<int>(std::lround(turned / kTwoPi));
}

/// The crossings of two carriers (line: a point and a unit direction; circle: centre and radius).
struct Carrier {
  bool circle = false;
  Point origin;
  Point direction;
  double radius = 0.0;
};

inline Carrier offsetCarrier(const Seg& seg, double delta) {
  if (seg.arc) return {true, seg.c, 0.0, seg.r - delta * (seg.sweep > 0 ? 1.0 : -1.0)};
  const Point u = (seg.b - seg.a) / std::abs(seg.b - seg.a);
  return {false, seg.a + Point(0, 1) * u * delta, u, 0.0};
}

inline std::vector<Point> meet(Carrier a, Carrier b) {
  if (a.circle && !b.circle) std::swap(a, b);
  if (!b.circle) {
    const double k = cross(a.direction, b.direction);
    if (std::abs(k) <= 1e-9) return {};
    return {a.origin + a.direction * (cross(b.origin - a.origin, b.direction) / k)};
  }
  if (!a.circle) {
    const Point z = (b.origin - a.origin) / a.direction;
    const double h = b.radius * b.radius - z.imag() * z.imag();
    if (h <= 0) return {};
    return {a.origin + a.direction * (z.real() + std::sqrt(h)), a.origin + a.direction * (z.real() - std::sqrt(h))};
  }
  const Point v = b.origin - a.origin;
  const double l = std::abs(v);
  if (l < 1e-12 * (a.radius + b.radius)) return {};
  const double x = (l * l + a.radius * a.radius - b.radius * b.radius) / (2 * l);
  const double h = a.radius * a.radius - x * x;
  if (h <= 0) return {};
  return {a.origin + v / l * Point(x, std::sqrt(h)), a.origin + v / l * Point(x, -std::sqrt(h))};
}

struct Verdict {
  bool right = true;
  std::string why;
};

class Judge {
 public:
  /// `tol` is the error allowed in the result, a length; `delta` > 0 offsets to the left.
  Judge(const Polyline& source, double delta, double tol)
      : segs_(segsOf(source)), delta_(delta), d_(std::abs(delta)), tol_(tol) {
    closed_ = source.size() > 2 && source.front().p == source.back().p;
  }

  Verdict operator()(const std::vector<Polyline>& results) const {
    std::vector<Point> need = required();
    if (results.empty()) return excusedByMitres(need).empty() ? Verdict{} : Verdict{false, "refused"};
    std::vector<Seg> all;
    for (const Polyline& result : results) {
      if (closed_ && !(result.size() > 2 && std::abs(result.front().p - result.back().p) <= tol_))
        return {false, "open result of a closed source"};
      const std::vector<Seg> own = segsOf(result);
      if (own.empty()) return {false, "empty result"};
      all.insert(all.end(), own.begin(), own.end());
    }
    const std::vector<Point> points = samples(all, 12);
    for (Point p : points) {
      if (distanceTo(segs_, p) < d_ - tol_ && !(results.size() == 1 && followsAll(all))) return {false, "too close"};
      if (!onSomeOffset(p)) return {false, "stray"};
    }
    if (closed_ && !onAskedSide(points)) return {false, "wrong side"};
    std::vector<Point> missing;
    for (Point p : need)
      if (distanceTo(all, p) > tol_) missing.push_back(p);
    if (!excusedByMitres(missing).empty()) return {false, "incomplete"};
    return {};
  }

 private:
  // Points of the raw offset that keep the distance from the whole source, a little beyond it too.
  std::vector<Point> required() const {
    std::vector<Point> need;
    const double beyond = 4.0 * tol_;
    for (const Seg& seg : segs_) {
      if (seg.length() < 8.0 * tol_) continue;
      for (int k = 0; k < 24; ++k) {
        const double t = (k + 0.5) / 24.0;
        const Point normal = Point(0, 1) * seg.dir(t) * (delta_ > 0 ? 1.0 : -1.0);
        const Point p = seg.at(t);
        if (distanceTo(segs_, p + normal * (d_ + beyond)) > d_ + beyond - 1e-9 * (d_ + beyond))
          need.push_back(p + normal * d_);
      }
    }
    return need;
  }

  bool onSomeOffset(Point p) const {
    for (const Seg& seg : segs_)
      if (std::abs(seg.left(p) - delta_) <= tol_ || std::abs(std::abs(p - seg.a) - d_) <= tol_ ||
          std::abs(std::abs(p - seg.b) - d_) <= tol_)
        return true;
    return false;
  }

  // An open source's single offset that runs along it from end to end at the distance may pass another stretch.
  bool followsAll(const std::vector<Seg>& result) const {
    if (closed_) return false;
    for (Point p : samples(result, 12)) {
      bool follows = false;
      for (const Seg& seg : segs_)
        follows = follows || std::abs(seg.left(p) - delta_) <= tol_ || std::abs(std::abs(p - seg.b) - d_) <= tol_;
      if (!follows) return false;
    }
    return true;
  }

  // An inward offset lies inside the source, an outward one outside.
  bool onAskedSide(const std::vector<Point>& points) const {
    const std::vector<Point> polygon = flattened(segs_, 1e-3 * tol_);
    std::size_t longest = 0;
    for (std::size_t i = 0; i < segs_.size(); ++i)
      if (segs_[i].length() > segs_[longest].length()) longest = i;
    const Seg& seg = segs_[longest];
    const Point probe = seg.at(0.5) + Point(0, 1) * seg.dir(0.5) * (delta_ > 0 ? 1.0 : -1.0) * (0.01 * tol_);
    const int expected = winding(polygon, probe);
    return std::all_of(points.begin(), points.end(), [&](Point p) { return winding(polygon, p) == expected; });
  }

  // Leaves out the points that lie in the wedge of a mitred corner: the mitre covers them.
  std::vector<Point> excusedByMitres(std::vector<Point> points) const {
    const std::size_t n = segs_.size();
    for (std::size_t i = 0; i + 1 < n + (closed_ ? 1 : 0) && !points.empty(); ++i) {
      const Seg& s1 = segs_[i];
      const Seg& s2 = segs_[(i + 1) % n];
      const Point t1 = s1.dir(1.0), t2 = s2.dir(0.0), v = s1.b;
      if (cross(t1, t2) * delta_ > -1e-9) continue;
      const Point a = v + Point(0, 1) * t1 * delta_;
      const Point b = v + Point(0, 1) * t2 * delta_;
      Carrier c1 = offsetCarrier(s1, delta_), c2 = offsetCarrier(s2, delta_);
      if (c1.circle && c1.radius <= 0) c1 = {false, a, t1, 0.0};
      if (c2.circle && c2.radius <= 0) c2 = {false, b, t2, 0.0};
      const std::vector<Point> crossings = meet(c1, c2);
      if (crossings.empty()) continue;
      const Point x = *std::min_element(crossings.begin(), crossings.end(),
                                        [&](Point p, Point q) { return std::abs(p - a) < std::abs(q - a); });
      if (std::min(std::abs(x - a), std::abs(x - b)) < tol_) continue;
      const auto bulgeTo = [](const Carrier& c, Point p, Point q) {
        return c.circle ? std::tan(std::arg((q - c.origin) / (p - c.origin)) / 4.0) : 0.0;
      };
      const std::vector<Seg> wedge = {Seg(v, a, 0.0), Seg(a, x, bulgeTo(c1, a, x)), Seg(x, b, bulgeTo(c2, x, b)),
                                      Seg(b, v, 0.0)};
      const std::vector<Point> polygon = flattened(wedge, 1e-3 * tol_);
      std::erase_if(points, [&](Point p) { return winding(polygon, p) != 0 || distanceTo(wedge, p) <= tol_; });
    }
    return points;
  }

  std::vector<Seg> segs_;
  double delta_;
  double d_;
  double tol_;
  bool closed_ = false;
};

// A turn, a scale and a shift.
struct Motion {
  Point turn{1.0, 0.0};
  double scale = 1.0;
  Point shift{0.0, 0.0};

  Point apply(Point p) const { return p * turn * scale + shift; }
  Point undo(Point p) const { return (p - shift) / (turn * scale); }
};

/// The closed outline started at its `start`th vertex: the same outline, walked from another place.
inline Polyline startedAt(const Polyline& closed, std::size_t start) {
  Polyline turned(closed.begin() + static_cast<std::ptrdiff_t>(start), closed.end() - 1);
  turned.insert(turned.end(), closed.begin(), closed.begin() + static_cast<std::ptrdiff_t>(start));
  turned.push_back(turned.front());
  return turned;
}

/// The offset through the exported polyline of `source` moved by `motion`, its results moved back; none when the
/// offset answers false. With `flip` the offset goes to the other side of the source than `sidePoint`.
inline std::vector<Polyline> offsetMoved(const Polyline& source, double distance, Point sidePoint,
                                         const Motion& motion = {}, bool flip = false) {
  ZqArray<ZqGePoint2d> points;
  ZqGeKnotVector bulges;
  for (const auto& [p, bulge] : source) {
    const Point q = motion.apply(p);
    points.append(ZqGePoint2d(q.real(), q.imag()));
    bulges.append(bulge);
  }
  ZqGePolyline2d polyline(bulges, points);
  const Point side = motion.apply(sidePoint);
  std::vector<ZqGePolyline2d*> out;
  if (!polyline.GetOffsetCurves(distance * motion.scale, ZqGePoint3d(side.real(), side.imag(), 0), out, flip))
    return {};
  std::vector<Polyline> results;
  for (ZqGePolyline2d* raw : out) {
    const std::unique_ptr<ZqGePolyline2d> result(raw);
    ZqArray<ZqGePoint2d> vertices;
    ZqArray<double> resultBulges;
    result->GetData(vertices, resultBulges);
    Polyline back;
    for (int i = 0; i < vertices.length(); ++i)
      back.push_back(
          {motion.undo(Point(vertices[i].x, vertices[i].y)), i < resultBulges.length() ? resultBulges[i] : 0.0});
    results.push_back(back);
  }
  return results;
}

}  // namespace offset_judge
