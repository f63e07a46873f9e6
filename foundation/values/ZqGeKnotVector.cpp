/*
 * Keeps a list of knots together with the tolerance they go with; values are stored in the order
 * given, with no sorting or check here.
 */
#include <KvGe/ZqGeKnotVector.h>

ZqGeKnotVector::ZqGeKnotVector() : knots_(0, ZqArray<double>::kDefaultGrowLength), tolerance_(kDefaultTolerance) {}

// The tolerance is stored as given, without a range check.
ZqGeKnotVector::ZqGeKnotVector(const ZqArray<double>& knots, double tol)
    : knots_(0, ZqArray<double>::kDefaultGrowLength), tolerance_(tol) {
  knots_ = knots;
}

ZqGeKnotVector::ZqGeKnotVector(const ZqGeKnotVector& other) = default;

ZqGeKnotVector& ZqGeKnotVector::operator=(const ZqGeKnotVector& other) {
  knots_ = other.knots_;
  tolerance_ = other.tolerance_;
  return *this;
}

ZqGeKnotVector::~ZqGeKnotVector() = default;

int ZqGeKnotVector::append(double value) { return knots_.append(value); }
