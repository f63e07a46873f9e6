/*
 * Parametrises a chain of vertices by arc length: a parameter is found by walking the segment
 * lengths with a running sum. `updateLengths` derives `lengths_` and `interval_` from `vertices_`
 * and has to follow each vertex change. `locate`, which serves `evalAt`, `area` and the plain
 * `evalPoint`, picks the earlier segment at a shared vertex, while `evalPoint` with derivatives
 * picks the later one. Box, planarity, straightness and area come from the chain functions, run on
 * the vertices or on a piece cut out with `locate`.
 */
#include "curves/3d/GkGePolyline3dImpl.h"

#include <KvGe/GkError.h>

#include <algorithm>
#include <cmath>

#include "curves/3d/GkGeBoundBlock3d.h"
#include "curves/3d/GkGeLine3d.h"
#include "curves/3d/GkGeLinearEnt3dImpl.h"
#include "curves/3d/GkGePointChain3d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGePlane.h"

namespace {

// How far beyond either end a parameter may lie and still be taken at that end (beyond the upper end, at least a
// few roundings of the total length), and the length below which a segment counts as having none for evaluation
// with derivatives.
constexpr double kEndSlack = 1e-10;
constexpr double kNoLength = 1e-10;

// The point of the segment from `a` to `b` nearest to `p` (the projection clamped to the segment).
GkGePoint3d nearestOnSegment(const GkGePoint3d& a, const GkGePoint3d& b, const GkGePoint3d& p) {
  const GkGeVector3d d = b - a;
  // A segment without length gives no direction to project on, so its start is the answer. The
  // negated test also catches a length that is not a number.
  if (!(d.length() > 0.0)) return a;
  // The clamp keeps the foot on the segment: a projection at 1.5 becomes 1 and gives `b`, one at
  // -0.2 becomes 0 and gives `a`.
  const double t = std::clamp(GkGeLinearEnt3dImpl::projectionParameter(p - a, d), 0.0, 1.0);
  return a + d * t;
}

}  // namespace

GkGePolyline3dImpl::GkGePolyline3dImpl(const GkArray<GkGePoint3d>& vertices) : vertices_(vertices) { updateLengths(); }

GkGePolyline3dImpl::GkGePolyline3dImpl(const GkGeCurve3dImpl& curve, double approxEps) {
  GkGeInterval range;
  curve.getInterval(range);
  if (!range.isBounded()) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return;
  }
  // No parameters are requested (null): the polyline has its own, the arc lengths along the
  // samples, which `updateLengths` measures next.
  curve.getSamplePoints(range.lowerBound(), range.upperBound(), approxEps, vertices_, nullptr);
  updateLengths();
}

bool GkGePolyline3dImpl::isKindOf(ZqGe::EntityId id) const {
  return id == ZqGe::kPolyline3d || GkGeSplineEnt3dImpl::isKindOf(id);
}

ZqGe::EntityId GkGePolyline3dImpl::type() const { return ZqGe::kPolyline3d; }

GkGeEntity3dImpl* GkGePolyline3dImpl::copy() const { return new GkGePolyline3dImpl(*this); }

bool GkGePolyline3dImpl::isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const {
  if (other.type() != ZqGe::kPolyline3d) return false;
  const auto& polyline = static_cast<const GkGePolyline3dImpl&>(other);
  // Both counts are compared first because the loops below index the other polyline's arrays with
  // this one's bounds.
  if (lengths_.length() != polyline.lengths_.length() || vertices_.length() != polyline.vertices_.length()) {
    return false;
  }
  for (int i = 0; i < vertices_.length(); ++i) {
    if (!vertices_[i].isEqualTo(polyline.vertices_[i], tol)) return false;
  }
  for (int i = 0; i < lengths_.length(); ++i) {
    if (std::abs(lengths_[i] - polyline.lengths_[i]) > tol.equalPoint()) return false;
  }
  return true;
}

GkGePolyline3dImpl& GkGePolyline3dImpl::transformBy(const GkGeMatrix3d& matrix) {
  for (int i = 0; i < vertices_.length(); ++i) vertices_[i].transformBy(matrix);
  // The map may change distances, and with them the parameter of each vertex and the end of the
  // interval.
  updateLengths();
  return *this;
}

void GkGePolyline3dImpl::getInterval(GkGeInterval& interval) const { interval = interval_; }

void GkGePolyline3dImpl::orthoBoundBlock(GkGeBoundBlock3d& block) const { chainBox(vertices_, block); }

bool GkGePolyline3dImpl::isOn(double parameter, const GkGeTol& tol) const {
  return parameter >= -tol.equalPoint() && parameter <= interval_.upperBound() + tol.equalPoint();
}

double GkGePolyline3dImpl::paramOf(const GkGePoint3d& point, const GkGeTol&) const {
  if (vertices_.length() < 2) throw GkError_InvalidIndex();
  double best = 0.0;
  double bestDistance = 0.0;
  double before = 0.0;
  // `before` is the arc length at vertex k. For (0,0,0), (4,0,0), (4,3,0) and the point (5,1,0),
  // segment 0 gives the foot (4,0,0) at distance 1.41 and segment 1 the foot (4,1,0) at distance
  // 1, so the result is 4 + 1 = 5.
  for (int k = 0; k + 1 < vertices_.length(); ++k) {
    const GkGePoint3d foot = nearestOnSegment(vertices_[k], vertices_[k + 1], point);
    // Distances, not their squares, which overflow for vertices beyond about 1e154.
    const double distance = foot.distanceTo(point);
    if (k == 0 || distance < bestDistance) {
      bestDistance = distance;
      best = before + vertices_[k].distanceTo(foot);
    }
    before += lengths_[k];
  }
  return best;
}

bool GkGePolyline3dImpl::isPlanar(GkGePlane& plane, const GkGeTol& tol) const {
  return chainIsPlanar(vertices_, plane, tol);
}

bool GkGePolyline3dImpl::isLinear(GkGeLine3d& line, const GkGeTol& tol) const {
  return chainIsLinear(vertices_, line, tol);
}

bool GkGePolyline3dImpl::isPeriodic(double&) const { return false; }

double GkGePolyline3dImpl::length(double from, double to, double tol) const {
  if (to + tol < from) GkGeContext::gErrorFunc(kGeInvalidInput);
  // The parameter is itself the arc length, so the difference is the length and no segment has to
  // be visited.
  return to - from;
}

double GkGePolyline3dImpl::paramAtLength(double datum, double length, bool positiveDirection, double) const {
  return positiveDirection ? datum + length : datum - length;
}

bool GkGePolyline3dImpl::area(double from, double to, double& value, const GkGeTol& tol) const {
  GkGePlane scratch;
  // Only the answer counts here; the plane found is dropped.
  if (!isPlanar(scratch, tol)) return false;
  if (from == to || (from == 0.0 && to == interval_.upperBound())) {
    value = calcPolylineArea3d(vertices_);
    return true;
  }
  if (from > to) return false;
  GkGePoint3d a, b;
  int first = 0, last = 0;
  // The cut points and their segments come from one lookup, so the vertices between them follow
  // from the two indices.
  if (!locate(from, a, first) || !locate(to, b, last)) return false;
  // Room for both cut points and the vertices first + 1 to last. With lengths 2, 3, 1 and the
  // range 1 to 4, first is 0 and last is 1: the piece is the point at 1, vertex 1 and the point at
  // 4.
  GkArray<GkGePoint3d> piece(last - first + 2);
  piece.append(a);
  for (int i = first + 1; i <= last; ++i) piece.append(vertices_[i]);
  piece.append(b);
  value = calcPolylineArea3d(piece);
  return true;
}

bool GkGePolyline3dImpl::hasStartPoint(GkGePoint3d& point) const {
  if (vertices_.isEmpty()) return false;
  point = vertices_.first();
  return true;
}

bool GkGePolyline3dImpl::hasEndPoint(GkGePoint3d& point) const {
  if (vertices_.isEmpty()) return false;
  point = vertices_.last();
  return true;
}

GkGePoint3d GkGePolyline3dImpl::evalPoint(double parameter, int derivativeCount,
                                          GkArray<GkGeVector3d>& derivatives) const {
  if (parameter < 0.0) {
    if (parameter < -kEndSlack) {
      GkGeContext::gErrorFunc(kGeInvalidInput);
      return GkGePoint3d();
    }
    parameter = 0.0;
  }
  if (derivativeCount >= 0) {
    derivatives.setLogicalLength(derivativeCount);
    // Starts at 1 because slot 0 is written only once a segment has been found.
    for (int k = 1; k < derivativeCount; ++k) derivatives[k] = GkGeVector3d();
  }
  // The segment that holds the parameter, passing over those of no length: the first that ends beyond it, or at the
  // end the last one that has a length.
  int taken = -1;
  int lastWithLength = -1;
  double before = 0.0;
  double takenStart = 0.0;
  double lastStart = 0.0;
  for (int i = 0; i < lengths_.length(); ++i) {
    const double length = lengths_[i];
    if (std::abs(length) > kNoLength) {
      // The strict comparison hands a shared vertex to the later segment. With lengths 2, 0, 3,
      // parameter 2 passes segment 0, skips segment 1 and takes segment 2 at its start.
      if (parameter < before + length) {
        taken = i;
        takenStart = before;
        break;
      }
      lastWithLength = i;
      lastStart = before;
    }
    before += length;
  }
  // Reached at the end of the chain, where no segment ends beyond the parameter. With lengths 2,
  // 0, 3, parameter 5 falls back to segment 2, which starts at 2, and the fraction (5 - 2) / 3 = 1
  // gives its end. A parameter that is not a number fails this test too and is reported below.
  if (taken < 0 && lastWithLength >= 0 &&
      std::abs(interval_.upperBound() - parameter) <= atLeastRoundings(kEndSlack, interval_.upperBound())) {
    taken = lastWithLength;
    takenStart = lastStart;
  }
  if (taken < 0) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    return GkGePoint3d();
  }
  const GkGeVector3d edge = vertices_[taken + 1] - vertices_[taken];
  // The chord divided by its own length is the unit direction; `taken` is always a segment longer
  // than `kNoLength`, so neither division here meets a zero.
  if (derivativeCount >= 1) derivatives[0] = edge / lengths_[taken];
  return vertices_[taken] + edge * ((parameter - takenStart) / lengths_[taken]);
}

GkGePoint3d GkGePolyline3dImpl::evalPoint(double parameter) const {
  int segment = 0;
  return evalAt(parameter, segment);
}

void GkGePolyline3dImpl::appendSamples(double from, double to, double, GkArray<GkGePoint3d>& points,
                                       GkArray<double>* parameters) const {
  if (vertices_.isEmpty()) throw GkError_InvalidIndex();
  auto add = [&](const GkGePoint3d& point, double parameter) {
    points.append(point);
    if (parameters) parameters->append(parameter);
  };
  // A single vertex has no segments, so the loop below would not look at it properly against
  // `from`; it is handled on its own.
  if (vertices_.length() == 1) {
    if (to >= 0.0) add(vertices_[0], 0.0);
    return;
  }
  double before = 0.0;
  for (int i = 0; i < lengths_.length(); ++i) {
    const double after = before + lengths_[i];
    // With lengths 2 and 3 and the range 1 to 4, segment 0 adds the point at 1, and segment 1 adds
    // vertex 1 at 2 and then the point at 4.
    if (before <= from && from <= after) {
      add(evalPoint(from), from);
    } else if (from < before && before <= to) {
      add(vertices_[i], before);
    }
    // Strict at both ends: a `to` that falls on a vertex is added as that vertex, by the next
    // segment or by the line after the loop, and not a second time here.
    if (before < to && to < after) add(evalPoint(to), to);
    before = after;
  }
  if (before <= to) add(vertices_.last(), before);
}

double GkGePolyline3dImpl::startParam() const { return 0.0; }
double GkGePolyline3dImpl::endParam() const { return interval_.upperBound(); }
GkGePoint3d GkGePolyline3dImpl::startPoint() const { return vertices_.first(); }
GkGePoint3d GkGePolyline3dImpl::endPoint() const { return vertices_.last(); }

int GkGePolyline3dImpl::numVertices() const { return vertices_.length(); }

GkGePoint3d GkGePolyline3dImpl::vertexAt(int index) const { return vertices_[index]; }

GkGePolyline3dImpl& GkGePolyline3dImpl::setVertexAt(int index, const GkGePoint3d& point) {
  if (index < 0 || index >= vertices_.length()) {
    GkGeContext::gErrorFunc(kGeInvalidInput);
    throw GkError_InvalidIndex();
  }
  vertices_[index] = point;
  // Moving one vertex alters the lengths of the segments that meet there and shifts the start of
  // all later ones.
  updateLengths();
  return *this;
}

void GkGePolyline3dImpl::updateLengths() {
  // Read through a constant view: the vertex buffer stays shared with the arrays it came from.
  const GkArray<GkGePoint3d>& vertices = vertices_;
  const int n = vertices.length();
  // One length fewer than vertices; the maximum keeps the count at 0 when there are no vertices
  // and n - 1 would be -1.
  lengths_.setLogicalLength(std::max(n - 1, 0));
  double total = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    lengths_[i] = vertices[i].distanceTo(vertices[i + 1]);
    total += lengths_[i];
  }
  interval_.set(0.0, total);
}

GkGePoint3d GkGePolyline3dImpl::evalAt(double parameter, int& segment) const {
  GkGePoint3d point;
  locate(parameter, point, segment);
  return point;
}

bool GkGePolyline3dImpl::locate(double parameter, GkGePoint3d& point, int& segment) const {
  point = GkGePoint3d();
  if (parameter < 0.0) {
    if (parameter < -kEndSlack) {
      GkGeContext::gErrorFunc(kGeInvalidInput);
      return false;
    }
    parameter = 0.0;
  }
  double before = 0.0;
  for (int i = 0; i < lengths_.length(); ++i) {
    const double length = lengths_[i];
    // Inclusive, so a shared vertex belongs to the earlier segment: with lengths 2 and 3,
    // parameter 2 gives segment 0 at fraction 1.
    if (parameter <= before + length) {
      segment = i;
      point = std::abs(length) > kNoLength
                  ? vertices_[i] + (vertices_[i + 1] - vertices_[i]) * ((parameter - before) / length)
                  : vertices_[i];
      return true;
    }
    before += length;
  }
  // Takes a parameter that lies past the summed length by no more than the slack. It also serves a
  // single vertex, which has no segments: `before` is 0 and the index becomes 1 - 2 = -1.
  if (!vertices_.isEmpty() && parameter <= before + atLeastRoundings(kEndSlack, before)) {
    segment = vertices_.length() - 2;
    point = vertices_.last();
    return true;
  }
  GkGeContext::gErrorFunc(kGeInvalidInput);
  return false;
}

GkGeVector3d calcPolylineNormal3d(const GkArray<GkGePoint3d>& vertices) { return chainNormal(vertices); }

double calcPolylineArea3d(const GkArray<GkGePoint3d>& points) { return chainArea(points); }
