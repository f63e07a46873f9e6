#pragma once

// The exported 2D bulge polyline: vertices joined by straight pieces or circular arcs. Bulge i belongs to the piece
// from vertex i to vertex i + 1 and is tan(sweep / 4) of its signed sweep (positive turns counter-clockwise); a
// missing bulge reads as 0. There is no implicit closing piece: a closed outline repeats its first vertex.
//
// The parameter runs from 0 at vertex 0 and grows by 1 over every straight piece (whatever its length) and by the
// sweep in radians over every arc. The curve queries of ZqGeCurve2d (evalPoint, paramOf, closestPointTo, ...) use
// that parameter.
//
// A polyline with fewer than two vertices, or with a NaN or infinite vertex or bulge, has no pieces: its queries
// fail (their flag false), it splits and offsets into nothing (false).
//
// Polylines returned through a std::vector<ZqGePolyline2d*> belong to the caller, who deletes them.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqArray.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeKnotVector.h>
#include <KvGe/ZqGeLinearEnt2d.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeTol.h>

#include <memory>
#include <vector>

class WqGePolyline2d;

class KVGE_API ZqGePolyline2d : public ZqGeLinearEnt2d {
 public:
  /// No vertices.
  ZqGePolyline2d();
  /// The vertices, all pieces straight.
  explicit ZqGePolyline2d(const ZqArray<ZqGePoint2d>& vertices);
  /// The vertices with the knot values of `bulges` as their bulges (the knot tolerance is not used).
  ZqGePolyline2d(const ZqGeKnotVector& bulges, const ZqArray<ZqGePoint2d>& vertices);
  /// A copy of the vertices and bulges.
  ZqGePolyline2d(const ZqGePolyline2d& other);
  ~ZqGePolyline2d() override;

  /// Copies the other's vertices and bulges. Returns this polyline.
  ZqGePolyline2d& operator=(const ZqGePolyline2d& other);
  /// Same number of vertices, each within ZqGeContext::gTol.equalPoint() of the other's, and bulges within that
  /// tolerance too (a missing bulge reading as 0).
  bool operator==(const ZqGePolyline2d& other) const;
  bool operator!=(const ZqGePolyline2d& other) const { return !(*this == other); }

  /// Copies the vertices and bulges out, as they were given (the bulge array may be shorter than the pieces).
  /// Always true.
  bool GetData(ZqArray<ZqGePoint2d>& vertices, ZqArray<double>& bulges) const;

  /// Splits the polyline at the parameters `params` (any order; repeated values count once) and appends the
  /// pieces between consecutive parameters, from 0 to the end parameter, to `out`: n distinct parameters give
  /// n + 1 polylines, each keeping the vertices and the arcs (with their bulges rescaled) that it covers. A
  /// parameter at 0 or at the end gives a piece of one vertex repeated. No parameter: one copy.
  /// False, nothing appended, when a parameter is NaN, below 0 or beyond the end, or the polyline has no pieces.
  bool GetSplitCurves(const ZqArray<double>& params, std::vector<ZqGePolyline2d*>& out) const;

  /// Offsets the polyline by `distance` towards the side of `sidePoint` (z is not used), or away from it with
  /// `flip`, and appends the resulting polylines to `out`. Corners are mitred; an inward offset of a closed polyline
  /// lies inside it and an outward one outside. Every limit follows the size L, the smaller of the larger side of the
  /// polyline's box (S) and 16 times the distance, so that a moved, turned or scaled polyline gives the moved, turned
  /// or scaled result: segments shorter than L / 1600 in both coordinates are left out first, and the side point must
  /// lie within 6250 S of the polyline. A distance within a few roundings of the coordinates gives a copy of the
  /// polyline, however it crosses itself. False, with `out` as it was, when the polyline has no pieces, the distance
  /// or side point is not finite, the offset finds no result, or a result cannot be held as a bulge polyline (its
  /// coordinates, or the steps between them, overflow).
  bool GetOffsetCurves(double distance, ZqGePoint3d sidePoint, std::vector<ZqGePolyline2d*>& out, bool flip);

  /// Maps the vertices through the affine `matrix`; a mirroring matrix (negative determinant) negates the bulges,
  /// so that every arc keeps its side. The bulges keep their values under any other matrix: a non-uniform scale
  /// maps the vertices only. Returns this polyline.
  ZqGeLinearEnt2d& transformBy(const ZqGeMatrix2d& matrix) override;
  /// A polyline is not straight: always false, `point` untouched.
  KVGE_FIXED_RESULT("always false")
  bool intersectWith(const ZqGeLinearEnt2d& other, ZqGePoint2d& point,
                     const ZqGeTol& tol = ZqGeContext::gTol) const override;
  /// A polyline is not straight: always false.
  KVGE_FIXED_RESULT("always false")
  bool isParallelTo(const ZqGeLinearEnt2d& other, const ZqGeTol& tol = ZqGeContext::gTol) const override;

 private:
  friend class WqGePolylineCompanion;  // the library's access to the geometry

  // The vertices and bulges, as the library computes with them; the holder's kernel polyline stays empty.
  std::unique_ptr<WqGePolyline2d> companion_;
};
