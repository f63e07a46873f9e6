#pragma once

#include <KvGe/ZqGeVector3d.h>

#include "engine/solvers/CRealFunction.h"

class CCurve;

/// The curl det(C(t), C'(t), n) = (C x C') . n of a curve about a normal, on the curve's domain; its
/// integral is twice the area swept by the position vector. The curve is not owned and must outlive the
/// function.
class CCurl : public CRealFunction {
 public:
  /// `normal` +Z when null.
  CCurl(const CCurve& curve, const ZqGeVector3d* normal);
  CCurl(const CCurl& other) = default;
  ~CCurl() override = default;

  CRealFunction* Clone() const override;
  GeoStatus Value(double t, double& value) const override;

 private:
  const CCurve* curve_;
  ZqGeVector3d normal_;
};
