#pragma once

#include "engine/core/CGeoObject.h"
#include "engine/core/GeoStatus.h"

class CPointArray;
class CRealArray;

/// A square linear system A x = b, factorised in place as A = L U without pivoting and then solved in place for
/// any number of right-hand sides.
///
/// Use: construct (check the status), write the non-zero elements through `Element`, `Factorize` once, then `Solve`
/// or `SolvePoints` as often as needed. The solves trust the factorisation and do not check that it was made.
class CRealSqArray : public CGeoObject {
 public:
  ~CRealSqArray() override = default;

  /// Number of unknowns.
  virtual int Size() const = 0;
  /// Address of element (i, j), to read or to write. Each kind says which indices it reduces modulo the size.
  virtual double* Element(int i, int j) = 0;
  /// Factorises in place; kGeoInvalid when a pivot has magnitude 1e-9 or less (absolute; there is no pivoting, so a
  /// regular matrix with a tiny leading element fails too). A second call after success returns 0 at once.
  virtual GeoStatus Factorize() = 0;
  /// Replaces the first `Size` points of `points` (the right-hand side, coordinate by coordinate) by the solution.
  virtual GeoStatus SolvePoints(CPointArray& points) = 0;
  /// Replaces the first `Size` values of `values` by the solution.
  virtual GeoStatus Solve(CRealArray& values) = 0;

  bool IsFactorised() const { return factorised_; }

  /// `i` reduced modulo the size into [0, size); the size must be at least 1.
  int WrapIndex(int i) const;

 protected:
  CRealSqArray() = default;
  CRealSqArray(const CRealSqArray&) = default;
  CRealSqArray& operator=(const CRealSqArray&) = default;

  bool factorised_ = false;
};
