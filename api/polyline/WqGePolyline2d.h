#pragma once

// The geometry of an exported bulge polyline, as an engine curve. The exported handle (ZqGePolyline2d) owns one;
// the curve queries of the exported 2D curves run on it as on any engine curve.
//
// Data: the vertices and one bulge per piece (bulge i joins vertex i to vertex i + 1; a missing bulge reads as 0,
// so no bulges at all means all pieces are straight). A bulge is tan(sweep / 4) of the piece's signed sweep:
// positive turns counter-clockwise. There is no implicit closing piece: a closed outline repeats its first vertex.
//
// Parameter: it runs from 0 at vertex 0 and grows by each piece's span (1 for a straight piece whatever its length,
// the sweep in radians for an arc; see WqGePolyline2dCurveSeg), so vertex k sits at the sum of the spans before it.
//
// Unusable data (fewer than two vertices, or a vertex or bulge that is NaN or infinite) makes a polyline without
// pieces: its domain is [0, 0] and evaluation, projection and measuring fail.
//
// Cost: the pieces (centres and radii of the arcs) and the running sums of spans and lengths are kept beside the
// data, so evaluation and measuring find their piece by binary search; a projection visits every piece once. The
// closest point also keeps a box for each run of consecutive pieces and skips the runs that lie farther than the
// nearest vertex, which finds the same point as visiting them all. Nothing allocates per query.

#include <KvGe/ZqArray.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>

#include <memory>
#include <vector>

#include "api/polyline/WqGePolyline2dCurveSeg.h"
#include "engine/curves/CCurve.h"

class ZqGePolyline2d;

/// The status of a polyline query that finds no piece to answer: fewer than two vertices, or a parameter beyond
/// the end.
inline constexpr GeoStatus kPolylineNoPiece = 1;

class WqGePolyline2d : public CCurve {
 public:
  /// No vertices, no bulges.
  WqGePolyline2d();
  /// Copies of both arrays.
  WqGePolyline2d(const ZqArray<ZqGePoint2d>& vertices, const ZqArray<double>& bulges);
  /// Takes over both arrays, which are left empty.
  WqGePolyline2d(ZqArray<ZqGePoint2d>&& vertices, ZqArray<double>&& bulges);
  /// Copies of both arrays; no cached box.
  WqGePolyline2d(const WqGePolyline2d& other);
  /// Copies both arrays and drops the cached box.
  WqGePolyline2d& operator=(const WqGePolyline2d& other);
  ~WqGePolyline2d() override;

  const ZqArray<ZqGePoint2d>& vertices() const noexcept { return vertices_; }
  const ZqArray<double>& bulges() const noexcept { return bulges_; }
  /// The number of pieces: vertices - 1, or 0 for unusable data (see above).
  int pieceCount() const noexcept { return static_cast<int>(spanEnds_.size()); }
  /// The bulge of piece i (0 past the bulge array).
  double bulgeAt(int i) const noexcept { return i < bulges_.length() ? bulges_[i] : 0.0; }
  /// Piece i, 0 <= i < pieceCount().
  const WqGePolyline2dCurveSeg& SegmentAt(int i) const noexcept { return pieces_[i]; }
  /// The first piece whose end parameter is at or beyond `t` (within 1e-13), or -1 when t lies beyond the end or
  /// there is no piece. A t below 0 gives piece 0.
  int pieceAt(double t) const noexcept;
  /// The parameter at the start of piece i (at vertex i), 0 <= i <= pieceCount().
  double pieceStart(int i) const noexcept { return i == 0 ? 0.0 : spanEnds_[i - 1]; }

  /// Same vertex count, vertices within `tolerance` of each other and bulges within `tolerance`, a missing
  /// bulge reading as 0.
  bool isEqualTo(const WqGePolyline2d& other, double tolerance) const noexcept;

  /// Maps the vertices through `matrix` and, when it mirrors (negative determinant), negates the bulges. The bulges
  /// keep their values otherwise, so a non-uniform scale keeps the pieces circular. Drops the cached box.
  void transformBy(const ZqGeMatrix2d& matrix);

  /// Splits the polyline at `params` (in any order; equal ones count once) into the pieces between consecutive
  /// parameters, from 0 to the end parameter, appended to `out` (the caller owns them). No parameter: one copy.
  /// A parameter that is not finite or lies outside [0, end] gives false with nothing appended.
  bool splitCurves(const ZqArray<double>& params, std::vector<ZqGePolyline2d*>& out) const;
  /// Offsets the polyline by `distance` to the side of `sidePoint` (the other side with `flip`) and appends the
  /// resulting polylines to `out` (the caller owns them). False, `out` as it was, when the polyline cannot be made
  /// into a chain, the offset fails or gives no chain, or a chain holds a piece that a bulge polyline cannot.
  bool offsetCurves(double distance, const ZqGePoint3d& sidePoint, std::vector<ZqGePolyline2d*>& out, bool flip) const;

  // ---- Engine curve ---------------------------------------------------------------------------------------

  /// A copy, or null when out of memory.
  CCurve* Clone() const override;
  double StartParam() const override { return 0.0; }
  /// The sum of the spans of all pieces; 0 without pieces.
  double EndParam() const override { return spanEnds_.empty() ? 0.0 : spanEnds_.back(); }
  double Period() const override { return 0.0; }
  /// The point and derivative at `t`: on the first piece whose end is at or beyond t (within 1e-13), at the local
  /// parameter t - its start. A t below 0 reaches the first piece as a negative local parameter; a t beyond the
  /// end, or no piece, gives kPolylineNoPiece.
  GeoStatus EvaluateWithTangent(double t, ZqGePoint3d& point, ZqGeVector3d& derivative) const override;
  GeoStatus Evaluate(double t, ZqGePoint3d& point) const override;
  /// The nearest foot of `q` among the pieces' own feet (each piece projects without clamping to its ends); the
  /// first piece wins ties and a foot at distance 0 ends the search. `tolerance` and `excluded` are not used.
  /// kPolylineNoPiece when no piece has a foot.
  GeoStatus ProjectPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, double tolerance,
                         double excluded) const override;
  /// `ProjectPoint`, then every vertex (vertex 0 only without `skipStart`) that lies strictly nearer. With no
  /// foot and no vertex `distance` is 1e30 and the projection's status is returned.
  GeoStatus ClosestPoint(ZqGePoint3d q, ZqGePoint3d& point, double& t, double& distance, bool skipStart) const override;
  /// The union of the pieces' boxes (end points, and the extreme points of arcs). kGeoInvalid with a transform
  /// or without pieces.
  GeoStatus AddExtents(bool wholeCurve, bool skipStart, CExtents& extents, const CTransform* transform) const override;
  /// The sum of the pieces' lengths (exact).
  GeoStatus Length(double& length) const override;
  /// The length from vertex 0 to `t`. kGeoNoResult beyond the end or where the piece has no length for t (a t
  /// below 0 on a straight first piece).
  GeoStatus ArcLengthAt(double t, double& length) const override;
  /// The parameter at length `s` from vertex 0: on the first piece whose end is at or beyond s (within 1e-13);
  /// a negative s extrapolates the first piece. kGeoNoResult beyond the total length.
  GeoStatus ParamAtLength(double s, double& t) const override;

 private:
  /// Recomputes the running sums from the data.
  void measure();
  /// The piece whose end is the first at or beyond `value` (within `match`) in `ends`, or -1 when all lie before it.
  static int firstPieceReaching(const std::vector<double>& ends, double value, double match) noexcept;
  /// The nearest foot of `q` on the pieces of the runs whose box comes within `reach`, with the tie and stopping
  /// rules of ProjectPoint; false when none of them has a foot.
  bool nearestFootWithin(const ZqGePoint3d& q, double reach, ZqGePoint3d& point, double& t, double& distance) const;

  /// The box of a run of kRunLength consecutive pieces (the last run may be shorter), grown a little so that every
  /// computed point of its pieces lies inside it.
  struct RunBox {
    double xMin, yMin, xMax, yMax;
  };
  static constexpr int kRunLength = 8;

  ZqArray<ZqGePoint2d> vertices_;
  ZqArray<double> bulges_;
  // Derived from the data: the pieces, and running sums over them (spanEnds_[i] is the parameter and lengthEnds_[i]
  // the length at vertex i + 1).
  std::vector<WqGePolyline2dCurveSeg> pieces_;
  std::vector<double> spanEnds_;
  std::vector<double> lengthEnds_;
  std::vector<RunBox> runBoxes_;
};
