#pragma once

// The kernel's sphere, possibly trimmed to a range of latitudes and longitudes. A surface point has the parameters
// (u, v) = (latitude, longitude): the point is the centre plus |radius| * (cos u cos v, sin u, -cos u sin v) in the
// frame of the reference axis, the north axis and reference x north. The two axes are unit but need not be
// perpendicular. A negative radius, or a reversed normal, turns the normal inwards.

#include "foundation/entity/GkGeSurfaceImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeLinearEnt3dImpl;

class GkGeSphereImpl : public GkGeSurfaceImpl {
 public:
  KVGE_POOLED(GkGeSphereImpl)

  /// The whole sphere: north (0, 1, 0), reference (1, 0, 0), latitudes -pi/2 .. pi/2, longitudes -pi .. pi.
  GkGeSphereImpl(double radius, const GkGePoint3d& centre);
  GkGeSphereImpl(const GkGeSphereImpl&) = default;
  GkGeSphereImpl& operator=(const GkGeSphereImpl&) = default;
  ~GkGeSphereImpl() override;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Radius and the four range bounds within tol.equalPoint, centres within tol, axes componentwise within
  /// tol.equalVector; the reversal of the normal is not compared.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;

  /// The (latitude, longitude) of the point of the sphere seen from the centre towards `point`; the longitude is
  /// moved by whole turns into the longitude range where it can be (else next to its nearer end). A point at the
  /// centre raises kGeInvalidInput; a point on the polar axis has longitude 0.
  GkGePoint2d paramOf(const GkGePoint3d& point, const GkGeTol& tol) const override;
  /// The latitude and the longitude ranges, bounded.
  void getEnvelope(GkGeInterval& uInterval, GkGeInterval& vInterval) const override;
  /// False: the latitudes never close.
  bool isClosedInU(const GkGeTol& tol) const override;
  /// True when the longitude range spans a whole turn or more.
  bool isClosedInV(const GkGeTol& tol) const override;
  /// The point, and the unit normal there (outwards when `isOuterNormal`); the derivatives are emptied.
  GkGePoint3d evalPoint(const GkGePoint2d& parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives,
                        GkGeVector3d& normal) const override;
  GkGePoint3d evalPoint(const GkGePoint2d& parameter) const override;
  using GkGeSurfaceImpl::evalPoint;

  /// The stored radius, negated when the normal is reversed.
  virtual double radius() const;
  virtual GkGePoint3d center() const;
  virtual void latitudeRange(double& start, double& end) const;
  virtual void longitudeRange(double& start, double& end) const;
  virtual GkGeVector3d northAxis() const;
  virtual GkGeVector3d refAxis() const;
  /// centre +- |radius| * north.
  virtual GkGePoint3d northPole() const;
  virtual GkGePoint3d southPole() const;
  /// `radius()` > 0.
  virtual bool isOuterNormal() const;
  /// `isClosedInV`.
  virtual bool isClosed(const GkGeTol& tol) const;
  virtual GkGeSphereImpl& setRadius(double radius);
  virtual GkGeSphereImpl& setLatitudeRange(double start, double end);
  virtual GkGeSphereImpl& setLongitudeRange(double start, double end);
  /// Everything at once; the two axes are normalised (one of zero length raises kGeInvalidInput).
  virtual GkGeSphereImpl& set(double radius, const GkGePoint3d& centre, const GkGeVector3d& north,
                              const GkGeVector3d& reference, double latitudeStart, double latitudeEnd,
                              double longitudeStart, double longitudeEnd);
  /// The whole sphere with the default axes.
  virtual GkGeSphereImpl& set(double radius, const GkGePoint3d& centre);
  /// Where the linear entity's whole line meets the sphere, ignoring both ranges: two points (the first further
  /// along the line's direction), one where the line touches within tol.equalPoint (its foot), or none (false).
  /// `count` is set to 0 first. A linear entity without a direction raises kGeInvalidInput.
  virtual bool intersectWith(const GkGeLinearEnt3dImpl& line, int& count, GkGePoint3d& point1, GkGePoint3d& point2,
                             const GkGeTol& tol) const;

 private:
  GkGeMatrix3d frame() const;

  double radius_ = 0.0;
  double latitudeStart_ = 0.0;
  double latitudeEnd_ = 0.0;
  double longitudeStart_ = 0.0;
  double longitudeEnd_ = 0.0;
  GkGePoint3d centre_;
  GkGeVector3d north_;
  GkGeVector3d reference_;
};
