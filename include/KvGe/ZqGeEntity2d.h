#pragma once

// The root of the exported 2D entities. An entity is a handle that owns one holder (ZqGeEntity2dImp), which records
// the entity-type id and owns the kernel object doing the geometry. Copies never share: a copy has its own holder
// and its own kernel object.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGe.h>
#include <KvGe/ZqGeEntity2dImp.h>

#include <memory>

class KVGE_API ZqGeEntity2d {
 public:
  virtual ~ZqGeEntity2d();

  /// Unless `other` is this entity, the holder's assignment from `other`'s holder: the geometry is copied when both
  /// have the same id, and nothing happens when the ids differ (an arc assigned to a line leaves the line as it
  /// was). Returns this entity.
  ZqGeEntity2d& operator=(const ZqGeEntity2d& other);

  /// The holders' comparison: the same id and equal geometry within the kernel's default tolerance {1e-10, 1e-10}.
  bool operator==(const ZqGeEntity2d& other) const;
  bool operator!=(const ZqGeEntity2d& other) const;

  /// The holder's entity-type id (kEntity2d for an entity that has no holder).
  ZqGe::EntityId Type() const;

  /// The holder; null only for an entity that installed none. The entity keeps ownership.
  ZqGeEntity2dImp* imp() const noexcept { return imp_.get(); }

 protected:
  /// No holder: the concrete class installs one.
  ZqGeEntity2d() noexcept;
  /// Takes over `imp`.
  explicit ZqGeEntity2d(std::unique_ptr<ZqGeEntity2dImp> imp) noexcept;
  /// A new holder copied from `other`'s (its id, a new kernel object, then the assignment), or none when `other`
  /// has none.
  ZqGeEntity2d(const ZqGeEntity2d& other);

  /// The holder, which a concrete class always has.
  ZqGeEntity2dImp& holder() const noexcept { return *imp_; }

 private:
  std::unique_ptr<ZqGeEntity2dImp> imp_;
};
