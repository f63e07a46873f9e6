#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>
#include <type_traits>

// Matchers for geometric values: `IsNear(expected, tolerance)` holds when the distance between two points or vectors
// (anything with x and y, and z where both have it) or two numbers is at most `tolerance`.

namespace kvge_test {

template <class T>
concept HasZ = requires(const T& v) {
  v.z;
};
template <class T>
concept HasXY = requires(const T& v) {
  v.x;
  v.y;
};

template <class A, class B>
double distanceBetween(const A& a, const B& b) {
  if constexpr (std::is_arithmetic_v<A>) {
    return std::fabs(static_cast<double>(a) - static_cast<double>(b));
  } else if constexpr (HasZ<A> && HasZ<B>) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  } else {
    return std::hypot(a.x - b.x, a.y - b.y);
  }
}

template <class T>
void describe(std::ostream& out, const T& v) {
  if constexpr (std::is_arithmetic_v<T>) {
    out << v;
  } else if constexpr (HasZ<T>) {
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  } else {
    out << "(" << v.x << ", " << v.y << ")";
  }
}

template <class T>
class IsNearMatcher {
 public:
  using is_gtest_matcher = void;
  IsNearMatcher(T expected, double tolerance) : expected_(expected), tolerance_(tolerance) {}

  template <class U>
  bool MatchAndExplain(const U& actual, std::ostream* listener) const {
    const double d = distanceBetween(actual, expected_);
    if (listener) {
      *listener << "which is ";
      describe(*listener, actual);
      *listener << ", " << d << " away";
    }
    return d <= tolerance_;  // NaN never matches
  }
  void DescribeTo(std::ostream* out) const {
    *out << "is within " << tolerance_ << " of ";
    describe(*out, expected_);
  }
  void DescribeNegationTo(std::ostream* out) const {
    *out << "is farther than " << tolerance_ << " from ";
    describe(*out, expected_);
  }

 private:
  T expected_;
  double tolerance_;
};

template <class T>
IsNearMatcher<T> IsNear(const T& expected, double tolerance) {
  return IsNearMatcher<T>(expected, tolerance);
}

/// Every entry of two matrices of the same kind (an `entry` array, read through `operator()(row, column)`) within
/// `tol`; else a failure that names the first entry that is not.
template <class Matrix>
testing::AssertionResult entriesNear(const Matrix& actual, const Matrix& expected, double tol) {
  constexpr int n = std::extent_v<decltype(Matrix::entry)>;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      if (!(std::fabs(actual(r, c) - expected(r, c)) <= tol))
        return testing::AssertionFailure()
               << "entry (" << r << ", " << c << ") is " << actual(r, c) << ", expected " << expected(r, c);
  return testing::AssertionSuccess();
}

}  // namespace kvge_test

using kvge_test::IsNear;
