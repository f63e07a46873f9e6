#include "curves/3d/GkGeCircArc3d.h"

GkGeCircArc3d::GkGeCircArc3d(const GkGePoint3d& centre, const GkGeVector3d& normal, const GkGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
    : GkGeCurve3d(new GkGeCircArc3dImpl(centre, normal, refVec, radius, startAngle, endAngle)) {}

GkGeCircArc3d& GkGeCircArc3d::setAngles(double startAngle, double endAngle) {
  arcImpl().setAngles(startAngle, endAngle);
  return *this;
}

GkGeCircArc3d& GkGeCircArc3d::set(const GkGePoint3d& p1, const GkGePoint3d& p2, const GkGePoint3d& p3,
                                  ZqGe::ErrorCondition& status) {
  arcImpl().set(p1, p2, p3, status);
  return *this;
}

GkGeCircArc3d& GkGeCircArc3d::set(const GkGePoint3d& centre, const GkGeVector3d& normal, const GkGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle) {
  arcImpl().set(centre, normal, refVec, radius, startAngle, endAngle);
  return *this;
}

GkGeCircArc3d& GkGeCircArc3d::set(const GkGePoint3d& centre, const GkGeVector3d& normal, double radius) {
  arcImpl().set(centre, normal, radius);
  return *this;
}
