/*
 * Implements a polyline whose edges are straight or circular arcs, with the arc length from the
 * first vertex as its parameter. Bulge i shapes the edge from vertex i to vertex i + 1, and a
 * missing entry means straight. Operations that need lengths build a temporary SegmentCursor over
 * the two arrays, so no stored lengths have to be refreshed when a vertex changes. Sampling walks
 * the cursor's pieces through PieceSampler, while a partial area first cuts out a smaller polyline
 * and then measures it with the same signed sum as the whole.
 */
#include "curves/2d/GkGePolyline2dImpl.h"

#include <KvGe/GkError.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "curves/2d/GkGeCircArc2dImpl.h"
#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLine2dImpl.h"
#include "curves/2d/GkGeLineSeg2dImpl.h"
#include "curves/GkGeArcMath.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/values/GkGeAngles.h"

namespace {

// A bulge this close to zero makes its segment straight; lengths and parameters this close to an end count as on it
// (near the upper end, at least a few roundings of the total length).
constexpr double kExactness = 1e-10;

double bulgeOf(const GkArray<double>& bulges, int segment) { return segment < bulges.length() ? bulges[segment] : 0.0; }

bool isBulged(double bulge) { return std::abs(bulge) > kExactness; }

// The signed area between the arc of `bulge` from `start` to `end` and its chord: positive for a counter-clockwise
// arc (which lies to the right of the chord).
double signedSegmentArea(const GkGePoint2d& start, const GkGePoint2d& end, double bulge) {
  const GkGeCircArc2dImpl arc(start, end, bulge, false);
  double value = 0.0;
  arc.area(0.0, std::abs(arc.sweep()), value, GkGeContext::gTol);
  return bulge < 0.0 ? -value : value;
}

// The segments of one polyline, walked by several operations of one call: the cumulative lengths are computed once,
// and one arc and one straight segment object serve every piece.
class SegmentCursor {
 public:
  SegmentCursor(const GkArray<GkGePoint2d>& vertices, const GkArray<double>& bulges)
      : vertices_(vertices), bulges_(bulges) {
    const int n = vertices.length();
    // One entry per vertex, and one even for an empty polyline, so that total() can read the last
    // element and gives 0.
    ends_.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0);
    double total = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
      // A skipped segment adds nothing but still gets its entry, which repeats the previous total.
      // Segments of length 3, 0 and 4 give the entries 0, 3, 3, 7.
      if (!skipped(i)) total += isBulged(bulge(i)) ? arcLength(i) : vertex(i + 1).distanceTo(vertex(i));
      ends_[static_cast<std::size_t>(i) + 1] = total;
    }
  }

  int segmentCount() const { return std::max(vertices_.length() - 1, 0); }
  double total() const { return ends_.back(); }
  /// The arc length at vertex i.
  double lengthAt(int i) const { return ends_[static_cast<std::size_t>(i)]; }
  double segmentLength(int i) const { return lengthAt(i + 1) - lengthAt(i); }
  const GkGePoint2d& vertex(int i) const { return vertices_[i]; }
  double bulge(int i) const { return bulgeOf(bulges_, i); }
  /// The two vertices coincide: the segment has no length and no shape.
  bool skipped(int i) const { return vertex(i).isEqualTo(vertex(i + 1), GkGeContext::gTol); }
  bool bulged(int i) const { return isBulged(bulge(i)); }

  /// The arc of bulged segment i (valid until the next call).
  const GkGeCircArc2dImpl& arc(int i) const {
    // The arc is set up again only when the index changes. All indices share one object, so a
    // reference kept from segment 2 describes segment 3 once arc(3) has been called.
    if (arcSegment_ != i) {
      arc_.set(vertex(i), vertex(i + 1), bulge(i), false);
      arcSegment_ = i;
    }
    return arc_;
  }
  /// The straight segment i (valid until the next call).
  const GkGeLineSeg2dImpl& segment(int i) const {
    segment_.set(vertex(i), vertex(i + 1));
    return segment_;
  }
  /// The point at arc length `s` from the start of segment i.
  GkGePoint2d pointAt(int i, double s) const {
    // A bulge arc starts at angle 0, so the arc length divided by the radius is the angle: s = 3
    // on radius 2 evaluates at 1.5.
    if (bulged(i)) return arc(i).evalPoint(s / arc(i).radius());
    const double length = segmentLength(i);
    const double fraction = length > 0.0 ? s / length : 0.0;
    return vertex(i) + (vertex(i + 1) - vertex(i)) * fraction;
  }
  /// The first segment with length that ends at or beyond `s`, or -1.
  int segmentReaching(double s) const {
    // The first match wins, so a length that falls on a vertex belongs to the segment ending
    // there. With ends at 3 and 7, s = 3 gives segment 0, s = 3.5 gives segment 1 and s = 8 gives
    // -1.
    for (int i = 0; i < segmentCount(); ++i)
      if (!skipped(i) && lengthAt(i + 1) >= s) return i;
    return -1;
  }

 private:
  double arcLength(int i) const {
    const GkGeCircArc2dImpl& a = arc(i);
    return std::abs(a.sweep()) * a.radius();
  }

  // Held by reference: the arrays must outlive the cursor and stay unchanged while it is used, or
  // the lengths in ends_ no longer match them.
  const GkArray<GkGePoint2d>& vertices_;
  const GkArray<double>& bulges_;
  std::vector<double> ends_;
  mutable GkGeCircArc2dImpl arc_;
  mutable int arcSegment_ = -1;
  mutable GkGeLineSeg2dImpl segment_;
};

// Appends the samples of segment i between the local arc lengths `from` < `to`, without the point at `to` unless
// `withEnd`; parameters become arc lengths along the polyline.
class PieceSampler {
 public:
  PieceSampler(const SegmentCursor& cursor, double approxEps, GkArray<GkGePoint2d>& points, GkArray<double>* parameters)
      : cursor_(cursor), approxEps_(approxEps), points_(points), parameters_(parameters) {}

  void append(int i, double from, double to, bool withEnd) {
    const double base = cursor_.lengthAt(i);
    if (!cursor_.bulged(i)) {
      // The end is left out for inner pieces because the next piece starts with the same point;
      // otherwise each joint would appear twice.
      add(cursor_.pointAt(i, from), base + from);
      if (withEnd) add(cursor_.pointAt(i, to), base + to);
      return;
    }
    const GkGeCircArc2dImpl& arc = cursor_.arc(i);
    const double r = arc.radius();
    const bool whole = from == 0.0 && to == cursor_.segmentLength(i);
    arcPoints_.setLogicalLength(0);
    arcAngles_.setLogicalLength(0);
    arc.appendSamples(whole ? 0.0 : from / r, whole ? 0.0 : to / r, approxEps_, arcPoints_, &arcAngles_);
    // The arcs of bulges start at angle 0, so their sample angles are +-(arc length / r).
    const double sign = arc.isClockWise() ? -1.0 : 1.0;
    const int count = withEnd ? arcPoints_.length() : arcPoints_.length() - 1;
    for (int k = 0; k < count; ++k) add(arcPoints_[k], base + sign * r * arcAngles_[k]);
  }

 private:
  void add(const GkGePoint2d& point, double parameter) {
    points_.append(point);
    if (parameters_ != nullptr) parameters_->append(parameter);
  }

  const SegmentCursor& cursor_;
  double approxEps_;
  GkArray<GkGePoint2d>& points_;
  GkArray<double>* parameters_;
  GkArray<GkGePoint2d> arcPoints_;
  GkArray<double> arcAngles_;
};

// Where a cut falls on segment m at arc length s: the point, and the bulge of the part of the segment after it
// (`after`) or before it.
struct CutPoint {
  GkGePoint2d point;
  double bulge = 0.0;
};

CutPoint cutSegment(const SegmentCursor& cursor, int m, double s, bool after) {
  if (m >= cursor.segmentCount()) return {cursor.vertex(cursor.segmentCount()), 0.0};
  const double d = cursor.lengthAt(m);
  const double length = cursor.segmentLength(m);
  if (std::abs(length) <= kExactness) return {cursor.vertex(m), 0.0};
  if (!cursor.bulged(m)) return {cursor.pointAt(m, s - d), 0.0};
  const GkGeCircArc2dImpl& arc = cursor.arc(m);
  const double sweep = std::abs(arc.sweep());
  const double h = sweep * (s - d) / length;
  // A bulge is the tangent of a quarter of the sweep. Cutting a half circle (bulge 1, sweep pi) in
  // its middle leaves pi/2 on either side, so each part has bulge tan(pi/8), about 0.414. The sign
  // of a clockwise arc is put back in the result.
  const double part = after ? sweep - h : h;
  const double bulge = std::tan(part / 4.0);
  return {arc.evalPoint(h), arc.isClockWise() ? -bulge : bulge};
}

}  // namespace

GkGePolyline2dImpl::GkGePolyline2dImpl(const GkGeCurve2dImpl& curve, double approxEps) {
  GkGeInterval interval(GkGeInterval::kBoundTolerance);
  curve.getInterval(interval);
  if (!interval.isBounded()) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return;
  }
  // Only vertices are filled. bulges_ stays empty, so a curved source becomes a chain of straight
  // segments.
  curve.getSamplePoints(interval.lowerBound(), interval.upperBound(), approxEps, vertices_, nullptr);
}

bool GkGePolyline2dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kPolyline2d || GkGeSplineEnt2dImpl::isKindOf(id);
}

ZqGe::EntityId GkGePolyline2dImpl::type() const { return ZqGe::kPolyline2d; }

GkGeEntity2dImpl* GkGePolyline2dImpl::copy() const { return new GkGePolyline2dImpl(*this); }

bool GkGePolyline2dImpl::isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kPolyline2d) return false;
  const auto& polyline = static_cast<const GkGePolyline2dImpl&>(other);
  if (bulges_.length() != polyline.bulges_.length() || vertices_.length() != polyline.vertices_.length()) {
    return false;
  }
  for (int i = 0; i < bulges_.length(); ++i)
    if (std::abs(bulges_[i] - polyline.bulges_[i]) > tol.equalPoint()) return false;
  for (int i = 0; i < vertices_.length(); ++i)
    if (!vertices_[i].isEqualTo(polyline.vertices_[i], tol)) return false;
  return true;
}

GkGePolyline2dImpl& GkGePolyline2dImpl::transformBy(const GkGeMatrix2d& matrix) {
  for (int i = 0; i < vertices_.length(); ++i) vertices_[i] = GkGeMatrix2d::multiplyPoint(matrix, vertices_[i]);
  GkGePoint2d origin;
  GkGeVector2d xAxis;
  GkGeVector2d yAxis;
  matrix.getCoordSystem(origin, xAxis, yAxis);
  // A negative cross product of the transformed axes means the matrix mirrors, which turns
  // counter-clockwise arcs into clockwise ones. Mirroring x gives axes (-1, 0) and (0, 1) with
  // product -1, so a bulge of 0.5 becomes -0.5.
  if (xAxis.crossProduct(yAxis) < 0.0) {
    for (int i = 0; i < bulges_.length(); ++i) bulges_[i] = -bulges_[i];
  }
  return *this;
}

void GkGePolyline2dImpl::getInterval(GkGeInterval& interval) const {
  interval.set(0.0, SegmentCursor(vertices_, bulges_).total());
}

// Segments are tried in order and the first one containing the point decides, so where the
// polyline crosses or touches itself the earlier parameter is returned. Both paramOf and isOn rely
// on this search and differ in how they treat a miss.
std::optional<double> GkGePolyline2dImpl::pieceParameter(const GkGePoint2d& point, const GkGeTol& tol) const {
  const SegmentCursor cursor(vertices_, bulges_);
  for (int i = 0; i < cursor.segmentCount(); ++i) {
    if (cursor.skipped(i)) continue;
    if (cursor.bulged(i)) {
      const GkGeCircArc2dImpl& arc = cursor.arc(i);
      if (!arc.isOn(point, tol)) continue;
      double t = arc.paramOf(point, tol);
      const double sweep = std::abs(arc.sweep());
      // A point within tolerance beyond either end has an angle in the gap of the circle; take the nearer end.
      if (t > sweep) t = t - sweep < (kTwoPi - sweep) / 2.0 ? sweep : 0.0;
      return cursor.lengthAt(i) + t * arc.radius();
    }
    const GkGeLineSeg2dImpl& segment = cursor.segment(i);
    if (!segment.isOn(point, tol)) continue;
    // A point within tolerance past an end can give a fraction slightly outside 0 to 1; clamping
    // keeps the result inside this segment.
    const double fraction = std::clamp(segment.paramOf(point, tol), 0.0, 1.0);
    return cursor.lengthAt(i) + fraction * cursor.segmentLength(i);
  }
  if (point.isEqualTo(vertices_.last(), GkGeContext::gTol)) return cursor.total();
  return std::nullopt;
}

double GkGePolyline2dImpl::paramOf(const GkGePoint2d& point, const GkGeTol& tol) const {
  const std::optional<double> parameter = pieceParameter(point, tol);
  if (parameter) return *parameter;
  GkGeContext::gErrorFunc(kGeInvalidInput);
  return SegmentCursor(vertices_, bulges_).total();
}

bool GkGePolyline2dImpl::isOn(const GkGePoint2d& point, double& parameter, const GkGeTol& tol) const {
  const std::optional<double> found = pieceParameter(point, tol);
  // The output is written on a hit only; on a miss the caller's value stays as it was.
  if (found) parameter = *found;
  return found.has_value();
}

bool GkGePolyline2dImpl::isClosed(const GkGeTol& tol) const {
  // An empty polyline counts as closed, and the test for it must come first because the comparison
  // needs a first and a last vertex.
  return vertices_.isEmpty() || vertices_.first().isEqualTo(vertices_.last(), tol);
}

bool GkGePolyline2dImpl::isPeriodic(double&) const { return false; }

bool GkGePolyline2dImpl::isLinear(GkGeLine2d& line, const GkGeTol& tol) const {
  const GkGePoint2d& first = vertices_.first();
  const SegmentCursor cursor(vertices_, bulges_);
  for (int i = 0; i < cursor.segmentCount(); ++i)
    if (!cursor.skipped(i) && cursor.bulged(i)) return false;
  GkGePoint2d second = vertices_.last();
  // When the ends coincide they give no direction, so the first vertex away from the start is
  // used. For (0, 0), (5, 0), (0, 0) the line runs toward (5, 0).
  if (second.isEqualTo(first, tol)) {
    for (const GkGePoint2d& vertex : vertices_) {
      if (!vertex.isEqualTo(first, tol)) {
        second = vertex;
        break;
      }
    }
  }
  const GkGeLine2dImpl supporting(first, second - first);
  for (const GkGePoint2d& vertex : vertices_)
    if (!supporting.isOn(vertex, tol)) return false;
  line.set(first, second - first);
  return true;
}

double GkGePolyline2dImpl::length(double) const { return SegmentCursor(vertices_, bulges_).total(); }

double GkGePolyline2dImpl::length(double from, double to, double) const { return to - from; }

double GkGePolyline2dImpl::paramAtLength(double datum, double length, bool positiveDirection,
                                         const GkGeTol& tol) const {
  const double total = SegmentCursor(vertices_, bulges_).total();
  // On a total of 10, going 5 forward from 8 stops at 10, while going 5 back from 3 reaches -2,
  // which is reported and answered with 0. An undershoot within tolerance becomes 0 without a
  // report.
  if (positiveDirection) return std::min(datum + length, total);
  const double reached = datum - length;
  if (reached >= 0.0) return reached;
  if (reached < -tol.equalPoint()) GkGeContext::gErrorFunc(kGeInvalidInput);
  return 0.0;
}

bool GkGePolyline2dImpl::area(double from, double to, double& value, const GkGeTol&) const {
  const double total = SegmentCursor(vertices_, bulges_).total();
  // Equal bounds stand for the whole polyline, not for an empty piece. When the cut below fails,
  // value is not written.
  if (from == to || (from == 0.0 && to == total)) {
    value = std::abs(signedArea(vertices_, bulges_));
    return true;
  }
  GkArray<GkGePoint2d> pieceVertices;
  GkArray<double> pieceBulges;
  if (!cut(vertices_, bulges_, from, to, pieceVertices, pieceBulges)) return false;
  value = std::abs(signedArea(pieceVertices, pieceBulges));
  return true;
}

bool GkGePolyline2dImpl::hasStartPoint(GkGePoint2d& point) const {
  if (vertices_.isEmpty()) return false;
  point = vertices_.first();
  return true;
}

bool GkGePolyline2dImpl::hasEndPoint(GkGePoint2d& point) const {
  if (vertices_.isEmpty()) return false;
  point = vertices_.last();
  return true;
}

GkGePoint2d GkGePolyline2dImpl::evalPoint(double parameter) const {
  const GkGePoint2d& first = vertices_.first();
  if (!std::isfinite(parameter) || parameter < 0.0) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return first;
  }
  const SegmentCursor cursor(vertices_, bulges_);
  const double total = cursor.total();
  double s = parameter;
  // A closed polyline wraps: on a total of 12, parameter 15 evaluates at 3. The total itself is
  // not wrapped and gives the end, and the test for a positive total keeps fmod from a zero
  // divisor.
  if (s > total && total > 0.0 && isClosed(GkGeContext::gTol)) s = std::fmod(s, total);
  const int i = cursor.segmentReaching(s);
  if (i >= 0) return cursor.pointAt(i, s - cursor.lengthAt(i));
  if (s - total > atLeastRoundings(kExactness, total)) GkGeContext::gErrorFunc(kGeInvalidInput);
  return vertices_.last();
}

void GkGePolyline2dImpl::appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                                       GkArray<double>* parameters) const {
  if (vertices_.isEmpty() || !requireFiniteAngles(from, to)) return;
  const SegmentCursor cursor(vertices_, bulges_);
  const double total = cursor.total();
  const bool whole = from == to || (from == 0.0 && to == total);
  if (whole) {
    from = 0.0;
    to = total;
    if (vertices_.length() < 2) return;
  } else if (to < from || from < -GkGeInterval::kBoundTolerance || to > total + GkGeInterval::kBoundTolerance) {
    return;
  }
  // The pieces with length that overlap [from, to]; the last one also gives the point at `to`.
  int lastPiece = -1;
  for (int i = 0; i < cursor.segmentCount(); ++i)
    if (!cursor.skipped(i) && cursor.lengthAt(i) < to && cursor.lengthAt(i + 1) > from) lastPiece = i;
  const int firstAppended = points.length();
  if (lastPiece < 0) {
    // No piece has length: every vertex is one point.
    points.append(vertices_.first());
    points.append(vertices_.last());
    if (parameters != nullptr) {
      parameters->append(from);
      parameters->append(to);
    }
    return;
  }
  PieceSampler sampler(cursor, approxEps, points, parameters);
  for (int i = 0; i <= lastPiece; ++i) {
    if (cursor.skipped(i) || cursor.lengthAt(i + 1) <= from) continue;
    // Bounds are clipped to the piece and made local. With lengths 3 and 4 and the range 1 to 5,
    // piece 0 gives 1 to 3 without its end and piece 1 gives 0 to 2 with it.
    const double localFrom = std::max(from, cursor.lengthAt(i)) - cursor.lengthAt(i);
    const double localTo = std::min(to, cursor.lengthAt(i + 1)) - cursor.lengthAt(i);
    sampler.append(i, localFrom, localTo, i == lastPiece);
  }
  // The ends of a closed polyline may differ within tolerance; copying the first sample makes the
  // loop close exactly. firstAppended is needed because points may already hold entries from the
  // caller.
  if (whole && isClosed(GkGeContext::gTol)) points[points.length() - 1] = points[firstAppended];
}

double GkGePolyline2dImpl::startParam() const { return 0.0; }

double GkGePolyline2dImpl::endParam() const { return SegmentCursor(vertices_, bulges_).total(); }

GkGePoint2d GkGePolyline2dImpl::startPoint() const { return vertices_.first(); }

GkGePoint2d GkGePolyline2dImpl::endPoint() const { return vertices_.last(); }

int GkGePolyline2dImpl::numVertices() const { return vertices_.length(); }

GkGePoint2d GkGePolyline2dImpl::vertexAt(int index) const { return vertices_[index]; }

GkGePolyline2dImpl& GkGePolyline2dImpl::setVertexAt(int index, const GkGePoint2d& point) {
  if (index < 0 || index >= vertices_.length()) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return *this;
  }
  // Bulges are kept, so arcs beside the vertex take a new size with the same sweep, and later
  // parameters shift with the changed lengths.
  vertices_[index] = point;
  return *this;
}

double GkGePolyline2dImpl::signedArea(const GkArray<GkGePoint2d>& vertices, const GkArray<double>& bulges) {
  const int n = vertices.length();
  if (n < 2) return 0.0;
  const GkGePoint2d& p0 = vertices[0];
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    // The last vertex is joined back to vertex 0, using bulge entry n - 1 when there is one. If
    // the first vertex is repeated at the end, that closing edge has no length and is skipped.
    const int j = i + 1 < n ? i + 1 : 0;
    const GkGePoint2d& pi = vertices[i];
    const GkGePoint2d& pj = vertices[j];
    if (pi.isEqualTo(pj, GkGeContext::gTol)) continue;
    const double bulge = bulgeOf(bulges, i);
    if (isBulged(bulge)) sum += signedSegmentArea(pi, pj, bulge);
    sum += (pi - p0).crossProduct(pj - p0) / 2.0;  // the fan from vertex 0
  }
  return sum;
}

bool GkGePolyline2dImpl::cut(const GkArray<GkGePoint2d>& vertices, const GkArray<double>& bulges, double from,
                             double to, GkArray<GkGePoint2d>& pieceVertices, GkArray<double>& pieceBulges) {
  // The outputs are emptied even when the cut fails, and must not be the input arrays, which would
  // then be emptied too.
  pieceVertices.setLogicalLength(0);
  pieceBulges.setLogicalLength(0);
  if (!(from >= 0.0) || from > to || vertices.length() < 2) return false;
  const SegmentCursor cursor(vertices, bulges);
  const double total = cursor.total();
  if (from >= total - atLeastRoundings(kExactness, total)) return false;
  to = std::min(to, total);
  // The segment that holds `from` beyond its start, and the one that holds `to` up to its end.
  int first = 0;
  while (first < cursor.segmentCount() && !(cursor.lengthAt(first + 1) > from)) ++first;
  // The two searches compare differently so that a bound on a vertex adds no empty piece: with
  // ends at 3 and 7, from = 3 starts in segment 1, and to = 3 after from = 1 ends in segment 0.
  int last = first;
  while (last < cursor.segmentCount() && !(cursor.lengthAt(last + 1) >= to)) ++last;
  const CutPoint start = cutSegment(cursor, first, from, /*after=*/true);
  const CutPoint end = cutSegment(cursor, last, to, /*after=*/false);
  pieceVertices.append(start.point);
  // Both cuts lie on one segment, so the bulges in start and end, which reach to the segment's
  // ends, do not apply. Taking 1 unit of length from a half circle 4 long leaves sweep pi/4 and
  // bulge tan(pi/16), about 0.199.
  if (first == last) {
    pieceVertices.append(end.point);
    if (cursor.bulged(first)) {
      const GkGeCircArc2dImpl& arc = cursor.arc(first);
      const double part = (to - from) / cursor.segmentLength(first) * std::abs(arc.sweep());
      const double bulge = std::tan(part / 4.0);
      pieceBulges.append(arc.isClockWise() ? -bulge : bulge);
      pieceBulges.append(0.0);
    }
    return true;
  }
  for (int m = first + 1; m <= last && m < vertices.length(); ++m) pieceVertices.append(vertices[m]);
  pieceVertices.append(end.point);
  bool anyBulge = isBulged(start.bulge) || isBulged(end.bulge);
  for (int m = first + 1; m < last; ++m) anyBulge = anyBulge || isBulged(bulgeOf(bulges, m));
  if (anyBulge) {
    pieceBulges.setLogicalLength(pieceVertices.length());
    pieceBulges[0] = start.bulge;
    // Entries shift by first. For first = 1 and last = 3, the start part is entry 0, segment 2 is
    // entry 1 and the end part is entry 2.
    for (int m = first + 1; m < last; ++m) pieceBulges[m - first] = bulgeOf(bulges, m);
    pieceBulges[last - first] = end.bulge;
  }
  return true;
}
