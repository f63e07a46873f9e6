#pragma once

#include <KvGe/ZqGePoint3d.h>

#include "engine/core/GeoStatus.h"

class CNURBS;

/// A cheap walk along a spline: every knot span is sampled at 3 x degree equal steps (the span's start included),
/// then the point at the last knot, and each sample is handed to `Sample` in order. The first non-zero status of an
/// evaluation or of `Sample` ends the walk. The spline is not owned.
class CProber {
 public:
  explicit CProber(const CNURBS& curve) : curve_(curve) {}
  virtual ~CProber() = default;

  /// One sample: the homogeneous point (the point times its weight, the point itself for a non-rational spline), its
  /// weight and its parameter.
  virtual GeoStatus Sample(const ZqGePoint3d& weighted, double weight, double t) = 0;
  /// Called once after the last sample; nothing by default.
  virtual GeoStatus Finish() { return kGeoOk; }
  /// Walks the spans of the knot vector (one more for a periodic spline, so the walk closes on itself), then
  /// `Finish`.
  GeoStatus Run();

 protected:
  const CNURBS& curve_;
  double previousT_ = 0.0;  // the parameter of the previous sample that counts
};
