/*
 * Fills one row-major block, multiplying the dimensions as size_t so int cannot overflow.
 */
#include "engine/algebra/CMatrix.h"

CMatrix::CMatrix(int rows, int columns, double fill) {
  if (rows < 1 || columns < 1) return;
  rows_ = rows;
  columns_ = columns;
  elements_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), fill);
}
