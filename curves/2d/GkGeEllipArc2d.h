#pragma once

// The public handle of the 2D elliptical arc (GkGeEllipArc2dImpl: parameters and conventions are described there).
// The handle owns one ellipse object; its members forward to it.

#include "curves/2d/GkGeEllipArc2dImpl.h"
#include "foundation/entity/GkGeCurve2d.h"

class Box2dExtents;
class GkGeCircArc2d;
class GkGeLinearEnt2d;

class GkGeEllipArc2d : public GkGeCurve2d {
 public:
  /// The unit circle about the origin.
  GkGeEllipArc2d();
  /// The arc of the ellipse from `startAngle` to `endAngle` (an end behind the start wraps forward).
  GkGeEllipArc2d(const GkGePoint2d& centre, const GkGeVector2d& majorAxis, const GkGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle);
  GkGeEllipArc2d(const GkGeEllipArc2d& other) = default;
  /// Copies in place when both hold elliptical arcs; otherwise holds a copy of `other`'s object.
  GkGeEllipArc2d& operator=(const GkGeEllipArc2d& other);

  /// The crossings with `line` (see GkGeEllipArc2dImpl::intersectWith).
  bool intersectWith(const GkGeLinearEnt2d& line, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                     const GkGeTol& tol = GkGeContext::gTol) const;
  bool isCircular(const GkGeTol& tol = GkGeContext::gTol) const;
  bool isInside(const GkGePoint2d& point, const GkGeTol& tol = GkGeContext::gTol) const;

  GkGePoint2d center() const;
  double minorRadius() const;
  double majorRadius() const;
  GkGeVector2d minorAxis() const;
  GkGeVector2d majorAxis() const;
  double startAng() const;
  double endAng() const;
  GkGePoint2d startPoint() const;
  GkGePoint2d endPoint() const;
  bool isClockWise() const;
  /// Grows `box` to contain the arc.
  void getOrthoExtents(Box2dExtents& box) const;

  GkGeEllipArc2d& setCenter(const GkGePoint2d& centre);
  GkGeEllipArc2d& setMinorRadius(double radius);
  GkGeEllipArc2d& setMajorRadius(double radius);
  GkGeEllipArc2d& setAxes(const GkGeVector2d& majorAxis, const GkGeVector2d& minorAxis);
  GkGeEllipArc2d& setAngles(double startAngle, double endAngle);
  /// The ellipse of a circular arc, with the same points at the same parameters.
  GkGeEllipArc2d& set(const GkGeCircArc2d& arc);
  GkGeEllipArc2d& set(const GkGePoint2d& centre, const GkGeVector2d& majorAxis, const GkGeVector2d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle, double endAngle);
  GkGeEllipArc2d& set(const GkGePoint2d& centre, const GkGeVector2d& majorAxis, const GkGeVector2d& minorAxis,
                      double majorRadius, double minorRadius);

  /// The ellipse object held (checked to be an elliptical arc).
  GkGeEllipArc2dImpl& ellipImpl() const { return implAs<GkGeEllipArc2dImpl>(ZqGe::kEllipArc2d); }
};
