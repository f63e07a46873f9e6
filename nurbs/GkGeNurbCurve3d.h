#pragma once

// The public handle of the kernel's NURBS curve (GkGe_NurbCurve3dImpl: parameters, lazy building and error rules are
// described there). Always dimension 3; the 2D curve holds its own object of dimension 2.

#include "foundation/entity/GkGeCurve3d.h"
#include "nurbs/GkGe_NurbCurve3dImpl.h"

class GkGeLinearEnt3d;

class GkGeNurbCurve3d : public GkGeCurve3d {
 public:
  /// An empty curve.
  GkGeNurbCurve3d();
  /// The curve of this definition (errors as GkGe_NurbCurve3dImpl::setFromDefinition).
  GkGeNurbCurve3d(int degree, const GkGeKnotVector& knots, const GkArray<GkGePoint3d>& controlPoints,
                  const GkArray<double>& weights, bool periodic = false);
  /// The cubic through `fitPoints`, built when first needed.
  GkGeNurbCurve3d(const GkArray<GkGePoint3d>& fitPoints, const GkGeVector3d& startTangent,
                  const GkGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                  GkGeKnotParameterization parameterization = kKnotsByChordLength,
                  const GkGeTol& fitTolerance = GkGeContext::gTol);
  /// The straight curve from the linear entity's start to its end (two points, degree 1).
  explicit GkGeNurbCurve3d(const GkGeLinearEnt3d& entity) : GkGeCurve3d(new GkGe_NurbCurve3dImpl(3, entity)) {}
  /// The NURBS form of `curve` (exact for arcs), with at least `minimumSpans` spans.
  GkGeNurbCurve3d(const GkGeCurve3d& curve, int minimumSpans)
      : GkGeCurve3d(new GkGe_NurbCurve3dImpl(3, curve, minimumSpans)) {}
  /// Takes over `impl`, which must not be null.
  explicit GkGeNurbCurve3d(GkGe_NurbCurve3dImpl* impl) noexcept : GkGeCurve3d(impl) {}
  GkGeNurbCurve3d(const GkGeNurbCurve3d& other) = default;
  /// Copies in place when both hold NURBS curves, else the generic assignment.
  GkGeNurbCurve3d& operator=(const GkGeNurbCurve3d& other);

  int degree() const { return nurbImpl().degree(); }
  int numControlPoints() const { return nurbImpl().numControlPoints(); }
  GkGePoint3d controlPointAt(int index) const { return nurbImpl().controlPointAt(index); }
  void getDefinitionData(int& degree, bool& rational, bool& periodic, GkGeKnotVector& knots,
                         GkArray<GkGePoint3d>& controlPoints, GkArray<double>& weights) const {
    nurbImpl().getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
  }

  /// Appends the crossings with `other` and the stretches that both share, as intervals on this curve.
  bool intersectCurve(const GkGeCurve3d& other, GkArray<GkGePoint3d>& points, GkArray<GkGeInterval>& overlaps,
                      const GkGeTol& tol = GkGeContext::gTol) const {
    return nurbImpl().intersectCurve(other, points, overlaps, tol);
  }

  /// The object held (checked to be a NURBS curve).
  GkGe_NurbCurve3dImpl& nurbImpl() const { return implAs<GkGe_NurbCurve3dImpl>(ZqGe::kNurbCurve3d); }
};
