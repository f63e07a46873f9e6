#pragma once

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeTol.h>

/// The exported API's context.
struct KVGE_API ZqGeContext {
  /// The default tolerance of the exported API, {1e-11, 1e-11}: used by the equality operators of points, vectors
  /// and matrices, the identity shortcut of matrix products and the default tolerance of intervals. The library reads
  /// it and never writes it; a caller may change it, but not while other threads compare values.
  static ZqGeTol gTol;

  /// Does nothing and returns this object.
  ZqGeContext& operator=(const ZqGeContext&) noexcept { return *this; }
};
