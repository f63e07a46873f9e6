#include "engine/algebra/CPolynomial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

// A leading coefficient this small is taken as a zero one, and a value of the polynomial this small as a root.
constexpr double kNegligibleValue = 1e-6;

// The quadratic's discriminant is a difference of larger terms; it is taken as zero when it is within this fraction
// of the terms it is made of, so that a double root is listed once.
constexpr double kRelativeZero = 1e-10;

bool IsRelativeZero(double value, double scale) { return std::abs(value) <= kRelativeZero * scale; }

// A value of a polynomial within this many units of rounding of the sum of its terms' magnitudes is zero: there a
// turning point touches the axis, a multiple root.
constexpr double kValueRoundings = 16 * std::numeric_limits<double>::epsilon();

// A bracketed root is narrowed by at most this many Newton or bisection steps; bisection alone reaches rounding
// size from any bracket of doubles within it.
constexpr int kMaxRootSteps = 2100;

double Horner(const double* c, int degree, double x) {
  double value = 0.0;
  for (int i = degree; i >= 0; --i) value = value * x + c[i];
  return value;
}

// Horner's value at x with the magnitudes of the coefficients: how large the terms are that the value sums.
double TermSize(const double* c, int degree, double x) {
  double size = 0.0;
  for (int i = degree; i >= 0; --i) size = size * std::abs(x) + std::abs(c[i]);
  return size;
}

// The value at x, or exactly 0 where it is lost in the rounding of its terms.
double ValueOrZero(const double* c, int degree, double x) {
  const double value = Horner(c, degree, x);
  return std::abs(value) <= kValueRoundings * TermSize(c, degree, x) ? 0.0 : value;
}

// Roots of c0 + c1 x + c2 x^2, c2 not negligible, in the stable form: the root of larger magnitude from the sum that
// does not cancel, the other from the product of the roots.
void QuadraticRoots(double c0, double c1, double c2, std::vector<double>& roots) {
  const double square = c1 * c1;
  const double product = 4.0 * c0 * c2;
  double e = square - product;
  if (IsRelativeZero(e, square + std::abs(product))) e = 0.0;
  if (e > 0.0) {
    const double q = -0.5 * (c1 + std::copysign(std::sqrt(e), c1));
    // Listed as (sqrt(e) - c1) / (2 c2) first, then (-c1 - sqrt(e)) / (2 c2).
    if (c1 < 0.0) {
      roots.push_back(q / c2);
      roots.push_back(c0 / q);
    } else {
      roots.push_back(c0 / q);
      roots.push_back(q / c2);
    }
  } else if (e == 0.0) {
    roots.push_back(-(c1 / (2.0 * c2)));
  }
}

// The root of c in [lo, hi], where the polynomial is monotone and its values at the ends have opposite signs:
// Newton steps while they stay inside the shrinking bracket, bisection otherwise, to full precision.
double BracketedRoot(const double* c, const double* slope, int degree, double lo, double hi) {
  const bool risingAtLo = Horner(c, degree, lo) < 0.0;
  double x = 0.5 * (lo + hi);
  for (int i = 0; i < kMaxRootSteps; ++i) {
    const double value = Horner(c, degree, x);
    if (value == 0.0) return x;
    if ((value < 0.0) == risingAtLo)
      lo = x;
    else
      hi = x;
    const double rate = Horner(slope, degree - 1, x);
    double next = rate != 0.0 ? x - value / rate : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (next == x || next == lo || next == hi) return next;
    x = next;
  }
  return x;
}

// The real roots of the derivative `slope` of degree `degree` (at least 1): the turning points of the polynomial it
// derives from, sorted, a repeated one listed once.
void TurningPoints(const double* slope, int degree, std::vector<double>& turns);

// Every real root of c (degree 2 to 4, leading coefficient not zero), in increasing order. Between two turning
// points, and beyond the outer ones up to the bound that holds every root, the polynomial is monotone: a sign change
// there brackets exactly one root. A turning point where the value vanishes within rounding is a multiple root,
// listed twice. Nothing depends on the size of the roots or of the coefficients.
void RootsBetweenTurningPoints(const double* c, int degree, std::vector<double>& roots) {
  double slope[4] = {0.0, 0.0, 0.0, 0.0};
  for (int i = 1; i <= degree; ++i) slope[i - 1] = i * c[i];
  std::vector<double> turns;
  turns.reserve(3);
  TurningPoints(slope, degree - 1, turns);
  // Every root lies within 1 + max |c_i / c_n| of zero (Cauchy's bound).
  double bound = 0.0;
  for (int i = 0; i < degree; ++i) bound = std::max(bound, std::abs(c[i] / c[degree]));
  bound += 1.0;
  double from = -bound;
  double atFrom = ValueOrZero(c, degree, from);
  for (std::size_t k = 0; k <= turns.size(); ++k) {
    const double to = k < turns.size() ? std::clamp(turns[k], -bound, bound) : bound;
    const double atTo = ValueOrZero(c, degree, to);
    if ((atFrom < 0.0 && atTo > 0.0) || (atFrom > 0.0 && atTo < 0.0))
      roots.push_back(BracketedRoot(c, slope, degree, from, to));
    if (k < turns.size() && atTo == 0.0) roots.insert(roots.end(), 2, to);
    from = to;
    atFrom = atTo;
  }
}

void TurningPoints(const double* slope, int degree, std::vector<double>& turns) {
  if (degree == 1) {
    turns.push_back(-slope[0] / slope[1]);
    return;
  }
  if (degree == 2) {
    // Two turning points however close, or one where the derivative only touches zero.
    const double square = slope[1] * slope[1];
    const double product = 4.0 * slope[0] * slope[2];
    const double e = square - product;
    if (e > 0.0) {
      const double q = -0.5 * (slope[1] + std::copysign(std::sqrt(e), slope[1]));
      turns.push_back(q / slope[2]);
      if (q != 0.0) turns.push_back(slope[0] / q);
    } else if (e >= -kValueRoundings * (square + std::abs(product))) {
      turns.push_back(-slope[1] / (2.0 * slope[2]));
    }
  } else {
    RootsBetweenTurningPoints(slope, degree, turns);
  }
  std::sort(turns.begin(), turns.end());
  turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
}

}  // namespace

CPolynomial::CPolynomial(int degree) {
  if (degree >= 0) {
    coefficients_.assign(static_cast<std::size_t>(degree) + 1, 0.0);
    count_ = degree + 1;
  }
}

CPolynomial::CPolynomial(double c0, double c1, double c2) : coefficients_{c0, c1, c2}, count_(3) {}

CPolynomial::CPolynomial(double c0, double c1, double c2, double c3) : coefficients_{c0, c1, c2, c3}, count_(4) {}

CPolynomial::CPolynomial(double c0, double c1, double c2, double c3, double c4)
    : coefficients_{c0, c1, c2, c3, c4}, count_(5) {}

double CPolynomial::Evaluate(double x) const {
  double value = 0.0;
  for (int i = count_ - 1; i >= 0; --i) value = value * x + Coefficient(i);
  return value;
}

void CPolynomial::SetDegree(int d) {
  if (d < -1) d = -1;
  if (d < Degree()) {
    for (int i = d + 1; i < count_; ++i) Coefficient(i) = 0.0;
    count_ = d + 1;
    return;
  }
  if (d < 0) return;
  coefficients_.resize(static_cast<std::size_t>(count_));
  coefficients_.resize(static_cast<std::size_t>(d) + 1, 0.0);
  count_ = d + 1;
}

CPolynomial* CPolynomial::Derivative() const {
  auto derivative = std::make_unique<CPolynomial>(count_ - 2);
  for (int i = 1; i < count_; ++i) derivative->Coefficient(i - 1) = i * Coefficient(i);
  return derivative.release();
}

void CPolynomial::Trim() {
  while (count_ > 0 && std::abs(Coefficient(count_ - 1)) <= kNegligibleValue) --count_;
}

bool CPolynomial::SolveLinear(std::vector<double>& roots) const {
  roots.push_back(-Coefficient(0) / Coefficient(1));
  return true;
}

bool CPolynomial::SolveQuadratic(std::vector<double>& roots) const {
  QuadraticRoots(Coefficient(0), Coefficient(1), Coefficient(2), roots);
  return !roots.empty();
}

bool CPolynomial::SolveCubic(std::vector<double>& roots) const {
  RootsBetweenTurningPoints(coefficients_.data(), 3, roots);
  return !roots.empty();
}

bool CPolynomial::SolveQuartic(std::vector<double>& roots) const {
  RootsBetweenTurningPoints(coefficients_.data(), 4, roots);
  return !roots.empty();
}

bool CPolynomial::RealRoots(std::vector<double>& roots) {
  roots.clear();
  Trim();
  switch (Degree()) {
    case 1:
      return SolveLinear(roots);
    case 2:
      return SolveQuadratic(roots);
    case 3:
      return SolveCubic(roots);
    case 4:
      return SolveQuartic(roots);
    default:
      return false;
  }
}

bool CPolynomial::Bisect(double lo, double hi, double& root) const {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
  double fLo = Evaluate(lo);
  if (std::abs(fLo) <= kNegligibleValue) {
    root = lo;
    return true;
  }
  const double fHi = Evaluate(hi);
  if (std::abs(fHi) <= kNegligibleValue) {
    root = hi;
    return true;
  }
  if (fLo * fHi > 0.0) return false;
  // Enough halvings to bring the bracket to 1e-6; a bracket already that narrow reports its midpoint.
  const double halvings = std::ceil((std::log(hi - lo) + 6.0 * std::numbers::ln10) / std::numbers::ln2);
  root = (lo + hi) / 2.0;
  for (int i = 0; i < halvings; ++i) {
    const double mid = (lo + hi) / 2.0;
    root = mid;
    const double fMid = Evaluate(mid);
    if (std::abs(fMid) <= kNegligibleValue) break;
    if (fLo * fMid < 0.0) {
      hi = mid;
    } else {
      lo = mid;
      fLo = fMid;
    }
  }
  return true;
}

bool CPolynomial::Roots(std::vector<double>& roots, double lo, double hi) const {
  if (Degree() < 1) return false;
  double root = 0.0;
  if (Degree() == 1) {
    if (!Bisect(lo, hi, root)) return false;
    roots.push_back(root);
    return true;
  }
  const std::unique_ptr<CPolynomial> derivative(Derivative());
  std::vector<double> turns;
  derivative->Roots(turns, lo, hi);
  const std::size_t before = roots.size();
  double from = lo;
  for (double turn : turns) {
    if (Bisect(from, turn, root)) roots.push_back(root);
    from = turn;
  }
  if (Bisect(from, hi, root)) roots.push_back(root);
  return roots.size() > before;
}

bool CPolynomial::IsEqual(const CPolynomial& other) const {
  if (count_ != other.count_ || count_ < 1) return false;
  return std::equal(coefficients_.begin(), coefficients_.begin() + count_, other.coefficients_.begin());
}

CPolynomial& CPolynomial::Assign(const CPolynomial& other) {
  if (this != &other) {
    coefficients_.assign(other.coefficients_.begin(), other.coefficients_.begin() + other.count_);
    count_ = other.count_;
  }
  return *this;
}

void CPolynomial::Scale(double s) {
  for (int i = 0; i < count_; ++i) Coefficient(i) *= s;
}

CPolynomial& CPolynomial::Multiply(const CPolynomial& other) {
  if (count_ == 0 || other.count_ == 0) {
    coefficients_.clear();
    count_ = 0;
    return *this;
  }
  std::vector<double> product(static_cast<std::size_t>(count_ + other.count_ - 1), 0.0);
  for (int j = 0; j < count_; ++j) {
    double* row = product.data() + j;
    for (int k = 0; k < other.count_; ++k) row[k] += Coefficient(j) * other.Coefficient(k);
  }
  coefficients_ = std::move(product);
  count_ = static_cast<int>(coefficients_.size());
  return *this;
}
