#pragma once

// The root of the kernel's public 2D handles. A handle is one owning pointer to an implementation object
// (GkGeEntity2dImpl and its subclasses), without a virtual table; its members forward to the object's virtual
// operations. Each concrete handle class builds the object of its own class in its constructors; the handle
// releases it (its `destroy()`, which hands it back to its pool) when it is destroyed or given another one.

#include <KvGe/ZqGe.h>

#include <memory>

#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGeEntity2dImpl.h"

class GkGeEntity2d {
 public:
  /// Holds a copy of `other`'s implementation object.
  GkGeEntity2d(const GkGeEntity2d& other);
  ~GkGeEntity2d() = default;

  /// The generic assignment: holds a copy of `other`'s implementation object and releases its own. Assigning a
  /// handle to itself changes nothing. Derived handles copy in place when both objects are of their own kind.
  GkGeEntity2d& operator=(const GkGeEntity2d& other);

  /// True when the entity is of kind `id` or of a kind derived from it.
  bool isKindOf(ZqGe::EntityId id) const { return impl_->isKindOf(id); }
  /// The entity-type id of the object held.
  ZqGe::EntityId type() const { return impl_->type(); }
  /// A new handle on the heap, holding a pooled copy of the object (a copy of a constant is an ordinary object); the
  /// caller owns it.
  [[nodiscard]] GkGeEntity2d* copy() const;
  /// False when the two entities are of different types; else the object's own comparison within `tol`.
  bool isEqualTo(const GkGeEntity2d& other, const GkGeTol& tol = GkGeContext::gTol) const;
  /// `isEqualTo` with GkGeContext::gTol.
  bool operator==(const GkGeEntity2d& other) const { return isEqualTo(other); }

  /// Maps the entity through `matrix`; returns this handle.
  GkGeEntity2d& transformBy(const GkGeMatrix2d& matrix);
  /// Moves the entity by `v`; returns this handle.
  GkGeEntity2d& translateBy(const GkGeVector2d& v);
  /// Turns the entity counter-clockwise by `angle` radians about `centre`; returns this handle.
  GkGeEntity2d& rotateBy(double angle, const GkGePoint2d& centre = GkGePoint2d::kOrigin);
  /// Reflects the entity in the whole line supporting `line`; returns this handle.
  GkGeEntity2d& mirror(const GkGeLine2d& line);
  /// Scales the entity by `factor` about `centre`; returns this handle.
  GkGeEntity2d& scaleBy(double factor, const GkGePoint2d& centre = GkGePoint2d::kOrigin);
  /// True when `point` lies on the entity within `tol`.
  bool isOn(const GkGePoint2d& point, const GkGeTol& tol = GkGeContext::gTol) const;

  /// The object held; never null outside construction. The handle keeps ownership.
  GkGeEntity2dImpl* impl() const noexcept { return impl_.get(); }
  /// Holds `impl` (ownership passes to the handle) and releases the object held before, unless it is `impl`
  /// itself.
  void setImpl(GkGeEntity2dImpl* impl) noexcept;

 protected:
  /// Holds nothing; the concrete handle's constructor installs its object with `setImpl`.
  GkGeEntity2d() noexcept = default;
  /// Takes over `impl` (which must not be null).
  explicit GkGeEntity2d(GkGeEntity2dImpl* impl) noexcept : impl_(impl) {}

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
    void operator()(GkGeEntity2dImpl* impl) const noexcept { impl->destroy(); }
  };
  std::unique_ptr<GkGeEntity2dImpl, Release> impl_;
};

static_assert(sizeof(GkGeEntity2d) == sizeof(void*), "a handle is one pointer");
