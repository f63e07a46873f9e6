#pragma once

// Three scale factors of the exported API, one per axis: public doubles sx, sy, sz and nothing else.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - The index of operator[] is not checked: 0 is sx, 1 is sy, any other value sz.
// - operator== compares each pair of factors within 1e-13, whatever the size of the factors.

#include <KvGe/KvGeExport.h>

class KVGE_API ZqGeScale3d {
 public:
  /// (1, 1, 1).
  static const ZqGeScale3d kIdentity;

  /// (1, 1, 1).
  constexpr ZqGeScale3d() : sx(1.0), sy(1.0), sz(1.0) {}
  /// (factor, factor, factor).
  constexpr ZqGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  constexpr ZqGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  constexpr ZqGeScale3d(const ZqGeScale3d&) = default;
  constexpr ZqGeScale3d& operator=(const ZqGeScale3d&) = default;

  /// Sets the three factors and returns this.
  constexpr ZqGeScale3d& set(double x, double y, double z) {
    sx = x;
    sy = y;
    sz = z;
    return *this;
  }

  /// Factor i: 0 sx, 1 sy, any other value sz (not checked).
  constexpr double operator[](unsigned int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  constexpr double& operator[](unsigned int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

  /// Componentwise products: the scaling that applies `s` and then this one.
  constexpr ZqGeScale3d operator*(const ZqGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
  constexpr ZqGeScale3d& operator*=(const ZqGeScale3d& s) {
    sx *= s.sx;
    sy *= s.sy;
    sz *= s.sz;
    return *this;
  }
  /// Each factor times `factor`.
  constexpr ZqGeScale3d operator*(double factor) const { return {sx * factor, sy * factor, sz * factor}; }
  constexpr ZqGeScale3d& operator*=(double factor) {
    sx *= factor;
    sy *= factor;
    sz *= factor;
    return *this;
  }
  friend constexpr ZqGeScale3d operator*(double factor, const ZqGeScale3d& s) {
    return {factor * s.sx, factor * s.sy, factor * s.sz};
  }

  /// True when each pair of factors differs by at most 1e-13 (absolute).
  bool operator==(const ZqGeScale3d& s) const;
  bool operator!=(const ZqGeScale3d& s) const;

  double sx, sy, sz;
};
