#pragma once

// The fit data that an exported NURBS curve remembers beside its holder: what setFitData was last given. Internal to
// the exported classes.

#include <KvGe/ZqArray.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeEntity2d.h>
#include <KvGe/ZqGeNurbCurve2d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGeVector2d.h>

class ZqGeNurbCurve2dImp {
 public:
  ZqGeNurbCurve2dImp() = default;
  ZqGeNurbCurve2dImp(const ZqGeNurbCurve2dImp&) = default;
  ZqGeNurbCurve2dImp& operator=(const ZqGeNurbCurve2dImp&) = default;
  virtual ~ZqGeNurbCurve2dImp() = default;

  /// The record of `entity` when it is a NURBS handle, else null (a copy made through a base class has the NURBS id
  /// but no record). The entity keeps it.
  static const ZqGeNurbCurve2dImp* of(const ZqGeEntity2d& entity) noexcept;
  static ZqGeNurbCurve2dImp* of(ZqGeEntity2d& entity) noexcept;

  ZqArray<ZqGePoint2d> fitPoints;
  ZqGeVector2d startTangent{0.0, 0.0};
  ZqGeVector2d endTangent{0.0, 0.0};
  double fitTolerance = ZqGeContext::gTol.equalVector();
  bool closed = false;
};

/// For the entities' assignment through a base class: when both are NURBS handles, the target's fit data becomes the
/// source's and the answer is true; false, nothing done, otherwise. Throws std::bad_alloc when memory runs out, the
/// target then unchanged.
bool assignNurbsFitData(ZqGeEntity2d& target, const ZqGeEntity2d& source);
