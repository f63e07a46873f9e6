#pragma once

// The public handle of the 3D circular arc (GkGeCircArc3dImpl: parameters and conventions are described there).

#include "curves/3d/GkGeCircArc3dImpl.h"
#include "foundation/entity/GkGeCurve3d.h"

class GkGeLinearEnt3d;
class GkGePlanarEnt;

class GkGeCircArc3d : public GkGeCurve3d {
 public:
  /// The arc about `centre` in the plane of `normal`, from `startAngle` to `endAngle` measured from `refVec` (the
  /// six-value `set`).
  GkGeCircArc3d(const GkGePoint3d& centre, const GkGeVector3d& normal, const GkGeVector3d& refVec, double radius,
                double startAngle, double endAngle);
  GkGeCircArc3d(const GkGeCircArc3d& other) = default;
  GkGeCircArc3d& operator=(const GkGeCircArc3d& other) = default;

  GkGePoint3d center() const { return arcImpl().center(); }
  GkGeVector3d normal() const { return arcImpl().normal(); }
  GkGeVector3d refVec() const { return arcImpl().refVec(); }
  double radius() const { return arcImpl().radius(); }
  double startAng() const { return arcImpl().startAng(); }
  double endAng() const { return arcImpl().endAng(); }
  GkGePoint3d startPoint() const { return arcImpl().startPoint(); }
  GkGePoint3d endPoint() const { return arcImpl().endPoint(); }
  /// The tangent line at a point of the circle; see GkGeCircArc3dImpl::tangent.
  bool tangent(const GkGePoint3d& point, GkGeLine3d& line, const GkGeTol& tol = GkGeContext::gTol) const {
    return arcImpl().tangent(point, line, tol);
  }
  bool tangent(const GkGePoint3d& point, GkGeLine3d& line, const GkGeTol& tol, ZqGe::ErrorCondition& status) const {
    return arcImpl().tangent(point, line, tol, status);
  }
  bool isInside(const GkGePoint3d& point, const GkGeTol& tol = GkGeContext::gTol) const {
    return arcImpl().isInside(point, tol);
  }

  // The arc's intersections with a second entity; see GkGeCircArc3dImpl. Defined in GkGeCircArc3d.cpp.
  using GkGeCurve3d::intersectWith;
  bool intersectWith(const GkGeLinearEnt3d& line, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                     const GkGeTol& tol = GkGeContext::gTol) const;
  bool intersectWith(const GkGeCircArc3d& other, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                     const GkGeTol& tol = GkGeContext::gTol) const;
  bool intersectWith(const GkGePlanarEnt& plane, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                     const GkGeTol& tol = GkGeContext::gTol) const;
  bool projIntersectWith(const GkGeLinearEnt3d& line, const GkGeVector3d& direction, int& count, GkGePoint3d& onArc1,
                         GkGePoint3d& onArc2, GkGePoint3d& onLine1, GkGePoint3d& onLine2,
                         const GkGeTol& tol = GkGeContext::gTol) const;
  GkGePoint3d closestPointToPlanarEnt(const GkGePlanarEnt& plane, GkGePoint3d& onPlane,
                                      const GkGeTol& tol = GkGeContext::gTol) const;
  GkGeCircArc3d& setTangentToCurves(const GkGeCurve3d& curve1, const GkGeCurve3d& curve2, double radius, double& param1,
                                    double& param2, bool& success);

  GkGeCircArc3d& setAngles(double startAngle, double endAngle);
  GkGeCircArc3d& set(const GkGePoint3d& p1, const GkGePoint3d& p2, const GkGePoint3d& p3, ZqGe::ErrorCondition& status);
  GkGeCircArc3d& set(const GkGePoint3d& centre, const GkGeVector3d& normal, const GkGeVector3d& refVec, double radius,
                     double startAngle, double endAngle);
  GkGeCircArc3d& set(const GkGePoint3d& centre, const GkGeVector3d& normal, double radius);

  /// The object held (checked to be a circular arc).
  GkGeCircArc3dImpl& arcImpl() const { return implAs<GkGeCircArc3dImpl>(ZqGe::kCircArc3d); }
};
