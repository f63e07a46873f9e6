#pragma once

// The root of the kernel's 2D implementation classes. A public handle (GkGeEntity2d) owns exactly one object of this
// tree and forwards its members to the virtual operations declared here and in the derived bases.
//
// Where the definitions live: the destructor (and with it the class's virtual table) and `mirror`, which needs the
// 2D line, are defined with the 2D curves in curves/2d/GkGeCurve2dImplApproximations.cpp, so that the foundation
// layer never refers to the curve classes. Everything else is defined in GkGeEntity2dImpl.cpp.

#include <KvGe/ZqGe.h>

#include "foundation/values/GkGeMatrix2d.h"
#include "foundation/values/GkGePoint2d.h"
#include "foundation/values/GkGeTol.h"
#include "foundation/values/GkGeVector2d.h"

class GkGeLine2d;

class GkGeEntity2dImpl {
 public:
  GkGeEntity2dImpl() = default;
  GkGeEntity2dImpl(const GkGeEntity2dImpl&) = default;
  GkGeEntity2dImpl& operator=(const GkGeEntity2dImpl&) = default;

  /// Defined in curves/2d/GkGeCurve2dImplApproximations.cpp (see the note at the top).
  virtual ~GkGeEntity2dImpl();

  /// Releases the object: a pooled object goes back to its class's pool; a static constant (GkGeStaticImpl)
  /// overrides this to release nothing. Handles release their object only through this.
  virtual void destroy() noexcept { delete this; }

  /// True when the object is of kind `id` or of a kind derived from it; the root answers true only for kEntity2d.
  virtual bool isKindOf(ZqGe::EntityId id) const;
  /// The entity-type id of the object's class.
  virtual ZqGe::EntityId type() const;
  /// A pooled copy of the same class; the caller owns it and releases it with `destroy()`. The root does not
  /// implement it: not-implemented report, null if the error function returns.
  [[nodiscard]] virtual GkGeEntity2dImpl* copy() const;
  /// Geometric equality within `tol`; the root answers false, even for the object itself.
  virtual bool isEqualTo(const GkGeEntity2dImpl& other, const GkGeTol& tol) const;

  /// Maps the entity through the affine `matrix`. The root does not implement it (not-implemented report).
  virtual GkGeEntity2dImpl& transformBy(const GkGeMatrix2d& matrix);
  /// The translation matrix by `v`, then `transformBy`.
  virtual GkGeEntity2dImpl& translateBy(const GkGeVector2d& v);
  /// The counter-clockwise rotation by `angle` radians about `centre`, then `transformBy`.
  virtual GkGeEntity2dImpl& rotateBy(double angle, const GkGePoint2d& centre);
  /// The reflection in the whole line supporting `line`, then `transformBy`. A line with a direction shorter than
  /// GkGeContext::gTol.equalVector raises kGeInvalidInput. Defined in curves/2d/GkGeCurve2dImplApproximations.cpp.
  virtual GkGeEntity2dImpl& mirror(const GkGeLine2d& line);
  /// The uniform scaling by `factor` about `centre`, then `transformBy`.
  virtual GkGeEntity2dImpl& scaleBy(double factor, const GkGePoint2d& centre);

  /// True when `point` lies on the entity within `tol`. The root does not implement it (not-implemented report,
  /// false if the error function returns).
  virtual bool isOn(const GkGePoint2d& point, const GkGeTol& tol) const;
};
