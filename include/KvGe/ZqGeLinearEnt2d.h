#pragma once

// The root of the exported straight 2D curves (lines, rays, segments) and of the bulge polyline, which callers pass
// where a linear entity is expected. It makes no holder of its own.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeCurve2d.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGeTol.h>

class KVGE_API ZqGeLinearEnt2d : public ZqGeCurve2d {
 public:
  ~ZqGeLinearEnt2d() override;

  /// The entity rule: the geometry is copied when both have the same id; nothing happens otherwise.
  ZqGeLinearEnt2d& operator=(const ZqGeLinearEnt2d& other);

  /// Maps the entity through the affine `matrix`; returns this entity. Kernel errors reach the caller.
  virtual ZqGeLinearEnt2d& transformBy(const ZqGeMatrix2d& matrix);
  /// The crossing of the two supporting lines, written to `point`, and whether it lies within both entities'
  /// ranges; parallel entities give false with `point` untouched. An entity that is not straight (a polyline) on
  /// either side gives false with `point` untouched. Kernel errors reach the caller.
  virtual bool intersectWith(const ZqGeLinearEnt2d& other, ZqGePoint2d& point,
                             const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// The unit directions agree or are opposite within tol.equalVector. Never throws: when the kernel fails (a
  /// direction too short to normalise, for one) the answer is true, and a kernel error is noted in the diagnostics.
  /// An entity that is not straight (a polyline) on either side gives false.
  virtual bool isParallelTo(const ZqGeLinearEnt2d& other, const ZqGeTol& tol = ZqGeContext::gTol) const;

 protected:
  /// No holder: the concrete class installs one.
  ZqGeLinearEnt2d() noexcept;
  /// Takes over `imp`.
  explicit ZqGeLinearEnt2d(std::unique_ptr<ZqGeEntity2dImp> imp) noexcept;
  /// A copy of whatever holder `other` has.
  ZqGeLinearEnt2d(const ZqGeLinearEnt2d& other);

  /// True when the held kernel object is a straight entity (a line, ray or segment).
  bool holdsStraightEntity() const;
};
