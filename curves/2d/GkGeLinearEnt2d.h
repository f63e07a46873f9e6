#pragma once

// The public handle of the straight 2D curves (lines, rays, segments).

#include "curves/2d/GkGeLinearEnt2dImpl.h"
#include "foundation/entity/GkGeCurve2d.h"

class GkGeLinearEnt2d : public GkGeCurve2d {
 public:
  GkGeLinearEnt2d(const GkGeLinearEnt2d& other) = default;
  GkGeLinearEnt2d& operator=(const GkGeLinearEnt2d& other) = default;

  /// The crossing point of the two supporting lines, written to `point`, and whether it lies within both ranges.
  /// Parallel lines give false with `point` untouched.
  bool intersectWith(const GkGeLinearEnt2d& other, GkGePoint2d& point, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The directions agree or are opposite within tol.equalVector; a zero direction raises kGeInvalidInput.
  bool isParallelTo(const GkGeLinearEnt2d& other, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The directions are perpendicular within tol.equalVector.
  bool isPerpendicularTo(const GkGeLinearEnt2d& other, const GkGeTol& tol = GkGeContext::gTol) const;
  /// Parallel and on one supporting line.
  bool isColinearTo(const GkGeLinearEnt2d& other, const GkGeTol& tol = GkGeContext::gTol) const;
  /// The point at parameter 0.
  GkGePoint2d pointOnLine() const;
  /// The unit direction.
  GkGeVector2d direction() const;
  /// Sets `line` to the supporting line.
  void getLine(GkGeLine2d& line) const;

  /// The object held (checked to be a linear entity).
  GkGeLinearEnt2dImpl& linearImpl() const { return implAs<GkGeLinearEnt2dImpl>(ZqGe::kLinearEnt2d); }

 protected:
  GkGeLinearEnt2d() noexcept = default;
  explicit GkGeLinearEnt2d(GkGeEntity2dImpl* impl) noexcept : GkGeCurve2d(impl) {}
};
