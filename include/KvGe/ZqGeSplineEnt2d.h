#pragma once

// The root of the exported spline curves. It makes no holder of its own. Its end queries answer only for a NURBS
// curve; any other curve held gives parameter 0 and the origin.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeCurve2d.h>
#include <KvGe/ZqGePoint2d.h>

class KVGE_API ZqGeSplineEnt2d : public ZqGeCurve2d {
 public:
  ~ZqGeSplineEnt2d() override;

  /// The entity rule: the geometry is copied when both have the same id; nothing happens otherwise.
  ZqGeSplineEnt2d& operator=(const ZqGeSplineEnt2d& other);

  /// A NURBS curve's first and last parameters; 0 for any other kind. Kernel errors reach the caller.
  double startParam() const;
  double endParam() const;
  /// A NURBS curve's first and last points; the origin for any other kind, and for a curve the kernel cannot
  /// evaluate (a kernel error is answered so; other failures reach the caller).
  ZqGePoint2d startPoint() const;
  ZqGePoint2d endPoint() const;

 protected:
  /// No holder: the concrete class installs one.
  ZqGeSplineEnt2d() noexcept;
  /// Takes over `imp`.
  explicit ZqGeSplineEnt2d(std::unique_ptr<ZqGeEntity2dImp> imp) noexcept;
  /// A copy of whatever holder `other` has.
  ZqGeSplineEnt2d(const ZqGeSplineEnt2d& other);
};
