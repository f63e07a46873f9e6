#pragma once

// The time bounds of the tests are set for the optimized build. The checked builds (those of the sanitizers,
// unoptimized and with assertions) run many times slower, and there each bound is stretched: chosen far from both the
// bounded work and the work that grows without bound, it still tells the two apart.

namespace kvge_test {

#ifdef NDEBUG
inline constexpr double kTimeStretch = 1.0;
#else
inline constexpr double kTimeStretch = 30.0;
#endif

}  // namespace kvge_test
