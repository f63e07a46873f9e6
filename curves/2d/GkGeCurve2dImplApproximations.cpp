// The members of the 2D implementation bases that need concrete curve classes: the bases are declared in
// foundation/entity/, which may not see the curves, so these are defined here. The destructors are the classes' key
// functions: defining them here keeps the bases' virtual tables, which name these members, out of the foundation.

#include <cmath>

#include "curves/2d/GkGeBoundBlock2d.h"
#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGePointOnCurve2d.h"
#include "curves/2d/GkGePolyline2dImpl.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/entity/GkGeCurve2dImpl.h"
#include "foundation/entity/GkGeEntity2dImpl.h"

GkGeEntity2dImpl::~GkGeEntity2dImpl() = default;

GkGeEntity2dImpl& GkGeEntity2dImpl::mirror(const GkGeLine2d& line) {
  return transformBy(GkGeMatrix2d::mirroring(line));
}

GkGeCurve2dImpl::~GkGeCurve2dImpl() = default;

namespace {

// The point that a point-on-curve result stands for: the curve's point at its parameter. A result that was filled
// without a curve handle (the implementation objects do not know their handles) is evaluated on `curve`.
GkGePoint2d pointOf(const GkGePointOnCurve2d& result, const GkGeCurve2dImpl& curve) {
  return result.curve() != nullptr ? result.point() : curve.evalPoint(result.parameter());
}

}  // namespace

GkGePoint2d GkGeCurve2dImpl::closestPointTo(const GkGeCurve2d& other, GkGePoint2d& pointOnOther,
                                            const GkGeTol& tol) const {
  GkGePointOnCurve2d onThis;
  GkGePointOnCurve2d onOther;
  getClosestPointTo(other, onThis, onOther, tol);
  pointOnOther = pointOf(onOther, other.curveImpl());
  return pointOf(onThis, *this);
}

GkGePoint2d GkGeCurve2dImpl::closestPointTo(const GkGePoint2d& point, const GkGeTol& tol) const {
  GkGePointOnCurve2d onCurve;
  getClosestPointTo(point, onCurve, tol);
  return pointOf(onCurve, *this);
}

bool GkGeCurve2dImpl::isLinear(GkGeLine2d& line, const GkGeTol& tol) const {
  const GkGePolyline2dImpl approximation(*this, tol.equalPoint());
  return approximation.isLinear(line, tol);
}

bool GkGeCurve2dImpl::area(double from, double to, double& value, const GkGeTol& tol) const {
  GkGeInterval interval(GkGeInterval::kBoundTolerance);
  getInterval(interval);
  if (!interval.isBounded()) {
    GkGeContext::gErrorFunc(kGeInvalidInput);  // no polygon approximates an unbounded curve
    return false;
  }
  const double eps = tol.equalPoint();
  if (std::abs(from - to) <= eps) to = from;
  // A closed curve asked for its whole interval gives the whole figure; any other range is a piece.
  if (from != to && isClosed(tol) && std::abs(from - interval.lowerBound()) < eps && to > interval.upperBound() - eps)
    from = to;
  if (from == to) {
    const GkGePolyline2dImpl approximation(*this, eps);
    return approximation.area(0.0, 0.0, value, tol);
  }
  if (from > to) return false;
  // The piece's own polygon, closed by its chord: the curve's parameters are not the polyline's arc lengths.
  GkArray<GkGePoint2d> samples;
  getSamplePoints(from, to, eps, samples, nullptr);
  const GkGePolyline2dImpl piece(samples);
  return piece.area(0.0, 0.0, value, tol);
}

GkGeBoundBlock2d GkGeCurve2dImpl::boundBlock(const GkGeInterval&) const {
  return geNotImplemented("GkGeCurve2dImpl::boundBlock", type(), GkGeBoundBlock2d());
}

GkGeBoundBlock2d GkGeCurve2dImpl::boundBlock() const {
  return geNotImplemented("GkGeCurve2dImpl::boundBlock", type(), GkGeBoundBlock2d());
}

GkGeBoundBlock2d GkGeCurve2dImpl::orthoBoundBlock(const GkGeInterval&) const {
  return geNotImplemented("GkGeCurve2dImpl::orthoBoundBlock", type(), GkGeBoundBlock2d());
}

GkGeBoundBlock2d GkGeCurve2dImpl::orthoBoundBlock() const {
  return geNotImplemented("GkGeCurve2dImpl::orthoBoundBlock", type(), GkGeBoundBlock2d());
}
