#include "curves/3d/GkGeEllipArc3d.h"

#include "curves/3d/GkGeCircArc3d.h"

GkGeEllipArc3d::GkGeEllipArc3d() : GkGeCurve3d(new GkGeEllipArc3dImpl) {}

GkGeEllipArc3d::GkGeEllipArc3d(const GkGeCircArc3d& arc) : GkGeCurve3d(new GkGeEllipArc3dImpl(arc.arcImpl())) {}

GkGeEllipArc3d::GkGeEllipArc3d(const GkGePoint3d& centre, const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis,
                               double majorRadius, double minorRadius)
    : GkGeCurve3d(new GkGeEllipArc3dImpl(centre, majorAxis, minorAxis, majorRadius, minorRadius)) {}

GkGeEllipArc3d::GkGeEllipArc3d(const GkGePoint3d& centre, const GkGeVector3d& majorAxis, const GkGeVector3d& minorAxis,
                               double majorRadius, double minorRadius, double angle1, double angle2)
    : GkGeCurve3d(new GkGeEllipArc3dImpl(centre, majorAxis, minorAxis, majorRadius, minorRadius, angle1, angle2)) {}

GkGeEllipArc3d& GkGeEllipArc3d::operator=(const GkGeEllipArc3d& other) {
  if (type() == ZqGe::kEllipArc3d && other.type() == ZqGe::kEllipArc3d)
    ellipseImpl() = other.ellipseImpl();
  else
    GkGeEntity3d::operator=(other);
  return *this;
}

GkGeEllipArc3d& GkGeEllipArc3d::setAngles(double startAngle, double endAngle) {
  ellipseImpl().setAngles(startAngle, endAngle);
  return *this;
}
