#pragma once

#include <atomic>

/// The kit's reference-counted object. A new object holds one reference; the last `release` deletes it.
class GkRxObject {
 public:
  virtual ~GkRxObject() = default;
  virtual void addRef() const noexcept = 0;
  virtual void release() const noexcept = 0;
};

/// Gives a kit class T its atomic reference count. Objects are made with `new GkRxObjectImpl<T>(...)`.
template <class T>
class GkRxObjectImpl final : public T {
 public:
  using T::T;
  void addRef() const noexcept override { references_.fetch_add(1, std::memory_order_relaxed); }
  void release() const noexcept override {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int referenceCount() const noexcept { return references_.load(std::memory_order_relaxed); }

 private:
  mutable std::atomic<int> references_{1};
};
