#pragma once

// The root of the exported 3D entities: the surfaces, planar entities and planes. An entity owns one holder, which
// holds the kernel plane doing the geometry and remembers which coordinate plane, if any, it was set to. Copies never
// share: a copy has its own holder and its own kernel plane.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGe.h>

#include <memory>

class ZqGeEntity3dImp;

class KVGE_API ZqGeEntity3d {
 public:
  virtual ~ZqGeEntity3d();

  /// Nothing when `other` is this entity, shares its holder, or is of another kind. Otherwise this entity takes
  /// `other`'s geometry and its coordinate-plane mark. Returns this entity.
  ZqGeEntity3d& operator=(const ZqGeEntity3d& other);

  /// True for one holder; false for entities of different kinds or without geometry. Two entities both set to a
  /// coordinate plane compare by which plane; otherwise their planes compare within the kernel's default tolerance
  /// {1e-10, 1e-10}.
  bool operator==(const ZqGeEntity3d& other) const;
  /// The exact negation of `operator==`.
  bool operator!=(const ZqGeEntity3d& other) const;

  /// The holder's entity-type id (kPlane for every entity the library makes; kEntity3d for one without a holder).
  ZqGe::EntityId Type() const;

  /// The holder (internal to the library); null only for an entity that installed none. The entity keeps it.
  ZqGeEntity3dImp* imp() const noexcept { return imp_.get(); }

 protected:
  /// No holder: the concrete class installs one.
  constexpr ZqGeEntity3d() noexcept = default;
  /// Takes over `imp` (a new holder, or null).
  explicit ZqGeEntity3d(ZqGeEntity3dImp* imp) noexcept;
  /// A new holder copied from `other`'s, or none when `other` has none.
  ZqGeEntity3d(const ZqGeEntity3d& other);

  /// Installs `imp` (a new holder, or null) in place of the holder held, which is destroyed; the entity takes `imp`
  /// over.
  void setImp(ZqGeEntity3dImp* imp) noexcept;

 private:
  // The holder's class is internal: its deletion is defined inside the library.
  struct ImpRelease {
    void operator()(ZqGeEntity3dImp* imp) const noexcept;
  };
  std::unique_ptr<ZqGeEntity3dImp, ImpRelease> imp_;
};
