#pragma once

// The root of the kernel's 3D implementation classes: every 3D curve, surface, plane and block derives from it. A
// public handle (GkGeEntity3d) owns exactly one object of this tree and forwards its members to the virtual
// operations declared here and in the derived bases. Everything is defined in GkGeEntity3dImpl.cpp.

#include <KvGe/ZqGe.h>

#include "foundation/values/GkGeMatrix3d.h"
#include "foundation/values/GkGePoint3d.h"
#include "foundation/values/GkGeTol.h"
#include "foundation/values/GkGeVector3d.h"

class GkGePlane;

class GkGeEntity3dImpl {
 public:
  GkGeEntity3dImpl() = default;
  GkGeEntity3dImpl(const GkGeEntity3dImpl&) = default;
  GkGeEntity3dImpl& operator=(const GkGeEntity3dImpl&) = default;
  virtual ~GkGeEntity3dImpl();

  /// Releases the object: a pooled object goes back to its class's pool; a static constant (GkGeStaticImpl)
  /// overrides this to release nothing. Handles release their object only through this.
  virtual void destroy() noexcept { delete this; }

  /// True when the object is of kind `id` or of a kind derived from it; the root answers true only for kEntity3d.
  virtual bool isKindOf(ZqGe::EntityId id) const;
  /// The entity-type id of the object's class.
  virtual ZqGe::EntityId type() const;
  /// A pooled copy of the same class; the caller owns it and releases it with `destroy()`. Not implemented here
  /// (null if the error function returns).
  [[nodiscard]] virtual GkGeEntity3dImpl* copy() const;
  /// Geometric equality within `tol`. Not implemented here (false if the error function returns).
  virtual bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const;

  /// Maps the entity through `matrix`. Not implemented here.
  virtual GkGeEntity3dImpl& transformBy(const GkGeMatrix3d& matrix);
  /// The translation by `v`, then `transformBy`.
  virtual GkGeEntity3dImpl& translateBy(const GkGeVector3d& v);
  /// The rotation by `angle` radians about the line through `centre` along `axis` (counter-clockwise seen from the
  /// tip of `axis`), then `transformBy`. A non-finite angle, an angle above 1e10 in magnitude or an axis too short to
  /// normalise raises kGeInvalidInput and leaves the entity alone.
  virtual GkGeEntity3dImpl& rotateBy(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre);
  /// The reflection in `plane`, then `transformBy`.
  virtual GkGeEntity3dImpl& mirror(const GkGePlane& plane);
  /// The uniform scaling by `factor` about `centre`, then `transformBy`.
  virtual GkGeEntity3dImpl& scaleBy(double factor, const GkGePoint3d& centre);
  /// True when `point` lies on the entity within `tol`. Not implemented here (false if the error function returns).
  virtual bool isOn(const GkGePoint3d& point, const GkGeTol& tol) const;
};
