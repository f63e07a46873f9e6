#pragma once

// The public handle of the kernel's 2D NURBS curve (GkGe_NurbCurve2dImpl: behaviour and errors are described there).
// The handle owns one curve object; its members forward to it.

#include "curves/2d/GkGeSplineEnt2d.h"
#include "nurbs/GkGe_NurbCurve2dImpl.h"

class GkGeNurbCurve2d : public GkGeSplineEnt2d {
 public:
  /// An empty curve.
  GkGeNurbCurve2d();
  GkGeNurbCurve2d(const GkGeNurbCurve2d& other) = default;
  /// Copies in place (fit data included) when both hold NURBS curves; otherwise holds a copy of `other`'s object.
  GkGeNurbCurve2d& operator=(const GkGeNurbCurve2d& other);

  /// Sets the curve from its definition; bad data raises kGeInvalidNurbsData and keeps the previous curve.
  GkGeNurbCurve2d& set(int degree, const GkGeKnotVector& knots, const GkArray<GkGePoint2d>& controlPoints,
                       const GkArray<double>& weights, bool periodic);
  /// The definition: the arrays are replaced (degree 0 and empty arrays for a curve without data).
  void getDefinitionData(int& degree, bool& rational, bool& periodic, GkGeKnotVector& knots,
                         GkArray<GkGePoint2d>& controlPoints, GkArray<double>& weights) const;

  /// The curve object held (checked to be a 2D NURBS curve).
  GkGe_NurbCurve2dImpl& nurbImpl() const { return implAs<GkGe_NurbCurve2dImpl>(ZqGe::kNurbCurve2d); }
};
