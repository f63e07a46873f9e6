#pragma once

#include <array>

#include "engine/core/CGeoObject.h"

/// A short vector of doubles: a control vertex of a spline with its coordinates and, for a rational curve, its
/// weight as a fourth value. At most four values; they live inside the object.
class CVertex : public CGeoObject {
 public:
  static constexpr int kMaxValues = 4;

  /// `count` zeros (clamped to 0 .. 4).
  explicit CVertex(int count = 0);
  CVertex(const CVertex&) = default;
  CVertex& operator=(const CVertex&) = default;
  ~CVertex() override = default;

  int Count() const { return count_; }
  double operator[](int i) const { return values_[static_cast<std::size_t>(i)]; }
  double& operator[](int i) { return values_[static_cast<std::size_t>(i)]; }

  /// A copy with every value multiplied by `factor`.
  CVertex Scaled(double factor) const;
  /// Takes the other's count and values.
  CVertex& Assign(const CVertex& other) { return *this = other; }
  /// Adds the other's values to this one's (over this vertex's count; the other must have as many).
  CVertex& AddInPlace(const CVertex& other);

 private:
  int count_ = 0;
  std::array<double, kMaxValues> values_{};
};
