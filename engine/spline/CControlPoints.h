#pragma once

#include "engine/spline/CPointArray.h"

/// The control points of a spline. For a rational curve they are stored multiplied by their weights (homogeneous
/// form); the curve divides them out when it reads them.
class CControlPoints : public CPointArray {
 public:
  CControlPoints() { SetGrowStep(kGrowStep); }
  /// `n` points at the origin; `status` 0.
  CControlPoints(int n, GeoStatus& status) : CPointArray(n, status) { SetGrowStep(kGrowStep); }
  CControlPoints(const CControlPoints& other) = default;
  CControlPoints& operator=(const CControlPoints& other) = default;
  ~CControlPoints() override = default;

 private:
  // Control points are added a few at a time (knot insertion, splitting).
  static constexpr int kGrowStep = 4;
};
