#pragma once

// The kernel's 3D polyline: vertices joined by straight segments, with the length of every segment kept beside them.
// Segment i runs from vertex i to vertex i+1; a closed polyline repeats its first vertex at the end (no closing
// segment is implied). It is also the curve base's vehicle of approximation: the base builds a polyline from the
// samples of any curve for its box, linearity, planarity and area.
//
// Parameter: the arc length from vertex 0, over [0, total length]; segment i covers [L_i, L_i + length_i], L_i the
// sum of the lengths before it. Every operation that changes the vertices brings the lengths and the interval up to
// date. The arrays are shared copy-on-write between copies (and with the array a polyline is made from), so copies
// are cheap and every write unshares first.

#include <KvGe/ZqGe.h>

#include "curves/3d/GkGeSplineEnt3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"
#include "foundation/values/GkGeInterval.h"
#include "platform/GkArray.h"

class GkGePolyline3dImpl : public GkGeSplineEnt3dImpl {
 public:
  KVGE_POOLED(GkGePolyline3dImpl)

  /// No vertices: the interval [0, 0].
  GkGePolyline3dImpl() : GkGePolyline3dImpl(GkArray<GkGePoint3d>()) {}
  /// Shares `vertices` and measures the segments.
  explicit GkGePolyline3dImpl(const GkArray<GkGePoint3d>& vertices);
  /// The vertices of `curve`'s samples over its interval within `approxEps`. A curve not bounded at both ends
  /// raises kGeInvalidInput; the polyline then stays empty with an unbounded interval.
  GkGePolyline3dImpl(const GkGeCurve3dImpl& curve, double approxEps);
  /// Shares both arrays.
  GkGePolyline3dImpl(const GkGePolyline3dImpl&) = default;
  GkGePolyline3dImpl& operator=(const GkGePolyline3dImpl&) = default;
  ~GkGePolyline3dImpl() override = default;

  /// kPolyline3d, else the spline base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Same type, as many vertices, each within tol of the other's at the same index, and segment lengths within
  /// tol.equalPoint. The order counts: the same vertices reversed are not equal.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// Every vertex through the map, then the lengths measured again.
  GkGePolyline3dImpl& transformBy(const GkGeMatrix3d& matrix) override;

  using GkGeSplineEnt3dImpl::getInterval;
  /// [0, total length].
  void getInterval(GkGeInterval& interval) const override;
  /// The axis-aligned box of the vertices. No vertices throw GkError_InvalidIndex.
  void orthoBoundBlock(GkGeBoundBlock3d& block) const override;
  using GkGeSplineEnt3dImpl::isOn;
  using GkGeSplineEnt3dImpl::orthoBoundBlock;
  /// -tol.equalPoint <= parameter <= total length + tol.equalPoint.
  bool isOn(double parameter, const GkGeTol& tol) const override;
  /// The arc length at the point of the polyline nearest to `point` (the first of equally near segments wins); a
  /// point off the polyline gets the parameter of its foot. Fewer than two vertices throw GkError_InvalidIndex.
  double paramOf(const GkGePoint3d& point, const GkGeTol& tol) const override;
  /// True when the vertices lie in one plane within tol: `plane` then passes through vertex 0, with the normal of
  /// the polygon (its edges of no length skipped), or, for collinear or coincident vertices, a plane that contains
  /// them. No vertices: false.
  bool isPlanar(GkGePlane& plane, const GkGeTol& tol) const override;
  /// True when every vertex lies within tol.equalPoint of the line through vertex 0 and the last vertex (the vertex
  /// farthest from vertex 0, when the ends coincide); `line` gets that line, of zero direction when all vertices
  /// coincide. No vertices throw GkError_InvalidIndex.
  bool isLinear(GkGeLine3d& line, const GkGeTol& tol) const override;
  /// Never periodic; `period` is not written.
  bool isPeriodic(double& period) const override;
  /// to - from; `to` more than `tol` before `from` raises kGeInvalidInput first.
  using GkGeSplineEnt3dImpl::length;
  double length(double from, double to, double tol) const override;
  /// datum + length forwards, datum - length backwards; not held to the interval.
  double paramAtLength(double datum, double length, bool positiveDirection, double tol) const override;
  /// The area of the polygon of the vertices (from == to, or the whole interval), or of the piece from `from` to
  /// `to` closed by its chord; never negative. False unless the polyline is planar within tol, or when from > to.
  bool area(double from, double to, double& value, const GkGeTol& tol) const override;
  /// False without vertices; else vertex 0 / the last vertex.
  bool hasStartPoint(GkGePoint3d& point) const override;
  bool hasEndPoint(GkGePoint3d& point) const override;
  /// The point at arc length `parameter` and the unit direction of its segment as the first derivative (the
  /// derivative by arc length; the higher ones are zero). Segments of no length are passed over; at an interior
  /// vertex the later segment counts, at the end the last segment that has a length. Below -1e-10, beyond the end by
  /// more than 1e-10, non-finite, or with no segment of any length: kGeInvalidInput (the origin, should the error
  /// function return).
  GkGePoint3d evalPoint(double parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives) const override;
  /// The point at arc length `parameter` (see `evalAt`).
  GkGePoint3d evalPoint(double parameter) const override;
  /// Appends the vertices strictly inside the range and the points at `from` and `to`, with their arc lengths, in
  /// order; `approxEps` is not used. A `from` exactly at an interior vertex gives that point twice. A single vertex
  /// is appended (at 0) when to >= 0; no vertices throw GkError_InvalidIndex.
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint3d>& points,
                     GkArray<double>* parameters) const override;
  using GkGeSplineEnt3dImpl::appendSamples;

  /// 0 and the total length.
  double startParam() const override;
  double endParam() const override;
  /// Vertex 0 / the last vertex; GkError_InvalidIndex without vertices.
  GkGePoint3d startPoint() const override;
  GkGePoint3d endPoint() const override;

  virtual int numVertices() const;
  /// GkError_InvalidIndex outside [0, numVertices()).
  virtual GkGePoint3d vertexAt(int index) const;
  /// Replaces the vertex and measures again; an index outside [0, numVertices()) raises kGeInvalidInput (then
  /// GkError_InvalidIndex should the error function return) and nothing changes.
  virtual GkGePolyline3dImpl& setVertexAt(int index, const GkGePoint3d& point);

  /// Measures the segments again and sets the interval to [0, their sum] ([0, 0] without vertices).
  void updateLengths();
  /// The point at arc length `parameter` and the index of its segment (at a shared vertex the earlier one; n - 2 at
  /// the end, -1 for a single vertex). Below -1e-10, beyond the end by more than 1e-10, non-finite or without
  /// vertices: kGeInvalidInput, and the origin with `segment` untouched should the error function return. A
  /// parameter within 1e-10 of an end is taken at that end.
  GkGePoint3d evalAt(double parameter, int& segment) const;

  const GkArray<GkGePoint3d>& vertices() const noexcept { return vertices_; }
  const GkArray<double>& segmentLengths() const noexcept { return lengths_; }

 private:
  /// As evalAt; false (after the report) where evalAt reports.
  bool locate(double parameter, GkGePoint3d& point, int& segment) const;

  GkGeInterval interval_;
  GkArray<GkGePoint3d> vertices_;
  GkArray<double> lengths_;
};

/// The normal of the polygon of `vertices`, not normalised (chainNormal: edges of no length are left out).
GkGeVector3d calcPolylineNormal3d(const GkArray<GkGePoint3d>& vertices);

/// The area of the planar figure of `points` closed back to its first point (chainArea): never negative; one or two
/// points give 0; no points throw GkError_InvalidIndex.
double calcPolylineArea3d(const GkArray<GkGePoint3d>& points);
