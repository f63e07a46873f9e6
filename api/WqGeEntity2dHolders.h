#pragma once

// How the concrete exported 2D entities build their holders, and the kind test that guards members taking another
// entity. Internal to the exported classes.

#include <KvGe/ZqGe.h>
#include <KvGe/ZqGeEntity2d.h>
#include <KvGe/ZqGeEntity2dImp.h>

#include <memory>
#include <utility>

#include "foundation/entity/GkGeEntity2d.h"

namespace WqGeEntity2dHolders {

/// A holder with `id` that takes over `object`, a kernel handle of the id's class. Should the holder's allocation
/// fail, `object` is released with it.
template <class Kernel>
std::unique_ptr<ZqGeEntity2dImp> take(ZqGe::EntityId id, std::unique_ptr<Kernel> object) {
  auto holder = std::make_unique<ZqGeEntity2dImp>(id, object.get());
  (void)object.release();  // the holder owns it now
  return holder;
}

/// A holder with `id` over a new heap kernel handle of class `Kernel` built from `args`. Nothing is left allocated
/// when either allocation or the kernel's construction throws.
template <class Kernel, class... Args>
std::unique_ptr<ZqGeEntity2dImp> make(ZqGe::EntityId id, Args&&... args) {
  return take(id, std::make_unique<Kernel>(std::forward<Args>(args)...));
}

/// A holder with `id` that takes over `kernelObject`, a kernel handle of the id's class made on the heap; null gives
/// the holder's own default object.
inline std::unique_ptr<ZqGeEntity2dImp> adopt(ZqGe::EntityId id, void* kernelObject) {
  return std::make_unique<ZqGeEntity2dImp>(id, static_cast<GkGeEntity2d*>(kernelObject));
}

/// True when `entity` holds a kernel object of kind `kind` (or of a kind derived from it). Members that read another
/// entity as a given kernel class test this first, since an entity of another kind (a polyline passed as a linear
/// entity) holds an object of another layout.
inline bool holdsKind(const ZqGeEntity2d& entity, ZqGe::EntityId kind) {
  const ZqGeEntity2dImp* holder = entity.imp();
  return holder != nullptr && holder->HoldsKindOf(kind);
}

}  // namespace WqGeEntity2dHolders
