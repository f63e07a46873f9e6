#pragma once

// The exported 2D elliptical arc: centre + majorRadius cos(t) majorAxis + minorRadius sin(t) minorAxis for the
// angle t from the start angle to the end angle.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeCurve2d.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGeVector2d.h>

class KVGE_API ZqGeEllipArc2d : public ZqGeCurve2d {
 public:
  /// The unit circle about the origin.
  ZqGeEllipArc2d();
  /// Takes over `kernelArc`, a kernel elliptical-arc handle made on the heap (null: a new default one).
  explicit ZqGeEllipArc2d(void* kernelArc);
  /// The arc of the ellipse from `startAngle` to `endAngle` (an end behind the start wraps forward). Kernel errors
  /// (degenerate axes, a non-finite angle) reach the caller.
  ZqGeEllipArc2d(const ZqGePoint2d& center, const ZqGeVector2d& majorAxis, const ZqGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle);
  /// Has the other's id and a copy of its geometry.
  ZqGeEllipArc2d(const ZqGeEllipArc2d& other);
  ~ZqGeEllipArc2d() override;

  /// The entity rule: the geometry is copied when both have the same id; nothing happens otherwise.
  ZqGeEllipArc2d& operator=(const ZqGeEllipArc2d& other);

  /// Maps the arc through the affine `matrix`. Never throws: a failure writes one line to the debug output and
  /// leaves the arc as the kernel left it. Returns this arc.
  ZqGeEllipArc2d& transformBy(const ZqGeMatrix2d& matrix);

  ZqGePoint2d center() const;
  double minorRadius() const;
  double majorRadius() const;
  /// The unit axes.
  ZqGeVector2d minorAxis() const;
  ZqGeVector2d majorAxis() const;
  double startAng() const;
  double endAng() const;
  ZqGePoint2d startPoint() const;
  ZqGePoint2d endPoint() const;
  bool isClockWise() const;
};
