#pragma once

// Reads fuzz input as numbers. Each number starts with a selector byte: most selectors give a small grid
// coordinate (where coincidences and tangencies live), now and then scaled to survey, tiny or nearly overflowing
// sizes; one gives a raw double from the next eight bytes (NaN, infinities, denormals, huge values), and one gives the
// named extremes and the library's thresholds directly. Past the end every number is 0.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

class FuzzInput {
 public:
  /// With KVGE_FUZZ_TRACE set in the environment, every number read is printed, to turn a failing input into calls.
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size), trace_(std::getenv("KVGE_FUZZ_TRACE") != nullptr) {}

  bool empty() const { return offset_ >= size_; }
  /// Whether KVGE_FUZZ_TRACE asks for the input to be written out.
  bool tracing() const { return trace_; }

  std::uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }

  /// A count in [0, limit].
  int count(int limit) { return byte() % (limit + 1); }

  double number() {
    const double value = read();
    if (trace_) std::fprintf(stderr, "number %d: %.17g\n", numbers_++, value);
    return value;
  }

  /// A number in [0, 1) from two bytes, for positions along a curve.
  double fraction() {
    const int high = byte();
    const double value = (high * 256 + byte()) / 65536.0;
    if (trace_) std::fprintf(stderr, "fraction: %.17g\n", value);
    return value;
  }

 private:
  double read() {
    const std::uint8_t selector = byte();
    switch (selector % 16) {
      case 0: {
        double raw = 0.0;
        std::uint8_t bytes[sizeof raw] = {};
        for (std::uint8_t& b : bytes) b = byte();
        std::memcpy(&raw, bytes, sizeof raw);
        return raw;
      }
      case 1:
        return kExtremes[byte() % std::size(kExtremes)];
      default:
        // A signed grid step of 1/4 in [-32, 31.75], scaled now and then to other sizes.
        return (static_cast<int>(byte()) - 128) / 4.0 * gridScale(selector % 16);
    }
  }

  // Survey coordinates, millimetre detail, and sizes whose squares just overflow.
  static double gridScale(int selector) {
    switch (selector) {
      case 15:
        return 1e6;
      case 14:
        return 1e-6;
      case 13:
        return 1e154;
      default:
        return 1.0;
    }
  }

  static constexpr double kExtremes[] = {
      std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(), 1e300, -1e300, std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(), 1e-300, std::numeric_limits<double>::max(), 1e-9, 0.0, -0.0,
      // thresholds: the shortest piece and tolerances, where squares overflow
      1e-6, 0.01, 1e-4, 1e154, 1e155, -1e155};

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
  bool trace_;
  int numbers_ = 0;
};

/// Stops the run, naming the check: an answer reported as success is not finite or not right.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

/// Stops the run unless `a` <= `b`, naming both values: a measured error against the error allowed.
#define FUZZ_CHECK_LE(a, b)                                                                                         \
  do {                                                                                                              \
    const double fuzzLeft = (a), fuzzRight = (b);                                                                   \
    if (!(fuzzLeft <= fuzzRight)) {                                                                                 \
      std::fprintf(stderr, "%s:%d: check failed: %s <= %s (%.17g > %.17g)\n", __FILE__, __LINE__, #a, #b, fuzzLeft, \
                   fuzzRight);                                                                                      \
      std::abort();                                                                                                 \
    }                                                                                                               \
  } while (false)

inline bool isFinite(double v) { return std::isfinite(v); }
template <class P>
bool isFinitePoint(const P& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}
