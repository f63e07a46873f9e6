#pragma once

// The public handle of the 2D circular arc (GkGeCircArc2dImpl: parameters, angles and conventions are described
// there). The handle owns one arc object; its members forward to it.

#include "curves/2d/GkGeCircArc2dImpl.h"
#include "foundation/entity/GkGeCurve2d.h"

class GkGeLinearEnt2d;

class GkGeCircArc2d : public GkGeCurve2d {
 public:
  /// The unit circle about the origin.
  GkGeCircArc2d();
  /// The full circle about `centre`.
  GkGeCircArc2d(const GkGePoint2d& centre, double radius);
  /// The arc about `centre` from `startAngle` to `endAngle` measured from `refVec`, clockwise when `isClockWise`.
  GkGeCircArc2d(const GkGePoint2d& centre, double radius, double startAngle, double endAngle,
                const GkGeVector2d& refVec = GkGeVector2d::kXAxis, bool isClockWise = false);
  /// The arc through three points (a half circle or the unit circle when they do not make one).
  GkGeCircArc2d(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3);
  /// The arc from `start` to `end` with `bulge` (or with that height over the chord when `bulgeIsHeight`).
  GkGeCircArc2d(const GkGePoint2d& start, const GkGePoint2d& end, double bulge, bool bulgeIsHeight);
  GkGeCircArc2d(const GkGeCircArc2d& other) = default;
  /// Copies in place when both hold arcs; otherwise holds a copy of `other`'s object.
  GkGeCircArc2d& operator=(const GkGeCircArc2d& other);

  /// The crossings with `line` (see GkGeCircArc2dImpl::intersectWith).
  bool intersectWith(const GkGeLinearEnt2d& line, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                     const GkGeTol& tol = GkGeContext::gTol) const;
  /// The crossings with another arc.
  bool intersectWith(const GkGeCircArc2d& other, int& count, GkGePoint2d& p1, GkGePoint2d& p2,
                     const GkGeTol& tol = GkGeContext::gTol) const;
  /// The tangent line at a point of the circle; see GkGeCircArc2dImpl::tangent.
  bool tangent(const GkGePoint2d& point, GkGeLine2d& line, const GkGeTol& tol = GkGeContext::gTol) const;
  bool tangent(const GkGePoint2d& point, GkGeLine2d& line, const GkGeTol& tol, ZqGe::ErrorCondition& status) const;
  bool isInside(const GkGePoint2d& point, const GkGeTol& tol = GkGeContext::gTol) const;

  GkGePoint2d center() const;
  double radius() const;
  double startAng() const;
  double endAng() const;
  bool isClockWise() const;
  GkGeVector2d refVec() const;
  /// The centre, radius, reference angle, public angles and sense in one call; see GkGeCircArc2dImpl::placement.
  GkGeCircArc2dImpl::Placement placement() const { return arcImpl().placement(); }
  GkGePoint2d startPoint() const;
  GkGePoint2d endPoint() const;

  GkGeCircArc2d& setCenter(const GkGePoint2d& centre);
  GkGeCircArc2d& setRadius(double radius);
  GkGeCircArc2d& setAngles(double startAngle, double endAngle);
  GkGeCircArc2d& setToComplement();
  GkGeCircArc2d& setRefVec(const GkGeVector2d& v);
  /// The fillet arc tangent to two curves; see GkGeCircArc2dImpl::setTangentToCurves.
  GkGeCircArc2d& setTangentToCurves(const GkGeCurve2d& curve1, const GkGeCurve2d& curve2, double radius, double& param1,
                                    double& param2, bool& success);
  GkGeCircArc2d& set(const GkGePoint2d& start, const GkGePoint2d& end, double bulge, bool bulgeIsHeight);
  GkGeCircArc2d& set(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3, ZqGe::ErrorCondition& status);
  GkGeCircArc2d& set(const GkGePoint2d& p1, const GkGePoint2d& p2, const GkGePoint2d& p3);
  GkGeCircArc2d& set(const GkGePoint2d& centre, double radius, double startAngle, double endAngle,
                     const GkGeVector2d& refVec, bool isClockWise);
  GkGeCircArc2d& set(const GkGePoint2d& centre, double radius);

  /// The arc object held (checked to be an arc).
  GkGeCircArc2dImpl& arcImpl() const { return implAs<GkGeCircArc2dImpl>(ZqGe::kCircArc2d); }
};
