#pragma once

// The frame of a plane and every query that a plane answers: the base of the kernel's planes. The point at
// parameters (s, t) is origin + s * uAxis + t * vAxis. The axes are stored as they were given: neither normalised
// nor necessarily perpendicular. The normal is the unit vector along uAxis x vAxis, unless `reverseNormal` turned it
// round; the setters and `transformBy` restore it.
//
// Where the definitions live: the members that take a linear entity, and the destructor (the key function, so the
// virtual table too), are defined with the 3D lines in curves/3d/GkGePlaneLinearMembers.cpp, so that the foundation
// never refers to the curve classes. Everything else is in GkGePlanarEntImpl.cpp. Do not make objects of this tree
// in foundation code.

#include "foundation/entity/GkGeSurfaceImpl.h"

class GkGeLinearEnt3d;
class GkGeLinearEnt3dImpl;
class GkGePlanarEnt;

class GkGePlanarEntImpl : public GkGeSurfaceImpl {
 public:
  /// Every coordinate 0, both intervals unbounded.
  GkGePlanarEntImpl() = default;
  GkGePlanarEntImpl(const GkGePlanarEntImpl&) = default;
  GkGePlanarEntImpl& operator=(const GkGePlanarEntImpl&) = default;
  /// Defined in curves/3d/GkGePlaneLinearMembers.cpp.
  ~GkGePlanarEntImpl() override;

  /// kPlanarEnt, else the surface's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  /// The abstract kind has no copy: not-implemented report, null if the error function returns.
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Same entity type, origins equal within tol, and each of the axes and the normal equal componentwise within
  /// tol.equalVector.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// Origin as a point, the axes as vectors; the normal is then rebuilt from the axes (so a reversal is lost). Axes
  /// made parallel by the matrix raise kGeInvalidInput.
  GkGePlanarEntImpl& transformBy(const GkGeMatrix3d& matrix) override;
  /// The distance from the plane is at most tol.equalPoint.
  bool isOn(const GkGePoint3d& point, const GkGeTol& tol) const override;
  using GkGeSurfaceImpl::isOn;

  /// The parameters (s, t) of the point of the plane nearest to `point`, for any two independent axes (the
  /// tolerance is not used).
  GkGePoint2d paramOf(const GkGePoint3d& point, const GkGeTol& tol) const override;
  /// True when the stored normal no longer points along uAxis x vAxis (within GkGeContext::gTol.equalVector).
  bool isNormalReversed() const override;
  /// Turns the normal round; returns this object.
  GkGePlanarEntImpl& reverseNormal() override;
  /// Copies of the two stored intervals (unbounded unless `setEnvelope` bounded them).
  void getEnvelope(GkGeInterval& uInterval, GkGeInterval& vInterval) const override;
  /// False: a planar entity does not close on itself.
  bool isClosedInU(const GkGeTol& tol) const override;
  bool isClosedInV(const GkGeTol& tol) const override;
  /// The point at `parameter`; `normal` gets the unit normal along uAxis x vAxis (a reversal is not shown there);
  /// the derivatives are emptied and the count is not used.
  GkGePoint3d evalPoint(const GkGePoint2d& parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives,
                        GkGeVector3d& normal) const override;
  /// origin + s * uAxis + t * vAxis.
  GkGePoint3d evalPoint(const GkGePoint2d& parameter) const override;
  using GkGeSurfaceImpl::evalPoint;
  /// The foot of the perpendicular from `point`; always true.
  bool projectPoint(const GkGePoint3d& point, GkGePoint3d& projected, const GkGeTol& tol) const override;
  using GkGeSurfaceImpl::closestPointTo;

  /// Where the linear entity's whole line meets the plane, written to `point`; the answer is whether that point lies
  /// on the entity itself (a segment or ray that stops short answers false with the point still written). False,
  /// with `point` untouched, when the line runs parallel to the plane within tol.equalPoint. Defined in
  /// curves/3d/GkGePlaneLinearMembers.cpp.
  virtual bool intersectLinearEnt(const GkGeLinearEnt3dImpl& line, GkGePoint3d& point, const GkGeTol& tol) const;
  /// The nearest points of the plane and the linear entity: their intersection when they meet; else the entity's end
  /// nearer to the plane (the upper one on a tie) and its foot on the plane. Defined in
  /// curves/3d/GkGePlaneLinearMembers.cpp.
  virtual GkGePoint3d closestPointTo(const GkGeLinearEnt3dImpl& line, GkGePoint3d& pointOnLine,
                                     const GkGeTol& tol) const;
  /// The nearest points of two planar entities: a point of both when they are not parallel; else a point of one and
  /// its foot on the other.
  virtual GkGePoint3d closestPointTo(const GkGePlanarEntImpl& other, GkGePoint3d& pointOnOther,
                                     const GkGeTol& tol) const;
  /// The normals are parallel within tol.
  virtual bool isParallelTo(const GkGePlanarEntImpl& other, const GkGeTol& tol) const;
  /// The line's direction is perpendicular to the normal; a direction shorter than tol.equalVector raises
  /// kGeInvalidInput. Defined in curves/3d/GkGePlaneLinearMembers.cpp.
  virtual bool isParallelTo(const GkGeLinearEnt3dImpl& line, const GkGeTol& tol) const;
  /// The normals are perpendicular within tol.
  virtual bool isPerpendicularTo(const GkGePlanarEnt& other, const GkGeTol& tol) const;
  /// The normal is parallel to the line's unit direction. Defined in curves/3d/GkGePlaneLinearMembers.cpp.
  virtual bool isPerpendicularTo(const GkGeLinearEnt3d& line, const GkGeTol& tol) const;
  /// The normals are parallel within tol and the other's point lies within tol.equalPoint of this plane.
  virtual bool isCoplanarTo(const GkGePlanarEnt& other, const GkGeTol& tol) const;
  /// origin + uAxis, origin, origin + vAxis.
  virtual void get(GkGePoint3d& uPoint, GkGePoint3d& origin, GkGePoint3d& vPoint) const;
  /// The stored origin and axes.
  virtual void get(GkGePoint3d& origin, GkGeVector3d& uAxis, GkGeVector3d& vAxis) const;
  virtual GkGePoint3d pointOnPlane() const;
  /// The stored (unit) normal.
  virtual GkGeVector3d normal() const;
  /// The plane as a x + b y + c z + d = 0 with (a, b, c) the unit normal.
  virtual void getCoefficients(double& a, double& b, double& c, double& d) const;
  /// The origin, the unit u axis and the in-plane axis normal x u; a u axis too short to normalise raises
  /// kGeInvalidInput.
  virtual void getCoordSystem(GkGePoint3d& origin, GkGeVector3d& axis1, GkGeVector3d& axis2) const;
  /// Stores the two parameter ranges (nothing else reads them); returns this object.
  virtual GkGePlanarEntImpl& setEnvelope(const GkGeInterval& uInterval, const GkGeInterval& vInterval);
  /// (point - origin) . normal: positive on the side the normal points to.
  virtual double signedDistanceTo(const GkGePoint3d& point) const;
  /// Where the whole line through `point` along `direction` meets the plane (behind `point` too); false when the
  /// direction runs parallel to the plane within tol.equalVector.
  virtual bool intersectRay(const GkGePoint3d& point, const GkGeVector3d& direction, GkGePoint3d& result,
                            const GkGeTol& tol) const;

 protected:
  /// Origin and axes as given; the normal along uAxis x vAxis. Axes too short or parallel raise kGeInvalidInput
  /// after origin and axes are stored.
  void setFromAxes(const GkGePoint3d& origin, const GkGeVector3d& uAxis, const GkGeVector3d& vAxis);
  /// Origin := point; normal := the unit `normal`; uAxis := a unit vector perpendicular to it; vAxis := normal x
  /// uAxis, as long as `normal`. A normal too short raises kGeInvalidInput after the origin is stored.
  void setFromNormal(const GkGePoint3d& point, const GkGeVector3d& normal);

  GkGePoint3d origin_;
  GkGeVector3d uAxis_;
  GkGeVector3d vAxis_;
  GkGeVector3d normal_;
  GkGeInterval uInterval_;
  GkGeInterval vInterval_;
};
