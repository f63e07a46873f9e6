/*
 * Passes the calls on a 2D arc handle to the implementation object it holds, which does the
 * geometry and detects bad input. The value constructors build the default arc first and then
 * reshape it through the same set calls as the public setters, so rejected input can leave the
 * default arc in place. Setters return the handle, so calls can be chained.
 */
#include "curves/2d/GkGeCircArc2d.h"

#include "curves/2d/GkGeLinearEnt2d.h"

GkGeCircArc2d::GkGeCircArc2d() : GkGeCurve2d(new GkGeCircArc2dImpl) {}

GkGeCircArc2d::GkGeCircArc2d(const GkGePoint2d& centre, double radius) : GkGeCircArc2d() {
  // Sets only centre and radius; the circle is full because the default arc already sweeps a full
  // turn.
  arcImpl().set(centre, radius);
}

GkGeCircArc2d::GkGeCircArc2d(const GkGePoint2d& centre, double radius, double startAngle, double endAngle,
                             const GkGeVector2d& refVec, bool isClockWise)
    : GkGeCircArc2d() {
  arcImpl().set(centre, radius, startAngle, endAngle, refVec, isClockWise);
}

GkGeCircArc2d::GkGeCircArc2d(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3) : GkGeCircArc2d() {
  arcImpl().set(p1, p2, p3);
}

GkGeCircArc2d::GkGeCircArc2d(const GkGePoint2d& start, const GkGePoint2d& end, double bulge, bool bulgeIsHeight)
    : GkGeCircArc2d() {
  arcImpl().set(start, end, bulge, bulgeIsHeight);
}

GkGeCircArc2d& GkGeCircArc2d::operator=(const GkGeCircArc2d& other) {
  // Both types are tested first because arcImpl() expects an arc on either side.
  if (type() == ZqGe::kCircArc2d && other.type() == ZqGe::kCircArc2d) {
    arcImpl() = other.arcImpl();
  } else {
    GkGeEntity2d::operator=(other);
  }
  return *this;
}

bool GkGeCircArc2d::intersectWith(const GkGeLinearEnt2d& line, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                                  const GkGeTol& tol) const {
  return arcImpl().intersectWith(line.linearImpl(), count, p1, p2, tol);
}

bool GkGeCircArc2d::intersectWith(const GkGeCircArc2d& other, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                                  const GkGeTol& tol) const {
  // Coincident circles give false with a count of 0, even where the two arcs overlap.
  return arcImpl().intersectWith(other.arcImpl(), count, p1, p2, tol);
}

bool GkGeCircArc2d::tangent(const GkGePoint2d& point, GkGeLine2d& line, const GkGeTol& tol) const {
  return arcImpl().tangent(point, line, tol);
}

bool GkGeCircArc2d::tangent(const GkGePoint2d& point, GkGeLine2d& line, const GkGeTol& tol,
                            ZqGe::ErrorCondition& status) const {
  // The sweep is not tested, so a point on the circle beyond the arc's ends also succeeds; on
  // failure `line` stays untouched.
  return arcImpl().tangent(point, line, tol, status);
}

bool GkGeCircArc2d::isInside(const GkGePoint2d& point, const GkGeTol& tol) const {
  return arcImpl().isInside(point, tol);
}

GkGePoint2d GkGeCircArc2d::center() const { return arcImpl().center(); }
double GkGeCircArc2d::radius() const { return arcImpl().radius(); }
double GkGeCircArc2d::startAng() const { return arcImpl().startAng(); }
double GkGeCircArc2d::endAng() const { return arcImpl().endAng(); }
bool GkGeCircArc2d::isClockWise() const { return arcImpl().isClockWise(); }
GkGeVector2d GkGeCircArc2d::refVec() const { return arcImpl().refVec(); }
GkGePoint2d GkGeCircArc2d::startPoint() const { return arcImpl().startPoint(); }
GkGePoint2d GkGeCircArc2d::endPoint() const { return arcImpl().endPoint(); }

GkGeCircArc2d& GkGeCircArc2d::setCenter(const GkGePoint2d& centre) {
  arcImpl().setCenter(centre);
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::setRadius(double radius) {
  arcImpl().setRadius(radius);
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::setAngles(double startAngle, double endAngle) {
  // The sign of endAngle - startAngle sets the sense: (0, -pi/2) makes the arc clockwise, and
  // endAng() then reports pi/2.
  arcImpl().setAngles(startAngle, endAngle);
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::setToComplement() {
  // The start point stays: a sweep of pi/2 becomes -3pi/2, while a closed arc only changes its
  // sense.
  arcImpl().setToComplement();
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::setRefVec(const GkGeVector2d& v) {
  arcImpl().setRefVec(v);
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::setTangentToCurves(const GkGeCurve2d& curve1, const GkGeCurve2d& curve2, double radius,
                                                 double& param1, double& param2, bool& success) {
  // The parameters go in as hints for choosing the fillet and come back as the tangent points'
  // parameters; without a fillet they and the arc stay unchanged.
  arcImpl().setTangentToCurves(curve1, curve2, radius, param1, param2, success);
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::set(const GkGePoint2d& start, const GkGePoint2d& end, double bulge, bool bulgeIsHeight) {
  arcImpl().set(start, end, bulge, bulgeIsHeight);
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::set(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3,
                                  ZqGe::ErrorCondition& status) {
  // Collinear points leave the arc unchanged and are reported in `status`; the overload without
  // `status` falls back to another shape.
  arcImpl().set(p1, p2, p3, status);
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::set(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3) {
  arcImpl().set(p1, p2, p3);
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::set(const GkGePoint2d& centre, double radius, double startAngle, double endAngle,
                                  const GkGeVector2d& refVec, bool isClockWise) {
  // A counter-clockwise sweep below zero is brought up by a turn: from 3 to 1, -2 becomes about
  // 4.28.
  arcImpl().set(centre, radius, startAngle, endAngle, refVec, isClockWise);
  return *this;
}

GkGeCircArc2d& GkGeCircArc2d::set(const GkGePoint2d& centre, double radius) {
  // The angles are kept, so a partial arc stays partial.
  arcImpl().set(centre, radius);
  return *this;
}
