#include "engine/spline/CNURBSExtentsCache.h"

#include "engine/core/CTransform.h"
#include "engine/curves/CExtents.h"
#include "engine/spline/CNURBS.h"
#include "engine/spline/CNURBSExtentDerivative.h"

namespace {

// The extreme is polished until the Newton step is this small.
constexpr double kExtremeConvergence = 1e-12;

}  // namespace

CNURBSExtentsCache::CNURBSExtentsCache(const CNURBS& curve, CExtents& extents, const CTransform* transform)
    : curve_(curve), extents_(extents), transform_(transform) {}

GeoStatus CNURBSExtentsCache::AddPoint(const ZqGePoint3d& point, double t) {
  extents_.Add(point);
  if (samples_ > 0) {
    for (int axis = 0; axis < 3; ++axis) {
      const unsigned a = static_cast<unsigned>(axis);
      const double step = point[a] - previous_[a];
      if (previousStep_[axis] * step < 0.0) AddExtreme(axis, previousT_);
      if (step != 0.0) previousStep_[axis] = step;
    }
  }
  ++samples_;
  previous_ = point;
  previousT_ = t;
  return kGeoOk;
}

void CNURBSExtentsCache::AddExtreme(int axis, double seed) {
  if (transform_ && !transform_->IsAffine()) return;
  CNURBSExtentDerivative derivative(curve_, axis, transform_);
  derivative.SetConvergenceTolerance(kExtremeConvergence);
  double root = seed;
  // Any curve point belongs in the box, so a search that did not fully converge still adds a valid point.
  const GeoStatus status = derivative.SolveNewton(seed, root);
  if (status != kGeoOk && status != kGeoNoResult) return;
  if (!curve_.NormalizeParameter(root)) return;
  ZqGePoint3d point;
  if (curve_.Evaluate(root, point) != kGeoOk) return;
  extents_.Add(point, transform_);
}
