#pragma once

// The base of the kernel's surfaces: the planar entities and planes, and the sphere. It adds the surface operations
// to the 3D entity root, with a flag that records whether the surface's normal has been reversed. A surface point
// has a parameter pair (u, v), held in a 2D point. Everything is defined in GkGeSurfaceImpl.cpp.

#include "foundation/entity/GkGeEntity3dImpl.h"
#include "foundation/values/GkGeInterval.h"
#include "foundation/values/GkGePoint2d.h"
#include "platform/GkArray.h"

class GkGeSurfaceImpl : public GkGeEntity3dImpl {
 public:
  GkGeSurfaceImpl() = default;
  GkGeSurfaceImpl(const GkGeSurfaceImpl&) = default;
  GkGeSurfaceImpl& operator=(const GkGeSurfaceImpl&) = default;
  ~GkGeSurfaceImpl() override;

  /// kSurface, else the root's answer.
  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  /// The abstract kind has no copy: not-implemented report, null if the error function returns.
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;

  /// The parameter pair of `point`, which should lie on the surface. Not implemented here.
  virtual GkGePoint2d paramOf(const GkGePoint3d& point, const GkGeTol& tol) const;
  /// True when `point` lies on the surface; `parameter` then gets its parameter pair. Not implemented here.
  virtual bool isOn(const GkGePoint3d& point, GkGePoint2d& parameter, const GkGeTol& tol) const;
  using GkGeEntity3dImpl::isOn;
  /// The point of the surface nearest to `point`. Not implemented here.
  virtual GkGePoint3d closestPointTo(const GkGePoint3d& point, const GkGeTol& tol) const;
  /// The nearest point to `point`, written to `result`. Not implemented here.
  virtual void getClosestPointTo(const GkGePoint3d& point, GkGePoint3d& result, const GkGeTol& tol) const;
  /// The distance from `point` to the surface. Not implemented here.
  virtual double distanceTo(const GkGePoint3d& point, const GkGeTol& tol) const;
  /// The flag that `reverseNormal` toggles (false for a new surface).
  virtual bool isNormalReversed() const;
  /// Toggles the flag; returns this object.
  virtual GkGeSurfaceImpl& reverseNormal();
  /// The ranges of the two parameters. Not implemented here.
  virtual void getEnvelope(GkGeInterval& uInterval, GkGeInterval& vInterval) const;
  /// Whether the surface closes on itself along u / along v. Not implemented here.
  virtual bool isClosedInU(const GkGeTol& tol) const;
  virtual bool isClosedInV(const GkGeTol& tol) const;
  /// The point at `parameter`, with `derivativeCount` derivatives and the unit normal there. Not implemented here.
  virtual GkGePoint3d evalPoint(const GkGePoint2d& parameter, int derivativeCount, GkArray<GkGeVector3d>& derivatives,
                                GkGeVector3d& normal) const;
  /// The point at `parameter`, with `derivativeCount` derivatives. Not implemented here.
  virtual GkGePoint3d evalPoint(const GkGePoint2d& parameter, int derivativeCount,
                                GkArray<GkGeVector3d>& derivatives) const;
  /// The point at `parameter`. Not implemented here.
  virtual GkGePoint3d evalPoint(const GkGePoint2d& parameter) const;
  /// `projected` := the surface point at the parameters of `point` (`paramOf` with GkGeContext::gTol); true.
  virtual bool projectPoint(const GkGePoint3d& point, GkGePoint3d& projected, const GkGeTol& tol) const;

 private:
  bool normalReversed_ = false;
};
