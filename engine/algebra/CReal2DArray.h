#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GeoStatus.h"

/// A rectangular block of doubles in one row-major buffer, every element 0 at construction.
///
/// Each row has an offset into the buffer at which its column 0 lies, so that element (i, j) is one addition
/// away. A band-stored square matrix (`CBandedArray`) reuses the class with rows that keep only their band: its
/// row offsets point where column 0 would lie, so that the same addition serves absolute column numbers.
class CReal2DArray {
 public:
  /// A rows x columns block of zeros. `status` receives 0, or kGeoOutOfMemory when no storage results (a request
  /// for no rows or no columns); the array then holds nothing.
  CReal2DArray(int rows, int columns, GeoStatus& status);
  CReal2DArray(const CReal2DArray&) = default;
  CReal2DArray& operator=(const CReal2DArray&) = default;
  virtual ~CReal2DArray() = default;

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  /// Element (i, j) by absolute indices; the caller stays inside the stored part (not checked).
  double& At(int i, int j) { return elements_[static_cast<std::size_t>(rowOffsets_[static_cast<std::size_t>(i)] + j)]; }
  double At(int i, int j) const {
    return elements_[static_cast<std::size_t>(rowOffsets_[static_cast<std::size_t>(i)] + j)];
  }

  /// Number of doubles stored.
  std::size_t StoredCount() const { return elements_.size(); }

 protected:
  CReal2DArray() = default;
  /// Takes the band |j - i| <= w of an n x n matrix as its storage (w < n). kGeoOutOfMemory for n < 1.
  GeoStatus AllocateBand(int n, int w);
  /// Drops all storage; rows and columns 0.
  void Release();

 private:
  int rows_ = 0;
  int columns_ = 0;
  std::vector<std::ptrdiff_t> rowOffsets_;  // where column 0 of each row lies in elements_
  std::vector<double> elements_;
};
