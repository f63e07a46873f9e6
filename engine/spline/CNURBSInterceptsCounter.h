#pragma once

#include "engine/core/CRealArray.h"
#include "engine/spline/CNURBSInterceptor.h"

/// Collects the distinct crossings of a spline with a straight curve that lie ahead of the line's start: line
/// parameters above 1e-9, no two within 1e-9, kept sorted.
class CNURBSInterceptsCounter : public CNURBSInterceptor {
 public:
  CNURBSInterceptsCounter(const CCurve& line, const CNURBS& curve, GeoStatus& status)
      : CNURBSInterceptor(line, curve, status) {}

  GeoStatus Found(double x) override;
  const CRealArray& Crossings() const { return crossings_; }

 private:
  CRealArray crossings_;
};
