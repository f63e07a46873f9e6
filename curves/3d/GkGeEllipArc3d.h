#pragma once

// The public handle of the 3D elliptical arc (GkGeEllipArc3dImpl: parameters and conventions are described there).

#include "curves/3d/GkGeEllipArc3dImpl.h"
#include "foundation/entity/GkGeCurve3d.h"

class GkGeCircArc3d;
class GkGeLinearEnt3d;
class GkGePlanarEnt;

class GkGeEllipArc3d : public GkGeCurve3d {
 public:
  /// The unit circle about the origin in the XY plane.
  GkGeEllipArc3d();
  /// A copy of the other's ellipse.
  GkGeEllipArc3d(const GkGeEllipArc3d& other) = default;
  /// The ellipse of the circular arc: the same points at the same parameters.
  explicit GkGeEllipArc3d(const GkGeCircArc3d& arc);
  /// The full ellipse.
  GkGeEllipArc3d(const GkGePoint3d& centre, const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis,
                 double majorRadius, double minorRadius);
  /// The arc between the two angles in increasing order (see the matching GkGeEllipArc3dImpl constructor).
  GkGeEllipArc3d(const GkGePoint3d& centre, const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double angle1, double angle2);
  /// Copies in place when both hold elliptical arcs; else the generic assignment.
  GkGeEllipArc3d& operator=(const GkGeEllipArc3d& other);

  GkGePoint3d center() const { return ellipseImpl().center(); }
  double majorRadius() const { return ellipseImpl().majorRadius(); }
  double minorRadius() const { return ellipseImpl().minorRadius(); }
  GkGeVector3d majorAxis() const { return ellipseImpl().majorAxis(); }
  GkGeVector3d minorAxis() const { return ellipseImpl().minorAxis(); }
  GkGeVector3d normal() const { return ellipseImpl().normal(); }
  double startAng() const { return ellipseImpl().startAng(); }
  double endAng() const { return ellipseImpl().endAng(); }
  GkGePoint3d startPoint() const { return ellipseImpl().startPoint(); }
  GkGePoint3d endPoint() const { return ellipseImpl().endPoint(); }
  /// The unit tangent direction at `angle`.
  GkGeVector3d tangentAtAngle(double angle) const { return ellipseImpl().tangentAtAngle(angle); }
  // The arc's intersections with a second entity; see GkGeEllipArc3dImpl. Defined in GkGeEllipArc3d.cpp.
  using GkGeCurve3d::intersectWith;
  bool intersectWith(const GkGeLinearEnt3d& line, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                     const GkGeTol& tol = GkGeContext::gTol) const;
  bool intersectWith(const GkGePlanarEnt& plane, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                     const GkGeTol& tol = GkGeContext::gTol) const;
  bool projIntersectWith(const GkGeLinearEnt3d& line, const GkGeVector3d& direction, int& count, GkGePoint3d& onArc1,
                         GkGePoint3d& onArc2, GkGePoint3d& onLine1, GkGePoint3d& onLine2,
                         const GkGeTol& tol = GkGeContext::gTol) const;
  GkGePoint3d closestPointToPlanarEnt(const GkGePlanarEnt& plane, GkGePoint3d& onPlane,
                                      const GkGeTol& tol = GkGeContext::gTol) const;

  GkGeEllipArc3d& setAngles(double startAngle, double endAngle);

  /// The object held (checked to be an elliptical arc).
  GkGeEllipArc3dImpl& ellipseImpl() const { return implAs<GkGeEllipArc3dImpl>(ZqGe::kEllipArc3d); }
};
