#pragma once

// The root of the kernel's public 3D handles. A handle is one owning pointer to an implementation object
// (GkGeEntity3dImpl and its subclasses), without a virtual table; its members forward to the object's virtual
// operations. Each concrete handle class builds the object of its own class in its constructors; the handle
// releases it (its `destroy()`, which hands it back to its pool) when it is destroyed or given another one. The
// rules are those of the 2D root, GkGeEntity2d.

#include <KvGe/ZqGe.h>

#include <memory>

#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGeEntity3dImpl.h"

class GkGeEntity3d {
 public:
  /// Holds a copy of `other`'s implementation object.
  GkGeEntity3d(const GkGeEntity3d& other);
  ~GkGeEntity3d() = default;

  /// The generic assignment: holds a copy of `other`'s implementation object and releases its own. Assigning a
  /// handle to itself changes nothing. Derived handles copy in place when both objects are of their own kind.
  GkGeEntity3d& operator=(const GkGeEntity3d& other);

  /// True when the entity is of kind `id` or of a kind derived from it.
  bool isKindOf(ZqGe::EntityId id) const { return impl_->isKindOf(id); }
  /// The entity-type id of the object held.
  ZqGe::EntityId type() const { return impl_->type(); }
  /// A new handle on the heap, holding a pooled copy of the object (a copy of a constant is an ordinary object); the
  /// caller owns it.
  [[nodiscard]] GkGeEntity3d* copy() const;
  /// False when the two entities are of different types; else the object's own comparison within `tol`.
  bool isEqualTo(const GkGeEntity3d& other, const GkGeTol& tol = GkGeContext::gTol) const;
  /// `isEqualTo` with GkGeContext::gTol.
  bool operator==(const GkGeEntity3d& other) const { return isEqualTo(other); }

  /// Maps the entity through `matrix`; returns this handle.
  GkGeEntity3d& transformBy(const GkGeMatrix3d& matrix);
  /// Moves the entity by `v`; returns this handle.
  GkGeEntity3d& translateBy(const GkGeVector3d& v);
  /// Turns the entity by `angle` radians about the line through `centre` along `axis`, counter-clockwise seen from
  /// the tip of `axis`; returns this handle.
  GkGeEntity3d& rotateBy(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre = GkGePoint3d::kOrigin);
  /// Reflects the entity in `plane`; returns this handle.
  GkGeEntity3d& mirror(const GkGePlane& plane);
  /// Scales the entity by `factor` about `centre`; returns this handle.
  GkGeEntity3d& scaleBy(double factor, const GkGePoint3d& centre = GkGePoint3d::kOrigin);
  /// True when `point` lies on the entity within `tol`.
  bool isOn(const GkGePoint3d& point, const GkGeTol& tol = GkGeContext::gTol) const;

  /// The object held; never null outside construction and the constants before start-up. The handle keeps
  /// ownership.
  GkGeEntity3dImpl* impl() const noexcept { return impl_.get(); }
  /// Holds `impl` (ownership passes to the handle) and releases the object held before, unless it is `impl`
  /// itself.
  void setImpl(GkGeEntity3dImpl* impl) noexcept;

 protected:
  /// Holds nothing; the concrete handle's constructor installs its object with `setImpl`.
  constexpr GkGeEntity3d() noexcept = default;
  /// Takes over `impl` (which must not be null).
  explicit GkGeEntity3d(GkGeEntity3dImpl* impl) noexcept : impl_(impl) {}

  /// The object held, as `Impl`, after a check that it is of kind `kind`: a handle of a derived class can be
  /// given an object of another kind through the generic assignment of a base handle. A wrong kind raises
  /// kGeInvalidInput, and throws GkError with that code should the error function return.
  template <class Impl>
  Impl& implAs(ZqGe::EntityId kind) const {
    if (!impl_->isKindOf(kind)) reportWrongKind();
    return static_cast<Impl&>(*impl_);
  }

 private:
  [[noreturn]] static void reportWrongKind();

  struct Release {
    void operator()(GkGeEntity3dImpl* impl) const noexcept { impl->destroy(); }
  };
  std::unique_ptr<GkGeEntity3dImpl, Release> impl_;
};

static_assert(sizeof(GkGeEntity3d) == sizeof(void*), "a handle is one pointer");
