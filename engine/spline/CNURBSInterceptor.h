#pragma once

#include "engine/spline/CInterceptor.h"
#include "engine/spline/CProber.h"

/// Walks a spline against a straight curve and polishes every sign change of the distance into a crossing, which it
/// hands to `Found` with its parameter on the line.
class CNURBSInterceptor : public CProber, public CInterceptor {
 public:
  CNURBSInterceptor(const CCurve& line, const CNURBS& curve, GeoStatus& status)
      : CProber(curve), CInterceptor(line, status) {}

  GeoStatus Sample(const ZqGePoint3d& weighted, double weight, double t) override;
  /// A clamped curve that closes on itself may cross the line at its seam, between its last and its first samples
  /// off the line (when the seam itself lies on the line); that crossing is polished too.
  GeoStatus Finish() override;
  /// One crossing at line parameter x.
  virtual GeoStatus Found(double x) = 0;

 private:
  /// Polishes the crossing near (lineParam, curveParam) and hands it on; no refined crossing is no error.
  GeoStatus Refine(double lineParam, double curveParam);

  double firstKeptT_ = 0.0;
  bool anyKept_ = false;
};
