#pragma once

#include <mutex>

/// A critical section that is usable from constant initialisation until the process ends: it is never destroyed,
/// so code that runs in exit routines (a caller's static object releasing a handle late) can still take it.
class GkCriticalSection {
 public:
  constexpr GkCriticalSection() noexcept = default;
  GkCriticalSection(const GkCriticalSection&) = delete;
  GkCriticalSection& operator=(const GkCriticalSection&) = delete;

  void enter() { mutex_.lock(); }
  void leave() noexcept { mutex_.unlock(); }
  // Lockable, so that std::lock_guard and std::scoped_lock take it.
  void lock() { enter(); }
  void unlock() noexcept { leave(); }

 private:
  std::mutex mutex_;
};

static_assert(std::is_trivially_destructible_v<std::mutex>,
              "critical sections in static storage must outlive every exit routine");
