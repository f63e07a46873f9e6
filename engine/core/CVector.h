#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include "engine/core/CRealArray.h"

class C3Vector;

/// A real vector of `Count()` components, stored as a `CRealArray`.
class CVector : public CRealArray {
 public:
  CVector() = default;
  /// `n` components, all 0 (an empty vector when n <= 0).
  explicit CVector(int n);
  /// A copy of the array's values; the sorted flag is not copied.
  explicit CVector(const CRealArray& array);
  CVector(const CVector& other);
  /// Copies count, grow step, values and sorted flag; the capacity becomes the count.
  CVector& operator=(const CRealArray& array);
  CVector& operator=(const CVector& other);
  /// Becomes the three coordinates of `point`.
  CVector& operator=(const ZqGePoint3d& point);
  ~CVector() override = default;

  /// Changes the count to `n`: 0 frees the storage; components beyond the old count are 0.
  void Resize(int n);

  /// Square root of the sum of squares.
  double Norm() const;
  /// Divides every component by the norm when the norm exceeds 1e-6 (else leaves the vector); returns the
  /// norm either way.
  double Normalize();
  /// `Normalize`, returning this vector.
  CVector& NormalizeInPlace();
  /// A normalised copy (an unchanged copy when the norm is 1e-6 or less).
  CVector Unit() const;
  /// Sum of the products of matching components over the shorter of the two.
  double Dot(const CRealArray& v) const;

  CVector& operator*=(double s);
  CVector& operator/=(double s);
  CVector operator*(double s) const;
  /// Same count and every component exactly equal.
  bool operator==(const CRealArray& v) const;

  /// The angle between the two vectors in [0, pi]: acos of the normalised dot product, the cosine clamped
  /// into [-1, 1] so that rounding never yields NaN. A zero vector gives NaN.
  double Angle(const CRealArray& v) const;
  /// The cross product of the first three components (missing components count as 0).
  C3Vector Cross(const CRealArray& v) const;
  /// For unit vectors: parallel or opposite, abs(abs(Dot) - 1) <= 1e-9.
  bool IsParallelUnit(const CRealArray& v) const;
  /// The first three components as a point (missing components count as 0).
  ZqGePoint3d AsPoint() const;
  /// The first three components as a vector (missing components count as 0).
  ZqGeVector3d AsVector3() const;

 protected:
  /// Component i, or 0 beyond the count.
  double ComponentOrZero(int i) const { return i < Count() ? (*this)[i] : 0.0; }
};

/// `s` times every component of `array`.
CVector operator*(double s, const CRealArray& array);

/// A vector of exactly three components, the engine's direction type in planes and frames. Its components
/// live inside the object (no heap).
class C3Vector : public CVector {
 public:
  /// (0, 0, 0).
  C3Vector();
  C3Vector(double x, double y, double z);
  explicit C3Vector(const ZqGePoint3d& point);
  explicit C3Vector(const ZqGeVector3d& vector);
  C3Vector(const C3Vector& other) = default;
  C3Vector& operator=(const C3Vector& other) = default;
  ~C3Vector() override = default;

  double X() const { return (*this)[0]; }
  double Y() const { return (*this)[1]; }
  double Z() const { return (*this)[2]; }

  /// `point` moved by this vector.
  ZqGePoint3d operator+(const ZqGePoint3d& point) const;
};

/// `point` moved by `v`.
ZqGePoint3d operator+(const ZqGePoint3d& point, const C3Vector& v);
