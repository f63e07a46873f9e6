#include "engine/algebra/CPolynomial.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>

namespace {

// A leading coefficient this small is taken as a zero one, and a value of the polynomial this small as a root.
constexpr double kNegligible = 1e-6;

// The discriminant-like quantities of the closed forms (D of the cubic, u, B and F of the quartic, the quadratic's
// discriminant) are differences of larger terms; each is taken as zero when it is within this fraction of the terms
// it is made of. The rounding of those terms is a few units in 1e-16; a fixed absolute threshold would merge
// separate roots of small polynomials and split repeated roots of large ones.
constexpr double kRelativeZero = 1e-10;

bool IsRelativeZero(double value, double scale) { return std::abs(value) <= kRelativeZero * scale; }

// The closed forms split off a root at zero when the constant coefficient vanishes beside the others. Dropping c0
// moves the smallest root by about c0 / c1 (or sqrt(c0 / c2) when c1 vanishes too), so only a constant that is
// this small a fraction of the largest coefficient is dropped; larger ones go through the general formula.
constexpr double kDroppableConstant = 1e-12;

bool HasZeroRoot(std::initializer_list<double> coefficients) {
  double largest = 0.0;
  for (double c : coefficients) largest = std::max(largest, std::abs(c));
  return std::abs(*coefficients.begin()) <= kDroppableConstant * largest;
}

// The real cube root.
double CubeRoot(double t) { return std::cbrt(t); }

// Roots of c0 + c1 x + c2 x^2, c2 not negligible.
void QuadraticRoots(double c0, double c1, double c2, std::vector<double>& roots) {
  const double square = c1 * c1;
  const double product = 4.0 * c0 * c2;
  double e = square - product;
  if (IsRelativeZero(e, square + std::abs(product))) e = 0.0;
  if (e > 0.0) {
    const double s = std::sqrt(e);
    roots.push_back((s - c1) / (2.0 * c2));
    roots.push_back((-c1 - s) / (2.0 * c2));
  } else if (e == 0.0) {
    roots.push_back(-(c1 / (2.0 * c2)));
  }
}

void AppendZeroUnlessListed(std::vector<double>& roots, std::size_t from) {
  for (std::size_t i = from; i < roots.size(); ++i)
    if (std::abs(roots[i]) <= kNegligible) return;
  roots.push_back(0.0);
}

// Roots of c0 + c1 x + c2 x^2 + c3 x^3, c3 not negligible (Cardano, trigonometric form for three real roots).
void CubicRoots(double c0, double c1, double c2, double c3, std::vector<double>& roots) {
  const std::size_t first = roots.size();
  if (HasZeroRoot({c0, c1, c2, c3})) {
    QuadraticRoots(c1, c2, c3, roots);
    AppendZeroUnlessListed(roots, first);
    return;
  }
  const double a2 = c2 / c3;
  const double a1 = c1 / c3;
  const double a0 = c0 / c3;
  const double s = a2 / 3.0;
  const double p = (3.0 * a1 - a2 * a2) / 3.0;
  const double q = (2.0 * a2 * a2 * a2 - 9.0 * a2 * a1 + 27.0 * a0) / 27.0;
  const double cubeTerm = p * p * p / 27.0;
  const double squareTerm = q * q / 4.0;
  double d = cubeTerm + squareTerm;
  if (IsRelativeZero(d, std::abs(cubeTerm) + squareTerm)) d = 0.0;
  if (d > 0.0) {
    const double r = std::sqrt(d);
    roots.push_back(CubeRoot(r - q / 2.0) + CubeRoot(-q / 2.0 - r) - s);
  } else if (d < 0.0) {
    const double r = std::sqrt(-p / 3.0);
    const double theta = std::atan2(std::sqrt(-d), -q / 2.0) / 3.0;
    const double c = std::cos(theta);
    const double sn = std::sin(theta);
    roots.push_back(2.0 * r * c - s);
    roots.push_back(-r * (c + std::numbers::sqrt3 * sn) - s);
    roots.push_back(-r * (c - std::numbers::sqrt3 * sn) - s);
  } else {
    const double u = -CubeRoot(q / 2.0);
    roots.push_back(2.0 * u - s);
    roots.push_back(-u - s);
  }
}

// Roots of c0 + ... + c4 x^4, c4 not negligible (Ferrari: the quartic as a difference of two squares).
void QuarticRoots(double c0, double c1, double c2, double c3, double c4, std::vector<double>& roots) {
  const std::size_t first = roots.size();
  if (HasZeroRoot({c0, c1, c2, c3, c4})) {
    CubicRoots(c1, c2, c3, c4, roots);
    AppendZeroUnlessListed(roots, first);
    return;
  }
  const double a3 = c3 / c4;
  const double a2 = c2 / c4;
  const double a1 = c1 / c4;
  const double a0 = c0 / c4;
  std::vector<double> resolvent;
  resolvent.reserve(3);
  CubicRoots(4.0 * a0 * a2 - a0 * a3 * a3 - a1 * a1, a1 * a3 - 4.0 * a0, -a2, 1.0, resolvent);
  if (resolvent.empty()) return;
  const double y = resolvent.front();
  const double shift = a3 / 4.0;
  const double quarterSquare = a3 * a3 / 4.0;
  double u = y + quarterSquare - a2;
  if (IsRelativeZero(u, std::abs(y) + quarterSquare + std::abs(a2))) u = 0.0;
  if (u > 0.0) {
    const double r = std::sqrt(u);
    const double a = 3.0 * quarterSquare - r * r - 2.0 * a2;
    const double w = (4.0 * a2 * a3 - 8.0 * a1 - a3 * a3 * a3) / (4.0 * r);
    const double scale = 3.0 * quarterSquare + r * r + 2.0 * std::abs(a2) + std::abs(w);
    double b = a + w;
    double f = a - w;
    if (IsRelativeZero(b, scale)) b = 0.0;
    if (IsRelativeZero(f, scale)) f = 0.0;
    if (b >= 0.0) {
      const double sb = std::sqrt(b);
      roots.push_back((r + sb) / 2.0 - shift);
      roots.push_back((r - sb) / 2.0 - shift);
    }
    if (f >= 0.0) {
      const double sf = std::sqrt(f);
      roots.push_back((sf - r) / 2.0 - shift);
      roots.push_back(-shift - (sf + r) / 2.0);
    }
  } else if (u == 0.0) {
    const double t = y * y - 4.0 * a0;
    if (t < -kNegligible) return;
    const double twice = 2.0 * std::sqrt(std::max(t, 0.0));
    const double base = 3.0 * quarterSquare - 2.0 * a2;
    for (double v : {base + twice, base - twice}) {
      if (v < -kNegligible) continue;
      const double g = std::sqrt(std::max(v, 0.0));
      if (g == 0.0) {
        roots.push_back(-shift);
      } else {
        roots.push_back(g / 2.0 - shift);
        roots.push_back(-shift - g / 2.0);
      }
    }
  }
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
  while (count_ > 0 && std::abs(Coefficient(count_ - 1)) <= kNegligible) --count_;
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
  CubicRoots(Coefficient(0), Coefficient(1), Coefficient(2), Coefficient(3), roots);
  return !roots.empty();
}

bool CPolynomial::SolveQuartic(std::vector<double>& roots) const {
  QuarticRoots(Coefficient(0), Coefficient(1), Coefficient(2), Coefficient(3), Coefficient(4), roots);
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
  if (std::abs(fLo) <= kNegligible) {
    root = lo;
    return true;
  }
  const double fHi = Evaluate(hi);
  if (std::abs(fHi) <= kNegligible) {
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
    if (std::abs(fMid) <= kNegligible) break;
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
