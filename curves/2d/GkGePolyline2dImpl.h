#pragma once

// The kernel's 2D bulge polyline: vertices joined by straight segments or circular arcs. Segment i runs from vertex
// i to vertex i+1; its bulge (tan of a quarter of the arc's sweep, > 0 counter-clockwise) is bulges[i], and a
// missing entry or one within 1e-10 of zero makes it straight. A segment between vertices equal within
// GkGeContext::gTol has no length and is skipped by every operation. A closed outline repeats its first vertex at
// the end; the polyline adds no closing segment of its own.
//
// Parameter: the arc length from vertex 0, over [0, total length]. Both arrays are shared copy-on-write between
// copies, so copies are cheap and every write unshares first. Of the spline interface the polyline has only its end
// parameters and points; the knot and control-point operations stay the spline base's not-implemented reports.

#include <optional>

#include "curves/2d/GkGeSplineEnt2dImpl.h"
#include "foundation/pool/GkGeImplPool.h"
#include "platform/GkArray.h"

class GkGePolyline2dImpl : public GkGeSplineEnt2dImpl {
 public:
  KVGE_POOLED(GkGePolyline2dImpl)

  /// No vertices.
  GkGePolyline2dImpl() = default;
  /// Shares both arrays.
  GkGePolyline2dImpl(const GkGePolyline2dImpl&) = default;
  GkGePolyline2dImpl& operator=(const GkGePolyline2dImpl&) = default;
  /// The vertices joined by segments with the given bulges (missing ones are 0); shares both arrays.
  explicit GkGePolyline2dImpl(const GkArray<GkGePoint2d>& vertices, const GkArray<double>& bulges = {})
      : bulges_(bulges), vertices_(vertices) {}
  /// Straight segments through the samples of `curve` over its interval within `approxEps`. A curve not bounded
  /// at both ends raises kGeInvalidInput and the polyline stays empty.
  GkGePolyline2dImpl(const GkGeCurve2dImpl& curve, double approxEps);
  ~GkGePolyline2dImpl() override = default;

  /// kPolyline2d, else the spline base's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity2dImpl* copy() const override;
  /// Same type, as many bulges and vertices, bulges within tol.equalPoint and vertices within tol, in order.
  bool isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const override;
  /// Every vertex through the map; a mirroring map negates every bulge. Exact for similarities; other maps keep
  /// the bulges, so their arcs stay circular.
  GkGePolyline2dImpl& transformBy(const GkGeMatrix2d& matrix) override;

  /// [0, total length].
  void getInterval(GkGeInterval& interval) const override;
  using GkGeCurve2dImpl::getInterval;
  /// The arc length from vertex 0 to `point`, which must lie on a segment within tol (the first segment that holds
  /// it counts). A point on none raises kGeInvalidInput unless it is the last vertex (the total length then); no
  /// vertices throw GkError_InvalidIndex.
  double paramOf(const GkGePoint2d& point, const GkGeTol& tol) const override;
  /// True when one of the pieces holds `point` within tol (each piece judges it at its own size), or when it is
  /// the last vertex; `parameter` then gets `paramOf(point)`.
  bool isOn(const GkGePoint2d& point, double& parameter, const GkGeTol& tol) const override;
  using GkGeCurve2dImpl::isOn;
  /// True without vertices, or when the first and last vertices are equal within tol.
  bool isClosed(const GkGeTol& tol) const override;
  /// Never periodic; `period` is not written.
  bool isPeriodic(double& period) const override;
  /// Straight when every segment is straight and every vertex lies on the line from the first vertex to the last
  /// (to the first vertex that differs from it, for a closed one) within tol; `line` then gets that line. A single
  /// vertex is straight with a zero direction. No vertices throw GkError_InvalidIndex.
  bool isLinear(GkGeLine2d& line, const GkGeTol& tol) const override;
  /// The total length, exact (arcs as arcs).
  double length(double tol) const override;
  /// to - from: signed and exact.
  double length(double from, double to, double tol) const override;
  /// datum +- length, exact: forwards beyond the end gives the total length; backwards beyond the start gives 0
  /// when short by at most tol.equalPoint, else kGeInvalidInput.
  double paramAtLength(double datum, double length, bool positiveDirection, const GkGeTol& tol) const override;
  /// The area of the closed figure (from == to, or the whole interval), or of the piece between `from` and `to`
  /// closed by its chord; never negative. False when the piece cannot be cut (from < 0, from > to, from at or
  /// beyond the end, fewer than two vertices).
  bool area(double from, double to, double& value, const GkGeTol& tol) const override;
  /// False without vertices; else vertex 0 / the last vertex.
  bool hasStartPoint(GkGePoint2d& point) const override;
  bool hasEndPoint(GkGePoint2d& point) const override;
  /// The point at arc length `parameter`. A closed polyline wraps parameters beyond its length. Below 0, or beyond
  /// the end of an open polyline by more than 1e-10, or non-finite: kGeInvalidInput (then vertex 0, or the last
  /// vertex, should the error function return). No vertices throw GkError_InvalidIndex.
  GkGePoint2d evalPoint(double parameter) const override;
  using GkGeCurve2dImpl::evalPoint;
  /// Appends samples from `from` to `to` (from == to: the whole polyline): the vertices, the arcs sampled by their
  /// own rule within `approxEps`, and the points at `from` and `to`; `parameters` gets the arc length of each.
  /// A closed polyline sampled whole ends on exactly the first point this call appended. Nothing for to < from, a
  /// range outside the interval, or no vertices.
  void appendSamples(double from, double to, double approxEps, GkArray<GkGePoint2d>& points,
                     GkArray<double>* parameters) const override;

  /// 0 (also without vertices).
  double startParam() const override;
  /// The total length, closed or not (0 without vertices).
  double endParam() const override;
  /// Vertex 0 / the last vertex; GkError_InvalidIndex without vertices.
  GkGePoint2d startPoint() const override;
  GkGePoint2d endPoint() const override;

  virtual int numVertices() const;
  /// GkError_InvalidIndex outside [0, numVertices()).
  virtual GkGePoint2d vertexAt(int index) const;
  /// Replaces the vertex; an index outside [0, numVertices()) raises kGeInvalidInput and nothing changes.
  virtual GkGePolyline2dImpl& setVertexAt(int index, const GkGePoint2d& point);

  const GkArray<GkGePoint2d>& vertices() const noexcept { return vertices_; }
  const GkArray<double>& bulges() const noexcept { return bulges_; }

  /// The signed area of the closed figure of `vertices` and `bulges` (the last vertex joined back to the first,
  /// with bulges[last] on that joining segment if given): positive when it runs counter-clockwise. Fewer than two
  /// vertices give 0.
  static double signedArea(const GkArray<GkGePoint2d>& vertices, const GkArray<double>& bulges);
  /// The piece between arc lengths `from` and `to` as vertices and bulges (bulges empty when all are straight). False
  /// when from < 0, from > to, from is at or beyond the end (within 1e-10), or there are fewer than two vertices;
  /// `to` beyond the end stops at the end.
  static bool cut(const GkArray<GkGePoint2d>& vertices, const GkArray<double>& bulges, double from, double to,
                  GkArray<GkGePoint2d>& pieceVertices, GkArray<double>& pieceBulges);

 private:
  /// The parameter of `point` on the first piece that holds it within tol, or of the last vertex; none otherwise.
  std::optional<double> pieceParameter(const GkGePoint2d& point, const GkGeTol& tol) const;

  GkArray<double> bulges_;
  GkArray<GkGePoint2d> vertices_;
};
