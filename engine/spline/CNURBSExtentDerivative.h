#pragma once

#include "engine/solvers/CRealFunction.h"

class CNURBS;
class CTransform;

/// One coordinate of a spline's first derivative (seen through an optional affine transform) as a real function,
/// with the second derivative's coordinate as its slope: its roots are the spline's extremes along that axis. The
/// domain reaches three periods beyond the spline's domain on either side, so that a Newton search on a periodic
/// spline may wrap. The spline and the transform are not owned.
class CNURBSExtentDerivative : public CRealFunction {
 public:
  /// `axis` 0, 1 or 2 for x, y or z.
  CNURBSExtentDerivative(const CNURBS& curve, int axis, const CTransform* transform);
  CRealFunction* Clone() const override;
  double Period() const override;
  /// kGeoInvalid when the transform cannot map vectors.
  GeoStatus ValueAndDerivative(double t, double& value, double& derivative) const override;
  GeoStatus Value(double t, double& value) const override;

 private:
  const CNURBS* curve_;
  int axis_;
  const CTransform* transform_;
};
