#pragma once

#include "engine/algebra/CReal2DArray.h"
#include "engine/algebra/CRealSqArray.h"

/// A square system stored as a full n x n matrix.
class CFullSqArray : public CRealSqArray, public CReal2DArray {
 public:
  /// An n x n matrix of zeros; `status` 0, or kGeoOutOfMemory for n < 1.
  CFullSqArray(int n, GeoStatus& status);

  int Size() const override { return Rows(); }
  /// Both indices are reduced modulo n.
  double* Element(int i, int j) override;
  GeoStatus Factorize() override;
  GeoStatus SolvePoints(CPointArray& points) override;
  GeoStatus Solve(CRealArray& values) override;
};
