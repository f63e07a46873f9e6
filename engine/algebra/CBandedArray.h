#pragma once

#include <KvGe/ZqGePoint3d.h>

#include "engine/algebra/CReal2DArray.h"
#include "engine/algebra/CRealSqArray.h"

/// A square system whose non-zero elements lie in the band |j - i| <= w. Only the band is stored,
/// (2n - w)(w + 1) - n values, and the factorisation and the solves touch only the band, so a collocation system
/// of a spline costs time and memory linear in its size.
class CBandedArray : public CRealSqArray, public CReal2DArray {
 public:
  /// An n x n band of zeros with half band width w (w >= n is reduced to n - 1, the whole matrix). `status` 0, or
  /// kGeoOutOfMemory for n < 1 or w < 0 (the array then has no storage and width, rows and columns 0).
  CBandedArray(int n, int halfBandWidth, GeoStatus& status);

  int Size() const override { return Rows(); }
  int HalfBandWidth() const { return halfBandWidth_; }
  /// The address of element (i, j); the column is reduced modulo n. Outside the band (before the reduction), and
  /// wherever the reduced column or the row has no storage, the address of a zero that stands for every
  /// element there: it is 0 again at each call, so a stray write cannot change what later reads see.
  double* Element(int i, int j) override {
    zero_ = 0.0;
    const int n = Rows();
    if (j < i - halfBandWidth_ || j > i + halfBandWidth_ || i < 0 || i >= n) return &zero_;
    // Inside the band and inside the matrix: the column needs no reduction.
    if (j >= 0 && j < n) return &At(i, j);
    return WrappedElement(i, j);
  }
  GeoStatus Factorize() override;
  GeoStatus SolvePoints(CPointArray& points) override { return SolvePoints(points, 0); }
  /// The right-hand side is taken from point `first` on.
  GeoStatus SolvePoints(CPointArray& points, int first);
  /// The right-hand side is `points[0]` to `points[Size() - 1]`, replaced by the solution.
  GeoStatus SolvePoints(ZqGePoint3d* points);
  GeoStatus Solve(CRealArray& values) override;

 private:
  // `Element` for a column in the band but outside the matrix, which is reduced modulo n.
  double* WrappedElement(int i, int j);

  int halfBandWidth_ = 0;
  double zero_ = 0.0;
};
