#pragma once

// The exported 2D circular arc. Its parameter is the angle swept from the start point, over [0, |sweep|]; the start
// and end angles are measured from the reference vector, counter-clockwise, or clockwise for a clockwise arc.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeCurve2d.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector2d.h>

class ZqGeLinearEnt2d;

class KVGE_API ZqGeCircArc2d : public ZqGeCurve2d {
 public:
  /// The unit circle about the origin.
  ZqGeCircArc2d();
  /// Takes over `kernelArc`, a kernel circular-arc handle made on the heap (null: a new default one).
  explicit ZqGeCircArc2d(void* kernelArc);
  /// The full circle about `center`.
  ZqGeCircArc2d(const ZqGePoint2d& center, double radius);
  /// The arc about `center` from `startAngle` to `endAngle`, both measured from `refVec`; clockwise when
  /// `isClockWise`. Kernel errors (a non-finite angle, for one) reach the caller.
  ZqGeCircArc2d(const ZqGePoint2d& center, double radius, double startAngle, double endAngle,
                const ZqGeVector2d& refVec, bool isClockWise);
  /// The arc from `p1` through `p2` to `p3`; collinear points give the kernel's fallback arc.
  ZqGeCircArc2d(const ZqGePoint2d& p1, const ZqGePoint2d& p2, const ZqGePoint2d& p3);
  /// The arc from `start` to `end` with `bulge` (tan of a quarter of the sweep, or the arc's height over the chord
  /// when `bulgeIsHeight`). A bulge within 1e-9 of zero is taken as 1e-9, and noted in the diagnostics, so that the
  /// arc stays an arc. Coincident points (closer than 1e-10) cannot carry an arc: the end is then nudged off the
  /// start by (1e-9, 1e-9), or by (0.001, 0.001) should the kernel refuse that. Other kernel errors reach the
  /// caller.
  ZqGeCircArc2d(const ZqGePoint2d& start, const ZqGePoint2d& end, double bulge, bool bulgeIsHeight);
  /// Has the other's id and a copy of its geometry.
  ZqGeCircArc2d(const ZqGeCircArc2d& other);
  ~ZqGeCircArc2d() override;

  /// The entity rule: the geometry is copied when both have the same id; nothing happens otherwise.
  ZqGeCircArc2d& operator=(const ZqGeCircArc2d& other);

  /// The crossings with a straight entity: `count` (set to 0 first) points in `p1`, `p2`; true when there is one.
  /// A tangency counts once. A polyline, which is no straight entity, gives false and count 0. Kernel errors reach
  /// the caller.
  bool intersectWith(const ZqGeLinearEnt2d& line, int& count, ZqGePoint2d& p1, ZqGePoint2d& p2,
                     const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// The crossings with another circular arc, by the base library's arc/arc intersection over the arcs' absolute
  /// angles: `count` (set to 0 first) points in `p1`, `p2`; true when there is one. The points not found are left
  /// as they were; `tol` is not used (the base library takes 1e-10 along the circle at the arcs' ends).
  bool intersectWith(const ZqGeCircArc2d& other, int& count, ZqGePoint2d& p1, ZqGePoint2d& p2,
                     const ZqGeTol& tol = ZqGeContext::gTol) const;

  /// Maps the arc through `matrix` (a circle stays a circle under non-uniform scaling, as in the kernel). Never
  /// throws: a failure writes one line to the debug output and leaves the arc as the kernel left it. Returns this arc.
  ZqGeCircArc2d& transformBy(const ZqGeMatrix2d& matrix);

  ZqGePoint2d center() const;
  double radius() const;
  /// The start and end angles from the reference vector (the end is the start plus the sweep's magnitude).
  double startAng() const;
  double endAng() const;
  bool isClockWise() const;
  /// The unit reference vector of the angles.
  ZqGeVector2d refVec() const;
  ZqGePoint2d startPoint() const;
  ZqGePoint2d endPoint() const;
};
