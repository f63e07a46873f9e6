/*
 * Lays out full and band rows in one buffer by computing, for each row, the offset that `At` adds
 * to an absolute column number.
 */
#include "engine/algebra/CReal2DArray.h"

#include <algorithm>

CReal2DArray::CReal2DArray(int rows, int columns, GeoStatus& status) {
  if (rows < 1 || columns < 1) {
    status = kGeoOutOfMemory;
    return;
  }
  rows_ = rows;
  columns_ = columns;
  // Both factors are widened before multiplying, so the product is not formed in int.
  elements_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0);
  rowOffsets_.resize(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) rowOffsets_[static_cast<std::size_t>(i)] = static_cast<std::ptrdiff_t>(i) * columns;
  status = kGeoOk;
}

GeoStatus CReal2DArray::AllocateBand(int n, int w) {
  Release();
  if (n < 1 || w < 0) return kGeoOutOfMemory;
  rowOffsets_.resize(static_cast<std::size_t>(n));
  std::ptrdiff_t next = 0;
  for (int i = 0; i < n; ++i) {
    const int first = std::max(0, i - w);
    const int last = std::min(i + w, n - 1);
    // With n = 4 and w = 1, row 2 keeps columns 1 to 3 from position 5, so its offset is 4 and (2,
    // 1) lands on 5.
    rowOffsets_[static_cast<std::size_t>(i)] = next - first;
    next += last - first + 1;
  }
  elements_.assign(static_cast<std::size_t>(next), 0.0);
  rows_ = n;
  columns_ = n;
  return kGeoOk;
}

void CReal2DArray::Release() {
  rows_ = 0;
  columns_ = 0;
  rowOffsets_.clear();
  elements_.clear();
}
