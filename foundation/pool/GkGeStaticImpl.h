#pragma once

/// An implementation object used as a static constant: a copy of a prototype T that belongs to no pool. Releasing it
/// (its `destroy`) leaves its storage alone; copying it (T's `copy`) yields an ordinary pooled T. T's root class
/// declares `virtual void destroy() noexcept`, which pooled objects answer with `delete this`.
template <class T>
class GkGeStaticImpl final : public T {
 public:
  explicit GkGeStaticImpl(const T& prototype) : T(prototype) {}
  void destroy() noexcept override {}
};
