#pragma once

#include "engine/algebra/CBandedArray.h"
#include "engine/algebra/CFullSqArray.h"
#include "engine/algebra/CReal2DArray.h"
#include "engine/algebra/CRealSqArray.h"

/// A banded system of size n bordered by k extra rows and columns: the (n + k) x (n + k) matrix
///
///     | A  C |
///     | R  D |
///
/// with A the banded core, C the k border columns of the top n rows, R the first n columns of the k border rows and
/// D the k x k corner. A closed spline's collocation matrix is a band with a few wrapped-around entries; written
/// through the reduced indices of `Element` it lands in this shape.
///
/// Factorised by block elimination: the core holds its own L and U, the border columns L^-1 C, the border rows
/// R U^-1 and the corner the L and U of the Schur complement D - (R U^-1)(L^-1 C).
///
/// The core is not owned: the caller keeps it alive as long as this array and destroys it afterwards.
class CAugmentedArray : public CRealSqArray {
 public:
  /// Borders `core` by k rows and columns. `status` 0, or kGeoOutOfMemory when no storage results (no core, an
  /// empty core or k < 1); the array then has no core and size 0.
  CAugmentedArray(CBandedArray* core, int k, GeoStatus& status);

  int Size() const override { return size_; }
  /// Both indices are reduced modulo n + k first; then the four blocks are addressed as in the picture above. In a
  /// cyclic band matrix of size n + 1, element (0, -1) is border column entry (0, n) and element (n, n + 1) is
  /// border row entry (n, 0).
  double* Element(int i, int j) override;
  /// Factorises the core, eliminates the borders and factorises the corner; the first failure is returned and the
  /// array is then not marked factorised.
  GeoStatus Factorize() override;
  GeoStatus SolvePoints(CPointArray& points) override;
  GeoStatus Solve(CRealArray& values) override;

 private:
  int CoreSize() const { return size_ - borderCount_; }
  template <class Vector>
  void SolveVector(Vector&& b);

  CBandedArray* core_ = nullptr;
  int borderCount_ = 0;
  CReal2DArray borderRows_;     // k x n: row r holds the first n columns of border row r
  CReal2DArray borderColumns_;  // k x n: row r holds column n + r of the top n rows
  CFullSqArray corner_;         // k x k
  int size_ = 0;
};
