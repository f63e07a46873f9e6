#pragma once

// The exported 3D line. It carries no geometry: its constructors, assignment and setters do nothing. Kept for
// callers that name it (the matrices' members that take one give fixed results).

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

class KVGE_API ZqGeLine3d {
 public:
  /// Objects without geometry, like every other line.
  static const ZqGeLine3d kXAxis;
  static const ZqGeLine3d kYAxis;
  static const ZqGeLine3d kZAxis;

  constexpr ZqGeLine3d() noexcept = default;
  constexpr ZqGeLine3d(const ZqGePoint3d& /*p1*/, const ZqGePoint3d& /*p2*/) noexcept {}
  constexpr ZqGeLine3d(const ZqGePoint3d& /*point*/, const ZqGeVector3d& /*direction*/) noexcept {}
  constexpr ZqGeLine3d(const ZqGeLine3d&) noexcept = default;
  constexpr ZqGeLine3d& operator=(const ZqGeLine3d&) noexcept = default;

  KVGE_FIXED_RESULT("the line unchanged")
  ZqGeLine3d& set(const ZqGePoint3d& p1, const ZqGePoint3d& p2);
  KVGE_FIXED_RESULT("the line unchanged")
  ZqGeLine3d& set(const ZqGePoint3d& point, const ZqGeVector3d& direction);
};
