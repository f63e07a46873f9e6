#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/CGeoObject.h"

/// A dense rows x columns matrix of doubles, row-major. The knot refinement of a spline keeps its coefficients in one.
class CMatrix : public CGeoObject {
 public:
  /// rows x columns elements, each equal to `fill` (no elements when either is below 1).
  CMatrix(int rows, int columns, double fill);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  /// Element (i, j), 0 <= i < rows, 0 <= j < columns (not checked).
  double& At(int i, int j) { return elements_[Offset(i, j)]; }
  double At(int i, int j) const { return elements_[Offset(i, j)]; }

 private:
  std::size_t Offset(int i, int j) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(j);
  }

  int columns_ = 0;
  int rows_ = 0;
  std::vector<double> elements_;
};
