#pragma once

// Reads fuzz input as numbers. Each number starts with a selector byte: most selectors give a small grid
// coordinate (where coincidences and tangencies live), one gives a raw double from the next eight bytes (NaN,
// infinities, denormals, huge values), and a few give the named extremes directly. Past the end every number is 0.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return offset_ >= size_; }

  std::uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }

  /// A count in [0, limit].
  int count(int limit) { return byte() % (limit + 1); }

  double number() {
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
        return kExtremes[(selector / 16) % (sizeof kExtremes / sizeof kExtremes[0])];
      default:
        // A signed grid step of 1/4 in [-32, 31.75], scaled up now and then to reach large but usable sizes.
        return (static_cast<int>(byte()) - 128) / 4.0 * (selector % 16 == 15 ? 1e6 : 1.0);
    }
  }

 private:
  static constexpr double kExtremes[] = {std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         1e300,
                                         -1e300,
                                         std::numeric_limits<double>::denorm_min(),
                                         std::numeric_limits<double>::min(),
                                         1e-300,
                                         std::numeric_limits<double>::max(),
                                         1e-9,
                                         0.0,
                                         -0.0};

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

/// Stops the run: a query reported success with a value that is not finite.
#define FUZZ_CHECK(condition)  \
  do {                         \
    if (!(condition)) abort(); \
  } while (false)

inline bool isFinite(double v) { return std::isfinite(v); }
template <class P>
bool isFinitePoint(const P& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}
