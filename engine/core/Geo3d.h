#pragma once

// The 3D functions that every engine curve computes with. Points (ZqGePoint3d) and vectors (ZqGeVector3d)
// are taken as plain triples: each function accepts either type wherever a triple makes sense, and returns a
// vector where it produces a direction. All are inline and allocation-free.

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/GeoStatus.h"

/// A type with three public double coordinates x, y, z.
template <class T>
concept Triple = requires(T v) {
  { v.x } -> std::convertible_to<double>;
  { v.y } -> std::convertible_to<double>;
  { v.z } -> std::convertible_to<double>;
};

/// The engine's square root; the library's own, which is exact to half an ulp.
inline double FastSqrt(double x) { return std::sqrt(x); }

/// Every coordinate differs by less than 1e-9 (strict).
template <Triple A, Triple B>
constexpr bool PointsEqual3(const A& a, const B& b) {
  constexpr double kSame = 1e-9;
  return std::abs(a.x - b.x) < kSame && std::abs(a.y - b.y) < kSame && std::abs(a.z - b.z) < kSame;
}

/// Every coordinate differs by less than `tol` (strict).
template <Triple A, Triple B>
constexpr bool PointsNear3(const A& a, const B& b, double tol) {
  return std::abs(a.x - b.x) < tol && std::abs(a.y - b.y) < tol && std::abs(a.z - b.z) < tol;
}

template <Triple A, Triple B>
constexpr double Dot3(const A& a, const B& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <Triple A, Triple B>
constexpr ZqGeVector3d Cross3(const A& a, const B& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// The sum a + b as a vector.
template <Triple A, Triple B>
constexpr ZqGeVector3d Add3(const A& a, const B& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

/// The difference a - b as a vector.
template <Triple A, Triple B>
constexpr ZqGeVector3d Sub3(const A& a, const B& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

/// The triple as a vector.
template <Triple A>
constexpr ZqGeVector3d AsVector3(const A& a) {
  return {a.x, a.y, a.z};
}

/// The triple as a point.
template <Triple A>
constexpr ZqGePoint3d AsPoint3(const A& a) {
  return {a.x, a.y, a.z};
}

/// v * s, of the same type as v.
template <Triple T>
constexpr T Scale3(const T& v, double s) {
  T r = v;
  r.x *= s;
  r.y *= s;
  r.z *= s;
  return r;
}
template <Triple T>
constexpr T Scale3(double s, const T& v) {
  return Scale3(v, s);
}

template <Triple T>
constexpr void ScaleInPlace3(T& v, double s) {
  v.x *= s;
  v.y *= s;
  v.z *= s;
}

/// v multiplied by 1/s; s is not tested (0 gives non-finite values).
template <Triple T>
constexpr T Divide3(const T& v, double s) {
  return Scale3(v, 1.0 / s);
}
template <Triple T>
constexpr void DivideInPlace3(T& v, double s) {
  ScaleInPlace3(v, 1.0 / s);
}

template <Triple T>
constexpr T Negate3(const T& v) {
  return Scale3(v, -1.0);
}

/// The largest magnitude among the three coordinates.
template <Triple T>
constexpr double MaxAbs3(const T& v) {
  const double xy = std::abs(v.x) > std::abs(v.y) ? std::abs(v.x) : std::abs(v.y);
  return xy > std::abs(v.z) ? xy : std::abs(v.z);
}

/// Squared lengths in this range are formed without overflow or loss to underflow: their square root is the length
/// to rounding. Outside it the length is measured at the scale of the largest coordinate instead.
constexpr double kLeastSafeSquare = 1e-290;
constexpr double kLargestSafeSquare = 1e290;

/// The length, exact to rounding at every size: the squares of coordinates beyond about 1e145 (or below 1e-145)
/// are taken at a safe scale. 0 only for the zero vector; NaN for a vector with a NaN coordinate.
template <Triple T>
inline double Length3(const T& v) {
  const double squared = Dot3(v, v);
  if (squared >= kLeastSafeSquare && squared <= kLargestSafeSquare) return FastSqrt(squared);
  const double scale = MaxAbs3(v);
  if (!(scale > 0.0) || std::isinf(scale)) return std::isnan(squared) ? squared : scale;
  const ZqGeVector3d unit(v.x / scale, v.y / scale, v.z / scale);
  return scale * FastSqrt(Dot3(unit, unit));
}

/// (w . d) / (d . d): the parameter of the foot of w on the line along d, at every size (the products are taken at
/// the scale of d when they would overflow or underflow). NaN when d is the zero vector.
template <Triple A, Triple B>
inline double FootRatio3(const A& w, const B& d) {
  const double dd = Dot3(d, d);
  if (dd >= kLeastSafeSquare && dd <= kLargestSafeSquare) {
    const double ratio = Dot3(w, d) / dd;
    if (std::isfinite(ratio)) return ratio;
  }
  const double scale = MaxAbs3(d);
  if (!(scale > 0.0)) return std::numeric_limits<double>::quiet_NaN();
  const ZqGeVector3d unit(d.x / scale, d.y / scale, d.z / scale);
  const ZqGeVector3d along(w.x / scale, w.y / scale, w.z / scale);
  return Dot3(along, unit) / Dot3(unit, unit);
}

/// A few roundings of a coordinate of magnitude 1: a difference of two coordinates no larger than this times their
/// magnitude is rounding, not geometry.
constexpr double kFewRoundings = 4.0 * std::numeric_limits<double>::epsilon();

/// Whether a vector of length `length`, computed from coordinates of magnitude up to `scale`, is lost in their
/// rounding (the zero vector always is). A real curve, however small, never is.
inline bool IsRoundingSized(double length, double scale) { return !(length > kFewRoundings * scale); }

/// Length3 of a - b.
template <Triple A, Triple B>
inline double Distance3(const A& a, const B& b) {
  return Length3(Sub3(a, b));
}

/// Scales `v` to unit length. kGeoDegenerate, `v` unchanged, when its length is 1e-9 or less; else 0.
template <Triple T>
inline GeoStatus Normalize3(T& v) {
  constexpr double kNoDirection = 1e-9;
  const double length = std::sqrt(Dot3(v, v));
  if (!(std::abs(length) > kNoDirection)) return kGeoDegenerate;
  ScaleInPlace3(v, 1.0 / length);
  return kGeoOk;
}

/// A copy of `*normal`, or +Z when `normal` is null.
inline ZqGeVector3d NormalOrDefault3(const ZqGeVector3d* normal) {
  return normal != nullptr ? *normal : ZqGeVector3d(0.0, 0.0, 1.0);
}

/// The determinant with rows a, b, c: a . (b x c).
template <Triple A, Triple B, Triple C>
constexpr double TripleProduct3(const A& a, const B& b, const C& c) {
  return Dot3(a, Cross3(b, c));
}

/// The signed area term of a and b about the normal (+Z when null): det(a, b, n).
template <Triple A, Triple B>
inline double SignedCross3(const A& a, const B& b, const ZqGeVector3d* normal) {
  return TripleProduct3(a, b, NormalOrDefault3(normal));
}

/// v := n x v (n = +Z when null): a quarter turn about n for v perpendicular to n.
inline void CrossFromNormal3(ZqGeVector3d& v, const ZqGeVector3d* normal) { v = Cross3(NormalOrDefault3(normal), v); }

/// Whether c lies within 2 tol of the line through a and b, seen along z (only the xy projection is tested);
/// true when a and b are closer than tol.
template <Triple A, Triple B, Triple C>
inline bool IsCollinear3(const A& a, const B& b, const C& c, double tol) {
  const ZqGeVector3d q = Sub3(b, a);
  const ZqGeVector3d p = Sub3(c, a);
  const double lengthQ = Length3(q);
  if (lengthQ <= tol) return true;
  return std::abs(SignedCross3(q, p, nullptr)) <= 2.0 * tol * lengthQ;
}

/// The signed angle from a to b about the normal (+Z when null), in (-pi, pi]. kGeoDegenerate and angle 0
/// when both the sine and the cosine terms are within 1e-9 of 0 (a zero vector); else 0.
template <Triple A, Triple B>
inline GeoStatus SignedAngle3(const A& a, const B& b, double& angle, const ZqGeVector3d* normal) {
  constexpr double kNoAngle = 1e-9;
  const double y = SignedCross3(a, b, normal);
  const double x = Dot3(a, b);
  if (std::abs(y) <= kNoAngle && std::abs(x) <= kNoAngle) {
    angle = 0.0;
    return kGeoDegenerate;
  }
  angle = std::atan2(y, x);
  return kGeoOk;
}

/// Bytes that `WritePoint3` writes: three doubles.
constexpr int PointWriteSize() { return 24; }

/// Copies the bytes of a value to the cursor and advances it.
inline void WriteInt32(std::int32_t value, std::byte*& cursor) {
  std::memcpy(cursor, &value, sizeof value);
  cursor += sizeof value;
}
inline void WriteDouble(double value, std::byte*& cursor) {
  std::memcpy(cursor, &value, sizeof value);
  cursor += sizeof value;
}
/// Writes x, y and z as doubles (24 bytes) and advances the cursor.
template <Triple T>
inline void WritePoint3(const T& point, std::byte*& cursor) {
  WriteDouble(point.x, cursor);
  WriteDouble(point.y, cursor);
  WriteDouble(point.z, cursor);
}
