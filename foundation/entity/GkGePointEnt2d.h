#pragma once

// The public handle of the 2D point entities.

#include "foundation/entity/GkGeEntity2d.h"
#include "foundation/entity/GkGePointEnt2dImpl.h"

class GkGePointEnt2d : public GkGeEntity2d {
 public:
  GkGePointEnt2d(const GkGePointEnt2d& other) = default;
  GkGePointEnt2d& operator=(const GkGePointEnt2d& other) = default;

  /// The point the entity stands for.
  GkGePoint2d point2d() const { return pointImpl().point2d(); }

  /// The object held (checked to be a point entity).
  GkGePointEnt2dImpl& pointImpl() const { return implAs<GkGePointEnt2dImpl>(ZqGe::kPointEnt2d); }

 protected:
  GkGePointEnt2d() noexcept = default;
  explicit GkGePointEnt2d(GkGeEntity2dImpl* impl) noexcept : GkGeEntity2d(impl) {}
};
