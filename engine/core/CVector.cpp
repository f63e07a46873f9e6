/*
 * Adds vector arithmetic to the real array, whose storage and growth it reuses. Norm rests on Dot,
 * and the normalising methods all go through Normalize, so they share one zero-length rule.
 * Operands arrive as plain arrays, so Angle and Cross first copy theirs into a CVector to use its
 * methods. C3Vector fixes the count at three when constructed, which X, Y and Z rely on.
 */
#include "engine/core/CVector.h"

#include <algorithm>
#include <cmath>

namespace {

/// Norms at or below this are taken as a zero vector, which is left as it is by the normalisations.
constexpr double kZeroNorm = 1e-6;

}  // namespace

CVector::CVector(int n) {
  GeoStatus status = kGeoOk;
  CRealArray zeros(n, status);
  AssignFrom(zeros);
}

// The base copy brings the sorted flag along; it is cleared because writes through operator[] do
// not update it.
CVector::CVector(const CRealArray& array) : CRealArray(array) { SetSorted(false); }

CVector::CVector(const CVector& other) : CRealArray(other) {}

CVector& CVector::operator=(const CRealArray& array) {
  if (this != &array) AssignFrom(array);
  return *this;
}

// The cast selects the array overload; without it this operator would call itself endlessly.
CVector& CVector::operator=(const CVector& other) { return *this = static_cast<const CRealArray&>(other); }

CVector& CVector::operator=(const ZqGePoint3d& point) {
  Resize(3);
  (*this)[0] = point.x;
  (*this)[1] = point.y;
  (*this)[2] = point.z;
  return *this;
}

void CVector::Resize(int n) {
  if (n == Count()) return;
  if (n <= 0) {
    Clear();
    return;
  }
  if (n < Count()) {
    // Going from 5 to 3 removes two values from index 3. As n is at least 1 here, RemoveAt does
    // not take its clear-everything path, and the capacity stays.
    RemoveAt(n, Count() - n);
    return;
  }
  InsertGap(Count(), n - Count());
}

double CVector::Norm() const { return std::sqrt(Dot(*this)); }

double CVector::Normalize() {
  const double norm = Norm();
  // (3, 0, 4) becomes (0.6, 0, 0.8) and 5 is returned. A NaN norm fails the test too, so the
  // vector is left as it is.
  if (norm > kZeroNorm) *this /= norm;
  return norm;
}

CVector& CVector::NormalizeInPlace() {
  Normalize();
  return *this;
}

CVector CVector::Unit() const {
  CVector copy(*this);
  copy.Normalize();
  return copy;
}

double CVector::Dot(const CRealArray& v) const {
  const int n = std::min(Count(), v.Count());
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += (*this)[i] * v[i];
  return sum;
}

CVector& CVector::operator*=(double s) {
  for (int i = 0; i < Count(); ++i) (*this)[i] *= s;
  return *this;
}

CVector& CVector::operator/=(double s) {
  for (int i = 0; i < Count(); ++i) (*this)[i] /= s;
  return *this;
}

CVector CVector::operator*(double s) const {
  CVector scaled(*this);
  scaled *= s;
  return scaled;
}

CVector operator*(double s, const CRealArray& array) {
  CVector scaled(array);
  scaled *= s;
  return scaled;
}

bool CVector::operator==(const CRealArray& v) const {
  if (Count() != v.Count()) return false;
  // Exact comparison: 0 equals -0, and a vector holding NaN does not equal even itself.
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i] != v[i]) return false;
  return true;
}

double CVector::Angle(const CRealArray& v) const {
  const CVector other(v);
  // A zero vector makes this 0/0, and the NaN is returned before the clamp.
  const double cosine = Dot(v) / (Norm() * other.Norm());
  if (std::isnan(cosine)) return cosine;
  return std::acos(std::clamp(cosine, -1.0, 1.0));
}

C3Vector CVector::Cross(const CRealArray& v) const {
  const CVector b(v);
  const double x = ComponentOrZero(0), y = ComponentOrZero(1), z = ComponentOrZero(2);
  const double vx = b.ComponentOrZero(0), vy = b.ComponentOrZero(1), vz = b.ComponentOrZero(2);
  // (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1); two operands of two components give a result along
  // z.
  return C3Vector(y * vz - z * vy, z * vx - x * vz, x * vy - y * vx);
}

bool CVector::IsParallelUnit(const CRealArray& v) const {
  // Unit vectors whose dot product is this close to +-1 are taken as parallel.
  constexpr double kParallel = 1e-9;
  // Near parallel the cosine falls short of 1 by about half the squared angle, so 1e-9 admits
  // about 4.5e-5 radians. Vectors that are not of unit length make the test meaningless.
  return std::abs(std::abs(Dot(v)) - 1.0) <= kParallel;
}

ZqGePoint3d CVector::AsPoint() const { return {ComponentOrZero(0), ComponentOrZero(1), ComponentOrZero(2)}; }

ZqGeVector3d CVector::AsVector3() const { return {ComponentOrZero(0), ComponentOrZero(1), ComponentOrZero(2)}; }

C3Vector::C3Vector() : CVector(3) {}

C3Vector::C3Vector(double x, double y, double z) : CVector(3) {
  (*this)[0] = x;
  (*this)[1] = y;
  (*this)[2] = z;
}

C3Vector::C3Vector(const ZqGePoint3d& point) : C3Vector(point.x, point.y, point.z) {}

C3Vector::C3Vector(const ZqGeVector3d& vector) : C3Vector(vector.x, vector.y, vector.z) {}

ZqGePoint3d C3Vector::operator+(const ZqGePoint3d& point) const {
  return {point.x + X(), point.y + Y(), point.z + Z()};
}

ZqGePoint3d operator+(const ZqGePoint3d& point, const C3Vector& v) { return v + point; }
