/*
 * Forwards each elliptical arc operation to an implementation object, reached through ellipImpl(),
 * which holds the geometry and does the arithmetic. The default constructor allocates that object
 * and hands it to the curve base; the other constructor builds on it and then fills in the values.
 * Queries return the implementation's answer unchanged. Setters drop the implementation's own
 * return value and give back this object, so chained calls stay on the public class. Arguments are
 * not checked or adjusted at this level.
 */
#include "curves/2d/GkGeEllipArc2d.h"

#include "curves/2d/GkGeCircArc2d.h"
#include "curves/2d/GkGeLinearEnt2d.h"

GkGeEllipArc2d::GkGeEllipArc2d() : GkGeCurve2d(new GkGeEllipArc2dImpl) {}

// Delegating to the default constructor first means ellipImpl() has an object to work on when the
// body runs. Should set throw, the object already counts as constructed, so its destructor still
// runs.
GkGeEllipArc2d::GkGeEllipArc2d(const GkGePoint2d& centre, const GkGeVector2d& majorAxis, const GkGeVector2d& minorAxis,
                               double majorRadius, double minorRadius, double startAngle, double endAngle)
    : GkGeEllipArc2d() {
  ellipImpl().set(centre, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

GkGeEllipArc2d& GkGeEllipArc2d::operator=(const GkGeEllipArc2d& other) {
  // Both sides must report kEllipArc2d for the values to be assigned into the implementation
  // object already held; any other pairing is left to the base assignment.
  if (type() == ZqGe::kEllipArc2d && other.type() == ZqGe::kEllipArc2d) {
    ellipImpl() = other.ellipImpl();
  } else {
    GkGeEntity2d::operator=(other);
  }
  return *this;
}

bool GkGeEllipArc2d::intersectWith(const GkGeLinearEnt2d& line, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                                   const GkGeTol& tol) const {
  return ellipImpl().intersectWith(line.linearImpl(), count, p1, p2, tol);
}

bool GkGeEllipArc2d::isCircular(const GkGeTol& tol) const { return ellipImpl().isCircular(tol); }
bool GkGeEllipArc2d::isInside(const GkGePoint2d& point, const GkGeTol& tol) const {
  return ellipImpl().isInside(point, tol);
}

GkGePoint2d GkGeEllipArc2d::center() const { return ellipImpl().center(); }
double GkGeEllipArc2d::minorRadius() const { return ellipImpl().minorRadius(); }
double GkGeEllipArc2d::majorRadius() const { return ellipImpl().majorRadius(); }
GkGeVector2d GkGeEllipArc2d::minorAxis() const { return ellipImpl().minorAxis(); }
GkGeVector2d GkGeEllipArc2d::majorAxis() const { return ellipImpl().majorAxis(); }
double GkGeEllipArc2d::startAng() const { return ellipImpl().startAng(); }
double GkGeEllipArc2d::endAng() const { return ellipImpl().endAng(); }
GkGePoint2d GkGeEllipArc2d::startPoint() const { return ellipImpl().startPoint(); }
GkGePoint2d GkGeEllipArc2d::endPoint() const { return ellipImpl().endPoint(); }
bool GkGeEllipArc2d::isClockWise() const { return ellipImpl().isClockWise(); }
void GkGeEllipArc2d::getOrthoExtents(Box2dExtents& box) const { ellipImpl().getOrthoExtents(box); }

GkGeEllipArc2d& GkGeEllipArc2d::setCenter(const GkGePoint2d& centre) {
  ellipImpl().setCenter(centre);
  return *this;
}

GkGeEllipArc2d& GkGeEllipArc2d::setMinorRadius(double radius) {
  ellipImpl().setMinorRadius(radius);
  return *this;
}

GkGeEllipArc2d& GkGeEllipArc2d::setMajorRadius(double radius) {
  ellipImpl().setMajorRadius(radius);
  return *this;
}

GkGeEllipArc2d& GkGeEllipArc2d::setAxes(const GkGeVector2d& majorAxis, const GkGeVector2d& minorAxis) {
  ellipImpl().setAxes(majorAxis, minorAxis);
  return *this;
}

// The angles go on as given, with no wrapping or ordering here: setAngles(0, 7) hands over 7,
// although that is beyond one turn.
GkGeEllipArc2d& GkGeEllipArc2d::setAngles(double startAngle, double endAngle) {
  ellipImpl().setAngles(startAngle, endAngle);
  return *this;
}

GkGeEllipArc2d& GkGeEllipArc2d::set(const GkGeCircArc2d& arc) {
  ellipImpl().set(arc.arcImpl());
  return *this;
}

GkGeEllipArc2d& GkGeEllipArc2d::set(const GkGePoint2d& centre, const GkGeVector2d& majorAxis,
                                    const GkGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle) {
  ellipImpl().set(centre, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
  return *this;
}

// No angles are passed, so the implementation's five-argument set alone decides the resulting
// angular range.
GkGeEllipArc2d& GkGeEllipArc2d::set(const GkGePoint2d& centre, const GkGeVector2d& majorAxis,
                                    const GkGeVector2d& minorAxis, double majorRadius, double minorRadius) {
  ellipImpl().set(centre, majorAxis, minorAxis, majorRadius, minorRadius);
  return *this;
}
