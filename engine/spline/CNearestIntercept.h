#pragma once

#include "engine/spline/CNURBSInterceptor.h"

/// Keeps the nearest and farthest crossings of a spline with a straight curve on either side of the line's start,
/// in four optional bounds that the caller initialises: for a line parameter x >= 0, *p takes the smaller and *q the
/// larger; for x <= 0, *r the larger and *s the smaller (a zero x is offered to all four). With `keepZero` set, a
/// bound that lies within 1e-9 of zero is never replaced.
class CNearestIntercept : public CNURBSInterceptor {
 public:
  CNearestIntercept(const CCurve& line, const CNURBS& curve, bool keepZero, double* p, double* q, double* r, double* s,
                    GeoStatus& status)
      : CNURBSInterceptor(line, curve, status), p_(p), q_(q), r_(r), s_(s), keepZero_(keepZero) {}

  GeoStatus Found(double x) override;

 private:
  double* p_;
  double* q_;
  double* r_;
  double* s_;
  bool keepZero_;
};
