#include "foundation/values/GkGeKnotVector.h"

#include <algorithm>
#include <cmath>

namespace {
GkArray<double> arrayOf(int count, const double* knots) {
  GkArray<double> values(count > 0 && knots != nullptr ? count : 0);
  for (int i = 0; knots != nullptr && i < count; ++i) values.append(knots[i]);
  return values;
}
}  // namespace

GkGeKnotVector::GkGeKnotVector(int count, const double* knots, double tol)
    : knots_(arrayOf(count, knots)), tolerance_(tol) {}

GkGeKnotVector& GkGeKnotVector::removeAt(int i) {
  if (i >= 0 && i < length()) knots_.removeAt(i);
  return *this;
}

GkGeKnotVector& GkGeKnotVector::setLogicalLength(int n) {
  knots_.setLogicalLength(n);
  return *this;
}

double* GkGeKnotVector::getPtr() { return isEmpty() ? nullptr : &knots_[0]; }

GkGeKnotVector& GkGeKnotVector::set(int count, const double* knots, double tol) {
  knots_ = arrayOf(count, knots);
  tolerance_ = tol;
  return *this;
}

GkGeKnotVector& GkGeKnotVector::append(double value) {
  knots_.append(value);
  return *this;
}

int GkGeKnotVector::sortedPlace(double value) const {
  return static_cast<int>(std::lower_bound(knots_.begin(), knots_.end(), value) - knots_.begin());
}

GkGeKnotVector& GkGeKnotVector::insert(double value) {
  knots_.insertAt(sortedPlace(value), value);
  return *this;
}

bool GkGeKnotVector::contains(double value) const {
  // In a sorted vector the nearest knots are the two either side of the sorted place.
  const int place = sortedPlace(value);
  return (place > 0 && std::abs(value - knots_[place - 1]) < tolerance_) ||
         (place < length() && std::abs(knots_[place] - value) < tolerance_);
}

void GkGeKnotVector::collectDistinctKnots(GkArray<double>& values, GkArray<int>* multiplicities) const {
  if (isEmpty()) return;
  GkArray<double> distinct;
  GkArray<int> counts;
  distinct.append(knots_[0]);
  int run = 1;
  for (int i = 1; i < length(); ++i) {
    if (std::abs(knots_[i] - distinct.last()) > tolerance_) {
      distinct.append(knots_[i]);
      counts.append(run);
      run = 1;
    } else {
      ++run;
    }
  }
  counts.append(run);
  values = distinct;
  if (multiplicities != nullptr) *multiplicities = counts;
}
